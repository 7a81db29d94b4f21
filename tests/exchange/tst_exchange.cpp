// The exchange's plain functions: request texts, CRC, reply checks, values, pacing, and the reply
// collection driven on a virtual clock.
#include "exchange/exchange.h"
#include "exchange/linksettings.h"
#include "scriptedline.h"

#include <QLoggingCategory>
#include <QtTest>

using namespace Exchange;

// Registering Outcome as a metatype is what lets it serve as a QTest data column through
// addColumn<Outcome> and QFETCH in the collection tables.
Q_DECLARE_METATYPE(Exchange::Outcome)

namespace {

// Turns a hex literal into raw bytes. Fixed frames are written this way, and CRC input is checked
// against known values.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A function-03 reply with the right CRC.
QByteArray readReply(quint8 address, quint16 value)
{
    // Builds seven bytes: the address, function 0x03, byte count 2, the value high byte first,
    // then the CRC. For example, readReply(1, 3) gives 01 03 02 00 03. crc_data expects the CRC of
    // those five bytes to be 0x45F8, so F8 45 follows and the text is "0103020003F845", the first
    // registerValue row.
    QByteArray reply;
    reply.append(char(address));
    reply.append(char(0x03));
    reply.append(char(0x02));
    reply.append(char(value >> 8));
    reply.append(char(value & 0xFF));
    const quint16 crc = crc16Modbus(reply);
    // The CRC goes out low byte first and high byte second. Index 5 is therefore the value's low
    // byte, and index 6 is the CRC's high byte.
    reply.append(char(crc & 0xFF));
    reply.append(char(crc >> 8));
    return reply;
}

// The bytes are taken by value, so the caller's frame stays as it was and only the returned copy
// has one byte overwritten. Every caller passes an index below the frame's size.
QByteArray withByte(QByteArray bytes, int at, int value)
{
    bytes[at] = char(value);
    return bytes;
}

// The exchange's port on a scripted line: always open, and every request it sends is recorded
// with the time on the line's clock when it went out.
class ScriptedPort : public Line
{
public:
    // Waiting, taking and the clock all go to the scripted line, so the exchange sees only the
    // line's virtual time and its scripted arrivals.
    bool waitForData(int ms) override { return m_line.waitForData(ms); }
    QByteArray takeAvailable() override { return m_line.takeAvailable(); }
    qint64 clockMs() const override { return m_line.clockMs(); }
    // Always open, so no exchange in these tests takes the closed-port path.
    bool isOpen() const override { return true; }
    // Drops whatever has arrived by the line's current time and reports success. A later arrival
    // is untouched.
    bool clear() override
    {
        m_line.takeAvailable();
        return true;
    }
    // Records when each request goes out and reports every byte as written. Nothing is put on the
    // line, so the scripted arrivals are the only bytes that ever come back.
    qint64 send(const QByteArray &bytes) override
    {
        m_sentAtMs << m_line.nowMs();
        return bytes.size();
    }
    // Fixed at the 1200-baud interval, which the quiet-line rows take as 32 ms, whatever the
    // request.
    int silenceMs() const override { return silenceIntervalMs(1200); }

    ScriptedLine &line() { return m_line; }
    // nextRequestAfterARegister compares this record to learn whether, and when, the second
    // request went out.
    const QVector<int> &sentAtMs() const { return m_sentAtMs; }

private:
    ScriptedLine m_line;
    QVector<int> m_sentAtMs;
};

// A Modbus exception with the right CRC.
QByteArray exceptionReply(quint8 address, quint8 function, quint8 code)
{
    // Builds five bytes: the address, the function with its high bit set, the code, and the CRC
    // low byte first. Index 4 is the CRC's high byte, which the bad-CRC rows flip.
    QByteArray reply;
    reply.append(char(address));
    reply.append(char(function | 0x80));
    reply.append(char(code));
    const quint16 crc = crc16Modbus(reply);
    reply.append(char(crc & 0xFF));
    reply.append(char(crc >> 8));
    return reply;
}

} // namespace

// Each X_data slot fills a table that QTest runs X over once per row. The remaining slots drive
// the collection on the scripted line directly.
class TestExchange : public QObject
{
    Q_OBJECT

private slots:
    // Turns off the exchange's debug category so that the thousands of scripted bytes in the noise
    // and stream rows do not flood the test output.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("vrk.exchange.debug=false")); }

    void crc_data();
    void crc();
    void crcText_data();
    void crcText();
    void requestText_data();
    void requestText();
    void addressField_data();
    void addressField();
    void requestBytesAreEightBytes();
    void registerValue_data();
    void registerValue();
    void echoValue_data();
    void echoValue();
    void checks_data();
    void checks();
    void checkedValue_data();
    void checkedValue();
    void pacing_data();
    void pacing();
    void linkTexts();
    void portFailure_data();
    void portFailure();

    void collection_data();
    void collection();
    void completeReplyEndsAfterOneFollowUp();
    void furtherWaitJoinsWithoutResend();
    void endlessNoiseEndsTheCollection();
    void waitsEndAtTheirBound_data();
    void waitsEndAtTheirBound();
    void quietLineBeforeTheNextRequest_data();
    void quietLineBeforeTheNextRequest();
    void exceptionReplies_data();
    void exceptionReplies();
    void nextRequestAfterARegister_data();
    void nextRequestAfterARegister();
};

void TestExchange::crc_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("crc");
    // The empty input returns the CRC's starting register untouched. "123456789" gives the
    // well-known CRC-16/MODBUS check value.
    QTest::newRow("empty") << QByteArray() << 0xFFFF;
    QTest::newRow("check value") << QByteArray("123456789") << 0x4B37;
    QTest::newRow("read 0010") << hex("010300100001") << 0xCF85;
    QTest::newRow("write 0010 = 1") << hex("010600100001") << 0xCF49;
    // A CRC whose high byte is zero, kept to exercise zero-padding in the text forms ("0024"
    // below).
    QTest::newRow("low CRC") << hex("010300220001") << 0x0024;
    QTest::newRow("reply value 3") << hex("0103020003") << 0x45F8;
}

