// The save-settings command against the regulator stand-in.
#include "connectedwindow.h"
#include "device/registermap.h"
#include "dialoganswerer.h"
#include "exchange/request.h"
#include "mainwindow/mainwindow.h"
#include "vrksavecommand.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QLoggingCategory>
#include <QSerialPort>
#include <QSpinBox>
#include <QtTest>

using Behaviour = VrkStandIn::Behaviour;

namespace {

// The error text expected when the first command word gets no usable echo: both the silent device
// and the refused first word end in this same message box.
const char noReplyText[] = "Ответ не получен от устройства. Проверьте параметры BAUDRATE и DEVICE EDDRESS";

// Reads the 16-bit value carried in bytes 4 and 5 of a captured request, high byte first; bytes 0
// to 3 are the address, the function byte and the register checked through the hex prefix.
quint16 frameValue(const VrkStandIn::Frame &frame)
{
    return quint16((quint8(frame.bytes.at(4)) << 8) | quint8(frame.bytes.at(5)));
}

} // namespace

class TestSaveSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commandWordsAtTheDeviceAddress_data();
    void commandWordsAtTheDeviceAddress();
    void silentDevice();
    void secondEchoMissing();
    void refusedWordEndsItsWait_data();
    void refusedWordEndsItsWait();
    void closedLinkSendsNothing();
    void linkOpenStateIsRestored();
    void standInStoresOnlyOnThePair();
};

void TestSaveSettings::initTestCase()
{
    // Loads the compiled-in resources and turns off the debug categories so test output only shows
    // the timing lines and failures.
    Q_INIT_RESOURCE(resources);
    QLoggingCategory::setFilterRules(QStringLiteral("vrk.exchange.debug=false\ndefault.debug=false"));
}

void TestSaveSettings::commandWordsAtTheDeviceAddress_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("prefix");
    // The hex prefix is the address byte then 06, so address 12 gives "0c06"; the test appends
    // "0200" for the register both words go to.
    QTest::newRow("address 5") << 5 << QByteArray("0506");
    QTest::newRow("address 12") << 12 << QByteArray("0c06");
    QTest::newRow("address 0 shown as 1") << 0 << QByteArray("0106");
}

void TestSaveSettings::commandWordsAtTheDeviceAddress()
{
    QFETCH(int, address);
    QFETCH(QByteArray, prefix);

    ConnectedWindow bench(quint8(qMax(address, 1)));
    VrkSaveCommand save(bench.device());
    QVERIFY(bench.start());
    bench.widget<QSpinBox>(QStringLiteral("spin_address_device"))->setValue(address);
    // A register set on the device before saving must appear in the stored settings, which proves
    // the store took the device's own values.
    bench.device().setRegister(0x0041, 123);

    bench.click(QStringLiteral("btn_save_settings"));

    const auto frames = bench.device().frames();
    QCOMPARE(frames.size(), 2);
    for (const auto &frame : frames) {
        QVERIFY(frame.bytes.toHex().startsWith(prefix + "0200"));
        QVERIFY(frame.valid);
    }
    QCOMPARE(frameValue(frames.at(0)), Device::saveCommandFirstWord);
    QCOMPARE(frameValue(frames.at(1)), Device::saveCommandSecondWord);
    QCOMPARE(bench.statusText(), QStringLiteral("Настройки сохранены"));
    QCOMPARE(save.storeCount(), 1);
    QCOMPARE(save.storedSettings().value(0x0041), quint16(123));
}

void TestSaveSettings::silentDevice()
{
    ConnectedWindow bench;
    VrkSaveCommand save(bench.device());
    QVERIFY(bench.start());
    bench.setReplyTimeout(1000);
    // With no reply ever given, only the first word goes out; the group box disabled here must be
    // enabled again afterwards, showing the window restores it on failure.
    bench.device().setDefaultBehaviour(Behaviour::silence());
    bench.widget(QStringLiteral("group_glav"))->setEnabled(false);
    DialogAnswerer answers;
    answers.expectMessageBox(QMessageBox::Ok);

    bench.click(QStringLiteral("btn_save_settings"));

    QCOMPARE(answers.messages().size(), 1);
    QCOMPARE(answers.messages().first().title, QStringLiteral("Ошибка"));
    QCOMPARE(answers.messages().first().text, QString::fromUtf8(noReplyText));
    QCOMPARE(bench.device().frameCount(), 1); // the second word is never sent
    QVERIFY(bench.widget(QStringLiteral("group_glav"))->isEnabled());
    QCOMPARE(save.storeCount(), 0);
}

void TestSaveSettings::secondEchoMissing()
{
    ConnectedWindow bench;
    QVERIFY(bench.start());
    bench.setReplyTimeout(1000);
    bench.device().queueBehaviour(Behaviour::normal());
    // Behaviours are used in queue order, one per frame: the first word is echoed normally and the
    // second gets the partial behaviour, which must end in a "TimeOut" status with no message box.
    bench.device().queueBehaviour(Behaviour::partial(6));
    DialogAnswerer answers;

    bench.click(QStringLiteral("btn_save_settings"));

    QCOMPARE(bench.device().frameCount(), 2);
    QCOMPARE(bench.statusText(), QStringLiteral("TimeOut"));
    QVERIFY(answers.messages().isEmpty());
}

void TestSaveSettings::refusedWordEndsItsWait_data()
{
    QTest::addColumn<bool>("firstRefused"); // otherwise the second word is refused
    QTest::newRow("first word refused") << true;
    QTest::newRow("second word refused") << false;
}

