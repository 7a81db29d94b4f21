#include "connectedwindow.h"
#include "device/configfile.h"
#include "dialoganswerer.h"
#include "formtree.h"
#include "mainwindowprobe.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QtTest>

using ValueMap = QMap<QString, QString>;

namespace {

// A connected window with the form at its defaults, and the answers to the import's dialogs.
class ImportBench
{
public:
    // Connects at the given baud and only then clicks the defaults button, so every test starts
    // from the same form; on a failed connection it returns false before touching the form, and
    // callers wrap it in QVERIFY.
    bool start(const QString &baud = QStringLiteral("115200"))
    {
        if (!m_bench.start(baud))
            return false;
        m_bench.click("btn_default_set");
        return true;
    }

    ConnectedWindow &bench() { return m_bench; }
    // A new MainWindowProbe object is built over the same window on each call.
    MainWindowProbe probe() { return MainWindowProbe(m_bench.window()); }
    DialogAnswerer &answers() { return m_answers; }

    // Looks a child of the window up by object name and type through the probe.
    template<typename T>
    T *widget(const char *name) { return probe().widget<T>(name); }
    int checkedId(QButtonGroup *group) { return group->checkedId(); }

    // Files go into the application folder, which confirmationAndDialog shows to be the folder the
    // import dialog starts in; an open or short write aborts the whole run through qFatal instead
    // of failing one test.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = m_bench.appDir().filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Runs the import through the menu action, answering the confirmation with Ok and the open
    // dialog with the file. Returns the texts of the boxes after the confirmation.
    QStringList importFile(const QString &path)
    {
        // Drops the answers and recorded boxes of any earlier import, so index 0 of messages()
        // below is this import's confirmation.
        m_answers.clear();
        // The answers are queued in the order the import asks for them: first the confirmation,
        // then the open dialog with the path.
        m_answers.expectMessageBox(QMessageBox::Ok);
        m_answers.expectFileDialog(path);
        // The boxes are read right after trigger returns, so the whole import, its modal dialogs
        // included, has to run within this call.
        m_bench.window().findChild<QAction *>("import_config")->trigger();
        QStringList texts;
        const auto messages = m_answers.messages();
        // Starts at 1 to skip the confirmation; each later box becomes "title: text", the form
        // refusal() reproduces, e.g. a refused 0050 gives its title, ": " and the text ending in
        // "0050".
        for (int i = 1; i < messages.size(); ++i)
            texts.append(messages.at(i).title + ": " + messages.at(i).text);
        return texts;
    }

    // Always writes "import.txt", replacing what an earlier call wrote there, then imports it.
    QStringList importContent(const QByteArray &content)
    {
        return importFile(writeFile(QStringLiteral("import.txt"), content));
    }

private:
    ConnectedWindow m_bench;
    DialogAnswerer m_answers;
};

// Removes a file as soon as a file dialog reports it chosen, that is, after the dialog checked
// that it exists and before the program opens it.
class RemoveOnSelection : public QObject
{
public:
    // Installed on the application, so it sees events of every object, the file dialog the import
    // creates included; the destructor removes it, so the object's scope bounds its effect.
    explicit RemoveOnSelection(const QString &path) : m_path(path) { qApp->installEventFilter(this); }
    ~RemoveOnSelection() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // At Show the dialog exists and has not yet reported a choice, so connecting here is early
        // enough to catch fileSelected; each showing connects again.
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<QFileDialog *>(watched)) {
                const QString path = m_path;
                // The lambda holds its own copy of the path and uses the dialog as context, so the
                // connection ends with the dialog and does not depend on this object still living.
                connect(dialog, &QFileDialog::fileSelected, dialog, [path] { QFile::remove(path); });
            }
        }
        // Returns false so the event still reaches the dialog unchanged.
        return false;
    }

private:
    QString m_path;
};

// The text in UTF-16 as it stands, without the byte-order mark that QTextCodec puts in front.
QByteArray utf16WithoutBom(const QString &text, bool bigEndian)
{
    // Each QChar gives two bytes: for big-endian the high byte (row) first, else the low byte
    // (cell) first; e.g. '0' (U+0030) becomes 0x30 0x00 little-endian and 0x00 0x30 big-endian.
    QByteArray bytes;
    for (const QChar c : text) {
        bytes += char(bigEndian ? c.row() : c.cell());
        bytes += char(bigEndian ? c.cell() : c.row());
    }
    return bytes;
}

// Expected "title: text" of the box shown for a refused key, with the key appended as given, e.g.
// "0050".
QString refusal(const QString &key)
{
    return QString::fromUtf8("Ошибка импорта: Не верный параметр по адресу ") + key;
}

} // namespace

class TestConfigImport : public QObject
{
    Q_OBJECT

private slots:
    // The parser on its own.
    void lines_data();
    void lines();
    void windows1251();
    void parts_data();
    void parts();
    void pairing_data();
    void pairing();
    void checkValue_data();
    void checkValue();
    void exportedFileParsesBack();
    void registerEntry_data();
    void registerEntry();

    // The import on the form.
    void initTestCase();
    void confirmationAndDialog();
    void cancelled();
    void refusalKeepsEarlierKeys_data();
    void refusalKeepsEarlierKeys();
    void accepted_data();
    void accepted();
    void rampAgainstHalfTheBurstPeriod_data();
    void rampAgainstHalfTheBurstPeriod();
    void malformedLineShiftsThePairing();
    void commentLinesDropped();
    void keyGivenTwice();
    void crlfLineEnds();
    void windows1251File();
    void keyOrder_data();
    void keyOrder();
    void inputTypeRunsItsHandler();
    void earlierFileDoesNotLinger();
    void refusedKeyDoesNotLinger();
    void missingFile();
    void unreadableFile();

    // The import after a read-all, and the write-all after it.
    void valuesOutsideTheReadRangesStay_data();
    void valuesOutsideTheReadRangesStay();
    void outputMinimumNotAboveTheMaximum_data();
    void outputMinimumNotAboveTheMaximum();
    void rampTrace();
    void networkSettingsAgainstTheLink_data();
    void networkSettingsAgainstTheLink();
    void sizeLimit_data();
    void sizeLimit();
    void fileWithoutRegister_data();
    void fileWithoutRegister();
    void dialogShowsExportedFiles();
};

// Device::configFileLines is expected to split on LF, drop a CR right before it, keep empty lines,
// and give no empty line after a final LF.
void TestConfigImport::lines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("mixed") << QByteArray("a\r\nb\nc") << QStringList{"a", "b", "c"};
    QTest::newRow("no end on the last line") << QByteArray("0010 = 1") << QStringList{"0010 = 1"};
    QTest::newRow("empty lines kept") << QByteArray("\n\na\n") << QStringList{"", "", "a"};
    // A CR not followed by LF stays inside the line: "a\rb\n" is the single line "a\rb".
    QTest::newRow("lone CR is not a line end") << QByteArray("a\rb\n") << QStringList{"a\rb"};
    // Empty input gives no lines at all, not one empty line.
    QTest::newRow("empty file") << QByteArray() << QStringList{};
}

void TestConfigImport::lines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QCOMPARE(Device::configFileLines(bytes), expected);
}

