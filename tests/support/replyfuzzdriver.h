#ifndef REPLYFUZZDRIVER_H
#define REPLYFUZZDRIVER_H

// One fuzz case for the reply collection, shared by the libFuzzer target (tests/fuzz/) and the
// bounded random run of the test suite. An input of bytes is turned into a request, a stream of
// reply bytes and the pieces it arrives in (with the gaps between them); the stream is fed through
// the real collection on a virtual clock, and the outcome is judged by checks written here anew.
//
// Input layout (missing bytes read as 0):
//   0      kind of stream: 0 raw bytes, 1 the right reply, 2 the right reply with one byte
//          changed, 3 the right reply with bytes added, 4 the right reply cut short, 5 the
//          device's refusal of the request (an exception reply)
//   1      function: even 03, odd 06
//   2      device address
//   3-4    register; 5-6 value (or count)
//   7      first wait: 20 + 4 * b ms
//   8      pieces: 1 + b % 8; then per piece two bytes: its length (1 + b % 8, the last piece
//          takes the rest) and the gap before it in ms
//   rest   the raw stream (kind 0), or what changes the right reply (kinds 2 to 4)

#include "exchange/reply.h"
#include "scriptedline.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace ReplyFuzz {

// CRC-16/MODBUS, bit by bit: the judge does not use the table of the code it judges.
inline quint16 bitwiseCrc(const QByteArray &data)
{
    quint16 crc = 0xFFFF;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

inline QByteArray appendCrc(QByteArray frame)
{
    const quint16 crc = bitwiseCrc(frame);
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    return frame;
}

// Whether `reply` may be used as the answer to `request`.
inline bool acceptable(const QByteArray &request, const QByteArray &reply)
{
    if (quint8(request.at(1)) == 0x06)
        return reply == request;
    if (reply.size() != 7)
        return false;
    return reply.at(0) == request.at(0) && quint8(reply.at(1)) == 0x03 &&
           quint8(reply.at(2)) == 0x02 && appendCrc(reply.left(5)) == reply;
}

// Whether `reply` is the device's refusal of `request`: an exception reply to it.
inline bool refusal(const QByteArray &request, const QByteArray &reply)
{
    if (reply.size() != 5)
        return false;
    return reply.at(0) == request.at(0) && quint8(reply.at(1)) == (quint8(request.at(1)) | 0x80)
           && appendCrc(reply.left(3)) == reply;
}

struct Case
{
    QByteArray request;
    QByteArray stream;
    QVector<int> cuts;  // lengths of the pieces
    QVector<int> gaps;  // ms before each piece
    int firstWaitMs = 0;
    int kind = 0;
};

class Reader
{
public:
    Reader(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    quint8 next() { return m_at < m_size ? m_data[m_at++] : 0; }
    QByteArray rest() const
    {
        return m_at < m_size ? QByteArray(reinterpret_cast<const char *>(m_data + m_at),
                                          int(m_size - m_at))
                             : QByteArray();
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

inline Case decode(const uint8_t *data, size_t size)
{
    Reader in(data, size);
    Case c;
    c.kind = in.next() % 6;
    const bool write = in.next() & 1;
    const quint8 address = in.next();
    const quint8 regHi = in.next();
    const quint8 regLo = in.next();
    const quint8 valueHi = in.next();
    const quint8 valueLo = in.next();
    c.firstWaitMs = 20 + 4 * in.next();
    const int pieces = 1 + in.next() % 8;
    for (int i = 0; i < pieces; ++i) {
        c.cuts.append(1 + in.next() % 8);
        c.gaps.append(in.next());
    }
    const QByteArray rest = in.rest();

    QByteArray body;
    body.append(char(address));
    body.append(char(write ? 0x06 : 0x03));
    body.append(char(regHi));
    body.append(char(regLo));
    body.append(char(valueHi));
    body.append(char(valueLo));
    c.request = appendCrc(body);

    QByteArray right;
    if (write) {
        right = c.request;
    } else {
        right.append(char(address));
        right.append(char(0x03));
        right.append(char(0x02));
        right.append(char(quint8(rest.size() > 0 ? rest.at(0) : 0)));
        right.append(char(quint8(rest.size() > 1 ? rest.at(1) : 0)));
        right = appendCrc(right);
    }
    const quint8 m0 = rest.size() > 2 ? quint8(rest.at(2)) : 0;
    const quint8 m1 = rest.size() > 3 ? quint8(rest.at(3)) : 0;
    switch (c.kind) {
    case 0:
        c.stream = rest;
        break;
    case 1:
        c.stream = right;
        break;
    case 2:
        c.stream = right;
        c.stream[m0 % right.size()] = char(quint8(right.at(m0 % right.size())) ^ (1 + m1 % 255));
        break;
    case 3:
        c.stream = right + (rest.size() > 4 ? rest.mid(4) : QByteArray(1, char(m0)));
        break;
    case 5: {
        QByteArray refused;
        refused.append(char(address));
        refused.append(char((write ? 0x06 : 0x03) | 0x80));
        refused.append(char(m0));
        c.stream = appendCrc(refused);
        break;
    }
    default:
        c.stream = right.left(m0 % right.size());
        break;
    }
    return c;
}

// Runs one case; returns what went wrong, or an empty string.
inline QString run(const Case &c, Exchange::Result *out = nullptr)
{
    using namespace Exchange;
    ScriptedLine line;
    QVector<int> ends;     // stream length after each arrival (pieces at the same time are one)
    QVector<int> arrivals; // the time of each of those arrivals
    int at = 0;
    int time = 0;
    for (int i = 0; at < c.stream.size(); ++i) {
        const bool last = i + 1 >= c.cuts.size();
        const int length = last ? c.stream.size() - at : qMin(c.cuts.at(i), c.stream.size() - at);
        const int gap = c.gaps.at(qMin(i, c.gaps.size() - 1));
        time += gap;
        line.arrive(time, c.stream.mid(at, length));
        at += length;
        if (gap == 0 && !ends.isEmpty()) {
            ends.last() = at;
        } else {
            ends.append(at);
            arrivals.append(time);
        }
    }
    const bool write = quint8(c.request.at(1)) == 0x06;
    const int completeLength = write ? WriteReplyLength : ReadReplyLength;
    const Result r = collectReply(line, c.request, c.firstWaitMs, completeLength);
    if (out)
        *out = r;

    if (r.bytes != c.stream.left(r.bytes.size()))
        return QStringLiteral("bytes collected are not the stream's in order");
    if (!r.bytes.isEmpty() && !ends.contains(r.bytes.size()))
        return QStringLiteral("collection ended inside a piece");
    if (r.reply != QString::fromLatin1(r.bytes.toHex().toUpper()))
        return QStringLiteral("Reply text is not the bytes' upper-case hex");
    if ((r.outcome == Outcome::Nothing) != r.bytes.isEmpty())
        return QStringLiteral("Nothing and an empty reply do not go together");
    if (r.isComplete() && !acceptable(c.request, r.bytes))
        return QStringLiteral("accepted a reply that fails the checks: ") + r.reply;
    if (r.isComplete() != r.checked)
        return QStringLiteral("complete and checked disagree");
    if (!r.isComplete() && r.bytes.size() == completeLength && acceptable(c.request, r.bytes))
        return QStringLiteral("refused a right reply: ") + r.reply;
    // Once more than any reply can hold has come, nothing more is taken.
    const int end = ends.indexOf(r.bytes.size());
    if (end > 0 && ends.at(end - 1) > MaxReplyBytes)
        return QStringLiteral("collected past the noise limit");
    // The right reply, every gap within the first wait, must be taken.
    bool inTime = true;
    for (int gap : c.gaps)
        inTime = inTime && gap < c.firstWaitMs;
    if (c.kind == 1 && inTime && !r.isComplete())
        return QStringLiteral("the right reply was not taken: ") + r.reply;
    if (c.kind == 2 && r.isComplete())
        return QStringLiteral("a changed reply was taken: ") + r.reply;
    // A refusal is never a reply that is used, and it ends the collection as soon as it is in:
    // after the follow-up that finds the line quiet, with no first wait after it.
    if (refusal(c.request, r.bytes)) {
        if (r.isComplete() || r.value || !r.answered)
            return QStringLiteral("a refusal was not told as one: ") + r.reply;
        if (line.nowMs() > arrivals.at(ends.indexOf(r.bytes.size())) + FollowUpWaitMs)
            return QStringLiteral("waited on after a refusal: ") + r.reply;
    }
    if (c.kind == 5 && inTime && r.bytes != c.stream)
        return QStringLiteral("the refusal was not taken whole: ") + r.reply;
    // Never waits past one first wait and one follow-up after the last piece.
    if (line.nowMs() > time + c.firstWaitMs + FollowUpWaitMs)
        return QStringLiteral("waited past the end of the stream");
    // The value comes only with a checked function-03 reply, and it is the one its text gives.
    if (r.value.has_value() != (r.isComplete() && !write))
        return QStringLiteral("a register value without a checked read reply, or none with one: ")
               + r.reply;
    if (r.value && int(*r.value) != registerValue(r.reply))
        return QStringLiteral("the register value is not the reply's: ") + r.reply;
    (void)echoValue(r.reply);
    return QString();
}

inline QString run(const uint8_t *data, size_t size, Exchange::Result *out = nullptr)
{
    return run(decode(data, size), out);
}

} // namespace ReplyFuzz

#endif // REPLYFUZZDRIVER_H
