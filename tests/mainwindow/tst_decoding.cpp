// Decoding of the device's registers onto the form, through read-all against the stand-in.
#include "connectedwindow.h"
#include "devicefacts.h"
#include "mainwindowprobe.h"

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QSlider>
#include <QtTest>

using Registers = QMap<quint16, quint16>;
using Expectations = ConnectedWindow::Expectations;

// The alias lets the macro take a map type whose name contains a comma. Declaring both types lets
// QTest::addColumn and QFETCH carry them in the data rows.
Q_DECLARE_METATYPE(Registers)
Q_DECLARE_METATYPE(Expectations)

namespace {

// Renders a value for a failure message. Doubles go through 'g' with ten significant digits, so
// two values that differ far past a box's decimals, such as 1.7 and 1.7000000001, still print
// differently.
QString describe(const QVariant &v)
{
    return v.type() == QVariant::Double ? QString::number(v.toDouble(), 'g', 10) : v.toString();
}

// Everything a read-all puts onto the form: values, checks, texts, and the bounds of the
// controls whose bounds the read gives.
QMap<QString, QVariant> formSnapshot(ConnectedWindow &bench, const QStringList &boundedControls)
{
    // Keys are "objectName.suffix". QMap::insert replaces an existing key, so two widgets with the
    // same name under the area leave one entry, the last one found.
    QMap<QString, QVariant> snapshot;
    // Only controls under group_glav are collected, and findChildren searches them recursively.
    QWidget *area = bench.widget(QStringLiteral("group_glav"));
    for (auto *box : area->findChildren<QDoubleSpinBox *>())
        snapshot.insert(box->objectName() + QStringLiteral(".value"), box->value());
    for (auto *slider : area->findChildren<QSlider *>())
        snapshot.insert(slider->objectName() + QStringLiteral(".value"), slider->value());
    // Only checkable buttons have a state worth comparing, so plain push buttons are left out.
    for (auto *button : area->findChildren<QAbstractButton *>()) {
        if (button->isCheckable())
            snapshot.insert(button->objectName() + QStringLiteral(".checked"), button->isChecked());
    }
    for (auto *label : area->findChildren<QLabel *>())
        snapshot.insert(label->objectName() + QStringLiteral(".text"), label->text());
    // Bounds are read through the generic property system, so double spin boxes and int sliders
    // share one loop and keep their own value types.
    for (const QString &name : boundedControls) {
        QWidget *widget = bench.widget(name);
        snapshot.insert(name + QStringLiteral(".minimum"), widget->property("minimum"));
        snapshot.insert(name + QStringLiteral(".maximum"), widget->property("maximum"));
    }
    return snapshot;
}

} // namespace

// Drives the main window through a connected bench. Each test slot loads register values into the
// bench's device, runs a read-all, and compares widget properties, or window members read through
// MainWindowProbe, with what its row expects. Every slot but initTestCase builds its own
// ConnectedWindow, so no row sees the form state another left behind.
class TestDecoding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void registerOntoForm_data();
    void registerOntoForm();
    void stateFromTheDevice_data();
    void stateFromTheDevice();
    void readAfterReconnectShowsWhatReadAfterStartShows_data();
    void readAfterReconnectShowsWhatReadAfterStartShows();
    void levelBoxesCoupleAfterReconnect();
    void vhod2LevelsNotReadWithoutRole_data();
    void vhod2LevelsNotReadWithoutRole();
    void indexOutsideTheReadChangesNothing_data();
    void indexOutsideTheReadChangesNothing();
    void traceLines();
};

void TestDecoding::initTestCase()
{
    // Registers the compiled resource bundle so that the :/images paths the lamp rows compare
    // against resolve in this test binary.
    Q_INIT_RESOURCE(resources);
    // Silences debug output for the whole run. traceLines turns default.debug on only while it
    // collects, and its DebugLines puts these same rules back afterwards.
    QLoggingCategory::setFilterRules(QStringLiteral("vrk.exchange.debug=false\ndefault.debug=false"));
}

