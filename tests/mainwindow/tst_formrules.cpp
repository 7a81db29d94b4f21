// The rules of the settings form: the four radio-group handlers, the check-by-id setters, the
// signal blocking of the level boxes and the defaults button.
#include "host/serialportsource.h"
#include "mainwindow/mainwindow.h"
#include "mainwindowprobe.h"
#include "scopedappdir.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

// Enabled by itself, whatever its containers are.
bool selfEnabled(const QWidget *widget)
{
    // Qt sets WA_ForceDisabled only when setEnabled(false) is called on the widget itself. A
    // disabled parent does not set it. A widget inside a disabled group box therefore still counts
    // as enabled here, which lets the tests judge each box on its own.
    return !widget->testAttribute(Qt::WA_ForceDisabled);
}

// The order is fixed: controlModes compares the self-enabled states as a list in exactly this
// order, and the setters row "set_vrk 3" takes every name after the first.
const char *const ModeBoxes[] = {"group_set_vrk_lin",     "gr_box_set_vrk_nar",
                                 "gr_box_set_vrk_spad",   "gr_box_set_vrk_kommut",
                                 "gr_box_set_vrk_razgon", "gr_box_set_vrk_perehod",
                                 "gr_box_set_vrk_periody"};

// These are the four level spin boxes of both inputs. Type and role handlers block and unblock
// their signals together, and defaults expects all four blocked with a maximum of 0.
const char *const LevelBoxes[] = {"spin_vhod1_min", "spin_vhod1_max", "spin_vhod2_min",
                                  "spin_vhod2_max"};

} // namespace

// QtTest calls init before and cleanup after every test function and every data row, so each row
// starts from a freshly built window in a fresh ScopedAppDir.
class TestFormRules : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all rows, so the logging filter and the serial port source hold for the
    // whole run.
    void initTestCase();
    void init();
    void cleanup();

    void levelBoxesStartUnblocked();
    void inputOneLevels_data();
    void inputOneLevels();
    void inputOneStates_data();
    void inputOneStates();
    void inputTwoRoles_data();
    void inputTwoRoles();
    void controlModes_data();
    void controlModes();
    void deviceBaudExcludesAddress_data();
    void deviceBaudExcludesAddress();
    void deviceAddressExcludesBaud_data();
    void deviceAddressExcludesBaud();
    void networkJudgedAgainstTheLinkAsItIs_data();
    void networkJudgedAgainstTheLinkAsItIs();
    void setters_data();
    void setters();
    void unhandledGroupsRunNothing_data();
    void unhandledGroupsRunNothing();
    void defaults_data();
    void defaults();

private:
    // Every widget lookup goes by object name through the probe. The helpers below only narrow the
    // type.
    template<typename T>
    T *w(const char *name) const { return m_probe->widget<T>(name); }
    QDoubleSpinBox *spin(const char *name) const { return w<QDoubleSpinBox>(name); }
    QSlider *slider(const char *name) const { return w<QSlider>(name); }
    // Judged by selfEnabled, so a widget inside a still disabled container reads as enabled if
    // nothing disabled it directly.
    bool enabled(const char *name) const { return selfEnabled(w<QWidget>(name)); }

    void openLinkState();
    // click() emits QButtonGroup::idClicked and so runs the window's handler as an operator click
    // would; setChecked would not. QAbstractButton::click does nothing on a disabled button, and
    // button() returns null for an id the group lacks, so the id must exist and the button must be
    // usable.
    void clickType(int type) { m_probe->grp_vhod1()->button(type)->click(); }
    void clickRole(int role) { m_probe->grp_vhod2()->button(role)->click(); }
    // Calls a slot by name with one int through the meta-object system. invokeMethod returns false
    // when no matching invokable exists. A failing QVERIFY in this helper returns from the helper
    // only.
    void invoke(const char *slot, int arg)
    {
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), slot, Q_ARG(int, arg)));
    }

    // Declared in the order init builds them; cleanup tears them down in reverse.
    std::unique_ptr<ScopedAppDir> m_dir;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<MainWindowProbe> m_probe;
};

void TestFormRules::initTestCase()
{
    // Turns off the default category's debug output so that the test log shows only results.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    MainWindowProbe::silenceUnmatchedSlotWarning();
    // One adapter that never goes away: the port check then leaves the form alone.
    setSerialPortSource([] { return QList<SerialPortEntry>{{QStringLiteral("ttyUSB0"), true}}; });
}

void TestFormRules::init()
{
    // The app directory is made before the window and dropped after it, so it spans the window's
    // whole life.
    m_dir = std::make_unique<ScopedAppDir>();
    m_window = std::make_unique<MainWindow>();
    // The probe is built on the window by reference, which is why cleanup must drop it first.
    m_probe = std::make_unique<MainWindowProbe>(*m_window);
}

void TestFormRules::cleanup()
{
    // The probe goes first because it refers to the window, then the window, then the directory
    // the window ran in.
    m_probe.reset();
    m_window.reset();
    m_dir.reset();
}

// The link-open state of the form: the settings groups usable, as the operator finds them after
// a connect.
void TestFormRules::openLinkState()
{
    // The window's own slot is called with false, as the connect button's path would call it. The
    // result is the state the rest of the tests start from.
    QVERIFY(QMetaObject::invokeMethod(m_window.get(),
                                      "enabled_disabled_component_forms_btn_connect_comport",
                                      Q_ARG(bool, false)));
    // isEnabled here is the effective state, so this proves the whole chain of containers above
    // input 1's group is usable, not just the group box itself.
    QVERIFY(w<QGroupBox>("group_vhod_1")->isEnabled());
}

void TestFormRules::levelBoxesStartUnblocked()
{
    // As built and before any handler runs, none of the four level boxes is blocked. Types 0 and 5
    // and the defaults button are what block them.
    for (const char *name : LevelBoxes)
        QVERIFY2(!spin(name)->signalsBlocked(), name);
}

