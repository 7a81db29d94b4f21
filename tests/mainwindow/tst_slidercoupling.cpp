// Sliders and spin boxes kept together, and the ranges that follow from a value: the level
// margins, the ramp bounded by the burst period, the output limits and the RS-485 setpoint.
// Every way the operator moves a slider moves its box; the wheel goes to a slider or box only
// while it has the keyboard focus, and scrolls the form otherwise.
#include "connectedwindow.h"
#include "dialoganswerer.h"
#include "host/serialportsource.h"
#include "mainwindow/form/formstates.h"
#include "mainwindow/mainwindow.h"
#include "mainwindowprobe.h"
#include "operatorinput.h"
#include "scopedappdir.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

namespace {

bool selfEnabled(const QWidget *widget)
{
    return !widget->testAttribute(Qt::WA_ForceDisabled);
}

// What the operator does with the mouse: press the handle, move it, let go. Only while the
// slider is held down does a change of its position emit sliderMoved.
void drag(QSlider *slider, int position)
{
    slider->setSliderDown(true);
    slider->setSliderPosition(position);
    slider->setSliderDown(false);
}

// The 14 pairs of the form: slider, box, slider steps per unit of the box.
struct Pair
{
    const char *slider;
    const char *box;
    int scale;
};

const Pair pairs[] = {
    {"slider_vhod1_min", "spin_vhod1_min", 10},
    {"slider_vhod1_max", "spin_vhod1_max", 10},
    {"slider_vhod2_min", "spin_vhod2_min", 10},
    {"slider_vhod2_max", "spin_vhod2_max", 10},
    {"slider_set_vrk_nar", "spin_set_vrk_nar", 10},
    {"slider_set_vrk_spad", "spin_set_vrk_spad", 10},
    {"slider_set_vrk_periody", "spin_set_vrk_periody", 1},
    {"slider_set_vrk_razgon", "spin_set_vrk_razgon", 10},
    {"slider_set_vrk_perhod", "spin_set_vrk_perehod", 1},
    {"slider_set_vrk_kommut", "spin_set_vrk_kommut", 1},
    {"slider_rs_485", "spin_rs_485", 10},
    {"slider_parametr_out_min", "spin_parametr_out_min", 10},
    {"slider_parametr_out_max", "spin_parametr_out_max", 10},
    {"slider_set_id_ustr", "spin_set_id_ustr", 1},
};

int scaleOf(const QString &sliderName)
{
    for (const Pair &pair : pairs) {
        if (sliderName == QLatin1String(pair.slider))
            return pair.scale;
    }
    qFatal("no pair for %s", qPrintable(sliderName));
}

// The pairs whose slider does not hold its box's value times the scale, with both values.
QStringList sliderMismatches(const QWidget &window)
{
    QStringList mismatches;
    for (const Pair &pair : pairs) {
        const auto *slider = window.findChild<QSlider *>(QLatin1String(pair.slider));
        const auto *box = window.findChild<QDoubleSpinBox *>(QLatin1String(pair.box));
        if (slider->value() != qRound(box->value() * pair.scale))
            mismatches << QStringLiteral("%1 %2 beside %3 %4")
                              .arg(QLatin1String(pair.slider))
                              .arg(slider->value())
                              .arg(QLatin1String(pair.box))
                              .arg(box->value());
    }
    return mismatches;
}

// One notch of the mouse wheel (or `notches`, negative for towards the operator) over `widget`
// at `at` (its middle by default), delivered as the window system delivers it: to whatever
// widget is under the pointer, and on up to its parents while none takes it.
void wheel(QWidget *widget, int notches, QPoint at = QPoint(-1, -1))
{
    if (at == QPoint(-1, -1))
        at = widget->rect().center();
    QWidget *top = widget->window();
    const QPointF local = widget->mapTo(top, at);
    const QPointF global = widget->mapToGlobal(at);
    QWindowSystemInterface::handleWheelEvent(top->windowHandle(), local, global, QPoint(),
                                             QPoint(0, 120 * notches));
    QWindowSystemInterface::flushWindowSystemEvents();
}

} // namespace

// Every slider at its box's value times its scale, or the test fails naming those that are not.
#define VERIFY_SLIDERS_HOLD_BOXES(window, after)                                               \
    do {                                                                                       \
        const QStringList mismatches = sliderMismatches(window);                               \
        QVERIFY2(mismatches.isEmpty(), qPrintable(QStringLiteral("after %1: %2")              \
                                                      .arg(after, mismatches.join("; "))));    \
    } while (false)

class TestSliderCoupling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dragMovesTheBox_data();
    void dragMovesTheBox();
    void mouseDrag();
    void boxMovesTheSlider_data();
    void boxMovesTheSlider();
    void levelMargins_data();
    void levelMargins();
    void levelBoxesBlockedWhileUnused_data();
    void levelBoxesBlockedWhileUnused();
    void burstPeriodBoundsRamp_data();
    void burstPeriodBoundsRamp();
    void outputLimits_data();
    void outputLimits();
    void outputLimitBoxesBoundEachOther_data();
    void outputLimitBoxesBoundEachOther();
    void moshRs485AgainstDeviceLimits_data();
    void moshRs485AgainstDeviceLimits();
    void operatorMovesTheBox_data();
    void operatorMovesTheBox();
    void wheelTakenOnlyWithFocus_data();
    void wheelTakenOnlyWithFocus();
    void slidersHoldTheirBoxes_data();
    void slidersHoldTheirBoxes();

