// The test mode window: the monitor requests and the stream they start, shown
// box by box, the DTMF test requests and their reports, a closed port, a
// monitor that swallows replies, one exchange at a time, and closing the
// window while its test waits.
#include "link/frames.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "main/port_select.h"
#include "main_window_env.h"
#include "platform/vb_widgets.h"
#include "platform/vbtimer.h"
#include "tools/test_mode_window.h"
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include "test_helpers.h"
#include <QtTest>

using namespace Module1;
using TestHelpers::hex;
using TestMode::Form4;

namespace {

// A reply frame of the monitor stream arriving on the line, as one receive event.
void stream(const QList<QByteArray> &datas)
{
    // Frames are joined into one injection, so when a test passes several, the receiver has to
    // find the frame borders itself.
    QByteArray bytes;
    for (const QByteArray &d : datas)
        bytes += SimRadio::replyFrame(0x45, d);
    MemoryPorts::line(1)->inject(bytes);
    // An injected frame is only seen once the virtual clock runs, so a test can check the boxes
    // straight after this returns.
    VirtualEnv::runFor(5);
}

// A copy of what the window shows for the stream. Text6 and Text7 are left out because no stream
// row expects anything in them.
struct Boxes {
    QString t1, t2, t3, t4, t5;
    unsigned shape;
};

Boxes boxes(const Form4 *w)
{
    return {w->Text1->text(), w->Text2->text(), w->Text3->text(), w->Text4->text(), w->Text5->text(),
            w->Shape1->fillColor()};
}

// The prompts in the order they were shown. Comparing the whole list checks the number of boxes as
// well as their wording, so an extra box fails the test too.
QStringList boxTexts(const MainWindowEnv &env)
{
    QStringList l;
    for (const auto &c : env.boxes.calls)
        l << c.prompt;
    return l;
}

// A radio whose monitor streams a frame every 300 ms and that answers
// the DTMF requests; a wait that would never end is cut at 30 s.
struct Streaming {
    // The timer is a member, so the 30 s limit holds for as long as the Streaming object lives.
    // Declare that object after the MainWindowEnv it is given.
    Platform::VbTimer guard;
    explicit Streaming(MainWindowEnv &env)
    {
        env.radio.streamPeriodMs = 300;
        // Requests that begin with 0x55, the monitor ones, get an empty array, which stands for no
        // reply. Every other request gets an empty 0x45 frame, enough to count as an answer.
        env.radio.responder = [](const QByteArray &f) {
            return uint8_t(f[0]) == 0x55 ? QByteArray() : SimRadio::replyFrame(0x45, QByteArray());
        };
        // Setting the exiting flag breaks an endless wait instead of hanging the run. Tests then
        // check that exiting() is still false, which shows that the wait ended by itself and not
        // through this guard.
        QObject::connect(&guard, &Platform::VbTimer::tick, [] { Platform::setExiting(true); });
        guard.setInterval(30000);
        guard.setEnabled(true);
    }
};

} // namespace

// Qt Test runs each private slot as a test and feeds a slot X from the table built by X_data.
// open() stays outside the slots so that it is not run as a test. The Module1 variables are
// globals, so a test sets the ones it depends on before it clicks.
class TestTestModeWindow : public QObject
{
    Q_OBJECT

    Form4 *open()
    {
        // The window is reached through form4() and not owned here. After a close the pointer must
        // not be used again, and tests that close it watch it through a QPointer.
        TestMode::showForm4();
        Form4 *w = TestMode::form4();
        Q_ASSERT(w);
        return w;
    }

private slots:
    void loadState()
    {
        MainWindowEnv env;
        Form4 *w = open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Test mode"));
        for (auto *t : {w->Text1, w->Text2, w->Text3, w->Text4, w->Text5, w->Text6, w->Text7})
            QCOMPARE(t->text(), QStringLiteral("0"));
        QCOMPARE(w->Combo1->count(), 2);
        QCOMPARE(w->Combo1->itemText(0), QStringLiteral("DTMF 发射测试"));
        QCOMPARE(w->Combo1->itemText(1), QStringLiteral("DTMF 接收测试"));
        QCOMPARE(w->Combo1->text(), QStringLiteral("DTMF 发射测试"));
        QCOMPARE(w->Combo1->listIndex(), 0);
        QCOMPARE(w->Shape1->fillColor(), TestMode::kGreen);
        QCOMPARE(w->Label6->text(), QStringLiteral("AD "));
        // Opening the window must send nothing, because the request tests count frames from zero.
        QVERIFY(env.radio.frames.isEmpty());
    }

