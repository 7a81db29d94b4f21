// The live display against the regulator stand-in: the switch, the 200 ms poll onto the dials,
// fields and lamps, the locked controls, the live windows, and the worker's two receivers.

#include "connectedwindow.h"
#include "devicefacts.h"
#include "gauge/gaugelabelitem.h"
#include "gauge/gaugeneedleitem.h"
#include "gauge/gaugewidget.h"
#include "host/serialportsource.h"
#include "mainwindow/mainwindow.h"
#include "mainwindowprobe.h"
#include "realtimes/realtimes.h"
#include "shownpicture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QSerialPort>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

using Behaviour = VrkStandIn::Behaviour;
Q_DECLARE_METATYPE(VrkStandIn::Behaviour)

namespace {

// What the status bar shows after a tick that got not a byte for one of its requests.
const QString noReplyText = QStringLiteral(
        "Ответ не получен от устройства. Проверьте параметры BAUDRATE и DEVICE EDDRESS");

const QStringList pollRegisters = DeviceFacts::livePollAddresses();

// The live window's titles: its values current, gone since the poll got no answer, or left as
// they were when the display ended.
const QString liveTitle = QStringLiteral("Отображение текущих значений в режиме реального времени");
const QString noAnswerTitle = QStringLiteral(
        "Отображение текущих значений в режиме реального времени — нет ответа от устройства");
const QString stoppedTitle =
        QStringLiteral("Отображение текущих значений в режиме реального времени — остановлено");

// Values that tell the poll's registers apart, each lamp lit or in error by its own rule, and
// what the fields and lamps show for them.
const QMap<quint16, quint16> distinctBank = {{0x0011, 300}, {0x0021, 200}, {0x0061, 523},
                                             {0x0100, 0},   {0x0101, 1},   {0x0102, 0},
                                             {0x0103, 1},   {0x0104, 0},   {0x0110, 0},
                                             {0x0111, 1}};
const QList<QPair<QString, QString>> distinctLamps = {
        {"lbl_errors_any", "on"},           {"lbl_errors_chastot", "errors"},
        {"lbl_errors_otsut_signal", "on"},  {"lbl_errors_peregrev", "errors"},
        {"lbl_errors_nizkoe_napryz", "on"}, {"lbl_errors_1_vhod_zamknut", "off"},
        {"lbl_errors_1_rele_on", "ready"}};
const QList<QPair<const char *, QString>> distinctFields = {
        {"acp_vhod1", "300"}, {"acp_vhod2", "200"}, {"acp_mosch", "523"}};

// The controls that the switch-on disables, in its order.
const QStringList lockList = {"rd_vhod_0",        "rd_vhod_1",         "rd_vhod_2",
                              "rd_vhod_3",        "rd_vhod_4",         "rd_vhod_5",
                              "rd_vhod2_1",       "rd_vhod2_2",        "rd_vhod2_3",
                              "gr_box_vhod1_min", "gr_box_vhod1_max",  "gr_box_vhod2_min",
                              "gr_box_vhod2_max", "chk_invers",        "chk_invers_vhod2",
                              "gr_box_parametr_out_min", "gr_box_parametr_out_max",
                              "group_set_rele",   "group_set_rs_485",  "group_set_vrk",
                              "group_set_com_ports", "group_set_read_write", "btn_default_set"};

// What the switch-off enables again while input 2 has a role (LiveBench's default): the lock
// list but the output limits, which input 2 then holds.
QStringList freedWithVhod2InUse()
{
    QStringList freed = lockList;
    freed.removeAll(QStringLiteral("gr_box_parametr_out_min"));
    freed.removeAll(QStringLiteral("gr_box_parametr_out_max"));
    return freed;
}

// Records, per watched widget, each change of its own enabled state, in the order they happen.
class EnabledRecorder : public QObject
{
public:
    void watch(QWidget *widget) { widget->installEventFilter(this); }
    QStringList changes;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange) {
            auto *widget = static_cast<QWidget *>(watched);
            changes << widget->objectName() + (widget->isEnabled() ? "+" : "-");
        }
        return false;
    }
};

QList<RealTimes *> liveWindows()
{
    QList<RealTimes *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<RealTimes *>(widget))
            windows << window;
    }
    return windows;
}

// Resident memory of this process in kB, from /proc/self/statm; 0 where there is none.
long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

GaugeNeedleItem *needleOf(RealTimes *window, const char *box)
{
    auto *group = window->findChild<QGroupBox *>(box);
    const QList<GaugeWidget *> gauges = group->findChildren<GaugeWidget *>();
    if (gauges.isEmpty())
        return nullptr;
    for (GaugeItem *item : gauges.last()->itemList()) {
        if (auto *needle = qobject_cast<GaugeNeedleItem *>(item))
            return needle;
    }
    return nullptr;
}

QString fieldOf(RealTimes *window, const char *name)
{
    return window->findChild<QLineEdit *>(name)->text();
}

QString registerOf(const VrkStandIn::Frame &frame)
{
    return QString::fromLatin1(frame.bytes.mid(2, 2).toHex());
}

QStringList registersOf(const QVector<VrkStandIn::Frame> &frames)
{
    QStringList registers;
    for (const VrkStandIn::Frame &frame : frames)
        registers << registerOf(frame);
    return registers;
}

// Lets the poll run (it needs the event loop) until the stand-in has seen `count` frames and
// answered them.
bool waitForFrames(VrkStandIn &device, int count, int timeoutMs = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (device.frameCount() < count && timer.elapsed() < timeoutMs)
        QTest::qWait(10);
    return device.frameCount() >= count && device.waitForFrames(count, timeoutMs);
}

// What a window system does with the operator's input: it queues the events from a thread of its
// own, and the GUI thread's event loop delivers them after the timers that are already due.
using WindowSystem = QWindowSystemInterface;

