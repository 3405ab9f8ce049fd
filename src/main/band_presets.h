// Band base and limits, and the frequency-standard presets of Combo1.
#pragma once

namespace BandPresets {
void install();

// BandBase, BandLower and BandUpper from freqband: 0 -> 400 MHz, 1 -> 300,
// 2 -> 200, anything else -> 100; the upper limit is always base + 100.
void Set_BandBase();

// Receive and transmit cells of rows 0..24 from FreqPreset (start-up).
void Init_ChFreq();

// The frequency lists of the standards, into FreqPreset.
void init_freq_usa();
void init_freq_china();
void init_freq_taiwan();

// Applies the standard that Combo1 shows: title, channel count, rows.
void RESET_Std_Ch();

// A choice in Combo1: commits the table, then applies the standard (not while
// the fixed-channel lock is on).
void Combo1_Click();
} // namespace BandPresets
