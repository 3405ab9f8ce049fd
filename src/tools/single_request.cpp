/*
 * Runs one request for a window, from the guards through the send to the message box with the
 * outcome. A guard that is not ok ends the call without a box.
 */
#include "tools/single_request.h"
#include "link/frames.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "platform/msgbox.h"
#include "platform/tool_window.h"

using namespace Module1;

namespace SingleRequest {

namespace {

// The window's box, unless it has been closed (or the program exits) meanwhile.
void report(const ToolWindow &w, bool ok, const Report &r)
{
    if (w.closing())
        return;
    Platform::msgBox(ok ? r.ok : r.failed, Platform::vbOKOnly, r.title);
}

} // namespace

void read(ToolWindow &w, uint8_t cmd, int minLen, const std::function<bool()> &show, const Report &r)
{
    ToolWindow::Busy busy(&w);
    Link::OperationScope op;
    if (!op.ok())
        return;
    CmdPar1 = 0;
    CmdPar2 = 0;
    const bool answered = Link::pack_pc_cmd(cmd) && Link::link().Pc_Send_dt() == 1;
    // report tests for closing as well, but show must not run on a closed window either.
    if (w.closing())
        return;
    // The order matters: show runs only after an answer of at least minLen bytes, so it may use
    // RxData up to index minLen - 1.
    report(w, answered && RxLen >= minLen && show(), r);
}

void write(ToolWindow &w, const std::function<bool()> &build, const Report &r)
{
    ToolWindow::Busy busy(&w);
    Link::OperationScope op;
    if (!op.ok())
        return;
    const bool ok = build() && Link::link().Pc_Send_dt() == 1;
    report(w, ok, r);
}

} // namespace SingleRequest
