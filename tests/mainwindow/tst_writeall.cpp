// Write-all against the regulator stand-in: what is written and passed over, the encodings, the
// write log, the change of the device's network settings, failures, and the read-back.
#include "connectedwindow.h"
#include "daylogs/daylog.h"
#include "devicefacts.h"
#include "dialoganswerer.h"
#include "exchange/request.h"
#include "mainwindow/mainwindow.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QtTest>

using Behaviour = VrkStandIn::Behaviour;
using Registers = QMap<quint16, quint16>;

Q_DECLARE_METATYPE(Registers)

namespace {

const QDateTime today(QDate(2024, 12, 14), QTime(9, 5, 0));
const QString todaysLog = QStringLiteral("LOGS/14.12.2024/14.12.2024-WRITE.txt");
const char noReplyText[] = "Ответ не получен от устройства. Проверьте параметры BAUDRATE и DEVICE EDDRESS";
const char networkNotice[] = "Вами были изменены сетевые настройки. Просим Вас переподлючиться к устройству";

// A device whose settings survive a read-all and an unchanged write-all exactly: levels of 1.0
// and 4.0 V (2.0 and 8.0 V at 0-10 V, 4.0 and 16.0 mA), which the form shows to one decimal.
const Registers consistentBank = {
    {0x0012, 102}, {0x0013, 409}, {0x0014, 1},   {0x0022, 102}, {0x0023, 409}, {0x0024, 1},
    {0x0030, 2},   {0x0040, 1},   {0x0041, 50},  {0x0042, 75},  {0x0050, 100}, {0x0051, 30},
    {0x0052, 10},  {0x0053, 20},  {0x0060, 375}, {0x0062, 100}, {0x0063, 900}, {0x0070, 2},
    {0x0080, 1},   {0x0081, 3},
};

QString hex4(quint16 v)
{
    return QString::number(v, 16).rightJustified(4, QLatin1Char('0'));
}

QByteArray header(const QTime &time)
{
    const QByteArray hashes(35, '#');
    return "\n\n" + hashes + "\n" + QStringLiteral("Время =>").toUtf8()
           + time.toString(QStringLiteral("HH:mm:ss")).toUtf8() + "\n" + hashes + "\n\n";
}

QByteArray requestHead(const QString &address, quint16 value)
{
    const QString request = Exchange::writeRequestText(QStringLiteral("1"), address, value).toUpper();
    return (QStringLiteral(">>>> ") + request + QStringLiteral(" - запись в адрес 0x") + address
            + QStringLiteral(", значение "))
        .toUtf8();
}

QByteArray confirmed(const QString &address, quint16 value)
{
    const QString request = Exchange::writeRequestText(QStringLiteral("1"), address, value).toUpper();
    return requestHead(address, value)
           + (QStringLiteral("0x") + hex4(value).toUpper() + QStringLiteral(" (")
              + QString::number(value) + QStringLiteral(")\n<<<< ") + request
              + QStringLiteral(" - Запись прошла успешно\n\n"))
                 .toUtf8();
}

// A register whose echo did not come as sent: its request line ends in the time-out text with
// what the device sent back.
QByteArray unconfirmedLine(const QString &address, quint16 value, const QByteArray &answer)
{
    return requestHead(address, value) + QStringLiteral("<<<<  Timeout по адресу ").toUtf8()
           + answer.toHex().toUpper() + "\n\n";
}

// The next `normal` requests are answered as they should be, the one after them as `behaviour`.
void queueAfterNormal(VrkStandIn &device, int normal, const Behaviour &behaviour)
{
    for (int i = 0; i < normal; ++i)
        device.queueBehaviour(Behaviour::normal());
    device.queueBehaviour(behaviour);
}

quint16 frameValue(const VrkStandIn::Frame &frame)
{
    return quint16((quint8(frame.bytes.at(4)) << 8) | quint8(frame.bytes.at(5)));
}

// The read-back is a read-all: one request per register but the command register.
const int readAllRequests = DeviceFacts::readAllAddresses().size();

// Write-all as the operator starts it; the frames it sent (function 06) and whether a read-back
// followed (function 03 frames after the writes).
struct WriteRun
{
    QStringList addresses;
    QVector<VrkStandIn::Frame> writes;
    int readsAfter = 0;
};

WriteRun writeAll(ConnectedWindow &bench)
{
    bench.device().clearFrames();
    bench.click(QStringLiteral("btn_write_vrk"));
    WriteRun run;
    run.writes = bench.framesWithFunction(0x06);
    run.addresses = bench.writtenAddresses();
    run.readsAfter = bench.framesWithFunction(0x03).size();
    return run;
}

} // namespace