void TestFormRules::inputOneLevels_data()
{
    // Each row clicks an optional earlier type and then the tested one. It then reads unit, full
    // scale and both level boxes with their sliders.
    QTest::addColumn<int>("before"); // a type clicked first, -1 for none
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("range");
    QTest::addColumn<double>("minTop");
    QTest::addColumn<double>("minValue");
    QTest::addColumn<int>("minSliderTop");
    QTest::addColumn<int>("minSliderValue");
    QTest::addColumn<double>("maxBottom");
    QTest::addColumn<double>("maxTop");
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<int>("maxSliderBottom");
    QTest::addColumn<int>("maxSliderTop");
    QTest::addColumn<int>("maxSliderValue");

    const QString V = QStringLiteral("В");
    const QString mA = QStringLiteral("мА");
    // Each slider holds its box's value in tenths: 4.4 gives 44, 0.1 gives 1, 1.5 gives 15, 5.0
    // gives 50 and 4.9 gives 49.
    QTest::newRow("1: 0-5 V") << -1 << 1 << V << 5.0 << 4.4 << 0.1 << 44 << 1 << 1.5 << 5.0
                              << 4.9 << 15 << 50 << 49;
    QTest::newRow("2: 0-10 V") << -1 << 2 << V << 10.0 << 9.3 << 0.2 << 93 << 2 << 0.7 << 10.0
                               << 9.8 << 7 << 100 << 98;
    // Types 3 and 4 differ only in the minimum box's value: 4.0 for type 3 and 0.4 for type 4,
    // with sliders at 40 and 4.
    QTest::newRow("3: 4-20 mA") << -1 << 3 << mA << 20.0 << 17.6 << 4.0 << 176 << 40 << 6.0
                                << 20.0 << 19.6 << 60 << 200 << 196;
    QTest::newRow("4: 0-20 mA") << -1 << 4 << mA << 20.0 << 17.6 << 0.4 << 176 << 4 << 6.0
                                << 20.0 << 19.6 << 60 << 200 << 196;
    // The expected row is the same as type 4 clicked alone, so an earlier type leaves nothing
    // behind. The other "after" rows check the same for their pairs.
    QTest::newRow("4 after 3") << 3 << 4 << mA << 20.0 << 17.6 << 0.4 << 176 << 4 << 6.0 << 20.0
                               << 19.6 << 60 << 200 << 196;
    QTest::newRow("1 after 3") << 3 << 1 << V << 5.0 << 4.4 << 0.1 << 44 << 1 << 1.5 << 5.0
                               << 4.9 << 15 << 50 << 49;
    QTest::newRow("2 after 4") << 4 << 2 << V << 10.0 << 9.3 << 0.2 << 93 << 2 << 0.7 << 10.0
                               << 9.8 << 7 << 100 << 98;
    QTest::newRow("3 after 2") << 2 << 3 << mA << 20.0 << 17.6 << 4.0 << 176 << 40 << 6.0
                               << 20.0 << 19.6 << 60 << 200 << 196;
    // Off and RS-485 control: no levels at all; unit and full scale keep what they had.
    QTest::newRow("0") << -1 << 0 << QString() << 0.0 << 0.0 << 0.0 << 0 << 0 << 0.0 << 0.0
                       << 0.0 << 0 << 0 << 0;
    // With no earlier type, unit and full scale stay empty and 0 as built, and every level bound
    // falls to 0.
    QTest::newRow("5") << -1 << 5 << QString() << 0.0 << 0.0 << 0.0 << 0 << 0 << 0.0 << 0.0
                       << 0.0 << 0 << 0 << 0;
    // Here the unit and 10.0 full scale left by type 2 survive while every box and slider bound
    // drops to 0.
    QTest::newRow("0 after 2") << 2 << 0 << V << 10.0 << 0.0 << 0.0 << 0 << 0 << 0.0 << 0.0
                               << 0.0 << 0 << 0 << 0;
    QTest::newRow("5 after 3") << 3 << 5 << mA << 20.0 << 0.0 << 0.0 << 0 << 0 << 0.0 << 0.0
                               << 0.0 << 0 << 0 << 0;
}

void TestFormRules::inputOneLevels()
{
    QFETCH(int, before);
    QFETCH(int, type);
    QFETCH(QString, unit);
    QFETCH(double, range);
    QFETCH(double, minTop);
    QFETCH(double, minValue);
    QFETCH(int, minSliderTop);
    QFETCH(int, minSliderValue);
    QFETCH(double, maxBottom);
    QFETCH(double, maxTop);
    QFETCH(double, maxValue);
    QFETCH(int, maxSliderBottom);
    QFETCH(int, maxSliderTop);
    QFETCH(int, maxSliderValue);

    // The form is opened first because click() does nothing on a disabled radio button.
    openLinkState();
    if (before >= 0)
        clickType(before);
    clickType(type);

    // The unit is stored in the window and shown on both labels, so all three must agree.
    QCOMPARE(m_probe->unit_vhod1(), unit);
    QCOMPARE(w<QLabel>("lbl_min_vhod1")->text(), unit);
    QCOMPARE(w<QLabel>("lbl_max_vhod1")->text(), unit);
    QCOMPARE(m_probe->range_vhod1(), range);

    QDoubleSpinBox *minBox = spin("spin_vhod1_min");
    QSlider *minSlider = slider("slider_vhod1_min");
    // The minimum box always starts at 0. Only the maximum box gets a raised bottom, shown by
    // maxBottom.
    QCOMPARE(minBox->minimum(), 0.0);
    QCOMPARE(minBox->maximum(), minTop);
    QCOMPARE(minBox->value(), minValue);
    QCOMPARE(minSlider->minimum(), 0);
    QCOMPARE(minSlider->maximum(), minSliderTop);
    QCOMPARE(minSlider->value(), minSliderValue);

    QDoubleSpinBox *maxBox = spin("spin_vhod1_max");
    QSlider *maxSlider = slider("slider_vhod1_max");
    // The maximum box's bottom keeps the same tenths relation to its slider's bottom, for example
    // 1.5 and 15, or 6.0 and 60.
    QCOMPARE(maxBox->minimum(), maxBottom);
    QCOMPARE(maxBox->maximum(), maxTop);
    QCOMPARE(maxBox->value(), maxValue);
    QCOMPARE(maxSlider->minimum(), maxSliderBottom);
    QCOMPARE(maxSlider->maximum(), maxSliderTop);
    QCOMPARE(maxSlider->value(), maxSliderValue);
}

