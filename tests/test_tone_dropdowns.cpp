// The tone drop-downs and the custom CTCSS dialog: the lists decide which code
// index a tone goes out as, and the dialog stores the custom frequency into
// one side of one row. A wrong list, row or side programs another tone.
#include <QtTest>
#include <memory>

#include "link/module1.h"
#include "main/channel_grid.h"
#include "main/custom_ctcss_dialog.h"
#include "main/text_tables.h"
#include "main/tone_dropdowns.h"
#include "main_window_env.h"

using namespace Module1;
using Platform::VbCombo;
using Platform::VbText;

namespace {

// Drives the main window's tone cells, their drop-downs and the custom CTCSS dialog the way a user
// does, then checks the cells and the Module1 tables behind them. A test clicks a cell to open its
// drop-down and picks an item; in professional mode item 266 opens the dialog, whose buttons store
// or drop the value. init() builds a new window and calls prepare() to put the shared globals in a
// known state, so a test that needs another mode calls prepare() again before it clicks. Keys are
// typed one by one through the cell's own key handling, because setText() would bypass its filter.
void type(VbText *cell, const QString &keys)
{
    for (QChar c : keys)
        cell->typeKey(c.unicode());
}

// The position of a text in a drop-down's list.
int itemOf(const VbCombo *c, const QString &text)
{
    return c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

} // namespace

// QtTest calls init() and cleanup() around each data row, so no row sees the window or dialog of
// the one before. The Module1 variables are not part of the window, which is why prepare()
// rewrites them each time.
class TestToneDropdowns : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void toneLists_data();
    void toneLists();
    void modeChoice_data();
    void modeChoice();
    void oneTransmitDropDownAtATime();
    void receiveChoiceSetsTransmitTone();
    void receiveDropDownSnapsTable();
    void customEntry_data();
    void customEntry();
    void noDialogWithoutCustomEntry_data();
    void noDialogWithoutCustomEntry();
    void dialogRetargets();
    void dialogCheck_data();
    void dialogCheck();
    void dialogTyping_data();
    void dialogTyping();
    void dialogEnter_data();
    void dialogEnter();

private:
    // Mode 1 is professional and 0 is normal; the language decides the wording of the custom
    // entry.
    void prepare(int mode, bool chinese = true);
    std::unique_ptr<MainWindowEnv> env;
    Form1 *f = nullptr;
};

void TestToneDropdowns::init()
{
    env = std::make_unique<MainWindowEnv>();
    f = env->w;
    prepare(1);
}

void TestToneDropdowns::cleanup()
{
    // A test that fails halfway can leave the dialog loaded, so it is unloaded while the main
    // window still exists.
    if (Form8 *d = form8())
        d->unload();
    env.reset();
    // The window belonged to env, so the plain pointer must not outlive it.
    f = nullptr;
}

void TestToneDropdowns::prepare(int mode, bool chinese)
{
    // Comes first because Combo4 takes its two items from UiText below.
    TextTables::load_lang(chinese);
    fixch = 0;
    // The frequencies the tests put into the table, 400 to 435.5, lie inside this band.
    BandBase = BandLower = 400;
    BandUpper = 500;
    f->Combo12->setText(QStringLiteral("25"));
    f->Combo4->setItems({UiText[25], UiText[26]});
    for (int i = 0; i < 25; ++i) {
        f->Text1[i]->setText(QStringLiteral("400.00000"));
        f->Text3[i]->setText(QStringLiteral("400.00000"));
        // Known values in both sides of each row let a test see whether a side it did not touch
        // has changed; dialogRetargets(), for one, relies on 67.0 staying.
        rxctcfreq[i] = txctcfreq[i] = QStringLiteral("67.0");
        rxcdc[i] = txcdc[i] = QStringLiteral("D023");
    }
    normalmode = static_cast<int16_t>(mode);
    // Must follow the assignment of normalmode, since the mode decides whether the lists get 100
    // or 268 entries.
    ToneDrop::Set_ToneList();
    // Done last, so that a message box recorded during setup is not counted against the test.
    env->boxes.calls.clear();
}

void TestToneDropdowns::toneLists_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("custom"); // item 266 in professional mode
    // An empty custom word skips the check of item 266, which a list of 100 does not have.
    QTest::newRow("normal") << 0 << true << 100 << "D503" << "";
    QTest::newRow("professional, chinese") << 1 << true << 268 << "CDCSS" << "自定义";
    QTest::newRow("professional, english") << 1 << false << 268 << "CDCSS" << "Custom";
}

