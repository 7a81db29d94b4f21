// The serial link against the regulator stand-in on a pseudo-terminal: connect, disconnect, the
// form of each link state, the port check every second, the port's error text and the help page.
#include "exchange/exchange.h"
#include "exchange/request.h"
#include "host/serialportsource.h"
#include "mainwindow/mainwindow.h"
#include "mainwindowprobe.h"
#include "scopedappdir.h"
#include "shownpicture.h"
#include "vrkstandin.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSerialPort>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <ctime>
#include <memory>

#ifndef VRK_HELP_URL
#error "the build gives this test the configured help page address"
#endif

namespace {

const QString Opened = QStringLiteral("Соединение с %1- установленно");
const QString Closed = QStringLiteral("Сединение разорвано");
const QString NoPort = QStringLiteral("СОМ порт не обнаружен");
const QString PortError = QStringLiteral("Не удалось открыть порт");

const QString MissingPort = QStringLiteral("/nonexistent/ttyVRK0");
const QString OtherAdapter = QStringLiteral("ttyUSB7");

bool selfEnabled(const QWidget *widget)
{
    return !widget->testAttribute(Qt::WA_ForceDisabled);
}

// Receives the address that the program asks the desktop to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

} // namespace

class TestSerialLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void connectOpensTheLink();
    void linkOpenByInputType_data();
    void linkOpenByInputType();
    void disconnectResetsTheForm();
    void failedOpen_data();
    void failedOpen();
    void portErrorText_data();
    void portErrorText();
    void replyTimeoutIsNoPortError();
    void portCheckWithoutVendorPort_data();
    void portCheckWithoutVendorPort();
    void portListGrows_data();
    void portListGrows();
    void pulledAdapter();
    void helpOpensConfiguredPage();

private:
    template<typename T>
    T *w(const char *name) const { return m_probe->widget<T>(name); }
    bool enabled(const char *name) const { return selfEnabled(w<QWidget>(name)); }
    QString status() const { return w<QStatusBar>("statusBar")->currentMessage(); }

    void selectPort(const QString &name);
    void clickConnect();
    void verifyClosedLinkForm();

    std::unique_ptr<ScopedAppDir> m_dir;
    std::unique_ptr<VrkStandIn> m_device;
    QList<SerialPortEntry> m_ports; // what the machine offers, as the port check sees it
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<MainWindowProbe> m_probe;
};

void TestSerialLink::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\nvrk.*.debug=false"));
    MainWindowProbe::silenceUnmatchedSlotWarning();
    setSerialPortSource([this] { return m_ports; });
}

void TestSerialLink::init()
{
    m_dir = std::make_unique<ScopedAppDir>();
    m_device = std::make_unique<VrkStandIn>();
    QVERIFY(m_device->start());
    // The pty stands in for a USB adapter, which carries a vendor id.
    m_ports = {{m_device->portName(), true}};
    m_window = std::make_unique<MainWindow>();
    m_probe = std::make_unique<MainWindowProbe>(*m_window);

    QCOMPARE(w<QComboBox>("cmb_com")->currentText(), m_device->portName());
    w<QComboBox>("cmb_baud")->setCurrentText(QStringLiteral("115200"));
    w<QComboBox>("cmb_parity")->setCurrentText(QStringLiteral("no")); // a pty has no parity
}

void TestSerialLink::cleanup()
{
    m_probe.reset();
    m_window.reset();
    m_device.reset();
    m_dir.reset();
}

void TestSerialLink::selectPort(const QString &name)
{
    auto *ports = w<QComboBox>("cmb_com");
    if (ports->findText(name) < 0)
        ports->addItem(name);
    ports->setCurrentText(name);
    QCOMPARE(ports->currentText(), name);
}

void TestSerialLink::clickConnect()
{
    auto *button = w<QPushButton>("btn_conn");
    QVERIFY(button->isEnabled());
    button->click();
}

