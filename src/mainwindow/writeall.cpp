// Write-all: the settings form into the device, one function-06 request per register, logged in
// the day's write log, then read back.
// Values it changes: linkState (the judgement, serialLine), transfer (the write log, the reply
// and CRC texts), inputsInUse, exchangeState, mosh_rs_485_ready and real_time_locked; the
// disconnect and the read-back it runs change theirs (seriallink.cpp, readall.cpp).

#include "ui_mainwindow.h"
#include "daylogs/daylog.h"
#include "daylogs/writelog.h"
#include "device/inputtype.h"
#include "device/registermap.h"
#include "exchange/exchange.h"
#include "exchange/trace.h"
#include "exchange/transaction.h"
#include "mainwindow/form/formstates.h"
#include "mainwindow/form/linkonform.h"
#include "mainwindow/form/registervalues.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/texts.h"

#include <QButtonGroup>
#include <QDebug>
#include <QFile>
#include <QMessageBox>
#include <QSerialPort>

namespace {

const char networkNotice[] =
    "Вами были изменены сетевые настройки. Просим Вас переподлючиться к устройству";
const char bothNetworkChanged[] =
    "Адрес и скорость обмена устройства не изменены: их можно менять только по одному";
const char readFirstText[] = "Перед записью выполните чтение всех регистров";
const char limitsCrossedText[] = "Минимальная мощность выше максимальной. Запись не выполнена";

} // namespace

void MainWindow::on_btn_write_vrk_clicked()
{
    // Before a read-all on this link the form holds placeholders, not the device's settings; one
    // read at another device address holds another device's.
    if (linkState.linkReadAddress.isEmpty()
        || ui->spin_address_device->text() != linkState.linkReadAddress) {
        QMessageBox::information(this, QString::fromUtf8(texts::errorTitle),
                                 QString::fromUtf8(readFirstText), QMessageBox::Ok);
        return;
    }

    // Whether 0080 and 0081 change the network is judged against the link as it is now, whatever
    // it was when either value last changed.
    judgeNetworkChanges();

    const RegisterGroups groups{grp_vhod1,       grp_vhod2, grp_set_vrk,
                                grp_set_vrk_lin, grp_rele,  grp_bouderate};
    if (vhod2_used != 1 && outputLimitsCrossed(groups)) {
        QMessageBox::information(this, QString::fromUtf8(texts::errorTitle),
                                 QString::fromUtf8(limitsCrossedText), QMessageBox::Ok);
        return;
    }

    inputsInUse.reset();
    transfer.response.clear();

    transfer.dropFile();
    transfer.file = openDayLog(QString::fromLatin1(writeLogSuffix), writeLogHashes);

    showExchangeState(FormState::ExchangeRunning);
    ui->statusBar->showMessage(QStringLiteral("Осуществляется запись данных на VRK. Ожидайте..."));
    serial->clear(QSerialPort::AllDirections);

    QStringList unconfirmed;
    if (!writeForm(groups, unconfirmed))
        return;

    // Both changed at once: each flag passed over the other register, so neither went out, and the
    // link stays as it is.
    const bool bothChanged = linkState.id_ustr_changed == 1 && linkState.bouderate_changed == 1;
    const bool networkChanged = followNetworkChange(unconfirmed, bothChanged);

    transfer.file->close();
    reportWriteOutcome(unconfirmed, bothChanged);

    // After a change of the network settings the link is closed: a read-back could only fail.
    if (networkChanged)
        return;
    on_btn_read_vrk_clicked();
}

// The registers of the form in write order; false (the write-all is over) when one got no reply.
bool MainWindow::writeForm(const RegisterGroups &groups, QStringList &unconfirmed)
{
    for (const Device::WriteStep &step : Device::writeOrder()) {
        if (writeStepPassedOver(step))
            continue;
        // A radio group with no checked button has no value to send; with no input-1 type
        // checked, input 1 counts as in use.
        const std::optional<int> value = formRegisterValue(step.index, *this, groups, range_vhod1);
        if (!value)
            continue;
        noteWrittenInputType(step.index, *value);
        if (!writeRegister(step.index, *value, unconfirmed)) {
            QMessageBox::information(this, QString::fromUtf8(texts::errorTitle),
                                     QString::fromUtf8(texts::noReply), QMessageBox::Ok);
            transfer.file->close();
            return false;
        }
    }
    return true;
}

