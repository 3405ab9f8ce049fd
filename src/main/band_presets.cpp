#include "main/band_presets.h"

namespace BandPresets {
void install() {}
void Set_BandBase() {}
void Init_ChFreq() {}
} // namespace BandPresets
