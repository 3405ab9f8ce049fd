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

void pumpEvents()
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
    // A short precise wake-up bounds the blocking wait: the caller's loop tests
    // its clock and flags at least every couple of milliseconds.
    static QTimer *wake = nullptr;
    if (!wake) {
        wake = new QTimer(QCoreApplication::instance());
        wake->setSingleShot(true);
        wake->setTimerType(Qt::PreciseTimer);
        wake->setInterval(2);
    }
    wake->start();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    wake->stop();
}

} // namespace Platform
