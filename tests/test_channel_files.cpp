// Channel files: the saved INI layout byte for byte, reading it back by the
// private-profile rules, the four older layouts, the dialogs and timers, and
// what happens when a file cannot be written or taken.
#include "link/module1.h"
#include "main/channel_files.h"
#include "main/channel_grid.h"
#include "main/form1.h"
#include "file_watch.h"
#include "main_window_env.h"
#include "platform/codepage.h"
#include "platform/convert.h"
#include <QDir>
#include <QFile>
#include <QtTest>
#include <array>
#include <functional>

using namespace Module1;
using Platform::toAnsi;

namespace {

// Rows of the channel table. The line totals in these tests rest on it: ten sections of 1 + 25
// lines, the [Config] header and 15 options make 260 + 1 + 15 = 276 lines for the saved INI
// layout, and the older layouts count their columns in steps of 25 too. Another row count would
// shift those totals and the indexes taken into the files.
constexpr int kRows = 25;

using Column = std::array<QString, kRows>;

// What a test puts into the grid and the per-row values.
struct Table {
    // One column per section of the saved file. The first six mirror grid cells, Text1, Text3,
    // Text5, Text2, Text4 and Text6 in that order; the last four mirror the arrays rxctcfreq,
    // txctcfreq, rxcdc and txcdc, which no cell shows directly.
    Column rx, tx, rxTone, txTone, band, power, rxCtc, txCtc, rxCdc, txCdc;
};

// In-band frequencies on both rasters (multiples of 125 kHz above 400 MHz),
// so that nothing the table goes through moves them.
Table knownTable(int seed = 0)
{
    // Six entries against 25 rows, so the pattern repeats; the transmit column runs one entry
    // ahead of the receive column. Row 0 with seed 0 receives on "OFF" and sends on "67.0", so a
    // reader that swaps the two columns is caught.
    static const char *const tones[] = {"OFF", "67.0", "D023", "88.5", "CDCSS", "D754"};
    Table t;
    for (int i = 0; i < kRows; ++i) {
        // The seed shifts a table against another one. Row 2 with seed 0 gives 430.25 and 440.25
        // MHz, with seed 3 it gives 430.625 and 440.625, so a cell left over from the earlier
        // table does not pass for a loaded one.
        t.rx[i] = Platform::freqFormat(430 + 0.125 * (i + seed));
        t.tx[i] = Platform::freqFormat(440 + 0.125 * (i + seed));
        t.rxTone[i] = QString::fromLatin1(tones[(i + seed) % 6]);
        t.txTone[i] = QString::fromLatin1(tones[(i + seed + 1) % 6]);
        // The words are copied from UiText at the time of the call, hence in the language the
        // window has then. A test that wants English words must switch the language before it
        // builds the table, and a table built earlier keeps its old words.
        t.band[i] = UiText[(i + seed) % 2 ? 54 : 55];
        t.power[i] = UiText[(i + seed) % 3 ? 57 : 56];
        // Four disjoint number ranges keep the custom values apart: row 3 with seed 0 holds 103.5,
        // 153.0, 1003 and 2003. A value stored in the wrong array therefore shows up in
        // checkTable.
        t.rxCtc[i] = QStringLiteral("%1.5").arg(100 + i + seed);
        t.txCtc[i] = QStringLiteral("%1.0").arg(150 + i + seed);
        t.rxCdc[i] = QString::number(1000 + i + seed);
        t.txCdc[i] = QString::number(2000 + i + seed);
    }
    return t;
}

// Writes a table straight into the cells and the value arrays, without going through a file. It
// changes neither the options nor the drop-downs; putOptions does that for the tests that need it.
void putTable(Form1 *w, const Table &t)
{
    for (int i = 0; i < kRows; ++i) {
        w->Text1[i]->setText(t.rx[i]);
        w->Text3[i]->setText(t.tx[i]);
        w->Text5[i]->setText(t.rxTone[i]);
        w->Text2[i]->setText(t.txTone[i]);
        w->Text4[i]->setText(t.band[i]);
        w->Text6[i]->setText(t.power[i]);
        // The cell carries the power level twice, as a word and as a colour, and setting the text
        // here is followed by setting the colour so that both agree from the start. Both
        // languages' words for high are accepted because a table may have been built in either.
        const bool high = t.power[i] == QStringLiteral("大") || t.power[i] == QLatin1String("high");
        w->Text6[i]->setForeColor(high ? 0xFF : 0);
        rxctcfreq[i] = t.rxCtc[i];
        txctcfreq[i] = t.txCtc[i];
        rxcdc[i] = t.rxCdc[i];
        txcdc[i] = t.txCdc[i];
    }
}

// Bits, to be joined with |. The power column is compared unless NoPower is set, whereas the
// custom values are compared only when CtcValues or CdcValues asks for them, since the older
// layouts do not hold the code values.
enum Parts { Grid6 = 1, NoPower = 2, CtcValues = 4, CdcValues = 8 };

// Compares the window with a table, the counterpart of putTable. A failing QCOMPARE records the
// failure and returns from this helper only, so the calling test goes on to its next statement.
void checkTable(Form1 *w, const Table &t, int parts)
{
    for (int i = 0; i < kRows; ++i) {
        QCOMPARE(w->Text1[i]->text(), t.rx[i]);
        QCOMPARE(w->Text3[i]->text(), t.tx[i]);
        QCOMPARE(w->Text5[i]->text(), t.rxTone[i]);
        QCOMPARE(w->Text2[i]->text(), t.txTone[i]);
        QCOMPARE(w->Text4[i]->text(), t.band[i]);
        if (!(parts & NoPower)) {
            QCOMPARE(w->Text6[i]->text(), t.power[i]);
            const bool high = t.power[i] == QStringLiteral("大") || t.power[i] == QLatin1String("high");
            // The colour is worked out from the expected word, not read from the table: 0xFF for
            // high in either language, 0 for anything else. A reader that sets the word but
            // forgets the colour fails here.
            QCOMPARE(w->Text6[i]->foreColor(), high ? 0xFFu : 0u);
        }
        if (parts & CtcValues) {
            QCOMPARE(rxctcfreq[i], t.rxCtc[i]);
            QCOMPARE(txctcfreq[i], t.txCtc[i]);
        }
        if (parts & CdcValues) {
            QCOMPARE(rxcdc[i], t.rxCdc[i]);
            QCOMPARE(txcdc[i], t.txCdc[i]);
        }
    }
}

// The options of a test file, in the order of the Config section.
struct Options {
    // The tests fill this struct by position, so the field order is binding: nine numbers, the two
    // texts, then four numbers. Moving a field would silently give the values in the braces to
    // other options, and expectedFile writes the same order.
    int16_t freqsel, normalmode, txen, busytxdis, dtmfen, voicebrc, sos, bluetooth, fm;
    QString chtot, freqstep;
    int16_t autolock, freqband, tot, agingtest;
};

// Puts the options where the save picks them up: most in the Module1 variables, the channel count
// and the step in the texts of Combo12 and Combo13.
void putOptions(Form1 *w, const Options &o)
{
    // Both the variable and the drop-down are set. With the variable alone, the save would take
    // the index back from the old drop-down text and write that instead.
    freqsel = o.freqsel;
    w->Combo1->setText(w->Combo1->itemText(o.freqsel)); // the save captures freqsel from here
    normalmode = o.normalmode;
    txen = o.txen;
    busytxdis = o.busytxdis;
    dtmfen = o.dtmfen;
    voicebrc = o.voicebrc;
    sos = o.sos;
    bluetooth = o.bluetooth;
    fm = o.fm;
    w->Combo12->setText(o.chtot);
    w->Combo13->setText(o.freqstep);
    autolock = o.autolock;
    freqband = o.freqband;
    tot = o.tot;
    agingtest = o.agingtest;
}

// Ends each line, the last one included, with CR LF, so a list of n entries becomes a file of n
// lines. The text is converted to the ANSI code page first, because the channel files are not
// UTF-8.
QByteArray crlfLines(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += toAnsi(l) + "\r\n";
    return out;
}

// The saved layout, written out independently of the program's writer.
QByteArray expectedFile(const Table &t, const Options &o)
{
    // Section names and key prefixes in file order. The entries pair up by index with the values
    // array below, so the two lists must be changed together.
    const std::pair<const char *, const char *> sections[] = {
        {"Rxfreq", "rxfreq"},       {"Txfreq", "txfreq"},       {"RxCtc", "rxctc"},
        {"TxCtc", "txctc"},         {"BAND", "band"},           {"POWER", "power"},
        {"RxCtcFreq", "rxctcfreq"}, {"TxCtcFreq", "txctcfreq"}, {"RxCdc", "rxcdc"},
        {"TxCdc", "txcdc"}};
    // Pointers into the caller's table, in the same order as the sections above; nothing is
    // copied, and they are used only within this call.
    const Column *values[] = {&t.rx,     &t.tx,    &t.rxTone, &t.txTone, &t.band,
                              &t.power,  &t.rxCtc, &t.txCtc,  &t.rxCdc,  &t.txCdc};
    QStringList lines;
    for (int s = 0; s < 10; ++s) {
        // Keys carry the row as two decimal digits counted from 0, so a section runs from rxfreq00
        // to rxfreq24. The value goes in with the last arg call, after the name and the number
        // have taken their places.
        lines << QStringLiteral("[%1]").arg(QLatin1String(sections[s].first));
        for (int i = 0; i < kRows; ++i)
            lines << QStringLiteral("%1%2=%3")
                         .arg(QLatin1String(sections[s].second))
                         .arg(i, 2, 10, QLatin1Char('0'))
                         .arg((*values[s])[i]);
    }
    // Fifteen options follow the header, in the order of struct Options. A change to the program's
    // own writer must be repeated here by hand, as this copy is what makes the comparison
    // independent.
    lines << QStringLiteral("[Config]") << QStringLiteral("freqsel=%1").arg(o.freqsel)
          << QStringLiteral("normalmode=%1").arg(o.normalmode)
          << QStringLiteral("txen=%1").arg(o.txen) << QStringLiteral("busytxdis=%1").arg(o.busytxdis)
          << QStringLiteral("dtmfen=%1").arg(o.dtmfen) << QStringLiteral("voicebrc=%1").arg(o.voicebrc)
          << QStringLiteral("sos=%1").arg(o.sos) << QStringLiteral("bluetooth=%1").arg(o.bluetooth)
          << QStringLiteral("fm=%1").arg(o.fm) << QStringLiteral("chtot=%1").arg(o.chtot)
          << QStringLiteral("freqstep=%1").arg(o.freqstep)
          << QStringLiteral("autolock=%1").arg(o.autolock)
          << QStringLiteral("freqband=%1").arg(o.freqband) << QStringLiteral("tot=%1").arg(o.tot)
          << QStringLiteral("agingtest=%1").arg(o.agingtest);
    return crlfLines(lines);
}

// Returns the raw bytes, with no line-end translation. A file that cannot be opened gives the same
// empty array as an empty file, so tests that must tell the two apart ask QFile::exists as well.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Replaces the file's whole content. If the open fails, QVERIFY marks the test as failed and
// leaves only this helper; the caller carries on without its file. The data reaches the disk when
// f goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The options that a file can change, the drop-down texts and the marks.
QStringList windowState(Form1 *w)
{
    // Flattens the state into one list of strings, so that "nothing changed" is a single
    // comparison of a list taken before with one taken after. The grid cells and the custom values
    // come first, ten entries a row.
    QStringList s;
    for (int i = 0; i < kRows; ++i)
        s << w->Text1[i]->text() << w->Text3[i]->text() << w->Text5[i]->text()
          << w->Text2[i]->text() << w->Text4[i]->text() << w->Text6[i]->text() << rxctcfreq[i]
          << txctcfreq[i] << rxcdc[i] << txcdc[i];
    // ToneListLast is included because it belongs to the tone list in force: a refused file that
    // had already reloaded the list would be noticed even with the cells untouched. The explicit
    // int list brings the int16_t options and this value to one type.
    for (int v : std::initializer_list<int>{freqsel, normalmode, txen, busytxdis, dtmfen, voicebrc, sos, bluetooth, fm,
                  autolock, freqband, tot, agingtest, int(ToneListLast)})
        s << QString::number(v);
    for (auto *c : {w->Combo1, w->Combo4, w->Combo5, w->Combo6, w->Combo7, w->Combo12, w->Combo13})
        s << c->text();
    s << QString::number(w->chn->isChecked()) << QString::number(w->eng->isChecked());
    return s;
}

// Opening and saving stop these two timers while a dialog is up. The tests ask this at their end
// to see that both were started again on the path they took, refusals and cancels included.
bool timersOn(Form1 *w) { return w->Timer2.isEnabled() && w->Timer1().isEnabled(); }

// Answers like the script and notes whether the timers ran while a dialog was up.
class TimerWatch : public Platform::FileDialogHandler
{
public:
    // Installs itself in place of the script and hands the script back in the destructor. It must
    // therefore be declared after the MainWindowEnv that owns the script, so that it is destroyed
    // first and its reference stays valid.
    explicit TimerWatch(FileDialogScript &s) : script(s) { Platform::setFileDialogHandler(this); }
    ~TimerWatch() override { Platform::setFileDialogHandler(&script); }
    Platform::FileDialogResult show(const Platform::FileDialogCall &c) override
    {
        // The flag is sticky: once a timer was seen running in one dialog it stays true, so a test
        // can drive several dialogs and check the flag once at the end. The look is taken before
        // the script answers, while the program is still waiting.
        anyTimerOn = anyTimerOn || form1()->Timer2.isEnabled() || form1()->Timer1().isEnabled();
        return script.show(c);
    }
    FileDialogScript &script;
    bool anyTimerOn = false;
};

// Older layouts, built from their line tables.
struct LegacyValues {
    // Defaults describe a valid file for V13 to V18; V05 needs the item texts in mode, standard
    // and v05Texts instead. A test overrides just the lines it is about.
    Table t;
    QString mode = QStringLiteral("1"); // V13..V18: a number; V05: the item text
    QString standard = QStringLiteral("2");
    QString chtot = QStringLiteral("9");
    QString step = QStringLiteral("500");
    // txen busytxdis dtmfen voicebrc sos bluetooth fm autolock tot agingtest
    QStringList options = {"1", "1", "0", "1", "1", "0", "1", "1", "1", "1"};
    QString language = QStringLiteral("False");
    QStringList v05Texts; // Combo5, Combo6, Combo7
};

// Builds an older file as a list of lines. V18 comes to 1 mode + 150 cells + 3 + 10 options + 1
// language + 50 custom values = 215 lines; V16 and V13 have one and two option lines fewer, 214
// and 213. V05 has 1 + 125 + 3 + 3 = 132. The totals matter because the program tells the layouts
// apart by them.
QStringList legacyLines(int version, const LegacyValues &v)
{
    QStringList l;
    l << v.mode;
    const Column *grid[] = {&v.t.rx, &v.t.tx, &v.t.rxTone, &v.t.txTone, &v.t.band, &v.t.power};
    // V05 has no power column, so a load from it must leave the power cells as they were.
    const int columns = version == 5 ? 5 : 6;
    for (int c = 0; c < columns; ++c)
        for (int i = 0; i < kRows; ++i)
            l << (*grid[c])[i];
    // V05 ends here: the three drop-down texts stand where the later layouts have numbers, and
    // neither a language line nor custom values follow. v05Texts must hold three entries for the
    // file to reach 132 lines.
    if (version == 5) {
        l << v.standard << v.chtot << v.step << v.v05Texts;
        return l;
    }
    l << v.standard << v.chtot << v.step;
    const int optionLines = version == 18 ? 10 : version == 16 ? 9 : 8;
    l << v.options.mid(0, optionLines);
    l << v.language;
    for (int i = 0; i < kRows; ++i)
        l << v.t.rxCtc[i];
    for (int i = 0; i < kRows; ++i)
        l << v.t.txCtc[i];
    return l;
}

} // namespace

