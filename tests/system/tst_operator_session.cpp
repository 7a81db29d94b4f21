// One operator's session with the program, from start to disconnect, against the regulator
// stand-in on a pseudo-terminal. The window is driven only through its widgets: clicks, typed
// values, dragged sliders, the menu actions, the boxes and file dialogs answered. After each step
// the test looks at what the operator and the plant would see: the device's registers, the logs,
// "settings.ini", the exported file and the form.
#include "device/registermap.h"
#include "dialoganswerer.h"
#include "gauge/gaugeneedleitem.h"
#include "host/serialportsource.h"
#include "loglines.h"
#include "mainwindow/mainwindow.h"
#include "mainwindowprobe.h"
#include "operatorinput.h"
#include "programfiles.h"
#include "scopedappdir.h"
#include "shownpicture.h"
#include "vrkstandin.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QtTest>

#include <functional>
#include <memory>

using namespace OperatorInput;

namespace {

// Generous: the machine may be loaded, and the sanitizer build is slow.
constexpr int Patience = 20000;

const QString ReadDone = QStringLiteral("Загрузка зевершена");
const QString WriteDone = QStringLiteral("Запись прошла успешно.");
const QString Saved = QStringLiteral("Настройки сохранены");
const QString Disconnected = QStringLiteral("Сединение разорвано");

// The regulator as it stands at the switchboard: a 0-10 V signal on input 1 with 1.0 V to 9.0 V
// as its levels, input 2 unused, burst control, the output held to 10 % .. 90 %, the relay on
// while there is no error, device id 1 at 9600 baud; no error pending, input closed.
const QVector<QPair<quint16, quint16>> plantRegisters = {
    {0x0010, 2},  {0x0011, 256}, {0x0012, 51},  {0x0013, 460}, {0x0014, 0},  {0x0020, 0},
    {0x0021, 0},  {0x0022, 0},   {0x0023, 511}, {0x0024, 0},   {0x0030, 2},  {0x0040, 0},
    {0x0041, 50}, {0x0042, 50},  {0x0050, 100}, {0x0051, 20},  {0x0052, 10}, {0x0053, 20},
    {0x0060, 0},  {0x0061, 537}, {0x0062, 100}, {0x0063, 900}, {0x0070, 2},  {0x0080, 1},
    {0x0081, 3},  {0x0100, 0},   {0x0101, 0},   {0x0102, 0},   {0x0103, 0},  {0x0104, 0},
    {0x0110, 1},  {0x0111, 0},
};

const char *const errorLamps[] = {"lbl_errors_any", "lbl_errors_chastot", "lbl_errors_otsut_signal",
                                  "lbl_errors_peregrev", "lbl_errors_nizkoe_napryz"};

using Bank = QMap<quint16, quint16>;

QString hex4(int address)
{
    return QString::number(address, 16).rightJustified(4, QLatin1Char('0'));
}

} // namespace

// Each step is its own function, followed by the checks that hold after every step; a failed
// check ends the session there.
#define STEP(step)                                                                                 \
    do {                                                                                           \
        step();                                                                                    \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
        verifyFilesAfterStep();                                                                    \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

class TestOperatorSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void operatorSession();

private:
    // The steps, in the operator's order.
    void start();
    void connectToDevice();
    void readAll();
    void changeEverySetting();
    void writeAll();
    void saveSettings();
    void exportConfiguration();
    void changeTheForm();
    void importConfiguration();
    void writeAllAgain();
    void changeDeviceAddress();
    void liveDisplay();
    void putInputOneUnderRs485();
    void rs485ModeOn();
    void moveTheSetpoint();
    void rs485ModeOff();
    void disconnectFromDevice();

    // Checks shared by the steps.
    void verifyFilesAfterStep();
    void verifyFormShowsPlant();
    void verifyLinkSettingsStored();
    void verifyReadBlock(int block, const QVector<VrkStandIn::Frame> &reads,
                         const std::function<bool(const QString &)> &logged);
    void verifyWriteBlock(int block, const QVector<VrkStandIn::Frame> &writes);
    QVector<VrkStandIn::Frame> framesSince(int first, int function) const;
    Bank bank() const;
    void verifyBankChangedOnly(const Bank &before, const Bank &changes);
    bool statusSeen(const QString &text, int since = 0) const;

    template<typename T>
    T *w(const char *name) const { return m_probe->widget<T>(name); }
    bool enabled(const char *name) const { return w<QWidget>(name)->isEnabled(); }
    QString status() const { return w<QStatusBar>("statusBar")->currentMessage(); }
    QString lamp(const char *name) const { return shownPicture(w<QLabel>(name)); }
    QString today() const { return QDate::currentDate().toString("dd.MM.yyyy"); }

    std::unique_ptr<ScopedAppDir> m_dir;
    std::unique_ptr<VrkStandIn> m_device;
    std::unique_ptr<DialogAnswerer> m_answers;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<MainWindowProbe> m_probe;
    QStringList m_statusHistory;

    // What the steps learn as they go.
    int m_outMax = 0;        // the output maximum the operator dragged, in tenths of a percent
    QString m_exportedFile;
    int m_readBlocks = 0;    // read-all runs so far
    int m_writeBlocks = 0;   // write-all runs so far
    QString m_address = QStringLiteral("1");   // the link's device address as the form shows it
    QString m_timeout = QStringLiteral("1000"); // the reply time-out, ms
};

void TestOperatorSession::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    // Thousands of trace lines would only hide a failure.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\nvrk.*.debug=false"));
    MainWindowProbe::silenceUnmatchedSlotWarning();
}

void TestOperatorSession::cleanupTestCase()
{
    m_probe.reset();
    m_window.reset();
    m_answers.reset();
    m_device.reset();
    m_dir.reset();
    setSerialPortSource({});
}

void TestOperatorSession::operatorSession()
{
    STEP(start);
    STEP(connectToDevice);
    STEP(readAll);
    STEP(changeEverySetting);
    STEP(writeAll);
    STEP(saveSettings);
    STEP(exportConfiguration);
    STEP(changeTheForm);
    STEP(importConfiguration);
    STEP(writeAllAgain);
    STEP(changeDeviceAddress);
    STEP(liveDisplay);
    STEP(putInputOneUnderRs485);
    STEP(rs485ModeOn);
    STEP(moveTheSetpoint);
    STEP(rs485ModeOff);
    STEP(disconnectFromDevice);
    QVERIFY2(m_answers->pendingAnswers() == 0, "a box or dialog the session expected never came");
}

