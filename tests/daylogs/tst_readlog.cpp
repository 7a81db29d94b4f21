// The read log's lines, and which registers read-all logs under the input flags.
#include "daylogs/readlog.h"
#include "device/inputsinuse.h"
#include "devicefacts.h"

#include <QtTest>

class TestReadLog : public QObject
{
    Q_OBJECT

private slots:
    void requestLine_data();
    void requestLine();
    void replyLine_data();
    void replyLine();
    void registersLogged_data();
    void registersLogged();
};

void TestReadLog::requestLine_data()
{
    QTest::addColumn<QString>("request"); // as built, lower-case hex
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("line");

    // The whole request is upper-cased, A to F included as device 10 shows, and the address is
    // passed in separately and printed after 0x as given.
    QTest::newRow("0010 of device 1") << "01030010000185cf" << "0010"
                                      << ">>>> 01030010000185CF - чтение адреса 0x0010\n";
    QTest::newRow("device 10 in upper case") << "0a030010000184b4" << "0010"
                                             << ">>>> 0A030010000184B4 - чтение адреса 0x0010\n";
    QTest::newRow("0111 of device 99") << "630301110001ddb1" << "0111"
                                       << ">>>> 630301110001DDB1 - чтение адреса 0x0111\n";
}

void TestReadLog::requestLine()
{
    QFETCH(QString, request);
    QFETCH(QString, address);
    QFETCH(QString, line);
    QCOMPARE(readRequestLine(request, address), line);
}

void TestReadLog::replyLine_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("rest");

    // The value part takes the up to four hex digits that follow the first six characters of the
    // reply, dropping the CRC: 0103020003F845 gives 0003, followed by the given integer in
    // decimal, 3.
    QTest::newRow("value 3") << "0103020003F845" << 3 << "<<<< 0103020003F845   - значение "
                             << "0x0003 (3)\n\n";
    QTest::newRow("value 537") << "010302021978EE" << 537 << "<<<< 010302021978EE   - значение "
                               << "0x0219 (537)\n\n";
    // The decimal is the integer passed in, not parsed from the digits, and 65535 prints as a
    // plain unsigned number.
    QTest::newRow("largest value, a plain integer")
        << "010302FFFFB9F4" << 65535 << "<<<< 010302FFFFB9F4   - значение " << "0xFFFF (65535)\n\n";
    // A truncated reply shows only the digits that arrived: 01030201 gives 01, and 010302 gives
    // nothing after 0x.
    QTest::newRow("part of a reply: the digits it holds")
        << "01030201" << 1 << "<<<< 01030201   - значение " << "0x01 (1)\n\n";
    QTest::newRow("part of a reply without data") << "010302" << 0 << "<<<< 010302   - значение "
                                                  << "0x (0)\n\n";
}

// Written in two pieces that together make one line.
void TestReadLog::replyLine()
{
    QFETCH(QString, reply);
    QFETCH(int, value);
    QFETCH(QString, head);
    QFETCH(QString, rest);
    QCOMPARE(readReplyLineHead(reply), head);
    QCOMPARE(readReplyLineValue(reply, value), rest);
}

void TestReadLog::registersLogged_data()
{
    QTest::addColumn<bool>("skipVhod1");
    QTest::addColumn<bool>("skipVhod2");
    QTest::addColumn<bool>("skipRs485");
    QTest::addColumn<QList<int>>("logged"); // indexes in the address list

    using DeviceFacts::indexOf;
    // indexOf finds a register's index by name in DeviceFacts; the trailing comments give each
    // one's address.
    const int vhod1Type = indexOf("reg_vhod1_type");      // 0010, the first
    const int vhod2Type = indexOf("reg_vhod2_type");      // 0020
    const int controlMode = indexOf("reg_set_vrk");       // 0030
    const int setpoint = indexOf("reg_rs_485");           // 0060
    const int lastRead = indexOf("reg_errors_1_rele_on"); // 0111, before the command register

    // Inclusive list of indexes from first to last.
    auto range = [](int first, int last) {
        QList<int> indexes;
        for (int i = first; i <= last; ++i)
            indexes << i;
        return indexes;
    };
    // Every index from the control mode register to the last read register is logged in each row
    // that logs more than 0010.
    const QList<int> fromControlMode = range(controlMode, lastRead);
    QList<int> input2Unused = range(vhod1Type, vhod2Type) + fromControlMode;
    QList<int> input2UnusedNoSetpoint = input2Unused;
    input2UnusedNoSetpoint.removeOne(setpoint);

    // With input 1 skipped, 0010 and everything from 0030 on are logged, 0060 included, whatever
    // the other two flags say, while the rest of 0010's block and all of 0020's are left out.
    QTest::newRow("input 1 off") << true << false << true << (QList<int>{vhod1Type} + fromControlMode);
    QTest::newRow("input 1 over RS-485, 0060 logged") << true << false << false
                                                      << (QList<int>{vhod1Type} + fromControlMode);
    QTest::newRow("input 1 off outweighs input 2") << true << true << true
                                                   << (QList<int>{vhod1Type} + fromControlMode);
    // With only input 2 skipped, 0010 through 0020 stay and the rest of input 2's block drops;
    // 0060 then follows the RS-485 flag.
    QTest::newRow("input 2 without a role") << false << true << true << input2UnusedNoSetpoint;
    QTest::newRow("input 2 without a role, setpoint in use") << false << true << false << input2Unused;
    QTest::newRow("both inputs in use") << false << false << true << range(vhod1Type, lastRead);
    // All flags clear logs 0010 alone, unlike the row with only the RS-485 flag set, which logs
    // the whole range through the last read register.
    QTest::newRow("no flag set: 0010 alone") << false << false << false << QList<int>{vhod1Type};
}

// Every index of the address list, and those outside it, under one setting of the flags.
void TestReadLog::registersLogged()
{
    QFETCH(bool, skipVhod1);
    QFETCH(bool, skipVhod2);
    QFETCH(bool, skipRs485);
    QFETCH(QList<int>, logged);

    Device::InputsInUse inputs;
    inputs.skip_vhod1 = skipVhod1 ? 1 : 0;
    inputs.skip_vhod2 = skipVhod2 ? 1 : 0;
    inputs.skip_rs_485 = skipRs485 ? 1 : 0;
    // Runs from -1 to registerCount so both indexes just outside the list must be left out too;
    // QVERIFY2 names the failing index.
    for (int index = -1; index <= DeviceFacts::registerCount; ++index) {
        QVERIFY2(registerInReadLog(index, inputs) == logged.contains(index),
                 qPrintable(QStringLiteral("index %1").arg(index)));
    }
}

QTEST_GUILESS_MAIN(TestReadLog)
#include "tst_readlog.moc"
