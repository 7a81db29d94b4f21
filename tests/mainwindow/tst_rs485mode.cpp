// The RS-485 power-control mode against the regulator stand-in: the switch, the 400 ms passes of
// the worker on its own port and thread, what they show, and every way the mode ends.

#include "connectedwindow.h"
#include "devicefacts.h"
#include "host/serialportsource.h"
#include "mainwindow/mainwindow.h"
#include "mainwindowprobe.h"
#include "shownpicture.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSerialPort>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <dirent.h>
#include <thread>
#include <unistd.h>

using Behaviour = VrkStandIn::Behaviour;
using Frame = VrkStandIn::Frame;

Q_DECLARE_METATYPE(VrkStandIn::Behaviour)

namespace {

const QString readAllDone = QStringLiteral("Загрузка зевершена");
// What the status bar shows while the device gives no answer.
const QString noReplyText = QStringLiteral(
        "Ответ не получен от устройства. Проверьте параметры BAUDRATE и DEVICE EDDRESS");

// What it shows while the device does not take the setpoint that it answered.
const QString setpointRefusedText = QStringLiteral("Уставка мощности не принята устройством");

// A pass writes the setpoint, then reads the worker's poll.
const QStringList passRegisters = QStringList{DeviceFacts::addressText(DeviceFacts::setpointAddress)}
                                  + DeviceFacts::rs485PollAddresses();

// Controls that the switch-on disables, in its order.
const QStringList lockList = {"rd_vhod_0",      "rd_vhod_1",        "rd_vhod_2",
                              "rd_vhod_3",      "rd_vhod_4",        "rd_vhod_5",
                              "chek_real_time_vrk", "group_vhod_2", "group_set_rele",
                              "group_set_rs_485", "group_set_vrk",  "gr_box_parametr_out_min",
                              "gr_box_parametr_out_max", "group_set_com_ports",
                              "group_set_read_write", "btn_default_set"};

// Counts, from a thread of its own, how many descriptors of this process are open on a path,
// and keeps the highest count it saw: the ports of the main window and of the worker are both
// descriptors on the pty's path, so two open together show as one more than the stand-in's own.
class OpenCounter
{
public:
    explicit OpenCounter(const QString &path)
        : m_path(QFileInfo(path).canonicalFilePath().toStdString())
    {
        m_thread = std::thread([this] {
            while (!m_stop) {
                const int n = count();
                int seen = m_max.load();
                while (n > seen && !m_max.compare_exchange_weak(seen, n)) {
                }
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        });
    }
    ~OpenCounter()
    {
        m_stop = true;
        m_thread.join();
    }

    int count() const
    {
        int n = 0;
        DIR *dir = opendir("/proc/self/fd");
        if (!dir)
            return -1;
        while (dirent *entry = readdir(dir)) {
            char link[512];
            const std::string fd = std::string("/proc/self/fd/") + entry->d_name;
            const ssize_t size = readlink(fd.c_str(), link, sizeof link - 1);
            if (size > 0 && std::string(link, size_t(size)) == m_path)
                ++n;
        }
        closedir(dir);
        return n;
    }
    int maximum() const { return m_max; }
    void resetMaximum() { m_max = 0; }

private:
    std::string m_path;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_max{0};
};

QString registerOf(const Frame &frame)
{
    return QString::fromLatin1(frame.bytes.mid(2, 2).toHex());
}

QString functionOf(const Frame &frame)
{
    return QString::fromLatin1(frame.bytes.mid(1, 1).toHex());
}

QString valueOf(const Frame &frame)
{
    return QString::fromLatin1(frame.bytes.mid(4, 2).toHex());
}

// Splits the frames received since `from` into passes: each pass begins with the setpoint write.
QVector<QVector<Frame>> passesOf(const QVector<Frame> &frames)
{
    QVector<QVector<Frame>> passes;
    for (const Frame &frame : frames) {
        if (functionOf(frame) == "06" || passes.isEmpty())
            passes.append(QVector<Frame>());
        passes.last().append(frame);
    }
    return passes;
}

// A main window connected to a stand-in whose input 1 is under RS-485 control, its form read.
class ModeBench
{
public:
    ConnectedWindow bench;

    bool start()
    {
        if (!bench.start())
            return false;
        device().setRegister(0x0010, 5);
        device().setRegister(0x0062, 0);
        device().setRegister(0x0063, 1000);
        device().setRegister(0x0060, 375);
        bench.click("btn_read_vrk");
        device().clearFrames();
        return bench.statusText() == readAllDone
                && modeSwitch()->isEnabled();
    }

