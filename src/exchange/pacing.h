#ifndef EXCHANGE_PACING_H
#define EXCHANGE_PACING_H

#include <QtGlobal>

class QSerialPort;

namespace Exchange {

// The silence after an exchange, 3.5 characters of 11 bits: 1200 -> 32 ms, 2400 -> 16, 4800 -> 8,
// 9600 -> 4; any other rate, 0.
int pacingPauseMs(qint32 baudRate);

// The silence that marks the line as free between frames: the pause above, and at least 2 ms
// at the rates that make none (the 1.75 ms of Modbus RTU above 19200 baud).
int silenceIntervalMs(qint32 baudRate);

// Sleeps the calling thread for the pause that the port's baud rate asks for.
void pace(const QSerialPort &port);

} // namespace Exchange

#endif // EXCHANGE_PACING_H