// --- the steps ------------------------------------------------------------------------------

void TestOperatorSession::start()
{
    m_dir = std::make_unique<ScopedAppDir>();
    m_device = std::make_unique<VrkStandIn>();
    for (const auto &r : plantRegisters)
        m_device->setRegister(r.first, r.second);
    QVERIFY(m_device->start());
    // The pty stands in for the USB adapter, which the program finds by its vendor id.
    const QString port = m_device->portName();
    setSerialPortSource([port] { return QList<SerialPortEntry>{{port, true}}; });

    m_answers = std::make_unique<DialogAnswerer>();
    m_window = std::make_unique<MainWindow>();
    m_probe = std::make_unique<MainWindowProbe>(*m_window);
    connect(w<QStatusBar>("statusBar"), &QStatusBar::messageChanged, this,
            [this](const QString &text) { m_statusHistory << text; });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    QVERIFY(QDir(m_dir->filePath("LOGS")).exists());
    QVERIFY(QDir(m_dir->filePath("CONFIG")).exists());
    QVERIFY(!QFile::exists(m_dir->filePath("settings.ini")));

    QCOMPARE(w<QComboBox>("cmb_com")->currentText(), port);
    QCOMPARE(w<QComboBox>("cmb_baud")->currentText(), QStringLiteral("1200"));
    QCOMPARE(w<QComboBox>("cmb_parity")->currentText(), QStringLiteral("even"));
    QCOMPARE(w<QSpinBox>("spin_address_device")->text(), QStringLiteral("1"));
    QCOMPARE(w<QSpinBox>("spin_tm")->value(), 1000);
    QVERIFY(enabled("btn_conn"));
    QVERIFY(!enabled("btn_disconn"));
    QVERIFY(!enabled("btn_read_vrk"));
    QVERIFY(!enabled("group_vhod_1"));

    // The port check runs every second and finds the adapter already listed.
    QTest::qWait(1300);
    QCOMPARE(w<QComboBox>("cmb_com")->count(), 1);
    QCOMPARE(m_device->frameCount(), 0);
}

void TestOperatorSession::connectToDevice()
{
    // The link runs at the regulator's own baud rate (0081 = 3): an imported 0081 is then the
    // link's, and changes no network setting.
    QVERIFY(choose(w<QComboBox>("cmb_baud"), "9600"));
    QVERIFY(choose(w<QComboBox>("cmb_parity"), "no")); // a pty has no parity
    QVERIFY(click(w<QPushButton>("btn_conn")));

    QCOMPARE(status(), QStringLiteral("Соединение с %1- установленно").arg(m_device->portName()));
    QVERIFY(m_probe->serial()->isOpen());
    QVERIFY(!enabled("btn_conn"));
    QVERIFY(enabled("btn_disconn"));
    for (const char *box : {"cmb_com", "cmb_baud", "cmb_parity"})
        QVERIFY2(!enabled(box), box);
    for (const char *control : {"btn_read_vrk", "btn_write_vrk", "btn_save_settings", "group_vhod_1"})
        QVERIFY2(enabled(control), control);
    QVERIFY(w<QAction>("export_config")->isEnabled());
    QVERIFY(w<QAction>("import_config")->isEnabled());
    QCOMPARE(m_device->frameCount(), 0); // connecting says nothing to the device
}

void TestOperatorSession::readAll()
{
    const Bank before = bank();
    const int first = m_device->frameCount();
    const int seen = m_statusHistory.size();
    QVERIFY(click(w<QPushButton>("btn_read_vrk")));
    ++m_readBlocks;

    QCOMPARE(status(), ReadDone);
    QVERIFY(statusSeen(QStringLiteral("Осуществляется считывание данных с VRK. Ожидайте...."), seen));
    QVERIFY(enabled("group_glav"));
    QVERIFY(m_answers->messages().isEmpty());

    // Every register but the command register, once, in map order.
    const QVector<VrkStandIn::Frame> reads = framesSince(first, 3);
    QCOMPARE(m_device->frameCount() - first, Device::readAllCount);
    QCOMPARE(reads.size(), Device::readAllCount);
    for (int i = 0; i < Device::readAllCount; ++i)
        QCOMPARE(LogLines::registerOf(reads.at(i)), Device::registerInfo(i).addressText());
    QCOMPARE(bank(), before);

    verifyFormShowsPlant();
    verifyLinkSettingsStored();
    // Input 2 unused and input 1 not under RS-485: its registers and the setpoint are not logged.
    verifyReadBlock(0, reads, [](const QString &address) {
        return !QStringList{"0021", "0022", "0023", "0024", "0060"}.contains(address);
    });
}