void TestFormRules::inputOneStates_data()
{
    // Rows may click several types and one input-2 role before the tested type. They then set
    // three window states directly and check the enables, blocking, RS-485 ranges and the checked
    // role.
    QTest::addColumn<QList<int>>("before"); // types clicked first
    QTest::addColumn<int>("roleBefore");    // an input-2 role clicked after them, -1 for none
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("locked"); // real_time_locked
    QTest::addColumn<int>("ready");  // mosh_rs_485_ready
    QTest::addColumn<bool>("live");  // chek_real_time_vrk
    QTest::addColumn<bool>("levels"); // chk_invers, gr_box_vhod1_min, gr_box_vhod1_max
    QTest::addColumn<bool>("input2"); // group_vhod_2
    QTest::addColumn<bool>("rs485");  // gr_box_485
    QTest::addColumn<bool>("mosh");   // chek_mosh_rs_485
    QTest::addColumn<bool>("blocked"); // the four level boxes
    QTest::addColumn<int>("rsBottom"); // slider_rs_485 range
    QTest::addColumn<int>("rsTop");
    QTest::addColumn<double>("rsValue"); // spin_rs_485
    QTest::addColumn<int>("vivodMin");
    QTest::addColumn<int>("vivodMax");
    QTest::addColumn<QString>("role"); // the checked input-2 button, empty for none

    // The output limits stand at 10.0 and 90.0 %. Before the click chek_mosh_rs_485 is set to
    // the opposite of mosh_rs_485_ready, so that a type that leaves it alone shows as !ready.
    const QList<int> none;
    // For types 1 to 4, chek_mosh_rs_485 stays as set just before the click. So mosh equals
    // !ready: ready 0 leaves it enabled, and row "2" with ready 1 leaves it disabled.
    QTest::newRow("1") << none << -1 << 1 << 0 << 0 << true << true << true << false << true
                       << false << 0 << 0 << 0.0 << 0 << 0 << "rd_vhod2_1";
    QTest::newRow("2") << none << -1 << 2 << 0 << 1 << true << true << true << false << false
                       << false << 0 << 0 << 0.0 << 0 << 0 << "rd_vhod2_1";
    QTest::newRow("3") << none << -1 << 3 << 0 << 0 << true << true << true << false << true
                       << false << 0 << 0 << 0.0 << 0 << 0 << "rd_vhod2_1";
    QTest::newRow("4") << none << -1 << 4 << 0 << 0 << true << true << true << false << true
                       << false << 0 << 0 << 0.0 << 0 << 0 << "rd_vhod2_1";
    // With real_time_locked at 1, chek_real_time_vrk stays disabled while everything else matches
    // row "1".
    QTest::newRow("1 while the device's input 1 was off")
        << none << -1 << 1 << 1 << 0 << false << true << true << false << true << false << 0
        << 0 << 0.0 << 0 << 0 << "rd_vhod2_1";
    // Type 0 blocks the level boxes and type 1 unblocks them again.
    QTest::newRow("1 after 0 unblocks") << QList<int>{0} << -1 << 1 << 0 << 0 << true << true
                                        << true << false << true << false << 0 << 0 << 0.0 << 0
                                        << 0 << "rd_vhod2_1";
    // Role 1 is rd_vhod2_2 and stays checked through the later type 3. A type from 1 to 4 only
    // makes rd_vhod2_1 usable and does not re-check it.
    QTest::newRow("3 keeps input 2 in its role")
        << QList<int>{2} << 1 << 3 << 0 << 0 << true << true << true << false << true << false
        << 0 << 0 << 0.0 << 0 << 0 << "rd_vhod2_2";
    // Nothing in input 2 is checked because the form as built has no role checked. Type 0 also
    // leaves chek_mosh_rs_485 as it was set, here disabled because ready is 1.
    QTest::newRow("0") << none << -1 << 0 << 0 << 1 << false << false << false << false << false
                       << true << 0 << 0 << 0.0 << 0 << 0 << "";
    // The rd_vhod2_1 checked by type 3 stays checked though group_vhod_2 is now disabled. The mosh
    // box again keeps the state it was given.
    QTest::newRow("0 after 3") << QList<int>{3} << -1 << 0 << 0 << 0 << false << false << false
                               << false << true << true << 0 << 0 << 0.0 << 0 << 0
                               << "rd_vhod2_1";
    // Type 5 alone sets chek_mosh_rs_485 from mosh_rs_485_ready. It also copies the output limits
    // in tenths: 10.0 % gives 100 and 90.0 % gives 900, which become the slider range and
    // vivod_min and vivod_max. The spin value 10.0 is the output minimum.
    QTest::newRow("5 ready") << none << -1 << 5 << 0 << 1 << false << false << false << true
                             << true << true << 100 << 900 << 10.0 << 100 << 900 << "";
    // With ready at 0, type 5 disables the mosh box, where types 0 to 4 would have left it
    // enabled.
    QTest::newRow("5 not ready") << none << -1 << 5 << 0 << 0 << false << false << false << true
                                 << false << true << 100 << 900 << 10.0 << 100 << 900 << "";
    QTest::newRow("5 after 2") << QList<int>{2} << -1 << 5 << 0 << 1 << false << false << false
                               << true << true << true << 100 << 900 << 10.0 << 100 << 900
                               << "rd_vhod2_1";
    // Type 1 after type 5 drops the RS-485 ranges and vivod limits back to 0 and unblocks the
    // level boxes.
    QTest::newRow("1 after 5") << QList<int>{5} << -1 << 1 << 0 << 1 << true << true << true
                               << false << false << false << 0 << 0 << 0.0 << 0 << 0
                               << "rd_vhod2_1";
}

void TestFormRules::inputOneStates()
{
    QFETCH(QList<int>, before);
    QFETCH(int, roleBefore);
    QFETCH(int, type);
    QFETCH(int, locked);
    QFETCH(int, ready);
    QFETCH(bool, live);
    QFETCH(bool, levels);
    QFETCH(bool, input2);
    QFETCH(bool, rs485);
    QFETCH(bool, mosh);
    QFETCH(bool, blocked);
    QFETCH(int, rsBottom);
    QFETCH(int, rsTop);
    QFETCH(double, rsValue);
    QFETCH(int, vivodMin);
    QFETCH(int, vivodMax);
    QFETCH(QString, role);

    openLinkState();
    // The limits are set before any click so that type 5 has 10.0 and 90.0 to copy.
    spin("spin_parametr_out_max")->setValue(90.0);
    spin("spin_parametr_out_min")->setValue(10.0);
    for (int t : before)
        clickType(t);
    if (roleBefore >= 0)
        clickRole(roleBefore);
    if (roleBefore > 0) { // the role took the output limits; give them back for the row
        // The ranges come back first: setValue clamps to the current range, and a role greater
        // than 0 left the output boxes at 0 to 0, as inputTwoRoles row "1" shows.
        spin("spin_parametr_out_max")->setRange(0, 100);
        spin("spin_parametr_out_min")->setRange(0, 100);
        spin("spin_parametr_out_max")->setValue(90.0);
        spin("spin_parametr_out_min")->setValue(10.0);
    }
    // These window fields are written through the probe's references, so no handler runs and only
    // the tested click can react to them.
    m_probe->real_time_locked() = locked;
    m_probe->mosh_rs_485_ready() = ready;
    w<QCheckBox>("chek_mosh_rs_485")->setEnabled(ready == 0);

    // The spy proves the click ran exactly one handler through idClicked.
    QSignalSpy handlers(m_probe->grp_vhod1(), &QButtonGroup::idClicked);
    clickType(type);
    QCOMPARE(handlers.count(), 1);
    QVERIFY(m_probe->grp_vhod1()->button(type)->isChecked());

    QCOMPARE(enabled("chek_real_time_vrk"), live);
    QCOMPARE(enabled("chk_invers"), levels);
    QCOMPARE(enabled("gr_box_vhod1_min"), levels);
    QCOMPARE(enabled("gr_box_vhod1_max"), levels);
    QCOMPARE(enabled("group_vhod_2"), input2);
    QCOMPARE(enabled("gr_box_485"), rs485);
    QCOMPARE(enabled("chek_mosh_rs_485"), mosh);
    for (const char *name : LevelBoxes)
        QCOMPARE(spin(name)->signalsBlocked(), blocked);

    QCOMPARE(slider("slider_rs_485")->minimum(), rsBottom);
    QCOMPARE(slider("slider_rs_485")->maximum(), rsTop);
    QCOMPARE(spin("spin_rs_485")->value(), rsValue);
    // For type 5 the RS-485 box takes the output boxes' full 0 to 100 range, not their current
    // values. Every other type leaves its top at 0.
    if (type == 5) {
        QCOMPARE(spin("spin_rs_485")->minimum(), 0.0);   // the output minimum's own bottom
        QCOMPARE(spin("spin_rs_485")->maximum(), 100.0); // the output maximum's own top
    } else {
        QCOMPARE(spin("spin_rs_485")->maximum(), 0.0);
    }
    QCOMPARE(m_probe->vivod_min(), vivodMin);
    QCOMPARE(m_probe->vivod_max(), vivodMax);

    QAbstractButton *checkedRole = m_probe->grp_vhod2()->checkedButton();
    QCOMPARE(checkedRole ? checkedRole->objectName() : QString(), role);
    // Types 1 to 4 make the first role button usable again even where another role stays checked.
    if (type >= 1 && type <= 4)
        QVERIFY(enabled("rd_vhod2_1"));
    // Types 0 and 5 also zero the tops of input 2's level sliders and boxes, whatever role input 2
    // had.
    if (type == 0 || type == 5) {
        for (const char *name : {"slider_vhod2_min", "slider_vhod2_max"})
            QCOMPARE(slider(name)->maximum(), 0);
        for (const char *name : {"spin_vhod2_min", "spin_vhod2_max"})
            QCOMPARE(spin(name)->maximum(), 0.0);
    }
}