private:
    template<typename T>
    T *w(const char *name) const { return m_probe->widget<T>(name); }
    QDoubleSpinBox *spin(const QString &name) const
    {
        return w<QDoubleSpinBox>(name.toLatin1().constData());
    }
    QSlider *slider(const QString &name) const { return w<QSlider>(name.toLatin1().constData()); }

    void openLinkState();
    void clickType(int type) { m_probe->grp_vhod1()->button(type)->click(); }
    void clickRole(int role) { m_probe->grp_vhod2()->button(role)->click(); }
    // The output limits as read-all leaves them: maximum first, so that the minimum's slider
    // has its room.
    void setLimits(double minimum, double maximum)
    {
        spin("spin_parametr_out_max")->setValue(maximum);
        spin("spin_parametr_out_min")->setValue(minimum);
    }

    std::unique_ptr<ScopedAppDir> m_dir;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<MainWindowProbe> m_probe;
};

void TestSliderCoupling::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    MainWindowProbe::silenceUnmatchedSlotWarning();
    setSerialPortSource([] { return QList<SerialPortEntry>{{QStringLiteral("ttyUSB0"), true}}; });
}

void TestSliderCoupling::init()
{
    m_dir = std::make_unique<ScopedAppDir>();
    m_window = std::make_unique<MainWindow>();
    m_probe = std::make_unique<MainWindowProbe>(*m_window);
}

void TestSliderCoupling::cleanup()
{
    m_probe.reset();
    m_window.reset();
    m_dir.reset();
}

void TestSliderCoupling::openLinkState()
{
    QVERIFY(QMetaObject::invokeMethod(m_window.get(),
                                      "enabled_disabled_component_forms_btn_connect_comport",
                                      Q_ARG(bool, false)));
}

void TestSliderCoupling::dragMovesTheBox_data()
{
    QTest::addColumn<int>("type"); // input-1 type clicked first
    QTest::addColumn<int>("role"); // input-2 role clicked then, -1 for none
    QTest::addColumn<QString>("sliderName");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<int>("position");
    QTest::addColumn<double>("boxValue");
    QTest::addColumn<int>("sliderValue");

    QTest::newRow("input-1 minimum") << 2 << -1 << "slider_vhod1_min" << "spin_vhod1_min" << 30
                                     << 3.0 << 30;
    QTest::newRow("input-1 maximum") << 2 << -1 << "slider_vhod1_max" << "spin_vhod1_max" << 75
                                     << 7.5 << 75;
    QTest::newRow("input-2 minimum") << 1 << 1 << "slider_vhod2_min" << "spin_vhod2_min" << 20
                                     << 2.0 << 20;
    QTest::newRow("input-2 maximum") << 1 << 2 << "slider_vhod2_max" << "spin_vhod2_max" << 35
                                     << 3.5 << 35;
    QTest::newRow("rise time") << 1 << -1 << "slider_set_vrk_nar" << "spin_set_vrk_nar" << 125
                               << 12.5 << 125;
    QTest::newRow("fall time") << 1 << -1 << "slider_set_vrk_spad" << "spin_set_vrk_spad" << 37
                               << 3.7 << 37;
    QTest::newRow("burst period") << 1 << -1 << "slider_set_vrk_periody"
                                  << "spin_set_vrk_periody" << 100 << 100.0 << 100;
    // The ramp box holds whole periods: 1.5 rounds to 2, and the slider goes back to 20.
    QTest::newRow("ramp on each burst") << 1 << -1 << "slider_set_vrk_razgon"
                                        << "spin_set_vrk_razgon" << 15 << 2.0 << 20;
    QTest::newRow("ramp before burst") << 1 << -1 << "slider_set_vrk_perhod"
                                       << "spin_set_vrk_perehod" << 500 << 500.0 << 500;
    QTest::newRow("advance angle") << 1 << -1 << "slider_set_vrk_kommut" << "spin_set_vrk_kommut"
                                   << 45 << 45.0 << 45;
    QTest::newRow("RS-485 setpoint") << 5 << -1 << "slider_rs_485" << "spin_rs_485" << 523
                                     << 52.3 << 523;
    QTest::newRow("output minimum") << 1 << -1 << "slider_parametr_out_min"
                                    << "spin_parametr_out_min" << 150 << 15.0 << 150;
    QTest::newRow("output maximum") << 1 << -1 << "slider_parametr_out_max"
                                    << "spin_parametr_out_max" << 800 << 80.0 << 800;
    QTest::newRow("device address") << 1 << -1 << "slider_set_id_ustr" << "spin_set_id_ustr"
                                    << 12 << 12.0 << 12;
}

void TestSliderCoupling::dragMovesTheBox()
{
    QFETCH(int, type);
    QFETCH(int, role);
    QFETCH(QString, sliderName);
    QFETCH(QString, boxName);
    QFETCH(int, position);
    QFETCH(double, boxValue);
    QFETCH(int, sliderValue);

    openLinkState();
    setLimits(0.0, 100.0);
    clickType(type);
    if (role >= 0)
        clickRole(role);

    QSlider *s = slider(sliderName);
    QDoubleSpinBox *box = spin(boxName);

    // A value set by code is not a drag: the box stays where it is.
    const double before = box->value();
    s->setValue(position);
    QCOMPARE(s->value(), position);
    QCOMPARE(box->value(), before);

    s->setValue(s->minimum());
    QSignalSpy moved(s, &QSlider::sliderMoved);
    drag(s, position);
    QList<int> positions;
    for (const QList<QVariant> &emission : moved)
        positions << emission.first().toInt();
    QVERIFY(positions.contains(position));
    QCOMPARE(box->value(), boxValue);
    QCOMPARE(s->value(), sliderValue);
}

