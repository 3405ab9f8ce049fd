#include "main/tone_dropdowns.h"
#include "link/module1.h"
#include "link/settings_record.h"
#include "link/tone_tables.h"
#include "main/channel_grid.h"
#include "main/custom_ctcss_dialog.h"
#include "main/form1.h"
#include "main/option_dropdowns.h"
#include <iterator>

using namespace Module1;
using namespace Platform;

namespace ToneDrop {
namespace {

using Link::kChannels;
const QString kOff = QStringLiteral("OFF");

Form1 &F() { return *form1(); }

// The custom CTCSS entry is the last but one of the professional list; in
// normal mode that position is an ordinary DCS code.
bool isCustomChoice(const VbCombo *c)
{
    return normalmode == 1 && c->listIndex() >= 0 && c->listIndex() == c->count() - 2;
}

void openCustomDialog(int side, int row, const QString &value)
{
    CtcDlgSide = static_cast<int16_t>(side);
    CtcDlgCh = static_cast<int16_t>(row);
    Form8 *d = loadForm8();
    d->Text1->setText(value);
    d->show();
    d->raise();
    d->activateWindow();
}

} // namespace

void install()
{
    Form1 &f = F();
    for (int i = 0; i < Form1::kRows; ++i) {
        f.Combo2[i]->setText(kOff);
        f.Combo3[i]->setText(kOff);
        QObject::connect(f.Text2[i], &VbText::click, f.Text2[i], [i] { Text2_Click(i); });
        QObject::connect(f.Text5[i], &VbText::click, f.Text5[i], [i] { Text5_Click(i); });
        QObject::connect(f.Combo2[i], &VbCombo::click, f.Combo2[i], [i] { Combo2_Click(i); });
        QObject::connect(f.Combo3[i], &VbCombo::click, f.Combo3[i], [i] { Combo3_Click(i); });
    }
    QObject::connect(f.Combo4, &VbCombo::click, f.Combo4, [] { Combo4_Click(); });
}

void fillToneList(VbCombo *c)
{
    c->clearList();
    c->setItems(ToneTables::toneItems());
}

void setCombo3Text(int i, const QString &t)
{
    VbCombo *c = F().Combo3[i];
    if (c->text() == t)
        return;
    c->setText(t);
    Combo3_Change(i);
}

void Set_ToneList()
{
    Form1 &f = F();
    if (normalmode == 1) {
        ToneTables::init_tone_pro();
        ToneListLast = 267;
    } else {
        ToneTables::init_tone_normal();
        ToneListLast = 99;
    }
    // A receive drop-down whose text changes brings the table up to date; once
    // for all rows gives the same table as once per row.
    bool receiveChanged = false;
    for (int i = 0; i < kChannels; ++i) {
        f.Text2[i]->setText(kOff);
        f.Combo2[i]->setText(f.Text2[i]->text());
        f.Text2[i]->setAlignment(Qt::AlignCenter);
        f.Combo2[i]->setVisible(false);
        f.Text5[i]->setText(kOff);
        if (f.Combo3[i]->text() != f.Text5[i]->text()) {
            f.Combo3[i]->setText(f.Text5[i]->text());
            receiveChanged = true;
        }
        f.Text5[i]->setAlignment(Qt::AlignCenter);
        f.Combo3[i]->setVisible(false);
    }
    fillToneList(f.Combo2[0]);
    fillToneList(f.Combo3[0]);
    if (receiveChanged)
        Grid::RESET_Ch_Sel(); // RESET_TEXT below snaps and formats the frequencies
    Grid::RESET_TEXT();
}

void Text2_Click(int i)
{
    Form1 &f = F();
    Grid::formatFreqColumns(false);
    // At most one transmit drop-down is shown: the open one is committed.
    for (int j = 0; j < kChannels; ++j) {
        if (!f.Combo2[j]->isHidden())
            f.Text2[j]->setText(f.Combo2[j]->text());
        f.Combo2[j]->setVisible(false);
        f.Text2[j]->setVisible(true);
    }
    fillToneList(f.Combo2[i]);
    f.Combo2[i]->setVisible(true);
    f.Text2[i]->setVisible(false);
    f.Combo2[i]->setText(f.Text2[i]->text());
}

void Text5_Click(int i)
{
    Form1 &f = F();
    Grid::formatFreqColumns(true);
    for (int j = 0; j < kChannels; ++j) {
        if (!f.Combo3[j]->isHidden())
            f.Text5[j]->setText(f.Combo3[j]->text());
        f.Combo3[j]->setVisible(false);
        f.Text5[j]->setVisible(true);
    }
    fillToneList(f.Combo3[i]);
    f.Combo3[i]->setVisible(true);
    f.Text5[i]->setVisible(false);
    setCombo3Text(i, f.Text5[i]->text());
}

void Combo2_Click(int i)
{
    VbCombo *c = F().Combo2[i];
    if (!isCustomChoice(c))
        return; // the choice stays in the drop-down until the next commit
    openCustomDialog(1, i, txctcfreq[i]);
    Grid::RESET_TEXT();
}

void Combo3_Click(int i)
{
    Form1 &f = F();
    VbCombo *c = f.Combo3[i];
    if (isCustomChoice(c)) {
        openCustomDialog(0, i, rxctcfreq[i]);
        Grid::RESET_TEXT();
    }
    // The transmit tone follows the receive tone (not the other way round).
    f.Text2[i]->setText(c->text());
}

void Combo3_Change(int)
{
    Grid::RESET_Ch_Sel();
    Grid::RESET_FER();
}

void Combo4_Click()
{
    if (fixch == 1)
        return;
    Options::chk_Combo4();
    Set_ToneList();
}

} // namespace ToneDrop
