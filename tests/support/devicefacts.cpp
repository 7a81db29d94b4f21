/*
 * Turns the register table and the two poll arrays into the address lists the tests compare with,
 * each address written as four hex digits.
 */
#include "devicefacts.h"

namespace DeviceFacts {

namespace {

template<std::size_t n>
QStringList textsOf(const quint16 (&list)[n])
{
    QStringList texts;
    for (quint16 address : list)
        texts << addressText(address);
    return texts;
}

} // namespace

QString addressText(quint16 address)
{
    // Width 4 with '0' fill: 0x10 gives "0010", 0x200 gives "0200"; hex letters come out
    // lowercase.
    return QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0'));
}

QVector<quint16> addresses()
{
    QVector<quint16> list;
    for (const Register &r : registers)
        list << r.address;
    return list;
}

QStringList addressTexts()
{
    QStringList texts;
    for (const Register &r : registers)
        texts << addressText(r.address);
    return texts;
}

QStringList readAllAddresses()
{
    QStringList texts = addressTexts();
    // commandIndex is the last row, so removing it keeps the rest in device order.
    texts.removeAt(commandIndex);
    return texts;
}

QStringList livePollAddresses()
{
    return textsOf(livePoll);
}

QStringList rs485PollAddresses()
{
    return textsOf(rs485Poll);
}

} // namespace DeviceFacts
