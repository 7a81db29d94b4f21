/*
 * Builds, from one recorded exchange, the exact log text the program should write. It hex-dumps
 * the request and the answer and takes the register and data fields from fixed byte offsets.
 */
#include "loglines.h"

namespace LogLines {

QString registerOf(const VrkStandIn::Frame &frame)
{
    // Request bytes 2 and 3, in lower-case hex because that is what toHex gives, while the full
    // dumps are upper-cased.
    return QString::fromLatin1(frame.bytes.mid(2, 2).toHex());
}

int functionOf(const VrkStandIn::Frame &frame)
{
    // Returns -1 when the frame is too short to hold a function byte.
    return frame.bytes.size() > 1 ? quint8(frame.bytes.at(1)) : -1;
}

QString readEntry(const VrkStandIn::Frame &frame)
{
    const QString request = QString::fromLatin1(frame.bytes.toHex()).toUpper();
    const QString reply = QString::fromLatin1(frame.answer.toHex()).toUpper();
    // Hex characters 6..9 are reply bytes 3 and 4, the data word. It is written both as hex and in
    // decimal, for example "01F4" and 500.
    const QString data = reply.mid(6, 4);
    return ">>>> " + request + " - чтение адреса 0x" + registerOf(frame) + "\n" + "<<<< " + reply
           + "   - значение 0x" + data + " (" + QString::number(data.toInt(nullptr, 16)) + ")\n\n";
}

QString writeEntry(const VrkStandIn::Frame &frame)
{
    const QString request = QString::fromLatin1(frame.bytes.toHex()).toUpper();
    const QString echo = QString::fromLatin1(frame.answer.toHex()).toUpper();
    // Hex characters 8..11 are echo bytes 4 and 5, the value that was written.
    const QString data = echo.mid(8, 4);
    return ">>>> " + request + " - запись в адрес 0x" + registerOf(frame) + ", значение 0x" + data
           + " (" + QString::number(data.toInt(nullptr, 16)) + ")\n" + "<<<< " + echo
           + " - Запись прошла успешно\n\n";
}

} // namespace LogLines
