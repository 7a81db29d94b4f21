/*
 * Tests the main window's configuration export at two levels: the functions that turn an export
 * state into lines and file text, and the full menu path from a connected window through the
 * confirmation, the save dialog and the write. ExportBench wraps a ConnectedWindow and a
 * DialogAnswerer. Its readAll loads a fixed register bank into the device and runs a read. Its
 * exportTo and importFrom queue the dialog answers and then trigger the menu action, so answers
 * must be queued before each trigger. Edit values let a data row change the form between the read
 * and the export, while FileSizeLimit and a link to /dev/full force write failures.
 */
#include "connectedwindow.h"
#include "daylogs/daylog.h"
#include "device/configfile.h"
#include "device/registermap.h"
#include "dialoganswerer.h"
#include "mainwindowprobe.h"

#include <QAction>
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

// Registers the state type with the meta-type system so that QTest data columns and QFETCH can
// carry it.
Q_DECLARE_METATYPE(Device::ExportState)

namespace {

// Every exported file opens with this header, including its leading empty line, so each expected
// text below starts with it.
const QByteArray header = "\n# addr (hex) = val (dec)\n";

// Limits the size of the files that this process writes, as a file system that fills up does:
// a write past the limit fails with EFBIG (SIGXFSZ ignored) after the bytes up to it.
class FileSizeLimit
{
public:
    // SIGXFSZ is ignored first so that crossing the limit makes write return an error instead of
    // ending the test process. Only the soft limit changes and the old values are kept, so a value
    // above the hard limit makes setrlimit fail and isSet report false.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Restores the limit and handler read at construction, even when setting the new limit failed.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    bool isSet() const { return m_set; }

private:
    rlimit m_saved{};
    void (*m_signal)(int) = SIG_DFL;
    bool m_set = false;
};

// A consistent register bank whose values come back unchanged through the form: the levels of
// 102 and 409 counts read as 1.0 / 4.0 V at 5 V, 2.0 / 8.0 V at 10 V, 4.0 / 16.0 mA at 20 mA.
void loadBank(VrkStandIn &device, int vhod1Type, int vhod2Role)
{
    // Keys are register addresses and values are raw counts. 0x0010 and 0x0020 take the row's
    // input-1 type and input-2 role, so each test chooses which lines the export emits.
    const QMap<quint16, quint16> bank = {
        {0x0010, quint16(vhod1Type)}, {0x0012, 102}, {0x0013, 409}, {0x0014, 1},
        {0x0020, quint16(vhod2Role)}, {0x0022, 102}, {0x0023, 409}, {0x0024, 0},
        {0x0030, 3},   {0x0040, 2},   {0x0041, 25},  {0x0042, 300}, {0x0050, 100},
        {0x0051, 50},  {0x0052, 999}, {0x0053, 20},  {0x0060, 375}, {0x0062, 100},
        {0x0063, 900}, {0x0070, 1},   {0x0080, 1},   {0x0081, 3}};
    // QMap iterates in ascending key order, so registers are set from the lowest address to the
    // highest.
    for (auto it = bank.cbegin(); it != bank.cend(); ++it)
        device.setRegister(it.key(), it.value());
}

// A connected window and the answers to the export's dialogs.
class ExportBench
{
public:
    bool start() { return m_bench.start(); }

    // Returns true only when the status bar shows the completion text after the read button; any
    // other text makes the caller's QVERIFY stop the test.
    bool readAll(int vhod1Type, int vhod2Role)
    {
        loadBank(m_bench.device(), vhod1Type, vhod2Role);
        m_bench.click("btn_read_vrk");
        return m_bench.statusText() == QString::fromUtf8("Загрузка зевершена");
    }

    ConnectedWindow &bench() { return m_bench; }
    MainWindowProbe probe() { return MainWindowProbe(m_bench.window()); }
    DialogAnswerer &answers() { return m_answers; }
    template<typename T>
    T *widget(const char *name) { return probe().widget<T>(name); }

    // Resolves a name against the bench's application directory.
    QString path(const QString &name) { return m_bench.appDir().filePath(name); }