void queueClick(QWindow *window, const QPointF &local, const QPointF &global)
{
    WindowSystem::handleMouseEvent<WindowSystem::AsynchronousDelivery>(
            window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    WindowSystem::handleMouseEvent<WindowSystem::AsynchronousDelivery>(
            window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

void queueClose(QWindow *window)
{
    WindowSystem::handleCloseEvent<WindowSystem::AsynchronousDelivery>(window);
}

// The middle of a check box's indicator, in the coordinates of its top-level window.
QPoint indicatorInWindow(QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    return box->mapTo(box->window(), indicator.center());
}

// The readings of LiveBench::readings for distinctBank when a tick read the poll's registers
// before place `firstNotRead` and got no answer from there on: empty fields, dark lamps.
QStringList distinctReadings(int firstNotRead = pollRegisters.size())
{
    QStringList expected;
    int place = 0;
    for (const auto &field : distinctFields)
        expected << QString::fromLatin1(field.first) + ": "
                        + (place++ < firstNotRead ? field.second : QString());
    for (const auto &lamp : distinctLamps)
        expected << lamp.first + ": " + (place++ < firstNotRead ? lamp.second : QStringLiteral("off"));
    return expected;
}

// A connected main window whose form has been read from a stand-in with an analogue input 1.
class LiveBench
{
public:
    ConnectedWindow bench;

    bool start(int inputType = 1, int input2Role = 1)
    {
        if (!bench.start())
            return false;
        bench.device().setRegister(0x0010, quint16(inputType));
        bench.device().setRegister(0x0020, quint16(input2Role));
        bench.click("btn_read_vrk");
        bench.device().clearFrames();
        return bench.statusText() == QStringLiteral("Загрузка зевершена");
    }

    VrkStandIn &device() { return bench.device(); }
    MainWindowProbe probe() { return MainWindowProbe(bench.window()); }
    QCheckBox *liveSwitch() { return bench.widget<QCheckBox>("chek_real_time_vrk"); }
    QLabel *lamp(const QString &name) { return bench.widget<QLabel>(name); }

    // Clicks the switch on and returns the live window it opened.
    RealTimes *switchOn()
    {
        const QList<RealTimes *> before = liveWindows();
        liveSwitch()->click();
        for (RealTimes *window : liveWindows()) {
            if (!before.contains(window))
                return window;
        }
        return nullptr;
    }

    // Waits until `ticks` more whole ticks of ten requests have been answered.
    bool waitForTicks(int ticks)
    {
        return waitForFrames(device(), device().frameCount() + ticks * pollRegisters.size());
    }

    // Lets the poll run until the status bar shows `text`. Bounded by the clock, not by a count
    // of short waits: each wait may hold a whole tick.
    bool waitForStatus(const QString &text, int timeoutMs = 15000)
    {
        QElapsedTimer timer;
        timer.start();
        while (bench.statusText() != text && timer.elapsed() < timeoutMs)
            QTest::qWait(10);
        return bench.statusText() == text;
    }

    // Reads the form from a stand-in that holds distinctBank, switches the display on and lets
    // it show a whole tick; returns the live window.
    RealTimes *showDistinctValues()
    {
        device().setRegisters(distinctBank);
        if (!start(1, 1))
            return nullptr;
        RealTimes *window = switchOn();
        if (!window || !waitForTicks(1))
            return nullptr;
        QTest::qWait(20);
        return window;
    }

    // "name: text" of the window's three fields, then "name: picture" of the seven lamps.
    QStringList readings(RealTimes *window)
    {
        QStringList shown;
        for (const auto &field : distinctFields)
            shown << QString::fromLatin1(field.first) + ": " + fieldOf(window, field.first);
        for (const auto &lamp : distinctLamps)
            shown << lamp.first + ": " + shownPicture(this->lamp(lamp.first));
        return shown;
    }

    // True when nothing more reaches the device for a while: the poll has stopped.
    bool pollStopped()
    {
        QTest::qWait(100);
        const int count = device().frameCount();
        QTest::qWait(700);
        return device().frameCount() == count;
    }
};

} // namespace

class TestLivePoll : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void switchOn();
    void faceOfTheTypeClicked_data();
    void faceOfTheTypeClicked();
    void valuesOnTheDials_data();
    void valuesOnTheDials();
    void lampsByTheRule_data();
    void lampsByTheRule();
    void tickReadsTheTenRegisters();
    void skipVhod1EndsTickAtFirstCompleteReply();
    void skipVhod2StillRequestsButShowsNothing();
    void badReplies_data();
    void badReplies();
    void tickEndsAtFirstSilentRegister_data();
    void tickEndsAtFirstSilentRegister();
    void answersAgainAfterSilence_data();
    void answersAgainAfterSilence();
    void silenceLeavesNothingOld_data();
    void silenceLeavesNothingOld();
    void endedDisplayTitledStopped_data();
    void endedDisplayTitledStopped();
    void switchedOnAgainDuringThePause();
    void pauseClearedWhenTheLinkOpensOrCloses();
    void lateRepliesNeverShownForAnother_data();
    void lateRepliesNeverShownForAnother();
    void silentDeviceLetsTheDisplayEnd_data();
    void silentDeviceLetsTheDisplayEnd();
    void queuedInputServedWhileSilent_data();
    void queuedInputServedWhileSilent();
    void lockListInOrder();
    void switchOffLeavesWindowAsItWas();
    void closingTheWindowEndsTheDisplay();
    void eachSwitchOnNewWindowAllFreed();
    void manySwitchOnsLeaveOneWindow();
    void linkClosedEndsTheDisplay();
    void noImportWhileTheDisplayRuns();

    void imgPix_data();
    void imgPix();
    void readsTest();
};

void TestLivePoll::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\n"
                                                    "vrk.exchange.debug=false\n"
                                                    "vrk.live.debug=false"));
    MainWindowProbe::silenceUnmatchedSlotWarning();
}

void TestLivePoll::switchOn()
{
    LiveBench live;
    QVERIFY(live.start(2)); // 0-10 V
    QVERIFY(live.liveSwitch()->isEnabled());

    RealTimes *window = live.switchOn();
    QVERIFY(window);
    QVERIFY(live.liveSwitch()->isChecked());
    QCOMPARE(live.liveSwitch()->styleSheet(), QStringLiteral("color:green;"));
    QVERIFY(live.probe().timer_real_time()->isActive());
    QCOMPARE(live.probe().timer_real_time()->interval(), 200);
    QVERIFY(window->isVisible());
    QVERIFY(!window->parentWidget());
    QCOMPARE(window->windowTitle(),
             QStringLiteral("Отображение текущих значений в режиме реального времени"));
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags & Qt::Window);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowMaximizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // The face of a 0-10 V input: its needle runs in tenths of a volt up to 10 V.
    QCOMPARE(needleOf(window, "groupBox")->scaleMax(), 100.f);
    QCOMPARE(needleOf(window, "groupBox")->valueLabel()->text(), QStringLiteral("0.0"));
}

void TestLivePoll::faceOfTheTypeClicked_data()
{
    QTest::addColumn<int>("inputType"); // as read
    QTest::addColumn<QString>("radio"); // clicked after the read
    QTest::addColumn<float>("needleMax");
    QTest::addColumn<QString>("unit");
    QTest::newRow("0-10 V read, 4-20 mA clicked") << 2 << "rd_vhod_3" << 200.f << "мА";
    QTest::newRow("4-20 mA read, 0-5 V clicked") << 3 << "rd_vhod_1" << 50.f << "В";
    QTest::newRow("0-5 V read, 0-10 V clicked") << 1 << "rd_vhod_2" << 100.f << "В";
}