// QtTest calls a slot once for each row its _data partner adds. Apart from lineCount, which needs
// no window, the tests build a fresh MainWindowEnv per run, queue the dialog's answer with
// env.dialogs.choose or cancel, and only then click or trigger, since the dialog is answered from
// that queue. What follows is read back from the cells, the Module1 variables, the recorded
// dialogs and the recorded message boxes.
class TestChannelFiles : public QObject
{
    Q_OBJECT

private slots:
    void saveWritesLayoutByteForByte_data();
    void saveWritesLayoutByteForByte();
    void freshWindowSavesReopensAndSavesIdentically();
    void openRestoresTableAndShowsOptions_data();
    void openRestoresTableAndShowsOptions();
    void iniReadByProfileRules_data();
    void iniReadByProfileRules();
    void emptyIniFileGivesDefaults();
    void lineCount_data();
    void lineCount();
    void readerChosenByLineCount_data();
    void readerChosenByLineCount();
    void olderLayoutsRoundTrip_data();
    void olderLayoutsRoundTrip();
    void olderLayoutLineTable_data();
    void olderLayoutLineTable();
    void olderLayoutMarksLanguageOnlyThroughMenu();
    void buttonFollowsMarkUnlessFileRefused_data();
    void buttonFollowsMarkUnlessFileRefused();
    void v05TextsOfEitherLanguage_data();
    void v05TextsOfEitherLanguage();
    void v05ModeLineUnderLock();
    void olderLayoutWithBadLineIsRefused_data();
    void olderLayoutWithBadLineIsRefused();
    void unreadableFileIsRefused();
    void readOnceByteOrderMarkSkipped_data();
    void readOnceByteOrderMarkSkipped();
    void saveIntoExistingFileKeepsItsOtherLines();
    void failedSaveWarnsAndWritesNothing_data();
    void failedSaveWarnsAndWritesNothing();
    void cancelLoadsAndWritesNothing();
    void fixedChannelLockBlocksOnlyTheButton();
    void openWaitsForNoExchange();
    void buttonLanguageSwitchKeepsCustomCodeFindable();
};

