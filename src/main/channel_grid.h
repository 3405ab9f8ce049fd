// The channel grid: cell key filters, change rules, toggles, and the routines
// that bring the table into a consistent state.
#pragma once

namespace Grid {
void install();      // connects the cells' handlers
void RESET_TEXT();
void RESET_FER();
void RESET_Ch_Sel();
void Show_Band();
void Show_Power();
void Form_DblClick();
} // namespace Grid
