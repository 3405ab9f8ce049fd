// The channel grid's rules: what the range check replaces and reports, how a
// receive text travels into the transmit cell, the toggles, the commit of the
// tone drop-downs and the rows in use. A fault here writes the wrong channel
// table into the radio, or loses an edit without a word.
#include <QtTest>
#include <memory>

#include "link/module1.h"
#include "main/channel_grid.h"
#include "main/text_tables.h"
#include "main_window_env.h"

using namespace Module1;
using Platform::VbText;

namespace {

// Sends the text one key at a time through typeKey, so the cell's key filter and its change
// handling run after each character. setText hands over the whole text at once, and the range
// check, which goes by length, can then end differently.
void type(VbText *cell, const QString &keys)
{
    for (QChar c : keys)
        cell->typeKey(c.unicode());
}

// The part of the Chinese range message that follows the channel number. The tests put 第 and the
// 1-based number in front, so row 0 gives 第1 and then this text.
const QString kRangeCn = QStringLiteral("信道频率输入错误，请重新输入");

} // namespace

// Qt Test runs init and cleanup around each data row, so a row starts with a fresh window and the
// table that prepare fills in. A slot ending in _data runs before init, while f is still null, and
// so must not touch the window.
class TestChannelGrid : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void receiveCheck_data();
    void receiveCheck();
    void rangeMessageText_data();
    void rangeMessageText();
    void transmitCheckOnlyWarns();
    void keyFilters_data();
    void keyFilters();
    void enterMovesFocus();
    void typedLimitLeavesCodeTexts();
    void lockedCellStillClicks();
    void toggles_data();
    void toggles();
    void togglesLocked();
    void showBandAndPower_data();
    void showBandAndPower();
    void resetFer_data();
    void resetFer();
    void resetFerOtherRowsSurviveBadCell();
    void flagFollowsCopiedText();
    void resetTextCommitsAndWords();
    void channelRows_data();
    void channelRows();
    void frequencyClicks_data();
    void frequencyClicks();

private:
    // init calls this with Chinese. A test that needs the other language calls it again, which
    // also resets the band, the cells and the recorded messages.
    void prepare(bool chinese = true);
    // Owns the window and the message recorder. f is a borrowed pointer to that window and is
    // valid only until env is reset, which is why cleanup clears both.
    std::unique_ptr<MainWindowEnv> env;
    Form1 *f = nullptr;
};

void TestChannelGrid::init()
{
    env = std::make_unique<MainWindowEnv>();
    f = env->w;
    prepare();
}

void TestChannelGrid::cleanup()
{
    env.reset();
    f = nullptr;
}

// A known table whatever start-up managed to load: band 0, Chinese, 25 rows at
// 400.00000, tones OFF, drop-downs closed.
void TestChannelGrid::prepare(bool chinese)
{
    TextTables::load_lang(chinese);
    fixch = 0;
    // The limits must be in force before the cells are filled, because setting a frequency text
    // runs the range check against them.
    BandBase = BandLower = 400;
    BandUpper = 500;
    f->Combo12->setText(QStringLiteral("25"));
    for (int i = 0; i < 25; ++i) {
        for (VbText *t : {f->Text1[i], f->Text3[i], f->Text4[i], f->Text6[i]})
            t->setLocked(false);
        // Receive goes first: 400.00000 has 9 characters, so setting it may copy it into the
        // transmit cell. The transmit text set afterwards stands whatever the copy did.
        f->Text1[i]->setText(QStringLiteral("400.00000"));
        f->Text3[i]->setText(QStringLiteral("400.00000"));
        f->Text2[i]->setText(QStringLiteral("OFF"));
        f->Text5[i]->setText(QStringLiteral("OFF"));
        f->Combo2[i]->setVisible(false);
        f->Combo3[i]->setVisible(false);
        // A tone cell and its drop-down share a place and swap visibility: a visible drop-down
        // counts as open, and RESET_TEXT commits it. Both states are set here so that no row
        // starts with a pending choice.
        f->Text2[i]->setVisible(true);
        f->Text5[i]->setVisible(true);
    }
    // Messages raised while the window started or the cells were filled are dropped, so the counts
    // in the tests cover just their own input.
    env->boxes.calls.clear();
}

