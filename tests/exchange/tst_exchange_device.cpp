// The exchange on a real QSerialPort against the regulator stand-in on a pseudo-terminal.
#include "exchange/exchange.h"
#include "exchange/linksettings.h"
#include "exchange/transaction.h"
#include "vrkstandin.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QtTest>

using namespace Exchange;
using Behaviour = VrkStandIn::Behaviour;

Q_DECLARE_METATYPE(VrkStandIn::Behaviour)
Q_DECLARE_METATYPE(VrkStandIn::Traffic)

namespace {

QByteArray readReply(quint8 address, quint16 value)
{
    QByteArray reply;
    reply.append(char(address));
    reply.append(char(0x03));
    reply.append(char(0x02));
    reply.append(char(value >> 8));
    reply.append(char(value & 0xFF));
    const quint16 crc = crc16Modbus(reply);
    reply.append(char(crc & 0xFF));
    reply.append(char(crc >> 8));
    return reply;
}

// A complete reply followed, too late to be part of it, by two more bytes.
Behaviour replyThenLateBytes()
{
    Behaviour late = Behaviour::withExtraBytes("\x11\x22");
    late.splitAt = {7};
    late.gapMs = 200;
    return late;
}

// Generous waits: the machine may be busy with other builds.
constexpr int FirstWaitMs = 2000;

} // namespace

class TestExchangeDevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void replyInOnePiece();
    void registerValueFFFF();
    void piecesJoined_data();
    void piecesJoined();
    void tooManyBytes();
    void silence();
    void badReplies_data();
    void badReplies();
    void writeEcho();
    void writeRefused();
    void refusalEndsTheCollection_data();
    void refusalEndsTheCollection();
    void delayedReply();
    void partialThenFurtherCollection();
    void furtherCollectionEndsWithTheRequestsWaits();
    void lateReplyIsNotTakenForTheNext();
    void busyLine_data();
    void busyLine();
    void clearBeforeDropsStaleBytes();
    void transactionPassesOnClearBefore_data();
    void transactionPassesOnClearBefore();
    void pacedAt9600();
    void workerThreadOnItsOwnPort();
    void secondPortCannotOpen();
    void pulledAdapter();

    void linkSettings();
    void linkSettingsUnknownTextsLeaveSettings();
    void linkSettingsOpenFirst();
    void linkSettingsMissingPort();

private:
    bool openPort(QSerialPort &port, const QString &baud = QStringLiteral("115200"));

    VrkStandIn *m_device = nullptr;
    QSerialPort *m_port = nullptr;
    LineState m_line; // m_port's, new with it
};

void TestExchangeDevice::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("vrk.exchange.debug=false"));
    qRegisterMetaType<QSerialPort::SerialPortError>();
}

void TestExchangeDevice::init()
{
    m_device = new VrkStandIn(1);
    QVERIFY(m_device->start());
    m_port = new QSerialPort;
    m_line.clear();
    QVERIFY(openPort(*m_port));
}

void TestExchangeDevice::cleanup()
{
    delete m_port;
    m_port = nullptr;
    delete m_device;
    m_device = nullptr;
}

bool TestExchangeDevice::openPort(QSerialPort &port, const QString &baud)
{
    return applyLinkSettings(port, m_device->portName(), baud, QStringLiteral("no"));
}

void TestExchangeDevice::replyInOnePiece()
{
    m_device->setRegister(0x0010, 3);
    const QString request = readRequestText("1", "0010");
    QElapsedTimer timer;
    timer.start();
    const Result result = exchange(*m_port, m_line, request, FirstWaitMs, ReadReplyLength, true);
    const qint64 elapsed = timer.elapsed();
    QVERIFY(result.isComplete());
    QVERIFY(result.checked);
    QCOMPARE(result.reply, QStringLiteral("0103020003F845"));
    QCOMPARE(registerValue(result.reply), 3);
    QCOMPARE(result.bytesWritten, qint64(8));
    // It ended on the 10 ms follow-up, not on another first wait: tens of milliseconds, where
    // another first wait would add 2 s, many times what load adds.
    qInfo("a reply in one piece took %lld ms", elapsed);
    QVERIFY2(elapsed < FirstWaitMs, qPrintable(QString::number(elapsed)));
    QVERIFY(m_device->waitForFrames(1, 5000));
    const QVector<VrkStandIn::Frame> frames = m_device->frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.at(0).bytes, requestBytes(request));
}