// The input-1 dial takes the analogue type that the form holds when the display is switched on:
// one the operator clicked after the read-all, not the one read.
void TestLivePoll::faceOfTheTypeClicked()
{
    QFETCH(int, inputType);
    QFETCH(QString, radio);
    QFETCH(float, needleMax);
    QFETCH(QString, unit);

    LiveBench live;
    QVERIFY(live.start(inputType));
    live.bench.click(radio);
    QVERIFY(live.liveSwitch()->isEnabled());
    RealTimes *window = live.switchOn();
    QVERIFY(window);

    GaugeNeedleItem *needle = needleOf(window, "groupBox");
    QVERIFY(needle);
    QCOMPARE(needle->scaleMax(), needleMax);
    const GaugeWidget *gauge = window->findChild<QGroupBox *>("groupBox")->findChild<GaugeWidget *>();
    QStringList labels; // the unit, then the value label
    for (GaugeItem *item : gauge->itemList()) {
        if (auto *label = qobject_cast<GaugeLabelItem *>(item))
            labels << label->text();
    }
    QCOMPARE(labels, (QStringList{unit, QStringLiteral("0.0")}));
}

void TestLivePoll::valuesOnTheDials_data()
{
    QTest::addColumn<int>("inputType");
    QTest::addColumn<int>("vhod1");
    QTest::addColumn<int>("vhod1Needle");
    QTest::addColumn<QString>("vhod1Label");
    QTest::addColumn<int>("vhod2");
    QTest::addColumn<int>("vhod2Needle");
    QTest::addColumn<int>("power");
    QTest::addColumn<int>("powerNeedle");
    QTest::addColumn<QString>("powerLabel");

    QTest::newRow("0-5 V full scale") << 1 << 511 << 50 << "5.0" << 511 << 50 << 537 << 537 << "53.7";
    QTest::newRow("0-5 V, 256 -> 25") << 1 << 256 << 25 << "2.5" << 256 << 25 << 0 << 0 << "0.0";
    QTest::newRow("0-5 V, 0") << 1 << 0 << 0 << "0.0" << 0 << 0 << 1000 << 1000 << "100.0";
    QTest::newRow("0-10 V, 511 -> 100") << 2 << 511 << 100 << "10.0" << 100 << 10 << 523 << 523 << "52.3";
    QTest::newRow("4-20 mA, 256 -> 100") << 3 << 256 << 100 << "10.0" << 1 << 0 << 1 << 1 << "0.1";
    QTest::newRow("0-20 mA, 511 -> 200") << 4 << 511 << 200 << "20.0" << 300 << 29 << 999 << 999 << "99.9";
    // Beyond the scales: the needles stop at their ends, the fields show the codes.
    QTest::newRow("0-5 V, 1023 -> needle at 50") << 1 << 1023 << 50 << "5.0" << 1023 << 50
                                                 << 1500 << 1000 << "100.0";
}

void TestLivePoll::valuesOnTheDials()
{
    QFETCH(int, inputType);
    QFETCH(int, vhod1);
    QFETCH(int, vhod1Needle);
    QFETCH(QString, vhod1Label);
    QFETCH(int, vhod2);
    QFETCH(int, vhod2Needle);
    QFETCH(int, power);
    QFETCH(int, powerNeedle);
    QFETCH(QString, powerLabel);

    LiveBench live;
    QVERIFY(live.start(inputType));
    live.device().setRegister(0x0011, quint16(vhod1));
    live.device().setRegister(0x0021, quint16(vhod2));
    live.device().setRegister(0x0061, quint16(power));
    RealTimes *window = live.switchOn();
    QVERIFY(window);
    QVERIFY(live.waitForTicks(1));
    QTest::qWait(20);

    QCOMPARE(needleOf(window, "groupBox")->value(), float(vhod1Needle));
    QCOMPARE(needleOf(window, "groupBox")->valueLabel()->text(), vhod1Label);
    QCOMPARE(fieldOf(window, "acp_vhod1"), QString::number(vhod1));
    QCOMPARE(needleOf(window, "groupBox_2")->value(), float(vhod2Needle));
    QCOMPARE(fieldOf(window, "acp_vhod2"), QString::number(vhod2));
    QCOMPARE(needleOf(window, "groupBox_3")->value(), float(powerNeedle));
    QCOMPARE(needleOf(window, "groupBox_3")->valueLabel()->text(), powerLabel);
    QCOMPARE(fieldOf(window, "acp_mosch"), QString::number(power));

    // The next values follow on the next ticks.
    live.device().setRegister(0x0061, 250);
    QVERIFY(live.waitForTicks(2));
    QCOMPARE(fieldOf(window, "acp_mosch"), QStringLiteral("250"));
    QCOMPARE(needleOf(window, "groupBox_3")->value(), 250.f);
}

void TestLivePoll::lampsByTheRule_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("lamp");
    QTest::addColumn<QString>("picture");

    const QStringList errorLamps = {"lbl_errors_any", "lbl_errors_chastot", "lbl_errors_otsut_signal",
                                    "lbl_errors_peregrev", "lbl_errors_nizkoe_napryz"};
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = errorLamps.at(i).toLatin1();
        QTest::newRow(name + " 0") << 0x0100 + i << 0 << errorLamps.at(i) << "on";
        QTest::newRow(name + " 1") << 0x0100 + i << 1 << errorLamps.at(i) << "errors";
        QTest::newRow(name + " 3") << 0x0100 + i << 3 << errorLamps.at(i) << "errors";
    }
    QTest::newRow("vhod_zamknut 1") << 0x0110 << 1 << "lbl_errors_1_vhod_zamknut" << "on";
    QTest::newRow("vhod_zamknut 0") << 0x0110 << 0 << "lbl_errors_1_vhod_zamknut" << "off";
    QTest::newRow("vhod_zamknut 2") << 0x0110 << 2 << "lbl_errors_1_vhod_zamknut" << "off";
    QTest::newRow("rele_on 1") << 0x0111 << 1 << "lbl_errors_1_rele_on" << "ready";
    QTest::newRow("rele_on 0") << 0x0111 << 0 << "lbl_errors_1_rele_on" << "off";
    QTest::newRow("rele_on 2") << 0x0111 << 2 << "lbl_errors_1_rele_on" << "off";
}

void TestLivePoll::lampsByTheRule()
{
    QFETCH(int, reg);
    QFETCH(int, value);
    QFETCH(QString, lamp);
    QFETCH(QString, picture);

    LiveBench live;
    QVERIFY(live.start());
    // Read-all left the lamp at what the device held; the poll must change it.
    live.device().setRegister(quint16(reg), quint16(value));
    const QString other = picture == "off" ? "on" : "off";
    live.lamp(lamp)->setPixmap(QPixmap(":/images/" + other + ".png"));
    QCOMPARE(shownPicture(live.lamp(lamp)), other);
    QVERIFY(live.switchOn());
    QVERIFY(live.waitForTicks(1));
    QTest::qWait(20);
    QCOMPARE(shownPicture(live.lamp(lamp)), picture);
}

