// The read and write buttons of the windows whose every exchange is one
// request through Pc_Send_dt with a box of its own (MP3 levels, crystal
// correction, hardware select): the one-exchange guard, the request, and the
// report under the window's title, none once the window has closed.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>

class ToolWindow;

namespace SingleRequest {

struct Report {
    QString ok;
    QString failed;
    QString title;
};

// Asks with `cmd` (CmdPar1 = CmdPar2 = 0). A reply with fewer than `minLen`
// data bytes is a failure: the bytes `show` would use would be an earlier
// reply's. On a reply `show` puts it into the window; false counts as a failure.
void read(ToolWindow &w, uint8_t cmd, int minLen, const std::function<bool()> &show, const Report &r);

// Sends what `build` makes in SendBuf (false: nothing sent, a failure).
void write(ToolWindow &w, const std::function<bool()> &build, const Report &r);

} // namespace SingleRequest
