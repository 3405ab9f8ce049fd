#include "link/radio_link.h"
#include "link/commands.h"
#include "link/module1.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/pump.h"
#include "platform/tool_window.h"

using namespace Module1;
using namespace Platform;

namespace Link {

// An unplugged adapter must not hang the sender: the output queue gets this long.
static const int kOutputQueueBoundMs = 1000;
static const uint32_t kSettleMs = 20;

RadioLink &RadioLink::instance()
{
    static RadioLink *inst = new RadioLink();
    return *inst;
}

RadioLink::RadioLink()
{
    connect(&Timer3, &VbTimer::tick, this, &RadioLink::Timer3_Timer);
    connect(&Timer1, &VbTimer::tick, this, &RadioLink::Timer1_Timer);
    connect(&MSComm1, &CommPort::onComm, this, &RadioLink::onComm);
    connect(&MSComm1, &CommPort::lost, this, &RadioLink::portClosed);
    connect(&m_settle, &VbTimer::tick, this, &RadioLink::endSettle);
    // A window closed while its exchange waits sends nothing more for it.
    ToolWindow::setEndExchangeHook([this] { abandonExchange(); });
}

void RadioLink::resetForTest()
{
    MSComm1.close();
    MSComm1.setRThreshold(0);
    Timer1.setEnabled(false);
    Timer1.setInterval(0);
    Timer3.setEnabled(false);
    Timer3.setInterval(0);
    m_opActive = false;
    m_waitDepth = 0;
    m_abandoned = false;
    m_replyWaitDepth = 0;
    m_sending = false;
    m_quietClosedPort = 0;
    m_streamEvent = false;
    m_aside.clear();
    m_settle.setEnabled(false);
    m_settling = false;
    m_keepReplyFlag = false;
    m_answeredInSend = false;
    m_ui = nullptr;
    m_monitor = nullptr;
}

bool RadioLink::tryBeginOperation()
{
    if (busy())
        return false;
    m_opActive = true;
    m_abandoned = false;
    return true;
}

void RadioLink::endOperation()
{
    m_opActive = false;
    m_abandoned = false;
}

void RadioLink::shutdown()
{
    setExiting(true);
    Timer1.setEnabled(false);
    Timer3.setEnabled(false);
}

void RadioLink::send_uart()
{
    m_sendFoundClosed = false;
    if (!MSComm1.portOpen()) {
        m_sendFoundClosed = true;
        // Inside an exchange's tries the exchange reports the failure itself.
        if (m_quietClosedPort == 0)
            msgBox(MsgText[15], vbExclamation, MsgText[1]);
        return;
    }
    ++m_waitDepth; // the waits below pump events: no other exchange may start meanwhile
    m_sending = true;
    MSComm1.setRThreshold(0);
    MSComm1.clearOutBuffer();
    for (int i = 0; i < SendLen && i < 33; ++i)
        MSComm1.output(QByteArray(1, static_cast<char>(SendBuf[i])));
    // The bytes must have left the line before the settle starts, or a cable
    // that echoes them would feed our own request to the receiver.
    const bool drained = MSComm1.drain(kOutputQueueBoundMs);
    if (!drained && MSComm1.portOpen()) {
        // Stuck device: give up on it; the try then times out like a silent radio.
        MSComm1.close();
        m_sendFoundClosed = true; // no answer can come: the exchange fails at once
        emit portClosed();
    }
    SendTime = timeGetTime();
    const uint32_t start = static_cast<uint32_t>(SendTime);
    m_settling = true;
    m_settle.setInterval(static_cast<int>(kSettleMs));
    m_settle.setEnabled(true);
    while (m_settling && !exiting()) {
        const uint32_t used = clockElapsed(start, timeGetTime());
        if (used >= kSettleMs) {
            endSettle(); // the clock is past the settle before its timer came
            break;
        }
        pumpEvents(static_cast<int>(kSettleMs - used)); // wakes at the end of the settle
    }
    if (m_settling)
        endSettle(); // exiting
    m_sending = false;
    --m_waitDepth;
    // A frame sent aside while this one went out follows it now.
    while (!m_aside.isEmpty())
        sendAside(m_aside.takeFirst());
}

void RadioLink::endSettle()
{
    if (!m_settling)
        return;
    m_settle.setEnabled(false);
    m_settling = false;
    // What came during the send is not this request's answer; from here on
    // the receiver takes the answer, even under a box opened meanwhile.
    MSComm1.clearInBuffer();
    if (!m_keepReplyFlag) {
        RxReady = 0;
        m_answeredInSend = false;
    }
    MSComm1.setRThreshold(1);
}

void RadioLink::clearReplyForTry()
{
    if (!m_answeredInSend)
        RxReady = 0;
    m_answeredInSend = false;
}

void RadioLink::sendAside(const std::function<bool()> &build)
{
    if (m_sending) {
        m_aside.append(build); // the line is busy with another frame
        return;
    }
    uint8_t saved[sizeof SendBuf];
    std::copy(std::begin(SendBuf), std::end(SendBuf), saved);
    const int16_t savedLen = SendLen;
    if (build()) {
        m_keepReplyFlag = true;
        send_uart();
        m_keepReplyFlag = false;
    }
    std::copy(std::begin(saved), std::end(saved), SendBuf);
    SendLen = savedLen;
}

bool RadioLink::sendTry()
{
    m_answeredInSend = false;
    ++m_quietClosedPort;
    send_uart();
    --m_quietClosedPort;
    return !m_sendFoundClosed;
}

bool RadioLink::sendTryIfBusy()
{
    m_answeredInSend = false;
    ++m_quietClosedPort;
    m_sendFoundClosed = false;
    send_if_busy();
    --m_quietClosedPort;
    return !m_sendFoundClosed;
}

void RadioLink::giveUpNow(bool report)
{
    RetryCnt = 2;
    m_noGiveUpBox = !report;
    Timer3_Timer();
    m_noGiveUpBox = false;
}

void RadioLink::send_if_busy()
{
    if (OpDone != 0)
        return;
    if (m_ui && m_ui->bothButtonsDisabled())
        send_uart();
}

void RadioLink::discardInput()
{
    MSComm1.clearInBuffer();
    MSComm1.setRThreshold(1);
    RxState = 0;
}

void RadioLink::onComm(int event)
{
    if (event != comEvReceive)
        return;
    // Frames of the monitor stream answer no request: they leave the watchdog
    // of a waiting exchange alone, or a stream would keep every wait alive.
    m_streamEvent = RxLineMode != 1 && MonitOn == 1;
    if (!m_streamEvent)
        Timer3.setEnabled(false);
    const int16_t lineMode = RxLineMode;
    if (lineMode == 1) {
        do {
            const QByteArray b = MSComm1.input();
            if (b.isEmpty())
                break;
            rx_line_byte(static_cast<uint8_t>(b[0]));
        } while (MSComm1.inBufferCount() > 0);
        // A line without its carriage return must still time out.
        if (RxReady == 0)
            Timer3.setEnabled(true);
    } else {
        do {
            const QByteArray b = MSComm1.input();
            if (b.isEmpty())
                break;
            rx_frame_byte(static_cast<uint8_t>(b[0]));
            if (MonitOn == 1 && RxReady == 1) {
                RxReady = 0;
                if (m_monitor)
                    m_monitor();
                else if (m_ui)
                    m_ui->displayMonit();
            }
        } while (MSComm1.inBufferCount() > 0);
        // After the settle of a request of our own, under a box opened meanwhile.
        if (m_sending && !m_settling && !m_keepReplyFlag && RxReady != 0 && MonitOn != 1)
            m_answeredInSend = true;
        // A frame that broke off ends its try one interval after its last byte.
        if (RxState != 0 && !m_streamEvent)
            Timer3.setEnabled(true);
    }
    m_streamEvent = false;
}

void RadioLink::restartWatchdog()
{
    if (!m_streamEvent)
        Timer3.setEnabled(true);
}

void RadioLink::rx_frame_byte(uint8_t b)
{
    // A complete reply stays what the waiting exchange takes: bytes after it
    // (a line end, a second frame) are dropped until the next try clears RxReady.
    if (RxReady != 0 && MonitOn != 1 && RxState == 0) {
        restartWatchdog();
        return;
    }
    switch (RxState) {
    case 0:
        RxCmd = b;
        RxLen = 0;
        RxIdx = 0;
        if (b >= Reply::FirstCommand && b <= Reply::LastCommand) {
            RxSum = b;
            RxState = 1;
        } else {
            RxState = 0;
            restartWatchdog();
        }
        break;
    case 1:
        RxLen = b;
        if (b == 0) {
            RxState = 3;
        } else if (b <= Reply::MaxLength) {
            RxIdx = 0;
            RxSum += b;
            RxState = 2;
        } else {
            RxState = 0;
            restartWatchdog();
        }
        break;
    case 2:
        if (RxIdx >= 0 && RxIdx < 131)
            RxData[RxIdx] = b;
        RxSum += b;
        ++RxIdx;
        if (RxIdx >= RxLen)
            RxState = 3;
        break;
    default: {
        const double sum = RxSum - 256.0 * static_cast<double>(static_cast<long long>(RxSum / 256.0));
        RxSum = sum;
        if (static_cast<double>(b) == sum)
            RxReady = 1;
        RxState = 0;
        restartWatchdog();
        break;
    }
    }
}

void RadioLink::rx_line_byte(uint8_t b)
{
    RxLineBuf[RxLinePos & 0xFF] = b;
    ++RxLinePos;
    if (RxLinePos > 255)
        RxLinePos = 0;
    if (b == 13)
        RxReady = 1;
}

void RadioLink::Timer3_Timer()
{
    // The try was answered and its wait has not yet taken the answer (a box or
    // dialog opened under the wait holds the pump): this tick is no time-out.
    if ((m_replyWaitDepth > 0 || (m_sending && m_answeredInSend)) && RxReady != 0)
        return;
    TimeOut = 1;
    if (RxState != 0)
        RxState = 0; // the partial frame is dropped
    GiveUp = 0;
    ++RetryCnt;
    if (RetryCnt > 2) {
        // Off first: under the modal box below it would tick again and stack boxes.
        Timer3.setEnabled(false);
        GiveUp = 1;
        ProgVal = 0;
        Timer1.setEnabled(true);
        if (m_ui) {
            m_ui->setTimer2(true);
            m_ui->hideProgress();
            if (OpDone == 0 && m_ui->bothButtonsDisabled() && !m_noGiveUpBox) {
                m_ui->setStBar(7);
                msgBox(MsgText[21], vbOKOnly, MsgText[1]);
                m_ui->enableButtons();
                m_ui->setStBar(3);
            }
        }
        Timer3.setEnabled(false);
    }
}

void RadioLink::Timer1_Timer()
{
    if (m_ui)
        m_ui->setStBar(MSComm1.portOpen() ? 11 : 2);
    Timer1.setEnabled(false);
    if (m_ui)
        m_ui->progressBarZero();
}

bool RadioLink::answeredAfterPump()
{
    // An answer handled in the pump counts, unless the watchdog gave the
    // exchange up before it came (its give-up has already been acted on).
    return RxReady != 0 && !(TimeOut == 1 && GiveUp == 1);
}

bool RadioLink::waitReply()
{
    ++m_waitDepth;
    ReplyWaitScope rw;
    bool got = false;
    for (;;) {
        if (RxReady != 0) {
            got = true;
            break;
        }
        if (exiting())
            break;
        if (m_abandoned)
            break;
        pumpEvents();
        if (answeredAfterPump()) {
            got = true;
            break;
        }
        if (TimeOut == 1)
            break;
    }
    --m_waitDepth;
    return got;
}

RadioLink::TryResult RadioLink::oneTry(int intervalMs)
{
    if (!sendTry()) {
        // The port is gone: no try can be answered; the caller reports it.
        giveUpNow(true);
        return TryResult::PortGone;
    }
    clearReplyForTry();
    TimeOut = 0;
    Timer3.setEnabled(true);
    Timer3.setInterval(intervalMs);
    return waitReply() ? TryResult::Answered : TryResult::TimedOut;
}

int16_t RadioLink::Pc_Send_dt()
{
    if (m_waitDepth > 0)
        return 0; // another exchange is waiting: its flags must not be disturbed
    for (;;) {
        if (m_abandoned)
            return 0;
        const TryResult r = oneTry(1000);
        if (r == TryResult::Answered) {
            OpDone = 1;
            Timer1.setEnabled(true);
            Timer1.setInterval(1000);
            return 1;
        }
        if (r == TryResult::PortGone || GiveUp == 1 || exiting())
            return 0;
    }
}

bool RadioLink::toolSendAndWait(const std::function<bool()> &build, int retryPreset,
                                int intervalMs)
{
    if (m_waitDepth > 0)
        return false;
    OpDone = 0;
    MonitOn = 0;
    RetryCnt = static_cast<int16_t>(retryPreset);
    for (;;) {
        if (m_abandoned)
            return false;
        if (!build())
            return false;
        const TryResult r = oneTry(intervalMs);
        if (r == TryResult::Answered)
            return true;
        if (r == TryResult::PortGone || GiveUp == 1 || exiting())
            return false;
    }
}

} // namespace Link