void TestExchangeDevice::registerValueFFFF()
{
    m_device->setRegister(0x0061, 0xFFFF);
    const Result result = exchange(*m_port, m_line, readRequestText("1", "0061"), FirstWaitMs,
                                   ReadReplyLength, true);
    QVERIFY(result.isComplete());
    QCOMPARE(registerValue(result.reply), 65535);
}

void TestExchangeDevice::piecesJoined_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<int>("minimumMs");
    // Pieces well under the 10 ms follow-up wait: joined by the follow-up reads.
    QTest::newRow("two pieces 2 ms apart") << Behaviour::split(3, 2) << 0;
    QTest::newRow("four pieces 2 ms apart") << Behaviour::split({1, 3, 5}, 2) << 0;
    // Pieces well over it but under the first wait: joined after a further first wait.
    QTest::newRow("two pieces 60 ms apart") << Behaviour::split(3, 60) << 60;
    QTest::newRow("three pieces 60 ms apart") << Behaviour::split({2, 5}, 60) << 120;
}

void TestExchangeDevice::piecesJoined()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(int, minimumMs);
    m_device->setRegister(0x0041, 250);
    m_device->queueBehaviour(behaviour);
    QElapsedTimer timer;
    timer.start();
    const Result result = exchange(*m_port, m_line, readRequestText("1", "0041"), FirstWaitMs,
                                   ReadReplyLength, true);
    const qint64 elapsed = timer.elapsed();
    QVERIFY(result.isComplete());
    QCOMPARE(result.bytes, readReply(1, 250));
    QCOMPARE(registerValue(result.reply), 250);
    QVERIFY(elapsed >= minimumMs);
    // The request went out once.
    QVERIFY(m_device->waitForFrames(1, 5000));
    QCOMPARE(m_device->frameCount(), 1);
}

void TestExchangeDevice::tooManyBytes()
{
    m_device->setRegister(0x0010, 1);
    m_device->queueBehaviour(Behaviour::withExtraBytes(QByteArray::fromHex("00ff")));
    QElapsedTimer timer;
    timer.start();
    const Result result = exchange(*m_port, m_line, readRequestText("1", "0010"), 300, ReadReplyLength,
                                   true);
    QCOMPARE(result.outcome, Outcome::Partial);
    QVERIFY(!result.fullLength);
    QCOMPARE(result.bytes, readReply(1, 1) + QByteArray::fromHex("00ff"));
    // It waited for the end of a first wait; the length never became right.
    QVERIFY(timer.elapsed() >= 300);
    QCOMPARE(m_device->frameCount(), 1);
}

void TestExchangeDevice::silence()
{
    m_device->setDefaultBehaviour(Behaviour::silence());
    QElapsedTimer timer;
    timer.start();
    const Result result = exchange(*m_port, m_line, readRequestText("1", "0010"), 300, ReadReplyLength,
                                   true);
    QCOMPARE(result.outcome, Outcome::Nothing);
    QVERIFY(result.reply.isEmpty());
    QVERIFY(timer.elapsed() >= 290);
    QVERIFY(m_device->waitForFrames(1, 5000));
    QCOMPARE(m_device->frameCount(), 1);
}

void TestExchangeDevice::badReplies_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<bool>("fullLength");
    QTest::newRow("bad CRC") << Behaviour::corruptedCrc() << true;
    QTest::newRow("wrong address") << Behaviour::otherAddress() << true;
    QTest::newRow("wrong function") << Behaviour::otherFunction() << true;
    QTest::newRow("exception reply") << Behaviour::exception(0x02) << false;
    QTest::newRow("part of a frame") << Behaviour::partial(4) << false;
}