void TestDecoding::registerOntoForm_data()
{
    QTest::addColumn<Registers>("registers"); // over the stand-in's defaults
    // Each expectation pairs a key with a value. The key names a widget and one of its properties,
    // joined by a dot as in rd_vhod_0.checked, and the value is what that property must hold after
    // the read.
    QTest::addColumn<Expectations>("expected");

    // With register 0010 at 0, the other registers in the row are ignored. 0011, 0012 and 0060
    // hold 300, 100 and 500, yet the ADC text stays empty and both boxes stay at 0.0.
    QTest::newRow("input 1 off: its registers neither decoded, setpoint not decoded")
        << Registers{{0x0010, 0}, {0x0011, 300}, {0x0012, 100}, {0x0060, 500}}
        << Expectations{{"rd_vhod_0.checked", true},
                        {"gr_box_vhod1_min.enabled", false},
                        {"gr_box_vhod1_max.enabled", false},
                        {"chk_invers.enabled", false},
                        {"gr_box_485.enabled", false},
                        {"chek_mosh_rs_485.enabled", false},
                        {"chek_real_time_vrk.enabled", false},
                        {"line_tek_zn_acp_vhod1.text", QString()},
                        {"spin_vhod1_min.value", 0.0},
                        {"spin_rs_485.value", 0.0}};

    // The setpoint is shown in tenths on the box and raw on the slider, so 375 gives 37.5 and 375.
    // For input 1, the rd_vhod_N button checked is the one numbered by the register value, 5 here.
    QTest::newRow("input 1 under RS-485: setpoint 375")
        << Registers{{0x0010, 5}, {0x0060, 375}, {0x0062, 0}, {0x0063, 1000}}
        << Expectations{{"rd_vhod_5.checked", true},
                        {"gr_box_485.enabled", true},
                        {"chek_mosh_rs_485.enabled", true},
                        {"chek_real_time_vrk.enabled", false},
                        {"spin_rs_485.value", 37.5},
                        {"slider_rs_485.value", 375}};

    // Reading 0062 raises the lower bound of the maximum box before 0063 is read: the box's value
    // from before the read must not narrow the setpoint on the way.
    QTest::newRow("RS-485 setpoint between output limits 10 and 90")
        << Registers{{0x0010, 5}, {0x0060, 375}, {0x0062, 100}, {0x0063, 900}}
        << Expectations{{"spin_rs_485.value", 37.5},
                        {"slider_rs_485.value", 375},
                        {"spin_rs_485.minimum", 10.0},
                        {"spin_rs_485.maximum", 90.0},
                        {"slider_rs_485.minimum", 100},
                        {"slider_rs_485.maximum", 900},
                        {"spin_parametr_out_min.value", 10.0},
                        {"spin_parametr_out_max.value", 90.0},
                        {"slider_parametr_out_max.value", 900}};

    // A minimum above the maximum, as another tool may leave them: each register shows what its
    // row gives, the maximum held at the minimum just read.
    QTest::newRow("output minimum 500 above the maximum 300")
        << Registers{{0x0010, 1}, {0x0020, 0}, {0x0062, 500}, {0x0063, 300}}
        << Expectations{{"spin_parametr_out_min.value", 30.0},
                        {"slider_parametr_out_min.value", 300},
                        {"spin_parametr_out_max.value", 50.0},
                        {"slider_parametr_out_max.value", 500}};

    // An input-1 type that sets no unit at the first read after start: the read's gap between
    // the levels is the one for a unit other than volts.
    QTest::newRow("unknown input type at the first read: margin 2.0")
        << Registers{{0x0010, 7}, {0x0012, 0}, {0x0013, 0}}
        << Expectations{{"slider_vhod1_max.maximum", 20}};

    // Levels scale the count against 511 for the full range: 102 × 20 / 511 ≈ 3.99 shows as 4.0,
    // and 511 gives 20.0. A 2.0 mA gap keeps the maximum box at or above 6.0 (4 + 2) and the
    // minimum box at or below 18.0 (20 − 2). Each slider holds ten steps per unit.
    QTest::newRow("4-20 mA, levels 102 and 511")
        << Registers{{0x0010, 3}, {0x0012, 102}, {0x0013, 511}}
        << Expectations{{"rd_vhod_3.checked", true},
                        {"spin_vhod1_min.value", 4.0},
                        {"slider_vhod1_min.value", 40},
                        {"spin_vhod1_max.minimum", 6.0},
                        {"spin_vhod1_max.maximum", 20.0},
                        {"slider_vhod1_max.minimum", 60},
                        {"slider_vhod1_max.maximum", 200},
                        {"spin_vhod1_max.value", 20.0},
                        {"slider_vhod1_max.value", 200},
                        {"spin_vhod1_min.minimum", 0.0},
                        {"spin_vhod1_min.maximum", 18.0},
                        {"slider_vhod1_min.maximum", 180},
                        {"lbl_min_vhod1.text", QStringLiteral("мА")},
                        {"lbl_max_vhod1.text", QStringLiteral("мА")}};

    // In volts the gap is 0.5. The minimum 255 × 5 / 511 ≈ 2.495 shows as 2.5, so the maximum box
    // cannot go below 3.0 and its slider cannot go below 30.
    QTest::newRow("0-5 V, minimum 255")
        << Registers{{0x0010, 1}, {0x0012, 255}, {0x0013, 511}}
        << Expectations{{"spin_vhod1_min.value", 2.5},
                        {"spin_vhod1_max.minimum", 3.0},
                        {"slider_vhod1_max.minimum", 30},
                        {"slider_vhod1_min.value", 25},
                        {"spin_vhod1_max.value", 5.0},
                        {"lbl_min_vhod1.text", QStringLiteral("В")}};

    // A maximum closer to zero than the margin leaves the minimum box no room above zero; it
    // must not be pushed below zero (a negative level has no register value).
    QTest::newRow("0-5 V, maximum below the margin")
        << Registers{{0x0010, 1}, {0x0012, 0}, {0x0013, 20}}
        << Expectations{{"spin_vhod1_min.value", 0.0},
                        {"spin_vhod1_min.minimum", 0.0},
                        {"spin_vhod1_min.maximum", 0.0},
                        {"slider_vhod1_min.value", 0},
                        {"slider_vhod1_min.minimum", 0},
                        {"slider_vhod1_min.maximum", 0}};
    // The maximum 25 × 20 / 511 ≈ 0.98 mA is under the 2.0 gap, so the minimum box is capped at
    // 0.0 rather than at a negative bound.
    QTest::newRow("4-20 mA, maximum below the margin")
        << Registers{{0x0010, 3}, {0x0012, 0}, {0x0013, 25}}
        << Expectations{{"spin_vhod1_min.value", 0.0},
                        {"spin_vhod1_min.maximum", 0.0},
                        {"slider_vhod1_min.value", 0},
                        {"slider_vhod1_min.maximum", 0}};
    // The same case on input 2, whose role comes from 0020 = 1 and whose scale is 5 V: 20 × 5 /
    // 511 ≈ 0.2 V, which is under the 0.5 V gap.
    QTest::newRow("input 2, maximum below the margin")
        << Registers{{0x0010, 1}, {0x0020, 1}, {0x0022, 0}, {0x0023, 20}}
        << Expectations{{"spin_vhod2_min.value", 0.0},
                        {"spin_vhod2_min.minimum", 0.0},
                        {"spin_vhod2_min.maximum", 0.0},
                        {"slider_vhod2_min.value", 0},
                        {"slider_vhod2_min.maximum", 0}};

    // At 0-10 V the full count 511 reads as "10.0". The raw count shows in its own text field, and
    // the unit label is set to volts.
    QTest::newRow("0-10 V, ADC 511")
        << Registers{{0x0010, 2}, {0x0011, 511}}
        << Expectations{{"line_tek_zn_acp_vhod1.text", QStringLiteral("511")},
                        {"lcd_tek.text", QStringLiteral("10.0")},
                        {"lbl_lcd_vhod1.text", QStringLiteral("В")}};

    // With 0020 at 0, input 2 has no role. Its 0021 count of 300 is not shown, and the displays
    // hold "0.0" and "0". The output limits 100 and 900 are read instead and show as 10.0 and
    // 90.0, with their sliders in raw counts.
    QTest::newRow("input 2 without role, output limits 100 and 900")
        << Registers{{0x0010, 1}, {0x0020, 0}, {0x0021, 300}, {0x0062, 100}, {0x0063, 900}}
        << Expectations{{"rd_vhod2_1.enabled", true},
                        {"rd_vhod2_1.checked", true},
                        {"gr_box_vhod2_min.enabled", false},
                        {"gr_box_vhod2_max.enabled", false},
                        {"chk_invers_vhod2.enabled", false},
                        {"lcd_tek_vhod2.text", QStringLiteral("0.0")},
                        {"line_tek_zn_acp_vhod2.text", QStringLiteral("0")},
                        {"gr_box_parametr_out_min.enabled", true},
                        {"gr_box_parametr_out_max.enabled", true},
                        {"spin_parametr_out_min.value", 10.0},
                        {"spin_parametr_out_max.value", 90.0},
                        {"slider_parametr_out_min.value", 100},
                        {"slider_parametr_out_max.value", 900},
                        // Not under RS-485 control: the output limits do not bound the
                        // setpoint's slider, which stays at its box.
                        {"spin_rs_485.value", 0.0},
                        {"slider_rs_485.minimum", 0},
                        {"slider_rs_485.value", 0}};

    // 0020 = 2 checks rd_vhod2_3, the button numbered one above the value, and 0024 = 1 ticks the
    // inversion box. While input 2 sets the minimum, 0062 and 0063 leave the limit boxes at 0.0
    // and their groups disabled. The level bounds use the 0.5 V gap: 1.0 + 0.5 = 1.5 and 4.0 − 0.5
    // = 3.5.
    QTest::newRow("input 2 sets the minimum: output limits left alone")
        << Registers{{0x0010, 1}, {0x0020, 2}, {0x0021, 511}, {0x0022, 102}, {0x0023, 409},
                     {0x0024, 1}, {0x0062, 100}, {0x0063, 900}}
        << Expectations{{"rd_vhod2_3.checked", true},
                        {"gr_box_vhod2_min.enabled", true},
                        {"gr_box_vhod2_max.enabled", true},
                        {"chk_invers_vhod2.enabled", true},
                        {"chk_invers_vhod2.checked", true},
                        {"lcd_tek_vhod2.text", QStringLiteral("5.0")},
                        {"spin_vhod2_min.value", 1.0},
                        {"slider_vhod2_min.value", 10},
                        {"spin_vhod2_max.value", 4.0},
                        {"slider_vhod2_max.value", 40},
                        {"spin_vhod2_max.minimum", 1.5},
                        {"spin_vhod2_min.maximum", 3.5},
                        {"gr_box_parametr_out_min.enabled", false},
                        {"gr_box_parametr_out_max.enabled", false},
                        {"spin_parametr_out_min.value", 0.0},
                        {"spin_parametr_out_max.value", 0.0}};

    // Mode 3 checks rd_set_vrk_4. Of the mode groups, only soft start and burst periods are
    // enabled.
    QTest::newRow("burst with soft start")
        << Registers{{0x0030, 3}}
        << Expectations{{"rd_set_vrk_4.checked", true},
                        {"gr_box_set_vrk_razgon.enabled", true},
                        {"gr_box_set_vrk_periody.enabled", true},
                        {"group_set_vrk_lin.enabled", false},
                        {"gr_box_set_vrk_nar.enabled", false},
                        {"gr_box_set_vrk_spad.enabled", false},
                        {"gr_box_set_vrk_kommut.enabled", false},
                        {"gr_box_set_vrk_perehod.enabled", false}};

    // The ramp register is in whole units, and its slider is in tenths. The ramp cannot exceed
    // half the burst period, so 60 against a period of 100 is held at 50.0, slider 500.
    QTest::newRow("ramp held at half the burst period")
        << Registers{{0x0050, 100}, {0x0051, 60}}
        << Expectations{{"spin_set_vrk_periody.value", 100.0},
                        {"slider_set_vrk_periody.value", 100},
                        {"spin_set_vrk_razgon.maximum", 50.0},
                        {"slider_set_vrk_razgon.maximum", 500},
                        {"spin_set_vrk_razgon.value", 50.0},
                        {"slider_set_vrk_razgon.value", 500}};

    // Half of 25 is 12.5. The slider's maximum is 125 but the box's is 12.0, and the held value
    // follows the box, so the slider shows 120 rather than 125.
    QTest::newRow("ramp held below half of an odd burst period")
        << Registers{{0x0050, 25}, {0x0051, 20}}
        << Expectations{{"spin_set_vrk_razgon.maximum", 12.0},
                        {"slider_set_vrk_razgon.maximum", 125},
                        {"spin_set_vrk_razgon.value", 12.0},
                        {"slider_set_vrk_razgon.value", 120}};

    // Rise time is kept in tenths (25 → 2.5, slider 25). Fall time is in whole units (300 → 30.0,
    // slider 300).
    QTest::newRow("rise time 25 tenths")
        << Registers{{0x0041, 25}, {0x0042, 300}}
        << Expectations{{"spin_set_vrk_nar.value", 2.5},
                        {"slider_set_vrk_nar.value", 25},
                        {"spin_set_vrk_spad.value", 30.0},
                        {"slider_set_vrk_spad.value", 300}};

    // Output power is read in tenths and shown without the tenth, so 523 → "52".
    QTest::newRow("output power 523")
        << Registers{{0x0061, 523}} << Expectations{{"lcd_tek_parametr_out.text", QStringLiteral("52")}};
    // The top of the range, 1000, shows as "100".
    QTest::newRow("output power 1000")
        << Registers{{0x0061, 1000}} << Expectations{{"lcd_tek_parametr_out.text", QStringLiteral("100")}};

    // Each choice register here checks the button numbered one above its value: 1 → rd_set_rele_2
    // and rd_set_bauderate_2, 2 → rd_set_vrk_lin_3. The address 12 goes to the box and the slider
    // unchanged.
    QTest::newRow("relay, address, device baud rate, linearisation")
        << Registers{{0x0070, 1}, {0x0080, 12}, {0x0081, 1}, {0x0040, 2}}
        << Expectations{{"rd_set_rele_2.checked", true},
                        {"spin_set_id_ustr.value", 12.0},
                        {"slider_set_id_ustr.value", 12},
                        {"rd_set_bauderate_2.checked", true},
                        {"rd_set_vrk_lin_3.checked", true}};

    // An error register at 0 shows on.png. 0110 = 1 lights the input-closed lamp, and 0111 = 1
    // shows the relay lamp as ready.png.
    QTest::newRow("lamps: no error, input closed, relay on")
        << Registers{{0x0100, 0}, {0x0104, 0}, {0x0110, 1}, {0x0111, 1}}
        << Expectations{{"lbl_errors_any.pixmap", QStringLiteral("pixmap::/images/on.png")},
                        {"lbl_errors_nizkoe_napryz.pixmap", QStringLiteral("pixmap::/images/on.png")},
                        {"lbl_errors_1_vhod_zamknut.pixmap", QStringLiteral("pixmap::/images/on.png")},
                        {"lbl_errors_1_rele_on.pixmap", QStringLiteral("pixmap::/images/ready.png")}};
    // Any non-zero error value, including 2 and 0xFFFF, shows errors.png. 0110 at 2 gives off.png
    // for the input lamp, and the relay at 0 gives off.png.
    QTest::newRow("lamps: errors, input open, relay off")
        << Registers{{0x0100, 3}, {0x0101, 1}, {0x0102, 2}, {0x0103, 0xFFFF}, {0x0110, 2}, {0x0111, 0}}
        << Expectations{{"lbl_errors_any.pixmap", QStringLiteral("pixmap::/images/errors.png")},
                        {"lbl_errors_chastot.pixmap", QStringLiteral("pixmap::/images/errors.png")},
                        {"lbl_errors_otsut_signal.pixmap", QStringLiteral("pixmap::/images/errors.png")},
                        {"lbl_errors_peregrev.pixmap", QStringLiteral("pixmap::/images/errors.png")},
                        {"lbl_errors_1_vhod_zamknut.pixmap", QStringLiteral("pixmap::/images/off.png")},
                        {"lbl_errors_1_rele_on.pixmap", QStringLiteral("pixmap::/images/off.png")}};
}

