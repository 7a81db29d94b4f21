// Read-all against the regulator stand-in: the form, the read log, settings.ini, the status
// texts, and a device that stays silent or answers only in part.
#include "connectedwindow.h"
#include "daylogs/daylog.h"
#include "devicefacts.h"
#include "dialoganswerer.h"
#include "exchange/crc16.h"
#include "exchange/pacing.h"
#include "exchange/request.h"
#include "mainwindow/mainwindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLoggingCategory>
#include <QSerialPort>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QtTest>

#include <atomic>

using Behaviour = VrkStandIn::Behaviour;
using Expectations = ConnectedWindow::Expectations;

Q_DECLARE_METATYPE(VrkStandIn::Behaviour)
Q_DECLARE_METATYPE(VrkStandIn::Traffic)

namespace {

const QDateTime firstDay(QDate(2021, 3, 5), QTime(14, 3, 9));
const QString firstDayLog = QStringLiteral("LOGS/05.03.2021/05.03.2021-READ.txt");

const char noReplyText[] = "Ответ не получен от устройства. Проверьте параметры BAUDRATE и DEVICE EDDRESS";

QByteArray header(const QTime &time)
{
    const QByteArray hashes(41, '#');
    return "\n\n" + hashes + "\n" + QStringLiteral("Время =>").toUtf8()
           + time.toString(QStringLiteral("HH:mm:ss")).toUtf8() + "\n" + hashes + "\n\n";
}

QString hex4(quint16 v)
{
    return QString::number(v, 16).rightJustified(4, QLatin1Char('0')).toUpper();
}

QString readReply(quint8 id, quint16 value)
{
    QByteArray bytes;
    bytes.append(char(id)).append(char(0x03)).append(char(0x02));
    bytes.append(char(value >> 8)).append(char(value & 0xFF));
    const quint16 crc = Exchange::crc16Modbus(bytes);
    bytes.append(char(crc & 0xFF)).append(char(crc >> 8));
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QByteArray requestLine(quint8 id, const QString &address)
{
    return (QStringLiteral(">>>> ")
            + Exchange::readRequestText(QString::number(id), address).toUpper()
            + QStringLiteral(" - чтение адреса 0x") + address + QStringLiteral("\n"))
        .toUtf8();
}

QByteArray logged(quint8 id, const QString &address, quint16 value)
{
    return requestLine(id, address)
           + (QStringLiteral("<<<< ") + readReply(id, value) + QStringLiteral("   - значение 0x")
              + hex4(value) + QStringLiteral(" (") + QString::number(value) + QStringLiteral(")\n\n"))
                 .toUtf8();
}

// The registers from 0010 in device order, and which of them a read-all logs for a device with
// an analogue input 1 and no role for input 2: everything but the input-2 levels and the setpoint.
const QStringList readAddresses = DeviceFacts::readAllAddresses();

QByteArray expectedBlock(const VrkStandIn &device, const QTime &time)
{
    const QStringList unlogged = {"0021", "0022", "0023", "0024", "0060"};
    QByteArray block = header(time);
    for (const QString &address : readAddresses) {
        if (!unlogged.contains(address))
            block += logged(device.deviceId(), address, device.registerValue(address.toUShort(nullptr, 16)));
    }
    return block;
}

// What a register adds to the read log: its request line, then at most one line of what came.
// Returns what breaks that rule in a block (after its header), empty when nothing does.
QString moreThanTwoLinesPerRegister(const QByteArray &block, int *requests)
{
    *requests = 0;
    QString previous;
    for (const QString &line : QString::fromUtf8(block).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QStringLiteral("Время")))
            continue;
        if (line.startsWith(QStringLiteral(">>>> ")))
            ++*requests;
        else if (!line.startsWith(QStringLiteral("<<<< ")) || !previous.startsWith(QStringLiteral(">>>> ")))
            return QStringLiteral("line without its own request line: ") + line.left(80);
        previous = line;
    }
    return QString();
}