// The range check depends on the length of the text: 7 characters or more are tested, and 9 are
// also copied to the transmit cell. The transmit cell starts at 410.00000, so that value in the tx
// column means no copy was made.
void TestChannelGrid::receiveCheck_data()
{
    QTest::addColumn<double>("base"); // band base in MHz; the band is [base, base + 100)
    QTest::addColumn<bool>("typed"); // else set at once, as a paste or a file does
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("rx");
    QTest::addColumn<QString>("tx");
    QTest::addColumn<int>("boxes");

    const auto row = [](const char *name, double base, bool typed, const char *input, const char *rx,
                        const char *tx, int boxes) {
        QTest::newRow(name) << base << typed << QString::fromUtf8(input) << QString::fromUtf8(rx)
                            << QString::fromUtf8(tx) << boxes;
    };
    row("in band at the 7th character", 400, true, "435.500", "435.500", "410.00000", 0);
    row("9 characters copy across", 400, true, "435.50000", "435.50000", "435.50000", 0);
    row("out of band at the 7th character", 400, true, "850.000", "400", "410.00000", 1);
    row("0 is the band base, no message", 400, false, "0", "400", "410.00000", 0);
    // With 6 characters the text still counts as being typed, so even 850 stays and raises no
    // message. One more digit would trigger the check, as in the row with 850.000.
    row("short texts are not tested", 400, false, "850.00", "850.00", "410.00000", 0);
    // The last 6.25 kHz step below 500 is inside, while 500.00000 itself is outside: the lower
    // limit belongs to the band, the upper one does not.
    row("top of the band", 400, false, "499.99375", "499.99375", "499.99375", 0);
    // Pasted 9 characters: the transmit cell reports and keeps its copy, then
    // the receive cell reports and falls back.
    row("upper limit is outside", 400, false, "500.00000", "400", "500.00000", 2);
    row("below the base", 400, false, "399.99999", "400", "399.99999", 2);
    row("850 pasted", 400, false, "850.00000", "400", "850.00000", 2);
    // The text has 7 characters and is read up to the x, which gives 4. That is below 400, so the
    // cell falls back to the base with one message, and no copy is made because the length is not
    // 9.
    row("leading number only", 400, false, "4x5.500", "400", "410.00000", 1);
    // The fallback and the limits follow the band in force, not band 0's.
    row("band 1: 0 is its base", 300, false, "0", "300", "410.00000", 0);
    row("band 1: 435 is outside", 300, true, "435.500", "300", "410.00000", 1);
    // The same text would be outside band 0, whose base is 400. It passes here because the limits
    // are 300 and 400.
    row("band 1: 399.99375 inside", 300, false, "399.99375", "399.99375", "399.99375", 0);
}

void TestChannelGrid::receiveCheck()
{
    QFETCH(double, base);
    QFETCH(bool, typed);
    QFETCH(QString, input);
    QFETCH(QString, rx);
    QFETCH(QString, tx);
    QFETCH(int, boxes);
    // This is set while the band is still 400 to 500. For the band 1 rows 410.00000 then lies
    // outside the new limits, yet it stays unreported, since changing the limits does not test the
    // cells again.
    f->Text3[0]->setText(QStringLiteral("410.00000"));
    // The cell is emptied so that typed keys build the input from nothing. Otherwise they would be
    // added to 400.00000, which is already at the 9 characters that typing allows.
    f->Text1[0]->setText(QString());
    BandBase = BandLower = base;
    BandUpper = base + 100;
    env->boxes.calls.clear();
    if (typed)
        type(f->Text1[0], input);
    else
        f->Text1[0]->setText(input);
    QCOMPARE(f->Text1[0]->text(), rx);
    QCOMPARE(f->Text3[0]->text(), tx);
    QCOMPARE(env->boxes.calls.size(), boxes);
    // Both cells of a row report with the same words and the same channel number, so the two
    // messages of a pasted text cannot be told apart by prompt.
    for (const auto &c : env->boxes.calls)
        QCOMPARE(c.prompt, QStringLiteral("第1") + kRangeCn);
}

