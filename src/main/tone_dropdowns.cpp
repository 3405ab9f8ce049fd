#include "main/tone_dropdowns.h"

namespace ToneDrop {
void install() {}
void Set_ToneList() {}
} // namespace ToneDrop
