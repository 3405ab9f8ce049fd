// The hardware select window: its start state, the positions that follow the
// boxes, the write request for every threshold and both pins, the read request
// and its reply shown, thresholds that have no voltage, and failures.
#include "link/module1.h"
#include "link/radio_link.h"
#include "main_window_env.h"
#include "platform/vb_widgets.h"
#include "tools/hardware_select_window.h"
#include <QLineEdit>
#include <QPushButton>
#include "test_helpers.h"
#include <QtTest>

using namespace Module1;
using TestHelpers::hex;
using HardwareSelect::Form10;
using Platform::VbCombo;

namespace {

// Selects the old text first so the keystrokes replace it. Typing goes through the line edit, a
// different route from setListIndex(), and can leave text that matches no list item.
void type(VbCombo *c, const QString &text)
{
    c->lineEdit()->selectAll();
    QTest::keyClicks(c->lineEdit(), text);
}

// Builds the expected write request around two zero parameter bytes and four data bytes. For pin
// FF, position 1 and 02 CA, the result is 64 06 00 00 FF 01 02 CA 36, where 06 counts the payload
// and 36 is the low byte of the sum 236 hex.
QByteArray writeFrame(int pin, int pos, int hi, int lo)
{
    QByteArray p = hex("0000");
    for (int b : {pin, pos, hi, lo})
        p.append(char(b));
    return SimRadio::requestFrame(0x64, p);
}

} // namespace

class TestHardwareSelectWindow : public QObject
{
    Q_OBJECT
    QPointer<Form10> m_w;

    // Takes the window loaded last, so nothing else may be loaded between showForm10() and the
    // lookup. The cast gives null for a window of another type, which the assertion catches in
    // debug builds. The QPointer turns null by itself once the window is destroyed.
    Form10 *open()
    {
        HardwareSelect::showForm10();
        m_w = qobject_cast<Form10 *>(Windows::loadedWindows().last().data());
        Q_ASSERT(m_w);
        return m_w;
    }

private slots:
    void loadState()
    {
        MainWindowEnv env;
        // Both positions start at values other than the expected 1, so the test fails if loading
        // merely keeps what was there before.
        HardwareSelect::PttPinIdx = 0;
        HardwareSelect::PkeyAdIdx = 7;
        Form10 *w = open();
        QCOMPARE(w->windowTitle(), QStringLiteral("硬件选择"));
        QCOMPARE(w->Combo1->count(), 2);
        QCOMPARE(w->Combo1->itemText(0), QStringLiteral("P2.4"));
        QCOMPARE(w->Combo1->itemText(1), QStringLiteral("P2.1"));
        QStringList volts;
        for (int i = 0; i < w->Combo2->count(); ++i)
            volts << w->Combo2->itemText(i);
        QCOMPARE(volts, QStringList({"2.40", "2.30", "2.20", "2.10", "2.00", "1.90", "1.80", "1.70", "1.60",
                                     "1.50", "1.20"}));
        QCOMPARE(w->Combo1->text(), QStringLiteral("P2.1"));
        QCOMPARE(w->Combo2->text(), QStringLiteral("2.30"));
        QCOMPARE(int(HardwareSelect::PttPinIdx), 1);
        QCOMPARE(int(HardwareSelect::PkeyAdIdx), 1);
        // The eleven voltages fill positions 0 to 10. Position 11 is the slot used when the
        // threshold matches no item, and it must stay blank.
        QVERIFY(HardwareSelect::VoltList[11].isEmpty());
        QVERIFY(env.radio.frames.isEmpty());
    }

    void positionsFollowBoxes_data()
    {
        QTest::addColumn<bool>("threshold"); // Combo2, else Combo1
        QTest::addColumn<bool>("typed");     // typed, else chosen from the list
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::newRow("pin chosen") << false << false << "P2.4" << 0;
        QTest::newRow("pin typed exactly") << false << true << "P2.4" << 0;
        // Matching is case-sensitive. Text that matches nothing gets the position just past the
        // list, here 2 because Combo1 holds two items.
        QTest::newRow("pin typed, no item") << false << true << "p2.4" << 2;
        QTest::newRow("threshold chosen") << true << false << "1.20" << 10;
        QTest::newRow("threshold typed exactly") << true << true << "1.60" << 8;
        // The comparison is on text, not on the number: 2.4 differs from the item 2.40, so the
        // position is 11, the item count of Combo2.
        QTest::newRow("threshold typed, no item") << true << true << "2.4" << 11;
    }
    void positionsFollowBoxes()
    {
        QFETCH(bool, threshold);
        QFETCH(bool, typed);
        QFETCH(QString, text);
        QFETCH(int, index);
        MainWindowEnv env;
        Form10 *w = open();
        VbCombo *c = threshold ? w->Combo2 : w->Combo1;
        if (typed)
            type(c, text);
        else
            c->setListIndex(c->findText(text));
        // The box must keep the text as typed even when no item matches it.
        QCOMPARE(c->text(), text);
        QCOMPARE(int(threshold ? HardwareSelect::PkeyAdIdx : HardwareSelect::PttPinIdx), index);
    }

