// The band calibration table window: twenty frequency points, each with a
// transmit voltage, a receive voltage and an RSSI threshold, kept in the radio
// as four pages of twenty bytes. Reads, edits in place, sets whole segments
// from sliders, writes back, restores the radio's defaults, saves and loads
// the table as a text file.
#pragma once
#include "platform/tool_window.h"
#include <QPointer>
#include <QString>
#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
namespace Platform {
class FlexGrid;
class VbText;
} // namespace Platform

namespace BandTable {

class Form12 : public ToolWindow
{
    Q_OBJECT
public:
    explicit Form12(QWidget *parent = nullptr);

    static const int kRows = 20;      // grid rows 1..20, one byte of each page
    static const int kLabelled = 15;  // rows 1..15 carry a frequency and are read

    Platform::FlexGrid *MSFlexGrid1;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
    QPushButton *Command1, *Command2, *Command4, *Command5, *Command6, *Command7;
    QGroupBox *Frame1, *Frame2, *Frame3;
    QScrollBar *HScroll1, *HScroll2, *HScroll3, *HScroll4;
    Platform::VbText *Text1, *Text2, *Text3, *Text4;
    // The in-place editor, hidden except while a cell is edited.
    Platform::VbText *CellEditor;

    // The cell the editor is bound to; 0 in either: none.
    int16_t EditRow = 0;
    int16_t EditCol = 0;

    // Commits the editor into its cell and hides it (nothing when unbound).
    void SetText();

    void Command1_Click(); // read the four pages
    void Command2_Click(); // write the four pages
    void Command4_Click(); // restore the radio's default table
    void Command5_Click(); // save to a text file
    void Command6_Click(); // load from a text file
    void Command7_Click(); // segment adjust, then write

    // The write frame of one page: 69h, 16h, page, CmdPar2, rows 1..20, checksum.
    // Page 1 keeps the data bytes of the frame before it (page 0's in a write).
    // False (nothing built) when a cell of the page cannot be sent as a byte.
    bool pack_band_cmd(int page);

    // Volt byte <-> cell text: b / 255 * 3.3 V to two decimals, and back.
    static QString voltText(int b);
    static bool voltByte(const QString &cell, int &b);
    static bool rssiByte(const QString &cell, int &b);

private:
    void Form_Load();
    void HScroll1_Change();
    void HScroll2_Change();
    void HScroll3_Change();
    void HScroll4_Change();
    void MSFlexGrid1_Click();
    bool CellEditor_KeyPress(int &key);
    void CellEditor_KeyDown(int key);

    // The first cell that a write cannot send (row, column); false when there is none.
    bool findUnsendable(int &row, int &col) const;
    void unsendableMessage(int row, int col);
    void writePages();
    // The editor bound to no cell and hidden: nothing typed before is committed.
    void unbindEditor();
    // The segment slider follows a value the read gave; its box shows it either way.
    void followRead(QScrollBar *slider, Platform::VbText *box, double value, const QString &shown);

    // An exchange of this window is under way: a file load would mix into it.
    bool m_exchanging = false;

    // The dialog control keeps its file name from one dialog to the next.
    QString m_dialogFile;
};

// Shows the window, creating it on first use.
void showForm12();
// Prepares the receiver for a text-line reply (the version query).
void init_send_str();

} // namespace BandTable