class TestWriteAll : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void writtenAndPassedOver_data();
    void writtenAndPassedOver();
    void encodings_data();
    void encodings();
    void writeLogByteForByte();
    void changedDeviceAddress();
    void changedDeviceBaudRate();
    void silentDevice();
    void unconfirmedEchoes();
    void refusedRegisterHoldsNothingBack();
    void busyLineLogsOnlyRequestsSent();
    void readBackShowsWhatWasWritten();
    void roundTrip_data();
    void roundTrip();
};

void TestWriteAll::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    QLoggingCategory::setFilterRules(QStringLiteral("vrk.exchange.debug=false\ndefault.debug=false"));
}

void TestWriteAll::cleanup()
{
    setLogClock({});
}

void TestWriteAll::writtenAndPassedOver_data()
{
    QTest::addColumn<bool>("readFirst"); // read-all before, so that the form holds the device
    QTest::addColumn<Registers>("registers");
    QTest::addColumn<QStringList>("written");

    const QStringList control = {"0030", "0040", "0041", "0042", "0050", "0051", "0052", "0053"};
    const QStringList tail = {"0070", "0080", "0081"};

    QTest::newRow("input 1 off") << true << Registers{{0x0010, 0}}
                                 << QStringList{"0010"} + control + QStringList{"0062", "0063"} + tail;
    QTest::newRow("input 1 under RS-485")
        << true << Registers{{0x0010, 5}, {0x0060, 375}, {0x0062, 0}, {0x0063, 1000}}
        << QStringList{"0010"} + control + QStringList{"0062", "0063", "0060"} + tail;
    QTest::newRow("0-10 V, input 2 without role")
        << true << Registers{{0x0010, 2}, {0x0020, 0}}
        << QStringList{"0010", "0012", "0013", "0014", "0020"} + control + QStringList{"0062", "0063"} + tail;
    QTest::newRow("0-5 V, input 2 sets the maximum")
        << true << Registers{{0x0010, 1}, {0x0020, 1}, {0x0022, 102}, {0x0023, 409}}
        << QStringList{"0010", "0012", "0013", "0014", "0020", "0022", "0023", "0024"} + control + tail;
    // Before any read-all the form holds placeholders: nothing is written.
    QTest::newRow("before any read-all") << false << Registers{} << QStringList{};
}

void TestWriteAll::writtenAndPassedOver()
{
    QFETCH(bool, readFirst);
    QFETCH(Registers, registers);
    QFETCH(QStringList, written);

    ConnectedWindow bench;
    QVERIFY(bench.start());
    bench.device().setRegisters(registers);
    if (readFirst)
        QVERIFY(bench.readAll());
    DialogAnswerer answers;

    const WriteRun run = writeAll(bench);
    QCOMPARE(run.addresses, written);
    for (const VrkStandIn::Frame &frame : run.writes)
        QVERIFY2(frame.valid && frame.bytes.size() == 8, frame.bytes.toHex().constData());
    QCOMPARE(run.readsAfter, readFirst ? readAllRequests : 0);
    QCOMPARE(answers.messages().size(), readFirst ? 0 : 1);
}