    VrkStandIn &device() { return bench.device(); }
    MainWindowProbe probe() { return MainWindowProbe(bench.window()); }
    QCheckBox *modeSwitch() { return bench.widget<QCheckBox>("chek_mosh_rs_485"); }
    QDoubleSpinBox *setpoint() { return bench.widget<QDoubleSpinBox>("spin_rs_485"); }
    QLabel *label(const QString &name) { return bench.widget<QLabel>(name); }

    // Frames of the worker: those after the read-all of the switch-on.
    QVector<Frame> workerFrames()
    {
        QVector<Frame> frames = device().frames();
        int first = 0;
        while (first < frames.size() && functionOf(frames.at(first)) != "06")
            ++first;
        return frames.mid(first);
    }

    // Lets the mode run (the tick needs the event loop) until `count` whole passes are done.
    bool waitForPasses(int count, int timeoutMs = 30000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            const QVector<QVector<Frame>> passes = passesOf(workerFrames());
            if (passes.size() > count || (passes.size() == count && passes.last().size() == 9)) {
                const int total = device().frameCount();
                if (device().waitForFrames(total, timeoutMs)) {
                    QTest::qWait(30); // the queued reports
                    return true;
                }
            }
            QTest::qWait(10);
        }
        return false;
    }

    bool nothingMoreSent(int ms = 900)
    {
        QTest::qWait(50);
        const int count = device().frameCount();
        QTest::qWait(ms);
        return device().frameCount() == count;
    }
};

// The device answers everything in full again: the next passes take back the status text that
// its failure put there, and a text put there for another reason stays.
void answersTakeBackOnlyTheirText(ModeBench &mode)
{
    mode.device().clearBehaviours();
    QTest::qWait(50);
    QVERIFY(mode.waitForPasses(passesOf(mode.workerFrames()).size() + 2, 60000));
    QCOMPARE(mode.bench.statusText(), QString());
    mode.bench.window().statusBar()->showMessage(QStringLiteral("marker"));
    QVERIFY(mode.waitForPasses(passesOf(mode.workerFrames()).size() + 2, 60000));
    QCOMPARE(mode.bench.statusText(), QStringLiteral("marker"));
}

} // namespace

class TestRs485Mode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void switchOn();
    void passesRepeat();
    void setpointWritten_data();
    void setpointWritten();
    void outputPowerAndLamps_data();
    void outputPowerAndLamps();
    void setpointChangedDuringPassGoesWithNext();
    void setpointTypedKeyByKey();
    void silentDevice();
    void silentDeviceInTheStatusBar_data();
    void silentDeviceInTheStatusBar();
    void silentDeviceDarkensTheLamps_data();
    void silentDeviceDarkensTheLamps();
    void setpointNotTakenInTheStatusBar_data();
    void setpointNotTakenInTheStatusBar();
    void refusedSetpointPassesFollowTheTicks();
    void switchOffDuringASilentPass();
    void refusedForAnotherInputTypeSaysWhy_data();
    void refusedForAnotherInputTypeSaysWhy();
    void portsNeverOpenTogether();
    void switchOffWaitsPausesReconnects();
    void switchOffBeforeFirstTick();
    void closingMainWindowStopsWorker();
    void linkClosedEndsTheMode();
    void noImportWhileTheModeRuns();
};

void TestRs485Mode::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\n"
                                                    "vrk.exchange.debug=false\n"
                                                    "vrk.worker.debug=false"));
    MainWindowProbe::silenceUnmatchedSlotWarning();
}

void TestRs485Mode::switchOn()
{
    ModeBench mode;
    QVERIFY(mode.start());
    mode.device().setRegister(0x0060, 523); // changed on the device since the last read-all

    mode.modeSwitch()->click();
    QVERIFY(mode.modeSwitch()->isChecked());
    QCOMPARE(mode.modeSwitch()->styleSheet(), QStringLiteral("color:green;"));

    // Read-all ran first, on the main window's port, and loaded the setpoint from the device.
    QStringList readAll;
    for (const Frame &frame : mode.device().frames())
        readAll << functionOf(frame) + registerOf(frame);
    QStringList expected;
    for (const QString &reg : DeviceFacts::readAllAddresses())
        expected << QStringLiteral("03") + reg;
    QCOMPARE(readAll, expected);
    QCOMPARE(mode.setpoint()->value(), 52.3);

    QVERIFY(!mode.probe().serial()->isOpen());
    QVERIFY(mode.probe().timer_rs_485()->isActive());
    QCOMPARE(mode.probe().timer_rs_485()->interval(), 400);

    for (const QString &name : lockList) {
        QWidget *widget = mode.bench.widget(name);
        QVERIFY2(widget && widget->testAttribute(Qt::WA_ForceDisabled), qPrintable(name));
    }
    // The operator can still steer the setpoint and end the mode.
    for (const char *name : {"gr_box_485", "spin_rs_485", "slider_rs_485", "chek_mosh_rs_485",
                             "group_vhod_1", "lcd_tek_parametr_out"})
        QVERIFY2(mode.bench.widget(name)->isEnabled(), name);

    // The first pass writes what the device held.
    QVERIFY(mode.waitForPasses(1));
    QCOMPARE(valueOf(mode.workerFrames().first()), QStringLiteral("020b"));
}