void TestChannelFiles::saveWritesLayoutByteForByte_data()
{
    QTest::addColumn<bool>("english");
    QTest::newRow("chinese") << false;
    QTest::newRow("english") << true;
}

void TestChannelFiles::saveWritesLayoutByteForByte()
{
    QFETCH(bool, english);
    MainWindowEnv env;
    Form1 *w = env.w;
    // The switch has to come before knownTable, which copies the band and power words in the
    // language of the moment. Done later, the table would hold Chinese words and the check for
    // "narrow" below would fail.
    if (english)
        w->eng->trigger();
    const Table t = knownTable();
    putTable(w, t);
    // In field order: standard 1, normal mode, then txen to fm as 1 0 1 1 0 1 0, count 17, step
    // 300, autolock 1, freqband 0, tot 1 and agingtest 1.
    const Options o{1, 0, 1, 0, 1, 1, 0, 1, 0, QStringLiteral("17"), QStringLiteral("300"),
                    1, 0, 1, 1};
    putOptions(w, o);
    const QString path = env.dir.filePath(QStringLiteral("a.958"));
    env.dialogs.choose(path);
    w->Command6->click();

    QCOMPARE(env.dialogs.calls.size(), 1);
    const auto call = env.dialogs.calls.first();
    QVERIFY(call.save);
    QCOMPARE(call.filter, QStringLiteral("s958(*.958)|*.958"));
    QCOMPARE(call.flags, 2048);
    QVERIFY(call.fileName.isEmpty());

    const QByteArray bytes = readAll(path);
    QCOMPARE(bytes, expectedFile(t, o));
    // The two counts together rule out stray line feeds: 276 CR LF pairs and 276 LF bytes mean
    // that no LF stands without its CR.
    QCOMPARE(bytes.count("\r\n"), 276);
    QCOMPARE(bytes.count('\n'), 276);
    if (!english)
        QVERIFY(bytes.contains("band01=\xD5\xAD\xB4\xF8\r\n")); // 窄带 in CP936
    else
        QVERIFY(bytes.contains("band01=narrow\r\n"));
    QVERIFY(env.boxes.calls.isEmpty());
    QVERIFY(timersOn(w));
    // Saving, too, takes the frequency cells out of the tab order. The first receive cell and the
    // last transmit cell stand for the rest.
    QCOMPARE(w->Text1[0]->focusPolicy() & Qt::TabFocus, 0);
    QCOMPARE(w->Text3[24]->focusPolicy() & Qt::TabFocus, 0);
}

// Saves a window nobody has edited, opens that file and saves again to a second name. Equal bytes
// show that a load followed by a save loses or rounds nothing, defaults included.
void TestChannelFiles::freshWindowSavesReopensAndSavesIdentically()
{
    MainWindowEnv env;
    Form1 *w = env.w;
    const QString a = env.dir.filePath(QStringLiteral("a.958"));
    const QString b = env.dir.filePath(QStringLiteral("b.958"));
    TimerWatch watch(env.dialogs);
    env.dialogs.choose(a);
    w->MenuSave->trigger();
    const QByteArray first = readAll(a);
    const QList<QByteArray> lines = first.split('\n');
    // Splitting at LF leaves the CR on each line and an empty piece after the last end. A section
    // takes 26 lines, so the headers fall on indexes 0, 26 and so on up to 260, and the fifteenth
    // option is at index 275.
    QCOMPARE(lines.size(), 277); // 276 lines and the empty rest after the last end
    QCOMPARE(lines.first(), QByteArray("[Rxfreq]\r"));
    QCOMPARE(lines[26], QByteArray("[Txfreq]\r"));
    QCOMPARE(lines[260], QByteArray("[Config]\r"));
    QCOMPARE(lines[1], "rxfreq00=" + toAnsi(w->Text1[0]->text()) + "\r");
    QCOMPARE(lines[275], "agingtest=" + QByteArray::number(agingtest) + "\r");

    env.dialogs.choose(a);
    w->MenuFileOpen->trigger();
    env.dialogs.choose(b);
    w->MenuSave->trigger();
    QCOMPARE(readAll(b), first);

    QCOMPARE(env.dialogs.calls.size(), 3);
    // Calls are recorded in order: 0 is the first save, 1 the open, 2 the second save.
    const auto open = env.dialogs.calls[1];
    QVERIFY(!open.save);
    QCOMPARE(open.filter, QStringLiteral("x958(*.958)|*.958"));
    QCOMPARE(open.flags, 4096);
    QVERIFY(!watch.anyTimerOn);
    QVERIFY(timersOn(w));
    QVERIFY(env.boxes.calls.isEmpty());
}

void TestChannelFiles::openRestoresTableAndShowsOptions_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("button") << true;
    QTest::newRow("menu") << false;
}

