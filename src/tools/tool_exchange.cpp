#include "tools/tool_exchange.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "platform/msgbox.h"
#include "platform/pump.h"

using namespace Module1;

namespace ToolExchange {

namespace {

// The steps both kinds share up to the tries; true when a reply came.
bool runTries(const Steps &s, bool isRead)
{
    auto &L = Link::link();
    OpDone = 0;
    MonitOn = 0;
    if (isRead) {
        for (int i = 0; i <= 17; ++i)
            RxData[i] = 0;
    }
    L.Timer1.setEnabled(false);
    if (!isRead) {
        if (Link::LinkUi *ui = L.ui())
            ui->setTimer2(false);
    }
    if (s.clearCmdPar) {
        CmdPar1 = 0;
        CmdPar2 = 0;
    }
    RetryCnt = static_cast<int16_t>(s.retryPreset);
    if (s.beforeTries)
        s.beforeTries();
    return L.toolSendAndWait(s.build, s.retryPreset, s.intervalMs);
}

// After a reply: the status bar refreshes one second later.
void statusRefresh(bool stopTimer3)
{
    OpDone = 1;
    if (stopTimer3)
        Link::link().Timer3.setEnabled(false);
    Link::link().Timer1.setEnabled(true);
    Link::link().Timer1.setInterval(1000);
}

// The window was closed during the exchange, or the program exits: nothing
// more is shown for it.
bool gone() { return Platform::exiting() || Link::link().abandoned(); }

// The window's own failure steps, then the report; neither for a window gone.
Outcome failure(const Steps &s, void (*report)())
{
    if (!gone()) {
        if (s.failed)
            s.failed();
        report();
    }
    return Outcome::Failed;
}

} // namespace

Outcome read(const Steps &s)
{
    Link::OperationScope op;
    if (!op.ok())
        return Outcome::Refused; // another exchange is waiting on the shared flags
    auto &L = Link::link();
    if (!L.MSComm1.portOpen()) {
        Platform::msgBox(MsgText[17]);
        return Outcome::Stopped;
    }
    if (s.prepare && !s.prepare())
        return Outcome::Stopped;
    if (!runTries(s, true))
        return failure(s, [] { Platform::msgBox(MsgText[23]); });
    if (gone())
        return Outcome::Failed;
    RetryCnt = 2;
    L.Timer3.setEnabled(false);
    L.Timer3.setInterval(5000);
    TimeOut = 0;
    if (s.answered)
        s.answered();
    Platform::msgBox(MsgText[22]);
    if (s.afterReadOk)
        s.afterReadOk();
    statusRefresh(s.stopTimer3Again);
    return Outcome::Answered;
}

Outcome write(const Steps &s)
{
    Link::OperationScope op;
    if (!op.ok())
        return Outcome::Refused;
    // No port test here: with the port closed each try's send shows its warning.
    if (s.prepare && !s.prepare())
        return Outcome::Stopped;
    if (!runTries(s, false))
        return failure(s, reportCommFailure);
    if (gone())
        return Outcome::Failed;
    if (s.answered)
        s.answered();
    statusRefresh(false);
    return Outcome::Answered;
}

void reportCommFailure()
{
    if (Link::LinkUi *ui = Link::link().ui()) {
        ui->setStatusText(QString());
        ui->setStatusText(MsgText[7]);
    }
    Platform::msgBox(MsgText[7]);
}

void adjustedOk() { Platform::msgBox(QStringLiteral("OK"), Platform::vbOKOnly, MsgText[24]); }

} // namespace ToolExchange
