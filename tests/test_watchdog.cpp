// The reply watchdog, the sender and the send-and-wait routines, on virtual time.
#include "link/frames.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "platform/vbtimer.h"
#include "virtual_env.h"
#include <QtTest>

using namespace Module1;
using Platform::timeGetTime;

// Stands in for the main window and the progress window.
struct FakeUi : Link::LinkUi {
    QList<int> status;
    bool buttonsDisabled = false;
    int hides = 0;
    bool timer2 = false;
    void setStBar(int n) override { status << n; }
    bool bothButtonsDisabled() const override { return buttonsDisabled; }
    void enableButtons() override { buttonsDisabled = false; }
    void hideProgress() override { ++hides; }
    void progressBarZero() override {}
    void setTimer2(bool on) override { timer2 = on; }
};

class TestWatchdog : public QObject
{
    Q_OBJECT
    VirtualEnv *env = nullptr;
    SimRadio *radio = nullptr;
    FakeUi *ui = nullptr;
    QList<uint32_t> sendTimes;

    Link::RadioLink &L() { return Link::link(); }

private slots:
    void init()
    {
        env = new VirtualEnv();
        radio = new SimRadio();
        ui = new FakeUi();
        sendTimes.clear();
        MemoryPorts::setPort(1, MemoryPorts::Present, radio);
        L().MSComm1.setCommPort(1);
        L().MSComm1.setInputLen(1);
        QCOMPARE(L().MSComm1.open(), 0);
        L().setUi(ui);
        QVERIFY(Link::pack_pc_cmd(0x41));
        // When each request reached the radio.
        radio->responder = [this](const QByteArray &) {
            sendTimes << timeGetTime();
            return SimRadio::replyFrame(0x41, QByteArray::fromHex("0102"));
        };
    }
    void cleanup()
    {
        delete env;
        delete radio;
        delete ui;
    }

    void replyOnFirstTry()
    {
        RxData[0] = 0;
        QCOMPARE(L().Pc_Send_dt(), int16_t(1));
        QCOMPARE(radio->frames.size(), 1);
        QCOMPARE(radio->frames[0], QByteArray::fromHex("410300000549"));
        QCOMPARE(RxData[0], int16_t(1));
        QCOMPARE(RxData[1], int16_t(2));
        QCOMPARE(int(OpDone), 1);
        QVERIFY(L().Timer1.isEnabled());
        QCOMPARE(L().Timer1.interval(), 1000);
        QVERIFY(env->boxes.calls.isEmpty());
    }

    // Sends without a reply, by what RetryCnt was left at.
    void triesByRetryCount_data()
    {
        QTest::addColumn<int>("retry");
        QTest::addColumn<int>("sends");
        QTest::newRow("fresh") << 0 << 3;
        QTest::newRow("one left over") << 1 << 2;
        QTest::newRow("two") << 2 << 1;
        QTest::newRow("more") << 7 << 1;
    }
    void triesByRetryCount()
    {
        QFETCH(int, retry);
        QFETCH(int, sends);
        radio->mode = SimRadio::Silent;
        RetryCnt = int16_t(retry);
        const uint32_t start = timeGetTime();
        QCOMPARE(L().Pc_Send_dt(), int16_t(0));
        QCOMPARE(radio->frames.size(), sends);
        const uint32_t took = timeGetTime() - start;
        // Each try is one watchdog second after its 20 ms settle.
        QVERIFY2(took >= uint32_t(sends) * 1000 && took < uint32_t(sends) * 1000 + 100,
                 qPrintable(QString::number(took)));
        QCOMPARE(int(GiveUp), 1);
        QVERIFY(!L().Timer3.isEnabled());
        // No main-window operation runs: no box.
        QVERIFY(env->boxes.calls.isEmpty());
    }

    void sendsAreAboutOneSecondApart()
    {
        radio->responder = [this](const QByteArray &) {
            sendTimes << timeGetTime();
            return QByteArray();
        };
        QCOMPARE(L().Pc_Send_dt(), int16_t(0));
        QCOMPARE(sendTimes.size(), 3);
        for (int i = 1; i < 3; ++i) {
            const uint32_t gap = sendTimes[i] - sendTimes[i - 1];
            QVERIFY2(gap >= 1000 && gap <= 1050, qPrintable(QString::number(gap)));
        }
    }