void TestChannelFiles::openRestoresTableAndShowsOptions()
{
    QFETCH(bool, byButton);
    MainWindowEnv env;
    Form1 *w = env.w;
    const Table t = knownTable();
    putTable(w, t);
    const Options o{2, 0, 1, 1, 0, 1, 0, 1, 1, QStringLiteral("7"), QStringLiteral("300"),
                    1, 0, 1, 1};
    putOptions(w, o);
    const QString path = env.dir.filePath(QStringLiteral("t.958"));
    env.dialogs.choose(path);
    w->Command6->click();

    // Something else in every place the file holds.
    putTable(w, knownTable(3));
    // Each option compared further down gets a value other than the one in the file, for instance
    // dtmfen 1 against 0 and txen 0 against 1, so an option the reader skips cannot pass by
    // chance. normalmode and freqband are 0 in both and are left out of that comparison.
    putOptions(w, Options{0, 0, 0, 0, 1, 0, 1, 0, 0, QStringLiteral("25"), QStringLiteral("100"),
                          0, 0, 0, 0});
    Grid::RESET_TEXT();
    // The save above has already removed the tab stops. StrongFocus includes TabFocus, so giving
    // it back here makes the later check prove that opening removes them as well.
    for (int i = 0; i < kRows; ++i)
        w->Text1[i]->setFocusPolicy(Qt::StrongFocus);

    env.dialogs.choose(path);
    if (byButton)
        w->Command5->click();
    else
        w->MenuFileOpen->trigger();

    checkTable(w, t, CtcValues | CdcValues);
    const int16_t got[] = {freqsel, txen, busytxdis, dtmfen, voicebrc, sos, bluetooth, fm,
                           autolock, tot, agingtest};
    // The file's values in the order of got. The two arrays pair up by index, so an option added
    // to one needs its value at the same place in the other.
    const int16_t want[] = {2, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1};
    for (size_t i = 0; i < std::size(want); ++i)
        QCOMPARE(got[i], want[i]);
    QCOMPARE(w->Combo12->text(), QStringLiteral("7"));
    QCOMPARE(w->Combo13->text(), QStringLiteral("300"));
    // From either place the drop-downs show the file's values.
    QCOMPARE(w->Combo1->text(), UiText[22]);
    // The texts follow from the indexes: UiText[25] is the normal mode, UiText[30] stands for txen
    // 1, UiText[34] for busytxdis 1 and UiText[37] for dtmfen 0.
    QCOMPARE(w->Combo4->text(), UiText[25]);
    QCOMPARE(w->Combo5->text(), UiText[30]);
    QCOMPARE(w->Combo6->text(), UiText[34]);
    QCOMPARE(w->Combo7->text(), UiText[37]);
    QCOMPARE(w->Combo8->text(), UiText[38]);
    QCOMPARE(w->Combo16->text(), UiText[30]);
    QCOMPARE(w->Combo17->text(), UiText[29]);
    // Rows beyond the count are out of use; the frequency cells lost their tab stop.
    QVERIFY(w->Text1[6]->isEnabled());
    // Rows count from 0, so a channel count of 7 covers rows 0 to 6 and row 7 is the first one
    // disabled.
    QVERIFY(!w->Text1[7]->isEnabled());
    QCOMPARE(w->Text1[0]->focusPolicy() & Qt::TabFocus, 0);
    QVERIFY(timersOn(w));
    QVERIFY(env.boxes.calls.isEmpty());
}

// Each row is a small file, the name of one probe in the test below and the text that probe must
// give. A name without a probe fails the run, so a new kind of value needs an entry in that map as
// well.
void TestChannelFiles::iniReadByProfileRules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");

    QTest::newRow("section and key in other letter case")
        << QByteArray("[RXFREQ]\r\nRxFreq05=431.00000\r\n") << "Text1[5]" << "431.00000";
    QTest::newRow("blanks around the equals sign")
        << QByteArray("[TxCtc]\r\n  txctc12 \t=  D023  \r\n") << "Text2[12]" << "D023";
    QTest::newRow("double quotes removed")
        << QByteArray("[RxCtc]\r\nrxctc00=\"67.0\"\r\n") << "Text5[0]" << "67.0";
    QTest::newRow("single quotes removed")
        << QByteArray("[RxCdc]\r\nrxcdc03='1234'\r\n") << "rxcdc[3]" << "1234";
    // The INI reader takes LF as a line end although CalFileLineCnt does not. This file counts as
    // one line there, which is no older layout's total, so it still reaches the INI reader.
    QTest::newRow("LF line ends")
        << QByteArray("[TxCtc]\ntxctc01=D023\n") << "Text2[1]" << "D023";
    QTest::newRow("first matching key wins")
        << QByteArray("[POWER]\r\npower02=low\r\nPOWER02=high\r\n") << "Text6[2]" << "low";
    // The window is Chinese and the file says "high": the word is recognised all the same and the
    // cell gets colour 0xFF, shown as 255.
    QTest::newRow("power word of the other language keeps its colour")
        << QByteArray("[POWER]\r\npower04=high\r\n") << "colour6[4]" << "255";
    QTest::newRow("integer key in upper-case section")
        << QByteArray("[CONFIG]\r\nTXEN=1\r\n") << "txen" << "1";
    // 1.6 gives 1, not 2: reading stops at the point and nothing is rounded. The number lines of
    // the older layouts follow another rule and round.
    QTest::newRow("integer read up to its first non-digit")
        << QByteArray("[Config]\r\nsos=1.6\r\n") << "sos" << "1";
    // 70000 is above 32767, the largest int16_t. The option falls back to 0 instead of wrapping to
    // 4464.
    QTest::newRow("integer beyond 16 bits takes the default")
        << QByteArray("[Config]\r\ntxen=70000\r\ndtmfen=1\r\nchtot=12\r\n") << "txen" << "0";
    QTest::newRow("keys after one beyond 16 bits are still read")
        << QByteArray("[Config]\r\ntxen=70000\r\ndtmfen=1\r\nchtot=12\r\n") << "dtmfen" << "1";
    // -40000 lies below -32768. With a count of 12, row 12 is the first row out of use, so its
    // disabled state shows that the rows were updated after the bad value had been met.
    QTest::newRow("closing steps run after a value beyond 16 bits")
        << QByteArray("[Config]\r\ntxen=-40000\r\nchtot=12\r\n") << "enabled12" << "0";
    QTest::newRow("channel count 7") << QByteArray("[Config]\r\nchtot=7\r\n") << "Combo12" << "7";
    QTest::newRow("channel count 30 shows 25")
        << QByteArray("[Config]\r\nchtot=30\r\n") << "Combo12" << "25";
    QTest::newRow("channel count 0 shows 1")
        << QByteArray("[Config]\r\nchtot=0\r\n") << "Combo12" << "1";
    QTest::newRow("channel count -4 shows 1")
        << QByteArray("[Config]\r\nchtot=-4\r\n") << "Combo12" << "1";
    // A count that is no number and a count that is missing both end at 22, while numbers outside
    // 1 to 25 go to the nearer end.
    QTest::newRow("channel count not a number shows 22")
        << QByteArray("[Config]\r\nchtot=abc\r\n") << "Combo12" << "22";
    QTest::newRow("channel count missing shows 22")
        << QByteArray("[Config]\r\nfm=1\r\n") << "Combo12" << "22";
    QTest::newRow("step as read") << QByteArray("[config]\r\nfreqstep=250\r\n") << "Combo13" << "250";
    QTest::newRow("band of the file is not applied")
        << QByteArray("[Config]\r\nfreqband=2\r\n") << "freqband" << "0";
    QTest::newRow("standard without an item shows empty")
        << QByteArray("[Config]\r\nfreqsel=9\r\n") << "Combo1" << "";
    QTest::newRow("mode 2 loads the normal list and counts as normal")
        << QByteArray("[Config]\r\nnormalmode=2\r\n") << "normalmode" << "0";
    // The stored mode counts from 0 but the item's own label counts from 1, so normalmode=1 shows
    // the item labelled 2.
    QTest::newRow("mode drop-down shows the list in force")
        << QByteArray("[Config]\r\nnormalmode=1\r\n") << "Combo4" << "2:专业模式";
}

void TestChannelFiles::iniReadByProfileRules()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, what);
    QFETCH(QString, expected);
    MainWindowEnv env;
    Form1 *w = env.w;
    const QString path = env.dir.filePath(QStringLiteral("r.958"));
    writeFile(path, file);
    env.dialogs.choose(path);
    w->MenuFileOpen->trigger();

    // The probes are functions so that they read the window when called, after the file has been
    // opened. They capture w by reference and the map lives no longer than this test.
    const std::map<QString, std::function<QString()>> probes = {
        {"Text1[5]", [&] { return w->Text1[5]->text(); }},
        {"Text2[12]", [&] { return w->Text2[12]->text(); }},
        {"Text5[0]", [&] { return w->Text5[0]->text(); }},
        {"Text2[1]", [&] { return w->Text2[1]->text(); }},
        {"Text6[2]", [&] { return w->Text6[2]->text(); }},
        {"colour6[4]", [&] { return QString::number(w->Text6[4]->foreColor()); }},
        {"rxcdc[3]", [&] { return rxcdc[3]; }},
        {"txen", [&] { return QString::number(txen); }},
        {"sos", [&] { return QString::number(sos); }},
        {"dtmfen", [&] { return QString::number(dtmfen); }},
        {"freqband", [&] { return QString::number(freqband); }},
        {"normalmode", [&] { return QString::number(normalmode); }},
        {"enabled12", [&] { return QString::number(w->Text1[12]->isEnabled()); }},
        {"Combo1", [&] { return w->Combo1->text(); }},
        {"Combo4", [&] { return w->Combo4->text(); }},
        {"Combo12", [&] { return w->Combo12->text(); }},
        {"Combo13", [&] { return w->Combo13->text(); }},
    };
    // Checked first because at() throws for an unknown key; this way a misspelt probe name is an
    // ordinary test failure.
    QVERIFY(probes.count(what));
    QCOMPARE(probes.at(what)(), expected);
    QVERIFY(timersOn(w));
}