void TestOperatorSession::changeEverySetting()
{
    // Radio buttons: burst control with soft start on each period; relay on at 100 % power.
    QVERIFY(click(w<QRadioButton>("rd_set_vrk_4")));
    QVERIFY(w<QRadioButton>("rd_set_vrk_4")->isChecked());
    QVERIFY(enabled("gr_box_set_vrk_razgon"));
    QVERIFY(enabled("gr_box_set_vrk_periody"));
    QVERIFY(!enabled("gr_box_set_vrk_kommut"));
    QVERIFY(!enabled("gr_box_set_vrk_nar"));
    QVERIFY(click(w<QRadioButton>("rd_set_rele_2")));
    QVERIFY(w<QRadioButton>("rd_set_rele_2")->isChecked());
    QVERIFY(!w<QRadioButton>("rd_set_rele_3")->isChecked());

    // A check box: input 1 inverted.
    QVERIFY(click(w<QCheckBox>("chk_invers")));
    QVERIFY(w<QCheckBox>("chk_invers")->isChecked());

    // Typed values: the burst period doubles, so the ramp may now reach 100 periods.
    QVERIFY(type(w<QDoubleSpinBox>("spin_set_vrk_periody"), 200));
    QCOMPARE(w<QDoubleSpinBox>("spin_set_vrk_periody")->value(), 200.0);
    QCOMPARE(w<QSlider>("slider_set_vrk_periody")->value(), 200);
    QCOMPARE(w<QDoubleSpinBox>("spin_set_vrk_razgon")->maximum(), 100.0);
    QVERIFY(type(w<QDoubleSpinBox>("spin_set_vrk_razgon"), 40));
    QCOMPARE(w<QDoubleSpinBox>("spin_set_vrk_razgon")->value(), 40.0);
    QCOMPARE(w<QSlider>("slider_set_vrk_razgon")->value(), 400);

    // The input-1 maximum typed in volts bounds the minimum half a volt below it.
    QVERIFY(type(w<QDoubleSpinBox>("spin_vhod1_max"), 8.5));
    QCOMPARE(w<QDoubleSpinBox>("spin_vhod1_max")->value(), 8.5);
    QCOMPARE(w<QSlider>("slider_vhod1_max")->value(), 85);
    QCOMPARE(w<QDoubleSpinBox>("spin_vhod1_min")->maximum(), 8.0);

    // A dragged slider: the input-1 minimum to 1.5 V; its box follows.
    QCOMPARE(drag(w<QSlider>("slider_vhod1_min"), 15), 15);
    QCOMPARE(w<QDoubleSpinBox>("spin_vhod1_min")->value(), 1.5);

    // The output minimum typed, the maximum dragged: each bounds the other.
    QVERIFY(type(w<QDoubleSpinBox>("spin_parametr_out_min"), 15.0));
    QCOMPARE(w<QDoubleSpinBox>("spin_parametr_out_min")->value(), 15.0);
    QCOMPARE(w<QSlider>("slider_parametr_out_min")->value(), 150);
    QCOMPARE(w<QSlider>("slider_parametr_out_max")->minimum(), 150);
    m_outMax = drag(w<QSlider>("slider_parametr_out_max"), 800);
    QVERIFY2(m_outMax >= 780 && m_outMax <= 820, qPrintable(QString::number(m_outMax)));
    QCOMPARE(qRound(w<QDoubleSpinBox>("spin_parametr_out_max")->value() * 10), m_outMax);
    QCOMPARE(w<QSlider>("slider_parametr_out_min")->maximum(), m_outMax);

    // A whole number typed: a longer reply time-out, kept by the next read-all.
    QVERIFY(type(w<QSpinBox>("spin_tm"), 1500));
    QCOMPARE(w<QSpinBox>("spin_tm")->value(), 1500);

    // Nothing of this has reached the device.
    QCOMPARE(m_device->registerValue(0x0030), quint16(2));
    QCOMPARE(m_device->registerValue(0x0050), quint16(100));
}

void TestOperatorSession::writeAll()
{
    const Bank before = bank();
    const int first = m_device->frameCount();
    const int seen = m_statusHistory.size();
    QVERIFY(click(w<QPushButton>("btn_write_vrk")));
    ++m_writeBlocks;
    ++m_readBlocks; // the read-back

    QVERIFY(m_answers->messages().isEmpty());
    QVERIFY(statusSeen(WriteDone, seen));
    QCOMPARE(status(), ReadDone);
    QVERIFY(enabled("group_glav"));

    // The written registers, in write order: input 2 unused and no RS-485 setpoint pass over
    // 0022 to 0024 and 0060. Levels: 1.5 V -> 77, 8.5 V -> 434 counts of 511 at 10 V.
    const Bank written = {
        {0x0010, 2},   {0x0012, 77},  {0x0013, 434}, {0x0014, 1},  {0x0020, 0},
        {0x0030, 3},   {0x0040, 0},   {0x0041, 50},  {0x0042, 50}, {0x0050, 200},
        {0x0051, 40},  {0x0052, 10},  {0x0053, 20},  {0x0062, 150}, {0x0063, quint16(m_outMax)},
        {0x0070, 1},   {0x0080, 1},   {0x0081, 3},
    };
    const QStringList order = {"0010", "0012", "0013", "0014", "0020", "0030", "0040", "0041", "0042",
                               "0050", "0051", "0052", "0053", "0062", "0063", "0070", "0080", "0081"};
    const QVector<VrkStandIn::Frame> writes = framesSince(first, 6);
    QCOMPARE(writes.size(), order.size());
    for (int i = 0; i < order.size(); ++i)
        QCOMPARE(LogLines::registerOf(writes.at(i)), order.at(i));
    verifyBankChangedOnly(before, written);
    verifyWriteBlock(m_writeBlocks - 1, writes);
    m_timeout = QStringLiteral("1500"); // the read-back has kept the new time-out

    // The read-back shows what the device now holds.
    const QVector<VrkStandIn::Frame> reads = framesSince(first + writes.size(), 3);
    QCOMPARE(reads.size(), Device::readAllCount);
    QVERIFY(w<QRadioButton>("rd_set_vrk_4")->isChecked());
    QVERIFY(w<QRadioButton>("rd_set_rele_2")->isChecked());
    QVERIFY(w<QCheckBox>("chk_invers")->isChecked());
    QCOMPARE(w<QDoubleSpinBox>("spin_vhod1_min")->value(), 1.5);
    QCOMPARE(w<QDoubleSpinBox>("spin_vhod1_max")->value(), 8.5);
    QCOMPARE(w<QDoubleSpinBox>("spin_set_vrk_periody")->value(), 200.0);
    QCOMPARE(w<QDoubleSpinBox>("spin_set_vrk_razgon")->value(), 40.0);
    QCOMPARE(w<QDoubleSpinBox>("spin_parametr_out_min")->value(), 15.0);
    QCOMPARE(qRound(w<QDoubleSpinBox>("spin_parametr_out_max")->value() * 10), m_outMax);
    verifyReadBlock(m_readBlocks - 1, reads, [](const QString &address) {
        return !QStringList{"0021", "0022", "0023", "0024", "0060"}.contains(address);
    });
}

