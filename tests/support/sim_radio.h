// A simulated radio for the tests: takes request frames, answers as the test
// says (at once, late, never, with garbage), can hang up, and records what it got.
// Two lines reach it: an in-memory line on virtual time, and a real pseudo-terminal.
#pragma once
#include "platform/serial_port.h"
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <memory>

class SimRadio : public QObject
{
    Q_OBJECT
public:
    enum Mode { Answer, Silent, Garbage };

    // Frames received, whole (command, N, payload, checksum).
    QList<QByteArray> frames;
    QByteArray raw;
    Mode mode = Answer;
    // A reply must start after the sender's 20 ms settle to be seen.
    int replyDelayMs = 30;
    // Answers a frame; return an empty array for no answer. Default: a
    // zero-length frame whose command byte is 45h.
    std::function<QByteArray(const QByteArray &frame)> responder;

    static QByteArray replyFrame(uint8_t cmd, const QByteArray &data);
    static QByteArray requestFrame(uint8_t cmd, const QByteArray &payload);

    // Bytes from the PC.
    void feed(const QByteArray &bytes);

    // Sent right after every answer in the same burst, as radios do that end
    // a reply with a line end or repeat a frame (empty: nothing).
    QByteArray trailer;

    // The monitor stream: with a period set, a 'U' start (55 01 01 or 55 01 02)
    // makes the radio send streamFrame every streamPeriodMs until a 'U' stop
    // (55 01 00). Runs on virtual time or real time, as the clock does.
    int streamPeriodMs = 0;
    QByteArray streamFrame = replyFrame(0x45, QByteArray::fromHex("015001020" "00a2a"));
    bool streaming() const { return m_streaming; }
    int streamed = 0;
    ~SimRadio() override;

signals:
    // An answer ready to go back on the line after delayMs.
    void answer(const QByteArray &bytes, int delayMs);

private:
    void startStream();
    void stopStream();
    void streamTick();
    QByteArray m_pending;
    bool m_streaming = false;
    uint32_t m_nextAt = 0;
    int m_hook = 0;
    QTimer *m_timer = nullptr;
};

// The memory of a radio as the write and the read meet it: the settings record
// (A, B, C) and 25 channel records. It takes 'X' and 'W' into memory and
// acknowledges them, notes 'E' without an answer, and answers 'S' and 'R'
// with what it holds. A channel written with the custom DCS code (162) is
// reported with that side's invert bit, which is how the program's decoder
// recognises the custom DCS entry. Frames with a bad checksum are ignored.
class RadioMemory
{
public:
    QByteArray settings = QByteArray::fromHex("130016");
    QByteArray channels[25];
    int endFrames = 0;
    uint8_t replyCmd = 0x45;

    // The radio's answer to one whole request frame; empty for none.
    QByteArray answer(const QByteArray &frame);
    // The record as an 'R' reply carries it.
    QByteArray reported(int ch) const;
    // Makes the radio answer from this memory.
    void attach(SimRadio &radio);
};

// In-memory ports for virtual-time tests. Install with CommPort::setBackendFactory(MemoryPorts::factory()).
class MemoryLine;
class MemoryPorts
{
public:
    enum State { Absent, Present, Busy };
    static void reset();
    static void setPort(int n, State s, SimRadio *radio = nullptr);
    static Platform::SerialBackendFactory factory();
    static MemoryLine *line(int n); // the open line of port n, or nullptr
    // Every byte the PC sent comes straight back too (an echoing cable).
    static void setEcho(int n, bool on);
};

class MemoryLine : public Platform::SerialBackend
{
    Q_OBJECT
public:
    MemoryLine(int port);
    ~MemoryLine() override;
    int open(int baud) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    void write(const QByteArray &bytes) override;
    QByteArray read(qint64 max) override;
    qint64 bytesAvailable() const override { return m_in.size(); }
    qint64 bytesToWrite() const override { return 0; }
    void clearInput() override { m_in.clear(); }
    void clearOutput() override {}
    bool drain(int) override { return m_open && !stuck; }
    // The output never drains (a device that hangs).
    bool stuck = false;

    // Bytes arriving from the radio side now.
    void inject(const QByteArray &bytes);
    // The other end went away.
    void hangUp();

private:
    void deliverDue();
    int m_port;
    bool m_open = false;
    QByteArray m_in;
    struct Due { uint32_t at; QByteArray bytes; };
    QList<Due> m_due;
    int m_hook = 0;
    QMetaObject::Connection m_conn;
};

// A simulated radio on the master side of a real pseudo-terminal.
class PtyRadio : public QObject
{
    Q_OBJECT
public:
    explicit PtyRadio(SimRadio *radio);
    ~PtyRadio() override;
    bool ok() const { return m_master >= 0; }
    QString slavePath() const { return m_slave; }
    // Closes the master side: the port's device goes away under it.
    void hangUp();

private:
    void onReadable();
    SimRadio *m_radio;
    int m_master = -1;
    QString m_slave;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