void TestConfigImport::windows1251()
{
    // "Ключ = 5" in Windows-1251: one byte per Cyrillic letter, not UTF-8.
    const QByteArray bytes = "\xca\xeb\xfe\xf7 = 5\r\n0010 = 2\r\n";
    // Both keys come back, the one that is not a register too: the parser keeps every key, and
    // unknown keys are only passed over later by checkImportValue and hasRegisterEntry.
    const ValueMap values = Device::parseConfigFile(bytes);
    QCOMPARE(values.value(QString::fromUtf8("Ключ")), QString("5"));
    QCOMPARE(values.value("0010"), QString("2"));
    QCOMPARE(values.size(), 2);
}

// configFileParts is expected to drop blank and whitespace-only lines and every line holding '#',
// then split each other line on the exact text " = " with no trimming, all parts going into one
// flat list that is paired later.
void TestConfigImport::parts_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("plain") << QStringList{"0010 = 1", "0030 = 2"}
                           << QStringList{"0010", "1", "0030", "2"};
    QTest::newRow("header and blank lines dropped")
        << QStringList{"", "# addr (hex) = val (dec)", "   ", "\t", "0010 = 1"}
        << QStringList{"0010", "1"};
    // A '#' after the value drops the whole line, value included, not just the comment.
    QTest::newRow("a comment after a value drops the line")
        << QStringList{"0010 = 1 # input", "0030 = 2"} << QStringList{"0030", "2"};
    QTest::newRow("no separator is one part") << QStringList{"0010=1", "0030 = 2"}
                                              << QStringList{"0010=1", "0030", "2"};
    // Every " = " splits, so "0010 = 1 = 2" gives three parts, which the pairing then takes across
    // line ends.
    QTest::newRow("two separators are three parts") << QStringList{"0010 = 1 = 2"}
                                                    << QStringList{"0010", "1", "2"};
    QTest::newRow("empty parts stay") << QStringList{"0010 = "} << QStringList{"0010", ""};
    QTest::newRow("nothing trimmed") << QStringList{" 0010 = 1 "} << QStringList{" 0010", "1 "};
    // Only a single space on each side counts: "0010  =  1" splits into "0010 " and " 1".
    QTest::newRow("separator is exact") << QStringList{"0010  =  1"} << QStringList{"0010 ", " 1"};
}

void TestConfigImport::parts()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    QCOMPARE(Device::configFileParts(lines), expected);
}

// parseConfigFile takes the flat parts two at a time, key then value, so one line without the
// separator shifts every later pair, an odd last part is dropped, and a later duplicate key
// overwrites the earlier one.
void TestConfigImport::pairing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<ValueMap>("expected");
    QTest::newRow("pairs") << QByteArray("\n# addr (hex) = val (dec)\n0010 = 1\n0030 = 2\n")
                           << ValueMap{{"0010", "1"}, {"0030", "2"}};
    QTest::newRow("a malformed line shifts the pairing")
        << QByteArray("0010=1\n0030 = 2\n") << ValueMap{{"0010=1", "0030"}};
    // Parts "0010=1", "0030", "2", "0040", "1" pair as 0010=1 to 0030 and 2 to 0040, and the last
    // "1" has no partner.
    QTest::newRow("the shift goes on to the end")
        << QByteArray("0010=1\n0030 = 2\n0040 = 1\n") << ValueMap{{"0010=1", "0030"}, {"2", "0040"}};
    QTest::newRow("a key given twice keeps the last")
        << QByteArray("0050 = 100\n0041 = 3\n0050 = 40\n") << ValueMap{{"0041", "3"}, {"0050", "40"}};
    QTest::newRow("unpaired last part ignored") << QByteArray("0010 = 1\n0030\n")
                                                << ValueMap{{"0010", "1"}};
}

void TestConfigImport::pairing()
{
    QFETCH(QByteArray, file);
    QFETCH(ValueMap, expected);
    QCOMPARE(Device::parseConfigFile(file), expected);
}

// Columns: the key, its value text, half the burst period (the bound used for 0051), the expected
// verdict and, for accepted rows, the expected whole number.
void TestConfigImport::checkValue_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("half");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<int>("v");

    // The verdicts are cast to int so they fit an int column and can be compared after a cast.
    const int passOver = Device::ImportCheck::PassOver;
    const int accepted = Device::ImportCheck::Accepted;
    const int refused = Device::ImportCheck::Refused;

    QTest::newRow("0010 = 0") << "0010" << "0" << 50.0 << accepted << 0;
    QTest::newRow("0010 = 5") << "0010" << "5" << 50.0 << accepted << 5;
    // 0010 takes 0 to 5, so 6 is one past its top.
    QTest::newRow("0010 = 6") << "0010" << "6" << 50.0 << refused << 0;
    QTest::newRow("0010 = abc") << "0010" << "abc" << 50.0 << refused << 0;
    QTest::newRow("0030 = 5") << "0030" << "5" << 50.0 << refused << 0;
    QTest::newRow("0040 = 2") << "0040" << "2" << 50.0 << accepted << 2;
    QTest::newRow("0041 = 300") << "0041" << "300" << 50.0 << accepted << 300;
    QTest::newRow("0041 = 301") << "0041" << "301" << 50.0 << refused << 0;
    QTest::newRow("0041 = 12.3") << "0041" << "12.3" << 50.0 << refused << 0;
    QTest::newRow("0042 = -1") << "0042" << "-1" << 50.0 << refused << 0;
    QTest::newRow("0050 = 24") << "0050" << "24" << 50.0 << refused << 0;
    // 0050 takes 25 to 999: 24 and 1000 fall just outside.
    QTest::newRow("0050 = 25") << "0050" << "25" << 50.0 << accepted << 25;
    QTest::newRow("0050 = 999") << "0050" << "999" << 50.0 << accepted << 999;
    QTest::newRow("0050 = 1000") << "0050" << "1000" << 50.0 << refused << 0;
    QTest::newRow("0051 = 50 at half 50") << "0051" << "50" << 50.0 << accepted << 50;
    // 0051 is bounded by half the burst period: at 50, 50 passes and 51 does not; at 12.5, 13 is
    // refused.
    QTest::newRow("0051 = 51 at half 50") << "0051" << "51" << 50.0 << refused << 0;
    QTest::newRow("0051 = 13 at half 12.5") << "0051" << "13" << 12.5 << refused << 0;
    QTest::newRow("0051 = 0") << "0051" << "0" << 12.5 << accepted << 0;
    QTest::newRow("0051 = -1") << "0051" << "-1" << 12.5 << refused << 0;
    // Values must be whole decimal numbers: "1.5", "12.3", "0x1", an empty text and a number
    // beyond the 32-bit range are refused.
    QTest::newRow("0051 = 1.5") << "0051" << "1.5" << 12.5 << refused << 0;
    QTest::newRow("0052 = 0") << "0052" << "0" << 50.0 << refused << 0;
    QTest::newRow("0052 = 1") << "0052" << "1" << 50.0 << accepted << 1;
    QTest::newRow("0053 = 90") << "0053" << "90" << 50.0 << accepted << 90;
    QTest::newRow("0053 = 91") << "0053" << "91" << 50.0 << refused << 0;
    QTest::newRow("0060 = 1000") << "0060" << "1000" << 50.0 << accepted << 1000;
    QTest::newRow("0060 = 1001") << "0060" << "1001" << 50.0 << refused << 0;
    QTest::newRow("0062 = -5") << "0062" << "-5" << 50.0 << refused << 0;
    QTest::newRow("0063 = 1000") << "0063" << "1000" << 50.0 << accepted << 1000;
    QTest::newRow("0070 = 3") << "0070" << "3" << 50.0 << refused << 0;
    QTest::newRow("0080 = 0") << "0080" << "0" << 50.0 << accepted << 0;
    QTest::newRow("0080 = 127") << "0080" << "127" << 50.0 << accepted << 127;
    QTest::newRow("0080 = 128") << "0080" << "128" << 50.0 << refused << 0;
    QTest::newRow("0081 = 3") << "0081" << "3" << 50.0 << accepted << 3;
    QTest::newRow("0081 = 4") << "0081" << "4" << 50.0 << refused << 0;
    QTest::newRow("empty value") << "0030" << "" << 50.0 << refused << 0;
    QTest::newRow("beyond int") << "0030" << "4294967296" << 50.0 << refused << 0;
    QTest::newRow("hex text") << "0030" << "0x1" << 50.0 << refused << 0;
    // Keys with no test pass over whatever their value, even "abc"; the unknown-key row shows a
    // key must match exactly, since "0010 " with a trailing space passes over.
    QTest::newRow("level key, no test") << "0012" << "abc" << 50.0 << passOver << 0;
    QTest::newRow("role key, no test") << "0020" << "-7" << 50.0 << passOver << 0;
    QTest::newRow("measured value key") << "0011" << "1" << 50.0 << passOver << 0;
    QTest::newRow("unknown key") << "0010 " << "1" << 50.0 << passOver << 0;
}