void TestLivePoll::tickReadsTheTenRegisters()
{
    LiveBench live;
    QVERIFY(live.start());
    QVERIFY(live.switchOn());
    QVERIFY(live.waitForTicks(3));

    const QVector<VrkStandIn::Frame> frames = live.device().frames();
    QStringList expected;
    for (int tick = 0; tick < 3; ++tick)
        expected << pollRegisters;
    QCOMPARE(registersOf(frames).mid(0, 30), expected);
    for (const VrkStandIn::Frame &frame : frames) {
        QVERIFY(frame.valid);
        QCOMPARE(QString::fromLatin1(frame.bytes.left(2).toHex()), QStringLiteral("0103"));
    }
    // Ticks follow one another and never overlap: each request comes after the last answer.
    for (int i = 1; i < 30; ++i)
        QVERIFY(frames.at(i).receivedUs >= frames.at(i - 1).answeredUs);
}

void TestLivePoll::skipVhod1EndsTickAtFirstCompleteReply()
{
    LiveBench live;
    QVERIFY(live.start());
    live.device().setRegister(0x0011, 400);
    live.device().setRegister(0x0021, 400);
    live.device().setRegister(0x0100, 1);
    RealTimes *window = live.switchOn();
    QVERIFY(window);
    QVERIFY(live.waitForTicks(1));
    QTest::qWait(20);
    QCOMPARE(shownPicture(live.lamp("lbl_errors_any")), QStringLiteral("errors"));

    // Input 1 taken off the poll's display; its register answers only in part (a silent one
    // would end the tick), so the first complete reply of a tick is the one of 0021.
    live.probe().skip_vhod1() = 1;
    live.device().setRegisterBehaviour(0x0011, Behaviour::partial(3));
    live.device().setRegister(0x0021, 100);
    live.device().setRegister(0x0100, 0);
    QTest::qWait(50);
    live.device().clearFrames();
    QVERIFY(waitForFrames(live.device(), 6));

    QStringList expected;
    for (int tick = 0; tick < 3; ++tick)
        expected << "0011" << "0021";
    QCOMPARE(registersOf(live.device().frames()).mid(0, 6), expected);
    QCOMPARE(fieldOf(window, "acp_vhod2"), QStringLiteral("400"));
    QCOMPARE(needleOf(window, "groupBox_2")->value(), 39.f);
    QCOMPARE(shownPicture(live.lamp("lbl_errors_any")), QStringLiteral("errors"));
}

void TestLivePoll::skipVhod2StillRequestsButShowsNothing()
{
    LiveBench live;
    QVERIFY(live.start(1, 0)); // input 2 has no role
    QCOMPARE(live.probe().skip_vhod2(), 1);
    live.device().setRegister(0x0021, 300);
    live.device().setRegister(0x0011, 100);
    RealTimes *window = live.switchOn();
    QVERIFY(window);
    QVERIFY(live.waitForTicks(2));
    QTest::qWait(20);

    QCOMPARE(registersOf(live.device().frames()).mid(0, 10), pollRegisters);
    QCOMPARE(fieldOf(window, "acp_vhod2"), QString());
    QCOMPARE(needleOf(window, "groupBox_2")->value(), 0.f);
    QCOMPARE(needleOf(window, "groupBox_2")->valueLabel()->text(), QStringLiteral("0"));
    QCOMPARE(fieldOf(window, "acp_vhod1"), QStringLiteral("100"));
}

void TestLivePoll::badReplies_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<int>("shownBytes"); // of the reply, in the status text

    QTest::newRow("part of a reply") << Behaviour::partial(4) << 4;
    QTest::newRow("bad CRC") << Behaviour::corruptedCrc() << 7;
    QTest::newRow("other address") << Behaviour::otherAddress() << 7;
    QTest::newRow("other function") << Behaviour::otherFunction() << 7;
    QTest::newRow("exception") << Behaviour::exception(0x02) << 5;
    QTest::newRow("extra byte") << Behaviour::withExtraBytes(QByteArray::fromHex("55")) << 8;
}

void TestLivePoll::badReplies()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(int, shownBytes);

    LiveBench live;
    QVERIFY(live.start());
    live.device().setRegister(0x0061, 537);
    live.device().setRegister(0x0103, 1);
    live.device().setRegisterBehaviour(0x0061, behaviour);
    live.device().setRegisterBehaviour(0x0103, behaviour);
    live.device().setRegister(0x0011, 256);
    RealTimes *window = live.switchOn();
    QVERIFY(window);
    QVERIFY(live.waitForTicks(1));
    QTest::qWait(20);

    // The reply of 0103 was the last bad one of the tick: its bytes are in the status bar.
    const QVector<VrkStandIn::Frame> frames = live.device().frames();
    const QString reply = QString::fromLatin1(frames.at(6).answer.toHex()).toUpper();
    QCOMPARE(reply.size(), 2 * shownBytes);
    QCOMPARE(live.bench.statusText(), QStringLiteral("Timeout по адресу = ") + reply);

    // Their values reached nothing; the good ones around them did.
    QCOMPARE(fieldOf(window, "acp_mosch"), QString());
    QCOMPARE(needleOf(window, "groupBox_3")->value(), 0.f);
    QCOMPARE(shownPicture(live.lamp("lbl_errors_peregrev")), QStringLiteral("on"));
    QCOMPARE(fieldOf(window, "acp_vhod1"), QStringLiteral("256"));
    QCOMPARE(shownPicture(live.lamp("lbl_errors_nizkoe_napryz")), QStringLiteral("on"));
}

void TestLivePoll::tickEndsAtFirstSilentRegister_data()
{
    QTest::addColumn<int>("silent");         // the register that stops answering; 0: every one
    QTest::addColumn<QStringList>("tick");   // what a tick then asks for
    QTest::addColumn<QString>("chastot");    // the lamp of 0101, which goes from 1 to 0 meanwhile

    // Not read, the lamp is dark; read, it shows the new value.
    QTest::newRow("device silent") << 0 << QStringList{"0011"} << "off";
    QTest::newRow("0102 silent") << 0x0102 << QStringList(pollRegisters.mid(0, 6)) << "on";
}

void TestLivePoll::tickEndsAtFirstSilentRegister()
{
    QFETCH(int, silent);
    QFETCH(QStringList, tick);
    QFETCH(QString, chastot);

    LiveBench live;
    QVERIFY(live.start());
    live.device().setRegister(0x0101, 1);
    live.device().setRegister(0x0111, 1);
    QVERIFY(live.switchOn());
    QVERIFY(live.waitForTicks(1));
    QTest::qWait(20);
    QCOMPARE(shownPicture(live.lamp("lbl_errors_chastot")), QStringLiteral("errors"));
    QCOMPARE(shownPicture(live.lamp("lbl_errors_1_rele_on")), QStringLiteral("ready"));

    live.device().setRegister(0x0101, 0);
    live.device().setRegister(0x0111, 0);
    if (silent)
        live.device().setRegisterBehaviour(quint16(silent), Behaviour::silence());
    else
        live.device().setDefaultBehaviour(Behaviour::silence());
    live.bench.window().statusBar()->showMessage(QStringLiteral("marker"));
    QTest::qWait(50);
    live.device().clearFrames();
    // Two whole ticks and the first request of a third.
    QVERIFY(waitForFrames(live.device(), 2 * tick.size() + 1));

    // Each tick ends at the register that gave not a byte; the next begins again at the first.
    QCOMPARE(registersOf(live.device().frames()).mid(0, 2 * tick.size() + 1),
             tick + tick + QStringList{"0011"});
    QCOMPARE(live.bench.statusText(), noReplyText);
    QCOMPARE(shownPicture(live.lamp("lbl_errors_chastot")), chastot);
    // The registers after the silent one were not read again: their lamps are dark.
    QCOMPARE(shownPicture(live.lamp("lbl_errors_1_rele_on")), QStringLiteral("off"));
}

