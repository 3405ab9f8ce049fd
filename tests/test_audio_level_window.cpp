// The audio level window against a simulated radio on virtual time: captions
// and start values, bars and boxes, the read and write frames byte by byte,
// what a reply shows, the three tries and their reports, one exchange at a
// time, and closing the window mid-exchange.
#include "link/module1.h"
#include "link/radio_link.h"
#include "main/form1.h"
#include "main_window_env.h"
#include "tools/audio_level_window.h"
#include "test_helpers.h"
#include <QtTest>

using namespace Module1;
using TestHelpers::hex;
using TestHelpers::language;
using TestHelpers::boxTexts;
using Platform::timeGetTime;

namespace {

Form7 *openForm7()
{
    showForm7();
    return form7();
}

// Boxes in wire order: MIC, Vol01..Vol08, PMIC.
QList<int> wireOrder() { return {9, 1, 2, 3, 4, 5, 6, 7, 8, 10}; }

} // namespace

// Each case clicks READ (Command1) or WRITE (Command2) and checks afterwards, because click
// returns only when the exchange is over. What happens during an exchange is seen from the radio's
// responder, which runs while the window is still waiting.
class TestAudioLevelWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and each data row, so a RADIO_COM1 set in the
    // calling shell does not reach any case.
    void init() { qunsetenv("RADIO_COM1"); }

    // Fixed captions whatever the language; the messages follow the language.
    void captionsAndStart_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("timeout");
        QTest::newRow("Chinese") << "Chinese" << "读取超时";
        QTest::newRow("English") << "English" << "Read Time out";
    }
    void captionsAndStart()
    {
        QFETCH(QString, lang);
        QFETCH(QString, timeout);
        MainWindowEnv env(language(lang));
        Form7 *f = openForm7();
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->windowTitle(), QStringLiteral("Volume"));
        QStringList labels;
        for (int n = 1; n <= 11; ++n)
            labels << f->Label[n]->text();
        QCOMPARE(labels, (QStringList{"Vol01", "Vol02", "Vol03", "Vol04", "Vol05", "Vol06", "Vol07",
                                      "Vol08", "MIC", "PMIC", "注：RF4818 方案 MIC:1--31"}));
        QCOMPARE((QStringList{f->Frame1->title(), f->Frame2->title(), f->Frame3->title(),
                              f->Command1->text(), f->Command2->text()}),
                 (QStringList{"Spk", "MIC", "PMIC", "READ", "WRITE"}));
        // Entry 0 is filler, so that the index equals the box number. Box 9 is MIC and box 10 is
        // PMIC.
        const int start[11] = {0, 2, 8, 10, 12, 14, 16, 18, 22, 10, 10};
        for (int n = 1; n <= 10; ++n) {
            QCOMPARE(f->HScroll[n]->minimum(), 1);
            QCOMPARE(f->HScroll[n]->maximum(), 63);
            QCOMPARE(f->HScroll[n]->singleStep(), 1);
            QCOMPARE(f->HScroll[n]->value(), start[n]);
            QCOMPARE(f->Text[n]->text(), QString::number(start[n]));
        }
        // With no answer the read runs out of tries, and its report is the one text here that
        // depends on the language.
        env.radio.mode = SimRadio::Silent;
        f->Command1->click();
        QCOMPARE(boxTexts(env.boxes), QStringList{timeout});
    }

    // The bar is what is shown, the box what is written.
    void barAndBox()
    {
        MainWindowEnv env;
        Form7 *f = openForm7();
        f->Text[3]->setText(QString());
        f->Text[3]->typeKey('4');
        f->Text[3]->typeKey('0');
        // Typing 40 into the box leaves the bar at its start value of 10.
        QCOMPARE(f->HScroll[3]->value(), 10);
        // Moving the bar overwrites the typed 40. The step from 10 to 11 matters, since a Qt bar
        // sends no valueChanged when it is set to the value it already has.
        f->HScroll[3]->setValue(11);
        QCOMPARE(f->Text[3]->text(), QStringLiteral("11"));
    }

    void writeFrame_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("frame"); // empty: nothing may be sent
        // After 5c 0c come twelve payload bytes: two zeros, MIC 0a, Vol01 to Vol08 as 02 08 0a 0c
        // 0e 10 12 16, and PMIC 0a. The low byte of the sum of everything before the last byte is
        // e2.
        QTest::newRow("start values") << 0 << "" << hex("5c0c00000a02080a0c0e1012160ae2");
        // 200 is beyond the bar's 63 but still fits a byte and goes out as c8. The sum grows by c6
        // from e2 to 1a8, of which a8 is kept.
        QTest::newRow("typed 200 into Vol01") << 1 << "200" << hex("5c0c00000ac8080a0c0e1012160aa8");
        QTest::newRow("PMIC 0") << 10 << "0" << hex("5c0c00000a02080a0c0e10121600d8");
        // 12.5 is sent as 12 (0c). Rounding the half up would give 0d and a checksum of e5.
        QTest::newRow("half to even") << 9 << "12.5" << hex("5c0c00000c02080a0c0e1012160ae4");
        // One more than a byte can hold, so the whole write is refused and not just this level.
        QTest::newRow("256") << 1 << "256" << QByteArray();
        QTest::newRow("letter") << 5 << "x" << QByteArray();
        QTest::newRow("empty") << 10 << "" << QByteArray();
    }
    void writeFrame()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QByteArray, frame);
        MainWindowEnv env;
        Form7 *f = openForm7();
        // Box 0 stands for leaving the start values alone.
        if (box)
            f->Text[box]->setText(text);
        // Values left over from another command. The expected frames carry 00 00 after the length,
        // so a parameter that leaked into the frame would show up.
        CmdPar1 = 4;
        CmdPar2 = 5;
        // Both timers run beforehand, so the checks below show what the click itself did to them.
        env.w->Timer2.setEnabled(true);
        env.w->Timer1().setEnabled(true);
        f->Command2->click();
        // A refused value ends like a failed exchange: one box without a title, the same text in
        // the status panel, OpDone at 0 and both timers left off.
        if (frame.isEmpty()) {
            QVERIFY(env.radio.frames.isEmpty());
            QCOMPARE(env.w->StatusPanel[0]->text(), QStringLiteral("通讯失败"));
            QCOMPARE(boxTexts(env.boxes), QStringList{"通讯失败"});
            QVERIFY(env.boxes.calls[0].title.isEmpty());
            QCOMPARE(int(OpDone), 0);
            QVERIFY(!env.w->Timer1().isEnabled());
            QVERIFY(!env.w->Timer2.isEnabled());
            return;
        }
        // A single frame, since the radio's default answer (45 00 45) already satisfies the first
        // try.
        QCOMPARE(env.radio.frames, QList<QByteArray>{frame});
        QCOMPARE(boxTexts(env.boxes), QStringList{"OK"});
        QCOMPARE(env.boxes.calls[0].title, QStringLiteral("调整"));
        QCOMPARE(env.boxes.calls[0].style, int(Platform::vbOKOnly));
        QCOMPARE(int(OpDone), 1);
        QVERIFY(env.w->Timer1().isEnabled());
        QCOMPARE(env.w->Timer1().interval(), 1000);
        QVERIFY(env.w->Timer3().isEnabled());
    }

    void readShows_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QList<int>>("boxes");   // wire order
        QTest::addColumn<QList<int>>("bars");    // wire order
        QTest::newRow("levels") << hex("013f0203040506070809") << QList<int>{1, 63, 2, 3, 4, 5, 6, 7, 8, 9}
                                << QList<int>{1, 63, 2, 3, 4, 5, 6, 7, 8, 9};
        // Levels no bar can hold: the box keeps the radio's value, the bar its nearest end.
        QTest::newRow("out of range") << hex("00400203040506070cff") << QList<int>{0, 64, 2, 3, 4, 5, 6, 7, 12, 255}
                                      << QList<int>{1, 63, 2, 3, 4, 5, 6, 7, 12, 63};
        // Only MIC and Vol01 are in the reply. The eight missing levels must read as 0 in the
        // boxes, while their bars stop at the minimum of 1.
        QTest::newRow("short reply") << hex("0506") << QList<int>{5, 6, 0, 0, 0, 0, 0, 0, 0, 0}
                                     << QList<int>{5, 6, 1, 1, 1, 1, 1, 1, 1, 1};
    }
    void readShows()
    {
        QFETCH(QByteArray, data);
        QFETCH(QList<int>, boxes);
        QFETCH(QList<int>, bars);
        MainWindowEnv env;
        Form7 *f = openForm7();
        // If these bytes were not cleared for the new reply, the missing levels of the short reply
        // would show as 33 (21h) instead of 0.
        for (int i = 0; i < 131; ++i)
            RxData[i] = 0x21; // stale bytes of an earlier reply
        f->Text[4]->setText(QStringLiteral("typed"));
        // Another left-over parameter. The request must still carry 00 00 07, with the checksum
        // 56h + 03h + 07h = 60h.
        CmdPar1 = 2;
        env.radio.responder = [&](const QByteArray &) { return SimRadio::replyFrame(0x45, data); };
        f->Command1->click();
        QCOMPARE(env.radio.frames, QList<QByteArray>{hex("560300000760")});
        const QList<int> order = wireOrder();
        // k is the place on the wire and order[k] the box it belongs to: k = 0 is box 9 (MIC), k =
        // 1 is box 1 (Vol01) and k = 9 is box 10 (PMIC).
        for (int k = 0; k < 10; ++k) {
            QCOMPARE(f->Text[order[k]]->text(), QString::number(boxes[k]));
            QCOMPARE(f->HScroll[order[k]]->value(), bars[k]);
        }
        QCOMPARE(boxTexts(env.boxes), QStringList{"读取 OK"});
        QVERIFY(env.boxes.calls[0].title.isEmpty());
        QCOMPARE(int(RetryCnt), 2);
        // Unlike after a write, Timer3 is off once a read has succeeded.
        QVERIFY(!env.w->Timer3().isEnabled());
        QCOMPARE(env.w->Timer3().interval(), 5000);
        QCOMPARE(int(OpDone), 1);
        QVERIFY(env.w->Timer1().isEnabled());
        QCOMPARE(env.w->Timer1().interval(), 1000);
    }

    void triesAndReports_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<int>("answerOn"); // 0: never
        QTest::addColumn<QStringList>("reports");
        QTest::newRow("read silent") << false << 0 << QStringList{"读取超时"};
        QTest::newRow("read on 3rd try") << false << 3 << QStringList{"读取 OK"};
        QTest::newRow("write silent") << true << 0 << QStringList{"通讯失败"};
        QTest::newRow("write on 2nd try") << true << 2 << QStringList{"OK"};
    }
    void triesAndReports()
    {
        QFETCH(bool, write);
        QFETCH(int, answerOn);
        QFETCH(QStringList, reports);
        MainWindowEnv env;
        Form7 *f = openForm7();
        // The virtual time of each send, noted as the frame reaches the radio. Its size also
        // serves as the number of the current try.
        QList<uint32_t> at;
        // The status refresh (and, for a write, the splash closer) must not run
        // under the exchange.
        bool timersOff = true;
        env.w->Timer1().setEnabled(true);
        env.w->Timer2.setEnabled(true);
        env.radio.responder = [&](const QByteArray &) {
            at << timeGetTime();
            // Once false it stays false, so a timer found running on any one try fails the test. A
            // read is not held to Timer2 being off.
            timersOff = timersOff && !env.w->Timer1().isEnabled() && (!write || !env.w->Timer2.isEnabled());
            // The try was already counted above, so the first one is 1 and an answerOn of 0 never
            // matches. With 3, two tries go unanswered and the third gets the levels.
            return at.size() == answerOn ? SimRadio::replyFrame(0x45, hex("013f0203040506070809"))
                                         : QByteArray();
        };
        // A count left from an earlier exchange must not shorten this one: the silent rows still
        // expect three sends.
        RetryCnt = 1;
        (write ? f->Command2 : f->Command1)->click();
        const int sends = answerOn ? answerOn : 3;
        QCOMPARE(env.radio.frames.size(), sends);
        QVERIFY(timersOff);
        for (int i = 1; i < sends; ++i) {
            // Each unanswered try waits a second of virtual time, and up to 50 ms more is accepted
            // for the pump's steps and the sending.
            const uint32_t gap = at[i] - at[i - 1];
            QVERIFY2(gap >= 1000 && gap <= 1050, qPrintable(QString::number(gap)));
            QCOMPARE(env.radio.frames[i], env.radio.frames[0]);
        }
        QCOMPARE(boxTexts(env.boxes), reports);
        QCOMPARE(int(OpDone), answerOn ? 1 : 0);
        // After a failed exchange the MIC box and bar must still hold their start value of 10.
        if (!answerOn) {
            QCOMPARE(f->Text[9]->text(), QStringLiteral("10"));
            QCOMPARE(f->HScroll[9]->value(), 10);
            if (write)
                QCOMPARE(env.w->StatusPanel[0]->text(), QStringLiteral("通讯失败"));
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
        Form7 *f = openForm7();
        // Closed after the window is open, so it is the click that meets the closed port. No frame
        // may reach the radio.
        env.w->MSComm1().close();
        (write ? f->Command2 : f->Command1)->click();
        QVERIFY(env.radio.frames.isEmpty());
        QCOMPARE(boxTexts(env.boxes), reports);
    }

    // While one exchange waits, the other button starts nothing.
    void oneExchangeAtATime()
    {
        MainWindowEnv env;
        Form7 *f = openForm7();
        // Limits the inner clicks to the first frame. If one of them did send, the responder would
        // otherwise click again for each new frame without end.
        bool nested = false;
        env.radio.responder = [&](const QByteArray &) {
            if (!nested) {
                nested = true;
                f->Command2->click();
                f->Command1->click();
            }
            return SimRadio::replyFrame(0x45, hex("013f0203040506070809"));
        };
        f->Command1->click();
        // One frame and one box show that the inner clicks were dropped and not queued for later.
        QCOMPARE(env.radio.frames.size(), 1);
        QCOMPARE(boxTexts(env.boxes), QStringList{"读取 OK"});
    }

    void closeWhileWaiting_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<bool>("answer");
        QTest::newRow("read answered") << false << true;
        QTest::newRow("write answered") << true << true;
        QTest::newRow("write silent") << true << false;
    }
    void closeWhileWaiting()
    {
        QFETCH(bool, write);
        QFETCH(bool, answer);
        MainWindowEnv env;
        // A QPointer turns null when its object is deleted, so the test can tell a closed window
        // from a destroyed one.
        QPointer<Form7> f = openForm7();
        QList<bool> alive;
        env.radio.responder = [&](const QByteArray &) {
            alive << !f.isNull();
            // Closes on the first send only. Any further send would add an entry to alive and fail
            // the comparison below.
            if (alive.size() == 1)
                f->close();
            return answer ? SimRadio::replyFrame(0x45, hex("013f0203040506070809")) : QByteArray();
        };
        (write ? f->Command2 : f->Command1)->click();
        // Closing ends the exchange: nothing more is sent and nothing shown for it.
        QCOMPARE(alive, QList<bool>{true});
        QCOMPARE(env.boxes.calls.size(), 0);
        // The window is hidden but must still exist here, because the click that ran the exchange
        // was inside it when it closed. Deleting it at once would pull the object from under its
        // own handler.
        QVERIFY(!f.isNull());
        QVERIFY(!f->isVisible());
        // Runs the deferred deletion now, since plain event processing may leave it for the outer
        // event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());
        QVERIFY(!form7());
        // Opening again must build a new window with the start values, so Vol01 shows 2.
        Form7 *again = openForm7();
        QCOMPARE(again->Text[1]->text(), QStringLiteral("2"));
    }
};

// The test class with Q_OBJECT is defined in a .cpp, so its moc output has to be included after
// it.
QTEST_MAIN(TestAudioLevelWindow)
#include "test_audio_level_window.moc"
