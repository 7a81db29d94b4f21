// libFuzzer target for the configuration file reader of the import: any bytes must be read,
// filtered, paired and judged without a crash or a hang, and no value may be accepted that is
// not a whole number inside its key's range. The suite runs the same check on random input
// (tests/device/tst_configfuzz.cpp).

#include "device/configfile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace configfuzz {

struct Range
{
    const char *key;
    int min;
    int max;
};

// What the import accepts for the keys that act on the form; 0051 is judged against half of
// the burst period.
const Range ranges[] = {
    {"0010", 0, 5},    {"0030", 0, 4},    {"0040", 0, 2},    {"0041", 0, 300},  {"0042", 0, 300},
    {"0050", 25, 999}, {"0052", 1, 999},  {"0053", 0, 90},   {"0060", 0, 1000}, {"0062", 0, 1000},
    {"0063", 0, 1000}, {"0070", 0, 2},    {"0080", 0, 127},  {"0081", 0, 3},
};

// Returns an empty text when the input is handled soundly, otherwise what went wrong.
inline QString problem(const QByteArray &bytes, double halfBurstPeriod)
{
    const QStringList lines = Device::configFileLines(bytes);
    const QStringList parts = Device::configFileParts(lines);
    QMap<QString, QString> values;
    Device::pairConfigParts(parts, values);

    for (const QString &part : parts) {
        if (part.contains(QLatin1Char('#')) || part.contains(QLatin1Char('\n')))
            return QStringLiteral("a part holds a comment or a line end: ") + part;
    }
    if (values.size() > parts.size() / 2)
        return QStringLiteral("more pairs than parts allow");

    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!parts.contains(it.key()) || !parts.contains(it.value()))
            return QStringLiteral("a pair that is not made of parts: ") + it.key();

        const Device::ImportCheck check =
            Device::checkImportValue(it.key(), it.value(), halfBurstPeriod);
        if (check.verdict != Device::ImportCheck::Accepted)
            continue;

        bool whole = false;
        const int v = it.value().toInt(&whole, 10);
        if (!whole || v != check.v || double(v) != check.d)
            return QStringLiteral("accepted a value that is not a whole number: ") + it.value();

        bool known = false;
        for (const Range &range : ranges) {
            if (it.key() == QLatin1String(range.key)) {
                known = true;
                if (v < range.min || v > range.max)
                    return QStringLiteral("accepted a value out of range: ") + it.key();
            }
        }
        if (it.key() == QLatin1String("0051")) {
            known = true;
            if (v < 0 || v > halfBurstPeriod)
                return QStringLiteral("accepted a ramp beyond half the burst period");
        }
        if (!known)
            return QStringLiteral("accepted a key that does nothing: ") + it.key();
    }
    return QString();
}

} // namespace configfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte picks the burst period (25 to 280) that the ramp is judged against.
    const double half = size > 0 ? (25 + data[0]) * 0.5 : 12.5;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QString found = configfuzz::problem(bytes, half);
    if (!found.isEmpty()) {
        std::fprintf(stderr, "%s\n", found.toUtf8().constData());
        std::abort();
    }
    return 0;
}