void TestSerialLink::connectOpensTheLink()
{
    clickConnect();

    QSerialPort *port = m_probe->serial();
    QVERIFY(port->isOpen());
    QCOMPARE(port->baudRate(), 115200);
    QCOMPARE(port->parity(), QSerialPort::NoParity);
    QCOMPARE(port->dataBits(), QSerialPort::Data8);
    QCOMPARE(status(), Opened.arg(m_device->portName()));

    QVERIFY(w<QPushButton>("btn_disconn")->isEnabled());
    QVERIFY(!w<QPushButton>("btn_conn")->isEnabled());
    for (const char *name : {"cmb_com", "cmb_baud", "cmb_parity"})
        QVERIFY2(!enabled(name), name);
    QVERIFY(w<QAction>("export_config")->isEnabled());
    QVERIFY(w<QAction>("import_config")->isEnabled());
    for (const char *name :
         {"btn_read_vrk", "btn_write_vrk", "spin_address_device", "btn_save_settings", "spin_tm",
          "group_set_vrk", "group_set_out", "gr_box_parametr_out_min", "gr_box_parametr_out_max",
          "slider_parametr_out_min", "slider_parametr_out_max", "spin_parametr_out_min",
          "spin_parametr_out_max", "group_box_bauderate", "group_set_rele", "group_set_rs_485",
          "slider_set_id_ustr", "spin_set_id_ustr", "gr_set_id_rs_485", "group_vhod_1"})
        QVERIFY2(enabled(name), name);
    // No control mode checked yet: every mode-dependent box stays off.
    for (const char *name : {"group_set_vrk_lin", "gr_box_set_vrk_nar", "gr_box_set_vrk_spad",
                             "gr_box_set_vrk_kommut", "gr_box_set_vrk_razgon",
                             "gr_box_set_vrk_perehod", "gr_box_set_vrk_periody"})
        QVERIFY2(!enabled(name), name);
    // The mode check boxes are left to read-all.
    QVERIFY(!enabled("chek_real_time_vrk"));

    // The link is the stand-in's line.
    Exchange::LineState line; // the test's own, beside the window's
    const Exchange::Result reply = Exchange::exchange(
        *port, line, Exchange::readRequestText(QStringLiteral("1"), QStringLiteral("0010")), 2000,
        Exchange::ReadReplyLength, true);
    QVERIFY(reply.isComplete());
    QCOMPARE(m_device->frameCount(), 1);
}

void TestSerialLink::linkOpenByInputType_data()
{
    QTest::addColumn<int>("type"); // checked before the connect, -1 for none
    QTest::addColumn<bool>("input2Before");
    QTest::addColumn<bool>("rs485Before");
    QTest::addColumn<bool>("input2After"); // group_vhod_2
    QTest::addColumn<bool>("rs485After");  // gr_box_485

    QTest::newRow("none checked") << -1 << false << true << false << true;
    QTest::newRow("0, from off/on") << 0 << false << true << false << true;
    QTest::newRow("0, from on/off") << 0 << true << false << true << false;
    QTest::newRow("1") << 1 << false << true << true << false;
    QTest::newRow("3") << 3 << false << true << true << false;
    QTest::newRow("4") << 4 << false << true << true << false;
    QTest::newRow("5, from off/off") << 5 << false << false << false << true;
    QTest::newRow("5, from on/off") << 5 << true << false << true << true;
}

void TestSerialLink::linkOpenByInputType()
{
    QFETCH(int, type);
    QFETCH(bool, input2Before);
    QFETCH(bool, rs485Before);
    QFETCH(bool, input2After);
    QFETCH(bool, rs485After);

    if (type >= 0)
        m_probe->grp_vhod1()->button(type)->setChecked(true);
    w<QGroupBox>("group_vhod_2")->setEnabled(input2Before);
    w<QGroupBox>("gr_box_485")->setEnabled(rs485Before);

    clickConnect();
    QVERIFY(m_probe->serial()->isOpen());
    QCOMPARE(enabled("group_vhod_2"), input2After);
    QCOMPARE(enabled("gr_box_485"), rs485After);
}