void TestExchange::crc()
{
    QFETCH(QByteArray, data);
    QFETCH(int, crc);
    // crc16Modbus returns a 16-bit value, so it is widened to compare with the int column.
    QCOMPARE(int(crc16Modbus(data)), crc);
}

void TestExchange::crcText_data()
{
    // crcHex writes four lower-case digits, high byte first and zero-padded. For example, 0x0A5C
    // becomes "0a5c", which is the opposite of the wire order checked in requestText.
    QTest::addColumn<int>("crc");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "0000";
    QTest::newRow("below 0x1000") << 0x0A5C << "0a5c";
    QTest::newRow("below 0x100") << 0x0024 << "0024";
    QTest::newRow("full") << 0xFFFF << "ffff";
}

void TestExchange::crcText()
{
    QFETCH(int, crc);
    QFETCH(QString, text);
    QCOMPARE(crcHex(quint16(crc)), text);
}

void TestExchange::requestText_data()
{
    // Each row holds a built text, the text it must equal, and the CRC text that appendCrc must
    // give for the first 12 digits. An empty CRC text skips that second check.
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("crcText");
    // The CRC 0xCF85 sits on the wire as "85cf", low byte first.
    QTest::newRow("read 0010 from device 1")
        << readRequestText("1", "0010") << "01030010000185cf" << "cf85";
    // left(4) keeps only the address and the function. Device "10" becomes "0a".
    QTest::newRow("read from device 10") << readRequestText("10", "0010").left(4) << "0a03" << "";
    QTest::newRow("write 0010 = 1") << writeRequestText("1", "0010", 1) << "01060010000149cf"
                                    << "cf49";
    // 12749 is 0x31CD, giving the value field "31cd". Its CRC 0x0a5c is written "5c0a".
    QTest::newRow("CRC 0x0a5c goes 5c then 0a")
        << writeRequestText("1", "0010", 12749) << "0106001031cd5c0a" << "0a5c";
    QTest::newRow("CRC below 0x100") << readRequestText("1", "0022") << "0103002200012400"
                                     << "0024";
    // mid(8, 4) picks the value field: it skips two address digits, two function digits and four
    // register digits.
    QTest::newRow("value 0 padded") << writeRequestText("1", "0060", 0).mid(8, 4) << "0000" << "";
    QTest::newRow("value 1 padded") << writeRequestText("1", "0060", 1).mid(8, 4) << "0001" << "";
    QTest::newRow("value 256") << writeRequestText("1", "0012", 256).mid(8, 4) << "0100" << "";
    QTest::newRow("value 999 lower case") << writeRequestText("1", "0050", 999).mid(8, 4)
                                          << "03e7" << "";
    QTest::newRow("value 0xffff") << writeRequestText("1", "0060", 0xFFFF).mid(8, 4) << "ffff"
                                  << "";
    // left(8) keeps the address, function and register. Device "12" becomes "0c", and the register
    // text passes through as "0200".
    QTest::newRow("save command register, device 12")
        << writeRequestText("12", "0200", 0x1234).left(8) << "0c060200" << "";
}

void TestExchange::requestText()
{
    QFETCH(QString, built);
    QFETCH(QString, expected);
    QFETCH(QString, crcText);
    QCOMPARE(built, expected);
    if (!crcText.isEmpty()) {
        QString crc;
        // crc starts empty, so after the call it holds only the CRC text, in the high-byte-first
        // order crcHex uses.
        appendCrc(expected.left(12), &crc);
        QCOMPARE(crc, crcText);
    }
}

void TestExchange::addressField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    // Decimal device text becomes two lower-case hex digits. Text that does not parse as a number,
    // and empty text, both give "00".
    QTest::newRow("value 0 shows \"1\"") << "1" << "01";
    QTest::newRow("5") << "5" << "05";
    QTest::newRow("10") << "10" << "0a";
    QTest::newRow("12") << "12" << "0c";
    QTest::newRow("15") << "15" << "0f";
    QTest::newRow("16") << "16" << "10";
    QTest::newRow("99") << "99" << "63";
    QTest::newRow("not a number") << "abc" << "00";
    QTest::newRow("empty") << "" << "00";
}

void TestExchange::addressField()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(deviceAddressField(text), field);
}

void TestExchange::requestBytesAreEightBytes()
{
    // The 16-digit request text becomes eight raw bytes: six of frame and two of CRC.
    const QByteArray bytes = requestBytes(readRequestText("1", "0010"));
    QCOMPARE(bytes, hex("01030010000185cf"));
}

void TestExchange::registerValue_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("value");
    // registerValue reads the digits after the address, function and count, unsigned. In
    // "0103020003F845", "0003" gives 3, and the CRC digits play no part.
    QTest::newRow("3") << "0103020003F845" << 3;
    QTest::newRow("FFFF is unsigned") << replyText(readReply(1, 0xFFFF)) << 65535;
    QTest::newRow("8000 is unsigned") << replyText(readReply(1, 0x8000)) << 32768;
    QTest::newRow("0") << replyText(readReply(1, 0)) << 0;
    // When digits run short, it uses what is there: "FF" gives 255, and none gives 0.
    QTest::newRow("partial, two digits") << "010302FF" << 255;
    QTest::newRow("partial, no digits") << "010302" << 0;
    QTest::newRow("empty") << "" << 0;
    // The function byte is not looked at, so an exception's code and CRC digits "3D01" are read as
    // a value.
    QTest::newRow("exception reply") << "0183023D01" << 0x3D01;
}

