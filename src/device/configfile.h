#ifndef DEVICE_CONFIGFILE_H
#define DEVICE_CONFIGFILE_H

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Device {

// The configuration file: the device settings as text, one line per register,
//
//     <LF>
//     # addr (hex) = val (dec)<LF>
//     0010 = 2<LF>
//     ...
//
// written by the export and read back by the import. Everything here works on values and
// bytes only, so that it can be tested and fuzzed without a window.

// One register line: the register address (4 hex digits) and its value in decimal.
struct ConfigLine
{
    QString address;
    int value = 0;

    bool operator==(const ConfigLine &other) const
    {
        return address == other.address && value == other.value;
    }
};

// ---- Writing ---------------------------------------------------------------------------------

// The register values that the export takes from the form, keyed by the register's index in
// the full address list; a register whose control gives no value (a radio group with no checked
// button) is missing. The flags are the main window's own.
struct ExportState
{
    QHash<int, int> values;
    bool skipRs485 = false;
    bool idUstrChanged = false;
    bool bouderateChanged = false;
};

// The register lines of a configuration file in file order, with the lines that the state
// leaves out already left out. `addresses` is the full address list (index -> address).
QVector<ConfigLine> exportConfigLines(const QMap<int, QString> &addresses,
                                      const ExportState &state);

// The whole file: the two header lines, then "address = value" for each line, each ending in LF.
QByteArray configFileText(const QVector<ConfigLine> &lines);

// ---- Reading ---------------------------------------------------------------------------------

// The lines of a file read as Windows-1251 text, without their line ends (LF or CR LF).
QStringList configFileLines(const QByteArray &bytes);

// The kept lines split at every " = ": lines holding "#" and blank lines are dropped; the parts
// of all other lines follow each other in one list.
QStringList configFileParts(const QStringList &lines);

// Takes the parts two by two as key and value into `values` (a later key replaces the value of
// an earlier one); an unpaired last part is ignored.
void pairConfigParts(const QStringList &parts, QMap<QString, QString> &values);

// True when at least one key is the address of a register of the file: a file without any
// (empty, or in another encoding) holds no configuration.
bool hasRegisterEntry(const QMap<QString, QString> &values);

// configFileLines, configFileParts and pairConfigParts in one.
QMap<QString, QString> parseConfigFile(const QByteArray &bytes);

// ---- Judging the values of an import ---------------------------------------------------------

struct ImportCheck
{
    enum Verdict {
        PassOver, // a key that does nothing to the form (unknown, or a level, inversion or role)
        Accepted,
        Refused
    };
    Verdict verdict = PassOver;
    int v = 0;      // the value as a whole number (valid when accepted)
    double d = 0.0; // the value as a decimal number (valid when accepted)
};

// Judges one entry of an import. Every key that acts on the form wants a whole decimal number in
// its range; the ramp on each burst (0051) wants one from 0 up to `halfBurstPeriod`.
ImportCheck checkImportValue(const QString &key, const QString &value, double halfBurstPeriod);

} // namespace Device

#endif // DEVICE_CONFIGFILE_H