// The row column counts from 0 and the prompt from 1: row 11 is announced as channel 12. The
// prompts are compared as whole strings, so the English spelling and its full-width comma must
// match the text table exactly.
void TestChannelGrid::rangeMessageText_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("title");
    QTest::newRow("chinese row 1") << true << 0 << QStringLiteral("第1") + kRangeCn << "警告";
    QTest::newRow("chinese row 12") << true << 11 << QStringLiteral("第12") + kRangeCn << "警告";
    QTest::newRow("english row 3") << false << 2
                                   << "Num3Channl Frequency Input error，Please edit again" << "NOTE";
}

void TestChannelGrid::rangeMessageText()
{
    QFETCH(bool, chinese);
    QFETCH(int, row);
    QFETCH(QString, prompt);
    QFETCH(QString, title);
    // init has loaded Chinese, so the table is prepared again in the language of the data row
    // before the check builds its message.
    prepare(chinese);
    f->Text1[row]->setText(QString());
    // Typing 7 characters gives exactly one message. Pasting 9 would also reach the transmit cell
    // and give two.
    type(f->Text1[row], QStringLiteral("850.000"));
    QCOMPARE(env->boxes.calls.size(), 1);
    QCOMPARE(env->boxes.calls[0].prompt, prompt);
    QCOMPARE(env->boxes.calls[0].title, title);
    QCOMPARE(env->boxes.calls[0].style, int(Platform::vbExclamation));
}

// The transmit check reports a bad value but leaves the text alone, unlike the receive check with
// its fallback to the base. The receive cell stays at 400.00000, so the copy runs from receive to
// transmit and not back.
void TestChannelGrid::transmitCheckOnlyWarns()
{
    f->Text3[4]->setText(QStringLiteral("850.00000"));
    QCOMPARE(env->boxes.calls.size(), 1);
    QCOMPARE(env->boxes.calls[0].prompt, QStringLiteral("第5") + kRangeCn);
    QCOMPARE(f->Text3[4]->text(), QStringLiteral("850.00000"));
    QCOMPARE(f->Text1[4]->text(), QStringLiteral("400.00000"));
}

void TestChannelGrid::keyFilters_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    // The letter, the space and both signs are dropped one by one, which leaves 4, 3, 5, point and
    // 5.
    QTest::newRow("receive: digits and point only") << "Text1" << "4a3 5-.5+" << "435.5";
    // Backspace must pass the filter: 435 becomes 43, and the 6 then makes 436.
    QTest::newRow("receive: backspace") << "Text1" << "435\b6" << "436";
    QTest::newRow("receive: enter types nothing") << "Text1" << "43\r5" << "435";
    QTest::newRow("transmit tone: no typing") << "Text2" << "88.5\b" << "OFF";
    QTest::newRow("bandwidth: no typing") << "Text4" << "wide\b" << "";
    QTest::newRow("power: no typing") << "Text6" << "low\b" << "";
}

void TestChannelGrid::keyFilters()
{
    QFETCH(QString, column);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    VbText *cell = column == "Text1" ? f->Text1[0]
                   : column == "Text2" ? f->Text2[0]
                   : column == "Text4" ? f->Text4[0]
                                       : f->Text6[0];
    // The tone cell keeps OFF from prepare, so a backspace that got through would show as OF. The
    // other cells start empty, so that the result is made of the typed keys alone.
    if (column != "Text2")
        cell->setText(QString());
    type(cell, keys);
    QCOMPARE(cell->text(), expected);
}