void TestExchangeDevice::badReplies()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(bool, fullLength);
    m_device->setRegister(0x0030, 4);
    m_device->setRegisterBehaviour(0x0030, behaviour);
    const Result result = exchange(*m_port, m_line, readRequestText("1", "0030"), 1500, ReadReplyLength,
                                   true);
    QCOMPARE(result.outcome, Outcome::Partial);
    QVERIFY(!result.isComplete());
    QVERIFY(!result.checked);
    QCOMPARE(result.fullLength, fullLength);
    // The Reply text shows what came.
    QVERIFY(m_device->waitForFrames(1, 5000));
    const QByteArray sent = m_device->frames().at(0).answer;
    QVERIFY(!sent.isEmpty());
    QCOMPARE(result.bytes, sent);
    QCOMPARE(result.reply, replyText(sent));

    // A good register right after is read normally.
    m_device->setRegister(0x0040, 2);
    const Result next = exchange(*m_port, m_line, readRequestText("1", "0040"), FirstWaitMs,
                                 ReadReplyLength, true);
    QVERIFY(next.isComplete());
    QCOMPARE(registerValue(next.reply), 2);
}

void TestExchangeDevice::writeEcho()
{
    const QString request = writeRequestText("1", "0050", 999);
    const Result result = exchange(*m_port, m_line, request, FirstWaitMs, WriteReplyLength, true);
    QVERIFY(result.isComplete());
    QCOMPARE(result.reply, request.toUpper());
    QCOMPARE(echoValue(result.reply), 999);
    QCOMPARE(m_device->registerValue(0x0050), quint16(999));
}

void TestExchangeDevice::writeRefused()
{
    const quint16 before = m_device->registerValue(0x0050);
    m_device->queueBehaviour(Behaviour::exception(0x03));
    const Result result = exchange(*m_port, m_line, writeRequestText("1", "0050", 77), 1000,
                                   WriteReplyLength, true);
    QCOMPARE(result.outcome, Outcome::Partial);
    QCOMPARE(result.bytes.size(), 5);
    QCOMPARE(quint8(result.bytes.at(1)), quint8(0x86));
    QCOMPARE(m_device->registerValue(0x0050), before);

    // An echo that differs from the request is no echo.
    QByteArray changed = requestBytes(writeRequestText("1", "0050", 78));
    m_device->queueBehaviour(Behaviour::otherFunction());
    const Result echo = exchange(*m_port, m_line, changed, 1000, WriteReplyLength, true);
    QCOMPARE(echo.outcome, Outcome::Partial);
    QVERIFY(echo.fullLength);
}

void TestExchangeDevice::refusalEndsTheCollection_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<bool>("collectAgain"); // collected again while partial, as read-all does
    QTest::newRow("read") << false << false;
    QTest::newRow("read, collected again") << false << true;
    QTest::newRow("write") << true << false;
}

void TestExchangeDevice::refusalEndsTheCollection()
{
    QFETCH(bool, write);
    QFETCH(bool, collectAgain);
    // The longest time-out the operator can set, as every first wait of the request.
    constexpr int longWaitMs = 10000;
    m_device->setRegister(0x0061, 523);
    const quint16 before = m_device->registerValue(0x0050);
    m_device->queueBehaviour(Behaviour::exception(0x02));

    TransactionRequest request;
    request.deviceAddress = QStringLiteral("1");
    request.registerAddress = QStringLiteral("0050");
    if (write)
        request.value = 77;
    request.firstWaitMs = longWaitMs;
    request.clearBefore = true;
    request.collectAfterPartial = collectAgain;
    request.pace = PaceAfter::AnyReply;
    const Transaction refused = transact(*m_port, m_line, request);

    TransactionRequest next;
    next.deviceAddress = QStringLiteral("1");
    next.registerAddress = QStringLiteral("0061");
    next.firstWaitMs = longWaitMs;
    next.clearBefore = true;
    const Transaction read = transact(*m_port, m_line, next);

    // The refusal is never decoded: the outcome is a partial reply of its five bytes.
    QVERIFY(m_device->waitForFrames(2, 5000));
    const QVector<VrkStandIn::Frame> frames = m_device->frames();
    QCOMPARE(frames.size(), 2);
    QCOMPARE(refused.result.outcome, Outcome::Partial);
    QVERIFY(!refused.result.checked);
    QVERIFY(!refused.result.value);
    QCOMPARE(refused.result.bytes, frames.at(0).answer);
    QCOMPARE(refused.result.bytes.size(), ExceptionReplyLength);
    QCOMPARE(refused.firstPartial, collectAgain ? refused.result.reply : QString());
    QCOMPARE(m_device->registerValue(0x0050), before);
    QVERIFY(read.result.isComplete());
    QCOMPARE(read.result.value, std::optional<quint16>(523));

    const qint64 gapMs = (frames.at(1).receivedUs - frames.at(0).receivedUs) / 1000;
    qInfo("the next request followed a refused one after %lld ms (first wait %d ms)", gapMs,
          longWaitMs);
    // The collection ended at the refusal, and the line was free at once: a wait for more
    // would have held the next request for at least one first wait (two when collected again).
    // That first wait is some hundred times the gap, so a slow machine keeps well inside it.
    QVERIFY2(gapMs < longWaitMs, qPrintable(QString::number(gapMs)));
}

