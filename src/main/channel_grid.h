// The channel grid: cell key filters, change rules, toggles, and the routines
// that bring the table into a consistent state.
#pragma once
#include <QString>

namespace Grid {
void install(); // connects the cells' handlers

// Snaps every frequency onto its raster, formats both frequency columns, then
// commits every shown tone drop-down into its cell and renews the custom-tone
// words and tooltips. False when a frequency cell does not read as a number:
// that cell is left as it stands (everything else is still done), so a caller
// about to use the table can refuse it.
bool RESET_TEXT();
// The frequency part of RESET_TEXT alone; false as there.
bool RESET_FER();
// Snaps the frequency cells of rows 0..24 onto the raster and sets
// RxStepFlag/TxStepFlag (an empty cell is set to "0" first). A cell that does
// not read as a number keeps its text and flag; the result is then false.
bool chk_freq_step();
// Enables the rows the channel count covers, disables the other channel rows,
// hides rows 25..29.
void RESET_Ch_Sel();
// The channel count of Combo12, by Link::channelCount.
int channelCount();
void Show_Band();
void Show_Power();
void Form_DblClick();

// Cell events (row i).
void Text1_KeyPress(int i, int &key);
void Text1_Change(int i);
void Text1_Click(int i);
void Text1_DblClick(int i);
void Text3_Change(int i);
void Text3_Click(int i);
void Text4_Click(int i);
void Text6_Click(int i);

// Tab stops of the frequency cells of rows 0..24 (channel files switch them off).
void setFreqTabStops(bool on);
// Receive column (and with `both` the transmit column) of rows 0..24 rewritten
// as "000.00000"; texts that are not numbers stay.
void formatFreqColumns(bool both);
// Range messages shown so far (a running count), and the count at the last
// message for row i (0: none yet): lets the write tell whether a row's
// frequency has just been reported.
unsigned rangeMessageCount();
unsigned lastRangeMessage(int i);
// The band base as a cell shows it ("400").
QString bandBaseText();
} // namespace Grid
