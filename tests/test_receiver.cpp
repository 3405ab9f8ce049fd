// The reply receiver: frames byte by byte and split over events, stray bytes,
// bad checksums, lengths, line mode and the monitor hand-off.
#include "link/module1.h"
#include "link/radio_link.h"
#include "virtual_env.h"
#include <QtTest>

using namespace Module1;

// Feeds raw bytes into a simulated serial line and checks what the receiver leaves in the Module1
// globals: RxReady, RxLen, RxData, RxState and the line buffer. init builds a new VirtualEnv,
// attaches the radio to port 1 and opens the line; cleanup deletes the environment again. A frame
// is a start byte, a length, the data and a checksum, the low byte of the sum of all before it.
// The watchdog tests move virtual time with VirtualEnv::runFor and then read TimeOut, so the order
// of waiting and arriving bytes decides their result.
class TestReceiver : public QObject
{
    Q_OBJECT
    VirtualEnv *env = nullptr;
    SimRadio radio;

    // Bytes arriving on the open line, as one receive event.
    void arrive(const QByteArray &bytes)
    {
        MemoryPorts::line(1)->inject(bytes);
        // The receive event is delivered by the event loop, so without this call a test would
        // compare before the receiver had seen the bytes.
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        env = new VirtualEnv();
        MemoryPorts::setPort(1, MemoryPorts::Present, &radio);
        Link::link().MSComm1.setCommPort(1);
        Link::link().MSComm1.setInputLen(1);
        QCOMPARE(Link::link().MSComm1.open(), 0);
        Link::link().MSComm1.setRThreshold(1);
    }
    void cleanup()
    {
        delete env;
        env = nullptr;
    }

    void frames_data()
    {
        QTest::addColumn<QList<QByteArray>>("events");
        QTest::addColumn<int>("ready");
        QTest::addColumn<int>("len");
        QTest::addColumn<QByteArray>("data");
        // 45 + 02 + 11 + 22 = 7A in hex, which is the last byte, so the frame is accepted.
        QTest::newRow("two data bytes") << QList<QByteArray>{QByteArray::fromHex("4502" "1122" "7a")}
                                        << 1 << 2 << QByteArray::fromHex("1122");
        QTest::newRow("zero length") << QList<QByteArray>{QByteArray::fromHex("450045")} << 1 << 0
                                     << QByteArray();
        // 7B is one above the sum 7A: RxReady stays 0, but the length and data already stored are
        // left in place.
        QTest::newRow("bad checksum keeps data") << QList<QByteArray>{QByteArray::fromHex("450211227b")}
                                                 << 0 << 2 << QByteArray::fromHex("1122");
        QTest::newRow("stray 00 dropped") << QList<QByteArray>{QByteArray::fromHex("00450211227a")} << 1
                                          << 2 << QByteArray::fromHex("1122");
        QTest::newRow("stray 5A dropped") << QList<QByteArray>{QByteArray::fromHex("5a450211227a")} << 1
                                          << 2 << QByteArray::fromHex("1122");
        // 3D is taken as a start byte, so 45 hex becomes the length, 69. The four bytes after it
        // count as data of a frame that is still incomplete.
        QTest::newRow("stray start byte corrupts") << QList<QByteArray>{QByteArray::fromHex("3d450211227a")}
                                                   << 0 << 69 << QByteArray();
        QTest::newRow("split over two events")
            << QList<QByteArray>{QByteArray::fromHex("4502"), QByteArray::fromHex("11227a")} << 1 << 2
            << QByteArray::fromHex("1122");
        // 83 hex is 131, one more than longestFrame shows to be accepted. The receiver goes back
        // to waiting for a start byte, so the next 45 opens a frame of length 0.
        QTest::newRow("length 131 rejected, next byte is a new start")
            << QList<QByteArray>{QByteArray::fromHex("4583" "450045")} << 1 << 0 << QByteArray();
    }
    void frames()
    {
        QFETCH(QList<QByteArray>, events);
        QFETCH(int, ready);
        QFETCH(int, len);
        QFETCH(QByteArray, data);
        for (const QByteArray &e : events)
            arrive(e);
        QCOMPARE(int(RxReady), ready);
        QCOMPARE(int(RxLen), len);
        for (int i = 0; i < data.size(); ++i)
            QCOMPARE(RxData[i], int16_t(uint8_t(data[i])));
    }

    void longestFrame()
    {
        QByteArray data;
        for (int i = 0; i < 130; ++i)
            data.append(char(i));
        arrive(SimRadio::replyFrame(0x48, data));
        QCOMPARE(int(RxReady), 1);
        QCOMPARE(int(RxLen), 130);
        // 129 does not fit a signed char, so a sign-extended copy would show here as -127.
        QCOMPARE(RxData[129], int16_t(129));
    }

    void droppedByteClearsLength()
    {
        arrive(QByteArray::fromHex("450211227a"));
        QCOMPARE(int(RxLen), 2);
        RxReady = 0; // the next try
        // No frame has begun and 00 is no start byte, so it is dropped; dropping it also resets
        // the length left by the finished reply.
        arrive(QByteArray::fromHex("00"));
        QCOMPARE(int(RxLen), 0);
        QCOMPARE(int(RxIdx), 0);
    }

