#ifndef RAWPTY_H
#define RAWPTY_H

#include <QString>

// A pseudo-terminal pair in raw mode (no echo, no line editing, no character translation), with
// the master side non-blocking. The program under test opens `slavePath` as its port name.
// The slave side is kept open here as well, so the master never sees a hang-up while the program
// closes and reopens its port.
class RawPty
{
public:
    RawPty() = default;
    ~RawPty();
    RawPty(const RawPty &) = delete;
    RawPty &operator=(const RawPty &) = delete;

    bool open();  // false (with errno set) when no pty could be had
    void close(); // closes both sides: the program's port then fails as if the cable was pulled
    bool isOpen() const { return m_master >= 0; }

    int masterFd() const { return m_master; }
    QString slavePath() const { return m_slavePath; }

    // Writes all of `data` to the master side, waiting up to `timeoutMs` for room. False when the
    // pty is closed or the program has not read for that long.
    bool writeAll(const char *data, int size, int timeoutMs = 1000);

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};

#endif // RAWPTY_H