void TestOperatorSession::saveSettings()
{
    const Bank before = bank();
    const QString readLog = ProgramFiles::readLog(m_dir->path());
    const QString writeLog = ProgramFiles::writeLog(m_dir->path());
    const int seen = m_statusHistory.size();
    QVERIFY(click(w<QPushButton>("btn_save_settings")));

    QCOMPARE(m_device->commandWrites(),
             (QVector<quint16>{Device::saveCommandFirstWord, Device::saveCommandSecondWord}));
    QCOMPARE(status(), Saved);
    // The link-open state is put back first, as a connect puts it.
    QVERIFY(statusSeen(QStringLiteral("Соединение с %1- установленно").arg(m_device->portName()), seen));
    QVERIFY(m_answers->messages().isEmpty());
    verifyBankChangedOnly(before, {{0x0200, Device::saveCommandSecondWord}});
    // The command writes no log.
    QCOMPARE(ProgramFiles::readLog(m_dir->path()), readLog);
    QCOMPARE(ProgramFiles::writeLog(m_dir->path()), writeLog);
    QVERIFY(enabled("btn_read_vrk"));
}

void TestOperatorSession::exportConfiguration()
{
    const Bank before = bank();
    const int frames = m_device->frameCount();
    const QString dayFolder = m_dir->filePath("CONFIG/" + today());
    m_exportedFile = dayFolder + "/plant.txt";

    m_answers->clear();
    m_answers->expectMessageBox(QMessageBox::Ok); // "Экпортировать конфигурацию?"
    m_answers->expectFileDialog(m_exportedFile);
    m_answers->expectMessageBox(QMessageBox::Ok); // the closing message
    w<QAction>("export_config")->trigger();

    QCOMPARE(m_answers->pendingAnswers(), 0);
    const QList<DialogAnswerer::Message> messages = m_answers->messages();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.at(0).text, QStringLiteral("Экпортировать конфигурацию?"));
    QCOMPARE(messages.at(1).title, QStringLiteral("Сообщение"));
    QCOMPARE(messages.at(1).text, QStringLiteral("Настройки конфигурации экспортированны"));
    QCOMPARE(m_answers->fileDialogDirectories().value(0), dayFolder);

    // The file holds what write-all sent, in decimal; 0060 is out while no RS-485 setpoint is used.
    QString expected = "\n# addr (hex) = val (dec)\n";
    for (const char *address : {"0010", "0012", "0013", "0014", "0020", "0030", "0040", "0041",
                                "0042", "0050", "0051", "0052", "0053", "0062", "0063", "0070",
                                "0080", "0081"}) {
        const quint16 value = m_device->registerValue(QString(address).toUShort(nullptr, 16));
        expected += QString("%1 = %2\n").arg(QLatin1String(address)).arg(value);
    }
    QCOMPARE(ProgramFiles::fileText(m_exportedFile), expected);
    QCOMPARE(m_device->frameCount(), frames); // export talks to nobody
    QCOMPARE(bank(), before);
    m_answers->clear();
}

void TestOperatorSession::changeTheForm()
{
    // Back to phase-angle control with a slower rise, a short burst period, the relay off,
    // no inversion and a lower output maximum.
    QVERIFY(click(w<QRadioButton>("rd_set_vrk_1")));
    QVERIFY(enabled("gr_box_set_vrk_nar"));
    QVERIFY(type(w<QDoubleSpinBox>("spin_set_vrk_nar"), 12.5));
    QCOMPARE(w<QSlider>("slider_set_vrk_nar")->value(), 125);
    QVERIFY(click(w<QRadioButton>("rd_set_rele_1")));
    QVERIFY(click(w<QCheckBox>("chk_invers")));
    QVERIFY(!w<QCheckBox>("chk_invers")->isChecked());
    QVERIFY(type(w<QDoubleSpinBox>("spin_parametr_out_max"), 60.0));
    QCOMPARE(w<QDoubleSpinBox>("spin_parametr_out_max")->value(), 60.0);
    QCOMPARE(drag(w<QSlider>("slider_set_vrk_spad"), 35), 35);
    QCOMPARE(w<QDoubleSpinBox>("spin_set_vrk_spad")->value(), 3.5);
}

void TestOperatorSession::importConfiguration()
{
    const Bank before = bank();
    const int frames = m_device->frameCount();
    m_answers->clear();
    m_answers->expectMessageBox(QMessageBox::Ok); // "Импортировать конфигурацию?"
    m_answers->expectFileDialog(m_exportedFile);
    w<QAction>("import_config")->trigger();

    QCOMPARE(m_answers->pendingAnswers(), 0);
    QCOMPARE(m_answers->messages().size(), 1); // the confirmation; no complaint
    QCOMPARE(m_answers->messages().at(0).text, QStringLiteral("Импортировать конфигурацию?"));
    QCOMPARE(m_device->frameCount(), frames); // import sends nothing
    QCOMPARE(bank(), before);

    // The settings of the file are back ...
    QVERIFY(w<QRadioButton>("rd_set_vrk_4")->isChecked());
    QVERIFY(w<QRadioButton>("rd_set_rele_2")->isChecked());
    QCOMPARE(w<QDoubleSpinBox>("spin_set_vrk_nar")->value(), 5.0);
    QCOMPARE(w<QSlider>("slider_set_vrk_nar")->value(), 50);
    QCOMPARE(w<QDoubleSpinBox>("spin_set_vrk_periody")->value(), 200.0);
    QCOMPARE(w<QDoubleSpinBox>("spin_set_vrk_razgon")->value(), 40.0);
    QCOMPARE(w<QDoubleSpinBox>("spin_set_vrk_kommut")->value(), 20.0);
    QCOMPARE(w<QDoubleSpinBox>("spin_parametr_out_min")->value(), 15.0);
    QCOMPARE(qRound(w<QDoubleSpinBox>("spin_parametr_out_max")->value() * 10), m_outMax);
    QVERIFY(w<QRadioButton>("rd_vhod_2")->isChecked());
    // ... but import leaves the levels and the inversions to the input type: the input-1 type's
    // own starting levels, and the inversion as the operator left it.
    QCOMPARE(w<QDoubleSpinBox>("spin_vhod1_min")->value(), 0.2);
    QCOMPARE(w<QDoubleSpinBox>("spin_vhod1_max")->value(), 9.8);
    QVERIFY(!w<QCheckBox>("chk_invers")->isChecked());
    m_answers->clear();
}