void TestFormRules::inputTwoRoles_data()
{
    // Every row first clicks input-1 type 1, so the roles that use input 2 take its 0 to 5 V
    // scale.
    QTest::addColumn<QList<int>>("roles"); // clicked in this order, after input-1 type 1
    QTest::addColumn<int>("used");         // vhod2_used
    QTest::addColumn<bool>("boxes"); // chk_invers_vhod2, gr_box_vhod2_min, gr_box_vhod2_max
    QTest::addColumn<bool>("limits"); // gr_box_parametr_out_min, gr_box_parametr_out_max
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QList<double>>("minBox"); // bottom, top, value
    QTest::addColumn<QList<int>>("minSlider");
    QTest::addColumn<QList<double>>("maxBox");
    QTest::addColumn<QList<int>>("maxSlider");
    QTest::addColumn<QList<double>>("outMin");
    QTest::addColumn<QList<double>>("outMax");

    const QString V = QStringLiteral("В");
    const QList<double> zeroBox{0, 0, 0};
    const QList<int> zeroSlider{0, 0, 0};
    // The output limits stand at 10.0 and 90.0 % before the first click.
    QTest::newRow("1") << QList<int>{1} << 1 << true << false << false << V
                       << QList<double>{0, 4.4, 0.1} << QList<int>{0, 44, 1}
                       << QList<double>{1.5, 5.0, 4.9} << QList<int>{15, 50, 49} << zeroBox
                       << zeroBox;
    QTest::newRow("2") << QList<int>{2} << 1 << true << false << false << V
                       << QList<double>{0, 4.4, 0.1} << QList<int>{0, 44, 1}
                       << QList<double>{1.5, 5.0, 4.9} << QList<int>{15, 50, 49} << zeroBox
                       << zeroBox;
    // Clicking role 2 after role 1 gives the same state as role 2 alone.
    QTest::newRow("2 after 1") << QList<int>{1, 2} << 1 << true << false << false << V
                               << QList<double>{0, 4.4, 0.1} << QList<int>{0, 44, 1}
                               << QList<double>{1.5, 5.0, 4.9} << QList<int>{15, 50, 49}
                               << zeroBox << zeroBox;
    // Role 0 gives the output limits back with range 0 to 100: the minimum keeps 10 and the
    // maximum goes to 100. The label stays empty as built.
    QTest::newRow("0") << QList<int>{0} << 0 << false << true << true << QString() << zeroBox
                       << zeroSlider << zeroBox << zeroSlider << QList<double>{0, 100, 10}
                       << QList<double>{0, 100, 100};
    // The minimum ends at 0, not 10, because role 1 had clamped it to 0 and role 0 keeps the box's
    // value. The "В" label from role 1 is kept.
    QTest::newRow("0 after 1") << QList<int>{1, 0} << 0 << false << true << true << V << zeroBox
                               << zeroSlider << zeroBox << zeroSlider
                               << QList<double>{0, 100, 0} << QList<double>{0, 100, 100};
}

void TestFormRules::inputTwoRoles()
{
    QFETCH(QList<int>, roles);
    QFETCH(int, used);
    QFETCH(bool, boxes);
    QFETCH(bool, limits);
    QFETCH(bool, blocked);
    QFETCH(QString, unit);
    QFETCH(QList<double>, minBox);
    QFETCH(QList<int>, minSlider);
    QFETCH(QList<double>, maxBox);
    QFETCH(QList<int>, maxSlider);
    QFETCH(QList<double>, outMin);
    QFETCH(QList<double>, outMax);

    openLinkState();
    // Type 1 is clicked before the limits are set, so the limits stand at 10.0 and 90.0 when the
    // first role is clicked.
    clickType(1);
    spin("spin_parametr_out_max")->setValue(90.0);
    spin("spin_parametr_out_min")->setValue(10.0);
    QSignalSpy handlers(m_probe->grp_vhod2(), &QButtonGroup::idClicked);
    for (int role : roles)
        clickRole(role);
    // Every role click, repeated or not, must run the group's handler once.
    QCOMPARE(handlers.count(), roles.size());
    QVERIFY(m_probe->grp_vhod2()->button(roles.last())->isChecked());

    QCOMPARE(m_probe->vhod2_used(), used);
    QCOMPARE(enabled("chk_invers_vhod2"), boxes);
    QCOMPARE(enabled("gr_box_vhod2_min"), boxes);
    QCOMPARE(enabled("gr_box_vhod2_max"), boxes);
    QCOMPARE(enabled("gr_box_parametr_out_min"), limits);
    QCOMPARE(enabled("gr_box_parametr_out_max"), limits);
    QCOMPARE(spin("spin_vhod2_min")->signalsBlocked(), blocked);
    QCOMPARE(spin("spin_vhod2_max")->signalsBlocked(), blocked);
    QCOMPARE(w<QLabel>("lbl_min_vhod2")->text(), unit);
    QCOMPARE(w<QLabel>("lbl_max_vhod2")->text(), unit);

    // These pack range and value in the column order bottom, top, value, so one QCOMPARE checks
    // all three.
    const auto boxState = [](const QDoubleSpinBox *box) {
        return QList<double>{box->minimum(), box->maximum(), box->value()};
    };
    const auto sliderState = [](const QSlider *s) {
        return QList<int>{s->minimum(), s->maximum(), s->value()};
    };
    QCOMPARE(boxState(spin("spin_vhod2_min")), minBox);
    QCOMPARE(sliderState(slider("slider_vhod2_min")), minSlider);
    QCOMPARE(boxState(spin("spin_vhod2_max")), maxBox);
    QCOMPARE(sliderState(slider("slider_vhod2_max")), maxSlider);
    QCOMPARE(boxState(spin("spin_parametr_out_min")), outMin);
    QCOMPARE(boxState(spin("spin_parametr_out_max")), outMax);
    // Given back to the operator, the output maximum's slider follows its box.
    if (limits)
        QCOMPARE(slider("slider_parametr_out_max")->value(), int(outMax.at(2) * 10));
}