    // Runs the export through the menu action: Ok to the confirmation, the name to the save
    // dialog (and Yes to its question whether to replace a file that exists). Returns the boxes
    // shown after the dialog, as "title: text".
    QStringList exportTo(const QString &name)
    {
        m_answers.clear();
        m_answers.expectMessageBox(QMessageBox::Ok);
        m_answers.expectFileDialog(name);
        // The check uses the exact path passed in, before the trigger: an existing file there
        // makes the save dialog ask about replacing it, so a Yes is queued third. A name that only
        // gains a suffix later is not seen here, so replaceQuestionForTheSuffixedName queues its
        // own answers.
        const bool replacing = QFileInfo::exists(name);
        if (replacing)
            m_answers.expectMessageBox(QMessageBox::Yes);
        m_bench.window().findChild<QAction *>("export_config")->trigger();
        QStringList texts;
        const auto messages = m_answers.messages();
        // Index 0 is the confirmation and, when replacing, index 1 is the replace question; only
        // later boxes are returned, so a successful export yields exactly done().
        for (int i = replacing ? 2 : 1; i < messages.size(); ++i)
            texts.append(messages.at(i).title + ": " + messages.at(i).text);
        return texts;
    }

    // Returns a marker text instead of the file when the boxes differ from done() or the file
    // cannot be read, so a QCOMPARE against expected text fails with a readable difference.
    QByteArray exported(const QString &fileName = QStringLiteral("out.txt"))
    {
        const QString name = path(fileName);
        if (exportTo(name) != done())
            return "export failed";
        QFile in(name);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("no file");
    }

    // Imports a file through the menu action; returns the boxes shown after the confirmation.
    QStringList importFrom(const QString &name)
    {
        // There is no replace question to skip here, so boxes are taken from index 1 on; an import
        // without errors returns an empty list.
        m_answers.clear();
        m_answers.expectMessageBox(QMessageBox::Ok);
        m_answers.expectFileDialog(name);
        m_bench.window().findChild<QAction *>("import_config")->trigger();
        QStringList texts;
        const auto messages = m_answers.messages();
        for (int i = 1; i < messages.size(); ++i)
            texts.append(messages.at(i).title + ": " + messages.at(i).text);
        return texts;
    }

    // The single box that follows a successful export's confirmation.
    static QStringList done()
    {
        return {QString::fromUtf8("Сообщение: Настройки конфигурации экспортированны")};
    }

private:
    ConnectedWindow m_bench;
    DialogAnswerer m_answers;
};

// Operator changes made between the read and the export; applyEdit performs each one through the
// widgets, so the window's own handlers run.
enum class Edit {
    None,
    CheckRs485Type,     // the operator checks rd_vhod_5 after the read
    CheckAnalogueType,  // ... rd_vhod_3
    ChangeDeviceBaud,   // ... the device baud 1200
    ChangeDeviceAddress, // ... the device address 5
    Vhod1Max49,         // ... the input-1 maximum 4.9
    UncheckGroups,      // no radio checked in the input-1 and relay groups
};

} // namespace

// Lets the Edit column be declared and fetched like the state column.
Q_DECLARE_METATYPE(Edit)