void TestRs485Mode::passesRepeat()
{
    ModeBench mode;
    QVERIFY(mode.start());
    mode.modeSwitch()->click();
    QVERIFY(mode.waitForPasses(4));

    const QVector<QVector<Frame>> passes = passesOf(mode.workerFrames());
    QVERIFY(passes.size() >= 4);
    for (int p = 0; p < 4; ++p) {
        QStringList registers;
        for (const Frame &frame : passes.at(p)) {
            QVERIFY(frame.valid);
            registers << registerOf(frame);
            QCOMPARE(functionOf(frame), registerOf(frame) == "0060" ? QStringLiteral("06")
                                                                     : QStringLiteral("03"));
        }
        QCOMPARE(registers, passRegisters);
    }
}

void TestRs485Mode::setpointWritten_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("word");

    QTest::newRow("52.3 -> 020b") << 52.3 << "020b";
    QTest::newRow("0.0 -> 0000") << 0.0 << "0000";
    QTest::newRow("100.0 -> 03e8") << 100.0 << "03e8";
    QTest::newRow("0.1 -> 0001") << 0.1 << "0001";
}

void TestRs485Mode::setpointWritten()
{
    QFETCH(double, value);
    QFETCH(QString, word);

    ModeBench mode;
    QVERIFY(mode.start());
    mode.modeSwitch()->click();
    mode.setpoint()->setValue(value);
    QCOMPARE(mode.setpoint()->value(), value);
    QVERIFY(mode.waitForPasses(2));
    const QVector<QVector<Frame>> passes = passesOf(mode.workerFrames());
    QCOMPARE(valueOf(passes.at(0).first()), word);
    QCOMPARE(valueOf(passes.at(1).first()), word);
    QCOMPARE(mode.device().registerValue(0x0060), quint16(word.toUShort(nullptr, 16)));
}

void TestRs485Mode::outputPowerAndLamps_data()
{
    QTest::addColumn<int>("power");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("errors");  // one value for the five error registers
    QTest::addColumn<QString>("errorPicture");
    QTest::addColumn<int>("state");   // one value for 0110 and 0111
    QTest::addColumn<QString>("closedPicture");
    QTest::addColumn<QString>("relayPicture");

    QTest::newRow("523, no errors, on") << 523 << "52" << 0 << "on" << 1 << "on" << "ready";
    QTest::newRow("1000, errors, off") << 1000 << "100" << 1 << "errors" << 0 << "off" << "off";
    QTest::newRow("0, error code 2, state 2") << 0 << "0" << 2 << "errors" << 2 << "off" << "off";
}

void TestRs485Mode::outputPowerAndLamps()
{
    QFETCH(int, power);
    QFETCH(QString, text);
    QFETCH(int, errors);
    QFETCH(QString, errorPicture);
    QFETCH(int, state);
    QFETCH(QString, closedPicture);
    QFETCH(QString, relayPicture);

    ModeBench mode;
    QVERIFY(mode.start());
    mode.modeSwitch()->click();
    mode.label("lcd_tek_parametr_out")->setText(QStringLiteral("-"));
    mode.device().setRegister(0x0061, quint16(power));
    for (quint16 reg : {0x0100, 0x0101, 0x0102, 0x0103, 0x0104})
        mode.device().setRegister(reg, quint16(errors));
    mode.device().setRegister(0x0110, quint16(state));
    mode.device().setRegister(0x0111, quint16(state));
    QVERIFY(mode.waitForPasses(2));

    QCOMPARE(mode.label("lcd_tek_parametr_out")->text(), text);
    for (const char *lamp : {"lbl_errors_any", "lbl_errors_chastot", "lbl_errors_otsut_signal",
                             "lbl_errors_peregrev", "lbl_errors_nizkoe_napryz"})
        QCOMPARE(lamp + QStringLiteral(": ") + shownPicture(mode.label(lamp)),
                 lamp + QStringLiteral(": ") + errorPicture);
    QCOMPARE(shownPicture(mode.label("lbl_errors_1_vhod_zamknut")), closedPicture);
    QCOMPARE(shownPicture(mode.label("lbl_errors_1_rele_on")), relayPicture);
}