// Enter in a receive frequency moves on to the receive tone of the same row, not to the next cell
// to the right, and leaves the frequency as it was.
void TestChannelGrid::enterMovesFocus()
{
    f->show();
    f->activateWindow();
    // focusWidget reports a widget only while a window of the application is active, so the test
    // waits for that before it sets the focus.
    QVERIFY(QTest::qWaitForWindowActive(f));
    f->Text1[0]->setFocus();
    // A real key event is sent here instead of typeKey, so that the window's own handling of
    // Return is exercised along with the cell's filter.
    QTest::keyClick(f->Text1[0], Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->Text5[0]));
    QCOMPARE(f->Text1[0]->text(), QStringLiteral("400.00000"));
}

void TestChannelGrid::typedLimitLeavesCodeTexts()
{
    f->Text1[0]->setText(QString());
    // Ten keys are sent. The ninth completes 435.50000, and the tenth is refused because the cell
    // is full.
    type(f->Text1[0], QStringLiteral("435.500001"));
    QCOMPARE(f->Text1[0]->text(), QStringLiteral("435.50000"));
    // The write refuses frequencies of 10 characters: code must be able to set them.
    f->Text3[1]->setText(QStringLiteral("1000.00000"));
    QCOMPARE(f->Text3[1]->text(), QStringLiteral("1000.00000"));
    // This text also has 10 characters and is not cut short. It is read as minus 400, which is
    // below the band, so the range check and not the length limit puts the base in its place.
    f->Text1[1]->setText(QStringLiteral("-400.00000"));
    QCOMPARE(f->Text1[1]->text(), QStringLiteral("400")); // outside the band
}

// Locking a cell stops typing but not the click: the bandwidth still changes from row 55 of UiText
// to row 54. What stops the toggles is fixch, as togglesLocked shows.
void TestChannelGrid::lockedCellStillClicks()
{
    f->Text1[0]->setLocked(true);
    f->Text4[0]->setLocked(true);
    f->Text4[0]->setText(UiText[55]);
    type(f->Text1[0], QStringLiteral("1"));
    QCOMPARE(f->Text1[0]->text(), QStringLiteral("400.00000"));
    emit f->Text4[0]->click();
    QCOMPARE(f->Text4[0]->text(), UiText[54]);
}

void TestChannelGrid::toggles_data()
{
    QTest::addColumn<bool>("power");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<uint>("color");
    // The rows below copy words out of UiText while they are being built, which happens before
    // init has loaded a language. The table must therefore be loaded here.
    TextTables::load_lang(true);
    QTest::newRow("wide to narrow") << false << UiText[55] << UiText[54] << 0u;
    QTest::newRow("narrow to wide") << false << UiText[54] << UiText[55] << 0u;
    // Just the exact word in force for wide turns into narrow. Other text, such as the English
    // word or an empty cell, becomes wide, so a click always ends on a word of the loaded
    // language.
    QTest::newRow("other language's word") << false << "wide" << UiText[55] << 0u;
    QTest::newRow("empty bandwidth") << false << "" << UiText[55] << 0u;
    QTest::newRow("high to low, black") << true << UiText[56] << UiText[57] << 0u;
    // Colours hold red in the lowest byte, so 0xFF is pure red and 0 is black. High power is shown
    // in red, and the colour must change together with the word.
    QTest::newRow("low to high, red") << true << UiText[57] << UiText[56] << 0xFFu;
    QTest::newRow("other language's high") << true << "high" << UiText[56] << 0xFFu;
}

void TestChannelGrid::toggles()
{
    QFETCH(bool, power);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(uint, color);
    VbText *cell = power ? f->Text6[7] : f->Text4[7];
    cell->setText(before);
    emit cell->click();
    QCOMPARE(cell->text(), after);
    // The bandwidth rows carry a colour of 0 just to fill the column. It is not compared for them.
    if (power)
        QCOMPARE(cell->foreColor(), color);
}

// With fixch at 1 a click must leave both word and colour alone. The colour is preset to red
// because a power toggle that slipped through would turn it black along with the word.
void TestChannelGrid::togglesLocked()
{
    fixch = 1;
    f->Text4[0]->setText(UiText[55]);
    f->Text6[0]->setText(UiText[56]);
    f->Text6[0]->setForeColor(0xFF);
    emit f->Text4[0]->click();
    emit f->Text6[0]->click();
    QCOMPARE(f->Text4[0]->text(), UiText[55]);
    QCOMPARE(f->Text6[0]->text(), UiText[56]);
    QCOMPARE(f->Text6[0]->foreColor(), 0xFFu);
}

