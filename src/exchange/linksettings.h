#ifndef EXCHANGE_LINKSETTINGS_H
#define EXCHANGE_LINKSETTINGS_H

#include <QSerialPort>
#include <QString>
#include <QStringList>

namespace Exchange {

// The baud-rate texts the link knows, in list order, and the parity texts.
QStringList baudRateTexts(); // "1200", "2400", "4800", "9600", "38400", "57600", "115200"
QStringList parityTexts();   // "even", "no", "odd"

// The rate of a baud text of the list; false (and `rate` untouched) for any other text.
bool baudRateFromText(const QString &text, qint32 *rate);
// "even", "no", "odd"; false (and `parity` untouched) for any other text.
bool parityFromText(const QString &text, QSerialPort::Parity *parity);

// Opens a link: port name, open for reading and writing, then, on the open port, the baud rate in
// both directions (a text outside the list leaves it as it was), 8 data bits, the parity (a text
// outside the list leaves it), one stop bit, no flow control. The caller judges the result by
// isOpen(), which is also returned; errors of the port are reported through its error signal.
bool applyLinkSettings(QSerialPort &port, const QString &portName, const QString &baudText,
                       const QString &parityText);

// Whether an error the port reported is a failure of the port. NoError (sent after a good open)
// and TimeoutError (sent at the end of every reply wait that ran out) are not.
bool isPortFailure(QSerialPort::SerialPortError error);

} // namespace Exchange

#endif // EXCHANGE_LINKSETTINGS_H
