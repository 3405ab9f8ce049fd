// The read and write buttons of the service windows (engineering, ID, audio
// levels) run one exchange around the link's send-and-wait: the one-exchange
// guard, the flags and timers set up, the tries, then on a reply the data or
// the window's success feedback and the status refresh, or the failure
// report. A window gives its request builder and whatever steps are its own;
// it still marks its handler Busy itself.
#pragma once
#include <functional>

namespace ToolExchange {

enum class Outcome {
    Refused,  // another exchange runs: nothing done at all
    Stopped,  // port closed (read) or the window's own check said no: nothing sent
    Failed,   // no reply after the tries, or no request could be built
    Answered, // the reply came
};

struct Steps {
    // Builds the request in SendBuf, anew for every try; false ends the
    // exchange before anything more is sent, reported as a failure.
    std::function<bool()> build;
    // Read: shows the reply's data, before the "read OK" box.
    // Write: the window's success feedback.
    std::function<void()> answered;
    // Read only: after the "read OK" box.
    std::function<void()> afterReadOk;
    // The window's own first steps once the exchange may start (after the
    // read's port test); false stops it with nothing sent.
    std::function<bool()> prepare;
    // Right before the first try, with every flag set.
    std::function<void()> beforeTries;
    // Before the failure report (not while the program exits).
    std::function<void()> failed;
    // CmdPar1 and CmdPar2 cleared before the tries.
    bool clearCmdPar = true;
    // Read: the watchdog is switched off once more at the very end.
    bool stopTimer3Again = false;
    int retryPreset = 0;
    int intervalMs = 1000;
};

// Read: tests the port (MsgText(17) when closed), clears RxData(0..17), and
// on a reply parks the watchdog at 5000 ms and shows MsgText(22); a give-up
// shows MsgText(23).
Outcome read(const Steps &steps);
// Write: switches Timer2 off too; a give-up or a request that cannot be
// built gets reportCommFailure. The watchdog is left running after a reply.
Outcome write(const Steps &steps);

// Panel 1 of the main window's status bar emptied, then MsgText(7) in it and
// in a plain box.
void reportCommFailure();
// The adjust writes' success box: "OK" titled MsgText(24).
void adjustedOk();

} // namespace ToolExchange