void TestDecoding::registerOntoForm()
{
    QFETCH(Registers, registers);
    QFETCH(Expectations, expected);

    // start() is checked before the registers are set, and each row gets a fresh bench. So every
    // read-all here is the first since start, which the unknown-type row relies on.
    ConnectedWindow bench;
    QVERIFY(bench.start());
    bench.device().setRegisters(registers);
    QVERIFY(bench.readAll());
    // mismatches returns empty when every expectation holds. Otherwise its text becomes the
    // failure message.
    const QString differences = bench.mismatches(expected);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
}

void TestDecoding::stateFromTheDevice_data()
{
    QTest::addColumn<Registers>("registers");
    QTest::addColumn<QVariantMap>("members"); // before the read: vivod_min 123, vivod_max 456

    // Turning input 1 off resets the output limits to 0 and 1000, overwriting the preset 123 and
    // 456, and sets each skip flag listed.
    QTest::newRow("input 1 off")
        << Registers{{0x0010, 0}}
        << QVariantMap{{"skip_vhod1", 1}, {"skip_rs_485", 1}, {"real_time_locked", 1},
                       {"mosh_rs_485_ready", 0}, {"vivod_min", 0}, {"vivod_max", 1000}};
    // Under RS-485 control, 0062 and 0063 are read into the limits and the setpoint is marked
    // ready, while input 1's levels are still skipped.
    QTest::newRow("input 1 under RS-485")
        << Registers{{0x0010, 5}, {0x0062, 100}, {0x0063, 900}}
        << QVariantMap{{"skip_vhod1", 1}, {"skip_rs_485", 0}, {"real_time_locked", 1},
                       {"mosh_rs_485_ready", 1}, {"vivod_min", 100}, {"vivod_max", 900}};
    // A 4-20 mA input clears skip_vhod1 and sets range 20.0 and unit мА. Input 2 with no role is
    // skipped, and the limits come from the registers.
    QTest::newRow("4-20 mA, input 2 without role")
        << Registers{{0x0010, 3}, {0x0020, 0}, {0x0062, 100}, {0x0063, 900}}
        << QVariantMap{{"skip_vhod1", 0}, {"skip_vhod2", 1}, {"skip_rs_485", 1},
                       {"real_time_locked", 0}, {"range_vhod1", 20.0}, {"unit_vhod1", "мА"},
                       {"vhod2_used", 0}, {"vivod_min", 100}, {"vivod_max", 900}};
    // When input 2 sets the minimum, the limits keep the 123 and 456 set before the read.
    QTest::newRow("0-10 V, input 2 sets the minimum: limits kept")
        << Registers{{0x0010, 2}, {0x0020, 2}, {0x0062, 100}, {0x0063, 900}}
        << QVariantMap{{"skip_vhod2", 0}, {"range_vhod1", 10.0}, {"unit_vhod1", "В"},
                       {"vhod2_used", 1}, {"vivod_min", 123}, {"vivod_max", 456}};
    // Type 7 has no button, but the read still clears skip_vhod1, sets skip_rs_485 and clears
    // real_time_locked.
    QTest::newRow("type 7: no button, the rest of the register still applies")
        << Registers{{0x0010, 7}}
        << QVariantMap{{"skip_vhod1", 0}, {"skip_rs_485", 1}, {"real_time_locked", 0}};
}

