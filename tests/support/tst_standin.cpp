// The regulator stand-in itself, as later tests rely on it: register bank, frame record, choice
// of misbehaviour, command writes, other device ids, line noise, pacing and the pulled adapter.
#include "exchange/exchange.h"
#include "exchange/linksettings.h"
#include "vrkstandin.h"

#include <QLoggingCategory>
#include <QtTest>

using namespace Exchange;
using Behaviour = VrkStandIn::Behaviour;

namespace {

// Wait for answers that are expected to come; tests that expect no answer or a short exception
// pass 300 or 500 ms so they end sooner.
constexpr int FirstWaitMs = 2000;

// Four hex digits, zero-padded, as the request builders take them: 0x60 gives "0060" and 0x200
// gives "0200".
QString reg(quint16 address)
{
    return QString::number(address, 16).rightJustified(4, QLatin1Char('0'));
}

} // namespace

class TestStandIn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void registerBank();
    void readsEveryRegister();
    void unknownRegisterIsAnException();
    void frameRecord();
    void behaviourChoice();
    void otherDeviceIdIsIgnored();
    void broadcastWriteIsStoredUnanswered();
    void lineNoiseIsRecordedAndDropped();
    void commandWritesAndHook();
    void pacingSendsAtWireSpeed();
    void pullAdapterEndsTheLine();

private:
    // Reads one register of device "1" through the same exchange path a program would use,
    // expecting a reply of read length.
    Result read(quint16 address, int firstWait = FirstWaitMs)
    {
        return exchange(*m_port, m_line, readRequestText("1", reg(address)), firstWait, ReadReplyLength,
                        true);
    }
    // Writes one register of device "1" the same way, expecting a reply of write length.
    Result write(quint16 address, quint16 value, int firstWait = FirstWaitMs)
    {
        return exchange(*m_port, m_line, writeRequestText("1", reg(address), value), firstWait,
                        WriteReplyLength, true);
    }

    // Rebuilt by init and deleted by cleanup for each test, so no registers, behaviours or frames
    // carry over between tests.
    VrkStandIn *m_device = nullptr;
    QSerialPort *m_port = nullptr;
    LineState m_line; // m_port's, new with it
};

// Turns off the exchange's debug logging so the many exchanges below do not flood the output.
void TestStandIn::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("vrk.exchange.debug=false"));
}

void TestStandIn::init()
{
    m_device = new VrkStandIn;
    QVERIFY(m_device->start());
    QVERIFY(m_device->isRunning());
    m_port = new QSerialPort;
    m_line.clear();
    QVERIFY(applyLinkSettings(*m_port, m_device->portName(), "115200", "no"));
}

void TestStandIn::cleanup()
{
    delete m_port;
    m_port = nullptr;
    delete m_device;
    m_device = nullptr;
}

// Checks the bank against the device list: 33 addresses from 0010 to 0200, with 0060 at index 18,
// each starting at defaultValue. 0015 falls in a gap, so setRegister ignores it.
void TestStandIn::registerBank()
{
    const QVector<quint16> addresses = VrkStandIn::registerAddresses();
    QCOMPARE(addresses.size(), 33);
    QCOMPARE(addresses.first(), quint16(0x0010));
    QCOMPARE(addresses.at(18), quint16(0x0060));
    QCOMPARE(addresses.last(), quint16(0x0200));
    for (quint16 a : addresses) {
        QVERIFY(m_device->hasRegister(a));
        QCOMPARE(m_device->registerValue(a), VrkStandIn::defaultValue(a));
    }
    QVERIFY(!m_device->hasRegister(0x0015));
    m_device->setRegister(0x0015, 9); // not a register: ignored
    QVERIFY(!m_device->hasRegister(0x0015));
    m_device->setRegister(0x0052, 999);
    QCOMPARE(m_device->registerValue(0x0052), quint16(999));
    m_device->resetRegisters();
    QCOMPARE(m_device->registerValue(0x0052), VrkStandIn::defaultValue(0x0052));
}

// Gives every register a distinct value (0xFFFF, 0xFFFE and so on by index), so a reply from the
// wrong address shows as a mismatch; then writes index values back over the wire.
void TestStandIn::readsEveryRegister()
{
    const QVector<quint16> addresses = VrkStandIn::registerAddresses();
    for (int i = 0; i < addresses.size(); ++i)
        m_device->setRegister(addresses.at(i), quint16(0xFFFF - i));
    for (int i = 0; i < addresses.size(); ++i) {
        const Result r = read(addresses.at(i));
        QVERIFY2(r.isComplete(), qPrintable(reg(addresses.at(i))));
        QCOMPARE(registerValue(r.reply), 0xFFFF - i);
    }
    // And written back one by one.
    for (int i = 0; i < addresses.size(); ++i) {
        QVERIFY(write(addresses.at(i), quint16(i)).isComplete());
        QCOMPARE(m_device->registerValue(addresses.at(i)), quint16(i));
    }
}

