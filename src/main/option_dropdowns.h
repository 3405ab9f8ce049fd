// The option drop-downs and their indexes: capture (text -> index), show
// (index -> text), the channel-count and step lists, and the choice handlers.
#pragma once
#include <QString>

namespace Options {
extern QString ChCntList[26];
extern QString StepList[11];
void install();
void init_chcnt_list();
void init_step_list();

// Capture: the position of the drop-down's text in its list, or the item count.
void chk_range(); // Combo1 -> freqsel
void chk_band();  // Combo15 -> freqband
void chk_Combo4();
void chk_Combo5();
void chk_Combo6();
void chk_Combo7();
void chk_Combo8();
void chk_Combo9();
void chk_Combo10();
void chk_Combo11();
void chk_Combo14();
void chk_Combo15();
void chk_Combo16();
void chk_Combo17();

// Every option drop-down but Combo15 shows the item of its index (an index
// that names no item shows an empty text); no choice handler runs.
void Show_Combo();

// One option each: the "index 1" word when the index is 1, the other otherwise.
void show_Combo4();
void show_Combo5();
void show_Combo6();
void show_Combo7();
void show_Combo8();
void show_Combo9();
void show_Combo10();
void show_Combo11();
void show_Combo14();
void show_Combo16();
void show_Combo17();

// The mode choice: the tone drop-downs' handler (capture, then the code list).
void Combo4_Click();
// The channel-count choice (also run when code selects another entry by
// position): rows in use, then the frequencies; nothing under the lock.
void Combo12_Click();
} // namespace Options
