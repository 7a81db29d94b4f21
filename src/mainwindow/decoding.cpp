// Decoding one function-03 reply of read-all onto the settings form: what the device's value
// says of the link and of the registers still to come, then its controls, set as import sets
// them (registercontrols.cpp).
// Values it changes: linkState (the device's own 0080 and 0081, and the judgement), inputsInUse,
// unit_vhod1 and range_vhod1, real_time_locked, mosh_rs_485_ready and vhod2_used;
// it writes the read log's lines (transfer).

#include "ui_mainwindow.h"
#include "daylogs/daylog.h"
#include "daylogs/readlog.h"
#include "device/inputtype.h"
#include "device/registermap.h"
#include "exchange/reply.h"
#include "mainwindow/form/formstates.h"
#include "mainwindow/form/levelboxes.h"
#include "mainwindow/mainwindow.h"

#include <QDebug>
#include <QDoubleSpinBox>

// `response` may hold anything, a partial reply too: its value is read from the text as it
// stands, 0 where the digits are missing.
void MainWindow::btn_reads_form_components(int ids)
{
    decodeReply(ids, transfer.response, Exchange::registerValue(transfer.response));
}

void MainWindow::decodeReply(int ids, const QString &reply, int value)
{
    const QString digits = reply.mid(6, 4);
    qDebug() << "response_vrk=" << reply << digits;

    const double d = value;

    // The input configuration decides, before anything is logged, which registers are in use.
    inputsInUse.noteInputType(ids, value);

    if (registerInReadLog(ids, inputsInUse)) {
        writeLog(transfer.file, transfer.log_send);
        writeLog(transfer.file, readReplyLineHead(reply));
        writeLog(transfer.file, readReplyLineValue(reply, value));
    }

    qDebug() << "txt_response" << QString(QStringLiteral("0x") + digits)
             << "result_response_in_form" << d << "ids==" << ids;

    // Only the registers that read-all reads have a place on the form.
    if (ids < 0 || ids >= Device::readAllCount)
        return;
    if (decodeDeviceState(ids, value))
        setRegisterControls(ids, value, ControlSource::Device);
    noteDeviceNetwork(ids, value);
}

// The device's own address or baud rate, as read: what the form holds of it is judged against
// this value from now on. A code that no radio has (4 and up) leaves the radios as they were, and
// what they hold is then a change.
void MainWindow::noteDeviceNetwork(int ids, int value)
{
    if (ids == Device::reg_id_ustr)
        linkState.deviceNetwork.setAddress(value);
    else if (ids == Device::reg_bouderate)
        linkState.deviceNetwork.setBaudRate(value);
    else
        return;
    judgeNetworkChanges();
}

// The state that a value read from the device gives the window, and whether
// setRegisterControls is still to put the value on its controls: false when this function has
// shown it already (the measured values) or its input is not in use.
bool MainWindow::decodeDeviceState(int ids, int value)
{
    switch (ids) {
    case Device::reg_vhod1_type:
        decodeVhod1Type(value);
        return true;

    case Device::reg_vhod1_acp:
    case Device::reg_vhod2_acp:
        if (inputsInUse.vhod1Out())
            return false;
        showInputReading(ids, value);
        return false;

    case Device::reg_vhod1_min:
    case Device::reg_vhod1_max:
    case Device::reg_vhod1_invers:
        return !inputsInUse.vhod1Out();

    case Device::reg_vhod2_type:
        if (inputsInUse.vhod1Out())
            return false;
        ui->rd_vhod2_1->setEnabled(true);
        vhod2_used = !Device::isVhod2Off(value) ? 1 : 0;
        if (Device::isVhod2Off(value))
            blockLevelBoxes(ui->spin_vhod2_min, ui->spin_vhod2_max, true);
        else if (Device::vhod2HasRole(value))
            blockLevelBoxes(ui->spin_vhod2_min, ui->spin_vhod2_max, false);
        return true;

    case Device::reg_vhod2_min:
        return !inputsInUse.vhod1Out() && !ui->rd_vhod2_1->isChecked();

    case Device::reg_vhod2_max:
    case Device::reg_vhod2_invers:
        return !inputsInUse.vhod1Out() && !inputsInUse.vhod2Out();

    case Device::reg_rs_485:
        return !inputsInUse.setpointOut();

    case Device::reg_parametr_out:
        ui->lcd_tek_parametr_out->setText(Device::outputPowerText(value));
        return false;

    case Device::reg_parametr_out_min:
        ui->gr_box_parametr_out_min->setEnabled(vhod2_used != 1);
        return vhod2_used != 1;

    case Device::reg_parametr_out_max:
        ui->gr_box_parametr_out_max->setEnabled(vhod2_used != 1);
        return vhod2_used != 1;

    default:
        return true;
    }
}

// Input 1's type read from the device: whether live values may start, the RS-485 box and
// switch, the unit and full scale of an analogue type, and the level boxes' coupling.
void MainWindow::decodeVhod1Type(int value)
{
    if (Device::isVhod1Off(value)) {
        real_time_locked = 1;
        mosh_rs_485_ready = 0;
    } else if (Device::isRs485Setpoint(value)) {
        real_time_locked = 1;
        mosh_rs_485_ready = 1;
    } else {
        real_time_locked = 0;
        if (const Device::AnalogueType *type = Device::analogueType(value)) {
            range_vhod1 = type->fullScale;
            unit_vhod1 = QString::fromUtf8(type->unit);
        }
    }
    applyFormState(*this, FormState::Vhod1TypeRead, vhod1TypeConditions(value));
    // The level boxes couple to their sliders exactly while their input is in use, as the
    // input-1 type rule keeps them; after a link reset they would otherwise stay mute.
    if (Device::leavesVhod1Out(value)) {
        blockLevelBoxes(ui->spin_vhod1_min, ui->spin_vhod1_max, true);
        blockLevelBoxes(ui->spin_vhod2_min, ui->spin_vhod2_max, true);
    } else if (Device::isAnalogue(value)) {
        blockLevelBoxes(ui->spin_vhod1_min, ui->spin_vhod1_max, false);
    }
}

// A present ADC reading of input 1 (0011) or input 2 (0021), in counts and in its unit; input 2
// shows zero while it is off.
void MainWindow::showInputReading(int index, int value)
{
    const double d = value;
    if (index == Device::reg_vhod1_acp) {
        ui->line_tek_zn_acp_vhod1->setText(QString::number(d, 'g', 6));
        ui->lbl_lcd_vhod1->setText(unit_vhod1);
        ui->lcd_tek->setText(QString::number(Device::adcScaled(value, range_vhod1), 'f', 1));
        qDebug() << "LCD_TEK" << d;
    } else if (inputsInUse.vhod2Out()) {
        ui->lcd_tek_vhod2->setText(QStringLiteral("0.0"));
        ui->line_tek_zn_acp_vhod2->setText(QStringLiteral("0"));
    } else {
        ui->line_tek_zn_acp_vhod2->setText(QString::number(d, 'g', 6));
        const double volts = Device::adcScaled(value, Device::vhod2FullScale);
        ui->lcd_tek_vhod2->setText(QString::number(volts, 'f', 1));
    }
}
