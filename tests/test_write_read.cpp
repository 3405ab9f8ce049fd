// The write and the read of the main window against a simulated radio with a
// memory: the frames in order and byte by byte, the progress count, the
// reports, the time-outs and the abort on virtual time, the checks that must
// stop a write before anything is sent, one exchange at a time, and one write
// and read end to end over a real pseudo-terminal.
#include "link/module1.h"
#include "link/radio_link.h"
#include "main/form1.h"
#include "main/text_tables.h"
#include "main/tone_dropdowns.h"
#include "main_window_env.h"
#include "platform/convert.h"
#include "pty_com1.h"
#include "platform/vbtimer.h"
#include <QElapsedTimer>
#include <QtTest>

using namespace Module1;
using Platform::VbText;

namespace {

constexpr int kRows = 25;

// A table whose every row differs: both rasters on both sides, tone codes all
// over the list, bandwidth, power and the custom CTCSS values.
struct RowPlan {
    int rxCount, rxFlag, txCount, txFlag, rxPos, txPos;
    bool wide, high;
    int rxCtc10, txCtc10;
};

RowPlan plan(int i)
{
    RowPlan s;
    // A 5 kHz count that is no multiple of 5 lies on the 5 kHz raster only.
    const bool even = i % 2 == 0;
    s.rxCount = even ? 1000 + 37 * i : 2001 + 10 * i;
    s.rxFlag = even ? 1 : 0;
    s.txCount = even ? 3001 + 10 * i : 500 + 3 * i;
    s.txFlag = even ? 0 : 1;
    s.rxPos = (i * 3) % 100;
    s.txPos = (i * 7 + 1) % 100;
    s.wide = i % 3 == 0;
    s.high = i % 2 == 1;
    s.rxCtc10 = 670 + 10 * i;
    s.txCtc10 = 1005;
    return s;
}

QString freqText(int count, int flag)
{
    return Platform::freqFormat(400 + count * (flag ? 6.25 : 5.0) / 1000.0);
}

QByteArray record(const RowPlan &s)
{
    const int flags = s.rxFlag + 2 * s.txFlag + (s.wide ? 4 : 0) + (s.high ? 32 : 0);
    const int v[] = {s.rxCount / 256, s.rxCount % 256, s.txCount / 256, s.txCount % 256, s.rxPos, s.txPos,
                     flags, s.rxCtc10 / 256, s.rxCtc10 % 256, s.txCtc10 / 256, s.txCtc10 % 256};
    QByteArray r;
    for (int b : v)
        r.append(static_cast<char>(b));
    return r;
}

QByteArray wFrame(int ch, const QByteArray &rec)
{
    return SimRadio::requestFrame(0x57, QByteArray(1, char(ch)) + QByteArray(1, '\0') + rec);
}

QStringList items(const Platform::VbCombo *c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

QString fmtCtc(int tenfold) { return Platform::shortNum(tenfold / 10.0); }

QStringList boxPrompts(const MainWindowEnv &env)
{
    QStringList l;
    for (const auto &c : env.boxes.calls)
        l << c.prompt;
    return l;
}

void fillTable(Form1 *w)
{
    const QStringList list = items(w->Combo3[0]);
    for (int i = 0; i < kRows; ++i) {
        const RowPlan s = plan(i);
        // The receive cell first: a 9-character receive text is copied into the transmit cell.
        w->Text1[i]->setText(freqText(s.rxCount, s.rxFlag));
        w->Text3[i]->setText(freqText(s.txCount, s.txFlag));
        w->Text5[i]->setText(list[s.rxPos]);
        w->Text2[i]->setText(list[s.txPos]);
        w->Text4[i]->setText(s.wide ? UiText[55] : UiText[54]);
        w->Text6[i]->setText(s.high ? UiText[56] : UiText[57]);
        rxctcfreq[i] = fmtCtc(s.rxCtc10);
        txctcfreq[i] = fmtCtc(s.txCtc10);
    }
    w->Combo12->setText(QStringLiteral("25"));
}

void switchToProfessional(Form1 *w)
{
    normalmode = 1;
    ToneDrop::Set_ToneList();
    w->Combo4->setText(UiText[26]);
}

QByteArray frameOf(const char *hex) { return QByteArray::fromHex(hex); }

// A memory in professional mode with the special codes in the last rows.
void fillProMemory(RadioMemory &mem)
{
    mem.settings = QByteArray::fromHex("57a019"); // pro + busy lockout; voice + aging; 25
    for (int i = 0; i < kRows; ++i)
        mem.channels[i] = record(plan(i));
    // I023 (56 with the receive invert bit), the custom entry (161 with the transmit one).
    mem.channels[21] = QByteArray::fromHex("0100010038a11a0526" "0526");
    // Custom DCS on receive (1193046), D754 on transmit; the unused high byte 00.
    mem.channels[22] = QByteArray::fromHex("00000000a2a0033456029e1200");
    // D023 on receive, custom DCS on transmit (11259375).
    mem.channels[23] = QByteArray::fromHex("0000000038a203029ecdef00ab");
    // Both custom DCS: 0 and 16777215.
    mem.channels[24] = QByteArray::fromHex("00000000a2a2030000ffff00ff");
}

// What the window shows while a request is on the line.
struct RunningState {
    QString status, caption;
    bool windowShown = false, barShown = false, button1 = true, button2 = true;
};

RunningState runningState(Form1 *w)
{
    RunningState r;
    r.status = w->StatusPanel[0]->text();
    r.caption = w->progress()->windowTitle();
    r.windowShown = w->progress()->isVisible();
    r.barShown = w->progress()->ProgressBar1->isVisible();
    r.button1 = w->Command1->isEnabled();
    r.button2 = w->Command2->isEnabled();
    return r;
}

void checkRunning(const RunningState &r, const QString &status, const QString &caption)
{
    QCOMPARE(r.status, status);
    QCOMPARE(r.caption, caption);
    QVERIFY(r.windowShown);
    QVERIFY(r.barShown);
    QVERIFY(!r.button1);
    QVERIFY(!r.button2);
}

} // namespace

class TestWriteRead : public QObject
{
    Q_OBJECT

private slots:
    void init() { qunsetenv("RADIO_COM1"); }