void TestConfigImport::checkValue()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(double, half);
    QFETCH(int, verdict);
    QFETCH(int, v);

    const Device::ImportCheck check = Device::checkImportValue(key, value, half);
    QCOMPARE(int(check.verdict), verdict);
    // v and d are checked only for accepted values; for the other verdicts their contents are not
    // compared.
    if (verdict == Device::ImportCheck::Accepted) {
        QCOMPARE(check.v, v);
        QCOMPARE(check.d, double(v));
    }
}

// Lines written by configFileText must read back through parseConfigFile as the same key and value
// texts.
void TestConfigImport::exportedFileParsesBack()
{
    const QVector<Device::ConfigLine> lines = {
        {"0010", 2}, {"0012", 26}, {"0050", 999}, {"0081", 0}};
    const ValueMap values = Device::parseConfigFile(Device::configFileText(lines));
    QCOMPARE(values, (ValueMap{{"0010", "2"}, {"0012", "26"}, {"0050", "999"}, {"0081", "0"}}));
}

// Runs once before the first test, before any window is made.
void TestConfigImport::initTestCase()
{
    MainWindowProbe::silenceUnmatchedSlotWarning();
}

// A valid file shows only the confirmation: empty title, the question text and the Information
// icon.
void TestConfigImport::confirmationAndDialog()
{
    ImportBench bench;
    QVERIFY(bench.start());
    const QString path = bench.writeFile("a.txt", "0030 = 2\n");
    QCOMPARE(bench.importFile(path), QStringList());

    const auto messages = bench.answers().messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).title, QString());
    QCOMPARE(messages.at(0).text, QString::fromUtf8("Импортировать конфигурацию?"));
    QCOMPARE(messages.at(0).icon, QMessageBox::Information);
    // The open dialog starts in the program's folder, not in CONFIG/.
    QCOMPARE(bench.answers().fileDialogDirectories(),
             QStringList{QDir(bench.bench().appDir().path()).absolutePath()});
    // 0030 = 2 in the file checks id 2 of grp_set_vrk, showing the file was applied.
    QCOMPARE(bench.checkedId(bench.probe().grp_set_vrk()), 2);
}

void TestConfigImport::cancelled()
{
    ImportBench bench;
    QVERIFY(bench.start());
    auto *action = bench.bench().window().findChild<QAction *>("import_config");

    // Cancel at the confirmation: no open dialog appears and no further box is shown.
    bench.answers().expectMessageBox(QMessageBox::Cancel);
    action->trigger();
    QCOMPARE(bench.answers().fileDialogDirectories().size(), 0);
    QCOMPARE(bench.answers().messages().size(), 1);

    bench.answers().clear();
    bench.answers().expectMessageBox(QMessageBox::Ok);
    // An empty path from the dialog is taken as no choice: the dialog opened once, no error box
    // follows, and the status bar says no document was chosen.
    bench.answers().expectFileDialog(QString());
    action->trigger();
    QCOMPARE(bench.answers().fileDialogDirectories().size(), 1);
    QCOMPARE(bench.answers().messages().size(), 1);
    QCOMPARE(bench.bench().statusText(), QString::fromUtf8("Документ не выбран"));
}

// Each row is one out-of-range line and the key the refusal box should name.
void TestConfigImport::refusalKeepsEarlierKeys_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("key");

    QTest::newRow("0010 not a number") << QByteArray("0010 = abc") << "0010";
    QTest::newRow("0010 negative") << QByteArray("0010 = -1") << "0010";
    QTest::newRow("0030 negative") << QByteArray("0030 = -1") << "0030";
    QTest::newRow("0041 not whole") << QByteArray("0041 = 12.3") << "0041";
    QTest::newRow("0041 negative") << QByteArray("0041 = -1") << "0041";
    QTest::newRow("0042 above") << QByteArray("0042 = 301") << "0042";
    QTest::newRow("0050 = 24") << QByteArray("0050 = 24") << "0050";
    QTest::newRow("0050 negative") << QByteArray("0050 = -25") << "0050";
    QTest::newRow("0051 negative") << QByteArray("0051 = -1") << "0051";
    QTest::newRow("0052 = 0") << QByteArray("0052 = 0") << "0052";
    QTest::newRow("0053 = 91") << QByteArray("0053 = 91") << "0053";
    QTest::newRow("0060 negative") << QByteArray("0060 = -5") << "0060";
    QTest::newRow("0062 negative") << QByteArray("0062 = -1") << "0062";
    QTest::newRow("0063 above") << QByteArray("0063 = 1001") << "0063";
    QTest::newRow("0080 negative") << QByteArray("0080 = -1") << "0080";
    QTest::newRow("0080 above") << QByteArray("0080 = 128") << "0080";
    QTest::newRow("0081 negative") << QByteArray("0081 = -1") << "0081";
    QTest::newRow("0081 not whole") << QByteArray("0081 = 1.5") << "0081";
}

void TestConfigImport::refusalKeepsEarlierKeys()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, key);

    ImportBench bench;
    QVERIFY(bench.start());
    auto *lin = bench.probe().grp_set_vrk_lin();
    auto *rele = bench.probe().grp_rele();
    QCOMPARE(lin->checkedId(), 0);
    QCOMPARE(rele->checkedId(), 0);

    // The refused line comes first in the file: keys count in key order, not in file order.
    const QStringList shown = bench.importContent(line + "\n0040 = 2\n0070 = 1\n");

    QCOMPARE(shown, QStringList{refusal(key)});
    // Key order is plain text order of fixed-width four-digit keys: for key "0050", 0040 comes
    // before it and is applied (lin id 2), while 0070 comes after and rele stays at 0.
    QCOMPARE(lin->checkedId() == 2, QString("0040") < key);
    QCOMPARE(rele->checkedId() == 1, QString("0070") < key);
}