void TestExchange::registerValue()
{
    QFETCH(QString, reply);
    QFETCH(int, value);
    // The free function needs the Exchange:: qualifier, because inside the class the slot of the
    // same name would be found instead.
    QCOMPARE(Exchange::registerValue(reply), value);
}

void TestExchange::echoValue_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("value");
    // echoValue reads the write echo's value field, digits 8 to 11: "0001" gives 1. Upper-case
    // text is used here because replyText gives upper case.
    QTest::newRow("1") << "01060010000149CF" << 1;
    QTest::newRow("999") << writeRequestText("1", "0050", 999).toUpper() << 999;
    QTest::newRow("FFFF") << writeRequestText("1", "0060", 0xFFFF).toUpper() << 65535;
    // Too few digits for the value field gives 0.
    QTest::newRow("short") << "0106" << 0;
}

void TestExchange::echoValue()
{
    QFETCH(QString, reply);
    QFETCH(int, value);
    QCOMPARE(Exchange::echoValue(reply), value);
}

void TestExchange::checks_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("valid");
    const QByteArray read = requestBytes(readRequestText("1", "0010"));
    const QByteArray write = requestBytes(writeRequestText("1", "0010", 1));
    QByteArray badCrc = readReply(1, 3);
    // Flips a bit of index 6, the CRC's high byte, leaving the frame itself intact.
    badCrc[6] = char(badCrc.at(6) ^ 0x01);
    QByteArray otherCount = readReply(1, 3);
    otherCount[2] = 0x04;
    QByteArray otherFunction = readReply(1, 3);
    otherFunction[1] = 0x04;
    // Index 5 of the echo is the written value's low byte. Changing it from 1 to 2 leaves the CRC
    // stale as well as making the echo differ from the request.
    QByteArray echoChanged = write;
    echoChanged[5] = 0x02;

    QTest::newRow("03 right") << read << readReply(1, 3) << true;
    QTest::newRow("03 value FFFF") << read << readReply(1, 0xFFFF) << true;
    QTest::newRow("03 bad CRC") << read << badCrc << false;
    QTest::newRow("03 other address") << read << readReply(2, 3) << false;
    QTest::newRow("03 other function") << read << otherFunction << false;
    QTest::newRow("03 byte count 4") << read << otherCount << false;
    QTest::newRow("03 exception") << read << hex("0183023d01") << false;
    QTest::newRow("03 one byte more") << read << readReply(1, 3) + char(0) << false;
    QTest::newRow("03 short") << read << readReply(1, 3).left(6) << false;
    // The read request is eight bytes long and a read reply is seven, so an echo never passes for
    // a read.
    QTest::newRow("03 echo of the request") << read << read << false;
    QTest::newRow("06 echo") << write << write << true;
    QTest::newRow("06 echo changed") << write << echoChanged << false;
    QTest::newRow("06 exception") << write << hex("0186023f02") << false;
    QTest::newRow("06 echo one byte more") << write << write + char(0) << false;
    // A request cut below eight bytes makes even a byte-for-byte echo invalid.
    QTest::newRow("06 short request") << write.left(6) << write.left(6) << false;
    // Only functions 0x03 and 0x06 have reply rules here. Function 0x10 is refused whatever comes
    // back.
    QTest::newRow("unknown function") << hex("01100010000100") << hex("01100010000100") << false;
}

void TestExchange::checks()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(bool, valid);
    QCOMPARE(isValidReply(request, reply), valid);
}

void TestExchange::checkedValue_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("value");
    const QByteArray read = requestBytes(readRequestText("1", "0010"));
    const QByteArray write = requestBytes(writeRequestText("1", "0010", 1));
    const QByteArray right = readReply(1, 3);

    QTest::newRow("complete, 3") << read << readReply(1, 3) << true << 3;
    QTest::newRow("complete, 0") << read << readReply(1, 0) << true << 0;
    QTest::newRow("complete, FFFF unsigned") << read << readReply(1, 0xFFFF) << true << 65535;
    QTest::newRow("complete, 0102") << read << readReply(1, 0x0102) << true << 0x0102;
    QTest::newRow("partial") << read << readReply(1, 3).left(6) << false << 0;
    // left(5) holds the value's high byte, but neither the low byte nor the CRC.
    QTest::newRow("partial, value bytes in") << read << readReply(1, 0x1234).left(5) << false << 0;
    // Flipping the value's low byte leaves the CRC no longer matching the frame.
    QTest::newRow("bad CRC") << read << withByte(right, 5, right.at(5) ^ 0x01) << false << 0;
    QTest::newRow("exception") << read << exceptionReply(1, 0x03, 2) << false << 0;
    QTest::newRow("other address") << read << readReply(2, 3) << false << 0;
    QTest::newRow("byte count 4") << read << withByte(right, 2, 0x04) << false << 0;
    QTest::newRow("one byte more") << read << readReply(1, 3) + char(0) << false << 0;
    QTest::newRow("write echo") << write << write << false << 0;
    // A read-shaped reply to a write request carries no value, even with a good CRC.
    QTest::newRow("read reply to a write") << write << readReply(1, 3) << false << 0;
    QTest::newRow("nothing") << read << QByteArray() << false << 0;
}

