#include "main/language.h"

namespace Language {
void install() {}
void Set_Language() {}
void Show_UiText() {}
} // namespace Language
