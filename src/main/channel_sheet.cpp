#include "main/channel_sheet.h"
#include "link/module1.h"
#include "link/settings_record.h"
#include "main/channel_grid.h"
#include "main/form1.h"
#include "main/option_dropdowns.h"
#include "main/text_tables.h"
#include "main/tone_dropdowns.h"
#include "platform/convert.h"
#include <algorithm>
#include <initializer_list>
#include <iterator>

using namespace Module1;
using namespace Platform;

namespace ChannelFiles {

namespace {


using UiTable = std::array<QString, std::size(Module1::UiText)>;

// The UiText table of one language, leaving the table in force as it was.
UiTable uiTextOf(bool chinese)
{
    UiTable saved, out;
    std::copy(std::begin(UiText), std::end(UiText), saved.begin());
    if (chinese)
        TextTables::load_ui_text_cn();
    else
        TextTables::load_ui_text_en();
    std::copy(std::begin(UiText), std::end(UiText), out.begin());
    std::copy(saved.begin(), saved.end(), std::begin(UiText));
    return out;
}

// An item text of a V05 file in the words of the language now shown: such a
// file keeps the drop-down texts of the language it was saved in, and read as
// they stand into the other language they would count as no item at all (a
// professional-mode file would load the normal code list).
QString shownItem(const QString &text, std::initializer_list<int> rows)
{
    for (int r : rows)
        if (UiText[r] == text)
            return text;
    const UiTable cn = uiTextOf(true), en = uiTextOf(false);
    for (int r : rows)
        if (cn[r] == text || en[r] == text)
            return UiText[r];
    return text;
}

void setColumn(Platform::VbText *const *cells, const Column &values)
{
    if (!values)
        return;
    for (int i = 0; i < kFileRows; ++i)
        cells[i]->setText((*values)[i]);
}

void setValues(QString *target, const Column &values)
{
    if (!values)
        return;
    for (int i = 0; i < kFileRows; ++i)
        target[i] = (*values)[i];
}

} // namespace

int16_t &optionIndex(Opt o)
{
    static int16_t *const indexes[OptCount] = {&freqsel, &txen,     &busytxdis, &dtmfen,
                                               &voicebrc, &sos,     &bluetooth, &fm,
                                               &autolock, &freqband, &tot,      &agingtest};
    return *indexes[o];
}

void applySheet(const ChannelSheet &s)
{
    Form1 &w = *form1();

    if (s.normalmode) {
        // Any mode but professional loads the normal list; keeping the index
        // at 0 then lets the mode drop-down show the list in force.
        normalmode = *s.normalmode == 1 ? 1 : 0;
        ToneDrop::Set_ToneList();
    }
    if (s.modeText) {
        w.Combo4->setText(shownItem(*s.modeText, {25, 26}));
        // The mode drop-down's choice handling, which a locked installation skips.
        if (fixch != 1) {
            ToneDrop::Combo4_Click();
            if (normalmode != 1)
                normalmode = 0; // a text of no item loaded the normal list
        }
    }

    setColumn(w.Text1, s.rxFreq);
    setColumn(w.Text3, s.txFreq);
    setColumn(w.Text5, s.rxTone);
    setColumn(w.Text2, s.txTone);
    setColumn(w.Text4, s.band);
    if (s.power) {
        for (int i = 0; i < kFileRows; ++i) {
            const QString &p = (*s.power)[i];
            w.Text6[i]->setText(p);
            // The word of either language: a file keeps the one it was saved in.
            const bool high = p == QLatin1String("high") || p == QStringLiteral("大");
            w.Text6[i]->setForeColor(high ? 0xFF : 0);
        }
    }

    setValues(rxctcfreq, s.rxCtcFreq);
    setValues(txctcfreq, s.txCtcFreq);
    setValues(rxcdc, s.rxCdc);
    setValues(txcdc, s.txCdc);

    for (int o = 0; o < OptCount; ++o)
        if (s.options[o])
            optionIndex(static_cast<Opt>(o)) = *s.options[o];

    if (s.standardText) {
        w.Combo1->setText(shownItem(*s.standardText, {20, 21, 22, 23}));
        Options::chk_range();
    }
    if (s.chtot)
        w.Combo12->setText(Link::channelCountText(*s.chtot));
    if (s.freqstep)
        w.Combo13->setText(*s.freqstep);

    // V05 option texts: captured at once, so that showing the indexes again
    // later cannot bring back the values from before the file.
    if (s.txenText) {
        w.Combo5->setText(shownItem(*s.txenText, {29, 30}));
        Options::chk_Combo5();
    }
    if (s.busytxdisText) {
        w.Combo6->setText(shownItem(*s.busytxdisText, {33, 34}));
        Options::chk_Combo6();
    }
    if (s.dtmfenText) {
        w.Combo7->setText(shownItem(*s.dtmfenText, {37, 38}));
        Options::chk_Combo7();
    }

    if (s.options[OptFreqsel]) {
        const int i = freqsel;
        w.Combo1->setText(i >= 0 && i < w.Combo1->count() ? w.Combo1->itemText(i) : QString());
    }
    if (s.chinese) {
        w.chn->setChecked(*s.chinese);
        w.eng->setChecked(!*s.chinese);
    }

    Grid::RESET_TEXT();
}

} // namespace ChannelFiles