void TestRs485Mode::setpointChangedDuringPassGoesWithNext()
{
    ModeBench mode;
    QVERIFY(mode.start());
    mode.device().setDefaultBehaviour(Behaviour::delayed(50));
    mode.modeSwitch()->click();
    mode.setpoint()->setValue(20.0); // after the read-all of the switch-on, before the first tick

    // Wait until a pass has sent its setpoint and is busy reading, then change the box.
    QElapsedTimer timer;
    timer.start();
    while (mode.workerFrames().size() < 3 && timer.elapsed() < 20000)
        QTest::qWait(5);
    QVERIFY(mode.workerFrames().size() >= 3 && mode.workerFrames().size() < 9);
    mode.setpoint()->setValue(30.0);
    QVERIFY(mode.waitForPasses(2));

    const QVector<QVector<Frame>> passes = passesOf(mode.workerFrames());
    QCOMPARE(valueOf(passes.at(0).first()), QStringLiteral("00c8"));
    QCOMPARE(passes.at(0).size(), 9); // the pass in progress went on as it began
    QCOMPARE(valueOf(passes.at(1).first()), QStringLiteral("012c"));
}

// The operator types 75 into the setpoint key by key, slower than the passes come, then Enter:
// the passes go on writing the setpoint before it (37.5 %) until Enter, and then 75.0 %; the
// 7.0 % on the way never reaches the regulator.
void TestRs485Mode::setpointTypedKeyByKey()
{
    ModeBench mode;
    QVERIFY(mode.start());
    MainWindow &window = mode.bench.window();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    mode.modeSwitch()->click();
    QVERIFY(mode.waitForPasses(1));

    QDoubleSpinBox *box = mode.setpoint();
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    const auto keyThenTwoPasses = [&](Qt::Key key) {
        QTest::keyClick(box, key);
        return mode.waitForPasses(passesOf(mode.workerFrames()).size() + 2);
    };
    QVERIFY(keyThenTwoPasses(Qt::Key_7));
    QVERIFY(keyThenTwoPasses(Qt::Key_5));
    const int beforeEnter = passesOf(mode.workerFrames()).size();
    QVERIFY(keyThenTwoPasses(Qt::Key_Enter));
    QCOMPARE(box->value(), 75.0);

    const QVector<QVector<Frame>> passes = passesOf(mode.workerFrames());
    QStringList setpoints;
    for (const QVector<Frame> &pass : passes)
        setpoints << valueOf(pass.first());
    QVERIFY2(!setpoints.contains(QStringLiteral("0046")), qPrintable(setpoints.join(' ')));
    for (int p = 0; p < beforeEnter - 1; ++p)
        QCOMPARE(setpoints.at(p), QStringLiteral("0177"));
    QCOMPARE(setpoints.last(), QStringLiteral("02ee"));
    QCOMPARE(mode.device().registerValue(0x0060), quint16(750));
}

void TestRs485Mode::silentDevice()
{
    ModeBench mode;
    QVERIFY(mode.start());
    mode.device().setRegister(0x0061, 523);
    mode.modeSwitch()->click();
    QVERIFY(mode.waitForPasses(1));
    QCOMPARE(mode.label("lcd_tek_parametr_out")->text(), QStringLiteral("52"));
    mode.label("lbl_errors_any")->setPixmap(QPixmap(QStringLiteral(":/images/help.png")));
    mode.device().setDefaultBehaviour(Behaviour::silence());
    QTest::qWait(50);
    const int before = passesOf(mode.workerFrames()).size();

    QVERIFY(mode.waitForPasses(before + 3, 60000));
    const QVector<QVector<Frame>> passes = passesOf(mode.workerFrames());
    // Each silent pass sends its setpoint write, gets its wait and no answer, and ends there: the
    // next pass begins again with the setpoint, not with the reads and their waits.
    for (int p = before; p < before + 3; ++p)
        QCOMPARE(passes.at(p).size(), 1);
    for (int p = before + 1; p < before + 3; ++p) {
        const qint64 gapMs =
                (passes.at(p).first().receivedUs - passes.at(p - 1).first().receivedUs) / 1000;
        qInfo("the setpoint went out again %lld ms after the last, to a silent device", gapMs);
    }
    // No pass read the output power: its text is blank; the lamps show as not read.
    QCOMPARE(mode.label("lcd_tek_parametr_out")->text(), QString());
    QCOMPARE(shownPicture(mode.label("lbl_errors_any")), QStringLiteral("off"));
}

void TestRs485Mode::silentDeviceInTheStatusBar_data()
{
    QTest::addColumn<int>("silent"); // the register that gives not a byte; 0: every one

    QTest::newRow("device silent") << 0;
    QTest::newRow("0101 silent") << 0x0101;
    QTest::newRow("0111, the last, silent") << 0x0111;
}

