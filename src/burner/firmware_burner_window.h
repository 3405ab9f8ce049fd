// The firmware burner window: burns a raw image ("*.bin", up to 32768 bytes)
// into the radio's program memory through its boot loader, reads a range back
// into a file, and erases a range of pages. Every step is a line in the log.
#pragma once
#include "burner/boot_loader.h"
#include "platform/tool_window.h"
#include "platform/vb_widgets.h"
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

class Form15 : public ToolWindow
{
    Q_OBJECT
public:
    explicit Form15(QWidget *parent = nullptr);
    ~Form15() override;

    QGroupBox *Frame1, *Frame2, *Frame3, *Frame4;
    QLabel *Label1, *Label2;
    Platform::VbCombo *Combo1; // image to burn
    Platform::VbCombo *Combo2; // read-back file
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5;
    Platform::VbText *Text3, *Text4; // captions of the address boxes
    Platform::VbText *Text1, *Text2; // start and end address, hexadecimal
    QPlainTextEdit *Text5;           // the log
    QProgressBar *ProgressBar1;

    Boot::BootLink boot;
    Platform::VbTimer &Timer1() { return boot.Timer1; }

    void Command1_Click(); // choose the image
    void Command2_Click(); // choose the read-back file
    void Command3_Click(); // burn
    void Command4_Click(); // read back
    void Command5_Click(); // erase

    void add_msg(const QString &text);
    // The log, one entry per line (the first is the empty line before the first message).
    QStringList logLines() const;

    // The burner's own progress count; the main window's watchdog never resets it.
    int ProgVal = 0;

    // Address box text as the operations read it: the leading hexadecimal
    // digits, unsigned; more than eight digits lie above every limit.
    static quint64 hexAddress(const QString &text);

protected:
    void Form_Unload() override;

private:
    void Text5_Change();
    void progressStep(int &k);
    // The burn and erase range from the address boxes; false (logged) when refused.
    bool burnRange(quint64 &s, quint64 &e);
    // Links up with the boot loader; false (logged) without its answer.
    bool bootLinkUp();
    bool readBackDialog(QString &path);
    bool writeReadBack(const QString &path, const QByteArray &img);

    QString m_dialogFileName; // the file dialog's name, kept from one dialog to the next
};

namespace Burner {
// Shows the burner window, creating it on first use.
void showForm15();
// The loaded burner window, or nullptr.
Form15 *loadedForm15();
} // namespace Burner
