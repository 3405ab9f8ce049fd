/*
 * Reads the radio into the main window, one request and one reply at a time. A click enters
 * through RadioExchange::runAlone, and runRead then asks for the settings record, applies it with
 * unpack_set, and asks for the 25 channels in turn, handing each reply to unpack_ch. Progress and
 * results travel through Module1's shared variables: ChIdx selects both the channel requested and
 * the row filled, while TimeOut, GiveUp and ReadAbort steer the waits. The settings must come
 * first, because the channel records are decoded against the window's current tone lists.
 */
#include "main/radio_read.h"
#include "link/channel_record.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "link/settings_record.h"
#include "link/tone_tables.h"
#include "main/band_presets.h"
#include "main/channel_grid.h"
#include "main/form1.h"
#include "main/option_dropdowns.h"
#include "main/radio_exchange.h"
#include "main/tone_dropdowns.h"
#include "platform/msgbox.h"
#include <algorithm>

using namespace Module1;
using namespace Platform;
using RadioExchange::Wait;

namespace RadioRead {

namespace {

using Link::kChannels;
constexpr double kProgressPerChannel = 3;
constexpr int kSettingsWaitMs = 1000;
constexpr int kChannelWaitMs = 5000;
constexpr unsigned kRed = 0xFF;
constexpr unsigned kBlack = 0;

Link::RadioLink &L() { return Link::link(); }

// Ends a read that was aborted, or that failed on a channel. end_comm runs before the box opens,
// so the buttons are already enabled while the message is shown. Timer3 is stopped last, which
// also cancels the restart made on the channel timeout path.
void failurePath()
{
    RadioExchange::end_comm();
    if (Form1 *f = form1())
        f->Set_StBar(10);
    msgBox(MsgText[10], vbOKOnly, MsgText[10]);
    OpDone = 1;
    L().Timer3.setEnabled(false);
    L().Timer1.setEnabled(true);
    L().Timer1.setInterval(1000);
}

void runRead(Form1 &f)
{
    ReadAbort = 0;
    // Tested before any button or timer is touched, so this early return has nothing to restore.
    if (!L().MSComm1.portOpen()) {
        msgBox(MsgText[17]);
        return;
    }
    L().MSComm1.clearInBuffer();
    L().MSComm1.setRThreshold(1);
    RxState = 0;
    OpDone = 0;
    MonitOn = 0;

    f.Command1->setEnabled(false);
    f.Command2->setEnabled(false);
    Form5 *p = f.progress();
    p->setWindowTitle(MsgText[28]);
    p->show();
    p->ProgressBar1->setVisible(true);
    f.Set_StBar(8);

    std::fill(RxData, RxData + 18, int16_t(0));
    L().Timer1.setEnabled(false);
    CmdPar1 = 0;
    CmdPar2 = 0;
    RetryCnt = 0;

    // Settings: up to three tries, 1 s apart.
    for (;;) {
        // The loop comes round again only after a timeout that left GiveUp other than 1. A reply
        // breaks out, and the other outcomes return.
        Link::pack_rdset_cmd();
        if (!L().sendTryIfBusy()) {
            L().giveUpNow(true); // the port is gone: the watchdog's report is the one box
            L().Timer3.setEnabled(true);
            L().Timer3.setInterval(kChannelWaitMs);
            return;
        }
        L().clearReplyForTry();
        L().Timer3.setEnabled(true);
        L().Timer3.setInterval(kSettingsWaitMs);
        // waitForReply looks at TimeOut after its first pump, so a 1 left over from the previous
        // try would end this wait almost at once.
        TimeOut = 0;
        const Wait w = RadioExchange::waitForReply(ReadAbort);
        if (w == Wait::Reply)
            break;
        // At exit the windows are being unloaded, so no box is shown and no widget is restored.
        if (w == Wait::Exiting)
            return;
        if (w == Wait::Aborted) {
            failurePath();
            return;
        }
        if (GiveUp == 1) {
            // The watchdog has reported and restored the window.
            L().Timer3.setEnabled(true);
            L().Timer3.setInterval(kChannelWaitMs);
            return;
        }
    }
    RetryCnt = 2; // one try for each channel
    L().Timer3.setEnabled(false);
    L().Timer3.setInterval(kChannelWaitMs);
    TimeOut = 0;
    // unpack_set calls Set_ToneList after a mode change, so it has to finish before the loop below
    // takes the items of Combo3[0] and Combo2[0] for decoding.
    unpack_set();
    BandPresets::Set_BandBase();

    // Channels: all 25 rows, whatever the channel count.
    for (ChIdx = 0; ChIdx < kChannels; ++ChIdx) {
        // ChIdx is shared state, not a local counter: unpack_ch below writes to the row it names.
        // After a full read it stands at 25, which unpack_ch's range test rejects.
        CmdPar1 = ChIdx;
        CmdPar2 = 0;
        Link::pack_rdch_cmd();
        if (!L().sendTryIfBusy()) {
            // The port is gone: the read's own failure box is the one report.
            L().giveUpNow(false);
            failurePath();
            return;
        }
        L().clearReplyForTry();
        L().Timer3.setEnabled(true);
        L().Timer3.setInterval(kChannelWaitMs);
        TimeOut = 0;
        const Wait w = RadioExchange::waitForReply(ReadAbort);
        if (w == Wait::Exiting)
            return;
        if (w == Wait::Aborted) {
            failurePath();
            return;
        }
        // A channel is not asked for twice. Rows read before the timeout keep their new values,
        // and later rows keep what they showed before the read.
        if (w == Wait::TimedOut) {
            L().Timer3.setEnabled(true);
            L().Timer3.setInterval(kChannelWaitMs);
            failurePath();
            return;
        }
        L().Timer3.setEnabled(false);
        L().Timer3.setInterval(kChannelWaitMs);
        TimeOut = 0;
        unpack_ch();
        // Counting from 0, the fourth reply brings ProgVal to 12. It is a shared count that
        // end_comm sets back to 0, and the clamp keeps the bar within 0..250.
        ProgVal += kProgressPerChannel;
        if (f.progressLoaded())
            f.progress()->ProgressBar1->setValue(std::clamp(static_cast<int>(ProgVal), 0, 250));
    }

    Grid::RESET_TEXT();
    RadioExchange::end_comm();
    f.Set_StBar(9);
    msgBox(MsgText[9], vbOKOnly, MsgText[9]);
    OpDone = 1;
    L().Timer3.setEnabled(false);
    L().Timer1.setEnabled(true);
    L().Timer1.setInterval(1000);
}

} // namespace

void install()
{
    Form1 *f = form1();
    if (!f)
        return;
    QObject::connect(f->Command2, &QPushButton::clicked, f, [] { Command2_Click(); });
    QObject::connect(f->WriteChn, &QAction::triggered, f, [] { WriteChn_Click(); });
}

void Command2_Click() { RadioExchange::runAlone(runRead); }

void WriteChn_Click() { Command2_Click(); }

void unpack_set()
{
    Form1 *f = form1();
    if (!f)
        return;
    const Link::SettingsApplied r = Link::apply_set_reply();
    if (r.modeChanged) {
        Options::show_Combo4();
        ToneDrop::Set_ToneList();
    }
    Options::show_Combo5();
    Options::show_Combo6();
    Options::show_Combo7();
    Options::show_Combo10();
    Options::show_Combo8();
    Options::show_Combo9();
    Options::show_Combo11();
    Options::show_Combo14();
    Options::show_Combo16();
    Options::show_Combo17();
    // An index outside the list shows an empty text instead of reading a missing item: with four
    // items, 0..3 select one, while -1 or 4 give an empty text.
    f->Combo15->setText(freqband >= 0 && freqband < f->Combo15->count() ? f->Combo15->itemText(freqband)
                                                                       : QString());
    f->Combo12->setText(QString::number(r.channelCount));
    Grid::RESET_Ch_Sel();
}

void unpack_ch()
{
    Form1 *f = form1();
    if (!f || ChIdx < 0 || ChIdx >= kChannels)
        return;
    // The record is decoded completely into d before any cell is touched, so a failed decode
    // cannot leave a row half updated.
    Link::ChannelDecoded d;
    if (!Link::decode_ch(RadioExchange::listItems(f->Combo3[0]), RadioExchange::listItems(f->Combo2[0]), d))
        return;
    const int c = ChIdx;
    // A tone drop-down left open over this row would be committed over the
    // radio's value by the RESET_TEXT that ends the read.
    f->Combo3[c]->setVisible(false);
    f->Combo2[c]->setVisible(false);
    f->Text5[c]->setVisible(true);
    f->Text2[c]->setVisible(true);

    f->Text1[c]->setText(d.rxFreq);
    f->Text3[c]->setText(d.txFreq);
    f->Text5[c]->setText(d.rxTone);
    f->Text2[c]->setText(d.txTone);
    f->Text4[c]->setText(d.wide ? UiText[55] : UiText[54]);
    if (d.high) {
        f->Text6[c]->setText(UiText[56]);
        f->Text6[c]->setForeColor(kRed);
    } else {
        f->Text6[c]->setText(UiText[57]);
        f->Text6[c]->setForeColor(kBlack);
    }

    // Only the store matching the tone kind is written; the other keeps its earlier value. The
    // CTCSS branch reads the cell back to decide on the tooltip, so Text5 and Text2 must be set
    // first.
    if (d.rxCdcss) {
        rxcdc[c] = d.rxCustom;
        f->Text5[c]->setToolTip(rxcdc[c]);
    } else {
        rxctcfreq[c] = d.rxCustom;
        f->Text5[c]->setToolTip(ToneTables::isCustomWord(f->Text5[c]->text()) ? rxctcfreq[c] : QString());
    }
    if (d.txCdcss) {
        txcdc[c] = d.txCustom;
        f->Text2[c]->setToolTip(txcdc[c]);
    } else {
        txctcfreq[c] = d.txCustom;
        f->Text2[c]->setToolTip(ToneTables::isCustomWord(f->Text2[c]->text()) ? txctcfreq[c] : QString());
    }
}

} // namespace RadioRead