void TestSliderCoupling::mouseDrag()
{
    // A real drag of the rise-time handle with the mouse, on a shown window.
    openLinkState();
    clickType(1);
    m_probe->grp_set_vrk()->button(0)->click();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    QSlider *s = slider("slider_set_vrk_nar");
    QDoubleSpinBox *box = spin("spin_set_vrk_nar");
    QVERIFY(s->isEnabled());
    QStyleOptionSlider option;
    option.initFrom(s);
    option.orientation = s->orientation();
    option.minimum = s->minimum();
    option.maximum = s->maximum();
    option.sliderPosition = s->sliderPosition();
    option.sliderValue = s->value();
    const QRect handle = s->style()->subControlRect(QStyle::CC_Slider, &option,
                                                    QStyle::SC_SliderHandle, s);
    const QPoint start = handle.center();
    const QPoint end(s->width() - 2, start.y());

    QSignalSpy moved(s, &QSlider::sliderMoved);
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, start);
    QMouseEvent move(QEvent::MouseMove, end, s->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(s, &move);
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, end);

    QVERIFY(moved.count() >= 1);
    QVERIFY(s->value() > 0);
    QCOMPARE(box->value(), s->value() / 10.0);
}

void TestSliderCoupling::boxMovesTheSlider_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("sliderName");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("sliderValue");

    QTest::newRow("rise time 3.7") << "spin_set_vrk_nar" << "slider_set_vrk_nar" << 3.7 << 37;
    QTest::newRow("rise time 30.0") << "spin_set_vrk_nar" << "slider_set_vrk_nar" << 30.0 << 300;
    QTest::newRow("fall time 0.1") << "spin_set_vrk_spad" << "slider_set_vrk_spad" << 0.1 << 1;
    QTest::newRow("fall time 2.3") << "spin_set_vrk_spad" << "slider_set_vrk_spad" << 2.3 << 23;
    QTest::newRow("ramp 7") << "spin_set_vrk_razgon" << "slider_set_vrk_razgon" << 7.0 << 70;
    QTest::newRow("ramp before burst 250") << "spin_set_vrk_perehod" << "slider_set_vrk_perhod"
                                           << 250.0 << 250;
    QTest::newRow("advance angle 89") << "spin_set_vrk_kommut" << "slider_set_vrk_kommut"
                                      << 89.0 << 89;
    QTest::newRow("burst period 999") << "spin_set_vrk_periody" << "slider_set_vrk_periody"
                                      << 999.0 << 999;
    QTest::newRow("output maximum 57.9") << "spin_parametr_out_max" << "slider_parametr_out_max"
                                         << 57.9 << 579;
    QTest::newRow("device address 127") << "spin_set_id_ustr" << "slider_set_id_ustr" << 127.0
                                        << 127;
}

void TestSliderCoupling::boxMovesTheSlider()
{
    QFETCH(QString, boxName);
    QFETCH(QString, sliderName);
    QFETCH(double, value);
    QFETCH(int, sliderValue);

    QSignalSpy moved(slider(sliderName), &QSlider::sliderMoved);
    spin(boxName)->setValue(value);
    QCOMPARE(slider(sliderName)->value(), sliderValue);
    QCOMPARE(moved.count(), 0);
}

void TestSliderCoupling::levelMargins_data()
{
    QTest::addColumn<int>("type"); // input-1 type; for the input-2 rows, with input 2 in role 1
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("partnerBox");
    QTest::addColumn<double>("partnerBound"); // the partner box's minimum or maximum
    QTest::addColumn<QString>("partnerSlider");
    QTest::addColumn<int>("partnerSliderBound");
    QTest::addColumn<QString>("ownSlider");
    QTest::addColumn<int>("ownSliderValue");

    // Volts: 0.5 V, 5 slider steps.
    QTest::newRow("0-5 V, maximum 3.0") << 1 << "spin_vhod1_max" << 3.0 << "spin_vhod1_min" << 2.5
                                        << "slider_vhod1_min" << 25 << "slider_vhod1_max" << 30;
    QTest::newRow("0-5 V, minimum 1.2") << 1 << "spin_vhod1_min" << 1.2 << "spin_vhod1_max" << 1.7
                                        << "slider_vhod1_max" << 17 << "slider_vhod1_min" << 12;
    QTest::newRow("0-10 V, maximum 7.3") << 2 << "spin_vhod1_max" << 7.3 << "spin_vhod1_min"
                                         << 6.8 << "slider_vhod1_min" << 68 << "slider_vhod1_max"
                                         << 73;
    QTest::newRow("0-10 V, minimum 9.3") << 2 << "spin_vhod1_min" << 9.3 << "spin_vhod1_max"
                                         << 9.8 << "slider_vhod1_max" << 98 << "slider_vhod1_min"
                                         << 93;
    // Milliamperes: 2.0 mA, 20 slider steps.
    QTest::newRow("4-20 mA, maximum 15.0") << 3 << "spin_vhod1_max" << 15.0 << "spin_vhod1_min"
                                           << 13.0 << "slider_vhod1_min" << 130
                                           << "slider_vhod1_max" << 150;
    QTest::newRow("4-20 mA, minimum 5.0") << 3 << "spin_vhod1_min" << 5.0 << "spin_vhod1_max"
                                          << 7.0 << "slider_vhod1_max" << 70 << "slider_vhod1_min"
                                          << 50;
    QTest::newRow("0-20 mA, maximum 6.0") << 4 << "spin_vhod1_max" << 6.0 << "spin_vhod1_min"
                                          << 4.0 << "slider_vhod1_min" << 40 << "slider_vhod1_max"
                                          << 60;
    QTest::newRow("0-20 mA, minimum 17.6") << 4 << "spin_vhod1_min" << 17.6 << "spin_vhod1_max"
                                           << 19.6 << "slider_vhod1_max" << 196
                                           << "slider_vhod1_min" << 176;
    // Input 2 is always in volts, whatever input 1 measures.
    QTest::newRow("input 2 beside mA, maximum 4.0")
        << 3 << "spin_vhod2_max" << 4.0 << "spin_vhod2_min" << 3.5 << "slider_vhod2_min" << 35
        << "slider_vhod2_max" << 40;
    QTest::newRow("input 2, minimum 1.0") << 1 << "spin_vhod2_min" << 1.0 << "spin_vhod2_max"
                                          << 1.5 << "slider_vhod2_max" << 15 << "slider_vhod2_min"
                                          << 10;
}

