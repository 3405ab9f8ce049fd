// The tone drop-downs over the tone cells and the code list in force.
#pragma once

namespace ToneDrop {
void install();
void Set_ToneList();
} // namespace ToneDrop
