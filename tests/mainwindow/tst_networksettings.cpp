// Write-all and the regulator's own RS-485 address and baud rate, against the stand-in: the link
// follows a change only when the regulator confirmed it, the two are never changed together, and
// nothing is written before the form holds the regulator's settings. After each write the test
// looks at the regulator's registers, the link the program will use, "settings.ini" and the boxes,
// then reconnects as the operator was told and reads the regulator back.
#include "connectedwindow.h"
#include "devicefacts.h"
#include "dialoganswerer.h"
#include "exchange/request.h"
#include "host/settingsfile.h"
#include "mainwindow/mainwindow.h"
#include "mainwindowprobe.h"
#include "operatorinput.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

using Behaviour = VrkStandIn::Behaviour;

// How a setting reaches the form before write-all.
enum class Way {
    Unchanged,
    Widgets,  // the operator's mouse and keyboard on the form
    Imported, // a configuration file imported through "Файл" → "Импорт конфигурации"
};

Q_DECLARE_METATYPE(Behaviour)
Q_DECLARE_METATYPE(Way)

namespace {

const char networkNotice[] = "Вами были изменены сетевые настройки. Просим Вас переподлючиться к устройству";
const char bothChangedText[] = "Адрес и скорость обмена устройства не изменены: их можно менять только по одному";
const char readFirstText[] = "Перед записью выполните чтение всех регистров";
const char noReplyText[] = "Ответ не получен от устройства. Проверьте параметры BAUDRATE и DEVICE EDDRESS";
const QString WriteDone = QStringLiteral("Запись прошла успешно.");
const QString WriteFailed = QStringLiteral("Запись завершена с ошибками");
const QString ReadStart = QStringLiteral("Осуществляется считывание данных с VRK. Ожидайте....");
const QString ReadDone = QStringLiteral("Загрузка зевершена");

// 0-10 V on input 1, input 2 without a role, device id 1 at 9600 baud: write-all sends these
// registers before the regulator's address and baud rate.
const QMap<quint16, quint16> plant = {{0x0010, 2}, {0x0020, 0}, {0x0063, 900}, {0x0080, 1}, {0x0081, 3}};
const QStringList plantWrites = {"0010", "0012", "0013", "0014", "0020", "0030", "0040", "0041",
                                 "0042", "0050", "0051", "0052", "0053", "0062", "0063", "0070"};

// Read-all's requests, one per register but the command register.
const int readAllRequests = DeviceFacts::readAllAddresses().size();

// Write-all sends these last when neither differs from the link.
const QStringList networkWrites = {"0080", "0081"};

// The link the bench connects with: the regulator's own address and baud rate.
const QString startAddress = QStringLiteral("1");
const QString startBaud = QStringLiteral("9600");

QString box(const QString &title, const QString &text)
{
    return title + QStringLiteral(": ") + text;
}

QString box(const char *title, const char *text)
{
    return box(QString::fromUtf8(title), QString::fromUtf8(text));
}

// A refusal: the regulator keeps its value, whatever it answers.
Behaviour refused(Behaviour behaviour)
{
    behaviour.applyWrite = false;
    return behaviour;
}

// The last status text of write-all itself: the one before the read-back started, or the last
// one when none followed.
QString writeAllEnd(const QSignalSpy &status)
{
    QString last;
    for (const QList<QVariant> &message : status) {
        if (message.value(0).toString() == ReadStart)
            break;
        last = message.value(0).toString();
    }
    return last;
}

// A connected window whose regulator, like the real one, answers at its new id from the frame
// after a stored write of 0080 on. The window is shown, so that the operator's input reaches it.
class NetworkBench
{
public:
    bool start()
    {
        if (!m_bench.start(startBaud))
            return false;
        VrkStandIn &device = m_bench.device();
        device.setRegisters(plant);
        device.setWriteHook([&device](quint16 address, quint16 value) {
            if (address == 0x0080)
                device.setDeviceId(quint8(value));
        });
        m_bench.window().show();
        return QTest::qWaitForWindowExposed(&m_bench.window());
    }

    ConnectedWindow &bench() { return m_bench; }
    VrkStandIn &device() { return m_bench.device(); }
    DialogAnswerer &answers() { return m_answers; }

    // The texts of the boxes shown since the last clear, as "title: text".
    QStringList boxes() const
    {
        QStringList texts;
        for (const DialogAnswerer::Message &message : m_answers.messages())
            texts << box(message.title, message.text);
        return texts;
    }

    bool changeAddress(int address)
    {
        return OperatorInput::type(m_bench.widget<QDoubleSpinBox>(QStringLiteral("spin_set_id_ustr")),
                                   double(address));
    }

    bool changeBaud(int id)
    {
        return OperatorInput::click(baudRadio(id));
    }

    QRadioButton *baudRadio(int id) const
    {
        return m_bench.widget<QRadioButton>(QStringLiteral("rd_set_bauderate_%1").arg(id + 1));
    }