    void writeSendsTableInOrder()
    {
        MainWindowEnv env;
        RadioMemory mem;
        Form1 *w = env.w;
        QVERIFY(w->MSComm1().portOpen());
        fillTable(w);
        w->Combo5->setText(UiText[30]); // transmit disabled: A bit 7
        w->Combo9->setText(UiText[38]); // SOS on: B bit 4
        QList<double> progress;
        QList<int> bar;
        RunningState running;
        env.radio.responder = [&](const QByteArray &f) {
            if (progress.isEmpty())
                running = runningState(w);
            progress << ProgVal;
            bar << w->progress()->ProgressBar1->value();
            return mem.answer(f);
        };
        QString statusAtBox;
        env.boxes.onShow = [&](const Platform::MsgBoxCall &) { statusAtBox = w->StatusPanel[0]->text(); };

        w->Command1->click();

        QCOMPARE(env.radio.frames.size(), 27);
        checkRunning(running, QStringLiteral("正在写频……"), QStringLiteral("向对讲机写入数据"));
        QCOMPARE(env.radio.frames[0].toHex(), frameOf("58060000931019001a").toHex());
        for (int i = 0; i < kRows; ++i)
            QCOMPARE(env.radio.frames[1 + i].toHex(), wFrame(i, record(plan(i))).toHex());
        QCOMPARE(env.radio.frames[26].toHex(), frameOf("450045").toHex());
        QCOMPARE(mem.endFrames, 1);
        // Six per acknowledged frame, shown in the bar: 0 for 'X' .. 156 for 'E'.
        for (int k = 0; k < 27; ++k) {
            QCOMPARE(progress[k], 6.0 * k);
            QCOMPARE(bar[k], 6 * k);
        }

        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("写频完成"));
        QCOMPARE(env.boxes.calls[0].title, QStringLiteral("写频完成"));
        QCOMPARE(env.boxes.calls[0].style, 0);
        QCOMPARE(statusAtBox, QStringLiteral("写频完成"));
        QVERIFY(w->Command1->isEnabled());
        QVERIFY(w->Command2->isEnabled());
        QVERIFY(!w->progress()->isVisible());
        QCOMPARE(int(OpDone), 1);
        QCOMPARE(ProgVal, 0.0);
    }

    // A transmit cell left with the old 6.25 kHz value while the receive text
    // is copied over it must be counted on the raster of the text it now holds.
    void stepFlagsFollowTheSentText()
    {
        MainWindowEnv env;
        RadioMemory mem;
        mem.attach(env.radio);
        Form1 *w = env.w;
        fillTable(w);
        w->Text1[0]->setText(QString());
        w->Text3[0]->setText(QStringLiteral("400.00000"));
        for (QChar c : QStringLiteral("412.345"))
            w->Text1[0]->typeKey(c.unicode());
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("412.345"));

        w->Command1->click();

