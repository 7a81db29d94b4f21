#ifndef PTYBRIDGE_H
#define PTYBRIDGE_H

#include "rawpty.h"

#include <QByteArray>
#include <QString>

#include <mutex>
#include <thread>

// Two pseudo-terminals joined back to back, like a null-modem cable: what one side's program
// writes to its port, the other side's program reads from its own. Each side opens its slave path
// as its port name. Both directions are recorded, so a test can compare what each side put on the
// line byte for byte.
//
//     PtyBridge cable;
//     QVERIFY(cable.start());
//     // a Modbus slave opens cable.pathA(), the program under test opens cable.pathB()
//     ...; QByteArray replies = cable.takeFromA();
class PtyBridge
{
public:
    PtyBridge() = default;
    ~PtyBridge();
    PtyBridge(const PtyBridge &) = delete;
    PtyBridge &operator=(const PtyBridge &) = delete;

    bool start();
    void stop();

    QString pathA() const { return m_a.slavePath(); }
    QString pathB() const { return m_b.slavePath(); }

    // What side A (or B) has written since the last take, and forget it.
    QByteArray takeFromA();
    QByteArray takeFromB();

private:
    void run();
    bool pass(RawPty &from, RawPty &to, QByteArray &record);

    RawPty m_a;
    RawPty m_b;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    std::mutex m_mutex;
    QByteArray m_fromA;
    QByteArray m_fromB;
};

#endif // PTYBRIDGE_H
