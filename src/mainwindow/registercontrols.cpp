// A register's value onto the controls of the form: the one way decoding and import set them.
// Values it changes: vivod_min and vivod_max.
//
// A value is shown as it stands: a range that the form held before (the zero ranges of the
// defaults, the start-up ranges of the sliders, the limits of an earlier read) never clips it.
// Before a value goes into a control whose bounds depend on other registers, the control's range
// is widened just enough to admit it (widening never changes a value, so no handler runs); the
// bounds that the value itself gives the other controls follow. Where a read and an import differ
// (the output maximum below the minimum, the traces), `source` says which one sets the value.

#include "ui_mainwindow.h"
#include "device/inputtype.h"
#include "device/lamps.h"
#include "device/registermap.h"
#include "mainwindow/form/formlamps.h"
#include "mainwindow/form/registervalues.h"
#include "mainwindow/mainwindow.h"

#include <QCheckBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

namespace {

// Slider steps of a box value already in steps: toward zero, as int() does.
int sliderSteps(double x)
{
    return int(x);
}

void admit(QDoubleSpinBox *box, double value)
{
    if (value < box->minimum())
        box->setMinimum(value);
    if (value > box->maximum())
        box->setMaximum(value);
}

void admit(QSlider *slider, int value)
{
    if (value < slider->minimum())
        slider->setMinimum(value);
    if (value > slider->maximum())
        slider->setMaximum(value);
}

// A maximum level closer to zero than the margin leaves the minimum no room: it stays at zero
// rather than being dragged below it, where it would have no register value.
double notBelowZero(double x)
{
    return x < 0.0 ? 0.0 : x;
}

int notBelowZero(int x)
{
    return x < 0 ? 0 : x;
}

// The controls of one input's level pair.
struct LevelControls
{
    QDoubleSpinBox *minBox;
    QDoubleSpinBox *maxBox;
    QSlider *minSlider;
    QSlider *maxSlider;
    QLabel *minUnit;
    QLabel *maxUnit;
};

void showLevelMinimum(const LevelControls &c, int counts, double low, double range, double margin,
                      const QString &unit)
{
    qDebug() << "vivod_min==" << QString::number(low, 'f', 0) << range << double(counts);
    admit(c.minBox, low);
    c.minBox->setValue(low);
    c.minUnit->setText(unit);
    c.maxUnit->setText(unit);
    const int lowSteps = sliderSteps(Device::oneDecimal(low) * 10);
    c.minSlider->setMinimum(0);
    admit(c.minSlider, lowSteps);
    c.minSlider->setValue(lowSteps);
    c.maxSlider->setMaximum(sliderSteps(10 * range));
    c.maxBox->setMinimum(low + margin);
    c.maxBox->setMaximum(range);
    c.maxSlider->setMinimum(sliderSteps((Device::oneDecimal(low) + margin) * 10));
}

void showLevelMaximum(const LevelControls &c, int counts, double high, double range, double margin,
                      const QString &unit)
{
    qDebug() << "vivod_max==" << QString::number(high, 'f', 1) << range << double(counts);
    c.maxBox->setValue(high);
    c.maxSlider->setValue(sliderSteps(Device::oneDecimal(high) * 10));
    c.minUnit->setText(unit);
    c.maxUnit->setText(unit);
    c.minBox->setMinimum(0);
    c.minBox->setMaximum(notBelowZero(high - margin));
    c.minSlider->setMaximum(notBelowZero(sliderSteps((high - margin) * 10)));
}

} // namespace

void MainWindow::setRegisterControls(int index, int value, ControlSource source)
{
    const Device::RegisterInfo &info = Device::registerInfo(index);
    const double shown = registerControlValue(index, value, range_vhod1);
    const QString volt = QString::fromUtf8(Device::units::volt);
    const LevelControls vhod1{ui->spin_vhod1_min,   ui->spin_vhod1_max, ui->slider_vhod1_min,
                              ui->slider_vhod1_max, ui->lbl_min_vhod1,  ui->lbl_max_vhod1};
    const LevelControls vhod2{ui->spin_vhod2_min,   ui->spin_vhod2_max, ui->slider_vhod2_min,
                              ui->slider_vhod2_max, ui->lbl_min_vhod2,  ui->lbl_max_vhod2};
    // Only a read sets the levels (an import passes them over).
    const double vhod1Margin = Device::decodedVhod1LevelMargin(unit_vhod1).value;
    const double vhod2Margin = Device::vhod2LevelMargin.value;

    switch (index) {
    case Device::reg_vhod1_min:
        showLevelMinimum(vhod1, value, shown, range_vhod1, vhod1Margin, unit_vhod1);
        return;
    case Device::reg_vhod1_max:
        showLevelMaximum(vhod1, value, shown, range_vhod1, vhod1Margin, unit_vhod1);
        return;
    case Device::reg_vhod2_min:
        showLevelMinimum(vhod2, value, shown, Device::vhod2FullScale, vhod2Margin, volt);
        return;
    case Device::reg_vhod2_max:
        showLevelMaximum(vhod2, value, shown, Device::vhod2FullScale, vhod2Margin, volt);
        return;

    case Device::reg_set_vrk_razgon: {
        // The slider counts tenths of a period. When the box already holds the value, no change
        // of the box follows to put the slider right, so it is put at its place here.
        const double half = halfBurstPeriod(*ui->spin_set_vrk_periody);
        if (source == ControlSource::Device)
            qDebug() << "P" << half;
        ui->slider_set_vrk_razgon->setMaximum(sliderSteps(half * 10));
        setRampMaximum(half);
        ui->slider_set_vrk_razgon->setValue(10 * value);
        ui->spin_set_vrk_razgon->setValue(shown);
        return;
    }

    case Device::reg_rs_485:
    case Device::reg_parametr_out_min:
    case Device::reg_parametr_out_max:
        showOutputLimit(index, value, shown, source);
        return;

    default:
        break;
    }

    setControlsOfKind(info, value, shown);
}

