// The boot-loader frames byte by byte, the image blocks they carry, and one
// exchange on virtual time against a simulated boot loader: the link tries,
// late and broken answers, a closed port, the order of reply and time-out in
// one pump, and the main window's watchdog running alongside.
#include "burner/boot_loader.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "main_window_env.h"
#include "sim_bootloader.h"
#include <QtTest>

using namespace Boot;
using Platform::timeGetTime;

namespace {

QByteArray sent()
{
    return QByteArray(reinterpret_cast<const char *>(BootBuf), Module1::SendLen);
}

QByteArray pattern(int n, int seed)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    return b;
}

struct LoaderEnv : MainWindowEnv {
    SimBootLoader loader;
    BootLink boot;
    LoaderEnv()
    {
        Boot::reset();
        loader.attach(radio);
    }
};

} // namespace

class TestBootLoader : public QObject
{
    Q_OBJECT

private slots:
    void init() { Boot::reset(); }

    void controlFrames_data()
    {
        QTest::addColumn<int>("cmd");
        QTest::addColumn<int>("addr");
        QTest::addColumn<int>("dataByte");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("link") << 0x3B << 0 << 0 << QByteArray::fromHex("3b030000003e");
        QTest::newRow("erase 1000h..7FFFh") << 0x38 << 0x7F10 << 0 << QByteArray::fromHex("3803107f00ca");
        QTest::newRow("erase carries the last block's first byte")
            << 0x38 << 0x7F10 << 0x5A << QByteArray::fromHex("3803107f5a24");
        QTest::newRow("end of write after 224 blocks") << 0x3A << 224 << 0 << QByteArray::fromHex("3a03e000001d");
        QTest::newRow("end of read after 256 blocks") << 0x34 << 256 << 0 << QByteArray::fromHex("340300010038");
        QTest::newRow("read block, checksum wraps") << 0x33 << 0x7F80 << 0xFF << QByteArray::fromHex("3303807fff34");
        QTest::newRow("highest address") << 0x33 << 32767 << 0 << QByteArray::fromHex("3303ff7f00b4");
    }
    void controlFrames()
    {
        QFETCH(int, cmd);
        QFETCH(int, addr);
        QFETCH(int, dataByte);
        QFETCH(QByteArray, frame);
        BlockBuf[0] = static_cast<uint8_t>(dataByte);
        BlockBuf[1] = 0x99; // only one data byte goes out
        QVERIFY(pack_boot_cmd(cmd, 1, addr));
        QCOMPARE(Module1::SendLen, int16_t(6));
        QCOMPARE(sent().toHex(), frame.toHex());
    }

    void blockFrame()
    {
        const QByteArray data = pattern(128, 3);
        std::memcpy(BlockBuf, data.constData(), 128);
        QVERIFY(pack_boot_cmd(0x39, 128, 0x1080));
        QCOMPARE(Module1::SendLen, int16_t(133));
        const QByteArray f = sent();
        QCOMPARE(f.left(4).toHex(), QByteArray("39828010"));
        QCOMPARE(f.mid(4, 128), data);
        unsigned sum = 0;
        for (int i = 0; i < 132; ++i)
            sum += static_cast<uint8_t>(f[i]);
        QCOMPARE(static_cast<uint8_t>(f[132]), static_cast<uint8_t>(sum & 0xFF));
    }

    void refusedValues_data()
    {
        QTest::addColumn<int>("cmd");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("addr");
        QTest::newRow("no data byte") << 0x3B << 0 << 0;
        QTest::newRow("more than a block") << 0x39 << 129 << 0x1000;
        QTest::newRow("negative address") << 0x33 << 1 << -1;
        QTest::newRow("address past program memory") << 0x33 << 1 << 32768;
        QTest::newRow("command beyond a byte") << 256 << 1 << 0;
    }
    void refusedValues()
    {
        QFETCH(int, cmd);
        QFETCH(int, n);
        QFETCH(int, addr);
        std::memset(BootBuf, 0xA5, sizeof BootBuf);
        Module1::SendLen = 77;
        QVERIFY(!pack_boot_cmd(cmd, n, addr));
        QCOMPARE(Module1::SendLen, int16_t(77));
        for (uint8_t b : BootBuf)
            QCOMPARE(b, uint8_t(0xA5));
    }

