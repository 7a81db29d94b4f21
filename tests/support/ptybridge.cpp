/*
 * Moves bytes between the masters of two raw ptys on a background thread, copying each chunk into
 * that direction's record under a mutex before writing it to the other master. start opens both
 * ptys and a non-blocking wake pipe, then launches run. stop writes one byte to the pipe so poll
 * returns, joins the thread, and closes the ptys. The take methods empty a record under the same
 * mutex, so a test can read it while the thread runs.
 */
#include "ptybridge.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

PtyBridge::~PtyBridge()
{
    stop();
    for (int &fd : m_wake) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

bool PtyBridge::start()
{
    if (m_thread.joinable())
        return true;
    if (!m_a.open() || !m_b.open())
        return false;
    // The pipe is made once and kept through stop, so a later start reuses it; only the destructor
    // closes it.
    if (m_wake[0] < 0 && ::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    m_thread = std::thread([this] { run(); });
    return true;
}

void PtyBridge::stop()
{
    if (m_thread.joinable()) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &byte, 1);
        m_thread.join();
    }
    m_a.close();
    m_b.close();
}

QByteArray PtyBridge::takeFromA()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QByteArray bytes = m_fromA;
    m_fromA.clear();
    return bytes;
}

QByteArray PtyBridge::takeFromB()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QByteArray bytes = m_fromB;
    m_fromB.clear();
    return bytes;
}

bool PtyBridge::pass(RawPty &from, RawPty &to, QByteArray &record)
{
    char buffer[512];
    const ssize_t n = ::read(from.masterFd(), buffer, sizeof buffer);
    // A read of zero bytes, EAGAIN or EINTR keeps the loop going; any other read error makes run
    // return.
    if (n <= 0)
        return n == 0 || errno == EAGAIN || errno == EINTR;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        record.append(buffer, int(n));
    }
    to.writeAll(buffer, int(n));
    return true;
}

void PtyBridge::run()
{
    for (;;) {
        pollfd fds[3] = {{m_a.masterFd(), POLLIN, 0}, {m_b.masterFd(), POLLIN, 0},
                         {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The wake pipe is checked before data, so stop ends the thread even when bytes are
        // waiting on a master.
        if (fds[2].revents & POLLIN)
            return;
        if ((fds[0].revents & POLLIN) && !pass(m_a, m_b, m_fromA))
            return;
        if ((fds[1].revents & POLLIN) && !pass(m_b, m_a, m_fromB))
            return;
    }
}