void TestRs485Mode::silentDeviceInTheStatusBar()
{
    QFETCH(int, silent);

    ModeBench mode;
    QVERIFY(mode.start());
    mode.modeSwitch()->click();
    QVERIFY(mode.waitForPasses(2));
    // Passes that get their answers leave the read-all's text as it was.
    QCOMPARE(mode.bench.statusText(), readAllDone);

    if (silent)
        mode.device().setRegisterBehaviour(quint16(silent), Behaviour::silence());
    else
        mode.device().setDefaultBehaviour(Behaviour::silence());
    QTest::qWait(50);
    QVERIFY(mode.waitForPasses(passesOf(mode.workerFrames()).size() + 2, 60000));
    QCOMPARE(mode.bench.statusText(), noReplyText);

    // The device answers again: the next pass takes that text back, and only that text.
    answersTakeBackOnlyTheirText(mode);
}

void TestRs485Mode::setpointNotTakenInTheStatusBar_data()
{
    QTest::addColumn<Behaviour>("behaviour"); // how the device answers the setpoint write

    QTest::newRow("refused") << Behaviour::exception(0x03);
    QTest::newRow("bad CRC") << Behaviour::corruptedCrc();
    QTest::newRow("other address") << Behaviour::otherAddress();
    QTest::newRow("other function") << Behaviour::otherFunction();
    QTest::newRow("too short") << Behaviour::partial(5);
}

void TestRs485Mode::setpointNotTakenInTheStatusBar()
{
    QFETCH(Behaviour, behaviour);

    ModeBench mode;
    QVERIFY(mode.start());
    mode.device().setRegister(0x0061, 523);
    mode.modeSwitch()->click();
    QVERIFY(mode.waitForPasses(2));
    QCOMPARE(mode.bench.statusText(), readAllDone);

    // The reads still answer: the power goes on showing, and the status bar says that the
    // setpoint is not taken.
    mode.device().setRegisterBehaviour(0x0060, behaviour);
    QTest::qWait(50);
    QVERIFY(mode.waitForPasses(passesOf(mode.workerFrames()).size() + 2, 60000));
    QCOMPARE(mode.bench.statusText(), setpointRefusedText);
    QCOMPARE(mode.label("lcd_tek_parametr_out")->text(), QStringLiteral("52"));

    // The device takes the setpoint again: the next pass takes that text back, and only that text.
    answersTakeBackOnlyTheirText(mode);
    if (QTest::currentTestFailed())
        return;

    // Not a byte to the setpoint is the silent device's text, as before.
    mode.device().setRegisterBehaviour(0x0060, Behaviour::silence());
    QTest::qWait(50);
    QVERIFY(mode.waitForPasses(passesOf(mode.workerFrames()).size() + 2, 60000));
    QCOMPARE(mode.bench.statusText(), noReplyText);
}

void TestRs485Mode::refusedSetpointPassesFollowTheTicks()
{
    ModeBench mode;
    QVERIFY(mode.start());
    mode.modeSwitch()->click();
    QVERIFY(mode.waitForPasses(1));
    // Only the worker's write of 0060 is refused (the switch's read-all reads it first).
    mode.device().setRegisterBehaviour(0x0060, Behaviour::exception(0x03));
    QVERIFY(mode.waitForPasses(passesOf(mode.workerFrames()).size() + 1, 60000));

    QSignalSpy ticks(mode.probe().timer_rs_485(), &QTimer::timeout);
    const int passesBefore = passesOf(mode.workerFrames()).size();
    const int tickCount = 12;
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= tickCount, 60000);
    const int tickedPasses = passesOf(mode.workerFrames()).size();
    QVERIFY(mode.waitForPasses(tickedPasses));
    // The passes that those ticks started, the last one complete.
    const QVector<QVector<Frame>> passes = passesOf(mode.workerFrames()).mid(0, tickedPasses);
    const int started = passes.size() - passesBefore;
    const qint64 spanMs =
            (passes.last().first().receivedUs - passes.at(passesBefore).first().receivedUs) / 1000;
    qInfo("%d passes with a refused setpoint in %d ticks, one every %lld ms", started,
          ticks.count(), started > 1 ? spanMs / (started - 1) : -1);

    // Every pass goes on after its refused setpoint with all eight reads ...
    for (int p = passesBefore; p < passes.size(); ++p) {
        QStringList registers;
        for (const Frame &frame : passes.at(p))
            registers << registerOf(frame);
        QCOMPARE(registers, passRegisters);
        QCOMPARE(passes.at(p).first().answer.size(), 5);
    }
    // ... and ends before the next tick: the tick starts the next pass rather than finding this
    // one still at its setpoint's wait, which made every other tick start nothing. A few ticks
    // that a busy machine makes late are allowed for.
    QVERIFY2(started >= tickCount * 3 / 4, qPrintable(QString::number(started)));
}

