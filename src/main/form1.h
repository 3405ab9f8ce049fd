// The main window: menus, channel grid, option drop-downs, port controls,
// buttons, status bar. Its behaviour lives in one file per concern
// (port_select, channel_grid, tone_dropdowns, option_dropdowns, band_presets,
// config_file, language, channel_files, radio_write, radio_read); this class
// holds the controls under the names the program uses for them.
#pragma once
#include "link/radio_link.h"
#include "main/progress_window.h"
#include "platform/vb_widgets.h"
#include "platform/vbtimer.h"
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

class Form1 : public QMainWindow, public Link::LinkUi
{
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // Runs the start-up sequence (the window's load handler).
    void Form_Load();

    // --- menu bar, in the order it shows
    QMenu *MenuFile;           // "文件(&F)"
    QAction *MenuFileOpen;     // "打开文件(&O)": load a channel file
    QAction *MenuSave;         // "保存文件(&s)": save a channel file
    QAction *FormCancel;       // "退出(&E)": exit, after the question
    QMenu *chuankoushezhi;     // "设置(&I)"
    QMenu *com;                // "端口(&C)": the port submenu
    QAction *comItem[17] = {}; // com1..com16 at 1..16: open that port; ticked when open
    QAction *comx;             // "comx": always disabled
    QMenu *botelv;             // "波特率(&P)": the baud rate submenu
    QAction *bt2;              // "9600": the one rate, always ticked
    QAction *qita;             // "其他(&O)": does nothing
    QMenu *jixinxinxi;         // "机型选择(&J)": the model menu
    QAction *ModelItem;        // "------": the one model, always ticked
    QMenu *xie;                // "编程操作(&X)": radio operations and service windows
    QAction *WriteChn;         // "读取频率(&R)": read the radio (as Command2)
    QAction *StartWrite;       // "开始写频(&W)": write the radio (as Command1)
    QAction *EngMode;          // "工程模式": engineering window
    QAction *AudioTest;        // "音频测试": audio level window
    QAction *TestMode;         // "测试模式": test mode window
    QAction *RFReg_Test;       // "RFReg_Test": RF register window
    QAction *yjx;              // "硬件选择": hardware select window
    QAction *mp3;              // "Mp3": MP3 level window
    QAction *crs;              // "RF 晶体修正": crystal correction window
    QAction *WriteID;          // "写ID": ID window
    QAction *prg;              // "在线编程": firmware burner
    QMenu *lang;               // "语言/language"
    QAction *chn;              // "中文": Chinese; its check mark is the language in force
    QAction *eng;              // "English"

    // --- channel grid ("信道设置"), rows 0..29: channels 1..25, 25..29 always hidden
    static const int kRows = 30;
    QGroupBox *Frame1;                // "信道设置": frame around the grid
    QLabel *Label1[kRows + 1];        // [0] heading "信道"; [i + 1] row i's number
    QLabel *Label16;                  // heading "接收频率"
    Platform::VbText *Text1[kRows];   // receive frequency, MHz "000.00000"
    QLabel *Label15;                  // heading "接收亚音"
    Platform::VbText *Text5[kRows];   // receive tone or DCS code
    Platform::VbCombo *Combo3[kRows]; // receive tone list, over Text5 while choosing
    QLabel *Label17;                  // heading "发射频率"
    Platform::VbText *Text3[kRows];   // transmit frequency, MHz "000.00000"
    QLabel *Label18;                  // heading "发射亚音"
    Platform::VbText *Text2[kRows];   // transmit tone or DCS code
    Platform::VbCombo *Combo2[kRows]; // transmit tone list, over Text2 while choosing
    QLabel *Label3[2];                // headings: [0] "带宽", [1] "发射功率"
    Platform::VbText *Text4[kRows];   // bandwidth word, "窄带" or "宽带"; a click toggles it
    Platform::VbText *Text6[kRows];   // power word, "大" (red) or "小"; a click toggles it