void TestWriteAll::encodings_data()
{
    QTest::addColumn<Registers>("registers"); // read first
    QTest::addColumn<QString>("control");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("word");

    QTest::newRow("2.5 V at full scale 5.0") << Registers{{0x0010, 1}} << "spin_vhod1_min" << 2.5 << "0012" << "0100";
    QTest::newRow("10.0 V at full scale 10.0") << Registers{{0x0010, 2}} << "spin_vhod1_max" << 10.0 << "0013" << "01ff";
    QTest::newRow("4.0 mA at full scale 20.0") << Registers{{0x0010, 3}} << "spin_vhod1_min" << 4.0 << "0012" << "0066";
    QTest::newRow("input 2 always against 5 V")
        << Registers{{0x0010, 3}, {0x0020, 1}} << "spin_vhod2_min" << 2.5 << "0022" << "0100";
    QTest::newRow("input-1 maximum below the margin: minimum stays 0")
        << Registers{{0x0010, 1}, {0x0012, 0}, {0x0013, 20}} << "spin_vhod1_min" << 0.0 << "0012" << "0000";
    QTest::newRow("4-20 mA maximum below the margin: minimum stays 0")
        << Registers{{0x0010, 3}, {0x0012, 0}, {0x0013, 25}} << "spin_vhod1_min" << 0.0 << "0012" << "0000";
    QTest::newRow("input-2 maximum below the margin: minimum stays 0")
        << Registers{{0x0010, 1}, {0x0020, 1}, {0x0022, 0}, {0x0023, 20}} << "spin_vhod2_min" << 0.0 << "0022" << "0000";
    QTest::newRow("0.1 s") << Registers{} << "spin_set_vrk_nar" << 0.1 << "0041" << "0001";
    QTest::newRow("30.0 s") << Registers{} << "spin_set_vrk_spad" << 30.0 << "0042" << "012c";
    QTest::newRow("100.0 %") << Registers{{0x0063, 900}} << "spin_parametr_out_max" << 100.0 << "0063" << "03e8";
    QTest::newRow("setpoint 37.5 %")
        << Registers{{0x0010, 5}, {0x0062, 0}, {0x0063, 1000}} << "spin_rs_485" << 37.5 << "0060" << "0177";
    QTest::newRow("999 periods") << Registers{} << "spin_set_vrk_periody" << 999.0 << "0050" << "03e7";
    QTest::newRow("advance angle 90") << Registers{} << "spin_set_vrk_kommut" << 90.0 << "0053" << "005a";
}

void TestWriteAll::encodings()
{
    QFETCH(Registers, registers);
    QFETCH(QString, control);
    QFETCH(double, value);
    QFETCH(QString, address);
    QFETCH(QString, word);

    ConnectedWindow bench;
    QVERIFY(bench.start());
    bench.device().setRegisters(registers);
    QVERIFY(bench.readAll());
    auto *box = bench.widget<QDoubleSpinBox>(control);
    box->setValue(value);
    QCOMPARE(box->value(), value);

    const WriteRun run = writeAll(bench);
    const int at = run.addresses.indexOf(address);
    QVERIFY2(at >= 0, qPrintable(run.addresses.join(',')));
    QCOMPARE(hex4(frameValue(run.writes.at(at))), word);
}

void TestWriteAll::writeLogByteForByte()
{
    setLogClock([] { return today; });
    ConnectedWindow bench;
    QVERIFY(bench.start());
    bench.device().setRegister(0x0010, 1); // 0-5 V, input 2 without role
    bench.device().setRegister(0x0050, 999);
    QVERIFY(bench.readAll());

    writeAll(bench);

    QByteArray expected = header(today.time());
    for (const char *address : {"0010", "0012", "0013", "0014", "0020", "0030", "0040", "0041",
                                   "0042", "0050", "0051", "0052", "0053", "0062", "0063", "0070",
                                   "0080", "0081"})
        expected += confirmed(QString::fromLatin1(address),
                              bench.device().registerValue(quint16(QByteArray(address).toUShort(nullptr, 16))));
    const QByteArray log = bench.fileContent(todaysLog);
    QCOMPARE(log, expected);
    QVERIFY(log.contains(QStringLiteral(">>>> 01060010000149CF - запись в адрес 0x0010, значение 0x0001 (1)\n"
                                        "<<<< 01060010000149CF - Запись прошла успешно\n\n")
                             .toUtf8()));
    QVERIFY(log.contains(QStringLiteral("0x03E7 (999)\n").toUtf8()));

    // A second write-all on the same day appends its own block.
    writeAll(bench);
    QCOMPARE(bench.fileContent(todaysLog), expected + expected);
}

