// The audio level window: reads and writes the radio's ten audio levels (MIC,
// the speaker volumes Vol01..Vol08, PMIC). Each level is a bar with a box that
// shows the bar's value; the write sends what the boxes hold.
#pragma once
#include "platform/tool_window.h"
#include "platform/vb_widgets.h"
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

class Form7 : public ToolWindow
{
    Q_OBJECT
public:
    explicit Form7(QWidget *parent = nullptr);

    // --- the ten levels, each a label, a bar and a box beside it
    // Index = control number: 1..8 Vol01..Vol08, 9 MIC, 10 PMIC; Label[11] the note.
    QScrollBar *HScroll[11] = {};    // the levels, 1..63; each shows its value in its box
    Platform::VbText *Text[11] = {}; // the levels as text; the write sends what they hold
    QLabel *Label[12] = {};          // "Vol01".."Vol08", "MIC", "PMIC"; [11] the note
                                     // "注：RF4818 方案 MIC:1--31"

    // --- frames, top to bottom; below them the note, then the buttons
    QGroupBox *Frame2; // "MIC": level 9
    QGroupBox *Frame1; // "Spk": the speaker volumes, levels 1..8
    QGroupBox *Frame3; // "PMIC": level 10

    // --- buttons
    QPushButton *Command1; // "READ": read the levels
    QPushButton *Command2; // "WRITE": write them

    bool pack_rdvol_cmd();
    // False (nothing built) when a box is no byte.
    bool pack_wrvol_cmd();
    void Show_Vol();

    void Command1_Click(); // READ
    void Command2_Click(); // WRITE

private:
    void Form_Load();
};

// Shows the audio level window, loading it when it is not loaded.
void showForm7();
// The loaded audio level window, or nullptr.
Form7 *form7();
