// The language switch and the main window's captions.
#pragma once

namespace Language {
void install();
// Text tables, bandwidth and power columns, captions, in the checked language.
void Set_Language();
// Title, menu and button captions, labels and the option lists from UiText.
void Show_UiText();
// The menu items "中文" and "English".
void chn_Click();
void eng_Click();
} // namespace Language
