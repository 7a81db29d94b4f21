/*
 * Maps a baud rate to the pause after an exchange and to the silence that frees the line, and
 * sleeps for that pause.
 */
#include "exchange/pacing.h"

#include <QSerialPort>
#include <QThread>

namespace Exchange {

int pacingPauseMs(qint32 baudRate)
{
    switch (baudRate) {
    case 1200:
        return 32;
    case 2400:
        return 16;
    case 4800:
        return 8;
    case 9600:
        return 4;
    default:
        return 0;
    }
}

int silenceIntervalMs(qint32 baudRate)
{
    // 9600 baud gives 4 ms; 115200 baud has no pause, so the floor of 2 ms applies.
    return qMax(pacingPauseMs(baudRate), 2);
}

void pace(const QSerialPort &port)
{
    const int pause = pacingPauseMs(port.baudRate(QSerialPort::AllDirections));
    // At rates without a pause, no sleep is made.
    if (pause > 0)
        QThread::msleep(ulong(pause));
}

} // namespace Exchange