void TestSerialLink::verifyClosedLinkForm()
{
    QVERIFY(!m_probe->serial()->isOpen());
    for (const char *name : {"cmb_com", "cmb_baud", "cmb_parity"})
        QVERIFY2(enabled(name), name);
    QVERIFY(w<QPushButton>("btn_conn")->isEnabled());

    QVERIFY(!m_probe->timer_real_time()->isActive());
    QVERIFY(!m_probe->timer_rs_485()->isActive());
    QVERIFY(m_probe->timer_errors()->isActive());
    QCOMPARE(m_probe->id_ustr_changed(), 0);
    QCOMPARE(m_probe->bouderate_changed(), 0);
    QCOMPARE(m_probe->mosh_rs_485_ready(), 0);
    QCOMPARE(m_probe->range_vhod1(), 0.0);
    QVERIFY(!w<QAction>("export_config")->isEnabled());
    QVERIFY(!w<QAction>("import_config")->isEnabled());

    for (const char *name : {"chek_real_time_vrk", "chek_mosh_rs_485"}) {
        auto *box = w<QCheckBox>(name);
        QVERIFY2(!selfEnabled(box), name);
        QVERIFY2(!box->isChecked(), name);
        QCOMPARE(box->styleSheet(), QStringLiteral("color:red;"));
    }
    for (const char *name :
         {"btn_read_vrk", "btn_write_vrk", "spin_address_device", "spin_tm", "group_vhod_1",
          "group_vhod_2", "btn_save_settings", "gr_box_485", "group_set_vrk", "gr_box_set_vrk_nar",
          "gr_box_set_vrk_spad", "gr_box_set_vrk_periody", "gr_box_set_vrk_razgon",
          "gr_box_set_vrk_perehod", "gr_box_set_vrk_kommut", "group_set_out", "group_set_rele",
          "group_set_rs_485"})
        QVERIFY2(!enabled(name), name);

    for (const char *name :
         {"lbl_errors_1_rele_on", "lbl_errors_any", "lbl_errors_chastot", "lbl_errors_otsut_signal",
          "lbl_errors_peregrev", "lbl_errors_nizkoe_napryz", "lbl_errors_1_vhod_zamknut"})
        QCOMPARE(name + QStringLiteral(": ") + shownPicture(w<QLabel>(name)), name + QStringLiteral(": off"));
    for (const char *name : {"lbl_1", "lbl_2", "lbl_3", "lbl_4", "lbl_5", "lbl_6", "lbl_7"})
        QCOMPARE(w<QLabel>(name)->styleSheet(), QStringLiteral("color:black;"));

    // The defaults: input 1 off, input 2 not used, relay off, phase angle, no linearisation.
    QCOMPARE(m_probe->grp_vhod1()->checkedButton()->objectName(), QStringLiteral("rd_vhod_0"));
    QCOMPARE(m_probe->grp_vhod2()->checkedButton()->objectName(), QStringLiteral("rd_vhod2_1"));
    QCOMPARE(m_probe->grp_rele()->checkedId(), 0);
    QCOMPARE(m_probe->grp_set_vrk()->checkedId(), 0);
    QCOMPARE(m_probe->grp_set_vrk_lin()->checkedId(), 0);
    QCOMPARE(w<QDoubleSpinBox>("spin_set_vrk_kommut")->value(), 20.0);
    QCOMPARE(w<QDoubleSpinBox>("spin_parametr_out_max")->value(), 100.0);
    QCOMPARE(m_probe->vhod2_used(), 0);
}

