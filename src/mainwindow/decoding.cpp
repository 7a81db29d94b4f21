// Decoding one function-03 reply of read-all onto the settings form.
//
// A decoded value is shown as the device holds it: a range that the form held before the read
// (the zero ranges of the defaults, the start-up ranges of the sliders) never clips it. Before a
// value goes into a control whose bounds this read-all has not set yet, the control's range is
// widened just enough to admit it (widening never changes a value, so no handler runs); the
// bounds that the decoding itself gives follow as the register map says.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "exchange/registermap.h"
#include "mainwindow/daylog.h"
#include "mainwindow/readlog.h"

#include <QDebug>
#include <QDoubleSpinBox>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSlider>

namespace {

int truncated(double x)
{
    return int(x); // towards zero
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

void blockLevelBoxes(QDoubleSpinBox *minBox, QDoubleSpinBox *maxBox, bool block)
{
    minBox->blockSignals(block);
    maxBox->blockSignals(block);
}

const QString volt = QStringLiteral("В");

} // namespace

void MainWindow::btn_reads_form_components(int ids)
{
    const QString digits = response.mid(6, 4);
    qDebug() << "response_vrk=" << response << digits;

    bool ok = false;
    const int v = int(digits.toUInt(&ok, 16));
    const int value = ok ? v : 0;
    const double d = value;

    // The input configuration decides, before anything is logged, which registers are in use.
    if (ids == reg_vhod1_type) {
        if (value == 0) {
            skip_vhod1 = 1;
            skip_rs_485 = 1;
            ui->chek_real_time_vrk->setEnabled(false);
        } else if (value == 5) {
            skip_vhod1 = 1;
            ui->chek_real_time_vrk->setEnabled(false);
        } else {
            ui->chek_real_time_vrk->setEnabled(true);
            skip_rs_485 = 1;
        }
    } else if (ids == reg_vhod2_type && value == 0) {
        skip_vhod2 = 1;
    }

    if (readLogWrites(ids, skip_vhod1, skip_vhod2, skip_rs_485)) {
        writeLog(file, log_send);
        writeLog(file, readReplyLineHead(response));
        writeLog(file, readReplyLineValue(response, value));
    }

    qDebug() << "txt_response" << QString(QStringLiteral("0x") + digits) << "result_response_in_form" << d
             << "ids==" << ids;

    switch (ids) {
    case reg_vhod1_type:
        if (value == 0) {
            real_time_locked = 1;
            mosh_rs_485_ready = 0;
            ui->gr_box_485->setEnabled(false);
            ui->chek_mosh_rs_485->setEnabled(false);
            set_checked_rdb_vhod_1(0);
        } else if (value == 5) {
            real_time_locked = 1;
            mosh_rs_485_ready = 1;
            ui->gr_box_485->setEnabled(true);
            ui->chek_mosh_rs_485->setEnabled(true);
            set_checked_rdb_vhod_1(5);
        } else {
            real_time_locked = 0;
            set_checked_rdb_vhod_1(value);
            ui->gr_box_485->setEnabled(false);
            if (value == 1 || value == 2) {
                range_vhod1 = value == 1 ? 5.0 : 10.0;
                unit_vhod1 = volt;
            } else if (value == 3 || value == 4) {
                range_vhod1 = 20.0;
                unit_vhod1 = QStringLiteral("мА");
            }
        }
        // The level boxes couple to their sliders exactly while their input is in use, as the
        // input-1 type rule keeps them; after a link reset they would otherwise stay mute.
        if (value == 0 || value == 5) {
            blockLevelBoxes(ui->spin_vhod1_min, ui->spin_vhod1_max, true);
            blockLevelBoxes(ui->spin_vhod2_min, ui->spin_vhod2_max, true);
        } else if (value >= 1 && value <= 4) {
            blockLevelBoxes(ui->spin_vhod1_min, ui->spin_vhod1_max, false);
        }
        break;

    case reg_vhod1_acp:
        if (skip_vhod1)
            break;
        ui->line_tek_zn_acp_vhod1->setText(QString::number(d, 'g', 6));
        ui->lbl_lcd_vhod1->setText(unit_vhod1);
        ui->lcd_tek->setText(QString::number(d * range_vhod1 / adcFullScale, 'f', 1));
        qDebug() << "LCD_TEK" << d;
        break;

    case reg_vhod1_min: {
        if (skip_vhod1)
            break;
        const double low = d * range_vhod1 / adcFullScale;
        const double margin = unit_vhod1 == volt ? 0.5 : 2.0;
        qDebug() << "vivod_min==" << QString::number(low, 'f', 0) << range_vhod1 << d;
        admit(ui->spin_vhod1_min, low);
        ui->spin_vhod1_min->setValue(low);
        ui->lbl_min_vhod1->setText(unit_vhod1);
        ui->lbl_max_vhod1->setText(unit_vhod1);
        const int lowSteps = truncated(oneDecimal(low) * 10);
        ui->slider_vhod1_min->setMinimum(0);
        admit(ui->slider_vhod1_min, lowSteps);
        ui->slider_vhod1_min->setValue(lowSteps);
        ui->slider_vhod1_max->setMaximum(truncated(10 * range_vhod1));
        ui->spin_vhod1_max->setMinimum(low + margin);
        ui->spin_vhod1_max->setMaximum(range_vhod1);
        ui->slider_vhod1_max->setMinimum(truncated((oneDecimal(low) + margin) * 10));
        break;
    }

    case reg_vhod1_max: {
        if (skip_vhod1)
            break;
        const double high = d * range_vhod1 / adcFullScale;
        const double margin = unit_vhod1 == volt ? 0.5 : 2.0;
        qDebug() << "vivod_max==" << QString::number(high, 'f', 1) << range_vhod1 << d;
        ui->spin_vhod1_max->setValue(high);
        ui->slider_vhod1_max->setValue(truncated(oneDecimal(high) * 10));
        ui->lbl_min_vhod1->setText(unit_vhod1);
        ui->lbl_max_vhod1->setText(unit_vhod1);
        ui->spin_vhod1_min->setMinimum(0);
        ui->spin_vhod1_min->setMaximum(notBelowZero(high - margin));
        ui->slider_vhod1_min->setMaximum(notBelowZero(truncated((high - margin) * 10)));
        break;
    }

    case reg_vhod1_invers:
        if (skip_vhod1)
            break;
        ui->chk_invers->setChecked(value == 1);
        break;

    case reg_vhod2_type:
        if (skip_vhod1)
            break;
        ui->rd_vhod2_1->setEnabled(true);
        vhod2_used = value != 0 ? 1 : 0;
        set_checked_rdb_vhod_2(value);
        if (value == 0)
            blockLevelBoxes(ui->spin_vhod2_min, ui->spin_vhod2_max, true);
        else if (value == 1 || value == 2)
            blockLevelBoxes(ui->spin_vhod2_min, ui->spin_vhod2_max, false);
        break;

    case reg_vhod2_acp:
        if (skip_vhod1)
            break;
        if (skip_vhod2) {
            ui->lcd_tek_vhod2->setText(QStringLiteral("0.0"));
            ui->line_tek_zn_acp_vhod2->setText(QStringLiteral("0"));
        } else {
            ui->line_tek_zn_acp_vhod2->setText(QString::number(d, 'g', 6));
            ui->lcd_tek_vhod2->setText(QString::number(d * vhod2FullScale / adcFullScale, 'f', 1));
        }
        break;

    case reg_vhod2_min: {
        if (skip_vhod1 || ui->rd_vhod2_1->isChecked())
            break;
        const double low = d * vhod2FullScale / adcFullScale;
        qDebug() << "vivod_min==" << QString::number(low, 'f', 0) << vhod2FullScale << d;
        admit(ui->spin_vhod2_min, low);
        ui->spin_vhod2_min->setValue(low);
        ui->lbl_min_vhod2->setText(volt);
        ui->lbl_max_vhod2->setText(volt);
        const int lowSteps = truncated(oneDecimal(low) * 10);
        ui->slider_vhod2_min->setMinimum(0);
        admit(ui->slider_vhod2_min, lowSteps);
        ui->slider_vhod2_min->setValue(lowSteps);
        ui->slider_vhod2_max->setMaximum(50);
        ui->spin_vhod2_max->setMinimum(low + 0.5);
        ui->spin_vhod2_max->setMaximum(vhod2FullScale);
        ui->slider_vhod2_max->setMinimum(truncated((oneDecimal(low) + 0.5) * 10));
        break;
    }

    case reg_vhod2_max: {
        if (skip_vhod1 || skip_vhod2)
            break;
        const double high = d * vhod2FullScale / adcFullScale;
        qDebug() << "vivod_max==" << QString::number(high, 'f', 1) << vhod2FullScale << d;
        ui->spin_vhod2_max->setValue(high);
        ui->slider_vhod2_max->setValue(truncated(oneDecimal(high) * 10));
        ui->lbl_min_vhod2->setText(volt);
        ui->lbl_max_vhod2->setText(volt);
        ui->spin_vhod2_min->setMinimum(0);
        ui->spin_vhod2_min->setMaximum(notBelowZero(high - 0.5));
        ui->slider_vhod2_min->setMaximum(notBelowZero(truncated((high - 0.5) * 10)));
        break;
    }

    case reg_vhod2_invers:
        if (skip_vhod1 || skip_vhod2)
            break;
        ui->chk_invers_vhod2->setChecked(value == 1);
        break;

    case reg_set_vrk:
        set_checked_rdb_set_vrk(value);
        checked_set_vrk_clicked(value); // the enabled states of the mode's boxes
        break;

    case reg_set_vrk_lin:
        set_checked_rdb_set_vrk_lin(value);
        break;

    case reg_set_vrk_nar:
        ui->slider_set_vrk_nar->setValue(value);
        ui->spin_set_vrk_nar->setValue(oneDecimal(d / 10));
        break;

    case reg_set_vrk_spad:
        ui->slider_set_vrk_spad->setValue(value);
        ui->spin_set_vrk_spad->setValue(oneDecimal(d / 10));
        break;

    case reg_set_vrk_periody:
        ui->slider_set_vrk_periody->setValue(value);
        ui->spin_set_vrk_periody->setValue(d); // its handler sets the ramp maxima
        break;

    case reg_set_vrk_razgon: {
        const double half = oneDecimal(ui->spin_set_vrk_periody->value()) * 0.5;
        qDebug() << "P" << half;
        ui->slider_set_vrk_razgon->setMaximum(truncated(half * 10));
        setRampMaximum(half);
        ui->slider_set_vrk_razgon->setValue(10 * value);
        ui->spin_set_vrk_razgon->setValue(d);
        break;
    }

    case reg_set_vrk_perehod:
        ui->slider_set_vrk_perhod->setValue(value);
        ui->spin_set_vrk_perehod->setValue(d);
        break;

    case reg_set_vrk_kommut:
        ui->slider_set_vrk_kommut->setValue(value);
        ui->spin_set_vrk_kommut->setValue(d);
        break;

    case reg_rs_485:
        if (skip_rs_485)
            break;
        // The output limits that bound the setpoint come later in the read.
        admit(ui->spin_rs_485, d / 10);
        admit(ui->slider_rs_485, value);
        ui->spin_rs_485->setValue(d / 10);
        break;

    case reg_parametr_out:
        ui->lcd_tek_parametr_out->setText(QString::number(d * 100 / 1000, 'f', 0));
        break;

    case reg_parametr_out_min:
        if (vhod2_used == 1) {
            ui->gr_box_parametr_out_min->setEnabled(false);
            break;
        }
        ui->gr_box_parametr_out_min->setEnabled(true);
        ui->slider_parametr_out_min->setMaximum(1000);
        admit(ui->spin_parametr_out_min, d / 10);
        ui->spin_parametr_out_min->setValue(d / 10);
        ui->slider_parametr_out_max->setMinimum(value);
        {
            // The maximum is read next. Raising its lower bound may push up the value the box
            // held before the read; its handler must not narrow the setpoint to that value.
            const QSignalBlocker transient(ui->spin_parametr_out_max);
            ui->spin_parametr_out_max->setMinimum(d / 10);
        }
        ui->slider_rs_485->setMinimum(value);
        // What the limit's own handler does when its value changes; done here also when the
        // value happens to stay, so that the setpoint's bounds never depend on what came before.
        if (ui->rd_vhod_5->isChecked())
            ui->spin_rs_485->setMinimum(d / 10);
        vivod_min = value;
        break;

    case reg_parametr_out_max:
        if (vhod2_used == 1) {
            ui->gr_box_parametr_out_max->setEnabled(false);
            break;
        }
        ui->gr_box_parametr_out_max->setEnabled(true);
        ui->slider_parametr_out_min->setMaximum(value);
        ui->spin_parametr_out_min->setMaximum(d / 10);
        if (d / 10 > ui->spin_parametr_out_max->maximum())
            ui->spin_parametr_out_max->setMaximum(d / 10);
        ui->spin_parametr_out_max->setValue(d / 10);
        ui->slider_rs_485->setMaximum(value);
        if (ui->rd_vhod_5->isChecked())
            ui->spin_rs_485->setMaximum(d / 10);
        vivod_max = value;
        break;

    case reg_rele:
        set_checked_rdb_rele(value);
        break;

    case reg_id_ustr:
        ui->slider_set_id_ustr->setValue(value);
        ui->spin_set_id_ustr->setValue(d); // its handler compares it with the link's address
        break;

    case reg_bouderate:
        set_checked_rdb_bouderate(value);
        break;

    case reg_errors_any:
    case reg_errors_chastot:
    case reg_errors_otsut_signal:
    case reg_errors_peregrev:
    case reg_errors_nizkoe_napryz: {
        QLabel *const lamps[] = {ui->lbl_errors_any, ui->lbl_errors_chastot,
                                 ui->lbl_errors_otsut_signal, ui->lbl_errors_peregrev,
                                 ui->lbl_errors_nizkoe_napryz};
        lamps[ids - reg_errors_any]->setPixmap(
            QPixmap(value == 0 ? QStringLiteral(":/images/on.png") : QStringLiteral(":/images/errors.png")));
        qDebug() << QString(QStringLiteral("errors%1").arg(ids)) << d;
        break;
    }

    case reg_errors_1_vhod_zamknut:
        ui->lbl_errors_1_vhod_zamknut->setPixmap(
            QPixmap(value == 1 ? QStringLiteral(":/images/on.png") : QStringLiteral(":/images/off.png")));
        qDebug() << "errors30" << d;
        break;

    case reg_errors_1_rele_on:
        ui->lbl_errors_1_rele_on->setPixmap(
            QPixmap(value == 1 ? QStringLiteral(":/images/ready.png") : QStringLiteral(":/images/off.png")));
        qDebug() << "errors31" << d;
        break;

    default:
        break;
    }
}
