#include "burner/boot_loader.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/pump.h"
#include <cstring>

using namespace Module1;
using namespace Platform;

namespace Boot {

uint8_t BootBuf[161];
uint8_t BlockBuf[129];
int32_t ImgLen;
int32_t ImgPos;

// A block frame needs about 140 ms on the line; a stuck adapter must not hang
// the burner, whose try then simply runs out.
static const int kOutputQueueBoundMs = 2000;

void reset()
{
    std::memset(BootBuf, 0, sizeof BootBuf);
    std::memset(BlockBuf, 0, sizeof BlockBuf);
    ImgLen = 0;
    ImgPos = 0;
}

bool pack_boot_cmd(int cmd, int n, int32_t addr)
{
    if (cmd < 0 || cmd > 255 || n < 1 || n > kBlockSize || addr < 0 || addr > kMaxAddress)
        return false;
    const int hi = addr / 256;
    const int lo = addr - 256 * hi;
    BootBuf[0] = static_cast<uint8_t>(cmd);
    BootBuf[1] = static_cast<uint8_t>(n + 2);
    BootBuf[2] = static_cast<uint8_t>(lo);
    BootBuf[3] = static_cast<uint8_t>(hi);
    for (int i = 0; i < n; ++i)
        BootBuf[i + 4] = BlockBuf[i];
    const int last = BootBuf[1] + 1;
    unsigned sum = 0;
    for (int i = 0; i <= last; ++i)
        sum += BootBuf[i];
    BootBuf[last + 1] = static_cast<uint8_t>(sum % 256);
    SendLen = static_cast<int16_t>(BootBuf[1] + 3);
    return true;
}

// How many of the next n bytes from ImgPos on lie in the image: the image may
// be shorter than ImgLen claims, and nothing is ever taken past it.
static int blockSpan(int n, const QByteArray &img)
{
    if (ImgPos >= ImgLen || ImgPos < 0)
        return 0;
    n = qBound(0, n, kBlockSize);
    const int32_t end = qMin<int32_t>(ImgLen, static_cast<int32_t>(img.size()));
    return qBound(0, end - ImgPos, n);
}

int16_t get_file_data(int n, const QByteArray &img)
{
    const int copied = blockSpan(n, img);
    for (int i = 0; i < copied; ++i)
        BlockBuf[i] = static_cast<uint8_t>(img[ImgPos + i]);
    // Past the image's end a block is erased flash, never what an earlier
    // image left in the buffer.
    if (copied > 0)
        for (int i = copied; i < qBound(0, n, kBlockSize); ++i)
            BlockBuf[i] = 0xFF;
    ImgPos += copied;
    return static_cast<int16_t>(copied);
}

int16_t put_rx_data(int n, QByteArray &img)
{
    const int copied = blockSpan(n, img);
    for (int i = 0; i < copied; ++i)
        img[ImgPos + i] = static_cast<char>(static_cast<uint8_t>(RxData[i]));
    ImgPos += copied;
    return static_cast<int16_t>(copied);
}

BootLink::BootLink(QObject *parent) : QObject(parent)
{
    connect(&Timer1, &VbTimer::tick, this, &BootLink::Timer1_Timer);
}

bool BootLink::send_uart_data()
{
    CommPort &port = Link::link().MSComm1;
    if (!port.portOpen()) {
        msgBox(MsgText[15], vbExclamation, MsgText[1]);
        return false;
    }
    // Receive events stay on and nothing is discarded: the boot loader may
    // start its answer while the frame is still going out.
    port.setRThreshold(1);
    port.clearOutBuffer();
    const int len = qBound(0, static_cast<int>(SendLen), static_cast<int>(sizeof BootBuf));
    for (int i = 0; i < len; ++i)
        port.output(QByteArray(1, static_cast<char>(BootBuf[i])));
    port.drain(kOutputQueueBoundMs);
    return true;
}

void BootLink::start_timeout(int ms)
{
    Timer1.setEnabled(false);
    TimeOut = 0;
    RxReady = 0;
    Timer1.setInterval(ms);
    Timer1.setEnabled(true);
}

void BootLink::Timer1_Timer()
{
    TimeOut = 1;
    Timer1.setEnabled(false);
}

int16_t BootLink::wait_ack()
{
    for (;;) {
        if (RxReady != 0)
            return 1;
        if (m_aborted || exiting())
            return 0;
        pumpEvents();
        // A modal box or dialog can hold the pump past the try's time: an
        // answer that came meanwhile still counts.
        if (RxReady != 0)
            return 1;
        if (TimeOut == 1)
            return 0;
    }
}

void BootLink::stop_timeout()
{
    Timer1.setEnabled(false);
    TimeOut = 0;
    RxReady = 0;
}

bool BootLink::exchange(int cmd, int n, int32_t addr, int waitMs)
{
    if (!pack_boot_cmd(cmd, n, addr))
        return false;
    start_timeout(waitMs);
    send_uart_data();
    return wait_ack() != 0;
}

bool BootLink::linkUp()
{
    if (!pack_boot_cmd(CmdLink, 1, 0))
        return false;
    for (int i = 0; i < kLinkTries; ++i) {
        pumpEvents(0); // what is pending, without waiting: the tries keep their 100 ms
        if (m_aborted || exiting())
            return false;
        start_timeout(kLinkWaitMs);
        if (!send_uart_data()) {
            // One box, not a thousand: the port will not open by itself.
            Timer1.setEnabled(false);
            return false;
        }
        if (wait_ack()) {
            settleAfterLink();
            return !m_aborted && !exiting();
        }
    }
    return false;
}

void BootLink::settleAfterLink()
{
    // A loader that answers its link tries late still has answers to earlier
    // tries on the way; taken for the next command's answer they would put
    // every later answer one frame off. So wait until the line has been quiet
    // for longer than a late answer takes, and drop what came meanwhile.
    stop_timeout();
    CommPort &port = Link::link().MSComm1;
    port.setRThreshold(0); // arrivals stay queued where they can be counted
    const uint32_t start = timeGetTime();
    int seen = port.inBufferCount();
    start_timeout(kLinkQuietMs);
    while (!m_aborted && !exiting() && TimeOut == 0
           && clockElapsed(start, timeGetTime()) < static_cast<uint32_t>(kLinkSettleMaxMs)) {
        pumpEvents();
        const int now = port.inBufferCount();
        if (now != seen) {
            seen = now;
            start_timeout(kLinkQuietMs);
        }
    }
    stop_timeout();
    Link::link().discardInput();
}

} // namespace Boot