void TestExchangeDevice::delayedReply()
{
    m_device->queueBehaviour(Behaviour::delayed(150));
    QElapsedTimer timer;
    timer.start();
    const Result result = exchange(*m_port, m_line, readRequestText("1", "0010"), FirstWaitMs,
                                   ReadReplyLength, true);
    QVERIFY(result.isComplete());
    QVERIFY(timer.elapsed() >= 150);
}

void TestExchangeDevice::partialThenFurtherCollection()
{
    // The rest comes after the first wait ran out: partial, and the further collection for the
    // same request (nothing sent again) gets the rest on its own, within the waits the request
    // has in all.
    m_device->setRegister(0x0013, 511);
    Behaviour late = Behaviour::split(4, 1500);
    m_device->queueBehaviour(late);
    const QByteArray request = requestBytes(readRequestText("1", "0013"));
    const Result first = exchange(*m_port, m_line, request, 1000, ReadReplyLength, true);
    QCOMPARE(first.outcome, Outcome::Partial);
    QCOMPARE(first.bytes, readReply(1, 511).left(4));

    const Result again = collect(*m_port, m_line, request, 1000, ReadReplyLength, first);
    QCOMPARE(again.outcome, Outcome::Partial);
    QCOMPARE(again.bytes, readReply(1, 511).mid(4));
    QCOMPARE(again.bytesWritten, qint64(-1));
    QCOMPARE(m_device->frameCount(), 1);
}

void TestExchangeDevice::furtherCollectionEndsWithTheRequestsWaits()
{
    // The first piece comes 200 ms after the request, the rest 2300 ms later: within one first
    // wait of 1000 ms after the partial reply, but past the two first waits after the request.
    Behaviour late = Behaviour::split(4, 2300);
    late.delayMs = 200;
    m_device->queueBehaviour(late);
    const QByteArray request = requestBytes(readRequestText("1", "0013"));
    const Result first = exchange(*m_port, m_line, request, 1000, ReadReplyLength, true);
    QCOMPARE(first.outcome, Outcome::Partial);
    const Result again = collect(*m_port, m_line, request, 1000, ReadReplyLength, first);
    QCOMPARE(again.outcome, Outcome::Nothing);
    QCOMPARE(m_device->frameCount(), 1);
}

void TestExchangeDevice::lateReplyIsNotTakenForTheNext()
{
    // 0021 answers 350 ms after its request, the wait is 300 ms; 0061 answers at once.
    m_device->setRegister(0x0021, 200);
    m_device->setRegister(0x0061, 523);
    m_device->setRegisterBehaviour(0x0021, Behaviour::delayed(350));
    const Result late = exchange(*m_port, m_line, readRequestText("1", "0021"), 300, ReadReplyLength, true);
    QCOMPARE(late.outcome, Outcome::Nothing);
    pace(*m_port);
    const Result next = exchange(*m_port, m_line, readRequestText("1", "0061"), 300, ReadReplyLength, true);
    QVERIFY(next.isComplete());
    QCOMPARE(registerValue(next.reply), 523);

    // The second request went out only after the late reply had come and been dropped.
    QVERIFY(m_device->waitForFrames(2, 5000));
    const QVector<VrkStandIn::Frame> frames = m_device->frames();
    QCOMPARE(frames.size(), 2);
    QVERIFY(frames.at(1).receivedUs > frames.at(0).answeredUs);
}