namespace {

// An exclusive group will not uncheck its checked button, so exclusivity is switched off while
// every button is cleared and then switched back on, leaving the group with no checked button.
void uncheck(QButtonGroup *group)
{
    group->setExclusive(false);
    for (QAbstractButton *button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

// Radios are clicked rather than set, so that their click signals fire as they would for an
// operator; spin boxes take a value through setValue.
void applyEdit(ExportBench &bench, Edit edit)
{
    switch (edit) {
    case Edit::None:
        break;
    case Edit::CheckRs485Type:
        bench.widget<QRadioButton>("rd_vhod_5")->click();
        break;
    case Edit::CheckAnalogueType:
        bench.widget<QRadioButton>("rd_vhod_3")->click();
        break;
    case Edit::ChangeDeviceBaud:
        bench.widget<QRadioButton>("rd_set_bauderate_1")->click();
        break;
    case Edit::ChangeDeviceAddress:
        bench.widget<QDoubleSpinBox>("spin_set_id_ustr")->setValue(5);
        break;
    case Edit::Vhod1Max49:
        bench.widget<QDoubleSpinBox>("spin_vhod1_max")->setValue(4.9);
        break;
    case Edit::UncheckGroups:
        uncheck(bench.probe().grp_vhod1());
        uncheck(bench.probe().grp_rele());
        break;
    }
}

// A form with a value in every register that the file can carry.
Device::ExportState fullState(int vhod1Type, int vhod2Role)
{
    // Keys are positions in the address list, not addresses: the expected texts pair key 2 with
    // 0012, 5 with 0020, 18 with 0060 and 23 with 0080. The values differ from the bank (26 and
    // 250 against 102 and 409, 12 against 1).
    Device::ExportState state;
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

    // The export from the form.
    void initTestCase();
    void fileForForm_data();
    void fileForForm();
    void boxesAndDayFolder();
    void existingFileRewritten();
    void cancelled();
    void exportChangesNothing();
    void unsavableFile_data();
    void unsavableFile();
    void failedWriteKeepsTheOldFile();
    void exportThenImport_data();
    void exportThenImport();
    void suffixForANameWithout_data();
    void suffixForANameWithout();
    void replaceQuestionForTheSuffixedName();
};

void TestConfigExport::fileText_data()
{
    QTest::addColumn<Device::ExportState>("state");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray head = "\n# addr (hex) = val (dec)\n";
    const QByteArray input1 = "0012 = 26\n0013 = 250\n0014 = 1\n";
    const QByteArray input2 = "0022 = 10\n0023 = 501\n0024 = 0\n";
    const QByteArray modes = "0030 = 3\n0040 = 2\n0041 = 25\n0042 = 300\n0050 = 100\n"
                             "0051 = 50\n0052 = 999\n0053 = 20\n0062 = 100\n0063 = 900\n";
    const QByteArray rest = "0070 = 1\n0080 = 12\n0081 = 3\n";

    // The rows show the selection rules. The 0012-0014 levels and 0020 are left out for input-1
    // type 0 or 5. The 0022-0024 levels are left out for input-2 role 0. 0060 is left out whenever
    // skipRs485 is set.
    Device::ExportState state = fullState(0, 0);
    // Trace for fullState(0, 0): type 0 drops 0012-0014 and 0020, role 0 drops 0022-0024, and
    // skipRs485 is false, so 0060 stays. 0060 follows 0063 because lines come in address-list
    // order, not numeric order.
    QTest::newRow("input 1 off") << state << head + "0010 = 0\n" + modes + "0060 = 375\n" + rest;

    state = fullState(5, 1);
    QTest::newRow("input 1 over RS-485") << state << head + "0010 = 5\n" + modes + "0060 = 375\n" + rest;

    state = fullState(2, 0);
    state.skipRs485 = true;
    QTest::newRow("input 1 in use, input 2 unused")
        << state << head + "0010 = 2\n" + input1 + "0020 = 0\n" + modes + rest;

    state = fullState(1, 1);
    state.skipRs485 = true;
    QTest::newRow("input 2 with a role") << state
                                        << head + "0010 = 1\n" + input1 + "0020 = 1\n" + input2 + modes + rest;

    state = fullState(3, 2);
    QTest::newRow("0060 follows the flag, not the type")
        << state << head + "0010 = 3\n" + input1 + "0020 = 2\n" + input2 + modes + "0060 = 375\n" + rest;

    state = fullState(0, 0);
    state.bouderateChanged = true;
    // bouderateChanged drops 0080 and keeps 0081; idUstrChanged below does the reverse.
    QTest::newRow("device baud rate changed")
        << state << head + "0010 = 0\n" + modes + "0060 = 375\n0070 = 1\n0081 = 3\n";

    state = fullState(0, 0);
    state.idUstrChanged = true;
    QTest::newRow("device address changed")
        << state << head + "0010 = 0\n" + modes + "0060 = 375\n0070 = 1\n0080 = 12\n";

    state = fullState(0, 0);
    // Without keys 0 and 5, neither 0010 nor 0020 is written, yet both level blocks appear.
    state.values.remove(0);
    state.values.remove(5);
    QTest::newRow("no input-1 type, no input-2 role: both count as in use")
        << state << head + input1 + input2 + modes + "0060 = 375\n" + rest;

    state = fullState(0, 0);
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
    QFETCH(Device::ExportState, state);
    QFETCH(QByteArray, expected);
    // addressListAll supplies the order, exportConfigLines picks and formats the lines from the
    // state, and configFileText joins them after the header.
    const QVector<Device::ConfigLine> lines =
        Device::exportConfigLines(Device::addressListAll(), state);
    QCOMPARE(Device::configFileText(lines), expected);
}

void TestConfigExport::emptyFileIsOnlyTheHeader()
{
    // With no lines, the text is the header alone.
    QCOMPARE(Device::configFileText({}), QByteArray("\n# addr (hex) = val (dec)\n"));
}

void TestConfigExport::valuesAreDecimalWithoutPadding_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("line");
    // The address is written as given, and the value is written in decimal: 999 stays 999 rather
    // than its hexadecimal form, and 65535, the largest quint16, gets neither padding nor sign.
    QTest::newRow("zero") << 0 << QByteArray("0050 = 0\n");
    QTest::newRow("one digit") << 7 << QByteArray("0050 = 7\n");
    QTest::newRow("hex would differ") << 999 << QByteArray("0050 = 999\n");
    QTest::newRow("largest register value") << 65535 << QByteArray("0050 = 65535\n");
}

void TestConfigExport::valuesAreDecimalWithoutPadding()
{
    QFETCH(int, value);
    QFETCH(QByteArray, line);
    QCOMPARE(Device::configFileText({{"0050", value}}), "\n# addr (hex) = val (dec)\n" + line);
}

void TestConfigExport::initTestCase()
{
    // Runs once before every other test slot.
    MainWindowProbe::silenceUnmatchedSlotWarning();
}

void TestConfigExport::fileForForm_data()
{
    QTest::addColumn<int>("vhod1Type");
    QTest::addColumn<int>("vhod2Role");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray levels1 = "0012 = 102\n0013 = 409\n0014 = 1\n";
    const QByteArray levels2 = "0022 = 102\n0023 = 409\n0024 = 0\n";
    const QByteArray modes = "0030 = 3\n0040 = 2\n0041 = 25\n0042 = 300\n0050 = 100\n0051 = 50\n"
                             "0052 = 999\n0053 = 20\n";
    const QByteArray limits = "0062 = 100\n0063 = 900\n";
    const QByteArray tail = "0070 = 1\n0080 = 1\n0081 = 3\n";

    // The bank holds 375 at 0060, yet a read of type 0 writes no 0060 line, while the RS-485 row
    // keeps it.
    QTest::newRow("input 1 off") << 0 << 0 << Edit::None
                                 << header + "0010 = 0\n" + modes + limits + tail;
    QTest::newRow("input 1 over RS-485") << 5 << 0 << Edit::None
                                         << header + "0010 = 5\n" + modes + limits + "0060 = 375\n" + tail;
    QTest::newRow("0-10 V, input 2 unused") << 2 << 0 << Edit::None
                                            << header + "0010 = 2\n" + levels1 + "0020 = 0\n" + modes + limits + tail;
    // With role 1 on input 2, 0062 and 0063 are written as 0 for each analogue type instead of the
    // bank's 100 and 900.
    for (int type = 1; type <= 4; ++type) {
        QTest::addRow("type %d, input 2 sets the maximum", type)
            << type << 1 << Edit::None
            << header + "0010 = " + QByteArray::number(type) + "\n" + levels1 + "0020 = 1\n" + levels2
                   + modes + "0062 = 0\n0063 = 0\n" + tail;
    }
    // 0060 follows what the read set, not the radio checked now. Checking RS-485 after reading 0-5
    // V writes 0010 = 5 with no 0060. Checking 4-20 mA after reading RS-485 writes 0060 = 0
    // together with input-1 levels.
    QTest::newRow("0060 by the flag: RS-485 checked after reading 0-5 V")
        << 1 << 0 << Edit::CheckRs485Type << header + "0010 = 5\n" + modes + limits + tail;
    QTest::newRow("0060 by the flag: 4-20 mA checked after reading RS-485")
        << 5 << 0 << Edit::CheckAnalogueType
        << header + "0010 = 3\n0012 = 102\n0013 = 501\n0014 = 0\n0020 = 0\n" + modes + limits
               + "0060 = 0\n" + tail;
    // Changing the baud radio drops 0080 and writes the new radio's 0 at 0081; changing the
    // address writes 5 at 0080 and drops 0081.
    QTest::newRow("device baud rate changed: no 0080")
        << 0 << 0 << Edit::ChangeDeviceBaud
        << header + "0010 = 0\n" + modes + limits + "0070 = 1\n0081 = 0\n";
    QTest::newRow("device address changed: no 0081")
        << 0 << 0 << Edit::ChangeDeviceAddress
        << header + "0010 = 0\n" + modes + limits + "0070 = 1\n0080 = 5\n";
    // Setting the maximum box to 4.9 with type 2 moves only 0013, from 409 to 250.
    QTest::newRow("4.9 V at full scale 10.0")
        << 2 << 0 << Edit::Vhod1Max49
        << header + "0010 = 2\n0012 = 102\n0013 = 250\n0014 = 1\n0020 = 0\n" + modes + limits + tail;
    // With no radio checked in the input-1 and relay groups, 0010 and 0070 are left out, but the
    // input-1 levels are still written.
    QTest::newRow("groups with no checked radio")
        << 2 << 0 << Edit::UncheckGroups
        << header + levels1 + "0020 = 0\n" + modes + limits + "0080 = 1\n0081 = 3\n";
}

void TestConfigExport::fileForForm()
{
    QFETCH(int, vhod1Type);
    QFETCH(int, vhod2Role);
    QFETCH(Edit, edit);
    QFETCH(QByteArray, expected);

    // Each row builds a fresh bench, so edits and flags from one row cannot reach another.
    ExportBench bench;
    QVERIFY(bench.start());
    QVERIFY(bench.readAll(vhod1Type, vhod2Role));
    applyEdit(bench, edit);

    QCOMPARE(bench.exported(), expected);
}

void TestConfigExport::boxesAndDayFolder()
{
    ExportBench bench;
    QVERIFY(bench.start());
    QVERIFY(bench.readAll(0, 0));
    // The fixed clock decides the name of the day folder that the export creates and offers as the
    // dialog's starting directory.
    setLogClock([] { return QDateTime(QDate(2021, 3, 14), QTime(10, 0)); });
    const QString day = QDir(bench.path("CONFIG/14.03.2021")).absolutePath();
    QVERIFY(!QFileInfo::exists(day));

    QCOMPARE(bench.exportTo(bench.path("first.txt")), ExportBench::done());
    const auto messages = bench.answers().messages();
    // The confirmation has no title, and both it and the success box use the information icon.
    QCOMPARE(messages.at(0).title, QString());
    QCOMPARE(messages.at(0).text, QString::fromUtf8("Экпортировать конфигурацию?"));
    QCOMPARE(messages.at(0).icon, QMessageBox::Information);
    QCOMPARE(messages.at(1).icon, QMessageBox::Information);
    QVERIFY(QFileInfo(day).isDir());
    // The answerer records the directory each file dialog opened in; exactly one was opened, in
    // the day folder.
    QCOMPARE(bench.answers().fileDialogDirectories(), QStringList{day});

    // The day folder is used again as it is.
    QVERIFY(QFile(day + "/kept.txt").open(QIODevice::WriteOnly));
    // The file written into the folder beforehand must survive, which shows the second export
    // neither clears nor recreates the folder.
    QCOMPARE(bench.exportTo(day + "/second.txt"), ExportBench::done());
    QCOMPARE(bench.answers().fileDialogDirectories(), QStringList{day});
    QVERIFY(QFileInfo::exists(day + "/kept.txt"));
    QVERIFY(QFileInfo::exists(day + "/second.txt"));
    // An empty function resets the log clock.
    setLogClock({});
}

void TestConfigExport::existingFileRewritten()
{
    ExportBench bench;
    QVERIFY(bench.start());
    QVERIFY(bench.readAll(0, 0));
    // The export of the unchanged form serves as the reference text.
    const QByteArray expected = bench.exported("fresh.txt");

    const QString name = bench.path("old.txt");
    QFile old(name);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // 4096 bytes is far longer than the export, so any leftover x after the new text would show
    // the file was not truncated.
    old.write(QByteArray(4096, 'x'));
    old.close();

    QCOMPARE(bench.exportTo(name), ExportBench::done());
    QFile in(name);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), expected);
}

