/*
 * Emulates the regulator on the master side of a pty. A reader thread (run) polls the master and a
 * wake pipe, gathers bytes into 8-byte requests by their CRC, and hands each to handleFrame.
 * handleFrame records the frame, picks a Behaviour, builds the answer with answerFor, calls the
 * write hook and sends the answer through transmit. Registers, behaviours, the frame record and
 * the traffic record all sit under m_mutex, and m_changed is notified on each change so that
 * waitForFrames, the sleeps and the traffic thread re-check. A separate traffic thread writes onto
 * the same pty, and stopThread sets m_stopping and writes the wake pipe so that a blocked poll
 * returns.
 */
#include "vrkstandin.h"

#include "devicefacts.h"
#include "exchange/crc16.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Both functions handled here, 03 and 06, use 8-byte requests (id, function, two words, CRC), so
// framing only ever tries the first 8 pending bytes.
constexpr int RequestLength = 8;
// A piece of a frame that is followed by this much silence is taken as line noise and dropped.
constexpr int FragmentSilenceMs = 20;

// Appends the Modbus CRC low byte first, which is the order crcIsRight reads it back in.
QByteArray withCrc(QByteArray frame)
{
    const quint16 crc = Exchange::crc16Modbus(frame);
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    return frame;
}

// Needs at least one data byte plus the two CRC bytes; the last two bytes, read low byte first,
// must equal the CRC of everything before them.
bool crcIsRight(const QByteArray &frame)
{
    if (frame.size() < 3)
        return false;
    const int n = frame.size() - 2;
    const quint16 crc = quint16(quint8(frame.at(n)) | (quint8(frame.at(n + 1)) << 8));
    return Exchange::crc16Modbus(frame.left(n)) == crc;
}

// Big-endian 16-bit value at byte offset at: the bytes 00 60 give 0x0060.
quint16 word(const QByteArray &frame, int at)
{
    return quint16((quint8(frame.at(at)) << 8) | quint8(frame.at(at + 1)));
}

// Builds the 5-byte exception reply: id, the function with its high bit set (03 becomes 0x83), the
// code, then the CRC.
QByteArray exceptionAnswer(quint8 address, quint8 function, quint8 code)
{
    QByteArray answer;
    answer.append(char(address));
    answer.append(char(function | 0x80));
    answer.append(char(code));
    return withCrc(answer);
}

} // namespace

// --- Behaviour ---------------------------------------------------------------------------------

VrkStandIn::Behaviour VrkStandIn::Behaviour::silence()
{
    Behaviour b;
    b.silent = true;
    return b;
}

VrkStandIn::Behaviour VrkStandIn::Behaviour::delayed(int ms)
{
    Behaviour b;
    b.delayMs = ms;
    return b;
}

VrkStandIn::Behaviour VrkStandIn::Behaviour::partial(int bytes)
{
    Behaviour b;
    b.truncateTo = bytes;
    return b;
}

VrkStandIn::Behaviour VrkStandIn::Behaviour::split(int at, int gapMs)
{
    return split(QVector<int>{at}, gapMs);
}

VrkStandIn::Behaviour VrkStandIn::Behaviour::split(const QVector<int> &at, int gapMs)
{
    Behaviour b;
    b.splitAt = at;
    b.gapMs = gapMs;
    return b;
}

VrkStandIn::Behaviour VrkStandIn::Behaviour::withExtraBytes(const QByteArray &bytes)
{
    Behaviour b;
    b.extraBytes = bytes;
    return b;
}

VrkStandIn::Behaviour VrkStandIn::Behaviour::corruptedCrc()
{
    Behaviour b;
    b.badCrc = true;
    return b;
}

VrkStandIn::Behaviour VrkStandIn::Behaviour::otherAddress()
{
    Behaviour b;
    b.wrongAddress = true;
    return b;
}

VrkStandIn::Behaviour VrkStandIn::Behaviour::otherFunction()
{
    Behaviour b;
    b.wrongFunction = true;
    return b;
}

