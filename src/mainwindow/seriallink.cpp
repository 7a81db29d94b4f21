// The serial link to the regulator: connect and disconnect, the state of the form that belongs
// to an open or a closed link, the port check that runs every second, and the help page.
// Values it changes: linkState (reset by forgetLinkState where the link opens and closes, the
// address of the last read-all, the judgement), liveDisplay's pause, mosh_rs_485_ready,
// range_vhod1, and exchangeState (an exchange that lost its reply); the defaults
// button it runs changes those of formrules.cpp.

#include "ui_mainwindow.h"
#include "device/inputtype.h"
#include "exchange/linksettings.h"
#include "host/serialportsource.h"
#include "mainwindow/form/formlamps.h"
#include "mainwindow/form/formstates.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/texts.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDebug>
#include <QDesktopServices>
#include <QSerialPort>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>

// Locks the settings area as a running exchange does.
void MainWindow::discon_errors()
{
    showExchangeState(FormState::ExchangeRunning);
}

void MainWindow::errorSerail(QSerialPort::SerialPortError err)
{
    // A good open reports NoError and every reply wait that runs out reports TimeoutError;
    // neither is a failure of the port.
    if (!Exchange::isPortFailure(err))
        return;
    // The adapter has gone while its descriptor stays open: QSerialPort would go on reading
    // nothing in a tight loop until the port is closed.
    if (serial->isOpen() && (err == QSerialPort::ResourceError || err == QSerialPort::ReadError))
        dropLink();
    ui->statusBar->showMessage(QStringLiteral("Не удалось открыть порт"));
}

void MainWindow::on_btn_conn_clicked()
{
    Exchange::applyLinkSettings(*serial, ui->cmb_com->currentText(), ui->cmb_baud->currentText(),
                                ui->cmb_parity->currentText());
    // Nothing of an earlier opening is pending on the line, whichever port it was, and nothing is
    // read on this link yet: the RS-485 switch-off connects again without a close.
    forgetLinkState();

    if (serial->isOpen()) {
        linkState.linkReadAddress.clear();
        showLinkOpen();
    }

    // Connected once, after the first open attempt: a failure of that very first attempt shows
    // no text; every later one does.
    connect(serial, &QSerialPort::errorOccurred, this, &MainWindow::errorSerail,
            Qt::UniqueConnection);
}

// The form's link-open state, as a successful connect leaves it.
void MainWindow::showLinkOpen()
{
    ui->statusBar->showMessage(QString::fromUtf8(texts::connectedTo) + ui->cmb_com->currentText()
                               + QString::fromUtf8(texts::connectedSuffix));
    applyFormState(*this, FormState::LinkButtonsOpen);
    enabled_disabled_component_forms_btn_connect_comport(false);
}

void MainWindow::closeLink()
{
    // QSerialPort reports NotOpenError for closing a port that is not open, which would show as
    // a failure of the port.
    if (serial->isOpen())
        serial->close();
    forgetLinkState();
}

// What the link's opening and close end, whether the open succeeds or not: what was pending on
// the line, what was read of the device, and the live poll's pause.
void MainWindow::forgetLinkState()
{
    linkState.reset();
    liveDisplay.livePollPause.clear();
}

// The link's port is gone: the operator can only connect again.
void MainWindow::dropLink()
{
    applyFormState(*this, FormState::LinkButtonsPortGone,
                   formConditions(FormState::LinkButtonsPortGone));
    {
        // Closing a dead port may fail again; that is no news.
        const QSignalBlocker quiet(serial);
        closeLink();
    }
    enabled_disabled_component_forms_btn_connect_comport(true);
}

void MainWindow::on_btn_disconn_clicked()
{
    closeLink();
    applyFormState(*this, FormState::LinkButtonsClosed);
    enabled_disabled_component_forms_btn_connect_comport(true);
    ui->statusBar->showMessage(QStringLiteral("Сединение разорвано"));
}

void MainWindow::enabled_disabled_component_forms_btn_connect_comport(bool per)
{
    // The port, baud rate and parity cannot change while the link is open.
    applyFormState(*this, per ? FormState::LinkSettingsFree : FormState::LinkSettingsFixed);

    if (per)
        resetFormForClosedLink();
    else
        enableFormForOpenLink();
}

void MainWindow::enableFormForOpenLink()
{
    applyFormState(*this, FormState::LinkOpen, formConditions(FormState::LinkOpen));

    applyControlModeBoxes(grp_set_vrk->checkedId());
    // Nothing is read on this link yet, so nothing on the form is a change: both groups open.
    judgeNetworkChanges();
}

void MainWindow::resetFormForClosedLink()
{
    stopLiveModes();

    // The device's own address and baud rate went with the link (closeLink): both flags are 0,
    // both groups open for the next link.
    judgeNetworkChanges();
    linkState.linkReadAddress.clear();

    // setChecked emits no clicked(): the two mode switches are not run.
    ui->chek_real_time_vrk->setStyleSheet(QStringLiteral("color:red;"));
    ui->chek_real_time_vrk->setChecked(false);
    ui->chek_mosh_rs_485->setStyleSheet(QStringLiteral("color:red;"));
    ui->chek_mosh_rs_485->setChecked(false);

    applyFormState(*this, FormState::LinkClosed);

    mosh_rs_485_ready = 0;
    range_vhod1 = 0.0;

    showLampsNotRead(*this);
    for (QLabel *caption :
         {ui->lbl_1, ui->lbl_2, ui->lbl_3, ui->lbl_4, ui->lbl_5, ui->lbl_6, ui->lbl_7})
        caption->setStyleSheet(QStringLiteral("color:black;"));

    on_btn_default_set_clicked();

    if (QAbstractButton *notUsed = grp_vhod2->button(0))
        notUsed->setChecked(true);
}

void MainWindow::updateErrors()
{
    int withVendor = 0;
    const QList<SerialPortEntry> ports = availableSerialPorts();
    for (const SerialPortEntry &port : ports) {
        const int index = ui->cmb_com->findText(port.portName);
        if (port.hasVendorIdentifier) {
            if (index < 0)
                ui->cmb_com->addItem(port.portName);
            ++withVendor;
        }
        qDebug() << port.portName << index;
    }

    if (withVendor != 0)
        return;

    ui->statusBar->showMessage(QStringLiteral("СОМ порт не обнаружен"));
    ui->cmb_com->clear();
    dropLink();
}

void MainWindow::on_help_triggered()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral(VRK_HELP_URL), QUrl::TolerantMode));
}
