// What the write and the read of the main window's table share: the wait for
// each reply, the lookup lists the channel records are coded against, and the
// common end that gives the window back.
#pragma once
#include <QStringList>
#include <cstdint>

class Form1;
namespace Platform {
class VbCombo;
}

namespace RadioExchange {

// Runs `run` on the main window, or nothing when there is no window or another
// exchange with the radio runs (the menu items stay enabled while one does).
void runAlone(void (*run)(Form1 &));

// Buttons enabled, Timer1 and Timer2 on, progress count 0, progress window hidden.
void end_comm();

// The items of a lookup drop-down (Combo3(0) receive, Combo2(0) transmit).
QStringList listItems(const Platform::VbCombo *c);

// How a wait for a reply ended.
enum class Wait { Reply, TimedOut, Aborted, Exiting };
// Pumps until RxReady, the abort flag, TimeOut or the program's exit; RxReady
// is tested before each pump, the abort flag and TimeOut after it.
Wait waitForReply(const int16_t &abortFlag);

} // namespace RadioExchange