// Presets are matched against the narrow and high words of both languages, whichever is loaded.
// Everything else, empty text and other capitals included, is shown as wide and low.
void TestChannelGrid::showBandAndPower_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("bandPreset");
    QTest::addColumn<QString>("powerPreset");
    QTest::addColumn<int>("bandRow");  // UiText row shown
    QTest::addColumn<int>("powerRow");
    QTest::newRow("chinese presets") << true << "窄带" << "大" << 54 << 56;
    QTest::newRow("english presets, chinese words") << true << "narrow" << "high" << 54 << 56;
    QTest::newRow("anything else") << true << "宽带" << "low" << 55 << 57;
    QTest::newRow("case counts") << false << "Narrow" << "HIGH" << 55 << 57;
    QTest::newRow("empty") << false << "" << "" << 55 << 57;
}

void TestChannelGrid::showBandAndPower()
{
    QFETCH(bool, chinese);
    QFETCH(QString, bandPreset);
    QFETCH(QString, powerPreset);
    QFETCH(int, bandRow);
    QFETCH(int, powerRow);
    prepare(chinese);
    for (int i = 0; i < 25; ++i) {
        BandPreset[i] = bandPreset;
        PowerPreset[i] = powerPreset;
        f->Text4[i]->setText(QStringLiteral("x")); // a user's toggle is replaced
    }
    Grid::Show_Band();
    Grid::Show_Power();
    // The first and the last row stand for the whole table, which catches a loop that starts late
    // or stops early.
    for (int i : {0, 24}) {
        QCOMPARE(f->Text4[i]->text(), UiText[bandRow]);
        QCOMPARE(f->Text6[i]->text(), UiText[powerRow]);
        QCOMPARE(f->Text6[i]->foreColor(), powerRow == 56 ? 0xFFu : 0u);
    }
}

// A flag of 1 means the 6.25 kHz raster and 0 the 5 kHz one, counted from the band base of 400. A
// frequency that lies on both, such as 409.75 with 1560 or 1950 steps, takes 1.
void TestChannelGrid::resetFer_data()
{
    QTest::addColumn<QString>("rxIn");
    QTest::addColumn<QString>("txIn");
    QTest::addColumn<QString>("rxOut");
    QTest::addColumn<QString>("txOut");
    QTest::addColumn<int>("rxFlag");
    QTest::addColumn<int>("txFlag");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("boxes");

    const auto row = [](const char *name, const char *rxIn, const char *txIn, const char *rxOut,
                        const char *txOut, int rxFlag, int txFlag, bool ok = true, int boxes = 0) {
        QTest::newRow(name) << QString::fromUtf8(rxIn) << QString::fromUtf8(txIn)
                            << QString::fromUtf8(rxOut) << QString::fromUtf8(txOut) << rxFlag
                            << txFlag << ok << boxes;
    };
    row("fine raster", "462.5625", "462.56250", "462.56250", "462.56250", 1, 1);
    row("both rasters", "409.75000", "409.75", "409.75000", "409.75000", 1, 1);
    row("coarse raster", "412.34500", "412.345", "412.34500", "412.34500", 0, 0);
    // 12.347 MHz above the base is 2469.4 steps of 5 kHz or 1975.52 of 6.25 kHz. Rounding down
    // gives 412.345 or 412.34375, and the result is the nearer one, 412.345, with flag 0.
    row("off raster moved down", "412.34500", "412.347", "412.34500", "412.34500", 0, 0);
    // 1.28 MHz is 256 steps of 5 kHz but 204.8 of 6.25 kHz, so the flag is 0. 1.6 MHz is a whole
    // number on both and takes 1. The two cells of a row are judged separately.
    row("401.28 and 401.6", "401.28000", "401.6", "401.28000", "401.60000", 0, 1);
    row("empty receive: band base", "", "400.00000", "400.00000", "400.00000", 1, 1);
    // "000.00000" is below the band: the transmit check reports it, the text stays.
    row("empty transmit", "400.00000", "", "400.00000", "000.00000", 1, 1, true, 1);
    // The formatted receive text is copied into the transmit cell: the transmit
    // flag must follow it, not the 5 kHz text the cell held at the snap.
    row("copy replaces a coarse transmit", "462.5625", "412.345", "462.56250", "462.56250", 1, 1);
    // A cell that cannot be counted keeps its text and its (preset) flag of 9.
    row("transmit not a number", "400.00000", "4..5", "400.00000", "4..5", 1, 9, false);
    // The fault on one side does not stop the other: the transmit cell is still formatted and
    // flagged, while the call as a whole returns false.
    row("receive not a number", "4..5", "401.6", "4..5", "401.60000", 9, 1, false);
}

