/*
 * Puts the main window into Chinese or English. A menu click goes through switchTo, which ticks
 * the chosen item, saves the setting and calls Set_Language to load the text tables and rewrite
 * captions and option lists. The tick on eng is shared state: Set_Language reads the language from
 * it, so it must be set first. The option indexes live in Module1, so after the lists are refilled
 * Show_Combo can put the same choices back in the new words.
 */
#include "main/language.h"
#include "link/module1.h"
#include "link/tone_tables.h"
#include "main/channel_grid.h"
#include "main/config_file.h"
#include "main/form1.h"
#include "main/option_dropdowns.h"
#include "main/text_tables.h"
#include "main/tone_dropdowns.h"

using namespace Module1;
using Platform::VbCombo;

namespace Language {

namespace {

// The order of rows fixes each item's index: {30, 29} puts UiText[30] at 0 and UiText[29] at 1 of
// an empty list.
void addItems(VbCombo *c, std::initializer_list<int> rows)
{
    for (int r : rows)
        c->addItemQuiet(UiText[r]);
}

void switchTo(bool chinese)
{
    Form1 *f = form1();
    f->chn->setChecked(chinese);
    f->eng->setChecked(!chinese);
    ConfigFile::WriteConfigFile(QStringLiteral("Lang"));
    Set_Language();
    // Must follow Set_Language: it looks each item up in the refilled lists, so an index of 1 now
    // shows the second item in the new language.
    Options::Show_Combo();
    if (normalmode == 1)
        ToneTables::init_tone_pro();
    Grid::RESET_TEXT();
    if (normalmode == 1) {
        // The lookup lists of the channel record must hold the custom word of
        // the new language.
        ToneDrop::fillToneList(f->Combo2[0]);
        ToneDrop::fillToneList(f->Combo3[0]);
    }
}

} // namespace

void install()
{
    Form1 *f = form1();
    QObject::connect(f->chn, &QAction::triggered, f, [] { chn_Click(); });
    QObject::connect(f->eng, &QAction::triggered, f, [] { eng_Click(); });
}

void chn_Click() { switchTo(true); }
void eng_Click() { switchTo(false); }

// Chinese applies unless eng is ticked, so also when neither item is. The tables are loaded first
// because Show_UiText takes its captions from UiText.
void Set_Language()
{
    TextTables::load_lang(!form1()->eng->isChecked());
    Grid::Show_Band();
    Grid::Show_Power();
    Show_UiText();
}

void Show_UiText()
{
    Form1 *f = form1();
    // addItems only appends, so without this clearing a second call would leave Combo1 with eight
    // items instead of four.
    for (VbCombo *c : {f->Combo1, f->Combo4, f->Combo5, f->Combo6, f->Combo7, f->Combo8, f->Combo9,
                       f->Combo10, f->Combo11, f->Combo14, f->Combo16, f->Combo17})
        c->clearList();

    f->setTitle(UiText[0] + QStringLiteral("    ver:19.0.13"));

    f->MenuFile->setTitle(UiText[1]);
    f->MenuFileOpen->setText(UiText[2]);
    f->MenuSave->setText(UiText[3]);
    f->FormCancel->setText(UiText[4]);
    f->chuankoushezhi->setTitle(UiText[5]);
    f->com->setTitle(UiText[6]);
    f->botelv->setTitle(UiText[7]);
    f->qita->setText(UiText[8]);
    f->jixinxinxi->setTitle(UiText[9]);
    f->xie->setTitle(UiText[10]);
    f->WriteChn->setText(UiText[11]);
    f->StartWrite->setText(UiText[12]);
    f->EngMode->setText(UiText[13]);
    f->TestMode->setText(UiText[14]);
    f->AudioTest->setText(UiText[58]);
    f->WriteID->setText(UiText[15]);
    f->lang->setTitle(UiText[16]);

    f->Command5->setText(UiText[17]);
    f->Command6->setText(UiText[18]);

    addItems(f->Combo1, {20, 21, 22, 23});
    // The band list is rebuilt whole; the band it shows stays.
    f->Combo15->setItems({UiText[63], UiText[64], UiText[65], UiText[66]});
    addItems(f->Combo4, {25, 26});
    f->Label4->setText(UiText[27]);
    addItems(f->Combo5, {29, 30});
    f->Label7->setText(UiText[59]);
    f->Label9->setText(UiText[60]);
    f->Label11->setText(UiText[62]);
    f->Label5->setText(UiText[31]);
    addItems(f->Combo6, {33, 34});
    f->Label6->setText(UiText[35]);
    for (VbCombo *c : {f->Combo7, f->Combo8, f->Combo9, f->Combo10, f->Combo11, f->Combo14})
        addItems(c, {37, 38});
    addItems(f->Combo16, {29, 30});
    // Reversed against Combo16: row 30 is item 0 here, so agingtest 1 means row 29 while tot 1
    // means row 30.
    addItems(f->Combo17, {30, 29});

    f->Frame1->setTitle(UiText[39]);
    f->Label1[0]->setText(UiText[40]);
    f->Label16->setText(UiText[41]);
    f->Label15->setText(UiText[42]);
    f->Label17->setText(UiText[43]);
    f->Label18->setText(UiText[44]);
    f->Label3[0]->setText(UiText[45]);
    f->Label3[1]->setText(UiText[46]);
    f->Frame2->setTitle(UiText[47]);
    f->Label2[3]->setText(UiText[48]);
    f->Label2[2]->setText(UiText[49]);
    f->Command9->setText(UiText[50]);
    f->Command10->setText(UiText[51]);
    f->Command1->setText(UiText[52]);
    f->Command2->setText(UiText[53]);
}

} // namespace Language
