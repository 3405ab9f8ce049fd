/*
 * Keeps the channel table's cell texts, step flags and tooltips in agreement while cells are typed
 * into, clicked or filled from code. Text signals lead to the change handlers, which check the
 * band limits and renew the row's step flag; they run for texts set by code too, so setting one
 * receive cell can also change its transmit cell and open a message box. RESET_TEXT is the full
 * pass: chk_freq_step snaps the frequencies, RESET_FER formats them and renews the flags, and then
 * the open tone drop-downs are committed into their cells.
 */
#include "main/channel_grid.h"
#include "link/frequency_raster.h"
#include "link/module1.h"
#include "link/settings_record.h"
#include "link/tone_tables.h"
#include "main/form1.h"
#include "main/option_dropdowns.h"
#include "platform/convert.h"
#include "platform/msgbox.h"
#include "platform/vb_widgets.h"
#include <array>
#include <cmath>

using namespace Module1;
using namespace Platform;

namespace Grid {
namespace {

using Link::kChannels; // rows 25..29 exist and stay hidden
constexpr unsigned kRed = 0xFF;
constexpr unsigned kBlack = 0;

Form1 &F() { return *form1(); }

const QString kCdcss = QStringLiteral("CDCSS");

// ClickFocus takes a cell out of the tab order but still lets a mouse click enter it.
void setTabStop(QWidget *w, bool on) { w->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus); }

unsigned g_rangeMessages = 0;
// Holds, per row, the running count at its last message. If the count was 3 and row 5 is then
// reported, entry 5 becomes 4, and a caller that noted 3 beforehand sees that the report is new.
std::array<unsigned, 30> g_lastRangeMessage{};

void rangeMessage(int i)
{
    // Both counters are set before the box opens, so they are already right while it is showing.
    ++g_rangeMessages;
    if (i >= 0 && i < int(g_lastRangeMessage.size()))
        g_lastRangeMessage[i] = g_rangeMessages;
    msgBox(MsgText[12] + QString::number(i + 1) + MsgText[13], vbOKOnly + vbExclamation, MsgText[1]);
}

// The band is [base, base + 100): lower limit inclusive, upper exclusive.
bool outOfBand(const QString &t)
{
    const double f = leadingNumber(t);
    return f < BandLower || f >= BandUpper;
}

// The flag of the text the cell shows now; a text that is not a number keeps
// the old flag (nothing can be counted from it anyway).
void refreshFlag(const VbText *cell, double base, int16_t &flag)
{
    const Raster::Snap s = Raster::snap(cell->text(), base);
    if (s.ok)
        flag = s.stepFlag;
}

// Takes the frequency-standard and band indexes from their drop-downs.
void captureIndexes()
{
    Options::chk_range();
    Options::chk_band();
}

// Setting a text runs the cell's change handler before setText returns, so the text is read afresh
// after each step. With a base of 400, an empty receive cell becomes "0", its handler makes that
// "400", and the snap works on "400"; an empty transmit cell stays "0" for the snap.
bool snapCell(VbText *cell, double base, int16_t &flag)
{
    if (cell->text().isEmpty())
        cell->setText(QStringLiteral("0")); // a receive cell turns this into the band base
    const Raster::Snap s = Raster::snap(cell->text(), base);
    if (!s.ok)
        return false;
    // Written only when the snap moved the value, which spares a needless run of the change
    // handler.
    if (s.moved)
        cell->setText(s.text);
    // The change rule may have rewritten the moved text: describe what is shown.
    refreshFlag(cell, base, flag);
    return true;
}

std::array<QWidget *, 6> rowCells(int i)
{
    Form1 &f = F();
    return {f.Text1[i], f.Text3[i], f.Text2[i], f.Text4[i], f.Text5[i], f.Text6[i]};
}

} // namespace

QString bandBaseText() { return shortNum(BandBase); }

unsigned rangeMessageCount() { return g_rangeMessages; }
// A row outside the array gives 0, the same answer as a row never reported.
unsigned lastRangeMessage(int i)
{
    return i >= 0 && i < int(g_lastRangeMessage.size()) ? g_lastRangeMessage[i] : 0;
}