void TestDecoding::stateFromTheDevice()
{
    QFETCH(Registers, registers);
    QFETCH(QVariantMap, members);

    ConnectedWindow bench;
    QVERIFY(bench.start());
    // The probe's accessors return assignable references, as the two lines below use, so members
    // can be preset as well as read.
    MainWindowProbe probe(bench.window());
    // These odd presets show whether the read wrote the limits. A row that expects 123 and 456
    // proves the limits were left alone.
    probe.vivod_min() = 123;
    probe.vivod_max() = 456;
    bench.device().setRegisters(registers);
    QVERIFY(bench.readAll());

    const QMap<QString, QVariant> actual = {
        {"skip_vhod1", probe.skip_vhod1()},
        {"skip_vhod2", probe.skip_vhod2()},
        {"skip_rs_485", probe.skip_rs_485()},
        {"real_time_locked", probe.real_time_locked()},
        {"mosh_rs_485_ready", probe.mosh_rs_485_ready()},
        {"vhod2_used", probe.vhod2_used()},
        {"vivod_min", probe.vivod_min()},
        {"vivod_max", probe.vivod_max()},
        {"range_vhod1", probe.range_vhod1()},
        {"unit_vhod1", probe.unit_vhod1()},
    };
    // Only the keys a row lists are checked. A key missing from actual yields an invalid QVariant
    // and fails, and the message gives the actual value.
    for (auto it = members.cbegin(); it != members.cend(); ++it)
        QVERIFY2(actual.value(it.key()) == it.value(),
                 qPrintable(it.key() + QStringLiteral(" = ") + actual.value(it.key()).toString()));
}