    // A click on the radio's indicator as a window system delivers it: queued for the window,
    // then handed by the event loop to the widget under the pointer. False when it did not reach
    // the radio.
    bool queueClick(QRadioButton *radio)
    {
        if (!radio->isEnabled() || !radio->isVisible())
            return false;
        for (QWidget *parent = radio->parentWidget(); parent; parent = parent->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(parent))
                area->ensureWidgetVisible(radio);
        }
        QStyleOptionButton option;
        option.initFrom(radio);
        const QPoint indicator =
            radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio).center();
        QWidget *top = radio->window();
        const QPointF local = radio->mapTo(top, indicator);
        const QPointF global = radio->mapToGlobal(indicator);
        QSignalSpy clicked(radio, &QAbstractButton::clicked);
        using WindowSystem = QWindowSystemInterface;
        WindowSystem::handleMouseEvent<WindowSystem::AsynchronousDelivery>(
            top->windowHandle(), local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        WindowSystem::handleMouseEvent<WindowSystem::AsynchronousDelivery>(
            top->windowHandle(), local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
        return clicked.wait(10000) && clicked.count() == 1;
    }

    // Exports the form through "Файл" → "Экспорт конфигурации" into a new file at `path`.
    bool exportTo(const QString &path)
    {
        m_answers.clear();
        m_answers.expectMessageBox(QMessageBox::Ok);
        m_answers.expectFileDialog(path);
        m_bench.window().findChild<QAction *>(QStringLiteral("export_config"))->trigger();
        return m_answers.pendingAnswers() == 0 && m_answers.messages().size() == 2
               && m_answers.messages().last().text == QStringLiteral("Настройки конфигурации экспортированны");
    }

    // Imports a configuration file with these lines, answering the confirmation and the dialog.
    bool importLines(const QStringList &lines)
    {
        const QString path = m_bench.appDir().filePath(QStringLiteral("network.txt"));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return false;
        out.write("\n# addr (hex) = val (dec)\n" + lines.join(QLatin1Char('\n')).toUtf8() + "\n");
        out.close();
        return importFile(path);
    }

    // Imports the file at `path` through "Файл" → "Импорт конфигурации".
    bool importFile(const QString &path)
    {
        m_answers.clear();
        m_answers.expectMessageBox(QMessageBox::Ok);
        m_answers.expectFileDialog(path);
        m_bench.window().findChild<QAction *>(QStringLiteral("import_config"))->trigger();
        // The confirmation only: a refused value would add its own box.
        return m_answers.messages().size() == 1 && m_answers.pendingAnswers() == 0;
    }

    // Presses "Запись всех регистров" with the boxes and frames seen so far forgotten; returns
    // write-all's own last status text.
    QString writeAll()
    {
        m_answers.clear();
        m_bench.device().clearFrames();
        QSignalSpy status(m_bench.window().statusBar(), &QStatusBar::messageChanged);
        m_bench.click(QStringLiteral("btn_write_vrk"));
        return writeAllEnd(status);
    }

    // An ordinary write-all: every register sent, no box, and the registers read back.
    void writeAllAsUsual()
    {
        QCOMPARE(writeAll(), WriteDone);
        QCOMPARE(boxes(), QStringList());
        QCOMPARE(m_bench.writtenAddresses(), plantWrites + networkWrites);
        QCOMPARE(m_bench.statusText(), ReadDone);
    }

    QString linkAddress() const
    {
        return m_bench.widget<QSpinBox>(QStringLiteral("spin_address_device"))->text();
    }
    QString linkBaud() const { return m_bench.widget<QComboBox>(QStringLiteral("cmb_baud"))->currentText(); }
    bool linkOpen() const { return m_bench.widget(QStringLiteral("btn_disconn"))->isEnabled(); }

    QString storedSetting(const QString &key)
    {
        QSettings settings(m_bench.appDir().filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        return settings.value(key).toString();
    }

private:
    ConnectedWindow m_bench;
    DialogAnswerer m_answers;
};

} // namespace

class TestNetworkSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void networkRegisters_data();
    void networkRegisters();
    void unconfirmedNetworkRegisters_data();
    void unconfirmedNetworkRegisters();
    void writeNeedsReadAll_data();
    void writeNeedsReadAll();
    void baudRateKeptAsLink_data();
    void baudRateKeptAsLink();
    void writeNeedsReadAtLinkAddress();
    void addressJudgedWhenWriteAllRuns();
    void deviceRateApartFromTheLink_data();
    void deviceRateApartFromTheLink();
    void rateChosenThenReadAsAnotherCode();
    void ownValuesForgottenWhenTheLinkCloses();
    void ownValuesForgottenAtConnect();
    void groupsOpenBeforeAnyRead_data();
    void groupsOpenBeforeAnyRead();
    void outputLimitsAsTyped();
    void crossedOutputLimitsNotWritten();

private:
    void networkWriteRow(); // one row of networkRegisters or unconfirmedNetworkRegisters
};

void TestNetworkSettings::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    MainWindowProbe::silenceUnmatchedSlotWarning();
    QLoggingCategory::setFilterRules(QStringLiteral("vrk.exchange.debug=false\ndefault.debug=false"));
}

namespace {

void addNetworkColumns()
{
    QTest::addColumn<Way>("addressWay");
    QTest::addColumn<int>("address");
    QTest::addColumn<Way>("baudWay");
    QTest::addColumn<int>("baudId");            // of grp_bouderate: 0 1200 ... 3 9600
    QTest::addColumn<Behaviour>("answer");      // to the write of 0080 or 0081
    QTest::addColumn<QStringList>("network");   // of 0080 and 0081, what write-all sent
    QTest::addColumn<QString>("writeEnd");      // write-all's last status text
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("readBack");
    QTest::addColumn<int>("device0080");        // the regulator's registers after the write
    QTest::addColumn<int>("device0081");
    QTest::addColumn<QString>("linkAddress");   // the link write-all leaves for the next connect
    QTest::addColumn<QString>("linkBaud");
}

} // namespace