void TestOperatorSession::writeAllAgain()
{
    const Bank before = bank();
    const int first = m_device->frameCount();
    const int seen = m_statusHistory.size();
    QVERIFY(click(w<QPushButton>("btn_write_vrk")));
    ++m_writeBlocks;
    ++m_readBlocks;

    QVERIFY(m_answers->messages().isEmpty());
    QVERIFY(statusSeen(WriteDone, seen));
    QCOMPARE(status(), ReadDone);

    // 0.2 V -> 10 and 9.8 V -> 501 counts; everything else as exported.
    const Bank changed = {{0x0012, 10}, {0x0013, 501}, {0x0014, 0}};
    verifyBankChangedOnly(before, changed);
    const QVector<VrkStandIn::Frame> writes = framesSince(first, 6);
    QCOMPARE(writes.size(), 18);
    verifyWriteBlock(m_writeBlocks - 1, writes);
    QCOMPARE(ProgramFiles::logBlocks(ProgramFiles::readLog(m_dir->path()), 41).size(), m_readBlocks);
}

void TestOperatorSession::changeDeviceAddress()
{
    // The regulator takes its new id once it has stored it, as a real one does.
    VrkStandIn *device = m_device.get();
    m_device->setWriteHook([device](quint16 address, quint16 value) {
        if (address == 0x0080)
            device->setDeviceId(quint8(value));
    });

    QVERIFY(type(w<QDoubleSpinBox>("spin_set_id_ustr"), 5));
    QCOMPARE(w<QSlider>("slider_set_id_ustr")->value(), 5);
    QVERIFY(!enabled("group_box_bauderate")); // one network setting at a time

    const Bank before = bank();
    const int first = m_device->frameCount();
    const int readBlocks = ProgramFiles::logBlocks(ProgramFiles::readLog(m_dir->path()), 41).size();
    m_answers->clear();
    m_answers->expectMessageBox(QMessageBox::Ok);
    QVERIFY(click(w<QPushButton>("btn_write_vrk")));
    ++m_writeBlocks;

    // The new id goes out, the baud rate waits; then the operator is asked to reconnect.
    const QVector<VrkStandIn::Frame> writes = framesSince(first, 6);
    QCOMPARE(LogLines::registerOf(writes.last()), QStringLiteral("0080"));
    QCOMPARE(writes.size(), 17);
    verifyBankChangedOnly(before, {{0x0080, 5}});
    verifyWriteBlock(m_writeBlocks - 1, writes);
    QCOMPARE(m_answers->messages().size(), 1);
    QCOMPARE(m_answers->messages().at(0).title, QStringLiteral("Уведомление"));
    QCOMPARE(m_answers->messages().at(0).text,
             QStringLiteral("Вами были изменены сетевые настройки. Просим Вас переподлючиться к устройству"));
    QVERIFY(!m_probe->serial()->isOpen());
    QVERIFY(enabled("btn_conn"));
    QCOMPARE(w<QSpinBox>("spin_address_device")->text(), QStringLiteral("5"));
    // No read-back on the closed link, and the next start uses the new address.
    QCOMPARE(framesSince(first, 3).size(), 0);
    QCOMPARE(ProgramFiles::logBlocks(ProgramFiles::readLog(m_dir->path()), 41).size(), readBlocks);
    m_address = QStringLiteral("5");
    verifyLinkSettingsStored();

    // Reconnected, the regulator answers at its new address.
    m_answers->clear();
    const int reconnected = m_device->frameCount();
    QVERIFY(click(w<QPushButton>("btn_conn")));
    QVERIFY(click(w<QPushButton>("btn_read_vrk")));
    ++m_readBlocks;
    QCOMPARE(status(), ReadDone);
    QVERIFY(m_answers->messages().isEmpty());
    const QVector<VrkStandIn::Frame> reads = framesSince(reconnected, 3);
    QCOMPARE(reads.size(), Device::readAllCount);
    for (const VrkStandIn::Frame &frame : reads)
        QCOMPARE(quint8(frame.bytes.at(0)), quint8(5));
    QCOMPARE(w<QDoubleSpinBox>("spin_set_id_ustr")->value(), 5.0);
    QVERIFY(enabled("group_box_bauderate"));
    QVERIFY(w<QRadioButton>("rd_vhod_2")->isChecked());
    QVERIFY(w<QRadioButton>("rd_set_vrk_4")->isChecked());
}

void TestOperatorSession::liveDisplay()
{
    const Bank before = bank();
    QVERIFY(enabled("chek_real_time_vrk"));
    QVERIFY(click(w<QCheckBox>("chek_real_time_vrk")));
    QVERIFY(w<QCheckBox>("chek_real_time_vrk")->isChecked());

    QWidget *live = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("RealTimes") && top->isVisible())
            live = top;
    }
    QVERIFY2(live, "the live window did not open");
    QCOMPARE(live->windowTitle(), QStringLiteral("Отображение текущих значений в режиме реального времени"));
    for (const char *locked : {"rd_vhod_0", "rd_vhod_2", "rd_vhod_5", "rd_vhod2_1", "gr_box_vhod1_min",
                               "chk_invers", "gr_box_parametr_out_max", "group_set_rele",
                               "group_set_vrk", "group_set_com_ports", "group_set_read_write",
                               "btn_default_set"})
        QVERIFY2(!enabled(locked), locked);

    // The plant moves: 400 counts on input 1 (7.8 V), 53.7 % power, a frequency error.
    m_device->setRegister(0x0011, 400);
    m_device->setRegister(0x0061, 537);
    m_device->setRegister(0x0101, 1);
    auto *acpVhod1 = live->findChild<QLineEdit *>("acp_vhod1");
    auto *acpMosch = live->findChild<QLineEdit *>("acp_mosch");
    QVERIFY(acpVhod1 && acpMosch);
    QTRY_COMPARE_WITH_TIMEOUT(acpVhod1->text(), QStringLiteral("400"), Patience);
    QTRY_COMPARE_WITH_TIMEOUT(acpMosch->text(), QStringLiteral("537"), Patience);
    QTRY_COMPARE_WITH_TIMEOUT(lamp("lbl_errors_chastot"), QStringLiteral("errors"), Patience);
    QCOMPARE(lamp("lbl_errors_any"), QStringLiteral("on"));
    QCOMPARE(lamp("lbl_errors_1_vhod_zamknut"), QStringLiteral("on"));
    auto *needle1 = live->findChild<QGroupBox *>("groupBox")->findChild<GaugeNeedleItem *>();
    auto *needlePower = live->findChild<QGroupBox *>("groupBox_3")->findChild<GaugeNeedleItem *>();
    QVERIFY(needle1 && needlePower);
    QTRY_COMPARE_WITH_TIMEOUT(needle1->value(), 78.f, Patience); // tenths of a volt
    QTRY_COMPARE_WITH_TIMEOUT(needlePower->value(), 537.f, Patience);

    // Off again: the poll stops (the live window keeps its last values) and the form is free.
    QVERIFY(click(w<QCheckBox>("chek_real_time_vrk")));
    QVERIFY(!w<QCheckBox>("chek_real_time_vrk")->isChecked());
    const int frames = m_device->frameCount();
    QTest::qWait(1000);
    QCOMPARE(m_device->frameCount(), frames);
    QVERIFY(live->isVisible());
    QCOMPARE(acpVhod1->text(), QStringLiteral("400"));
    for (const char *freed : {"rd_vhod_2", "rd_vhod_5", "group_set_com_ports", "group_set_read_write",
                              "btn_default_set", "group_set_vrk"})
        QVERIFY2(enabled(freed), freed);
    live->close();

    // The poll only reads.
    Bank now = bank();
    for (quint16 moved : {0x0011, 0x0061, 0x0101})
        now[moved] = before.value(moved);
    QCOMPARE(now, before);
    m_device->setRegister(0x0101, 0);
}