void TestFormRules::controlModes_data()
{
    // Each row lists the expected self-enabled state of the seven ModeBoxes entries after the mode
    // is applied.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<bool>>("boxes"); // in the order of ModeBoxes

    // Mode 0 enables the first three boxes, the linearisation group among them. Every other mode
    // disables those three.
    QTest::newRow("0 phase angle") << 0 << QList<bool>{true, true, true, false, false, false, false};
    QTest::newRow("1 half-period") << 1 << QList<bool>{false, false, false, false, false, false, false};
    QTest::newRow("2 burst") << 2 << QList<bool>{false, false, false, true, false, false, true};
    QTest::newRow("3 burst, soft start") << 3 << QList<bool>{false, false, false, false, true, false, true};
    QTest::newRow("4 phase to burst") << 4 << QList<bool>{false, false, false, false, false, true, true};
    // No button has id 7, so the test reaches the handler by a direct slot call. Every box must
    // then be off.
    QTest::newRow("no such mode") << 7 << QList<bool>{false, false, false, false, false, false, false};
}

void TestFormRules::controlModes()
{
    QFETCH(int, mode);
    QFETCH(QList<bool>, boxes);

    const auto modeBoxes = [this] {
        QList<bool> states;
        for (const char *name : ModeBoxes)
            states << enabled(name);
        return states;
    };
    // Forces every mode box's own enabled state, so the result cannot be left over from the start
    // state.
    const auto setAll = [this](bool on) {
        for (const char *name : ModeBoxes)
            w<QWidget>(name)->setEnabled(on);
    };

    openLinkState();

    // The operator's click (or, for a mode no button has, a direct call as read-all makes it),
    // from every box enabled and from every box disabled.
    for (bool from : {true, false}) {
        setAll(from);
        // button() returns null for an id with no button, which sends mode 7 down the invoke
        // branch.
        if (QAbstractButton *button = m_probe->grp_set_vrk()->button(mode))
            button->click();
        else
            invoke("checked_set_vrk_clicked", mode);
        QCOMPARE(modeBoxes(), boxes);
    }

    // The link-open switch applies the same table to the checked mode.
    for (bool from : {true, false}) {
        setAll(from);
        if (QAbstractButton *button = m_probe->grp_set_vrk()->button(mode))
            button->setChecked(true);
        else if (QAbstractButton *checked = m_probe->grp_set_vrk()->checkedButton()) {
            m_probe->grp_set_vrk()->setExclusive(false);
            checked->setChecked(false);
            m_probe->grp_set_vrk()->setExclusive(true);
        }
        openLinkState();
        QCOMPARE(modeBoxes(), boxes);
    }
}

void TestFormRules::deviceBaudExcludesAddress_data()
{
    // The rows name baud radio ids 0 to 3 as 1200, 2400, 4800 and 9600, and own holds the same
    // codes.
    QTest::addColumn<QString>("link");   // the link's baud rate in cmb_baud
    QTest::addColumn<int>("own");        // the device's own 0081 as read; -1: nothing read
    QTest::addColumn<QList<int>>("ids"); // device baud radios clicked in order
    QTest::addColumn<bool>("address");   // gr_set_id_rs_485 enabled
    QTest::addColumn<int>("changed");    // bouderate_changed

    // 2400 differs from the device's own 9600, so bouderate_changed turns 1 and the address group
    // is disabled.
    QTest::newRow("9600, device 2400") << "9600" << 3 << QList<int>{1} << false << 1;
    // Clicking back to the device's own rate clears the change and gives the address back.
    QTest::newRow("9600, device 2400 then 9600") << "9600" << 3 << QList<int>{1, 3} << true << 0;
    QTest::newRow("9600, device 9600") << "9600" << 3 << QList<int>{3} << true << 0;
    QTest::newRow("1200, device 1200") << "1200" << 0 << QList<int>{0} << true << 0;
    QTest::newRow("4800, device 4800 then 1200") << "4800" << 2 << QList<int>{2, 0} << false << 1;
    // The device holds a code that no radio has.
    QTest::newRow("115200, device 9600") << "115200" << 4 << QList<int>{3} << false << 1;
    // The device's own rate is no change, even where the link runs at another.
    QTest::newRow("9600, the device's own 1200 clicked again") << "9600" << 0 << QList<int>{0} << true << 0;
    QTest::newRow("9600, the device's own 1200 after 2400") << "9600" << 0 << QList<int>{1, 0} << true << 0;
    // With no rate read, no click counts as a change, whatever the link's rate is.
    QTest::newRow("9600, nothing read, device 2400") << "9600" << -1 << QList<int>{1} << true << 0;
}

void TestFormRules::deviceBaudExcludesAddress()
{
    QFETCH(QString, link);
    QFETCH(int, own);
    QFETCH(QList<int>, ids);
    QFETCH(bool, address);
    QFETCH(int, changed);

    // setCurrentText on a non-editable combo box does nothing when no item has that text, so the
    // next QCOMPARE proves the link rate was really set.
    w<QComboBox>("cmb_baud")->setCurrentText(link);
    QCOMPARE(w<QComboBox>("cmb_baud")->currentText(), link);
    openLinkState();
    // The device's own rate is written after the form is opened and before any click, so each
    // click is judged against it.
    if (own >= 0)
        m_probe->deviceNetwork().setBaudRate(own);
    // Before any click the address group is usable, so a disabled result below comes only from the
    // clicks.
    QVERIFY(enabled("gr_set_id_rs_485"));
    for (int id : ids)
        m_probe->grp_bouderate()->button(id)->click();

    QCOMPARE(enabled("gr_set_id_rs_485"), address);
    QCOMPARE(m_probe->bouderate_changed(), changed);
    // Only the address group is disabled. The baud radios stay usable so the operator can click
    // back.
    QVERIFY(enabled("group_box_bauderate")); // the baud radios stay usable
}

void TestFormRules::deviceAddressExcludesBaud_data()
{
    QTest::addColumn<int>("link");        // spin_address_device value
    QTest::addColumn<int>("own");         // the device's own 0080 as read; -1: nothing read
    QTest::addColumn<QList<int>>("ids");  // spin_set_id_ustr values set in order
    QTest::addColumn<bool>("drag");       // set through a drag of slider_set_id_ustr
    QTest::addColumn<bool>("baud");       // group_box_bauderate enabled
    QTest::addColumn<int>("changed");     // id_ustr_changed

    // spin_address_device shows "1" at its value 0: that is the link's address.
    QTest::newRow("\"1\", device 5") << 0 << 1 << QList<int>{5} << false << false << 1;
    QTest::newRow("\"1\", device 5 then 1") << 0 << 1 << QList<int>{5, 1} << false << true << 0;
    QTest::newRow("1, device 5 then 1") << 1 << 1 << QList<int>{5, 1} << false << true << 0;
    // Passing through 3 and ending on the device's own 10 leaves no change behind.
    QTest::newRow("10, device 10") << 10 << 10 << QList<int>{3, 10} << false << true << 0;
    QTest::newRow("10, device 1") << 10 << 10 << QList<int>{3, 1} << false << false << 1;
    // A device address of 127 lies outside the link box's values used here and differs from the
    // device's own 99.
    QTest::newRow("99, device 127") << 99 << 99 << QList<int>{127} << false << false << 1;
    // The same rule holds when the value arrives through the slider instead of the box.
    QTest::newRow("\"1\", dragged to 12") << 0 << 1 << QList<int>{12} << true << false << 1;
    QTest::newRow("12, dragged to 12") << 12 << 12 << QList<int>{12} << true << true << 0;
    // The device's own address is no change, even where the link's is another.
    QTest::newRow("1, the device's own 5 typed back") << 1 << 5 << QList<int>{9, 5} << false << true << 0;
    // With no address read, a differing address counts as no change.
    QTest::newRow("1, nothing read, device 5") << 1 << -1 << QList<int>{5} << false << true << 0;
}

