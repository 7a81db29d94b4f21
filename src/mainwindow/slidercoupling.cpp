// Every numeric setting is shown by a spin box (in the unit the operator reads) and a slider
// beside it (a whole number, in tenths where the box has a decimal). Every move of a slider by
// the operator (a drag, the wheel, a click on the groove, the keys) sets its box; every change of
// a box's value, also one made by code, moves its slider and bounds the settings that depend on
// it.
// Values it changes: linkState's judgement (judgeNetworkChanges, on the device address).

#include "ui_mainwindow.h"
#include "device/inputtype.h"
#include "mainwindow/form/formstates.h"
#include "mainwindow/mainwindow.h"

#include <QDebug>
#include <QSlider>

#include <cmath>
#include <utility>

namespace {

// Slider steps of scale 10 are tenths; going through the decimal text keeps 37 at exactly 3.7.
double tenths(int position)
{
    return QString::number(position, 10).toDouble() / 10;
}

} // namespace

// A drag reaches a slider's slot by sliderMoved, which a slider emits only while it is held down.
// The wheel, a click on the groove (or on a point of it, with the button that sets the handle
// there) and the keys move it through an action instead: actionTriggered comes with
// sliderPosition() already the new place and the value still the old one. Both run the same
// slot, so the box, and what its value bounds, follow every move; a drag runs it twice for one
// place, the second time without effect.
void MainWindow::connectSliderActions()
{
    using Slot = void (MainWindow::*)(int);
    const std::pair<QSlider *, Slot> sliders[] = {
        {ui->slider_vhod1_min, &MainWindow::on_slider_vhod1_min_sliderMoved},
        {ui->slider_vhod1_max, &MainWindow::on_slider_vhod1_max_sliderMoved},
        {ui->slider_vhod2_min, &MainWindow::on_slider_vhod2_min_sliderMoved},
        {ui->slider_vhod2_max, &MainWindow::on_slider_vhod2_max_sliderMoved},
        {ui->slider_set_vrk_nar, &MainWindow::on_slider_set_vrk_nar_sliderMoved},
        {ui->slider_set_vrk_spad, &MainWindow::on_slider_set_vrk_spad_sliderMoved},
        {ui->slider_set_vrk_periody, &MainWindow::on_slider_set_vrk_periody_sliderMoved},
        {ui->slider_set_vrk_razgon, &MainWindow::on_slider_set_vrk_razgon_sliderMoved},
        {ui->slider_set_vrk_perhod, &MainWindow::on_slider_set_vrk_perhod_sliderMoved},
        {ui->slider_set_vrk_kommut, &MainWindow::on_slider_set_vrk_kommut_sliderMoved},
        {ui->slider_rs_485, &MainWindow::on_slider_rs_485_sliderMoved},
        {ui->slider_parametr_out_min, &MainWindow::on_slider_parametr_out_min_sliderMoved},
        {ui->slider_parametr_out_max, &MainWindow::on_slider_parametr_out_max_sliderMoved},
        {ui->slider_set_id_ustr, &MainWindow::on_slider_set_id_ustr_sliderMoved},
    };
    for (const auto &entry : sliders) {
        QSlider *slider = entry.first;
        const Slot slot = entry.second;
        connect(slider, &QAbstractSlider::actionTriggered, this,
                [this, slider, slot] { (this->*slot)(slider->sliderPosition()); });
    }
}

// Input levels -------------------------------------------------------------------------------

void MainWindow::on_slider_vhod1_min_sliderMoved(int position)
{
    ui->spin_vhod1_min->setValue(tenths(position));
}

void MainWindow::on_slider_vhod1_max_sliderMoved(int position)
{
    ui->spin_vhod1_max->setValue(tenths(position));
}

void MainWindow::on_slider_vhod2_min_sliderMoved(int position)
{
    ui->spin_vhod2_min->setValue(tenths(position));
}