    // A short last block carries the image's bytes and FFh behind them,
    // whatever the buffer held from the block or the image before.
    void imageBlocks_data()
    {
        QTest::addColumn<int>("earlier"); // bytes of an earlier image taken first; 0 for none
        QTest::addColumn<int>("size");
        QTest::newRow("second block of a 200-byte image") << 0 << 200;
        QTest::newRow("40-byte image after a longer one") << 300 << 40;
        QTest::newRow("one-byte image after a longer one") << 128 << 1;
        QTest::newRow("exactly one block") << 300 << 128;
    }
    void imageBlocks()
    {
        QFETCH(int, earlier);
        QFETCH(int, size);
        if (earlier) {
            const QByteArray before = pattern(earlier, 99);
            ImgLen = earlier;
            ImgPos = 0;
            while (get_file_data(128, before) != 0) {
            }
        }
        const QByteArray img = pattern(size, 11);
        ImgLen = size;
        ImgPos = 0;
        int taken = 0;
        int last = 0;
        while (const int n = get_file_data(128, img)) {
            taken += n;
            last = n;
        }
        QCOMPARE(taken, size);
        QCOMPARE(ImgPos, size);
        QVERIFY(pack_boot_cmd(0x39, 128, 0x1080));
        const int from = size - last;
        QCOMPARE(sent().mid(4, last), img.mid(from, last));
        QCOMPARE(sent().mid(4 + last, 128 - last), QByteArray(128 - last, '\xFF'));
        // The control frames still carry the block's first byte.
        QCOMPARE(BlockBuf[0], static_cast<uint8_t>(img[from]));
        QCOMPARE(get_file_data(128, img), int16_t(0));
        QCOMPARE(ImgPos, size);
    }

    void readBackBlocks()
    {
        QByteArray img(200, '\0');
        ImgLen = 200;
        ImgPos = 0;
        for (int i = 0; i < 131; ++i)
            Module1::RxData[i] = static_cast<int16_t>(i + 1);
        QCOMPARE(put_rx_data(128, img), int16_t(128));
        for (int i = 0; i < 131; ++i)
            Module1::RxData[i] = static_cast<int16_t>(255 - i);
        QCOMPARE(put_rx_data(128, img), int16_t(72));
        QCOMPARE(put_rx_data(128, img), int16_t(0));
        QCOMPARE(img.size(), 200);
        for (int i = 0; i < 128; ++i)
            QCOMPARE(static_cast<uint8_t>(img[i]), uint8_t(i + 1));
        for (int i = 0; i < 72; ++i)
            QCOMPARE(static_cast<uint8_t>(img[128 + i]), uint8_t(255 - i));
    }

    void linkTries_data()
    {
        QTest::addColumn<int>("silentTries");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("frames");
        QTest::newRow("first try") << 0 << true << 1;
        QTest::newRow("fifth try") << 4 << true << 5;
        QTest::newRow("never") << 100000 << false << 1000;
    }
    void linkTries()
    {
        QFETCH(int, silentTries);
        QFETCH(bool, answered);
        QFETCH(int, frames);
        LoaderEnv env;
        env.loader.silentLinkTries = silentTries;
        QCOMPARE(env.boot.linkUp(), answered);
        const QList<QByteArray> links = env.loader.framesOf(0x3B);
        QCOMPARE(links.size(), frames);
        QCOMPARE(env.loader.got.size(), frames);
        for (const QByteArray &f : links)
            QCOMPARE(f.toHex(), QByteArray("3b030000003e"));
        // One try every 100 ms (and the pump before it).
        const QList<uint32_t> t = env.loader.timesOf(0x3B);
        for (int i = 1; i < t.size(); ++i) {
            QVERIFY2(t[i] - t[i - 1] >= 100 && t[i] - t[i - 1] <= 102,
                     qPrintable(QString::number(t[i] - t[i - 1])));
        }
        QVERIFY(env.boxes.calls.isEmpty());
    }