void TestDecoding::readAfterReconnectShowsWhatReadAfterStartShows_data()
{
    QTest::addColumn<Registers>("registers");
    // Lists the controls whose minimum and maximum are compared along with the values.
    QTest::addColumn<QStringList>("bounded");
    // What the read does not take from the device, so that the defaults of the closed link may
    // still show there: the output limits while input 2 drives them, the input-2 role while
    // input 1 is not analogue.
    QTest::addColumn<QStringList>("notRead");

    // Input 2 sets the maximum here, so the output limits are in notRead. The burst period 60 with
    // ramp 20 also checks the ramp's bounds after reconnecting.
    QTest::newRow("0-5 V, input 2 sets the maximum")
        << Registers{{0x0010, 1}, {0x0012, 102}, {0x0013, 409}, {0x0020, 1}, {0x0022, 153},
                     {0x0023, 460}, {0x0050, 60}, {0x0051, 20}}
        << QStringList{"spin_vhod1_min", "spin_vhod1_max", "slider_vhod1_min", "slider_vhod1_max",
                       "spin_vhod2_min", "spin_vhod2_max", "slider_vhod2_min", "slider_vhod2_max",
                       "spin_set_vrk_razgon", "slider_set_vrk_razgon"}
        << QStringList{"spin_parametr_out_min.value", "spin_parametr_out_max.value",
                       "slider_parametr_out_min.value", "slider_parametr_out_max.value"};
    QTest::newRow("4-20 mA near the top, no role for input 2")
        << Registers{{0x0010, 3}, {0x0012, 450}, {0x0013, 511}, {0x0020, 0}, {0x0062, 100},
                     {0x0063, 1000}}
        << QStringList{"spin_vhod1_min", "spin_vhod1_max", "slider_vhod1_min", "slider_vhod1_max",
                       "slider_parametr_out_min", "slider_parametr_out_max"}
        << QStringList{};
    // Input 1 is not analogue under RS-485, so the three input-2 role buttons are left out of the
    // comparison.
    QTest::newRow("RS-485 setpoint between the output limits")
        << Registers{{0x0010, 5}, {0x0060, 375}, {0x0062, 100}, {0x0063, 900}}
        << QStringList{"spin_rs_485", "slider_rs_485", "slider_parametr_out_min",
                       "slider_parametr_out_max"}
        << QStringList{"rd_vhod2_1.checked", "rd_vhod2_2.checked", "rd_vhod2_3.checked"};
    QTest::newRow("RS-485 setpoint, full output range")
        << Registers{{0x0010, 5}, {0x0060, 1000}, {0x0062, 0}, {0x0063, 1000}}
        << QStringList{"spin_rs_485", "slider_rs_485", "slider_parametr_out_min",
                       "slider_parametr_out_max"}
        << QStringList{"rd_vhod2_1.checked", "rd_vhod2_2.checked", "rd_vhod2_3.checked"};
}

