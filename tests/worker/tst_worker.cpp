// The RS-485 power-control worker on its own thread and its own port, against the regulator
// stand-in on a pseudo-terminal: what one pass sends, what it reports, and how it stops.

#include "closedportuse.h"
#include "devicefacts.h"
#include "vrkstandin.h"
#include "worker/read_vrk.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

using Behaviour = VrkStandIn::Behaviour;
Q_DECLARE_METATYPE(VrkStandIn::Behaviour)

namespace {

// Collects, on the test's thread, what the worker reports from its own.
class Recorder : public QObject
{
    Q_OBJECT

public:
    QStringList power;
    QStringList lamps;
    QList<bool> answered;
    QList<bool> confirmed;
    int finished = 0;

public slots:
    void onSendMess(const QString &text) { power << text; }
    void onPixImg(const QString &lamp) { lamps << lamp; }
    void onPassAnswered(bool all) { answered << all; }
    void onSetpointConfirmed(bool echoed) { confirmed << echoed; }
    void onFinished() { ++finished; }
};

// The worker wired as the main window wires it: each start of the thread runs one pass, and the
// end of the pass ends the thread.
struct Rig
{
    VrkStandIn device;
    QThread thread;
    read_vrk worker;
    Recorder recorder;

    Rig()
    {
        QObject::connect(&thread, &QThread::started, &worker, &read_vrk::run);
        QObject::connect(&worker, &read_vrk::finished, &thread, &QThread::quit);
        QObject::connect(&worker, &read_vrk::send_mess, &recorder, &Recorder::onSendMess);
        QObject::connect(&worker, &read_vrk::pix_img, &recorder, &Recorder::onPixImg);
        QObject::connect(&worker, &read_vrk::passAnswered, &recorder, &Recorder::onPassAnswered);
        QObject::connect(&worker, &read_vrk::setpointConfirmed, &recorder,
                         &Recorder::onSetpointConfirmed);
        QObject::connect(&worker, &read_vrk::finished, &recorder, &Recorder::onFinished);
        worker.moveToThread(&thread);
    }

    ~Rig()
    {
        worker.setrunning(false);
        thread.quit();
        thread.wait();
    }

    bool start() { return device.start(); }

    void handOver(const QString &setpoint, const QString &address = QStringLiteral("1"))
    {
        worker.setrunning(true);
        worker.setspin_addr_device(address);
        worker.setlst_addr_hex(QStringLiteral("0060"));
        worker.setspin_rs485_value(setpoint);
        worker.setcom_port(device.portName());
        worker.setbauderate(QStringLiteral("115200"));
        worker.setparity(QStringLiteral("no"));
    }

    // Runs one pass and waits until the thread has ended.
    bool runPass(int timeoutMs = 20000)
    {
        const int before = recorder.finished;
        thread.start();
        QElapsedTimer timer;
        timer.start();
        while ((recorder.finished == before || thread.isRunning()) && timer.elapsed() < timeoutMs)
            QTest::qWait(5);
        return recorder.finished == before + 1 && !thread.isRunning();
    }
};

QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// The first six bytes of each frame (address, function, register, count or value), as hex text.
QStringList frameBodies(const QVector<VrkStandIn::Frame> &frames)
{
    QStringList bodies;
    for (const VrkStandIn::Frame &frame : frames)
        bodies << hexOf(frame.bytes.left(6));
    return bodies;
}

QStringList passBodies(const QString &address, const QString &setpointWord)
{
    QStringList bodies{address + "060060" + setpointWord};
    for (const QString &reg : DeviceFacts::rs485PollAddresses())
        bodies << address + "03" + reg + "0001";
    return bodies;
}

const QStringList lampNames = {"lbl_errors_any",          "lbl_errors_chastot",
                               "lbl_errors_otsut_signal", "lbl_errors_peregrev",
                               "lbl_errors_nizkoe_napryz", "lbl_errors_1_vhod_zamknut",
                               "lbl_errors_1_rele_on"};
const QVector<quint16> lampRegisters = {0x0100, 0x0101, 0x0102, 0x0103, 0x0104, 0x0110, 0x0111};

} // namespace