// 0015 is not a register, so the answer is the 5-byte exception: id, 0x83 (the read function with
// its high bit set), code 02 and the CRC. Expecting a full read, the exchange reports Partial.
void TestStandIn::unknownRegisterIsAnException()
{
    const Result r = read(0x0015, 500);
    QCOMPARE(r.outcome, Outcome::Partial);
    QCOMPARE(r.bytes.size(), 5);
    QCOMPARE(quint8(r.bytes.at(1)), quint8(0x83));
    QCOMPARE(quint8(r.bytes.at(2)), quint8(0x02));
}

// Bracketing both exchanges with clockUs() shows the frame times use the same clock. The second
// request arrives only after the first answer, and a write's answer echoes its request.
void TestStandIn::frameRecord()
{
    const qint64 before = VrkStandIn::clockUs();
    QVERIFY(read(0x0010).isComplete());
    QVERIFY(write(0x0060, 375).isComplete());
    // waitForFrames also waits for answers still being sent, so answeredUs is set before the
    // frames are copied.
    QVERIFY(m_device->waitForFrames(2, 5000));
    const qint64 after = VrkStandIn::clockUs();
    const QVector<VrkStandIn::Frame> frames = m_device->frames();
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames.at(0).bytes, requestBytes(readRequestText("1", "0010")));
    QCOMPARE(frames.at(1).bytes, requestBytes(writeRequestText("1", "0060", 375)));
    QCOMPARE(frames.at(1).answer, frames.at(1).bytes);
    for (const VrkStandIn::Frame &f : frames) {
        QVERIFY(f.valid);
        QVERIFY(f.receivedUs >= before);
        QVERIFY(f.answeredUs >= f.receivedUs);
        QVERIFY(f.answeredUs <= after);
    }
    QVERIFY(frames.at(1).receivedUs >= frames.at(0).answeredUs);
    m_device->clearFrames();
    QCOMPARE(m_device->frameCount(), 0);
}

// One queued exception is spent on the first 0030 read (5 bytes); later 0030 reads use normal;
// 0040 falls to the corrupted-CRC default, arriving full length but failing its check. After
// clearing, 0030 falls to that default too.
void TestStandIn::behaviourChoice()
{
    // The queue goes first, then the register's own, then the default.
    m_device->setDefaultBehaviour(Behaviour::corruptedCrc());
    m_device->setRegisterBehaviour(0x0030, Behaviour::normal());
    m_device->queueBehaviour(Behaviour::exception(0x04));
    QCOMPARE(read(0x0030, 500).bytes.size(), 5);   // queued exception
    QVERIFY(read(0x0030).isComplete());             // the register's own
    QVERIFY(read(0x0030).isComplete());             // ... for as long as it is set
    const Result other = read(0x0040, 500);         // the default
    QCOMPARE(other.outcome, Outcome::Partial);
    QVERIFY(other.fullLength);
    m_device->clearRegisterBehaviour(0x0030);
    QVERIFY(!read(0x0030, 500).isComplete());
    m_device->clearBehaviours();
    QVERIFY(read(0x0030).isComplete());
    QVERIFY(read(0x0040).isComplete());
}

void TestStandIn::otherDeviceIdIsIgnored()
{
    m_device->setDeviceId(7);
    QCOMPARE(m_device->deviceId(), quint8(7));
    // A queued behaviour is kept for a request that is for this device.
    m_device->queueBehaviour(Behaviour::delayed(50));
    QCOMPARE(read(0x0010, 300).outcome, Outcome::Nothing);
    QVERIFY(m_device->waitForFrames(1, 5000));
    QVERIFY(m_device->frames().at(0).valid);
    // -1 is the Frame default for a frame that was not answered.
    QCOMPARE(m_device->frames().at(0).answeredUs, qint64(-1));
    const Result mine = exchange(*m_port, m_line, readRequestText("7", "0010"), FirstWaitMs,
                                 ReadReplyLength, true);
    QVERIFY(mine.isComplete());
    QVERIFY(mine.reply.startsWith("0703"));
    QVERIFY(m_device->waitForFrames(2, 5000));
    const VrkStandIn::Frame answered = m_device->frames().at(1);
    // At least 50000 us between receipt and answer shows the queued delay was spent on the request
    // for device 7.
    QVERIFY(answered.answeredUs - answered.receivedUs >= 50000);
}