// Columns: the file, a spin box and the value it should show, and its slider and the value it
// should hold.
void TestConfigImport::accepted_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("spin");
    QTest::addColumn<double>("spinValue");
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("sliderValue");

    // For 0041 the box shows a tenth of the file value (25 gives 2.5) while the slider holds the
    // value itself.
    QTest::newRow("0041 = 25") << QByteArray("0041 = 25\n") << "spin_set_vrk_nar" << 2.5
                               << "slider_set_vrk_nar" << 25;
    QTest::newRow("0042 = 300") << QByteArray("0042 = 300\n") << "spin_set_vrk_spad" << 30.0
                                << "slider_set_vrk_spad" << 300;
    QTest::newRow("0050 = 25") << QByteArray("0050 = 25\n") << "spin_set_vrk_periody" << 25.0
                               << "slider_set_vrk_periody" << 25;
    QTest::newRow("0050 = 999") << QByteArray("0050 = 999\n") << "spin_set_vrk_periody"
                                << 999.0 << "slider_set_vrk_periody" << 999;
    QTest::newRow("0052 = 1") << QByteArray("0052 = 1\n") << "spin_set_vrk_perehod" << 1.0
                              << "slider_set_vrk_perhod" << 1;
    QTest::newRow("0052 = 999") << QByteArray("0052 = 999\n") << "spin_set_vrk_perehod" << 999.0
                                << "slider_set_vrk_perhod" << 999;
    QTest::newRow("0053 = 90") << QByteArray("0053 = 90\n") << "spin_set_vrk_kommut" << 90.0
                               << "slider_set_vrk_kommut" << 90;
    QTest::newRow("0053 = 0") << QByteArray("0053 = 0\n") << "spin_set_vrk_kommut" << 0.0
                              << "slider_set_vrk_kommut" << 0;
    // 0080 = 0 passes the check, yet the box shows 1 and the slider 1, so the shown value is held
    // at the box's minimum.
    QTest::newRow("0080 = 0 shows the minimum") << QByteArray("0080 = 0\n") << "spin_set_id_ustr"
                                                << 1.0 << "slider_set_id_ustr" << 1;
    QTest::newRow("0080 = 127") << QByteArray("0080 = 127\n") << "spin_set_id_ustr" << 127.0
                                << "slider_set_id_ustr" << 127;
    QTest::newRow("0062 = 125") << QByteArray("0062 = 125\n") << "spin_parametr_out_min" << 12.5
                                << "slider_parametr_out_min" << 125;
    QTest::newRow("0063 = 800") << QByteArray("0063 = 800\n") << "spin_parametr_out_max" << 80.0
                                << "slider_parametr_out_max" << 800;
    // With the form's defaults 12 is within half the burst period; the ramp slider counts tenths,
    // so 12 gives 120.
    QTest::newRow("0051 = 12 at the burst period 25")
        << QByteArray("0051 = 12\n") << "spin_set_vrk_razgon" << 12.0 << "slider_set_vrk_razgon"
        << 120;
}

void TestConfigImport::accepted()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, spin);
    QFETCH(double, spinValue);
    QFETCH(QString, slider);
    QFETCH(int, sliderValue);

    ImportBench bench;
    QVERIFY(bench.start());
    QCOMPARE(bench.importContent(content), QStringList());
    QCOMPARE(bench.widget<QDoubleSpinBox>(qPrintable(spin))->value(), spinValue);
    QCOMPARE(bench.widget<QSlider>(qPrintable(slider))->value(), sliderValue);
}

// Columns: the file, whether it is taken, and the ramp box's maximum and value afterwards.
void TestConfigImport::rampAgainstHalfTheBurstPeriod_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("value");

    // The burst period on the form is 100 and the ramp shows 3.
    QTest::newRow("50 of 100") << QByteArray("0051 = 50\n") << true << 50.0 << 50.0;
    QTest::newRow("51 of 100") << QByteArray("0051 = 51\n") << false << 50.0 << 3.0;
    // 0051 comes first in the file, but 0050 is applied first in key order, so the ramp is judged
    // against half of 40, that is 20.
    QTest::newRow("20 of 40 in the same file")
        << QByteArray("0051 = 20\n0050 = 40\n") << true << 20.0 << 20.0;
    QTest::newRow("21 of 40 in the same file")
        << QByteArray("0051 = 21\n0050 = 40\n") << false << 20.0 << 3.0;
    QTest::newRow("the value the box already shows") << QByteArray("0051 = 3\n") << true << 50.0 << 3.0;
    // Half of an odd period: the box holds whole periods, so its bound is rounded down.
    QTest::newRow("12 of 25") << QByteArray("0050 = 25\n0051 = 12\n") << true << 12.0 << 12.0;
    // 13 is above the rounded-down bound of 12 and is refused, yet the maximum is already 12,
    // since 0050 was applied before 0051 was judged; the box keeps its 3.
    QTest::newRow("13 of 25") << QByteArray("0050 = 25\n0051 = 13\n") << false << 12.0 << 3.0;
}

void TestConfigImport::rampAgainstHalfTheBurstPeriod()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, accepted);
    QFETCH(double, maximum);
    QFETCH(double, value);

    ImportBench bench;
    QVERIFY(bench.start());
    // A burst period of 100 gives a bound of 50; the ramp is set to 3, and the slider's 30
    // confirms that it counts tenths.
    bench.widget<QDoubleSpinBox>("spin_set_vrk_periody")->setValue(100);
    auto *ramp = bench.widget<QDoubleSpinBox>("spin_set_vrk_razgon");
    auto *slider = bench.widget<QSlider>("slider_set_vrk_razgon");
    ramp->setValue(3);
    QCOMPARE(slider->value(), 30);

    const QStringList shown = bench.importContent(content);

    QCOMPARE(shown, accepted ? QStringList() : QStringList{refusal("0051")});
    QCOMPARE(ramp->maximum(), maximum);
    QCOMPARE(ramp->value(), value);
    // The slider counts tenths of a period, whether or not the box changed.
    QCOMPARE(slider->value(), int(value * 10));
}

void TestConfigImport::malformedLineShiftsThePairing()
{
    ImportBench bench;
    QVERIFY(bench.start());
    // "0010=1" is one part: it pairs with "0030", and "2" is left over; no register is left.
    const QString path = bench.writeFile(QStringLiteral("import.txt"), "0010=1\n0030 = 2\n");
    // The pairing leaves no register key, so the import is refused with the no-parameter box
    // naming the path, and neither group changes.
    QCOMPARE(bench.importFile(path),
             QStringList{QString::fromUtf8("Ошибка импорта: В файле не найдено ни одного параметра: ") + path});
    QCOMPARE(bench.probe().grp_vhod1()->checkedId(), 0);
    QCOMPARE(bench.probe().grp_set_vrk()->checkedId(), 0);
}

void TestConfigImport::commentLinesDropped()
{
    ImportBench bench;
    QVERIFY(bench.start());
    // "0030 = 2 # burst" is dropped whole, so grp_set_vrk stays at its default 0 while 0040 = 1
    // applies.
    QCOMPARE(bench.importContent("\n# addr (hex) = val (dec)\n0030 = 2 # burst\n   \n0040 = 1\n"),
             QStringList());
    QCOMPARE(bench.probe().grp_set_vrk()->checkedId(), 0);
    QCOMPARE(bench.probe().grp_set_vrk_lin()->checkedId(), 1);
}

void TestConfigImport::keyGivenTwice()
{
    ImportBench bench;
    QVERIFY(bench.start());
    // The map keeps only the later 45, so the 91 that would be refused is never judged and no box
    // appears.
    QCOMPARE(bench.importContent("0053 = 91\n0053 = 45\n"), QStringList());
    QCOMPARE(bench.widget<QDoubleSpinBox>("spin_set_vrk_kommut")->value(), 45.0);
}

