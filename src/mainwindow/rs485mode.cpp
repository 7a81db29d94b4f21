// The RS-485 power-control mode: the switch, the 400 ms tick that hands the current settings to
// the worker and starts its thread, the stop of the worker, and what its passes say of the
// device's answers and of the setpoint's echo.

#include "ui_mainwindow.h"
#include "device/inputtype.h"
#include "device/registermap.h"
#include "mainwindow/form/formlamps.h"
#include "mainwindow/form/formstates.h"
#include "mainwindow/form/noreplystatus.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/texts.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QSerialPort>
#include <QStatusBar>
#include <QTimer>

#include <utility>

void MainWindow::on_chek_mosh_rs_485_clicked()
{
    if (!ui->chek_mosh_rs_485->isChecked()) {
        endRs485Mode();
        // Only once the worker's port is closed may the main window's port open again.
        QThread::msleep(500);
        on_btn_conn_clicked();
        return;
    }

    ui->chek_mosh_rs_485->setStyleSheet(QStringLiteral("color:green;"));

    // The form, the setpoint among it, comes from the device first.
    on_btn_read_vrk_clicked();
    // A mode may start only if this switch can end it. A read-all that got no answer leaves the
    // settings area disabled until a read-all succeeds; one that found input 1 set to another
    // type (by someone else) disables the RS-485 box. Either way the switch is disabled with it.
    if (!ui->chek_mosh_rs_485->isEnabled()) {
        ui->chek_mosh_rs_485->setChecked(false);
        ui->chek_mosh_rs_485->setStyleSheet(QStringLiteral("color:red;"));
        // The read-all that got no answer has told why in its box; one that finished (the
        // settings area is enabled again) leaves its own status text, which gives no reason.
        if (ui->group_glav->isEnabled())
            ui->statusBar->showMessage(QString::fromUtf8(texts::rs485OtherInputType));
        return;
    }

    // The worker opens the same port on its own: the two must never hold it together.
    serial->close();
    serialLine.clear();
    // A pass of an earlier mode that was stopped may have left its reports.
    workerLampsReported.clear();
    timer_rs_485->start();

    applyFormState(*this, FormState::Rs485ModeOn);
}

void MainWindow::endRs485Mode()
{
    ui->chek_mosh_rs_485->setStyleSheet(QStringLiteral("color:red;"));
    timer_rs_485->stop();

    applyFormState(*this, FormState::Rs485ModeOff, formConditions(FormState::Rs485ModeOff));

    stopWorker();
}

void MainWindow::stopWorker()
{
    // A pass in progress sees the request before its next exchange, closes its port and ends.
    obj_read_vrk.setrunning(false);
    thread_read_vrk.quit();
    thread_read_vrk.wait();
}

void MainWindow::update_rs_485_real_time()
{
    obj_read_vrk.setrunning(true);
    obj_read_vrk.setspin_addr_device(ui->spin_address_device->text());
    obj_read_vrk.setlst_addr_hex(lst_addr_all.value(Device::reg_rs_485));
    obj_read_vrk.setspin_rs485_value(QString::number(ui->spin_rs_485->value(), 'f', 1));
    obj_read_vrk.setcom_port(ui->cmb_com->currentText());
    obj_read_vrk.setbauderate(ui->cmb_baud->currentText());
    obj_read_vrk.setparity(ui->cmb_parity->currentText());

    // While a pass is still running this does nothing; the values above serve the next one.
    thread_read_vrk.start();
}

// While the worker's passes get no answer the status bar says so, as the live display does, and
// the lamps that the pass did not read are dark; the next pass that gets its answers takes that
// text back, and its reports light the lamps again. A report that comes in after the mode has
// ended is stale: the reconnection has put its own text there.
void MainWindow::showWorkerAnswer(bool answered)
{
    const QStringList lampsRead = std::exchange(workerLampsReported, QStringList());
    if (!timer_rs_485->isActive())
        return;
    if (answered) {
        clearNoReply(*ui->statusBar);
    } else {
        showNoReply(*ui->statusBar);
        showLampsNotRead(*this, lampsRead);
    }
}

// A setpoint that the device refused, or whose echo came broken, is told in the status bar; the
// next pass whose echo confirms its setpoint takes that text back, and only that text. A setpoint
// that got not a byte is told by showWorkerAnswer. Stale reports are dropped as there.
void MainWindow::showSetpointAnswer(bool confirmed)
{
    if (!timer_rs_485->isActive())
        return;
    if (confirmed)
        clearSetpointRefused(*ui->statusBar);
    else
        showSetpointRefused(*ui->statusBar);
}

// The link went down (the port check found no port left) while a mode may be on: end it as its
// switch does, so the operator can connect again, but without the reconnection that ends the
// RS-485 mode. The link-closed reset that follows unchecks both switches.
void MainWindow::stopLiveModes()
{
    if (ui->chek_real_time_vrk->isChecked() || timer_real_time->isActive())
        endLiveDisplay();
    timer_real_time->stop();

    if (ui->chek_mosh_rs_485->isChecked() || timer_rs_485->isActive()
        || thread_read_vrk.isRunning())
        endRs485Mode();
    timer_rs_485->stop();
}
