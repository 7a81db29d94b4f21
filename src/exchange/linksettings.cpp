/*
 * Lists the baud rate and parity texts of the link, converts them to QSerialPort settings, opens a
 * port with them, and sorts port errors into failures and non-failures.
 */
#include "exchange/linksettings.h"

namespace Exchange {

QStringList baudRateTexts()
{
    return {QStringLiteral("1200"),  QStringLiteral("2400"),  QStringLiteral("4800"),
            QStringLiteral("9600"),  QStringLiteral("38400"), QStringLiteral("57600"),
            QStringLiteral("115200")};
}

QStringList parityTexts()
{
    return {QStringLiteral("even"), QStringLiteral("no"), QStringLiteral("odd")};
}

bool baudRateFromText(const QString &text, qint32 *rate)
{
    // Only listed texts are accepted: "19200" is refused even though it would parse as a number.
    if (!baudRateTexts().contains(text))
        return false;
    *rate = text.toInt();
    return true;
}

bool parityFromText(const QString &text, QSerialPort::Parity *parity)
{
    if (text == QLatin1String("even"))
        *parity = QSerialPort::EvenParity;
    else if (text == QLatin1String("no"))
        *parity = QSerialPort::NoParity;
    else if (text == QLatin1String("odd"))
        *parity = QSerialPort::OddParity;
    else
        return false;
    return true;
}

bool applyLinkSettings(QSerialPort &port, const QString &portName, const QString &baudText,
                       const QString &parityText)
{
    port.setPortName(portName);
    // The result of open is not checked here; the settings are applied anyway, and isOpen() at the
    // end decides the result.
    port.open(QIODevice::ReadWrite);
    qint32 rate = 0;
    if (baudRateFromText(baudText, &rate))
        port.setBaudRate(rate, QSerialPort::AllDirections);
    port.setDataBits(QSerialPort::Data8);
    QSerialPort::Parity parity = QSerialPort::NoParity;
    if (parityFromText(parityText, &parity))
        port.setParity(parity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    return port.isOpen();
}

bool isPortFailure(QSerialPort::SerialPortError error)
{
    // A TimeoutError is not counted as a failure.
    return error != QSerialPort::NoError && error != QSerialPort::TimeoutError;
}

} // namespace Exchange