// The value that the exchange's result carries: only a complete reply that passed its checks
// has one, and it is the one its Reply text gives.
void TestExchange::checkedValue()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(bool, present);
    QFETCH(int, value);

    // The complete length comes from the request's function byte: 0x06 expects a write echo, and
    // anything else expects a read reply. Every row's request has at least two bytes.
    const int completeLength = quint8(request.at(1)) == 0x06 ? WriteReplyLength : ReadReplyLength;
    ReplyCollector collector(request, completeLength);
    // The whole reply is handed over in one append. Collection in pieces is covered by the
    // collection rows.
    collector.append(reply);
    const Result result = collector.result();
    QCOMPARE(result.value.has_value(), present);
    QCOMPARE(checkedRegisterValue(request, reply).has_value(), present);
    if (present) {
        QCOMPARE(int(*result.value), value);
        QCOMPARE(int(*checkedRegisterValue(request, reply)), value);
        // The carried value must agree with what registerValue reads from the same Reply text.
        QCOMPARE(int(*result.value), Exchange::registerValue(result.reply));
    }
    // The Reply text stays what came, value or none.
    QCOMPARE(result.reply, replyText(reply));
}

void TestExchange::pacing_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("pauseMs");
    // 3.5 × 11 × 1000 / 1200 = 32.08, which rounds to 32.
    QTest::newRow("1200") << 1200 << 32;
    QTest::newRow("2400") << 2400 << 16;
    QTest::newRow("4800") << 4800 << 8;
    QTest::newRow("9600") << 9600 << 4;
    // At 19200, the formula would give 2.005, which rounds to 2, yet the pause is 0. From this
    // rate up, the pause is zero by a separate rule, not by rounding.
    QTest::newRow("19200") << 19200 << 0;
    QTest::newRow("38400") << 38400 << 0;
    QTest::newRow("57600") << 57600 << 0;
    QTest::newRow("115200") << 115200 << 0;
}

void TestExchange::pacing()
{
    QFETCH(int, baud);
    QFETCH(int, pauseMs);
    QCOMPARE(pacingPauseMs(baud), pauseMs);
    // Each pause is 3.5 characters of 11 bits, in whole milliseconds.
    if (pauseMs > 0)
        QCOMPARE(pauseMs, qRound(3.5 * 11 * 1000 / baud));
}

void TestExchange::linkTexts()
{
    // rate starts at -1, so a successful parse that did not write would fail the comparison with
    // the listed text.
    qint32 rate = -1;
    for (const QString &text : baudRateTexts()) {
        QVERIFY(baudRateFromText(text, &rate));
        QCOMPARE(QString::number(rate), text);
    }
    // 777 proves that each refused text leaves the output untouched, "19200" included, since it is
    // not among the accepted texts.
    rate = 777;
    QVERIFY(!baudRateFromText("19200", &rate));
    QVERIFY(!baudRateFromText("", &rate));
    QVERIFY(!baudRateFromText(" 9600", &rate));
    QCOMPARE(rate, 777);

    // MarkParity is not among the parsed texts, so each comparison shows a write. Matching is
    // exact and lower case only: "Even" and "none" are refused, and parity stays OddParity.
    QSerialPort::Parity parity = QSerialPort::MarkParity;
    QVERIFY(parityFromText("even", &parity));
    QCOMPARE(parity, QSerialPort::EvenParity);
    QVERIFY(parityFromText("no", &parity));
    QCOMPARE(parity, QSerialPort::NoParity);
    QVERIFY(parityFromText("odd", &parity));
    QCOMPARE(parity, QSerialPort::OddParity);
    QVERIFY(!parityFromText("Even", &parity));
    QVERIFY(!parityFromText("none", &parity));
    QCOMPARE(parity, QSerialPort::OddParity);
}

void TestExchange::portFailure_data()
{
    QTest::addColumn<QSerialPort::SerialPortError>("error");
    QTest::addColumn<bool>("failure");
    // Only NoError and TimeoutError count as no failure. Every other listed error counts as a port
    // failure.
    QTest::newRow("NoError") << QSerialPort::NoError << false;
    QTest::newRow("TimeoutError") << QSerialPort::TimeoutError << false;
    QTest::newRow("DeviceNotFoundError") << QSerialPort::DeviceNotFoundError << true;
    QTest::newRow("PermissionError") << QSerialPort::PermissionError << true;
    QTest::newRow("OpenError") << QSerialPort::OpenError << true;
    QTest::newRow("WriteError") << QSerialPort::WriteError << true;
    QTest::newRow("ReadError") << QSerialPort::ReadError << true;
    QTest::newRow("ResourceError") << QSerialPort::ResourceError << true;
    QTest::newRow("UnsupportedOperationError") << QSerialPort::UnsupportedOperationError << true;
    QTest::newRow("NotOpenError") << QSerialPort::NotOpenError << true;
    QTest::newRow("UnknownError") << QSerialPort::UnknownError << true;
}

void TestExchange::portFailure()
{
    QFETCH(QSerialPort::SerialPortError, error);
    QFETCH(bool, failure);
    QCOMPARE(isPortFailure(error), failure);
}