void TestDecoding::readAfterReconnectShowsWhatReadAfterStartShows()
{
    QFETCH(Registers, registers);
    QFETCH(QStringList, bounded);
    QFETCH(QStringList, notRead);

    // The reference is the same registers read once on a fresh start.
    ConnectedWindow afterStart;
    QVERIFY(afterStart.start());
    afterStart.device().setRegisters(registers);
    QVERIFY(afterStart.readAll());
    const auto expected = formSnapshot(afterStart, bounded);

    // The same device read once, then the link closed (the form goes to its defaults, with
    // zero ranges for the levels, limits and setpoint) and opened again.
    ConnectedWindow reconnected;
    QVERIFY(reconnected.start());
    reconnected.device().setRegisters(registers);
    QVERIFY(reconnected.readAll());
    // Closing the link resets the form, so the second read must restore everything the first one
    // showed, bounds included.
    reconnected.disconnectLink();
    QVERIFY(reconnected.connectLink());
    QVERIFY(reconnected.readAll());
    const auto actual = formSnapshot(reconnected, bounded);

    QStringList differences;
    // The comparison runs from the reference side. A key present only after reconnecting is
    // ignored, and a key missing after reconnecting compares as an invalid QVariant and is
    // reported.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (!notRead.contains(it.key()) && actual.value(it.key()) != it.value())
            differences << it.key() + QStringLiteral(": ") + describe(actual.value(it.key()))
                               + QStringLiteral(" after reconnecting, ") + describe(it.value())
                               + QStringLiteral(" after start");
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
}

