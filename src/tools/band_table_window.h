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
#include "tools/grid_editing.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
namespace Platform {
class FlexGrid;
class VbText;
} // namespace Platform

namespace BandTable {

class Form12 : public ToolWindow, public GridEditing
{
    Q_OBJECT
public:
    explicit Form12(QWidget *parent = nullptr);

    static const int kRows = 20;      // grid rows 1..20, one byte of each page
    static const int kLabelled = 15;  // rows 1..15 carry a frequency and are read

    // --- the table and the buttons beside it
    Platform::FlexGrid *MSFlexGrid1; // the table: frequency, TX volts, RX volts, RSSI per point
    Platform::VbText *CellEditor;    // the in-place editor, hidden except while a cell is edited
    QLabel *Label1;                  // "VDD=3.3 V": the supply the volt figures are counted from
    QPushButton *Command1;           // "读": read the table from the radio
    QPushButton *Command2;           // "写": write the table into the radio
    QPushButton *Command4;           // "恢复默认值": restore the radio's default table
    QPushButton *Command5;           // "保存文件": save the table to a text file
    QPushButton *Command6;           // "调入文件": load the table from a text file

    // --- "分段调整": one value for each of the two segments, then a write
    QGroupBox *Frame1;     // "分段调整": the segment adjust
    QGroupBox *Frame2;     // "TX PWR": the TX volts of the two segments
    QLabel *Label2;        // "400-435M": rows 1..8
    QScrollBar *HScroll1;  // TX volts of rows 1..8, in hundredths of a volt
    Platform::VbText *Text1; // the value HScroll1 gives, which the adjust sends
    QLabel *Label3;        // "440-470M": rows 9..15
    QScrollBar *HScroll2;  // TX volts of rows 9..15, in hundredths of a volt
    Platform::VbText *Text2; // the value HScroll2 gives, which the adjust sends
    QGroupBox *Frame3;     // "RSSI": the RSSI thresholds of the two segments
    QLabel *Label4;        // "400-435M": rows 1..8
    QScrollBar *HScroll3;  // RSSI threshold of rows 1..8
    Platform::VbText *Text3; // the value HScroll3 gives, which the adjust sends
    QLabel *Label5;        // "440-470M": rows 9..15
    QScrollBar *HScroll4;  // RSSI threshold of rows 9..15
    Platform::VbText *Text4; // the value HScroll4 gives, which the adjust sends
    QPushButton *Command7; // "调整": set both segments from the boxes, then write the table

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

    // The first cell that a write cannot send (row, column); false when there is none.
    bool findUnsendable(int &row, int &col) const;
    void unsendableMessage(int row, int col);
    void writePages();
    // The segment slider follows a value the read gave; its box shows it either way.
    void followRead(QScrollBar *slider, Platform::VbText *box, double value, const QString &shown);
};

// Shows the window, creating it on first use.
void showForm12();
// Prepares the receiver for a text-line reply (the version query).
void init_send_str();

} // namespace BandTable
