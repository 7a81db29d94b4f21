#ifndef EXCHANGE_EXCHANGE_H
#define EXCHANGE_EXCHANGE_H

#include "exchange/crc16.h"
#include "exchange/pacing.h"
#include "exchange/reply.h"
#include "exchange/request.h"

#include <QByteArray>
#include <QString>

class QSerialPort;

namespace Exchange {

// The one exchange on the line, used by every operation (read-all, write-all, the save command,
// the input-2 exchange, the live poll, the worker on its own port and thread):
//   1. after a wait on this port that ended without a checked reply: hold the request until a
//      late reply to the earlier one can no longer come (one first wait after that wait ended)
//      and the line is quiet (silenceIntervalMs); what comes meanwhile is dropped. A line still
//      busy after WaitsPerRequest first waits gets no request: the outcome is then Partial with
//      the bytes that kept it busy, as after a reply that failed its checks;
//   2. clear the port's buffers in both directions when `clearBefore` is set;
//   3. write the request's bytes (exactly those, never padded) and flush;
//   4. collect the reply (collectReply) with the first wait and the complete length in bytes
//      (ReadReplyLength or WriteReplyLength), for at most WaitsPerRequest first waits in all.
// On a port that is not open, or that closes before the request goes out, nothing is sent and the
// outcome is Nothing at once; a port that closes during the collection ends it there.
// It blocks the calling thread; it touches nothing but the port, so a worker thread may use it
// on a port of its own. The pacing pause is not made here: call pace() after the outcomes after
// which the operation pauses.
Result exchange(QSerialPort &port, const QByteArray &request, int firstWaitMs, int completeLength,
                bool clearBefore);
Result exchange(QSerialPort &port, const QString &requestText, int firstWaitMs, int completeLength,
                bool clearBefore);

// Collects a reply without sending anything: the further wait for the same request after a partial
// reply. `request` is the one sent before and `earlier` what its exchange gave: the reply is
// checked against the request, and the waits end where the exchange's own had to. Nothing once
// they have ended.
Result collect(QSerialPort &port, const QByteArray &request, int firstWaitMs, int completeLength,
               const Result &earlier);
Result collect(QSerialPort &port, const QString &requestText, int firstWaitMs, int completeLength,
               const Result &earlier);

} // namespace Exchange

#endif // EXCHANGE_EXCHANGE_H