void MainWindow::on_slider_vhod2_max_sliderMoved(int position)
{
    ui->spin_vhod2_max->setValue(tenths(position));
}

void MainWindow::on_spin_vhod2_min_valueChanged(double arg1)
{
    qDebug() << "arg1" << 10 * arg1;
    ui->spin_vhod2_max->setMinimum(arg1 + Device::vhod2LevelMargin.value);
    ui->slider_vhod2_max->setMinimum(int(10 * arg1 + Device::vhod2LevelMargin.steps));
    ui->slider_vhod2_min->setValue(int(10 * arg1));
    ui->slider_vhod2_min->setSingleStep(0);
}

void MainWindow::on_spin_vhod2_max_valueChanged(double arg1)
{
    qDebug() << "arg1" << 10 * arg1;
    ui->spin_vhod2_min->setMaximum(arg1 - Device::vhod2LevelMargin.value);
    ui->slider_vhod2_min->setMaximum(int(10 * arg1 - Device::vhod2LevelMargin.steps));
    ui->slider_vhod2_max->setValue(int(10 * arg1));
    ui->slider_vhod2_max->setSingleStep(0);
}

void MainWindow::on_spin_vhod1_min_valueChanged(double arg1)
{
    qDebug() << "arg1" << 10 * arg1;
    const Device::LevelMargin margin = Device::vhod1LevelMargin(unit_vhod1);
    ui->spin_vhod1_max->setMinimum(arg1 + margin.value);
    ui->slider_vhod1_max->setMinimum(int(10 * arg1 + margin.steps));
    ui->slider_vhod1_min->setValue(int(10 * arg1));
    ui->slider_vhod1_min->setSingleStep(0);
}

void MainWindow::on_spin_vhod1_max_valueChanged(double arg1)
{
    qDebug() << "arg1" << 10 * arg1;
    const Device::LevelMargin margin = Device::vhod1LevelMargin(unit_vhod1);
    ui->spin_vhod1_min->setMaximum(arg1 - margin.value);
    ui->slider_vhod1_min->setMaximum(int(10 * arg1 - margin.steps));
    ui->slider_vhod1_max->setValue(int(10 * arg1));
    ui->slider_vhod1_max->setSingleStep(0);
}

// Thyristor timings --------------------------------------------------------------------------

void MainWindow::on_slider_set_vrk_nar_sliderMoved(int position)
{
    ui->spin_set_vrk_nar->setValue(tenths(position));
}

void MainWindow::on_spin_set_vrk_nar_valueChanged(double arg1)
{
    qDebug() << "arg1" << 10 * arg1;
    ui->slider_set_vrk_nar->setValue(int(arg1 * 10));
}

void MainWindow::on_slider_set_vrk_spad_sliderMoved(int position)
{
    ui->spin_set_vrk_spad->setValue(tenths(position));
}

void MainWindow::on_spin_set_vrk_spad_valueChanged(double arg1)
{
    ui->slider_set_vrk_spad->setValue(int(arg1 * 10));
}

void MainWindow::on_slider_set_vrk_periody_sliderMoved(int position)
{
    ui->spin_set_vrk_periody->setValue(position);
}

void MainWindow::on_spin_set_vrk_periody_valueChanged(double arg1)
{
    // The ramp on each burst may take at most half of the burst period.
    const double half = QString::number(arg1).toDouble() * 0.5;
    ui->slider_set_vrk_razgon->setMaximum(int(half * 10));
    setRampMaximum(half);
    ui->slider_set_vrk_periody->setValue(int(arg1));
}

void MainWindow::setRampMaximum(double half)
{
    // The box rounds its bounds to its decimals (whole periods): half of an odd period must be
    // rounded down, or the ramp could take more than half of the period.
    const double unit = std::pow(10.0, ui->spin_set_vrk_razgon->decimals());
    ui->spin_set_vrk_razgon->setMaximum(std::floor(half * unit) / unit);
}

