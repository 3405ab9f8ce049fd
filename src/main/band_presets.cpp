/*
 * Fills the channel table with the standard frequencies chosen by freqsel, or with the base of the
 * current band for a custom standard. The values pass through the shared FreqPreset texts into the
 * Text1 cells, and from there into Text3. A click on Combo1 clears the grid texts and then runs
 * the whole reset, unless fixch is 1. The custom case reads BandBase, so Set_BandBase has to run
 * after a change of freqband and before the reset.
 */
#include "main/band_presets.h"
#include "link/module1.h"
#include "main/channel_grid.h"
#include "main/form1.h"
#include "main/option_dropdowns.h"
#include "main/tone_dropdowns.h"
#include "platform/convert.h"
#include <algorithm>

using namespace Module1;
using Platform::VbText;

namespace BandPresets {

namespace {

// Equals Link::kChannels but is a constant of its own, so the two must be changed together.
const int kPresetRows = 25;

// The USA list is a table of literal values, not a running sum: its three
// blocks are not contiguous.
const double kUsa[22] = {
    462.5625, 462.5875, 462.6125, 462.6375, 462.6625, 462.6875, 462.7125,
    467.5625, 467.5875, 467.6125, 467.6375, 467.6625, 467.6875, 467.7125,
    462.5500, 462.5750, 462.6000, 462.6250, 462.6500, 462.6750, 462.7000, 462.7250,
};

// A number becomes preset text in its plain decimal form; the cells format it.
QString presetText(double mhz) { return Platform::shortNum(mhz); }

// Formatted "000.00000", back in tab order, at most 9 typed characters.
void formatFreqCell(VbText *t)
{
    // The pattern has three digits, a point and five decimals, so "462.5625" becomes "462.56250",
    // nine characters like the typing limit below.
    t->setText(Platform::freqFormatText(t->text()));
    t->setFocusPolicy(Qt::StrongFocus);
    t->setTypedMax(9);
}

} // namespace

// Call it once, after the main form exists: a second call would add a second connection, and each
// click would reset the table twice. Passing f as context ends the connection with the form.
void install()
{
    Form1 *f = form1();
    QObject::connect(f->Combo1, &Platform::VbCombo::click, f, [] { Combo1_Click(); });
}

// Each band is 100 wide: freqband 0 gives 400 to 500, and a value other than 0, 1 or 2 gives 100
// to 200.
void Set_BandBase()
{
    int base = 100;
    if (freqband == 0)
        base = 400;
    else if (freqband == 1)
        base = 300;
    else if (freqband == 2)
        base = 200;
    BandBase = base;
    BandUpper = BandBase + 100;
    BandLower = BandBase;
}

// Sets entries 0 to 21; the last three keep their earlier text.
void init_freq_usa()
{
    for (int i = 0; i < 22; ++i)
        FreqPreset[i] = presetText(kUsa[i]);
}

// Each value is computed from its index, so rounding errors do not add up along the list; the last
// one is 409.75 + 19 * 0.0125 = 409.9875.
void init_freq_china()
{
    for (int k = 0; k < 20; ++k)
        FreqPreset[k] = presetText(409.75 + 0.0125 * k);
}

// Fourteen values, from 467.5125 to 467.5125 + 13 * 0.0125 = 467.675.
void init_freq_taiwan()
{
    for (int k = 0; k < 14; ++k)
        FreqPreset[k] = presetText(467.5125 + 0.0125 * k);
}

// Loads all 25 rows from FreqPreset as it stands, without choosing a standard or touching the tone
// cells.
void Init_ChFreq()
{
    Form1 *f = form1();
    for (int i = 0; i < kPresetRows; ++i) {
        f->Text1[i]->setText(FreqPreset[i]);
        f->Text3[i]->setText(f->Text1[i]->text());
    }
    for (int i = 0; i < kPresetRows; ++i) {
        formatFreqCell(f->Text1[i]);
        formatFreqCell(f->Text3[i]);
    }
}

// Sets title, channel count and presets together, then resets the rows within that count. Under
// the 20-channel standard, rows 20 to 24 keep their contents and are merely reformatted.
void RESET_Std_Ch()
{
    Form1 *f = form1();
    Options::chk_range();
    switch (freqsel) {
    case 0:
        f->setTitle(QStringLiteral("美国标准"));
        f->Combo12->setText(QStringLiteral("22"));
        init_freq_usa();
        break;
    case 1:
        f->setTitle(QStringLiteral("中国标准"));
        f->Combo12->setText(QStringLiteral("20"));
        init_freq_china();
        break;
    case 2:
        f->setTitle(QStringLiteral("台湾标准"));
        f->Combo12->setText(QStringLiteral("14"));
        init_freq_taiwan();
        break;
    default:
        f->setTitle(QStringLiteral("自定义标准"));
        f->Combo12->setText(QStringLiteral("25"));
        // Every row gets the same start value, for example 300.00000 in all 25 when BandBase is
        // 300.
        for (int i = 0; i < kPresetRows; ++i)
            FreqPreset[i] = presetText(BandBase);
        break;
    }

    // The count is the text just set, so it always names rows that exist.
    const int n = std::clamp(static_cast<int>(Platform::leadingNumber(f->Combo12->text())), 0,
                             kPresetRows);
    for (int i = 0; i < n; ++i) {
        f->Text1[i]->setText(FreqPreset[i]);
        f->Text3[i]->setText(f->Text1[i]->text());
    }
    // Tones go back to OFF in the drop-downs and in their text cells alike, so the two do not
    // disagree.
    for (int i = 0; i < n; ++i) {
        const QString off = QStringLiteral("OFF");
        f->Combo2[i]->setText(off);
        f->Text2[i]->setText(off);
        ToneDrop::setCombo3Text(i, off);
        f->Text5[i]->setText(off);
        f->Text4[i]->setText(UiText[54]);
        f->Text6[i]->setText(UiText[56]);
        f->Text6[i]->setForeColor(0xFF);
    }
    for (int i = 0; i < kPresetRows; ++i) {
        formatFreqCell(f->Text1[i]);
        formatFreqCell(f->Text3[i]);
    }
    Grid::RESET_Ch_Sel();
}

void Combo1_Click()
{
    // With fixch at 1 the click must leave the table alone, so this test comes before anything is
    // cleared.
    if (fixch == 1)
        return;
    Grid::RESET_TEXT();
    RESET_Std_Ch();
}

} // namespace BandPresets
