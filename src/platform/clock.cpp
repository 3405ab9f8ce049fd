/*
 * Gives the program one millisecond clock with two sources: a running elapsed timer, or a number
 * moved by hand. Switching the source re-arms the timers, and advance() then steps the number from
 * deadline to deadline.
 */
#include "platform/clock.h"
#include "platform/vbtimer.h"
#include <QElapsedTimer>

namespace Platform {

namespace {
bool g_virtual = false;
uint32_t g_virtualNow = 0;
QElapsedTimer &realClock()
{
    static QElapsedTimer t;
    if (!t.isValid())
        t.start();
    return t;
}
} // namespace

uint32_t timeGetTime()
{
    if (g_virtual)
        return g_virtualNow;
    return static_cast<uint32_t>(realClock().elapsed());
}

namespace VirtualTime {

void enable(uint32_t startMs)
{
    g_virtual = true;
    g_virtualNow = startMs;
    VbTimer::rearmAllForClockChange();
}

void disable()
{
    g_virtual = false;
    VbTimer::rearmAllForClockChange();
}
bool enabled() { return g_virtual; }
uint32_t now() { return g_virtualNow; }

void advance(uint32_t ms)
{
    // May wrap: 0xFFFFFFF0 + 0x20 gives 0x10, and the signed difference below still sees it as
    // 0x20 ahead.
    const uint32_t target = g_virtualNow + ms;
    for (;;) {
        // A handler that pumps moves the clock on by itself: never go back.
        if (static_cast<int32_t>(target - g_virtualNow) < 0)
            return;
        uint32_t due = 0;
        VbTimer *t = VbTimer::nextVirtualDue(target, &due);
        if (!t)
            break;
        // Set before the handler runs, so a clock reading inside it gives the deadline.
        g_virtualNow = due;
        t->fireVirtual();
    }
    g_virtualNow = target;
}

} // namespace VirtualTime
} // namespace Platform