// The collection on a virtual clock: pieces arrive at the given times after the request.
void TestExchange::collection_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QVector<int>>("times");
    QTest::addColumn<QVector<QByteArray>>("pieces");
    // length is the complete-reply length handed to collectReply. firstWaits is how many 1000 ms
    // waits the line recorded.
    QTest::addColumn<int>("length");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("firstWaits");

    const QByteArray read = requestBytes(readRequestText("1", "0010"));
    const QByteArray write = requestBytes(writeRequestText("1", "0010", 1));
    const QByteArray reply = readReply(1, 3);

    QTest::newRow("one piece") << read << QVector<int>{5} << QVector<QByteArray>{reply}
                               << ReadReplyLength << Outcome::Complete << 1;
    // Gaps of 3 ms are joined by follow-up waits, so one first wait suffices.
    QTest::newRow("pieces 3 ms apart")
        << read << QVector<int>{5, 8, 11}
        << QVector<QByteArray>{reply.left(2), reply.mid(2, 3), reply.mid(5)} << ReadReplyLength
        << Outcome::Complete << 1;
    // A 60 ms gap is longer than a follow-up wait, so the rest is found by a second first wait.
    QTest::newRow("pieces 60 ms apart: a further first wait")
        << read << QVector<int>{5, 65} << QVector<QByteArray>{reply.left(3), reply.mid(3)}
        << ReadReplyLength << Outcome::Complete << 2;
    QTest::newRow("echo in two pieces") << write << QVector<int>{2, 30}
                                        << QVector<QByteArray>{write.left(4), write.mid(4)}
                                        << WriteReplyLength << Outcome::Complete << 2;
    // One byte past the complete length is never Complete. The collection goes on to a second
    // first wait, which finds nothing.
    QTest::newRow("too many bytes") << read << QVector<int>{5}
                                    << QVector<QByteArray>{reply + char(0x00)} << ReadReplyLength
                                    << Outcome::Partial << 2;
    // The first five bytes, then seven more, giving two bytes over. The overflow costs a third
    // first wait.
    QTest::newRow("too many in a second piece")
        << read << QVector<int>{5, 40} << QVector<QByteArray>{reply.left(5), reply.mid(5) + "xy"}
        << ReadReplyLength << Outcome::Partial << 3;
    // With nothing on the line, a single first wait ends the collection with Nothing.
    QTest::newRow("silence") << read << QVector<int>{} << QVector<QByteArray>{} << ReadReplyLength
                             << Outcome::Nothing << 1;
    QTest::newRow("part, then silence") << read << QVector<int>{5}
                                        << QVector<QByteArray>{reply.left(4)} << ReadReplyLength
                                        << Outcome::Partial << 2;
    // The second first wait runs out at about 1015 ms, before the rest arrives at 1500. Only four
    // bytes are received, and the rest is never taken.
    QTest::newRow("rest after the first wait ran out")
        << read << QVector<int>{5, 1500} << QVector<QByteArray>{reply.left(4), reply.mid(4)}
        << ReadReplyLength << Outcome::Partial << 2;
    // A whole refusal of the request ends the collection as a complete reply does: after the
    // follow-up that finds the line quiet, with no further first wait. It is never Complete.
    const QByteArray refused = exceptionReply(1, 0x03, 0x02);
    QTest::newRow("exception reply") << read << QVector<int>{5} << QVector<QByteArray>{refused}
                                     << ReadReplyLength << Outcome::Partial << 1;
    QTest::newRow("exception reply to a write")
        << write << QVector<int>{5} << QVector<QByteArray>{exceptionReply(1, 0x06, 0x03)}
        << WriteReplyLength << Outcome::Partial << 1;
    QTest::newRow("exception reply in pieces 60 ms apart")
        << read << QVector<int>{5, 65} << QVector<QByteArray>{refused.left(2), refused.mid(2)}
        << ReadReplyLength << Outcome::Partial << 2;
    // Anything less than a whole refusal of this request is waited on as any partial reply.
    QTest::newRow("exception reply, a byte joined to it")
        << read << QVector<int>{5, 8} << QVector<QByteArray>{refused, hex("00")}
        << ReadReplyLength << Outcome::Partial << 2;
    // A bad CRC makes it less than a whole refusal, so it is waited on like any partial reply.
    QTest::newRow("exception reply with a bad CRC")
        << read << QVector<int>{5} << QVector<QByteArray>{withByte(refused, 4, refused.at(4) ^ 1)}
        << ReadReplyLength << Outcome::Partial << 2;
    // A refusal of function 0x03 sent to a write request does not count as a refusal of this
    // request.
    QTest::newRow("exception reply for another function")
        << write << QVector<int>{5} << QVector<QByteArray>{refused} << WriteReplyLength
        << Outcome::Partial << 2;
    QTest::newRow("exception reply from another device")
        << read << QVector<int>{5} << QVector<QByteArray>{exceptionReply(2, 0x03, 0x02)}
        << ReadReplyLength << Outcome::Partial << 2;
    // A frame at the full length ends the waiting after one first wait even when its CRC fails,
    // yet it is not Complete.
    QTest::newRow("bad CRC at full length")
        << read << QVector<int>{5} << QVector<QByteArray>{reply.left(6) + char(reply.at(6) ^ 1)}
        << ReadReplyLength << Outcome::Partial << 1;
    // Likewise, a full-length reply from another address ends the waits as Partial.
    QTest::newRow("other address at full length") << read << QVector<int>{5}
                                                  << QVector<QByteArray>{readReply(7, 3)}
                                                  << ReadReplyLength << Outcome::Partial << 1;
}

void TestExchange::collection()
{
    QFETCH(QByteArray, request);
    QFETCH(QVector<int>, times);
    QFETCH(QVector<QByteArray>, pieces);
    QFETCH(int, length);
    QFETCH(Outcome, outcome);
    QFETCH(int, firstWaits);

    // The line is told every arrival time up front. collectReply then advances the line's clock
    // only through its own waits.
    ScriptedLine line;
    for (int i = 0; i < pieces.size(); ++i)
        line.arrive(times.at(i), pieces.at(i));
    // 1000 is the length of each first wait, which is the wait size line.waitsOf counts below.
    const Result result = collectReply(line, request, 1000, length);
    QByteArray sent;
    // Only pieces whose time the clock has reached could have been taken. Later ones must be
    // absent from the result.
    for (int i = 0; i < pieces.size(); ++i) {
        if (times.at(i) <= line.nowMs())
            sent += pieces.at(i);
    }
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(line.waitsOf(1000), firstWaits);
    if (outcome == Outcome::Nothing) {
        QVERIFY(result.reply.isEmpty());
        QVERIFY(!result.checked);
        return;
    }
    // checked is set for a Complete outcome and for no other.
    QCOMPARE(result.checked, outcome == Outcome::Complete);
    // Every byte received, once, in order, as upper-case hex.
    QCOMPARE(result.bytes, sent);
    QCOMPARE(result.reply, QString::fromLatin1(sent.toHex().toUpper()));
}