void TestConfigImport::crlfLineEnds()
{
    ImportBench bench;
    QVERIFY(bench.start());
    // CR LF endings are stripped like LF ones, so both values apply.
    QCOMPARE(bench.importContent("\r\n# addr (hex) = val (dec)\r\n0030 = 4\r\n0053 = 45\r\n"),
             QStringList());
    QCOMPARE(bench.probe().grp_set_vrk()->checkedId(), 4);
    QCOMPARE(bench.widget<QDoubleSpinBox>("spin_set_vrk_kommut")->value(), 45.0);
}

void TestConfigImport::windows1251File()
{
    ImportBench bench;
    QVERIFY(bench.start());
    // "# Настройки печи" and "Режим = 3" in Windows-1251, then a register.
    const QByteArray content = "# \xcd\xe0\xf1\xf2\xf0\xee\xe9\xea\xe8 \xef\xe5\xf7\xe8\r\n"
                               "\xd0\xe5\xe6\xe8\xec = 3\r\n"
                               "0030 = 3\r\n";
    // The key that is not a register is passed over and the register applies, so no box appears.
    QCOMPARE(bench.importContent(content), QStringList());
    QCOMPARE(bench.probe().grp_set_vrk()->checkedId(), 3);
}

void TestConfigImport::keyOrder_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<double>("setpoint");

    // 0010 first: its handler gives the setpoint the range of the output limits on the form
    // (0.0 to 100.0 at the defaults); then 0060; then the imported limits bound it.
    QTest::newRow("RS-485 type, limits listed first")
        << QByteArray("0063 = 500\n0062 = 100\n0060 = 950\n0010 = 5\n") << 50.0;
    // An analogue type leaves the setpoint the range 0 to 0; the file's value widens it.
    QTest::newRow("analogue type") << QByteArray("0060 = 375\n0010 = 2\n") << 37.5;
}

void TestConfigImport::keyOrder()
{
    QFETCH(QByteArray, content);
    QFETCH(double, setpoint);

    ImportBench bench;
    QVERIFY(bench.start());
    QCOMPARE(bench.importContent(content), QStringList());
    QCOMPARE(bench.widget<QDoubleSpinBox>("spin_rs_485")->value(), setpoint);
}

void TestConfigImport::inputTypeRunsItsHandler()
{
    ImportBench bench;
    QVERIFY(bench.start());
    // Input type 3 is selected and its handler runs: the range becomes 20 and the level boxes show
    // 4.0 and 19.6, not the file's 0012 and 0013.
    QCOMPARE(bench.importContent("0010 = 3\n0012 = 5\n0013 = 7\n0014 = 1\n0020 = 2\n"), QStringList());
    QCOMPARE(bench.probe().grp_vhod1()->checkedId(), 3);
    QCOMPARE(bench.probe().range_vhod1(), 20.0);
    // The levels, the inversion and the input-2 role of the file are passed over.
    QCOMPARE(bench.widget<QDoubleSpinBox>("spin_vhod1_min")->value(), 4.0);
    QCOMPARE(bench.widget<QDoubleSpinBox>("spin_vhod1_max")->value(), 19.6);
    QCOMPARE(bench.probe().grp_vhod2()->checkedId(), 0);
    QVERIFY(!bench.widget<QGroupBox>("gr_box_485")->isEnabled());

    // A second import onto the same window: 0010 = 5 selects type 5, and gr_box_485 is still
    // disabled.
    QCOMPARE(bench.importContent("0010 = 5\n0060 = 0\n"), QStringList());
    QCOMPARE(bench.probe().grp_vhod1()->checkedId(), 5);
    QVERIFY(!bench.widget<QGroupBox>("gr_box_485")->isEnabled());
}

// A later import carries no value from an earlier one: a file without 0053 leaves the operator's
// 10 in the box.
void TestConfigImport::earlierFileDoesNotLinger()
{
    ImportBench bench;
    QVERIFY(bench.start());
    auto *kommut = bench.widget<QDoubleSpinBox>("spin_set_vrk_kommut");
    QCOMPARE(bench.importFile(bench.writeFile("first.txt", "0053 = 45\n0030 = 2\n")), QStringList());
    QCOMPARE(kommut->value(), 45.0);

    kommut->setValue(10);
    QCOMPARE(bench.importFile(bench.writeFile("second.txt", "0030 = 3\n")), QStringList());
    QCOMPARE(kommut->value(), 10.0);
    QCOMPARE(bench.probe().grp_set_vrk()->checkedId(), 3);
}

// A refused key leaves nothing behind for later imports: the next file imports, and a corrected
// 0050 is taken.
void TestConfigImport::refusedKeyDoesNotLinger()
{
    ImportBench bench;
    QVERIFY(bench.start());
    QCOMPARE(bench.importFile(bench.writeFile("bad.txt", "0050 = 24\n")), QStringList{refusal("0050")});

    // A file without the key imports; one with a corrected value as well.
    QCOMPARE(bench.importFile(bench.writeFile("other.txt", "0030 = 1\n")), QStringList());
    QCOMPARE(bench.probe().grp_set_vrk()->checkedId(), 1);
    QCOMPARE(bench.importFile(bench.writeFile("fixed.txt", "0050 = 40\n")), QStringList());
    QCOMPARE(bench.widget<QDoubleSpinBox>("spin_set_vrk_periody")->value(), 40.0);
}

void TestConfigImport::missingFile()
{
    ImportBench bench;
    QVERIFY(bench.start());
    QCOMPARE(bench.importFile(bench.writeFile("first.txt", "0053 = 45\n")), QStringList());
    bench.widget<QDoubleSpinBox>("spin_set_vrk_kommut")->setValue(10);

    // The file is chosen in the dialog and is gone before it is read.
    const QString path = bench.writeFile("vanishing.txt", "0053 = 60\n");
    // Deletes the file once the dialog reports it chosen, so the import finds it gone when it
    // opens it.
    RemoveOnSelection remover(path);
    QCOMPARE(bench.importFile(path),
             QStringList{QString::fromUtf8("Ошибка импорта: Не удалось открыть файл ") + path});
    // value(1) gives a default message when there is no second box, so the compare fails instead
    // of reading past the list.
    QCOMPARE(bench.answers().messages().value(1).icon, QMessageBox::Critical);

    // Confirms the remover ran before the import read the file.
    QVERIFY(!QFile::exists(path));
    // Nothing changes: not even the values of the earlier file are applied again.
    QCOMPARE(bench.widget<QDoubleSpinBox>("spin_set_vrk_kommut")->value(), 10.0);
}

void TestConfigImport::unreadableFile()
{
    // A file that exists and opens, but whose reading fails.
    const QString path = QStringLiteral("/proc/self/mem");
    // The test is skipped where this file cannot be opened or where reading it does not report an
    // error; the data read is discarded, only the error state counts.
    QFile probeFile(path);
    if (!probeFile.open(QIODevice::ReadOnly))
        QSKIP("no /proc/self/mem to read");
    probeFile.readAll();
    if (probeFile.error() == QFileDevice::NoError)
        QSKIP("reading /proc/self/mem does not fail here");
    probeFile.close();

    ImportBench bench;
    QVERIFY(bench.start());
    bench.widget<QDoubleSpinBox>("spin_set_vrk_kommut")->setValue(10);
    // A read failure shows the same cannot-open text as an open failure, and the form keeps its
    // 10.
    QCOMPARE(bench.importFile(path),
             QStringList{QString::fromUtf8("Ошибка импорта: Не удалось открыть файл ") + path});
    QCOMPARE(bench.widget<QDoubleSpinBox>("spin_set_vrk_kommut")->value(), 10.0);
}