    // A reply 150 ms after a link frame misses its try; the next try is sent
    // and the reply to the first counts. The reply to the second, still on
    // its way, is let come and dropped: the next command gets its own answer.
    void lateLinkReply_data()
    {
        QTest::addColumn<int>("blockDelay");
        QTest::newRow("block answered quickly") << 20;
        QTest::newRow("block answered slowly") << 200;
    }
    void lateLinkReply()
    {
        QFETCH(int, blockDelay);
        LoaderEnv env;
        env.loader.delayMs[0x3B] = 150;
        env.loader.delayMs[0x33] = blockDelay;
        const uint32_t t0 = timeGetTime();
        QVERIFY(env.boot.linkUp());
        QCOMPARE(env.loader.framesOf(0x3B).size(), 2);
        const uint32_t linked = timeGetTime() - t0;
        QCOMPARE(Link::link().MSComm1.inBufferCount(), 0);
        QCOMPARE(Link::link().MSComm1.rThreshold(), 1);
        QVERIFY(env.boot.exchange(0x33, 1, 0x1000, 500));
        QCOMPARE(Module1::RxLen, int16_t(128)); // a block, not a link answer
        QCOMPARE(env.loader.framesOf(0x3B).size(), 2);
        // The second try's answer came 250 ms in; then 250 ms of quiet.
        QVERIFY2(linked >= 500 && linked <= 510, qPrintable(QString::number(linked)));
    }

    // A line that never falls quiet holds the link step only so long.
    void chatteringLineAfterLink()
    {
        LoaderEnv env;
        QVERIFY(env.boot.linkUp()); // opens the line; a prompt answer waits only the quiet time
        MemoryLine *line = MemoryPorts::line(Link::link().MSComm1.commPort());
        QVERIFY(line);
        uint32_t next = timeGetTime();
        const int hook = Platform::addVirtualPumpHook([&] {
            if (static_cast<int32_t>(timeGetTime() - next) >= 0) {
                line->inject(QByteArray(1, '\0'));
                next += 50;
            }
        });
        const uint32_t t0 = timeGetTime();
        QVERIFY(env.boot.linkUp());
        const uint32_t took = timeGetTime() - t0;
        Platform::removeVirtualPumpHook(hook);
        // The link try's own 20 ms, then the bound of the quiet wait.
        QVERIFY2(took >= 3020 && took <= 3030, qPrintable(QString::number(took)));
    }