void TestNetworkSettings::networkRegisters_data()
{
    addNetworkColumns();

    const Way none = Way::Unchanged;
    const Way widgets = Way::Widgets;
    const Way imported = Way::Imported;
    const int linkBaudId = 3; // 9600
    const QStringList both = {"0080", "0081"};
    const Behaviour ok = Behaviour::normal();
    const QString notice = box("Уведомление", networkNotice);

    // Confirmed: the link follows the regulator, and the operator is told to reconnect.
    QTest::newRow("0080 = 5 through the widgets")
        << widgets << 5 << none << -1 << ok << QStringList{"0080"} << WriteDone << QStringList{notice}
        << false << 5 << 3 << "5" << startBaud;
    QTest::newRow("0080 = 100 through the widgets")
        << widgets << 100 << none << -1 << ok << QStringList{"0080"} << WriteDone << QStringList{notice}
        << false << 100 << 3 << "100" << startBaud;
    QTest::newRow("0080 = 127 through the widgets")
        << widgets << 127 << none << -1 << ok << QStringList{"0080"} << WriteDone << QStringList{notice}
        << false << 127 << 3 << "127" << startBaud;
    QTest::newRow("0081 = 2400 through the widgets")
        << none << 0 << widgets << 1 << ok << QStringList{"0081"} << WriteDone << QStringList{notice}
        << false << 1 << 1 << startAddress << "2400";

    // Imported: the file's value is compared with the link as the operator's change is.
    QTest::newRow("0080 = 5 imported")
        << imported << 5 << none << -1 << ok << QStringList{"0080"} << WriteDone << QStringList{notice}
        << false << 5 << 3 << "5" << startBaud;
    QTest::newRow("0080 = 127 imported")
        << imported << 127 << none << -1 << ok << QStringList{"0080"} << WriteDone << QStringList{notice}
        << false << 127 << 3 << "127" << startBaud;
    QTest::newRow("0081 = 2400 imported")
        << none << 0 << imported << 1 << ok << QStringList{"0081"} << WriteDone << QStringList{notice}
        << false << 1 << 1 << startAddress << "2400";
    // The link's own value is no change: both are written as usual, and the link stays.
    QTest::newRow("0080 imported as the link's")
        << imported << 1 << none << -1 << ok << both << WriteDone << QStringList{} << true << 1 << 3
        << startAddress << startBaud;
    QTest::newRow("0081 imported as the link's")
        << none << 0 << imported << linkBaudId << ok << both << WriteDone << QStringList{} << true << 1
        << linkBaudId << startAddress << startBaud;
    QTest::newRow("both imported as the link's")
        << imported << 1 << imported << linkBaudId << ok << both << WriteDone << QStringList{} << true
        << 1 << linkBaudId << startAddress << startBaud;

    // Both at once: the form takes one at a time, so the address box refuses the operator once a
    // baud-rate radio was changed.
    QTest::newRow("both through the widgets")
        << widgets << 5 << widgets << 1 << ok << QStringList{"0081"} << WriteDone << QStringList{notice}
        << false << 1 << 1 << startAddress << "2400";
    // An import gets past the form: neither is written.
    const QString bothChanged = box("Уведомление", bothChangedText);
    QTest::newRow("0081 through the widgets, then 0080 imported")
        << imported << 5 << widgets << 1 << ok << QStringList{} << WriteFailed << QStringList{bothChanged}
        << true << 1 << 3 << startAddress << startBaud;
    QTest::newRow("0080 through the widgets, then 0081 imported")
        << widgets << 5 << imported << 1 << ok << QStringList{} << WriteFailed << QStringList{bothChanged}
        << true << 1 << 3 << startAddress << startBaud;
    QTest::newRow("both imported")
        << imported << 5 << imported << 1 << ok << QStringList{} << WriteFailed << QStringList{bothChanged}
        << true << 1 << 3 << startAddress << startBaud;
    // One of the two at the link's value: the other is written alone, and the link follows it.
    QTest::newRow("0081 through the widgets, 0080 imported as the link's")
        << imported << 1 << widgets << 1 << ok << QStringList{"0081"} << WriteDone << QStringList{notice}
        << false << 1 << 1 << startAddress << "2400";
    QTest::newRow("0080 through the widgets, 0081 imported as the link's")
        << widgets << 5 << imported << linkBaudId << ok << QStringList{"0080"} << WriteDone
        << QStringList{notice} << false << 5 << 3 << "5" << startBaud;
    QTest::newRow("both imported, 0080 as the link's")
        << imported << 1 << imported << 1 << ok << QStringList{"0081"} << WriteDone << QStringList{notice}
        << false << 1 << 1 << startAddress << "2400";
    QTest::newRow("both imported, 0081 as the link's")
        << imported << 5 << imported << linkBaudId << ok << QStringList{"0080"} << WriteDone
        << QStringList{notice} << false << 5 << 3 << "5" << startBaud;
}

// An 0080 or 0081 that the regulator does not confirm: nothing of the link changes, and the
// registers are read back as usual.
void TestNetworkSettings::unconfirmedNetworkRegisters_data()
{
    addNetworkColumns();

    const Way none = Way::Unchanged;
    const Way widgets = Way::Widgets;
    const QString unconfirmed = QStringLiteral("Ошибка: Запись не подтверждена по адресам: ");
    const QString silentAt0080 =
        QStringLiteral("send: ") + Exchange::writeRequestText(startAddress, QStringLiteral("0080"), 5);

    QTest::newRow("0080 refused with an exception")
        << widgets << 5 << none << -1 << refused(Behaviour::exception(0x02)) << QStringList{"0080"}
        << WriteFailed << QStringList{unconfirmed + "0080"} << true << 1 << 3 << startAddress << startBaud;
    QTest::newRow("0080 with part of its echo")
        << widgets << 5 << none << -1 << refused(Behaviour::partial(5)) << QStringList{"0080"}
        << WriteFailed << QStringList{unconfirmed + "0080"} << true << 1 << 3 << startAddress << startBaud;
    QTest::newRow("0081 refused with an exception")
        << none << 0 << widgets << 1 << refused(Behaviour::exception(0x03)) << QStringList{"0081"}
        << WriteFailed << QStringList{unconfirmed + "0081"} << true << 1 << 3 << startAddress << startBaud;
    QTest::newRow("0081 echoed by another device")
        << none << 0 << widgets << 1 << refused(Behaviour::otherAddress()) << QStringList{"0081"}
        << WriteFailed << QStringList{unconfirmed + "0081"} << true << 1 << 3 << startAddress << startBaud;
    // No echo at all ends write-all there, before any change of the link and with no read-back.
    QTest::newRow("0080 without an echo")
        << widgets << 5 << none << -1 << refused(Behaviour::silence()) << QStringList{"0080"}
        << silentAt0080 << QStringList{box("Ошибка", noReplyText)} << false << 1 << 3 << startAddress
        << startBaud;
}