void TestOperatorSession::putInputOneUnderRs485()
{
    // The setpoint comes over RS-485 now: type 5 on the form, written, read back.
    QVERIFY(click(w<QRadioButton>("rd_vhod_5")));
    QVERIFY(enabled("gr_box_485"));
    QCOMPARE(w<QSlider>("slider_rs_485")->minimum(), 150);
    QCOMPARE(w<QSlider>("slider_rs_485")->maximum(), m_outMax);

    const Bank before = bank();
    const int first = m_device->frameCount();
    QVERIFY(click(w<QPushButton>("btn_write_vrk")));
    ++m_writeBlocks;
    ++m_readBlocks;
    QCOMPARE(status(), ReadDone);

    // Input 1 off the analogue path: 0012 to 0024 passed over; 0060 goes after the limits.
    const QStringList order = {"0010", "0030", "0040", "0041", "0042", "0050", "0051", "0052",
                               "0053", "0062", "0063", "0060", "0070", "0080", "0081"};
    const QVector<VrkStandIn::Frame> writes = framesSince(first, 6);
    QCOMPARE(writes.size(), order.size());
    for (int i = 0; i < order.size(); ++i)
        QCOMPARE(LogLines::registerOf(writes.at(i)), order.at(i));
    verifyBankChangedOnly(before, {{0x0010, 5}, {0x0060, 150}});
    verifyWriteBlock(m_writeBlocks - 1, writes);
    // Under RS-485 control only the registers from 0030 on are logged, the setpoint among them.
    verifyReadBlock(m_readBlocks - 1, framesSince(first + writes.size(), 3),
                    [](const QString &address) {
                        return address == "0010" || address.toInt(nullptr, 16) >= 0x0030;
                    });

    QVERIFY(w<QRadioButton>("rd_vhod_5")->isChecked());
    QCOMPARE(w<QDoubleSpinBox>("spin_rs_485")->value(), 15.0);
    QVERIFY(enabled("chek_mosh_rs_485"));
    QVERIFY(!enabled("chek_real_time_vrk"));
}

void TestOperatorSession::rs485ModeOn()
{
    const int first = m_device->frameCount();
    m_device->setRegister(0x0061, 523);
    m_device->setRegister(0x0103, 1); // an overheat
    QVERIFY(click(w<QCheckBox>("chek_mosh_rs_485")));
    ++m_readBlocks; // the switch reads everything first
    QVERIFY(w<QCheckBox>("chek_mosh_rs_485")->isChecked());

    QVERIFY(m_answers->messages().isEmpty());
    QCOMPARE(framesSince(first, 3).size(), Device::readAllCount);
    QVERIFY(!m_probe->serial()->isOpen()); // the worker has the line now
    for (const char *locked : {"rd_vhod_0", "rd_vhod_5", "chek_real_time_vrk", "group_vhod_2",
                               "group_set_rele", "group_set_rs_485", "group_set_vrk",
                               "gr_box_parametr_out_min", "gr_box_parametr_out_max",
                               "group_set_com_ports", "group_set_read_write", "btn_default_set"})
        QVERIFY2(!enabled(locked), locked);
    for (const char *free : {"gr_box_485", "slider_rs_485", "spin_rs_485", "chek_mosh_rs_485"})
        QVERIFY2(enabled(free), free);

    // Every 400 ms a pass: the setpoint written, the power and the flags read.
    QTRY_VERIFY_WITH_TIMEOUT(framesSince(first + Device::readAllCount, 6).size() >= 2, Patience);
    const QVector<VrkStandIn::Frame> setpoints = framesSince(first + Device::readAllCount, 6);
    QCOMPARE(LogLines::registerOf(setpoints.first()), QStringLiteral("0060"));
    QCOMPARE(m_device->registerValue(0x0060), quint16(150));
    QTRY_COMPARE_WITH_TIMEOUT(w<QLabel>("lcd_tek_parametr_out")->text(), QStringLiteral("52"), Patience);
    QTRY_COMPARE_WITH_TIMEOUT(lamp("lbl_errors_peregrev"), QStringLiteral("errors"), Patience);
    QCOMPARE(lamp("lbl_errors_any"), QStringLiteral("on"));
    QTRY_COMPARE_WITH_TIMEOUT(lamp("lbl_errors_1_rele_on"), QStringLiteral("off"), Patience);
    m_device->setRegister(0x0111, 1);
    QTRY_COMPARE_WITH_TIMEOUT(lamp("lbl_errors_1_rele_on"), QStringLiteral("ready"), Patience);
    m_device->setRegister(0x0103, 0);
    QTRY_COMPARE_WITH_TIMEOUT(lamp("lbl_errors_peregrev"), QStringLiteral("on"), Patience);
}