void TestFormRules::deviceAddressExcludesBaud()
{
    QFETCH(int, link);
    QFETCH(int, own);
    QFETCH(QList<int>, ids);
    QFETCH(bool, drag);
    QFETCH(bool, baud);
    QFETCH(int, changed);

    // The link's address is set before the form opens, and the device's own after it, in the same
    // order as the baud test.
    w<QSpinBox>("spin_address_device")->setValue(link);
    openLinkState();
    if (own >= 0)
        m_probe->deviceNetwork().setAddress(own);
    QDoubleSpinBox *id = spin("spin_set_id_ustr");
    QSlider *idSlider = slider("slider_set_id_ustr");
    for (int value : ids) {
        // Press, move and release in this order mimic an operator drag, so the value arrives
        // through the slider rather than the box's setValue.
        if (drag) {
            idSlider->setSliderDown(true);
            idSlider->setSliderPosition(value);
            idSlider->setSliderDown(false);
        } else {
            id->setValue(value);
        }
    }

    // Both ways must leave box and slider showing the same final value.
    QCOMPARE(id->value(), double(ids.last()));
    QCOMPARE(idSlider->value(), ids.last());
    QCOMPARE(enabled("group_box_bauderate"), baud);
    QCOMPARE(m_probe->id_ustr_changed(), changed);
    // Only the baud group is disabled; the address box stays usable so the operator can undo.
    QVERIFY(enabled("gr_set_id_rs_485")); // the address stays usable
}

void TestFormRules::networkJudgedAgainstTheLinkAsItIs_data()
{
    // The device's own address 1 and rate code 3 are set inside the test. The columns give the
    // link's state at each step and the later link changes.
    QTest::addColumn<int>("linkAddress");  // spin_address_device when the device's is set
    QTest::addColumn<QString>("linkBaud"); // cmb_baud when the device's is clicked
    QTest::addColumn<int>("deviceAddress"); // spin_set_id_ustr
    QTest::addColumn<int>("deviceBaud");    // grp_bouderate id clicked, -1 none
    QTest::addColumn<QList<int>>("laterAddresses"); // spin_address_device afterwards, in order
    QTest::addColumn<QStringList>("laterBauds");    // cmb_baud afterwards, in order
    QTest::addColumn<int>("addressChanged"); // id_ustr_changed at the end
    QTest::addColumn<int>("baudChanged");    // bouderate_changed at the end

    // These rows expect a device value to count as changed only when it differs from both the
    // device's own value and the link's current one. Address 5 first equals the link's 5. Once the
    // link moves to 1, address 5 differs from both.
    QTest::newRow("device address as the link's, then the link moved away")
        << 5 << "9600" << 5 << -1 << QList<int>{1} << QStringList{} << 1 << 0;
    QTest::newRow("device address apart, then the link moved to it")
        << 1 << "9600" << 5 << -1 << QList<int>{5} << QStringList{} << 0 << 0;
    // The device address equals its own 1, so moving the link never makes it a change.
    QTest::newRow("link moved away and back")
        << 1 << "9600" << 1 << -1 << QList<int>{7, 1} << QStringList{} << 0 << 0;
    // The 2400 click first equals the link's 2400. Moving the link to 9600 makes it differ from
    // both, so bouderate_changed becomes 1.
    QTest::newRow("device baud as the link's, then the link moved away")
        << 1 << "2400" << 1 << 1 << QList<int>{} << QStringList{"9600"} << 0 << 1;
    QTest::newRow("device baud apart, then the link moved to it")
        << 1 << "9600" << 1 << 1 << QList<int>{} << QStringList{"2400"} << 0 << 0;
    // Without a device rate click, moving the link rate alone changes nothing.
    QTest::newRow("link baud moved, no device rate chosen")
        << 1 << "9600" << 1 << -1 << QList<int>{} << QStringList{"1200"} << 0 << 0;
}

// The device's address and rate on the form are judged against the link's address and rate as
// they stand, also when it is the link's that changed. The device was read at address 1 and
// 9600, and holds those.
void TestFormRules::networkJudgedAgainstTheLinkAsItIs()
{
    QFETCH(int, linkAddress);
    QFETCH(QString, linkBaud);
    QFETCH(int, deviceAddress);
    QFETCH(int, deviceBaud);
    QFETCH(QList<int>, laterAddresses);
    QFETCH(QStringList, laterBauds);
    QFETCH(int, addressChanged);
    QFETCH(int, baudChanged);

    auto *addressBox = w<QSpinBox>("spin_address_device");
    auto *baudBox = w<QComboBox>("cmb_baud");
    // The link's address and rate are set before the form opens; the device's own values, set just
    // after, are what each value is also judged against.
    addressBox->setValue(linkAddress);
    baudBox->setCurrentText(linkBaud);
    openLinkState();
    m_probe->deviceNetwork().setAddress(1);
    m_probe->deviceNetwork().setBaudRate(3);
    spin("spin_set_id_ustr")->setValue(deviceAddress);
    if (deviceBaud >= 0)
        m_probe->grp_bouderate()->button(deviceBaud)->click();
    // These are changes to the link only. The device's values on the form are not touched again,
    // so the link alone must move the flags.
    for (int address : laterAddresses)
        addressBox->setValue(address);
    for (const QString &baud : laterBauds)
        baudBox->setCurrentText(baud);

    QCOMPARE(m_probe->id_ustr_changed(), addressChanged);
    QCOMPARE(m_probe->bouderate_changed(), baudChanged);
    // Each change flag disables the other group, so the enables follow from the two counts.
    QCOMPARE(enabled("group_box_bauderate"), addressChanged == 0);
    QCOMPARE(enabled("gr_set_id_rs_485"), baudChanged == 0);
}