VrkStandIn::Behaviour VrkStandIn::Behaviour::exception(quint8 code)
{
    Behaviour b;
    b.exceptionCode = code;
    return b;
}

// --- register bank -----------------------------------------------------------------------------

const QVector<quint16> &VrkStandIn::registerAddresses()
{
    // Built once, on first use, from DeviceFacts in its order and returned by reference, so every
    // caller shares one list for the program's life.
    static const QVector<quint16> addresses = [] {
        QVector<quint16> list;
        for (const DeviceFacts::Register &r : DeviceFacts::registers)
            list.append(r.address);
        return list;
    }();
    return addresses;
}

// Linear search of DeviceFacts; an address that is not a register gives 0, the same value
// registerValue reports for it.
quint16 VrkStandIn::defaultValue(quint16 address)
{
    for (const DeviceFacts::Register &r : DeviceFacts::registers) {
        if (r.address == address)
            return r.standInValue;
    }
    return 0;
}

// Uses steady_clock, so frame times never jump with wall-clock changes; sleepUntilUs and
// sendTraffic turn these microseconds back into steady_clock time points, so the frame record and
// the waits share one clock.
qint64 VrkStandIn::clockUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// The set of keys in the bank is fixed here, because setRegister only changes addresses that are
// already present.
VrkStandIn::VrkStandIn(quint8 deviceId) : m_deviceId(deviceId)
{
    for (const DeviceFacts::Register &r : DeviceFacts::registers)
        m_registers.insert(r.address, r.standInValue);
}

// The traffic thread and the reader thread both use the pty, so both are joined before the pty is
// closed; the wake pipe is closed last.
VrkStandIn::~VrkStandIn()
{
    stopTraffic();
    stopThread();
    m_pty.close();
    for (int &fd : m_wake) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

// Returns at once while the thread runs. The wake pipe is made once and kept across a restart
// after pullAdapter; it is non-blocking so that run can drain it without stalling.
bool VrkStandIn::start()
{
    if (m_thread.joinable())
        return true;
    if (!m_pty.open())
        return false;
    if (m_wake[0] < 0 && ::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = false;
        m_running = true;
    }
    // m_running is set before the thread starts, so isRunning is already true when start returns.
    m_thread = std::thread([this] { run(); });
    return true;
}

bool VrkStandIn::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
}

QString VrkStandIn::portName() const
{
    return m_pty.slavePath();
}

// Same steps as the destructor but keeps the wake pipe: the slave the program has open loses its
// other side.
void VrkStandIn::pullAdapter()
{
    stopTraffic();
    stopThread();
    m_pty.close();
}

// The flag stops run at its next check. The byte on the wake pipe makes a poll with no time-out
// return, and notify_all ends any sleepUntilUs inside transmit. After the join, m_busy is reset
// and waiters are notified so that waitForFrames checks again.
void VrkStandIn::stopThread()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    const char byte = 1;
    // The result is ignored: if the pipe is full, it already holds a byte that will wake the poll.
    [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &byte, 1);
    m_thread.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = false;
    m_busy = 0;
    m_changed.notify_all();
}

void VrkStandIn::setDeviceId(quint8 id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_deviceId = id;
}

quint8 VrkStandIn::deviceId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_deviceId;
}

// Addresses outside the bank are ignored, which keeps the bank's key set fixed.
void VrkStandIn::setRegister(quint16 address, quint16 value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_registers.contains(address))
        m_registers[address] = value;
}

// Calls setRegister for each entry and takes the lock each time; addresses that are not registers
// are skipped.
void VrkStandIn::setRegisters(const QMap<quint16, quint16> &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        setRegister(it.key(), it.value());
}

quint16 VrkStandIn::registerValue(quint16 address) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_registers.value(address, 0);
}

bool VrkStandIn::hasRegister(quint16 address) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_registers.contains(address);
}

void VrkStandIn::resetRegisters()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const DeviceFacts::Register &r : DeviceFacts::registers)
        m_registers[r.address] = r.standInValue;
}