void TestExchangeDevice::busyLine_data()
{
    QTest::addColumn<VrkStandIn::Traffic>("traffic");
    QTest::addColumn<bool>("nextSent"); // the line has gaps: the next request goes out
    QTest::newRow("stream") << VrkStandIn::Traffic::Stream << false;
    QTest::newRow("second master") << VrkStandIn::Traffic::SecondMaster << true;
}

void TestExchangeDevice::busyLine()
{
    QFETCH(VrkStandIn::Traffic, traffic);
    QFETCH(bool, nextSent);
    // The device does not answer; another party keeps the line busy. At 1200 baud the line counts
    // as free after 32 ms of silence, a pause that the stand-in's stream never makes.
    QVERIFY(openPort(*m_port, QStringLiteral("1200")));
    m_device->setDefaultBehaviour(Behaviour::silence());
    m_device->setTraffic(traffic);
    const int firstWaitMs = 300;
    for (int request = 0; request < 2; ++request) {
        QElapsedTimer timer;
        timer.start();
        const Result result = exchange(*m_port, m_line, readRequestText("1", "0010"), firstWaitMs,
                                       ReadReplyLength, false);
        qInfo("request %d: the exchange on the busy line returned after %lld ms", request + 1,
              timer.elapsed());
        QCOMPARE(result.outcome, Outcome::Partial);
    }
    // Both returned while the line was still busy (the traffic lasts 30 s): the hold and the
    // waits of one request end after two first waits each, not when the line goes quiet.
    const qint64 returnedUs = VrkStandIn::clockUs();
    QTRY_VERIFY_WITH_TIMEOUT(m_device->trafficAfter(returnedUs), 20000);
    m_device->setTraffic(VrkStandIn::Traffic::None);
    QVERIFY(m_device->waitForFrames(1, 5000));
    QVector<qint64> requestsUs;
    for (const VrkStandIn::Frame &frame : m_device->frames()) {
        if (frame.valid)
            requestsUs << frame.receivedUs;
    }
    if (nextSent) {
        QCOMPARE(requestsUs.size(), 2);
        return;
    }
    // The rule itself is checked on a scripted line (tst_exchange); here the stream is only as
    // endless as the stand-in's thread is scheduled. So a second request may go out only after a
    // pause that the line really made: from the start of one piece's write to the end of the
    // next one's, a whole silence interval (less the 1 ms of the program's clock).
    QVERIFY(!requestsUs.isEmpty());
    QVERIFY(requestsUs.size() <= 2);
    const qint64 quietUs = (silenceIntervalMs(1200) - 1) * 1000LL;
    for (int i = 1; i < requestsUs.size(); ++i) {
        QVERIFY2(m_device->trafficPausedBetween(requestsUs.at(i - 1), requestsUs.at(i), quietUs),
                 "a request went out while the line never went quiet");
    }
}

void TestExchangeDevice::clearBeforeDropsStaleBytes()
{
    const Behaviour late = replyThenLateBytes();
    m_device->queueBehaviour(late);
    Result result = exchange(*m_port, m_line, readRequestText("1", "0010"), FirstWaitMs, ReadReplyLength,
                             true);
    QVERIFY(result.isComplete());
    QVERIFY(m_device->waitForFrames(1, 5000));

    // Not cleared: the stale bytes lead the next reply, which then has the wrong length.
    m_device->setRegister(0x0011, 77);
    result = exchange(*m_port, m_line, readRequestText("1", "0011"), 1000, ReadReplyLength, false);
    QCOMPARE(result.outcome, Outcome::Partial);
    QCOMPARE(result.bytes, QByteArray("\x11\x22") + readReply(1, 77));

    // Cleared before: they are gone and the next reply is complete.
    m_device->queueBehaviour(late);
    result = exchange(*m_port, m_line, readRequestText("1", "0012"), FirstWaitMs, ReadReplyLength, true);
    QVERIFY(result.isComplete());
    QVERIFY(m_device->waitForFrames(3, 5000));
    // The two late bytes are in the port when the next exchange begins: it must clear them.
    while (m_port->bytesAvailable() < 2 && m_port->waitForReadyRead(5000)) {
    }
    QCOMPARE(m_port->bytesAvailable(), qint64(2));
    m_device->setRegister(0x0013, 5);
    result = exchange(*m_port, m_line, readRequestText("1", "0013"), FirstWaitMs, ReadReplyLength, true);
    QVERIFY(result.isComplete());
    QCOMPARE(registerValue(result.reply), 5);
}

