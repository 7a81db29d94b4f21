/*
 * Builds request texts in lower-case hex: device address field, function code, register address
 * and data field, then a CRC of those bytes appended low byte first. requestBytes turns such a
 * text into the bytes that are sent.
 */
#include "exchange/request.h"

#include "exchange/crc16.h"

namespace Exchange {

QString deviceAddressField(const QString &addressText)
{
    const int address = addressText.toInt(nullptr, 10);
    // Only a single digit is padded, and the field is never cut to two digits. An address of 300
    // gives "12c", and a negative one keeps its sign ("-5").
    QString field = QString::number(address, 16);
    if (field.size() == 1)
        field.prepend(QLatin1Char('0'));
    return field;
}

QString valueField(quint16 value)
{
    return QString::number(value, 16).rightJustified(4, QLatin1Char('0'));
}

QString appendCrc(const QString &body, QString *crcHexOut)
{
    const QString crc = crcHex(crc16Modbus(QByteArray::fromHex(body.toUtf8())));
    if (crcHexOut)
        *crcHexOut = crc;
    // The CRC text goes in byte-swapped: a crcHex of "cf85" appends "85cf", as in the read
    // "01030010000185cf" of register 0010.
    return body + crc.mid(2, 2) + crc.mid(0, 2);
}

QString requestText(const QString &addressText, const QString &function,
                    const QString &registerAddress, const QString &dataField, QString *crcHexOut)
{
    return appendCrc(deviceAddressField(addressText) + function + registerAddress + dataField,
                     crcHexOut);
}

QString readRequestText(const QString &addressText, const QString &registerAddress,
                        QString *crcHexOut)
{
    return requestText(addressText, QLatin1String(ReadFunction), registerAddress,
                       QStringLiteral("0001"), crcHexOut);
}

QString writeRequestText(const QString &addressText, const QString &registerAddress, quint16 value,
                         QString *crcHexOut)
{
    return requestText(addressText, QLatin1String(WriteFunction), registerAddress,
                       valueField(value), crcHexOut);
}

QByteArray requestBytes(const QString &requestText)
{
    return QByteArray::fromHex(requestText.toUtf8());
}

} // namespace Exchange
