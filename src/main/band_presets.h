// Band base and limits, and the frequency-standard presets.
#pragma once

namespace BandPresets {
void install();
void Set_BandBase();
void Init_ChFreq();
} // namespace BandPresets
