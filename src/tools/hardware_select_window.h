// The hardware select window: reads and writes which pin serves as the
// push-to-talk input and the A/D threshold of the P key.
#pragma once
#include "platform/tool_window.h"
#include <QPointer>
#include <QString>
#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;
namespace Platform {
class VbCombo;
} // namespace Platform

namespace HardwareSelect {

// Position of Combo1's text in its list (0 "P2.4", 1 "P2.1", 2 none).
extern int16_t PttPinIdx;
// Position of Combo2's text in its list (0..10, 11 none).
extern int16_t PkeyAdIdx;
// Threshold voltages as texts, positions 0..10; 11 stays empty.
extern QString VoltList[12];
// High and low byte of the A/D count.
extern int16_t AdHi, AdLo;

void init_volt_list();

class Form10 : public ToolWindow
{
    Q_OBJECT
public:
    explicit Form10(QWidget *parent = nullptr);

    // --- push-to-talk pin
    QGroupBox *Frame1;         // "Ptt pin select"
    QLabel *Label1;            // "PTT PIN"
    Platform::VbCombo *Combo1; // the pin: "P2.4" or "P2.1"

    // --- P key threshold
    QGroupBox *Frame2;         // "P键 AD 门槛"
    QLabel *Label2;            // "Pkey ad door"
    Platform::VbCombo *Combo2; // the threshold voltage, from VoltList

    // --- buttons
    QPushButton *Command1; // "读": read both options
    QPushButton *Command2; // "写": write them

    void FM10chk_Combo2();
    void Get_adVal(int16_t count);
    void FM10chk_Combo1();

    void Command1_Click(); // read
    void Command2_Click(); // write

private:
    void Form_Load();
    void FM10set_Combo1();
    void FM10set_Combo2();
    void FM10add_Combo2();
    bool FM10get_HwDat();
    void FM10put_HwDat();
};

// Shows the window, creating it on first use.
void showForm10();

} // namespace HardwareSelect