    // Bytes right after a complete reply, in its burst or a later event,
    // leave it as the waiting exchange takes it; the next try receives anew.
    void trailingBytesKeepReply_data()
    {
        QTest::addColumn<QByteArray>("trailer");
        QTest::addColumn<bool>("sameEvent");
        // Five data bytes against the reply's two: an overwrite would show in RxLen as well as in
        // RxData.
        const QByteArray second = SimRadio::replyFrame(0x45, QByteArray::fromHex("a1a2a3a4a5"));
        QTest::newRow("CR") << QByteArray::fromHex("0d") << true;
        QTest::newRow("CR LF") << QByteArray::fromHex("0d0a") << true;
        QTest::newRow("00") << QByteArray::fromHex("00") << true;
        QTest::newRow("second frame") << second << true;
        QTest::newRow("second frame, later event") << second << false;
        QTest::newRow("start of a frame") << QByteArray::fromHex("4503") << true;
    }
    void trailingBytesKeepReply()
    {
        QFETCH(QByteArray, trailer);
        QFETCH(bool, sameEvent);
        const QByteArray reply = QByteArray::fromHex("450211227a");
        if (sameEvent) {
            arrive(reply + trailer);
        } else {
            arrive(reply);
            arrive(trailer);
        }
        QCOMPARE(int(RxReady), 1);
        QCOMPARE(int(RxLen), 2);
        QCOMPARE(RxData[0], int16_t(0x11));
        QCOMPARE(RxData[1], int16_t(0x22));
        // State 0 shows that the trailer began no frame, even where it was 45 03, a plausible
        // start and length.
        QCOMPARE(int(RxState), 0);
        // The next try clears RxReady: its reply is received as usual.
        RxReady = 0;
        arrive(QByteArray::fromHex("450133" "79"));
        QCOMPARE(int(RxReady), 1);
        QCOMPARE(int(RxLen), 1);
        QCOMPARE(RxData[0], int16_t(0x33));
    }

    // A monitor frame is nobody's answer: it neither stops nor restarts the
    // watchdog of a waiting exchange, so the wait ends on time.
    void monitorFramesLeaveWatchdog()
    {
        Link::RadioLink &l = Link::link();
        Link::link().setMonitorHandler([] {});
        MonitOn = 1;
        l.Timer3.setInterval(1000);
        l.Timer3.setEnabled(true);
        // Frames arrive at 300, 600, 900 and 1200 ms. Had each one restarted the timer, no tick
        // would have come by the end of the loop.
        for (int i = 0; i < 4; ++i) {
            VirtualEnv::runFor(300);
            arrive(QByteArray::fromHex("450211227a"));
            QVERIFY(l.Timer3.isEnabled());
        }
        // 1200 ms in: the tick at 1000 ms came although frames kept arriving.
        QCOMPARE(int(TimeOut), 1);
        QCOMPARE(int(RetryCnt), 1);
    }

    // Bytes waiting while receive events are off are handled once re-armed.
    void rearmHandlesWaitingBytes()
    {
        Link::link().MSComm1.setRThreshold(0);
        arrive(QByteArray::fromHex("450045"));
        QCOMPARE(int(RxReady), 0);
        Link::link().MSComm1.setRThreshold(1);
        QCoreApplication::processEvents();
        QCOMPARE(int(RxReady), 1);
    }

    void monitorGetsFramesInsteadOfSender()
    {
        int handed = 0;
        Link::link().setMonitorHandler([&] { ++handed; });
        MonitOn = 1;
        // Both frames come in one burst, so the handler must run once per frame and not once per
        // receive event.
        arrive(QByteArray::fromHex("450045" "450211227a"));
        QCOMPARE(handed, 2);
        QCOMPARE(int(RxReady), 0);
    }

    void lineModeWraps()
    {
        RxLineMode = 1;
        QByteArray bytes(300, 'a');
        arrive(bytes);
        // The buffer wraps after 256 bytes: 300 - 256 = 44.
        QCOMPARE(int(RxLinePos), 44);
        QCOMPARE(int(RxReady), 0);
        QCOMPARE(int(RxState), 0);
        arrive(QByteArray("ok\r"));
        QCOMPARE(int(RxReady), 1);
        // The letters go to 44 and 45 and the return to 46, so the return is stored as well as
        // ending the line.
        QCOMPARE(RxLineBuf[46], uint8_t(13));
    }

    // A reply that breaks off ends its try one watchdog interval after its
    // last byte, and the partial frame is dropped.
    void partialFrameTimesOut()
    {
        Link::RadioLink &l = Link::link();
        l.Timer3.setInterval(1000);
        l.Timer3.setEnabled(true);
        VirtualEnv::runFor(600);
        arrive(QByteArray::fromHex("4502" "11"));
        QCOMPARE(int(RxState), 2);
        QVERIFY(l.Timer3.isEnabled());
        // This ends 1599 ms after the timer was enabled, past its first due time of 1000 ms.
        // TimeOut still being 0 shows that the arriving bytes restarted the interval.
        VirtualEnv::runFor(999);
        QCOMPARE(int(TimeOut), 0);
        VirtualEnv::runFor(2);
        QCOMPARE(int(TimeOut), 1);
        QCOMPARE(int(RxState), 0);
        // These two bytes would have completed the frame; with the state back at 0 they are
        // strays.
        arrive(QByteArray::fromHex("22" "7a"));
        QCOMPARE(int(RxReady), 0);
    }

    void lineWithoutReturnTimesOut()
    {
        Link::RadioLink &l = Link::link();
        RxLineMode = 1;
        // The timer is given an interval but not enabled: the bytes arriving in line mode switch
        // it on, and the return at the end switches it off.
        l.Timer3.setInterval(1000);
        arrive(QByteArray("partial"));
        QVERIFY(l.Timer3.isEnabled());
        VirtualEnv::runFor(1001);
        QCOMPARE(int(TimeOut), 1);
        arrive(QByteArray("\r"));
        QVERIFY(!l.Timer3.isEnabled());
    }
};

// Creates a QCoreApplication without a GUI, which is enough for the event processing in arrive.
QTEST_GUILESS_MAIN(TestReceiver)
#include "test_receiver.moc"
