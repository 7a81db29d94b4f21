#ifndef EXCHANGE_REQUEST_H
#define EXCHANGE_REQUEST_H

#include <QByteArray>
#include <QString>

namespace Exchange {

// Function codes as they stand in the request text.
inline const char *const ReadFunction = "03";  // read holding registers
inline const char *const WriteFunction = "06"; // write single register

// The device address field: the decimal text of spin_address_device (its displayed text, so the
// value 0 shown as "1" gives "01") read with QString::toInt (0 when it is not a whole number),
// written in lower-case hex with a leading "0" when that gives one digit: "1" -> "01", "10" ->
// "0a", "99" -> "63".
QString deviceAddressField(const QString &addressText);

// A 16-bit value as the data-word field: lower-case hex, left-padded with "0" to 4 digits.
QString valueField(quint16 value);

// Appends the CRC of the bytes of `body` (hex text) to it, low byte first: body + crc_hex[2..3] +
// crc_hex[0..1]. With `crcHexOut` the caller gets the 4-digit CRC text as well.
QString appendCrc(const QString &body, QString *crcHexOut = nullptr);

// A whole request text: address field, function ("03"/"06"), 4-digit register address, data field
// (count or value), CRC. The fields are taken as given; a missing data field makes a short request.
QString requestText(const QString &addressText, const QString &function,
                    const QString &registerAddress, const QString &dataField,
                    QString *crcHexOut = nullptr);

// Function 03 for one register (count "0001"), e.g. ("1", "0010") -> "01030010000185cf".
QString readRequestText(const QString &addressText, const QString &registerAddress,
                        QString *crcHexOut = nullptr);

// Function 06 writing `value` to one register.
QString writeRequestText(const QString &addressText, const QString &registerAddress, quint16 value,
                         QString *crcHexOut = nullptr);

// The bytes that go on the line (QByteArray::fromHex of the text's UTF-8 form).
QByteArray requestBytes(const QString &requestText);

} // namespace Exchange

#endif // EXCHANGE_REQUEST_H