void TestSliderCoupling::levelMargins()
{
    QFETCH(int, type);
    QFETCH(QString, boxName);
    QFETCH(double, value);
    QFETCH(QString, partnerBox);
    QFETCH(double, partnerBound);
    QFETCH(QString, partnerSlider);
    QFETCH(int, partnerSliderBound);
    QFETCH(QString, ownSlider);
    QFETCH(int, ownSliderValue);

    openLinkState();
    clickType(type);
    if (boxName.contains(QLatin1String("vhod2")))
        clickRole(1);

    spin(boxName)->setValue(value);
    QCOMPARE(spin(boxName)->value(), value);

    const bool isMinimum = boxName.endsWith(QLatin1String("_min"));
    if (isMinimum) {
        QCOMPARE(spin(partnerBox)->minimum(), partnerBound);
        QCOMPARE(slider(partnerSlider)->minimum(), partnerSliderBound);
    } else {
        QCOMPARE(spin(partnerBox)->maximum(), partnerBound);
        QCOMPARE(slider(partnerSlider)->maximum(), partnerSliderBound);
    }
    QCOMPARE(slider(ownSlider)->value(), ownSliderValue);
    // Moved by dragging or paging only, not by the arrow keys or the wheel.
    QCOMPARE(slider(ownSlider)->singleStep(), 0);
}

void TestSliderCoupling::levelBoxesBlockedWhileUnused_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("role"); // -1: not clicked
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("ownSlider");
    QTest::addColumn<QString>("partnerBox");

    QTest::newRow("input 1 off") << 0 << -1 << "spin_vhod1_min" << "slider_vhod1_min"
                                 << "spin_vhod1_max";
    QTest::newRow("input 1 under RS-485") << 5 << -1 << "spin_vhod1_max" << "slider_vhod1_max"
                                          << "spin_vhod1_min";
    QTest::newRow("input 1 off: input 2 too") << 0 << -1 << "spin_vhod2_max"
                                              << "slider_vhod2_max" << "spin_vhod2_min";
    QTest::newRow("input 2 not used") << 1 << 0 << "spin_vhod2_min" << "slider_vhod2_min"
                                      << "spin_vhod2_max";
}

void TestSliderCoupling::levelBoxesBlockedWhileUnused()
{
    QFETCH(int, type);
    QFETCH(int, role);
    QFETCH(QString, boxName);
    QFETCH(QString, ownSlider);
    QFETCH(QString, partnerBox);

    openLinkState();
    clickType(type);
    if (role >= 0)
        clickRole(role);

    // Give the pair room again, as a later read-all would, and change the box.
    QDoubleSpinBox *box = spin(boxName);
    QDoubleSpinBox *partner = spin(partnerBox);
    box->setRange(0, 20);
    partner->setRange(0, 20);
    slider(ownSlider)->setRange(0, 200);
    const int singleStep = slider(ownSlider)->singleStep();
    box->setValue(3.0);

    QCOMPARE(box->value(), 3.0);
    QCOMPARE(slider(ownSlider)->value(), 0);
    QCOMPARE(partner->minimum(), 0.0);
    QCOMPARE(partner->maximum(), 20.0);
    QCOMPARE(slider(ownSlider)->singleStep(), singleStep);
}

void TestSliderCoupling::burstPeriodBoundsRamp_data()
{
    QTest::addColumn<double>("rampBefore");
    QTest::addColumn<double>("period");
    QTest::addColumn<double>("rampTop");
    QTest::addColumn<int>("rampSliderTop");
    QTest::addColumn<double>("ramp");
    QTest::addColumn<int>("rampSlider");

    QTest::newRow("100, ramp 60 held at 50") << 60.0 << 100.0 << 50.0 << 500 << 50.0 << 500;
    QTest::newRow("100, ramp 20 kept") << 20.0 << 100.0 << 50.0 << 500 << 20.0 << 200;
    QTest::newRow("30, ramp 60 held at 15") << 60.0 << 30.0 << 15.0 << 150 << 15.0 << 150;
    QTest::newRow("998, ramp 60 kept") << 60.0 << 998.0 << 499.0 << 4990 << 60.0 << 600;
    QTest::newRow("40, ramp 20 kept at the top") << 20.0 << 40.0 << 20.0 << 200 << 20.0 << 200;
    // Half of an odd period is no whole number of periods: the ramp box stops below it.
    QTest::newRow("25, ramp 20 held at 12") << 20.0 << 25.0 << 12.0 << 125 << 12.0 << 120;
    QTest::newRow("51, ramp 60 held at 25") << 60.0 << 51.0 << 25.0 << 255 << 25.0 << 250;
}

