/*
 * Runs an interval timer from one of two sources: a QTimer on the event loop, or a deadline on the
 * virtual clock, found by nextVirtualDue and raised by fireVirtual. A change of interval or switch
 * goes through rearm, which drops the old schedule and starts a full interval. Both sources end in
 * fire, which emits tick.
 */
#include "platform/vbtimer.h"
#include "platform/clock.h"
#include <QList>

namespace Platform {

namespace {
QList<VbTimer *> &allTimers()
{
    static QList<VbTimer *> list;
    return list;
}
uint64_t g_seq = 0;
} // namespace

VbTimer::VbTimer(QObject *parent) : QObject(parent)
{
    m_qt.setTimerType(Qt::PreciseTimer);
    connect(&m_qt, &QTimer::timeout, this, &VbTimer::fire);
    allTimers().append(this);
}

VbTimer::~VbTimer() { allTimers().removeAll(this); }

void VbTimer::setInterval(int ms)
{
    m_interval = ms < 0 ? 0 : ms;
    rearm();
}

void VbTimer::setEnabled(bool on)
{
    m_enabled = on;
    rearm();
}

void VbTimer::rearm()
{
    m_qt.stop();
    m_virtualArmed = false;
    if (!m_enabled || m_interval <= 0)
        return;
    if (VirtualTime::enabled()) {
        m_deadline = VirtualTime::now() + static_cast<uint32_t>(m_interval);
        m_virtualArmed = true;
        m_seq = ++g_seq;
    } else {
        m_qt.start(m_interval);
    }
}

void VbTimer::fire()
{
    // A tick whose handler is still running (it pumps events) is not raised again.
    if (m_inTick || !m_enabled || m_interval <= 0)
        return;
    m_inTick = true;
    emit tick();
    m_inTick = false;
}

VbTimer *VbTimer::nextVirtualDue(uint32_t limit, uint32_t *due)
{
    VbTimer *best = nullptr;
    const uint32_t now = VirtualTime::now();
    uint32_t bestDist = 0;
    for (VbTimer *t : allTimers()) {
        if (!t->m_virtualArmed)
            continue;
        // Unsigned subtraction keeps the order right across the 32-bit wrap: with now at
        // 0xFFFFFFF0 and a deadline of 0x10, dist is 32.
        const uint32_t dist = t->m_deadline - now;
        if (dist > limit - now)
            continue;
        if (!best || dist < bestDist || (dist == bestDist && t->m_seq < best->m_seq)) {
            best = t;
            bestDist = dist;
        }
    }
    if (best)
        *due = best->m_deadline;
    return best;
}

void VbTimer::fireVirtual()
{
    // Next deadline first, so a handler that switches the timer off or re-arms it wins.
    m_deadline += static_cast<uint32_t>(m_interval);
    // The fresh number puts this timer behind others already armed for the same deadline, since
    // nextVirtualDue prefers the lower one.
    m_seq = ++g_seq;
    if (m_inTick)
        return;
    fire();
}

void VbTimer::rearmAllForClockChange()
{
    for (VbTimer *t : allTimers())
        t->rearm();
}

} // namespace Platform