void TestExchangeDevice::transactionPassesOnClearBefore_data()
{
    QTest::addColumn<bool>("clearBefore");
    QTest::newRow("cleared before") << true;
    QTest::newRow("not cleared") << false;
}

// As between two registers of a live tick: bytes that came too late for the last reply wait in
// the port when the next transaction begins.
void TestExchangeDevice::transactionPassesOnClearBefore()
{
    QFETCH(bool, clearBefore);

    m_device->queueBehaviour(replyThenLateBytes());
    QVERIFY(exchange(*m_port, m_line, readRequestText("1", "0010"), FirstWaitMs, ReadReplyLength, true)
                .isComplete());
    QVERIFY(m_device->waitForFrames(1, 5000));
    while (m_port->bytesAvailable() < 2 && m_port->waitForReadyRead(5000)) {
    }
    QCOMPARE(m_port->bytesAvailable(), qint64(2));

    m_device->setRegister(0x0061, 523);
    TransactionRequest request;
    request.deviceAddress = QStringLiteral("1");
    request.registerAddress = QStringLiteral("0061");
    request.firstWaitMs = 1000;
    request.clearBefore = clearBefore;
    const Transaction t = transact(*m_port, m_line, request);

    QVERIFY(t.sent);
    if (clearBefore) {
        QVERIFY(t.result.isComplete());
        QCOMPARE(t.result.bytes, readReply(1, 523));
    } else {
        QCOMPARE(t.result.outcome, Outcome::Partial);
        QCOMPARE(t.result.bytes, QByteArray("\x11\x22") + readReply(1, 523));
    }
}

void TestExchangeDevice::pacedAt9600()
{
    QVERIFY(m_port->setBaudRate(9600));
    m_device->setPacingBaud(9600);
    m_device->setRegister(0x0063, 900);
    QElapsedTimer timer;
    timer.start();
    const Result result = exchange(*m_port, m_line, readRequestText("1", "0063"), FirstWaitMs,
                                   ReadReplyLength, true);
    const qint64 elapsed = timer.elapsed();
    QVERIFY(result.isComplete());
    QCOMPARE(registerValue(result.reply), 900);
    // 15 characters of 11 bits on the wire: over 17 ms.
    QVERIFY2(elapsed >= 17, qPrintable(QString::number(elapsed)));
    const VrkStandIn::Frame frame = m_device->frames().at(0);
    QVERIFY(frame.answeredUs - frame.receivedUs >= 15 * 11 * 1000000LL / 9600);
}

void TestExchangeDevice::workerThreadOnItsOwnPort()
{
    delete m_port;
    m_port = nullptr;
    m_device->setRegister(0x0061, 523);
    Result result;
    bool opened = false;
    QScopedPointer<QThread> worker(QThread::create([&] {
        QSerialPort port;
        LineState line;
        opened = openPort(port, QStringLiteral("9600"));
        const Result echo = exchange(port, line, writeRequestText("1", "0060", 523), 300,
                                     WriteReplyLength, true);
        if (echo.isComplete())
            result = exchange(port, line, readRequestText("1", "0061"), 300, ReadReplyLength, true);
        port.close();
    }));
    worker->start();
    QVERIFY(worker->wait(30000));
    QVERIFY(opened);
    QVERIFY(result.isComplete());
    QCOMPARE(registerValue(result.reply), 523);
    QCOMPARE(m_device->registerValue(0x0060), quint16(523));
}

void TestExchangeDevice::secondPortCannotOpen()
{
    QSerialPort second;
    QVERIFY(!openPort(second));
    QCOMPARE(second.error(), QSerialPort::PermissionError);
    QVERIFY(isPortFailure(second.error()));
}

void TestExchangeDevice::pulledAdapter()
{
    QSignalSpy errors(m_port, &QSerialPort::errorOccurred);
    m_device->pullAdapter();
    const Result result = exchange(*m_port, m_line, readRequestText("1", "0010"), 300, ReadReplyLength,
                                   true);
    QCOMPARE(result.outcome, Outcome::Nothing);
    bool failed = false;
    for (const QList<QVariant> &e : errors)
        failed = failed || isPortFailure(e.at(0).value<QSerialPort::SerialPortError>());
    QVERIFY(failed);
}

