/*
 * Computes the CRC-16/MODBUS checksum one byte at a time through a 256-entry table built at
 * compile time, and formats a CRC as four hex digits.
 */
#include "exchange/crc16.h"

#include <array>

namespace Exchange {

namespace {

constexpr std::array<quint16, 256> makeTable()
{
    std::array<quint16, 256> table{};
    for (int i = 0; i < 256; ++i) {
        quint16 crc = quint16(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
        table[size_t(i)] = crc;
    }
    return table;
}

constexpr std::array<quint16, 256> crcTable = makeTable();

} // namespace

quint16 crc16Modbus(const QByteArray &data)
{
    quint16 crc = 0xFFFF;
    for (const char c : data)
        crc = quint16((crc >> 8) ^ crcTable[(crc ^ quint8(c)) & 0xFF]);
    return crc;
}

QString crcHex(quint16 crc)
{
    // 0x00FF gives "ff", which is padded to "00ff".
    return QString::number(crc, 16).rightJustified(4, QLatin1Char('0'));
}

} // namespace Exchange
