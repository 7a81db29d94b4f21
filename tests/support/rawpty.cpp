/*
 * Opens a pty pair with raw termios at 9600 baud in both directions, keeps both ends open, and
 * makes only the master non-blocking. writeAll loops on write and waits on poll whenever the
 * master has no room.
 */
#include "rawpty.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

RawPty::~RawPty()
{
    close();
}

bool RawPty::open()
{
    // Any pair already held is dropped first, so open may be called again after close or on an
    // open pty.
    close();
    termios raw{};
    cfmakeraw(&raw);
    cfsetispeed(&raw, B9600);
    cfsetospeed(&raw, B9600);
    char name[256] = {};
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, name, &raw, nullptr) != 0)
        return false;
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    m_master = master;
    m_slave = slave;
    m_slavePath = QString::fromLocal8Bit(name);
    return true;
}

void RawPty::close()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = -1;
    m_slave = -1;
}

bool RawPty::writeAll(const char *data, int size, int timeoutMs)
{
    int done = 0;
    while (done < size) {
        if (m_master < 0)
            return false;
        const ssize_t n = ::write(m_master, data + done, size_t(size - done));
        if (n > 0) {
            done += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte write or EAGAIN falls through to wait for room; a poll timeout or error
        // gives up with the data partly written.
        if (n < 0 && errno != EAGAIN)
            return false;
        pollfd pfd{m_master, POLLOUT, 0};
        if (::poll(&pfd, 1, timeoutMs) <= 0)
            return false;
    }
    return true;
}
