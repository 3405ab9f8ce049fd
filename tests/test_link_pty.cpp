// End to end over a real pseudo-terminal: the program's serial code on the
// slave side (through RADIO_COM1), the simulated radio on the master side.
// Runs on real time.
#include "burner/boot_loader.h"
#include "link/frames.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "platform/clock.h"
#include "platform/pump.h"
#include "recorders.h"
#include "sim_radio.h"
#include <QElapsedTimer>
#include <QtTest>
#include <sys/resource.h>

using namespace Module1;

static double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class TestLinkPty : public QObject
{
    Q_OBJECT
    MsgBoxRecorder *boxes = nullptr;
    SimRadio *radio = nullptr;
    PtyRadio *pty = nullptr;
    Link::RadioLink &L() { return Link::link(); }

private slots:
    void init()
    {
        Module1::reset();
        L().resetForTest();
        Platform::setExiting(false);
        boxes = new MsgBoxRecorder();
        radio = new SimRadio();
        pty = new PtyRadio(radio);
        QVERIFY(pty->ok());
        qputenv("RADIO_COM1", pty->slavePath().toLocal8Bit());
        L().MSComm1.setCommPort(1);
        L().MSComm1.setInputLen(1);
        QCOMPARE(L().MSComm1.open(), 0);
        QVERIFY(Link::pack_pc_cmd(0x41));
    }
    void cleanup()
    {
        L().resetForTest();
        delete pty;
        delete radio;
        delete boxes;
        qunsetenv("RADIO_COM1");
    }

    void replyArrives()
    {
        radio->responder = [](const QByteArray &) {
            return SimRadio::replyFrame(0x41, QByteArray::fromHex("a1b2c3"));
        };
        QCOMPARE(L().Pc_Send_dt(), int16_t(1));
        QCOMPARE(radio->frames, QList<QByteArray>{QByteArray::fromHex("410300000549")});
        QCOMPARE(int(RxLen), 3);
        QCOMPARE(RxData[0], int16_t(0xa1));
        QCOMPARE(RxData[2], int16_t(0xc3));
        QVERIFY(boxes->calls.isEmpty());
    }

    void silentRadioThreeTries()
    {
        radio->mode = SimRadio::Silent;
        QElapsedTimer t;
        t.start();
        const double cpu0 = cpuSeconds();
        QCOMPARE(L().Pc_Send_dt(), int16_t(0));
        const qint64 took = t.elapsed();
        QCOMPARE(radio->frames.size(), 3);
        // Generous upper bound: a loaded CI machine schedules the wake-ups late.
        QVERIFY2(took >= 3000 && took < 5000, qPrintable(QString::number(took)));
        // Waiting costs next to no CPU.
        QVERIFY2(cpuSeconds() - cpu0 < 0.6, qPrintable(QString::number(cpuSeconds() - cpu0)));
    }

    // The line goes away while we wait: nothing hangs or spins, the exchange fails.
    // The burner's link tries against a silent boot loader: one every 100 ms.
    // Ten of them take about a second; a pump that waits between tries for
    // an event that does not come would stretch each one.
    void burnerLinkTriesKeepTheirPace()
    {
        radio->mode = SimRadio::Answer;
        int tries = 0;
        radio->responder = [&](const QByteArray &f) {
            if (uint8_t(f[0]) == Boot::CmdLink && ++tries == 11)
                L().MSComm1.close(); // ends the link-up at its next try
            return QByteArray();
        };
        Boot::BootLink boot;
        QElapsedTimer t;
        t.start();
        QVERIFY(!boot.linkUp());
        QCOMPARE(tries, 11);
        QVERIFY2(t.elapsed() >= 990 && t.elapsed() < 1500, qPrintable(QString::number(t.elapsed())));
    }

    void hangUpMidExchange()
    {
        radio->responder = [this](const QByteArray &) {
            QTimer::singleShot(50, pty, [this] { pty->hangUp(); });
            return QByteArray();
        };
        QElapsedTimer t;
        t.start();
        const double cpu0 = cpuSeconds();
        RetryCnt = 0;
        QCOMPARE(L().Pc_Send_dt(), int16_t(0));
        QVERIFY2(t.elapsed() < 6000, qPrintable(QString::number(t.elapsed())));
        QVERIFY2(cpuSeconds() - cpu0 < 0.8, qPrintable(QString::number(cpuSeconds() - cpu0)));
        QVERIFY(!L().MSComm1.portOpen());
    }

    void missingDeviceIsNoSuchPort()
    {
        qputenv("RADIO_COM2", "/nonexistent/tty");
        Platform::CommPort p;
        p.setCommPort(2);
        QCOMPARE(p.open(), int(Platform::commNoSuchPort));
        QVERIFY(!p.portOpen());
        qunsetenv("RADIO_COM2");
    }

    void openTwiceIsInUse()
    {
        Platform::CommPort second;
        second.setCommPort(1);
        // The first open holds the device: QSerialPort takes an exclusive lock.
        QCOMPARE(second.open(), int(Platform::commPortInUse));
    }

    void deviceMapping_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("dev");
        QTest::newRow("COM1") << 1 << "/dev/ttyS0";
        QTest::newRow("COM4") << 4 << "/dev/ttyS3";
        QTest::newRow("COM5") << 5 << "/dev/ttyUSB0";
        QTest::newRow("COM12") << 12 << "/dev/ttyUSB7";
        QTest::newRow("COM13") << 13 << "/dev/ttyACM0";
        QTest::newRow("COM16") << 16 << "/dev/ttyACM3";
        QTest::newRow("COM17") << 17 << "";
    }
    void deviceMapping()
    {
        QFETCH(int, n);
        QFETCH(QString, dev);
        qunsetenv("RADIO_COM1");
        QCOMPARE(Platform::deviceForPort(n), dev);
    }
};

QTEST_GUILESS_MAIN(TestLinkPty)
#include "test_link_pty.moc"