using RegisterValues = QMap<quint16, quint16>;

void TestConfigImport::valuesOutsideTheReadRangesStay_data()
{
    QTest::addColumn<RegisterValues>("device");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QList<double>>("shown");

    const QStringList limits = {"spin_parametr_out_min", "spin_parametr_out_max"};
    // Output limits of 10 % and 50 % on the device; the file widens both.
    QTest::newRow("limits beyond the read ones")
        << RegisterValues{{0x0062, 100}, {0x0063, 500}} << QByteArray("0062 = 600\n0063 = 900\n")
        << limits << QList<double>{60.0, 90.0};
    QTest::newRow("limits below the read ones")
        << RegisterValues{{0x0062, 400}, {0x0063, 900}} << QByteArray("0062 = 50\n0063 = 200\n")
        << limits << QList<double>{5.0, 20.0};
    // RS-485 control: the setpoint (0060, before the limits in key order) is bounded by the
    // limits read from the device until the file's limits come.
    QTest::newRow("RS-485 setpoint beyond the read limits")
        << RegisterValues{{0x0010, 5}, {0x0060, 300}, {0x0062, 100}, {0x0063, 500}}
        << QByteArray("0060 = 700\n0062 = 600\n0063 = 900\n")
        << QStringList{"spin_rs_485", "spin_parametr_out_min", "spin_parametr_out_max"}
        << QList<double>{70.0, 60.0, 90.0};
}

void TestConfigImport::valuesOutsideTheReadRangesStay()
{
    QFETCH(RegisterValues, device);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, boxes);
    QFETCH(QList<double>, shown);

    ImportBench bench;
    QVERIFY(bench.start());
    bench.bench().device().setRegisters(device);
    QVERIFY(bench.bench().readAll());
    // The read-all is confirmed to have set the maximum box to the device's 0063 in tenths before
    // the import.
    QCOMPARE(bench.widget<QDoubleSpinBox>("spin_parametr_out_max")->value(),
             bench.bench().device().registerValue(0x0063) / 10.0);

    QCOMPARE(bench.importContent(content), QStringList());
    // Turns the file into register numbers and values: keys as hex, values as decimal, e.g. "0062
    // = 600" becomes 0x0062 = 600.
    const RegisterValues file = [&] {
        RegisterValues values;
        const ValueMap parsed = Device::parseConfigFile(content);
        for (auto it = parsed.cbegin(); it != parsed.cend(); ++it)
            values.insert(quint16(it.key().toUShort(nullptr, 16)), quint16(it.value().toUShort()));
        return values;
    }();
    for (int i = 0; i < boxes.size(); ++i) {
        QCOMPARE(bench.widget<QDoubleSpinBox>(qPrintable(boxes.at(i)))->value(), shown.at(i));
        // The slider of each box shares its name with spin_ replaced by slider_, and holds the
        // shown value in tenths, rounded.
        const QString slider = QString(boxes.at(i)).replace("spin_", "slider_");
        QCOMPARE(bench.widget<QSlider>(qPrintable(slider))->value(), qRound(shown.at(i) * 10));
    }

    // The next write-all sends exactly the file's values.
    DialogAnswerer &answers = bench.answers();
    answers.clear();
    bench.bench().device().clearFrames();
    // The write-all has to show no box and finish with the completion status.
    bench.bench().click("btn_write_vrk");
    QCOMPARE(answers.messages().size(), 0);
    QCOMPARE(bench.bench().statusText(), QString::fromUtf8("Загрузка зевершена"));
    for (auto it = file.cbegin(); it != file.cend(); ++it) {
        // The address as four lowercase hex digits padded with zeros, e.g. 0x62 gives "0062", the
        // form writtenAddresses lists.
        const QString address = QStringLiteral("%1").arg(it.key(), 4, 16, QLatin1Char('0'));
        QVERIFY2(bench.bench().writtenAddresses().contains(address), qPrintable(address));
        QCOMPARE(bench.bench().device().registerValue(it.key()), it.value());
    }
}

// Columns: the file, the boxes shown after the confirmation, and the limits; the device holds 100
// and 500 before the import.
void TestConfigImport::outputMinimumNotAboveTheMaximum_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QList<int>>("limits"); // the two boxes in tenths, then vivod_min, vivod_max

    // The device holds 10 % and 50 %.
    QTest::newRow("minimum above the form's maximum")
        << QByteArray("0062 = 600\n") << QStringList{refusal("0062")} << QList<int>{100, 500, 100, 500};
    // The file's own 0063 = 400 is below 600, so 0062 is refused and both limits stay as read.
    QTest::newRow("minimum above the file's maximum")
        << QByteArray("0062 = 600\n0063 = 400\n") << QStringList{refusal("0062")}
        << QList<int>{100, 500, 100, 500};
    // Although 0062 comes before 0063 in key order, 600 is taken because the file's maximum of 900
    // admits it.
    QTest::newRow("minimum above the form's maximum, the file's admits it")
        << QByteArray("0062 = 600\n0063 = 900\n") << QStringList{} << QList<int>{600, 900, 600, 900};
    QTest::newRow("minimum and maximum equal, above the form's maximum")
        << QByteArray("0062 = 800\n0063 = 800\n") << QStringList{} << QList<int>{800, 800, 800, 800};
    QTest::newRow("minimum at the form's maximum")
        << QByteArray("0062 = 500\n") << QStringList{} << QList<int>{500, 500, 500, 500};
    // A maximum of 50 below the read minimum of 100: both boxes and sliders show 50, while
    // vivod_min keeps 100.
    QTest::newRow("maximum alone below the form's minimum")
        << QByteArray("0063 = 50\n") << QStringList{} << QList<int>{50, 50, 100, 50};
}

// An import never leaves the minimum above the maximum, and each limit box stands where its
// slider stands.
void TestConfigImport::outputMinimumNotAboveTheMaximum()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, boxes);
    QFETCH(QList<int>, limits);

    ImportBench bench;
    QVERIFY(bench.start());
    // The device values are read into the form before the import, so the form's limits are 10.0
    // and 50.0.
    bench.bench().device().setRegisters({{0x0062, 100}, {0x0063, 500}});
    QVERIFY(bench.bench().readAll());

    QCOMPARE(bench.importContent(content), boxes);
    auto *minBox = bench.widget<QDoubleSpinBox>("spin_parametr_out_min");
    auto *maxBox = bench.widget<QDoubleSpinBox>("spin_parametr_out_max");
    MainWindowProbe probe = bench.probe();
    const QList<int> actual = {qRound(minBox->value() * 10), qRound(maxBox->value() * 10),
                               probe.vivod_min(), probe.vivod_max()};
    QCOMPARE(actual, limits);
    QCOMPARE(bench.widget<QSlider>("slider_parametr_out_min")->value(), limits.at(0));
    QCOMPARE(bench.widget<QSlider>("slider_parametr_out_max")->value(), limits.at(1));
}

