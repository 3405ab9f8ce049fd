// The timers' rules and the virtual clock they run on in tests.
#include "platform/clock.h"
#include "platform/pump.h"
#include "platform/vbtimer.h"
#include <QtTest>

using namespace Platform;

// Checks when VbTimer raises tick by running it on a virtual clock that the test moves itself, so
// exact tick times can be compared without real waiting. init() sets the clock to 5000 before each
// test, and expected times are absolute values counted from there; clockWraps() picks other
// starting points and idlePumpDoesNotSpin() goes back to real time. Handlers note the time or
// count calls while advance() lets deadlines pass.
class TestTimers : public QObject
{
    Q_OBJECT
private slots:
    void init() { VirtualTime::enable(5000); }
    void cleanup() { VirtualTime::disable(); }

    void restartsAFullInterval()
    {
        VbTimer t;
        QList<uint32_t> ticks;
        connect(&t, &VbTimer::tick, this, [&] { ticks << timeGetTime(); });
        t.setInterval(1000);
        t.setEnabled(true); // 5000 -> first tick at 6000
        VirtualTime::advance(700);
        t.setEnabled(true); // switching on again restarts: 6700
        VirtualTime::advance(500);
        t.setInterval(1000); // setting the interval while on restarts too: 7200
        VirtualTime::advance(2100);
        // The clock stands at 6200 when the interval is set again and at 8300 after the last
        // advance, so 7200 and 8200 fit. The abandoned deadlines 6000 and 6700 must leave no tick.
        QCOMPARE(ticks, (QList<uint32_t>{7200, 8200}));
        t.setEnabled(false);
        VirtualTime::advance(5000);
        QCOMPARE(ticks.size(), 2);
    }

    void intervalZeroNeverFires()
    {
        VbTimer t;
        int n = 0;
        connect(&t, &VbTimer::tick, this, [&] { ++n; });
        t.setEnabled(true);
        VirtualTime::advance(10000);
        t.setInterval(0);
        VirtualTime::advance(10000);
        QCOMPARE(n, 0);
        // Enabled with interval 0 stays armed in name: giving it an interval starts it.
        t.setInterval(100);
        VirtualTime::advance(100);
        QCOMPARE(n, 1);
    }

    void firesInDeadlineOrder()
    {
        VbTimer a, b;
        QStringList order;
        connect(&a, &VbTimer::tick, this, [&] { order << QStringLiteral("a%1").arg(timeGetTime()); });
        connect(&b, &VbTimer::tick, this, [&] { order << QStringLiteral("b%1").arg(timeGetTime()); });
        a.setInterval(300);
        b.setInterval(200);
        a.setEnabled(true);
        b.setEnabled(true);
        VirtualTime::advance(600);
        // At 5600 both are due, a armed at 5300 and b at 5400, and a must come first.
        QCOMPARE(order, (QStringList{"b5200", "a5300", "b5400", "a5600", "b5600"}));
    }

    // A tick whose handler pumps is not raised again inside itself.
    void noReentrantTick()
    {
        VbTimer t;
        int depth = 0, maxDepth = 0, n = 0;
        connect(&t, &VbTimer::tick, this, [&] {
            ++n;
            maxDepth = qMax(maxDepth, ++depth);
            // Pumping with the 10 ms timer still on gives a second tick the chance to arrive
            // before depth is lowered.
            for (int i = 0; i < 50; ++i)
                pumpEvents();
            --depth;
        });
        t.setInterval(10);
        t.setEnabled(true);
        VirtualTime::advance(10);
        QCOMPARE(maxDepth, 1);
        QVERIFY(n >= 1);
    }

    void clockWraps()
    {
        VirtualTime::enable(0xFFFFFFF0u);
        const uint32_t start = timeGetTime();
        // 0xFFFFFFF0 plus 32 wraps to 0x10, yet the elapsed time must still be 32.
        VirtualTime::advance(32);
        QCOMPARE(clockElapsed(start, timeGetTime()), 32u);
        VbTimer t;
        int n = 0;
        connect(&t, &VbTimer::tick, this, [&] { ++n; });
        t.setInterval(20);
        t.setEnabled(true);
        // Puts the clock 8 ms before the wrap with the timer already on; 25 ms then carry it to
        // 17, with one tick expected.
        VirtualTime::enable(0xFFFFFFF8u);
        VirtualTime::advance(25);
        QCOMPARE(n, 1);
    }

    // An idle real-time wait costs next to no CPU.
    void idlePumpDoesNotSpin()
    {
        VirtualTime::disable();
        const uint32_t start = timeGetTime();
        const std::clock_t c0 = std::clock();
        while (timeGetTime() - start < 300)
            pumpEvents();
        const double cpu = double(std::clock() - c0) / CLOCKS_PER_SEC;
        QVERIFY2(cpu < 0.1, qPrintable(QString::number(cpu)));
    }
};

QTEST_GUILESS_MAIN(TestTimers)
#include "test_timers.moc"
