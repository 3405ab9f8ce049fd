// Band base and limits, the four frequency standards of Combo1 and the
// start-up fill of the frequency columns.
#include "link/module1.h"
#include "main/band_presets.h"
#include "main/form1.h"
#include "main_window_env.h"
#include "platform/codepage.h"
#include <QtTest>

using namespace Module1;

namespace {

// Lines are encoded with toAnsi and not as UTF-8, and each one, the last included, ends with CR
// LF.
QByteArray ini(const QStringList &lines)
{
    QByteArray b;
    for (const QString &l : lines)
        b += Platform::toAnsi(l) + "\r\n";
    return b;
}

// Writes all thirty entries freq0 to freq29. Those the caller leaves out become 412.5, so
// {"355.5"} changes freq0 alone.
QByteArray configWith(const QStringList &config, const QStringList &freq = {})
{
    QStringList l{"[config]"};
    l << config << "[freq]";
    for (int i = 0; i < 30; ++i)
        l << QStringLiteral("freq%1=%2").arg(i).arg(i < freq.size() ? freq[i] : QStringLiteral("412.5"));
    return ini(l);
}

// A user's choice of entry i (also when i is the entry already shown).
void choose(Platform::VbCombo *c, int i)
{
    // Setting the index from code does not make Qt send activated, so the signal is emitted by
    // hand. That also lets a test choose the entry already shown, where the index does not change.
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// Counts in whole units of 10 Hz, so no rounding error builds up over the rows: 40975000 + 1250 is
// 40976250, shown as 409.76250.
QStringList formatted(int first10Hz, int step10Hz, int n)
{
    QStringList l;
    for (int k = 0; k < n; ++k)
        l << QString::number((first10Hz + step10Hz * k) / 100000.0, 'f', 5);
    return l;
}

// Spelled out because the rows follow no single step: seven from 462.5625, seven from 467.5625 and
// eight from 462.55, each group in steps of 0.025.
const QStringList kUsa{"462.56250", "462.58750", "462.61250", "462.63750", "462.66250", "462.68750",
                       "462.71250", "467.56250", "467.58750", "467.61250", "467.63750", "467.66250",
                       "467.68750", "467.71250", "462.55000", "462.57500", "462.60000", "462.62500",
                       "462.65000", "462.67500", "462.70000", "462.72500"};

} // namespace

// Most cases write a configuration, build the main window from it and pick an entry of Combo1
// through choose, then compare the cells with texts worked out here. setBandBase needs no window
// and calls the code directly.
class TestBandPresets : public QObject
{
    Q_OBJECT

private slots:
    void setBandBase_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<double>("base");
        QTest::newRow("0") << 0 << 400.0;
        QTest::newRow("1") << 1 << 300.0;
        QTest::newRow("2") << 2 << 200.0;
        QTest::newRow("3") << 3 << 100.0;
        QTest::newRow("4") << 4 << 100.0;
        // Values outside 0 to 3 get the same base as 3, on both sides of the range.
        QTest::newRow("-1") << -1 << 100.0;
        // -99 is a marker of this table and never reaches freqband. The row checks the state right
        // after a reset, which acts like band 0.
        QTest::newRow("never set") << -99 << 400.0;
    }

    void setBandBase()
    {
        QFETCH(int, band);
        QFETCH(double, base);
        Module1::reset();
        if (band != -99)
            freqband = static_cast<int16_t>(band);
        BandPresets::Set_BandBase();
        QCOMPARE(BandBase, base);
        QCOMPARE(BandLower, base);
        // Always base + 100: band 0 goes up to 500, not the 470 of its caption.
        QCOMPARE(BandUpper, base + 100);
    }

