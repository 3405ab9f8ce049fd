// The engineering window: reads and adjusts the radio's calibration block
// (RSSI thresholds, transmit-power PWM, noise thresholds), opens the band table
// window and shows the radio's version text. Captions come from EngText as it
// reads when the window loads.
#pragma once
#include "platform/tool_window.h"
#include "platform/vb_widgets.h"
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

class Form3 : public ToolWindow
{
    Q_OBJECT
public:
    explicit Form3(QWidget *parent = nullptr);

    // Each slider has a box beside it that shows its value and can be typed
    // into; the write sends what the boxes hold.

    // --- RSSI thresholds
    QGroupBox *Frame1;       // "RSSI调整"
    QLabel *Label1;          // "RSSI窄带"
    QScrollBar *HScroll1;    // RSSI threshold, narrow band, 10..254
    Platform::VbText *Text1; // HScroll1's value
    QLabel *Label2;          // "RSSI宽带"
    QScrollBar *HScroll2;    // RSSI threshold, wide band, 10..254
    Platform::VbText *Text2; // HScroll2's value

    // --- transmit and receive PWM
    QGroupBox *Frame2;       // "Power DA"
    QLabel *Label3;          // "TX PWM(大功率)"
    QScrollBar *HScroll3;    // transmit PWM, high power, 0..128
    Platform::VbText *Text3; // HScroll3's value
    QLabel *Label4;          // "TX PWM(小功率)"
    QScrollBar *HScroll4;    // transmit PWM, low power, 0..128
    Platform::VbText *Text4; // HScroll4's value
    QLabel *Label5;          // "RX PWM"
    QScrollBar *HScroll5;    // receive PWM, 0..128: kept in the window, neither read nor written
    Platform::VbText *Text5; // HScroll5's value

    // --- noise thresholds
    QGroupBox *Frame3;       // "Noise调整"
    QLabel *Label6;          // "Noise窄带"
    QScrollBar *HScroll6;    // noise threshold, narrow band, 0..254
    Platform::VbText *Text6; // HScroll6's value
    QLabel *Label7;          // "Noise宽带"
    QScrollBar *HScroll7;    // noise threshold, wide band, 0..254
    Platform::VbText *Text7; // HScroll7's value

    // --- buttons
    QPushButton *Command1; // "数据读取": read the calibration block
    QPushButton *Command2; // "调整": write it
    QPushButton *Command3; // "频段信息": the band table window
    QPushButton *Command4; // "版本信息": the radio's version text

    // Slider n and its box (1..7).
    QScrollBar *hscroll(int n) const { return m_scroll[n]; }
    Platform::VbText *text(int n) const { return m_text[n]; }

    void set_eng_caption();
    // Read request 'T'.
    bool pack_rdcal_cmd();
    // Write request 'Y' from the boxes; false (nothing built) when a box is no byte.
    bool pack_wrcal_cmd();
    void show_cal_data();

    void Command1_Click(); // read the calibration block
    void Command2_Click(); // write it
    void Command3_Click(); // band table window
    void Command4_Click(); // version text

    // The version reply in RxLineBuf as the box shows it.
    static QString versionText();

private:
    void Form_Load();
    QScrollBar *m_scroll[8] = {};
    Platform::VbText *m_text[8] = {};
};

// Shows the engineering window, loading it when it is not loaded.
void showForm3();
// The loaded engineering window, or nullptr.
Form3 *form3();