    void closedPort()
    {
        LoaderEnv env;
        Link::link().MSComm1.close();
        const uint32_t t0 = timeGetTime();
        QVERIFY(!env.boot.linkUp());
        QVERIFY(timeGetTime() - t0 < 10);
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("请设置串口"));
        QCOMPARE(env.boxes.calls[0].title, Module1::MsgText[1]);
        QCOMPARE(env.boxes.calls[0].style, int(Platform::vbExclamation));
        QVERIFY(env.radio.raw.isEmpty());
        // Any other frame: the box, then its wait runs out.
        QVERIFY(!env.boot.exchange(0x38, 1, 0x7F10, 2000));
        QCOMPARE(env.boxes.calls.size(), 2);
        QVERIFY(env.radio.raw.isEmpty());
    }

    void exchange_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<bool>("corrupt");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("elapsed");
        // No settle time and nothing discarded: an answer may start at once.
        QTest::newRow("answer at once") << 0 << false << true << 1;
        QTest::newRow("answer after 300 ms") << 300 << false << true << 301;
        QTest::newRow("answer after the wait") << 600 << false << false << 500;
        QTest::newRow("bad checksum") << 20 << true << false << 500;
    }
    void exchange()
    {
        QFETCH(int, delay);
        QFETCH(bool, corrupt);
        QFETCH(bool, answered);
        QFETCH(int, elapsed);
        LoaderEnv env;
        env.loader.defaultDelayMs = delay;
        if (corrupt)
            env.loader.corrupt.insert(0x39);
        const uint32_t t0 = timeGetTime();
        QCOMPARE(env.boot.exchange(0x39, 128, 0x1000, 500), answered);
        QCOMPARE(int(timeGetTime() - t0), elapsed);
        QCOMPARE(env.loader.got.size(), 1);
    }

    // A reply counts even when the burner's tick is handled in the same
    // pump, as when a modal box held the pump past the try's time.
    void replyAndTickInOnePump_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<bool>("answered");
        QTest::newRow("reply one pump before the tick") << 98 << true;
        QTest::newRow("reply in the pump of the tick") << 99 << true;
        QTest::newRow("reply after the tick") << 130 << false;
    }
    void replyAndTickInOnePump()
    {
        QFETCH(int, delay);
        QFETCH(bool, answered);
        LoaderEnv env;
        env.loader.defaultDelayMs = delay;
        QCOMPARE(env.boot.exchange(0x38, 1, 0x7F10, 100), answered);
        QCOMPARE(Module1::RxReady, int16_t(answered ? 1 : 0));
    }

    // The pump held by a box for longer than the wait: the reply and the
    // tick both come before the wait looks again.
    void replyWhileABoxHoldsThePump()
    {
        LoaderEnv env;
        env.loader.defaultDelayMs = 50;
        QTimer::singleShot(0, [] { VirtualEnv::runFor(700); });
        QVERIFY(env.boot.exchange(0x39, 128, 0x1000, 500));
        QCOMPARE(env.boot.TimeOut, int16_t(1)); // the tick did come
    }

    // While the test window's monitor streams, answers are its own: the
    // burner's wait runs out and the monitor stays on.
    void monitorTakesTheAnswers()
    {
        LoaderEnv env;
        int monitored = 0;
        Link::link().setMonitorHandler([&monitored] { ++monitored; });
        Module1::MonitOn = 1;
        const uint32_t t0 = timeGetTime();
        QVERIFY(!env.boot.exchange(0x38, 1, 0x7F10, 500));
        QCOMPARE(int(timeGetTime() - t0), 500);
        QCOMPARE(monitored, 1);
        QCOMPARE(Module1::MonitOn, int16_t(1));
        QCOMPARE(env.loader.got.size(), 1);
    }

    // The main window's watchdog ticks during a burner wait: they neither end
    // it nor does the burner's own tick reach the shared time-out flag.
    void watchdogTakesNoPart()
    {
        LoaderEnv env;
        Link::RadioLink &L = Link::link();
        Module1::RetryCnt = 0;
        L.Timer3.setInterval(10);
        L.Timer3.setEnabled(true);
        env.loader.defaultDelayMs = 300;
        QVERIFY(env.boot.exchange(0x38, 1, 0x7F10, 2000));
        QVERIFY(Module1::RetryCnt >= 3); // it did tick, up to its give-up
        QCOMPARE(Module1::GiveUp, int16_t(1));

        L.Timer3.setEnabled(false);
        Module1::TimeOut = 0;
        env.runFor(2500); // the burner's timer is still armed and runs out
        QCOMPARE(env.boot.TimeOut, int16_t(1));
        QVERIFY(!env.boot.Timer1.isEnabled());
        QCOMPARE(Module1::TimeOut, int16_t(0));
    }
};

QTEST_MAIN(TestBootLoader)
#include "test_boot_loader.moc"