// Whether the write changed the device's address or baud rate: the link is then closed and the
// form's link settings follow the device, stored for the next start.
bool MainWindow::followNetworkChange(const QStringList &unconfirmed, bool bothChanged)
{
    // The link follows the device only once the device has echoed the new address or baud rate.
    // A register whose flag is set alone is never passed over, so it was sent and is either
    // confirmed or among the unconfirmed.
    const auto confirmed = [&](int index) {
        return !unconfirmed.contains(lst_addr_all.value(index));
    };

    // A new address or baud rate is the device's only after the operator reconnects with it.
    bool networkChanged = false;
    const auto closeWithNotice = [&] {
        networkChanged = true;
        qDebug() << "Блокировка";
        on_btn_disconn_clicked();
        QMessageBox::information(this, QString::fromUtf8(texts::noticeTitle),
                                 QString::fromUtf8(networkNotice), QMessageBox::Ok);
    };
    if (bothChanged) {
        // Nothing of the link changes.
    } else if (linkState.id_ustr_changed == 1 && confirmed(Device::reg_id_ustr)) {
        const int newAddress = Device::encodeWhole(ui->spin_set_id_ustr->value());
        closeWithNotice();
        ui->spin_address_device->setValue(newAddress);
    } else if (linkState.bouderate_changed == 1 && confirmed(Device::reg_bouderate)) {
        const int newBaud = grp_bouderate->checkedId();
        closeWithNotice();
        qDebug() << "lst_baudrete~~~" << lst_baudrete.value(newBaud) << ui->cmb_baud->currentText();
        ui->cmb_baud->setCurrentIndex(newBaud);
    }
    if (networkChanged)
        storeLinkSettings(storedLinkOnForm(*ui));
    return networkChanged;
}

void MainWindow::reportWriteOutcome(const QStringList &unconfirmed, bool bothChanged)
{
    if (unconfirmed.isEmpty() && !bothChanged) {
        ui->statusBar->showMessage(QStringLiteral("Запись прошла успешно."));
    } else {
        ui->statusBar->showMessage(QStringLiteral("Запись завершена с ошибками"));
        if (bothChanged)
            QMessageBox::information(this, QString::fromUtf8(texts::noticeTitle),
                                     QString::fromUtf8(bothNetworkChanged), QMessageBox::Ok);
        if (!unconfirmed.isEmpty())
            QMessageBox::information(this, QString::fromUtf8(texts::errorTitle),
                                     QStringLiteral("Запись не подтверждена по адресам: ")
                                         + unconfirmed.join(QStringLiteral(", ")),
                                     QMessageBox::Ok);
    }
}

// The output minimum above the maximum on the form: the device would hold a maximum below its
// minimum.
bool MainWindow::outputLimitsCrossed(const RegisterGroups &groups) const
{
    const std::optional<int> minimum =
        formRegisterValue(Device::reg_parametr_out_min, *this, groups, range_vhod1);
    const std::optional<int> maximum =
        formRegisterValue(Device::reg_parametr_out_max, *this, groups, range_vhod1);
    return minimum && maximum && *minimum > *maximum;
}

bool MainWindow::writeStepPassedOver(const Device::WriteStep &step) const
{
    Device::PassOverFlags flags;
    flags.vhod2Used = vhod2_used == 1;
    flags.baudRateChanged = linkState.bouderate_changed == 1;
    flags.addressChanged = linkState.id_ustr_changed == 1;
    return Device::passedOver(step.skip, inputsInUse, flags);
}

// The input types written so far decide which of the later registers are in use.
void MainWindow::noteWrittenInputType(int index, int value)
{
    inputsInUse.noteInputType(index, value);
    if (index != Device::reg_vhod1_type)
        return;
    // Live values need an input 1 with levels, the RS-485 mode input 1 of type 5.
    mosh_rs_485_ready = 0;
    real_time_locked = Device::leavesVhod1Out(value) ? 1 : 0;
    applyFormState(*this, FormState::Vhod1TypeWritten, vhod1TypeConditions(value));
}

bool MainWindow::writeRegister(int index, int value, QStringList &unconfirmed)
{
    const QString address = lst_addr_all.value(index);
    const QString dataField = Exchange::valueField(quint16(value));
    if (Device::registerInfo(index).kind != Device::RegisterKind::ButtonId
        && Device::registerInfo(index).kind != Device::RegisterKind::CheckBox)
        qDebug() << "Пакет=======" << dataField << value;

    Exchange::TransactionRequest request;
    request.deviceAddress = ui->spin_address_device->text();
    request.registerAddress = address;
    request.value = quint16(value);
    request.firstWaitMs = ui->spin_tm->value();
    request.pace = Exchange::PaceAfter::AnyReply;
    const Exchange::Transaction t = Exchange::transact(
        *serial, linkState.serialLine, request, [&](const QString &text, const QString &crc) {
            transfer.crc_hex = crc;
            ui->statusBar->showMessage(QString::fromUtf8(texts::sentPrefix) + text);
        });
    const Exchange::Result &result = t.result;
    // A request that a busy line held back never went out: it gets the time-out line alone.
    if (result.sent)
        writeLog(transfer.file, writeRequestLineHead(t.request, address));
    if (result.outcome == Exchange::Outcome::Nothing)
        return false;
    if (result.isComplete()) {
        writeLog(transfer.file, writeRequestLineValue(result.reply));
        writeLog(transfer.file, writeReplyLine(result.reply));
        ui->statusBar->showMessage(QString::fromUtf8(texts::responsePrefix) + result.reply);
    } else {
        qDebug() << Exchange::timeoutAtAddress << result.reply;
        writeLog(transfer.file, dayLogTimeoutLine(result.reply));
        unconfirmed << address;
    }
    return true;
}
