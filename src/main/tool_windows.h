// The openers of the tool windows and the never-shown channel-edit window.
#pragma once

namespace ToolWindows {
void install();
void loadForm2Hidden();
} // namespace ToolWindows