    // The last byte of each request is the sum of those before it: 0x55 + 0x01 + 0x01 = 0x57 for
    // the receiver start, and 0x58 for the battery start. Both stops send the same frame and
    // differ only in what they clear.
    void monitorRequests_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("monitOn");
        QTest::addColumn<bool>("cleared"); // OpDone and RxData(0..17) cleared
        QTest::newRow("receiver start") << 1 << hex("55010157") << 1 << false;
        QTest::newRow("receiver stop") << 2 << hex("55010056") << 0 << true;
        QTest::newRow("battery start") << 3 << hex("55010258") << 1 << false;
        QTest::newRow("battery stop") << 4 << hex("55010056") << 0 << false;
    }
    void monitorRequests()
    {
        QFETCH(int, button);
        QFETCH(QByteArray, frame);
        QFETCH(int, monitOn);
        QFETCH(bool, cleared);
        MainWindowEnv env;
        // With no reply coming, a sender that waited or retried would show up as elapsed time or
        // as extra frames.
        env.radio.mode = SimRadio::Silent;
        Form4 *w = open();
        // MonitOn begins at the opposite of the expected value, so a click that leaves it alone
        // fails.
        MonitOn = int16_t(1 - monitOn);
        RxReady = 1;
        OpDone = 1;
        // Each cell gets a value of its own, up to index 18, one past the range that the receiver
        // stop clears. RxData[17] starts at 18 and must become 0, while RxData[18] must keep its
        // 19.
        for (int i = 0; i <= 18; ++i)
            RxData[i] = int16_t(i + 1);
        QPushButton *b[] = {w->Command1, w->Command2, w->Command3, w->Command4};
        const uint32_t t0 = Platform::timeGetTime();

        b[button - 1]->click();

        // Sent once, nothing awaited, the watchdog not armed.
        QVERIFY(Platform::timeGetTime() - t0 < 100);
        QCOMPARE(env.radio.frames.size(), 1);
        QCOMPARE(env.radio.frames[0].toHex(), frame.toHex());
        QCOMPARE(int(MonitOn), monitOn);
        QVERIFY(!Link::link().Timer3.isEnabled());
        // Only the start requests are held to clearing RxReady; for the stops the test makes no
        // demand on it.
        if (monitOn)
            QCOMPARE(int(RxReady), 0);
        QCOMPARE(int(OpDone), cleared ? 0 : 1);
        QCOMPARE(int(RxData[17]), cleared ? 0 : 18);
        QCOMPARE(int(RxData[0]), cleared ? 0 : 1);
        QCOMPARE(int(RxData[18]), 19);
        // Three more seconds would bring out a late retry or a delayed message box.
        env.runFor(3000);
        QCOMPARE(env.radio.frames.size(), 1);
        QVERIFY(env.boxes.calls.isEmpty());
    }

    // Data bytes are read high byte first, and the first byte picks the set. In 01 50 0102 000a
    // 2a, set 1 fills Text1 to Text4 with 0x50 = 80, 0x0102 = 258, 0x000a = 10 and 0x2a = 42. In
    // 02 01 0320, set 2 puts 0x0320 = 800 into Text5 and its second byte picks the colour, 1 for
    // red and 0 for green.
    void streamShown_data()
    {
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<QStringList>("texts"); // Text1..Text5
        QTest::addColumn<unsigned>("shape");
        QTest::newRow("receiver set")
            << QList<QByteArray>{hex("01500102000a2a")} << QStringList{"80", "258", "10", "42", "0"}
            << TestMode::kGreen;
        QTest::newRow("battery charging")
            << QList<QByteArray>{hex("02010320")} << QStringList{"0", "0", "0", "0", "800"} << TestMode::kRed;
        // Green is also the colour at load, so the first frame turns the shape red to prove that
        // the second one turns it back.
        QTest::newRow("battery not charging")
            << QList<QByteArray>{hex("02010320"), hex("02000320")} << QStringList{"0", "0", "0", "0", "800"}
            << TestMode::kGreen;
        // The same bytes as the first row except for the set number 3, so only that number can be
        // the reason nothing is shown.
        QTest::newRow("unknown set changes nothing")
            << QList<QByteArray>{hex("03500102000a2a")} << QStringList{"0", "0", "0", "0", "0"}
            << TestMode::kGreen;
        // Guards against signed arithmetic: 0x8000 must read 32768 and 0xffff must read 65535, not
        // negative values.
        QTest::newRow("high byte 128 and more, every box shown")
            << QList<QByteArray>{hex("01ff8000ffff7f")} << QStringList{"255", "32768", "65535", "127", "0"}
            << TestMode::kGreen;
        QTest::newRow("both sets, each into its own boxes")
            << QList<QByteArray>{hex("01500102000a2a"), hex("020101f4")}
            << QStringList{"80", "258", "10", "42", "500"} << TestMode::kRed;
        // The second frame is 01 0002 0003 0f after its set number, giving 1, 2, 3 and 15. Each
        // box must be overwritten, not added to.
        QTest::newRow("later frame replaces earlier")
            << QList<QByteArray>{hex("01500102000a2a"), hex("0101000200030f")}
            << QStringList{"1", "2", "3", "15", "0"} << TestMode::kGreen;
    }
    void streamShown()
    {
        QFETCH(QList<QByteArray>, frames);
        QFETCH(QStringList, texts);
        QFETCH(unsigned, shape);
        MainWindowEnv env;
        env.radio.mode = SimRadio::Silent;
        Form4 *w = open();
        // The receiver start is used for the battery rows as well: the set number in the frame
        // decides which boxes change, not the button that started the stream.
        w->Command1->click();
        QCOMPARE(int(MonitOn), 1);

        stream(frames);

        const Boxes b = boxes(w);
        QCOMPARE(QStringList({b.t1, b.t2, b.t3, b.t4, b.t5}), texts);
        QCOMPARE(b.shape, shape);
        // Taken by the window, not left for a waiting sender.
        QCOMPARE(int(RxReady), 0);
    }

    void streamInOneEventSplitAndBroken()
    {
        MainWindowEnv env;
        env.radio.mode = SimRadio::Silent;
        Form4 *w = open();
        w->Command3->click();
        // A frame with a bad checksum is dropped; the good one after it is shown.
        QByteArray bad = SimRadio::replyFrame(0x45, hex("01500102000a2a"));
        // The checksum is the last byte of the frame, so raising it by one spoils the frame and
        // leaves its length and data intact.
        bad[bad.size() - 1] = char(bad.back() + 1);
        const QByteArray good = SimRadio::replyFrame(0x45, hex("02010064"));
        // The first three bytes of the good frame arrive together with the bad one and the rest in
        // a later event. The receiver must drop the bad frame without losing the start of the
        // next, and keep the partial frame between events.
        MemoryPorts::line(1)->inject(bad + good.left(3));
        env.runFor(5);
        // Text1 would read 80 if the bad frame had been accepted, and Text5 would have changed if
        // the half frame had been used too early.
        QCOMPARE(w->Text1->text(), QStringLiteral("0"));
        QCOMPARE(w->Text5->text(), QStringLiteral("0"));
        MemoryPorts::line(1)->inject(good.mid(3));
        env.runFor(5);
        // 0x0064 = 100, and the 01 before it turns the shape red.
        QCOMPARE(w->Text5->text(), QStringLiteral("100"));
        QCOMPARE(w->Shape1->fillColor(), TestMode::kRed);
    }

    void afterStopFrameWaitsForSender()
    {
        MainWindowEnv env;
        env.radio.mode = SimRadio::Silent;
        Form4 *w = open();
        w->Command1->click();
        stream({hex("01500102000a2a")});
        // The battery stop ends a stream that the receiver button started, so the two stops are
        // interchangeable for MonitOn.
        w->Command4->click();
        QCOMPARE(int(MonitOn), 0);
        stream({hex("01010002000304")});
        QCOMPARE(w->Text1->text(), QStringLiteral("80"));
        // With MonitOn at 0 the same kind of frame takes the other road: the boxes keep their old
        // values and RxReady stays 1 for a sender to pick up.
        QCOMPARE(int(RxReady), 1);
        QCOMPARE(int(RxData[1]), 1);
    }

    void closedWindowKeepsMonitor()
    {
        MainWindowEnv env;
        env.radio.mode = SimRadio::Silent;
        Form4 *w = open();
        w->Command1->click();
        QPointer<Form4> p(w);
        w->close();
        // A deferred delete normally waits for the event loop, which a test slot does not return
        // to, so it is flushed by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!p);
        QCOMPARE(env.radio.frames.size(), 1); // no stop request on close
        QCOMPARE(int(MonitOn), 1);
        stream({hex("01500102000a2a")});
        // While MonitOn is 1 a frame is taken even with no window to show it. Left in place, it
        // could pass for the answer to the next request.
        QCOMPARE(int(RxReady), 0);
        // A new window takes the running stream.
        Form4 *again = open();
        // The new window starts from its load values; the frame that came while no window was open
        // is not replayed.
        QCOMPARE(again->Text1->text(), QStringLiteral("0"));
        stream({hex("01500102000a2a")});
        QCOMPARE(again->Text1->text(), QStringLiteral("80"));
    }

    // The fifth byte carries the choice: 1 for transmit, 2 for receive, 0 for stop. The last byte
    // is again the sum, for example 0x66 + 0x05 + 0x01 = 0x6c. Only the exact text of the first
    // entry selects the transmit test here, and the typed text gives 2.
    void dtmfRequests_data()
    {
        QTest::addColumn<int>("button"); // 5 start, 6 stop
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("transmit test") << 5 << QStringLiteral("DTMF 发射测试") << hex("660500000100006c");
        QTest::newRow("receive test") << 5 << QStringLiteral("DTMF 接收测试") << hex("660500000200006d");
        QTest::newRow("typed text is the receive test") << 5 << QStringLiteral("abc") << hex("660500000200006d");
        QTest::newRow("stop") << 6 << QStringLiteral("DTMF 发射测试") << hex("660500000000006b");
    }
    void dtmfRequests()
    {
        QFETCH(int, button);
        QFETCH(QString, choice);
        QFETCH(QByteArray, frame);
        MainWindowEnv env;
        Form4 *w = open();
        if (choice == w->Combo1->itemText(1))
            w->Combo1->setListIndex(1);
        else if (choice != w->Combo1->itemText(0)) {
            // Selecting the current text first makes the typed keys replace it; otherwise they
            // would be added to the entry already there.
            w->Combo1->lineEdit()->selectAll();
            QTest::keyClicks(w->Combo1->lineEdit(), choice);
        }
        QCOMPARE(w->Combo1->text(), choice);
        // Leftover values that appear in none of the expected frames, so a request built from
        // stale parameters would not match.
        CmdPar1 = 7;
        CmdPar2 = 9;

        (button == 5 ? w->Command5 : w->Command6)->click();

        QCOMPARE(env.radio.frames.size(), 1);
        QCOMPARE(env.radio.frames[0].toHex(), frame.toHex());
        QCOMPARE(int(DataCnt), 3);
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("测试模式 写 OK!!"));
        QCOMPARE(env.boxes.calls[0].title, QStringLiteral("测试模式选择"));
        QCOMPARE(env.boxes.calls[0].style, int(Platform::vbOKOnly));
    }

    // The sends column counts tries: an open port without a usable answer gives three, a closed
    // port none. Each row ends in a single failure box.
    void dtmfFailures_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("sends");
        QTest::addColumn<int>("portBoxes");
        QTest::newRow("no answer") << "silent" << 3 << 0;
        QTest::newRow("port closed") << "closed" << 0 << 0; // one failure, one box
        QTest::newRow("monitor takes the reply") << "monitor" << 3 << 0;
    }
    void dtmfFailures()
    {
        QFETCH(QString, how);
        QFETCH(int, sends);
        QFETCH(int, portBoxes);
        MainWindowEnv env;
        Form4 *w = open();
        if (how == "silent")
            env.radio.mode = SimRadio::Silent;
        // Here the radio does answer each try, but with a monitor frame. As the monitor is on, the
        // window takes it for display and the sender is left without a reply.
        if (how == "monitor") {
            env.radio.responder = [](const QByteArray &f) {
                return uint8_t(f[0]) == 0x55 ? QByteArray() : SimRadio::replyFrame(0x45, hex("0101000200030f"));
            };
            w->Command1->click();
            // Drops the monitor start request so that only the DTMF tries are counted.
            env.radio.frames.clear();
        }
        if (how == "closed")
            Link::link().MSComm1.close();

        w->Command5->click();

        QCOMPARE(env.radio.frames.size(), sends);
        QCOMPARE(env.boxes.calls.size(), portBoxes + 1);
        for (int i = 0; i < portBoxes; ++i)
            QCOMPARE(env.boxes.calls[i].prompt, QStringLiteral("请设置串口"));
        QCOMPARE(env.boxes.calls.last().prompt, QStringLiteral("测试模式 写 出错!!"));
        QCOMPARE(env.boxes.calls.last().title, QStringLiteral("测试模式选择"));
        if (how == "monitor") {
            // The reply was shown, not lost: its data byte 0x01 stands in Text1, and the failed
            // test has not switched the monitor off.
            QCOMPARE(w->Text1->text(), QStringLiteral("1"));
            QCOMPARE(int(MonitOn), 1);
        }
    }

    void monitorPortClosedEndsQuietly()
    {
        MainWindowEnv env;
        Form4 *w = open();
        Link::link().MSComm1.close();
        w->Command1->click();
        w->Command2->click();
        // One port prompt for each click and no failure report. This differs from the DTMF test,
        // where a closed port gives the failure box alone.
        QCOMPARE(env.boxes.calls.size(), 2);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("请设置串口"));
        QCOMPARE(env.boxes.calls[1].prompt, QStringLiteral("请设置串口"));
    }

    void noSecondExchangeWhileWaiting()
    {
        MainWindowEnv env;
        Form4 *w = open();
        bool tried = false;
        // The responder runs while the Command5 click is still inside its exchange, so these
        // clicks are nested in it. The tried flag lets them happen once; if a nested request did
        // get through, it would otherwise call back here without end.
        env.radio.responder = [&](const QByteArray &) {
            if (!tried) {
                tried = true;
                w->Command1->click();
                w->Command6->click();
            }
            return SimRadio::replyFrame(0x45, QByteArray());
        };

        w->Command5->click();

        // One frame means that neither nested click sent anything, and MonitOn at 0 means that the
        // refused start did not change the state either. The outer exchange must still end with
        // its own answer.
        QCOMPARE(env.radio.frames.size(), 1);
        QCOMPARE(env.radio.frames[0].toHex(), hex("660500000100006c").toHex());
        QCOMPARE(int(MonitOn), 0);
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("测试模式 写 OK!!"));
    }

    // The stream's frames are not the DTMF test's answer and keep no wait alive.
    void dtmfDuringStreamEnds()
    {
        MainWindowEnv env;
        Streaming s(env);
        Form4 *w = open();
        w->Command1->click();
        // At one frame every 300 ms, a second is enough for several to arrive, so the test begins
        // with the stream well under way.
        VirtualEnv::runFor(1000);
        QCOMPARE(w->Text1->text(), QStringLiteral("80"));
        env.radio.frames.clear();
        const uint32_t t0 = Platform::timeGetTime();
        w->Command5->click();
        QVERIFY(!Platform::exiting());
        // A wait that began again with each stream frame would never run out, since the frames
        // come closer together than the wait. The bound holds all three tries together, in virtual
        // time.
        QVERIFY2(Platform::timeGetTime() - t0 < 3200, qPrintable(QString::number(Platform::timeGetTime() - t0)));
        QCOMPARE(env.radio.frames.size(), 3);
        QCOMPARE(boxTexts(env), QStringList{QStringLiteral("测试模式 写 出错!!")});
        // Giving up on the DTMF test must not stop the monitor.
        QVERIFY(env.radio.streaming());
    }

    // Either stop button ends the stream while the DTMF test waits: the stop
    // goes out, and the test's later tries send its own request and get its answer.
    void stopWhileDtmfWaits_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("stop");
        QTest::newRow("receiver stop") << 1 << 2;
        QTest::newRow("battery stop") << 3 << 4;
    }
    // Unlike the monitor start and the DTMF stop, which are refused during an exchange, the two
    // monitor stops must get through.
    void stopWhileDtmfWaits()
    {
        QFETCH(int, start);
        QFETCH(int, stop);
        MainWindowEnv env;
        Streaming s(env);
        Form4 *w = open();
        // The empty first entry makes the index match the button number.
        QPushButton *buttons[] = {nullptr, w->Command1, w->Command2, w->Command3, w->Command4};
        buttons[start]->click();
        VirtualEnv::runFor(700);
        env.radio.frames.clear();
        Platform::VbTimer stopper;
        QObject::connect(&stopper, &Platform::VbTimer::tick, [&] {
            // The timer is switched off before the click, so it cannot tick again if the click
            // lets events run.
            stopper.setEnabled(false);
            buttons[stop]->click();
        });
        // The tick comes 500 ms into the Command5 click below, while that click waits and the
        // stream is still taking the replies.
        stopper.setInterval(500);
        stopper.setEnabled(true);
        w->Command5->click();
        QVERIFY(!Platform::exiting());
        QVERIFY(env.radio.frames.contains(hex("55010056")));
        QVERIFY(!env.radio.streaming());
        // The stop is sent in the middle of another exchange, so this checks that the later tries
        // still carry the DTMF request and not the bytes of the stop.
        for (const QByteArray &f : env.radio.frames)
            if (f != hex("55010056"))
                QCOMPARE(f.toHex(), hex("660500000100006c").toHex());
        QCOMPARE(boxTexts(env), QStringList{QStringLiteral("测试模式 写 OK!!")});
        QCOMPARE(int(MonitOn), 0);
    }

    // The same over a real pseudo-terminal and real time, with the radio
    // streaming every 300 ms: a DTMF test started during the stream ends
    // after its tries, and the stop pressed while a second one waits goes out
    // at once and lets that test get its answer.
    void streamOverPty()
    {
        MainWindowEnv env;
        Streaming s(env);
        env.radio.replyDelayMs = 60; // well clear of the 20 ms settle
        // The order matters: the in-memory port is closed before the backend is changed, and the
        // path is in the environment before Set_Com opens port 1. The PtyRadio uses env.radio, so
        // it is declared after env and destroyed before it.
        Link::link().MSComm1.close();
        Platform::VirtualTime::disable();
        Platform::CommPort::setBackendFactory(nullptr);
        PtyRadio pty(&env.radio);
        QVERIFY(pty.ok());
        qputenv("RADIO_COM1", pty.slavePath().toLocal8Bit());
        QCOMPARE(Ports::Set_Com(1), 0);
        Form4 *w = open();

        w->Command1->click();
        QTRY_VERIFY_WITH_TIMEOUT(env.radio.streamed >= 2, 2000);
        QTRY_VERIFY_WITH_TIMEOUT(!w->Text1->text().isEmpty(), 2000); // the stream is shown

        // Every stream frame goes to the display: the test gives up after its tries.
        QElapsedTimer t;
        t.start();
        env.radio.frames.clear();
        w->Command5->click();
        // The limit is wider than the 3200 ms used with virtual time, because real time includes
        // delays from the machine.
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(boxTexts(env), QStringList{QStringLiteral("测试模式 写 出错!!")});
        // The number of tries is not fixed here as it is under virtual time; only the content of
        // each frame is.
        QVERIFY(env.radio.frames.size() >= 1);
        for (const QByteArray &f : env.radio.frames)
            QCOMPARE(f.toHex(), hex("660500000100006c").toHex());
        QVERIFY(env.radio.streaming());

        // The stop, pressed while the next test waits.
        env.boxes.calls.clear();
        env.radio.frames.clear();
        // The single shot fires from the event processing inside the Command5 wait, as a real
        // press would.
        QTimer::singleShot(500, w->Command2, &QPushButton::click);
        RetryCnt = 0;
        w->Command5->click();
        QVERIFY(env.radio.frames.contains(hex("55010056")));
        QVERIFY(!env.radio.streaming());
        QCOMPARE(boxTexts(env), QStringList{QStringLiteral("测试模式 写 OK!!")});
        QCOMPARE(int(MonitOn), 0);
        // The port is closed while the pseudo-terminal still exists, and the variable is removed
        // so that later tests do not open a path that is gone.
        Link::link().MSComm1.close();
        qunsetenv("RADIO_COM1");
    }

    // The window closed with its monitor on: other exchanges still end, and
    // the reopened window's stop is sent at once.
    void closedWithMonitorOn()
    {
        MainWindowEnv env;
        Streaming s(env);
        Form4 *w = open();
        w->Command1->click();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        VirtualEnv::runFor(700);
        // The exchange is run directly on the link, without a window, to show that the trouble
        // does not depend on the DTMF button. Pc_Send_dt gives 0 when no answer was received and 1
        // when one was.
        QVERIFY(Link::pack_pc_cmd(0x41));
        const uint32_t t0 = Platform::timeGetTime();
        RetryCnt = 0;
        QCOMPARE(Link::link().Pc_Send_dt(), int16_t(0)); // the stream still takes every frame
        QVERIFY(!Platform::exiting());
        QVERIFY(Platform::timeGetTime() - t0 < 3200);
        Form4 *again = open();
        // The new window never started a monitor itself, yet its stop must still go out and end
        // the stream left by the old one.
        again->Command2->click();
        QVERIFY(!env.radio.streaming());
        QCOMPARE(env.radio.frames.last().toHex(), hex("55010056").toHex());
        VirtualEnv::runFor(100);
        QVERIFY(Link::pack_pc_cmd(0x41));
        RetryCnt = 0;
        // The same command now succeeds, so it was the stream and not the request that made the
        // first one fail.
        QCOMPARE(Link::link().Pc_Send_dt(), int16_t(1));
    }

    // The program exits while a DTMF test waits: no failure box.
    void noFailureBoxAtExit()
    {
        MainWindowEnv env;
        env.radio.mode = SimRadio::Silent;
        Form4 *w = open();
        Platform::VbTimer quit;
        QObject::connect(&quit, &Platform::VbTimer::tick, [&] {
            quit.setEnabled(false);
            Link::link().shutdown();
        });
        // The silent radio keeps the click waiting, so the shutdown arrives in the middle of the
        // tries. The click must then return without reporting the missing answer.
        quit.setInterval(1500);
        quit.setEnabled(true);
        w->Command5->click();
        QVERIFY(env.boxes.calls.isEmpty());
    }

    void closedWhileTestWaits()
    {
        MainWindowEnv env;
        Form4 *w = open();
        QPointer<Form4> p(w);
        // The window closes from inside its own click, and the answer is still a good one. Even
        // the success box must be left out, so the window's state has to be checked again after
        // the wait.
        env.radio.responder = [&](const QByteArray &) {
            w->close();
            return SimRadio::replyFrame(0x45, QByteArray());
        };

        w->Command5->click();

        // The window is gone: nothing is reported for it.
        QCOMPARE(env.boxes.calls.size(), 0);
        // The delete is flushed only after the click has returned, since the handler was still
        // running when the window closed. Afterwards form4() must be empty too, so that nobody
        // reaches the old window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!p);
        QVERIFY(!TestMode::form4());
    }
};

// The moc file has to be included below because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(TestTestModeWindow)
#include "test_test_mode_window.moc"