void TestToneDropdowns::toneLists()
{
    QFETCH(int, mode);
    QFETCH(bool, chinese);
    QFETCH(int, count);
    QFETCH(QString, last);
    QFETCH(QString, custom);
    prepare(mode, chinese);
    emit f->Text2[4]->click(); // a row's list is refilled on its click
    // Row 0 has not been clicked, so its two lists show what Set_ToneList() filled in; row 4 shows
    // the refill on a click.
    for (VbCombo *c : {f->Combo2[0], f->Combo3[0], f->Combo2[4]}) {
        QCOMPARE(c->count(), count);
        QCOMPARE(c->itemText(0), QStringLiteral("OFF"));
        QCOMPARE(c->itemText(count - 1), last);
        if (!custom.isEmpty())
            QCOMPARE(c->itemText(266), custom);
    }
    // ToneListLast is an index, not a count: 99 in normal mode and 267 in professional mode.
    QCOMPARE(int(ToneListLast), count - 1);
}

// Picking a mode clears the tones even when it is the mode already in force. With fixch set, the
// pick changes neither the tones nor normalmode nor the lists.
void TestToneDropdowns::modeChoice_data()
{
    QTest::addColumn<int>("lock");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("reset");
    QTest::newRow("professional again") << 0 << 1 << true;
    QTest::newRow("normal") << 0 << 0 << true;
    QTest::newRow("locked") << 1 << 0 << false;
}

void TestToneDropdowns::modeChoice()
{
    QFETCH(int, lock);
    QFETCH(int, choice);
    QFETCH(bool, reset);
    for (int i = 0; i < 25; ++i) {
        f->Text2[i]->setText(QStringLiteral("88.5"));
        f->Text5[i]->setText(QStringLiteral("D023"));
    }
    fixch = static_cast<int16_t>(lock);
    // Shows the other item's text first: choice 1 starts from UiText[25], which is item 0.
    f->Combo4->setText(UiText[choice == 1 ? 25 : 26]); // so that the choice is a change
    f->Combo4->setListIndex(choice);
    const QString tx = reset ? QStringLiteral("OFF") : QStringLiteral("88.5");
    const QString rx = reset ? QStringLiteral("OFF") : QStringLiteral("D023");
    // First, middle and last of the 25 rows stand for the whole table.
    for (int i : {0, 12, 24}) {
        QCOMPARE(f->Text2[i]->text(), tx);
        QCOMPARE(f->Text5[i]->text(), rx);
    }
    QCOMPARE(int(normalmode), reset ? choice : 1);
    // A locked pick of normal mode must leave the professional list of 268 in place.
    QCOMPARE(f->Combo2[0]->count(), reset && choice == 0 ? 100 : 268);
}

void TestToneDropdowns::oneTransmitDropDownAtATime()
{
    emit f->Text2[2]->click();
    QVERIFY(!f->Combo2[2]->isHidden());
    QVERIFY(f->Text2[2]->isHidden());
    QCOMPARE(f->Combo2[2]->text(), QStringLiteral("OFF"));
    f->Combo2[2]->setListIndex(itemOf(f->Combo2[2], QStringLiteral("D023")));
    QCOMPARE(f->Text5[2]->text(), QStringLiteral("OFF")); // the receive tone stays
    // Opening row 5 closes row 2's drop-down, and the D023 picked there must now stand in its
    // cell.
    emit f->Text2[5]->click();
    QVERIFY(f->Combo2[2]->isHidden());
    QVERIFY(!f->Text2[2]->isHidden());
    QCOMPARE(f->Text2[2]->text(), QStringLiteral("D023"));
    QVERIFY(!f->Combo2[5]->isHidden());
    QCOMPARE(f->Text5[2]->text(), QStringLiteral("OFF"));
}

void TestToneDropdowns::receiveChoiceSetsTransmitTone()
{
    emit f->Text5[1]->click();
    QVERIFY(!f->Combo3[1]->isHidden());
    f->Combo3[1]->setListIndex(itemOf(f->Combo3[1], QStringLiteral("88.5")));
    // The transmit cell follows a receive choice at once; the receive cell is read after
    // RESET_TEXT(), which must also hide the drop-down.
    QCOMPARE(f->Text2[1]->text(), QStringLiteral("88.5"));
    QVERIFY(Grid::RESET_TEXT());
    QCOMPARE(f->Text5[1]->text(), QStringLiteral("88.5"));
    QVERIFY(f->Combo3[1]->isHidden());
}

void TestToneDropdowns::receiveDropDownSnapsTable()
{
    f->Text3[4]->setText(QStringLiteral("412.347"));
    f->Text1[7]->setText(QStringLiteral("435.5"));
    f->Combo12->setText(QStringLiteral("3"));
    // One click on a receive cell tidies the whole table: rows 4 and 7 are rewritten although
    // neither was clicked and both lie beyond the three rows in use.
    emit f->Text5[0]->click();
    QCOMPARE(f->Text3[4]->text(), QStringLiteral("412.34500"));
    QCOMPARE(f->Text1[7]->text(), QStringLiteral("435.50000"));
    // Combo12 holds the number of usable rows, so with 3 the rows 0 to 2 are enabled and row 3 is
    // the first one off.
    QVERIFY(f->Text1[2]->isEnabled());
    QVERIFY(!f->Text1[3]->isEnabled());
}

