/*
 * Lists the machine's serial ports from Qt's system enumeration, unless setSerialPortSource has
 * stored a replacement function in one function-local static, which availableSerialPorts then
 * consults first.
 */
#include "host/serialportsource.h"

#include <QSerialPortInfo>

namespace {
SerialPortSource &replacement()
{
    static SerialPortSource source;
    return source;
}
} // namespace

QList<SerialPortEntry> availableSerialPorts()
{
    // When a replacement is set, it alone answers and the system is not asked.
    if (replacement())
        return replacement()();

    QList<SerialPortEntry> ports;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos)
        ports.append({info.portName(), info.hasVendorIdentifier()});
    return ports;
}

void setSerialPortSource(SerialPortSource source)
{
    replacement() = std::move(source);
}
