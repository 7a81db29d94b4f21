#ifndef EXCHANGE_EXCHANGE_H
#define EXCHANGE_EXCHANGE_H

#include "exchange/crc16.h"
#include "exchange/linestate.h"
#include "exchange/pacing.h"
#include "exchange/reply.h"
#include "exchange/request.h"

#include <QByteArray>
#include <QString>

class QSerialPort;

namespace Exchange {

// The port side of an exchange: a QSerialPort for the program, a scripted line on a virtual
// clock for the tests of the exchange's timing.
class Line : public ByteSource
{
public:
    virtual bool isOpen() const = 0;
    // Drops what is buffered in both directions; false when that failed.
    virtual bool clear() = 0;
    // Writes the bytes and flushes them; what the write returned (-1 on failure).
    virtual qint64 send(const QByteArray &bytes) = 0;
    // The silence that marks the line as free between frames (silenceIntervalMs of its rate).
    virtual int silenceMs() const = 0;
};

// The one exchange on the line, used by every operation (read-all, write-all, the save command,
// the input-2 exchange, the live poll, the worker on its own port and thread):
//   1. after a wait on this line (`state`) that ended without an answer from the device: hold
//      the request until a late reply to the earlier one can no longer come (one first wait
//      after that wait ended) and the line is quiet (silenceMs); what comes meanwhile is dropped.
//      A line still busy after WaitsPerRequest first waits gets no request: the outcome is then
//      Partial with the bytes that kept it busy (Nothing if none were kept), and `sent` is false;
//   2. clear the port's buffers in both directions when `clearBefore` is set;
//   3. write the request's bytes (exactly those, never padded) and flush;
//   4. collect the reply (collectReply) with the first wait and the complete length in bytes
//      (ReadReplyLength or WriteReplyLength), for at most WaitsPerRequest first waits in all; a
//      whole exception reply to the request ends it at once, as Partial.
// A checked reply or an exception frame (Result::answered) settles the line; any other end of
// the waits leaves it unsettled in `state` for the next exchange.
// On a line that is not open, or that closes before the request goes out, nothing is sent and
// the outcome is Nothing at once; a line that closes during the collection ends it there.
// It blocks the calling thread; it touches nothing but the port and its state, so a worker
// thread may use it on a port of its own. The pacing pause is not made here: call pace() after
// the outcomes after which the operation pauses.
Result exchange(Line &line, LineState &state, const QByteArray &request, int firstWaitMs,
                int completeLength, bool clearBefore);
Result exchange(QSerialPort &port, LineState &state, const QByteArray &request, int firstWaitMs,
                int completeLength, bool clearBefore);
Result exchange(QSerialPort &port, LineState &state, const QString &requestText, int firstWaitMs,
                int completeLength, bool clearBefore);

// Collects a reply without sending anything: the further wait for the same request after a partial
// reply. `request` is the one sent before and `earlier` what its exchange gave: the reply is
// checked against the request, and the waits end where the exchange's own had to. Nothing once
// they have ended. Nothing more after an exception frame leaves the line settled.
Result collect(Line &line, LineState &state, const QByteArray &request, int firstWaitMs,
               int completeLength, const Result &earlier);
Result collect(QSerialPort &port, LineState &state, const QByteArray &request, int firstWaitMs,
               int completeLength, const Result &earlier);
Result collect(QSerialPort &port, LineState &state, const QString &requestText, int firstWaitMs,
               int completeLength, const Result &earlier);

} // namespace Exchange

#endif // EXCHANGE_EXCHANGE_H
