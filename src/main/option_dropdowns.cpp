/*
 * Links the option drop-downs to the index variables in Module1. A choice fires click, its chk_
 * handler captures the position of the shown text into the variable, and Show_Combo or a show_
 * function turns the variable back into text. The stored value is a position, so the order of
 * items in a list carries the meaning. Combo4 and Combo12 differ: their clicks pass on to the tone
 * drop-downs and to the channel grid.
 */
#include "main/option_dropdowns.h"
#include "link/module1.h"
#include "link/settings_record.h"
#include "main/channel_grid.h"
#include "main/form1.h"
#include "main/tone_dropdowns.h"
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

using namespace Module1;
using Platform::VbCombo;

namespace Options {

// Entry i holds the count i + 1, so position 0 stands for one channel.
QString ChCntList[26];
// init_step_list fills positions 0 to 8 with "100" to "900"; positions 9 and 10 stay empty there.
QString StepList[11];

namespace {

// Drops every character key (Enter, Backspace and control keys included), so
// nothing can be typed into the drop-down; Tab still moves the focus and the
// arrow keys still walk the list.
class NoTyping : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true swallows the event; false or the base call lets the drop-down handle it.
    // Arrow keys pass because their text is empty.
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
                return false;
            const QString t = k->text();
            if (!t.isEmpty() && t[0].unicode() > 0)
                return true;
        } else if (e->type() == QEvent::InputMethod) {
            // Text composed with an input method, such as Chinese characters, arrives as a commit
            // and not as key presses, so it needs its own test.
            auto *im = static_cast<QInputMethodEvent *>(e);
            if (!im->commitString().isEmpty())
                return true;
        }
        return QObject::eventFilter(watched, e);
    }
};

void blockTyping(VbCombo *c)
{
    // The drop-down owns the filter, which is deleted with it. Typing in an editable drop-down
    // goes to its line edit, a separate object, hence the second installation.
    auto *filter = new NoTyping(c);
    c->installEventFilter(filter);
    if (c->lineEdit())
        c->lineEdit()->installEventFilter(filter);
}

// Text that matches no item yields the item count: with Combo1's four items that is 4, which
// itemOrEmpty later turns into an empty text.
int16_t capture(const VbCombo *c) { return static_cast<int16_t>(c->optionIndex()); }

QString itemOrEmpty(const VbCombo *c, int index)
{
    return (index >= 0 && index < c->count()) ? c->itemText(index) : QString();
}

// Reads UiText directly, so the list need not be filled. An index other than 1 gets the second
// word: 2 shows rowOtherwise here, but an empty text through Show_Combo when the list has two
// items.
void showWord(VbCombo *c, int16_t index, int rowIfOne, int rowOtherwise)
{
    c->setText(UiText[index == 1 ? rowIfOne : rowOtherwise]);
}

} // namespace

void install()
{
    Form1 *f = form1();
    blockTyping(f->Combo1);
    blockTyping(f->Combo12);
    blockTyping(f->Combo13);

    // Combo4's choice (the code-list mode) belongs to the tone drop-downs.
    auto on = [f](VbCombo *c, void (*handler)()) {
        QObject::connect(c, &VbCombo::click, f, handler);
    };
    on(f->Combo5, &chk_Combo5);
    on(f->Combo6, &chk_Combo6);
    on(f->Combo7, &chk_Combo7);
    on(f->Combo8, &chk_Combo8);
    on(f->Combo9, &chk_Combo9);
    on(f->Combo10, &chk_Combo10);
    on(f->Combo11, &chk_Combo11);
    on(f->Combo12, &Combo12_Click);
    on(f->Combo14, &chk_Combo14);
    on(f->Combo16, &chk_Combo16);
    on(f->Combo17, &chk_Combo17);
}

void init_chcnt_list()
{
    for (int i = 0; i < Link::kChannels; ++i)
        ChCntList[i] = QString::number(i + 1);
}

void init_step_list()
{
    for (int i = 0; i < 9; ++i)
        StepList[i] = QString::number((i + 1) * 100);
}

// install connects no handler to Combo1 or Combo15, so here freqsel and freqband are captured by
// explicit calls to chk_range and chk_band.
void chk_range() { freqsel = capture(form1()->Combo1); }
void chk_band() { freqband = capture(form1()->Combo15); }
void chk_Combo4() { normalmode = capture(form1()->Combo4); }
void chk_Combo5() { txen = capture(form1()->Combo5); }
void chk_Combo6() { busytxdis = capture(form1()->Combo6); }
void chk_Combo7() { dtmfen = capture(form1()->Combo7); }
void chk_Combo8() { voicebrc = capture(form1()->Combo8); }
void chk_Combo9() { sos = capture(form1()->Combo9); }
void chk_Combo10() { bluetooth = capture(form1()->Combo10); }
void chk_Combo11() { fm = capture(form1()->Combo11); }
void chk_Combo14() { autolock = capture(form1()->Combo14); }
void chk_Combo15() { chk_band(); }
void chk_Combo16() { tot = capture(form1()->Combo16); }
void chk_Combo17() { agingtest = capture(form1()->Combo17); }

void Show_Combo()
{
    Form1 *f = form1();
    f->Combo1->setText(itemOrEmpty(f->Combo1, freqsel));
    const std::pair<VbCombo *, int16_t> shown[] = {
        {f->Combo4, normalmode}, {f->Combo5, txen},      {f->Combo6, busytxdis},
        {f->Combo7, dtmfen},     {f->Combo8, voicebrc},  {f->Combo9, sos},
        {f->Combo10, bluetooth}, {f->Combo11, fm},       {f->Combo14, autolock},
        {f->Combo16, tot},       {f->Combo17, agingtest}};
    for (const auto &s : shown)
        s.first->setText(itemOrEmpty(s.first, s.second));
}

// The row pairs in these functions follow the order in which Language::Show_UiText fills the
// lists: Combo4 gets rows 25 and 26, so index 1 is row 26. Changing one side alone would make word
// and position disagree.
void show_Combo4() { showWord(form1()->Combo4, normalmode, 26, 25); }
void show_Combo5() { showWord(form1()->Combo5, txen, 30, 29); }
void show_Combo6() { showWord(form1()->Combo6, busytxdis, 34, 33); }
void show_Combo7() { showWord(form1()->Combo7, dtmfen, 38, 37); }
void show_Combo8() { showWord(form1()->Combo8, voicebrc, 38, 37); }
void show_Combo9() { showWord(form1()->Combo9, sos, 38, 37); }
void show_Combo10() { showWord(form1()->Combo10, bluetooth, 38, 37); }
void show_Combo11() { showWord(form1()->Combo11, fm, 38, 37); }
void show_Combo14() { showWord(form1()->Combo14, autolock, 38, 37); }
void show_Combo16() { showWord(form1()->Combo16, tot, 30, 29); }
void show_Combo17() { showWord(form1()->Combo17, agingtest, 29, 30); }

void Combo4_Click() { ToneDrop::Combo4_Click(); }

void Combo12_Click()
{
    // Selecting a count from code can also fire this handler; with fixch at 1 the grid is then
    // left as it is.
    if (fixch == 1)
        return;
    Grid::RESET_Ch_Sel();
    Grid::RESET_FER();
}

} // namespace Options
