// The save-settings command: the device stores its present settings.
// Values it changes: transfer (the reply and CRC texts), linkState.serialLine (its exchanges),
// exchangeState (a first word without its echo).

#include "ui_mainwindow.h"
#include "device/registermap.h"
#include "exchange/exchange.h"
#include "exchange/transaction.h"
#include "mainwindow/form/formstates.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/texts.h"

#include <QDebug>
#include <QMessageBox>
#include <QSerialPort>

void MainWindow::on_btn_save_settings_clicked()
{
    // The old reply text is cleared first, so an attempt that stops on a closed port or a lost
    // echo keeps no earlier reply.
    transfer.response.clear();

    if (!serial->isOpen()) {
        QMessageBox::warning(this, QStringLiteral("Ошибка чтения."),
                             QStringLiteral("Проверьте,  настройки COM порта"), QMessageBox::Ok);
        ui->statusBar->showMessage(QStringLiteral("Ошибка чтения данных"));
        return;
    }

    showLinkOpen();

    // Bytes still pending in either direction are dropped, so the first echo read belongs to this
    // command.
    serial->clear(QSerialPort::AllDirections);

    // Each word of the command as function 06 on the command register 0200, the first wait the
    // operator's time-out.
    const auto sendWord = [&](quint16 word) {
        Exchange::TransactionRequest request;
        request.deviceAddress = ui->spin_address_device->text();
        request.registerAddress = lst_addr_all.value(Device::reg_command);
        request.value = word;
        request.firstWaitMs = ui->spin_tm->value();
        // Neither exchange is followed by a pause.
        request.pace = Exchange::PaceAfter::Never;
        // Both words go through the shared serialLine; the callback keeps each frame's CRC text in
        // transfer and traces its two byte pairs in swapped order.
        return Exchange::transact(*serial, linkState.serialLine, request,
                                  [&](const QString &text, const QString &crc) {
                                      transfer.crc_hex = crc;
                                      qDebug() << transfer.crc_hex.mid(2, 2)
                                               << transfer.crc_hex.mid(0, 2) << text;
                                  })
            .result;
    };

    const Exchange::Result firstEcho = sendWord(Device::saveCommandFirstWord);
    // A first word without its full echo ends the command. The second word is never sent, and the
    // settings area is left in its exchange-done state.
    if (!firstEcho.isComplete()) {
        qDebug() << "Timeout";
        QMessageBox::information(this, QString::fromUtf8(texts::errorTitle),
                                 QString::fromUtf8(texts::noReply), QMessageBox::Ok);
        showExchangeState(FormState::ExchangeDone);
        return;
    }
    qDebug() << firstEcho.reply;
    // The status bar already says the settings are saved after the first echo; a second word that
    // fails replaces this with TimeOut.
    ui->statusBar->showMessage(QStringLiteral("Настройки сохранены"));

    const Exchange::Result secondEcho = sendWord(Device::saveCommandSecondWord);
    // Unlike the first word, a lost second echo shows no message box and leaves the form state as
    // it is.
    if (!secondEcho.isComplete()) {
        qDebug() << "Timeout";
        ui->statusBar->showMessage(QStringLiteral("TimeOut"));
        return;
    }
    qDebug() << secondEcho.reply;
    ui->statusBar->showMessage(QStringLiteral("Настройки сохранены"));
}
