#ifndef CLOSEDPORTUSE_H
#define CLOSEDPORTUSE_H

#include <QObject>
#include <QtGlobal>

class QSerialPort;

// Counts, while it lives, what the program tries on a serial port that is not open: Qt warns
// "device not open" for each write, flush, clear or close of such a port, and a port given here
// also reports NotOpenError. One at a time; the message handler before it still sees every line.
//
//     const ClosedPortUse closedPortUse(probe.serial());
//     ... the operation ...
//     QCOMPARE(closedPortUse.count(), 0);
class ClosedPortUse
{
public:
    explicit ClosedPortUse(QSerialPort *port = nullptr);
    ~ClosedPortUse();
    ClosedPortUse(const ClosedPortUse &) = delete;
    ClosedPortUse &operator=(const ClosedPortUse &) = delete;

    int count() const;

private:
    QObject m_context;
};

#endif // CLOSEDPORTUSE_H
