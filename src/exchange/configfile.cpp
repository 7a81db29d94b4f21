/*
 * Writes a set of register values out as configuration file text and reads such text back.
 * exportConfigLines walks the registers in file order and leaves out those that the form state
 * makes idle or that must not be written together. configFileText then renders each kept register
 * as an "address = value" line under a comment header. parseConfigFile reads bytes as lines, drops
 * blank and comment lines, splits the rest on " = " and pairs the parts into a key/value map.
 * checkImportValue then judges each imported value against the accepted range for its key.
 */
#include "configfile.h"

#include <QBuffer>
#include <QTextCodec>
#include <QTextStream>

namespace {

const char header[] = "\n# addr (hex) = val (dec)\n";
const QString separator = QStringLiteral(" = ");

// Indexes in the full address list of the registers that a configuration file carries, in the
// order of the file (the order in which write-all sends them: 0062 and 0063 before 0060).
enum Index {
    VHOD1_TYPE = 0,
    VHOD1_MIN = 2,
    VHOD1_MAX = 3,
    VHOD1_INVERS = 4,
    VHOD2_TYPE = 5,
    VHOD2_MIN = 7,
    VHOD2_MAX = 8,
    VHOD2_INVERS = 9,
    SET_VRK = 10,
    SET_VRK_LIN = 11,
    SET_VRK_NAR = 12,
    SET_VRK_SPAD = 13,
    SET_VRK_PERIODY = 14,
    SET_VRK_RAZGON = 15,
    SET_VRK_PEREHOD = 16,
    SET_VRK_KOMMUT = 17,
    RS_485 = 18,
    PARAMETR_OUT_MIN = 20,
    PARAMETR_OUT_MAX = 21,
    RELE = 22,
    ID_USTR = 23,
    BOUDERATE = 24,
};

// The order of the file; it differs from index order, because PARAMETR_OUT_MIN and
// PARAMETR_OUT_MAX (20, 21) come before RS_485 (18).
const int fileOrder[] = {
    VHOD1_TYPE,      VHOD1_MIN,        VHOD1_MAX,        VHOD1_INVERS,   VHOD2_TYPE,
    VHOD2_MIN,       VHOD2_MAX,        VHOD2_INVERS,     SET_VRK,        SET_VRK_LIN,
    SET_VRK_NAR,     SET_VRK_SPAD,     SET_VRK_PERIODY,  SET_VRK_RAZGON, SET_VRK_PEREHOD,
    SET_VRK_KOMMUT,  PARAMETR_OUT_MIN, PARAMETR_OUT_MAX, RS_485,         RELE,
    ID_USTR,         BOUDERATE,
};

// A key and the inclusive bounds that checkImportValue applies to it.
struct KeyRange
{
    const char *key;
    int min;
    int max;
};

// Keys that act on the form, with the values they accept (both ends included).
const KeyRange keyRanges[] = {
    {"0010", 0, 5},    {"0030", 0, 4},   {"0040", 0, 2},   {"0041", 0, 300},
    {"0042", 0, 300},  {"0050", 25, 999}, {"0052", 1, 999}, {"0053", 0, 90},
    {"0060", 0, 1000}, {"0062", 0, 1000}, {"0063", 0, 1000}, {"0070", 0, 2},
    {"0080", 0, 127},  {"0081", 0, 3},
};

// This key has no fixed range: its upper bound is the halfBurstPeriod passed to checkImportValue.
const char rampKey[] = "0051";

// Rounds to one decimal through text, so the comparison matches a one-decimal display: 2.46 gives
// "2.5", which reads back as 2.5.
double oneDecimal(double x)
{
    return QString::number(x, 'f', 1).toDouble();
}

} // namespace