    void standards_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("USA") << "Chinese" << 0 << "美国标准" << kUsa;
        QTest::newRow("USA, English") << "English" << 0 << "美国标准" << kUsa;
        // Twenty rows, the last being 409.75 + 19 * 0.0125 = 409.98750. The fourteen Taiwan rows
        // run from 467.51250 to 467.67500 in the same way.
        QTest::newRow("China") << "Chinese" << 1 << "中国标准" << formatted(40975000, 1250, 20);
        QTest::newRow("Taiwan") << "Chinese" << 2 << "台湾标准" << formatted(46751250, 1250, 14);
        // The custom entry fills all 25 rows with the base of band 0.
        QTest::newRow("custom") << "Chinese" << 3 << "自定义标准" << QStringList(25, "400.00000");
    }

    void standards()
    {
        QFETCH(QString, lang);
        QFETCH(int, entry);
        QFETCH(QString, title);
        QFETCH(QStringList, rows);
        MainWindowEnv env(configWith({"Lang=" + lang, "fixch=no", "maxch=25", "defband=0"}));
        Form1 *w = env.w;
        const int n = rows.size();
        // Puts every row into a state that no standard sets, so rows that were rewritten can be
        // told from rows left alone.
        for (int i = 0; i < 25; ++i) {
            w->Text4[i]->setText(UiText[55]);
            w->Text6[i]->setText(UiText[57]);
            w->Text2[i]->setText(QStringLiteral("D023"));
        }
        // The last row lies beyond the 22, 20 and 14 rows of the fixed standards. 413.75 is short
        // on purpose, to show that it comes back as 413.75000.
        w->Text1[24]->setText(QStringLiteral("412.50000"));
        w->Text3[24]->setText(QStringLiteral("413.75"));

        choose(w->Combo1, entry);

        QCOMPARE(w->windowTitle(), title);
        // The channel count follows the length of the chosen standard.
        QCOMPARE(w->Combo12->text(), QString::number(n));
        QCOMPARE(int(freqsel), entry);
        for (int i = 0; i < n; ++i) {
            QCOMPARE(w->Text1[i]->text(), rows[i]);
            QCOMPARE(w->Text3[i]->text(), rows[i]);
            QCOMPARE(w->Text2[i]->text(), QStringLiteral("OFF"));
            QCOMPARE(w->Text5[i]->text(), QStringLiteral("OFF"));
            QCOMPARE(w->Combo2[i]->text(), QStringLiteral("OFF"));
            QCOMPARE(w->Combo3[i]->text(), QStringLiteral("OFF"));
            // Compared with literal words and not with UiText, so a wrong text loaded for the
            // language would show as well.
            QCOMPARE(w->Text4[i]->text(), lang == "English" ? QStringLiteral("narrow") : QStringLiteral("窄带"));
            QCOMPARE(w->Text6[i]->text(), lang == "English" ? QStringLiteral("high") : QStringLiteral("大"));
            QCOMPARE(w->Text6[i]->foreColor(), 0xFFu);
        }
        // Rows past the standard keep their values; only their frequencies
        // are formatted again.
        for (int i = n; i < 25; ++i) {
            QCOMPARE(w->Text4[i]->text(), UiText[55]);
            QCOMPARE(w->Text6[i]->text(), UiText[57]);
            QCOMPARE(w->Text2[i]->text(), QStringLiteral("D023"));
        }
        // The custom entry has 25 rows and so overwrites row 24 too.
        if (n < 25) {
            QCOMPARE(w->Text1[24]->text(), QStringLiteral("412.50000"));
            QCOMPARE(w->Text3[24]->text(), QStringLiteral("413.75000"));
        }
        for (int i = 0; i < 25; ++i) {
            // Nine characters are just enough for three digits, the point and five decimals, as in
            // 462.56250.
            QCOMPARE(w->Text1[i]->typedMax(), 9);
            QCOMPARE(w->Text3[i]->typedMax(), 9);
            QVERIFY(w->Text1[i]->focusPolicy() & Qt::TabFocus);
            QVERIFY(w->Text3[i]->focusPolicy() & Qt::TabFocus);
        }
    }

    // Choosing the standard shown already applies it again, edits included.
    void sameStandardAgain()
    {
        MainWindowEnv env;
        Form1 *w = env.w;
        choose(w->Combo1, 0);
        w->Text1[0]->setText(QStringLiteral("462.60000"));
        w->Text4[0]->setText(UiText[55]);
        // The index is already 0 here, so only the activated signal can bring the standard back.
        choose(w->Combo1, 0);
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("462.56250"));
        QCOMPARE(w->Text4[0]->text(), UiText[54]);
    }

    void customFollowsBand()
    {
        // Band 1 has the base 300. The file's own frequencies, 355.5 and 412.5, must both give way
        // to it.
        MainWindowEnv env(configWith({"Lang=Chinese", "fixch=no", "maxch=10", "defband=1"}, {"355.5"}));
        Form1 *w = env.w;
        choose(w->Combo1, 3);
        QCOMPARE(w->Combo12->text(), QStringLiteral("25"));
        for (int i = 0; i < 25; ++i) {
            // The preset keeps the plain number, while the cells show it with five decimals.
            QCOMPARE(FreqPreset[i], QStringLiteral("300"));
            QCOMPARE(w->Text1[i]->text(), QStringLiteral("300.00000"));
            QCOMPARE(w->Text3[i]->text(), QStringLiteral("300.00000"));
        }
    }

    // Outside band 0 the list presets are out of band: every row of the
    // standard is warned about and its receive cell falls back to the band
    // base. (Short texts such as "462.55" are tested only once formatted,
    // and then on both sides.)
    void standardOutsideItsBand()
    {
        // Zeros turn into the band base when the window fills its cells, so the start values lie
        // inside band 1. The default 412.5 would be above its upper limit of 400.
        MainWindowEnv env(configWith({"Lang=Chinese", "fixch=no", "maxch=10", "defband=1"}, QStringList(30, "0")));
        Form1 *w = env.w;
        // Drops whatever was shown during start-up, so only the boxes caused by the choice count.
        env.boxes.calls.clear();
        choose(w->Combo1, 0);
        // A set, because the test asks which rows were warned about and not how often or in what
        // order.
        QSet<QString> warned;
        for (const auto &c : env.boxes.calls) {
            QCOMPARE(c.title, QStringLiteral("警告"));
            warned << c.prompt;
        }
        QSet<QString> rows;
        for (int i = 0; i < 22; ++i) {
            // The message counts channels from 1, so row 0 is named as channel 1 and row 21 as
            // channel 22.
            rows << QStringLiteral("第%1信道频率输入错误，请重新输入").arg(i + 1);
            QCOMPARE(w->Text1[i]->text(), QStringLiteral("300.00000"));
        }
        QCOMPARE(warned, rows);
        QCOMPARE(w->Text3[0]->text(), QStringLiteral("300.00000"));
        QCOMPARE(w->Combo12->text(), QStringLiteral("22"));
    }

    // Locked: the drop-down shows the choice, nothing else changes.
    void lockedChoiceChangesNothing()
    {
        // fixch=yes is the lock. The other values differ from what the USA standard would set: 10
        // channels against 22, and 412.5 against 462.5625.
        MainWindowEnv env(configWith({"Lang=Chinese", "fixch=yes", "maxch=10", "defband=0"}));
        Form1 *w = env.w;
        const QString title = w->windowTitle();
        choose(w->Combo1, 0);
        QCOMPARE(w->Combo1->text(), QStringLiteral("1:美国频率"));
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(w->Combo12->text(), QStringLiteral("10"));
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("412.50000"));
        // Stays at 3, although entry 0 was chosen and is shown.
        QCOMPARE(int(freqsel), 3);
        QCOMPARE(FreqPreset[0], QStringLiteral("412.5"));
    }

    // A text set from code is no choice: no standard is applied.
    void textFromCodeAppliesNothing()
    {
        MainWindowEnv env;
        Form1 *w = env.w;
        const QString title = w->windowTitle();
        // Changes the shown text without sending activated, which is the difference from choose.
        w->Combo1->setText(UiText[20]);
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(w->Combo12->text(), QStringLiteral("22"));
    }

    void initChFreq_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("cell");
        QTest::newRow("short") << "412.5" << "412.50000";
        QTest::newRow("already formatted") << "455.12500" << "455.12500";
        // Five decimals are kept, so the 0.0000049 is rounded away.
        QTest::newRow("more decimals") << "433.0000049" << "433.00000";
        // A zero preset takes the base of band 0, the defband given below.
        QTest::newRow("zero is the band base") << "0" << "400.00000";
        // Text that is no number passes through unchanged instead of becoming 0 and then the band
        // base.
        QTest::newRow("not a number stays") << "abc" << "abc";
    }

    void initChFreq()
    {
        QFETCH(QString, preset);
        QFETCH(QString, cell);
        // maxch is 22, yet the loop below expects all 25 rows to be filled. The presets past the
        // 25 given here stay at 412.5 and are not looked at.
        MainWindowEnv env(configWith({"Lang=Chinese", "fixch=no", "maxch=22", "defband=0"},
                                     QStringList(25, preset)));
        for (int i = 0; i < 25; ++i) {
            QCOMPARE(env.w->Text1[i]->text(), cell);
            QCOMPARE(env.w->Text3[i]->text(), cell);
            QCOMPARE(env.w->Text1[i]->typedMax(), 9);
            QVERIFY(env.w->Text3[i]->focusPolicy() & Qt::TabFocus);
        }
    }
};

QTEST_MAIN(TestBandPresets)
#include "test_band_presets.moc"