void TestSliderCoupling::burstPeriodBoundsRamp()
{
    QFETCH(double, rampBefore);
    QFETCH(double, period);
    QFETCH(double, rampTop);
    QFETCH(int, rampSliderTop);
    QFETCH(double, ramp);
    QFETCH(int, rampSlider);

    // A long period first, so that the ramp and its slider have room for the value before.
    spin("spin_set_vrk_periody")->setValue(200);
    spin("spin_set_vrk_razgon")->setValue(rampBefore);
    QCOMPARE(slider("slider_set_vrk_razgon")->value(), int(rampBefore * 10));
    QCOMPARE(spin("spin_set_vrk_razgon")->value(), rampBefore);

    spin("spin_set_vrk_periody")->setValue(period);

    QCOMPARE(slider("slider_set_vrk_periody")->value(), int(period));
    QCOMPARE(spin("spin_set_vrk_razgon")->maximum(), rampTop);
    QCOMPARE(slider("slider_set_vrk_razgon")->maximum(), rampSliderTop);
    QCOMPARE(spin("spin_set_vrk_razgon")->value(), ramp);
    QCOMPARE(slider("slider_set_vrk_razgon")->value(), rampSlider);

    // A drag of the period slider bounds the ramp the same way.
    drag(slider("slider_set_vrk_periody"), 50);
    QCOMPARE(spin("spin_set_vrk_periody")->value(), 50.0);
    QCOMPARE(spin("spin_set_vrk_razgon")->maximum(), 25.0);
    QCOMPARE(slider("slider_set_vrk_razgon")->maximum(), 250);
    QVERIFY(spin("spin_set_vrk_razgon")->value() <= 25.0);
}

void TestSliderCoupling::outputLimitBoxesBoundEachOther_data()
{
    QTest::addColumn<QStringList>("changes"); // "min 93": that box given that value, in order
    QTest::addColumn<double>("minimum");      // spin_parametr_out_min at the end
    QTest::addColumn<double>("maximum");      // spin_parametr_out_max at the end

    // Before: limits 10.0 and 90.0 %.
    QTest::newRow("minimum above the maximum held at it") << QStringList{"min 93"} << 90.0 << 90.0;
    QTest::newRow("maximum 90 again, then the minimum above it")
        << QStringList{"max 90", "min 93"} << 90.0 << 90.0;
    QTest::newRow("maximum below the minimum held at it")
        << QStringList{"min 50", "max 30"} << 50.0 << 50.0;
    QTest::newRow("maximum lowered, minimum follows its room")
        << QStringList{"max 40", "min 45"} << 40.0 << 40.0;
    QTest::newRow("both moved within each other") << QStringList{"min 30", "max 35", "min 20"}
                                                  << 20.0 << 35.0;
}

// Each limit box's range follows the other's value, as their sliders do, and every box stands
// where its slider stands.
void TestSliderCoupling::outputLimitBoxesBoundEachOther()
{
    QFETCH(QStringList, changes);
    QFETCH(double, minimum);
    QFETCH(double, maximum);

    openLinkState();
    clickType(1);
    setLimits(10.0, 90.0);
    QDoubleSpinBox *minBox = spin("spin_parametr_out_min");
    QDoubleSpinBox *maxBox = spin("spin_parametr_out_max");
    for (const QString &change : changes) {
        const QStringList parts = change.split(QLatin1Char(' '));
        (parts.at(0) == QLatin1String("min") ? minBox : maxBox)->setValue(parts.at(1).toDouble());
    }

    QCOMPARE(minBox->value(), minimum);
    QCOMPARE(maxBox->value(), maximum);
    QCOMPARE(slider("slider_parametr_out_min")->value(), qRound(minimum * 10));
    QCOMPARE(slider("slider_parametr_out_max")->value(), qRound(maximum * 10));
    QCOMPARE(minBox->maximum(), maximum);
    QCOMPARE(maxBox->minimum(), minimum);
}