void TestSerialLink::disconnectResetsTheForm()
{
    clickConnect();
    QVERIFY(m_probe->serial()->isOpen());
    // The regulator read, so that the address and baud rate below are changes of its own.
    w<QPushButton>("btn_read_vrk")->click();
    QCOMPARE(status(), QStringLiteral("Загрузка зевершена"));

    // A form that has been worked on, with the live poll and the RS-485 tick running.
    m_probe->grp_vhod1()->button(1)->click();
    m_probe->grp_vhod2()->button(1)->click();
    m_probe->grp_set_vrk()->button(3)->click();
    m_probe->grp_bouderate()->button(1)->click();
    w<QDoubleSpinBox>("spin_set_id_ustr")->setValue(9);
    m_probe->mosh_rs_485_ready() = 1;
    QCOMPARE(m_probe->range_vhod1(), 5.0);
    w<QCheckBox>("chek_real_time_vrk")->setChecked(true);
    w<QCheckBox>("chek_real_time_vrk")->setStyleSheet(QStringLiteral("color:green;"));
    w<QCheckBox>("chek_mosh_rs_485")->setChecked(true);
    const QPixmap on(QStringLiteral(":/images/on.png"));
    w<QLabel>("lbl_errors_any")->setPixmap(on);
    w<QLabel>("lbl_errors_1_rele_on")->setPixmap(on);
    QCOMPARE(shownPicture(w<QLabel>("lbl_errors_any")), QStringLiteral("on"));
    w<QLabel>("lbl_3")->setStyleSheet(QStringLiteral("color:red;"));
    m_probe->timer_real_time()->start();
    m_probe->timer_rs_485()->start();
    QVERIFY(m_probe->bouderate_changed() == 1 || m_probe->id_ustr_changed() == 1);

    QSignalSpy liveClicked(w<QCheckBox>("chek_real_time_vrk"), &QCheckBox::clicked);
    QSignalSpy moshClicked(w<QCheckBox>("chek_mosh_rs_485"), &QCheckBox::clicked);
    w<QPushButton>("btn_disconn")->click();

    QCOMPARE(status(), Closed);
    QVERIFY(!w<QPushButton>("btn_disconn")->isEnabled());
    verifyClosedLinkForm();
    // Unchecked without being clicked: their switch-offs did not run.
    QCOMPARE(liveClicked.count(), 0);
    QCOMPARE(moshClicked.count(), 0);

    // The operator can connect again.
    clickConnect();
    QVERIFY(m_probe->serial()->isOpen());
    QCOMPARE(status(), Opened.arg(m_device->portName()));
}

void TestSerialLink::failedOpen_data()
{
    // Each step is "bad" (connect to a port that is not there), "good" (connect to the stand-in)
    // or "disconnect".
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("text"); // the status text after the last step, a failed open

    QTest::newRow("first connect of the run") << QStringList{"bad"} << QString();
    QTest::newRow("second connect") << QStringList{"bad", "bad"} << PortError;
    QTest::newRow("after a good connect") << QStringList{"good", "disconnect", "bad"} << PortError;
}

void TestSerialLink::failedOpen()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, text);

    m_ports << SerialPortEntry{MissingPort, true};
    for (const QString &step : steps) {
        if (step == QLatin1String("disconnect")) {
            w<QPushButton>("btn_disconn")->click();
            continue;
        }
        selectPort(step == QLatin1String("bad") ? MissingPort : m_device->portName());
        const QString statusBefore = status();
        clickConnect();
        if (step == QLatin1String("good")) {
            QVERIFY(m_probe->serial()->isOpen());
            continue;
        }
        QVERIFY(!m_probe->serial()->isOpen());
        // Nothing visible changes but, from the second connect on, the error text.
        if (&step != &steps.last())
            continue;
        QCOMPARE(status(), text.isEmpty() ? statusBefore : text);
    }

    QVERIFY(w<QPushButton>("btn_conn")->isEnabled());
    QVERIFY(!w<QPushButton>("btn_disconn")->isEnabled());
    for (const char *name : {"cmb_com", "cmb_baud", "cmb_parity"})
        QVERIFY2(enabled(name), name);
    for (const char *name : {"btn_read_vrk", "group_vhod_1", "group_set_vrk", "group_set_out"})
        QVERIFY2(!enabled(name), name);
    QVERIFY(!w<QAction>("export_config")->isEnabled());
}