void TestExchange::completeReplyEndsAfterOneFollowUp()
{
    ScriptedLine line;
    // The value 42 travels as 00 2A.
    line.arrive(7, readReply(1, 42));
    const Result result = collectReply(line, requestBytes(readRequestText("1", "0010")), 2000,
                                       ReadReplyLength);
    QVERIFY(result.isComplete());
    QCOMPARE(Exchange::registerValue(result.reply), 42);
    // The first wait that found the reply, then one 10 ms follow-up that found nothing.
    QCOMPARE(line.waits().size(), 2);
    QCOMPARE(line.waits().at(1).ms, FollowUpWaitMs);
    QVERIFY(!line.waits().at(1).gotData);
    QCOMPARE(line.nowMs(), 7 + FollowUpWaitMs);
}

void TestExchange::furtherWaitJoinsWithoutResend()
{
    // A gap of 9 ms is bridged by the follow-up reads, one of 11 ms is not.
    const QByteArray request = requestBytes(readRequestText("1", "0010"));
    const QByteArray reply = readReply(1, 42);
    // FollowUpWaitMs has to fall between 9 and 11 for the two gaps to split as the comparison
    // expects.
    for (int gap : {9, 11}) {
        ScriptedLine line;
        line.arrive(5, reply.left(3));
        line.arrive(5 + gap, reply.mid(3));
        const Result result = collectReply(line, request, 500, ReadReplyLength);
        QVERIFY(result.isComplete());
        QCOMPARE(line.waitsOf(500), gap < FollowUpWaitMs ? 1 : 2);
        // Both pieces must have been taken, whichever way the gap was bridged.
        QVERIFY(line.drained());
    }
}

void TestExchange::endlessNoiseEndsTheCollection()
{
    // A byte every 5 ms for ever: the collection must still end.
    ScriptedLine line;
    // 10000 single bytes 5 ms apart span 50 s of line time, far more than any first wait.
    for (int i = 0; i < 10000; ++i)
        line.arrive(5 * i, QByteArray(1, char(i)));
    const Result result = collectReply(line, requestBytes(readRequestText("1", "0010")), 1000,
                                       ReadReplyLength);
    QCOMPARE(result.outcome, Outcome::Partial);
    // The collection stops once it holds more than MaxReplyBytes, and it overshoots by fewer than
    // 8 bytes.
    QVERIFY(result.bytes.size() > MaxReplyBytes);
    QVERIFY(result.bytes.size() < MaxReplyBytes + 8);
}

void TestExchange::waitsEndAtTheirBound_data()
{
    QTest::addColumn<QVector<int>>("times");
    QTest::addColumn<QVector<QByteArray>>("pieces");
    QTest::addColumn<Outcome>("outcome");
    // received is the number of bytes the result holds.
    QTest::addColumn<int>("received"); // bytes taken

    const QByteArray reply = readReply(1, 42);
    // A frame addressed to another device, eight bytes long.
    const QByteArray foreign = hex("020300610001d5e7");
    // Another master's request every 100 ms, for ever: each first wait finds one.
    QVector<int> every100;
    QVector<QByteArray> frames;
    for (int t = 50; t < 20000; t += 100) {
        every100 << t;
        frames << foreign;
    }
    // Frames at 50, 150, …, 550 ms fall before the 600 ms bound. That is six frames of eight
    // bytes; the one at 650 ms is never taken.
    QTest::newRow("second master") << every100 << frames << Outcome::Partial << 6 * 8;
    // Both pieces, at 100 and 400 ms, fall inside the bound, giving all seven bytes.
    QTest::newRow("reply in pieces within the bound")
        << QVector<int>{100, 400} << QVector<QByteArray>{reply.left(3), reply.mid(3)}
        << Outcome::Complete << 7;
    // The rest arrives at 700 ms, past the 600 ms bound, so only three bytes are held.
    QTest::newRow("rest after the bound")
        << QVector<int>{100, 700} << QVector<QByteArray>{reply.left(3), reply.mid(3)}
        << Outcome::Partial << 3;
    // The only first wait ends empty at 300 ms and the collection stops with Nothing, so the reply
    // at 650 ms is never read.
    QTest::newRow("reply after the first wait")
        << QVector<int>{650} << QVector<QByteArray>{reply} << Outcome::Nothing << 0;
}

void TestExchange::waitsEndAtTheirBound()
{
    QFETCH(QVector<int>, times);
    QFETCH(QVector<QByteArray>, pieces);
    QFETCH(Outcome, outcome);
    QFETCH(int, received);

    // First waits of 300 ms, bounded at 600 ms after the request.
    ScriptedLine line;
    for (int i = 0; i < pieces.size(); ++i)
        line.arrive(times.at(i), pieces.at(i));
    // The last argument is the bound: no wait may run past 600 ms from the request.
    const Result result = collectReply(line, requestBytes(readRequestText("1", "0010")), 300,
                                       ReadReplyLength, 600);
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.bytes.size(), received);
    QVERIFY2(line.nowMs() <= 600, qPrintable(QString::number(line.nowMs())));
    // Every recorded wait is at most one first wait long; none is stretched to reach the bound.
    for (const ScriptedLine::Wait &wait : line.waits())
        QVERIFY(wait.ms <= 300);
}

