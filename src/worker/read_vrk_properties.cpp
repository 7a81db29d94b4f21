/*
 * Gives each property of the worker a getter and setter that read or write its field under
 * settings_lock, so the GUI thread can hand over settings while a pass copies them at its start in
 * run. Setters store only a changed value and emit the NOTIFY signal once the lock is released,
 * because a directly connected slot that calls a getter would otherwise lock the same
 * non-recursive mutex again and deadlock.
 */
#include "worker/read_vrk.h"

#include <QMutexLocker>

namespace {

// Stores value under the lock when it differs from what is held; tells whether it did, so that
// the caller emits the NOTIFY signal after the lock is released.
template <typename T>
bool storeChanged(QMutex &lock, T &stored, const T &value)
{
    QMutexLocker locker(&lock);
    // Setting an equal value stores nothing and emits no signal.
    if (stored == value)
        return false;
    stored = value;
    return true;
}

template <typename T>
T readLocked(QMutex &lock, const T &stored)
{
    // The copy is made while the lock is held, so a reader never sees a string half-written by the
    // other thread.
    QMutexLocker locker(&lock);
    return stored;
}

} // namespace

// clang-format off
bool read_vrk::running() const { return readLocked(settings_lock, m_running); }
QString read_vrk::mess() const { return readLocked(settings_lock, m_mess); }
QString read_vrk::mess2() const { return readLocked(settings_lock, m_mess2); }
QString read_vrk::spin_addr_device() const { return readLocked(settings_lock, m_spin_addr_device); }
QString read_vrk::lst_addr_hex() const { return readLocked(settings_lock, m_lst_addr_hex); }
QString read_vrk::spin_rs485_value() const { return readLocked(settings_lock, m_spin_rs485_value); }
QString read_vrk::com_port() const { return readLocked(settings_lock, m_com_port); }
QString read_vrk::bauderate() const { return readLocked(settings_lock, m_bauderate); }
QString read_vrk::parity() const { return readLocked(settings_lock, m_parity); }
int read_vrk::close_serial_port() const { return readLocked(settings_lock, m_close_serial_port); }
// clang-format on

void read_vrk::setrunning(bool arg)
{
    // stopRequested reads this flag, so setting it to false makes a running pass end at its next
    // check.
    if (storeChanged(settings_lock, m_running, arg))
        emit runningChanged(arg);
}

void read_vrk::setame(QString arg)
{
    if (storeChanged(settings_lock, m_mess, arg))
        emit ameChanged(arg);
}

void read_vrk::setmess2(QString arg)
{
    if (storeChanged(settings_lock, m_mess2, arg))
        emit mess2Changed(arg);
}

void read_vrk::setspin_addr_device(QString arg)
{
    // A pass copies this only at its start; a change made during a pass applies from the next one.
    if (storeChanged(settings_lock, m_spin_addr_device, arg))
        emit spin_addr_deviceChanged(arg);
}

void read_vrk::setlst_addr_hex(QString arg)
{
    if (storeChanged(settings_lock, m_lst_addr_hex, arg))
        emit lst_addr_hexChanged(arg);
}

void read_vrk::setspin_rs485_value(QString arg)
{
    if (storeChanged(settings_lock, m_spin_rs485_value, arg))
        emit spin_rs485_valueChanged(arg);
}

void read_vrk::setbauderate(QString arg)
{
    if (storeChanged(settings_lock, m_bauderate, arg))
        emit bauderateChanged(arg);
}

void read_vrk::setcom_port(QString arg)
{
    if (storeChanged(settings_lock, m_com_port, arg))
        emit com_portChanged(arg);
}

void read_vrk::setparity(QString arg)
{
    if (storeChanged(settings_lock, m_parity, arg))
        emit parityChanged(arg);
}

void read_vrk::setclose_serial_port(int arg)
{
    // A value of 1 makes the next pass only close the port and emit finished.
    if (storeChanged(settings_lock, m_close_serial_port, arg))
        emit close_serial_portChanged(arg);
}