void TestLivePoll::answersAgainAfterSilence_data()
{
    QTest::addColumn<Behaviour>("at0103");  // how 0103 answers once the device is back
    QTest::addColumn<QString>("status");    // the status text after that, "" for none

    QTest::newRow("every reply complete") << Behaviour::normal() << "";
    // Part of a reply is an answer: its own text replaces the one of the silent device.
    QTest::newRow("part of a reply at 0103") << Behaviour::partial(4) << "Timeout по адресу = ";
}

void TestLivePoll::answersAgainAfterSilence()
{
    QFETCH(Behaviour, at0103);
    QFETCH(QString, status);

    LiveBench live;
    QVERIFY(live.start());
    live.device().setRegister(0x0061, 537);
    live.device().setRegister(0x0111, 1);
    live.device().setDefaultBehaviour(Behaviour::silence());
    RealTimes *window = live.switchOn();
    QVERIFY(window);
    QVERIFY(live.waitForStatus(noReplyText));
    QCOMPARE(fieldOf(window, "acp_mosch"), QString());

    // The device answers again.
    live.device().clearBehaviours();
    live.device().setRegisterBehaviour(0x0103, at0103);
    QTest::qWait(50);
    live.device().clearFrames();
    QVERIFY(waitForFrames(live.device(), 2 * pollRegisters.size() + 1));
    QTest::qWait(20);

    // Whole ticks again.
    QVERIFY(registersOf(live.device().frames()).join(',').contains(pollRegisters.join(',')));
    QVERIFY2(status.isEmpty() ? live.bench.statusText().isEmpty()
                              : live.bench.statusText().startsWith(status),
             qPrintable(live.bench.statusText()));
    QCOMPARE(fieldOf(window, "acp_mosch"), QStringLiteral("537"));
    QCOMPARE(shownPicture(live.lamp("lbl_errors_1_rele_on")), QStringLiteral("ready"));
}

void TestLivePoll::silenceLeavesNothingOld_data()
{
    QTest::addColumn<int>("silent");         // the register that stops answering; 0: every one
    QTest::addColumn<int>("firstNotRead");   // its place in the poll: what the tick did not read

    QTest::newRow("device silent") << 0 << 0;
    QTest::newRow("0102 silent") << 0x0102 << 5;
}

// While the poll gets no answer, what it did not read is gone from the window and the lamps
// (the needles stay where they are) and the title says why; the first tick with its answers
// brings everything back.
void TestLivePoll::silenceLeavesNothingOld()
{
    QFETCH(int, silent);
    QFETCH(int, firstNotRead);

    LiveBench live;
    RealTimes *window = live.showDistinctValues();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), liveTitle);
    QCOMPARE(live.readings(window), distinctReadings());
    QList<float> needles;
    for (const char *box : {"groupBox", "groupBox_2", "groupBox_3"})
        needles << needleOf(window, box)->value();
    QCOMPARE(needles, (QList<float>{29.f, 20.f, 523.f}));

    if (silent)
        live.device().setRegisterBehaviour(quint16(silent), Behaviour::silence());
    else
        live.device().setDefaultBehaviour(Behaviour::silence());
    QVERIFY(live.waitForStatus(noReplyText));

    QCOMPARE(window->windowTitle(), noAnswerTitle);
    QCOMPARE(live.readings(window), distinctReadings(firstNotRead));
    QList<float> stayed;
    for (const char *box : {"groupBox", "groupBox_2", "groupBox_3"})
        stayed << needleOf(window, box)->value();
    QCOMPARE(stayed, needles);

    // The device answers again.
    live.device().clearBehaviours();
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), liveTitle, 15000);
    QCOMPARE(live.readings(window), distinctReadings());
    QCOMPARE(live.bench.statusText(), QString());
}

void TestLivePoll::endedDisplayTitledStopped_data()
{
    QTest::addColumn<bool>("pullAdapter"); // false: the switch is unticked

    QTest::newRow("switch unticked") << false;
    QTest::newRow("adapter pulled") << true;
}

// The window that stays open after the display has ended keeps its last values and says that
// they are no longer current.
void TestLivePoll::endedDisplayTitledStopped()
{
    QFETCH(bool, pullAdapter);

    LiveBench live;
    RealTimes *window = live.showDistinctValues();
    QVERIFY(window);

    if (pullAdapter)
        live.device().pullAdapter();
    else
        live.liveSwitch()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!live.probe().timer_real_time()->isActive(), 15000);
    QCOMPARE(live.probe().serial()->isOpen(), !pullAdapter);

    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), stoppedTitle);
    for (const auto &field : distinctFields)
        QCOMPARE(fieldOf(window, field.first), field.second);
    QCOMPARE(needleOf(window, "groupBox_3")->value(), 523.f);
}

// The pause after a silent tick belongs to the display that had it: switched off and on again
// meanwhile, the new window's first tick asks the device at once.
void TestLivePoll::switchedOnAgainDuringThePause()
{
    LiveBench live;
    live.device().setRegisters(distinctBank);
    QVERIFY(live.start(1, 1));
    live.device().setDefaultBehaviour(Behaviour::silence());
    QVERIFY(live.switchOn());
    QVERIFY(live.waitForStatus(noReplyText));

    live.device().clearBehaviours();
    live.liveSwitch()->click();
    QVERIFY(!live.probe().timer_real_time()->isActive());
    const int seen = live.device().frameCount();
    QSignalSpy ticks(live.probe().timer_real_time(), &QTimer::timeout);
    QElapsedTimer sinceOn;
    sinceOn.start();
    RealTimes *window = live.switchOn();
    QVERIFY(window);
    // The spy hears the timeout after the tick that it ran has returned.
    QVERIFY(ticks.wait(30000));
    const qint64 firstTickMs = sinceOn.elapsed();
    qInfo("the first tick of the display switched on again ran %lld ms after the switch-on",
          firstTickMs);

    QCOMPARE(registersOf(live.device().frames().mid(seen)), pollRegisters);
    QCOMPARE(window->windowTitle(), liveTitle);
    QCOMPARE(live.readings(window), distinctReadings());
}

// A pause that a silent tick began (begun here: the display that had it takes it along when it
// ends, and the link cannot open or close while a display runs) is over when the link closes,
// and when it opens.
void TestLivePoll::pauseClearedWhenTheLinkOpensOrCloses()
{
    LiveBench live;
    QVERIFY(live.start());
    LivePollPause &pause = live.probe().livePollPause();

    pause.begin();
    QVERIFY(pause.holdsOff());
    live.bench.disconnectLink();
    QVERIFY(!live.probe().serial()->isOpen());
    QVERIFY(!pause.holdsOff());

    pause.begin();
    QVERIFY(pause.holdsOff());
    QVERIFY(live.bench.connectLink());
    QVERIFY(!pause.holdsOff());
}

