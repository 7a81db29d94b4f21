// libFuzzer target: a request and a reply straight from the input, through the reply checks and
// the value extraction. The first 8 bytes make the request (its CRC made right unless the input
// asks otherwise), the rest is the reply.
#include "exchange/crc16.h"
#include "exchange/reply.h"
#include "replyfuzzdriver.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Needs a control byte and an 8-byte request. The reply may be empty when the size is exactly
    // 9.
    if (size < 9)
        return 0;
    // With the top bit of the first byte set, the request's own two CRC bytes are kept, even if
    // wrong; otherwise its first six bytes get a freshly computed CRC.
    const bool keepCrc = data[0] & 0x80;
    QByteArray request(reinterpret_cast<const char *>(data + 1), 8);
    if (!keepCrc)
        request = ReplyFuzz::appendCrc(request.left(6));
    const QByteArray reply(reinterpret_cast<const char *>(data + 9), int(size - 9));

    // isValidReply must accept exactly when the request is a read (0x03) or a write (0x06) and the
    // driver's reference check agrees.
    const bool valid = Exchange::isValidReply(request, reply);
    const quint8 function = quint8(request.at(1));
    const bool expected =
        (function == 0x03 || function == 0x06) && ReplyFuzz::acceptable(request, reply);
    if (valid != expected) {
        std::fprintf(stderr, "checks disagree for request %s reply %s\n",
                     request.toHex().constData(), reply.toHex().constData());
        std::abort();
    }
    if (Exchange::isExceptionReply(request, reply) != ReplyFuzz::refusal(request, reply)) {
        std::fprintf(stderr, "refusal checks disagree for request %s reply %s\n",
                     request.toHex().constData(), reply.toHex().constData());
        std::abort();
    }
    // The table-driven CRC must match a bit-by-bit one for every reply.
    if (Exchange::crc16Modbus(reply) != ReplyFuzz::bitwiseCrc(reply)) {
        std::fprintf(stderr, "CRC tables disagree for %s\n", reply.toHex().constData());
        std::abort();
    }
    const QString text = Exchange::replyText(reply);
    const int value = Exchange::registerValue(text);
    const int echo = Exchange::echoValue(text);
    // Whatever the reply, even one that is rejected, the text extraction must give values that fit
    // 16 bits.
    if (value < 0 || value > 0xFFFF || echo < 0 || echo > 0xFFFF)
        std::abort();
    // For an accepted read, the value is reply bytes 3 and 4 taken high byte first.
    if (valid && quint8(request.at(1)) == 0x03 &&
        value != ((quint8(reply.at(3)) << 8) | quint8(reply.at(4))))
        std::abort();
    const std::optional<quint16> checked = Exchange::checkedRegisterValue(request, reply);
    // A checked value must exist exactly for an accepted read, and it must equal the
    // text-extracted value.
    if (checked.has_value() != (valid && function == 0x03) || (checked && int(*checked) != value)) {
        std::fprintf(stderr, "checked value wrong for request %s reply %s\n",
                     request.toHex().constData(), reply.toHex().constData());
        std::abort();
    }
    return 0;
}