void TestWriteAll::changedDeviceAddress()
{
    ConnectedWindow bench;
    QVERIFY(bench.start());
    QVERIFY(bench.readAll());
    bench.widget<QDoubleSpinBox>(QStringLiteral("spin_set_id_ustr"))->setValue(5);
    DialogAnswerer answers;
    answers.expectMessageBox(QMessageBox::Ok);

    const WriteRun run = writeAll(bench);

    QVERIFY(!run.addresses.contains(QStringLiteral("0081")));
    QCOMPARE(run.addresses.last(), QStringLiteral("0080"));
    QCOMPARE(frameValue(run.writes.last()), quint16(5));
    QCOMPARE(answers.messages().size(), 1);
    QCOMPARE(answers.messages().first().title, QStringLiteral("Уведомление"));
    QCOMPARE(answers.messages().first().text, QString::fromUtf8(networkNotice));
    // The link is closed, the next connection uses the new address, and it is stored for the
    // next start; no read-back on the closed link.
    QVERIFY(bench.widget(QStringLiteral("btn_conn"))->isEnabled());
    QVERIFY(!bench.widget(QStringLiteral("btn_disconn"))->isEnabled());
    QCOMPARE(bench.widget<QSpinBox>(QStringLiteral("spin_address_device"))->text(), QStringLiteral("5"));
    QSettings settings(bench.appDir().filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("DEVICE_ADDRESS/value")).toString(), QStringLiteral("5"));
    QCOMPARE(settings.value(QStringLiteral("BAUDRATE/value")).toString(), QStringLiteral("115200"));
    QCOMPARE(run.readsAfter, 0);
    QCOMPARE(bench.statusText(), QStringLiteral("Запись прошла успешно."));

    // The operator reconnects, and the device answers at its new address.
    bench.device().setDeviceId(5);
    QVERIFY(bench.connectLink());
    QVERIFY(bench.readAll());
}

void TestWriteAll::changedDeviceBaudRate()
{
    ConnectedWindow bench;
    QVERIFY(bench.start());
    QVERIFY(bench.readAll());
    bench.click(QStringLiteral("rd_set_bauderate_2")); // 2400, the link runs at 115200
    QVERIFY(!bench.widget(QStringLiteral("gr_set_id_rs_485"))->isEnabled());
    DialogAnswerer answers;
    answers.expectMessageBox(QMessageBox::Ok);

    const WriteRun run = writeAll(bench);

    QVERIFY(!run.addresses.contains(QStringLiteral("0080")));
    QCOMPARE(run.addresses.last(), QStringLiteral("0081"));
    QCOMPARE(frameValue(run.writes.last()), quint16(1));
    QCOMPARE(answers.messages().size(), 1);
    QCOMPARE(answers.messages().first().title, QStringLiteral("Уведомление"));
    QCOMPARE(answers.messages().first().text, QString::fromUtf8(networkNotice));
    QVERIFY(bench.widget(QStringLiteral("btn_conn"))->isEnabled());
    QCOMPARE(bench.widget<QComboBox>(QStringLiteral("cmb_baud"))->currentText(), QStringLiteral("2400"));
    QSettings settings(bench.appDir().filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("BAUDRATE/value")).toString(), QStringLiteral("2400"));
    QCOMPARE(settings.value(QStringLiteral("BAUDRATE/id")).toString(), QStringLiteral("1"));
    QCOMPARE(run.readsAfter, 0);
}

void TestWriteAll::silentDevice()
{
    setLogClock([] { return today; });
    ConnectedWindow bench;
    QVERIFY(bench.start());
    QVERIFY(bench.readAll());
    bench.device().setDefaultBehaviour(Behaviour::silence());
    bench.setReplyTimeout(1000);
    DialogAnswerer answers;
    answers.expectMessageBox(QMessageBox::Ok);

    const WriteRun run = writeAll(bench);

    QCOMPARE(run.addresses, QStringList{"0010"});
    QCOMPARE(run.readsAfter, 0);
    QCOMPARE(answers.messages().size(), 1);
    QCOMPARE(answers.messages().first().title, QStringLiteral("Ошибка"));
    QCOMPARE(answers.messages().first().text, QString::fromUtf8(noReplyText));
    QVERIFY(!bench.widget(QStringLiteral("group_glav"))->isEnabled());
    QCOMPARE(bench.statusText(),
             QStringLiteral("send: ") + Exchange::writeRequestText(QStringLiteral("1"), QStringLiteral("0010"), 2));
    QCOMPARE(bench.fileContent(todaysLog), header(today.time()) + requestHead(QStringLiteral("0010"), 2));
}

