#include "device/configfile.h"

#include "device/inputsinuse.h"
#include "device/inputtype.h"
#include "device/registermap.h"

#include <QBuffer>
#include <QTextCodec>
#include <QTextStream>

namespace Device {

namespace {

const char header[] = "\n# addr (hex) = val (dec)\n";
const QString separator = QStringLiteral(" = ");

} // namespace

QVector<ConfigLine> exportConfigLines(const QMap<int, QString> &addresses, const ExportState &state)
{
    const auto has = [&](int index) { return state.values.contains(index); };
    const auto value = [&](int index) { return state.values.value(index); };

    // The two inputs come from the radios as they stand, not from the window's inputs in use;
    // only the setpoint's flag is the window's. With no input-1 type checked input 1 counts as in
    // use, and with no input-2 role checked input 2 counts as used.
    InputsInUse inputs;
    inputs.skip_vhod1 = has(reg_vhod1_type) && leavesVhod1Out(value(reg_vhod1_type)) ? 1 : 0;
    inputs.skip_vhod2 = has(reg_vhod2_type) && isVhod2Off(value(reg_vhod2_type)) ? 1 : 0;
    inputs.skip_rs_485 = state.skipRs485 ? 1 : 0;
    // vhod2Used stays false: the output limits are written whatever input 2 does.
    PassOverFlags flags;
    flags.baudRateChanged = state.bouderateChanged;
    flags.addressChanged = state.idUstrChanged;

    QVector<ConfigLine> lines;
    for (const WriteStep &step : writeOrder()) {
        const bool leftOut = !has(step.index) || passedOver(step.skip, inputs, flags);
        if (!leftOut)
            lines.append({addresses.value(step.index), value(step.index)});
    }
    return lines;
}

QByteArray configFileText(const QVector<ConfigLine> &lines)
{
    QByteArray text(header);
    for (const ConfigLine &line : lines)
        text +=
            (line.address + separator + QString::number(line.value) + QLatin1Char('\n')).toUtf8();
    return text;
}

QStringList configFileLines(const QByteArray &bytes)
{
    QByteArray content = bytes;
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);

    QTextStream stream(&buffer);
    if (QTextCodec *codec = QTextCodec::codecForName("Windows-1251"))
        stream.setCodec(codec);

    QStringList lines;
    while (!stream.atEnd())
        lines.append(stream.readLine());
    return lines;
}

QStringList configFileParts(const QStringList &lines)
{
    QStringList parts;
    for (const QString &line : lines) {
        if (line.contains(QLatin1Char('#')) || line.trimmed().isEmpty())
            continue;
        parts += line.split(separator);
    }
    return parts;
}

void pairConfigParts(const QStringList &parts, QMap<QString, QString> &values)
{
    for (int i = 0; i + 1 < parts.size(); i += 2)
        values.insert(parts.at(i), parts.at(i + 1));
}

bool hasRegisterEntry(const QMap<QString, QString> &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (registerIndexOf(it.key()) >= 0)
            return true;
    }
    return false;
}

QMap<QString, QString> parseConfigFile(const QByteArray &bytes)
{
    QMap<QString, QString> values;
    pairConfigParts(configFileParts(configFileLines(bytes)), values);
    return values;
}

ImportCheck checkImportValue(const QString &key, const QString &value, double halfBurstPeriod)
{
    // Keys are compared exactly: " 0010" or "10" are no register of the file.
    const int index = registerIndexOf(key);
    const bool ramp = index == reg_set_vrk_razgon;
    ImportCheck check;
    if (index < 0 || !(ramp || registerInfo(index).importChecked))
        return check;

    // A value that is not a whole number would otherwise read as 0, or put a slider and its box
    // at different values.
    bool whole = false;
    const int v = value.toInt(&whole, 10);
    check.verdict = ImportCheck::Refused;
    if (!whole)
        return check;

    const double d = value.toDouble();
    if (ramp) {
        if (oneDecimal(d) > halfBurstPeriod || v < 0)
            return check;
    } else if (v > registerInfo(index).importMax || v < registerInfo(index).importMin) {
        return check;
    }

    check.verdict = ImportCheck::Accepted;
    check.v = v;
    check.d = d;
    return check;
}

} // namespace Device