void VrkStandIn::setDefaultBehaviour(const Behaviour &behaviour)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_default = behaviour;
}

void VrkStandIn::setRegisterBehaviour(quint16 address, const Behaviour &behaviour)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_perRegister.insert(address, behaviour);
}

void VrkStandIn::clearRegisterBehaviour(quint16 address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_perRegister.remove(address);
}

void VrkStandIn::queueBehaviour(const Behaviour &behaviour)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Each answered request addressed to this device pops one behaviour; broadcasts and requests
    // for other ids leave the queue alone.
    m_queue.push_back(behaviour);
}

void VrkStandIn::clearBehaviours()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.clear();
    m_perRegister.clear();
    // A default-constructed Behaviour gives a correct answer, the same as normal().
    m_default = Behaviour();
}

void VrkStandIn::setPacingBaud(int baud)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Zero or a negative rate both mean no pacing.
    m_pacingBaud = baud > 0 ? baud : 0;
}

QVector<VrkStandIn::Frame> VrkStandIn::frames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames;
}

int VrkStandIn::frameCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames.size();
}

// Counts only frames strictly later: a frame whose first byte came exactly at us is not counted.
int VrkStandIn::framesReceivedAfter(qint64 us) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(std::count_if(m_frames.cbegin(), m_frames.cend(),
                             [us](const Frame &frame) { return frame.receivedUs > us; }));
}

void VrkStandIn::clearFrames()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frames.clear();
}

// The predicate also needs m_busy to be zero, so a frame whose answer is still being sent does not
// count as done. handleFrame notifies after recording a frame and again after its answer, and each
// notify re-checks the predicate.
bool VrkStandIn::waitForFrames(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_frames.size() >= count && m_busy == 0; });
}

// Any earlier traffic thread is stopped and joined first, so at most one runs. The record is
// cleared before the new thread starts. Start and end are fixed at call time: startAfterMs 200
// with lastsMs 1000 sends from now+200 ms to now+1200 ms.
void VrkStandIn::setTraffic(Traffic traffic, int periodMs, int startAfterMs, int lastsMs)
{
    stopTraffic();
    if (traffic == Traffic::None)
        return;
    const qint64 startUs = clockUs() + qint64(startAfterMs) * 1000;
    const qint64 endUs = startUs + qint64(lastsMs) * 1000;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_trafficStopping = false;
    m_traffic.clear();
    m_trafficThread = std::thread([=] { sendTraffic(traffic, periodMs, startUs, endUs); });
}

// The thread is swapped out under the lock and joined outside it, because sendTraffic needs the
// lock both to see m_trafficStopping and to record its pieces.
void VrkStandIn::stopTraffic()
{
    std::thread traffic;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_trafficStopping = true;
        traffic.swap(m_trafficThread);
    }
    m_changed.notify_all();
    if (traffic.joinable())
        traffic.join();
}

// Stream sends 4 bytes every 500 us; SecondMaster sends the request to device 2 described in the
// header every periodMs. Each piece waits for its own nominal slot t, not for the end of the last
// write, so a slow write does not shift later slots. The wait ends at once when stopTraffic sets
// the flag.
void VrkStandIn::sendTraffic(Traffic traffic, int periodMs, qint64 startUs, qint64 endUs)
{
    QByteArray piece;
    qint64 stepUs = 0;
    if (traffic == Traffic::Stream) {
        piece = QByteArray(4, char(0x55));
        stepUs = 500;
    } else {
        piece = withCrc(QByteArray::fromHex("020300610001"));
        stepUs = qint64(periodMs) * 1000;
    }
    for (qint64 t = startUs; t < endUs; t += stepUs) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            const auto at = std::chrono::steady_clock::time_point(std::chrono::microseconds(t));
            if (m_changed.wait_until(lock, at, [this] { return m_trafficStopping; }))
                return;
        }
        const qint64 beforeUs = clockUs();
        // A full pty buffer (nobody reading) only delays the next piece.
        m_pty.writeAll(piece.constData(), piece.size(), 0);
        const qint64 afterUs = clockUs();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_traffic.append(TrafficPiece{beforeUs, afterUs});
    }
}

