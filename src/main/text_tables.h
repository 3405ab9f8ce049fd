// The four language tables (UiText, EngText, IdText, MsgText) in Simplified
// Chinese and English. Both fillers of a table write the same rows, so a row
// number means the same thing in either language.
#pragma once

namespace TextTables {

// Each filler writes every row its table has a text for, in ascending order,
// and touches nothing else.
void load_ui_text_cn();
void load_ui_text_en();
void load_eng_text_cn();
void load_eng_text_en();
void load_id_text_cn();
void load_id_text_en();
void load_msg_text_cn();
void load_msg_text_en();

// Fills all four tables in one language (UiText, EngText, IdText, MsgText,
// in that order). Rows without a text are left empty.
void load_lang(bool chinese);

} // namespace TextTables