void TestChannelGrid::resetFer()
{
    QFETCH(QString, rxIn);
    QFETCH(QString, txIn);
    QFETCH(QString, rxOut);
    QFETCH(QString, txOut);
    QFETCH(int, rxFlag);
    QFETCH(int, txFlag);
    QFETCH(bool, ok);
    QFETCH(int, boxes);
    const int r = 6;
    // Receive must be set before transmit: a receive text of 9 characters is copied across at once
    // and would overwrite txIn if the order were reversed.
    f->Text1[r]->setText(rxIn);
    f->Text3[r]->setText(txIn);
    // 9 is neither of the two valid flags, so a 9 that is still there afterwards proves that
    // RESET_FER did not write it.
    RxStepFlag[r] = TxStepFlag[r] = 9;
    QCOMPARE(Grid::RESET_FER(), ok);
    QCOMPARE(f->Text1[r]->text(), rxOut);
    QCOMPARE(f->Text3[r]->text(), txOut);
    QCOMPARE(int(RxStepFlag[r]), rxFlag);
    QCOMPARE(int(TxStepFlag[r]), txFlag);
    QCOMPARE(env->boxes.calls.size(), boxes);
}

// A cell that cannot be read makes RESET_TEXT return false, yet the rows after it are still moved
// to the raster: row 24 goes from 412.347 to 412.34500. Once the bad cell is corrected the same
// call succeeds.
void TestChannelGrid::resetFerOtherRowsSurviveBadCell()
{
    f->Text3[0]->setText(QStringLiteral("abc"));
    f->Text1[24]->setText(QStringLiteral("412.347"));
    f->Text3[24]->setText(QStringLiteral("412.347"));
    QVERIFY(!Grid::RESET_TEXT());
    QCOMPARE(f->Text3[0]->text(), QStringLiteral("abc"));
    QCOMPARE(f->Text1[24]->text(), QStringLiteral("412.34500"));
    QCOMPARE(f->Text3[24]->text(), QStringLiteral("412.34500"));
    f->Text3[0]->setText(QStringLiteral("400.00000"));
    QVERIFY(Grid::RESET_TEXT());
}

// Typing must keep the flags current without another RESET_FER. The transmit flag starts at 0 for
// 412.345 and has to become 1 when the ninth typed character copies 462.56250 across; a stale 0
// would have the frequency counted in 5 kHz steps.
void TestChannelGrid::flagFollowsCopiedText()
{
    f->Text3[2]->setText(QStringLiteral("412.345"));
    QVERIFY(Grid::RESET_FER());
    QCOMPARE(int(TxStepFlag[2]), 0);
    f->Text1[2]->setText(QString());
    type(f->Text1[2], QStringLiteral("462.56250"));
    QCOMPARE(f->Text3[2]->text(), QStringLiteral("462.56250"));
    QCOMPARE(int(RxStepFlag[2]), 1);
    QCOMPARE(int(TxStepFlag[2]), 1);
}

