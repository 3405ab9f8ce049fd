// Tone and DCS code vocabularies. A tone's position in ToneList is the code
// index the radio gets, so order and spelling here are part of the protocol.
#pragma once
#include <QString>
#include <QStringList>

namespace ToneTables {

// Normal mode: ToneList[0..99]. Leaves ToneListLast to the caller.
void init_tone_normal();

// Professional mode: ToneList[0..267]; entries 266 and 267 are copied from
// UiText rows 61 and 67 as they stand now. Leaves ToneListLast to the caller.
void init_tone_pro();

// ToneList[0..ToneListLast], never past the room of the list: the items of the
// tone drop-downs, whose positions the channel records carry.
QStringList toneItems();

// The word of the custom CTCSS entry, in either language ("Custom", "自定义").
bool isCustomWord(const QString& text);

} // namespace ToneTables