void install()
{
    Form1 &f = F();
    for (int i = 0; i < Form1::kRows; ++i) {
        VbText *t1 = f.Text1[i], *t3 = f.Text3[i];
        // Text1_KeyPress drops a key by setting it to 0, and the filter passes that on as false.
        t1->keyFilter = [i](int &key) {
            Text1_KeyPress(i, key);
            return key != 0;
        };
        const auto dropAll = [](int &) { return false; };
        f.Text2[i]->keyFilter = dropAll;
        f.Text4[i]->keyFilter = dropAll;
        f.Text6[i]->keyFilter = dropAll;
        // Typed texts stop at 9 characters; texts set from code are never cut,
        // so the write still sees a 10-character frequency and refuses it.
        t1->setTypedMax(9);
        t3->setTypedMax(9);
        QObject::connect(t1, &QLineEdit::textChanged, t1, [i] { Text1_Change(i); });
        QObject::connect(t1, &VbText::click, t1, [i] { Text1_Click(i); });
        QObject::connect(t1, &VbText::dblClick, t1, [i] { Text1_DblClick(i); });
        QObject::connect(t3, &QLineEdit::textChanged, t3, [i] { Text3_Change(i); });
        QObject::connect(t3, &VbText::click, t3, [i] { Text3_Click(i); });
        QObject::connect(f.Text4[i], &VbText::click, f.Text4[i], [i] { Text4_Click(i); });
        QObject::connect(f.Text6[i], &VbText::click, f.Text6[i], [i] { Text6_Click(i); });
    }
}

void Text1_KeyPress(int, int &key)
{
    if ((key >= '0' && key <= '9') || key == '.' || key == 8 || key == 127)
        return;
    // Enter moves on to the next cell and then falls through, so the key itself is dropped as
    // well.
    if (key == 13)
        sendTab();
    key = 0;
}

// Each setText here re-enters this handler before the outer call goes on. The nesting ends because
// the base text, such as "400", is neither "0" nor long enough for the range check. That check
// waits for 7 characters, since a half-typed "45" would otherwise count as out of band. With
// limits 400 and 500, "512.00000" is first copied to the transmit cell, which keeps it, and is
// then replaced here by "400".
void Text1_Change(int i)
{
    Form1 &f = F();
    VbText *t1 = f.Text1[i];
    // Only a full-length text such as "450.12500" is copied, so shorter input leaves the transmit
    // frequency alone.
    if (t1->text().size() == 9)
        f.Text3[i]->setText(t1->text()); // runs the transmit check first
    if (t1->text() == QLatin1String("0")) {
        t1->setText(bandBaseText());
    } else if (t1->text().size() >= 7 && outOfBand(t1->text())) {
        t1->setText(bandBaseText());
        rangeMessage(i);
    }
    // The write counts in steps of the flagged raster: the flag must follow the text.
    refreshFlag(t1, BandBase, RxStepFlag[i]);
}

void Text3_Change(int i)
{
    VbText *t3 = F().Text3[i];
    if (t3->text().size() >= 7 && outOfBand(t3->text()))
        rangeMessage(i); // the transmit text stays as typed
    refreshFlag(t3, BandLower, TxStepFlag[i]);
}

// A click on a cell without a full 9-character frequency does nothing, so an entry in progress is
// not reformatted.
void Text1_Click(int i)
{
    if (F().Text1[i]->text().size() != 9)
        return;
    for (int j = 0; j < kChannels; ++j)
        setTabStop(F().Text1[j], true);
    formatFreqColumns(false);
    RESET_TEXT();
}

void Text1_DblClick(int)
{
    captureIndexes();
    for (int j = 0; j < kChannels; ++j)
        setTabStop(F().Text1[j], true);
}

void Text3_Click(int)
{
    for (int j = 0; j < kChannels; ++j)
        setTabStop(F().Text1[j], true);
    formatFreqColumns(false);
    RESET_TEXT();
}

void Text4_Click(int i)
{
    if (fixch == 1)
        return;
    VbText *c = F().Text4[i];
    // Any text other than UiText[55], even an unknown word, becomes UiText[55].
    c->setText(c->text() == UiText[55] ? UiText[54] : UiText[55]);
}

void Text6_Click(int i)
{
    if (fixch == 1)
        return;
    VbText *c = F().Text6[i];
    if (c->text() == UiText[56]) {
        c->setText(UiText[57]);
        c->setForeColor(kBlack);
    } else {
        c->setText(UiText[56]);
        c->setForeColor(kRed);
    }
}

void Form_DblClick() { setFreqTabStops(true); }

void setFreqTabStops(bool on)
{
    for (int j = 0; j < kChannels; ++j) {
        setTabStop(F().Text1[j], on);
        setTabStop(F().Text3[j], on);
    }
}

// Formatting can overwrite transmit cells even without `both`: when "450.125" becomes "450.12500",
// Text1_Change copies the 9 characters across. A receive text that is already formatted raises no
// change signal, so its transmit cell keeps a different value. Within a row the receive cell goes
// first, and the transmit text is read after any such copy.
void formatFreqColumns(bool both)
{
    Form1 &f = F();
    for (int j = 0; j < kChannels; ++j) {
        f.Text1[j]->setText(freqFormatText(f.Text1[j]->text()));
        if (both)
            f.Text3[j]->setText(freqFormatText(f.Text3[j]->text()));
    }
}