class TestWorker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void properties_data();
    void properties();
    void crcTwin();

    void passSends_data();
    void passSends();
    void powerText_data();
    void powerText();
    void lamps_data();
    void lamps();
    void uncheckedRepliesReportNothing_data();
    void uncheckedRepliesReportNothing();
    void silentDevice();
    void passEndsAtFirstSilentExchange_data();
    void passEndsAtFirstSilentExchange();
    void answersReported_data();
    void answersReported();
    void setpointEchoReported_data();
    void setpointEchoReported();
    void lateRepliesNeverReportedForAnother_data();
    void lateRepliesNeverReportedForAnother();
    void setpointChangedDuringPass();
    void stopDuringPass();
    void notRunningSendsNothing();
    void closeSerialPortOnly();
    void missingPort();
};

void TestWorker::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("vrk.exchange.debug=false\nvrk.worker.debug=false"));
}

void TestWorker::properties_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("notify");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("running") << QByteArray("running") << QByteArray("runningChanged") << QVariant(true);
    QTest::newRow("mess") << QByteArray("mess") << QByteArray("ameChanged") << QVariant("x");
    QTest::newRow("mess2") << QByteArray("mess2") << QByteArray("mess2Changed") << QVariant("y");
    QTest::newRow("spin_addr_device") << QByteArray("spin_addr_device")
                                      << QByteArray("spin_addr_deviceChanged") << QVariant("12");
    QTest::newRow("lst_addr_hex") << QByteArray("lst_addr_hex") << QByteArray("lst_addr_hexChanged")
                                  << QVariant("0060");
    QTest::newRow("spin_rs485_value") << QByteArray("spin_rs485_value")
                                      << QByteArray("spin_rs485_valueChanged") << QVariant("52.3");
    QTest::newRow("com_port") << QByteArray("com_port") << QByteArray("com_portChanged")
                              << QVariant("/dev/pts/9");
    QTest::newRow("bauderate") << QByteArray("bauderate") << QByteArray("bauderateChanged")
                               << QVariant("9600");
    QTest::newRow("parity") << QByteArray("parity") << QByteArray("parityChanged") << QVariant("odd");
    QTest::newRow("close_serial_port") << QByteArray("close_serial_port")
                                       << QByteArray("close_serial_portChanged") << QVariant(1);
}

void TestWorker::properties()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, notify);
    QFETCH(QVariant, value);

    read_vrk worker;
    const QMetaObject *meta = worker.metaObject();
    const QMetaProperty property = meta->property(meta->indexOfProperty(name));
    QVERIFY(property.isValid());
    QVERIFY(property.isReadable() && property.isWritable() && property.isStored());
    QVERIFY(property.isDesignable() && property.isScriptable());
    QCOMPARE(QByteArray(property.notifySignal().name()), notify);

    QSignalSpy spy(&worker, property.notifySignal());
    QVERIFY(worker.setProperty(name, value));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first(), value);
    QCOMPARE(worker.property(name), value);

    // The same value again stores nothing and tells nothing.
    QVERIFY(worker.setProperty(name, value));
    QCOMPARE(spy.count(), 1);
}

void TestWorker::crcTwin()
{
    read_vrk worker;
    QCOMPARE(worker.crc16_modbus(QByteArray()), quint16(0xFFFF));
    QCOMPARE(worker.crc16_modbus(QByteArray::fromHex("010300100001")), quint16(0xCF85));
}

void TestWorker::passSends_data()
{
    QTest::addColumn<QString>("setpoint");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("addressByte");
    QTest::addColumn<QString>("word");

    QTest::newRow("52.3 -> 020b") << "52.3" << "1" << "01" << "020b";
    QTest::newRow("0.0 -> 0000") << "0.0" << "1" << "01" << "0000";
    QTest::newRow("100.0 -> 03e8") << "100.0" << "1" << "01" << "03e8";
    QTest::newRow("address 12 -> 0c") << "37.5" << "12" << "0c" << "0177";
    QTest::newRow("address 99 -> 63") << "0.1" << "99" << "63" << "0001";
}

void TestWorker::passSends()
{
    QFETCH(QString, setpoint);
    QFETCH(QString, address);
    QFETCH(QString, addressByte);
    QFETCH(QString, word);

    Rig rig;
    rig.device.setDeviceId(quint8(address.toInt()));
    QVERIFY(rig.start());
    rig.handOver(setpoint, address);
    QVERIFY(rig.runPass());

    const QVector<VrkStandIn::Frame> frames = rig.device.frames();
    QCOMPARE(frameBodies(frames), passBodies(addressByte, word));
    for (const VrkStandIn::Frame &frame : frames)
        QVERIFY2(frame.valid, qPrintable(hexOf(frame.bytes)));
    QCOMPARE(rig.device.registerValue(0x0060), quint16(word.toUShort(nullptr, 16)));
    // All eight registers answered: the power and the seven lamps.
    QTRY_COMPARE(rig.recorder.power.size(), 1);
    QTRY_COMPARE(rig.recorder.lamps.size(), 7);
}

