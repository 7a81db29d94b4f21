// The input-2 parameter exchange against the regulator stand-in: the three requests in order,
// vhod2_used taken from 0063, and the time-out texts only when part of a reply came.

#include "connectedwindow.h"
#include "mainwindowprobe.h"

#include <QSpinBox>
#include <QStatusBar>
#include <QtTest>

using Behaviour = VrkStandIn::Behaviour;

Q_DECLARE_METATYPE(Behaviour)

namespace {

const char before[] = "перед обменом";

// Returns false only when the window has no invokable member by that name; the tests check results
// right after the call returns.
bool runExchange(ConnectedWindow &bench)
{
    bench.window().statusBar()->showMessage(QString::fromUtf8(before));
    return QMetaObject::invokeMethod(&bench.window(), "problem_vhod_2_param_1");
}

QStringList frameTexts(const ConnectedWindow &bench)
{
    QStringList texts;
    // toHex yields lowercase digits, so every expected frame in the tests is written in lowercase.
    for (const VrkStandIn::Frame &frame : const_cast<ConnectedWindow &>(bench).device().frames())
        texts.append(QString::fromLatin1(frame.bytes.toHex()));
    return texts;
}

} // namespace

class TestVhod2Param : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void threeRequestsInOrder();
    void vhod2UsedFromTheMaximum_data();
    void vhod2UsedFromTheMaximum();
    void failedSteps_data();
    void failedSteps();
    void deviceAddressOfTheLink();
    void closedLinkSendsNothing();
};

void TestVhod2Param::initTestCase()
{
    MainWindowProbe::silenceUnmatchedSlotWarning();
}

void TestVhod2Param::threeRequestsInOrder()
{
    ConnectedWindow bench;
    QVERIFY(bench.start());
    // 0020 starts at 2, so ending at 1 shows the third request took effect rather than the value
    // being left as it was.
    bench.device().setRegister(0x0020, 2);
    bench.device().setRegister(0x0063, 900);

    QVERIFY(runExchange(bench));

    // The expected sequence is: write 0 to 0020, read one register at 0063, then write 1 to 0020.
    // Each frame carries device address 01 and its CRC.
    QCOMPARE(frameTexts(bench),
             (QStringList{"0106002000008800", "0103006300017414", "01060020000149c0"}));
    QCOMPARE(bench.device().registerValue(0x0020), quint16(1));
    // Every step was answered in full: nothing to report.
    QCOMPARE(bench.statusText(), QString::fromUtf8(before));
}

void TestVhod2Param::vhod2UsedFromTheMaximum_data()
{
    QTest::addColumn<int>("maximum");
    QTest::newRow("100.0 %") << 1000;
    QTest::newRow("one") << 1;
    QTest::newRow("zero") << 0;
    // 65535 must come back as 65535 rather than as a negative number, so the reply word has to be
    // taken as unsigned.
    QTest::newRow("all bits, unsigned") << 65535;
}

void TestVhod2Param::vhod2UsedFromTheMaximum()
{
    QFETCH(int, maximum);
    ConnectedWindow bench;
    QVERIFY(bench.start());
    MainWindowProbe probe(bench.window());
    probe.vhod2_used() = 7;
    bench.device().setRegister(0x0063, quint16(maximum));

    QVERIFY(runExchange(bench));

    QCOMPARE(probe.vhod2_used(), maximum);
}

