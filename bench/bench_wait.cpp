// On-demand benchmark (not a test): what waiting on the radio costs, over a
// real pseudo-terminal. Prints the CPU used while Pc_Send_dt waits out a
// silent radio (three 1 s tries), as a percentage of one core, and how far
// the burner's 100 ms link tries stray from 100 ms.
#include "burner/boot_loader.h"
#include "link/frames.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "platform/pump.h"
#include "platform/vbtimer.h"
#include "recorders.h"
#include "sim_radio.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>

using namespace Module1;

static double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 3;
    MsgBoxRecorder boxes;
    SimRadio radio;
    radio.mode = SimRadio::Silent;
    PtyRadio pty(&radio);
    if (!pty.ok()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    qputenv("RADIO_COM1", pty.slavePath().toLocal8Bit());
    auto &L = Link::link();
    L.MSComm1.setCommPort(1);
    L.MSComm1.setInputLen(1);
    if (L.MSComm1.open() != 0) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(pty.slavePath()));
        return 1;
    }

    // 1. A silent radio waited on: three sends one second apart.
    double worst = 0, total = 0;
    for (int r = 0; r < rounds; ++r) {
        Module1::reset();
        Link::pack_pc_cmd(0x41);
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = cpuSeconds();
        const int16_t got = L.Pc_Send_dt();
        const double cpu = cpuSeconds() - cpu0;
        const double pct = 100.0 * cpu / (wall.nsecsElapsed() / 1e9);
        std::printf("silent radio: result %d, %lld ms, CPU %.3f s = %.2f %% of a core\n", got,
                    static_cast<long long>(wall.elapsed()), cpu, pct);
        worst = qMax(worst, pct);
        total += pct;
    }
    std::printf("silent radio: mean %.2f %%, worst %.2f %% of a core\n", total / rounds, worst);

    // 2. The burner's own link-up against a boot loader that stays silent:
    //    the gaps between its 100 ms link tries as they reach the radio.
    const int tries = 30;
    QElapsedTimer clock;
    clock.start();
    QList<qint64> arrivals;
    radio.mode = SimRadio::Answer;
    radio.responder = [&](const QByteArray &f) {
        if (uint8_t(f[0]) == Boot::CmdLink) {
            arrivals.append(clock.nsecsElapsed());
            if (arrivals.size() >= tries)
                L.MSComm1.close(); // ends the link-up at its next try
        }
        return QByteArray();
    };
    Boot::BootLink boot;
    boot.linkUp();
    double maxDev = 0, sum = 0;
    for (int i = 1; i < arrivals.size(); ++i) {
        const double gap = (arrivals[i] - arrivals[i - 1]) / 1e6;
        sum += gap;
        maxDev = qMax(maxDev, std::fabs(gap - 100.0));
    }
    const int gaps = qMax(1, int(arrivals.size()) - 1);
    std::printf("burner link tries: %d gaps, mean %.3f ms, max deviation %.3f ms\n", gaps,
                sum / gaps, maxDev);
    L.MSComm1.close();
    return 0;
}
