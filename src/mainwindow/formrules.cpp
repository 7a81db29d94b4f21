// The rules that tie the settings form together: the radio-group handlers, the check-by-id
// setters through which code puts a register value onto a group, and the defaults button.
// Values it changes: linkState's judgement (judgeNetworkChanges), unit_vhod1 and range_vhod1,
// vivod_min and vivod_max, vhod2_used.

#include "ui_mainwindow.h"
#include "device/inputtype.h"
#include "device/registermap.h"
#include "mainwindow/form/formstates.h"
#include "mainwindow/form/levelboxes.h"
#include "mainwindow/mainwindow.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDebug>

namespace {

// The starting ranges and values of the two level boxes of one analogue input-1 type.
struct Vhod1Levels
{
    double minTop; // spin_vhod1_min runs 0..minTop
    double minValue;
    double maxBottom; // spin_vhod1_max runs maxBottom..full scale
    double maxValue;
};

// For a type that analogueType() knows.
const Vhod1Levels &vhod1Levels(int type)
{
    // clang-format off
    static const Vhod1Levels levels[] = {
        {4.4, 0.1, 1.5, 4.9},     // 1: 0-5 V
        {9.3, 0.2, 0.7, 9.8},     // 2: 0-10 V
        {17.6, 4.0, 6.0, 19.6},   // 3: 4-20 mA
        {17.6, 0.4, 6.0, 19.6},   // 4: 0-20 mA
    };
    // clang-format on
    return levels[type - Device::vhod1Volt5];
}

// The spin boxes count in percent while their sliders and the device count in tenths of a
// percent (0..1000), so the boxes must not go past 100 %.
constexpr double kOutputLimitTop = 100.0;

} // namespace

void MainWindow::checked_vhod1_clicked(int per)
{
    if (Device::analogueType(per)) {
        applyAnalogueVhod1(per);
        return;
    }

    // Input off (0), RS-485 control (5), or a type the device does not know: input 1 has no
    // levels and input 2 no use.
    ui->chk_invers->setEnabled(false);
    ui->gr_box_vhod1_min->setEnabled(false);
    ui->gr_box_vhod1_max->setEnabled(false);
    ui->group_vhod_2->setEnabled(false);

    blockLevelBoxes(ui->spin_vhod1_min, ui->spin_vhod1_max, true);
    ui->slider_vhod1_max->setRange(0, 0);
    ui->spin_vhod1_max->setRange(0, 0);
    ui->spin_vhod1_min->setRange(0, 0);
    ui->slider_vhod1_min->setRange(0, 0);
    ui->spin_vhod1_min->setValue(0);

    muteVhod2Levels();

    applyFormState(*this, FormState::Vhod1ChosenWithoutLevels);

    if (Device::isVhod1Off(per)) {
        vivod_min = 0;
        vivod_max = 0;
        ui->gr_box_485->setEnabled(false);
        ui->slider_rs_485->setRange(0, 0);
        ui->spin_rs_485->setRange(0, 0);
    } else if (Device::isRs485Setpoint(per)) {
        ui->gr_box_485->setEnabled(true);
        ui->slider_rs_485->setRange(int(10 * ui->spin_parametr_out_min->value()),
                                    int(10 * ui->spin_parametr_out_max->value()));
        ui->spin_rs_485->setRange(ui->spin_parametr_out_min->minimum(),
                                  ui->spin_parametr_out_max->maximum());
        ui->spin_rs_485->setValue(ui->spin_parametr_out_min->value());
        vivod_min = ui->slider_rs_485->minimum();
        vivod_max = ui->slider_rs_485->maximum();
        applyFormState(*this, FormState::Vhod1ChosenRs485,
                       formConditions(FormState::Vhod1ChosenRs485));
    }
}

