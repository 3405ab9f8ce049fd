// The MP3 level window: reads and writes the eight volume steps of the
// radio's MP3 playback, one slider per step.
#pragma once
#include "platform/tool_window.h"
#include <QPointer>

class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
namespace Platform {
class VbText;
} // namespace Platform

namespace Mp3Level {

class Form11 : public ToolWindow
{
    Q_OBJECT
public:
    explicit Form11(QWidget *parent = nullptr);

    static const int kSteps = 8;
    // --- the eight steps, each a label, a slider and a box beside it
    QGroupBox *Frame1; // "Mp3 VOL"
    // Index 0 is Vol1 (HScroll1, Text1, Label1) ... index 7 is Vol8.
    QLabel *Label[kSteps];          // "Vol1".."Vol8"
    QScrollBar *HScroll[kSteps];    // the step's volume, 1..31
    Platform::VbText *Text[kSteps]; // the slider's value, read-only; the write sends it

    // --- buttons
    QPushButton *Command1; // "读": read the steps
    QPushButton *Command2; // "写": write them

    void Command1_Click(); // read
    void Command2_Click(); // write

    // Sliders and boxes from a read reply; false (nothing changed) when a
    // step lies outside the sliders' range.
    bool show_mp3_vol();
    // The write frame: 6Ah, 0Bh, CmdPar1, CmdPar2, 00h, Vol1..Vol8, checksum.
    bool pack_mp3_cmd();

private:
    void Form_Load();
    void HScroll_Change(int i);
};

// Shows the window, creating it on first use.
void showForm11();

} // namespace Mp3Level