void TestSerialLink::portErrorText_data()
{
    QTest::addColumn<QSerialPort::SerialPortError>("error");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("closesLink"); // the port is gone: reading it again would only spin

    QTest::newRow("NoError") << QSerialPort::NoError << false << false;
    QTest::newRow("TimeoutError") << QSerialPort::TimeoutError << false << false;
    QTest::newRow("DeviceNotFoundError") << QSerialPort::DeviceNotFoundError << true << false;
    QTest::newRow("PermissionError") << QSerialPort::PermissionError << true << false;
    QTest::newRow("OpenError") << QSerialPort::OpenError << true << false;
    QTest::newRow("WriteError") << QSerialPort::WriteError << true << false;
    QTest::newRow("ReadError") << QSerialPort::ReadError << true << true;
    QTest::newRow("ResourceError") << QSerialPort::ResourceError << true << true;
    QTest::newRow("UnsupportedOperationError")
        << QSerialPort::UnsupportedOperationError << true << false;
    QTest::newRow("NotOpenError") << QSerialPort::NotOpenError << true << false;
    QTest::newRow("UnknownError") << QSerialPort::UnknownError << true << false;
}

void TestSerialLink::portErrorText()
{
    QFETCH(QSerialPort::SerialPortError, error);
    QFETCH(bool, shown);
    QFETCH(bool, closesLink);

    clickConnect();
    const QString opened = Opened.arg(m_device->portName());
    QCOMPARE(status(), opened);
    // The port's own error signal, through the connection the connect made.
    emit m_probe->serial()->errorOccurred(error);
    QCOMPARE(status(), shown ? PortError : opened);
    if (closesLink) {
        verifyClosedLinkForm();
        QCOMPARE(w<QComboBox>("cmb_com")->findText(m_device->portName()), 0);
        clickConnect();
        QCOMPARE(status(), opened);
    }
    QVERIFY(m_probe->serial()->isOpen());
    QVERIFY(enabled("btn_read_vrk"));
}

void TestSerialLink::replyTimeoutIsNoPortError()
{
    clickConnect();
    const QString opened = Opened.arg(m_device->portName());
    m_device->setDefaultBehaviour(VrkStandIn::Behaviour::silence());
    QSignalSpy errors(m_probe->serial(), &QSerialPort::errorOccurred);
    Exchange::LineState line; // the test's own, beside the window's
    const Exchange::Result reply = Exchange::exchange(
        *m_probe->serial(), line,
        Exchange::readRequestText(QStringLiteral("1"), QStringLiteral("0010")), 300,
        Exchange::ReadReplyLength, true);
    QVERIFY(!reply.isComplete());
    QVERIFY(!errors.isEmpty()); // the wait that ran out was reported ...
    QCOMPARE(status(), opened); // ... and is no failure of the port
}

void TestSerialLink::portCheckWithoutVendorPort_data()
{
    QTest::addColumn<int>("readDone");
    QTest::addColumn<bool>("disconnectAfter"); // btn_disconn enabled after the check
    QTest::newRow("no read-all since start") << 0 << true;
    QTest::newRow("after a read-all") << 1 << false;
}