void TestFormRules::setters_data()
{
    // Each row calls one check-by-id setter directly and then reads which radio is checked across
    // the whole form and which widgets are self-enabled.
    QTest::addColumn<QString>("setter");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("checked"); // empty: nothing checked
    QTest::addColumn<QStringList>("on");  // enabled by themselves afterwards
    QTest::addColumn<QStringList>("off"); // disabled by themselves afterwards

    const QStringList input1{"gr_box_vhod1_min", "gr_box_vhod1_max", "chk_invers"};
    const QStringList input2{"gr_box_vhod2_min", "gr_box_vhod2_max", "chk_invers_vhod2"};
    // The setter for input 1 applies the enables of type 0 without running its handler, so the
    // level ranges stay as built.
    QTest::newRow("vhod_1 0") << "set_checked_rdb_vhod_1" << 0 << "rd_vhod_0" << QStringList()
                              << input1;
    QTest::newRow("vhod_1 3") << "set_checked_rdb_vhod_1" << 3 << "rd_vhod_3" << input1
                              << QStringList();
    QTest::newRow("vhod_1 4") << "set_checked_rdb_vhod_1" << 4 << "rd_vhod_4" << input1
                              << QStringList();
    QTest::newRow("vhod_1 5") << "set_checked_rdb_vhod_1" << 5 << "rd_vhod_5" << QStringList()
                              << input1;
    // Id 7 checks nothing, yet the input-1 boxes end enabled as for types 3 and 4.
    QTest::newRow("vhod_1 7") << "set_checked_rdb_vhod_1" << 7 << "" << input1 << QStringList();
    // Id 0 of input 2 is rd_vhod2_1. group_vhod_2 ends enabled, but the role's level boxes are
    // off.
    QTest::newRow("vhod_2 0") << "set_checked_rdb_vhod_2" << 0 << "rd_vhod2_1"
                              << QStringList{"group_vhod_2"} << input2;
    QTest::newRow("vhod_2 1") << "set_checked_rdb_vhod_2" << 1 << "rd_vhod2_2"
                              << (QStringList{"group_vhod_2"} + input2) << QStringList();
    QTest::newRow("vhod_2 2") << "set_checked_rdb_vhod_2" << 2 << "rd_vhod2_3"
                              << (QStringList{"group_vhod_2"} + input2) << QStringList();
    // Id 3 has no input-2 button: nothing is checked and the role boxes are disabled.
    QTest::newRow("vhod_2 3") << "set_checked_rdb_vhod_2" << 3 << ""
                              << QStringList{"group_vhod_2"} << input2;
    // Mode id 3 is rd_set_vrk_4 and leaves every mode box but the first disabled.
    QTest::newRow("set_vrk 3") << "set_checked_rdb_set_vrk" << 3 << "rd_set_vrk_4"
                               << QStringList() << QStringList(std::begin(ModeBoxes) + 1, std::end(ModeBoxes));
    // An unknown mode id checks nothing and changes no box the row names.
    QTest::newRow("set_vrk 5") << "set_checked_rdb_set_vrk" << 5 << "" << QStringList()
                               << QStringList();
    QTest::newRow("set_vrk_lin 2") << "set_checked_rdb_set_vrk_lin" << 2 << "rd_set_vrk_lin_3"
                                   << QStringList() << QStringList();
    QTest::newRow("rele 1") << "set_checked_rdb_rele" << 1 << "rd_set_rele_2" << QStringList()
                            << QStringList();
    QTest::newRow("rele 4") << "set_checked_rdb_rele" << 4 << "" << QStringList()
                            << QStringList();
    // A device rate set by id enables the baud group and disables the address group, as a changed
    // rate does.
    QTest::newRow("bouderate 3") << "set_checked_rdb_bouderate" << 3 << "rd_set_bauderate_4"
                                 << QStringList{"group_box_bauderate"}
                                 << QStringList{"gr_set_id_rs_485"};
}

void TestFormRules::setters()
{
    QFETCH(QString, setter);
    QFETCH(int, id);
    QFETCH(QString, checked);
    QFETCH(QStringList, on);
    QFETCH(QStringList, off);

    // The form as it is built: nothing checked, the level boxes with their form ranges.
    QList<QSignalSpy *> spies;
    for (QButtonGroup *group : {m_probe->grp_vhod1(), m_probe->grp_vhod2(), m_probe->grp_set_vrk(),
                                m_probe->grp_set_vrk_lin(), m_probe->grp_rele(),
                                m_probe->grp_bouderate()})
        spies << new QSignalSpy(group, &QButtonGroup::idClicked);

    // invokeMethod takes the slot name as const char*. The temporary QByteArray lives until the
    // end of the full expression, which covers the call.
    invoke(setter.toLatin1().constData(), id);

    // Every radio button in the window is scanned, not just the setter's group, so a stray check
    // anywhere fails the row. As built, none is checked.
    QString found;
    for (QRadioButton *button : m_window->findChildren<QRadioButton *>()) {
        if (button->isChecked()) {
            QVERIFY2(found.isEmpty(), "more than one button checked");
            found = button->objectName();
        }
    }
    QCOMPARE(found, checked);
    for (const QString &name : on)
        QVERIFY2(enabled(name.toLatin1().constData()), qPrintable(name));
    for (const QString &name : off)
        QVERIFY2(!enabled(name.toLatin1().constData()), qPrintable(name));

    // A setter does not click: no handler ran, so nothing it would have set has changed.
    for (QSignalSpy *spy : spies)
        QCOMPARE(spy->count(), 0);
    qDeleteAll(spies);
    // These are the built values that a handler would change: a type click would set range_vhod1
    // and the level box tops, as inputOneLevels shows.
    QCOMPARE(spin("spin_vhod1_min")->maximum(), 100.0);
    QCOMPARE(spin("spin_vhod2_max")->maximum(), 100.0);
    QCOMPARE(m_probe->range_vhod1(), 0.0);
    QCOMPARE(m_probe->bouderate_changed(), 0);
}

void TestFormRules::unhandledGroupsRunNothing_data()
{
    QTest::addColumn<QString>("button");
    // Linearisation and relay buttons have no handler that touches the mode boxes.
    QTest::newRow("linearisation 1") << "rd_set_vrk_lin_2";
    QTest::newRow("linearisation 2") << "rd_set_vrk_lin_3";
    QTest::newRow("relay 1") << "rd_set_rele_2";
    QTest::newRow("relay 2") << "rd_set_rele_3";
}

void TestFormRules::unhandledGroupsRunNothing()
{
    QFETCH(QString, button);
    openLinkState();
    // The linearisation group is enabled explicitly because click() does nothing on a disabled
    // button. The isEnabled check below proves the radio is usable.
    w<QGroupBox>("group_set_vrk_lin")->setEnabled(true);
    const QList<bool> before = [this] {
        QList<bool> states;
        for (const char *name : ModeBoxes)
            states << enabled(name);
        return states;
    }();
    auto *radio = w<QRadioButton>(button.toLatin1().constData());
    QVERIFY(radio->isEnabled());
    // The click both checks the radio and emits idClicked, so a handler tied to these groups would
    // run here.
    radio->click();
    QVERIFY(radio->isChecked());
    QList<bool> after;
    for (const char *name : ModeBoxes)
        after << enabled(name);
    // The mode boxes must read exactly as before the click.
    QCOMPARE(after, before);
}

void TestFormRules::defaults_data()
{
    // The clean row presses the button on the form as built, without opening the link. The dirty
    // row first works the form over.
    QTest::addColumn<bool>("dirty");
    QTest::newRow("from the form as built") << false;
    QTest::newRow("from a worked-on form") << true;
}