// The rows of both tables, in two functions so that each stays well inside a test function's
// time limit.
void TestNetworkSettings::networkRegisters()
{
    networkWriteRow();
}

void TestNetworkSettings::unconfirmedNetworkRegisters()
{
    networkWriteRow();
}

void TestNetworkSettings::networkWriteRow()
{
    QFETCH(Way, addressWay);
    QFETCH(int, address);
    QFETCH(Way, baudWay);
    QFETCH(int, baudId);
    QFETCH(Behaviour, answer);
    QFETCH(QStringList, network);
    QFETCH(QString, writeEnd);
    QFETCH(QStringList, boxes);
    QFETCH(bool, readBack);
    QFETCH(int, device0080);
    QFETCH(int, device0081);
    QFETCH(QString, linkAddress);
    QFETCH(QString, linkBaud);

    NetworkBench bench;
    QVERIFY(bench.start());
    QVERIFY(bench.bench().readAll());

    // The operator's own changes first, then one file with what is imported.
    if (baudWay == Way::Widgets)
        QVERIFY(bench.changeBaud(baudId));
    if (addressWay == Way::Widgets)
        QCOMPARE(bench.changeAddress(address), baudWay != Way::Widgets);
    QStringList imported;
    if (addressWay == Way::Imported)
        imported << QStringLiteral("0080 = %1").arg(address);
    if (baudWay == Way::Imported)
        imported << QStringLiteral("0081 = %1").arg(baudId);
    if (!imported.isEmpty())
        QVERIFY(bench.importLines(imported));

    // The regulator answers the writes before its address and baud rate as usual.
    for (int i = 0; i < plantWrites.size(); ++i)
        bench.device().queueBehaviour(Behaviour::normal());
    bench.device().queueBehaviour(answer);
    if (answer.silent)
        bench.bench().setReplyTimeout(1000);
    const QString end = bench.writeAll();

    // The other registers went out as usual, then what the change allows.
    QCOMPARE(bench.bench().writtenAddresses(), plantWrites + network);
    QCOMPARE(end, writeEnd);
    QCOMPARE(bench.boxes(), boxes);
    QCOMPARE(int(bench.device().registerValue(0x0080)), device0080);
    QCOMPARE(int(bench.device().registerValue(0x0081)), device0081);

    const bool follows = linkAddress != startAddress || linkBaud != startBaud;
    QCOMPARE(bench.linkOpen(), !follows);
    QCOMPARE(bench.linkAddress(), linkAddress);
    QCOMPARE(bench.linkBaud(), linkBaud);
    QCOMPARE(bench.storedSetting(QStringLiteral("DEVICE_ADDRESS/value")), linkAddress);
    QCOMPARE(bench.storedSetting(QStringLiteral("BAUDRATE/value")), linkBaud);
    QCOMPARE(bench.bench().framesWithFunction(0x03).size(), readBack ? readAllRequests : 0);
    if (readBack)
        QCOMPARE(bench.bench().statusText(), ReadDone);

    // As the operator was told: reconnect where the link was closed, then read the regulator.
    bench.answers().clear();
    if (follows)
        QVERIFY(bench.bench().connectLink(linkBaud));
    bench.device().clearFrames();
    QVERIFY(bench.bench().readAll());
    QCOMPARE(bench.boxes(), QStringList());
    const auto reads = bench.bench().framesWithFunction(0x03);
    QCOMPARE(reads.size(), readAllRequests);
    for (const VrkStandIn::Frame &frame : reads)
        QCOMPARE(int(quint8(frame.bytes.at(0))), linkAddress.toInt());
    QCOMPARE(bench.bench().widget<QDoubleSpinBox>(QStringLiteral("spin_set_id_ustr"))->value(),
             double(device0080));
    MainWindowProbe probe(bench.bench().window());
    QCOMPARE(probe.grp_bouderate()->checkedId(), device0081);
    QCOMPARE(bench.linkAddress(), linkAddress);
    QCOMPARE(bench.storedSetting(QStringLiteral("DEVICE_ADDRESS/value")), linkAddress);
    QCOMPARE(bench.storedSetting(QStringLiteral("BAUDRATE/value")), linkBaud);

    // The next start of the program offers the same link.
    MainWindow next;
    QCOMPARE(next.findChild<QSpinBox *>(QStringLiteral("spin_address_device"))->text(), linkAddress);
    QCOMPARE(next.findChild<QComboBox *>(QStringLiteral("cmb_baud"))->currentText(), linkBaud);
}

namespace {

// What comes before the write-all that must be refused.
enum class Before {
    Connect,             // the link just opened
    ReadAllThenReconnect, // a read-all, then the link closed and opened again
    SilentReadAll,       // a read-all that got no answer
    NetworkNotice,       // a new address written, the notice, and the operator reconnected
};

} // namespace

Q_DECLARE_METATYPE(Before)

void TestNetworkSettings::writeNeedsReadAll_data()
{
    QTest::addColumn<Before>("before");
    QTest::newRow("just connected") << Before::Connect;
    QTest::newRow("reconnected after a read-all") << Before::ReadAllThenReconnect;
    QTest::newRow("after a read-all without an answer") << Before::SilentReadAll;
    QTest::newRow("reconnected after the network notice") << Before::NetworkNotice;
}