    void write_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("volts");
        QTest::addColumn<QByteArray>("frame");
        // The loaded state is P2.1 and 2.30, so the data is pin FF, position 1 and the count 714,
        // which is 02 CA in hex.
        QTest::newRow("as loaded") << "" << "" << hex("64060000ff0102ca36");
        QTest::newRow("P2.4 2.40") << "P2.4" << "2.40" << hex("640600000000" "02e9" "55");
        // P2.7 matches no item and gets position 2. It is sent as FF just like position 1; of the
        // pins tried here, P2.4 alone is sent as 00.
        QTest::newRow("typed pin counts as P2.1") << "P2.7" << "2.40" << writeFrame(0xFF, 0, 0x02, 0xE9);
        const char *volts[] = {"2.40", "2.30", "2.20", "2.10", "2.00", "1.90", "1.80", "1.70", "1.60", "1.50", "1.20"};
        // Runs parallel to volts, so both arrays must keep the same order. The count goes out high
        // byte first: 745 = 2 * 256 + 233 gives 02 E9, and 372 = 1 * 256 + 116 gives 01 74.
        const int counts[] = {745, 714, 683, 652, 621, 590, 559, 528, 496, 465, 372};
        for (int i = 0; i < 11; ++i)
            QTest::addRow("P2.1 %s", volts[i])
                << "P2.1" << volts[i] << writeFrame(0xFF, i, counts[i] / 256, counts[i] % 256);
    }
    void write()
    {
        QFETCH(QString, pin);
        QFETCH(QString, volts);
        QFETCH(QByteArray, frame);
        MainWindowEnv env;
        Form10 *w = open();
        if (!pin.isEmpty())
            type(w->Combo1, pin);
        if (!volts.isEmpty())
            w->Combo2->setListIndex(w->Combo2->findText(volts));
        // Leftover parameters from an earlier command. The expected frames carry 00 00 in their
        // place, so the window has to clear both before it builds the request.
        CmdPar1 = 3;
        CmdPar2 = 4;

        w->Command2->click();

        QCOMPARE(env.radio.frames.size(), 1);
        QCOMPARE(env.radio.frames[0].toHex(), frame.toHex());
        // Counts the pin, the position and the two count bytes, without the two parameters.
        QCOMPARE(int(DataCnt), 4);
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("硬件选择 写 OK!!"));
        QCOMPARE(env.boxes.calls[0].title, QStringLiteral("硬件选择"));
        QCOMPARE(env.boxes.calls[0].style, int(Platform::vbOKOnly));
    }

    // A typed threshold has no voltage: nothing is sent, and the message
    // names the threshold, not the link, in the program's language.
    void writeRefusedWithoutVoltage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("chinese") << "Chinese" << "P键 AD 门槛 请从列表中选择!!";
        QTest::newRow("english") << "English" << "Pkey ad door: choose a value from the list!!";
    }
    void writeRefusedWithoutVoltage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, prompt);
        MainWindowEnv env(TestHelpers::language(lang));
        Form10 *w = open();
        type(w->Combo2, QStringLiteral("2.4"));
        w->Command2->click();
        QVERIFY(env.radio.frames.isEmpty());
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, prompt);
        // The title stays Chinese in both rows; the prompt alone follows the language.
        QCOMPARE(env.boxes.calls[0].title, QStringLiteral("硬件选择"));
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("volts");
        QTest::addColumn<int>("pinIdx");
        QTest::addColumn<int>("adIdx");
        QTest::newRow("00 04") << hex("0004") << "P2.4" << "2.00" << 0 << 4;
        // The pin byte is a flag, not a position: 07 selects P2.1 just as 01 does in the last row.
        QTest::newRow("07 0A") << hex("070a") << "P2.1" << "1.20" << 1 << 10;
        // The reply needs just the pin and the position. The FF FF behind them must not disturb
        // the result.
        QTest::newRow("more bytes, count not read back") << hex("0000ffff") << "P2.4" << "2.40" << 0 << 0;
        QTest::newRow("position 11 shows no voltage") << hex("000b") << "P2.4" << "" << 0 << 11;
        // C8 hex is 200, far beyond the list. It is brought down to 11, so that a later lookup in
        // VoltList stays on the blank entry.
        QTest::newRow("position 200 shows no voltage") << hex("01c8") << "P2.1" << "" << 1 << 11;
    }
    void read()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, pin);
        QFETCH(QString, volts);
        QFETCH(int, pinIdx);
        QFETCH(int, adIdx);
        MainWindowEnv env;
        // Answers whatever request arrives with the row's bytes. The lambda holds reply by
        // reference, which works because the click finishes before this function returns.
        env.radio.responder = [&](const QByteArray &) { return SimRadio::replyFrame(0x45, reply); };
        Form10 *w = open();
        // Puts text in the box that no reply can produce, so the pin shown afterwards must come
        // from the reply.
        type(w->Combo1, QStringLiteral("xyz"));
        // A stale parameter that must not reach the request, whose parameter bytes are expected as
        // 00 00.
        CmdPar1 = 9;

        w->Command1->click();

        QCOMPARE(env.radio.frames.size(), 1);
        QCOMPARE(env.radio.frames[0].toHex(), hex("65030000056d").toHex());
        QCOMPARE(w->Combo1->text(), pin);
        QCOMPARE(w->Combo2->text(), volts);
        QCOMPARE(int(HardwareSelect::PttPinIdx), pinIdx);
        QCOMPARE(int(HardwareSelect::PkeyAdIdx), adIdx);
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("硬件选择 读 OK!!"));
        QCOMPARE(env.boxes.calls[0].title, QStringLiteral("硬件选择"));
        QCOMPARE(env.boxes.calls[0].style, int(Platform::vbOKOnly));
    }

    void failures_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<int>("retryCnt"); // as earlier exchanges left it
        QTest::addColumn<bool>("portClosed");
        QTest::addColumn<int>("sends");
        QTest::addColumn<int>("portBoxes");
        QTest::addColumn<QString>("message");
        QTest::newRow("read, three tries") << false << 0 << false << 3 << 0 << "硬件选择 读 出错!!";
        // RetryCnt counts tries already used out of three: starting at 2 leaves one send, starting
        // at 1 leaves two.
        QTest::newRow("read, budget of one try") << false << 2 << false << 1 << 0 << "硬件选择 读 出错!!";
        QTest::newRow("write, two tries") << true << 1 << false << 2 << 0 << "硬件选择 写 出错!!";
        // With the port closed no try reaches the radio, and the failure message is still the
        // single box shown.
        QTest::newRow("write, port closed") << true << 0 << true << 0 << 0 << "硬件选择 写 出错!!";
    }
    void failures()
    {
        QFETCH(bool, write);
        QFETCH(int, retryCnt);
        QFETCH(bool, portClosed);
        QFETCH(int, sends);
        QFETCH(int, portBoxes);
        QFETCH(QString, message);
        MainWindowEnv env;
        env.radio.mode = SimRadio::Silent;
        Form10 *w = open();
        // Position 5 is 1.90, not the loaded 2.30, so the checks at the end can tell a kept choice
        // from a reset window.
        w->Combo2->setListIndex(5);
        // Set after the window is open and right before the click, so the exchange starts from
        // exactly this value.
        RetryCnt = int16_t(retryCnt);
        if (portClosed)
            Link::link().MSComm1.close();

        (write ? w->Command2 : w->Command1)->click();

        QCOMPARE(env.radio.frames.size(), sends);
        QCOMPARE(env.boxes.calls.size(), portBoxes + 1);
        for (int i = 0; i < portBoxes; ++i)
            QCOMPARE(env.boxes.calls[i].prompt, QStringLiteral("请设置串口"));
        QCOMPARE(env.boxes.calls.last().prompt, message);
        QCOMPARE(w->Combo1->text(), QStringLiteral("P2.1"));
        QCOMPARE(w->Combo2->text(), QStringLiteral("1.90"));
        QCOMPARE(int(HardwareSelect::PkeyAdIdx), 5);
    }
};

QTEST_MAIN(TestHardwareSelectWindow)
#include "test_hardware_select_window.moc"
