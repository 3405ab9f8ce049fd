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

    QGroupBox *Frame1, *Frame2, *Frame3;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    QScrollBar *HScroll1, *HScroll2, *HScroll3, *HScroll4, *HScroll5, *HScroll6, *HScroll7;
    Platform::VbText *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7;
    QPushButton *Command1, *Command2, *Command3, *Command4;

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
