/*
 * Maps a port number to a Linux serial device and carries raw bytes to and from it, raising a
 * receive event as they arrive. CommPort holds a backend between open() and close(), taken from
 * the installed factory or else built on QSerialPort, and its byte calls do nothing or return
 * empty while the port is closed. The backend's readyRead leads to maybeRaiseReceive(), which
 * applies the threshold, and a device error closes the backend and comes out as lost(). Everything
 * runs on the event loop, so handlers and drain() can see the port close under them.
 */
#include "platform/serial_port.h"
#include "platform/clock.h"
#include "platform/pump.h"
#include <QFileInfo>
#include <QSerialPort>
#include <QTimer>
#include <cerrno>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace Platform {

// The environment override wins for any n, even one outside the built-in ranges. Without it 7
// gives /dev/ttyUSB2, and 17 gives an empty string, which the backend's open() reports as
// commNoSuchPort.
QString deviceForPort(int n)
{
    const QByteArray env = qgetenv(QByteArray("RADIO_COM") + QByteArray::number(n));
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    if (n >= 1 && n <= 4)
        return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    if (n >= 5 && n <= 12)
        return QStringLiteral("/dev/ttyUSB%1").arg(n - 5);
    if (n >= 13 && n <= 16)
        return QStringLiteral("/dev/ttyACM%1").arg(n - 13);
    return QString();
}

namespace {

class QtSerialBackend : public SerialBackend
{
public:
    explicit QtSerialBackend(const QString &device) : m_device(device)
    {
        connect(&m_port, &QSerialPort::readyRead, this, &SerialBackend::readyRead);
        connect(&m_port, &QSerialPort::errorOccurred, this, &QtSerialBackend::onError);
    }

    int open(int baud) override
    {
        if (m_device.isEmpty() || !QFileInfo::exists(m_device))
            return commNoSuchPort;
        m_port.setPortName(m_device);
        if (!m_port.open(QIODevice::ReadWrite)) {
            const auto err = m_port.error();
            m_port.clearError();
            return err == QSerialPort::DeviceNotFoundError ? commNoSuchPort : commPortInUse;
        }
        const bool ok = m_port.setBaudRate(baud) && m_port.setDataBits(QSerialPort::Data8)
            && m_port.setParity(QSerialPort::NoParity) && m_port.setStopBits(QSerialPort::OneStop)
            && m_port.setFlowControl(QSerialPort::NoFlowControl);
        // An error signalled while the settings are applied may already have closed the port
        // through onError(), so isOpen() is tested as well as the results.
        if (!ok || !m_port.isOpen()) {
            // A port that cannot take the line settings is no use: report and stay closed.
            m_port.close();
            m_port.clearError();
            return commPortInUse;
        }
        return commOk;
    }
    void close() override
    {
        if (m_port.isOpen())
            m_port.close();
        m_port.clearError();
    }
    bool isOpen() const override { return m_port.isOpen(); }
    void write(const QByteArray &b) override
    {
        if (m_port.isOpen())
            m_port.write(b);
    }
    QByteArray read(qint64 max) override { return m_port.isOpen() ? m_port.read(max) : QByteArray(); }
    qint64 bytesAvailable() const override { return m_port.isOpen() ? m_port.bytesAvailable() : 0; }
    qint64 bytesToWrite() const override { return m_port.isOpen() ? m_port.bytesToWrite() : 0; }
    void clearInput() override
    {
        if (!m_port.isOpen())
            return;
        m_port.readAll();
        m_port.clear(QSerialPort::Input);
    }
    void clearOutput() override
    {
        if (m_port.isOpen())
            m_port.clear(QSerialPort::Output);
    }
    // Works in two stages, Qt's buffer and then the kernel's queue, both drawing on the single
    // time budget that left() works out. With 500 ms allowed and 120 used, 380 remain.
    bool drain(int timeoutMs) override
    {
        const uint32_t start = timeGetTime();
        const auto left = [&] {
            const uint32_t used = clockElapsed(start, timeGetTime());
            return used >= static_cast<uint32_t>(timeoutMs) ? 0 : timeoutMs - static_cast<int>(used);
        };
        // Qt's own buffer goes to the kernel as the event loop runs.
        while (m_port.isOpen() && m_port.bytesToWrite() > 0) {
            if (left() <= 0 || exiting())
                return false;
            // QSerialPort hands its buffer to the kernel from the event loop
            // (its write notifier wakes the pump).
            pumpEvents(left());
        }
        if (!m_port.isOpen())
            return false;
        // Then the kernel's queue onto the wire; poll so a stuck device cannot hang us.
        const int fd = static_cast<int>(m_port.handle());
        for (;;) {
            int pending = 0;
            if (ioctl(fd, TIOCOUTQ, &pending) != 0)
                break; // not a tty that can tell: fall through to tcdrain
            if (pending <= 0)
                break;
            if (left() <= 0 || exiting())
                return false;
            // Nothing signals the kernel's queue running empty: wake when the
            // pending bytes should have gone out (10 bits each).
            const qint32 baud = m_port.baudRate() > 0 ? m_port.baudRate() : 9600;
            // Ten bits a byte and 1000 ms a second give the 10000; adding baud - 1 rounds up. 12
            // bytes at 9600 take 12.5 ms, so due is 13. The 64-bit product keeps a large queue
            // from overflowing.
            const int due = static_cast<int>((static_cast<qint64>(pending) * 10000 + baud - 1) / baud);
            pumpEvents(qBound(1, due, left()));
            // Pumping can run onError(), which closes the port and leaves fd stale, so the loop
            // must not use it again.
            if (!m_port.isOpen())
                return false;
        }
        if (tcdrain(fd) != 0 && errno != EINTR && errno != ENOTTY && errno != EINVAL)
            return false;
        return true;
    }

private:
    void onError(QSerialPort::SerialPortError e)
    {
        // clearError() signals NoError in its turn; returning here keeps the handler from
        // re-entering itself. A timeout is no reason to close the port.
        if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError)
            return;
        // A vanished device makes QSerialPort report errors in a tight loop:
        // close at once so nothing spins, and let the waiting exchange time out.
        if (m_port.isOpen()) {
            // Closed before failed() goes out, so receivers already find isOpen() false.
            m_port.close();
            m_port.clearError();
            emit failed();
        } else {
            m_port.clearError();
        }
    }