void TestFormRules::defaults()
{
    QFETCH(bool, dirty);

    QList<bool> modeBoxesBefore;
    if (dirty) {
        openLinkState();
        // Type 2 and roles 1 then 0 leave the input groups, level boxes and output limits in
        // non-default states for the button to reset.
        clickType(2);
        clickRole(1);
        clickRole(0);
        m_probe->grp_set_vrk()->button(2)->click(); // burst: kommut and periody on
        m_probe->grp_rele()->button(2)->click();
        // Enabled so the linearisation click takes effect, as in unhandledGroupsRunNothing.
        w<QGroupBox>("group_set_vrk_lin")->setEnabled(true);
        m_probe->grp_set_vrk_lin()->button(1)->click();
        // Baud id 2 checks rd_set_bauderate_3, which the defaults must leave checked.
        m_probe->grp_bouderate()->button(2)->click();
        w<QCheckBox>("chk_invers")->setChecked(true);
        spin("spin_parametr_out_max")->setValue(80.0);
        spin("spin_parametr_out_min")->setValue(15.0);
        spin("spin_set_vrk_nar")->setValue(12.5);
        spin("spin_set_vrk_spad")->setValue(3.0);
        // A burst period of 100 makes the defaults' drop to 25 a real change, which shows on the
        // ramp slider's bound below.
        spin("spin_set_vrk_periody")->setValue(100);
        spin("spin_set_vrk_razgon")->setValue(40);
        spin("spin_set_vrk_perehod")->setValue(50);
        spin("spin_set_vrk_kommut")->setValue(45);
        spin("spin_set_id_ustr")->setValue(7);
        // Written directly through the probe so that only the button can bring them back to 0.
        m_probe->vivod_min() = 150;
        m_probe->vivod_max() = 800;
    }
    // The mode boxes' state is taken just before the press, so it covers the burst mode's changes
    // in the dirty row.
    for (const char *name : ModeBoxes)
        modeBoxesBefore << enabled(name);

    auto *button = w<QPushButton>("btn_default_set");
    // The button must be usable even on the form as built, where the link was never opened.
    QVERIFY(button->isEnabled());
    button->click();

    // Checked radio buttons.
    QCOMPARE(m_probe->grp_vhod1()->checkedButton()->objectName(), QString("rd_vhod_0"));
    QCOMPARE(m_probe->grp_vhod2()->checkedButton()->objectName(), QString("rd_vhod2_1"));
    QCOMPARE(m_probe->grp_rele()->checkedButton()->objectName(), QString("rd_set_rele_1"));
    QCOMPARE(m_probe->grp_set_vrk()->checkedButton()->objectName(), QString("rd_set_vrk_1"));
    QCOMPARE(m_probe->grp_set_vrk_lin()->checkedButton()->objectName(),
             QString("rd_set_vrk_lin_1"));

    // Input 1 off, input 2 not used.
    QVERIFY(!enabled("group_vhod_2"));
    QVERIFY(!enabled("gr_box_vhod1_min"));
    QVERIFY(!enabled("gr_box_vhod1_max"));
    QVERIFY(!enabled("chk_invers"));
    QVERIFY(!enabled("gr_box_vhod2_min"));
    QVERIFY(!enabled("gr_box_vhod2_max"));
    QVERIFY(!enabled("chk_invers_vhod2"));
    QVERIFY(!enabled("gr_box_485"));
    QVERIFY(!enabled("chek_real_time_vrk"));
    // The defaults leave the level boxes as type 0 does: blocked, with a top of 0.
    for (const char *name : LevelBoxes) {
        QVERIFY2(spin(name)->signalsBlocked(), name);
        QCOMPARE(spin(name)->maximum(), 0.0);
    }
    QCOMPARE(spin("spin_vhod1_min")->value(), 0.0);
    QCOMPARE(slider("slider_rs_485")->maximum(), 0);
    QCOMPARE(spin("spin_rs_485")->maximum(), 0.0);
    QCOMPARE(m_probe->vhod2_used(), 0);
    QCOMPARE(m_probe->vivod_min(), 0);
    QCOMPARE(m_probe->vivod_max(), 0);

    // Output limits: 0 to 100 % both, the maximum at 100 %, the minimum keeps its value.
    QVERIFY(enabled("gr_box_parametr_out_min"));
    QVERIFY(enabled("gr_box_parametr_out_max"));
    QCOMPARE(spin("spin_parametr_out_min")->minimum(), 0.0);
    QCOMPARE(spin("spin_parametr_out_min")->maximum(), 100.0);
    // The minimum keeps whatever it had: 15 after the dirty work, 0 as built.
    QCOMPARE(spin("spin_parametr_out_min")->value(), dirty ? 15.0 : 0.0);
    QCOMPARE(spin("spin_parametr_out_max")->minimum(), 0.0);
    QCOMPARE(spin("spin_parametr_out_max")->maximum(), 100.0);
    QCOMPARE(spin("spin_parametr_out_max")->value(), 100.0);
    // The output maximum's slider works in tenths: 100 % gives 1000, and the minimum's slider tops
    // out at 1000 too.
    QCOMPARE(slider("slider_parametr_out_max")->value(), 1000);
    QCOMPARE(slider("slider_parametr_out_min")->maximum(), 1000);

    // Timings, each box with its range and value, and its slider following it.
    struct Timing
    {
        const char *box;
        const char *slider;
        double bottom, top, value;
        int sliderValue;
    };
    // Unlike the level sliders, these follow their boxes one to one: a period of 25 gives a slider
    // at 25, and a commutation of 20 gives 20.
    const Timing timings[] = {
        {"spin_set_vrk_nar", "slider_set_vrk_nar", 0, 30, 0, 0},
        {"spin_set_vrk_spad", "slider_set_vrk_spad", 0, 30, 0, 0},
        {"spin_set_vrk_periody", "slider_set_vrk_periody", 25, 999, 25, 25},
        {"spin_set_vrk_razgon", "slider_set_vrk_razgon", 0, 12, 0, 0},
        {"spin_set_vrk_perehod", "slider_set_vrk_perhod", 1, 999, 1, 1},
        {"spin_set_vrk_kommut", "slider_set_vrk_kommut", 0, 90, 20, 20},
    };
    for (const Timing &t : timings) {
        QCOMPARE(spin(t.box)->minimum(), t.bottom);
        QCOMPARE(spin(t.box)->maximum(), t.top);
        QCOMPARE(spin(t.box)->value(), t.value);
        QCOMPARE(slider(t.slider)->value(), t.sliderValue);
    }
    // A burst period that changes to 25 bounds the ramp slider at half of it, in tenths; one
    // that already was 25 leaves the slider its range.
    QCOMPARE(slider("slider_set_vrk_razgon")->maximum(), dirty ? 125 : 100);

    // What the defaults leave alone.
    QList<bool> modeBoxesAfter;
    for (const char *name : ModeBoxes)
        modeBoxesAfter << enabled(name);
    QCOMPARE(modeBoxesAfter, modeBoxesBefore);
    // The device address keeps 7 in the dirty row and 1 as built, so the defaults do not touch the
    // network settings.
    QCOMPARE(spin("spin_set_id_ustr")->value(), dirty ? 7.0 : 1.0);
    QAbstractButton *baud = m_probe->grp_bouderate()->checkedButton();
    QCOMPARE(baud ? baud->objectName() : QString(),
             dirty ? QString("rd_set_bauderate_3") : QString());
    // The input-1 invert box keeps its check, while the input-2 one was never checked.
    QCOMPARE(w<QCheckBox>("chk_invers")->isChecked(), dirty);
    QVERIFY(!w<QCheckBox>("chk_invers_vhod2")->isChecked());
}

// QTEST_MAIN creates the application object and runs the private slots in declaration order, each
// data row between init and cleanup.
QTEST_MAIN(TestFormRules)
#include "tst_formrules.moc"
