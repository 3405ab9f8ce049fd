// The MP3 level and crystal correction windows: their read and write requests
// byte by byte, the replies shown on the sliders, the reports, silent radios
// and a closed port, and replies the sliders cannot hold.
#include "link/module1.h"
#include "link/radio_link.h"
#include "main_window_env.h"
#include "platform/vb_widgets.h"
#include "tools/crystal_window.h"
#include "tools/mp3_level_window.h"
#include <QPushButton>
#include <QScrollBar>
#include "test_helpers.h"
#include <QtTest>

using namespace Module1;
using TestHelpers::hex;
using Crystal::Form14;
using Mp3Level::Form11;

namespace {

// The window is built on form1(), so each caller creates its MainWindowEnv first. Storing it in
// the caller's QPointer slot lets cleanup() delete it even when a failed QCOMPARE leaves the test
// early.
template <typename W> W *openTool(QPointer<W> &slot)
{
    slot = new W(form1());
    slot->show();
    return slot.data();
}

QList<int> sliders(const Form11 *w)
{
    QList<int> v;
    for (auto *s : w->HScroll)
        v << s->value();
    return v;
}

QStringList texts(const Form11 *w)
{
    QStringList t;
    for (auto *b : w->Text)
        t << b->text();
    return t;
}

// Turns expected slider values into the strings the text boxes should hold, so one list checks
// both halves of the window: {3, 7} becomes {"3", "7"}.
QStringList asTexts(const QList<int> &v)
{
    QStringList t;
    for (int x : v)
        t << QString::number(x);
    return t;
}

// The positions the eight MP3 sliders take on loading, in steps of 4 up to the maximum of 31. The
// failure tests compare against them again, to show that a refused reply moved nothing.
const QList<int> kLoad = {3, 7, 11, 15, 19, 23, 27, 31};

} // namespace

// Each test builds a MainWindowEnv, opens one tool window on it and clicks a button. It then
// checks the frames the simulated radio received, the message boxes recorded and the state of the
// sliders. Frames read as command, length, two parameters, data and checksum; the length counts
// the parameters and the data.
class TestMp3CrystalWindows : public QObject
{
    Q_OBJECT
    QPointer<Form11> m_mp3;
    QPointer<Form14> m_crs;

private slots:
    // Runs after every test and every data row, when the test's local MainWindowEnv is already
    // gone. A QPointer is null if its window has been destroyed by then, and deleting null does
    // nothing, so no window is deleted twice.
    void cleanup()
    {
        delete m_mp3.data();
        delete m_crs.data();
    }

    // ------------------------------------------------------------- MP3

    void mp3Load()
    {
        MainWindowEnv env;
        Mp3Level::showForm11();
        // showForm11() returns no window here, so the test takes the newest entry of the loaded
        // windows and casts it. A null result means that some other window, or none, was opened
        // last.
        auto *w = qobject_cast<Form11 *>(Windows::loadedWindows().last().data());
        QVERIFY(w);
        m_mp3 = w;
        QCOMPARE(w->windowTitle(), QStringLiteral("Mp3"));
        QCOMPARE(sliders(w), kLoad);
        QCOMPARE(texts(w), asTexts(kLoad));
        for (auto *s : w->HScroll) {
            QCOMPARE(s->minimum(), 1);
            QCOMPARE(s->maximum(), 31);
        }
        QVERIFY(w->Text[0]->locked());
        // Moving a slider must carry its value into the text box of the same index; the box itself
        // is locked, so the slider is the way to change it.
        w->HScroll[2]->setValue(30);
        QCOMPARE(w->Text[2]->text(), QStringLiteral("30"));
    }

