/*
 * Plays the radio's end of a serial link: bytes fed in are cut into frames, a mode or a responder
 * picks the reply, and the reply leaves as an answer signal with a delay that the receiving line
 * has to honour. The in-memory line queues answers by due time and hands them over from a pump
 * hook on the virtual clock, while the pseudo-terminal sends them from real single-shot timers.
 * Port state sits in one static map shared by the port setters and the lines, so a port must be
 * set up before a line on it can open.
 */
#include "sim_radio.h"
#include "link/commands.h"
#include "platform/clock.h"
#include "platform/pump.h"
#include <QTimer>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace Platform;

static uint8_t sum8(const QByteArray &b)
{
    unsigned s = 0;
    for (char c : b)
        s += static_cast<uint8_t>(c);
    return static_cast<uint8_t>(s & 0xFF);
}

// The checksum covers the command and length bytes too: 45h with no data gives 45 00 45. The
// length is a single byte, so data must not exceed 255 bytes.
QByteArray SimRadio::replyFrame(uint8_t cmd, const QByteArray &data)
{
    QByteArray f;
    f.append(static_cast<char>(cmd));
    f.append(static_cast<char>(data.size()));
    f.append(data);
    f.append(static_cast<char>(sum8(f)));
    return f;
}

QByteArray SimRadio::requestFrame(uint8_t cmd, const QByteArray &payload)
{
    return replyFrame(cmd, payload);
}

void SimRadio::feed(const QByteArray &bytes)
{
    raw.append(bytes);
    m_pending.append(bytes);
    while (m_pending.size() >= 2) {
        const int n = static_cast<uint8_t>(m_pending[1]);
        // A frame takes N + 3 bytes: for 55 01 01 57, N is 1 and four bytes are needed. A shorter
        // rest stays in m_pending until a later feed completes it.
        if (m_pending.size() < n + 3)
            break;
        const QByteArray frame = m_pending.left(n + 3);
        // Removed before the responder runs, so a responder that leads to another feed does not
        // meet the same frame again.
        m_pending.remove(0, n + 3);
        frames.append(frame);
        QByteArray reply;
        switch (mode) {
        case Silent:
            break;
        case Garbage:
            reply = QByteArray::fromHex("5a0013ff45027711");
            break;
        case Answer:
            reply = responder ? responder(frame) : replyFrame(0x45, QByteArray());
            break;
        }
        // Size 4 means one payload byte, so frame[2] is that byte and not the checksum. This
        // applies in every mode, so a Silent radio can still stream.
        if (streamPeriodMs > 0 && frame.size() == 4 && static_cast<uint8_t>(frame[0]) == Link::Cmd::Monitor) {
            if (frame[2] == 0)
                stopStream();
            else
                startStream();
        }
        if (!reply.isEmpty())
            emit answer(reply + trailer, replyDelayMs);
    }
}

SimRadio::~SimRadio() { stopStream(); }

void SimRadio::startStream()
{
    if (m_streaming)
        return;
    m_streaming = true;
    if (VirtualTime::enabled()) {
        m_nextAt = timeGetTime() + static_cast<uint32_t>(streamPeriodMs);
        m_hook = addVirtualPumpHook([this] { streamTick(); });
    } else {
        m_timer = new QTimer(this);
        m_timer->setTimerType(Qt::PreciseTimer);
        connect(m_timer, &QTimer::timeout, this, [this] {
            ++streamed;
            emit answer(streamFrame, 0);
        });
        m_timer->start(streamPeriodMs);
    }
}

void SimRadio::streamTick()
{
    // The signed difference keeps the comparison right when the 32-bit clock wraps: now 5 against
    // a due time of FFFFFFFBh gives 10, which is due.
    if (!m_streaming || static_cast<int32_t>(timeGetTime() - m_nextAt) < 0)
        return;
    // Counted from the due time, not from now, so a late tick does not shift the schedule. Each
    // tick sends at most one frame.
    m_nextAt += static_cast<uint32_t>(streamPeriodMs);
    ++streamed;
    emit answer(streamFrame, 0);
}

void SimRadio::stopStream()
{
    if (!m_streaming)
        return;
    m_streaming = false;
    // Only one of the two drivers was created: 0 stands for no hook, and deleting a null timer
    // does nothing.
    if (m_hook)
        removeVirtualPumpHook(m_hook);
    m_hook = 0;
    delete m_timer;
    m_timer = nullptr;
}

// ---------------------------------------------------------------- radio memory

QByteArray RadioMemory::reported(int ch) const
{
    // Works on a copy, so the stored record stays as it was written. With 162 in both bytes 4 and
    // 5, a byte 6 of 00h is reported as 18h.
    QByteArray r = channels[ch];
    if (r.size() >= 7) {
        if (static_cast<uint8_t>(r[4]) == 162)
            r[6] = static_cast<char>(r[6] | 0x08);
        if (static_cast<uint8_t>(r[5]) == 162)
            r[6] = static_cast<char>(r[6] | 0x10);
    }
    return r;
}