bool groupGlavEnabled(ConnectedWindow &bench)
{
    return bench.widget(QStringLiteral("group_glav"))->isEnabled();
}

} // namespace

class TestReadAll : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void wholeFormFromKnownBank();
    void logBlockByteForByte();
    void requestsAndLogCarryTheDeviceAddress();
    void settingsIniHoldsTheLinkUsed();
    void statusTexts();
    void silentDevice();
    void partialReplyThenSilence_data();
    void partialReplyThenSilence();
    void twoRunsADayAppendToOneFile();
    void newDayNewFolderAndFile();
    void readSlotDecodesOnlyACheckedReply();
    void busyLine_data();
    void busyLine();
    void heldBackRequestHasNoRequestLine();
    void reconnectEndsTheHold_data();
    void reconnectEndsTheHold();
};

void TestReadAll::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    QLoggingCategory::setFilterRules(QStringLiteral("vrk.exchange.debug=false\ndefault.debug=false"));
}

void TestReadAll::cleanup()
{
    setLogClock({});
}

void TestReadAll::wholeFormFromKnownBank()
{
    ConnectedWindow bench;
    QVERIFY(bench.start());
    VrkStandIn &device = bench.device();
    const QMap<quint16, quint16> bank = {
        {0x0010, 1},   {0x0011, 204}, {0x0012, 102},  {0x0013, 409}, {0x0014, 1},
        {0x0020, 1},   {0x0021, 255}, {0x0022, 153},  {0x0023, 460}, {0x0024, 0},
        {0x0030, 4},   {0x0040, 1},   {0x0041, 123},  {0x0042, 77},  {0x0050, 200},
        {0x0051, 30},  {0x0052, 45},  {0x0053, 33},   {0x0060, 555}, {0x0061, 876},
        {0x0062, 150}, {0x0063, 850}, {0x0070, 2},    {0x0080, 1},   {0x0081, 2},
        {0x0100, 1},   {0x0101, 0},   {0x0102, 1},    {0x0103, 0},   {0x0104, 1},
        {0x0110, 0},   {0x0111, 1},   {0x0200, 4321}};
    for (auto it = bank.cbegin(); it != bank.cend(); ++it)
        device.setRegister(it.key(), it.value());

    QVERIFY(bench.readAll());
    const Expectations expected = {
        {"rd_vhod_1.checked", true},
        {"line_tek_zn_acp_vhod1.text", QStringLiteral("204")},
        {"lcd_tek.text", QStringLiteral("2.0")},
        {"lbl_lcd_vhod1.text", QStringLiteral("В")},
        {"spin_vhod1_min.value", 1.0},
        {"slider_vhod1_min.value", 10},
        {"spin_vhod1_max.value", 4.0},
        {"slider_vhod1_max.value", 40},
        {"chk_invers.checked", true},
        {"rd_vhod2_2.checked", true},
        {"line_tek_zn_acp_vhod2.text", QStringLiteral("255")},
        {"lcd_tek_vhod2.text", QStringLiteral("2.5")},
        {"spin_vhod2_min.value", 1.5},
        {"slider_vhod2_min.value", 15},
        {"spin_vhod2_max.value", 4.5},
        {"slider_vhod2_max.value", 45},
        {"chk_invers_vhod2.checked", false},
        {"rd_set_vrk_5.checked", true},
        {"gr_box_set_vrk_perehod.enabled", true},
        {"gr_box_set_vrk_periody.enabled", true},
        {"gr_box_set_vrk_nar.enabled", false},
        {"rd_set_vrk_lin_2.checked", true},
        {"spin_set_vrk_nar.value", 12.3},
        {"slider_set_vrk_nar.value", 123},
        {"spin_set_vrk_spad.value", 7.7},
        {"slider_set_vrk_spad.value", 77},
        {"spin_set_vrk_periody.value", 200.0},
        {"slider_set_vrk_periody.value", 200},
        {"spin_set_vrk_razgon.value", 30.0},
        {"slider_set_vrk_razgon.value", 300},
        {"spin_set_vrk_razgon.maximum", 100.0},
        {"spin_set_vrk_perehod.value", 45.0},
        {"slider_set_vrk_perhod.value", 45},
        {"spin_set_vrk_kommut.value", 33.0},
        {"slider_set_vrk_kommut.value", 33},
        {"spin_rs_485.value", 0.0}, // input 1 is analogue: the setpoint is not in use
        {"lcd_tek_parametr_out.text", QStringLiteral("88")},
        {"gr_box_parametr_out_min.enabled", false}, // input 2 drives the limits
        {"gr_box_parametr_out_max.enabled", false},
        {"rd_set_rele_3.checked", true},
        {"spin_set_id_ustr.value", 1.0},
        {"slider_set_id_ustr.value", 1},
        {"rd_set_bauderate_3.checked", true},
        {"lbl_errors_any.pixmap", QStringLiteral("pixmap::/images/errors.png")},
        {"lbl_errors_chastot.pixmap", QStringLiteral("pixmap::/images/on.png")},
        {"lbl_errors_otsut_signal.pixmap", QStringLiteral("pixmap::/images/errors.png")},
        {"lbl_errors_peregrev.pixmap", QStringLiteral("pixmap::/images/on.png")},
        {"lbl_errors_nizkoe_napryz.pixmap", QStringLiteral("pixmap::/images/errors.png")},
        {"lbl_errors_1_vhod_zamknut.pixmap", QStringLiteral("pixmap::/images/off.png")},
        {"lbl_errors_1_rele_on.pixmap", QStringLiteral("pixmap::/images/ready.png")},
        {"group_glav.enabled", true},
    };
    const QString differences = bench.mismatches(expected);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));

    // One request per register 0010 ... 0111; the command register is never read.
    QCOMPARE(device.frameCount(), readAddresses.size());
    const auto frames = device.frames();
    for (int i = 0; i < frames.size(); ++i)
        QCOMPARE(QString::fromLatin1(frames.at(i).bytes.mid(2, 2).toHex()), readAddresses.at(i));
}