    void mp3Write_data()
    {
        QTest::addColumn<int>("par1");
        QTest::addColumn<int>("par2");
        QTest::addColumn<int>("moved"); // slider index moved to 1, -1 none
        QTest::addColumn<QByteArray>("frame");
        // The length 0b is 11: two parameters, a zero byte and eight levels. The checksum is the
        // low byte of the sum of all bytes before it: 6a + 0b = 75, the levels add 88, which gives
        // fd.
        QTest::newRow("right after loading") << 0 << 0 << -1 << hex("6a0b0000" "00" "03070b0f13171b1f" "fd");
        // The parameters add 3 to the previous sum, fd + 3 = 100 hex, so this row also covers a
        // checksum that wraps round to 00.
        QTest::newRow("parameters as the last exchange left them")
            << 1 << 2 << -1 << hex("6a0b0102" "00" "03070b0f13171b1f" "00");
        QTest::newRow("a moved slider") << 0 << 0 << 7 << hex("6a0b0000" "00" "03070b0f13171b01" "df");
    }
    void mp3Write()
    {
        QFETCH(int, par1);
        QFETCH(int, par2);
        QFETCH(int, moved);
        QFETCH(QByteArray, frame);
        MainWindowEnv env;
        Form11 *w = openTool(m_mp3);
        // The write puts both globals into the frame as it finds them and does not clear them, so
        // they are set here, after the window is open and just before the click.
        CmdPar1 = par1;
        CmdPar2 = par2;
        if (moved >= 0)
            w->HScroll[moved]->setValue(1);

        w->Command2->click();

        QCOMPARE(env.radio.frames.size(), 1);
        QCOMPARE(env.radio.frames[0].toHex(), frame.toHex());
        // 14 is the whole frame: command, length, two parameters, nine data bytes and the
        // checksum.
        QCOMPARE(int(SendLen), 14);
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("Mp3 写 OK!!"));
        QCOMPARE(env.boxes.calls[0].title, QStringLiteral("Mp3"));
        QCOMPARE(env.boxes.calls[0].style, int(Platform::vbOKOnly));
    }

    void mp3Read_data()
    {
        QTest::addColumn<QByteArray>("reply"); // data bytes; empty: no answer
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("steps shown, first byte unused")
            << hex("00010203040506071f") << QStringLiteral("Mp3 OK!!") << QList<int>{1, 2, 3, 4, 5, 6, 7, 31};
        // The reply holds nine data bytes, and slider i shows byte i + 1. Byte 0 is ignored, so
        // even ff, which no slider could hold, does not spoil the reply.
        QTest::newRow("first byte any value") << hex("ff1f1f1f1f1f1f1f1f") << QStringLiteral("Mp3 OK!!")
                                              << QList<int>{31, 31, 31, 31, 31, 31, 31, 31};
        // One value outside 1 to 31 rejects the whole reply. Here only the fourth level is 0, yet
        // the first three sliders also keep their loading positions, so the values are checked
        // before any slider moves.
        QTest::newRow("step 0 cannot be shown") << hex("00010203000506071f") << QStringLiteral("Mp3 读 出错!!")
                                                << kLoad;
        QTest::newRow("step 32 cannot be shown") << hex("000102030405060720") << QStringLiteral("Mp3 读 出错!!")
                                                 << kLoad;
        QTest::newRow("no answer") << QByteArray() << QStringLiteral("Mp3 读 出错!!") << kLoad;
    }
    void mp3Read()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        QFETCH(QList<int>, shown);
        MainWindowEnv env;
        if (reply.isEmpty())
            env.radio.mode = SimRadio::Silent;
        else
            env.radio.responder = [&](const QByteArray &) { return SimRadio::replyFrame(0x45, reply); };
        Form11 *w = openTool(m_mp3);
        // Unlike the write, the read sets its own parameters: 4 and 5 are left here on purpose,
        // and the frame must still carry 00 00.
        CmdPar1 = 4;
        CmdPar2 = 5;

        w->Command1->click();

        // A reply that arrives but cannot be shown is not asked for again, so it costs one frame.
        // Only silence leads to the three tries.
        QCOMPARE(env.radio.frames.size(), reply.isEmpty() ? 3 : 1);
        QCOMPARE(env.radio.frames[0].toHex(), hex("690300000571").toHex());
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, message);
        QCOMPARE(env.boxes.calls[0].title, QStringLiteral("Mp3"));
        QCOMPARE(sliders(w), shown);
        QCOMPARE(texts(w), asTexts(shown));
    }

    void mp3PortClosed()
    {
        MainWindowEnv env;
        Form11 *w = openTool(m_mp3);
        Link::link().MSComm1.close();
        w->Command2->click();
        // One failure, one box: the window's own.
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("Mp3 写 出错!!"));
    }

    void mp3ParameterOutOfRangeSendsNothing()
    {
        MainWindowEnv env;
        Form11 *w = openTool(m_mp3);
        // A parameter has one byte in the frame, and 300 does not fit. The exchange has to fail
        // before anything is sent, not go out with the low byte, 44.
        CmdPar1 = 300;
        w->Command2->click();
        QVERIFY(env.radio.frames.isEmpty());
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("Mp3 写 出错!!"));
    }

    // ------------------------------------------------------------- crystal

    void crystalOpens()
    {
        MainWindowEnv env;
        Crystal::showForm14();
        auto *w = qobject_cast<Form14 *>(Windows::loadedWindows().last().data());
        QVERIFY(w);
        m_crs = w;
        QCOMPARE(w->windowTitle(), QStringLiteral("RF 晶体修正"));
        QCOMPARE(w->HScroll1->value(), 0);
        QCOMPARE(w->HScroll1->minimum(), -127);
        QCOMPARE(w->HScroll1->maximum(), 127);
        QCOMPARE(w->Text1->text(), QStringLiteral("0"));
        w->HScroll1->setValue(-9);
        QCOMPARE(w->Text1->text(), QStringLiteral("-9"));
    }

    // The correction is a signed byte: FB is 251, shown as 251 - 256 = -5. 80 would be -128, one
    // below the slider's minimum of -127, and is shown as 0 while the read still reports success,
    // unlike an MP3 level out of range.
    void crystalRead_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QByteArray>("written"); // a write right after the read
        QTest::newRow("FB") << 0xFB << -5 << hex("6e04000000fb6d");
        QTest::newRow("7F") << 0x7F << 127 << hex("6e040000007ff1");
        QTest::newRow("81") << 0x81 << -127 << hex("6e0400000081f3");
        QTest::newRow("80 cannot be shown") << 0x80 << 0 << hex("6e040000000072");
        QTest::newRow("00") << 0x00 << 0 << hex("6e040000000072");
    }
    void crystalRead()
    {
        QFETCH(int, byte);
        QFETCH(int, shown);
        QFETCH(QByteArray, written);
        MainWindowEnv env;
        // The correction is the fifth data byte, after four bytes of filler. The same responder
        // also answers the write that follows the read.
        env.radio.responder = [&](const QByteArray &) {
            return SimRadio::replyFrame(0x45, hex("11223344") + QByteArray(1, char(byte)));
        };
        Form14 *w = openTool(m_crs);
        // Starting from 50 makes the rows that expect 0 meaningful: the slider has to be moved
        // there by the reply and cannot simply have stayed at its opening value.
        w->HScroll1->setValue(50);
        CmdPar1 = 3;
        CmdPar2 = 6;

        w->Command1->click();

        QCOMPARE(env.radio.frames.size(), 1);
        QCOMPARE(env.radio.frames[0].toHex(), hex("6d0300000575").toHex());
        QCOMPARE(w->HScroll1->value(), shown);
        QCOMPARE(w->Text1->text(), QString::number(shown));
        // The receive buffer ends up holding the signed value as well, -5 and not 251 for FB, and
        // 0 for 80.
        QCOMPARE(int(RxData[4]), shown);
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("读 OK!!"));
        QCOMPARE(env.boxes.calls[0].title, QStringLiteral("晶体修正"));
        QCOMPARE(env.boxes.calls[0].style, int(Platform::vbOKOnly));

        // The write sends what the slider shows, with the parameters the read left.
        w->Command2->click();
        QCOMPARE(env.radio.frames.size(), 2);
        QCOMPARE(env.radio.frames[1].toHex(), written.toHex());
    }

    void crystalWrite_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("par1");
        QTest::addColumn<int>("par2");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("-5") << -5 << 0 << 0 << hex("6e04000000fb6d");
        QTest::newRow("10") << 10 << 0 << 0 << hex("6e040000000a7c");
        QTest::newRow("0") << 0 << 0 << 0 << hex("6e0400000000" "72");
        QTest::newRow("-127") << -127 << 0 << 0 << hex("6e0400000081" "f3");
        QTest::newRow("127") << 127 << 0 << 0 << hex("6e040000007f" "f1");
        // Two data bytes follow the parameters, a zero and the correction, with -1 stored as ff.
        // The sum is 6e + 04 + 01 + 02 + 00 + ff = 174 hex, so the checksum is 74.
        QTest::newRow("parameters as the last exchange left them")
            << -1 << 1 << 2 << hex("6e040102" "00ff" "74");
    }
    void crystalWrite()
    {
        QFETCH(int, value);
        QFETCH(int, par1);
        QFETCH(int, par2);
        QFETCH(QByteArray, frame);
        MainWindowEnv env;
        Form14 *w = openTool(m_crs);
        CmdPar1 = par1;
        CmdPar2 = par2;
        // A scroll bar signals only a real change, and this one opens at 0. Going by way of 1
        // makes the row for 0 a true move as well.
        w->HScroll1->setValue(value == 0 ? 1 : 0);
        w->HScroll1->setValue(value);

        w->Command2->click();

        QCOMPARE(env.radio.frames.size(), 1);
        QCOMPARE(env.radio.frames[0].toHex(), frame.toHex());
        QCOMPARE(int(SendLen), 7);
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("晶体修正 写 OK!!"));
        QCOMPARE(env.boxes.calls[0].title, QStringLiteral("晶体修正"));
    }

    void crystalFailures_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<bool>("portClosed");
        QTest::addColumn<int>("sends");
        QTest::addColumn<QString>("message");
        QTest::newRow("read, no answer") << false << false << 3 << QStringLiteral("晶体修正 读 出错!!");
        QTest::newRow("write, no answer") << true << false << 3 << QStringLiteral("晶体修正 写 出错!!");
        // With the port closed no frame reaches the radio, whereas a silent radio is asked three
        // times. In both cases the user sees one box, and the slider keeps its -20.
        QTest::newRow("read, port closed") << false << true << 0 << QStringLiteral("晶体修正 读 出错!!");
    }
    void crystalFailures()
    {
        QFETCH(bool, write);
        QFETCH(bool, portClosed);
        QFETCH(int, sends);
        QFETCH(QString, message);
        MainWindowEnv env;
        env.radio.mode = SimRadio::Silent;
        Form14 *w = openTool(m_crs);
        w->HScroll1->setValue(-20);
        if (portClosed)
            Link::link().MSComm1.close();

        (write ? w->Command2 : w->Command1)->click();

        QCOMPARE(env.radio.frames.size(), sends);
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls.last().prompt, message);
        QCOMPARE(env.boxes.calls.last().title, QStringLiteral("晶体修正"));
        QCOMPARE(w->HScroll1->value(), -20);
        QCOMPARE(w->Text1->text(), QStringLiteral("-20"));
    }

    // A running test-mode monitor takes every reply: the exchange fails.
    void readFailsWhileMonitorRuns()
    {
        MainWindowEnv env;
        Form11 *w = openTool(m_mp3);
        // This is the same reply that mp3Read accepts, so the failure can only come from MonitOn.
        // Three frames go out because each answer is lost to the exchange, which then tries again.
        env.radio.responder = [](const QByteArray &) { return SimRadio::replyFrame(0x45, hex("00010203040506071f")); };
        MonitOn = 1;
        w->Command1->click();
        QCOMPARE(env.radio.frames.size(), 3);
        QCOMPARE(env.boxes.calls.last().prompt, QStringLiteral("Mp3 读 出错!!"));
        QCOMPARE(sliders(w), kLoad);
    }
};

// The tests show and click real widgets and therefore need a QApplication, which the guiless
// variant of this macro does not create.
QTEST_MAIN(TestMp3CrystalWindows)
#include "test_mp3_crystal_windows.moc"
