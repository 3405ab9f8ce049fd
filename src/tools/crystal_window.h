// The crystal correction window: reads and writes the radio's crystal
// frequency correction, a signed value from -127 to 127.
#pragma once
#include "platform/tool_window.h"
#include <QPointer>

class QLabel;
class QPushButton;
class QScrollBar;
namespace Platform {
class VbText;
} // namespace Platform

namespace Crystal {

class Form14 : public ToolWindow
{
    Q_OBJECT
public:
    explicit Form14(QWidget *parent = nullptr);

    // --- the correction, on one line
    QLabel *Label1;          // "晶体修正值"
    QScrollBar *HScroll1;    // the correction, -127..127
    Platform::VbText *Text1; // the slider's value, read-only; the write sends it

    // --- buttons
    QPushButton *Command1; // "读": read the correction
    QPushButton *Command2; // "写": write it

    void Command1_Click(); // read
    void Command2_Click(); // write

    // The correction of a read reply (RxData(4), two's complement) into the slider.
    void show_crs_val();
    // The write frame: 6Eh, 04h, CmdPar1, CmdPar2, 00h, correction byte, checksum.
    bool pack_crs_cmd();

private:
    void HScroll1_Change();
};

// Shows the window, creating it on first use.
void showForm14();

} // namespace Crystal