    // --- radio options, top to bottom, each drop-down beside its label
    Platform::VbCombo *Combo1;  // frequency standard ("1:美国频率" .. "4:自定义频率"), no label
    Platform::VbCombo *Combo4;  // code list, "1:普通模式" or "2:专业模式", no label
    QLabel *Label2[4] = {};     // [3] "信道总数", [2] "频率步长(k)"; 0 and 1 unused
    Platform::VbCombo *Combo12; // channel count "1".."25": the grid rows in use
    QLabel *Label4;             // "发射"
    Platform::VbCombo *Combo5;  // transmit allowed: "允许" / "禁止"
    QLabel *Label5;             // "遇忙禁发"
    Platform::VbCombo *Combo6;  // busy-channel lockout: "关" / "开"
    QLabel *Label6;             // "FSK/DTMF"
    Platform::VbCombo *Combo7;  // FSK/DTMF: "关" / "开"
    QLabel *Label7;             // "语音报号"
    Platform::VbCombo *Combo8;  // voice announcement: "关" / "开"
    QLabel *Label8;             // "SOS"
    Platform::VbCombo *Combo9;  // SOS: "关" / "开"
    QLabel *Label9;             // "蓝牙"
    Platform::VbCombo *Combo10; // Bluetooth: "关" / "开"
    QLabel *Label10;            // "FM"
    Platform::VbCombo *Combo11; // FM radio: "关" / "开"
    QLabel *Label11;            // "自动锁键"
    Platform::VbCombo *Combo14; // automatic key lock: "关" / "开"
    QLabel *Label12;            // "频段"
    Platform::VbCombo *Combo15; // band "0:400--470M" .. "3:100--200M"; disabled, set by program
    QLabel *Label13;            // "TOT"
    Platform::VbCombo *Combo16; // time-out timer: "允许" / "禁止"
    QLabel *Label14;            // "老化"
    Platform::VbCombo *Combo17; // aging test: "禁止" / "允许" (disabling item first)

    // --- channel edit ("信道编辑"), below the options
    QGroupBox *Frame2;          // "信道编辑"
    Platform::VbCombo *Combo13; // frequency step, kHz "100".."900"; disabled, files set it
    QPushButton *Command9;      // "接收": always disabled
    QPushButton *Command10;     // "发射": always disabled

    // --- port
    Platform::VbCombo *Combo18; // the ports the scan found; a choice opens that port
    QPushButton *Command3;      // "扫描串口": scan COM1..COM16 again

    // --- buttons
    QPushButton *Command1; // "开始写频(&S)": write the grid and options to the radio
    QPushButton *Command2; // "读取频率(&E)": read them from the radio
    QPushButton *Command5; // "打开文件": load a channel file
    QPushButton *Command6; // "保存文件": save a channel file

    // --- status bar panels
    QLabel *StatusPanel[3]; // [0] status text, [1] date, [2] time

    // --- timers (Timer1 and Timer3 belong to the link)
    Platform::VbTimer Timer2; // 2000 ms: unloads the splash window
    Platform::VbTimer &Timer1() { return Link::link().Timer1; }     // status refresh
    Platform::VbTimer &Timer3() { return Link::link().Timer3; }     // reply watchdog
    Platform::CommPort &MSComm1() { return Link::link().MSComm1; } // the serial port

    // The progress window, loaded on first use.
    Form5 *progress();
    bool progressLoaded() const { return m_progress != nullptr; }

    void Set_StBar(int n);
    void setTitle(const QString &t) { setWindowTitle(t); }

    // Exit.
    void FormCancel_Click();
    void Timer2_Timer();

    // LinkUi
    void setStBar(int msgIdx) override { Set_StBar(msgIdx); }
    bool bothButtonsDisabled() const override;
    void enableButtons() override;
    void hideProgress() override;
    void progressBarZero() override;
    void setTimer2(bool on) override { Timer2.setEnabled(on); }
    void setStatusText(const QString &t) override { StatusPanel[0]->setText(t); }
    bool englishChosen() const override { return eng->isChecked(); }
    QWidget *toolParent() override { return this; }

    // The timers have been stopped for an exit whose question is not yet
    // answered No (a flag of the program's, never shown on the menu item).
    bool exitPending() const { return m_exitPending; }

    // Set when the window has really unloaded (the exit was confirmed).
    bool unloaded() const { return m_unloaded; }

protected:
    void closeEvent(QCloseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    void buildMenus();
    void buildGrid(QWidget *host);
    void buildOptions(QWidget *host);
    bool Form_QueryUnload();
    void Form_Unload();

    QPointer<Form5> m_progress;
    bool m_unloaded = false;
    bool m_exitPending = false;
    bool m_inExitQuestion = false;
};

// The one main window (nullptr before it exists and after it is gone).
Form1 *form1();