void TestRs485Mode::silentDeviceDarkensTheLamps_data()
{
    QTest::addColumn<int>("silent");       // the register that gives not a byte; 0: every one
    QTest::addColumn<int>("firstNotRead"); // the first lamp, in register order, not read then

    QTest::newRow("device silent") << 0 << 0;
    QTest::newRow("0101 silent") << 0x0101 << 1;
    QTest::newRow("0111, the last, silent") << 0x0111 << 6;
}

// While the passes get no answer the lamps that they did not read are dark; the first pass that
// gets its answers lights them again by their registers.
void TestRs485Mode::silentDeviceDarkensTheLamps()
{
    QFETCH(int, silent);
    QFETCH(int, firstNotRead);

    // Each lamp by its own rule, none of them dark while read.
    const QMap<quint16, quint16> flags = {{0x0100, 0}, {0x0101, 1}, {0x0102, 0}, {0x0103, 1},
                                          {0x0104, 0}, {0x0110, 1}, {0x0111, 1}};
    const QList<QPair<QString, QString>> lamps = {
            {"lbl_errors_any", "on"},           {"lbl_errors_chastot", "errors"},
            {"lbl_errors_otsut_signal", "on"},  {"lbl_errors_peregrev", "errors"},
            {"lbl_errors_nizkoe_napryz", "on"}, {"lbl_errors_1_vhod_zamknut", "on"},
            {"lbl_errors_1_rele_on", "ready"}};
    ModeBench mode;
    const auto shown = [&] {
        QStringList pictures;
        for (const auto &lamp : lamps)
            pictures << lamp.first + ": " + shownPicture(mode.label(lamp.first));
        return pictures;
    };
    QStringList lit;
    QStringList notRead;
    for (int i = 0; i < lamps.size(); ++i) {
        lit << lamps.at(i).first + ": " + lamps.at(i).second;
        notRead << lamps.at(i).first + ": " + (i < firstNotRead ? lamps.at(i).second : "off");
    }

    mode.device().setRegisters(flags);
    QVERIFY(mode.start());
    mode.modeSwitch()->click();
    QVERIFY(mode.waitForPasses(1));
    QCOMPARE(shown(), lit);

    if (silent)
        mode.device().setRegisterBehaviour(quint16(silent), Behaviour::silence());
    else
        mode.device().setDefaultBehaviour(Behaviour::silence());
    QTRY_COMPARE_WITH_TIMEOUT(mode.bench.statusText(), noReplyText, 30000);
    QCOMPARE(shown(), notRead);

    mode.device().clearBehaviours();
    QTRY_COMPARE_WITH_TIMEOUT(mode.bench.statusText(), QString(), 30000);
    QCOMPARE(shown(), lit);
}

void TestRs485Mode::switchOffDuringASilentPass()
{
    ModeBench mode;
    QVERIFY(mode.start());
    mode.modeSwitch()->click();
    QVERIFY(mode.waitForPasses(1));
    mode.device().setDefaultBehaviour(Behaviour::silence());
    QTRY_COMPARE_WITH_TIMEOUT(mode.bench.statusText(), noReplyText, 20000);

    // Switched off while a pass waits for an answer that does not come: that pass ends after the
    // switch has connected again, and what it says of the device is stale by then.
    const int seen = mode.device().frameCount();
    QElapsedTimer timer;
    timer.start();
    while (mode.device().frameCount() == seen && timer.elapsed() < 20000)
        QTest::qWait(1);
    QVERIFY(mode.device().frameCount() > seen);
    mode.modeSwitch()->click();
    const QString connected = QStringLiteral("Соединение с ") + mode.device().portName()
            + QStringLiteral("- установленно");
    QCOMPARE(mode.bench.statusText(), connected);
    QVERIFY(mode.nothingMoreSent());
    QCOMPARE(mode.bench.statusText(), connected);
}

void TestRs485Mode::refusedForAnotherInputTypeSaysWhy_data()
{
    QTest::addColumn<int>("inputType"); // what input 1 was set to meanwhile, elsewhere

    QTest::newRow("input 1 off") << 0;
    QTest::newRow("0-10 V") << 2;
    QTest::newRow("4-20 mA") << 3;
}

