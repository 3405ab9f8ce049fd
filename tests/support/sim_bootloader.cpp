/*
 * Plays a radio boot loader behind a SimRadio. attach() installs a responder that hands each frame
 * to answer(), which records it, checks it, applies it to flash and builds the reply. The
 * responder then sets the reply delay and, after an answered erase or write, starts the busy
 * period that the next answer() tests. The responder holds pointers to this object and the radio,
 * so both must outlive its use.
 */
#include "sim_bootloader.h"
#include "burner/boot_commands.h"
#include "platform/clock.h"

static uint8_t sum8(const QByteArray &b)
{
    unsigned s = 0;
    for (char c : b)
        s += static_cast<uint8_t>(c);
    return static_cast<uint8_t>(s & 0xFF);
}

QByteArray SimBootLoader::bootFrame(int cmd, int addr, const QByteArray &data)
{
    QByteArray f;
    f.append(static_cast<char>(cmd));
    // The length counts the two address bytes too: 128 data bytes give 130.
    f.append(static_cast<char>(data.size() + 2));
    f.append(static_cast<char>(addr & 0xFF));
    f.append(static_cast<char>((addr >> 8) & 0xFF));
    f.append(data);
    f.append(static_cast<char>(sum8(f)));
    return f;
}

int SimBootLoader::address(const QByteArray &frame)
{
    if (frame.size() < 4)
        return -1;
    return static_cast<uint8_t>(frame[2]) + 256 * static_cast<uint8_t>(frame[3]);
}

void SimBootLoader::attach(SimRadio &radio)
{
    SimRadio *r = &radio;
    radio.responder = [this, r](const QByteArray &frame) {
        const QByteArray a = answer(frame);
        const int cmd = frame.isEmpty() ? -1 : static_cast<uint8_t>(frame[0]);
        r->replyDelayMs = delayMs.value(cmd, defaultDelayMs);
        // An erase or write left unanswered starts no busy period.
        if (!a.isEmpty() && (cmd == Boot::CmdErase || cmd == Boot::CmdWriteBlock)) {
            m_busy = true;
            m_busyUntil = Platform::timeGetTime() + static_cast<uint32_t>(r->replyDelayMs);
        }
        return a;
    };
}

QList<QByteArray> SimBootLoader::framesOf(int cmd) const
{
    QList<QByteArray> out;
    for (const Got &g : got)
        if (!g.frame.isEmpty() && static_cast<uint8_t>(g.frame[0]) == cmd)
            out.append(g.frame);
    return out;
}

QList<uint32_t> SimBootLoader::timesOf(int cmd) const
{
    QList<uint32_t> out;
    for (const Got &g : got)
        if (!g.frame.isEmpty() && static_cast<uint8_t>(g.frame[0]) == cmd)
            out.append(g.at);
    return out;
}

QByteArray SimBootLoader::answer(const QByteArray &frame)
{
    got.append({Platform::timeGetTime(), frame});
    if (onFrame)
        onFrame(frame);
    // The signed difference survives the 32-bit clock wrapping: now 5 and until 0xFFFFFFFB give
    // 10, so the period is over.
    if (m_busy && static_cast<int32_t>(Platform::timeGetTime() - m_busyUntil) >= 0)
        m_busy = false;
    if (deafWhileWriting && m_busy) {
        ++unheard;
        return QByteArray();
    }
    if (frame.size() < 5 || static_cast<uint8_t>(frame.back()) != sum8(frame.left(frame.size() - 1)))
        return QByteArray();
    const int cmd = static_cast<uint8_t>(frame[0]);
    const int addr = address(frame);
    const QByteArray data = frame.mid(4, frame.size() - 5);
    QByteArray replyData;
    bool blockFrame = false;
    switch (cmd) {
    case Boot::CmdLink:
        if (m_linkSeen++ < silentLinkTries)
            return QByteArray();
        break;
    case Boot::CmdErase: {
        const int first = addr & 0xFF, last = (addr >> 8) & 0xFF;
        // The address field carries a page range: 0x0302 erases pages 2 and 3, bytes 0x200 to
        // 0x3FF.
        for (int p = first; p <= last && p < 128; ++p)
            flash.replace(p * 256, 256, QByteArray(256, '\xFF'));
        break;
    }
    case Boot::CmdWriteBlock:
        blockFrame = true;
        // Writes and reads share this counter, which is never reset. The silent block must be
        // counted too, or every later block would match again.
        if (m_blocksSeen == silentBlock) {
            ++m_blocksSeen;
            return QByteArray();
        }
        for (int i = 0; i < data.size() && addr + i < flash.size(); ++i)
            flash[addr + i] = data[i];
        break;
    case Boot::CmdWriteEnd:
        endOfWriteCount = addr;
        break;
    case Boot::CmdReadStart:
        break;
    case Boot::CmdReadBlock:
        blockFrame = true;
        if (m_blocksSeen == silentBlock) {
            ++m_blocksSeen;
            return QByteArray();
        }
        if (readBlockReply.contains(m_blocksSeen)) {
            const QByteArray reply = readBlockReply.value(m_blocksSeen);
            ++m_blocksSeen;
            return reply;
        }
        replyData = flash.mid(addr, 128);
        // Pads a read past the end of flash: address 32700 yields 68 bytes and 60 zeros.
        replyData.append(QByteArray(128 - replyData.size(), '\0'));
        break;
    case Boot::CmdReadEnd:
        endOfReadCount = addr;
        break;
    default:
        return QByteArray();
    }
    if (blockFrame)
        ++m_blocksSeen;
    // Tested after the switch, so a silenced command has still changed flash and the counters.
    if (silent.contains(cmd))
        return QByteArray();
    QByteArray reply = SimRadio::replyFrame(replyCmd, replyData);
    if (corrupt.contains(cmd))
        reply[reply.size() - 1] = static_cast<char>(reply.back() + 1);
    return reply;
}
