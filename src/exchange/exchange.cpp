#include "exchange/exchange.h"

#include "exchange/trace.h"

#include <QSerialPort>

namespace Exchange {

namespace {

class PortSource : public ByteSource
{
public:
    explicit PortSource(QSerialPort &port) : m_port(port) {}
    bool waitForData(int ms) override { return m_port.waitForReadyRead(ms); }
    QByteArray takeAvailable() override { return m_port.readAll(); }

private:
    QSerialPort &m_port;
};

} // namespace

Result collect(QSerialPort &port, const QByteArray &request, int firstWaitMs, int completeLength)
{
    PortSource source(port);
    return collectReply(source, request, firstWaitMs, completeLength);
}

Result collect(QSerialPort &port, const QString &requestText, int firstWaitMs, int completeLength)
{
    return collect(port, requestBytes(requestText), firstWaitMs, completeLength);
}

Result exchange(QSerialPort &port, const QByteArray &request, int firstWaitMs, int completeLength,
                bool clearBefore)
{
    if (clearBefore) {
        const bool cleared = port.clear(QSerialPort::AllDirections);
        qCDebug(lcExchange) << "clear" << cleared;
    }
    qCDebug(lcExchange) << "send==" << QString::fromLatin1(request.toHex());
    const qint64 written = port.write(request);
    const bool flushed = port.flush();
    qCDebug(lcExchange) << "bytesWrited ================" << written << "flush" << flushed;
    Result result = collect(port, request, firstWaitMs, completeLength);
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