void TestToneDropdowns::customEntry_data()
{
    QTest::addColumn<bool>("transmit");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // the side's custom value afterwards
    QTest::newRow("transmit, YES") << true << true << "88.5" << "88.5";
    QTest::newRow("transmit, YES rounds") << true << true << "88.45" << "88.5";
    QTest::newRow("transmit, NO") << true << false << "88.5" << "71.9";
    QTest::newRow("receive, YES") << false << true << "254.9" << "254.9";
    QTest::newRow("receive, NO") << false << false << "88.5" << "71.9";
}

void TestToneDropdowns::customEntry()
{
    QFETCH(bool, transmit);
    QFETCH(bool, yes);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const int row = 3;
    // Both sides start at 71.9 and the next row at 99.9, so a value stored on the wrong side or in
    // the wrong row shows up below.
    rxctcfreq[row] = QStringLiteral("71.9");
    txctcfreq[row] = QStringLiteral("71.9");
    txctcfreq[row + 1] = QStringLiteral("99.9");
    VbText *cell = transmit ? f->Text2[row] : f->Text5[row];
    VbCombo *drop = transmit ? f->Combo2[row] : f->Combo3[row];
    emit cell->click();
    drop->setListIndex(266);

    Form8 *d = form8();
    QVERIFY(d);
    QVERIFY(!d->isHidden());
    // Side 1 is transmit and 0 is receive; together with the row this is where YES will store.
    QCOMPARE(int(CtcDlgSide), transmit ? 1 : 0);
    QCOMPARE(int(CtcDlgCh), row);
    QCOMPARE(d->Text1->text(), QStringLiteral("71.9"));
    // Committed at once: the cell shows the custom word and the old value.
    QVERIFY(drop->isHidden());
    QCOMPARE(cell->text(), QStringLiteral("自定义"));
    QCOMPARE(cell->toolTip(), QStringLiteral("71.9"));
    // A receive pick also puts the custom word into the transmit cell, but the transmit frequency
    // stays as it was, as the check after the dialog shows.
    if (!transmit)
        QCOMPARE(f->Text2[row]->text(), QStringLiteral("自定义"));

    // Emptied first, because the old 71.9 would use up four of the five characters the box
    // accepts.
    d->Text1->setText(QString());
    type(d->Text1, typed);
    emit (yes ? d->Command1 : d->Command2)->clicked();
    QVERIFY(!form8());
    QVERIFY(env->boxes.calls.isEmpty());
    QCOMPARE(transmit ? txctcfreq[row] : rxctcfreq[row], stored);
    // The other side must keep 71.9 whichever button was pressed.
    QCOMPARE(transmit ? rxctcfreq[row] : txctcfreq[row], QStringLiteral("71.9"));
    QCOMPARE(txctcfreq[row + 1], QStringLiteral("99.9"));
    QCOMPARE(cell->text(), QStringLiteral("自定义"));
    QCOMPARE(cell->toolTip(), stored);
    if (yes)
        QCOMPARE(drop->toolTip(), stored);
}

void TestToneDropdowns::noDialogWithoutCustomEntry_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("tooltip");
    // In normal mode the last item but one is a DCS code.
    QTest::newRow("normal mode D466") << 0 << "D466" << "";
    QTest::newRow("CDCSS") << 1 << "CDCSS" << "1193046";
}

void TestToneDropdowns::noDialogWithoutCustomEntry()
{
    QFETCH(int, mode);
    QFETCH(QString, choice);
    QFETCH(QString, tooltip);
    prepare(mode);
    rxcdc[0] = QStringLiteral("1193046");
    emit f->Text5[0]->click();
    // D466 stands at 98 of 100, the same distance from the end as the custom entry at 266 of 268,
    // so a test for "last but one" without regard to mode would open the dialog here.
    QCOMPARE(itemOf(f->Combo3[0], choice), f->Combo3[0]->count() - (mode == 1 ? 1 : 2));
    f->Combo3[0]->setListIndex(itemOf(f->Combo3[0], choice));
    QVERIFY(!form8());
    QVERIFY(Grid::RESET_TEXT());
    QCOMPARE(f->Text5[0]->text(), choice);
    // The stored CDCSS value appears as a tooltip for the CDCSS choice; for D466 it must be empty
    // although rxcdc[0] is set.
    QCOMPARE(f->Text5[0]->toolTip(), tooltip);
}

