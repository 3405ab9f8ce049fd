// The test mode window: live receiver and battery readings streamed by the
// radio while its monitor runs, and the DTMF transmit and receive tests.
#pragma once
#include "platform/tool_window.h"
#include <QPointer>
#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;
namespace Platform {
class VbText;
class VbCombo;
} // namespace Platform

namespace TestMode {

// A small filled circle whose fill colour can be set (a colour value in the
// program's BGR order: 0xFF red, 0xFF00 green).
class Shape : public QWidget
{
    Q_OBJECT
public:
    explicit Shape(QWidget *parent = nullptr);
    void setFillColor(unsigned bgr);
    unsigned fillColor() const { return m_bgr; }
    QSize sizeHint() const override { return QSize(20, 20); }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    unsigned m_bgr = 0;
};

constexpr unsigned kRed = 0xFF;
constexpr unsigned kGreen = 0xFF00;

class Form4 : public ToolWindow
{
    Q_OBJECT
public:
    explicit Form4(QWidget *parent = nullptr);
    ~Form4() override;

    QGroupBox *Frame1, *Frame2, *Frame3;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9;
    Platform::VbText *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7;
    Shape *Shape1;
    Platform::VbCombo *Combo1;
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command6;

    // Shows the monitor frame now in RxData.
    void display_Monit();

    void Command1_Click(); // receiver monitor start
    void Command2_Click(); // receiver monitor stop
    void Command3_Click(); // battery monitor start
    void Command4_Click(); // battery monitor stop
    void Command5_Click(); // DTMF test start
    void Command6_Click(); // DTMF test stop

    // The 'U' monitor request in SendBuf: 55h, 01h, mode, checksum.
    static bool pack_monit_cmd(int16_t mode);

private:
    void Form_Load();
    void monitor(int16_t mode, bool start, bool clearData);
    void dtmfTest(int16_t code);
};

// Shows the window, creating it on first use.
void showForm4();
// The loaded window, or nullptr.
Form4 *form4();
// The receiver's hand-off for each good frame while MonitOn is 1. Without a
// loaded window the frame is taken and nothing is shown.
void display_Monit();

} // namespace TestMode
