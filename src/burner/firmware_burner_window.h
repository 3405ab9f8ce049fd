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

    // --- files, at the top
    QGroupBox *Frame3;         // frame around the two file choices
    QLabel *Label1;            // "选择烧写的目标文件(*.bin)"
    Platform::VbCombo *Combo1; // path of the image to burn, chosen or typed
    QPushButton *Command1;     // "open": choose the image to burn
    QLabel *Label2;            // "设置读取的目标文件的存储路径(*.bin)"
    Platform::VbCombo *Combo2; // path of the file a read-back writes, chosen or typed
    QPushButton *Command2;     // "open": choose the read-back file

    // --- operations, in the middle
    QGroupBox *Frame1;       // frame around Frame4
    QGroupBox *Frame4;       // "操作对象": the address range and the three operations
    Platform::VbText *Text3; // "起始地址：", caption of Text1
    Platform::VbText *Text1; // start address, hexadecimal, "1000" at first
    Platform::VbText *Text4; // "结束地址：", caption of Text2
    Platform::VbText *Text2; // end address, hexadecimal and inclusive, "7FFF" at first
    QPushButton *Command3;   // "烧录": burn the image
    QPushButton *Command4;   // "读取": read the range back into the file
    QPushButton *Command5;   // "程序区擦除": erase the range's pages

    // --- log, at the bottom
    QGroupBox *Frame2;          // frame around the log and the bar
    QPlainTextEdit *Text5;      // the log, one line per step; it follows its last line
    QProgressBar *ProgressBar1; // progress of a burn or read-back, 0..100

    Boot::BootLink boot;
    Platform::VbTimer &Timer1() { return boot.Timer1; } // the boot loader's time-out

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