// The setpoint (0060) and the output limits (0062, 0063), which bound each other and the
// setpoint; the limits also set vivod_min and vivod_max.
void MainWindow::showOutputLimit(int index, int value, double shown, ControlSource source)
{
    switch (index) {
    case Device::reg_rs_485:
        // The output limits that bound the setpoint come later in key order. The slider is put
        // at its place also when the box already holds the value (no change of the box follows).
        admit(ui->spin_rs_485, shown);
        admit(ui->slider_rs_485, value);
        ui->slider_rs_485->setValue(value);
        ui->spin_rs_485->setValue(shown);
        return;

    case Device::reg_parametr_out_min: {
        // A read sets the maximum next, and an import only takes a minimum that its maximum
        // admits. Raising the maximum's lower bound may push up the value the box held before;
        // its slider goes with it, but its handler must not narrow the setpoint to that passing
        // value.
        const double maximumBefore = ui->spin_parametr_out_max->value();
        {
            const QSignalBlocker transient(ui->spin_parametr_out_max);
            ui->spin_parametr_out_max->setMinimum(shown);
        }
        if (ui->spin_parametr_out_max->value() != maximumBefore)
            showOutputMaximumOnSliders();
        ui->slider_parametr_out_min->setMaximum(1000);
        admit(ui->spin_parametr_out_min, shown);
        ui->spin_parametr_out_min->setValue(shown);
        ui->slider_parametr_out_max->setMinimum(value);
        // What the limit's own handler does when its value changes; done here also when the
        // value happens to stay, so that the setpoint's bounds never depend on what came before.
        // The setpoint and its slider take the limits only while input 1 is under RS-485
        // control; otherwise both keep the setpoint's own range, so the slider stays at its box.
        if (ui->rd_vhod_5->isChecked()) {
            ui->slider_rs_485->setMinimum(value);
            ui->spin_rs_485->setMinimum(shown);
        }
        vivod_min = value;
        return;
    }

    case Device::reg_parametr_out_max:
        ui->slider_parametr_out_min->setMaximum(value);
        // The maximum before the minimum's bound: a minimum that the new bound lowers moves the
        // maximum's lower bound down with it, which must not let a read's maximum below the
        // minimum it has just read. A read's maximum is held at that minimum; an imported one
        // is shown as the file gives it.
        if (source == ControlSource::File)
            admit(ui->spin_parametr_out_max, shown);
        else if (shown > ui->spin_parametr_out_max->maximum())
            ui->spin_parametr_out_max->setMaximum(shown);
        ui->spin_parametr_out_max->setValue(shown);
        ui->spin_parametr_out_min->setMaximum(shown);
        if (ui->rd_vhod_5->isChecked()) {
            ui->slider_rs_485->setMaximum(value);
            ui->spin_rs_485->setMaximum(shown);
        }
        vivod_max = value;
        return;

    default:
        return;
    }
}

// A register that no other register bounds, by the kind of its control.
void MainWindow::setControlsOfKind(const Device::RegisterInfo &info, int value, double shown)
{
    const int index = info.index;
    switch (info.kind) {
    case Device::RegisterKind::ButtonId:
        switch (info.group) {
        case Device::RegisterGroup::Vhod1:
            set_checked_rdb_vhod_1(value);
            break;
        case Device::RegisterGroup::Vhod2:
            set_checked_rdb_vhod_2(value);
            break;
        case Device::RegisterGroup::SetVrk:
            set_checked_rdb_set_vrk(value);
            checked_set_vrk_clicked(value); // the enabled states of the mode's boxes
            break;
        case Device::RegisterGroup::SetVrkLin:
            set_checked_rdb_set_vrk_lin(value);
            break;
        case Device::RegisterGroup::Rele:
            set_checked_rdb_rele(value);
            break;
        case Device::RegisterGroup::Bouderate:
            set_checked_rdb_bouderate(value);
            break;
        case Device::RegisterGroup::None:
            break;
        }
        return;

    case Device::RegisterKind::CheckBox:
        if (auto *box = findChild<QCheckBox *>(QString::fromLatin1(info.control)))
            box->setChecked(value == 1);
        return;

    case Device::RegisterKind::Tenths:
    case Device::RegisterKind::Whole: {
        // The slider counts the register's own steps; the box's handler may bound other
        // controls (the burst period sets the ramp's maxima).
        if (auto *slider = findChild<QSlider *>(QString::fromLatin1(info.slider)))
            slider->setValue(value);
        if (auto *box = findChild<QDoubleSpinBox *>(QString::fromLatin1(info.control)))
            box->setValue(shown);
        return;
    }

    case Device::RegisterKind::ErrorLamp:
    case Device::RegisterKind::StateLamp:
        if (const Device::LampInfo *lamp = Device::lampOfRegister(index)) {
            showLamp(*this, *lamp, lamp->isLit(value));
            qDebug() << QStringLiteral("errors%1").arg(index) << double(value);
        }
        return;

    default:
        return;
    }
}

// The output maximum's slider and the minimum's slider bound at the box's value, for a change of
// the box that its handler did not follow.
void MainWindow::showOutputMaximumOnSliders()
{
    const int steps = sliderSteps(10 * ui->spin_parametr_out_max->value());
    ui->slider_parametr_out_max->setValue(steps);
    ui->slider_parametr_out_min->setMaximum(steps);
}