void TestLivePoll::lateRepliesNeverShownForAnother_data()
{
    QTest::addColumn<int>("late");    // the register that answers late; 0: every register
    QTest::addColumn<int>("delayMs"); // after its request; the poll waits 300 ms for a reply
    QTest::addColumn<int>("frames");  // requests to let through
    QTest::newRow("0104 late") << 0x0104 << 350 << 20;
    QTest::newRow("every register late") << 0 << 350 << 12;
    QTest::newRow("every register 400 ms late") << 0 << 400 << 8;
}

void TestLivePoll::lateRepliesNeverShownForAnother()
{
    QFETCH(int, late);
    QFETCH(int, delayMs);
    QFETCH(int, frames);

    // Values that tell the registers apart: a value shown for another register shows.
    const auto &lamps = distinctLamps;
    const auto &fields = distinctFields;

    LiveBench live;
    live.device().setRegisters(distinctBank);
    QVERIFY(live.start(1, 1));
    if (late)
        live.device().setRegisterBehaviour(quint16(late), Behaviour::delayed(delayMs));
    else
        live.device().setDefaultBehaviour(Behaviour::delayed(delayMs));
    QHash<QString, QString> before;
    for (const auto &lamp : lamps)
        before.insert(lamp.first, shownPicture(live.lamp(lamp.first)));
    RealTimes *window = live.switchOn();
    QVERIFY(window);

    // Between ticks, every field and lamp shows its own register's value or what it showed before.
    QStringList wrong;
    QElapsedTimer timer;
    timer.start();
    while (live.device().frameCount() < frames && timer.elapsed() < 60000) {
        QTest::qWait(10);
        for (const auto &field : fields) {
            const QString text = fieldOf(window, field.first);
            if (!text.isEmpty() && text != field.second)
                wrong << QString::fromLatin1(field.first) + "=" + text;
        }
        // A lamp dark as one not read (the late reply counts as none) shows nothing old either.
        for (const auto &lamp : lamps) {
            const QString shown = shownPicture(live.lamp(lamp.first));
            if (shown != lamp.second && shown != before.value(lamp.first) && shown != "off")
                wrong << lamp.first + "=" + shown;
        }
    }
    live.liveSwitch()->click();
    QVERIFY(live.device().frameCount() >= frames);
    wrong.removeDuplicates();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
    // A reply too late for its wait counts as none: the status bar says so, and the tick ends.
    QCOMPARE(live.bench.statusText(), noReplyText);
    if (late) {
        // The registers before the late one show their values.
        QCOMPARE(fieldOf(window, "acp_mosch"), QStringLiteral("523"));
        QCOMPARE(fieldOf(window, "acp_vhod1"), QStringLiteral("300"));
        QCOMPARE(shownPicture(live.lamp("lbl_errors_chastot")), QStringLiteral("errors"));
    } else {
        // Every tick asked for the first register only, and nothing reached the dials.
        QCOMPARE(registersOf(live.device().frames()).mid(0, frames),
                 QVector<QString>(frames, QStringLiteral("0011")).toList());
        for (const char *box : {"groupBox", "groupBox_2", "groupBox_3"})
            QCOMPARE(needleOf(window, box)->value(), 0.f);
        for (const auto &field : fields)
            QCOMPARE(fieldOf(window, field.first), QString());
    }
}

void TestLivePoll::silentDeviceLetsTheDisplayEnd_data()
{
    QTest::addColumn<bool>("closeWindow"); // false: the switch is unticked

    QTest::newRow("switch unticked") << false;
    QTest::newRow("live window closed") << true;
}

void TestLivePoll::silentDeviceLetsTheDisplayEnd()
{
    QFETCH(bool, closeWindow);

    LiveBench live;
    QVERIFY(live.start());
    QPointer<RealTimes> window = live.switchOn();
    QVERIFY(window);
    QVERIFY(live.waitForTicks(1));
    live.device().setDefaultBehaviour(Behaviour::silence());
    const int silentFrom = live.device().frameCount();
    QTest::qWait(50);
    QVERIFY(waitForFrames(live.device(), live.device().frameCount() + 2));

    // The operator's click, or the window's close, arrives while a tick waits on the device: it
    // is posted from another thread, as the window system's events are, a little more than one
    // wait after a request went out, when the next wait has begun.
    QObject *target = closeWindow ? static_cast<QObject *>(window.data()) : live.liveSwitch();
    const char *action = closeWindow ? "close" : "click";
    const int seen = live.device().frameCount();
    std::atomic<qint64> postedUs{0};
    std::thread operatorThread([&] {
        const qint64 giveUpUs = VrkStandIn::clockUs() + 20 * 1000 * 1000;
        while (live.device().frameCount() <= seen && VrkStandIn::clockUs() < giveUpUs)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(310));
        postedUs = VrkStandIn::clockUs();
        QMetaObject::invokeMethod(target, action, Qt::QueuedConnection);
    });
    QElapsedTimer timer;
    timer.start();
    while ((postedUs == 0 || live.probe().timer_real_time()->isActive()) && timer.elapsed() < 30000)
        QTest::qWait(1);
    const qint64 endedUs = VrkStandIn::clockUs();
    operatorThread.join();

    QVERIFY(!live.probe().timer_real_time()->isActive());
    QVERIFY(!live.liveSwitch()->isChecked());
    for (const QString &name : freedWithVhod2InUse())
        QVERIFY2(live.bench.widget(name)->isEnabled(), qPrintable(name));
    const qint64 tookMs = (endedUs - postedUs) / 1000;
    qInfo("%s against a silent device: the display ended %lld ms later", action, tookMs);
    // The display ended before another request reached the device: neither the rest of the
    // tick nor the next tick went out ahead of the operator.
    QCOMPARE(live.device().framesReceivedAfter(postedUs), 0);
    // Each silent request ended its tick, and the next tick's request waited out the pause of
    // at least 1 s after that request's wait.
    const QVector<VrkStandIn::Frame> frames = live.device().frames();
    for (int i = silentFrom + 1; i < frames.size(); ++i) {
        const qint64 gapMs = (frames.at(i).receivedUs - frames.at(i - 1).receivedUs) / 1000;
        QVERIFY2(gapMs >= 1000, qPrintable(QString::number(gapMs)));
    }
}

void TestLivePoll::queuedInputServedWhileSilent_data()
{
    silentDeviceLetsTheDisplayEnd_data();
}

