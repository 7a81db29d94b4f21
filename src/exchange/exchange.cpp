#include "exchange/exchange.h"

#include "exchange/trace.h"

#include <QSerialPort>
#include <QVariant>

namespace Exchange {

namespace {

// Set on a port while its last wait ended without a checked reply: the clockMs() of that end.
// It lives on the port, so the main window's port and the worker's (each used by one thread
// only) never share it.
const char unsettledSince[] = "vrkUnsettledSinceMs";

class PortSource : public ByteSource
{
public:
    explicit PortSource(QSerialPort &port) : m_port(port) {}
    // A port closed meanwhile (its adapter failed) would make waitForReadyRead sleep out the
    // whole wait.
    bool waitForData(int ms) override { return m_port.isOpen() && m_port.waitForReadyRead(ms); }
    QByteArray takeAvailable() override { return m_port.readAll(); }

private:
    QSerialPort &m_port;
};

void noteOutcome(QSerialPort &port, const Result &result)
{
    const bool settled = result.checked || !port.isOpen();
    if (!settled)
        port.setProperty(unsettledSince, clockMs());
    else if (port.property(unsettledSince).isValid())
        port.setProperty(unsettledSince, QVariant());
}

// After a wait that ended without a checked reply, its reply may still be on the way, and a
// function-03 reply names no register: the next request would take it for its own. So the next
// request goes out no sooner than one first wait after that wait ended, and only once the line
// has been quiet for the silence interval; what comes meanwhile is dropped. All this ends after
// WaitsPerRequest first waits at most: false when the line was still busy then.
bool settleLine(QSerialPort &port, int firstWaitMs, QByteArray *dropped)
{
    const QVariant since = port.property(unsettledSince);
    if (!since.isValid() || !port.isOpen())
        return true;
    const qint64 end = clockMs() + qint64(WaitsPerRequest) * firstWaitMs;
    const qint64 holdEnd = since.toLongLong() + firstWaitMs;
    const int silence = silenceIntervalMs(port.baudRate(QSerialPort::AllDirections));
    qint64 lastByte = since.toLongLong();
    for (;;) {
        if (!port.isOpen())
            return true; // the caller sees the closed port
        const QByteArray bytes = port.readAll();
        if (!bytes.isEmpty()) {
            lastByte = clockMs();
            qCDebug(lcExchange) << "dropped before the request" << replyText(bytes);
            if (dropped->size() <= MaxReplyBytes)
                dropped->append(bytes);
        }
        const qint64 now = clockMs();
        const qint64 freeAt = qMax(holdEnd, lastByte + silence);
        if (freeAt <= now) {
            // Bytes that the driver holds and the port has not taken in yet.
            if (port.waitForReadyRead(0))
                continue;
            return true;
        }
        if (now >= end)
            return false;
        if (!port.waitForReadyRead(int(qMin(freeAt, end) - now)) && port.bytesAvailable() == 0)
            return freeAt <= end;
    }
}

} // namespace

Result collect(QSerialPort &port, const QByteArray &request, int firstWaitMs, int completeLength,
               const Result &earlier)
{
    PortSource source(port);
    Result result = collectReply(source, request, firstWaitMs, completeLength, earlier.waitsEndMs);
    result.waitsEndMs = earlier.waitsEndMs;
    noteOutcome(port, result);
    return result;
}

Result collect(QSerialPort &port, const QString &requestText, int firstWaitMs, int completeLength,
               const Result &earlier)
{
    return collect(port, requestBytes(requestText), firstWaitMs, completeLength, earlier);
}

Result exchange(QSerialPort &port, const QByteArray &request, int firstWaitMs, int completeLength,
                bool clearBefore)
{
    const auto portClosed = [&] {
        qCDebug(lcExchange) << "the port is not open: not sent" << request.toHex();
        Result closed;
        closed.waitsEndMs = clockMs();
        return closed;
    };
    QByteArray dropped;
    const bool settled = settleLine(port, firstWaitMs, &dropped);
    if (!port.isOpen())
        return portClosed();
    if (!settled) {
        qCDebug(lcExchange) << "the line never went quiet: not sent" << request.toHex();
        Result busy;
        busy.bytes = dropped;
        busy.reply = replyText(dropped);
        busy.outcome = dropped.isEmpty() ? Outcome::Nothing : Outcome::Partial;
        busy.waitsEndMs = clockMs();
        noteOutcome(port, busy);
        return busy;
    }
    if (clearBefore) {
        const bool cleared = port.clear(QSerialPort::AllDirections);
        qCDebug(lcExchange) << "clear" << cleared;
    }
    qCDebug(lcExchange) << "send==" << QString::fromLatin1(request.toHex());
    const qint64 written = port.write(request);
    const bool flushed = port.flush();
    qCDebug(lcExchange) << "bytesWrited ================" << written << "flush" << flushed;
    Result bound;
    bound.waitsEndMs = clockMs() + qint64(WaitsPerRequest) * firstWaitMs;
    Result result = collect(port, request, firstWaitMs, completeLength, bound);
    result.bytesWritten = written;
    qCDebug(lcExchange) << "response" << result.reply
                        << (result.isComplete() ? "complete"
                            : result.outcome == Outcome::Partial ? "partial" : "nothing");
    return result;
}

Result exchange(QSerialPort &port, const QString &requestText, int firstWaitMs, int completeLength,
                bool clearBefore)
{
    return exchange(port, requestBytes(requestText), firstWaitMs, completeLength, clearBefore);
}

} // namespace Exchange