void TestConfigExport::cancelled()
{
    ExportBench bench;
    QVERIFY(bench.start());
    QVERIFY(bench.readAll(0, 0));
    auto *action = bench.bench().window().findChild<QAction *>("export_config");

    // Cancel on the confirmation ends the export before the save dialog, so no directory is
    // recorded and only the confirmation box appears.
    bench.answers().expectMessageBox(QMessageBox::Cancel);
    action->trigger();
    QCOMPARE(bench.answers().fileDialogDirectories().size(), 0);
    QCOMPARE(bench.answers().messages().size(), 1);

    bench.answers().clear();
    bench.answers().expectMessageBox(QMessageBox::Ok);
    // An empty name is what a cancelled save dialog returns; the export then shows no further box
    // and writes nothing.
    bench.answers().expectFileDialog(QString());
    action->trigger();
    QCOMPARE(bench.answers().fileDialogDirectories().size(), 1);
    QCOMPARE(bench.answers().messages().size(), 1);
    // The search goes into subdirectories, because the day folder may have been created when the
    // dialog opened.
    QDirIterator written(bench.path("CONFIG"), QDir::Files, QDirIterator::Subdirectories);
    QVERIFY(!written.hasNext());
}

void TestConfigExport::exportChangesNothing()
{
    ExportBench bench;
    QVERIFY(bench.start());
    QVERIFY(bench.readAll(2, 0));
    // The flags and the frame count are taken after this edit, so the export runs on a form that
    // no longer matches the read.
    bench.widget<QRadioButton>("rd_vhod_5")->click();
    MainWindowProbe probe = bench.probe();
    const QVector<int> flags = {probe.skip_vhod1(), probe.skip_vhod2(), probe.skip_rs_485(),
                                probe.real_time_locked(), probe.mosh_rs_485_ready(),
                                probe.vhod2_used()};
    const int frames = bench.bench().device().frameCount();

    // exported runs the whole confirmation, dialog and write sequence.
    QCOMPARE(bench.exported().isEmpty(), false);

    QCOMPARE((QVector<int>{probe.skip_vhod1(), probe.skip_vhod2(), probe.skip_rs_485(),
                           probe.real_time_locked(), probe.mosh_rs_485_ready(), probe.vhod2_used()}),
             flags);
    // An equal frame count shows the export sent nothing to the device.
    QCOMPARE(bench.bench().device().frameCount(), frames);
    QCOMPARE(probe.grp_vhod1()->checkedId(), 5);
}

