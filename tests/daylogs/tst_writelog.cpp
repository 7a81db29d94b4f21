// The write log's lines: the request line in its two pieces and the reply line.
#include "daylogs/writelog.h"

#include <QtTest>

class TestWriteLog : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
};

void TestWriteLog::lines_data()
{
    QTest::addColumn<QString>("request"); // as built, lower-case hex
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("echo");
    QTest::addColumn<QString>("head");  // written before the request goes out
    QTest::addColumn<QString>("value"); // the rest of the request line, from the echo
    QTest::addColumn<QString>("reply");

    // The head upper-cases the request and adds the address after 0x; the value part comes from
    // the echo, whose four hex digits after the first eight characters, 0001 here, print as 0x0001
    // and then 1 in decimal.
    QTest::newRow("input-1 type 1 to device 1")
        << "01060010000149cf" << "0010" << "01060010000149CF"
        << ">>>> 01060010000149CF - запись в адрес 0x0010, значение " << "0x0001 (1)\n"
        << "<<<< 01060010000149CF - Запись прошла успешно\n\n";
    QTest::newRow("burst period 999")
        << "0106005003e7c961" << "0050" << "0106005003E7C961"
        << ">>>> 0106005003E7C961 - запись в адрес 0x0050, значение " << "0x03E7 (999)\n"
        << "<<<< 0106005003E7C961 - Запись прошла успешно\n\n";
    // A lower-case echo is upper-cased in both the value part and the reply line.
    QTest::newRow("an echo in lower case")
        << "0106005003e7c961" << "0050" << "0106005003e7c961"
        << ">>>> 0106005003E7C961 - запись в адрес 0x0050, значение " << "0x03E7 (999)\n"
        << "<<<< 0106005003E7C961 - Запись прошла успешно\n\n";
    QTest::newRow("zero") << "010600140000c9ce" << "0014" << "010600140000C9CE"
                          << ">>>> 010600140000C9CE - запись в адрес 0x0014, значение "
                          << "0x0000 (0)\n" << "<<<< 010600140000C9CE - Запись прошла успешно\n\n";
    // 0x0063 is 99 in decimal; the device number in the first byte plays no part in the value.
    QTest::newRow("address 99 to device 99")
        << "630600800063c049" << "0080" << "630600800063C049"
        << ">>>> 630600800063C049 - запись в адрес 0x0080, значение " << "0x0063 (99)\n"
        << "<<<< 630600800063C049 - Запись прошла успешно\n\n";
    // The value logged is the one the device echoed, not the one sent.
    QTest::newRow("an echo of another value")
        << "01060010000149cf" << "0010" << "0106001000FFC84F"
        << ">>>> 01060010000149CF - запись в адрес 0x0010, значение " << "0x00FF (255)\n"
        << "<<<< 0106001000FFC84F - Запись прошла успешно\n\n";
}

void TestWriteLog::lines()
{
    QFETCH(QString, request);
    QFETCH(QString, address);
    QFETCH(QString, echo);
    QFETCH(QString, head);
    QFETCH(QString, value);
    QFETCH(QString, reply);
    // Per row, the head comes from the sent request alone, while the value part and the reply line
    // come from the echo alone.
    QCOMPARE(writeRequestLineHead(request, address), head);
    QCOMPARE(writeRequestLineValue(echo), value);
    QCOMPARE(writeReplyLine(echo), reply);
}

QTEST_GUILESS_MAIN(TestWriteLog)
#include "tst_writelog.moc"
