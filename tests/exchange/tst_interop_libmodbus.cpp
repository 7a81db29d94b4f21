// Our exchange as the Modbus RTU master against libmodbus as the slave, over two ptys joined back
// to back: every request must be taken by an independent implementation, and its replies must be
// what we expect byte for byte.
#include "devicefacts.h"
#include "exchange/exchange.h"
#include "exchange/linksettings.h"
#include "ptybridge.h"

#include <QLoggingCategory>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <modbus/modbus.h>
#include <mutex>
#include <thread>

using namespace Exchange;

namespace {

// The slave address libmodbus answers to, and the first byte expected in every reply; the requests
// use "1" to match it.
constexpr int DeviceId = 1;
constexpr int FirstRegister = DeviceFacts::registers[0].address;
// The slave's map runs from the first to the last entry of the DeviceFacts table, so every address
// between those two is held.
constexpr int LastRegister = DeviceFacts::registers[DeviceFacts::registerCount - 1].address;
constexpr int FirstWaitMs = 3000;

// The CRC goes on low byte first, as Modbus RTU sends it: a CRC of 0x1234 appends 0x34 and then
// 0x12.
QByteArray withCrc(QByteArray frame)
{
    const quint16 crc = crc16Modbus(frame);
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    return frame;
}

// Builds the reply to a read of one holding register: address, function 3, byte count 2, the value
// high byte first, then the CRC. For example, 511 gives 01 03 02 01 FF before the CRC.
QByteArray expectedReadReply(quint16 value)
{
    QByteArray reply;
    reply.append(char(DeviceId));
    reply.append(char(0x03));
    reply.append(char(0x02));
    reply.append(char(value >> 8));
    reply.append(char(value & 0xFF));
    return withCrc(reply);
}

// libmodbus as an RTU slave with holding registers 0010 ... 0200, on its own thread.
class ModbusSlave
{
public:
    ~ModbusSlave() { stop(); }

    // Any failing step returns false and leaves what was already made for stop() to free. errno
    // then holds the cause, which initTestCase prints. Uses 9600 baud 8N1, the same settings that
    // initTestCase gives our end of the cable.
    bool start(const QString &path)
    {
        m_ctx = modbus_new_rtu(path.toLocal8Bit().constData(), 9600, 'N', 8, 1);
        if (!m_ctx)
            return false;
        modbus_set_slave(m_ctx, DeviceId);
        if (modbus_connect(m_ctx) != 0)
            return false;
        // A 100 ms indication timeout makes modbus_receive return ETIMEDOUT while idle, so run()
        // can see m_stop; otherwise the join in stop() could wait forever.
        modbus_set_indication_timeout(m_ctx, 0, 100000);
        // Holds only holding registers, starting at FirstRegister, so a register sits at
        // tab_registers[address - FirstRegister].
        m_map = modbus_mapping_new_start_address(0, 0, 0, 0, FirstRegister,
                                                 LastRegister - FirstRegister + 1, 0, 0);
        if (!m_map)
            return false;
        // The thread starts last, because run() uses both the context and the map.
        m_thread = std::thread([this] { run(); });
        return true;
    }

    // The thread is joined before the context and map are freed, since it uses them until it
    // returns. A second call, as from the destructor after cleanupTestCase, finds null pointers
    // and no joinable thread.
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_ctx) {
            modbus_close(m_ctx);
            modbus_free(m_ctx);
            m_ctx = nullptr;
        }
        if (m_map) {
            modbus_mapping_free(m_map);
            m_map = nullptr;
        }
    }

    // The address must lie between FirstRegister and LastRegister, because it is used as an index
    // offset unchecked. The lock keeps this write from overlapping modbus_reply reading the map.
    void setRegister(int address, quint16 value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_map->tab_registers[address - FirstRegister] = value;
    }

    quint16 registerValue(int address)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_map->tab_registers[address - FirstRegister];
    }

    // Requests libmodbus took as valid (CRC and all), and the receive errors it met.
    QList<QByteArray> takeRequests()
    {
        // Hands back the requests and empties the list, so each test sees only what arrived since
        // the last take; init() uses it to drop leftovers.
        std::lock_guard<std::mutex> lock(m_mutex);
        QList<QByteArray> requests = m_requests;
        m_requests.clear();
        return requests;
    }
    int errors()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_errors;
    }

private:
    void run()
    {
        uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
        while (!m_stop) {
            // A positive rc is the length of a whole request that libmodbus accepted.
            const int rc = modbus_receive(m_ctx, query);
            if (rc > 0) {
                // The lock is held across modbus_reply, so the test thread never changes registers
                // while a reply is being built from them.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests.append(QByteArray(reinterpret_cast<const char *>(query), rc));
                modbus_reply(m_ctx, query, rc, m_map);
            } else if (rc < 0 && errno != ETIMEDOUT) {
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_errors;
            }
        }
    }

    modbus_t *m_ctx = nullptr;
    modbus_mapping_t *m_map = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    QList<QByteArray> m_requests;
    int m_errors = 0;
};

} // namespace

class TestInteropLibmodbus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void read_data();
    void read();
    void write_data();
    void write();
    void readAllRegistersInTurn();

private:
    // End A carries the slave and end B our port. takeFromA and takeFromB return the bytes each
    // end has sent since the last take.
    PtyBridge m_cable;
    ModbusSlave m_slave;
    QSerialPort m_port;
    // Passed to every exchange call, so it carries over from one request to the next.
    LineState m_line;
};

void TestInteropLibmodbus::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("vrk.exchange.debug=false"));
    QVERIFY(m_cable.start());
    // On failure, prints libmodbus's text for the errno that start() left.
    QVERIFY2(m_slave.start(m_cable.pathA()), modbus_strerror(errno));
    QVERIFY(applyLinkSettings(m_port, m_cable.pathB(), "9600", "no"));
}