    QString m_device;
    QSerialPort m_port;
};

SerialBackendFactory &factory()
{
    static SerialBackendFactory f;
    return f;
}

} // namespace

void CommPort::setBackendFactory(SerialBackendFactory f) { factory() = std::move(f); }

CommPort::CommPort(QObject *parent) : QObject(parent) {}
CommPort::~CommPort() { close(); }

// Only the first comma-separated field counts: "4800,n,8,1" gives 4800. An empty, non-numeric or
// non-positive field gives 9600.
static int baudFromSettings(const QString &s)
{
    bool ok = false;
    const int b = s.section(QLatin1Char(','), 0, 0).trimmed().toInt(&ok);
    return ok && b > 0 ? b : 9600;
}

int CommPort::open()
{
    // A backend that failed is still held but closed, so it does not stop the port being opened
    // again.
    if (m_backend && m_backend->isOpen())
        return commPortInUse;
    m_backend.reset();
    std::unique_ptr<SerialBackend> b;
    if (factory())
        b = factory()(m_port);
    else
        b = std::make_unique<QtSerialBackend>(deviceForPort(m_port));
    if (!b)
        return commNoSuchPort;
    const int rc = b->open(baudFromSettings(m_settings));
    // Any failure other than commNoSuchPort is reported as commPortInUse. The new backend dies
    // with b, leaving m_backend null.
    if (rc != commOk) {
        b->close();
        return rc == commNoSuchPort ? commNoSuchPort : commPortInUse;
    }
    m_backend = std::move(b);
    // Connected only once the open has succeeded, so a failure during it reaches the caller as a
    // return code and not also as lost().
    connect(m_backend.get(), &SerialBackend::readyRead, this, &CommPort::maybeRaiseReceive);
    connect(m_backend.get(), &SerialBackend::failed, this, [this] { emit lost(); });
    return commOk;
}

void CommPort::close()
{
    if (!m_backend)
        return;
    // Disconnected first, so a deliberate close raises neither lost() nor a receive event.
    m_backend->disconnect(this);
    m_backend->close();
    // Deleted later: close() may run inside the backend's own signal.
    m_backend.release()->deleteLater();
}

bool CommPort::portOpen() const { return m_backend && m_backend->isOpen(); }

void CommPort::setRThreshold(int n)
{
    m_rThreshold = n;
    // One waiting byte is enough to queue a check; maybeRaiseReceive() still applies the
    // threshold, so 3 bytes against a threshold of 5 raise nothing.
    if (n > 0 && inBufferCount() > 0)
        scheduleReceive();
}

int CommPort::inBufferCount() const
{
    return portOpen() ? static_cast<int>(m_backend->bytesAvailable()) : 0;
}

void CommPort::clearInBuffer()
{
    if (portOpen())
        m_backend->clearInput();
}

int CommPort::outBufferCount() const
{
    return portOpen() ? static_cast<int>(m_backend->bytesToWrite()) : 0;
}

void CommPort::clearOutBuffer()
{
    if (portOpen())
        m_backend->clearOutput();
}

void CommPort::output(const QByteArray &bytes)
{
    if (portOpen())
        m_backend->write(bytes);
}

QByteArray CommPort::input()
{
    if (!portOpen())
        return QByteArray();
    // A length of 0 or less takes everything waiting.
    return m_backend->read(m_inputLen > 0 ? m_inputLen : m_backend->bytesAvailable());
}

bool CommPort::drain(int timeoutMs) { return portOpen() && m_backend->drain(timeoutMs); }

void CommPort::scheduleReceive()
{
    // Several requests before the timer fires collapse into one check.
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the check, which may need to schedule the next one.
        m_scheduled = false;
        maybeRaiseReceive();
    });
}

// Raises one event at a time and queues another check while bytes remain. With a threshold of 1
// and 3 bytes waiting, a handler that reads one byte per event is called three times.
void CommPort::maybeRaiseReceive()
{
    if (m_rThreshold <= 0 || !portOpen() || inBufferCount() < m_rThreshold)
        return; // bytes stay buffered until re-armed
    if (m_inEvent) {
        // The handler is running (and may be pumping): raise again after it.
        scheduleReceive();
        return;
    }
    m_inEvent = true;
    emit onComm(comEvReceive);
    m_inEvent = false;
    // Tested afresh because the handler may have set the threshold to 0 or closed the port, and a
    // closed port counts 0 bytes.
    if (m_rThreshold > 0 && inBufferCount() > 0)
        scheduleReceive();
}

} // namespace Platform