QVector<VrkStandIn::TrafficPiece> VrkStandIn::traffic() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_traffic;
}

// Looks only at the last piece: pieces are appended in order, so it has the latest start.
bool VrkStandIn::trafficAfter(qint64 us) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_traffic.isEmpty() && m_traffic.last().beforeUs > us;
}

// Checks each pair of neighbouring pieces. With one write starting at 1000 us and the next ending
// at 1700 us, quietUs 500 passes (700 >= 500), provided the pair overlaps fromUs to toUs.
bool VrkStandIn::trafficPausedBetween(qint64 fromUs, qint64 toUs, qint64 quietUs) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int k = 0; k + 1 < m_traffic.size(); ++k) {
        const TrafficPiece &piece = m_traffic.at(k);
        const TrafficPiece &next = m_traffic.at(k + 1);
        if (piece.beforeUs < toUs && next.afterUs > fromUs
            && next.afterUs - piece.beforeUs >= quietUs)
            return true;
    }
    return false;
}

QVector<quint16> VrkStandIn::commandWrites() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commandWrites;
}

void VrkStandIn::setWriteHook(WriteHook hook)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writeHook = std::move(hook);
}

// --- the device's thread -----------------------------------------------------------------------

void VrkStandIn::run()
{
    // pending holds the bytes that do not yet make a request, and firstUs holds the time its first
    // byte came; both persist across turns of the loop.
    QByteArray pending;
    qint64 firstUs = 0;
    for (;;) {
        pollfd fds[2] = {{m_pty.masterFd(), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // With nothing pending, the poll waits without limit for bytes or the wake pipe. With a
        // piece pending, it waits at most FragmentSilenceMs, and a time-out then means the piece
        // is noise.
        const int timeout = pending.isEmpty() ? -1 : FragmentSilenceMs;
        const int ready = ::poll(fds, 2, timeout);
        {
            // Checked after every wake-up, including the one caused by stopThread's wake byte.
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping)
                return;
        }
        if (ready < 0) {
            // A signal interrupted the poll, so it polls again; any other poll error ends the
            // thread.
            if (errno == EINTR)
                continue;
            return;
        }
        if (ready == 0) {
            // Silence after a piece that is no request: line noise, recorded and dropped.
            Frame noise;
            noise.bytes = pending;
            noise.receivedUs = firstUs;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_frames.append(noise);
            m_changed.notify_all();
            pending.clear();
            continue;
        }
        // Drains the wake pipe so that a leftover byte does not make the next poll return at once.
        if (fds[1].revents & POLLIN) {
            char drain[16];
            while (::read(m_wake[0], drain, sizeof drain) > 0) {
            }
        }
        if (fds[0].revents & POLLIN) {
            takeBytes(pending, firstUs);
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            // Nobody can be on the other side; do not spin on it.
            ::usleep(1000);
        }
    }
}

// Restarting firstUs after each frame gives back-to-back requests their own arrival times. If 16
// bytes arrive at once, the second frame's time is taken after the first one has been answered.
void VrkStandIn::takeBytes(QByteArray &pending, qint64 &firstUs)
{
    char buffer[512];
    const ssize_t n = ::read(m_pty.masterFd(), buffer, sizeof buffer);
    if (n <= 0)
        return;
    if (pending.isEmpty())
        firstUs = clockUs();
    pending.append(buffer, int(n));
    // If the first 8 bytes fail the CRC, the loop stops. Everything then pending, including any
    // good request behind it, becomes one noise frame at the next 20 ms of silence.
    while (pending.size() >= RequestLength && crcIsRight(pending.left(RequestLength))) {
        const QByteArray frame = pending.left(RequestLength);
        pending.remove(0, RequestLength);
        handleFrame(frame, firstUs);
        firstUs = clockUs();
    }
}

// Runs under m_mutex from handleFrame and only reads the bank; storing a write is left to the
// caller through isWrite, address and value. For function 03, value is the count: a count of 2 at
// 0060 answers id, 03, 4, then the words of 0060 and 0061. Any address in that run that is not a
// register turns the whole reply into exception 02.
QByteArray VrkStandIn::answerFor(const QByteArray &request, bool *isWrite, quint16 *address,
                                 quint16 *value) const
{
    const quint8 id = quint8(request.at(0));
    const quint8 function = quint8(request.at(1));
    *address = word(request, 2);
    *value = word(request, 4);
    *isWrite = false;
    if (function == 0x03) {
        // The limit of 125 keeps count * 2 within the one-byte count field (at most 250).
        const int count = *value;
        if (count < 1 || count > 125)
            return exceptionAnswer(id, function, 0x03);
        QByteArray answer;
        answer.append(char(id));
        answer.append(char(function));
        answer.append(char(count * 2));
        for (int i = 0; i < count; ++i) {
            const quint16 at = quint16(*address + i);
            if (!m_registers.contains(at))
                return exceptionAnswer(id, function, 0x02);
            const quint16 v = m_registers.value(at);
            answer.append(char(v >> 8));
            answer.append(char(v & 0xFF));
        }
        return withCrc(answer);
    }
    if (function == 0x06) {
        if (!m_registers.contains(*address))
            return exceptionAnswer(id, function, 0x02);
        *isWrite = true;
        // The normal answer to a write is the request echoed byte for byte, CRC included.
        return request;
    }
    return exceptionAnswer(id, function, 0x01);
}

void VrkStandIn::handleFrame(const QByteArray &frame, qint64 firstUs)
{
    QByteArray answer;
    Behaviour behaviour;
    int pacingBaud = 0;
    bool stored = false;
    quint16 address = 0;
    quint16 value = 0;
    WriteHook hook;
    int index = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Frame record;
        record.bytes = frame;
        record.valid = true;
        record.receivedUs = firstUs;
        m_frames.append(record);
        index = m_frames.size() - 1;
        const quint8 id = quint8(frame.at(0));
        const bool broadcast = id == 0;
        // A request for another device is recorded and nothing more: no behaviour is taken and
        // m_busy is not changed.
        if (id != m_deviceId && !broadcast) {
            m_changed.notify_all();
            return;
        }
        bool isWrite = false;
        answer = answerFor(frame, &isWrite, &address, &value);
        // A broadcast read gets no answer; a broadcast write to an existing register is stored,
        // and no behaviour is consulted.
        if (broadcast) {
            if (isWrite) {
                m_registers[address] = value;
                stored = true;
            }
            answer.clear();
        } else {
            if (!m_queue.empty()) {
                behaviour = m_queue.front();
                m_queue.pop_front();
            } else if (m_perRegister.contains(address)) {
                behaviour = m_perRegister.value(address);
            } else {
                behaviour = m_default;
            }
            // With applyWrite false or an exception behaviour, the bank is left unchanged while an
            // answer still goes out; stored alone drives the command-write record and the hook.
            if (isWrite && behaviour.applyWrite && behaviour.exceptionCode == 0) {
                m_registers[address] = value;
                stored = true;
            }
        }
        if (stored && address == 0x0200)
            m_commandWrites.append(value);
        hook = m_writeHook;
        pacingBaud = m_pacingBaud;
        ++m_busy;
    }
    if (stored && hook)
        hook(address, value);

    if (!answer.isEmpty() && !behaviour.silent) {
        // Built from the normal answer's first two bytes, masking off the function's high bit in
        // case answerFor already returned an exception.
        if (behaviour.exceptionCode != 0)
            answer = exceptionAnswer(quint8(answer.at(0)), quint8(answer.at(1)) & 0x7F,
                                     behaviour.exceptionCode);
        // The CRC is dropped and recomputed, so only the address or function is wrong. The address
        // goes up by one, and 0xFF wraps to 1, not to the broadcast id 0.
        if (behaviour.wrongAddress || behaviour.wrongFunction) {
            answer.chop(2);
            if (behaviour.wrongAddress)
                answer[0] = char(quint8(answer.at(0)) == 0xFF ? 1 : quint8(answer.at(0)) + 1);
            if (behaviour.wrongFunction)
                answer[1] = char(quint8(answer.at(1)) + 1);
            answer = withCrc(answer);
        }
        // Applied after any recomputation above, so the CRC stays wrong.
        if (behaviour.badCrc)
            answer[answer.size() - 2] = char(quint8(answer.at(answer.size() - 2)) ^ 0x5A);
        // Truncation comes after all other changes, and extra bytes are appended after it, so
        // truncateTo 3 with extras sends 3 bytes followed by the extras.
        if (behaviour.truncateTo >= 0)
            answer.truncate(behaviour.truncateTo);
        answer.append(behaviour.extraBytes);
        transmit(answer, behaviour, firstUs, pacingBaud);
    } else {
        // A silent or empty answer leaves the record's answeredUs at -1.
        answer.clear();
    }

    std::lock_guard<std::mutex> lock(m_mutex);
    // The bounds check covers clearFrames having emptied the record while the answer was being
    // sent.
    if (!answer.isEmpty() && index < m_frames.size()) {
        m_frames[index].answer = answer;
        m_frames[index].answeredUs = clockUs();
    }
    --m_busy;
    m_changed.notify_all();
}