void TestOperatorSession::moveTheSetpoint()
{
    // Dragged ...
    const int dragged = drag(w<QSlider>("slider_rs_485"), 400);
    QVERIFY2(dragged >= 380 && dragged <= 420, qPrintable(QString::number(dragged)));
    QCOMPARE(qRound(w<QDoubleSpinBox>("spin_rs_485")->value() * 10), dragged);
    QTRY_COMPARE_WITH_TIMEOUT(int(m_device->registerValue(0x0060)), dragged, Patience);

    // ... and typed: 52.3 % goes out as 523 tenths.
    QVERIFY(type(w<QDoubleSpinBox>("spin_rs_485"), 52.3));
    QCOMPARE(w<QSlider>("slider_rs_485")->value(), 523);
    QTRY_COMPARE_WITH_TIMEOUT(m_device->registerValue(0x0060), quint16(523), Patience);
    m_device->setRegister(0x0061, 521);
    QTRY_COMPARE_WITH_TIMEOUT(w<QLabel>("lcd_tek_parametr_out")->text(), QStringLiteral("52"), Patience);
    m_device->setRegister(0x0061, 689);
    QTRY_COMPARE_WITH_TIMEOUT(w<QLabel>("lcd_tek_parametr_out")->text(), QStringLiteral("69"), Patience);
}

void TestOperatorSession::rs485ModeOff()
{
    const int seen = m_statusHistory.size();
    QVERIFY(click(w<QCheckBox>("chek_mosh_rs_485")));
    QVERIFY(!w<QCheckBox>("chek_mosh_rs_485")->isChecked());

    // The worker is done, and the main window has its link back.
    QVERIFY(m_probe->serial()->isOpen());
    QVERIFY(statusSeen(QStringLiteral("Соединение с %1- установленно").arg(m_device->portName()), seen));
    const int frames = m_device->frameCount();
    QTest::qWait(1200);
    QCOMPARE(m_device->frameCount(), frames);
    QCOMPARE(m_device->registerValue(0x0060), quint16(523));
    for (const char *freed : {"rd_vhod_0", "rd_vhod_5", "group_set_rele", "group_set_rs_485",
                              "group_set_vrk", "group_set_com_ports", "group_set_read_write",
                              "btn_default_set", "btn_read_vrk"})
        QVERIFY2(enabled(freed), freed);
    QVERIFY(!enabled("chek_real_time_vrk")); // input 1 is under RS-485 control
    QVERIFY(m_answers->messages().isEmpty());

    // A read-all works on the reopened link.
    QVERIFY(click(w<QPushButton>("btn_read_vrk")));
    ++m_readBlocks;
    QCOMPARE(status(), ReadDone);
    QCOMPARE(w<QDoubleSpinBox>("spin_rs_485")->value(), 52.3);
}

void TestOperatorSession::disconnectFromDevice()
{
    QVERIFY(click(w<QPushButton>("btn_disconn")));
    QCOMPARE(status(), Disconnected);
    QVERIFY(!m_probe->serial()->isOpen());
    QVERIFY(enabled("btn_conn"));
    QVERIFY(!enabled("btn_disconn"));
    for (const char *box : {"cmb_com", "cmb_baud", "cmb_parity"})
        QVERIFY2(enabled(box), box);
    for (const char *closed : {"btn_read_vrk", "btn_write_vrk", "btn_save_settings", "group_vhod_1",
                               "group_set_vrk", "group_set_out", "chek_real_time_vrk",
                               "chek_mosh_rs_485"})
        QVERIFY2(!enabled(closed), closed);
    QVERIFY(!w<QAction>("export_config")->isEnabled());
    // The form is back at its defaults, the lamps dark.
    QVERIFY(w<QRadioButton>("rd_vhod_0")->isChecked());
    QVERIFY(w<QRadioButton>("rd_vhod2_1")->isChecked());
    QVERIFY(w<QRadioButton>("rd_set_vrk_1")->isChecked());
    QVERIFY(w<QRadioButton>("rd_set_rele_1")->isChecked());
    for (const char *name : errorLamps)
        QCOMPARE(lamp(name), QStringLiteral("off"));
    QCOMPARE(lamp("lbl_errors_1_vhod_zamknut"), QStringLiteral("off"));
    QCOMPARE(lamp("lbl_errors_1_rele_on"), QStringLiteral("off"));

    // What stays behind: the link settings of the last read-all, one read-log block per
    // read-all, one write-log block per write-all.
    verifyLinkSettingsStored();
    QCOMPARE(ProgramFiles::logBlocks(ProgramFiles::readLog(m_dir->path()), 41).size(), m_readBlocks);
    QCOMPARE(ProgramFiles::logBlocks(ProgramFiles::writeLog(m_dir->path()), 35).size(), m_writeBlocks);
    QVERIFY(QFile::exists(m_dir->filePath("LOGS/" + today() + "/" + today() + "-READ.txt")));
    QVERIFY(QFile::exists(m_dir->filePath("LOGS/" + today() + "/" + today() + "-WRITE.txt")));
    QVERIFY(QFile::exists(m_exportedFile));
}

// --- shared checks ---------------------------------------------------------------------------