void TestConfigExport::unsavableFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folderIsAFile"); // else a link to /dev/full
    // A folder that is a file: the file cannot be opened.
    QTest::newRow("cannot be opened") << QString("plain.txt/out.txt") << true;
    // A device that takes no data, under a name with a suffix: the file opens but cannot be
    // written.
    QTest::newRow("cannot be written") << QString("full.txt") << false;
}

void TestConfigExport::unsavableFile()
{
    QFETCH(QString, name);
    QFETCH(bool, folderIsAFile);

    ExportBench bench;
    QVERIFY(bench.start());
    QVERIFY(bench.readAll(0, 0));
    if (folderIsAFile) {
        // Creating plain.txt as a file makes the folder part of plain.txt/out.txt a file, so
        // opening the target fails.
        QVERIFY(QFile(bench.path("plain.txt")).open(QIODevice::WriteOnly));
    } else {
        // /dev/full accepts an open but fails every write for lack of space; without a writable
        // one the row is skipped.
        if (!QFileInfo(QStringLiteral("/dev/full")).isWritable())
            QSKIP("no such device here");
        // The link already exists, so exportTo queues Yes for the replace question and returns
        // only the boxes after it.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), bench.path(name)));
    }
    name = bench.path(name);

    const QStringList shown = bench.exportTo(name);

    // The box names the file as the dialog gave it (for a folder that is no folder, the dialog
    // may put its own folder in front).
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.at(0).startsWith(QString::fromUtf8("Ошибка: Не удалось сохранить файл /")), qPrintable(shown.at(0)));
    QVERIFY2(shown.at(0).endsWith(QFileInfo(name).fileName()), qPrintable(shown.at(0)));
    // The last box recorded is the error box.
    QCOMPARE(bench.answers().messages().last().icon, QMessageBox::Critical);
}