void TestRs485Mode::refusedForAnotherInputTypeSaysWhy()
{
    QFETCH(int, inputType);

    ModeBench mode;
    QVERIFY(mode.start());
    mode.device().setRegister(0x0010, quint16(inputType));
    mode.modeSwitch()->click();

    QVERIFY(!mode.modeSwitch()->isChecked());
    QVERIFY(!mode.probe().timer_rs_485()->isActive());
    QVERIFY(mode.probe().serial()->isOpen());
    QCOMPARE(mode.bench.statusText(),
             QStringLiteral("Управление мощностью по RS-485 не включено: в устройстве выбран "
                            "другой тип входа 1"));
    // With input 1 back in RS-485 control, the switch starts the mode.
    mode.device().setRegister(0x0010, 5);
    QVERIFY(mode.bench.readAll());
    mode.modeSwitch()->click();
    QVERIFY(mode.modeSwitch()->isChecked());
    QVERIFY(mode.waitForPasses(1));
    mode.modeSwitch()->click();
    QVERIFY(!mode.modeSwitch()->isChecked());
}

void TestRs485Mode::portsNeverOpenTogether()
{
    ModeBench mode;
    QVERIFY(mode.start());
    QVERIFY(mode.probe().serial()->isOpen());
    OpenCounter counter(mode.device().portName());
    // The stand-in keeps the pty's far end open itself.
    const int standIn = counter.count() - 1;
    QVERIFY(standIn >= 0);

    counter.resetMaximum();
    mode.modeSwitch()->click();
    QVERIFY(mode.waitForPasses(4));
    mode.modeSwitch()->click();
    QVERIFY(mode.probe().serial()->isOpen());
    QTest::qWait(20);

    QCOMPARE(counter.maximum(), standIn + 1);
    QCOMPARE(counter.count(), standIn + 1);

    // The passes never overlapped: each request came after the answer to the one before.
    const QVector<Frame> frames = mode.workerFrames();
    for (int i = 1; i < frames.size(); ++i)
        QVERIFY(frames.at(i).receivedUs >= frames.at(i - 1).answeredUs);
    for (const QVector<Frame> &pass : passesOf(frames))
        QCOMPARE(pass.size(), 9);
}

void TestRs485Mode::switchOffWaitsPausesReconnects()
{
    ModeBench mode;
    QVERIFY(mode.start());
    mode.device().setDefaultBehaviour(Behaviour::delayed(120));
    mode.modeSwitch()->click();
    QElapsedTimer timer;
    timer.start();
    while (mode.workerFrames().size() < 3 && timer.elapsed() < 20000)
        QTest::qWait(5);
    QVERIFY(mode.workerFrames().size() >= 3);

    // Switched off while the pass waits for a reply.
    mode.modeSwitch()->click();
    const qint64 returnedUs = VrkStandIn::clockUs();

    QVERIFY(!mode.modeSwitch()->isChecked());
    QCOMPARE(mode.modeSwitch()->styleSheet(), QStringLiteral("color:red;"));
    QVERIFY(!mode.probe().timer_rs_485()->isActive());
    // The pass ended after the exchange it was in, before the switch returned ...
    const QVector<Frame> frames = mode.workerFrames();
    QVERIFY2(frames.size() < 9, qPrintable(QString::number(frames.size())));
    QVERIFY(mode.device().waitForFrames(mode.device().frameCount(), 5000));
    // ... and the main window's port opened again only 500 ms after it.
    QVERIFY2(returnedUs - frames.last().receivedUs >= 500 * 1000,
             qPrintable(QString::number(returnedUs - frames.last().receivedUs)));
    QVERIFY(mode.probe().serial()->isOpen());
    QCOMPARE(mode.bench.statusText(), QStringLiteral("Соединение с ") + mode.device().portName()
                                              + QStringLiteral("- установленно"));
    QVERIFY(!mode.bench.widget("btn_conn")->isEnabled());
    QVERIFY(mode.bench.widget("btn_disconn")->isEnabled());
    QVERIFY(mode.nothingMoreSent());

    // The controls are back; input 2 stays as the rules for an RS-485 input keep it.
    for (const QString &name : lockList) {
        if (name != "group_vhod_2" && name != "chek_real_time_vrk")
            QVERIFY2(mode.bench.widget(name)->isEnabled(), qPrintable(name));
    }
    QVERIFY(!mode.bench.widget("group_vhod_2")->isEnabled());
    QVERIFY(!mode.bench.widget("chek_real_time_vrk")->isEnabled()); // real_time_locked
}

void TestRs485Mode::switchOffBeforeFirstTick()
{
    ModeBench mode;
    QVERIFY(mode.start());
    QElapsedTimer timer;
    timer.start();
    mode.modeSwitch()->click();
    mode.modeSwitch()->click();
    QVERIFY(timer.elapsed() >= 500);
    QVERIFY(mode.nothingMoreSent(600));
    QVERIFY(mode.workerFrames().isEmpty());
    QVERIFY(mode.probe().serial()->isOpen());
}