void TestOperatorSession::verifyFormShowsPlant()
{
    QVERIFY(w<QRadioButton>("rd_vhod_2")->isChecked());
    QCOMPARE(w<QDoubleSpinBox>("spin_vhod1_min")->value(), 1.0);
    QCOMPARE(w<QDoubleSpinBox>("spin_vhod1_max")->value(), 9.0);
    QCOMPARE(w<QSlider>("slider_vhod1_min")->value(), 10);
    QCOMPARE(w<QSlider>("slider_vhod1_max")->value(), 90);
    QCOMPARE(w<QLabel>("lbl_min_vhod1")->text(), QStringLiteral("В"));
    QVERIFY(!w<QCheckBox>("chk_invers")->isChecked());
    QCOMPARE(w<QLineEdit>("line_tek_zn_acp_vhod1")->text(), QStringLiteral("256"));
    QCOMPARE(w<QLabel>("lcd_tek")->text(), QStringLiteral("5.0"));
    QVERIFY(w<QRadioButton>("rd_vhod2_1")->isChecked());
    QVERIFY(w<QRadioButton>("rd_set_vrk_3")->isChecked());
    QVERIFY(enabled("gr_box_set_vrk_kommut"));
    QVERIFY(enabled("gr_box_set_vrk_periody"));
    QVERIFY(!enabled("gr_box_set_vrk_nar"));
    QVERIFY(w<QRadioButton>("rd_set_vrk_lin_1")->isChecked());
    QCOMPARE(w<QDoubleSpinBox>("spin_set_vrk_nar")->value(), 5.0);
    QCOMPARE(w<QDoubleSpinBox>("spin_set_vrk_spad")->value(), 5.0);
    QCOMPARE(w<QDoubleSpinBox>("spin_set_vrk_periody")->value(), 100.0);
    QCOMPARE(w<QDoubleSpinBox>("spin_set_vrk_razgon")->value(), 20.0);
    QCOMPARE(w<QDoubleSpinBox>("spin_set_vrk_perehod")->value(), 10.0);
    QCOMPARE(w<QDoubleSpinBox>("spin_set_vrk_kommut")->value(), 20.0);
    QCOMPARE(w<QDoubleSpinBox>("spin_parametr_out_min")->value(), 10.0);
    QCOMPARE(w<QDoubleSpinBox>("spin_parametr_out_max")->value(), 90.0);
    QCOMPARE(w<QLabel>("lcd_tek_parametr_out")->text(), QStringLiteral("54"));
    QVERIFY(w<QRadioButton>("rd_set_rele_3")->isChecked());
    QCOMPARE(w<QDoubleSpinBox>("spin_set_id_ustr")->value(), 1.0);
    QVERIFY(w<QRadioButton>("rd_set_bauderate_4")->isChecked());
    for (const char *name : errorLamps)
        QCOMPARE(lamp(name), QStringLiteral("on"));
    QCOMPARE(lamp("lbl_errors_1_vhod_zamknut"), QStringLiteral("on"));
    QCOMPARE(lamp("lbl_errors_1_rele_on"), QStringLiteral("off"));
    QVERIFY(enabled("chek_real_time_vrk"));
    QVERIFY(!enabled("chek_mosh_rs_485"));
}

// settings.ini holds the link of the last read-all (or network change), and each log one block
// per run, whatever the step was.
void TestOperatorSession::verifyFilesAfterStep()
{
    if (m_readBlocks > 0)
        verifyLinkSettingsStored();
    else
        QVERIFY(!QFile::exists(m_dir->filePath("settings.ini")));
    QCOMPARE(ProgramFiles::logBlocks(ProgramFiles::readLog(m_dir->path()), 41).size(), m_readBlocks);
    QCOMPARE(ProgramFiles::logBlocks(ProgramFiles::writeLog(m_dir->path()), 35).size(), m_writeBlocks);
}

void TestOperatorSession::verifyLinkSettingsStored()
{
    QSettings settings(m_dir->filePath("settings.ini"), QSettings::IniFormat);
    QCOMPARE(settings.status(), QSettings::NoError);
    QCOMPARE(settings.value("BAUDRATE/value").toString(), QStringLiteral("9600"));
    QCOMPARE(settings.value("BAUDRATE/id").toInt(), 3);
    QCOMPARE(settings.value("PARITY/value").toString(), QStringLiteral("no"));
    QCOMPARE(settings.value("PARITY/id").toInt(), 1);
    QCOMPARE(settings.value("DEVICE_ADDRESS/value").toString(), m_address);
    QCOMPARE(settings.value("TIMEOUT/value").toString(), m_timeout);
    QCOMPARE(settings.allKeys().size(), 6);
}

void TestOperatorSession::verifyReadBlock(int block, const QVector<VrkStandIn::Frame> &reads,
                                          const std::function<bool(const QString &)> &logged)
{
    const QStringList blocks = ProgramFiles::logBlocks(ProgramFiles::readLog(m_dir->path()), 41);
    QCOMPARE(blocks.size(), block + 1);
    QString expected = ProgramFiles::logHeader(41);
    for (const VrkStandIn::Frame &frame : reads) {
        if (logged(LogLines::registerOf(frame)))
            expected += LogLines::readEntry(frame);
    }
    QCOMPARE(blocks.at(block), expected);
}

void TestOperatorSession::verifyWriteBlock(int block, const QVector<VrkStandIn::Frame> &writes)
{
    const QStringList blocks = ProgramFiles::logBlocks(ProgramFiles::writeLog(m_dir->path()), 35);
    QCOMPARE(blocks.size(), block + 1);
    QString expected = ProgramFiles::logHeader(35);
    for (const VrkStandIn::Frame &frame : writes)
        expected += LogLines::writeEntry(frame);
    QCOMPARE(blocks.at(block), expected);
}

QVector<VrkStandIn::Frame> TestOperatorSession::framesSince(int first, int function) const
{
    QVector<VrkStandIn::Frame> picked;
    const QVector<VrkStandIn::Frame> frames = m_device->frames();
    for (int i = first; i < frames.size(); ++i) {
        if (LogLines::functionOf(frames.at(i)) == function)
            picked << frames.at(i);
    }
    return picked;
}

Bank TestOperatorSession::bank() const
{
    Bank values;
    for (quint16 address : VrkStandIn::registerAddresses())
        values.insert(address, m_device->registerValue(address));
    return values;
}

void TestOperatorSession::verifyBankChangedOnly(const Bank &before, const Bank &changes)
{
    Bank expected = before;
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        expected[it.key()] = it.value();
    const Bank now = bank();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QVERIFY2(now.value(it.key()) == it.value(),
                 qPrintable(QString("register %1 holds %2, expected %3")
                                .arg(hex4(it.key()))
                                .arg(now.value(it.key()))
                                .arg(it.value())));
    }
}

bool TestOperatorSession::statusSeen(const QString &text, int since) const
{
    return m_statusHistory.mid(since).contains(text);
}

QTEST_MAIN(TestOperatorSession)
#include "tst_operator_session.moc"
