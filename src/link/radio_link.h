// The radio link: the one serial port, the sender, the reply receiver, the
// reply watchdog and the send-and-wait routines. Lives apart from every
// window so that any window can talk to the radio without another being built.
#pragma once
#include "platform/serial_port.h"
#include "platform/vbtimer.h"
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace Link {

// What the link, the tool windows and the burner need of the main window and
// the progress window. The main window installs itself; without it (tests of
// the link alone, or of one window) nothing shows.
class LinkUi
{
public:
    virtual ~LinkUi() = default;
    virtual void setStBar(int msgIdx) = 0;          // status text MsgText(idx)
    virtual bool bothButtonsDisabled() const = 0;    // Command1 and Command2
    virtual void enableButtons() = 0;
    virtual void hideProgress() = 0;                 // Form5: bar to 0, hidden
    virtual void progressBarZero() = 0;
    virtual void setTimer2(bool on) = 0;
    virtual void displayMonit() {}                    // test-mode stream
    // For the tool windows and the burner:
    virtual void setStatusText(const QString &) {}     // status bar panel 1
    virtual bool englishChosen() const { return false; } // language menu: English
    virtual QWidget *toolParent() { return nullptr; }  // owner of the tool windows
};

class RadioLink : public QObject
{
    Q_OBJECT
public:
    static RadioLink &instance();

    Platform::CommPort MSComm1;
    Platform::VbTimer Timer1; // one-shot status refresh
    Platform::VbTimer Timer3; // reply watchdog

    void setUi(LinkUi *ui) { m_ui = ui; }
    LinkUi *ui() const { return m_ui; }
    void setMonitorHandler(std::function<void()> h) { m_monitor = std::move(h); }

    // Sends SendBuf[0..SendLen-1]; with the port closed shows MsgText(15).
    void send_uart();
    // send_uart only while a main-window write or read runs.
    void send_if_busy();

    // The sends of an exchange's tries: a closed port shows no box here (the
    // exchange fails at once and reports that itself); false when closed.
    bool sendTry();
    bool sendTryIfBusy();
    // A try starts once its request is out: RxReady cleared, unless the answer
    // has already come while a box or dialog held the send's settle open.
    void clearReplyForTry();
    // The watchdog's giving-up steps now, for an exchange whose port is gone;
    // `report` false leaves out the main window's failure box.
    void giveUpNow(bool report);

    // Sends the frame `build` makes in SendBuf even while another exchange
    // waits, keeping that exchange's SendBuf and SendLen; while another frame
    // is going out, right after it.
    void sendAside(const std::function<bool()> &build);

    // Drops the input waiting on the port, turns receive events on and makes
    // the frame receiver wait for a command byte.
    void discardInput();

    // Sends the built request and waits for the reply with the watchdog's
    // tries (as many as RetryCnt leaves); 1 on a reply, 0 when given up.
    int16_t Pc_Send_dt();

    // The tool windows' loop: OpDone and MonitOn cleared, RetryCnt preset
    // (0: three sends), one send per try interval. `build` builds the request
    // (the same bytes each time); true on a reply, false when given up.
    bool toolSendAndWait(const std::function<bool()> &build, int retryPreset = 0,
                         int intervalMs = 1000);

    // Waits for RxReady or the end of this try. Returns true on a reply.
    // Tests RxReady before each pump and TimeOut after it.
    bool waitReply();
    // After a pump inside a wait: the try's answer has come.
    static bool answeredAfterPump();

    // Marks a wait for a reply: a watchdog tick that finds the answer already
    // in is then no time-out.
    void enterReplyWait() { ++m_replyWaitDepth; }
    void leaveReplyWait() { --m_replyWaitDepth; }

    // Only one exchange with the radio at a time. Everything runs on one thread,
    // so another can only try to start from a handler pumped inside a wait.
    bool waiting() const { return m_waitDepth > 0; }
    bool busy() const { return m_opActive || m_waitDepth > 0; }
    bool tryBeginOperation();
    void endOperation();

    // The window of the running exchange was closed: its waits end at the
    // next pump and no further request goes out for it. Cleared when the
    // operation ends or the next one begins.
    void abandonExchange()
    {
        if (m_opActive)
            m_abandoned = true;
    }
    bool abandoned() const { return m_abandoned; }

    // Receiver internals, public for the tests of the frame rules.
    void rx_frame_byte(uint8_t b);
    void rx_line_byte(uint8_t b);
    void onComm(int event);

    // The watchdog tick and the status refresh.
    void Timer3_Timer();
    void Timer1_Timer();

    // Ends every wait at exit.
    void shutdown();

    // For tests: back to the start-up state (port closed, timers off).
    void resetForTest();

signals:
    // The link closed the port itself (a stuck device) or the device vanished.
    void portClosed();

private:
    RadioLink();
    void restartWatchdog();
    // One try of Pc_Send_dt or the tool windows' loop: the request in SendBuf
    // out, the watchdog on at `intervalMs`, the wait.
    enum class TryResult { Answered, TimedOut, PortGone };
    TryResult oneTry(int intervalMs);
    void endSettle();
    LinkUi *m_ui = nullptr;
    std::function<void()> m_monitor;
    bool m_opActive = false;
    int m_waitDepth = 0;
    bool m_abandoned = false;
    int m_replyWaitDepth = 0;
    bool m_sending = false;
    bool m_sendFoundClosed = false;
    int m_quietClosedPort = 0;
    bool m_noGiveUpBox = false;
    bool m_streamEvent = false;
    QList<std::function<bool()>> m_aside;
    // The 20 ms settle ends on a timer of its own, so that it ends on time
    // even while a box opened during it runs its own event loop.
    Platform::VbTimer m_settle;
    bool m_settling = false;
    bool m_keepReplyFlag = false;  // a frame sent aside: the waiting try keeps its RxReady
    bool m_answeredInSend = false; // the answer came before its try started
};

inline RadioLink &link() { return RadioLink::instance(); }

// The owner of the tool windows: the main window while it is installed.
inline QWidget *toolParent() { return link().ui() ? link().ui()->toolParent() : nullptr; }

class ReplyWaitScope
{
public:
    ReplyWaitScope() { link().enterReplyWait(); }
    ~ReplyWaitScope() { link().leaveReplyWait(); }
    ReplyWaitScope(const ReplyWaitScope &) = delete;
    ReplyWaitScope &operator=(const ReplyWaitScope &) = delete;
};

// Holds the one-exchange guard for a scope.
class OperationScope
{
public:
    OperationScope() : m_ok(link().tryBeginOperation()) {}
    ~OperationScope()
    {
        if (m_ok)
            link().endOperation();
    }
    bool ok() const { return m_ok; }

private:
    bool m_ok;
};

} // namespace Link
