/*
 * Checks the text a config export produces. fullState fills an ExportState, exportConfigLines
 * picks lines from addressListAll according to that state, and configFileText renders them under a
 * fixed header. The data rows vary the input-1 type, the input-2 role and the skip and changed
 * flags, and each expected text shows which register lines are written and which are left out. The
 * other tests call configFileText directly to pin down the header and the plain decimal value
 * format.
 */
#include "exchange/configfile.h"
#include "exchange/registermap.h"

#include <QtTest>

// QTest data columns and QFETCH hold row values as QVariant, so ExportState must be registered
// before it can sit in a column.
Q_DECLARE_METATYPE(ExportState)

namespace {

// A form with a value in every register that the file can carry.
ExportState fullState(int vhod1Type, int vhod2Role)
{
    ExportState state;
    // Keys 0 and 5 take the arguments because the rows vary them. The other values are fixed so
    // each expected line can be written out by hand; for example, key 16 = 999 appears as "0050"'s
    // neighbour line "0052 = 999".
    state.values = {{0, vhod1Type}, {2, 26}, {3, 250}, {4, 1},   {5, vhod2Role}, {7, 10},
                    {8, 501},       {9, 0},  {10, 3},  {11, 2},  {12, 25},       {13, 300},
                    {14, 100},      {15, 50}, {16, 999}, {17, 20}, {18, 375},    {20, 100},
                    {21, 900},      {22, 1}, {23, 12}, {24, 3}};
    return state;
}

} // namespace

class TestConfigExport : public QObject
{
    Q_OBJECT

private slots:
    void fileText_data();
    void fileText();
    void emptyFileIsOnlyTheHeader();
    void valuesAreDecimalWithoutPadding_data();
    void valuesAreDecimalWithoutPadding();
};

void TestConfigExport::fileText_data()
{
    QTest::addColumn<ExportState>("state");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray head = "\n# addr (hex) = val (dec)\n";
    const QByteArray input1 = "0012 = 26\n0013 = 250\n0014 = 1\n";
    const QByteArray input2 = "0022 = 10\n0023 = 501\n0024 = 0\n";
    const QByteArray modes = "0030 = 3\n0040 = 2\n0041 = 25\n0042 = 300\n0050 = 100\n"
                             "0051 = 50\n0052 = 999\n0053 = 20\n0062 = 100\n0063 = 900\n";
    const QByteArray rest = "0070 = 1\n0080 = 12\n0081 = 3\n";

    // In every expected text 0060 comes after 0063, so lines follow the address list's order, not
    // sorted addresses. Input-1 type 0 leaves out both input blocks.
    ExportState state = fullState(0, 0);
    QTest::newRow("input 1 off") << state << head + "0010 = 0\n" + modes + "0060 = 375\n" + rest;

    state = fullState(5, 1);
    QTest::newRow("input 1 over RS-485") << state << head + "0010 = 5\n" + modes + "0060 = 375\n" + rest;

    state = fullState(2, 0);
    // With skipRs485 set, 0060 is left out. Role 0 still writes 0020 but not 0022 to 0024.
    state.skipRs485 = true;
    QTest::newRow("input 1 in use, input 2 unused")
        << state << head + "0010 = 2\n" + input1 + "0020 = 0\n" + modes + rest;

    state = fullState(1, 1);
    state.skipRs485 = true;
    QTest::newRow("input 2 with a role") << state
                                        << head + "0010 = 1\n" + input1 + "0020 = 1\n" + input2 + modes + rest;

    // Type 3 writes both input blocks like types 1 and 2, yet 0060 stays because only skipRs485
    // removes it.
    state = fullState(3, 2);
    QTest::newRow("0060 follows the flag, not the type")
        << state << head + "0010 = 3\n" + input1 + "0020 = 2\n" + input2 + modes + "0060 = 375\n" + rest;

    state = fullState(0, 0);
    // This flag removes only the 0080 line, and the address flag in the next row removes only
    // 0081.
    state.bouderateChanged = true;
    QTest::newRow("device baud rate changed")
        << state << head + "0010 = 0\n" + modes + "0060 = 375\n0070 = 1\n0081 = 3\n";

    state = fullState(0, 0);
    state.idUstrChanged = true;
    QTest::newRow("device address changed")
        << state << head + "0010 = 0\n" + modes + "0060 = 375\n0070 = 1\n0080 = 12\n";

    state = fullState(0, 0);
    // With keys 0 and 5 missing, no 0010 or 0020 line is written, yet both input blocks are.
    state.values.remove(0);
    state.values.remove(5);
    QTest::newRow("no input-1 type, no input-2 role: both count as in use")
        << state << head + input1 + input2 + modes + "0060 = 375\n" + rest;

    state = fullState(0, 0);
    // This drops just 0030, 0040, 0070 and 0081, and the lines around them are unchanged.
    state.values.remove(10);
    state.values.remove(11);
    state.values.remove(22);
    state.values.remove(24);
    QTest::newRow("groups with no checked radio")
        << state
        << head + "0010 = 0\n0041 = 25\n0042 = 300\n0050 = 100\n0051 = 50\n0052 = 999\n"
                  "0053 = 20\n0062 = 100\n0063 = 900\n0060 = 375\n0080 = 12\n";
}

void TestConfigExport::fileText()
{
    QFETCH(ExportState, state);
    QFETCH(QByteArray, expected);
    QCOMPARE(configFileText(exportConfigLines(addressListAll(), state)), expected);
}

void TestConfigExport::emptyFileIsOnlyTheHeader()
{
    QCOMPARE(configFileText({}), QByteArray("\n# addr (hex) = val (dec)\n"));
}

void TestConfigExport::valuesAreDecimalWithoutPadding_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("zero") << 0 << QByteArray("0050 = 0\n");
    QTest::newRow("one digit") << 7 << QByteArray("0050 = 7\n");
    // 999 would read 3E7 in hex, so this row tells decimal output from hex output.
    QTest::newRow("hex would differ") << 999 << QByteArray("0050 = 999\n");
    QTest::newRow("largest register value") << 65535 << QByteArray("0050 = 65535\n");
}

void TestConfigExport::valuesAreDecimalWithoutPadding()
{
    QFETCH(int, value);
    QFETCH(QByteArray, line);
    QCOMPARE(configFileText({{"0050", value}}), "\n# addr (hex) = val (dec)\n" + line);
}

QTEST_GUILESS_MAIN(TestConfigExport)
#include "tst_configexport.moc"