// An empty file has 0 lines, matches no older layout and goes to the INI reader, where every key
// is missing. Texts become empty, options 0, the count 22 and the step 100. The values set
// beforehand differ from these, so that a skipped key would show.
void TestChannelFiles::emptyIniFileGivesDefaults()
{
    MainWindowEnv env;
    Form1 *w = env.w;
    txen = dtmfen = tot = 1;
    w->Combo13->setText(QStringLiteral("500"));
    const QString path = env.dir.filePath(QStringLiteral("empty.958"));
    writeFile(path, QByteArray());
    env.dialogs.choose(path);
    w->Command5->click();
    for (int i = 0; i < kRows; ++i) {
        QCOMPARE(w->Text5[i]->text(), QString());
        QCOMPARE(w->Text2[i]->text(), QString());
        QCOMPARE(w->Text4[i]->text(), QString());
        QCOMPARE(w->Text6[i]->text(), QString());
        QCOMPARE(rxctcfreq[i], QString());
        QCOMPARE(txcdc[i], QString());
    }
    QCOMPARE(txen, int16_t(0));
    QCOMPARE(dtmfen, int16_t(0));
    QCOMPARE(tot, int16_t(0));
    QCOMPARE(w->Combo12->text(), QStringLiteral("22"));
    QCOMPARE(w->Combo13->text(), QStringLiteral("100"));
    QCOMPARE(w->Combo5->text(), UiText[29]);
}

// A line ends at a CR, together with an LF directly behind it, and a rest without an end counts as
// one more. So "a\r\nb" gives 1 + 1 = 2, while "a\nb\n" has no CR at all and is one unfinished
// line. The older layouts are recognised by this number, so one line more or less picks another
// reader.
void TestChannelFiles::lineCount_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lines");
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("one line without an end") << QByteArray("a") << 1;
    QTest::newRow("one line with CR LF") << QByteArray("a\r\n") << 1;
    QTest::newRow("last line without an end counts") << QByteArray("a\r\nb") << 2;
    QTest::newRow("CR alone ends a line") << QByteArray("a\rb\r") << 2;
    QTest::newRow("LF alone does not") << QByteArray("a\nb\n") << 1;
    QTest::newRow("empty lines count") << QByteArray("\r\n\r\n\r\n") << 3;
}

void TestChannelFiles::lineCount()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, lines);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("n.958"));
    writeFile(path, bytes);
    QCOMPARE(ChannelFiles::CalFileLineCnt(path), lines);
    // A file that cannot be read gives -1, which keeps it apart from an empty file with 0 lines.
    QCOMPARE(ChannelFiles::CalFileLineCnt(dir.filePath(QStringLiteral("missing.958"))), -1);
}

// The counts sit right beside the older layouts' totals: 131 below 132, 216 above 215 and 212
// below 213. The first two fall through to the INI reader; 212 is a case of its own in which no
// reader runs.
void TestChannelFiles::readerChosenByLineCount_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("readAsIni");
    QTest::newRow("212 lines: nothing read") << 212 << false;
    QTest::newRow("131 lines: INI reader") << 131 << true;
    QTest::newRow("216 lines: INI reader") << 216 << true;
}

void TestChannelFiles::readerChosenByLineCount()
{
    QFETCH(int, lines);
    QFETCH(bool, readAsIni);
    MainWindowEnv env;
    Form1 *w = env.w;
    const Table t = knownTable();
    putTable(w, t);
    // A count of 5 differs from the INI default of 22, so the drop-down tells whether the INI
    // reader ran; in the 212-line case it also makes row 5 the first disabled row.
    w->Combo12->setText(QStringLiteral("5"));
    QStringList l;
    // One key is enough to recognise the INI reader: row 0 gets D023 and row 1, having no key,
    // becomes empty. The filler lines are comments that only bring the file to the wanted length.
    l << QStringLiteral("[TxCtc]") << QStringLiteral("txctc00=D023");
    while (l.size() < lines)
        l << QStringLiteral("; filler");
    const QString path = env.dir.filePath(QStringLiteral("c.958"));
    writeFile(path, crlfLines(l));
    env.dialogs.choose(path);
    w->MenuFileOpen->trigger();

    if (readAsIni) {
        QCOMPARE(w->Text2[0]->text(), QStringLiteral("D023"));
        QCOMPARE(w->Text2[1]->text(), QString());
        QCOMPARE(w->Combo12->text(), QStringLiteral("22"));
    } else {
        checkTable(w, t, CtcValues | CdcValues);
        QCOMPARE(w->Combo12->text(), QStringLiteral("5"));
        // The closing steps still run.
        QVERIFY(!w->Text1[5]->isEnabled());
        QCOMPARE(w->Text1[0]->focusPolicy() & Qt::TabFocus, 0);
    }
    QVERIFY(timersOn(w));
    QVERIFY(env.boxes.calls.isEmpty());
}

void TestChannelFiles::olderLayoutsRoundTrip_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("lines");
    QTest::newRow("V18") << 18 << 215;
    QTest::newRow("V16") << 16 << 214;
    QTest::newRow("V13") << 13 << 213;
    QTest::newRow("V05") << 5 << 132;
}

void TestChannelFiles::olderLayoutsRoundTrip()
{
    QFETCH(int, version);
    QFETCH(int, lines);
    MainWindowEnv env;
    Form1 *w = env.w;
    const Table before = knownTable(7);
    putTable(w, before);
    // Start values opposite to the file's: the options go to 0 and dtmfen, the one checked option
    // the file holds as 0, to 1. A line that is not read leaves its start value and fails in
    // checkLoaded.
    txen = busytxdis = dtmfen = voicebrc = sos = bluetooth = fm = autolock = tot = agingtest = 0;
    dtmfen = 1;

    LegacyValues v;
    v.t = knownTable(2);
    // V05 stores what the drop-downs showed, so the lines are item texts. These stand for normal
    // mode, standard 2, txen 1, busytxdis 1 and dtmfen 0, the same options as in the number lines
    // of the later layouts.
    if (version == 5) {
        v.mode = UiText[25];
        v.standard = UiText[22];
        v.v05Texts = QStringList{UiText[30], UiText[34], UiText[37]};
    }
    const QStringList fileLines = legacyLines(version, v);
    QCOMPARE(fileLines.size(), lines);
    const QString path = env.dir.filePath(QStringLiteral("old.958"));
    writeFile(path, crlfLines(fileLines));
    const QByteArray config = readAll(env.configFile());
    env.dialogs.choose(path);
    w->Command5->click();
    QVERIFY(env.boxes.calls.isEmpty());
    // The file's language line moves the marks only; the stored choice stays.
    QCOMPARE(readAll(env.configFile()), config);

    // What the layout does not hold stays as it was.
    Table want = v.t;
    // Columns the layout lacks are expected from the table put in beforehand. V05 has neither
    // power nor custom tone values, and none of the four layouts has the code values rxcdc and
    // txcdc.
    if (version == 5) {
        want.power = before.power;
        want.rxCtc = before.rxCtc;
        want.txCtc = before.txCtc;
    }
    want.rxCdc = before.rxCdc;
    want.txCdc = before.txCdc;
    // Run twice, after the old file and after its INI copy. The drop-down texts are compared with
    // UiText as it stands at each call and so follow a language switch, whereas the band and power
    // cells must keep the words they had in the file.
    auto checkLoaded = [&] {
        checkTable(w, want, CtcValues | CdcValues);
        QCOMPARE(freqsel, int16_t(2));
        QCOMPARE(w->Combo1->text(), UiText[22]);
        QCOMPARE(normalmode, int16_t(version == 5 ? 0 : 1));
        QCOMPARE(w->Combo12->text(), QStringLiteral("9"));
        QCOMPARE(w->Combo13->text(), QStringLiteral("500"));
        QCOMPARE(txen, int16_t(1));
        QCOMPARE(busytxdis, int16_t(1));
        QCOMPARE(dtmfen, int16_t(0));
        QCOMPARE(w->Combo5->text(), UiText[30]);
        QCOMPARE(w->Combo6->text(), UiText[34]);
        QCOMPARE(w->Combo7->text(), UiText[37]);
        if (version != 5) {
            QCOMPARE(voicebrc, int16_t(1));
            QCOMPARE(fm, int16_t(1));
            QCOMPARE(autolock, int16_t(1));
            // V13 has no tot line and only V18 has agingtest, so for the other layouts the 0 set
            // before loading must still be there.
            QCOMPARE(tot, int16_t(version >= 16 ? 1 : 0));
            QCOMPARE(agingtest, int16_t(version == 18 ? 1 : 0));
        }
    };
    checkLoaded();
    if (version != 5) {
        // The language line marked English and the button followed it.
        QVERIFY(w->eng->isChecked());
        QVERIFY(!w->chn->isChecked());
        QCOMPARE(w->Command5->text(), QStringLiteral("Open"));
    }

    // Saved again, it is an INI file that gives the same table.
    const QString ini = env.dir.filePath(QStringLiteral("new.958"));
    env.dialogs.choose(ini);
    w->Command6->click();
    // Whatever the old length was, saving writes the 276-line INI layout, and the next open
    // therefore takes the INI reader.
    QCOMPARE(ChannelFiles::CalFileLineCnt(ini), 276);
    putTable(w, knownTable(11));
    txen = busytxdis = voicebrc = fm = autolock = 0;
    dtmfen = 1;
    env.dialogs.choose(ini);
    w->Command5->click();
    checkLoaded();
    QVERIFY(env.boxes.calls.isEmpty());
}