void TestSliderCoupling::outputLimits_data()
{
    QTest::addColumn<bool>("rs485");      // rd_vhod_5 checked
    QTest::addColumn<bool>("exchanging"); // an exchange running, as during read-all
    QTest::addColumn<QList<double>>("maxima"); // given to the maximum box, in order
    QTest::addColumn<QList<double>>("minima"); // then to the minimum box
    QTest::addColumn<QList<int>>("minSlider"); // slider_parametr_out_min: max, value
    QTest::addColumn<QList<int>>("maxSlider"); // slider_parametr_out_max: min, value
    QTest::addColumn<QList<int>>("rsSlider");  // slider_rs_485: min, max, value
    QTest::addColumn<QList<double>>("rsBox");  // spin_rs_485: min, max, value
    QTest::addColumn<bool>("mosh");            // chek_mosh_rs_485 enabled

    // Before: limits 10.0 and 90.0 % as the device gave them (vivod 100 and 900), input 1 of
    // type 5 or 1, and for type 5 the setpoint at 85.0 %.
    QTest::newRow("RS-485: maximum 80 holds the setpoint")
        << true << false << QList<double>{80} << QList<double>{} << QList<int>{800, 100}
        << QList<int>{100, 800} << QList<int>{100, 800, 800} << QList<double>{0, 80, 80}
        << false;
    QTest::newRow("RS-485: maximum back to 90")
        << true << false << QList<double>{80, 90} << QList<double>{} << QList<int>{900, 100}
        << QList<int>{100, 900} << QList<int>{100, 900, 800} << QList<double>{0, 90, 80}
        << true;
    QTest::newRow("RS-485: minimum 20")
        << true << false << QList<double>{} << QList<double>{20} << QList<int>{900, 200}
        << QList<int>{200, 900} << QList<int>{200, 900, 850} << QList<double>{20, 90, 85}
        << false;
    QTest::newRow("RS-485: minimum 20, maximum 50 hold the setpoint")
        << true << false << QList<double>{50} << QList<double>{20} << QList<int>{500, 200}
        << QList<int>{200, 500} << QList<int>{200, 500, 500} << QList<double>{20, 50, 50}
        << false;
    QTest::newRow("RS-485 during an exchange: not judged")
        << true << true << QList<double>{80} << QList<double>{} << QList<int>{800, 100}
        << QList<int>{100, 800} << QList<int>{100, 800, 800} << QList<double>{0, 80, 80}
        << true;
    QTest::newRow("analogue input: the setpoint stays alone")
        << false << false << QList<double>{50} << QList<double>{20} << QList<int>{500, 200}
        << QList<int>{200, 500} << QList<int>{0, 0, 0} << QList<double>{0, 0, 0} << true;
}

void TestSliderCoupling::outputLimits()
{
    QFETCH(bool, rs485);
    QFETCH(bool, exchanging);
    QFETCH(QList<double>, maxima);
    QFETCH(QList<double>, minima);
    QFETCH(QList<int>, minSlider);
    QFETCH(QList<int>, maxSlider);
    QFETCH(QList<int>, rsSlider);
    QFETCH(QList<double>, rsBox);
    QFETCH(bool, mosh);

    openLinkState();
    setLimits(10.0, 90.0);
    if (rs485) {
        m_probe->mosh_rs_485_ready() = 1;
        clickType(5);
        QCOMPARE(m_probe->vivod_min(), 100);
        QCOMPARE(m_probe->vivod_max(), 900);
        QVERIFY(selfEnabled(w<QCheckBox>("chek_mosh_rs_485")));
        // Input 1 under RS-485 control: the setpoint box runs over the limit boxes' ranges.
        spin("spin_parametr_out_max")->setValue(100.0);
        spin("spin_parametr_out_max")->setValue(90.0);
        spin("spin_rs_485")->setValue(85.0);
        QCOMPARE(slider("slider_rs_485")->value(), 850);
    } else {
        clickType(1);
    }
    QVERIFY(selfEnabled(w<QCheckBox>("chek_mosh_rs_485")));
    m_probe->exchangeState() = exchanging ? FormState::ExchangeRunning : FormState::ExchangeDone;
    w<QGroupBox>("group_glav")->setEnabled(!exchanging);

    for (double v : maxima)
        spin("spin_parametr_out_max")->setValue(v);
    for (double v : minima)
        spin("spin_parametr_out_min")->setValue(v);

    QSlider *minS = slider("slider_parametr_out_min");
    QSlider *maxS = slider("slider_parametr_out_max");
    QCOMPARE((QList<int>{minS->maximum(), minS->value()}), minSlider);
    QCOMPARE((QList<int>{maxS->minimum(), maxS->value()}), maxSlider);
    QSlider *rsS = slider("slider_rs_485");
    QDoubleSpinBox *rsB = spin("spin_rs_485");
    QCOMPARE((QList<int>{rsS->minimum(), rsS->maximum(), rsS->value()}), rsSlider);
    QCOMPARE((QList<double>{rsB->minimum(), rsB->maximum(), rsB->value()}), rsBox);
    QCOMPARE(selfEnabled(w<QCheckBox>("chek_mosh_rs_485")), mosh);

    // The boxes bound each other as their sliders do.
    QCOMPARE(spin("spin_parametr_out_min")->maximum(), spin("spin_parametr_out_max")->value());
    QCOMPARE(spin("spin_parametr_out_max")->minimum(), spin("spin_parametr_out_min")->value());
}

void TestSliderCoupling::moshRs485AgainstDeviceLimits_data()
{
    QTest::addColumn<int>("vivodMin");
    QTest::addColumn<int>("vivodMax");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("both as the device") << 100 << 900 << 10.0 << 90.0 << true;
    QTest::newRow("maximum differs") << 100 << 900 << 10.0 << 80.0 << false;
    QTest::newRow("minimum differs") << 100 << 900 << 20.0 << 90.0 << false;
    QTest::newRow("both differ") << 100 << 900 << 0.0 << 100.0 << false;
    QTest::newRow("full range as the device") << 0 << 1000 << 0.0 << 100.0 << true;
    QTest::newRow("a tenth off") << 0 << 1000 << 0.1 << 100.0 << false;
    QTest::newRow("tenths as the device") << 123 << 877 << 12.3 << 87.7 << true;
}