void TestSaveSettings::refusedWordEndsItsWait()
{
    QFETCH(bool, firstRefused);

    ConnectedWindow bench;
    VrkSaveCommand save(bench.device());
    QVERIFY(bench.start());
    // The longest time-out the operator can set: a refusal that were waited on would hold the
    // window for all of it.
    const int timeoutMs = 10000;
    bench.setReplyTimeout(timeoutMs);
    // When the second word is to be refused, a normal echo is queued first so the refusal falls on
    // the second frame.
    if (!firstRefused)
        bench.device().queueBehaviour(Behaviour::normal());
    bench.device().queueBehaviour(Behaviour::exception(0x04));
    DialogAnswerer answers;
    if (firstRefused)
        answers.expectMessageBox(QMessageBox::Ok);

    QElapsedTimer timer;
    timer.start();
    bench.click(QStringLiteral("btn_save_settings"));
    const qint64 heldMs = timer.elapsed();
    qInfo("the save command held the window %lld ms at a refusal (time-out %d ms)", heldMs,
          timeoutMs);

    // Told as before: a refused word is no echo.
    QCOMPARE(bench.device().frameCount(), firstRefused ? 1 : 2);
    // The refusal reply captured on the last frame is 5 bytes long, shorter than an echo, and the
    // command must treat it as no echo.
    QCOMPARE(bench.device().frames().last().answer.size(), 5);
    if (firstRefused) {
        QCOMPARE(answers.messages().size(), 1);
        QCOMPARE(answers.messages().first().text, QString::fromUtf8(noReplyText));
    } else {
        QVERIFY(answers.messages().isEmpty());
        QCOMPARE(bench.statusText(), QStringLiteral("TimeOut"));
    }
    QCOMPARE(save.storeCount(), 0);
    // The window was not held for the time-out: the command ended at the refusal. The bound is
    // the time-out itself, some hundred times what the command takes, so a slow machine keeps
    // well inside it; a wait after the refusal would pass it.
    QVERIFY2(heldMs < timeoutMs, qPrintable(QString::number(heldMs)));
}

void TestSaveSettings::closedLinkSendsNothing()
{
    ConnectedWindow bench;
    QVERIFY(bench.start());
    bench.disconnectLink();
    // The button is disabled with the link closed; the command itself still refuses.
    bench.widget(QStringLiteral("btn_save_settings"))->setEnabled(true);
    DialogAnswerer answers;
    answers.expectMessageBox(QMessageBox::Ok);

    bench.click(QStringLiteral("btn_save_settings"));

    QCOMPARE(answers.messages().size(), 1);
    QCOMPARE(answers.messages().first().title, QStringLiteral("Ошибка чтения."));
    QCOMPARE(answers.messages().first().text, QStringLiteral("Проверьте,  настройки COM порта"));
    QCOMPARE(answers.messages().first().icon, QMessageBox::Warning);
    QCOMPARE(bench.statusText(), QStringLiteral("Ошибка чтения данных"));
    QTest::qWait(50);
    QCOMPARE(bench.device().frameCount(), 0);
}

void TestSaveSettings::linkOpenStateIsRestored()
{
    ConnectedWindow bench;
    QVERIFY(bench.start());
    bench.setReplyTimeout(1000);
    bench.device().setDefaultBehaviour(Behaviour::silence());
    // These widgets are set to the closed-link pattern so the checks below can only pass if the
    // command itself puts back the open-link state.
    bench.widget(QStringLiteral("btn_read_vrk"))->setEnabled(false);
    bench.widget(QStringLiteral("btn_disconn"))->setEnabled(false);
    bench.widget(QStringLiteral("btn_conn"))->setEnabled(true);
    DialogAnswerer answers;
    answers.expectMessageBox(QMessageBox::Ok);

    bench.click(QStringLiteral("btn_save_settings"));

    // Put back before anything was sent, even though nothing was answered.
    QVERIFY(bench.widget(QStringLiteral("btn_read_vrk"))->isEnabled());
    QVERIFY(bench.widget(QStringLiteral("btn_disconn"))->isEnabled());
    QVERIFY(!bench.widget(QStringLiteral("btn_conn"))->isEnabled());
    QVERIFY(!bench.widget(QStringLiteral("cmb_com"))->isEnabled());
}

void TestSaveSettings::standInStoresOnlyOnThePair()
{
    ConnectedWindow bench;
    VrkSaveCommand save(bench.device());
    QVERIFY(bench.start());
    bench.click(QStringLiteral("btn_save_settings"));
    QCOMPARE(save.storeCount(), 1);

    // The words the other way round, or with another write between them, store nothing.
    auto *port = bench.window().findChild<QSerialPort *>();
    const auto write = [&](quint16 reg, quint16 value) {
        const int before = bench.device().frameCount();
        port->write(Exchange::requestBytes(Exchange::writeRequestText(
            QStringLiteral("1"), QString::number(reg, 16).rightJustified(4, QLatin1Char('0')), value)));
        port->flush();
        QVERIFY(bench.device().waitForFrames(before + 1, 5000));
    };
    // Second word before first: no store.
    write(0x0200, Device::saveCommandSecondWord);
    write(0x0200, Device::saveCommandFirstWord);
    // The first word, then another write, then the second word: the pair is broken, so the count
    // stays at 1.
    write(0x0041, 7);
    write(0x0200, Device::saveCommandSecondWord);
    QCOMPARE(save.storeCount(), 1);
    write(0x0200, Device::saveCommandFirstWord);
    // An adjacent first-then-second pair stores again, and the stored copy holds the 7 written to
    // 0x0041 in between.
    write(0x0200, Device::saveCommandSecondWord);
    QCOMPARE(save.storeCount(), 2);
    QCOMPARE(save.storedSettings().value(0x0041), quint16(7));
}

QTEST_MAIN(TestSaveSettings)
#include "tst_savesettings.moc"
