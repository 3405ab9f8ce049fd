// The custom CTCSS dialog: the frequency of the custom tone entry of one side
// of one channel (CtcDlgSide, CtcDlgCh). Modeless; its texts do not follow
// the language.
#pragma once
#include "platform/vb_widgets.h"
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <cstdint>

class Form8 : public QDialog
{
    Q_OBJECT
public:
    explicit Form8(QWidget *parent = nullptr);
    ~Form8() override;

    QGroupBox *Frame1;       // "CTCSS": frame around the controls
    QLabel *Label1;          // "67<= CTCSS FREQ< 255(HZ)": the allowed range
    Platform::VbText *Text1; // the frequency in Hz, "67.0" at first
    QPushButton *Command1;   // "YES": accept the frequency
    QPushButton *Command2;   // "NO": close without a change

    // 1 when Text1 holds an acceptable frequency (67.0 <= v < 255.0); else
    // shows the error message and returns 0.
    int16_t ChkCtcOk_Int();
    void Text1_KeyPress(int &key);
    void Text1_Click();
    void Command1_Click();
    void Command2_Click();
    // Closes the dialog and lets it go; the next opening starts fresh.
    void unload();

protected:
    // Esc and the close box: as "NO".
    void reject() override;
};

// The loaded dialog, or nullptr.
Form8 *form8();
// The loaded dialog, created (hidden) when there is none.
Form8 *loadForm8();

namespace CustomCtcss {
// "00.0": at least two integer digits and one decimal, rounded half away from
// zero on the number's decimal form; a text that is not a number comes back
// unchanged.
QString formatTenths(const QString &text);
} // namespace CustomCtcss