void TestSerialLink::portCheckWithoutVendorPort()
{
    QFETCH(int, readDone);
    QFETCH(bool, disconnectAfter);

    clickConnect();
    QVERIFY(m_probe->serial()->isOpen());
    m_probe->grp_vhod1()->button(2)->click();
    m_probe->read_done() = readDone;

    // The adapter is pulled: only a built-in port without a vendor id is left.
    m_ports = {{QStringLiteral("ttyS0"), false}};
    QTRY_COMPARE_WITH_TIMEOUT(status(), NoPort, 10000);

    QCOMPARE(w<QComboBox>("cmb_com")->count(), 0);
    QCOMPARE(w<QPushButton>("btn_disconn")->isEnabled(), disconnectAfter);
    verifyClosedLinkForm();

    // Every second again: the text, the empty list and the whole reset. Closing the port that
    // is already closed is no port error.
    QSignalSpy messages(w<QStatusBar>("statusBar"), &QStatusBar::messageChanged);
    for (int round = 0; round < 2; ++round) {
        w<QStatusBar>("statusBar")->showMessage(QStringLiteral("-"));
        w<QGroupBox>("group_vhod_1")->setEnabled(true);
        m_probe->grp_vhod1()->button(3)->setChecked(true);
        QTRY_COMPARE_WITH_TIMEOUT(status(), NoPort, 10000);
        QCOMPARE(w<QComboBox>("cmb_com")->count(), 0);
        verifyClosedLinkForm();
    }
    QTest::qWait(1200);
    QCOMPARE(status(), NoPort);
    QVERIFY(!messages.contains(QList<QVariant>{PortError}));

    // The adapter comes back: listed within a second, and the operator can connect.
    m_ports = {{QStringLiteral("ttyS0"), false}, {m_device->portName(), true}};
    QTRY_COMPARE_WITH_TIMEOUT(w<QComboBox>("cmb_com")->count(), 1, 10000);
    QCOMPARE(w<QComboBox>("cmb_com")->itemText(0), m_device->portName());
    clickConnect();
    QVERIFY(m_probe->serial()->isOpen());
}

void TestSerialLink::portListGrows_data()
{
    // Each check sees one list of the machine's ports: names, "!" in front for a port without a
    // vendor id; "%" is the stand-in's pty, the port of the open link.
    QTest::addColumn<QList<QStringList>>("checks");
    QTest::addColumn<QStringList>("listed"); // cmb_com afterwards

    QTest::newRow("a new adapter is appended")
        << QList<QStringList>{{"%", "ttyUSB7"}} << QStringList{"%", "ttyUSB7"};
    QTest::newRow("never listed twice")
        << QList<QStringList>{{"%", "ttyUSB7"}, {"%", "ttyUSB7"}, {"ttyUSB7", "%"}, {"%", "ttyUSB7"}}
        << QStringList{"%", "ttyUSB7"};
    QTest::newRow("twice in one list")
        << QList<QStringList>{{"%", "ttyUSB7", "ttyUSB7"}} << QStringList{"%", "ttyUSB7"};
    QTest::newRow("appended in the order found")
        << QList<QStringList>{{"ttyUSB9", "%"}, {"ttyACM0", "ttyUSB9", "%"}}
        << QStringList{"%", "ttyUSB9", "ttyACM0"};
    QTest::newRow("the link's port vanishes while another remains")
        << QList<QStringList>{{"%", "ttyUSB7"}, {"ttyUSB7"}, {"ttyUSB7"}}
        << QStringList{"%", "ttyUSB7"};
    QTest::newRow("the other vanishes")
        << QList<QStringList>{{"%", "ttyUSB7"}, {"%"}} << QStringList{"%", "ttyUSB7"};
    QTest::newRow("a port without a vendor id is not offered")
        << QList<QStringList>{{"!ttyS0", "%"}, {"!ttyS0", "%", "!ttyS1"}} << QStringList{"%"};
}