namespace {

// What an import puts back: the radio groups and the value boxes with their sliders.
QStringList importedControls(ExportBench &bench)
{
    // The list keeps a fixed order so two snapshots compare with ==. A group with nothing checked
    // records a checkedId of -1 like any other id.
    MainWindowProbe probe = bench.probe();
    QStringList state;
    const QList<QPair<const char *, QButtonGroup *>> groups = {
        {"grp_vhod1", probe.grp_vhod1()},       {"grp_set_vrk", probe.grp_set_vrk()},
        {"grp_set_vrk_lin", probe.grp_set_vrk_lin()}, {"grp_rele", probe.grp_rele()},
        {"grp_bouderate", probe.grp_bouderate()}};
    for (const auto &group : groups)
        state << QString("%1 %2").arg(group.first).arg(group.second->checkedId());
    const QList<QPair<const char *, const char *>> pairs = {
        {"spin_set_vrk_nar", "slider_set_vrk_nar"},
        {"spin_set_vrk_spad", "slider_set_vrk_spad"},
        {"spin_set_vrk_periody", "slider_set_vrk_periody"},
        {"spin_set_vrk_razgon", "slider_set_vrk_razgon"},
        {"spin_set_vrk_perehod", "slider_set_vrk_perhod"},
        {"spin_set_vrk_kommut", "slider_set_vrk_kommut"},
        {"spin_parametr_out_min", "slider_parametr_out_min"},
        {"spin_parametr_out_max", "slider_parametr_out_max"},
        {"spin_set_id_ustr", "slider_set_id_ustr"}};
    // Both the box and its slider are recorded, so an import that sets one but not the other
    // changes the snapshot.
    for (const auto &pair : pairs) {
        state << QString("%1 %2 %3")
                     .arg(pair.first)
                     .arg(bench.widget<QDoubleSpinBox>(pair.first)->value())
                     .arg(bench.widget<QSlider>(pair.second)->value());
    }
    return state;
}

} // namespace