void TestNetworkSettings::writeNeedsReadAll()
{
    QFETCH(Before, before);

    NetworkBench bench;
    QVERIFY(bench.start());
    ConnectedWindow &window = bench.bench();
    switch (before) {
    case Before::Connect:
        break;
    case Before::ReadAllThenReconnect:
        QVERIFY(window.readAll());
        window.disconnectLink();
        QVERIFY(window.connectLink(startBaud));
        break;
    case Before::SilentReadAll:
        bench.device().setDefaultBehaviour(Behaviour::silence());
        window.setReplyTimeout(1000);
        QVERIFY(!window.readAll());
        bench.device().clearBehaviours();
        break;
    case Before::NetworkNotice:
        QVERIFY(window.readAll());
        QVERIFY(bench.changeAddress(7));
        window.click(QStringLiteral("btn_write_vrk"));
        QCOMPARE(bench.boxes(), QStringList{box("Уведомление", networkNotice)});
        QCOMPARE(bench.device().deviceId(), quint8(7));
        QVERIFY(window.connectLink(startBaud));
        break;
    }

    QMap<quint16, quint16> registers;
    for (quint16 address : VrkStandIn::registerAddresses())
        registers.insert(address, bench.device().registerValue(address));
    const QString todaysLog = QStringLiteral("LOGS/%1/%1-WRITE.txt")
                                  .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    const QByteArray logBefore = window.fileContent(todaysLog);
    const QString statusBefore = window.statusText();
    bench.answers().clear();
    bench.device().clearFrames();

    window.click(QStringLiteral("btn_write_vrk"));

    // Refused: nothing sent, nothing logged, nothing of the link touched.
    QCOMPARE(bench.boxes(), QStringList{box("Ошибка", readFirstText)});
    QCOMPARE(bench.device().frameCount(), 0);
    for (auto it = registers.cbegin(); it != registers.cend(); ++it)
        QCOMPARE(bench.device().registerValue(it.key()), it.value());
    QCOMPARE(window.fileContent(todaysLog), logBefore);
    QCOMPARE(window.statusText(), statusBefore);
    QVERIFY(bench.linkOpen());

    // Once the regulator has been read on this link, write-all goes ahead.
    QVERIFY(window.readAll());
    bench.writeAllAsUsual();
}

// A write-all that left the link as it was, with a device baud rate chosen on the form: the
// read-back puts the device's own rate on the radios, and the next write-all is an ordinary one.
void TestNetworkSettings::baudRateKeptAsLink_data()
{
    QTest::addColumn<bool>("addressImported"); // 0080 = 5 imported after the radio: both changed
    QTest::addColumn<Behaviour>("answer");     // to the write of 0081, when it goes out

    QTest::newRow("0081 refused with an exception") << false << refused(Behaviour::exception(0x03));
    QTest::newRow("0081 with part of its echo") << false << refused(Behaviour::partial(5));
    QTest::newRow("both changed") << true << Behaviour::normal();
}

void TestNetworkSettings::baudRateKeptAsLink()
{
    QFETCH(bool, addressImported);
    QFETCH(Behaviour, answer);

    NetworkBench bench;
    QVERIFY(bench.start());
    ConnectedWindow &window = bench.bench();
    QVERIFY(window.readAll());
    QVERIFY(bench.changeBaud(1));
    if (addressImported) {
        QVERIFY(bench.importLines({QStringLiteral("0080 = 5")}));
    } else {
        for (int i = 0; i < plantWrites.size(); ++i)
            bench.device().queueBehaviour(Behaviour::normal());
        bench.device().queueBehaviour(answer);
    }
    window.click(QStringLiteral("btn_write_vrk"));
    QVERIFY(bench.linkOpen());
    QCOMPARE(window.statusText(), ReadDone);
    QCOMPARE(int(bench.device().registerValue(0x0081)), 3);
    MainWindowProbe probe(window.window());
    QCOMPARE(probe.grp_bouderate()->checkedId(), 3);
    // The device's rate is the link's: the address may be changed again.
    QVERIFY(window.widget(QStringLiteral("gr_set_id_rs_485"))->isEnabled());

    bench.writeAllAsUsual();
    if (QTest::currentTestFailed())
        return;
    const VrkStandIn::Frame baudWrite = window.framesWithFunction(0x06).constLast();
    QCOMPARE(int(quint8(baudWrite.bytes.at(5))), 3);
    QVERIFY(bench.linkOpen());
    QCOMPARE(bench.linkAddress(), startAddress);
    QCOMPARE(bench.linkBaud(), startBaud);
    QCOMPARE(bench.storedSetting(QStringLiteral("BAUDRATE/value")), startBaud);
}

// The link's address box stays open to the operator while connected: the form read from one
// device is never written to another without a read.
void TestNetworkSettings::writeNeedsReadAtLinkAddress()
{
    NetworkBench bench;
    QVERIFY(bench.start());
    ConnectedWindow &window = bench.bench();
    QVERIFY(window.readAll());
    auto *linkAddressBox = window.widget<QSpinBox>(QStringLiteral("spin_address_device"));
    QVERIFY(OperatorInput::type(linkAddressBox, 2));
    QCOMPARE(bench.linkAddress(), QStringLiteral("2"));
    bench.answers().clear();
    bench.device().clearFrames();
    const QString statusBefore = window.statusText();

    window.click(QStringLiteral("btn_write_vrk"));

    QCOMPARE(bench.boxes(), QStringList{box("Ошибка", readFirstText)});
    QVERIFY(!bench.device().waitForFrames(1, 300));
    QCOMPARE(window.statusText(), statusBefore);
    QVERIFY(bench.linkOpen());

    // Back at the address the form was read from, write-all goes ahead.
    QVERIFY(OperatorInput::type(linkAddressBox, 1));
    bench.writeAllAsUsual();
    if (QTest::currentTestFailed())
        return;
    for (const VrkStandIn::Frame &frame : window.framesWithFunction(0x06))
        QCOMPARE(int(quint8(frame.bytes.at(0))), 1);
}

