// A timer with the semantics the program relies on: an Interval and an
// Enabled switch; switching on, or setting the interval while on, starts a
// full interval; an interval of 0 never fires. On virtual time (tests) it is
// driven by Platform::VirtualTime instead of the event loop.
#pragma once
#include <QObject>
#include <QTimer>
#include <cstdint>

namespace Platform {

class VbTimer : public QObject
{
    Q_OBJECT
public:
    explicit VbTimer(QObject *parent = nullptr);
    ~VbTimer() override;

    void setInterval(int ms);
    int interval() const { return m_interval; }
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

    // Virtual-time plumbing.
    static VbTimer *nextVirtualDue(uint32_t limit, uint32_t *due);
    void fireVirtual();
    static void rearmAllForClockChange();

signals:
    void tick();

private:
    void rearm();
    void fire();

    int m_interval = 0;
    bool m_enabled = false;
    bool m_inTick = false;
    QTimer m_qt;
    uint32_t m_deadline = 0;
    bool m_virtualArmed = false;
    uint64_t m_seq = 0;
};

} // namespace Platform