// An analogue input 1: its unit and full scale, the level boxes at their start values, and
// input 2 in use.
void MainWindow::applyAnalogueVhod1(int per)
{
    const Device::AnalogueType *type = Device::analogueType(per);
    const Vhod1Levels &levels = vhod1Levels(per);

    applyFormState(*this, FormState::Vhod1ChosenAnalogue,
                   formConditions(FormState::Vhod1ChosenAnalogue));

    vivod_min = 0;
    vivod_max = 0;
    ui->slider_rs_485->setRange(0, 0);
    ui->spin_rs_485->setRange(0, 0);

    blockLevelBoxes(ui->spin_vhod2_min, ui->spin_vhod2_max, false);
    blockLevelBoxes(ui->spin_vhod1_min, ui->spin_vhod1_max, false);

    ui->gr_box_485->setEnabled(false);
    ui->chk_invers->setEnabled(true);
    ui->gr_box_vhod1_min->setEnabled(true);
    ui->gr_box_vhod1_max->setEnabled(true);
    ui->group_vhod_2->setEnabled(true);

    if (!ui->rd_vhod2_2->isChecked() && !ui->rd_vhod2_3->isChecked())
        ui->rd_vhod2_1->setChecked(true);
    ui->rd_vhod2_1->setEnabled(true);

    // Each value runs the box's coupling slot, which bounds the partner box; the ranges set
    // after a value are the ones that stay.
    unit_vhod1 = QString::fromUtf8(type->unit);
    ui->lbl_min_vhod1->setText(unit_vhod1);
    ui->lbl_max_vhod1->setText(unit_vhod1);
    range_vhod1 = type->fullScale;

    ui->spin_vhod1_min->setRange(0, levels.minTop);
    ui->slider_vhod1_min->setRange(0, qRound(levels.minTop * 10));
    ui->spin_vhod1_min->setValue(levels.minValue);

    ui->spin_vhod1_max->setRange(levels.maxBottom, type->fullScale);
    ui->slider_vhod1_max->setRange(qRound(levels.maxBottom * 10), qRound(type->fullScale * 10));
    ui->spin_vhod1_max->setValue(levels.maxValue);
}

// Input 2 has no levels: its boxes stop coupling and hold 0.
void MainWindow::muteVhod2Levels()
{
    blockLevelBoxes(ui->spin_vhod2_min, ui->spin_vhod2_max, true);
    ui->slider_vhod2_min->setRange(0, 0);
    ui->slider_vhod2_max->setRange(0, 0);
    ui->spin_vhod2_min->setRange(0, 0);
    ui->spin_vhod2_max->setRange(0, 0);
}

void MainWindow::checked_vhod2_clicked(int per)
{
    if (!Device::isVhod2Off(per)) {
        blockLevelBoxes(ui->spin_vhod2_min, ui->spin_vhod2_max, false);
        vhod2_used = 1;
        ui->chk_invers_vhod2->setEnabled(true);
        ui->gr_box_vhod2_min->setEnabled(true);
        ui->gr_box_vhod2_max->setEnabled(true);
        ui->lbl_min_vhod2->setText(QString::fromUtf8(Device::units::volt));
        ui->lbl_max_vhod2->setText(QString::fromUtf8(Device::units::volt));
        ui->gr_box_parametr_out_min->setEnabled(false);
        ui->gr_box_parametr_out_max->setEnabled(false);
        if (!Device::vhod2HasRole(per))
            return;

        ui->spin_vhod2_min->setRange(0, 4.4);
        ui->slider_vhod2_min->setRange(0, 44);
        ui->spin_vhod2_min->setValue(0.1);
        ui->spin_vhod2_max->setRange(1.5, 5.0);
        ui->slider_vhod2_max->setRange(15, 50);
        ui->spin_vhod2_max->setValue(4.9);

        // Input 2 now drives the power limit: the output limits hold 0.
        ui->spin_parametr_out_max->setRange(0, 0);
        ui->spin_parametr_out_max->setValue(0);
        ui->spin_parametr_out_min->setRange(0, 0);
        return;
    }

    ui->chk_invers_vhod2->setEnabled(false);
    ui->gr_box_vhod2_min->setEnabled(false);
    ui->gr_box_vhod2_max->setEnabled(false);
    muteVhod2Levels();
    ui->spin_parametr_out_max->setRange(0, kOutputLimitTop);
    ui->spin_parametr_out_max->setValue(100);
    ui->spin_parametr_out_min->setRange(0, kOutputLimitTop);
    ui->gr_box_parametr_out_min->setEnabled(true);
    ui->gr_box_parametr_out_max->setEnabled(true);
    vhod2_used = 0;
}

void MainWindow::checked_rs_485_settings(int /*per*/)
{
    judgeNetworkChanges();
}