void TestWriteAll::unconfirmedEchoes()
{
    setLogClock([] { return today; });
    ConnectedWindow bench;
    QVERIFY(bench.start());
    QVERIFY(bench.readAll()); // 0-10 V, input 2 without role: 18 registers written
    // 0041 is the 8th write, 0053 the 13th: part of an echo, then an echo that differs.
    queueAfterNormal(bench.device(), 7, Behaviour::partial(5));
    queueAfterNormal(bench.device(), 4, Behaviour::corruptedCrc());
    QSignalSpy status(bench.window().statusBar(), &QStatusBar::messageChanged);
    DialogAnswerer answers;
    answers.expectMessageBox(QMessageBox::Ok);

    const WriteRun run = writeAll(bench);

    QCOMPARE(run.addresses.size(), 18);
    QCOMPARE(answers.messages().size(), 1);
    QCOMPARE(answers.messages().first().title, QStringLiteral("Ошибка"));
    QCOMPARE(answers.messages().first().text, QStringLiteral("Запись не подтверждена по адресам: 0041, 0053"));
    QVERIFY(status.contains({QStringLiteral("Запись завершена с ошибками")}));
    QVERIFY(!status.contains({QStringLiteral("Запись прошла успешно.")}));
    // The run went on to the last register, and the read-back followed.
    QCOMPARE(run.addresses.last(), QStringLiteral("0081"));
    QCOMPARE(run.readsAfter, readAllRequests);
    QCOMPARE(bench.statusText(), QStringLiteral("Загрузка зевершена"));

    const QByteArray log = bench.fileContent(todaysLog);
    QCOMPARE(run.writes.at(7).answer.size(), 5);
    QVERIFY(log.contains(unconfirmedLine(QStringLiteral("0041"), 50, run.writes.at(7).answer)));
    QVERIFY(log.contains(unconfirmedLine(QStringLiteral("0053"), 20, run.writes.at(12).answer)));
    QVERIFY(log.contains(confirmed(QStringLiteral("0042"), 50)));
}

void TestWriteAll::refusedRegisterHoldsNothingBack()
{
    setLogClock([] { return today; });
    ConnectedWindow bench;
    QVERIFY(bench.start());
    QVERIFY(bench.readAll()); // 0-10 V, input 2 without role: 18 registers written
    // The device refuses 0041, the 8th write, with an exception.
    queueAfterNormal(bench.device(), 7, Behaviour::exception(0x04));
    // The longest time-out the operator can set: a refusal that were waited on would hold the
    // window for all of it.
    const int timeoutMs = 10000;
    bench.setReplyTimeout(timeoutMs);
    DialogAnswerer answers;
    answers.expectMessageBox(QMessageBox::Ok);

    const WriteRun run = writeAll(bench);

    QCOMPARE(run.addresses.size(), 18);
    QCOMPARE(run.writes.at(7).answer.size(), 5);
    // The refusal is still no echo: the register stays unconfirmed.
    QCOMPARE(answers.messages().size(), 1);
    QCOMPARE(answers.messages().first().text, QStringLiteral("Запись не подтверждена по адресам: 0041"));
    QVERIFY(bench.fileContent(todaysLog)
                .contains(unconfirmedLine(QStringLiteral("0041"), 50, run.writes.at(7).answer)));
    // The refusal is the device's whole answer: its collection ends as soon as it is in, and the
    // next request follows with no hold for a late reply. The bound is one time-out, some
    // hundred times the gap, so a slow machine keeps well inside it; any wait after the refusal
    // would pass it.
    const qint64 gapMs = (run.writes.at(8).receivedUs - run.writes.at(7).receivedUs) / 1000;
    qInfo("write-all sent the next request %lld ms after a refused one (time-out %d ms)", gapMs,
          timeoutMs);
    QVERIFY2(gapMs < timeoutMs, qPrintable(QString::number(gapMs)));
}