void TestReadAll::logBlockByteForByte()
{
    setLogClock([] { return firstDay; });
    ConnectedWindow bench;
    QVERIFY(bench.start());
    bench.device().setRegister(0x0010, 3); // 4-20 mA, input 2 without role (the stand-in's default)
    bench.device().setRegister(0x0060, 375);
    QVERIFY(bench.readAll());

    const QByteArray log = bench.fileContent(firstDayLog);
    QCOMPARE(log, expectedBlock(bench.device(), firstDay.time()));
    // The example of the request and reply lines of register 0010 for device 1, value 3.
    QVERIFY(log.contains(QStringLiteral(">>>> 01030010000185CF - чтение адреса 0x0010\n"
                                        "<<<< 0103020003F845   - значение 0x0003 (3)\n\n")
                             .toUtf8()));
    QVERIFY(!log.contains("0x0060"));
    QVERIFY(!log.contains("\r"));
}

void TestReadAll::requestsAndLogCarryTheDeviceAddress()
{
    setLogClock([] { return firstDay; });
    ConnectedWindow bench(10);
    QVERIFY(bench.start());
    bench.widget<QSpinBox>(QStringLiteral("spin_address_device"))->setValue(10);
    QSignalSpy status(bench.window().statusBar(), &QStatusBar::messageChanged);
    QVERIFY(bench.readAll());

    const QString firstRequest = Exchange::readRequestText(QStringLiteral("10"), QStringLiteral("0010"));
    QVERIFY(firstRequest.startsWith(QStringLiteral("0a03")));
    QVERIFY(status.contains({QStringLiteral("send: ") + firstRequest}));
    QVERIFY(bench.fileContent(firstDayLog).contains(">>>> " + firstRequest.toUpper().toLatin1()));
    QCOMPARE(bench.fileContent(firstDayLog), expectedBlock(bench.device(), firstDay.time()));
}

