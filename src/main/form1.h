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

    // --- menus
    QMenu *MenuFile, *chuankoushezhi, *com, *botelv, *jixinxinxi, *xie, *lang;
    QAction *MenuFileOpen, *MenuSave, *FormCancel;
    QAction *comItem[17] = {}; // com1..com16 at 1..16
    QAction *comx, *bt2, *qita, *ModelItem;
    QAction *WriteChn, *StartWrite, *EngMode, *AudioTest, *TestMode, *RFReg_Test, *yjx, *mp3,
        *crs, *WriteID, *prg;
    QAction *chn, *eng;

    // --- channel grid, rows 0..29 (25..29 always hidden)
    static const int kRows = 30;
    QGroupBox *Frame1, *Frame2;
    QLabel *Label1[kRows + 1];
    Platform::VbText *Text1[kRows], *Text2[kRows], *Text3[kRows], *Text4[kRows], *Text5[kRows],
        *Text6[kRows];
    Platform::VbCombo *Combo2[kRows], *Combo3[kRows];
    QLabel *Label16, *Label15, *Label17, *Label18;
    QLabel *Label3[2];
    QPushButton *Command9, *Command10;

    // --- option drop-downs and their labels
    Platform::VbCombo *Combo1, *Combo4, *Combo5, *Combo6, *Combo7, *Combo8, *Combo9, *Combo10,
        *Combo11, *Combo12, *Combo13, *Combo14, *Combo15, *Combo16, *Combo17;
    QLabel *Label2[4] = {};
    QLabel *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11, *Label12,
        *Label13, *Label14;

    // --- port
    Platform::VbCombo *Combo18;
    QPushButton *Command3;

    // --- buttons
    QPushButton *Command1, *Command2, *Command5, *Command6;

    // --- status bar panels
    QLabel *StatusPanel[3];

    // --- timers (Timer1 and Timer3 belong to the link)
    Platform::VbTimer Timer2;
    Platform::VbTimer &Timer1() { return Link::link().Timer1; }
    Platform::VbTimer &Timer3() { return Link::link().Timer3; }
    Platform::CommPort &MSComm1() { return Link::link().MSComm1; }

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