void TestWriteAll::busyLineLogsOnlyRequestsSent()
{
    setLogClock([] { return today; });
    ConnectedWindow bench;
    // At 1200 baud the line counts as free after 32 ms of silence, which the stream never makes.
    QVERIFY(bench.start(QStringLiteral("1200")));
    bench.device().setRegister(0x0081, 0); // the device's own baud rate is the link's
    QVERIFY(bench.readAll());
    bench.setReplyTimeout(1000);
    QFile::remove(bench.appDir().filePath(todaysLog));
    // Another party keeps the line busy for the first few registers; a held-back request costs
    // two time-outs.
    bench.device().setTraffic(VrkStandIn::Traffic::Stream, 100, 0, 7000);
    DialogAnswerer answers;
    answers.expectMessageBox(QMessageBox::Ok);

    const WriteRun run = writeAll(bench);
    bench.device().setTraffic(VrkStandIn::Traffic::None);

    // The log's request lines are exactly the requests that reached the device, in order.
    QStringList logged;
    int heldBack = 0;
    for (const QByteArray &line : bench.fileContent(todaysLog).split('\n')) {
        if (line.startsWith(">>>> "))
            logged << QString::fromLatin1(line.mid(5, 16));
        else if (line.startsWith(QStringLiteral("<<<<  Timeout по адресу ").toUtf8()))
            ++heldBack;
    }
    QStringList sent;
    for (const VrkStandIn::Frame &frame : run.writes)
        sent << QString::fromLatin1(frame.bytes.toHex().toUpper());
    qInfo() << "write-all under a stream:" << sent.size() << "requests sent," << heldBack
            << "time-out lines";
    QCOMPARE(logged, sent);
    // Some registers were held back, and got the time-out line alone; the rest went out once
    // the line fell quiet.
    QVERIFY2(heldBack >= 1, qPrintable(sent.join(',')));
    QVERIFY(!sent.isEmpty());
    QCOMPARE(run.addresses.last(), QStringLiteral("0081"));
}

void TestWriteAll::readBackShowsWhatWasWritten()
{
    ConnectedWindow bench;
    QVERIFY(bench.start());
    QVERIFY(bench.readAll());
    bench.widget<QDoubleSpinBox>(QStringLiteral("spin_set_vrk_nar"))->setValue(12.3);
    bench.click(QStringLiteral("rd_set_vrk_2")); // half-period control
    QSignalSpy status(bench.window().statusBar(), &QStatusBar::messageChanged);

    const WriteRun run = writeAll(bench);

    QCOMPARE(bench.device().registerValue(0x0041), quint16(123));
    QCOMPARE(bench.device().registerValue(0x0030), quint16(1));
    QVERIFY(status.contains({QStringLiteral("Запись прошла успешно.")}));
    QCOMPARE(run.readsAfter, readAllRequests);
    const auto frames = bench.device().frames();
    QCOMPARE(frames.size(), run.writes.size() + readAllRequests);
    for (int i = 0; i < run.writes.size(); ++i)
        QCOMPARE(quint8(frames.at(i).bytes.at(1)), quint8(0x06));
    QCOMPARE(bench.statusText(), QStringLiteral("Загрузка зевершена"));
    QVERIFY(bench.widget(QStringLiteral("group_glav"))->isEnabled());
    QCOMPARE(bench.widget<QDoubleSpinBox>(QStringLiteral("spin_set_vrk_nar"))->value(), 12.3);
}

void TestWriteAll::roundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("role");

    QTest::newRow("input 1 off") << 0 << 0;
    for (int type = 1; type <= 4; ++type) {
        for (int role = 0; role <= 2; ++role)
            QTest::addRow("type %d, input 2 role %d", type, role) << type << role;
    }
    QTest::newRow("RS-485") << 5 << 0;
}

void TestWriteAll::roundTrip()
{
    QFETCH(int, type);
    QFETCH(int, role);

    ConnectedWindow bench;
    QVERIFY(bench.start());
    bench.device().setRegisters(consistentBank);
    bench.device().setRegister(0x0010, quint16(type));
    bench.device().setRegister(0x0020, quint16(role));
    QMap<quint16, quint16> before;
    for (quint16 address : VrkStandIn::registerAddresses())
        before.insert(address, bench.device().registerValue(address));
    QVERIFY(bench.readAll());

    const WriteRun run = writeAll(bench);

    QVERIFY(run.writes.size() >= 14);
    QStringList differences;
    for (const VrkStandIn::Frame &frame : run.writes) {
        const quint16 address = quint16((quint8(frame.bytes.at(2)) << 8) | quint8(frame.bytes.at(3)));
        if (frameValue(frame) != before.value(address))
            differences << QStringLiteral("%1: wrote %2, device held %3")
                               .arg(hex4(address))
                               .arg(frameValue(frame))
                               .arg(before.value(address));
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
    QCOMPARE(run.readsAfter, readAllRequests);
    QCOMPARE(bench.statusText(), QStringLiteral("Загрузка зевершена"));
}

QTEST_MAIN(TestWriteAll)
#include "tst_writeall.moc"