void TestChannelFiles::olderLayoutLineTable_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("standard");
    QTest::addColumn<int>("freqselWant");
    // The standard is a number line with rounding, halves going to the even neighbour: 2.5 gives 2
    // and 1.5 gives 2. The language line accepts true and false in any letter case as well as -1
    // and 0, with blanks around them.
    QTest::newRow("V18, TRUE") << 18 << "TRUE" << true << "3" << 3;
    QTest::newRow("V18, false") << 18 << "false" << false << "2.5" << 2;
    QTest::newRow("V16, -1") << 16 << "-1" << true << " 1.5 " << 2;
    QTest::newRow("V16, 0 with blanks") << 16 << " 0 " << false << "0" << 0;
    QTest::newRow("V13, tRuE") << 13 << "tRuE" << true << "1" << 1;
    QTest::newRow("V13, 0") << 13 << "0" << false << "3" << 3;
}

// Every number line lands in its own option: distinct values, so that two
// options read in the wrong order cannot pass for each other.
void TestChannelFiles::olderLayoutLineTable()
{
    QFETCH(int, version);
    QFETCH(QString, language);
    QFETCH(bool, chinese);
    QFETCH(QString, standard);
    QFETCH(int, freqselWant);
    MainWindowEnv env;
    Form1 *w = env.w;
    // In the order of the file's option lines, so index i here belongs to the value 11 + i written
    // below.
    int16_t *const held[] = {&txen, &busytxdis, &dtmfen, &voicebrc, &sos,
                             &bluetooth, &fm, &autolock, &tot, &agingtest};
    // 77 occurs nowhere in the file and marks an option that was not touched.
    for (int16_t *o : held)
        *o = 77;
    // The marks start opposite to the language the file asks for, so they must really move.
    // setChecked changes the mark without emitting triggered(), unlike the trigger() that other
    // tests use to switch the language.
    w->chn->setChecked(!chinese);
    w->eng->setChecked(chinese);

    LegacyValues v;
    v.t = knownTable(4);
    v.mode = QStringLiteral(" 1 ");
    v.standard = standard;
    v.chtot = QStringLiteral("13");
    v.step = QStringLiteral("250");
    v.options.clear();
    for (int i = 0; i < 10; ++i)
        v.options << QString::number(11 + i);
    v.language = language;
    const QString path = env.dir.filePath(QStringLiteral("table.958"));
    writeFile(path, crlfLines(legacyLines(version, v)));
    env.dialogs.choose(path);
    w->MenuFileOpen->trigger();
    QVERIFY(env.boxes.calls.isEmpty());

    checkTable(w, v.t, CtcValues);
    QCOMPARE(normalmode, int16_t(1));
    QCOMPARE(freqsel, int16_t(freqselWant));
    QCOMPARE(w->Combo1->text(), UiText[20 + freqselWant]);
    QCOMPARE(w->Combo12->text(), QStringLiteral("13"));
    QCOMPARE(w->Combo13->text(), QStringLiteral("250"));
    const int optionLines = version == 18 ? 10 : version == 16 ? 9 : 8;
    // V16 has nine option lines: tot, at index 8, becomes 19 and agingtest keeps 77. With the
    // eight of V13 both stay at 77; in V18 agingtest becomes 20.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(*held[i], int16_t(i < optionLines ? 11 + i : 77));
    QCOMPARE(w->chn->isChecked(), chinese);
    QCOMPARE(w->eng->isChecked(), !chinese);
}

// The default language line, False, moves the mark to English, but opening from the menu leaves
// the captions alone. The mark and UiText disagree on purpose until something re-captions the
// window.
void TestChannelFiles::olderLayoutMarksLanguageOnlyThroughMenu()
{
    MainWindowEnv env;
    Form1 *w = env.w;
    LegacyValues v;
    v.t = knownTable();
    const QString path = env.dir.filePath(QStringLiteral("v18.958"));
    writeFile(path, crlfLines(legacyLines(18, v)));
    env.dialogs.choose(path);
    w->MenuFileOpen->trigger();
    QVERIFY(w->eng->isChecked());
    QVERIFY(!w->chn->isChecked());
    QCOMPARE(UiText[17], QStringLiteral("打开文件"));
    // The option drop-downs show the file's values in the words still shown.
    QCOMPARE(w->Combo5->text(), UiText[30]);
    QCOMPARE(w->Combo4->text(), UiText[26]);
}

void TestChannelFiles::buttonFollowsMarkUnlessFileRefused_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("button dialog cancelled") << false;
    QTest::newRow("button given a bad file") << true;
}

// A file opened from the menu moved the mark to English; the next press of the
// button re-captions the window for that mark even when its dialog is
// cancelled, but a file it refuses changes nothing at all.
void TestChannelFiles::buttonFollowsMarkUnlessFileRefused()
{
    QFETCH(bool, refused);
    MainWindowEnv env;
    Form1 *w = env.w;
    LegacyValues v;
    v.t = knownTable();
    const QString path = env.dir.filePath(QStringLiteral("v18.958"));
    writeFile(path, crlfLines(legacyLines(18, v)));
    env.dialogs.choose(path);
    w->MenuFileOpen->trigger();
    QVERIFY(w->eng->isChecked());
    QCOMPARE(w->Command5->text(), QStringLiteral("打开文件"));

    if (refused) {
        QStringList l = legacyLines(18, v);
        l[151] = QStringLiteral("abc");
        const QString bad = env.dir.filePath(QStringLiteral("bad.958"));
        writeFile(bad, crlfLines(l));
        env.dialogs.choose(bad);
    } else {
        env.dialogs.cancel();
    }
    // Taken after the menu has loaded the first file, so the comparison covers only what the
    // button does.
    const QStringList before = windowState(w);
    w->Command5->click();
    // The first call came from the menu and the second from the button. Even for the refused file
    // the dialog is shown, as the file is not known before it.
    QCOMPARE(env.dialogs.calls.size(), 2);
    QCOMPARE(w->Command5->text(), refused ? QStringLiteral("打开文件") : QStringLiteral("Open"));
    QCOMPARE(UiText[17], w->Command5->text());
    QCOMPARE(env.boxes.calls.size(), refused ? 1 : 0);
    if (refused) {
        QCOMPARE(windowState(w), before);
    } else {
        // The drop-downs show the file's indexes in the new words.
        QCOMPARE(w->Combo5->text(), UiText[30]);
        QCOMPARE(w->Combo4->text(), UiText[26]);
    }
    QVERIFY(timersOn(w));
}

