/*
 * Runs one request and reply on a serial line. PortLine adapts a QSerialPort to the Line interface
 * that the timing code works on. exchange first holds the request until a line left unsettled by
 * an earlier unanswered wait is quiet, then optionally clears the buffers, sends, and hands over
 * to collect. collect gathers the reply under the deadline fixed at send time. noteOutcome records
 * in the shared LineState whether the next exchange on the port must hold first.
 */
#include "exchange/exchange.h"

#include "exchange/trace.h"

#include <QSerialPort>

namespace Exchange {

namespace {

class PortLine : public Line
{
public:
    explicit PortLine(QSerialPort &port)
        : m_port(port)
    {
    }
    // A port closed meanwhile (its adapter failed) would make waitForReadyRead sleep out the
    // whole wait.
    bool waitForData(int ms) override { return m_port.isOpen() && m_port.waitForReadyRead(ms); }
    QByteArray takeAvailable() override
    {
        // readAll is not called on a closed port; an empty array stands in for "nothing arrived".
        return m_port.isOpen() ? m_port.readAll() : QByteArray();
    }
    bool isOpen() const override { return m_port.isOpen(); }
    bool clear() override { return m_port.clear(QSerialPort::AllDirections); }
    qint64 send(const QByteArray &bytes) override
    {
        // The write count is returned whatever flush reports; the flush result is only traced.
        const qint64 written = m_port.write(bytes);
        const bool flushed = m_port.flush();
        qCDebug(lcExchange) << "flush" << flushed;
        return written;
    }
    int silenceMs() const override
    {
        // Uses the port's current rate: 9600 baud gives 4 ms, 115200 baud gives 2 ms.
        return silenceIntervalMs(m_port.baudRate(QSerialPort::AllDirections));
    }

private:
    QSerialPort &m_port;
};

// An answer, or a closed line, settles the state. Any other end stamps the current time, from
// which settleLine holds the next request.
void noteOutcome(const Line &line, LineState &state, const Result &result)
{
    if (result.answered || !line.isOpen())
        state.clear();
    else
        state.unsettledSinceMs = line.clockMs();
}

// The hold before the next request (waitForQuietLine), on a line whose last wait ended without
// an answer.
bool settleLine(Line &line, const LineState &state, int firstWaitMs, QByteArray *dropped)
{
    // The port closing during this hold is checked by the caller right after it returns.
    if (state.isSettled() || !line.isOpen())
        return true;
    return waitForQuietLine(line, state.unsettledSinceMs, firstWaitMs, line.silenceMs(), dropped);
}

} // namespace

Result collect(Line &line, LineState &state, const QByteArray &request, int firstWaitMs,
               int completeLength, const Result &earlier)
{
    // The deadline is passed on, so further collections for the same request end where the first
    // one had to; it is copied back because collectReply leaves waitsEndMs unset.
    Result result = collectReply(line, request, firstWaitMs, completeLength, earlier.waitsEndMs);
    result.waitsEndMs = earlier.waitsEndMs;
    // The device answered already (an exception frame): a quiet line after it stays settled.
    if (!(earlier.answered && result.bytes.isEmpty()))
        noteOutcome(line, state, result);
    return result;
}

Result exchange(Line &line, LineState &state, const QByteArray &request, int firstWaitMs,
                int completeLength, bool clearBefore)
{
    // A closed port ends whatever was pending, so the state is cleared. A deadline of "now" leaves
    // any later collect with no time to wait.
    const auto portClosed = [&] {
        qCDebug(lcExchange) << "the port is not open: not sent" << request.toHex();
        state.clear();
        Result closed;
        closed.waitsEndMs = line.clockMs();
        return closed;
    };
    QByteArray dropped;
    // This may block for up to WaitsPerRequest first waits, and the port can close meanwhile, so
    // isOpen is checked before the result is used.
    const bool settled = settleLine(line, state, firstWaitMs, &dropped);
    if (!line.isOpen())
        return portClosed();
    if (!settled) {
        qCDebug(lcExchange) << "the line never went quiet: not sent" << request.toHex();
        Result busy;
        busy.bytes = dropped;
        busy.reply = replyText(dropped);
        // Nothing was written, so sent stays false and bytesWritten stays -1.
        busy.outcome = dropped.isEmpty() ? Outcome::Nothing : Outcome::Partial;
        busy.waitsEndMs = line.clockMs();
        // The busy line is not answered, so the state is restamped to now and the next exchange
        // holds again.
        noteOutcome(line, state, busy);
        return busy;
    }
    if (clearBefore) {
        const bool cleared = line.clear();
        qCDebug(lcExchange) << "clear" << cleared;
    }
    qCDebug(lcExchange) << "send==" << QString::fromLatin1(request.toHex());
    const qint64 written = line.send(request);
    qCDebug(lcExchange) << "bytesWrited ================" << written;
    Result bound;
    // The deadline is fixed before collecting: with firstWaitMs 500, all waits end 1000 ms after
    // the send.
    bound.waitsEndMs = line.clockMs() + qint64(WaitsPerRequest) * firstWaitMs;
    Result result = collect(line, state, request, firstWaitMs, completeLength, bound);
    result.bytesWritten = written;
    // A short write or -1 leaves sent false, while the reply is still collected.
    result.sent = written == request.size();
    qCDebug(lcExchange) << "response" << result.reply
                        << (result.isComplete()                  ? "complete"
                            : result.outcome == Outcome::Partial ? "partial"
                                                                 : "nothing");
    return result;
}

Result exchange(QSerialPort &port, LineState &state, const QByteArray &request, int firstWaitMs,
                int completeLength, bool clearBefore)
{
    PortLine line(port);
    // A PortLine is built for each call and only refers to the port; the LineState carries what
    // must persist between calls.
    return exchange(line, state, request, firstWaitMs, completeLength, clearBefore);
}

Result exchange(QSerialPort &port, LineState &state, const QString &requestText, int firstWaitMs,
                int completeLength, bool clearBefore)
{
    return exchange(port, state, requestBytes(requestText), firstWaitMs, completeLength,
                    clearBefore);
}

Result collect(QSerialPort &port, LineState &state, const QByteArray &request, int firstWaitMs,
               int completeLength, const Result &earlier)
{
    PortLine line(port);
    return collect(line, state, request, firstWaitMs, completeLength, earlier);
}

Result collect(QSerialPort &port, LineState &state, const QString &requestText, int firstWaitMs,
               int completeLength, const Result &earlier)
{
    return collect(port, state, requestBytes(requestText), firstWaitMs, completeLength, earlier);
}

} // namespace Exchange