void MainWindow::on_slider_set_vrk_razgon_sliderMoved(int position)
{
    // The box has no decimals: it rounds to whole periods and its value change puts the slider
    // back on ten times that.
    ui->spin_set_vrk_razgon->setValue(tenths(position));
}

void MainWindow::on_spin_set_vrk_razgon_valueChanged(double arg1)
{
    ui->slider_set_vrk_razgon->setValue(int(arg1 * 10));
}

void MainWindow::on_slider_set_vrk_perhod_sliderMoved(int position)
{
    ui->spin_set_vrk_perehod->setValue(position);
}

void MainWindow::on_spin_set_vrk_perehod_valueChanged(double arg1)
{
    ui->slider_set_vrk_perhod->setValue(int(arg1));
}

void MainWindow::on_spin_set_vrk_kommut_valueChanged(double arg1)
{
    ui->slider_set_vrk_kommut->setValue(int(arg1));
}

void MainWindow::on_slider_set_vrk_kommut_sliderMoved(int position)
{
    ui->spin_set_vrk_kommut->setValue(position);
}

// RS-485 setpoint and output limits ------------------------------------------------------------

void MainWindow::on_slider_rs_485_sliderMoved(int position)
{
    ui->spin_rs_485->setValue(tenths(position));
}

void MainWindow::on_spin_rs_485_valueChanged(double arg1)
{
    ui->slider_rs_485->setValue(int(arg1 * 10));
}

void MainWindow::on_slider_parametr_out_min_sliderMoved(int position)
{
    ui->spin_parametr_out_min->setValue(tenths(position));
}

// The two limits bound each other's boxes as they bound each other's sliders, so that the minimum
// never goes above the maximum. The other box's bound goes first: a value that it pushes runs
// that box's handler, which moves its slider and lowers or raises this slider's room before this
// slider is moved.
void MainWindow::on_spin_parametr_out_min_valueChanged(double arg1)
{
    const int m = int(10 * arg1);
    ui->spin_parametr_out_max->setMinimum(arg1);
    ui->slider_parametr_out_min->setValue(m);
    ui->slider_parametr_out_max->setMinimum(m);
    if (!ui->rd_vhod_5->isChecked())
        return;

    ui->slider_rs_485->setMinimum(m);
    ui->spin_rs_485->setMinimum(arg1);
    if (exchangeState == FormState::ExchangeRunning)
        return; // an exchange is running

    qDebug() << 10 * ui->spin_rs_485->value() << vivod_min;
    updateMoshRs485Enabled();
}

void MainWindow::on_slider_parametr_out_max_sliderMoved(int position)
{
    ui->spin_parametr_out_max->setValue(tenths(position));
}

void MainWindow::on_spin_parametr_out_max_valueChanged(double arg1)
{
    const int M = int(10 * arg1);
    ui->spin_parametr_out_min->setMaximum(arg1);
    ui->slider_parametr_out_max->setValue(M);
    ui->slider_parametr_out_min->setMaximum(M);
    if (!ui->rd_vhod_5->isChecked())
        return;

    ui->slider_rs_485->setMaximum(M);
    ui->spin_rs_485->setMaximum(arg1);
    if (exchangeState == FormState::ExchangeRunning)
        return; // an exchange is running

    updateMoshRs485Enabled();
}

void MainWindow::updateMoshRs485Enabled()
{
    applyFormState(*this, FormState::OutputLimitsMoved,
                   formConditions(FormState::OutputLimitsMoved));
}

// Device address ------------------------------------------------------------------------------

void MainWindow::on_slider_set_id_ustr_sliderMoved(int position)
{
    ui->spin_set_id_ustr->setValue(position);
}

void MainWindow::on_spin_set_id_ustr_valueChanged(double arg1)
{
    ui->slider_set_id_ustr->setValue(int(arg1));

    qDebug() << arg1 << ("\"" + ui->spin_address_device->text() + "\"");
    judgeNetworkChanges();
}
