// The link's state that the main window keeps: the rule that judges the device's own address and
// baud rate on the form against the device and the link, and what an opening or a close of the
// link forgets. The window's side (the groups each judgement locks) is tested in tst_formrules
// and tst_networksettings.
#include "mainwindow/form/linkstate.h"

#include <QtTest>

class TestLinkState : public QObject
{
    Q_OBJECT

private slots:
    void judge_data();
    void judge();
    void resetForgetsTheDeviceNotTheRead();
};

void TestLinkState::judge_data()
{
    QTest::addColumn<int>("ownAddress"); // 0080 as read; -1: nothing read
    QTest::addColumn<int>("ownBaud");    // 0081 as read; -1: nothing read
    QTest::addColumn<double>("address"); // spin_set_id_ustr
    QTest::addColumn<double>("linkAddress");
    QTest::addColumn<int>("baudId"); // the checked baud-rate radio, -1 for none
    QTest::addColumn<QString>("baudText");
    QTest::addColumn<QString>("linkBaudText");
    QTest::addColumn<int>("addressChanged"); // id_ustr_changed
    QTest::addColumn<int>("baudChanged");    // bouderate_changed

    QTest::newRow("nothing read") << -1 << -1 << 5.0 << 1.0 << 1 << "2400" << "9600" << 0 << 0;
    QTest::newRow("a new address") << 1 << -1 << 5.0 << 1.0 << 3 << "9600" << "9600" << 1 << 0;
    QTest::newRow("the device's own address, another link's")
        << 5 << -1 << 5.0 << 1.0 << 3 << "9600" << "9600" << 0 << 0;
    QTest::newRow("the link's address already") << 1 << -1 << 5.0 << 5.0 << 3 << "9600" << "9600" << 0 << 0;
    QTest::newRow("a new rate") << -1 << 3 << 1.0 << 1.0 << 0 << "1200" << "9600" << 0 << 1;
    QTest::newRow("the device's own rate, another link's")
        << -1 << 0 << 1.0 << 1.0 << 0 << "1200" << "9600" << 0 << 0;
    QTest::newRow("the link's rate already") << -1 << 3 << 1.0 << 1.0 << 0 << "1200" << "1200" << 0 << 0;
    // Only the radios 0 to 3 choose a device rate.
    QTest::newRow("rate id 4") << -1 << 3 << 1.0 << 1.0 << 4 << "38400" << "9600" << 0 << 0;
    QTest::newRow("no rate checked") << -1 << 3 << 1.0 << 1.0 << -1 << "" << "9600" << 0 << 0;
    QTest::newRow("both new") << 1 << 3 << 7.0 << 1.0 << 1 << "2400" << "9600" << 1 << 1;
}

void TestLinkState::judge()
{
    QFETCH(int, ownAddress);
    QFETCH(int, ownBaud);
    QFETCH(double, address);
    QFETCH(double, linkAddress);
    QFETCH(int, baudId);
    QFETCH(QString, baudText);
    QFETCH(QString, linkBaudText);
    QFETCH(int, addressChanged);
    QFETCH(int, baudChanged);

    LinkState link;
    if (ownAddress >= 0)
        link.deviceNetwork.setAddress(ownAddress);
    if (ownBaud >= 0)
        link.deviceNetwork.setBaudRate(ownBaud);
    // A judgement replaces the last one whatever it was.
    link.id_ustr_changed = 1 - addressChanged;
    link.bouderate_changed = 1 - baudChanged;

    NetworkOnForm form;
    form.address = address;
    form.linkAddress = linkAddress;
    form.baudId = baudId;
    form.baudText = baudText;
    form.linkBaudText = linkBaudText;
    link.judge(form);

    QCOMPARE(link.id_ustr_changed, addressChanged);
    QCOMPARE(link.bouderate_changed, baudChanged);
}

// An opening or a close ends what was pending on the line and what was read of the device; the
// address of the last read-all stays (a failed reopen keeps it) and so does the last judgement
// until the window judges again.
void TestLinkState::resetForgetsTheDeviceNotTheRead()
{
    LinkState link;
    link.serialLine.unsettledSinceMs = 1234;
    link.deviceNetwork.setAddress(1);
    link.deviceNetwork.setBaudRate(3);
    link.linkReadAddress = QStringLiteral("1");
    link.id_ustr_changed = 1;

    link.reset();

    QVERIFY(link.serialLine.isSettled());
    QCOMPARE(link.linkReadAddress, QStringLiteral("1"));
    QCOMPARE(link.id_ustr_changed, 1);

    // Nothing of the device is known any more: no value on the form is a change.
    NetworkOnForm form;
    form.address = 5.0;
    form.linkAddress = 1.0;
    form.baudId = 0;
    form.baudText = QStringLiteral("1200");
    form.linkBaudText = QStringLiteral("9600");
    link.judge(form);
    QCOMPARE(link.id_ustr_changed, 0);
    QCOMPARE(link.bouderate_changed, 0);
}

QTEST_GUILESS_MAIN(TestLinkState)
#include "tst_linkstate.moc"