void TestDecoding::levelBoxesCoupleAfterReconnect()
{
    // The link-closed reset turns input 1 off, which mutes the level boxes; a read-all that finds
    // analogue inputs gives them back their coupling, as choosing the types on the form does.
    ConnectedWindow bench;
    QVERIFY(bench.start());
    bench.device().setRegisters({{0x0010, 1}, {0x0012, 102}, {0x0013, 409}, {0x0020, 2},
                                  {0x0022, 102}, {0x0023, 409}});
    // No read happens before the link is closed, so the read-all after reconnecting is the only
    // one that can restore the coupling.
    bench.disconnectLink();
    QVERIFY(bench.connectLink());
    QVERIFY(bench.readAll());

    // setValue emits valueChanged, so the coupled sliders and the partner bounds follow. 1.2 →
    // slider 12 and a maximum floor of 1.2 + 0.5 = 1.7. 3.0 → slider 30 and a minimum ceiling of
    // 3.0 − 0.5 = 2.5.
    bench.widget<QDoubleSpinBox>(QStringLiteral("spin_vhod1_min"))->setValue(1.2);
    bench.widget<QDoubleSpinBox>(QStringLiteral("spin_vhod2_max"))->setValue(3.0);
    const QString differences = bench.mismatches({{"slider_vhod1_min.value", 12},
                                                  {"spin_vhod1_max.minimum", 1.7},
                                                  {"slider_vhod1_max.minimum", 17},
                                                  {"slider_vhod2_max.value", 30},
                                                  {"spin_vhod2_min.maximum", 2.5},
                                                  {"slider_vhod2_min.maximum", 25}});
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
}

void TestDecoding::vhod2LevelsNotReadWithoutRole_data()
{
    QTest::addColumn<Registers>("earlier"); // an earlier read-all; empty: none since the start
    // An empty map skips the earlier read, so the baseline is the state right after start.
    QTest::newRow("first read after start") << Registers{};
    QTest::newRow("after a read with input 2 setting the minimum")
        << Registers{{0x0010, 1}, {0x0020, 2}, {0x0022, 102}, {0x0023, 409}};
}

// 0020 = 0 checks rd_vhod2_1, and 0022 is not decoded while it is checked (nor 0023 while input 2
// has no role): a non-zero minimum register leaves the input-2 levels as they were.
void TestDecoding::vhod2LevelsNotReadWithoutRole()
{
    QFETCH(Registers, earlier);

    ConnectedWindow bench;
    QVERIFY(bench.start());
    if (!earlier.isEmpty()) {
        bench.device().setRegisters(earlier);
        QVERIFY(bench.readAll());
    }
    QStringList properties;
    // Records value, minimum and maximum for the four input-2 level controls, twelve entries in
    // all, before the read.
    for (const char *control :
         {"spin_vhod2_min", "spin_vhod2_max", "slider_vhod2_min", "slider_vhod2_max"}) {
        for (const char *property : {"value", "minimum", "maximum"})
            properties << QString::fromLatin1(control) + QLatin1Char('.') + QLatin1String(property);
    }
    Expectations before;
    for (const QString &property : properties) {
        // The key is split at the dot: the part before it names the widget, and the rest names the
        // property. The value is read as a QVariant, so doubles and ints keep their types.
        before.append({property, bench.widget(property.section(QLatin1Char('.'), 0, 0))
                                     ->property(property.section(QLatin1Char('.'), 1).toLatin1())});
    }

    // If decoded, 0022 = 255 and 0023 = 511 would show 2.5 and 5.0. With 0020 at 0, none of the
    // twelve entries may change.
    bench.device().setRegisters({{0x0010, 1}, {0x0020, 0}, {0x0022, 255}, {0x0023, 511}});
    QVERIFY(bench.readAll());

    // Confirms that the role register really chose no role before the lack of change is taken as
    // proof.
    QVERIFY(bench.widget<QAbstractButton>(QStringLiteral("rd_vhod2_1"))->isChecked());
    const QString differences = bench.mismatches(before);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
}

void TestDecoding::indexOutsideTheReadChangesNothing_data()
{
    QTest::addColumn<int>("index");
    // The command register and the index after it count as outside the read, along with a large
    // index and a negative one.
    QTest::newRow("the command register") << DeviceFacts::commandIndex;
    QTest::newRow("past the command register") << DeviceFacts::commandIndex + 1;
    QTest::newRow("1000") << 1000;
    QTest::newRow("-1") << -1;
}