void TestWorker::powerText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("523 -> 52") << 523 << "52";
    QTest::newRow("1000 -> 100") << 1000 << "100";
    QTest::newRow("0 -> 0") << 0 << "0";
    QTest::newRow("999 -> 100") << 999 << "100";
    QTest::newRow("65535, out of any range, shown") << 65535 << "6554";
}

void TestWorker::powerText()
{
    QFETCH(int, value);
    QFETCH(QString, text);

    Rig rig;
    QVERIFY(rig.start());
    rig.device.setRegister(0x0061, quint16(value));
    rig.handOver("10.0");
    QVERIFY(rig.runPass());
    QTRY_COMPARE(rig.recorder.power, QStringList{text});
}

void TestWorker::lamps_data()
{
    QTest::addColumn<int>("lamp");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("ending");

    for (int i = 0; i < 5; ++i) {
        const QByteArray name = lampNames.at(i).toLatin1();
        QTest::newRow(name + " 0") << i << 0 << "_on";
        QTest::newRow(name + " 1") << i << 1 << "_off";
        QTest::newRow(name + " 2") << i << 2 << "_off";
    }
    for (int i = 5; i < 7; ++i) {
        const QByteArray name = lampNames.at(i).toLatin1();
        QTest::newRow(name + " 1") << i << 1 << "_on";
        QTest::newRow(name + " 0") << i << 0 << "_off";
        QTest::newRow(name + " 2") << i << 2 << "_off";
    }
}

void TestWorker::lamps()
{
    QFETCH(int, lamp);
    QFETCH(int, value);
    QFETCH(QString, ending);

    Rig rig;
    QVERIFY(rig.start());
    // Every other lamp in its lit state; only the one under test differs.
    for (int i = 0; i < 7; ++i)
        rig.device.setRegister(lampRegisters.at(i), i < 5 ? 0 : 1);
    rig.device.setRegister(lampRegisters.at(lamp), quint16(value));
    rig.handOver("10.0");
    QVERIFY(rig.runPass());

    QStringList expected;
    for (int i = 0; i < 7; ++i)
        expected << lampNames.at(i) + (i == lamp ? ending : QStringLiteral("_on"));
    QTRY_COMPARE(rig.recorder.lamps, expected);
}

void TestWorker::uncheckedRepliesReportNothing_data()
{
    QTest::addColumn<Behaviour>("behaviour");

    QTest::newRow("bad CRC") << Behaviour::corruptedCrc();
    QTest::newRow("other address") << Behaviour::otherAddress();
    QTest::newRow("other function") << Behaviour::otherFunction();
    QTest::newRow("exception") << Behaviour::exception(0x02);
    QTest::newRow("part of a reply") << Behaviour::partial(5);
    QTest::newRow("extra bytes") << Behaviour::withExtraBytes(QByteArray::fromHex("00"));
}

void TestWorker::uncheckedRepliesReportNothing()
{
    QFETCH(Behaviour, behaviour);

    Rig rig;
    QVERIFY(rig.start());
    rig.device.setRegister(0x0061, 523);
    rig.device.setRegister(0x0103, 4); // overheat: the lamp would go to its error state
    rig.device.setRegisterBehaviour(0x0061, behaviour);
    rig.device.setRegisterBehaviour(0x0103, behaviour);
    rig.handOver("10.0");
    QVERIFY(rig.runPass());

    // The pass goes on past the bad replies; only the good ones are reported, and the output
    // power, not read, goes blank.
    QCOMPARE(rig.device.frameCount(), 9);
    QTRY_COMPARE(rig.recorder.lamps.size(), 6);
    QCOMPARE(rig.recorder.power, QStringList{QString()});
    QVERIFY(!rig.recorder.lamps.join(' ').contains("lbl_errors_peregrev"));
}