    // The watchdog keeps counting after a reply: an exchange 1.5 s later gets two sends.
    void driftAfterReply()
    {
        QCOMPARE(L().Pc_Send_dt(), int16_t(1));
        VirtualEnv::runFor(1500);
        QCOMPARE(int(RetryCnt), 1);
        radio->mode = SimRadio::Silent;
        QCOMPARE(L().Pc_Send_dt(), int16_t(0));
        QCOMPARE(radio->frames.size(), 3);
    }

    void closedPortShowsBoxPerSend()
    {
        L().MSComm1.close();
        for (int i = 0; i < 3; ++i)
            L().send_uart();
        QCOMPARE(env->boxes.calls.size(), 3);
        QCOMPARE(env->boxes.calls[0].prompt, MsgText[15]);
        QCOMPARE(L().MSComm1.rThreshold(), 0);
    }

    // A box (or file dialog) opened under the wait runs its own loop for
    // seconds: the answer that came in time still counts when it closes.
    void answerUnderOpenBox_data()
    {
        QTest::addColumn<bool>("toolLoop");
        QTest::newRow("Pc_Send_dt") << false;
        QTest::newRow("tool send-and-wait") << true;
    }
    void answerUnderOpenBox()
    {
        QFETCH(bool, toolLoop);
        Platform::VbTimer opener;
        opener.setInterval(100);
        QObject::connect(&opener, &Platform::VbTimer::tick, [&] {
            opener.setEnabled(false);
            VirtualEnv::runFor(6000); // the box's own event loop
        });
        opener.setEnabled(true);
        const bool ok = toolLoop ? L().toolSendAndWait([] { return Link::pack_pc_cmd(0x41); })
                                 : L().Pc_Send_dt() == 1;
        QVERIFY(ok);
        QCOMPARE(radio->frames.size(), 1);
        QCOMPARE(RxData[1], int16_t(2));
    }

    // The port is gone: the exchange fails at its first send, without waiting
    // out its tries and without a box of the link's; the caller reports it.
    void closedPortFailsAtOnce_data()
    {
        QTest::addColumn<bool>("toolLoop");
        QTest::newRow("Pc_Send_dt") << false;
        QTest::newRow("tool send-and-wait") << true;
    }
    void closedPortFailsAtOnce()
    {
        QFETCH(bool, toolLoop);
        MemoryPorts::line(1)->hangUp();
        const uint32_t t0 = timeGetTime();
        const bool ok = toolLoop ? L().toolSendAndWait([] { return Link::pack_pc_cmd(0x41); })
                                 : L().Pc_Send_dt() == 1;
        QVERIFY(!ok);
        QVERIFY(timeGetTime() - t0 < 100);
        QVERIFY(env->boxes.calls.isEmpty());
        QCOMPARE(int(GiveUp), 1);
        QVERIFY(!L().Timer3.isEnabled());
    }

    // Both ways of losing the port tell the windows.
    void portClosedSignalled_data()
    {
        QTest::addColumn<bool>("stuck");
        QTest::newRow("device vanished") << false;
        QTest::newRow("stuck device closed by the sender") << true;
    }
    void portClosedSignalled()
    {
        QFETCH(bool, stuck);
        int closed = 0;
        QObject context;
        QObject::connect(&L(), &Link::RadioLink::portClosed, &context, [&] { ++closed; });
        if (stuck) {
            MemoryPorts::line(1)->stuck = true;
            L().send_uart();
        } else {
            MemoryPorts::line(1)->hangUp();
        }
        QVERIFY(!L().MSComm1.portOpen());
        QCOMPARE(closed, 1);
    }

    // Bytes that come back while the request goes out (an echoing cable) or
    // within the settle never reach the receiver.
    void echoIsDiscarded()
    {
        MemoryPorts::setEcho(1, true);
        radio->mode = SimRadio::Silent;
        L().send_uart();
        QCoreApplication::processEvents();
        QCOMPARE(int(RxReady), 0);
        QCOMPARE(L().MSComm1.inBufferCount(), 0);
        QCOMPARE(L().MSComm1.rThreshold(), 1);
        QVERIFY(Platform::clockElapsed(uint32_t(SendTime), timeGetTime()) >= 20);
    }