void TestChannelFiles::v05TextsOfEitherLanguage_data()
{
    QTest::addColumn<bool>("englishWords");
    QTest::newRow("words of the window's language") << false;
    QTest::newRow("words of the other language") << true;
}

// A V05 file holds texts and no language line, so words of either language must lead to the same
// indexes. The window itself stays Chinese and shows its own words afterwards, whichever the file
// used.
void TestChannelFiles::v05TextsOfEitherLanguage()
{
    QFETCH(bool, englishWords);
    MainWindowEnv env;
    Form1 *w = env.w;
    // The options start at 0 and the file's texts all stand for 1, so a word that is not
    // recognised is noticed.
    txen = 0;
    busytxdis = 0;
    dtmfen = 0;
    LegacyValues v;
    v.t = knownTable();
    if (englishWords) {
        v.mode = QStringLiteral("2:Professional");
        v.standard = QStringLiteral("2:CHINA");
        // "Disable" is the text for txen 1, not 0: the value counts the items of the drop-down and
        // does not mean that sending is enabled.
        v.v05Texts = QStringList{"Disable", "ON", "ON"};
    } else {
        v.mode = QStringLiteral("2:专业模式");
        v.standard = QStringLiteral("2:中国频率");
        v.v05Texts = QStringList{"禁止", "开", "开"};
    }
    const QString path = env.dir.filePath(QStringLiteral("v05.958"));
    writeFile(path, crlfLines(legacyLines(5, v)));
    env.dialogs.choose(path);
    w->Command5->click();
    QCOMPARE(normalmode, int16_t(1));
    QCOMPARE(freqsel, int16_t(1));
    QCOMPARE(txen, int16_t(1));
    QCOMPARE(busytxdis, int16_t(1));
    QCOMPARE(dtmfen, int16_t(1));
    QCOMPARE(w->Combo4->text(), QStringLiteral("2:专业模式"));
    QCOMPARE(w->Combo1->text(), QStringLiteral("2:中国频率"));
    QCOMPARE(w->Combo5->text(), QStringLiteral("禁止"));
    QCOMPARE(w->Combo7->text(), QStringLiteral("开"));
}

// With the channel lock set, the file's mode line asks for the normal mode but the professional
// mode in force stays, while the frequencies are loaded as usual. The menu is used because the
// button does not open files under the lock.
void TestChannelFiles::v05ModeLineUnderLock()
{
    MainWindowEnv env;
    Form1 *w = env.w;
    fixch = 1;
    normalmode = 1;
    LegacyValues v;
    v.t = knownTable();
    v.mode = UiText[25];
    v.standard = UiText[23];
    v.v05Texts = QStringList{UiText[29], UiText[33], UiText[37]};
    const QString path = env.dir.filePath(QStringLiteral("v05.958"));
    writeFile(path, crlfLines(legacyLines(5, v)));
    env.dialogs.choose(path);
    w->MenuFileOpen->trigger();
    QCOMPARE(normalmode, int16_t(1));
    // The drop-down shows the mode in force, not the file's text.
    QCOMPARE(w->Combo4->text(), UiText[26]);
    QCOMPARE(w->Text1[0]->text(), v.t.rx[0]);
}

void TestChannelFiles::olderLayoutWithBadLineIsRefused_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::newRow("V18 standard not a number") << 18 << 152 << "abc";
    QTest::newRow("V18 language not a truth value") << 18 << 165 << "maybe";
    QTest::newRow("V18 mode not a number") << 18 << 1 << "x";
    QTest::newRow("V16 option beyond 16 bits") << 16 << 160 << "70000";
    QTest::newRow("V13 language line empty") << 13 << 163 << "";
    QTest::newRow("V13 last option line not a number") << 13 << 162 << "1x";
}

void TestChannelFiles::olderLayoutWithBadLineIsRefused()
{
    QFETCH(int, version);
    QFETCH(int, line);
    QFETCH(QString, text);
    MainWindowEnv env;
    Form1 *w = env.w;
    putTable(w, knownTable(5));
    LegacyValues v;
    v.t = knownTable();
    QStringList l = legacyLines(version, v);
    // Only the text changes, not the number of lines, so the same reader is chosen; even the empty
    // text remains a line of its own.
    l[line - 1] = text;
    const QString path = env.dir.filePath(QStringLiteral("bad.958"));
    writeFile(path, crlfLines(l));
    const QStringList before = windowState(w);
    env.dialogs.choose(path);
    w->Command5->click();
    // The whole window is compared, although many good lines stand before the bad one: the reader
    // must check the file to its end before it puts anything into the window.
    QCOMPARE(windowState(w), before);
    QCOMPARE(env.boxes.calls.size(), 1);
    QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("文件格式错误，未载入"));
    // The mask keeps bits 4 to 6 of the style, so the check does not depend on its other bits.
    QCOMPARE(env.boxes.calls[0].style & 0x70, 48);
    QCOMPARE(env.boxes.calls[0].title, QStringLiteral("警告"));
    QVERIFY(timersOn(w));
}

void TestChannelFiles::readOnceByteOrderMarkSkipped_data()
{
    QTest::addColumn<int>("version"); // 0: the INI layout
    QTest::addColumn<bool>("bom");
    QTest::newRow("INI") << 0 << false;
    QTest::newRow("INI with BOM") << 0 << true;
    QTest::newRow("V18 with BOM") << 18 << true;
    QTest::newRow("V05") << 5 << false;
}

// Opening reads the file once, whatever its layout, and a UTF-8 BOM that an
// editor put before its first line hides neither the first section nor the
// mode line; the bytes after it are still GBK.
void TestChannelFiles::readOnceByteOrderMarkSkipped()
{
    QFETCH(int, version);
    QFETCH(bool, bom);
    MainWindowEnv env;
    Form1 *w = env.w;
    const Table t = knownTable(3);
    const QString path = env.dir.filePath(QStringLiteral("a.958"));
    QByteArray bytes;
    if (version == 0) {
        // For the INI case the program writes the file itself, with the same count of 9 and mode 1
        // that LegacyValues has by default, so that one set of checks serves the different
        // layouts.
        putTable(w, t);
        w->Combo12->setText(QStringLiteral("9"));
        normalmode = 1;
        QVERIFY(ChannelFiles::WriteSaveFile(path));
        bytes = readAll(path);
    } else {
        LegacyValues v;
        v.t = t;
        if (version == 5)
            v.v05Texts = QStringList{UiText[30], UiText[34], UiText[37]};
        bytes = crlfLines(legacyLines(version, v));
    }
    if (bom)
        bytes.prepend("\xEF\xBB\xBF");
    writeFile(path, bytes);
    putTable(w, knownTable(9));
    w->Combo12->setText(QStringLiteral("4"));
    normalmode = 0;

    // Created after the file has been written, so that the opens counted are those of the load and
    // not the test's own. Counting the lines and reading them must share a single open.
    FolderWatch watch(env.dir.path());
    QVERIFY(watch.ok());
    env.dialogs.choose(path);
    QVERIFY(ChannelFiles::MenuFileOpen_Click());
    QCOMPARE(watch.take(QStringLiteral("a.958")).opened, 1);

    for (int i = 0; i < kRows; ++i) {
        QCOMPARE(w->Text1[i]->text(), t.rx[i]);
        QCOMPARE(w->Text3[i]->text(), t.tx[i]);
        QCOMPARE(w->Text4[i]->text(), t.band[i]);
    }
    QCOMPARE(w->Combo12->text(), QStringLiteral("9"));
    // V05 expects an item text in its mode line. The "1" found here is none, so the mode stays at
    // the 0 set before the open.
    QCOMPARE(int(normalmode), version == 5 ? 0 : 1);
    QVERIFY(env.boxes.calls.isEmpty());
}

void TestChannelFiles::unreadableFileIsRefused()
{
    MainWindowEnv env;
    Form1 *w = env.w;
    putTable(w, knownTable());
    const QStringList before = windowState(w);
    // A folder where a file was expected, and a file that is gone.
    for (const QString &name : {QStringLiteral("folder.958"), QStringLiteral("gone.958")}) {
        // Only the folder is created; the second name does not exist at all. Both must end with
        // the read error box and an unchanged window, giving two boxes in total.
        if (name.startsWith(QLatin1String("folder")))
            QDir(env.dir.path()).mkdir(name);
        env.dialogs.choose(env.dir.filePath(name));
        w->MenuFileOpen->trigger();
    }
    QCOMPARE(windowState(w), before);
    QCOMPARE(env.boxes.calls.size(), 2);
    QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("文件读取错误"));
    QVERIFY(timersOn(w));
}