// The device's own address and baud rate on the form, judged by the link's rule
// (LinkState::judge) from the values as they stand now; while one is changed, the other's group
// is disabled.
void MainWindow::judgeNetworkChanges()
{
    NetworkOnForm form;
    form.address = ui->spin_set_id_ustr->value();
    form.linkAddress = ui->spin_address_device->text().toDouble();
    form.baudId = grp_bouderate->checkedId();
    form.baudText = lst_baudrete.value(form.baudId);
    form.linkBaudText = ui->cmb_baud->currentText();
    linkState.judge(form);

    ui->group_box_bauderate->setEnabled(linkState.id_ustr_changed != 1);
    ui->gr_set_id_rs_485->setEnabled(linkState.bouderate_changed != 1);
}

void MainWindow::checked_set_vrk_clicked(int per)
{
    applyControlModeBoxes(per);
}

void MainWindow::applyControlModeBoxes(int mode)
{
    ui->group_set_vrk_lin->setEnabled(mode == 0);
    ui->gr_box_set_vrk_nar->setEnabled(mode == 0);
    ui->gr_box_set_vrk_spad->setEnabled(mode == 0);
    ui->gr_box_set_vrk_kommut->setEnabled(mode == 2);
    ui->gr_box_set_vrk_razgon->setEnabled(mode == 3);
    ui->gr_box_set_vrk_perehod->setEnabled(mode == 4);
    ui->gr_box_set_vrk_periody->setEnabled(mode >= 2 && mode <= 4);
}

namespace {
void checkButton(QButtonGroup *group, int id)
{
    if (QAbstractButton *button = group->button(id))
        button->setChecked(true);
}
} // namespace

void MainWindow::set_checked_rdb_vhod_1(int ids)
{
    const bool levelsInUse = !Device::leavesVhod1Out(ids);
    ui->gr_box_vhod1_min->setEnabled(levelsInUse);
    ui->gr_box_vhod1_max->setEnabled(levelsInUse);
    ui->chk_invers->setEnabled(levelsInUse);
    checkButton(grp_vhod1, ids);
}

void MainWindow::set_checked_rdb_vhod_2(int ids)
{
    qDebug() << "sdfgsdfgdsfgdf" << ids;
    ui->group_vhod_2->setEnabled(true);
    const bool hasRole = Device::vhod2HasRole(ids);
    ui->gr_box_vhod2_min->setEnabled(hasRole);
    ui->gr_box_vhod2_max->setEnabled(hasRole);
    ui->chk_invers_vhod2->setEnabled(hasRole);
    checkButton(grp_vhod2, ids);
}

void MainWindow::set_checked_rdb_set_vrk(int ids)
{
    checkButton(grp_set_vrk, ids);
}

void MainWindow::set_checked_rdb_set_vrk_lin(int ids)
{
    checkButton(grp_set_vrk_lin, ids);
}

void MainWindow::set_checked_rdb_rele(int ids)
{
    checkButton(grp_rele, ids);
}

void MainWindow::set_checked_rdb_bouderate(int ids)
{
    checkButton(grp_bouderate, ids);
}

void MainWindow::on_btn_default_set_clicked()
{
    set_checked_rdb_vhod_1(0);
    checked_vhod1_clicked(0);

    set_checked_rdb_vhod_2(0);
    checked_vhod2_clicked(0);
    ui->group_vhod_2->setEnabled(false);

    ui->spin_parametr_out_min->setRange(0, kOutputLimitTop);
    ui->spin_parametr_out_max->setRange(0, kOutputLimitTop);
    ui->spin_parametr_out_max->setValue(100);

    // Relay always off, phase-angle control, no linearisation. The mode handler is not run:
    // the mode-dependent boxes keep their enabled states.
    set_checked_rdb_rele(0);
    set_checked_rdb_set_vrk(0);
    set_checked_rdb_set_vrk_lin(0);

    // Each value that changes runs the box's coupling slot. A burst period that becomes 25
    // bounds the ramp slider at 125 before the ramp box is narrowed to 12.
    ui->spin_set_vrk_nar->setRange(0, 30);
    ui->spin_set_vrk_nar->setValue(0);
    ui->spin_set_vrk_spad->setRange(0, 30);
    ui->spin_set_vrk_spad->setValue(0);
    ui->spin_set_vrk_periody->setRange(25, 999);
    ui->spin_set_vrk_periody->setValue(0);
    ui->spin_set_vrk_razgon->setRange(0, 12);
    ui->spin_set_vrk_razgon->setValue(0);
    ui->spin_set_vrk_perehod->setRange(1, 999);
    ui->spin_set_vrk_perehod->setValue(1);
    ui->spin_set_vrk_kommut->setRange(0, 90);
    ui->spin_set_vrk_kommut->setValue(20);
}