        QCOMPARE(env.radio.frames.size(), 27);
        const QByteArray w0 = env.radio.frames[1];
        QCOMPARE(w0.mid(4, 4).toHex(), QByteArray("09a509a5"));
        QCOMPARE(int(uint8_t(w0[10])) & 3, 0);
    }

    void readFillsOptionsAndRows()
    {
        MainWindowEnv env;
        RadioMemory mem;
        Form1 *w = env.w;
        mem.settings = QByteArray::fromHex("33061e"); // FSK/DTMF on; FM on, band bits 2; 30 channels
        for (int i = 0; i < kRows; ++i)
            mem.channels[i] = record(plan(i));
        QList<double> progress;
        RunningState running;
        env.radio.responder = [&](const QByteArray &f) {
            if (progress.isEmpty())
                running = runningState(w);
            progress << ProgVal;
            return mem.answer(f);
        };
        QString statusAtBox;
        env.boxes.onShow = [&](const Platform::MsgBoxCall &) { statusAtBox = w->StatusPanel[0]->text(); };

        w->Command2->click();

        QCOMPARE(env.radio.frames.size(), 26);
        checkRunning(running, QStringLiteral("正在读频......"), QStringLiteral("向对讲机读入数据"));
        QCOMPARE(env.radio.frames[0].toHex(), frameOf("53030000045a").toHex());
        for (int i = 0; i < kRows; ++i) {
            QCOMPARE(env.radio.frames[1 + i].toHex(),
                     SimRadio::requestFrame(0x52, QByteArray::fromHex("000005").replace(0, 1, QByteArray(1, char(i))))
                         .toHex());
            QCOMPARE(progress[1 + i], 3.0 * i);
        }

        QCOMPARE(w->Combo7->text(), UiText[38]);
        QCOMPARE(w->Combo11->text(), UiText[38]);
        QCOMPARE(w->Combo5->text(), UiText[29]);
        QCOMPARE(w->Combo8->text(), UiText[37]);
        QCOMPARE(w->Combo15->text(), QStringLiteral("0:400--470M"));
        QCOMPARE(w->Combo12->text(), QStringLiteral("25"));
        QCOMPARE(int(freqband), 0);

        const QStringList list = items(w->Combo3[0]);
        for (int i = 0; i < kRows; ++i) {
            const RowPlan s = plan(i);
            QCOMPARE(w->Text1[i]->text(), freqText(s.rxCount, s.rxFlag));
            QCOMPARE(w->Text3[i]->text(), freqText(s.txCount, s.txFlag));
            QCOMPARE(w->Text5[i]->text(), list[s.rxPos]);
            QCOMPARE(w->Text2[i]->text(), list[s.txPos]);
            QCOMPARE(w->Text4[i]->text(), s.wide ? UiText[55] : UiText[54]);
            QCOMPARE(w->Text6[i]->text(), s.high ? UiText[56] : UiText[57]);
            QCOMPARE(w->Text6[i]->foreColor(), s.high ? 0xFFu : 0u);
            QCOMPARE(rxctcfreq[i], fmtCtc(s.rxCtc10));
            QCOMPARE(txctcfreq[i], fmtCtc(s.txCtc10));
        }
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("读频完成"));
        QCOMPARE(env.boxes.calls[0].title, QStringLiteral("读频完成"));
        QCOMPARE(env.boxes.calls[0].style, 0);
        QCOMPARE(statusAtBox, QStringLiteral("读频完成"));
        QVERIFY(w->Command1->isEnabled());
        QVERIFY(w->Command2->isEnabled());
        QCOMPARE(int(OpDone), 1);
    }

    // A count of 5 still reads all 25 rows; an empty or too long channel reply
    // leaves its row as it was.
    void readAllRowsWhateverTheCount()
    {
        MainWindowEnv env;
        RadioMemory mem;
        mem.attach(env.radio);
        Form1 *w = env.w;
        mem.settings = QByteArray::fromHex("130005");
        for (int i = 0; i < kRows; ++i)
            mem.channels[i] = record(plan(i));
        mem.channels[3] = QByteArray();
        mem.channels[7] = record(plan(7)) + QByteArray::fromHex("010203");
        w->Text1[3]->setText(QStringLiteral("433.00000"));
        w->Text1[7]->setText(QStringLiteral("434.00000"));

        w->Command2->click();

        QCOMPARE(env.radio.frames.size(), 26);
        QCOMPARE(w->Combo12->text(), QStringLiteral("5"));
        QVERIFY(w->Text1[4]->isEnabled());
        QVERIFY(!w->Text1[5]->isEnabled());
        QCOMPARE(w->Text1[24]->text(), freqText(plan(24).rxCount, plan(24).rxFlag));
        QCOMPARE(w->Text1[3]->text(), QStringLiteral("433.00000"));
        QCOMPARE(w->Text1[7]->text(), QStringLiteral("434.00000"));
        QCOMPARE(w->Text1[8]->text(), freqText(plan(8).rxCount, plan(8).rxFlag));
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("读频完成"));
    }

    // What the radio holds comes back byte for byte when the table read from
    // it is written back: the mode switch, inverted codes, the custom entry and
    // custom DCS values on either side included.
    void readThenWriteBackSendsWhatTheRadioHolds()
    {
        MainWindowEnv env;
        RadioMemory mem;
        mem.attach(env.radio);
        Form1 *w = env.w;
        fillProMemory(mem);
        const QByteArray settings = mem.settings;
        QByteArray held[kRows];
        for (int i = 0; i < kRows; ++i)
            held[i] = mem.channels[i];

        w->Command2->click();
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("读频完成"));
        QCOMPARE(int(normalmode), 1);
        QCOMPARE(w->Combo4->text(), UiText[26]);
        QCOMPARE(w->Text5[21]->text(), QStringLiteral("I023"));
        QCOMPARE(w->Text2[21]->text(), UiText[61]);
        QCOMPARE(w->Text2[21]->toolTip(), QStringLiteral("131.8"));
        QCOMPARE(w->Text5[22]->text(), QStringLiteral("CDCSS"));
        QCOMPARE(rxcdc[22], QStringLiteral("1193046"));
        QCOMPARE(w->Text5[22]->toolTip(), QStringLiteral("1193046"));
        QCOMPARE(w->Text2[22]->text(), QStringLiteral("D754"));
        QCOMPARE(txcdc[23], QStringLiteral("11259375"));
        QCOMPARE(txcdc[24], QStringLiteral("16777215"));

        env.radio.frames.clear();
        env.boxes.calls.clear();
        w->Command1->click();
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("写频完成"));
        QCOMPARE(env.radio.frames.size(), 27);
        QCOMPARE(mem.settings.toHex(), settings.toHex());
        for (int i = 0; i < kRows; ++i)
            QCOMPARE(env.radio.frames[1 + i].toHex(), wFrame(i, held[i]).toHex());
    }

    // Every frame is built before the first is sent: a row that cannot be
    // encoded is named and nothing goes out.
    void invalidTableSendsNothing_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("title");
        // The emptied transmit cell is formatted to 000.00000: its own range
        // check speaks, and the write adds no second box for the same row.
        QTest::newRow("emptied transmit cell") << "emptyTx3" << "第4信道频率输入错误，请重新输入" << "警告";
        // Already 000.00000 before the write: nothing changes while formatting,
        // so the write names the row itself.
        QTest::newRow("transmit cell at zero") << "zeroTx5" << "第6信道频率输入错误，请重新输入" << "警告";
        QTest::newRow("transmit below base") << "lowTx6" << "第7信道频率输入错误，请重新输入" << "警告";
        QTest::newRow("transmit not a number") << "textTx7" << "第8信道频率输入错误，请重新输入" << "警告";
        QTest::newRow("CDCSS with start-up D023") << "cdcssRx4" << "第5信道接收亚音的CDCSS数值错误" << "警告";
        QTest::newRow("custom DCS above 24 bits") << "bigDcsTx10" << "第11信道发射亚音的CDCSS数值错误" << "警告";
        QTest::newRow("custom CTCSS out of range") << "ctcRx2" << "第3信道接收亚音：CTCSS 频率输入错误，请重新输入"
                                                   << "警告";
        QTest::newRow("custom CTCSS out of range, English")
            << "ctcRx2en" << "Num3 Rx Code: CTCSS Frequency Input error，Please edit again" << "NOTE";
        // The receive cell takes no out-of-band number; a text that is none fails the range check.
        QTest::newRow("receive not a number") << "textRx12" << "第13信道频率输入错误，请重新输入" << "警告";
        // Rows past the channel count are tested and written too.
        QTest::newRow("count 5, row 21 below base") << "count5lowTx20" << "第21信道频率输入错误，请重新输入" << "警告";
        QTest::newRow("count 0") << "count0" << "信道数出错" << "警告";
        QTest::newRow("count 26") << "count26" << "信道数出错" << "警告";
        QTest::newRow("tone of the other mode") << "toneTx9" << "第10信道发射亚音不在亚音列表中" << "警告";
        QTest::newRow("tone of the other mode, English") << "toneTx9en" << "Num10 Tx Code: not in the code list"
                                                         << "NOTE";
    }
    void invalidTableSendsNothing()
    {
        QFETCH(QString, setup);
        QFETCH(QString, prompt);
        QFETCH(QString, title);
        MainWindowEnv env;
        RadioMemory mem;
        mem.attach(env.radio);
        Form1 *w = env.w;
        fillTable(w);
        if (setup.endsWith("en")) {
            TextTables::load_lang(false);
            w->chn->setChecked(false);
            w->eng->setChecked(true);
        }
        if (setup == "emptyTx3") {
            w->Text3[3]->setText(QString());
        } else if (setup == "zeroTx5") {
            w->Text3[5]->setText(QStringLiteral("000.00000"));
        } else if (setup == "lowTx6") {
            w->Text3[6]->setText(QStringLiteral("399.99000"));
        } else if (setup == "textTx7") {
            w->Text3[7]->setText(QStringLiteral("4x0.00000"));
        } else if (setup == "cdcssRx4") {
            switchToProfessional(w);
            w->Text5[4]->setText(QStringLiteral("CDCSS")); // rxcdc still "D023"
        } else if (setup == "bigDcsTx10") {
            switchToProfessional(w);
            w->Text2[10]->setText(QStringLiteral("CDCSS"));
            txcdc[10] = QStringLiteral("16777216");
        } else if (setup.startsWith("ctcRx2")) {
            rxctcfreq[2] = QStringLiteral("3300");
        } else if (setup == "textRx12") {
            w->Text1[12]->setText(QStringLiteral("abc"));
        } else if (setup == "count5lowTx20") {
            w->Combo12->setText(QStringLiteral("5"));
            w->Text3[20]->setText(QStringLiteral("399.99000"));
        } else if (setup == "count0") {
            w->Combo12->setText(QStringLiteral("0"));
        } else if (setup == "count26") {
            w->Combo12->setText(QStringLiteral("26"));
        } else if (setup.startsWith("toneTx9")) {
            w->Text2[9]->setText(QStringLiteral("69.3")); // professional only
        }
        env.boxes.calls.clear(); // range messages of the cells themselves

        w->Command1->click();

        QVERIFY(env.radio.frames.isEmpty());
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls.last().prompt, prompt);
        QCOMPARE(env.boxes.calls.last().title, title);
        QCOMPARE(env.boxes.calls.last().style, 48);
        QVERIFY(w->Command1->isEnabled());
        QVERIFY(w->Command2->isEnabled());
        QVERIFY(!w->progressLoaded() || !w->progress()->isVisible());
        env.runFor(20000);
        QVERIFY(env.radio.frames.isEmpty());
    }

    // A count of 5 still sends all 25 channels (the count travels only in the
    // settings record); a transmit frequency outside the band but above the
    // base is written as it is.
    void writeAllRowsWhateverTheCount()
    {
        MainWindowEnv env;
        RadioMemory mem;
        mem.attach(env.radio);
        Form1 *w = env.w;
        fillTable(w);
        w->Combo12->setText(QStringLiteral("5"));
        w->Text3[20]->setText(QStringLiteral("563.83500"));
        env.boxes.calls.clear();

        w->Command1->click();

        QCOMPARE(env.radio.frames.size(), 27);
        QCOMPARE(int(uint8_t(env.radio.frames[0][6])), 5);
        QCOMPARE(env.radio.frames[21].mid(6, 2).toHex(), QByteArray("7fff"));
        QCOMPARE(int(uint8_t(env.radio.frames[21][10])) & 2, 0);
        QCOMPARE(env.radio.frames[25].toHex(), wFrame(24, record(plan(24))).toHex());
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("写频完成"));
    }

    // The write does not test the port: its first try finds it closed and the
    // watchdog's give-up reports it, once.
    void writeWithPortClosed()
    {
        MainWindowEnv env;
        Form1 *w = env.w;
        fillTable(w);
        w->MSComm1().close();
        env.boxes.calls.clear();

        w->Command1->click();

        QVERIFY(env.radio.frames.isEmpty());
        QStringList prompts;
        for (const auto &c : env.boxes.calls)
            prompts << c.prompt;
        // One failure, one box: the watchdog's report, at once.
        QCOMPARE(prompts, (QStringList{"通讯失败，请检查对讲机是否进入写频模式"}));
        QCOMPARE(env.boxes.calls.last().title, QStringLiteral("警告"));
        QVERIFY(w->Command1->isEnabled());
        QVERIFY(w->Command2->isEnabled());
        QVERIFY(!w->progress()->isVisible());
    }

    // The read clears what earlier exchanges left in the receive buffer: a
    // settings reply of one byte counts B and C as 0 (a count of 0 is 1).
    void shortSettingsReplyCountsMissingBytesAsZero()
    {
        MainWindowEnv env;
        RadioMemory mem;
        mem.attach(env.radio);
        Form1 *w = env.w;
        mem.settings = QByteArray::fromHex("13");
        for (int i = 0; i < kRows; ++i)
            mem.channels[i] = record(plan(i));
        w->Combo8->setText(UiText[38]);
        RxData[1] = 0xFF;
        RxData[2] = 7;

        w->Command2->click();

        QCOMPARE(env.radio.frames.size(), 26);
        QCOMPARE(w->Combo12->text(), QStringLiteral("1"));
        QVERIFY(w->Text1[0]->isEnabled());
        QCOMPARE(w->Combo8->text(), UiText[37]);
        QCOMPARE(w->Combo16->text(), UiText[29]);
        QVERIFY(!w->Text1[1]->isEnabled());
        QCOMPARE(w->Text1[24]->text(), freqText(plan(24).rxCount, plan(24).rxFlag));
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("读频完成"));
    }

    void settingsUnansweredThreeTries()
    {
        MainWindowEnv env;
        Form1 *w = env.w;
        fillTable(w);
        QList<uint32_t> sentAt;
        env.radio.responder = [&](const QByteArray &) {
            sentAt << Platform::timeGetTime();
            return QByteArray();
        };
        QString statusAtBox;
        uint32_t boxAt = 0;
        env.boxes.onShow = [&](const Platform::MsgBoxCall &) {
            statusAtBox = w->StatusPanel[0]->text();
            boxAt = Platform::timeGetTime();
        };

        w->Command1->click();

        QCOMPARE(env.radio.frames.size(), 3);
        for (const QByteArray &f : env.radio.frames)
            QCOMPARE(uint8_t(f[0]), uint8_t(0x58));
        QVERIFY(qAbs(int(sentAt[1] - sentAt[0]) - 5000) <= 40);
        QVERIFY(qAbs(int(sentAt[2] - sentAt[1]) - 5000) <= 40);
        QVERIFY(qAbs(int(boxAt - sentAt[2]) - 5000) <= 40);
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("通讯失败，请检查对讲机是否进入写频模式"));
        QCOMPARE(env.boxes.calls[0].title, QStringLiteral("警告"));
        QCOMPARE(env.boxes.calls[0].style, 0);
        QCOMPARE(statusAtBox, QStringLiteral("通讯失败"));
        QCOMPARE(w->StatusPanel[0]->text(), QStringLiteral("串口"));
        QVERIFY(w->Command1->isEnabled());
        QVERIFY(w->Command2->isEnabled());
        QVERIFY(!w->progress()->isVisible());
        env.runFor(20000);
        QCOMPARE(env.radio.frames.size(), 3);
    }

    void channelUnansweredOneTry()
    {
        MainWindowEnv env;
        RadioMemory mem;
        Form1 *w = env.w;
        fillTable(w);
        uint32_t w4At = 0;
        env.radio.responder = [&](const QByteArray &f) {
            if (uint8_t(f[0]) == 0x57 && f[2] == 4) {
                w4At = Platform::timeGetTime();
                return QByteArray();
            }
            return mem.answer(f);
        };
        uint32_t boxAt = 0;
        env.boxes.onShow = [&](const Platform::MsgBoxCall &) { boxAt = Platform::timeGetTime(); };

        w->Command1->click();

        QCOMPARE(env.radio.frames.size(), 6); // 'X', W0..W4
        QCOMPARE(env.radio.frames.last().toHex(), wFrame(4, record(plan(4))).toHex());
        QVERIFY(qAbs(int(boxAt - w4At) - 5000) <= 40);
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("通讯失败，请检查对讲机是否进入写频模式"));
        QCOMPARE(env.boxes.calls[0].title, QStringLiteral("警告"));
        QVERIFY(w->Command1->isEnabled());
        env.runFor(20000);
        QCOMPARE(env.radio.frames.size(), 6);
        QCOMPARE(mem.endFrames, 0);
    }

    void closingProgressDuringHandshakeAborts()
    {
        MainWindowEnv env;
        Form1 *w = env.w;
        fillTable(w);
        env.radio.mode = SimRadio::Silent;
        Platform::VbTimer closer;
        QObject::connect(&closer, &Platform::VbTimer::tick, [&] {
            closer.setEnabled(false);
            w->progress()->close();
        });
        closer.setInterval(2000);
        closer.setEnabled(true);

        w->Command1->click();

        QCOMPARE(env.radio.frames.size(), 1);
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("写频失败，请检查输入是否正确"));
        QCOMPARE(env.boxes.calls[0].title, QStringLiteral("警告"));
        QCOMPARE(env.boxes.calls[0].style, 48);
        QCOMPARE(w->StatusPanel[0]->text(), QStringLiteral("写频失败"));
        QVERIFY(w->Command1->isEnabled());
        QVERIFY(w->Command2->isEnabled());
        env.runFor(20000);
        QCOMPARE(env.radio.frames.size(), 1);
        QCOMPARE(env.boxes.calls.size(), 1);
    }

    void readWithPortClosedSendsNothing()
    {
        MainWindowEnv env;
        Form1 *w = env.w;
        w->MSComm1().close();
        w->Command2->click();
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("请打开通信端口"));
        QCOMPARE(env.boxes.calls[0].title, QString());
        QCOMPARE(env.boxes.calls[0].style, 0);
        QVERIFY(env.radio.frames.isEmpty());
        QVERIFY(w->Command1->isEnabled());
        QVERIFY(w->Command2->isEnabled());
        QVERIFY(!w->progressLoaded() || !w->progress()->isVisible());
    }

    void readSettingsUnansweredLeavesWindow()
    {
        MainWindowEnv env;
        Form1 *w = env.w;
        QList<uint32_t> sentAt;
        env.radio.responder = [&](const QByteArray &) {
            sentAt << Platform::timeGetTime();
            return QByteArray();
        };
        uint32_t boxAt = 0;
        env.boxes.onShow = [&](const Platform::MsgBoxCall &) { boxAt = Platform::timeGetTime(); };
        const QString count = w->Combo12->text();
        const QString rx0 = w->Text1[0]->text();
        w->Command2->click();
        QCOMPARE(env.radio.frames.size(), 3);
        QVERIFY(qAbs(int(sentAt[1] - sentAt[0]) - 1000) <= 40);
        QVERIFY(qAbs(int(sentAt[2] - sentAt[1]) - 1000) <= 40);
        QVERIFY(qAbs(int(boxAt - sentAt[2]) - 1000) <= 40);
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("通讯失败，请检查对讲机是否进入写频模式"));
        QCOMPARE(env.boxes.calls[0].title, QStringLiteral("警告"));
        // The read hands the watchdog back switched on at 5 s, and leaves OpDone at 0.
        QVERIFY(Link::link().Timer3.isEnabled());
        QCOMPARE(Link::link().Timer3.interval(), 5000);
        QCOMPARE(int(OpDone), 0);
        QCOMPARE(w->Combo12->text(), count);
        QCOMPARE(w->Text1[0]->text(), rx0);
        QVERIFY(w->Command2->isEnabled());
    }

    // Rows read before the failure show the radio's values, the others keep theirs.
    void readChannelFailureReportsReadError_data()
    {
        QTest::addColumn<bool>("closeProgress");
        QTest::newRow("channel 10 unanswered") << false;
        QTest::newRow("progress closed at channel 10") << true;
    }
    void readChannelFailureReportsReadError()
    {
        QFETCH(bool, closeProgress);
        MainWindowEnv env;
        RadioMemory mem;
        Form1 *w = env.w;
        mem.settings = QByteArray::fromHex("130019");
        for (int i = 0; i < kRows; ++i)
            mem.channels[i] = record(plan(i));
        w->Text1[10]->setText(QStringLiteral("444.00000"));
        w->Text1[24]->setText(QStringLiteral("455.00000"));
        env.radio.responder = [&](const QByteArray &f) {
            if (uint8_t(f[0]) == 0x52 && f[2] == 10) {
                if (!closeProgress)
                    return QByteArray();
                w->progress()->close();
            }
            return mem.answer(f);
        };
        w->Command2->click();
        QCOMPARE(env.radio.frames.size(), 12); // 'S', R0..R10
        QStringList prompts;
        for (const auto &c : env.boxes.calls)
            prompts << c.prompt;
        if (closeProgress)
            QCOMPARE(prompts, QStringList{"读频出错"});
        else
            QCOMPARE(prompts, (QStringList{"通讯失败，请检查对讲机是否进入写频模式", "读频出错"}));
        QCOMPARE(env.boxes.calls.last().title, QStringLiteral("读频出错"));
        QCOMPARE(env.boxes.calls.last().style, 0);
        QCOMPARE(w->StatusPanel[0]->text(), QStringLiteral("读频出错"));
        QCOMPARE(w->Text1[9]->text(), freqText(plan(9).rxCount, plan(9).rxFlag));
        QCOMPARE(w->Text1[10]->text(), QStringLiteral("444.00000"));
        QCOMPARE(w->Text1[24]->text(), QStringLiteral("455.00000"));
        QVERIFY(w->Command1->isEnabled());
        QVERIFY(w->Command2->isEnabled());
        QCOMPARE(int(OpDone), 1);
        env.runFor(10000);
        QCOMPARE(env.radio.frames.size(), 12);
    }

    // While one write or read runs, neither the menu items nor the buttons
    // start another exchange.
    void oneOperationAtATime_data()
    {
        QTest::addColumn<bool>("write");
        QTest::newRow("during a write") << true;
        QTest::newRow("during a read") << false;
    }
    void oneOperationAtATime()
    {
        QFETCH(bool, write);
        MainWindowEnv env;
        RadioMemory mem;
        Form1 *w = env.w;
        fillTable(w);
        mem.settings = QByteArray::fromHex("130019");
        for (int i = 0; i < kRows; ++i)
            mem.channels[i] = record(plan(i));
        int tried = 0;
        env.radio.responder = [&](const QByteArray &f) {
            if (env.radio.frames.size() == 3 && tried++ == 0) {
                w->StartWrite->trigger();
                w->WriteChn->trigger();
                w->Command1->click();
                w->Command2->click();
            }
            return mem.answer(f);
        };
        if (write)
            w->Command1->click();
        else
            w->Command2->click();
        QCOMPARE(tried, 1);
        QCOMPARE(env.radio.frames.size(), write ? 27 : 26);
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, write ? QStringLiteral("写频完成") : QStringLiteral("读频完成"));
        QVERIFY(!Link::link().busy());
    }

    // A radio that ends each reply with a line end, or sends a frame twice:
    // the read still shows the radio's own table, over the real serial code.
    void readOverPtyWithTrailingBytes_data()
    {
        QTest::addColumn<QByteArray>("trailer");
        QTest::newRow("CR") << QByteArray::fromHex("0d");
        QTest::newRow("CR LF") << QByteArray::fromHex("0d0a");
        QTest::newRow("second frame") << SimRadio::replyFrame(0x45, record(plan(24)).left(9));
    }
    void readOverPtyWithTrailingBytes()
    {
        QFETCH(QByteArray, trailer);
        MainWindowEnv env;
        RadioMemory mem;
        mem.attach(env.radio);
        mem.settings = QByteArray::fromHex("130019");
        for (int i = 0; i < kRows; ++i)
            mem.channels[i] = record(plan(i));
        env.radio.trailer = trailer;
        env.radio.replyDelayMs = 60; // well clear of the 20 ms settle on a loaded machine
        Form1 *w = env.w;
        for (int i = 0; i < kRows; ++i)
            w->Text1[i]->setText(QStringLiteral("450.00000"));

        PtyCom1 com(env);
        QVERIFY(com.ok());

        w->Command2->click();
        QCOMPARE(boxPrompts(env), QStringList{QStringLiteral("读频完成")});
        QCOMPARE(env.radio.frames.size(), 26);
        for (int i = 0; i < kRows; ++i) {
            QCOMPARE(w->Text1[i]->text(), freqText(plan(i).rxCount, plan(i).rxFlag));
            QCOMPARE(w->Text3[i]->text(), freqText(plan(i).txCount, plan(i).txFlag));
        }
    }

    // A box or file dialog opened as the answer comes holds the pump for
    // longer than the 5 s wait: the answer that came in time still counts.
    void readAnswerUnderOpenBox()
    {
        MainWindowEnv env;
        RadioMemory mem;
        for (int i = 0; i < kRows; ++i)
            mem.channels[i] = record(plan(i));
        Platform::VbTimer opener;
        QObject::connect(&opener, &Platform::VbTimer::tick, [&] {
            opener.setEnabled(false);
            VirtualEnv::runFor(12000); // the box's own event loop
        });
        env.radio.responder = [&](const QByteArray &f) {
            if (uint8_t(f[0]) == 0x52 && uint8_t(f[2]) == 5) {
                opener.setInterval(env.radio.replyDelayMs); // as the answer arrives
                opener.setEnabled(true);
            }
            return mem.answer(f);
        };
        Form1 *w = env.w;
        w->Command2->click();
        QCOMPARE(boxPrompts(env), QStringList{QStringLiteral("读频完成")});
        QCOMPARE(env.radio.frames.size(), 26);
        for (int i = 0; i < kRows; ++i)
            QCOMPARE(w->Text1[i]->text(), freqText(plan(i).rxCount, plan(i).rxFlag));
    }

    // A box opened while a channel frame is still settling on the line, and
    // held open for longer than the try's wait: the answer that came under it
    // is the frame's answer, for a write and for a read.
    void answerUnderBoxOpenedDuringSend_data()
    {
        QTest::addColumn<bool>("write");
        QTest::newRow("write") << true;
        QTest::newRow("read") << false;
    }
    void answerUnderBoxOpenedDuringSend()
    {
        QFETCH(bool, write);
        MainWindowEnv env;
        RadioMemory mem;
        for (int i = 0; i < kRows; ++i)
            mem.channels[i] = record(plan(i));
        Form1 *w = env.w;
        if (write)
            fillTable(w);
        Platform::VbTimer opener;
        QObject::connect(&opener, &Platform::VbTimer::tick, [&] {
            opener.setEnabled(false);
            VirtualEnv::runFor(12000); // the box's own event loop
        });
        const uint8_t channelCmd = write ? 0x57 : 0x52;
        env.radio.responder = [&](const QByteArray &f) {
            if (uint8_t(f[0]) == channelCmd && uint8_t(f[2]) == 5) {
                opener.setInterval(1); // inside the 20 ms settle
                opener.setEnabled(true);
            }
            return mem.answer(f);
        };
        (write ? w->Command1 : w->Command2)->click();
        QCOMPARE(boxPrompts(env), QStringList{write ? QStringLiteral("写频完成") : QStringLiteral("读频完成")});
        QCOMPARE(env.radio.frames.size(), write ? 27 : 26);
        for (int i = 0; i < kRows; ++i) {
            if (write)
                QCOMPARE(mem.channels[i].toHex(), record(plan(i)).toHex());
            else
                QCOMPARE(w->Text1[i]->text(), freqText(plan(i).rxCount, plan(i).rxFlag));
        }
    }

    // The line goes away part-way through a read: one box, and the window no
    // longer claims the port anywhere.
    void readPortLostMidway_data()
    {
        QTest::addColumn<bool>("stuck");
        QTest::newRow("device gone") << false;
        QTest::newRow("device stuck") << true; // the send gives up on it and closes it
    }
    void readPortLostMidway()
    {
        QFETCH(bool, stuck);
        MainWindowEnv env;
        RadioMemory mem;
        for (int i = 0; i < kRows; ++i)
            mem.channels[i] = record(plan(i));
        Form1 *w = env.w;
        w->comItem[1]->trigger();
        QVERIFY(w->comItem[1]->isChecked());
        QCOMPARE(w->Combo18->text(), QStringLiteral("COM1"));
        Platform::VbTimer cut;
        QObject::connect(&cut, &Platform::VbTimer::tick, [&] {
            cut.setEnabled(false);
            if (stuck)
                MemoryPorts::line(1)->stuck = true;
            else
                MemoryPorts::line(1)->hangUp();
        });
        env.radio.responder = [&](const QByteArray &f) {
            if (uint8_t(f[0]) == 0x52 && uint8_t(f[2]) == 3) {
                cut.setInterval(env.radio.replyDelayMs + 1); // right after the reply
                cut.setEnabled(true);
            }
            return mem.answer(f);
        };
        env.boxes.calls.clear();
        const uint32_t t0 = Platform::timeGetTime();
        w->Command2->click();
        QCOMPARE(boxPrompts(env), QStringList{QStringLiteral("读频出错")});
        if (!stuck) {
            QVERIFY(Platform::timeGetTime() - t0 < 1000); // no wait on a port that is gone
            QCOMPARE(env.radio.frames.size(), 5);
        }
        QVERIFY(w->Command1->isEnabled());
        QVERIFY(!w->comItem[1]->isChecked());
        QCOMPARE(w->Combo18->text(), QString());
        VirtualEnv::runFor(1100);
        QCOMPARE(w->StatusPanel[0]->text(), MsgText[2]);
    }

    // The same write and read through the real serial code, a pseudo-terminal
    // and real time.
    void endToEndOverPty()
    {
        MainWindowEnv env;
        RadioMemory mem;
        mem.attach(env.radio);
        Form1 *w = env.w;
        fillTable(w);
        env.radio.replyDelayMs = 60; // well clear of the 20 ms settle on a loaded machine

        PtyCom1 com(env);
        QVERIFY(com.ok());
        QVERIFY(w->MSComm1().portOpen());

        QElapsedTimer t;
        t.start();
        w->Command1->click();
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("写频完成"));
        QCOMPARE(env.radio.frames.size(), 27);
        for (int i = 0; i < kRows; ++i)
            QCOMPARE(mem.channels[i].toHex(), record(plan(i)).toHex());

        // Read it back into a changed table.
        for (int i = 0; i < kRows; ++i)
            w->Text1[i]->setText(QStringLiteral("450.00000"));
        env.radio.frames.clear();
        w->Command2->click();
        QCOMPARE(env.boxes.calls.size(), 2);
        QCOMPARE(env.boxes.calls[1].prompt, QStringLiteral("读频完成"));
        QCOMPARE(env.radio.frames.size(), 26);
        for (int i = 0; i < kRows; ++i)
            QCOMPARE(w->Text1[i]->text(), freqText(plan(i).rxCount, plan(i).rxFlag));
        QVERIFY2(t.elapsed() < 10000, qPrintable(QString::number(t.elapsed())));
    }
};

QTEST_MAIN(TestWriteRead)
#include "test_write_read.moc"