void TestExchange::quietLineBeforeTheNextRequest_data()
{
    QTest::addColumn<QVector<int>>("times");
    QTest::addColumn<QVector<QByteArray>>("pieces");
    // freeAtMs is when the line counted as free.
    QTest::addColumn<int>("freeAtMs"); // -1: still busy when the hold ends

    // A byte every 9 ms (a stream at 1200 baud, where the silence interval is 32 ms), with one
    // gap of `gapMs` after the byte at 396 ms.
    const auto stream = [](int gapMs, QVector<int> *times, QVector<QByteArray> *pieces) {
        for (int t = 0; t < 20000; t += 9) {
            *times << (t <= 396 ? t : t + gapMs - 9);
            *pieces << QByteArray(1, char(0x55));
        }
    };
    QVector<int> times;
    QVector<QByteArray> pieces;
    // With nothing arriving, the hold lasts its full first wait and the line is free at 300.
    QTest::newRow("quiet line") << times << pieces << 300;
    // The reply at 100 ms is dropped, and the silence that follows lasts until the hold ends at
    // 300.
    QTest::newRow("late reply within the hold")
        << QVector<int>{100} << QVector<QByteArray>{readReply(1, 200)} << 300;
    // The reply lands at 290 ms, so freedom needs 32 ms of silence after it: 290 + 32 = 322.
    QTest::newRow("late reply at the hold's end")
        << QVector<int>{290} << QVector<QByteArray>{readReply(1, 200)} << 290 + 32;
    stream(9, &times, &pieces);
    // Gaps of 9 ms never reach the 32 ms silence.
    QTest::newRow("stream") << times << pieces << -1;
    times.clear();
    pieces.clear();
    stream(31, &times, &pieces);
    // A gap of 31 ms falls 1 ms short of the silence, so the line stays busy.
    QTest::newRow("stream with a gap short of the silence") << times << pieces << -1;
    times.clear();
    pieces.clear();
    stream(40, &times, &pieces);
    // The 40 ms gap after the byte at 396 ms holds the 32 ms silence, so the line is free at 396 +
    // 32 = 428.
    QTest::newRow("stream with a gap past the silence") << times << pieces << 396 + 32;
    times.clear();
    pieces.clear();
    for (int t = 50; t < 20000; t += 100) {
        times << t;
        pieces << hex("020300610001d5e7");
    }
    // The last frame before the hold ends is at 250 ms, more than 32 ms earlier, so the line is
    // free when the hold ends at 300.
    QTest::newRow("second master") << times << pieces << 300;
}

void TestExchange::quietLineBeforeTheNextRequest()
{
    QFETCH(QVector<int>, times);
    QFETCH(QVector<QByteArray>, pieces);
    QFETCH(int, freeAtMs);

    // The earlier wait ended at 0 ms without a checked reply; first waits of 300 ms.
    ScriptedLine line;
    for (int i = 0; i < pieces.size(); ++i)
        line.arrive(times.at(i), pieces.at(i));
    QByteArray dropped;
    // The arguments are: the line, when the earlier wait ended (0), the first-wait length, the
    // silence interval, and where dropped bytes go. The result tells whether the line became free.
    const bool free = waitForQuietLine(line, 0, 300, silenceIntervalMs(1200), &dropped);
    QCOMPARE(free, freeAtMs >= 0);
    if (free)
        QCOMPARE(line.nowMs(), freeAtMs);
    // Still busy: the hold gave up two first waits after it began.
    if (!free)
        QCOMPARE(line.nowMs(), 2 * 300);
    // Everything that came during the hold was dropped, nothing later.
    QByteArray came;
    // Collects every piece whose time the clock reached, which is exactly what the hold should
    // have dropped.
    for (int i = 0; i < pieces.size(); ++i) {
        if (times.at(i) <= line.nowMs())
            came += pieces.at(i);
    }
    QCOMPARE(dropped, came);
}

void TestExchange::exceptionReplies_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("exception");
    const QByteArray read = requestBytes(readRequestText("1", "0010"));
    const QByteArray write = requestBytes(writeRequestText("1", "0010", 1));
    // Flipping index 4 breaks the refusal's CRC high byte.
    QByteArray badCrc = exceptionReply(1, 0x03, 0x02);
    badCrc[4] = char(badCrc.at(4) ^ 0x01);

    QTest::newRow("03 refused") << read << exceptionReply(1, 0x03, 0x02) << true;
    QTest::newRow("06 refused") << write << exceptionReply(1, 0x06, 0x03) << true;
    QTest::newRow("bad CRC") << read << badCrc << false;
    QTest::newRow("another device") << read << exceptionReply(2, 0x03, 0x02) << false;
    // A refusal of function 0x06 answering a read does not match the request.
    QTest::newRow("another function") << read << exceptionReply(1, 0x06, 0x02) << false;
    QTest::newRow("a byte more") << read << exceptionReply(1, 0x03, 0x02) + char(0) << false;
    QTest::newRow("a byte short") << read << exceptionReply(1, 0x03, 0x02).left(4) << false;
    // A well-formed read reply is not an exception, even though it comes from the right device and
    // function.
    QTest::newRow("a checked reply is none") << read << readReply(1, 3) << false;
}

void TestExchange::exceptionReplies()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(bool, exception);
    QCOMPARE(isExceptionReply(request, reply), exception);
    // An exception is never a reply that an operation takes.
    QVERIFY(!isValidReply(request, reply) || !exception);
}