// The link's address moved to the device's new one while it was chosen, then back: write-all
// judges the change against the link as it is when it runs.
void TestNetworkSettings::addressJudgedWhenWriteAllRuns()
{
    NetworkBench bench;
    QVERIFY(bench.start());
    ConnectedWindow &window = bench.bench();
    QVERIFY(window.readAll());
    auto *linkAddressBox = window.widget<QSpinBox>(QStringLiteral("spin_address_device"));
    QVERIFY(OperatorInput::type(linkAddressBox, 5));
    QVERIFY(bench.changeAddress(5));
    QVERIFY(OperatorInput::type(linkAddressBox, 1));
    // The baud rate may not change while the address does.
    QVERIFY(!window.widget(QStringLiteral("group_box_bauderate"))->isEnabled());

    QCOMPARE(bench.writeAll(), WriteDone);

    QCOMPARE(window.writtenAddresses(), plantWrites + QStringList{"0080"});
    QCOMPARE(bench.boxes(), QStringList{box("Уведомление", networkNotice)});
    QCOMPARE(bench.device().deviceId(), quint8(5));
    QCOMPARE(int(bench.device().registerValue(0x0081)), 3);
    QVERIFY(!bench.linkOpen());
    QCOMPARE(bench.linkAddress(), QStringLiteral("5"));
    QCOMPARE(bench.storedSetting(QStringLiteral("DEVICE_ADDRESS/value")), QStringLiteral("5"));

    // Reconnected as told, the regulator answers.
    QVERIFY(window.connectLink(startBaud));
    QVERIFY(window.readAll());
    QCOMPARE(window.widget<QDoubleSpinBox>(QStringLiteral("spin_set_id_ustr"))->value(), 5.0);
}

namespace {

// How the regulator's own baud rate is on the form when write-all runs.
enum class OwnRate {
    AsRead,       // as read-all put it there
    ClickedAgain, // the operator clicked its radio, the one already checked
    ItsOwnFile,   // the form exported, then that same file imported
};

} // namespace

Q_DECLARE_METATYPE(OwnRate)

// A regulator whose 0081 names another rate than the one it answers at (its factory 1200 while
// the link runs at 9600): its own rate on the form is no change of the network, whatever put it
// there.
void TestNetworkSettings::deviceRateApartFromTheLink_data()
{
    QTest::addColumn<OwnRate>("rate");
    QTest::addColumn<int>("address");         // typed into the device's address box; 0: none
    QTest::addColumn<QStringList>("network"); // of 0080 and 0081, what write-all sent
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("linkAddress"); // the link write-all leaves for the next connect

    QTest::newRow("nothing changed") << OwnRate::AsRead << 0 << networkWrites << QStringList{}
                                     << startAddress;
    QTest::newRow("address changed to 7") << OwnRate::AsRead << 7 << QStringList{"0080"}
                                          << QStringList{box("Уведомление", networkNotice)} << "7";
    QTest::newRow("its checked radio clicked again")
        << OwnRate::ClickedAgain << 0 << networkWrites << QStringList{} << startAddress;
    QTest::newRow("its own file exported and imported")
        << OwnRate::ItsOwnFile << 0 << networkWrites << QStringList{} << startAddress;
}

void TestNetworkSettings::deviceRateApartFromTheLink()
{
    QFETCH(OwnRate, rate);
    QFETCH(int, address);
    QFETCH(QStringList, network);
    QFETCH(QStringList, boxes);
    QFETCH(QString, linkAddress);

    NetworkBench bench;
    QVERIFY(bench.start());
    ConnectedWindow &window = bench.bench();
    bench.device().setRegister(0x0081, 0);
    QVERIFY(window.readAll());
    if (rate == OwnRate::ClickedAgain) {
        QVERIFY(bench.baudRadio(0)->isChecked());
        QVERIFY(bench.queueClick(bench.baudRadio(0)));
    } else if (rate == OwnRate::ItsOwnFile) {
        const QString path = window.appDir().filePath(QStringLiteral("own.txt"));
        QVERIFY(bench.exportTo(path));
        QVERIFY(window.fileContent(QStringLiteral("own.txt")).contains("0081 = 0"));
        QVERIFY(bench.importFile(path));
    }
    MainWindowProbe probe(window.window());
    QCOMPARE(probe.grp_bouderate()->checkedId(), 0);
    QVERIFY(window.widget(QStringLiteral("group_box_bauderate"))->isEnabled());
    QVERIFY(window.widget(QStringLiteral("gr_set_id_rs_485"))->isEnabled());
    if (address != 0)
        QVERIFY(bench.changeAddress(address));
    const QByteArray settingsBefore = window.fileContent(QStringLiteral("settings.ini"));

    QCOMPARE(bench.writeAll(), WriteDone);

    QCOMPARE(window.writtenAddresses(), plantWrites + network);
    QCOMPARE(bench.boxes(), boxes);
    QCOMPARE(int(bench.device().registerValue(0x0080)), linkAddress.toInt());
    QCOMPARE(int(bench.device().registerValue(0x0081)), 0);
    if (network.contains(QStringLiteral("0081")))
        QCOMPARE(int(quint8(window.framesWithFunction(0x06).constLast().bytes.at(5))), 0);
    const bool follows = linkAddress != startAddress;
    QCOMPARE(bench.linkOpen(), !follows);
    QCOMPARE(bench.linkAddress(), linkAddress);
    QCOMPARE(bench.linkBaud(), startBaud);
    if (follows) {
        QCOMPARE(bench.storedSetting(QStringLiteral("DEVICE_ADDRESS/value")), linkAddress);
        QCOMPARE(bench.storedSetting(QStringLiteral("BAUDRATE/value")), startBaud);
    } else {
        QCOMPARE(window.fileContent(QStringLiteral("settings.ini")), settingsBefore);
        QCOMPARE(window.statusText(), ReadDone);
    }

    // The next connect, as the operator was told, finds the regulator with its rate unchanged.
    bench.answers().clear();
    if (follows)
        QVERIFY(window.connectLink(startBaud));
    QVERIFY(window.readAll());
    QCOMPARE(bench.boxes(), QStringList());
    QCOMPARE(window.widget<QDoubleSpinBox>(QStringLiteral("spin_set_id_ustr"))->value(),
             double(linkAddress.toInt()));
    QCOMPARE(probe.grp_bouderate()->checkedId(), 0);
}