// The ramp is judged against half the burst period, and the trace says what was judged.
void TestConfigImport::rampTrace()
{
    ImportBench bench;
    QVERIFY(bench.start());
    QStringList lines;
    // QtMessageHandler is a plain function pointer, so the handler cannot capture; it reaches the
    // list through this static pointer.
    static QStringList *sink = nullptr;
    sink = &lines;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtDebugMsg && sink)
                *sink << text;
        });
    const QStringList shown = bench.importContent("0050 = 40\n0051 = 10\n");
    // The previous handler is restored and the pointer cleared before any compare, since a failed
    // QCOMPARE returns at once and would leave the handler writing into a list that no longer
    // exists.
    qInstallMessageHandler(previous);
    sink = nullptr;

    QCOMPARE(shown, QStringList());
    // The trace names the ramp value "10" and the bound 20, half of the file's 40, the burst
    // period applied first.
    QVERIFY2(lines.contains(QStringLiteral("set_value_max1 \"10\" 20")), qPrintable(lines.join('\n')));
}

// Columns: what happened before the import, the file, and the expected id_ustr_changed and
// bouderate_changed after it.
void TestConfigImport::networkSettingsAgainstTheLink_data()
{
    QTest::addColumn<QString>("before");       // what the operator did, or the device held, before the import
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("idUstrChanged");
    QTest::addColumn<int>("bouderateChanged");

    // The link runs at 9600 baud (0081 = 3) to address 1; the device holds 0080 = 1, 0081 = 3.
    QTest::newRow("0081 as the link") << "" << QByteArray("0081 = 3\n") << 0 << 0;
    QTest::newRow("0081 other than the link") << "" << QByteArray("0081 = 1\n") << 0 << 1;
    QTest::newRow("0081 as the link, another radio clicked")
        << "rd_set_bauderate_2" << QByteArray("0081 = 3\n") << 0 << 0;
    QTest::newRow("0081 other, the same radio clicked")
        << "rd_set_bauderate_2" << QByteArray("0081 = 1\n") << 0 << 1;
    QTest::newRow("0080 as the link") << "" << QByteArray("0080 = 1\n") << 0 << 0;
    QTest::newRow("0080 other than the link") << "" << QByteArray("0080 = 7\n") << 1 << 0;
    QTest::newRow("0080 as the link, another address chosen")
        << "spin_set_id_ustr" << QByteArray("0080 = 1\n") << 0 << 0;
    // Reconnected to address 2 and read there: the device still holds 0080 = 1, so the file's 1
    // is its own and no change, though it is not the link's.
    QTest::newRow("0080 on the form, the link moved") << "reconnect at 2" << QByteArray("0080 = 1\n")
                                                      << 0 << 0;
    // A device whose 0081 is not the link's rate (its factory 1200 at a 9600 link): a file with
    // its own 0081 is no change either.
    QTest::newRow("0081 as the device's own, apart from the link")
        << "device at 1200" << QByteArray("0081 = 0\n") << 0 << 0;
    QTest::newRow("0080 and 0081 as the link") << "" << QByteArray("0080 = 1\n0081 = 3\n") << 0 << 0;
}

void TestConfigImport::networkSettingsAgainstTheLink()
{
    QFETCH(QString, before);
    QFETCH(QByteArray, content);
    QFETCH(int, idUstrChanged);
    QFETCH(int, bouderateChanged);

    ImportBench bench;
    // The link starts at 9600; the read-all then puts the device's registers on the form.
    QVERIFY(bench.start(QStringLiteral("9600")));
    if (before == QLatin1String("device at 1200"))
        bench.bench().device().setRegister(0x0081, 0);
    QVERIFY(bench.bench().readAll());
    MainWindowProbe probe = bench.probe();
    QCOMPARE(probe.id_ustr_changed(), 0);
    QCOMPARE(probe.bouderate_changed(), 0);

    if (before == QLatin1String("reconnect at 2")) {
        // The device now answers at address 2 while its own 0080 still holds 1, so the read-all
        // shows 1.
        bench.bench().disconnectLink();
        bench.widget<QSpinBox>("spin_address_device")->setValue(2);
        bench.bench().device().setDeviceId(2);
        QVERIFY(bench.bench().connectLink(QStringLiteral("9600")));
        QVERIFY(bench.bench().readAll());
        QCOMPARE(bench.widget<QDoubleSpinBox>("spin_set_id_ustr")->value(), 1.0);
        // The device's own address, read back, is no change, even where it is not the link's.
        QCOMPARE(probe.id_ustr_changed(), 0);
    } else if (before == QLatin1String("spin_set_id_ustr")) {
        bench.widget<QDoubleSpinBox>("spin_set_id_ustr")->setValue(5);
        QCOMPARE(probe.id_ustr_changed(), 1);
    } else if (before.startsWith(QLatin1String("rd_"))) {
        bench.bench().click(before);
        QCOMPARE(probe.bouderate_changed(), 1);
    }
    // Taken after the steps above, so in the reconnect case it is "2".
    const QString linkAddress = bench.widget<QSpinBox>("spin_address_device")->text();

    QCOMPARE(bench.importContent(content), QStringList());
    QCOMPARE(probe.id_ustr_changed(), idUstrChanged);
    QCOMPARE(probe.bouderate_changed(), bouderateChanged);
    // Each one waits while the other differs from the link.
    QCOMPARE(bench.widget<QWidget>("group_box_bauderate")->isEnabled(), idUstrChanged == 0);
    QCOMPARE(bench.widget<QWidget>("gr_set_id_rs_485")->isEnabled(), bouderateChanged == 0);

    // Write-all: a setting that differs from the link is written alone and moves the link;
    // otherwise both are written and the link stays.
    const ValueMap file = Device::parseConfigFile(content);
    const int address = int(bench.widget<QDoubleSpinBox>("spin_set_id_ustr")->value());
    const int baudId = probe.grp_bouderate()->checkedId();
    DialogAnswerer &answers = bench.answers();
    answers.clear();
    answers.expectMessageBox(QMessageBox::Ok);
    bench.bench().device().clearFrames();
    bench.bench().click("btn_write_vrk");
    const QStringList written = bench.bench().writtenAddresses();
    // 0080 is written only while the baud is unchanged, 0081 only while the address is unchanged,
    // so a change moves just one of them.
    QCOMPARE(written.contains("0080"), bouderateChanged == 0);
    QCOMPARE(written.contains("0081"), idUstrChanged == 0);
    VrkStandIn &device = bench.bench().device();
    if (written.contains("0080"))
        QCOMPARE(int(device.registerValue(0x0080)), address);
    if (written.contains("0081"))
        QCOMPARE(int(device.registerValue(0x0081)), baudId);
    // Every value from the file ends up on the device, compared as decimal text.
    for (auto it = file.cbegin(); it != file.cend(); ++it)
        QCOMPARE(QString::number(device.registerValue(quint16(it.key().toUShort(nullptr, 16)))),
                 it.value());

    // A changed network setting brings one notice box and the success status; otherwise there is
    // no box and the completion status.
    const bool networkChanged = idUstrChanged == 1 || bouderateChanged == 1;
    QCOMPARE(answers.messages().size(), networkChanged ? 1 : 0);
    if (networkChanged)
        QCOMPARE(answers.messages().first().title, QString::fromUtf8("Уведомление"));
    QCOMPARE(bench.bench().statusText(),
             QString::fromUtf8(networkChanged ? "Запись прошла успешно." : "Загрузка зевершена"));
    // The link follows a written change: the address box takes the new address, the baud list the
    // entry at the checked radio's id.
    QCOMPARE(bench.widget<QSpinBox>("spin_address_device")->text(),
             idUstrChanged == 1 ? QString::number(address) : linkAddress);
    QCOMPARE(bench.widget<QComboBox>("cmb_baud")->currentText(),
             bouderateChanged == 1 ? probe.lst_baudrete().value(baudId) : QStringLiteral("9600"));
}

