/*
 * Holds what the write and the read share around their own frame handling. runAlone admits one
 * operation at a time, and that operation sends a frame and then sits in waitForReply, which pumps
 * events until a shared flag or the program's exit ends the wait. end_comm gives the window back
 * afterwards.
 */
#include "main/radio_exchange.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "main/form1.h"
#include "platform/pump.h"
#include "platform/vb_widgets.h"

using namespace Module1;

namespace RadioExchange {

void runAlone(void (*run)(Form1 &))
{
    Form1 *f = form1();
    if (!f)
        return;
    // op lives until run returns, so a second click handled during run's own pumping stops at the
    // ok() test.
    Link::OperationScope op;
    if (!op.ok())
        return;
    run(*f);
}

void end_comm()
{
    ProgVal = 0;
    Form1 *f = form1();
    if (!f)
        return;
    f->Command1->setEnabled(true);
    f->Command2->setEnabled(true);
    Link::link().Timer1.setEnabled(true);
    f->Timer2.setEnabled(true);
    if (f->progressLoaded()) {
        Form5 *p = f->progress();
        p->ProgressBar1->setValue(0);
        p->ProgressBar1->setVisible(false);
        p->hide();
    }
}

QStringList listItems(const Platform::VbCombo *c)
{
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
        items << c->itemText(i);
    return items;
}

Wait waitForReply(const int16_t &abortFlag)
{
    Link::ReplyWaitScope rw;
    for (;;) {
        if (RxReady != 0)
            return Wait::Reply;
        if (Platform::exiting())
            return Wait::Exiting;
        Platform::pumpEvents();
        // At exit the progress window is unloaded too: no abort report then.
        if (Platform::exiting())
            return Wait::Exiting;
        // Abort outranks an answer that arrived in the same pump.
        if (abortFlag == 1)
            return Wait::Aborted;
        // An answer handled in this pump counts even if the timer ran out too.
        if (Link::RadioLink::answeredAfterPump())
            return Wait::Reply;
        if (TimeOut == 1)
            return Wait::TimedOut;
    }
}

} // namespace RadioExchange
