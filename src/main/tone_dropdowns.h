// The tone drop-downs over the tone cells and the code list in force.
#pragma once
#include <QString>

namespace Platform {
class VbCombo;
}

namespace ToneDrop {
void install();
// Rebuilds the code list for normalmode and resets every tone cell of rows
// 0..24 to "OFF"; the lookup lists Combo2(0)/Combo3(0) take the new list.
void Set_ToneList();
// Replaces a drop-down's list with ToneList(0..ToneListLast); its text is
// cleared with the old list.
void fillToneList(Platform::VbCombo *c);
// Combo3(i) takes the text t; when the text really changes, the receive
// drop-down's change handling runs (the table's rows and frequencies are
// brought up to date). Code that sets a receive drop-down's text uses this.
void setCombo3Text(int i, const QString &t);

// Events (row i).
void Text2_Click(int i);
void Text5_Click(int i);
void Combo2_Click(int i);
void Combo3_Click(int i);
void Combo3_Change(int i);
void Combo4_Click();
} // namespace ToneDrop