bool chk_freq_step()
{
    Form1 &f = F();
    captureIndexes();
    bool ok = true;
    // snapCell stands left of && so that it still runs for the rows after a failed one. The
    // receive column is finished first because its change handler can replace transmit texts,
    // which the second loop then snaps.
    for (int i = 0; i < kChannels; ++i)
        ok = snapCell(f.Text1[i], BandBase, RxStepFlag[i]) && ok;
    for (int i = 0; i < kChannels; ++i)
        ok = snapCell(f.Text3[i], BandLower, TxStepFlag[i]) && ok;
    return ok;
}

bool RESET_FER()
{
    const bool ok = chk_freq_step();
    formatFreqColumns(true);
    // Formatting a receive cell copies it into the transmit cell; the flags
    // must describe the texts the write will count.
    Form1 &f = F();
    for (int i = 0; i < kChannels; ++i) {
        refreshFlag(f.Text1[i], BandBase, RxStepFlag[i]);
        refreshFlag(f.Text3[i], BandLower, TxStepFlag[i]);
    }
    return ok;
}

bool RESET_TEXT()
{
    const bool ok = RESET_FER();
    Form1 &f = F();
    for (int i = 0; i < kChannels; ++i) {
        VbText *tx = f.Text2[i], *rx = f.Text5[i];
        // isHidden tells whether the drop-down itself was hidden, whereas isVisible would also be
        // false while the window is not shown, and the choice would be lost.
        if (!f.Combo2[i]->isHidden())
            tx->setText(f.Combo2[i]->text());
        tx->setVisible(true);
        f.Combo2[i]->setVisible(false);
        if (!f.Combo3[i]->isHidden())
            rx->setText(f.Combo3[i]->text());
        rx->setVisible(true);
        f.Combo3[i]->setVisible(false);

        // Both words are recognised, so a custom cell takes the language in force.
        rx->setToolTip(QString());
        if (ToneTables::isCustomWord(rx->text())) {
            rx->setToolTip(rxctcfreq[i]);
            rx->setText(UiText[61]);
        }
        // Cleared first, so a cell that has left the custom tone does not keep the old frequency
        // as its tooltip.
        tx->setToolTip(QString());
        if (ToneTables::isCustomWord(tx->text())) {
            tx->setToolTip(txctcfreq[i]);
            tx->setText(UiText[61]);
        }
        if (rx->text() == kCdcss) {
            rx->setToolTip(rxcdc[i]);
            rx->setText(UiText[67]);
        }
        if (tx->text() == kCdcss) {
            tx->setToolTip(txcdc[i]);
            tx->setText(UiText[67]);
        }
    }
    return ok;
}

int channelCount() { return Link::channelCount(F().Combo12->text()); }

void RESET_Ch_Sel()
{
    Form1 &f = F();
    const int n = channelCount();
    // With a count of 16, rows 0..15 are enabled and rows 16..24 are disabled but stay visible
    // with their texts.
    for (int i = 0; i < kChannels; ++i)
        for (QWidget *w : rowCells(i))
            w->setEnabled(i < n);
    for (int i = kChannels; i < Form1::kRows; ++i) {
        for (QWidget *w : rowCells(i))
            w->setVisible(false);
        f.Combo2[i]->setVisible(false);
        f.Combo3[i]->setVisible(false);
        // Label1 runs one ahead of the rows: row 25 belongs to Label1[26].
        f.Label1[i + 1]->setVisible(false);
    }
}

void Show_Band()
{
    Form1 &f = F();
    for (int i = 0; i < kChannels; ++i) {
        const QString &p = BandPreset[i];
        // The words of both languages are matched, whichever is showing; anything else, an empty
        // preset included, shows UiText[55].
        const bool narrow = p == QLatin1String("narrow") || p == QStringLiteral("窄带");
        f.Text4[i]->setText(narrow ? UiText[54] : UiText[55]);
    }
}

void Show_Power()
{
    Form1 &f = F();
    for (int i = 0; i < kChannels; ++i) {
        const QString &p = PowerPreset[i];
        const bool high = p == QLatin1String("high") || p == QStringLiteral("大");
        f.Text6[i]->setText(high ? UiText[56] : UiText[57]);
        // The colour is set in both cases, since a cell that was red before would otherwise stay
        // red.
        f.Text6[i]->setForeColor(high ? kRed : kBlack);
    }
}

} // namespace Grid
