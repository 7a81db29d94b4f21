// Read-all: the device's registers 0010 to 0111 into the form, logged in the day's read log.
// Values it changes: read_done, linkState (the address of the last read-all, and
// serialLine), transfer (the read log, its pending line, the reply and CRC texts), inputsInUse and
// exchangeState (showExchangeState, which the other exchanges call too); decoding.cpp changes more
// on the way.

#include "ui_mainwindow.h"
#include "daylogs/daylog.h"
#include "daylogs/readlog.h"
#include "device/registermap.h"
#include "exchange/exchange.h"
#include "exchange/transaction.h"
#include "mainwindow/form/formstates.h"
#include "mainwindow/form/linkonform.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/texts.h"

#include <QDebug>
#include <QFile>
#include <QMessageBox>
#include <QSerialPort>

void MainWindow::on_btn_read_vrk_clicked()
{
    read_done = 1;
    linkState.linkReadAddress.clear();
    ui->statusBar->showMessage(
        QStringLiteral("Осуществляется считывание данных с VRK. Ожидайте...."));
    showExchangeState(FormState::ExchangeRunning);

    storeLinkSettings(storedLinkOnForm(*ui));

    transfer.response.clear();
    serial->clear(QSerialPort::AllDirections);

    transfer.dropFile();
    transfer.file = openDayLog(QString::fromLatin1(readLogSuffix), readLogHashes);

    inputsInUse.reset();

    for (int i = 0; i < Device::readAllCount; ++i) {
        if (!readRegister(i))
            return;
    }

    transfer.file->close();
    ui->statusBar->showMessage(QStringLiteral("Загрузка зевершена"));
    showExchangeState(FormState::ExchangeDone);
    linkState.linkReadAddress = ui->spin_address_device->text();
}

void MainWindow::showExchangeState(FormState state)
{
    exchangeState = state;
    applyFormState(*this, state);
}

// One register of read-all, decoded onto the form; false (the read-all is over) when nothing came.
bool MainWindow::readRegister(int index)
{
    const QString address = lst_addr_all.value(index);
    Exchange::TransactionRequest request;
    request.deviceAddress = ui->spin_address_device->text();
    request.registerAddress = address;
    request.firstWaitMs = ui->spin_tm->value();
    // Part of a reply, or one that failed its checks: it is never decoded, and the same register
    // is waited for again without a new request, within the waits the exchange allows. The first
    // of them is logged if the register ends without a reply, so that a register adds at most its
    // request line and one more line to the log.
    request.collectAfterPartial = true;
    request.pace = Exchange::PaceAfter::AnyReply;
    const Exchange::Transaction t = Exchange::transact(
        *serial, linkState.serialLine, request, [&](const QString &text, const QString &crc) {
            transfer.crc_hex = crc;
            transfer.log_send = readRequestLine(text, address);
            ui->statusBar->showMessage(QString::fromUtf8(texts::sentPrefix) + text);
        });

    // A partial reply is collected again until the waits end, so a register without a value is
    // one that got nothing more.
    if (!t.result.value) {
        if (!t.firstPartial.isEmpty() && registerInReadLog(index, inputsInUse)) {
            // A request that a busy line held back never went out: it gets no request line.
            if (t.sent)
                writeLog(transfer.file, transfer.log_send);
            writeLog(transfer.file, dayLogTimeoutLine(t.firstPartial));
        }
        QMessageBox::information(this, QString::fromUtf8(texts::errorTitle),
                                 QString::fromUtf8(texts::noReply), QMessageBox::Ok);
        transfer.file->close();
        return false;
    }

    ui->statusBar->showMessage(QString::fromUtf8(texts::responsePrefix) + t.result.reply);
    decodeReply(index, t.result.reply, *t.result.value);
    return true;
}

void MainWindow::read()
{
    const QByteArray bytes = serial->readAll();
    if (bytes.size() < Exchange::ReadReplyLength) {
        transfer.response += Exchange::replyText(bytes);
        if (transfer.response.size() == 2 * Exchange::ReadReplyLength) {
            transfer.response_complete = transfer.response;
            transfer.response.clear();
        }
    } else if (bytes.size() == Exchange::ReadReplyLength) {
        transfer.response += Exchange::replyText(bytes);
        transfer.response_complete = transfer.response;
        transfer.response.clear();
    }

    // Only a reply that passes its checks reaches the form: it answers the request for
    // register 0012 that this collection stands for.
    if (transfer.response_complete.size() == 2 * Exchange::ReadReplyLength) {
        const QString request = Exchange::readRequestText(
            ui->spin_address_device->text(), lst_addr_all.value(Device::reg_vhod1_min));
        const QByteArray reply = QByteArray::fromHex(transfer.response_complete.toLatin1());
        if (const auto value =
                Exchange::checkedRegisterValue(Exchange::requestBytes(request), reply))
            decodeReply(Device::reg_vhod1_min, transfer.response_complete, *value);
    }
}
