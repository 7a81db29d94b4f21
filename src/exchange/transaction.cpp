/*
 * Runs one register read or write on the serial line. It builds the request text with its CRC and
 * lets the caller see both before sending. It then exchanges the request and, if asked, keeps
 * collecting while the reply is partial. Last, it makes the pacing pause that the request asks
 * for.
 */
#include "exchange/transaction.h"

#include "exchange/exchange.h"

#include <QSerialPort>

namespace Exchange {

Transaction transact(
    QSerialPort &port, LineState &state, const TransactionRequest &request,
    const std::function<void(const QString &request, const QString &crcHex)> &beforeSend)
{
    Transaction t;
    const bool write = request.value.has_value();
    t.request = write ? writeRequestText(request.deviceAddress, request.registerAddress,
                                         *request.value, &t.crcHex)
                      : readRequestText(request.deviceAddress, request.registerAddress, &t.crcHex);
    if (beforeSend)
        beforeSend(t.request, t.crcHex);

    const int completeLength = write ? WriteReplyLength : ReadReplyLength;
    t.result =
        exchange(port, state, t.request, request.firstWaitMs, completeLength, request.clearBefore);
    t.sent = t.result.sent;
    // firstPartial keeps the earliest partial reply, because each collect() replaces t.result with
    // its own latest result.
    while (request.collectAfterPartial && t.result.outcome == Outcome::Partial) {
        if (t.firstPartial.isEmpty())
            t.firstPartial = t.result.reply;
        // A refusal is the device's whole answer: nothing more will come for this request.
        if (t.result.answered)
            break;
        t.result = collect(port, state, t.request, request.firstWaitMs, completeLength, t.result);
    }

    // With AnyReply, a request that got Nothing returns at once, without the pause.
    const bool paced =
        request.pace == PaceAfter::Always
        || (request.pace == PaceAfter::AnyReply && t.result.outcome != Outcome::Nothing);
    if (paced)
        pace(port);
    return t;
}

} // namespace Exchange