// hasRegisterEntry is expected to be true as soon as any key is a register, even with a bad value
// as in "0050 = x".
void TestConfigImport::registerEntry_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("found");
    QTest::newRow("a register") << QByteArray("0010 = 1\n") << true;
    QTest::newRow("a register after unknown keys") << QByteArray("9999 = 1\n0053 = 45\n") << true;
    QTest::newRow("a register with a bad value") << QByteArray("0050 = x\n") << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("only the header") << QByteArray("\n# addr (hex) = val (dec)\n") << false;
    // "9999", "0010x" and " 0010" match no register, so none count.
    QTest::newRow("unknown keys") << QByteArray("9999 = 1\n0010x = 1\n 0010 = 1\n") << false;
    QTest::newRow("no separator") << QByteArray("0010=1\n0030=2\n") << false;
    // Read byte by byte, the two-byte characters give keys that match no register.
    QTest::newRow("UTF-16 without a byte-order mark")
        << utf16WithoutBom(QStringLiteral("0010 = 1\n0030 = 2\n"), false) << false;
}

void TestConfigImport::registerEntry()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, found);
    QCOMPARE(Device::hasRegisterEntry(Device::parseConfigFile(content)), found);
}

void TestConfigImport::sizeLimit_data()
{
    // 1 MiB is 1048576 bytes: a file of that size is read, one byte more is refused.
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("read");
    QTest::newRow("1 MiB") << 1048576 << true;
    QTest::newRow("1 MiB and a byte") << 1048577 << false;
    QTest::newRow("2 MiB") << 2 * 1048576 << false;
}

void TestConfigImport::sizeLimit()
{
    QFETCH(int, size);
    QFETCH(bool, read);

    ImportBench bench;
    QVERIFY(bench.start());
    // A register line, then one comment line up to the size.
    QByteArray content = "0030 = 2\n0053 = 45\n#";
    // The prefix is 20 bytes, so for 1048576 the filler is 1048555 'x' plus the final newline.
    content += QByteArray(size - content.size() - 1, 'x') + '\n';
    QCOMPARE(content.size(), size);
    const QString path = bench.writeFile(QStringLiteral("large.txt"), content);
    // The form is recorded before the import, for checking that a refused file changes nothing.
    const QStringList before = formSnapshot(&bench.bench().window());

    const QStringList shown = bench.importFile(path);
    if (read) {
        QCOMPARE(shown, QStringList());
        QCOMPARE(bench.checkedId(bench.probe().grp_set_vrk()), 2);
        QCOMPARE(bench.widget<QDoubleSpinBox>("spin_set_vrk_kommut")->value(), 45.0);
    } else {
        // An oversize file shows the cannot-open text with the Critical icon, as an unopenable
        // file does.
        QCOMPARE(shown, QStringList{QString::fromUtf8("Ошибка импорта: Не удалось открыть файл ") + path});
        QCOMPARE(bench.answers().messages().value(1).icon, QMessageBox::Critical);
        QCOMPARE(formSnapshot(&bench.bench().window()), before);
    }
}

void TestConfigImport::fileWithoutRegister_data()
{
    // The same settings as plain text, used below for the two UTF-16 rows.
    const QString config = QStringLiteral("\n# addr (hex) = val (dec)\n0030 = 2\n0053 = 45\n");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("UTF-16 without a byte-order mark")
        << utf16WithoutBom(config, false);
    QTest::newRow("UTF-16 big-endian without a byte-order mark")
        << utf16WithoutBom(config, true);
    QTest::newRow("only the header and blank lines") << QByteArray("\n# addr (hex) = val (dec)\n\n  \n");
    QTest::newRow("unknown keys") << QByteArray("9999 = 2\n0030x = 2\n");
}

void TestConfigImport::fileWithoutRegister()
{
    QFETCH(QByteArray, content);

    ImportBench bench;
    QVERIFY(bench.start());
    // The box is moved off its default, so the snapshot would show it if the refused import reset
    // the form.
    bench.widget<QDoubleSpinBox>("spin_set_vrk_kommut")->setValue(10);
    const QStringList before = formSnapshot(&bench.bench().window());
    const QString path = bench.writeFile(QStringLiteral("other.txt"), content);

    QCOMPARE(bench.importFile(path),
             QStringList{QString::fromUtf8("Ошибка импорта: В файле не найдено ни одного параметра: ") + path});
    QCOMPARE(bench.answers().messages().value(1).icon, QMessageBox::Critical);
    QCOMPARE(formSnapshot(&bench.bench().window()), before);

    // The same settings as this program writes them are taken.
    QCOMPARE(bench.importContent("\n# addr (hex) = val (dec)\n0030 = 2\n0053 = 45\n"), QStringList());
    QCOMPARE(bench.checkedId(bench.probe().grp_set_vrk()), 2);
    QCOMPARE(bench.widget<QDoubleSpinBox>("spin_set_vrk_kommut")->value(), 45.0);
}

namespace {

// The patterns of a file dialog's name filter: those in its brackets, or the whole filter.
QStringList filterPatterns(const QString &filter)
{
    const QRegularExpressionMatch bracketed =
        QRegularExpression(QStringLiteral("\\(([^()]*)\\)$")).match(filter);
    return (bracketed.hasMatch() ? bracketed.captured(1) : filter)
        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

void TestConfigImport::dialogShowsExportedFiles()
{
    ImportBench bench;
    QVERIFY(bench.start());
    // This radio gives the export a value apart from the defaults, which the check at the end
    // looks for after the import.
    bench.widget<QRadioButton>("rd_set_vrk_3")->click();

    // The operator exports under a plain name into the folder the import dialog starts in.
    const QDir appDir(bench.bench().appDir().path());
    const QStringList before = appDir.entryList(QDir::Files);
    bench.answers().clear();
    bench.answers().expectMessageBox(QMessageBox::Ok);
    bench.answers().expectFileDialog(appDir.filePath("cfg1"));
    bench.bench().window().findChild<QAction *>("export_config")->trigger();
    QStringList written = appDir.entryList(QDir::Files);
    // Names present before the export are removed, leaving only the files the export created,
    // whatever name it gave them.
    for (const QString &name : before)
        written.removeOne(name);
    QCOMPARE(written.size(), 1);

    // Back to the defaults, so the value seen after the import comes from the exported file.
    bench.bench().click("btn_default_set");
    QCOMPARE(bench.importFile(appDir.filePath(written.first())), QStringList());

    const QList<QStringList> filters = bench.answers().fileDialogNameFilters();
    // The import dialog offers exactly one filter, and the exported name has to match its pattern,
    // so the file the program wrote shows in its own dialog.
    QCOMPARE(filters, QList<QStringList>{QStringList{"Text Files (*.txt)"}});
    QVERIFY2(QDir::match(filterPatterns(filters.first().first()), written.first()),
             qPrintable(written.first()));
    QCOMPARE(bench.checkedId(bench.probe().grp_set_vrk()), 2);
}

// Makes main create the application object and run every private slot of TestConfigImport.
QTEST_MAIN(TestConfigImport)
#include "tst_configimport.moc"