void TestRs485Mode::closingMainWindowStopsWorker()
{
    ScopedAppDir appDir;
    VrkStandIn device;
    QVERIFY(device.start());
    device.setRegister(0x0010, 5);
    device.setRegister(0x0063, 1000);
    const QString port = device.portName();
    setSerialPortSource([port] { return QList<SerialPortEntry>{{port, true}}; });

    auto *window = new MainWindow;
    MainWindowProbe probe(*window);
    probe.widget<QComboBox>("cmb_com")->setCurrentText(port);
    probe.widget<QComboBox>("cmb_baud")->setCurrentText("115200");
    probe.widget<QComboBox>("cmb_parity")->setCurrentText("no");
    probe.widget<QAbstractButton>("btn_conn")->click();
    QVERIFY(probe.serial()->isOpen());
    probe.widget<QAbstractButton>("btn_read_vrk")->click();
    QVERIFY(probe.widget<QAbstractButton>("chek_mosh_rs_485")->isEnabled());
    probe.widget<QAbstractButton>("chek_mosh_rs_485")->click();
    const int readAll = device.frameCount();

    device.setDefaultBehaviour(Behaviour::delayed(150));
    QElapsedTimer timer;
    timer.start();
    while (device.frameCount() < readAll + 2 && timer.elapsed() < 20000)
        QTest::qWait(5);
    QVERIFY(device.frameCount() >= readAll + 2);

    // Closing the main window ends the program, which destroys the window: it goes while the
    // pass is in progress.
    delete window;
    const int sent = device.frameCount();
    QVERIFY(sent < readAll + 9);
    QTest::qWait(800);
    QCOMPARE(device.frameCount(), sent);
    setSerialPortSource({});
}

void TestRs485Mode::linkClosedEndsTheMode()
{
    ModeBench mode;
    QVERIFY(mode.start());
    OpenCounter counter(mode.device().portName());
    mode.modeSwitch()->click();
    QVERIFY(mode.waitForPasses(1));
    mode.device().setDefaultBehaviour(Behaviour::delayed(100));

    // The adapter goes: the port check finds no port and takes the link down.
    setSerialPortSource([] { return QList<SerialPortEntry>(); });
    QTRY_VERIFY_WITH_TIMEOUT(!mode.modeSwitch()->isChecked(), 20000);
    QVERIFY(!mode.probe().timer_rs_485()->isActive());
    QCOMPARE(mode.modeSwitch()->styleSheet(), QStringLiteral("color:red;"));
    // The worker was stopped and waited for; no reconnection followed.
    QVERIFY(mode.nothingMoreSent());
    QVERIFY(!mode.probe().serial()->isOpen());
    QCOMPARE(counter.count(), counter.maximum() - 1);

    // What the mode had locked and the reset leaves alone is usable again.
    for (const char *name : {"group_set_com_ports", "group_set_read_write", "btn_conn"})
        QVERIFY2(mode.bench.widget(name)->isEnabled(), name);
    QVERIFY(!mode.bench.widget("btn_default_set")->testAttribute(Qt::WA_ForceDisabled));
    for (int id = 0; id <= 5; ++id)
        QVERIFY(!mode.probe().grp_vhod1()->button(id)->testAttribute(Qt::WA_ForceDisabled));

    // The adapter comes back; the operator connects again.
    const QString port = mode.device().portName();
    setSerialPortSource([port] { return QList<SerialPortEntry>{{port, true}}; });
    QTRY_VERIFY_WITH_TIMEOUT(mode.bench.widget<QComboBox>("cmb_com")->findText(port) >= 0, 20000);
    QVERIFY(mode.bench.connectLink());
    QVERIFY(mode.probe().serial()->isOpen());
}

void TestRs485Mode::noImportWhileTheModeRuns()
{
    ModeBench mode;
    QVERIFY(mode.start());
    auto *import = mode.bench.window().findChild<QAction *>("import_config");
    QVERIFY(import->isEnabled());

    // An import would put input 1 onto the form anew, and its RS-485 box, with the switch in it,
    // would go disabled while the mode runs. The menu does not offer it meanwhile.
    mode.modeSwitch()->click();
    QVERIFY(mode.modeSwitch()->isChecked());
    QVERIFY(!import->isEnabled());
    QVERIFY(mode.waitForPasses(1));
    QVERIFY(mode.modeSwitch()->isEnabled());

    mode.modeSwitch()->click();
    QVERIFY(!mode.modeSwitch()->isChecked());
    QVERIFY(mode.probe().serial()->isOpen());
    QVERIFY(import->isEnabled());
}

QTEST_MAIN(TestRs485Mode)
#include "tst_rs485mode.moc"