void TestConfigExport::failedWriteKeepsTheOldFile()
{
    ExportBench bench;
    QVERIFY(bench.start());
    QVERIFY(bench.readAll(0, 0));
    // The reference must exceed 128 bytes, twice the 64-byte limit below, so the write is sure to
    // hit the limit partway.
    const QByteArray expected = bench.exported("fresh.txt");
    QVERIFY(expected.size() > 128);

    const QString name = bench.path("old.txt");
    QByteArray old;
    // Appends "0 ", "1 " and so on until 200 bytes. Ten one-digit numbers give 20 bytes, and sixty
    // two-digit ones give 180 more, ending at 69 with exactly 200, which is more than the limit.
    for (int i = 0; old.size() < 200; ++i)
        old += QByteArray::number(i) + ' ';
    QFile oldFile(name);
    QVERIFY(oldFile.open(QIODevice::WriteOnly));
    QCOMPARE(oldFile.write(old), qint64(old.size()));
    oldFile.close();
    // Hidden files are listed too, so a temporary file left beside the target after the failure
    // would break the later comparison.
    const QStringList filesBefore = QDir(bench.path(".")).entryList(QDir::Files | QDir::Hidden);

    // Room for 64 bytes of the new file, then none.
    QStringList shown;
    {
        // The limit lasts only for this block; its destructor restores the old limit before the
        // retry below.
        FileSizeLimit limit(64);
        QVERIFY(limit.isSet());
        shown = bench.exportTo(name);
    }
    // The box names the full path; the replace question does not show here because exportTo skips
    // it as the answer to the existing old.txt.
    QCOMPARE(shown, QStringList{QString::fromUtf8("Ошибка: Не удалось сохранить файл ") + name});
    QCOMPARE(bench.answers().messages().last().icon, QMessageBox::Critical);
    QVERIFY(oldFile.open(QIODevice::ReadOnly));
    QCOMPARE(oldFile.readAll(), old);
    oldFile.close();
    // Nothing half-written is left beside it.
    QCOMPARE(QDir(bench.path(".")).entryList(QDir::Files | QDir::Hidden), filesBefore);

    // With room again, the same export replaces the file.
    QCOMPARE(bench.exportTo(name), ExportBench::done());
    // With the limit gone, the same name now holds the reference text in full.
    QVERIFY(oldFile.open(QIODevice::ReadOnly));
    QCOMPARE(oldFile.readAll(), expected);
}

void TestConfigExport::exportThenImport_data()
{
    QTest::addColumn<int>("vhod1Type");
    QTest::addColumn<double>("vhod1Min"); // what the type's handler gives the level boxes
    QTest::addColumn<double>("vhod1Max");
    QTest::addColumn<double>("setpoint");

    // Min and max come from the type's handler, not from the file, as the checks after the import
    // show; setpoint is non-zero only for RS-485.
    QTest::newRow("input 1 off") << 0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("0-5 V") << 1 << 0.1 << 4.9 << 0.0;
    QTest::newRow("0-10 V") << 2 << 0.2 << 9.8 << 0.0;
    QTest::newRow("4-20 mA") << 3 << 4.0 << 19.6 << 0.0;
    QTest::newRow("0-20 mA") << 4 << 0.4 << 19.6 << 0.0;
    QTest::newRow("RS-485") << 5 << 0.0 << 0.0 << 37.5;
}