void TestVhod2Param::failedSteps_data()
{
    QTest::addColumn<Behaviour>("first");
    QTest::addColumn<Behaviour>("second");
    QTest::addColumn<Behaviour>("third");
    QTest::addColumn<QString>("replyStart"); // of the reply shown; empty: no text shown
    // replyLength counts the hex characters after the prefix. partial(3) sends three bytes, which
    // is six characters. A bad-CRC read is the whole seven-byte reply, which is fourteen.
    QTest::addColumn<int>("replyLength");
    QTest::addColumn<int>("vhod2Used");

    const Behaviour ok = Behaviour::normal();

    // 0063 holds 1000: the read's reply is 01 03 02 03 e8 and its CRC.
    QTest::newRow("silent writes: no text")
        << Behaviour::silence() << ok << Behaviour::silence() << QString() << 0 << 1000;
    // No step sent any bytes, so the status keeps the marker and vhod2_used keeps the preset 7.
    QTest::newRow("silent device: no text, value kept")
        << Behaviour::silence() << Behaviour::silence() << Behaviour::silence() << QString() << 0
        << 7;
    QTest::newRow("part of the first echo")
        << Behaviour::partial(3) << ok << ok << "010600" << 6 << 1000;
    QTest::newRow("part of the last echo")
        << ok << ok << Behaviour::partial(5) << "0106002000" << 10 << 1000;
    QTest::newRow("part of the read: value kept")
        << ok << Behaviour::partial(4) << ok << "01030203" << 8 << 7;
    QTest::newRow("read with a bad CRC: value kept")
        << ok << Behaviour::corruptedCrc() << ok << "01030203E8" << 14 << 7;
    QTest::newRow("read answered with an exception: value kept")
        << ok << Behaviour::exception(0x02) << ok << "018302" << 10 << 7;
}

void TestVhod2Param::failedSteps()
{
    QFETCH(Behaviour, first);
    QFETCH(Behaviour, second);
    QFETCH(Behaviour, third);
    QFETCH(QString, replyStart);
    QFETCH(int, replyLength);
    QFETCH(int, vhod2Used);

    ConnectedWindow bench;
    QVERIFY(bench.start());
    MainWindowProbe probe(bench.window());
    probe.vhod2_used() = 7;
    bench.device().setRegister(0x0063, 1000);
    bench.device().queueBehaviour(first);
    bench.device().queueBehaviour(second);
    bench.device().queueBehaviour(third);

    QVERIFY(runExchange(bench));

    // The sequence always runs all three steps.
    QCOMPARE(frameTexts(bench),
             (QStringList{"0106002000008800", "0103006300017414", "01060020000149c0"}));
    if (replyStart.isEmpty()) {
        QCOMPARE(bench.statusText(), QString::fromUtf8(before));
    } else {
        const QString prefix = QString::fromUtf8("Timeout по адресу = ");
        const QString status = bench.statusText();
        QVERIFY2(status.startsWith(prefix + replyStart), qPrintable(status));
        // Checking the length as well as the start stops a status with extra bytes after the
        // expected start from passing.
        QCOMPARE(status.size() - prefix.size(), replyLength);
    }
    QCOMPARE(probe.vhod2_used(), vhod2Used);
}

void TestVhod2Param::deviceAddressOfTheLink()
{
    ConnectedWindow bench(5);
    QVERIFY(bench.start());
    bench.widget<QSpinBox>("spin_address_device")->setValue(5);

    QVERIFY(runExchange(bench));

    QCOMPARE(frameTexts(bench).value(0), QString("0506002000008984"));
    QCOMPARE(frameTexts(bench).size(), 3);
}

void TestVhod2Param::closedLinkSendsNothing()
{
    ConnectedWindow bench;
    QVERIFY(bench.start());
    bench.disconnectLink();
    MainWindowProbe probe(bench.window());
    probe.vhod2_used() = 7;

    QVERIFY(runExchange(bench));

    QCOMPARE(bench.device().frameCount(), 0);
    QCOMPARE(probe.vhod2_used(), 7);
    // Nothing is tried on a closed port, so nothing is shown, not even a failure of the port.
    QCOMPARE(bench.statusText(), QString::fromUtf8(before));
    // The exchange leaves the port closed; it does not reopen it to try.
    QVERIFY(!probe.serial()->isOpen());
}

QTEST_MAIN(TestVhod2Param)
#include "tst_vhod2param.moc"
