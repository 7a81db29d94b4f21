#ifndef EXCHANGE_REPLY_H
#define EXCHANGE_REPLY_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace Exchange {

// Complete reply lengths in bytes (the Reply text has twice as many characters: 14 and 16).
constexpr int ReadReplyLength = 7;  // function 03: address, 03, 02, value hi, value lo, CRC lo, hi
constexpr int WriteReplyLength = 8; // function 06: the echo of the request
// A Modbus exception: address, function | 0x80, exception code, CRC lo, hi. It never reaches
// either complete length, but once it is in whole (isExceptionReply) the device has said all it
// will say to the request: the collection ends there, as at a complete reply.
constexpr int ExceptionReplyLength = 5;

// The follow-up wait: a reply is collected while more bytes come within this many ms.
constexpr int FollowUpWaitMs = 10;

// No reply is this long; a line that keeps sending past it ends the collection at once (as a
// partial reply) instead of blocking its thread for as long as the noise lasts.
constexpr int MaxReplyBytes = 256;

// All the waits for one request (the first waits, the follow-ups and the further collections
// after a partial reply) end at the latest this many first waits after the request went out, so
// that a line that never goes quiet holds its thread for a bounded time.
constexpr int WaitsPerRequest = 2;

enum class Outcome {
    Complete, // the complete length arrived and the reply passed its checks
    Partial,  // something came, but not a reply that passed the checks
    Nothing,  // a first wait ran out with nothing received
};

struct Result
{
    Outcome outcome = Outcome::Nothing;
    QString reply;           // Reply text: upper-case hex of every byte received, in order
    QByteArray bytes;        // the same bytes
    bool fullLength = false; // exactly the complete length arrived
    bool checked = false;    // the bytes are a valid reply to the request (Complete only then)
    // The device answered the request in full: a checked reply, or an exception frame
    // (isExceptionReply). Either way no late reply to it can follow.
    bool answered = false;
    // The register value of a function-03 reply that is complete and passed its checks; absent
    // for anything else (a partial reply, a failed check, an exception, a write echo).
    std::optional<quint16> value;
    bool sent = false;        // the request went out in this call (write() took all its bytes)
    qint64 bytesWritten = -1; // what write() returned for the request (-1: not sent by this call)
    qint64 waitsEndMs = -1;   // clockMs() at which the waits for this request end; -1: no bound

    bool isComplete() const { return outcome == Outcome::Complete; }
};

// Upper-case hex text of bytes, as the Reply text holds them.
QString replyText(const QByteArray &bytes);

// The checks that a reply must pass before it is used.
// Function 03: 7 bytes, the request's address, function 03, byte count 02, right CRC.
bool isValidReadReply(const QByteArray &request, const QByteArray &reply);
// Function 06: the echo equals the request byte for byte (and is 8 bytes long).
bool isValidWriteEcho(const QByteArray &request, const QByteArray &reply);
// Chooses by the request's function; any other function, or a short request, fails.
bool isValidReply(const QByteArray &request, const QByteArray &reply);
// A Modbus exception answering the request: 5 bytes, the request's address, its function with
// bit 7 set, the exception code, right CRC. It is never a reply that the operations use.
bool isExceptionReply(const QByteArray &request, const QByteArray &reply);

// The register value of a reply to a function-03 request that passes isValidReadReply; absent
// otherwise (also for a right read reply to a request of another function).
std::optional<quint16> checkedRegisterValue(const QByteArray &request, const QByteArray &reply);

// Register value of a function-03 Reply text, whatever it holds (also a partial one): "0x" +
// characters 7-10 read in base 16, 0 to 65535 (FFFF gives 65535); 0 when they do not parse.
int registerValue(const QString &replyText);

// Echo value of a function-06 Reply text: characters 9-12 read in base 16; 0 when they do not
// parse.
int echoValue(const QString &replyText);

// The decision part of the reply collection, fed with the bytes of each read: it knows nothing of
// ports or time, so it can be driven by a real port, a scripted line or a fuzzer alike.
class ReplyCollector
{
public:
    ReplyCollector(const QByteArray &request, int completeLength);

    void append(const QByteArray &chunk);
    // After a burst of reads: exactly the complete length has arrived, the collection is over.
    bool hasCompleteLength() const { return m_bytes.size() == m_completeLength; }
    // After a burst of reads: what arrived is the device's refusal of the request
    // (isExceptionReply); the collection is over too, and the outcome stays Partial.
    bool isRefusal() const { return isExceptionReply(m_request, m_bytes); }
    // More arrived than any reply can hold.
    bool overflowed() const { return m_bytes.size() > MaxReplyBytes; }

    // The outcome of what has arrived: Nothing when empty; Complete when the complete length
    // arrived and passed the checks; Partial otherwise.
    Result result() const;

private:
    QByteArray m_request;
    QByteArray m_bytes;
    int m_completeLength;
};

// Where the collection gets its bytes from: a port, or anything else that can wait for data and
// hand over what has arrived.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    // Waits up to `ms` for new data; false when none came (or the line failed).
    virtual bool waitForData(int ms) = 0;
    // Everything that has arrived and not yet been taken.
    virtual QByteArray takeAvailable() = 0;
    // The clock that bounds the waits, in ms.
    virtual qint64 clockMs() const;
};

// A monotonic clock in ms, the one the waits on a port are bounded by.
qint64 clockMs();

// The reply collection: wait up to the first wait for data; on nothing, end (Nothing or Partial);
// take what came, then go on taking while more comes within FollowUpWaitMs; when exactly
// `completeLength` bytes have arrived, or a whole exception reply to the request (isRefusal), the
// collection is over, otherwise wait again up to the first wait (the request is not sent again).
// Nothing is written here. With `waitsEndMs` (on the source's clock) no wait goes past it: the
// collection then ends as a first wait that ran out.
Result collectReply(ByteSource &source, const QByteArray &request, int firstWaitMs,
                    int completeLength, qint64 waitsEndMs = -1);

// The hold before the next request after a wait that ended without an answer from the device (at
// `unsettledSinceMs` on the source's clock): its reply may still be on the way, and a function-03
// reply names no register. The line counts as free no sooner than one first wait after that wait
// ended, and only once it has been quiet for `silenceMs`; what comes meanwhile is appended to
// `dropped` (up to a little past MaxReplyBytes). The hold ends after WaitsPerRequest first waits
// at most: false when the line was still busy then.
bool waitForQuietLine(ByteSource &source, qint64 unsettledSinceMs, int firstWaitMs, int silenceMs,
                      QByteArray *dropped);

} // namespace Exchange

#endif // EXCHANGE_REPLY_H