void TestConfigExport::exportThenImport()
{
    QFETCH(int, vhod1Type);
    QFETCH(double, vhod1Min);
    QFETCH(double, vhod1Max);
    QFETCH(double, setpoint);

    ExportBench bench;
    QVERIFY(bench.start());
    QVERIFY(bench.readAll(vhod1Type, 0));
    // The snapshot taken right after the read is what the import must bring back.
    const QStringList read = importedControls(bench);
    const QString name = bench.path("round.txt");
    QCOMPARE(bench.exportTo(name), ExportBench::done());

    // The operator resets the form and changes more, then imports the file.
    bench.bench().click("btn_default_set");
    // The reset and three more changes make the form differ from the snapshot, and the QVERIFY
    // below proves the import has something to restore.
    bench.widget<QDoubleSpinBox>("spin_set_vrk_kommut")->setValue(77);
    bench.widget<QDoubleSpinBox>("spin_set_id_ustr")->setValue(9);
    bench.widget<QRadioButton>("rd_set_rele_3")->click();
    QVERIFY(importedControls(bench) != read);

    // An empty list means the import showed no box after its confirmation.
    QCOMPARE(bench.importFrom(name), QStringList());

    QCOMPARE(importedControls(bench), read);
    MainWindowProbe probe = bench.probe();
    // 100 and 900 are the bank's values at 0062 and 0063.
    QCOMPARE(probe.vivod_min(), 100);
    QCOMPARE(probe.vivod_max(), 900);
    // The levels, inversions and the input-2 role of the file have no effect: the level boxes
    // hold what the input-1 type's handler gives them, and input 2 stays without a role.
    QCOMPARE(bench.widget<QDoubleSpinBox>("spin_vhod1_min")->value(), vhod1Min);
    QCOMPARE(bench.widget<QDoubleSpinBox>("spin_vhod1_max")->value(), vhod1Max);
    QCOMPARE(probe.grp_vhod2()->checkedId(), 0);
    QCOMPARE(bench.widget<QDoubleSpinBox>("spin_rs_485")->value(), setpoint);
    QVERIFY(!bench.widget<QWidget>("gr_box_485")->isEnabled());
    // Nothing sent after the read.
    QCOMPARE(bench.bench().device().frameCount(), Device::readAllCount);
}

void TestConfigExport::suffixForANameWithout_data()
{
    // A name without a suffix gains .txt, a name with any suffix is kept, and a dot in a folder
    // name does not count as a suffix.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no suffix") << QString("cfg1") << QString("cfg1.txt");
    QTest::newRow(".txt") << QString("cfg1.txt") << QString("cfg1.txt");
    QTest::newRow("another suffix") << QString("cfg1.cfg") << QString("cfg1.cfg");
    QTest::newRow("no suffix, a dot in the folder") << QString("conf.d/cfg1") << QString("conf.d/cfg1.txt");
}

void TestConfigExport::suffixForANameWithout()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);

    ExportBench bench;
    QVERIFY(bench.start());
    QVERIFY(bench.readAll(0, 0));
    // The folder is created ahead of time, since the dialog answer names a path inside it.
    const QString folder = QFileInfo(bench.path("out/" + saved)).absolutePath();
    QVERIFY(QDir().mkpath(folder));

    QCOMPARE(bench.exportTo(bench.path("out/" + typed)), ExportBench::done());

    // Exactly one file in the folder shows the export did not also write the name as typed.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(saved).fileName()});
    QFile in(bench.path("out/" + saved));
    QVERIFY(in.open(QIODevice::ReadOnly));
    QVERIFY(in.readAll().startsWith(header + "0010 = 0\n"));
}

void TestConfigExport::replaceQuestionForTheSuffixedName()
{
    ExportBench bench;
    QVERIFY(bench.start());
    QVERIFY(bench.readAll(0, 0));
    setLogClock([] { return QDateTime(QDate(2021, 3, 14), QTime(10, 0)); });
    // The guard resets the clock on any return from this test, including a failed check.
    const auto clock = qScopeGuard([] { setLogClock({}); });
    const QString day = bench.path("CONFIG/14.03.2021");
    QVERIFY(QDir().mkpath(day));
    QFile old(day + "/cfg1.txt");
    QVERIFY(old.open(QIODevice::WriteOnly));
    QCOMPARE(old.write("old"), qint64(3));
    old.close();

    // "cfg1" typed in the dialog's own folder: the dialog asks about cfg1.txt, and No keeps it.
    bench.answers().expectMessageBox(QMessageBox::Ok);
    bench.answers().expectFileDialog(day + "/cfg1");
    // No to the replace question: messages holds only the confirmation and that question, with no
    // success box after them.
    bench.answers().expectMessageBox(QMessageBox::No);
    bench.bench().window().findChild<QAction *>("export_config")->trigger();

    const auto messages = bench.answers().messages();
    QCOMPARE(messages.size(), 2);
    // The question names cfg1.txt, and no file called cfg1 exists, so the dialog asked about the
    // name with the suffix added.
    QVERIFY2(messages.at(1).text.startsWith("cfg1.txt"), qPrintable(messages.at(1).text));
    QCOMPARE(QDir(day).entryList(QDir::Files), QStringList{"cfg1.txt"});
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
}

// QTEST_MAIN supplies main, which builds the application object these widget tests need and runs
// the private slots, with initTestCase first.
QTEST_MAIN(TestConfigExport)
#include "tst_configexport.moc"
