// Writing the main window's table and options into the radio: the rows are
// checked and every frame is built before the first byte goes out, then 'X',
// the 25 'W' frames and 'E', each 'X' and 'W' acknowledged by the radio.
#pragma once
#include "link/channel_record.h"
#include <QString>
#include <cstdint>

namespace RadioWrite {

// Connects Command1 and the menu item StartWrite.
void install();

// The write. Does nothing while another exchange with the radio runs.
void Command1_Click();
void StartWrite_Click();

// 'E' (45h 00h 45h), sent only while TimeOut is 0 and without a wait, then RadioExchange::end_comm.
void end_write();
void pack_end_cmd();

// Stores in RxStepFlag/TxStepFlag the step flags of the row's frequency texts.
void setStepFlagsFromTexts(int row);
// The row of the window as the channel record sees it, with its stored step flags.
Link::ChannelRowTexts rowTexts(int row);
// The 'W' frame of row ChIdx, its step flags first taken from its texts.
bool pack_ch_cmd(Link::ChannelFault *fault = nullptr);

// The warning for a row that cannot be written (row index 0..24).
QString faultText(Link::ChannelFault fault, int row);

} // namespace RadioWrite