void TestInteropLibmodbus::cleanupTestCase()
{
    m_port.close();
    m_slave.stop();
    m_cable.stop();
    // Checked only after stop() has joined the thread, so no more errors can be counted.
    QCOMPARE(m_slave.errors(), 0);
}

void TestInteropLibmodbus::init()
{
    // Each data row starts with empty buffers on the port, both cable ends and the slave, so bytes
    // from an earlier row cannot match.
    m_port.clear(QSerialPort::AllDirections);
    m_cable.takeFromA();
    m_cable.takeFromB();
    m_slave.takeRequests();
}

void TestInteropLibmodbus::read_data()
{
    QTest::addColumn<QString>("reg");
    QTest::addColumn<int>("value");
    QTest::newRow("0010 = 3") << "0010" << 3;
    QTest::newRow("0011 = 0, request CRC 0x0fd4") << "0011" << 0;
    QTest::newRow("0021 = 511, request CRC 0x00d4") << "0021" << 511;
    QTest::newRow("0022 = 0xffff, request CRC 0x0024") << "0022" << 0xFFFF;
    QTest::newRow("0063 = 1000") << "0063" << 1000;
    QTest::newRow("0100 = 0x8000") << "0100" << 0x8000;
    QTest::newRow("0111 = 1") << "0111" << 1;
    QTest::newRow("0200 = 0x0a5c") << "0200" << 0x0A5C;
}

void TestInteropLibmodbus::read()
{
    QFETCH(QString, reg);
    QFETCH(int, value);
    // The register text is hex: "0021" becomes 0x21, which is 33.
    m_slave.setRegister(reg.toInt(nullptr, 16), quint16(value));
    const QString request = readRequestText("1", reg);
    const Result result = exchange(m_port, m_line, request, FirstWaitMs, ReadReplyLength, true);
    QVERIFY(result.isComplete());
    QCOMPARE(registerValue(result.reply), value);
    // libmodbus took exactly our bytes as a valid request ...
    const QList<QByteArray> requests = m_slave.takeRequests();
    QCOMPARE(requests.size(), 1);
    // libmodbus received exactly the bytes we built, and the bridge shows the same bytes leaving
    // end B.
    QCOMPARE(requests.first(), requestBytes(request));
    QCOMPARE(m_cable.takeFromB(), requestBytes(request));
    // ... and answered what we expect, byte for byte, which is what we collected.
    const QByteArray answered = m_cable.takeFromA();
    QCOMPARE(answered, expectedReadReply(quint16(value)));
    QCOMPARE(result.bytes, answered);
}

void TestInteropLibmodbus::write_data()
{
    QTest::addColumn<QString>("reg");
    QTest::addColumn<int>("value");
    QTest::newRow("0010 = 1") << "0010" << 1;
    QTest::newRow("0012 = 0") << "0012" << 0;
    QTest::newRow("0013 = 0xffff") << "0013" << 0xFFFF;
    QTest::newRow("0010 = 12749, CRC 0x0a5c") << "0010" << 12749;
    QTest::newRow("0050 = 999") << "0050" << 999;
    QTest::newRow("0060 = 523") << "0060" << 523;
    QTest::newRow("0200 = 0x8000") << "0200" << 0x8000;
}

void TestInteropLibmodbus::write()
{
    QFETCH(QString, reg);
    QFETCH(int, value);
    const int address = reg.toInt(nullptr, 16);
    // Presets the register to a different value (1 becomes 0x5554), so the later check proves that
    // the write changed it.
    m_slave.setRegister(address, quint16(value ^ 0x5555));
    const QString request = writeRequestText("1", reg, quint16(value));
    const Result result = exchange(m_port, m_line, request, FirstWaitMs, WriteReplyLength, true);
    QVERIFY(result.isComplete());
    // A write-single-register reply echoes the request, so the collected bytes equal what we sent.
    QCOMPARE(result.bytes, requestBytes(request));
    QCOMPARE(echoValue(result.reply), value);
    QCOMPARE(m_cable.takeFromA(), requestBytes(request));
    // Exactly one request reached libmodbus, so the exchange did not resend.
    QCOMPARE(m_slave.takeRequests(), QList<QByteArray>{requestBytes(request)});
    QCOMPARE(int(m_slave.registerValue(address)), value);

    // Read back through the exchange.
    const Result back = exchange(m_port, m_line, readRequestText("1", reg), FirstWaitMs, ReadReplyLength,
                                 true);
    QVERIFY(back.isComplete());
    QCOMPARE(registerValue(back.reply), value);
}

void TestInteropLibmodbus::readAllRegistersInTurn()
{
    // Every register of the device, one request each with the pacing pause, as read-all does.
    const QStringList registers = DeviceFacts::readAllAddresses();
    // Each register gets a value from its index (0, 2047, 4094, ...), so a reply from the wrong
    // register shows as a mismatch.
    for (int i = 0; i < registers.size(); ++i)
        m_slave.setRegister(registers.at(i).toInt(nullptr, 16), quint16(i * 2047));
    for (int i = 0; i < registers.size(); ++i) {
        const Result result = exchange(m_port, m_line, readRequestText("1", registers.at(i)), FirstWaitMs,
                                       ReadReplyLength, false);
        QVERIFY2(result.isComplete(), qPrintable(registers.at(i)));
        QCOMPARE(registerValue(result.reply), i * 2047);
        pace(m_port);
    }
    // libmodbus took one valid request per register, with none lost or repeated.
    QCOMPARE(m_slave.takeRequests().size(), registers.size());
}

QTEST_GUILESS_MAIN(TestInteropLibmodbus)
#include "tst_interop_libmodbus.moc"