void TestWorker::silentDevice()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.device.setDefaultBehaviour(Behaviour::silence());
    rig.handOver("52.3");

    QElapsedTimer timer;
    timer.start();
    QVERIFY(rig.runPass());
    const qint64 elapsed = timer.elapsed();
    qInfo("a pass against a silent device took %lld ms", elapsed);
    // The setpoint went out and got its wait of 300 ms (a little less is allowed for the clocks);
    // nothing more was tried. That the wait is no longer than 300 ms shows where a reply comes
    // 350 ms late (lateRepliesNeverReportedForAnother).
    QCOMPARE(rig.device.frameCount(), 1);
    QVERIFY2(elapsed >= 250, qPrintable(QString::number(elapsed)));
    QTest::qWait(50);
    QCOMPARE(rig.recorder.power, QStringList{QString()});
    QVERIFY(rig.recorder.lamps.isEmpty());
    QCOMPARE(rig.recorder.finished, 1);
}

void TestWorker::passEndsAtFirstSilentExchange_data()
{
    QTest::addColumn<int>("silent");        // the register that gives not a byte
    QTest::addColumn<int>("sent");          // requests of the pass, the silent one included
    QTest::addColumn<QStringList>("power"); // what send_mess carried
    QTest::addColumn<int>("lamps");         // pix_img signals

    QTest::newRow("setpoint write") << 0x0060 << 1 << QStringList{QString()} << 0;
    QTest::newRow("0061") << 0x0061 << 2 << QStringList{QString()} << 0;
    QTest::newRow("0101") << 0x0101 << 4 << QStringList{"52"} << 1;
    QTest::newRow("0111, the last") << 0x0111 << 9 << QStringList{"52"} << 6;
}

void TestWorker::passEndsAtFirstSilentExchange()
{
    QFETCH(int, silent);
    QFETCH(int, sent);
    QFETCH(QStringList, power);
    QFETCH(int, lamps);

    Rig rig;
    QVERIFY(rig.start());
    rig.device.setRegister(0x0061, 523);
    rig.device.setRegisterBehaviour(quint16(silent), Behaviour::silence());
    rig.handOver("52.3");
    QVERIFY(rig.runPass());
    QTest::qWait(50);

    const QStringList all = passBodies("01", "020b");
    QCOMPARE(frameBodies(rig.device.frames()), all.mid(0, sent));
    QCOMPARE(rig.recorder.power, power);
    QCOMPARE(rig.recorder.lamps.size(), lamps);

    // The next pass begins again with the setpoint, and with the device back it goes through.
    rig.device.clearBehaviours();
    rig.device.clearFrames();
    QVERIFY(rig.runPass());
    QCOMPARE(frameBodies(rig.device.frames()), all);
    QTRY_COMPARE(rig.recorder.power, power + QStringList{"52"});
}

void TestWorker::answersReported_data()
{
    QTest::addColumn<int>("reg");             // the register that answers so; 0: every register
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<QList<bool>>("reported"); // what passAnswered carried

    QTest::newRow("every reply") << 0 << Behaviour::normal() << QList<bool>{true};
    QTest::newRow("device silent") << 0 << Behaviour::silence() << QList<bool>{false};
    QTest::newRow("0061 silent") << 0x0061 << Behaviour::silence() << QList<bool>{false};
    QTest::newRow("0111, the last, silent") << 0x0111 << Behaviour::silence() << QList<bool>{false};
    // A reply that fails its checks is still an answer.
    QTest::newRow("bad CRCs") << 0 << Behaviour::corruptedCrc() << QList<bool>{true};
    QTest::newRow("part of a reply") << 0x0061 << Behaviour::partial(3) << QList<bool>{true};
}

void TestWorker::answersReported()
{
    QFETCH(int, reg);
    QFETCH(Behaviour, behaviour);
    QFETCH(QList<bool>, reported);

    Rig rig;
    QVERIFY(rig.start());
    if (reg)
        rig.device.setRegisterBehaviour(quint16(reg), behaviour);
    else
        rig.device.setDefaultBehaviour(behaviour);
    rig.handOver("52.3");
    QVERIFY(rig.runPass());
    QTest::qWait(50);
    QCOMPARE(rig.recorder.answered, reported);

    // The next pass, with the device back, got its answers.
    rig.device.clearBehaviours();
    QVERIFY(rig.runPass());
    QTRY_COMPARE(rig.recorder.answered, reported + QList<bool>{true});
}