void TestSliderCoupling::moshRs485AgainstDeviceLimits()
{
    QFETCH(int, vivodMin);
    QFETCH(int, vivodMax);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(bool, enabled);

    openLinkState();
    setLimits(50.0, 60.0);
    clickType(5);
    // What a read-all of the device's limits leaves in the flags.
    m_probe->vivod_min() = vivodMin;
    m_probe->vivod_max() = vivodMax;
    w<QCheckBox>("chek_mosh_rs_485")->setEnabled(!enabled);

    setLimits(minimum, maximum);
    QCOMPARE(selfEnabled(w<QCheckBox>("chek_mosh_rs_485")), enabled);
}

void TestSliderCoupling::operatorMovesTheBox_data()
{
    QTest::addColumn<int>("type"); // input-1 type clicked first
    QTest::addColumn<int>("mode"); // control mode clicked then
    QTest::addColumn<QString>("sliderName");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<double>("start"); // put into the box first
    QTest::addColumn<QString>("way");  // "wheel", "groove", "drag", or "key" and the key's name

    const struct
    {
        const char *name;
        int type;
        int mode;
        const char *slider;
        const char *box;
        double start;
    } pairsTried[] = {
        {"rise time", 1, 0, "slider_set_vrk_nar", "spin_set_vrk_nar", 5.0},
        {"fall time", 1, 0, "slider_set_vrk_spad", "spin_set_vrk_spad", 5.0},
        {"burst period", 1, 2, "slider_set_vrk_periody", "spin_set_vrk_periody", 100.0},
        {"RS-485 setpoint", 5, 0, "slider_rs_485", "spin_rs_485", 50.0},
        {"device address", 1, 0, "slider_set_id_ustr", "spin_set_id_ustr", 64.0},
    };
    const char *ways[] = {"wheel", "groove", "key Right", "key PageUp", "drag"};
    for (const auto &pair : pairsTried) {
        for (const char *way : ways) {
            QTest::addRow("%s, %s", pair.name, way)
                << pair.type << pair.mode << pair.slider << pair.box << pair.start << way;
        }
    }
}

// The wheel, a click on the groove and the keys move a slider as a drag does: its box takes the
// new place, and the box's own rule runs (the burst period bounds the ramp).
void TestSliderCoupling::operatorMovesTheBox()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(QString, sliderName);
    QFETCH(QString, boxName);
    QFETCH(double, start);
    QFETCH(QString, way);

    openLinkState();
    setLimits(0.0, 100.0);
    clickType(type);
    m_probe->grp_set_vrk()->button(mode)->click();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    QSlider *s = slider(sliderName);
    QDoubleSpinBox *box = spin(boxName);
    const int scale = scaleOf(sliderName);
    box->setValue(start);
    const int before = s->value();
    QCOMPARE(before, qRound(start * scale));
    QVERIFY2(s->isEnabled(), qPrintable(sliderName));
    m_window->findChild<QScrollArea *>()->ensureWidgetVisible(s);

    if (way == QLatin1String("wheel")) {
        s->setFocus(Qt::TabFocusReason);
        wheel(s, 1);
    } else if (way == QLatin1String("groove")) {
        QVERIFY(OperatorInput::clickGroove(s));
    } else if (way == QLatin1String("drag")) {
        QVERIFY(OperatorInput::drag(s, before + 10) != INT_MIN);
    } else {
        s->setFocus(Qt::TabFocusReason);
        QTest::keyClick(s, way.endsWith(QLatin1String("Right")) ? Qt::Key_Right : Qt::Key_PageUp);
    }

    QVERIFY2(s->value() != before, qPrintable(QString::number(s->value())));
    QCOMPARE(qRound(box->value() * scale), s->value());
    if (boxName == QLatin1String("spin_set_vrk_periody"))
        QCOMPARE(slider("slider_set_vrk_razgon")->maximum(), int(box->value() * 0.5 * 10));
}

void TestSliderCoupling::wheelTakenOnlyWithFocus_data()
{
    QTest::addColumn<QString>("controlName");
    QTest::addColumn<QString>("focus"); // "none", "click" or "tab"
    QTest::addColumn<bool>("takesWheel");

    QTest::newRow("burst period box, no focus") << "spin_set_vrk_periody" << "none" << false;
    QTest::newRow("burst period slider, no focus") << "slider_set_vrk_periody" << "none" << false;
    QTest::newRow("rise time slider, no focus") << "slider_set_vrk_nar" << "none" << false;
    QTest::newRow("device address box, no focus") << "spin_set_id_ustr" << "none" << false;
    QTest::newRow("burst period box, clicked") << "spin_set_vrk_periody" << "click" << true;
    QTest::newRow("burst period slider, clicked") << "slider_set_vrk_periody" << "click" << true;
    QTest::newRow("rise time slider, reached by Tab") << "slider_set_vrk_nar" << "tab" << true;
}

