#ifndef EXCHANGE_CRC16_H
#define EXCHANGE_CRC16_H

#include <QByteArray>
#include <QString>

namespace Exchange {

// CRC-16/MODBUS (initial 0xFFFF, reflected polynomial 0xA001, no final XOR), table form.
// An empty input gives 0xFFFF.
quint16 crc16Modbus(const QByteArray &data);

// The CRC as 4 lower-case hexadecimal digits with leading zeros ("0a5c", "0000"): `crc_hex`.
QString crcHex(quint16 crc);

} // namespace Exchange

#endif // EXCHANGE_CRC16_H
