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
    QByteArray takeAvailable() override { return m_port.isOpen() ? m_port.readAll() : QByteArray(); }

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

// The hold before the next request (waitForQuietLine), on a port whose last wait ended without a
// checked reply.
bool settleLine(QSerialPort &port, int firstWaitMs, QByteArray *dropped)
{
    const QVariant since = port.property(unsettledSince);
    if (!since.isValid() || !port.isOpen())
        return true;
    PortSource source(port);
    return waitForQuietLine(source, since.toLongLong(), firstWaitMs,
                            silenceIntervalMs(port.baudRate(QSerialPort::AllDirections)), dropped);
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