// A rate chosen on the form, then a read-all while the regulator holds a code that no radio has
// (4): the radios keep the chosen 2400, which is not the regulator's own, so write-all changes the
// regulator's rate and the link follows it.
void TestNetworkSettings::rateChosenThenReadAsAnotherCode()
{
    NetworkBench bench;
    QVERIFY(bench.start());
    ConnectedWindow &window = bench.bench();
    QVERIFY(window.readAll());
    QVERIFY(bench.changeBaud(1));
    bench.device().setRegister(0x0081, 4);
    QVERIFY(window.readAll());
    MainWindowProbe probe(window.window());
    QCOMPARE(probe.grp_bouderate()->checkedId(), 1);
    // 2400 against the regulator's own code and the link's 9600: the address waits.
    QVERIFY(!window.widget(QStringLiteral("gr_set_id_rs_485"))->isEnabled());

    QCOMPARE(bench.writeAll(), WriteDone);

    QCOMPARE(window.writtenAddresses(), plantWrites + QStringList{"0081"});
    QCOMPARE(bench.boxes(), QStringList{box("Уведомление", networkNotice)});
    QCOMPARE(int(bench.device().registerValue(0x0081)), 1);
    QVERIFY(!bench.linkOpen());
    QCOMPARE(bench.linkAddress(), startAddress);
    QCOMPARE(bench.linkBaud(), QStringLiteral("2400"));
    QCOMPARE(bench.storedSetting(QStringLiteral("BAUDRATE/value")), QStringLiteral("2400"));

    // Reconnected as told, the regulator answers at its new rate.
    QVERIFY(window.connectLink(QStringLiteral("2400")));
    QVERIFY(window.readAll());
    QCOMPARE(probe.grp_bouderate()->checkedId(), 1);
    QVERIFY(window.widget(QStringLiteral("gr_set_id_rs_485"))->isEnabled());
}

// The regulator's own address and rate are forgotten when the link closes: nothing on the form is
// a change then, nor after the next connect before a read; the next read makes them the measure
// again.
void TestNetworkSettings::ownValuesForgottenWhenTheLinkCloses()
{
    NetworkBench bench;
    QVERIFY(bench.start());
    ConnectedWindow &window = bench.bench();
    MainWindowProbe probe(window.window());
    QVERIFY(window.readAll());
    QVERIFY(bench.changeBaud(1));
    QCOMPARE(probe.bouderate_changed(), 1);

    window.disconnectLink();

    QCOMPARE(probe.bouderate_changed(), 0);
    QCOMPARE(probe.id_ustr_changed(), 0);
    // Both groups open again by themselves, for the next link.
    for (const char *name : {"group_box_bauderate", "gr_set_id_rs_485"})
        QVERIFY2(!window.widget(QString::fromLatin1(name))->testAttribute(Qt::WA_ForceDisabled), name);

    QVERIFY(window.connectLink(startBaud));
    QCOMPARE(probe.grp_bouderate()->checkedId(), 1);
    QVERIFY(window.widget(QStringLiteral("gr_set_id_rs_485"))->isEnabled());
    QVERIFY(bench.changeAddress(7));
    QVERIFY(window.widget(QStringLiteral("group_box_bauderate"))->isEnabled());
    QCOMPARE(probe.id_ustr_changed(), 0);
    QCOMPARE(probe.bouderate_changed(), 0);

    QVERIFY(window.readAll());
    QCOMPARE(probe.grp_bouderate()->checkedId(), 3);
    QVERIFY(bench.changeBaud(1));
    QCOMPARE(probe.bouderate_changed(), 1);
    QVERIFY(!window.widget(QStringLiteral("gr_set_id_rs_485"))->isEnabled());
}

// The RS-485 power control hands the port to its worker and, when unticked, connects again
// without closing the link first: that connect forgets the regulator's own values too, so a rate
// chosen before the next read is no change.
void TestNetworkSettings::ownValuesForgottenAtConnect()
{
    NetworkBench bench;
    QVERIFY(bench.start());
    ConnectedWindow &window = bench.bench();
    MainWindowProbe probe(window.window());
    bench.device().setRegisters({{0x0010, 5}, {0x0060, 375}, {0x0062, 0}, {0x0063, 1000}});
    QVERIFY(window.readAll());
    auto *modeSwitch = window.widget<QCheckBox>(QStringLiteral("chek_mosh_rs_485"));
    QVERIFY(modeSwitch->isEnabled());
    window.click(QStringLiteral("chek_mosh_rs_485"));
    QVERIFY(modeSwitch->isChecked());
    window.click(QStringLiteral("chek_mosh_rs_485"));
    QVERIFY(!modeSwitch->isChecked());
    QVERIFY(probe.serial()->isOpen());

    QVERIFY(bench.changeBaud(1));
    QCOMPARE(probe.bouderate_changed(), 0);
    QVERIFY(window.widget(QStringLiteral("gr_set_id_rs_485"))->isEnabled());
}