void TestSerialLink::portListGrows()
{
    QFETCH(QList<QStringList>, checks);
    QFETCH(QStringList, listed);

    clickConnect();
    const QString opened = Opened.arg(m_device->portName());
    QCOMPARE(status(), opened);

    const auto portName = [this](QString name) {
        return name == QLatin1String("%") ? m_device->portName() : name;
    };
    for (const QStringList &check : checks) {
        m_ports.clear();
        for (const QString &entry : check) {
            const bool vendor = !entry.startsWith(QLatin1Char('!'));
            m_ports << SerialPortEntry{portName(vendor ? entry : entry.mid(1)), vendor};
        }
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "updateErrors"));
    }
    // And the timer's own checks on top, once at least.
    QSignalSpy ticks(m_probe->timer_errors(), &QTimer::timeout);
    QVERIFY(ticks.wait(5000));

    QStringList expected;
    for (const QString &name : listed)
        expected << portName(name);
    auto *ports = w<QComboBox>("cmb_com");
    QStringList shown;
    for (int i = 0; i < ports->count(); ++i)
        shown << ports->itemText(i);
    QCOMPARE(shown, expected);

    // The open link is not touched while a port with a vendor id is present.
    QVERIFY(m_probe->serial()->isOpen());
    QCOMPARE(status(), opened);
    QVERIFY(w<QPushButton>("btn_disconn")->isEnabled());
    QVERIFY(enabled("group_vhod_1"));
}

void TestSerialLink::pulledAdapter()
{
    // A second adapter stays listed, so the port check leaves the link alone: only the port's own
    // error can tell that the link's adapter is gone, while its descriptor stays open.
    VrkStandIn spare;
    QVERIFY(spare.start());
    m_ports << SerialPortEntry{spare.portName(), true};
    QTRY_VERIFY_WITH_TIMEOUT(w<QComboBox>("cmb_com")->findText(spare.portName()) >= 0, 10000);
    clickConnect();
    QVERIFY(m_probe->serial()->isOpen());

    const std::clock_t cpuBefore = std::clock();
    m_device->pullAdapter();
    QTest::qWait(3000); // the event loop runs on with the dead port: three port checks
    const double cpuSeconds = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    qInfo("CPU time of the process over the 3 s after the pull: %.3f s", cpuSeconds);
    // Reading the dead port in a loop takes a whole core; an idle window next to nothing.
    QVERIFY2(cpuSeconds < 1.5, qPrintable(QString::number(cpuSeconds)));

    // The link is closed at once and the form reset for a closed link; the error stays in the
    // status bar and both adapters stay listed.
    QCOMPARE(status(), PortError);
    verifyClosedLinkForm();
    QStringList listed;
    for (int i = 0; i < w<QComboBox>("cmb_com")->count(); ++i)
        listed << w<QComboBox>("cmb_com")->itemText(i);
    QCOMPARE(listed, (QStringList{m_device->portName(), spare.portName()}));

    // The operator connects to the other adapter, and the line works.
    selectPort(spare.portName());
    clickConnect();
    QVERIFY(m_probe->serial()->isOpen());
    QCOMPARE(status(), Opened.arg(spare.portName()));
    Exchange::LineState line; // the test's own, beside the window's
    const Exchange::Result reply = Exchange::exchange(
        *m_probe->serial(), line,
        Exchange::readRequestText(QStringLiteral("1"), QStringLiteral("0010")), 2000,
        Exchange::ReadReplyLength, true);
    QVERIFY(reply.isComplete());
    QCOMPARE(spare.frameCount(), 1);
    QCOMPARE(status(), Opened.arg(spare.portName()));

    w<QPushButton>("btn_disconn")->click();
    QCOMPARE(status(), Closed);
    verifyClosedLinkForm();
}

void TestSerialLink::helpOpensConfiguredPage()
{
    UrlRecorder recorder;
    const QUrl expected(QStringLiteral(VRK_HELP_URL), QUrl::TolerantMode);
    QVERIFY(expected.isValid());
    QVERIFY(!expected.scheme().isEmpty());
    QDesktopServices::setUrlHandler(expected.scheme(), &recorder, "open");

    auto *help = w<QAction>("help");
    QVERIFY(help->isEnabled());
    help->trigger();
    QDesktopServices::unsetUrlHandler(expected.scheme());

    QCOMPARE(recorder.urls, QList<QUrl>{expected});
}

QTEST_MAIN(TestSerialLink)
#include "tst_seriallink.moc"
