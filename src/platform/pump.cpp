#include "platform/pump.h"
#include "platform/clock.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QMap>
#include <QTimer>

namespace Platform {

namespace {
bool g_exiting = false;
QMap<int, std::function<void()>> &hooks()
{
    static QMap<int, std::function<void()>> h;
    return h;
}
int g_nextHook = 1;
} // namespace

bool exiting() { return g_exiting; }
void setExiting(bool on) { g_exiting = on; }

int addVirtualPumpHook(std::function<void()> hook)
{
    const int id = g_nextHook++;
    hooks().insert(id, std::move(hook));
    return id;
}

void removeVirtualPumpHook(int id) { hooks().remove(id); }

// Every flag a wait loop watches is set by an event (a timer tick, a receive
// event, a click), so the loop needs waking only when one comes. The safety
// wake-up only guards against a flag set without one.
static const int kSafetyWakeMs = 100;

void pumpEvents(int maxWaitMs)
{
    if (VirtualTime::enabled()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const auto snapshot = hooks();
        for (const auto &h : snapshot)
            h();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        VirtualTime::advance(1);
        return;
    }
    static QTimer *wake = nullptr;
    if (!wake) {
        wake = new QTimer(QCoreApplication::instance());
        wake->setSingleShot(true);
        wake->setTimerType(Qt::PreciseTimer);
    }
    if (maxWaitMs == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // Nested pumps (a handler pumping inside a wait) share the one timer: keep
    // the outer wait's deadline by restoring what was left of it.
    const bool outerActive = wake->isActive();
    const int outerLeft = outerActive ? wake->remainingTime() : -1;
    wake->start(maxWaitMs > 0 ? maxWaitMs : kSafetyWakeMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    wake->stop();
    if (outerActive)
        wake->start(outerLeft > 0 ? outerLeft : 0);
}

} // namespace Platform
