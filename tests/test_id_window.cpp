// The ID window against a simulated radio on virtual time: captions as loaded
// in either language, the key filter, the write and read frames byte by byte,
// the advancing ID and success count, the refused IDs, the three tries and
// their reports, one exchange at a time, and closing the window mid-exchange.
#include "link/module1.h"
#include "link/radio_link.h"
#include "main/form1.h"
#include "main_window_env.h"
#include "tools/id_window.h"
#include "test_helpers.h"
#include <QtTest>

using namespace Module1;
using TestHelpers::hex;
using TestHelpers::language;
using TestHelpers::boxTexts;
using Platform::timeGetTime;

namespace {

// Shows the window and fetches the current instance. form6() gives null once a closed window has
// been deleted, so callers that outlive a close hold the result in a QPointer.
Form6 *openForm6()
{
    showForm6();
    return form6();
}

} // namespace

class TestIdWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every row, so a value set in the shell that starts the tests cannot change their
    // outcome.
    void init() { qunsetenv("RADIO_COM1"); }

    void captionsAsLoaded_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("captions");
        // The order must match the list built in captionsAsLoaded(): window title, group title,
        // the three labels, then the write and read buttons.
        QTest::newRow("Chinese") << "Chinese"
                                 << QStringList{"输入ID", "ID", "ID", "成功数", "(十进制)", "写ID", "读ID"};
        QTest::newRow("English") << "English"
                                 << QStringList{"Edit ID", "ID", "ID", "Success", "(decimal)", "Write ID",
                                                "Read ID"};
    }
    void captionsAsLoaded()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, captions);
        MainWindowEnv env(language(lang));
        Form6 *f = openForm6();
        QVERIFY(f && f->isVisible());
        QCOMPARE((QStringList{f->windowTitle(), f->ID->title(), f->Label1->text(), f->Label2->text(),
                              f->Label3->text(), f->Command1->text(), f->Command2->text()}),
                 captions);
        QCOMPARE(f->Text1->text(), QStringLiteral("0"));
        QCOMPARE(f->Text2->text(), QStringLiteral("0"));
        QVERIFY(f->Text2->isReadOnly());
        // The success count is for display: besides being read-only, it must be skipped when the
        // user tabs through the window.
        QVERIFY(!(f->Text2->focusPolicy() & Qt::TabFocus));
    }

    void keyFilter_data()
    {
        QTest::addColumn<QString>("before");
        // Holds a character code, so backspace is 8 and Enter is 13.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("after");
        QTest::newRow("digit") << "12" << int('7') << "127";
        QTest::newRow("zero") << "" << int('0') << "0";
        QTest::newRow("letter") << "12" << int('a') << "12";
        QTest::newRow("space") << "12" << int(' ') << "12";
        QTest::newRow("minus") << "12" << int('-') << "12";
        QTest::newRow("point") << "12" << int('.') << "12";
        QTest::newRow("backspace") << "12" << 8 << "1";
        // Ten digits are the limit, as many as 4294967295 has. Larger ten-digit numbers still pass
        // this filter and are refused when the write starts.
        QTest::newRow("eleventh digit") << "1234567890" << int('1') << "1234567890";
        QTest::newRow("enter") << "12" << 13 << "12";
    }
    void keyFilter()
    {
        QFETCH(QString, before);
        QFETCH(int, key);
        QFETCH(QString, after);
        MainWindowEnv env;
        Form6 *f = openForm6();
        f->Text1->setText(before);
        f->Text1->setFocus();
        // Moves the cursor to the end without selecting, so the key appends to the text or deletes
        // its last character instead of replacing all of it.
        f->Text1->end(false);
        f->Text1->typeKey(key);
        QCOMPARE(f->Text1->text(), after);
        // Enter moves on to the write button, as Tab does.
        QCOMPARE(f->focusWidget() == f->Command1, key == 13);
    }

    // Pasted text gets no further than typed text.
    void pasteOnlyDigits_data()
    {
        QTest::addColumn<QString>("paste");
        QTest::addColumn<QString>("after");
        QTest::newRow("digits") << "345" << "12345";
        // A paste is taken whole or not at all: 3a leaves 12, not 123.
        QTest::newRow("letters") << "3a" << "12";
        // Two digits plus nine make eleven, one over the limit. The paste is dropped rather than
        // cut to fit.
        QTest::newRow("too long") << "123456789" << "12";
    }
    void pasteOnlyDigits()
    {
        QFETCH(QString, paste);
        QFETCH(QString, after);
        MainWindowEnv env;
        Form6 *f = openForm6();
        f->Text1->setText(QStringLiteral("12"));
        f->Text1->end(false);
        f->Text1->insert(paste);
        QCOMPARE(f->Text1->text(), after);
    }

    void writeId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("next");
        // The four data bytes are the ID, highest byte first, with no parameter bytes before them.
        // The checksum is 5A + 04 = 5E hex plus the ID bytes.
        QTest::newRow("0") << "0" << hex("5a04000000005e") << "1";
        QTest::newRow("1") << "1" << hex("5a04000000015f") << "2";
        // 32768 is 80 00 hex, the first value a signed 16-bit number cannot hold. It must neither
        // turn negative nor spill FF into the upper bytes.
        QTest::newRow("32768") << "32768" << hex("5a0400008000de") << "32769";
        QTest::newRow("65535") << "65535" << hex("5a040000ffff5c") << "65536";
        QTest::newRow("305419896") << "305419896" << hex("5a0412345678" "72") << "305419897";
        // The ID is handled as a number, so the advanced value comes back as 43 without the zeros.
        QTest::newRow("leading zeros") << "0000000042" << hex("5a040000002a" "88") << "43";
        // The ID is an unsigned 32-bit number, so adding 1 to FFFFFFFF hex gives 0. The write
        // itself still succeeds.
        QTest::newRow("largest wraps to 0") << "4294967295" << hex("5a04ffffffff5a") << "0";
    }
    void writeId()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, frame);
        QFETCH(QString, next);
        MainWindowEnv env;
        Form6 *f = openForm6();
        f->Text1->setText(id);
        // Started here so that the check below shows the write stopping it.
        env.w->Timer2.setEnabled(true);
        f->Text1->setFocus();
        bool disabledWhileWaiting = false;
        unsigned colourWhileWaiting = 0;
        // The responder runs while click() is still waiting for the reply, which makes it the
        // place to sample how the window looks during an exchange. The locals captured by
        // reference stay valid because click() does not return before the exchange ends.
        env.radio.responder = [&](const QByteArray &) {
            // Only the button that was pressed is disabled. A press on the other one has to be
            // turned away in another way, which oneExchangeAtATime() covers.
            disabledWhileWaiting = !f->Command1->isEnabled() && f->Command2->isEnabled();
            colourWhileWaiting = f->text1BackColor();
            return SimRadio::replyFrame(0x45, QByteArray());
        };
        f->Command1->click();
        QCOMPARE(env.radio.frames, QList<QByteArray>{frame});
        QVERIFY(disabledWhileWaiting);
        QCOMPARE(colourWhileWaiting, Form6::kInactiveBorder);
        QCOMPARE(f->Text1->text(), next);
        QCOMPARE(f->Text2->text(), QStringLiteral("1"));
        QCOMPARE(f->text1BackColor(), Form6::kGreen);
        QVERIFY(env.boxes.calls.isEmpty());
        QCOMPARE(int(OpDone), 1);
        QVERIFY(env.w->Timer1().isEnabled());
        QCOMPARE(env.w->Timer1().interval(), 1000);
        QVERIFY(!env.w->Timer2.isEnabled());
        QVERIFY(f->Command1->isEnabled());
        // Focus was in the ID box before the click and must end on the write button, although that
        // button was disabled in between. Enter can then start the next write.
        QCOMPARE(f->focusWidget(), f->Command1);
    }

    void writesInSeries()
    {
        MainWindowEnv env;
        Form6 *f = openForm6();
        f->Text1->setText(QStringLiteral("41"));
        for (int i = 0; i < 3; ++i)
            f->Command1->click();
        // Each write sends the ID that the one before it advanced to: 41, 42 and 43 are 29, 2A and
        // 2B hex, and the checksum rises by one along with them.
        QCOMPARE(env.radio.frames,
                 (QList<QByteArray>{hex("5a040000002987"), hex("5a040000002a88"), hex("5a040000002b89")}));
        QCOMPARE(f->Text1->text(), QStringLiteral("44"));
        QCOMPARE(f->Text2->text(), QStringLiteral("3"));
    }

    // The ID checked before the first try is the one sent on every try and advanced.
    void editDuringWaitChangesNothing()
    {
        MainWindowEnv env;
        Form6 *f = openForm6();
        f->Text1->setText(QStringLiteral("5"));
        env.radio.responder = [&](const QByteArray &) {
            // The first send changes the box and gets no answer, which forces a second try. Had
            // the box been read again, that try would carry 77 (4D hex) and the window would end
            // on 78.
            if (env.radio.frames.size() == 1) {
                f->Text1->setText(QStringLiteral("77"));
                return QByteArray();
            }
            return SimRadio::replyFrame(0x45, QByteArray());
        };
        f->Command1->click();
        QCOMPARE(env.radio.frames, (QList<QByteArray>{hex("5a0400000005" "63"), hex("5a0400000005" "63")}));
        QCOMPARE(f->Text1->text(), QStringLiteral("6"));
    }

    void refusedId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << "";
        // 2 to the power of 32, the first number that no longer fits the four ID bytes.
        QTest::newRow("4294967296") << "4294967296";
        QTest::newRow("9999999999") << "9999999999";
    }
    void refusedId()
    {
        QFETCH(QString, id);
        MainWindowEnv env;
        Form6 *f = openForm6();
        f->Text1->setText(id);
        // Set to a known value because a failed exchange clears it. Still finding 1 afterwards
        // shows that a refused ID never started one.
        OpDone = 1;
        f->Command1->click();
        QVERIFY(env.radio.frames.isEmpty());
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("ID 输入错误，请重新输入"));
        QCOMPARE(env.boxes.calls[0].style, int(Platform::vbExclamation));
        QCOMPARE(env.boxes.calls[0].title, QStringLiteral("警告"));
        QCOMPARE(f->text1BackColor(), Form6::kRed);
        // The refused text stays in the box so that the user can correct it.
        QCOMPARE(f->Text1->text(), id);
        QCOMPARE(f->Text2->text(), QStringLiteral("0"));
        QCOMPARE(int(OpDone), 1);
        QVERIFY(f->Command1->isEnabled());
        QCOMPARE(f->focusWidget(), f->Command1);
    }

    void writeFails_data()
    {
        QTest::addColumn<bool>("portOpen");
        QTest::addColumn<QStringList>("reports");
        QTest::newRow("silent radio") << true << QStringList{"通讯失败"};
        QTest::newRow("port closed") << false
                                     << QStringList{"通讯失败"}; // one failure, one box
    }
    void writeFails()
    {
        QFETCH(bool, portOpen);
        QFETCH(QStringList, reports);
        MainWindowEnv env;
        Form6 *f = openForm6();
        if (!portOpen)
            env.w->MSComm1().close();
        f->Text1->setText(QStringLiteral("1000"));
        QList<uint32_t> at;
        // Logs the virtual time of every send; the empty reply stands for a radio that does not
        // answer.
        env.radio.responder = [&](const QByteArray &) {
            at << timeGetTime();
            return QByteArray();
        };
        f->Command1->click();
        // A silent radio gets the first send and two repeats. With the port closed nothing goes
        // out, so the responder never runs and the gap loop below has nothing to check.
        QCOMPARE(env.radio.frames.size(), portOpen ? 3 : 0);
        for (int i = 1; i < at.size(); ++i) {
            const uint32_t gap = at[i] - at[i - 1];
            // Tries are one second apart. The 50 ms on top leave room for the steps in which the
            // wait advances.
            QVERIFY2(gap >= 1000 && gap <= 1050, qPrintable(QString::number(gap)));
        }
        QCOMPARE(boxTexts(env.boxes), reports);
        QVERIFY(env.boxes.calls.last().title.isEmpty());
        QCOMPARE(env.boxes.calls.last().style, int(Platform::vbOKOnly));
        QCOMPARE(env.w->StatusPanel[0]->text(), QStringLiteral("通讯失败"));
        QCOMPARE(f->text1BackColor(), Form6::kRed);
        // A failed write does not advance the ID or the success count, so the same ID can be
        // written again.
        QCOMPARE(f->Text1->text(), QStringLiteral("1000"));
        QCOMPARE(f->Text2->text(), QStringLiteral("0"));
        QCOMPARE(int(OpDone), 0);
        QVERIFY(f->Command1->isEnabled());
    }

    void readId_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("shown");
        QTest::newRow("12345678") << hex("12345678") << "305419896";
        QTest::newRow("largest") << hex("ffffffff") << "4294967295";
        QTest::newRow("zero") << hex("00000000") << "0";
        // Missing bytes count as zero at the low end: 12 34 is read as 12340000 hex, which is
        // 305397760.
        QTest::newRow("short reply") << hex("1234") << "305397760";
    }
    void readId()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, shown);
        MainWindowEnv env;
        Form6 *f = openForm6();
        // Bytes left from an earlier reply must not fill up a short one. If they did, the short
        // reply row would show 12345555 hex.
        for (int i = 0; i < 131; ++i)
            RxData[i] = 0x55; // stale bytes of an earlier reply
        // A stale parameter; the request below must still carry zeros after its count byte.
        CmdPar1 = 9;
        bool disabledWhileWaiting = false;
        env.radio.responder = [&](const QByteArray &) {
            // The mirror image of the write: the read button is disabled and the write button
            // stays enabled.
            disabledWhileWaiting = f->Command1->isEnabled() && !f->Command2->isEnabled();
            return SimRadio::replyFrame(0x45, data);
        };
        f->Command2->click();
        QCOMPARE(env.radio.frames, QList<QByteArray>{hex("5b03000000" "5e")});
        QVERIFY(disabledWhileWaiting);
        QCOMPARE(f->Text1->text(), shown);
        QCOMPARE(boxTexts(env.boxes), QStringList{"读取 OK"});
        QVERIFY(env.boxes.calls[0].title.isEmpty());
        QCOMPARE(f->text1BackColor(), Form6::kGreen);
        QCOMPARE(int(RetryCnt), 2);
        // The timer must be stopped once the reply is in, or it could still fire after the
        // exchange is over.
        QVERIFY(!env.w->Timer3().isEnabled());
        QCOMPARE(env.w->Timer3().interval(), 5000);
        QCOMPARE(int(OpDone), 1);
        QVERIFY(env.w->Timer1().isEnabled());
        QVERIFY(f->Command2->isEnabled());
    }

    void readFails_data()
    {
        QTest::addColumn<bool>("portOpen");
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("sends");
        // Unlike the write, which has one message for both cases, the read tells a timeout from a
        // closed port.
        QTest::newRow("silent radio") << true << "读取超时" << 3;
        QTest::newRow("port closed") << false << "请打开通信端口" << 0;
    }
    void readFails()
    {
        QFETCH(bool, portOpen);
        QFETCH(QString, report);
        QFETCH(int, sends);
        MainWindowEnv env;
        Form6 *f = openForm6();
        if (!portOpen)
            env.w->MSComm1().close();
        f->Text1->setText(QStringLiteral("1000"));
        env.radio.mode = SimRadio::Silent;
        f->Command1->click(); // a failed write leaves the box red
        // Forgets the box and the frames of the failed write, so the counts below belong to the
        // read alone.
        env.boxes.calls.clear();
        env.radio.frames.clear();
        f->Command2->click();
        QCOMPARE(env.radio.frames.size(), sends);
        QCOMPARE(boxTexts(env.boxes), QStringList{report});
        QVERIFY(env.boxes.calls[0].title.isEmpty());
        QCOMPARE(f->Text1->text(), QStringLiteral("1000"));
        // The red comes from the failed write. A failed read must not turn the box green or clear
        // its text.
        QCOMPARE(f->text1BackColor(), Form6::kRed);
        QVERIFY(f->Command2->isEnabled());
    }

    // Both exchanges start the receiver afresh: a frame left half-received
    // (a reply that broke off before) must not swallow the new reply.
    void staleFrameDropped_data()
    {
        QTest::addColumn<bool>("write");
        QTest::newRow("write") << true;
        QTest::newRow("read") << false;
    }
    void staleFrameDropped()
    {
        QFETCH(bool, write);
        MainWindowEnv env;
        Form6 *f = openForm6();
        f->Text1->setText(QStringLiteral("7"));
        env.radio.responder = [](const QByteArray &) {
            return SimRadio::replyFrame(0x45, hex("00000009"));
        };
        // Puts the receiver in the middle of a frame that expects 40 bytes. The reply is much
        // shorter, so without a fresh start it would be taken as part of the old frame and the
        // exchange would time out.
        RxState = 2;
        RxLen = 40;
        RxIdx = 0;
        (write ? f->Command1 : f->Command2)->click();
        QCOMPARE(env.radio.frames.size(), 1);
        // A write takes the reply as a bare acknowledgement and advances 7 to 8. A read shows the
        // 9 that the reply carries.
        QCOMPARE(f->Text1->text(), QString(write ? "8" : "9"));
        QCOMPARE(f->text1BackColor(), Form6::kGreen);
    }

    // While one exchange waits, the other button starts nothing.
    void oneExchangeAtATime_data()
    {
        QTest::addColumn<bool>("writeFirst");
        QTest::newRow("read during write") << true;
        QTest::newRow("write during read") << false;
    }
    void oneExchangeAtATime()
    {
        QFETCH(bool, writeFirst);
        MainWindowEnv env;
        Form6 *f = openForm6();
        f->Text1->setText(QStringLiteral("7"));
        bool nested = false;
        env.radio.responder = [&](const QByteArray &) {
            // Presses the other button on the first frame only. Otherwise a press that did send
            // would call this responder again and recurse without end.
            if (!nested) {
                nested = true;
                (writeFirst ? f->Command2 : f->Command1)->click();
            }
            return SimRadio::replyFrame(0x45, hex("00000009"));
        };
        (writeFirst ? f->Command1 : f->Command2)->click();
        QCOMPARE(env.radio.frames.size(), 1);
        QCOMPARE(f->Text1->text(), QString(writeFirst ? "8" : "9"));
        // The count rises for the write alone, so the read case also proves that the write pressed
        // during it did nothing.
        QCOMPARE(f->Text2->text(), QString(writeFirst ? "1" : "0"));
        // The press that was turned away must not leave either button disabled.
        QVERIFY(f->Command1->isEnabled() && f->Command2->isEnabled());
    }

    void closeWhileWaiting_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<bool>("answer");
        QTest::newRow("write answered") << true << true;
        QTest::newRow("write silent") << true << false;
        QTest::newRow("read silent") << false << false;
    }
    void closeWhileWaiting()
    {
        QFETCH(bool, write);
        QFETCH(bool, answer);
        MainWindowEnv env;
        // The window deletes itself after closing, so a plain pointer would dangle in the checks
        // below.
        QPointer<Form6> f = openForm6();
        QList<bool> alive;
        env.radio.responder = [&](const QByteArray &) {
            // Adds one entry per frame, so the single true expected below says two things: one
            // frame was sent, and the window still existed at that moment.
            alive << !f.isNull();
            if (alive.size() == 1)
                f->close();
            // The answered row delivers a valid reply to a window that is already closed. It must
            // not count as a success or show anything.
            return answer ? SimRadio::replyFrame(0x45, hex("00000001")) : QByteArray();
        };
        (write ? f->Command1 : f->Command2)->click();
        // Closing ends the exchange: nothing more is sent and nothing shown for it.
        QCOMPARE(alive, QList<bool>{true});
        QCOMPARE(env.boxes.calls.size(), 0);
        // Closing hides the window but only schedules its deletion, because the click handler that
        // is waiting still runs inside it. Deleting it at once would leave that handler working on
        // a destroyed object.
        QVERIFY(!f.isNull());
        QVERIFY(!f->isVisible());
        // Deferred deletions normally wait for the event loop, which does not run between these
        // lines, so they are carried out here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());
        QVERIFY(!form6());
        // The next showing loads it anew: the count starts again.
        Form6 *again = openForm6();
        QCOMPARE(again->Text1->text(), QStringLiteral("0"));
        QCOMPARE(again->Text2->text(), QStringLiteral("0"));
    }

    // Exiting ends the wait: no failure is reported for an exchange cut short by the exit.
    void exitWhileWaiting()
    {
        MainWindowEnv env;
        QPointer<Form6> f = openForm6();
        env.radio.responder = [&](const QByteArray &) {
            env.w->close(); // the exit question is answered Yes
            return QByteArray();
        };
        f->Command1->click();
        QCOMPARE(env.radio.frames.size(), 1);
        // The exit question is the only box. A second entry would be a failure report for the
        // write that was cut short.
        QCOMPARE(boxTexts(env.boxes), QStringList{"确认要退出程序吗?"});
        QVERIFY(env.w->unloaded());
        // As after a plain close, the ID window goes away with the deferred deletions, not during
        // the exit itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());
    }
};

QTEST_MAIN(TestIdWindow)
#include "test_id_window.moc"
