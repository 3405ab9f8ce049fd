// The serial control of the program: port number, line settings, open/close,
// one-byte raw input, receive threshold with its receive event, queue counts
// where setting 0 discards, byte output. Runs over a backend: QSerialPort in
// the program, an in-memory line in tests.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace Platform {

// Open failures as the callers know them.
enum CommError {
    commOk = 0,
    commNoSuchPort = 8002, // the port number does not exist
    commPortInUse = 8005,  // already open, held by another program, or not permitted
};

enum CommEvent { comEvSend = 1, comEvReceive = 2 };

class SerialBackend : public QObject
{
    Q_OBJECT
public:
    ~SerialBackend() override = default;
    // Returns commOk, commNoSuchPort or commPortInUse.
    virtual int open(int baud) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual void write(const QByteArray &bytes) = 0;
    virtual QByteArray read(qint64 max) = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual qint64 bytesToWrite() const = 0;
    virtual void clearInput() = 0;
    virtual void clearOutput() = 0;
    // Lets the bytes handed over so far leave the line, bounded by timeoutMs.
    // False on a device error or when time ran out.
    virtual bool drain(int timeoutMs) = 0;
signals:
    void readyRead();
    // The device went away or failed; the backend has closed itself.
    void failed();
};

// Which device COMn is: $RADIO_COM<n>, else ttyS0-3, ttyUSB0-7, ttyACM0-3.
QString deviceForPort(int n);

using SerialBackendFactory = std::function<std::unique_ptr<SerialBackend>(int port)>;

class CommPort : public QObject
{
    Q_OBJECT
public:
    explicit CommPort(QObject *parent = nullptr);
    ~CommPort() override;

    // Tests install a factory of in-memory lines; nullptr restores QSerialPort.
    static void setBackendFactory(SerialBackendFactory factory);

    void setCommPort(int n) { m_port = n; }
    int commPort() const { return m_port; }
    void setSettings(const QString &s) { m_settings = s; }
    QString settings() const { return m_settings; }

    // Opens the port; returns commOk or the failure. A failure leaves it closed.
    int open();
    void close();
    bool portOpen() const;

    void setInputLen(int n) { m_inputLen = n; }
    void setInputMode(int m) { m_inputMode = m; }
    void setSThreshold(int n) { m_sThreshold = n; }
    // 0: no receive events. Re-arming with bytes already waiting raises the
    // receive event for them (queued, never inside the caller).
    void setRThreshold(int n);
    int rThreshold() const { return m_rThreshold; }

    int inBufferCount() const;
    void clearInBuffer();
    int outBufferCount() const;
    void clearOutBuffer();

    void output(const QByteArray &bytes);
    // Up to InputLen bytes (one, as the program sets it).
    QByteArray input();
    bool drain(int timeoutMs);

signals:
    // The receive event; handlers read with input() while inBufferCount() > 0.
    void onComm(int event);
    // The open port failed under us (unplugged); it is closed now.
    void lost();

private:
    void maybeRaiseReceive();
    void scheduleReceive();

    int m_port = 1;
    QString m_settings = QStringLiteral("9600,n,8,1");
    int m_inputLen = 0;
    int m_inputMode = 0;
    int m_sThreshold = 0;
    int m_rThreshold = 0;
    bool m_inEvent = false;
    bool m_scheduled = false;
    std::unique_ptr<SerialBackend> m_backend;
};

} // namespace Platform