void TestReadAll::settingsIniHoldsTheLinkUsed()
{
    ConnectedWindow bench;
    {
        QSettings stale(bench.appDir().filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        stale.setValue(QStringLiteral("OTHER/key"), 7);
        stale.setValue(QStringLiteral("TIMEOUT/value"), QStringLiteral("9000"));
    }
    QVERIFY(bench.start(QStringLiteral("57600")));
    bench.setReplyTimeout(3000);
    QVERIFY(bench.readAll());

    QSettings settings(bench.appDir().filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    QStringList keys = settings.allKeys();
    keys.sort();
    QCOMPARE(keys, QStringList({"BAUDRATE/id", "BAUDRATE/value", "DEVICE_ADDRESS/value",
                                "PARITY/id", "PARITY/value", "TIMEOUT/value"}));
    QCOMPARE(settings.value("BAUDRATE/value").toString(), QString("57600"));
    QCOMPARE(settings.value("BAUDRATE/id").toString(), QString("5"));
    QCOMPARE(settings.value("PARITY/value").toString(), QString("no"));
    QCOMPARE(settings.value("PARITY/id").toString(), QString("1"));
    QCOMPARE(settings.value("DEVICE_ADDRESS/value").toString(), QString("1")); // value 0 shows "1"
    QCOMPARE(settings.value("TIMEOUT/value").toString(), QString("3000"));
}

void TestReadAll::statusTexts()
{
    ConnectedWindow bench;
    QVERIFY(bench.start());
    QSignalSpy status(bench.window().statusBar(), &QStatusBar::messageChanged);
    QVERIFY(bench.readAll());

    QStringList texts;
    for (const QList<QVariant> &signal : status)
        texts << signal.first().toString();
    QStringList expected = {QStringLiteral("Осуществляется считывание данных с VRK. Ожидайте....")};
    for (const QString &address : readAddresses) {
        const quint16 value = bench.device().registerValue(address.toUShort(nullptr, 16));
        expected << QStringLiteral("send: ") + Exchange::readRequestText(QStringLiteral("1"), address)
                 << QStringLiteral("response: ") + readReply(1, value);
    }
    expected << QStringLiteral("Загрузка зевершена");
    QCOMPARE(texts, expected);
}

void TestReadAll::silentDevice()
{
    setLogClock([] { return firstDay; });
    ConnectedWindow bench;
    QVERIFY(bench.start());
    bench.setReplyTimeout(1000);
    bench.device().setDefaultBehaviour(Behaviour::silence());
    DialogAnswerer answers;
    answers.expectMessageBox(QMessageBox::Ok);

    bench.click(QStringLiteral("btn_read_vrk"));

    QCOMPARE(answers.messages().size(), 1);
    QCOMPARE(answers.messages().first().title, QStringLiteral("Ошибка"));
    QCOMPARE(answers.messages().first().text, QString::fromUtf8(noReplyText));
    QCOMPARE(bench.fileContent(firstDayLog), header(firstDay.time()));
    QVERIFY(!groupGlavEnabled(bench));
    QCOMPARE(bench.device().frameCount(), 1);
    QVERIFY(QFile::exists(bench.appDir().filePath(QStringLiteral("settings.ini"))));
}

void TestReadAll::partialReplyThenSilence_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<QString>("answered");     // what the stand-in sent; empty: not compared
    QTest::addColumn<QString>("received");     // what the time-out line shows; empty: all it sent
    QTest::addColumn<QString>("control");      // "objectName.property" that keeps its value
    QTest::addColumn<QVariant>("kept");

    // The stand-in's defaults put input 1 at 0-10 V. A first read shows 0011 = 256, 0012 = 1.2 V
    // and 0013 = 7.5 V; the second read, with 0011 = 300, 0012 = 2.0 V and 0013 = 9.8 V, goes wrong
    // at the register of the row.
    QTest::newRow("four bytes of 0011") << "0011" << Behaviour::partial(4) << "01030201" << "01030201"
                                        << "line_tek_zn_acp_vhod1.text" << QVariant(QString("256"));
    // The first wait (1 s) runs out after four bytes; two more come half a wait later and then
    // nothing: the line names the first part.
    Behaviour twoBursts = Behaviour::split(4, 1500);
    twoBursts.truncateTo = 6;
    QTest::newRow("four bytes of 0011, two more 1.5 waits later")
        << "0011" << twoBursts << readReply(1, 300).left(12) << "01030201"
        << "line_tek_zn_acp_vhod1.text" << QVariant(QString("256"));
    QTest::newRow("bad CRC at 0012") << "0012" << Behaviour::corruptedCrc() << QString() << QString()
                                     << "spin_vhod1_min.value" << QVariant(1.2);
    QTest::newRow("other device answers 0013") << "0013" << Behaviour::otherAddress() << QString()
                                               << QString() << "spin_vhod1_max.value" << QVariant(7.5);
    QTest::newRow("exception at 0010") << "0010" << Behaviour::exception(0x02) << QString() << QString()
                                       << "rd_vhod_2.checked" << QVariant(false);
}

void TestReadAll::partialReplyThenSilence()
{
    QFETCH(QString, address);
    QFETCH(Behaviour, behaviour);
    QFETCH(QString, answered);
    QFETCH(QString, received);
    QFETCH(QString, control);
    QFETCH(QVariant, kept);

    setLogClock([] { return firstDay; });
    ConnectedWindow bench;
    QVERIFY(bench.start());
    VrkStandIn &device = bench.device();

    // A value on the control that the device's reply must not replace.
    const QString objectName = control.section(QLatin1Char('.'), 0, 0);
    const QByteArray property = control.section(QLatin1Char('.'), 1).toLatin1();
    if (address != QLatin1String("0010")) {
        device.setRegister(0x0012, 61);  // 1.2 V
        device.setRegister(0x0013, 383); // 7.5 V
        QVERIFY(bench.readAll());
        QCOMPARE(bench.widget(objectName)->property(property.constData()), kept);
        device.setRegister(0x0011, 300);
        device.setRegister(0x0012, 102);
        device.setRegister(0x0013, 500);
        device.clearFrames();
        QFile::remove(bench.appDir().filePath(firstDayLog));
    }

    const quint16 reg = address.toUShort(nullptr, 16);
    device.setRegisterBehaviour(reg, behaviour);
    bench.setReplyTimeout(1000);
    DialogAnswerer answers;
    answers.expectMessageBox(QMessageBox::Ok);
    bench.click(QStringLiteral("btn_read_vrk"));

    // The further wait ran out: the no-reply box, and the run ended at this register.
    QCOMPARE(answers.messages().size(), 1);
    QCOMPARE(answers.messages().first().text, QString::fromUtf8(noReplyText));
    QCOMPARE(device.frameCount(), readAddresses.indexOf(address) + 1);
    QVERIFY(!groupGlavEnabled(bench));
    QCOMPARE(bench.widget(objectName)->property(property.constData()), kept);

    // The log: the registers before it, then its request line and the time-out line with what
    // came, and nothing after.
    const VrkStandIn::Frame last = device.frames().last();
    const QString came = QString::fromLatin1(last.answer.toHex().toUpper());
    if (!answered.isEmpty())
        QCOMPARE(came, answered);
    QByteArray expected = header(firstDay.time());
    for (const QString &before : readAddresses.mid(0, readAddresses.indexOf(address)))
        expected += logged(1, before, device.registerValue(before.toUShort(nullptr, 16)));
    expected += requestLine(1, address);
    expected += (QStringLiteral("<<<<  Timeout по адресу ") + (received.isEmpty() ? came : received)
                 + QStringLiteral("\n\n"))
                    .toUtf8();
    QCOMPARE(bench.fileContent(firstDayLog), expected);
}

void TestReadAll::twoRunsADayAppendToOneFile()
{
    QDateTime now = firstDay;
    setLogClock([&now] { return now; });
    ConnectedWindow bench;
    QVERIFY(bench.start());
    QVERIFY(bench.readAll());
    const QByteArray firstBlock = expectedBlock(bench.device(), now.time());

    now = now.addSecs(3600);
    bench.device().setRegister(0x0061, 777);
    QVERIFY(bench.readAll());

    QCOMPARE(bench.fileContent(firstDayLog), firstBlock + expectedBlock(bench.device(), now.time()));
}

void TestReadAll::newDayNewFolderAndFile()
{
    QDateTime now(QDate(2021, 3, 5), QTime(23, 59, 58));
    setLogClock([&now] { return now; });
    ConnectedWindow bench;
    QVERIFY(bench.start());
    QVERIFY(bench.readAll());
    now = QDateTime(QDate(2021, 3, 6), QTime(0, 0, 1));
    QVERIFY(bench.readAll());

    QCOMPARE(bench.fileContent(firstDayLog), expectedBlock(bench.device(), QTime(23, 59, 58)));
    QCOMPARE(bench.fileContent(QStringLiteral("LOGS/06.03.2021/06.03.2021-READ.txt")),
             expectedBlock(bench.device(), QTime(0, 0, 1)));
}

void TestReadAll::readSlotDecodesOnlyACheckedReply()
{
    ConnectedWindow bench;
    QVERIFY(bench.start());
    bench.device().setRegister(0x0010, 1);   // 0-5 V
    bench.device().setRegister(0x0012, 102); // 1.0 V
    QVERIFY(bench.readAll());
    QCOMPARE(bench.widget(QStringLiteral("spin_vhod1_min"))->property("value").toDouble(), 1.0);

    auto *port = bench.window().findChild<QSerialPort *>();
    QVERIFY(port && port->isOpen());
    const auto replyTo0012 = [&](const Behaviour &behaviour) {
        bench.device().clearFrames();
        bench.device().queueBehaviour(behaviour);
        port->write(Exchange::requestBytes(Exchange::readRequestText(QStringLiteral("1"), QStringLiteral("0012"))));
        port->flush();
        QVERIFY(bench.device().waitForFrames(1, 5000));
        QVERIFY(port->waitForReadyRead(5000));
        while (port->waitForReadyRead(50)) {
        }
        QVERIFY(QMetaObject::invokeMethod(&bench.window(), "read"));
    };

    bench.device().setRegister(0x0012, 204); // 2.0 V
    replyTo0012(Behaviour::corruptedCrc());
    QCOMPARE(bench.widget(QStringLiteral("spin_vhod1_min"))->property("value").toDouble(), 1.0);

    replyTo0012(Behaviour::normal());
    QCOMPARE(bench.widget(QStringLiteral("spin_vhod1_min"))->property("value").toDouble(), 2.0);
}

void TestReadAll::busyLine_data()
{
    QTest::addColumn<VrkStandIn::Traffic>("traffic");
    QTest::addColumn<bool>("readBack"); // the read-all after a write-all rather than the button
    QTest::newRow("stream, read-all") << VrkStandIn::Traffic::Stream << false;
    QTest::newRow("second master, read-all") << VrkStandIn::Traffic::SecondMaster << false;
    QTest::newRow("stream, read-back") << VrkStandIn::Traffic::Stream << true;
    QTest::newRow("second master, read-back") << VrkStandIn::Traffic::SecondMaster << true;
}

void TestReadAll::busyLine()
{
    QFETCH(VrkStandIn::Traffic, traffic);
    QFETCH(bool, readBack);

    // At 1200 baud the line counts as free after 32 ms of silence, which the stream never makes.
    setLogClock([] { return firstDay; });
    ConnectedWindow bench;
    QVERIFY(bench.start(QStringLiteral("1200")));
    VrkStandIn &device = bench.device();
    device.setRegister(0x0081, 0); // the device's own baud rate is the link's
    // An answer 30 ms after each request: a second master's request often falls into it.
    device.setDefaultBehaviour(Behaviour::delayed(30));
    bench.setReplyTimeout(1000);
    QVERIFY(bench.readAll());
    const qint64 logBefore = bench.fileContent(firstDayLog).size();
    device.clearFrames();

    // The traffic lasts 30 s; the waits for one register end after 2 s.
    std::atomic<qint64> trafficFromUs{-1};
    DialogAnswerer answers;
    answers.expectMessageBox(QMessageBox::Ok);
    if (readBack) {
        // The write-all itself sees a quiet line: the traffic starts with its last write.
        device.setWriteHook([&](quint16 address, quint16) {
            if (address == 0x0081 && trafficFromUs < 0) {
                trafficFromUs = VrkStandIn::clockUs() + 200000;
                device.setTraffic(traffic, 100, 200);
            }
        });
        bench.click(QStringLiteral("btn_write_vrk"));
        QVERIFY2(trafficFromUs >= 0, "no write of 0081");
    } else {
        trafficFromUs = VrkStandIn::clockUs();
        device.setTraffic(traffic);
        bench.click(QStringLiteral("btn_read_vrk"));
    }
    const qint64 endedUs = VrkStandIn::clockUs();
    const qint64 elapsedMs = (endedUs - trafficFromUs) / 1000;
    // The run ended while the other party still kept the line busy: it never waits for the
    // line to go quiet for good (the traffic lasts 30 s; the waits for one register end after
    // 2 s, and the 32 registers answer in well under 100 ms each).
    QTRY_VERIFY_WITH_TIMEOUT(device.trafficAfter(endedUs), 20000);
    device.setTraffic(VrkStandIn::Traffic::None);
    device.setWriteHook({});

    const QByteArray block = bench.fileContent(firstDayLog).mid(int(logBefore));
    int requests = 0;
    const QString broken = moreThanTwoLinesPerRegister(block, &requests);
    qInfo().noquote() << QTest::currentDataTag() << "read-all under traffic:" << elapsedMs << "ms,"
                      << "read log +" << block.size() << "bytes," << requests << "request lines,"
                      << block.count('\n') << "line ends";

    QVERIFY2(broken.isEmpty(), qPrintable(broken));
    QVERIFY(requests >= 1 && requests <= readAddresses.size());
    const bool finished = bench.statusText() == QStringLiteral("Загрузка зевершена");
    bool noReplyBox = false;
    for (const DialogAnswerer::Message &message : answers.messages())
        noReplyBox = noReplyBox || message.text == QString::fromUtf8(noReplyText);
    // Either every register got its checked reply, or the run ended as with a silent device.
    QVERIFY(finished != noReplyBox);
    QCOMPARE(groupGlavEnabled(bench), finished);
    if (traffic == VrkStandIn::Traffic::Stream)
        QVERIFY(noReplyBox);
}

void TestReadAll::heldBackRequestHasNoRequestLine()
{
    // At 1200 baud the line counts as free after 32 ms of silence, which the stream never makes.
    setLogClock([] { return firstDay; });
    ConnectedWindow bench;
    QVERIFY(bench.start(QStringLiteral("1200")));
    VrkStandIn &device = bench.device();
    QVERIFY(bench.readAll());
    bench.setReplyTimeout(1000);
    QFile::remove(bench.appDir().filePath(firstDayLog));
    device.setTraffic(VrkStandIn::Traffic::Stream, 100, 0, 15000);
    DialogAnswerer answers;

    // The first read-all's request goes out into the stream and gets no checked reply; the
    // second one's is held back while the line stays busy, and never goes out. A request more
    // may go out only after a pause that the stream really made (its thread starved on a busy
    // machine), which the stand-in's record of the traffic shows.
    const qint64 quietUs = (Exchange::silenceIntervalMs(1200) - 1) * 1000LL;
    int heldBack = 0;
    bool pausedInTheSecondRun = false;
    for (int run = 0; run < 2; ++run) {
        answers.expectMessageBox(QMessageBox::Ok);
        device.clearFrames();
        const int logBefore = bench.fileContent(firstDayLog).size();
        const qint64 startUs = VrkStandIn::clockUs();
        bench.click(QStringLiteral("btn_read_vrk"));
        QCOMPARE(answers.messages().size(), run + 1);
        QCOMPARE(answers.messages().last().text, QString::fromUtf8(noReplyText));

        int requestLines = 0;
        int timeoutLines = 0;
        for (const QByteArray &line : bench.fileContent(firstDayLog).mid(logBefore).split('\n')) {
            requestLines += line.startsWith(">>>> ") ? 1 : 0;
            timeoutLines += line.startsWith(QStringLiteral("<<<<  Timeout по адресу ").toUtf8()) ? 1 : 0;
        }
        const QVector<VrkStandIn::Frame> frames = bench.framesWithFunction(0x03);
        const int sent = frames.size();
        for (int i = 1; i < sent; ++i) {
            QVERIFY2(device.trafficPausedBetween(frames.at(i - 1).receivedUs,
                                                 frames.at(i).receivedUs, quietUs),
                     "a request went out while the line never went quiet");
        }
        if (run == 1 && sent > 0)
            pausedInTheSecondRun = device.trafficPausedBetween(startUs, frames.at(0).receivedUs,
                                                               quietUs);
        QCOMPARE(requestLines, sent);
        // What came in place of a reply, or what kept the line busy, is logged either way.
        QCOMPARE(timeoutLines, 1);
        heldBack += 1 - sent;
    }
    device.setTraffic(VrkStandIn::Traffic::None);
    QVERIFY(heldBack >= 1 || pausedInTheSecondRun);
}

void TestReadAll::reconnectEndsTheHold_data()
{
    QTest::addColumn<bool>("otherPort");
    QTest::newRow("same port") << false;
    QTest::newRow("another port") << true;
}

void TestReadAll::reconnectEndsTheHold()
{
    QFETCH(bool, otherPort);

    ConnectedWindow bench;
    QVERIFY(bench.start()); // reply time-out 5000 ms
    const int timeoutMs = bench.widget<QSpinBox>(QStringLiteral("spin_tm"))->value();
    VrkStandIn spare;
    QVERIFY(spare.start());
    bench.device().setDefaultBehaviour(Behaviour::silence());
    DialogAnswerer answers;
    answers.expectMessageBox(QMessageBox::Ok);
    bench.click(QStringLiteral("btn_read_vrk"));
    QCOMPARE(answers.messages().size(), 1);

    // The operator reconnects at once, well within the reply time-out, to a device that answers.
    bench.disconnectLink();
    bench.device().clearBehaviours();
    VrkStandIn &device = otherPort ? spare : bench.device();
    if (otherPort) {
        auto *ports = bench.widget<QComboBox>(QStringLiteral("cmb_com"));
        ports->addItem(spare.portName());
        ports->setCurrentText(spare.portName());
        bench.click(QStringLiteral("btn_conn"));
    } else {
        QVERIFY(bench.connectLink());
    }
    QVERIFY(bench.widget(QStringLiteral("btn_disconn"))->isEnabled());
    device.clearFrames();

    const qint64 clickedUs = VrkStandIn::clockUs();
    QVERIFY(bench.readAll());
    QCOMPARE(device.frameCount(), readAddresses.size());
    // Nothing of the earlier opening is waited for: the first request goes out at once, not
    // when a reply to the earlier one could no longer come.
    const qint64 firstMs = (device.frames().first().receivedUs - clickedUs) / 1000;
    qInfo("the first request reached the device %lld ms after the click", firstMs);
    // The hold would last a whole time-out (5 s); without it the request goes out within tens
    // of milliseconds, so half a time-out is many times what load adds.
    QVERIFY2(firstMs < timeoutMs / 2, qPrintable(QString::number(firstMs)));
}

QTEST_MAIN(TestReadAll)
#include "tst_readall.moc"
