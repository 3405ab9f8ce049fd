// The radio's boot loader on the main window's port: its request frames, the
// image blocks they carry, and one exchange (send, then wait for any reply
// frame the shared receiver accepts) with the burner's own time-out timer.
// The main window's reply watchdog takes no part here: its ticks set the
// shared TimeOut, so the burner waits on a flag of its own.
#pragma once
#include "burner/boot_commands.h"
#include "platform/vbtimer.h"
#include <QByteArray>
#include <QObject>
#include <cstdint>

namespace Boot {

constexpr int kBlockSize = 128;
constexpr int kMaxImage = 32768;
constexpr int kMaxAddress = 32767;

constexpr int kLinkWaitMs = 100;
constexpr int kLinkTries = 1000;
constexpr int kEraseWaitMs = 2000;
constexpr int kReadStartWaitMs = 2000;
constexpr int kBlockWaitMs = 500;
constexpr int kEndWaitMs = 500;
// After the link has answered, the line must stay quiet this long before the
// first command: late answers to the link tries come one try (100 ms) apart,
// so the last of them falls well within it. A chattering line holds the
// burner up no longer than the bound.
constexpr int kLinkQuietMs = 250;
constexpr int kLinkSettleMaxMs = 3000;

// Module-wide for the whole run: a control frame carries BlockBuf[0], the
// first byte of the most recent block taken from an image.
extern uint8_t BootBuf[161];
extern uint8_t BlockBuf[129];
extern int32_t ImgLen;
extern int32_t ImgPos;

// cmd, n + 2, address low, address high, BlockBuf[0..n-1], checksum;
// SendLen = n + 5. Refuses (nothing built, SendLen unchanged) n outside
// 1..128, an address outside 0..32767 or a command outside 0..255.
bool pack_boot_cmd(int cmd, int n, int32_t addr);

// Next image block of n bytes into BlockBuf, a short last block padded with
// FFh; the number of image bytes copied, 0 at the end of the image.
int16_t get_file_data(int n, const QByteArray &img);
// The first data bytes of the last reply into the image at ImgPos; the number
// of bytes copied, 0 at the end of the image.
int16_t put_rx_data(int n, QByteArray &img);

// Back to the start of the run (tests).
void reset();

// One exchange at a time with the boot loader. Owned by the burner window.
class BootLink : public QObject
{
    Q_OBJECT
public:
    explicit BootLink(QObject *parent = nullptr);

    Platform::VbTimer Timer1; // the try's time-out
    int16_t TimeOut = 0;      // the burner's own: set only by Timer1

    // Sends BootBuf[0..SendLen-1]. With the port closed shows MsgText(15)
    // and returns false.
    bool send_uart_data();
    void start_timeout(int ms);
    // 1 on a reply, 0 when the try's time ran out (a reply and the tick in
    // the same pump count as a reply).
    int16_t wait_ack();
    void stop_timeout();
    void Timer1_Timer();

    // pack_boot_cmd, start_timeout(waitMs), send_uart_data, wait_ack.
    bool exchange(int cmd, int n, int32_t addr, int waitMs);
    // The link frame up to 1000 times, 100 ms each, events pumped before each
    // try; stops at once when the port is closed. Once answered, waits for the
    // line to fall quiet and drops what came, so the next command's answer is
    // its own.
    bool linkUp();

    // Ends the waits of the running operation (its window has closed).
    void abort() { m_aborted = true; }
    bool aborted() const { return m_aborted; }
    void clearAbort() { m_aborted = false; }

private:
    void settleAfterLink();
    bool m_aborted = false;
};

} // namespace Boot
