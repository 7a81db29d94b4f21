#ifndef HOST_SERIALPORTSOURCE_H
#define HOST_SERIALPORTSOURCE_H

#include <QList>
#include <QString>

#include <functional>

// What the program needs to know of one serial port of the machine.
struct SerialPortEntry
{
    QString portName;
    bool hasVendorIdentifier = false;
};

using SerialPortSource = std::function<QList<SerialPortEntry>()>;

// The machine's serial ports in the order the system gives them (QSerialPortInfo::availablePorts).
// Pseudo-terminals never appear there, so tests put a source of their own in its place.
QList<SerialPortEntry> availableSerialPorts();
void setSerialPortSource(SerialPortSource source); // an empty function restores the system's list

#endif // HOST_SERIALPORTSOURCE_H