void TestWorker::setpointEchoReported_data()
{
    QTest::addColumn<Behaviour>("behaviour"); // how the device answers the setpoint write
    QTest::addColumn<QList<bool>>("confirmed"); // what setpointConfirmed carried

    QTest::newRow("echoed") << Behaviour::normal() << QList<bool>{true};
    QTest::newRow("refused") << Behaviour::exception(0x03) << QList<bool>{false};
    QTest::newRow("bad CRC") << Behaviour::corruptedCrc() << QList<bool>{false};
    QTest::newRow("other address") << Behaviour::otherAddress() << QList<bool>{false};
    QTest::newRow("other function") << Behaviour::otherFunction() << QList<bool>{false};
    QTest::newRow("too short") << Behaviour::partial(5) << QList<bool>{false};
    // Not a byte: told by passAnswered(false) alone.
    QTest::newRow("silent") << Behaviour::silence() << QList<bool>{};
}

void TestWorker::setpointEchoReported()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(QList<bool>, confirmed);

    Rig rig;
    QVERIFY(rig.start());
    rig.device.setRegister(0x0061, 523);
    rig.device.setRegisterBehaviour(0x0060, behaviour);
    rig.handOver("52.3");
    QVERIFY(rig.runPass());
    QTest::qWait(50);
    QCOMPARE(rig.recorder.confirmed, confirmed);

    const QVector<VrkStandIn::Frame> frames = rig.device.frames();
    if (confirmed.isEmpty()) {
        QCOMPARE(rig.recorder.answered, QList<bool>{false});
        return;
    }
    // A setpoint that got an answer, taken or not, goes on with the reads, reported as ever.
    QCOMPARE(frameBodies(frames), passBodies("01", "020b"));
    QCOMPARE(rig.recorder.power, QStringList{"52"});
    QCOMPARE(rig.recorder.lamps.size(), 7);
    QCOMPARE(rig.recorder.answered, QList<bool>{true});
    if (behaviour.exceptionCode) {
        QCOMPARE(rig.device.registerValue(0x0060), quint16(0));
        const qint64 gapMs = (frames.at(1).receivedUs - frames.at(0).receivedUs) / 1000;
        qInfo("the worker read 0061 %lld ms after its refused setpoint (first wait 300 ms)", gapMs);
    }

    // The next pass whose echo confirms the setpoint says so.
    rig.device.clearBehaviours();
    QVERIFY(rig.runPass());
    QTRY_COMPARE(rig.recorder.confirmed, confirmed + QList<bool>{true});
}

void TestWorker::lateRepliesNeverReportedForAnother_data()
{
    QTest::addColumn<int>("late"); // the register that answers late; 0: every register
    QTest::newRow("0103 late") << 0x0103;
    QTest::newRow("every register late") << 0;
}

void TestWorker::lateRepliesNeverReportedForAnother()
{
    QFETCH(int, late);

    Rig rig;
    QVERIFY(rig.start());
    // Values that tell the registers apart: 523 is "52"; the lamps alternate.
    const QMap<quint16, quint16> bank = {{0x0061, 523}, {0x0100, 0}, {0x0101, 1}, {0x0102, 0},
                                         {0x0103, 1},   {0x0104, 0}, {0x0110, 0}, {0x0111, 1}};
    rig.device.setRegisters(bank);
    const QStringList own = {"lbl_errors_any_on",           "lbl_errors_chastot_off",
                             "lbl_errors_otsut_signal_on",  "lbl_errors_peregrev_off",
                             "lbl_errors_nizkoe_napryz_on", "lbl_errors_1_vhod_zamknut_off",
                             "lbl_errors_1_rele_on_on"};
    // The worker waits 300 ms for a reply; these come 350 ms after their request.
    if (late)
        rig.device.setRegisterBehaviour(quint16(late), Behaviour::delayed(350));
    else
        rig.device.setDefaultBehaviour(Behaviour::delayed(350));
    rig.handOver("52.3");
    for (int pass = 0; pass < 2; ++pass)
        QVERIFY(rig.runPass());
    QTest::qWait(50);

    QStringList wrong;
    for (const QString &power : rig.recorder.power) {
        if (power != QLatin1String("52") && !power.isEmpty())
            wrong << "power " + power;
    }
    for (const QString &lamp : rig.recorder.lamps) {
        if (!own.contains(lamp))
            wrong << lamp;
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
    if (late) {
        // The registers before the late one report their own values on every pass; a reply too
        // late for its wait counts as none and ends the pass.
        QCOMPARE(rig.recorder.power, QStringList({"52", "52"}));
        QCOMPARE(rig.recorder.lamps.count("lbl_errors_chastot_off"), 2);
        QVERIFY(!rig.recorder.lamps.join(' ').contains("lbl_errors_peregrev"));
    } else {
        // Not even the setpoint's echo came in time: no pass read the output power.
        QCOMPARE(rig.recorder.power, QStringList({QString(), QString()}));
        QVERIFY(rig.recorder.lamps.isEmpty());
    }
}

void TestWorker::setpointChangedDuringPass()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.device.setDefaultBehaviour(Behaviour::delayed(40));
    rig.handOver("52.3");
    rig.thread.start();
    QVERIFY(rig.device.waitForFrames(2, 10000));
    rig.worker.setspin_rs485_value(QStringLiteral("60.0"));
    QTRY_VERIFY_WITH_TIMEOUT(rig.recorder.finished == 1 && !rig.thread.isRunning(), 20000);
    QVERIFY(rig.runPass());

    const QStringList bodies = frameBodies(rig.device.frames());
    QCOMPARE(bodies.size(), 18);
    QCOMPARE(bodies.at(0), QStringLiteral("01060060020b"));
    QCOMPARE(bodies.at(9), QStringLiteral("010600600258"));
}