// The form scrolls under the wheel; a slider or box under the pointer takes the wheel only
// once a click or Tab has given it the keyboard focus.
void TestSliderCoupling::wheelTakenOnlyWithFocus()
{
    QFETCH(QString, controlName);
    QFETCH(QString, focus);
    QFETCH(bool, takesWheel);

    openLinkState();
    setLimits(0.0, 100.0);
    clickType(1);
    // Burst control: the burst period and the advance angle are enabled; the rise time's slider
    // is enabled alone for the Tab row, whose chain then reaches it.
    m_probe->grp_set_vrk()->button(controlName.contains(QLatin1String("nar")) ? 0 : 2)->click();
    spin("spin_set_vrk_periody")->setValue(100);
    spin("spin_set_vrk_nar")->setValue(5.0);
    spin("spin_set_id_ustr")->setValue(64);
    // On a screen smaller than the form the window opens maximised; this one is sized by hand.
    m_window->setWindowState(Qt::WindowNoState);
    m_window->show();
    m_window->resize(1200, 480); // the form scrolls up and down only
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    auto *control = w<QWidget>(qPrintable(controlName));
    auto *area = m_window->findChild<QScrollArea *>();
    QVERIFY(control->isEnabled());
    area->ensureWidgetVisible(control, 0, 100);
    QScrollBar *bar = area->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    const int notch = bar->value() < bar->maximum() ? -1 : 1; // away from the end it is at

    if (focus == QLatin1String("click")) {
        if (auto *s = qobject_cast<QSlider *>(control)) {
            OperatorInput::drag(s, s->value()); // press and release the handle, no move
        } else {
            QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier,
                              QPoint(control->width() / 3, control->height() / 2));
        }
        QVERIFY(control->hasFocus());
    } else if (focus == QLatin1String("tab")) {
        spin("spin_set_vrk_nar")->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 20 && !control->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(control->hasFocus());
    } else {
        QVERIFY(!control->hasFocus());
    }

    const double value = control->property("value").toDouble();
    const int scrolled = bar->value();
    wheel(control, notch);

    QCOMPARE(control->property("value").toDouble() != value, takesWheel);
    QCOMPARE(bar->value() != scrolled, !takesWheel);
    VERIFY_SLIDERS_HOLD_BOXES(*m_window, "the wheel");
}

void TestSliderCoupling::slidersHoldTheirBoxes_data()
{
    QTest::addColumn<QString>("registers"); // the stand-in's registers that differ from its own
    QTest::addColumn<QString>("imported");  // the file imported after the read
    QTest::addColumn<int>("displaced");     // slider_rs_485 before the read, 0 for as it was

    QTest::newRow("analogue input 1, output limits 10 to 90")
        << "0010=1 0060=850 0062=100 0063=900"
        << "0041 = 77\n0050 = 300\n0051 = 40\n0062 = 150\n0063 = 800\n" << 0;
    QTest::newRow("RS-485 control, setpoint 85.0")
        << "0010=5 0060=850 0062=100 0063=900"
        << "0050 = 300\n0060 = 420\n0062 = 150\n0063 = 800\n" << 0;
    QTest::newRow("RS-485 control, setpoint 0.0")
        << "0010=5 0060=0 0062=0 0063=1000" << "0060 = 0\n0063 = 600\n" << 0;
    // The box already holds the value read, so no change of the box puts the slider back.
    QTest::newRow("RS-485 control, setpoint 0.0, its slider found at 85 %")
        << "0010=5 0060=0 0062=0 0063=1000" << "0063 = 600\n" << 850;
    QTest::newRow("input 2 drives the limit") << "0010=3 0020=1 0022=100 0023=400"
                                              << "0053 = 45\n0080 = 12\n" << 0;
    QTest::newRow("input 1 off") << "0010=0 0030=3 0050=999 0051=400" << "0051 = 12\n" << 0;
}

// After each operation that sets the form, every slider stands at its box's value times its
// scale: a read-all, an import, numbers typed into every box that takes them, the defaults.
void TestSliderCoupling::slidersHoldTheirBoxes()
{
    QFETCH(QString, registers);
    QFETCH(QString, imported);
    QFETCH(int, displaced);

    ConnectedWindow bench;
    QVERIFY(bench.start());
    MainWindow &window = bench.window();
    const QStringList settings = registers.split(QLatin1Char(' '));
    for (const QString &setting : settings) {
        const QStringList parts = setting.split(QLatin1Char('='));
        bench.device().setRegister(quint16(parts.at(0).toUInt(nullptr, 16)),
                                   quint16(parts.at(1).toUInt()));
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (displaced > 0) // where an earlier wheel turn left it, its box not following
        window.findChild<QSlider *>(QStringLiteral("slider_rs_485"))->setValue(displaced);

    QVERIFY(bench.readAll());
    VERIFY_SLIDERS_HOLD_BOXES(window, "read-all");

    const QString path = bench.appDir().filePath(QStringLiteral("import.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(imported.toLatin1());
    file.close();
    DialogAnswerer answers;
    answers.expectMessageBox(QMessageBox::Ok);
    answers.expectFileDialog(path);
    window.findChild<QAction *>(QStringLiteral("import_config"))->trigger();
    QCOMPARE(answers.pendingAnswers(), 0);
    VERIFY_SLIDERS_HOLD_BOXES(window, "import");

    // A number within its range typed into every box that takes one, a third of the way up.
    for (const Pair &pair : pairs) {
        auto *box = window.findChild<QDoubleSpinBox *>(QLatin1String(pair.box));
        if (!box->isEnabled() || box->maximum() <= box->minimum())
            continue;
        const double typed = box->minimum() + (box->maximum() - box->minimum()) / 3;
        QVERIFY(OperatorInput::type(box, typed));
        VERIFY_SLIDERS_HOLD_BOXES(window, QString::number(typed) + " typed into " + box->objectName());
    }

    bench.click(QStringLiteral("btn_default_set"));
    VERIFY_SLIDERS_HOLD_BOXES(window, "the defaults");
}

QTEST_MAIN(TestSliderCoupling)
#include "tst_slidercoupling.moc"