// Id 0 is the broadcast: 123 is stored in 0041 but nothing is sent, so the 300 ms wait ends with
// Nothing.
void TestStandIn::broadcastWriteIsStoredUnanswered()
{
    const Result r = exchange(*m_port, m_line, writeRequestText("0", "0041", 123), 300, WriteReplyLength,
                              true);
    QCOMPARE(r.outcome, Outcome::Nothing);
    QCOMPARE(m_device->registerValue(0x0041), quint16(123));
}

void TestStandIn::lineNoiseIsRecordedAndDropped()
{
    m_port->write(QByteArray::fromHex("00ff13"));
    m_port->flush();
    QVERIFY(m_device->waitForFrames(1, 5000));
    const VrkStandIn::Frame noise = m_device->frames().at(0);
    QVERIFY(!noise.valid);
    QCOMPARE(noise.bytes, QByteArray::fromHex("00ff13"));
    // A request with a broken CRC is not answered either.
    QByteArray broken = requestBytes(readRequestText("1", "0010"));
    // Flipping one bit of byte 7, the CRC's high byte, keeps the length at 8 but fails the check,
    // so the frame waits for the silence time-out and is recorded as invalid.
    broken[7] = char(broken.at(7) ^ 1);
    m_port->write(broken);
    m_port->flush();
    QVERIFY(m_device->waitForFrames(2, 5000));
    QVERIFY(!m_device->frames().at(1).valid);
    QCOMPARE(m_device->frames().at(1).answeredUs, qint64(-1));
    // The device still answers afterwards.
    QVERIFY(read(0x0010).isComplete());
}

void TestStandIn::commandWritesAndHook()
{
    QVector<QPair<quint16, quint16>> seen;
    std::mutex mutex;
    m_device->setWriteHook([&](quint16 address, quint16 value) {
        std::lock_guard<std::mutex> lock(mutex);
        seen.append({address, value});
        // The hook may act on the device: here the second word clears the command register.
        if (address == 0x0200 && value == 0x2222)
            m_device->setRegister(0x0200, 0);
    });
    QVERIFY(write(0x0200, 0x1111).isComplete());
    QVERIFY(write(0x0200, 0x2222).isComplete());
    QVERIFY(write(0x0041, 7).isComplete());
    m_device->queueBehaviour(Behaviour::exception(0x04)); // refused: not stored, no hook
    QCOMPARE(write(0x0200, 0x3333, 500).outcome, Outcome::Partial);
    // Only stored writes to 0200 are recorded, so the refused 0x3333 is absent; 0200 reads 0
    // because the hook cleared it after 0x2222 was stored.
    QCOMPARE(m_device->commandWrites(), (QVector<quint16>{0x1111, 0x2222}));
    QCOMPARE(m_device->registerValue(0x0200), quint16(0));
    // The hook runs before the answer goes out, so each append is done by the time its exchange
    // completes.
    std::lock_guard<std::mutex> lock(mutex);
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen.at(2), qMakePair(quint16(0x0041), quint16(7)));
}

void TestStandIn::pacingSendsAtWireSpeed()
{
    m_device->setPacingBaud(1200);
    QVERIFY(m_port->setBaudRate(1200));
    // At 1200 baud a character takes 9.2 ms: the request's 8 characters and the answer's 7 take
    // 137 ms on the wire. The answer comes byte by byte, 9.2 ms apart: close to the 10 ms
    // follow-up wait, so it is read here without the exchange.
    const qint64 start = VrkStandIn::clockUs();
    QCOMPARE(m_port->write(requestBytes(readRequestText("1", "0010"))), qint64(8));
    QVERIFY(m_port->flush());
    QByteArray got;
    // Loops because the paced answer arrives a byte at a time, so one readyRead seldom brings all
    // 7 bytes.
    while (got.size() < 7 && m_port->waitForReadyRead(FirstWaitMs))
        got += m_port->readAll();
    const qint64 end = VrkStandIn::clockUs();
    QVERIFY(end - start >= 15 * 11 * 1000000LL / 1200);
    QVERIFY(m_device->waitForFrames(1, 5000));
    const VrkStandIn::Frame frame = m_device->frames().at(0);
    QCOMPARE(got, frame.answer);
    // The device's own record shows the same minimum: the answer starts 8 character times after
    // the request's first byte, then adds one character time before each of its 7 bytes.
    QVERIFY(frame.answeredUs - frame.receivedUs >= 15 * 11 * 1000000LL / 1200);
}

// After pullAdapter closes the master side, the next read gets nothing and the port's error is one
// isPortFailure accepts.
void TestStandIn::pullAdapterEndsTheLine()
{
    QVERIFY(read(0x0010).isComplete());
    m_device->pullAdapter();
    QVERIFY(!m_device->isRunning());
    QCOMPARE(read(0x0010, 300).outcome, Outcome::Nothing);
    QVERIFY(isPortFailure(m_port->error()));
}

QTEST_GUILESS_MAIN(TestStandIn)
#include "tst_standin.moc"
