#ifndef VRKSTANDIN_H
#define VRKSTANDIN_H

#include "rawpty.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVector>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// A VRK regulator on a pseudo-terminal, for tests that talk to the device through a real
// QSerialPort. It holds the device's 33 holding registers (0010 ... 0200) and answers Modbus RTU
// functions 03 (read holding registers) and 06 (write single register) on a thread of its own.
//
//     VrkStandIn device;                      // device id 1, registers at their defaults
//     QVERIFY(device.start());
//     device.setRegister(0x0061, 523);
//     QSerialPort port;
//     Exchange::applyLinkSettings(port, device.portName(), "115200", "no");   // ptys: parity "no"
//     Exchange::LineState line;               // the port's, cleared when it opens or closes
//     auto r = Exchange::exchange(port, line, Exchange::readRequestText("1", "0061"), 1000,
//                                 Exchange::ReadReplyLength, true);
//     // r.isComplete(), Exchange::registerValue(r.reply) == 523, device.frames().size() == 1
//
// Misbehaviour: a Behaviour says how one answer goes wrong. It is chosen, in this order, from
//   - the queue (queueBehaviour): each request that is answered takes the next queued one;
//   - the register the request names (setRegisterBehaviour), until cleared;
//   - the default behaviour (setDefaultBehaviour), normally a correct answer.
// Frames that fail their CRC, or are addressed to another device id, are recorded and not
// answered (and take nothing from the queue), as a real slave does; a broadcast write (id 0) is
// stored and not answered. Bytes that make no request before 20 ms of silence are recorded as
// one invalid frame and dropped. A read of an address that is not a register, or a write to one,
// is answered with exception 02; another function with exception 01; a count outside 1 to 125
// with exception 03. Reads of more than one register read consecutive addresses.
//
// An answer sent while no program has the port open waits in the pty until a program reads it
// or clears the port, as it would in an adapter's buffer.
//
// Pacing (setPacingBaud): the device then works at the wire time of the rate, 11 bits a character:
// it takes the request as complete 8 character times after its first byte arrived and sends its
// answer one byte per character time. Without pacing it answers at once, in one write.
//
// Writes (function 06) are stored in the register bank; writes to 0200 (the command register)
// are also recorded in commandWrites(). A write hook (setWriteHook) sees every stored write, on
// the stand-in's thread, and may call the stand-in's functions: a later test can give a pair of
// command words its meaning there. Writes to 0080 (the device's id) and 0081 (its baud rate) are
// only stored; the stand-in keeps the id that setDeviceId gave it.
//
// Traffic (setTraffic): what others put on a shared line, heard by the program besides the
// answers (the stand-in's own receiver does not hear it): a stream of bytes that never pauses
// for as long as 1 ms, or a second master's request to device 2 every `periodMs`. It may start
// a while after the call and stops by itself after `lastsMs`, so that a program that waits for
// the line as long as it is busy still comes back.
//
// pullAdapter() closes the stand-in's side of the pty: the program's port then fails as when a
// USB adapter is unplugged.
//
// Every function may be called from the test's thread while the stand-in is running.
class VrkStandIn
{
public:
    struct Behaviour
    {
        bool silent = false;      // no answer at all
        int delayMs = 0;          // wait before the first byte of the answer
        bool wrongFunction = false; // function code changed (CRC made right again)
        bool wrongAddress = false;  // device address changed (CRC made right again)
        quint8 exceptionCode = 0; // non-zero: answer with an exception (address, function|0x80, code, CRC)
        bool badCrc = false;      // last two bytes no longer the CRC
        int truncateTo = -1;      // >= 0: send only this many bytes of the answer
        QByteArray extraBytes;    // sent after the answer, in the same piece
        QVector<int> splitAt;     // byte offsets where the answer is cut into pieces ...
        int gapMs = 0;            // ... with this silence between the pieces
        bool applyWrite = true;   // function 06: store the value (an exception answer never does)

        static Behaviour normal() { return {}; }
        static Behaviour silence();
        static Behaviour delayed(int ms);
        static Behaviour partial(int bytes);
        static Behaviour split(int at, int gapMs);
        static Behaviour split(const QVector<int> &at, int gapMs);
        static Behaviour withExtraBytes(const QByteArray &bytes);
        static Behaviour corruptedCrc();
        static Behaviour otherAddress();
        static Behaviour otherFunction();
        static Behaviour exception(quint8 code = 0x02);
    };

    enum class Traffic { None, Stream, SecondMaster };

