// The input-2 parameter exchange: input 2 without a role, the output-power maximum read into
// vhod2_used, then input 2 setting the maximum. Nothing in the user interface starts it; it is
// reachable by name through the meta-object system.
// Values it changes: vhod2_used, transfer (the reply and CRC texts), linkState.serialLine (its
// exchanges).

#include "ui_mainwindow.h"
#include "device/registermap.h"
#include "exchange/exchange.h"
#include "exchange/trace.h"
#include "exchange/transaction.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/texts.h"

#include <QDebug>
#include <QSerialPort>
#include <QStatusBar>

#include <optional>

namespace {

// The first wait of each of the three exchanges.
constexpr int firstWaitMs = 300;

void clearTwice(QSerialPort &port)
{
    port.clear(QSerialPort::AllDirections);
    const bool cleared = port.clear(QSerialPort::AllDirections);
    qDebug() << (cleared ? "true" : "false");
}

} // namespace

void MainWindow::problem_vhod_2_param_1()
{
    // On a closed port every write would fail and show as a failure of the port.
    if (!serial->isOpen())
        return;

    // One step: send, collect, report a reply that came only in part (or failed its checks),
    // pause. The sequence goes on whatever the outcome.
    const auto step = [&](int index, std::optional<quint16> value) {
        Exchange::TransactionRequest request;
        request.deviceAddress = ui->spin_address_device->text();
        request.registerAddress = lst_addr_all.value(index);
        request.value = value;
        request.firstWaitMs = firstWaitMs;
        request.pace = Exchange::PaceAfter::Always;
        const Exchange::Result result =
            Exchange::transact(*serial, linkState.serialLine, request,
                               [&](const QString &, const QString &crc) {
                                   transfer.crc_hex = crc;
                                   qDebug() << "crc" << transfer.crc_hex.mid(2, 2)
                                            << transfer.crc_hex.left(2);
                               })
                .result;
        if (!result.isComplete() && !result.reply.isEmpty()) {
            qDebug() << Exchange::timeoutAtAddress << result.reply;
            showPartialReply(result.reply);
        }
        return result;
    };

    transfer.response.clear();
    clearTwice(*serial);
    step(Device::reg_vhod2_type, 0);

    clearTwice(*serial);
    const Exchange::Result maximum = step(Device::reg_parametr_out_max, std::nullopt);
    if (maximum.value)
        vhod2_used = *maximum.value;

    clearTwice(*serial);
    step(Device::reg_vhod2_type, 1);
}