namespace {

// How the link's device address comes to be 5 before anything was read at it.
enum class LinkAt5 {
    FromLastRun,     // settings.ini of the last run, restored at start
    TypedWhileOpen,  // the operator typed it into the link's address box while connected
    TypedThenReconnected,
};

} // namespace

Q_DECLARE_METATYPE(LinkAt5)

void TestNetworkSettings::groupsOpenBeforeAnyRead_data()
{
    QTest::addColumn<LinkAt5>("how");
    QTest::newRow("restored from the last run") << LinkAt5::FromLastRun;
    QTest::newRow("typed while connected") << LinkAt5::TypedWhileOpen;
    QTest::newRow("typed, then reconnected") << LinkAt5::TypedThenReconnected;
}

// Nothing on the form is the operator's yet: the device's address and baud rate may each be
// chosen, and the regulator at 5 is read and written as usual.
void TestNetworkSettings::groupsOpenBeforeAnyRead()
{
    QFETCH(LinkAt5, how);

    ConnectedWindow window(5);
    window.device().setRegisters(plant);
    window.device().setRegister(0x0080, 5);
    window.device().setRegister(0x0081, 0);
    if (how == LinkAt5::FromLastRun) {
        StoredLink last;
        last.baudText = startBaud;
        last.baudIndex = 3;
        last.parityText = QStringLiteral("no");
        last.deviceAddress = QStringLiteral("5");
        last.timeout = QStringLiteral("5000");
        storeLinkSettings(last);
    }
    QVERIFY(window.start(startBaud));
    window.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.window()));
    auto *linkAddressBox = window.widget<QSpinBox>(QStringLiteral("spin_address_device"));
    if (how != LinkAt5::FromLastRun)
        QVERIFY(OperatorInput::type(linkAddressBox, 5));
    if (how == LinkAt5::TypedThenReconnected) {
        window.disconnectLink();
        QVERIFY(window.connectLink(startBaud));
    }
    QCOMPARE(linkAddressBox->text(), QStringLiteral("5"));

    QVERIFY(window.widget(QStringLiteral("group_box_bauderate"))->isEnabled());
    QVERIFY(window.widget(QStringLiteral("gr_set_id_rs_485"))->isEnabled());

    QVERIFY(window.readAll());
    QVERIFY(window.widget(QStringLiteral("group_box_bauderate"))->isEnabled());
    QVERIFY(window.widget(QStringLiteral("gr_set_id_rs_485"))->isEnabled());
    DialogAnswerer answers;
    window.device().clearFrames();
    window.click(QStringLiteral("btn_write_vrk"));
    QCOMPARE(answers.messages().size(), 0);
    QCOMPARE(window.writtenAddresses(), plantWrites + networkWrites);
    QCOMPARE(int(window.device().registerValue(0x0080)), 5);
    QCOMPARE(int(window.device().registerValue(0x0081)), 0);
    QVERIFY(window.widget(QStringLiteral("btn_disconn"))->isEnabled());
    QCOMPARE(window.statusText(), ReadDone);
}

// The operator types a maximum, then a minimum above it: the minimum stays at the maximum, its
// slider with it, and the regulator never holds a minimum above its maximum.
void TestNetworkSettings::outputLimitsAsTyped()
{
    NetworkBench bench;
    QVERIFY(bench.start());
    ConnectedWindow &window = bench.bench();
    bench.device().setRegister(0x0063, 1000);
    QVERIFY(window.readAll());
    auto *minBox = window.widget<QDoubleSpinBox>(QStringLiteral("spin_parametr_out_min"));
    auto *maxBox = window.widget<QDoubleSpinBox>(QStringLiteral("spin_parametr_out_max"));
    QCOMPARE(maxBox->value(), 100.0);
    OperatorInput::type(maxBox, 90.0);
    OperatorInput::type(minBox, 93.0);

    QCOMPARE(maxBox->value(), 90.0);
    QVERIFY2(minBox->value() <= 90.0, qPrintable(QString::number(minBox->value())));
    QCOMPARE(window.widget<QSlider>(QStringLiteral("slider_parametr_out_max"))->value(), 900);
    QCOMPARE(window.widget<QSlider>(QStringLiteral("slider_parametr_out_min"))->value(),
             qRound(minBox->value() * 10));
    const int minimum = qRound(minBox->value() * 10);

    bench.writeAllAsUsual();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(int(bench.device().registerValue(0x0062)), minimum);
    QCOMPARE(int(bench.device().registerValue(0x0063)), 900);
    QCOMPARE(minBox->value(), minimum / 10.0);
    QCOMPARE(maxBox->value(), 90.0);
}

// Limits that cross on the form (set past the coupling) are not written at all.
void TestNetworkSettings::crossedOutputLimitsNotWritten()
{
    NetworkBench bench;
    QVERIFY(bench.start());
    ConnectedWindow &window = bench.bench();
    QVERIFY(window.readAll());
    auto *minBox = window.widget<QDoubleSpinBox>(QStringLiteral("spin_parametr_out_min"));
    const quint16 deviceMinimum = bench.device().registerValue(0x0062);
    {
        const QSignalBlocker quiet(minBox);
        minBox->setMaximum(100.0);
        minBox->setValue(95.0);
    }
    bench.answers().clear();
    bench.device().clearFrames();
    const QString statusBefore = window.statusText();

    window.click(QStringLiteral("btn_write_vrk"));

    QCOMPARE(bench.boxes(), QStringList{box("Ошибка", "Минимальная мощность выше максимальной. Запись не выполнена")});
    QVERIFY(!bench.device().waitForFrames(1, 300));
    QCOMPARE(window.statusText(), statusBefore);
    QCOMPARE(bench.device().registerValue(0x0062), deviceMinimum);
}

QTEST_MAIN(TestNetworkSettings)
#include "tst_networksettings.moc"