void TestLivePoll::queuedInputServedWhileSilent()
{
    QFETCH(bool, closeWindow);

    LiveBench live;
    QVERIFY(live.start());
    MainWindow &main = live.bench.window();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    live.device().setDefaultBehaviour(Behaviour::silence());
    const QPointF local = indicatorInWindow(live.liveSwitch());
    const QPointF global = main.mapToGlobal(local.toPoint());

    // The input is queued at a phase after the first request of the display has gone out to the
    // silent device: within its wait, and past it into what follows (a hold and the next wait,
    // should the next tick come at once).
    QStringList byPhase;
    QStringList overtaken; // phases at which a request reached the device before the input took effect
    for (int phaseMs = 0; phaseMs < 600; phaseMs += 40) {
        const int seen = live.device().frameCount();
        QPointer<RealTimes> window = live.switchOn();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QWindow *target = closeWindow ? window->windowHandle() : main.windowHandle();

        std::atomic<qint64> queuedUs{0};
        std::thread windowSystem([&] {
            const qint64 giveUpUs = VrkStandIn::clockUs() + 20 * 1000 * 1000;
            while (live.device().frameCount() <= seen && VrkStandIn::clockUs() < giveUpUs)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(phaseMs));
            queuedUs = VrkStandIn::clockUs();
            if (closeWindow)
                queueClose(target);
            else
                queueClick(target, local, global);
        });
        QElapsedTimer timer;
        timer.start();
        while ((queuedUs == 0 || live.probe().timer_real_time()->isActive())
               && timer.elapsed() < 30000)
            QTest::qWait(1);
        const qint64 endedUs = VrkStandIn::clockUs();
        windowSystem.join();

        QVERIFY(!live.probe().timer_real_time()->isActive());
        QVERIFY(!live.liveSwitch()->isChecked());
        QCOMPARE(window->isHidden(), closeWindow);
        const qint64 tookMs = (endedUs - queuedUs) / 1000;
        byPhase << QStringLiteral("%1:%2").arg(phaseMs).arg(tookMs);
        if (live.device().framesReceivedAfter(queuedUs) > 0)
            overtaken << byPhase.last();
    }
    qInfo("%s queued against a silent device, phase:ms to the end of the display: %s",
          closeWindow ? "close" : "click", qPrintable(byPhase.join(' ')));
    // At every phase the input ended the display before the next request went out.
    QVERIFY2(overtaken.isEmpty(), qPrintable(overtaken.join(' ')));
}

void TestLivePoll::lockListInOrder()
{
    LiveBench live;
    QVERIFY(live.start(1, 1));
    EnabledRecorder recorder;
    for (const QString &name : lockList) {
        QWidget *widget = live.bench.widget(name);
        QVERIFY2(widget, qPrintable(name));
        // Each must be enabled before, or its change would go unseen.
        widget->setEnabled(true);
        QVERIFY2(widget->isEnabled(), qPrintable(name));
        recorder.watch(widget);
    }

    const QStringList untouched = {"group_vhod_1", "group_vhod_2", "gr_box_485", "chek_mosh_rs_485",
                                   "chek_real_time_vrk"};
    QMap<QString, bool> before;
    for (const QString &name : untouched)
        before[name] = live.bench.widget(name)->isEnabled();

    QVERIFY(live.switchOn());
    QStringList disabled;
    for (const QString &name : lockList)
        disabled << name + "-";
    QCOMPARE(recorder.changes, disabled);
    // Left as they were: the input groups themselves, the setpoint box and the two switches.
    for (const QString &name : untouched)
        QVERIFY2(live.bench.widget(name)->isEnabled() == before.value(name), qPrintable(name));

    recorder.changes.clear();
    live.liveSwitch()->click();
    QVERIFY(!live.liveSwitch()->isChecked());
    QCOMPARE(live.liveSwitch()->styleSheet(), QStringLiteral("color:red;"));
    QVERIFY(!live.probe().timer_real_time()->isActive());
    // Input 2 has a role: the output limits stay with it.
    QStringList enabled{"btn_default_set+"};
    for (const QString &name : freedWithVhod2InUse()) {
        if (name != "btn_default_set")
            enabled << name + "+";
    }
    QCOMPARE(recorder.changes, enabled);
}

void TestLivePoll::switchOffLeavesWindowAsItWas()
{
    LiveBench live;
    QVERIFY(live.start());
    live.device().setRegister(0x0061, 537);
    RealTimes *window = live.switchOn();
    QVERIFY(window);
    QVERIFY(live.waitForTicks(1));

    live.liveSwitch()->click();
    live.device().setRegister(0x0061, 100);
    QVERIFY(live.pollStopped());
    QVERIFY(window->isVisible());
    QCOMPARE(fieldOf(window, "acp_mosch"), QStringLiteral("537"));
    QCOMPARE(needleOf(window, "groupBox_3")->value(), 537.f);
}

void TestLivePoll::closingTheWindowEndsTheDisplay()
{
    LiveBench live;
    QVERIFY(live.start());
    QPointer<RealTimes> window = live.switchOn();
    QVERIFY(window);
    QVERIFY(live.waitForTicks(1));

    QVERIFY(window->close());
    QTRY_VERIFY(!live.liveSwitch()->isChecked());
    QCOMPARE(live.liveSwitch()->styleSheet(), QStringLiteral("color:red;"));
    QVERIFY(!live.probe().timer_real_time()->isActive());
    QVERIFY(live.pollStopped());
    for (const QString &name : freedWithVhod2InUse())
        QVERIFY2(live.bench.widget(name)->isEnabled(), qPrintable(name));
    QVERIFY(window);
    QVERIFY(window->isHidden());

    // Checking the box again opens a new window, and the old one is gone.
    RealTimes *second = live.switchOn();
    QVERIFY(second);
    QVERIFY(window.isNull());
    QVERIFY(second->isVisible());
    QCOMPARE(liveWindows(), QList<RealTimes *>{second});
}

void TestLivePoll::eachSwitchOnNewWindowAllFreed()
{
    QPointer<RealTimes> first;
    QPointer<RealTimes> second;
    {
        LiveBench live;
        QVERIFY(live.start());
        live.device().setRegister(0x0011, 111);
        first = live.switchOn();
        QVERIFY(first);
        QVERIFY(live.waitForTicks(1));
        live.liveSwitch()->click();
        // Switched off, the window stays with its last values until the next switch-on.
        QVERIFY(first->isVisible());
        QCOMPARE(fieldOf(first, "acp_vhod1"), QStringLiteral("111"));

        live.device().setRegister(0x0011, 222);
        second = live.switchOn();
        QVERIFY(second);
        // The earlier window, whose values would look live but stay frozen, was closed and freed.
        QVERIFY(first.isNull());
        QVERIFY(live.waitForTicks(1));
        QTest::qWait(20);
        QCOMPARE(fieldOf(second, "acp_vhod1"), QStringLiteral("222"));
        QVERIFY(second->isVisible());
        QCOMPARE(liveWindows(), QList<RealTimes *>{second});
    }
    // The main window went, and the live window with it.
    QVERIFY(second.isNull());
    QVERIFY(liveWindows().isEmpty());
}

