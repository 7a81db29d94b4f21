// Bounded random runs of the reply collection: random byte streams in random pieces, first on a
// virtual clock (the same cases the libFuzzer target runs), then through a real port against the
// stand-in misbehaving at random. No run may crash or accept a reply that fails the checks.
#include "exchange/exchange.h"
#include "exchange/linksettings.h"
#include "replyfuzzdriver.h"
#include "vrkstandin.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QtTest>

using namespace Exchange;

class TestExchangeFuzz : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("vrk.exchange.debug=false")); }
    void knownCases_data();
    void knownCases();
    void randomStreams();
    void randomMisbehaviourOnThePort();
};

void TestExchangeFuzz::knownCases_data()
{
    QTest::addColumn<QByteArray>("input");
    // kind, function, address, register, value, first wait, pieces (length, gap) ..., rest
    QTest::newRow("right read reply in one piece") << QByteArray::fromHex("0100010010000164" "0107" "05" "0003");
    QTest::newRow("right echo in pieces 3 ms apart") << QByteArray::fromHex("01010a0050030064" "03" "0202" "0303" "0803");
    QTest::newRow("right reply, a gap past the first wait") << QByteArray::fromHex("0100010010000100" "02" "0305" "04ff" "1234");
    QTest::newRow("changed CRC byte") << QByteArray::fromHex("0200010010000164" "0107" "05" "00030601");
    QTest::newRow("changed address byte") << QByteArray::fromHex("0200010010000164" "0107" "05" "00030001");
    QTest::newRow("one byte added") << QByteArray::fromHex("0300010010000164" "0107" "05" "00030000" "00");
    QTest::newRow("cut short") << QByteArray::fromHex("0400010010000164" "0107" "05" "000305");
    QTest::newRow("exception reply as raw bytes") << QByteArray::fromHex("0000010010000164" "0107" "05" "0183023d01");
    QTest::newRow("refusal of a read in one piece") << QByteArray::fromHex("0500010010000164" "00" "0405" "000002");
    QTest::newRow("refusal of a write in pieces 20 ms apart") << QByteArray::fromHex("0501010010000164" "01" "0105" "0014" "000003");
    QTest::newRow("empty") << QByteArray();
}

void TestExchangeFuzz::knownCases()
{
    QFETCH(QByteArray, input);
    const QString error = ReplyFuzz::run(reinterpret_cast<const uint8_t *>(input.constData()),
                                         size_t(input.size()));
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestExchangeFuzz::randomStreams()
{
    QRandomGenerator random(0x5652'4b31);
    int accepted = 0;
    int refused = 0;
    for (int i = 0; i < 6000; ++i) {
        QByteArray input(9 + 16 + int(random.bounded(48)), Qt::Uninitialized);
        for (char &c : input)
            c = char(random.bounded(256));
        // Short gaps now and then, so that right replies also come in time.
        if (random.bounded(2)) {
            for (int p = 0; p < 8; ++p)
                input[10 + 2 * p] = char(random.bounded(12));
        }
        Result result;
        const QString error = ReplyFuzz::run(reinterpret_cast<const uint8_t *>(input.constData()),
                                             size_t(input.size()), &result);
        QVERIFY2(error.isEmpty(), qPrintable(error + QStringLiteral(" for input ") +
                                             QString::fromLatin1(input.toHex())));
        (result.isComplete() ? accepted : refused) += 1;
    }
    // Both ways were taken.
    QVERIFY(accepted > 100);
    QVERIFY(refused > 100);
}

void TestExchangeFuzz::randomMisbehaviourOnThePort()
{
    VrkStandIn device;
    QVERIFY(device.start());
    QSerialPort port;
    LineState line;
    QVERIFY(applyLinkSettings(port, device.portName(), "115200", "no"));
    QRandomGenerator random(0x0a5c);
    const QVector<quint16> registers = VrkStandIn::registerAddresses();
    for (int i = 0; i < 120; ++i) {
        VrkStandIn::Behaviour b;
        const int pick = int(random.bounded(100));
        b.silent = pick < 4;
        b.wrongAddress = pick >= 4 && pick < 12;
        b.wrongFunction = pick >= 12 && pick < 20;
        b.exceptionCode = pick >= 20 && pick < 26 ? quint8(1 + random.bounded(4)) : 0;
        b.badCrc = pick >= 26 && pick < 34;
        if (random.bounded(6) == 0)
            b.truncateTo = int(random.bounded(8));
        if (random.bounded(6) == 0)
            b.extraBytes = QByteArray(1 + int(random.bounded(3)), char(random.bounded(256)));
        if (random.bounded(2)) {
            b.splitAt = {1 + int(random.bounded(7))};
            b.gapMs = int(random.bounded(2) ? random.bounded(4) : 15 + random.bounded(30));
        }
        const quint16 reg = registers.at(int(random.bounded(registers.size())));
        const bool write = random.bounded(3) == 0;
        const quint16 value = quint16(random.bounded(65536));
        device.setRegister(reg, quint16(random.bounded(65536)));
        const QString address = QString::number(reg, 16).rightJustified(4, QLatin1Char('0'));
        const QString request = write ? writeRequestText("1", address, value)
                                      : readRequestText("1", address);
        device.queueBehaviour(b);
        const Result r = exchange(port, line, request, 80, write ? WriteReplyLength : ReadReplyLength,
                                  true);
        QVERIFY(r.bytes.size() <= 16);
        if (r.isComplete())
            QVERIFY2(ReplyFuzz::acceptable(requestBytes(request), r.bytes), qPrintable(r.reply));
        // Let the device finish, and the line fall quiet, before the next request, so that no
        // late byte of this answer is taken as part of the next one.
        QVERIFY(device.waitForFrames(i + 1, 10000));
        while (port.waitForReadyRead(20))
            port.readAll();
        const QByteArray answer = device.frames().at(i).answer;
        QCOMPARE(r.bytes, answer.left(r.bytes.size()));
    }
}

QTEST_GUILESS_MAIN(TestExchangeFuzz)
#include "tst_exchange_fuzz.moc"