// Rows 1 to 5 each hold a separate case, so one call of RESET_TEXT covers them all. Combo2 belongs
// to the transmit tone in Text2, and Combo3 to the receive tone in Text5.
void TestChannelGrid::resetTextCommitsAndWords()
{
    // An open drop-down is committed and closed.
    f->Combo2[1]->setText(QStringLiteral("D023"));
    f->Combo2[1]->setVisible(true);
    f->Text2[1]->setVisible(false);
    // Custom words of either language take the one in force, with the value as tooltip.
    f->Text5[2]->setText(QStringLiteral("Custom"));
    rxctcfreq[2] = QStringLiteral("88.5");
    f->Text2[2]->setText(QStringLiteral("自定义"));
    txctcfreq[2] = QStringLiteral("100.0");
    // CDCSS takes its tooltip from the DCS values in rxcdc and txcdc, whereas the custom words
    // take theirs from rxctcfreq and txctcfreq.
    f->Text5[3]->setText(QStringLiteral("CDCSS"));
    rxcdc[3] = QStringLiteral("1193046");
    f->Text2[3]->setText(QStringLiteral("CDCSS"));
    txcdc[3] = QStringLiteral("D023");
    // The cell holds OFF, which has no value behind it, so a tooltip left from an earlier custom
    // choice must be cleared.
    f->Text2[4]->setToolTip(QStringLiteral("stale"));
    f->Combo3[1]->setText(QStringLiteral("71.9"));
    f->Combo3[1]->setVisible(true);
    f->Text5[1]->setVisible(false);
    // A closed drop-down's text is left from an earlier choice: it is not a choice now.
    f->Combo2[5]->setText(QStringLiteral("D023"));
    f->Combo3[5]->setText(QStringLiteral("88.5"));

    QVERIFY(Grid::RESET_TEXT());
    QCOMPARE(f->Text2[1]->text(), QStringLiteral("D023"));
    // isHidden reads the widget's own state. isVisible would also depend on the window being on
    // screen, which this test does not ask for.
    QVERIFY(f->Combo2[1]->isHidden());
    QVERIFY(!f->Text2[1]->isHidden());
    QCOMPARE(f->Text5[1]->text(), QStringLiteral("71.9"));
    QVERIFY(f->Combo3[1]->isHidden());
    QVERIFY(!f->Text5[1]->isHidden());
    QCOMPARE(f->Text2[5]->text(), QStringLiteral("OFF"));
    QCOMPARE(f->Text5[5]->text(), QStringLiteral("OFF"));
    QCOMPARE(f->Text5[2]->text(), QStringLiteral("自定义"));
    QCOMPARE(f->Text5[2]->toolTip(), QStringLiteral("88.5"));
    QCOMPARE(f->Text2[2]->toolTip(), QStringLiteral("100.0"));
    QCOMPARE(f->Text5[3]->toolTip(), QStringLiteral("1193046"));
    QCOMPARE(f->Text2[3]->toolTip(), QStringLiteral("D023"));
    QCOMPARE(f->Text2[3]->text(), QStringLiteral("CDCSS"));
    QCOMPARE(f->Text2[4]->toolTip(), QString());

    // The cells now hold the Chinese word. Running the commit again after the language change must
    // translate it, while the custom values stay where they are.
    TextTables::load_lang(false);
    QVERIFY(Grid::RESET_TEXT());
    QCOMPARE(f->Text5[2]->text(), QStringLiteral("Custom"));
    QCOMPARE(f->Text2[2]->text(), QStringLiteral("Custom"));
}

// A count that is not a number falls back to 22 rows, and numbers are kept within 1 to 25: 0 and
// -3 give 1, 40 gives 25.
void TestChannelGrid::channelRows_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("enabled");
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("22") << "22" << 22;
    QTest::newRow("25") << "25" << 25;
    QTest::newRow("not a number") << "abc" << 22;
    QTest::newRow("empty") << "" << 22;
    QTest::newRow("zero") << "0" << 1;
    QTest::newRow("negative") << "-3" << 1;
    QTest::newRow("above 25") << "40" << 25;
}