QByteArray RadioMemory::answer(const QByteArray &frame)
{
    if (frame.size() < 3 || static_cast<uint8_t>(frame.back()) != sum8(frame.left(frame.size() - 1)))
        return QByteArray();
    const uint8_t cmd = static_cast<uint8_t>(frame[0]);
    const int n = static_cast<uint8_t>(frame[1]);
    // Without a payload frame[2] would be the checksum, so ch becomes -1 and the range checks
    // below reject it.
    const int ch = n >= 1 ? static_cast<uint8_t>(frame[2]) : -1;
    const QByteArray ack = SimRadio::replyFrame(replyCmd, QByteArray());
    switch (cmd) {
    case Link::Cmd::WriteSettings:
        if (n != 6)
            return QByteArray();
        // The payload starts at index 2, so this skips its first two bytes, keeps the next three
        // and drops the sixth.
        settings = frame.mid(4, 3);
        return ack;
    case Link::Cmd::WriteChannel:
        if (n < 2 || ch < 0 || ch >= 25)
            return QByteArray();
        channels[ch] = frame.mid(4, n - 2);
        return ack;
    case Link::Cmd::EndWrite:
        ++endFrames;
        return QByteArray();
    case Link::Cmd::ReadSettings:
        return SimRadio::replyFrame(replyCmd, settings);
    case Link::Cmd::ReadChannel:
        if (ch < 0 || ch >= 25)
            return QByteArray();
        return SimRadio::replyFrame(replyCmd, reported(ch));
    default:
        return QByteArray();
    }
}

void RadioMemory::attach(SimRadio &radio)
{
    // The lambda holds a plain pointer to this memory, which must live as long as the radio may
    // call it.
    radio.responder = [this](const QByteArray &frame) { return answer(frame); };
}

// ---------------------------------------------------------------- memory ports

namespace {
struct PortInfo {
    MemoryPorts::State state = MemoryPorts::Absent;
    SimRadio *radio = nullptr;
    MemoryLine *open = nullptr;
    bool echo = false;
};
QMap<int, PortInfo> &ports()
{
    static QMap<int, PortInfo> p;
    return p;
}
} // namespace

void MemoryPorts::reset() { ports().clear(); }

void MemoryPorts::setPort(int n, State s, SimRadio *radio)
{
    ports()[n].state = s;
    // The echo flag and an open line are left as they are.
    ports()[n].radio = radio;
}

void MemoryPorts::setEcho(int n, bool on) { ports()[n].echo = on; }

MemoryLine *MemoryPorts::line(int n) { return ports().value(n).open; }

SerialBackendFactory MemoryPorts::factory()
{
    return [](int port) { return std::unique_ptr<SerialBackend>(new MemoryLine(port)); };
}

MemoryLine::MemoryLine(int port) : m_port(port) {}

MemoryLine::~MemoryLine() { close(); }

int MemoryLine::open(int)
{
    PortInfo &p = ports()[m_port];
    if (p.state == MemoryPorts::Absent)
        return commNoSuchPort;
    if (p.state == MemoryPorts::Busy || p.open)
        return commPortInUse;
    m_open = true;
    p.open = this;
    if (p.radio)
        m_conn = connect(p.radio, &SimRadio::answer, this, [this](const QByteArray &b, int delay) {
            m_due.append({timeGetTime() + static_cast<uint32_t>(delay), b});
        });
    m_hook = addVirtualPumpHook([this] { deliverDue(); });
    return commOk;
}

void MemoryLine::close()
{
    if (!m_open)
        return;
    m_open = false;
    disconnect(m_conn);
    removeVirtualPumpHook(m_hook);
    auto it = ports().find(m_port);
    // The entry may be gone after a reset or belong to another line by now, so it is cleared only
    // if it still points here.
    if (it != ports().end() && it->open == this)
        it->open = nullptr;
    m_in.clear();
    m_due.clear();
}

void MemoryLine::write(const QByteArray &bytes)
{
    if (!m_open)
        return;
    // A copy, because inject and feed run connected code that may change the port map. The echo
    // goes in first and so lies ahead of any reply.
    const PortInfo p = ports().value(m_port);
    if (p.echo)
        inject(bytes);
    if (p.radio)
        p.radio->feed(bytes);
}

QByteArray MemoryLine::read(qint64 max)
{
    const QByteArray out = m_in.left(static_cast<int>(max));
    m_in.remove(0, out.size());
    return out;
}

void MemoryLine::inject(const QByteArray &bytes)
{
    if (!m_open)
        return;
    m_in.append(bytes);
    emit readyRead();
}

void MemoryLine::deliverDue()
{
    const uint32_t now = timeGetTime();
    for (int i = 0; i < m_due.size();) {
        if (static_cast<int32_t>(now - m_due[i].at) >= 0) {
            const QByteArray b = m_due.takeAt(i).bytes;
            inject(b);
            // A readyRead handler may have closed the line, which empties m_due.
            if (!m_open)
                return;
        } else {
            ++i;
        }
    }
}

void MemoryLine::hangUp()
{
    if (!m_open)
        return;
    close();
    emit failed();
}

// ---------------------------------------------------------------- pty

PtyRadio::PtyRadio(SimRadio *radio) : m_radio(radio)
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return;
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        ::close(m_master);
        m_master = -1;
        return;
    }
    m_slave = QString::fromLocal8Bit(ptsname(m_master));
    // Non-blocking, so the read loop in onReadable ends once the input is used up instead of
    // hanging.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // Raw on the slave side so no byte is translated on its way.
    const int s = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
    if (s >= 0) {
        termios t{};
        tcgetattr(s, &t);
        cfmakeraw(&t);
        tcsetattr(s, TCSANOW, &t);
        ::close(s);
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &PtyRadio::onReadable);
    connect(m_radio, &SimRadio::answer, this, [this](const QByteArray &b, int delay) {
        QTimer::singleShot(delay, this, [this, b] {
            // The hang-up may come while the delay is still running.
            if (m_master >= 0)
                (void)!::write(m_master, b.constData(), static_cast<size_t>(b.size()));
        });
    });
}

PtyRadio::~PtyRadio() { hangUp(); }

void PtyRadio::onReadable()
{
    char buf[256];
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            break;
        m_radio->feed(QByteArray(buf, static_cast<int>(n)));
    }
}

void PtyRadio::hangUp()
{
    // The notifier goes first, so it never watches a closed descriptor.
    m_notifier.reset();
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
}