void TestLivePoll::manySwitchOnsLeaveOneWindow()
{
    LiveBench live;
    QVERIFY(live.start());
    QVERIFY(live.switchOn());
    QVERIFY(live.waitForTicks(1));
    live.liveSwitch()->click();
    const long before = residentKb();

    constexpr int cycles = 50;
    for (int i = 0; i < cycles; ++i) {
        QPointer<RealTimes> window = live.switchOn();
        QVERIFY(window);
        QCOMPARE(liveWindows(), QList<RealTimes *>{window.data()});
        QVERIFY(live.waitForTicks(1));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        live.liveSwitch()->click();
        QVERIFY(!live.probe().timer_real_time()->isActive());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const long after = residentKb();
    qInfo("resident memory: %ld kB after one live on/off cycle, %ld kB after %d more (%+ld kB)",
          before, after, cycles, after - before);

    QCOMPARE(liveWindows().size(), 1);
    QVERIFY(liveWindows().first()->isVisible());
}

void TestLivePoll::linkClosedEndsTheDisplay()
{
    LiveBench live;
    QVERIFY(live.start());
    QVERIFY(live.switchOn());
    QVERIFY(live.waitForTicks(1));

    // The adapter goes: the port check finds no port and closes the link.
    setSerialPortSource([] { return QList<SerialPortEntry>(); });
    QTRY_COMPARE_WITH_TIMEOUT(live.bench.statusText(), QStringLiteral("СОМ порт не обнаружен"), 20000);
    QVERIFY(!live.probe().timer_real_time()->isActive());
    QVERIFY(!live.liveSwitch()->isChecked());
    QCOMPARE(live.liveSwitch()->styleSheet(), QStringLiteral("color:red;"));
    QVERIFY(live.pollStopped());
    // What the display had locked and the reset leaves alone is usable again.
    for (const char *name : {"group_set_com_ports", "group_set_read_write", "btn_conn"})
        QVERIFY2(live.bench.widget(name)->isEnabled(), name);
    for (const char *name : {"btn_default_set", "rd_vhod2_1", "rd_vhod2_2", "rd_vhod2_3"})
        QVERIFY2(!live.bench.widget(name)->testAttribute(Qt::WA_ForceDisabled), name);
    for (int id = 0; id <= 5; ++id)
        QVERIFY(!live.probe().grp_vhod1()->button(id)->testAttribute(Qt::WA_ForceDisabled));

    // The adapter comes back; the operator connects again.
    const QString port = live.device().portName();
    setSerialPortSource([port] { return QList<SerialPortEntry>{{port, true}}; });
    QTRY_VERIFY_WITH_TIMEOUT(live.bench.widget<QComboBox>("cmb_com")->findText(port) >= 0, 20000);
    QVERIFY(live.bench.connectLink());
    QVERIFY(live.probe().serial()->isOpen());
}

void TestLivePoll::noImportWhileTheDisplayRuns()
{
    LiveBench live;
    QVERIFY(live.start());
    auto *import = live.bench.window().findChild<QAction *>("import_config");
    QVERIFY(import->isEnabled());

    // An import of input 1 off or in RS-485 control would disable the live switch while the
    // display runs. The menu does not offer it meanwhile.
    QVERIFY(live.switchOn());
    QVERIFY(!import->isEnabled());
    QVERIFY(live.waitForTicks(1));
    QVERIFY(live.liveSwitch()->isEnabled());

    live.liveSwitch()->click();
    QVERIFY(!live.probe().timer_real_time()->isActive());
    QVERIFY(import->isEnabled());
}

void TestLivePoll::imgPix_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("lamp");
    QTest::addColumn<QString>("picture"); // empty: nothing changes

    const QStringList errorLamps = {"lbl_errors_any", "lbl_errors_chastot", "lbl_errors_otsut_signal",
                                    "lbl_errors_peregrev", "lbl_errors_nizkoe_napryz"};
    for (const QString &lamp : errorLamps) {
        QTest::newRow(qPrintable(lamp + "_on")) << lamp + "_on" << lamp << "on";
        QTest::newRow(qPrintable(lamp + "_off")) << lamp + "_off" << lamp << "errors";
    }
    QTest::newRow("vhod_zamknut_on") << "lbl_errors_1_vhod_zamknut_on" << "lbl_errors_1_vhod_zamknut"
                                     << "on";
    QTest::newRow("vhod_zamknut_off") << "lbl_errors_1_vhod_zamknut_off"
                                      << "lbl_errors_1_vhod_zamknut" << "off";
    QTest::newRow("rele_on_on") << "lbl_errors_1_rele_on_on" << "lbl_errors_1_rele_on"
                                << "ready";
    QTest::newRow("rele_on_off") << "lbl_errors_1_rele_on_off" << "lbl_errors_1_rele_on"
                                 << "off";
    QTest::newRow("no ending") << "lbl_errors_peregrev" << "lbl_errors_peregrev" << "";
    QTest::newRow("capitals") << "LBL_ERRORS_PEREGREV_ON" << "lbl_errors_peregrev" << "";
    QTest::newRow("trailing blank") << "lbl_errors_any_on " << "lbl_errors_any" << "";
}

void TestLivePoll::imgPix()
{
    QFETCH(QString, message);
    QFETCH(QString, lamp);
    QFETCH(QString, picture);

    ScopedAppDir appDir;
    setSerialPortSource([] { return QList<SerialPortEntry>(); });
    MainWindow window;
    auto *label = window.findChild<QLabel *>(lamp);
    const QPixmap before(QStringLiteral(":/images/help.png"));
    const QStringList allLamps = {"lbl_errors_any", "lbl_errors_chastot", "lbl_errors_otsut_signal",
                                  "lbl_errors_peregrev", "lbl_errors_nizkoe_napryz",
                                  "lbl_errors_1_vhod_zamknut", "lbl_errors_1_rele_on"};
    for (const QString &name : allLamps)
        window.findChild<QLabel *>(name)->setPixmap(before);

    QVERIFY(QMetaObject::invokeMethod(&window, "img_pix", Q_ARG(QString, message)));
    QCOMPARE(shownPicture(label), picture.isEmpty() ? QStringLiteral("help") : picture);
    // No other lamp changes.
    for (const QString &name : allLamps) {
        if (name != lamp)
            QCOMPARE(name + QStringLiteral(": ") + shownPicture(window.findChild<QLabel *>(name)),
                     name + QStringLiteral(": help"));
    }
    setSerialPortSource({});
}

void TestLivePoll::readsTest()
{
    ScopedAppDir appDir;
    setSerialPortSource([] { return QList<SerialPortEntry>(); });
    MainWindow window;
    for (const QString &text : {QStringLiteral("52"), QStringLiteral("100"), QStringLiteral("x y")}) {
        QVERIFY(QMetaObject::invokeMethod(&window, "reads_test", Q_ARG(QString, text)));
        QCOMPARE(window.findChild<QLabel *>("lcd_tek_parametr_out")->text(), text);
    }
    setSerialPortSource({});
}

QTEST_MAIN(TestLivePoll)
#include "tst_livepoll.moc"