// One register as read-all reads it (the exchange, then further collections while its outcome
// is Partial, when `collectAgain`), then the next request, on a scripted line with first waits of
// 300 ms. All times are on the line's clock, in ms from the first request.
void TestExchange::nextRequestAfterARegister_data()
{
    QTest::addColumn<QVector<int>>("times");
    QTest::addColumn<QVector<QByteArray>>("pieces");
    QTest::addColumn<bool>("collectAgain");
    QTest::addColumn<Outcome>("outcome");   // the register's last outcome
    QTest::addColumn<int>("registerEnds");  // when its waits ended
    QTest::addColumn<int>("nextSent");      // when the next request went out; -1: never
    QTest::addColumn<int>("nextEnds");      // when the next exchange gave up, if it sent nothing

    const QByteArray reply = readReply(1, 42);
    const QByteArray refused = exceptionReply(1, 0x03, 0x02);
    const QVector<int> at5{5};

    // A whole answer of the device, a checked reply or an exception, leaves nothing to wait for.
    QTest::newRow("checked reply") << at5 << QVector<QByteArray>{reply} << false
                                   << Outcome::Complete << 15 << 15 << -1;
    // A refusal also ends the register's waits as soon as it is in, collected again or not.
    QTest::newRow("exception reply") << at5 << QVector<QByteArray>{refused} << false
                                     << Outcome::Partial << 15 << 15 << -1;
    // The loop does not run, because the refusal sets answered. The timing is the same as without
    // collecting again.
    QTest::newRow("exception reply, collected again")
        << at5 << QVector<QByteArray>{refused} << true << Outcome::Partial << 15 << 15 << -1;
    // The stray byte at 100 ms comes after the waits ended at 15, and the next request is sent at
    // 15 anyway.
    QTest::newRow("exception reply, a stray byte after it")
        << QVector<int>{5, 100} << QVector<QByteArray>{refused, QByteArray(1, char(0x55))} << true
        << Outcome::Partial << 15 << 15 << -1;
    // Anything else holds the next request for one first wait after the register's waits ended.
    QTest::newRow("exception reply, a stray byte joined to it")
        << QVector<int>{5, 8} << QVector<QByteArray>{refused, QByteArray(1, char(0x55))} << false
        << Outcome::Partial << 318 << 618 << -1;
    // 5 + 10 for the follow-up gives 15, then one first wait gives 315. The hold then runs to 615.
    QTest::newRow("exception from another device")
        << at5 << QVector<QByteArray>{exceptionReply(2, 0x03, 0x02)} << false << Outcome::Partial
        << 315 << 615 << -1;
    QTest::newRow("part of a reply") << at5 << QVector<QByteArray>{reply.left(4)} << false
                                     << Outcome::Partial << 315 << 615 << -1;
    // The collection runs again until the waits reach two first waits after the request, at 600,
    // and ends with Nothing. The hold then runs to 900.
    QTest::newRow("part of a reply, collected again")
        << at5 << QVector<QByteArray>{reply.left(4)} << true << Outcome::Nothing << 600 << 900
        << -1;
    // One empty first wait ends the register at 300, and the hold runs to 600.
    QTest::newRow("silence") << QVector<int>{} << QVector<QByteArray>{} << false << Outcome::Nothing
                             << 300 << 600 << -1;
    // The register's waits end two first waits after its request, whatever still comes.
    QTest::newRow("rest after two first waits")
        << QVector<int>{100, 700} << QVector<QByteArray>{reply.left(3), reply.mid(3)} << true
        << Outcome::Nothing << 600 << 900 << -1;
    QVector<int> times;
    QVector<QByteArray> pieces;
    for (int t = 50; t < 20000; t += 100) {
        times << t;
        pieces << hex("020300610001d5e7");
    }
    QTest::newRow("second master") << times << pieces << true << Outcome::Nothing << 600 << 900
                                   << -1;
    // A byte every 9 ms, never the 32 ms of silence at 1200 baud: the hold gives up two first
    // waits after it began, and the next request never goes out.
    times.clear();
    pieces.clear();
    for (int t = 0; t < 20000; t += 9) {
        times << t;
        pieces << QByteArray(1, char(0x55));
    }
    // The hold starts at 600 and gives up two first waits later, at 1200, without sending.
    QTest::newRow("stream") << times << pieces << true << Outcome::Nothing << 600 << -1 << 1200;
}

void TestExchange::nextRequestAfterARegister()
{
    QFETCH(QVector<int>, times);
    QFETCH(QVector<QByteArray>, pieces);
    QFETCH(bool, collectAgain);
    QFETCH(Outcome, outcome);
    QFETCH(int, registerEnds);
    QFETCH(int, nextSent);
    QFETCH(int, nextEnds);

    ScriptedPort port;
    for (int i = 0; i < pieces.size(); ++i)
        port.line().arrive(times.at(i), pieces.at(i));
    // One LineState goes to the first exchange, its further collects and the next exchange. It is
    // how the next exchange learns what state the first left the line in.
    LineState state;
    const QByteArray request = requestBytes(readRequestText("1", "0010"));
    // The first request goes out at clock 0, so port.sentAtMs starts with 0.
    Result result = exchange(port, state, request, 300, ReadReplyLength, false);
    QVERIFY(result.sent);
    // As read-all collects again (Exchange::transact): not after a refusal.
    while (collectAgain && result.outcome == Outcome::Partial && !result.answered)
        result = collect(port, state, request, 300, ReadReplyLength, result);
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(port.line().nowMs(), registerEnds);

    const Result next = exchange(port, state, requestBytes(readRequestText("1", "0011")), 300,
                                 ReadReplyLength, false);
    QCOMPARE(next.sent, nextSent >= 0);
    if (nextSent >= 0) {
        // The next request went out, and only at the expected time after the first one.
        QCOMPARE(port.sentAtMs(), (QVector<int>{0, nextSent}));
        return;
    }
    // The second request was never sent. The clock stops where the hold gave up.
    QCOMPARE(port.sentAtMs(), QVector<int>{0});
    QCOMPARE(port.line().nowMs(), nextEnds);
    // What kept the line busy stands for the reply, as after a reply that failed its checks.
    QCOMPARE(next.outcome, Outcome::Partial);
    // The bytes that kept the line busy are carried in the result, so it holds something even
    // though nothing was sent.
    QVERIFY(!next.bytes.isEmpty());
}

// Provides main with a non-GUI application object. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