    // During a main-window operation the giving-up tick reports once, with the
    // watchdog already off so that the box cannot stack up.
    void giveUpDuringOperationShowsOneBox()
    {
        radio->mode = SimRadio::Silent;
        ui->buttonsDisabled = true;
        OpDone = 0;
        bool timerOffUnderBox = false;
        env->boxes.onShow = [&](const Platform::MsgBoxCall &) {
            timerOffUnderBox = !L().Timer3.isEnabled();
            VirtualEnv::runFor(3000); // the box stays up a while
        };
        L().send_uart();
        RxReady = 0;
        TimeOut = 0;
        L().Timer3.setEnabled(true);
        L().Timer3.setInterval(5000);
        RetryCnt = 2;
        L().waitReply();
        QCOMPARE(env->boxes.calls.size(), 1);
        QVERIFY(timerOffUnderBox);
        QCOMPARE(env->boxes.calls[0].prompt, MsgText[21]);
        QCOMPARE(env->boxes.calls[0].title, MsgText[1]);
        QCOMPARE(env->boxes.calls[0].style, 0);
        QCOMPARE(ui->status, (QList<int>{7, 3}));
        QVERIFY(!ui->buttonsDisabled);
        QCOMPARE(ui->hides, 1);
        QVERIFY(ui->timer2);
        QCOMPARE(ProgVal, 0.0);
    }

    void toolLoopAnsweredOnSecondTry()
    {
        int calls = 0;
        radio->responder = [&](const QByteArray &) {
            return ++calls == 2 ? SimRadio::replyFrame(0x45, QByteArray()) : QByteArray();
        };
        RetryCnt = 9;
        const bool ok = L().toolSendAndWait([] { return Link::pack_pc_cmd(0x52); });
        QVERIFY(ok);
        QCOMPARE(radio->frames.size(), 2);
        QCOMPARE(int(OpDone), 0); // the handler sets it when it has shown the data
    }

    void toolLoopGivesUpAfterThree()
    {
        radio->mode = SimRadio::Silent;
        QVERIFY(!L().toolSendAndWait([] { return Link::pack_pc_cmd(0x52); }));
        QCOMPARE(radio->frames.size(), 3);
    }

    // One exchange at a time: a second one started from inside a wait is refused.
    void nestedExchangeRefused()
    {
        int16_t inner = -1;
        bool couldBegin = true;
        radio->mode = SimRadio::Silent;
        QTimer::singleShot(0, this, [&] {
            couldBegin = L().tryBeginOperation();
            inner = L().Pc_Send_dt();
        });
        RetryCnt = 2;
        QCOMPARE(L().Pc_Send_dt(), int16_t(0));
        QCOMPARE(inner, int16_t(0));
        QCOMPARE(radio->frames.size(), 1);
        QVERIFY(!couldBegin);
        QVERIFY(L().tryBeginOperation());
        L().endOperation();
    }

    void exitEndsTheWait()
    {
        radio->mode = SimRadio::Silent;
        QTimer::singleShot(0, this, [] { Link::link().shutdown(); });
        const uint32_t start = timeGetTime();
        QCOMPARE(L().Pc_Send_dt(), int16_t(0));
        QVERIFY(timeGetTime() - start < 100);
        Platform::setExiting(false);
    }

    void timer1RefreshesStatus()
    {
        L().Timer1.setInterval(1000);
        L().Timer1.setEnabled(true);
        VirtualEnv::runFor(1001);
        QCOMPARE(ui->status, QList<int>{11});
        QVERIFY(!L().Timer1.isEnabled());
        L().MSComm1.close();
        L().Timer1.setEnabled(true);
        VirtualEnv::runFor(1001);
        QCOMPARE(ui->status, (QList<int>{11, 2}));
    }

    void intervalZeroNeverFires()
    {
        L().Timer1.setInterval(0);
        L().Timer1.setEnabled(true);
        VirtualEnv::runFor(5000);
        QVERIFY(ui->status.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWatchdog)
#include "test_watchdog.moc"
