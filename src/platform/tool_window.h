// Base of the modeless tool windows: each is created on first use, shown from
// the main window's menu, and unloaded when closed, so that the next showing
// loads it anew. A window closed while one of its handlers waits inside the
// event pump is hidden (and, where the window says so, its exchange with the
// radio ends at the next step); it is deleted once that handler has returned.
#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

class ToolWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ToolWindow(QWidget *parent = nullptr);
    ~ToolWindow() override;

    // Marks a handler of this window as running for its scope.
    class Busy
    {
    public:
        explicit Busy(ToolWindow *w) : m_w(w) { ++m_w->m_busy; }
        ~Busy()
        {
            if (m_w && --m_w->m_busy == 0 && m_w->m_unloadPending)
                m_w->deleteLater();
        }
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;

    private:
        QPointer<ToolWindow> m_w;
    };

    bool unloadPending() const { return m_unloadPending; }
    // The window was closed or the program exits: a handler still running
    // shows nothing more and sends nothing more.
    bool closing() const;

    // What ends the running exchange when a window that says so closes while
    // one of its handlers waits; the radio link installs it.
    static void setEndExchangeHook(std::function<void()> hook);

protected:
    // For windows whose handlers test closing() after every wait: closing the
    // window then also ends its exchange at the next step, so nothing more is
    // sent and the link is free for the next window at once. A window whose
    // handlers would report that as a failure leaves its exchange running.
    void endExchangeOnClose() { m_endsExchangeOnClose = true; }

    void closeEvent(QCloseEvent *e) override;
    // The window's own unload handling, run once as it closes.
    virtual void Form_Unload() {}

private:
    int m_busy = 0;
    bool m_unloadPending = false;
    bool m_endsExchangeOnClose = false;
};

// Creates the window in `slot` if there is none, then shows it modeless.
template <typename W> W *showTool(QPointer<W> &slot, QWidget *parent)
{
    if (!slot || slot->unloadPending())
        slot = new W(parent);
    slot->show();
    slot->raise();
    slot->activateWindow();
    return slot.data();
}