QVector<ConfigLine> exportConfigLines(const QMap<int, QString> &addresses, const ExportState &state)
{
    const auto has = [&](int index) { return state.values.contains(index); };
    const auto value = [&](int index) { return state.values.value(index); };

    // With no input-1 type checked, input 1 counts as in use; with no input-2 role checked,
    // input 2 counts as used.
    const bool vhod1Off = has(VHOD1_TYPE) && (value(VHOD1_TYPE) == 0 || value(VHOD1_TYPE) == 5);
    const bool vhod2Unused = has(VHOD2_TYPE) && value(VHOD2_TYPE) == 0;

    QVector<ConfigLine> lines;
    for (int index : fileOrder) {
        // An index missing from state.values is always left out; the switch below can only add
        // further reasons. For example, VHOD1_TYPE 5 sets vhod1Off, so the seven lines from
        // VHOD1_MIN to VHOD2_INVERS drop out while VHOD1_TYPE itself is still written.
        bool leftOut = !has(index);
        switch (index) {
        case VHOD1_MIN:
        case VHOD1_MAX:
        case VHOD1_INVERS:
        case VHOD2_TYPE:
            leftOut = leftOut || vhod1Off;
            break;
        case VHOD2_MIN:
        case VHOD2_MAX:
        case VHOD2_INVERS:
            leftOut = leftOut || vhod1Off || vhod2Unused;
            break;
        case RS_485:
            leftOut = leftOut || state.skipRs485;
            break;
        // ID_USTR and BOUDERATE exclude each other crosswise: the id is skipped when the baud rate
        // changed, and the baud rate is skipped when the id changed. With both changed, neither is
        // written.
        case ID_USTR:
            leftOut = leftOut || state.bouderateChanged;
            break;
        case BOUDERATE:
            leftOut = leftOut || state.idUstrChanged;
            break;
        default:
            break;
        }
        if (!leftOut)
            lines.append({addresses.value(index), value(index)});
    }
    return lines;
}

QByteArray configFileText(const QVector<ConfigLine> &lines)
{
    // The header begins with a newline, so the text opens with a blank line and a '#' line;
    // configFileParts skips both on import.
    QByteArray text(header);
    for (const ConfigLine &line : lines)
        text += (line.address + separator + QString::number(line.value) + QLatin1Char('\n')).toUtf8();
    return text;
}

QStringList configFileLines(const QByteArray &bytes)
{
    QByteArray content = bytes;
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);

    QTextStream stream(&buffer);
    // When the codec cannot be found, the stream keeps its default codec.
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
        // A line holding '#' anywhere is skipped whole, not only from the '#' onwards.
        if (line.contains(QLatin1Char('#')) || line.trimmed().isEmpty())
            continue;
        // A line without the separator adds one part and a line with two separators adds three,
        // which shifts the pairing of every later part.
        parts += line.split(separator);
    }
    return parts;
}

void pairConfigParts(const QStringList &parts, QMap<QString, QString> &values)
{
    // A trailing odd part is ignored, and a repeated key keeps the value of its last occurrence,
    // because insert overwrites.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        values.insert(parts.at(i), parts.at(i + 1));
}

QMap<QString, QString> parseConfigFile(const QByteArray &bytes)
{
    QMap<QString, QString> values;
    pairConfigParts(configFileParts(configFileLines(bytes)), values);
    return values;
}

ImportCheck checkImportValue(const QString &key, const QString &value, double halfBurstPeriod)
{
    const KeyRange *range = nullptr;
    for (const KeyRange &candidate : keyRanges) {
        if (key == QLatin1String(candidate.key)) {
            range = &candidate;
            break;
        }
    }
    const bool ramp = key == QLatin1String(rampKey);

    ImportCheck check;
    // An unknown key returns the check as default-constructed, without a verdict being set here.
    if (!range && !ramp)
        return check;

    // A value that is not a whole number would otherwise read as 0, or put a slider and its box
    // at different values.
    bool whole = false;
    // Base 10 refuses fractions and hex: "2.5" leaves whole false, so the value is Refused.
    const int v = value.toInt(&whole, 10);
    check.verdict = ImportCheck::Refused;
    if (!whole)
        return check;

    const double d = value.toDouble();
    if (ramp) {
        // Only whole numbers reach this point, so d equals v. With halfBurstPeriod 12.5, "13" is
        // refused and "12" is accepted; negatives are always refused.
        if (oneDecimal(d) > halfBurstPeriod || v < 0)
            return check;
    } else if (v > range->max || v < range->min) {
        return check;
    }

    check.verdict = ImportCheck::Accepted;
    check.v = v;
    check.d = d;
    return check;
}
