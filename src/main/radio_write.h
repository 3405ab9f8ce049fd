// Writing the main window's table and options into the radio: the rows are
// checked and every frame is built before the first byte goes out, then 'X',
// the 25 'W' frames and 'E', each 'X' and 'W' acknowledged by the radio.
// Also the common end of a write or read (end_comm) and the wait both use.
#pragma once
#include "link/channel_record.h"
#include <QString>
#include <QStringList>
#include <cstdint>

namespace Platform {
class VbCombo;
}

namespace RadioWrite {

// Connects Command1 and the menu item StartWrite.
void install();

// The write. Does nothing while another exchange with the radio runs.
void Command1_Click();
void StartWrite_Click();

// 'E' (45h 00h 45h), sent only while TimeOut is 0 and without a wait, then end_comm.
void end_write();
// Buttons enabled, Timer1 and Timer2 on, progress count 0, progress window hidden.
void end_comm();
void pack_end_cmd();

// Row ChIdx of the window as the channel record sees it; the step flags are
// taken from the texts themselves (and stored in RxStepFlag/TxStepFlag).
Link::ChannelRowTexts rowTexts(int row);
// The 'W' frame of row ChIdx.
bool pack_ch_cmd(Link::ChannelFault *fault = nullptr);
// The items of a lookup drop-down (Combo3(0) receive, Combo2(0) transmit).
QStringList listItems(const Platform::VbCombo *c);

// The warning for a row that cannot be written (row index 0..24).
QString faultText(Link::ChannelFault fault, int row);

// How a wait for a reply ended.
enum class Wait { Reply, TimedOut, Aborted, Exiting };
// Pumps until RxReady, the abort flag, TimeOut or the program's exit; RxReady
// is tested before each pump, the abort flag and TimeOut after it.
Wait waitForReply(const int16_t &abortFlag);

} // namespace RadioWrite
