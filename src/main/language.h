// The language switch and the main window's captions.
#pragma once

namespace Language {
void install();
void Set_Language();
void Show_UiText();
} // namespace Language