void TestDecoding::indexOutsideTheReadChangesNothing()
{
    QFETCH(int, index);

    ConnectedWindow bench;
    QVERIFY(bench.start());
    // RS-485 with limits gives the setpoint and limit controls non-default values, so any write
    // from the out-of-range call would show.
    bench.device().setRegisters({{0x0010, 5}, {0x0060, 375}, {0x0062, 100}, {0x0063, 900}});
    QVERIFY(bench.readAll());
    const QStringList bounded = {"spin_rs_485", "slider_rs_485", "spin_parametr_out_min",
                                 "spin_parametr_out_max"};
    const auto before = formSnapshot(bench, bounded);
    MainWindowProbe probe(bench.window());
    // The members are captured as ints, so the comparison covers the skip flags, the limits and
    // the input-2 role.
    const QList<int> membersBefore = {probe.skip_vhod1(), probe.skip_vhod2(), probe.skip_rs_485(),
                                      probe.vivod_min(), probe.vivod_max(), probe.vhod2_used()};

    // The reply of the last register read is still the one to decode.
    QVERIFY(QMetaObject::invokeMethod(&bench.window(), "btn_reads_form_components", Q_ARG(int, index)));

    // QMap equality compares every key and QVariant value, so any changed value or bound fails the
    // row.
    QVERIFY(formSnapshot(bench, bounded) == before);
    const QList<int> membersAfter = {probe.skip_vhod1(), probe.skip_vhod2(), probe.skip_rs_485(),
                                     probe.vivod_min(), probe.vivod_max(), probe.vhod2_used()};
    QCOMPARE(membersAfter, membersBefore);
}

namespace {

// Collects the program's debug lines while it lives, with the default category switched on.
class DebugLines
{
public:
    // Turns on default-category debug, empties the lines left by an earlier instance, and installs
    // a handler that keeps only QtDebugMsg text. The previous handler is saved for the destructor.
    DebugLines()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("vrk.exchange.debug=false\ndefault.debug=true"));
        s_lines.clear();
        // The handler must be a plain function pointer, so the lambda captures nothing and writes
        // to the static list instead of a member.
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtDebugMsg)
                s_lines << text;
        });
    }
    // Puts back the saved handler, or Qt's default when it was null, along with initTestCase's
    // quiet rules. Because this runs on scope exit, a failed check inside the scope still removes
    // the handler.
    ~DebugLines()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QStringLiteral("vrk.exchange.debug=false\ndefault.debug=false"));
    }
    // Returns a reference to the shared static list, so the caller copies it before another
    // instance clears it.
    const QStringList &lines() const { return s_lines; }

private:
    // Shared by all instances: a second live instance would clear the list and add its lines to
    // it.
    static QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// The static member needs this definition outside the class.
QStringList DebugLines::s_lines;

} // namespace

// The collector wraps only the read-all, so messages from start() and setRegisters are not in the
// list.
void TestDecoding::traceLines()
{
    ConnectedWindow bench;
    QVERIFY(bench.start());
    bench.device().setRegisters({{0x0010, 1}, {0x0012, 255}, {0x0013, 409}, {0x0020, 1},
                                  {0x0022, 102}, {0x0023, 460}, {0x0100, 3}, {0x0101, 0},
                                  {0x0102, 0}, {0x0103, 0}, {0x0104, 7}, {0x0110, 1}, {0x0111, 0}});
    // The lines are copied out inside the block, because the handler and the filter rules are gone
    // once the block ends.
    QStringList lines;
    {
        DebugLines debug;
        QVERIFY(bench.readAll());
        lines = debug.lines();
    }

    // A lamp register's line carries its index in the address list.
    const auto errorsLine = [](const char *name, int value) {
        // qDebug quotes a QString argument, hence the escaped quotes around errorsN. The index
        // comes from DeviceFacts, so the expected line follows the address list's order.
        return QStringLiteral("\"errors%1\" %2").arg(DeviceFacts::indexOf(name)).arg(value);
    };
    // Level, full scale and the counts read.
    const QStringList expected = {
        QStringLiteral("vivod_min== \"2\" 5 255"),
        QStringLiteral("vivod_max== \"4.0\" 5 409"),
        QStringLiteral("vivod_min== \"1\" 5 102"),
        QStringLiteral("vivod_max== \"4.5\" 5 460"),
        errorsLine("reg_errors_any", 3),
        errorsLine("reg_errors_chastot", 0),
        errorsLine("reg_errors_otsut_signal", 0),
        errorsLine("reg_errors_peregrev", 0),
        errorsLine("reg_errors_nizkoe_napryz", 7),
        errorsLine("reg_errors_1_vhod_zamknut", 1),
        errorsLine("reg_errors_1_rele_on", 0),
    };
    // Each expected line must appear somewhere; order and extra lines are not checked. The level
    // lines pair the level text with full scale 5 and the raw count, such as "4.0" with 409 and
    // "4.5" with 460.
    for (const QString &line : expected)
        QVERIFY2(lines.contains(line), qPrintable(line));
}

// Supplies main, which creates the application object the widgets need and then runs every slot in
// declaration order.
QTEST_MAIN(TestDecoding)
#include "tst_decoding.moc"
