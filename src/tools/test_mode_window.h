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

    // --- receiver readings, streamed while the receiver monitor runs
    QGroupBox *Frame1;       // "RSSI"
    QLabel *Label1;          // "RSSI(Reg68)"
    Platform::VbText *Text1; // RSSI
    QLabel *Label2;          // "SNR(Reg102)"
    Platform::VbText *Text2; // SNR
    QLabel *Label3;          // "AFC(Reg70)"
    Platform::VbText *Text3; // AFC
    QLabel *Label4;          // "AudioLv(Reg74)"
    Platform::VbText *Text4; // audio level
    QPushButton *Command1;   // "start": receiver monitor on
    QPushButton *Command2;   // "stop": monitor off

    // --- battery readings, streamed while the battery monitor runs
    QGroupBox *Frame2;       // "Battery AD"
    QLabel *Label5;          // "charging"
    Shape *Shape1;           // red while charging, else green
    QLabel *Label6;          // "AD "
    Platform::VbText *Text5; // the battery's A/D value
    QPushButton *Command3;   // "start": battery monitor on
    QPushButton *Command4;   // "stop": monitor off

    // --- DTMF tests
    QGroupBox *Frame3;         // "测试模式"
    QLabel *Label7;            // "测试类型"
    Platform::VbCombo *Combo1; // test type: "DTMF 发射测试" or "DTMF 接收测试"
    QLabel *Label8;            // "参数1"
    Platform::VbText *Text6;   // parameter 1; nothing reads it
    QLabel *Label9;            // "参数2"
    Platform::VbText *Text7;   // parameter 2; nothing reads it
    QPushButton *Command5;     // "开始": start the chosen test
    QPushButton *Command6;     // "停止": stop it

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