void TestChannelGrid::channelRows()
{
    QFETCH(QString, count);
    QFETCH(int, enabled);
    f->Combo12->setText(count);
    Grid::RESET_Ch_Sel();
    for (int i = 0; i < 25; ++i)
        for (QWidget *w : {static_cast<QWidget *>(f->Text1[i]), static_cast<QWidget *>(f->Text2[i]),
                           static_cast<QWidget *>(f->Text3[i]), static_cast<QWidget *>(f->Text4[i]),
                           static_cast<QWidget *>(f->Text5[i]), static_cast<QWidget *>(f->Text6[i])})
            QCOMPARE(w->isEnabled(), i < enabled);
    // The control arrays reach past the 25 usable rows. The spare ones must stay hidden whatever
    // the count is; the labels are numbered one higher than the cells, hence i + 1.
    for (int i = 25; i < 30; ++i) {
        for (QWidget *w : {static_cast<QWidget *>(f->Text1[i]), static_cast<QWidget *>(f->Text6[i]),
                           static_cast<QWidget *>(f->Combo2[i]), static_cast<QWidget *>(f->Combo3[i]),
                           static_cast<QWidget *>(f->Label1[i + 1])})
            QVERIFY(w->isHidden());
    }
    // Inactive rows keep their contents.
    QCOMPARE(f->Text1[24]->text(), QStringLiteral("400.00000"));
}

// A click on a receive cell commits the table only if its text has exactly 9 characters, so 8 and
// 10 both leave it alone. A click on a transmit cell commits without looking at the length.
void TestChannelGrid::frequencyClicks_data()
{
    QTest::addColumn<bool>("transmitCell"); // click on Text3(0), else on Text1(0)
    QTest::addColumn<QString>("rx");        // Text1(0) before the click
    QTest::addColumn<bool>("commits");
    QTest::newRow("receive, 8 characters") << false << "435.5000" << false;
    QTest::newRow("receive, 9 characters") << false << "435.50000" << true;
    QTest::newRow("receive, 10 characters") << false << "435.500000" << false;
    QTest::newRow("transmit: no length test") << true << "435.5000" << true;
}

void TestChannelGrid::frequencyClicks()
{
    QFETCH(bool, transmitCell);
    QFETCH(QString, rx);
    QFETCH(bool, commits);
    // Row 3 gets an open drop-down and row 5 a frequency off the raster. Neither row is clicked,
    // so a change in them shows that the whole table was committed.
    f->Combo2[3]->setText(QStringLiteral("88.5"));
    f->Combo2[3]->setVisible(true);
    f->Text2[3]->setVisible(false);
    f->Text3[5]->setText(QStringLiteral("412.347"));
    // This takes the frequency cells out of the tab order and leaves them with ClickFocus, so a
    // return to StrongFocus can be seen below.
    Grid::setFreqTabStops(false);

    f->Text1[0]->setText(rx);
    emit(transmitCell ? f->Text3[0] : f->Text1[0])->click();
    QCOMPARE(f->Combo2[3]->isHidden(), commits);
    QCOMPARE(f->Text2[3]->text(), commits ? QStringLiteral("88.5") : QStringLiteral("OFF"));
    QCOMPARE(f->Text3[5]->text(), commits ? QStringLiteral("412.34500") : QStringLiteral("412.347"));
    // The 8 characters of the transmit case are filled up to 435.50000 by the commit. Without a
    // commit the text stays as it was set, even with 10 characters.
    QCOMPARE(f->Text1[0]->text(), commits ? QStringLiteral("435.50000") : rx);
    // Only the receive column gets its tab stops back from a click.
    QCOMPARE(f->Text1[0]->focusPolicy(), commits ? Qt::StrongFocus : Qt::ClickFocus);
    QCOMPARE(f->Text3[0]->focusPolicy(), Qt::ClickFocus);
    // The transmit column, which the click left out, gets its tab stops back from a double click
    // on the form.
    Grid::Form_DblClick();
    QCOMPARE(f->Text3[0]->focusPolicy(), Qt::StrongFocus);
}

// The window and the focus tests need a full QApplication, which this macro creates. The moc
// include after it is needed because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_MAIN(TestChannelGrid)
#include "test_channel_grid.moc"
