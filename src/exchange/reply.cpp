/*
 * Checks, decodes and collects Modbus RTU replies. The validity functions compare a frame against
 * the request that caused it. ReplyCollector accumulates the bytes and judges them into a Result.
 * collectReply drives a ByteSource through first and follow-up waits under an optional deadline.
 * waitForQuietLine holds a request back until the line is free after an unanswered wait.
 */
#include "exchange/reply.h"

#include "exchange/crc16.h"
#include "exchange/trace.h"

#include <chrono>

namespace Exchange {

QString replyText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

bool isValidReadReply(const QByteArray &request, const QByteArray &reply)
{
    if (request.size() < 2 || reply.size() != ReadReplyLength)
        return false;
    if (reply.at(0) != request.at(0) || quint8(reply.at(1)) != 0x03 || quint8(reply.at(2)) != 0x02)
        return false;
    // The CRC covers the first five bytes and is stored low byte first, in bytes 5 and 6.
    const quint16 crc = quint16(quint8(reply.at(5)) | (quint8(reply.at(6)) << 8));
    return crc16Modbus(reply.left(5)) == crc;
}

bool isValidWriteEcho(const QByteArray &request, const QByteArray &reply)
{
    // The request itself must be 8 bytes, so a shorter request never validates an equally short
    // echo.
    return request.size() == WriteReplyLength && reply == request;
}

bool isValidReply(const QByteArray &request, const QByteArray &reply)
{
    if (request.size() < 2)
        return false;
    switch (quint8(request.at(1))) {
    case 0x03:
        return isValidReadReply(request, reply);
    case 0x06:
        return isValidWriteEcho(request, reply);
    default:
        return false;
    }
}

bool isExceptionReply(const QByteArray &request, const QByteArray &reply)
{
    if (request.size() < 2 || reply.size() != ExceptionReplyLength)
        return false;
    // A request with function 0x03 expects 0x83 in the exception frame.
    if (reply.at(0) != request.at(0) || quint8(reply.at(1)) != (quint8(request.at(1)) | 0x80))
        return false;
    const quint16 crc = quint16(quint8(reply.at(3)) | (quint8(reply.at(4)) << 8));
    return crc16Modbus(reply.left(3)) == crc;
}

std::optional<quint16> checkedRegisterValue(const QByteArray &request, const QByteArray &reply)
{
    if (request.size() < 2 || quint8(request.at(1)) != 0x03 || !isValidReadReply(request, reply))
        return std::nullopt;
    // The register value is big-endian, in bytes 3 and 4.
    return quint16((quint8(reply.at(3)) << 8) | quint8(reply.at(4)));
}

namespace {

int hexField(const QString &replyText, int position)
{
    bool ok = false;
    // A short text yields fewer characters, which still parse: a field of "1" gives 1. Only an
    // empty or non-hex field gives 0.
    const int value = (QStringLiteral("0x") + replyText.mid(position, 4)).toInt(&ok, 16);
    return ok ? value : 0;
}

} // namespace

int registerValue(const QString &replyText)
{
    // Character 6 starts byte 3, the high byte of a read reply's value.
    return hexField(replyText, 6);
}

int echoValue(const QString &replyText)
{
    // Character 8 starts byte 4, where a function-06 echo carries the written value.
    return hexField(replyText, 8);
}

ReplyCollector::ReplyCollector(const QByteArray &request, int completeLength)
    : m_request(request)
    , m_completeLength(completeLength)
{
}

void ReplyCollector::append(const QByteArray &chunk)
{
    m_bytes.append(chunk);
}

Result ReplyCollector::result() const
{
    Result result;
    result.bytes = m_bytes;
    result.reply = replyText(m_bytes);
    result.fullLength = hasCompleteLength();
    result.checked = result.fullLength && isValidReply(m_request, m_bytes);
    // An exception frame is answered but not checked, so its outcome stays Partial.
    result.answered = result.checked || isExceptionReply(m_request, m_bytes);
    if (result.checked)
        result.value = checkedRegisterValue(m_request, m_bytes);
    if (m_bytes.isEmpty())
        result.outcome = Outcome::Nothing;
    else
        result.outcome = result.checked ? Outcome::Complete : Outcome::Partial;
    return result;
}

qint64 clockMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

qint64 ByteSource::clockMs() const
{
    return Exchange::clockMs();
}

namespace {

// `ms`, cut to what is left before `endMs` (no bound when it is negative); 0 once it has passed.
int waitWithin(const ByteSource &source, int ms, qint64 endMs)
{
    if (endMs < 0)
        return ms;
    // With ms 500 and endMs 300 ms away, the wait is 300; once endMs has passed, it is 0.
    return int(qBound<qint64>(0, endMs - source.clockMs(), ms));
}

} // namespace

Result collectReply(ByteSource &source, const QByteArray &request, int firstWaitMs,
                    int completeLength, qint64 waitsEndMs)
{
    ReplyCollector collector(request, completeLength);
    for (;;) {
        const int wait = waitWithin(source, firstWaitMs, waitsEndMs);
        // Without a deadline (waitsEndMs negative), this check never ends the collection.
        if (wait <= 0 && waitsEndMs >= 0) {
            qCDebug(lcExchange) << "the waits for this request have run out";
            break;
        }
        if (!source.waitForData(wait))
            break;
        const QByteArray first = source.takeAvailable();
        qCDebug(lcExchange) << "reception_buffer = = = " << replyText(first);
        collector.append(first);
        int followUp = 0;
        // Bytes keep being taken while each new chunk comes within FollowUpWaitMs; the loop stops
        // on overflow, when the deadline is reached, or after a quiet gap.
        while (!collector.overflowed()
               && (followUp = waitWithin(source, FollowUpWaitMs, waitsEndMs)) > 0
               && source.waitForData(followUp))
            collector.append(source.takeAvailable());
        // Otherwise another first wait follows without resending: 4 of 7 bytes followed by a gap
        // loops back to wait for the rest.
        if (collector.hasCompleteLength() || collector.isRefusal() || collector.overflowed())
            break;
    }
    const Result result = collector.result();
    if (result.fullLength && !result.checked)
        qCDebug(lcExchange) << "reply failed its checks" << result.reply;
    else if (result.outcome == Outcome::Partial)
        qCDebug(lcExchange) << timeoutAtAddress << result.reply;
    return result;
}

bool waitForQuietLine(ByteSource &source, qint64 unsettledSinceMs, int firstWaitMs, int silenceMs,
                      QByteArray *dropped)
{
    // An absolute cap, measured from the start of this hold.
    const qint64 end = source.clockMs() + qint64(WaitsPerRequest) * firstWaitMs;
    const qint64 holdEnd = unsettledSinceMs + firstWaitMs;
    qint64 lastByte = unsettledSinceMs;
    QByteArray bytes = source.takeAvailable();
    for (;;) {
        if (!bytes.isEmpty()) {
            lastByte = source.clockMs();
            qCDebug(lcExchange) << "dropped before the request" << replyText(bytes);
            // The size is checked before appending, so dropped can exceed MaxReplyBytes by one
            // chunk.
            if (dropped->size() <= MaxReplyBytes)
                dropped->append(bytes);
        }
        const qint64 now = source.clockMs();
        // The line is free at the later of the hold end and the silence after the last byte.
        // Unsettled at 1000 with firstWaitMs 500, silenceMs 4 and a byte at 1498 gives max(1500,
        // 1502) = 1502.
        const qint64 freeAt = qMax(holdEnd, lastByte + silenceMs);
        if (freeAt <= now) {
            // Bytes that have come but were not taken in yet.
            if (!source.waitForData(0))
                return true;
        } else if (now >= end) {
            return false;
        } else if (!source.waitForData(int(qMin(freeAt, end) - now))) {
            bytes = source.takeAvailable();
            if (bytes.isEmpty())
                return freeAt <= end;
            continue;
        }
        bytes = source.takeAvailable();
    }
}

} // namespace Exchange
