/*
 * Counts attempts to use a serial port that is not open, from two sources feeding one atomic
 * counter: a chained Qt message handler that counts "device not open" warnings, and, for a given
 * port, a NotOpenError listener. The constructor resets the counter and the destructor reinstalls
 * the earlier handler.
 */
#include "closedportuse.h"

#include <QSerialPort>
#include <QString>

#include <atomic>

namespace {

std::atomic<int> useCount{0};
QtMessageHandler previousHandler = nullptr;

void countClosedPortWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("device not open")))
        ++useCount;
    // Forwarding lets the handler installed before still handle every message.
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

ClosedPortUse::ClosedPortUse(QSerialPort *port)
{
    useCount = 0;
    previousHandler = qInstallMessageHandler(&countClosedPortWarning);
    if (port)
        QObject::connect(port, &QSerialPort::errorOccurred, &m_context,
                         [](QSerialPort::SerialPortError error) {
                             if (error == QSerialPort::NotOpenError)
                                 ++useCount;
                         });
}

ClosedPortUse::~ClosedPortUse()
{
    qInstallMessageHandler(previousHandler);
}

int ClosedPortUse::count() const
{
    return useCount;
}
