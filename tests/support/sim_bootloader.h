// A simulated radio boot loader for the burner's tests: answers the link,
// erase, write-block, end-of-write, read-start, read-block and end-of-read
// frames from a 32 KiB program memory, and can stay silent, answer late (per
// command, so also every link try), answer a frame with a bad checksum or a
// read block cut short, and turn deaf while it writes flash, as a test says.
// Frames with a bad checksum are recorded and not answered.
#pragma once
#include "sim_radio.h"
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <functional>

class SimBootLoader
{
public:
    struct Got {
        uint32_t at; // virtual clock when the whole frame had arrived
        QByteArray frame;
    };

    QByteArray flash = QByteArray(32768, '\xFF');
    uint8_t replyCmd = 0x3D;
    int defaultDelayMs = 20;
    QMap<int, int> delayMs;   // per command
    QSet<int> silent;         // commands never answered
    int silentLinkTries = 0;  // link frames ignored before the first answer
    int silentBlock = -1;     // this write/read block (0-based) goes unanswered
    QSet<int> corrupt;        // answers to these commands carry a wrong checksum
    // The whole reply frame sent for this read block (0-based) instead of its
    // 128 bytes: an empty frame, a refusal, a block cut short.
    QMap<int, QByteArray> readBlockReply;
    // While it erases or writes flash (until that answer has gone out) the
    // loader hears nothing: a frame arriving meanwhile is lost.
    bool deafWhileWriting = false;
    int unheard = 0; // frames lost that way

    QList<Got> got;
    int endOfWriteCount = -1; // address field of the last 3Ah frame
    int endOfReadCount = -1;
    std::function<void(const QByteArray &frame)> onFrame; // runs before answering

    void attach(SimRadio &radio);
    QByteArray answer(const QByteArray &frame);

    // The frames received with command `cmd`, in order.
    QList<QByteArray> framesOf(int cmd) const;
    QList<uint32_t> timesOf(int cmd) const;

    // A boot frame as the burner must send it: cmd, n + 2, address low and
    // high, the data bytes, checksum.
    static QByteArray bootFrame(int cmd, int addr, const QByteArray &data);
    static int address(const QByteArray &frame);

private:
    uint32_t m_busyUntil = 0;
    bool m_busy = false;
    int m_linkSeen = 0;
    int m_blocksSeen = 0;
};
