// Reading the radio's options and 25 channels into the main window: 'S' for
// the settings record, then one 'R' per channel, each reply shown at once.
#pragma once

namespace RadioRead {

// Connects Command2 and the menu item WriteChn.
void install();

// The read. Does nothing while another exchange with the radio runs.
void Command2_Click();
void WriteChn_Click();

// The settings reply in RxData applied to the option indexes and shown in
// the option drop-downs, the channel count and the rows in use.
void unpack_set();
// The channel reply in RxData written into row ChIdx; an empty or too long
// reply leaves the row as it is.
void unpack_ch();

} // namespace RadioRead