    struct Frame
    {
        QByteArray bytes;       // as received
        bool valid = false;     // 8 bytes with a right CRC
        qint64 receivedUs = 0;  // clockUs() when its first byte was read
        qint64 answeredUs = -1; // clockUs() after the last byte of the answer; -1: not answered
        QByteArray answer;      // what was sent back, misbehaviour included
    };

    // The device's registers in device order (0010 ... 0200) and the value each starts with.
    static const QVector<quint16> &registerAddresses();
    static quint16 defaultValue(quint16 address);

    // Monotonic clock in microseconds, the one the frame record uses.
    static qint64 clockUs();

    explicit VrkStandIn(quint8 deviceId = 1);
    ~VrkStandIn();
    VrkStandIn(const VrkStandIn &) = delete;
    VrkStandIn &operator=(const VrkStandIn &) = delete;

    bool start();                  // opens the pty and starts answering; false when no pty
    bool isRunning() const;
    QString portName() const;      // the pty's slave path, the program's port name
    void pullAdapter();            // stops answering and closes the stand-in's side for good

    void setDeviceId(quint8 id);
    quint8 deviceId() const;

    void setRegister(quint16 address, quint16 value); // must be one of registerAddresses()
    void setRegisters(const QMap<quint16, quint16> &values);
    quint16 registerValue(quint16 address) const;     // 0 for an address that is not a register
    bool hasRegister(quint16 address) const;
    void resetRegisters();                            // all back to defaultValue()

    void setDefaultBehaviour(const Behaviour &behaviour);
    void setRegisterBehaviour(quint16 address, const Behaviour &behaviour);
    void clearRegisterBehaviour(quint16 address);
    void queueBehaviour(const Behaviour &behaviour);
    void clearBehaviours(); // queue, per-register and default back to normal

    void setPacingBaud(int baud); // 0: answer at once

    QVector<Frame> frames() const;
    int frameCount() const;
    // Frames whose first byte came after clockUs() was `us`: what reached the device after a
    // moment of the test (an input queued, an operation returned).
    int framesReceivedAfter(qint64 us) const;
    void clearFrames();
    // Waits until at least `count` frames have been received and every answer to them has been
    // sent in full (or given up); false on time-out.
    bool waitForFrames(int count, int timeoutMs) const;

    void setTraffic(Traffic traffic, int periodMs = 100, int startAfterMs = 0, int lastsMs = 30000);
    // Each piece of traffic put on the line since traffic last started: clockUs() just before
    // and just after its write, so that its bytes reached the line between the two.
    struct TrafficPiece
    {
        qint64 beforeUs;
        qint64 afterUs;
    };
    QVector<TrafficPiece> traffic() const;
    // Whether a piece of traffic was put on the line after clockUs() was `us`: the line was
    // still busy then.
    bool trafficAfter(qint64 us) const;
    // Whether the traffic left the line quiet for `quietUs` somewhere between clockUs() `fromUs`
    // and `toUs`: from the start of one piece's write to the end of the next one's. A stream is
    // only as endless as the stand-in's thread is scheduled; on a busy machine it can pause.
    bool trafficPausedBetween(qint64 fromUs, qint64 toUs, qint64 quietUs) const;

    QVector<quint16> commandWrites() const; // values written to 0200, in order
    using WriteHook = std::function<void(quint16 address, quint16 value)>;
    void setWriteHook(WriteHook hook);

private:
    void run();
    void takeBytes(QByteArray &pending, qint64 &firstUs);
    void handleFrame(const QByteArray &frame, qint64 firstUs);
    QByteArray answerFor(const QByteArray &request, bool *isWrite, quint16 *address,
                         quint16 *value) const;
    void transmit(const QByteArray &answer, const Behaviour &behaviour, qint64 requestFirstUs,
                  int pacingBaud);
    bool sleepUntilUs(qint64 deadlineUs);
    void stopThread();
    void stopTraffic();
    void sendTraffic(Traffic traffic, int periodMs, qint64 startUs, qint64 endUs);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    RawPty m_pty;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    std::thread m_trafficThread;
    bool m_trafficStopping = false;
    bool m_stopping = false;
    bool m_running = false;
    int m_busy = 0; // frames whose answer is being made or sent

    quint8 m_deviceId;
    QMap<quint16, quint16> m_registers;
    Behaviour m_default;
    QMap<quint16, Behaviour> m_perRegister;
    std::deque<Behaviour> m_queue;
    int m_pacingBaud = 0;
    QVector<Frame> m_frames;
    QVector<TrafficPiece> m_traffic;
    QVector<quint16> m_commandWrites;
    WriteHook m_writeHook;
};

#endif // VRKSTANDIN_H