// Waits on m_changed so that stopThread's notify cuts it short. Returns false only when stopping,
// which makes transmit abandon the rest of the answer.
bool VrkStandIn::sleepUntilUs(qint64 deadlineUs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto deadline = std::chrono::steady_clock::time_point(std::chrono::microseconds(deadlineUs));
    m_changed.wait_until(lock, deadline, [this] { return m_stopping; });
    return !m_stopping;
}

// Cuts are sorted, and cuts at or before the previous cut, or at or past the end, are skipped. On
// a 7-byte answer, cuts [5, 2, 9] give pieces of 2, 3 and 2 bytes.
void VrkStandIn::transmit(const QByteArray &answer, const Behaviour &behaviour,
                          qint64 requestFirstUs, int pacingBaud)
{
    if (answer.isEmpty())
        return;
    QVector<int> cuts = behaviour.splitAt;
    std::sort(cuts.begin(), cuts.end());
    QVector<QByteArray> pieces;
    int from = 0;
    for (int cut : cuts) {
        if (cut <= from || cut >= answer.size())
            continue;
        pieces.append(answer.mid(from, cut - from));
        from = cut;
    }
    pieces.append(answer.mid(from));

    // One character is 11 bits: at 1200 baud, 11000000 / 1200 = 9166 us in integer division.
    const qint64 charUs = pacingBaud > 0 ? (11 * 1000000LL) / pacingBaud : 0;
    qint64 t = clockUs();
    // The answer may not start before the request has had 8 character times on the wire from its
    // first byte, which is 73328 us at 1200 baud.
    if (pacingBaud > 0)
        t = std::max(t, requestFirstUs + RequestLength * charUs);
    t += qint64(behaviour.delayMs) * 1000;
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            t += qint64(behaviour.gapMs) * 1000;
        const QByteArray &piece = pieces.at(i);
        // Paced: each byte goes one character time after the previous one. Unpaced: one write per
        // piece, sleeping only when a delay or gap has put t in the future.
        if (charUs > 0) {
            for (char c : piece) {
                t += charUs;
                // Stopping or a failed write ends the sending early; the frame record still gets
                // the whole answer built in handleFrame.
                if (!sleepUntilUs(t) || !m_pty.writeAll(&c, 1))
                    return;
            }
        } else {
            if (t > clockUs() && !sleepUntilUs(t))
                return;
            if (!m_pty.writeAll(piece.constData(), piece.size()))
                return;
        }
    }
}