void TestExchangeDevice::linkSettings()
{
    QSerialPort port;
    m_port->close();
    QVERIFY(applyLinkSettings(port, m_device->portName(), "57600", "no"));
    QVERIFY(port.isOpen());
    QCOMPARE(port.baudRate(QSerialPort::Input), 57600);
    QCOMPARE(port.baudRate(QSerialPort::Output), 57600);
    QCOMPARE(port.dataBits(), QSerialPort::Data8);
    QCOMPARE(port.parity(), QSerialPort::NoParity);
    QCOMPARE(port.stopBits(), QSerialPort::OneStop);
    QCOMPARE(port.flowControl(), QSerialPort::NoFlowControl);
    QCOMPARE(port.openMode(), QIODevice::ReadWrite);
    // Odd parity is one that a pty takes.
    port.close();
    QVERIFY(applyLinkSettings(port, m_device->portName(), "1200", "odd"));
    QCOMPARE(port.baudRate(), 1200);
    QCOMPARE(port.parity(), QSerialPort::OddParity);
}

void TestExchangeDevice::linkSettingsUnknownTextsLeaveSettings()
{
    m_port->close();
    QSerialPort port;
    port.setBaudRate(4800);
    port.setParity(QSerialPort::OddParity);
    port.setDataBits(QSerialPort::Data7);
    port.setStopBits(QSerialPort::TwoStop);
    QSignalSpy errors(&port, &QSerialPort::errorOccurred);
    QVERIFY(applyLinkSettings(port, m_device->portName(), "19200", "none"));
    QCOMPARE(port.baudRate(), 4800);
    QCOMPARE(port.parity(), QSerialPort::OddParity);
    // The others are set whatever the texts.
    QCOMPARE(port.dataBits(), QSerialPort::Data8);
    QCOMPARE(port.stopBits(), QSerialPort::OneStop);
    for (const QList<QVariant> &e : errors)
        QVERIFY(!isPortFailure(e.at(0).value<QSerialPort::SerialPortError>()));
}

void TestExchangeDevice::linkSettingsOpenFirst()
{
    // A pty refuses even parity, but only when it is set on the open port: so the port opens,
    // then the parity fails and stays as it was, which shows the order.
    m_port->close();
    QSerialPort port;
    QSignalSpy errors(&port, &QSerialPort::errorOccurred);
    QVERIFY(applyLinkSettings(port, m_device->portName(), "9600", "even"));
    QVERIFY(port.isOpen());
    QCOMPARE(port.parity(), QSerialPort::NoParity);
    QCOMPARE(port.baudRate(), 9600);
    QVector<QSerialPort::SerialPortError> seen;
    for (const QList<QVariant> &e : errors)
        seen.append(e.at(0).value<QSerialPort::SerialPortError>());
    QVERIFY(seen.size() >= 2);
    QCOMPARE(seen.first(), QSerialPort::NoError);
    QVERIFY(seen.contains(QSerialPort::UnsupportedOperationError));
    // The port still works with the settings it has.
    LineState line;
    const Result result = exchange(port, line, readRequestText("1", "0010"), FirstWaitMs,
                                   ReadReplyLength, true);
    QVERIFY(result.isComplete());
}

void TestExchangeDevice::linkSettingsMissingPort()
{
    QSerialPort port;
    QSignalSpy errors(&port, &QSerialPort::errorOccurred);
    QVERIFY(!applyLinkSettings(port, "/dev/vrk-no-such-port", "9600", "no"));
    QVERIFY(!port.isOpen());
    bool failed = false;
    for (const QList<QVariant> &e : errors)
        failed = failed || isPortFailure(e.at(0).value<QSerialPort::SerialPortError>());
    QVERIFY(failed);
    // On a closed port nothing is received.
    LineState line;
    const Result result = exchange(port, line, readRequestText("1", "0010"), 100, ReadReplyLength,
                                   true);
    QCOMPARE(result.outcome, Outcome::Nothing);
}

QTEST_GUILESS_MAIN(TestExchangeDevice)
#include "tst_exchange_device.moc"