void TestWorker::stopDuringPass()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.device.setDefaultBehaviour(Behaviour::delayed(150));
    rig.handOver("52.3");
    rig.thread.start();
    QVERIFY(rig.device.waitForFrames(3, 10000));

    rig.worker.setrunning(false);
    rig.thread.quit();
    QVERIFY(rig.thread.wait(10000));
    QTRY_COMPARE(rig.recorder.finished, 1);

    // The pass ended after the exchange in progress: nothing more was sent.
    const int sent = rig.device.frameCount();
    QVERIFY2(sent >= 3 && sent < 9, qPrintable(QString::number(sent)));
    QTest::qWait(400);
    QCOMPARE(rig.device.frameCount(), sent);
    // A pass cut short says nothing of the device's answers.
    QVERIFY(rig.recorder.answered.isEmpty());
}

void TestWorker::notRunningSendsNothing()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.handOver("52.3");
    rig.worker.setrunning(false);
    QVERIFY(rig.runPass());
    QTest::qWait(50);
    QCOMPARE(rig.device.frameCount(), 0);
    QVERIFY(rig.recorder.answered.isEmpty());
}

void TestWorker::closeSerialPortOnly()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.handOver("52.3");
    QVERIFY(rig.worker.setProperty("close_serial_port", 1));
    QVERIFY(rig.runPass());
    QVERIFY(rig.runPass());
    QTest::qWait(50);
    QCOMPARE(rig.device.frameCount(), 0);
    QVERIFY(rig.recorder.power.isEmpty());
    QVERIFY(rig.recorder.lamps.isEmpty());
    QVERIFY(rig.recorder.answered.isEmpty());
}

void TestWorker::missingPort()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.handOver("52.3");
    rig.worker.setcom_port(QStringLiteral("/dev/no-such-port"));
    {
        // Nothing is tried on the port that did not open: no first wait of 300 ms for each of
        // the nine requests.
        const ClosedPortUse closedPortUse;
        QElapsedTimer timer;
        timer.start();
        QVERIFY(rig.runPass());
        const qint64 elapsed = timer.elapsed();
        qInfo("the pass on the missing port ended after %lld ms", elapsed);
        // The pass makes no wait at all and ends within milliseconds: 1 s is many times what
        // any load adds, and still well below the 2.7 s of nine waits.
        QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));
        QCOMPARE(closedPortUse.count(), 0);
    }
    QTest::qWait(50);
    QCOMPARE(rig.device.frameCount(), 0);
    // No output power was read: its text goes blank. Nothing was asked of the device, so nothing
    // is said of its answers.
    QCOMPARE(rig.recorder.power, QStringList{QString()});
    QVERIFY(rig.recorder.lamps.isEmpty());
    QVERIFY(rig.recorder.answered.isEmpty());

    // The next pass with the right port works.
    rig.worker.setcom_port(rig.device.portName());
    QVERIFY(rig.runPass());
    QCOMPARE(rig.device.frameCount(), 9);
}

QTEST_MAIN(TestWorker)
#include "tst_worker.moc"
