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

    // Index = control number: 1..8 Vol01..Vol08, 9 MIC, 10 PMIC; Label[11] the note.
    QScrollBar *HScroll[11] = {};
    Platform::VbText *Text[11] = {};
    QLabel *Label[12] = {};
    QGroupBox *Frame1, *Frame2, *Frame3;
    QPushButton *Command1, *Command2;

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
