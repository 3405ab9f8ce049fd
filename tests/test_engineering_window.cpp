// The engineering window against a simulated radio on virtual time: captions
// as loaded in either language, sliders and boxes, the read and write frames
// byte by byte, what a reply shows, the three tries and their reports, the
// version text, one exchange at a time, and closing the window mid-exchange.
#include "link/module1.h"
#include "link/radio_link.h"
#include "main/form1.h"
#include "main/text_tables.h"
#include "main_window_env.h"
#include "platform/codepage.h"
#include "platform/vbtimer.h"
#include "tools/engineering_window.h"
#include "test_helpers.h"
#include <QtTest>

using namespace Module1;
using TestHelpers::hex;
using TestHelpers::language;
using TestHelpers::boxTexts;
using Platform::timeGetTime;

namespace {

// Clicks the real buttons of the engineering window, Form3, and checks the frames that leave, the
// widgets and the message boxes. Each case builds a MainWindowEnv, opens the window through this
// helper and clicks; the whole exchange runs inside the click, so its results can be checked on
// the next line. The radio's responder is called for a frame sent and returns the answer bytes,
// with an empty array for silence. Globals of Module1, such as CmdPar1 and RetryCnt, are shared
// with the window's code, so cases preset them to imitate what an earlier exchange left behind.
Form3 *openForm3()
{
    showForm3();
    return form3();
}

} // namespace

class TestEngineeringWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before each test function and each data row, so a RADIO_COM1 value set in
    // the shell cannot influence a case.
    void init() { qunsetenv("RADIO_COM1"); }

    void captionsAsLoaded_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("Chinese") << "Chinese"
                                 << QStringList{"工程模式", "RSSI调整", "RSSI窄带", "RSSI宽带",
                                                "TX PWM(大功率)", "TX PWM(小功率)", "RX PWM",
                                                "数据读取", "调整"};
        QTest::newRow("English") << "English"
                                 << QStringList{"Enginnering", "RSSI", "RSSI Narrow", "RSSI Wide",
                                                "High Power", "Low Power", "RX PWM", "Read", "Write"};
    }
    void captionsAsLoaded()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, captions);
        // The language goes in before the window opens because the captions are taken when it
        // loads.
        MainWindowEnv env(language(lang));
        Form3 *f = openForm3();
        QVERIFY(f && f->isVisible());
        // The order must match the caption lists of the rows: window title, Frame1, Label1 to
        // Label5, then the two buttons. The lambda reads the widgets anew on each call, so the
        // second comparison sees what the window shows by then.
        auto shown = [f] {
            return QStringList{f->windowTitle(),    f->Frame1->title(),   f->Label1->text(),
                               f->Label2->text(),   f->Label3->text(),    f->Label4->text(),
                               f->Label5->text(),   f->Command1->text(),  f->Command2->text()};
        };
        QCOMPARE(shown(), captions);
        // These captions are the same in both languages, so they are checked here and not in the
        // rows.
        QCOMPARE(f->Frame2->title(), QStringLiteral("Power DA"));
        QCOMPARE(f->Frame3->title(), QStringLiteral("Noise调整"));
        QCOMPARE(f->Label6->text(), QStringLiteral("Noise窄带"));
        QCOMPARE(f->Label7->text(), QStringLiteral("Noise宽带"));
        QCOMPARE(f->Command3->text(), QStringLiteral("频段信息"));
        QCOMPARE(f->Command4->text(), QStringLiteral("版本信息"));
        // The open window keeps the language it was loaded in.
        TextTables::load_lang(lang != QLatin1String("Chinese"));
        QCOMPARE(shown(), captions);
    }

    void slidersAtLoad_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("load");
        QTest::newRow("RSSI narrow") << 1 << 10 << 254 << 42;
        QTest::newRow("RSSI wide") << 2 << 10 << 254 << 40;
        QTest::newRow("PWM high") << 3 << 0 << 128 << 70;
        QTest::newRow("PWM low") << 4 << 0 << 128 << 35;
        QTest::newRow("RX PWM") << 5 << 0 << 128 << 26;
        QTest::newRow("noise narrow") << 6 << 0 << 254 << 53;
        QTest::newRow("noise wide") << 7 << 0 << 254 << 53;
    }
    void slidersAtLoad()
    {
        QFETCH(int, n);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, load);
        MainWindowEnv env;
        Form3 *f = openForm3();
        QScrollBar *s = f->hscroll(n);
        QCOMPARE(s->minimum(), min);
        QCOMPARE(s->maximum(), max);
        QCOMPARE(s->singleStep(), 1);
        QCOMPARE(s->value(), load);
        QCOMPARE(f->text(n)->text(), QString::number(load));
        // The box follows the slider; typing into the box leaves the slider alone.
        s->setValue(min + 1);
        // min + 1 differs from the load value in every row. That matters because a scroll bar
        // signals only a real change, and without the signal the box would not be updated.
        QCOMPARE(f->text(n)->text(), QString::number(min + 1));
        f->text(n)->setText(QString());
        // For the two RSSI rows 9 lies below the slider's minimum of 10, and the box must still
        // keep what was typed.
        f->text(n)->typeKey('9');
        QCOMPARE(s->value(), min + 1);
        QCOMPARE(f->text(n)->text(), QStringLiteral("9"));
    }

    void writeFrame_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("frame"); // empty: nothing may be sent
        // After 59 0a 00 00 come Text3 and Text4 (46h = 70, 23h = 35), then Text1 and Text2 (2Ah =
        // 42, 28h = 40), two bytes 80 00 that no box supplies, and Text6 and Text7 (35h = 53
        // each). The last byte is the sum of all the others modulo 256: they add up to 208h, which
        // leaves 08.
        QTest::newRow("load values") << 0 << "" << hex("590a000046232a2880003535" "08");
        QTest::newRow("half to even down") << 1 << "42.5" << hex("590a000046232a2880003535" "08");
        // 43.5 becomes 44, or 2Ch, which raises the sum from 08 to 0a. The row above rounds 42.5
        // down to 42 and so sends the same frame as the load values.
        QTest::newRow("half to even up") << 1 << "43.5" << hex("590a000046232c2880003535" "0a");
        QTest::newRow("hexadecimal") << 3 << "&H2A" << hex("590a00002a232a2880003535" "ec");
        // One box without a byte value stops the whole write; no frame goes out with the remaining
        // values.
        QTest::newRow("empty") << 2 << "" << QByteArray();
        QTest::newRow("300") << 6 << "300" << QByteArray();
        QTest::newRow("-1") << 7 << "-1" << QByteArray();
        QTest::newRow("letters") << 4 << "abc" << QByteArray();
    }
    void writeFrame()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QByteArray, frame);
        MainWindowEnv env;
        Form3 *f = openForm3();
        if (box)
            f->text(box)->setText(text);
        f->text(5)->setText(QStringLiteral("junk")); // RX PWM is never sent
        // Leftover parameters must not reach the write: the third and fourth bytes of the expected
        // frames stay 00 in spite of 7 and 9.
        CmdPar1 = 7;
        CmdPar2 = 9;
        env.w->Timer2.setEnabled(true);
        env.w->Timer1().setEnabled(true);
        f->Command2->click();
        // A refused value ends like a failed exchange, with the same status text and box, and with
        // both timers stopped although the case had started them.
        if (frame.isEmpty()) {
            QVERIFY(env.radio.frames.isEmpty());
            QCOMPARE(env.w->StatusPanel[0]->text(), QStringLiteral("通讯失败"));
            QCOMPARE(boxTexts(env.boxes), QStringList{"通讯失败"});
            QCOMPARE(env.boxes.calls[0].style, int(Platform::vbOKOnly));
            QVERIFY(env.boxes.calls[0].title.isEmpty());
            QCOMPARE(int(OpDone), 0);
            QVERIFY(!env.w->Timer1().isEnabled());
            QVERIFY(!env.w->Timer2.isEnabled());
            return;
        }
        QCOMPARE(env.radio.frames, QList<QByteArray>{frame});
        QCOMPARE(boxTexts(env.boxes), QStringList{"OK"});
        QCOMPARE(env.boxes.calls[0].title, QStringLiteral("调整"));
        QCOMPARE(int(OpDone), 1);
        QVERIFY(env.w->Timer1().isEnabled());
        QCOMPARE(env.w->Timer1().interval(), 1000);
        // The watchdog is left to run out by itself.
        QVERIFY(env.w->Timer3().isEnabled());
    }

    void readShowsBlock_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QList<int>>("boxes"); // Text1..Text7 afterwards
        QTest::addColumn<QList<int>>("sliders");
        // The reply has the order of the write frame: 46h and 23h go to Text3 and Text4, 30h and
        // 31h to Text1 and Text2, 35h and 36h to Text6 and Text7. The bytes 11h and 22h are shown
        // nowhere, so Text5 keeps its load value of 26.
        QTest::newRow("block") << hex("4623303111223536") << QList<int>{48, 49, 70, 35, 26, 53, 54}
                               << QList<int>{48, 49, 70, 35, 26, 53, 54};
        // FF reads as 0 only for the two noise values; an RSSI byte of FF stays 255 in its box, as
        // the last row shows.
        QTest::newRow("noise FF shows 0") << hex("46233031112233ff") << QList<int>{48, 49, 70, 35, 26, 51, 0}
                                          << QList<int>{48, 49, 70, 35, 26, 51, 0};
        QTest::newRow("noise narrow FF") << hex("462330311122ff36") << QList<int>{48, 49, 70, 35, 26, 0, 54}
                                         << QList<int>{48, 49, 70, 35, 26, 0, 54};
        // A short reply: what it does not carry reads 0.
        QTest::newRow("short") << hex("4623") << QList<int>{0, 0, 70, 35, 26, 0, 0}
                               << QList<int>{10, 10, 70, 35, 26, 0, 0};
        // Bytes no slider can hold: the box keeps the radio's byte, the slider its nearest end.
        QTest::newRow("out of range") << hex("c8ff05ff00003536") << QList<int>{5, 255, 200, 255, 26, 53, 54}
                                      << QList<int>{10, 254, 128, 128, 26, 53, 54};
    }
    void readShowsBlock()
    {
        QFETCH(QByteArray, data);
        QFETCH(QList<int>, boxes);
        QFETCH(QList<int>, sliders);
        MainWindowEnv env;
        Form3 *f = openForm3();
        // 77h is 119, a value that no row expects, so a short reply that falls through to old
        // buffer contents shows up at once.
        for (int i = 0; i < 131; ++i)
            RxData[i] = 0x77; // stale bytes of an earlier reply
        env.radio.responder = [&](const QByteArray &) { return SimRadio::replyFrame(0x45, data); };
        // The read sends 00 00 in the parameter places, whatever CmdPar1 holds; the version query,
        // in contrast, sends its value.
        CmdPar1 = 3;
        f->Command1->click();
        QCOMPARE(env.radio.frames, QList<QByteArray>{hex("540300000" "75e")});
        for (int n = 1; n <= 7; ++n) {
            QCOMPARE(f->text(n)->text(), QString::number(boxes[n - 1]));
            QCOMPARE(f->hscroll(n)->value(), sliders[n - 1]);
        }
        QCOMPARE(boxTexts(env.boxes), QStringList{"读取 OK"});
        QVERIFY(env.boxes.calls[0].title.isEmpty());
        QCOMPARE(int(RetryCnt), 2);
        // An answered read stops the watchdog and leaves it set to 5000 ms, whereas an answered
        // write leaves it running.
        QVERIFY(!env.w->Timer3().isEnabled());
        QCOMPARE(env.w->Timer3().interval(), 5000);
        QCOMPARE(int(OpDone), 1);
        QVERIFY(env.w->Timer1().isEnabled());
        QCOMPARE(env.w->Timer1().interval(), 1000);
    }

    // A read reply written back unchanged: nothing the radio holds is altered unseen.
    void readThenWriteSendsBlockBack()
    {
        MainWindowEnv env;
        Form3 *f = openForm3();
        env.radio.responder = [](const QByteArray &) {
            return SimRadio::replyFrame(0x45, hex("c8ff05ff00003536"));
        };
        f->Command1->click();
        // Only the write's frame may remain in the list, and without a responder the simulated
        // radio gives its own answer to the write.
        env.radio.frames.clear();
        env.radio.responder = nullptr;
        f->Command2->click();
        // The write takes its values from the boxes and not from the sliders: C8h is 200 although
        // that slider stopped at 128, and FFh is 255 although the RSSI slider ends at 254.
        QCOMPARE(env.radio.frames, QList<QByteArray>{hex("590a0000c8ff05ff80003536" "19")});
    }

    void triesAndReports_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<int>("answerOn"); // 0: never
        QTest::addColumn<QStringList>("reports");
        QTest::newRow("read silent") << false << 0 << QStringList{"读取超时"};
        QTest::newRow("read on 2nd try") << false << 2 << QStringList{"读取 OK"};
        QTest::newRow("write silent") << true << 0 << QStringList{"通讯失败"};
        QTest::newRow("write on 3rd try") << true << 3 << QStringList{"OK"};
    }
    void triesAndReports()
    {
        QFETCH(bool, write);
        QFETCH(int, answerOn);
        QFETCH(QStringList, reports);
        MainWindowEnv env;
        Form3 *f = openForm3();
        QList<uint32_t> at;
        // The status refresh (and, for a write, the splash closer) must not run
        // under the exchange.
        bool timersOff = true;
        env.w->Timer1().setEnabled(true);
        env.w->Timer2.setEnabled(true);
        env.radio.responder = [&](const QByteArray &) {
            at << timeGetTime();
            // The state is sampled as each frame leaves, because the timers may run again by the
            // time the click returns. Timer2 counts only for a write.
            timersOff = timersOff && !env.w->Timer1().isEnabled() && (!write || !env.w->Timer2.isEnabled());
            // The frame just sent is already in the list, so its size is at least 1 and an
            // answerOn of 0 never matches.
            return at.size() == answerOn ? SimRadio::replyFrame(0x45, hex("4623303111223536"))
                                         : QByteArray();
        };
        RetryCnt = 2; // a preset left by an earlier exchange must not cut the tries
        (write ? f->Command2 : f->Command1)->click();
        const int sends = answerOn ? answerOn : 3;
        QCOMPARE(env.radio.frames.size(), sends);
        QVERIFY(timersOff);
        for (int i = 1; i < sends; ++i) {
            // A silent try lasts one second of virtual time, with up to 50 ms of slack before the
            // next one. Each repeat must equal the first frame byte for byte.
            const uint32_t gap = at[i] - at[i - 1];
            QVERIFY2(gap >= 1000 && gap <= 1050, qPrintable(QString::number(gap)));
            QCOMPARE(env.radio.frames[i], env.radio.frames[0]);
        }
        QCOMPARE(boxTexts(env.boxes), reports);
        QCOMPARE(int(OpDone), answerOn ? 1 : 0);
        if (!answerOn) {
            // Nothing shown changes on a failure.
            QCOMPARE(f->Text1->text(), QStringLiteral("42"));
            QCOMPARE(int(GiveUp), 1);
            if (write)
                QCOMPARE(env.w->StatusPanel[0]->text(), QStringLiteral("通讯失败"));
            else
                QVERIFY(env.w->StatusPanel[0]->text() != QStringLiteral("通讯失败"));
        }
    }

    void closedPort_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<QStringList>("reports");
        QTest::newRow("read") << false << QStringList{"请打开通信端口"};
        QTest::newRow("write") << true
                               << QStringList{"通讯失败"}; // one failure, one box
    }
    void closedPort()
    {
        QFETCH(bool, write);
        QFETCH(QStringList, reports);
        MainWindowEnv env;
        Form3 *f = openForm3();
        // With the port closed, a read names the port as the cause, while a write reports only its
        // general failure. Neither puts a frame on the line.
        env.w->MSComm1().close();
        (write ? f->Command2 : f->Command1)->click();
        QVERIFY(env.radio.frames.isEmpty());
        QCOMPARE(boxTexts(env.boxes), reports);
        QVERIFY(env.boxes.calls.last().title.isEmpty());
    }

    void versionText_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");
        // A line feed separates the lines, a carriage return ends the answer, and each line is
        // shown with a CR LF in front. In the third row the B comes after the carriage return and
        // is therefore dropped.
        QTest::newRow("two lines") << QByteArray("V1.02\nBUILD 7\r") << "\r\nV1.02\r\nBUILD 7";
        QTest::newRow("one line") << QByteArray("V1.02\r") << "\r\nV1.02";
        QTest::newRow("CR LF ends") << QByteArray("A\r\nB") << "\r\nA";
        // The radio's text arrives as ANSI bytes and has to be decoded before it is shown; taken
        // byte by byte, the Chinese characters would come out wrong.
        QTest::newRow("ANSI") << Platform::toAnsi(QStringLiteral("版本\n测试")) + "\r"
                              << "\r\n版本\r\n测试";
    }
    void versionText()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        MainWindowEnv env;
        Form3 *f = openForm3();
        env.radio.responder = [&](const QByteArray &) { return reply; };
        CmdPar1 = 3; // left by an earlier exchange: the query sends it as it is
        CmdPar2 = 0;
        f->Command4->click();
        QCOMPARE(env.radio.frames, QList<QByteArray>{hex("680303000573")});
        QCOMPARE(boxTexts(env.boxes), QStringList{shown});
        QVERIFY(env.boxes.calls[0].title.isEmpty());
        QCOMPARE(int(RxLineMode), 0);
        // The calibration boxes are left alone.
        QCOMPARE(f->Text1->text(), QStringLiteral("42"));
    }

    void versionNoAnswer_data()
    {
        QTest::addColumn<bool>("portOpen");
        QTest::addColumn<int>("cmdPar1");
        QTest::addColumn<int>("sends");
        QTest::newRow("silent radio") << true << 0 << 3;
        // 300 does not fit into the parameter byte, so nothing is sent, yet the user sees the same
        // error box as for a silent radio.
        QTest::newRow("parameter no byte") << true << 300 << 0;
        QTest::newRow("port closed") << false << 0 << 0;
    }
    void versionNoAnswer()
    {
        QFETCH(bool, portOpen);
        QFETCH(int, cmdPar1);
        QFETCH(int, sends);
        MainWindowEnv env;
        Form3 *f = openForm3();
        if (!portOpen)
            env.w->MSComm1().close();
        env.radio.mode = SimRadio::Silent;
        RetryCnt = 0;
        CmdPar1 = cmdPar1;
        f->Command4->click();
        QCOMPARE(env.radio.frames.size(), sends);
        // Only the last box is checked, so a cause reported before it, such as a closed port, does
        // not disturb the comparison.
        const Platform::MsgBoxCall last = env.boxes.calls.last();
        QCOMPARE(last.prompt, QStringLiteral("REG 读 出错!!"));
        QCOMPARE(last.title, QStringLiteral("RF Reg"));
        QCOMPARE(last.style, int(Platform::vbOKOnly));
        // RxLineMode has to be 0 after a failed query too, and not just after an answered one.
        QCOMPARE(int(RxLineMode), 0);
    }

    // While one exchange waits, the other buttons start nothing.
    void oneExchangeAtATime()
    {
        MainWindowEnv env;
        Form3 *f = openForm3();
        bool nested = false;
        env.radio.responder = [&](const QByteArray &) {
            // The responder runs while the first click still waits, so these clicks arrive in the
            // middle of its exchange. The flag is set before them; if one did start an exchange,
            // the responder would answer it without clicking again, and the extra frame would show
            // in the count.
            if (!nested) {
                nested = true;
                f->Command2->click();
                f->Command4->click();
                f->Command1->click();
            }
            return SimRadio::replyFrame(0x45, hex("4623303111223536"));
        };
        f->Command1->click();
        QCOMPARE(env.radio.frames.size(), 1);
        QCOMPARE(boxTexts(env.boxes), QStringList{"读取 OK"});
        QCOMPARE(int(RxLineMode), 0);
    }

    void closeWhileWaiting_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<bool>("answer");
        QTest::newRow("read answered") << false << true;
        QTest::newRow("read silent") << false << false;
        QTest::newRow("write silent") << true << false;
    }
    void closeWhileWaiting()
    {
        QFETCH(bool, write);
        QFETCH(bool, answer);
        MainWindowEnv env;
        // A QPointer turns null when its object is deleted, so the responder can record whether
        // the window still exists during the exchange.
        QPointer<Form3> f = openForm3();
        QList<bool> alive;
        env.radio.responder = [&](const QByteArray &) {
            alive << !f.isNull();
            if (alive.size() == 1)
                f->close();
            return answer ? SimRadio::replyFrame(0x45, hex("4623303111223536")) : QByteArray();
        };
        (write ? f->Command2 : f->Command1)->click();
        // Closing ends the exchange: nothing more is sent and nothing shown for it.
        QCOMPARE(alive, QList<bool>{true});
        QCOMPARE(env.boxes.calls.size(), 0);
        // The window is hidden at once but must outlive its own click handler, which is still
        // running when close is called.
        QVERIFY(!f.isNull());
        QVERIFY(!f->isVisible());
        // The test runs no event loop after the click, so the postponed deletion has to be
        // delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());
        QVERIFY(!form3());
        // The next showing loads it anew.
        Form3 *again = openForm3();
        QVERIFY(again);
        QCOMPARE(again->Text1->text(), QStringLiteral("42"));
    }
};

QTEST_MAIN(TestEngineeringWindow)
#include "test_engineering_window.moc"