void TestToneDropdowns::dialogRetargets()
{
    rxctcfreq[5] = QStringLiteral("123.0");
    emit f->Text2[3]->click();
    f->Combo2[3]->setListIndex(266);
    Form8 *d = form8();
    QVERIFY(d);
    emit f->Text5[5]->click();
    f->Combo3[5]->setListIndex(266);
    // A second custom pick reuses the open dialog and points it at receive, row 5. YES then stores
    // there, with 100 formatted as 100.0, and transmit row 3 keeps its 67.0.
    QCOMPARE(form8(), d);
    QCOMPARE(int(CtcDlgSide), 0);
    QCOMPARE(int(CtcDlgCh), 5);
    QCOMPARE(d->Text1->text(), QStringLiteral("123.0"));
    d->Text1->setText(QStringLiteral("100"));
    emit d->Command1->clicked();
    QCOMPARE(rxctcfreq[5], QStringLiteral("100.0"));
    QCOMPARE(txctcfreq[3], QStringLiteral("67.0"));
}

// The text is rounded to one decimal before the range check, which takes 67.0 and up but not
// 255.0. So 66.96 passes as 67.0, while 254.96 becomes 255.0 and is refused.
void TestToneDropdowns::dialogCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // after the YES button's formatting
    QTest::addColumn<bool>("accepted");
    QTest::newRow("67 lowest") << "67" << "67.0" << true;
    QTest::newRow("66.9") << "66.9" << "66.9" << false;
    QTest::newRow("66.96 rounds up into range") << "66.96" << "67.0" << true;
    QTest::newRow("254.9") << "254.9" << "254.9" << true;
    QTest::newRow("255 excluded") << "255" << "255.0" << false;
    QTest::newRow("254.96 rounds to 255") << "254.96" << "255.0" << false;
    QTest::newRow("empty") << "" << "" << false;
    QTest::newRow("lone point") << "." << "." << false;
    QTest::newRow("two points") << "8.8.5" << "8.8.5" << false;
}

void TestToneDropdowns::dialogCheck()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(bool, accepted);
    emit f->Text2[0]->click();
    f->Combo2[0]->setListIndex(266);
    Form8 *d = form8();
    QVERIFY(d);
    // Set directly, since the key filter would cut 254.96 to five characters.
    d->Text1->setText(text);
    emit d->Command1->clicked();
    QCOMPARE(txctcfreq[0], accepted ? shown : QStringLiteral("67.0"));
    if (accepted) {
        QVERIFY(!form8());
        QVERIFY(env->boxes.calls.isEmpty());
        return;
    }
    // A refusal keeps the same dialog open with the formatted text and shows one warning; the
    // stored value is untouched.
    QCOMPARE(form8(), d);
    QCOMPARE(d->Text1->text(), shown);
    QCOMPARE(env->boxes.calls.size(), 1);
    QCOMPARE(env->boxes.calls[0].prompt, QStringLiteral("CTCSS 频率输入错误，请重新输入"));
    QCOMPARE(env->boxes.calls[0].title, QStringLiteral("警告"));
    QCOMPARE(env->boxes.calls[0].style, int(Platform::vbExclamation));
}

void TestToneDropdowns::dialogTyping_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("five characters at most") << "123.45" << "123.4";
    // Backspace must get past the length limit: 123.4 drops to 123. and the 5 then fits.
    QTest::newRow("backspace at five") << "123.4\b5" << "123.5";
    QTest::newRow("only digits and point") << "8a8-.5" << "88.5";
    QTest::newRow("enter types nothing") << "88\r.5" << "88.5";
}

void TestToneDropdowns::dialogTyping()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    // Loaded without a cell or drop-down, as typing does not depend on the row being edited.
    Form8 *d = loadForm8();
    d->Text1->setText(QString());
    type(d->Text1, keys);
    QCOMPARE(d->Text1->text(), text);
}

void TestToneDropdowns::dialogEnter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("movesOn");
    QTest::newRow("under five characters: on to the next control") << "88.5" << true;
    // The length rule comes first: at five characters Enter is just dropped.
    QTest::newRow("five characters: stays") << "88.50" << false;
}

void TestToneDropdowns::dialogEnter()
{
    QFETCH(QString, text);
    QFETCH(bool, movesOn);
    Form8 *d = loadForm8();
    d->show();
    d->activateWindow();
    // Qt reports a focus widget only for the active window, so the check at the end needs this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(d));
    d->Text1->setText(text);
    d->Text1->setFocus();
    QTest::keyClick(d->Text1, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(d->Text1->text(), text);
    // The text stays the same in both cases, so the focus alone tells whether Enter was acted on.
    QCOMPARE(QApplication::focusWidget() != d->Text1, movesOn);
}

QTEST_MAIN(TestToneDropdowns)
#include "test_tone_dropdowns.moc"
