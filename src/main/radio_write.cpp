#include "main/radio_write.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "link/settings_record.h"
#include "main/channel_grid.h"
#include "main/form1.h"
#include "main/option_dropdowns.h"
#include "main/radio_exchange.h"
#include "platform/convert.h"
#include "platform/msgbox.h"
#include "platform/pump.h"
#include <QList>
#include <algorithm>

using namespace Module1;
using namespace Platform;
using RadioExchange::Wait;
using RadioExchange::end_comm;
using RadioExchange::listItems;
using RadioExchange::waitForReply;

namespace RadioWrite {

namespace {

using Link::kChannels;
constexpr int kCellMax = 9;
constexpr double kProgressPerFrame = 6;
constexpr int kWriteWaitMs = 5000;

Link::RadioLink &L() { return Link::link(); }

bool english()
{
    Form1 *f = form1();
    return f && f->eng->isChecked();
}

void showProgress(Form1 &f)
{
    if (f.progressLoaded())
        f.progress()->ProgressBar1->setValue(std::clamp(static_cast<int>(ProgVal), 0, 250));
}

void hideProgressBar(Form1 &f)
{
    if (f.progressLoaded())
        f.progress()->ProgressBar1->setVisible(false);
}

// The band comes from a drop-down that only the program sets, always to one
// of its four items: of the record's faults only the count has its own text.
QString settingsFaultText(Link::SettingsFault fault)
{
    return fault == Link::SettingsFault::ChannelCount ? MsgText[16] : MsgText[14];
}

void warn(const QString &text) { msgBox(text, vbOKOnly + vbExclamation, MsgText[1]); }

// Every frame of the write, built from the table as it stands after the
// checks, before anything is sent: a row that cannot be encoded must not leave
// the radio half written. Empty on a fault (already reported).
QList<QByteArray> buildFrames(Form1 &f, unsigned warnedAfter)
{
    QList<QByteArray> frames;
    CmdPar1 = 0;
    CmdPar2 = 0;
    Link::SettingsFault sf = Link::SettingsFault::None;
    if (!Link::pack_set_cmd(f.Combo12->text(), &sf)) {
        warn(settingsFaultText(sf));
        return {};
    }
    frames << Link::builtFrame();
    for (ChIdx = 0; ChIdx < kChannels; ++ChIdx) {
        CmdPar1 = ChIdx;
        CmdPar2 = 0;
        Link::ChannelFault cf = Link::ChannelFault::None;
        if (!pack_ch_cmd(&cf)) {
            // A transmit frequency that formatting has just brought out of the
            // band was reported by the cell itself: one box is enough.
            const bool told = cf == Link::ChannelFault::TxFrequency
                              && Grid::lastRangeMessage(ChIdx) > warnedAfter;
            if (!told)
                warn(faultText(cf, ChIdx));
            return {};
        }
        frames << Link::builtFrame();
    }
    return frames;
}

// The progress window was closed while the write waited: its close handler
// has already enabled the buttons and stopped the watchdog.
void abortPath(Form1 &f)
{
    msgBox(MsgText[14], vbOKOnly + vbExclamation, MsgText[1]);
    f.Set_StBar(6);
    hideProgressBar(f);
    f.Command1->setEnabled(true);
}

void runWrite(Form1 &f)
{
    WriteAbort = 0;
    L().MSComm1.clearInBuffer();
    L().MSComm1.setRThreshold(1);
    RxState = 0;

    // A frequency that is no number stays in its cell; the frame check below names it.
    const unsigned warnedAfter = Grid::rangeMessageCount();
    Grid::RESET_TEXT();
    Options::chk_Combo4();
    Options::chk_Combo5();
    Options::chk_Combo6();
    Options::chk_Combo7();
    Options::chk_Combo8();
    Options::chk_Combo9();
    Options::chk_Combo10();
    Options::chk_Combo11();
    Options::chk_Combo14();
    Options::chk_Combo15();
    Options::chk_Combo16();
    Options::chk_Combo17();

    MonitOn = 0;
    OpDone = 0;
    L().Timer1.setEnabled(false);
    f.Timer2.setEnabled(false);
    L().Timer3.setEnabled(false);

    for (int i = 0; i < kChannels; ++i) {
        if (f.Text3[i]->text().size() > kCellMax || f.Text1[i]->text().size() > kCellMax) {
            warn(MsgText[13]);
            return;
        }
    }
    for (int i = 0; i < kChannels; ++i) {
        const double rx = leadingNumber(f.Text1[i]->text());
        if (rx < BandLower || rx > BandUpper) {
            warn(MsgText[12] + QString::number(i + 1) + MsgText[13]);
            return;
        }
    }

    const QList<QByteArray> frames = buildFrames(f, warnedAfter);
    if (frames.isEmpty())
        return;

    f.Command1->setEnabled(false);
    f.Command2->setEnabled(false);
    Form5 *p = f.progress();
    p->ProgressBar1->setVisible(true);
    CmdPar1 = 0;
    CmdPar2 = 0;
    p->setWindowTitle(EngText[6]);
    p->show();
    f.Set_StBar(4);

    // Settings: up to three tries, 5 s apart.
    RetryCnt = 0;
    for (;;) {
        Link::loadFrame(frames[0]);
        if (!L().sendTryIfBusy()) {
            L().giveUpNow(true); // the port is gone: its one report
            return;
        }
        L().clearReplyForTry();
        L().Timer3.setEnabled(true);
        L().Timer3.setInterval(kWriteWaitMs);
        TimeOut = 0;
        const Wait w = waitForReply(WriteAbort);
        if (w == Wait::Reply)
            break;
        if (w == Wait::Exiting)
            return;
        if (w == Wait::Aborted) {
            abortPath(f);
            return;
        }
        if (GiveUp == 1)
            return; // the watchdog has reported and restored the window
    }
    RetryCnt = 2; // one try for each channel: the watchdog's next expiry gives up
    L().Timer3.setInterval(kWriteWaitMs);
    L().Timer3.setEnabled(false);
    ProgVal += kProgressPerFrame;
    showProgress(f);

    // Channels: all 25 rows, whatever the channel count.
    for (ChIdx = 0; ChIdx < kChannels; ++ChIdx) {
        CmdPar1 = ChIdx;
        CmdPar2 = 0;
        Link::loadFrame(frames[1 + ChIdx]);
        if (!L().sendTryIfBusy()) {
            L().giveUpNow(true);
            return;
        }
        L().clearReplyForTry();
        L().Timer3.setInterval(kWriteWaitMs);
        L().Timer3.setEnabled(true);
        TimeOut = 0;
        const Wait w = waitForReply(WriteAbort);
        if (w == Wait::Exiting)
            return;
        if (w == Wait::Aborted) {
            abortPath(f);
            return;
        }
        if (w == Wait::TimedOut)
            return; // reported by the watchdog's give-up
        L().Timer3.setInterval(kWriteWaitMs);
        L().Timer3.setEnabled(false);
        ProgVal += kProgressPerFrame;
        showProgress(f);
    }

    end_write();
    OpDone = 1;
    L().Timer1.setEnabled(true);
    L().Timer1.setInterval(1000);
    f.Set_StBar(5);
    msgBox(MsgText[5], vbOKOnly, MsgText[5]);
}

} // namespace

void install()
{
    Form1 *f = form1();
    if (!f)
        return;
    QObject::connect(f->Command1, &QPushButton::clicked, f, [] { Command1_Click(); });
    QObject::connect(f->StartWrite, &QAction::triggered, f, [] { StartWrite_Click(); });
}

void Command1_Click() { RadioExchange::runAlone(runWrite); }

void StartWrite_Click() { Command1_Click(); }

void pack_end_cmd()
{
    SendBuf[0] = Link::Cmd::EndWrite;
    SendBuf[1] = 0;
    Link::finish_frame();
}

void end_write()
{
    if (TimeOut == 0) {
        pack_end_cmd();
        L().send_if_busy();
    }
    end_comm();
}

Link::ChannelRowTexts rowTexts(int row)
{
    Link::ChannelRowTexts r;
    Form1 *f = form1();
    if (!f || row < 0 || row >= kChannels)
        return r;
    r.rxFreq = f->Text1[row]->text();
    r.txFreq = f->Text3[row]->text();
    r.rxTone = f->Text5[row]->text();
    r.txTone = f->Text2[row]->text();
    r.band = f->Text4[row]->text();
    r.power = f->Text6[row]->text();
    r.rxCtcss = rxctcfreq[row];
    r.txCtcss = txctcfreq[row];
    r.rxDcs = rxcdc[row];
    r.txDcs = txcdc[row];
    r.rxStepFlag = RxStepFlag[row];
    r.txStepFlag = TxStepFlag[row];
    return r;
}

void setStepFlagsFromTexts(int row)
{
    Form1 *f = form1();
    if (!f || row < 0 || row >= kChannels)
        return;
    RxStepFlag[row] = static_cast<int16_t>(Link::stepFlagForText(f->Text1[row]->text(), BandBase));
    TxStepFlag[row] = static_cast<int16_t>(Link::stepFlagForText(f->Text3[row]->text(), BandLower));
}

bool pack_ch_cmd(Link::ChannelFault *fault)
{
    Form1 *f = form1();
    if (!f || ChIdx < 0 || ChIdx >= kChannels) {
        if (fault)
            *fault = Link::ChannelFault::Parameter;
        return false;
    }
    // A receive text copied into the transmit cell after the snap would carry
    // the old cell's flag: the flags must describe the texts that are counted.
    setStepFlagsFromTexts(ChIdx);
    return Link::pack_ch_cmd(rowTexts(ChIdx), listItems(f->Combo3[0]), listItems(f->Combo2[0]), fault);
}

QString faultText(Link::ChannelFault fault, int row)
{
    const QString n = QString::number(row + 1);
    const bool en = english();
    using F = Link::ChannelFault;
    const bool rxSide = fault == F::RxTone || fault == F::RxCtcss || fault == F::RxDcs;
    // The side is named by its column heading.
    const QString side = rxSide ? UiText[42] : UiText[44];
    switch (fault) {
    case F::RxFrequency:
    case F::TxFrequency:
        return MsgText[12] + n + MsgText[13];
    case F::RxTone:
    case F::TxTone:
        return en ? QStringLiteral("Num%1 %2: not in the code list").arg(n, side)
                  : QStringLiteral("第%1信道%2不在亚音列表中").arg(n, side);
    case F::RxCtcss:
    case F::TxCtcss:
        return (en ? QStringLiteral("Num%1 %2: ").arg(n, side) : QStringLiteral("第%1信道%2：").arg(n, side))
            + MsgText[29];
    case F::RxDcs:
    case F::TxDcs:
        return en ? QStringLiteral("Num%1 %2: CDCSS value error").arg(n, side)
                  : QStringLiteral("第%1信道%2的CDCSS数值错误").arg(n, side);
    default:
        return MsgText[14];
    }
}

} // namespace RadioWrite
