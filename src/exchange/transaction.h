#ifndef EXCHANGE_TRANSACTION_H
#define EXCHANGE_TRANSACTION_H

#include "exchange/linestate.h"
#include "exchange/reply.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class QSerialPort;

namespace Exchange {

// After which outcomes a transaction makes the pacing pause before it returns.
enum class PaceAfter {
    Always,
    AnyReply, // not after Nothing
    Never,    // the caller paces where it needs to
};

// One register of one device: read (function 03) without a value, written (function 06) with one.
struct TransactionRequest
{
    QString deviceAddress;   // the displayed text of the address box
    QString registerAddress; // e.g. "0010"
    std::optional<quint16> value;
    int firstWaitMs = 0;
    bool clearBefore = false;
    // collect() again for as long as the outcome is Partial and the device has not refused it
    bool collectAfterPartial = false;
    PaceAfter pace = PaceAfter::Always;
};

struct Transaction
{
    QString request;      // the request text
    QString crcHex;       // its 4-digit CRC text
    Result result;        // the last exchange() or collect()
    bool sent = false;    // the request went out (the exchange's own `sent`)
    QString firstPartial; // with collectAfterPartial: the first partial reply, empty if none
};

// Builds the request, hands it to `beforeSend` (status line, log head, CRC trace), runs
// exchange() on the port's line state [and collect() while Partial and not refused], then paces
// as asked.
// Reply and write lengths follow the function: ReadReplyLength or WriteReplyLength.
Transaction transact(
    QSerialPort &port, LineState &state, const TransactionRequest &request,
    const std::function<void(const QString &request, const QString &crcHex)> &beforeSend = {});

} // namespace Exchange

#endif // EXCHANGE_TRANSACTION_H
