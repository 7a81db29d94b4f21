// The RS-485 power-control mode: the switch, the 400 ms tick that hands the current settings to
// the worker and starts its thread, the stop of the worker, and what its passes say of the
// device's answers and of the setpoint's echo.
// Values it changes: rs485Mode (its tick, the worker's settings and thread, the lamps reported),
// linkState.serialLine (cleared when the worker takes the port) and liveDisplay (stopLiveModes).

#include "ui_mainwindow.h"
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
    // A mode may start only if this switch can end it, and the read-all leaves the switch usable
    // only when it completed, found input 1 under RS-485 control and kept the link. One that got
    // no answer leaves the settings area locked until a read-all succeeds; one that found input 1
    // set to another type (by someone else) disables the RS-485 box; a port lost meanwhile resets
    // the form for a closed link. Either way the switch is disabled with them.
    const bool readCompleted = exchangeState == FormState::ExchangeDone;
    const bool vhod1Rs485 = inputsInUse.vhod1GivenToRs485();
    if (!readCompleted || !vhod1Rs485 || !serial->isOpen()) {
        ui->chek_mosh_rs_485->setChecked(false);
        ui->chek_mosh_rs_485->setStyleSheet(QStringLiteral("color:red;"));
        // The read-all that got no answer has told why in its box; one that finished leaves its
        // own status text, which gives no reason.
        if (readCompleted)
            ui->statusBar->showMessage(QString::fromUtf8(texts::rs485OtherInputType));
        return;
    }

    // The worker opens the same port on its own: the two must never hold it together.
    serial->close();
    linkState.serialLine.clear();
    // A pass of an earlier mode that was stopped may have left its reports.
    rs485Mode.workerLampsReported.clear();
    rs485Mode.timer_rs_485->start();

    applyFormState(*this, FormState::Rs485ModeOn);
}

void MainWindow::endRs485Mode()
{
    ui->chek_mosh_rs_485->setStyleSheet(QStringLiteral("color:red;"));
    rs485Mode.timer_rs_485->stop();

    applyFormState(*this, FormState::Rs485ModeOff, formConditions(FormState::Rs485ModeOff));

    rs485Mode.stopWorker();
}

void MainWindow::update_rs_485_real_time()
{
    rs485Mode.obj_read_vrk.setrunning(true);
    rs485Mode.obj_read_vrk.setspin_addr_device(ui->spin_address_device->text());
    rs485Mode.obj_read_vrk.setlst_addr_hex(lst_addr_all.value(Device::reg_rs_485));
    rs485Mode.obj_read_vrk.setspin_rs485_value(QString::number(ui->spin_rs_485->value(), 'f', 1));
    rs485Mode.obj_read_vrk.setcom_port(ui->cmb_com->currentText());
    rs485Mode.obj_read_vrk.setbauderate(ui->cmb_baud->currentText());
    rs485Mode.obj_read_vrk.setparity(ui->cmb_parity->currentText());

    // While a pass is still running this does nothing; the values above serve the next one.
    rs485Mode.thread_read_vrk.start();
}

// While the worker's passes get no answer the status bar says so, as the live display does, and
// the lamps that the pass did not read are dark; the next pass that gets its answers takes that
// text back, and its reports light the lamps again. A report that comes in after the mode has
// ended is stale: the reconnection has put its own text there.
void MainWindow::showWorkerAnswer(bool answered)
{
    const QStringList lampsRead = std::exchange(rs485Mode.workerLampsReported, QStringList());
    if (!rs485Mode.timer_rs_485->isActive())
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
    if (!rs485Mode.timer_rs_485->isActive())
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
    if (ui->chek_real_time_vrk->isChecked() || liveDisplay.timer_real_time->isActive())
        endLiveDisplay();
    liveDisplay.timer_real_time->stop();

    if (ui->chek_mosh_rs_485->isChecked() || rs485Mode.timer_rs_485->isActive()
        || rs485Mode.thread_read_vrk.isRunning())
        endRs485Mode();
    rs485Mode.timer_rs_485->stop();
}
