// The input-2 parameter exchange: input 2 without a role, the output-power maximum read into
// vhod2_used, then input 2 setting the maximum. Nothing in the user interface starts it; it is
// reachable by name through the meta-object system.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "exchange/exchange.h"
#include "exchange/registermap.h"
#include "exchange/trace.h"
#include "mainwindow/texts.h"

#include <QDebug>
#include <QSerialPort>
#include <QStatusBar>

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

    const QString address = ui->spin_address_device->text();

    // One step: send, collect, report a reply that came only in part (or failed its checks),
    // pause. The sequence goes on whatever the outcome.
    const auto step = [&](const QString &request, int completeLength) {
        qDebug() << "crc" << crc_hex.mid(2, 2) << crc_hex.left(2);
        const Exchange::Result result =
            Exchange::exchange(*serial, serialLine, request, firstWaitMs, completeLength, false);
        response = result.reply;
        if (!result.isComplete() && !response.isEmpty()) {
            qDebug() << Exchange::timeoutAtAddress << response;
            ui->statusBar->showMessage(QString::fromUtf8(Exchange::timeoutAtAddress) + response);
        }
        response.clear();
        Exchange::pace(*serial);
        return result;
    };

    response.clear();
    clearTwice(*serial);
    step(Exchange::writeRequestText(address, lst_addr_all.value(reg_vhod2_type), 0, &crc_hex),
         Exchange::WriteReplyLength);

    response.clear();
    clearTwice(*serial);
    const Exchange::Result maximum = step(
        Exchange::readRequestText(address, lst_addr_all.value(reg_parametr_out_max), &crc_hex),
        Exchange::ReadReplyLength);
    if (maximum.isComplete())
        vhod2_used = Exchange::registerValue(maximum.reply);

    response.clear();
    clearTwice(*serial);
    step(Exchange::writeRequestText(address, lst_addr_all.value(reg_vhod2_type), 1, &crc_hex),
         Exchange::WriteReplyLength);
}