void TestChannelFiles::saveIntoExistingFileKeepsItsOtherLines()
{
    MainWindowEnv env;
    Form1 *w = env.w;
    const Table t = knownTable();
    putTable(w, t);
    const QString path = env.dir.filePath(QStringLiteral("keep.958"));
    // The section and its first key are in other letter case, the key has blanks around the equals
    // sign, a foreign key follows, and the last line has no end.
    const QByteArray old = "1\r\nold line\r\n; a comment\r\n[rxfreq]\r\nRXFREQ00 = 400.00000\r\n"
                           "unknown=kept\r\n[Other]\r\nx=1";
    writeFile(path, old);
    env.dialogs.choose(path);
    w->Command6->click();
    const QByteArray bytes = readAll(path);
    // The existing key is rewritten in place and keeps its spelling and the blank before the
    // equals sign; only what follows the sign is replaced. Missing keys are added at the end of
    // their section, so rxfreq01 comes after the foreign key and before [Other].
    QVERIFY(bytes.startsWith("1\r\nold line\r\n; a comment\r\n[rxfreq]\r\nRXFREQ00 =" +
                             toAnsi(t.rx[0]) + "\r\nunknown=kept\r\nrxfreq01=" + toAnsi(t.rx[1])));
    // The unfinished last line gets its CR LF before new sections are appended; without it
    // [Txfreq] would run into the value of x.
    QVERIFY(bytes.contains("[Other]\r\nx=1\r\n[Txfreq]\r\n"));
    QCOMPARE(bytes.count("[rxfreq]") + bytes.count("[Rxfreq]"), 1);

    // It opens with the INI reader now.
    putTable(w, knownTable(4));
    // The file now has the 276 lines of the layout and 6 foreign ones, 282 in all, which is no
    // older layout's total.
    env.dialogs.choose(path);
    w->MenuFileOpen->trigger();
    checkTable(w, t, CtcValues | CdcValues);
}

void TestChannelFiles::failedSaveWarnsAndWritesNothing_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("text");
    QTest::newRow("chinese") << false << "保存文件失败";
    QTest::newRow("english") << true << "Save file error";
}

void TestChannelFiles::failedSaveWarnsAndWritesNothing()
{
    QFETCH(bool, english);
    QFETCH(QString, text);
    MainWindowEnv env;
    Form1 *w = env.w;
    if (english)
        w->eng->trigger();
    // A folder that is a plain file: not even root can write below it.
    const QString plain = env.dir.filePath(QStringLiteral("plain"));
    writeFile(plain, "x");
    const QString path = plain + QStringLiteral("/t.958");
    const QStringList filesBefore = QDir(env.dir.path()).entryList(QDir::Files);
    env.dialogs.choose(path);
    w->Command6->click();
    QCOMPARE(env.boxes.calls.size(), 1);
    QCOMPARE(env.boxes.calls[0].prompt, text);
    QCOMPARE(env.boxes.calls[0].style & 0x70, 48);
    QCOMPARE(env.boxes.calls[0].title, MsgText[1]);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(readAll(plain), QByteArray("x"));
    // The folder listing is compared too, so a temporary file left behind by the failed save would
    // be found.
    QCOMPARE(QDir(env.dir.path()).entryList(QDir::Files), filesBefore);
    QVERIFY(timersOn(w));
}

void TestChannelFiles::cancelLoadsAndWritesNothing()
{
    MainWindowEnv env;
    Form1 *w = env.w;
    putTable(w, knownTable());
    const QStringList before = windowState(w);
    const QStringList filesBefore = QDir(env.dir.path()).entryList(QDir::Files);
    TimerWatch watch(env.dialogs);
    env.dialogs.cancel();
    w->Command5->click();
    // A dialog closed with OK but without a name counts as a cancel. The answer is appended by
    // hand because choose and cancel stand for the two ordinary outcomes.
    env.dialogs.answers.append(Platform::FileDialogResult{false, QString()}); // OK with no name
    w->MenuFileOpen->trigger();
    env.dialogs.cancel();
    w->Command6->click();
    QCOMPARE(env.dialogs.calls.size(), 3);
    QCOMPARE(windowState(w), before);
    QCOMPARE(QDir(env.dir.path()).entryList(QDir::Files), filesBefore);
    // One flag covers the three dialogs. The timers must be stopped in each of them and, as the
    // next check asks, run again although nothing was loaded or saved.
    QVERIFY(!watch.anyTimerOn);
    QVERIFY(timersOn(w));
    QVERIFY(env.boxes.calls.isEmpty());
}

void TestChannelFiles::fixedChannelLockBlocksOnlyTheButton()
{
    MainWindowEnv env;
    Form1 *w = env.w;
    const Table t = knownTable();
    putTable(w, t);
    const QString path = env.dir.filePath(QStringLiteral("f.958"));
    env.dialogs.choose(path);
    w->Command6->click();
    putTable(w, knownTable(1));
    fixch = 1;
    w->Command5->click();
    // The one call is the save made before the lock was set. Asking first and refusing afterwards
    // would make it two.
    QCOMPARE(env.dialogs.calls.size(), 1); // the button did not even ask
    env.dialogs.choose(path);
    w->MenuFileOpen->trigger();
    checkTable(w, t, CtcValues | CdcValues);
    // Saving is not blocked either.
    env.dialogs.choose(env.dir.filePath(QStringLiteral("g.958")));
    w->Command6->click();
    QVERIFY(QFile::exists(env.dir.filePath(QStringLiteral("g.958"))));
}

void TestChannelFiles::openWaitsForNoExchange()
{
    MainWindowEnv env;
    Form1 *w = env.w;
    const QString path = env.dir.filePath(QStringLiteral("e.958"));
    writeFile(path, QByteArray());
    putTable(w, knownTable());
    const QStringList before = windowState(w);
    {
        // The scope stands for an exchange with the radio in progress and ends at the closing
        // brace. While it is held, opening gives up at once, without a dialog and without waiting.
        Link::OperationScope op;
        QVERIFY(op.ok());
        env.dialogs.choose(path);
        w->MenuFileOpen->trigger();
        QVERIFY(env.dialogs.calls.isEmpty());
    }
    QCOMPARE(windowState(w), before);
    // The answer queued inside the scope was not used and serves this dialog, so no second choose
    // is needed. It also shows that the refused attempt left nothing locked.
    w->MenuFileOpen->trigger();
    QCOMPARE(env.dialogs.calls.size(), 1);
}

void TestChannelFiles::buttonLanguageSwitchKeepsCustomCodeFindable()
{
    MainWindowEnv env;
    Form1 *w = env.w;
    LegacyValues v;
    v.t = knownTable();
    // The cell holds the Chinese word for a custom code while the file's language line, 0, asks
    // for English. The button re-captions the window after loading, and the word in the cell must
    // change together with the tone list.
    v.t.rxTone[3] = QStringLiteral("自定义");
    v.mode = QStringLiteral("1");
    v.language = QStringLiteral("0");
    const QString path = env.dir.filePath(QStringLiteral("pro.958"));
    writeFile(path, crlfLines(legacyLines(18, v)));
    env.dialogs.choose(path);
    w->Command5->click();
    QCOMPARE(normalmode, int16_t(1));
    QCOMPARE(w->Text5[3]->text(), QStringLiteral("Custom"));
    // The list entry and the drop-down items must carry the same word as the cell. If the cell
    // kept the old word, looking it up in the list would find nothing and the custom code would be
    // lost.
    QCOMPARE(ToneList[266], QStringLiteral("Custom"));
    QVERIFY(w->Combo3[0]->findText(QStringLiteral("Custom")) >= 0);
    QCOMPARE(w->Combo2[0]->findText(QStringLiteral("自定义")), -1);
}

QTEST_MAIN(TestChannelFiles)
#include "test_channel_files.moc"
