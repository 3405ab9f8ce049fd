// The RF register test window: a table of up to ten register addresses with
// 16-bit values, exchanged with the records in the radio's EEPROM and with
// the RF chip itself, and kept in register text files.
#pragma once
#include "platform/tool_window.h"
#include <QPointer>
#include <QString>
#include <cstdint>
#include "tools/grid_editing.h"

class QGroupBox;
class QPushButton;
namespace Platform {
class FlexGrid;
class VbText;
} // namespace Platform

namespace RfRegister {

class Form9 : public ToolWindow, public GridEditing
{
    Q_OBJECT
public:
    explicit Form9(QWidget *parent = nullptr);

    static const int kRegs = 10; // grid rows 1..10
    static const int kAddrCol = 1, kDataCol = 2;

    // --- "RF-Reg": the table and the buttons beside it
    QGroupBox *Frame1;               // "RF-Reg": holds the table and the buttons
    Platform::FlexGrid *MSFlexGrid1; // the table: row number, register address, register value (hex)
    Platform::VbText *Text1;         // the in-place editor, hidden except while a cell is edited
    QPushButton *Command1;           // "CLEAR": clear the radio's register records and the table
    QPushButton *Command2;           // "Read EEP": read the register records kept in the radio's EEPROM
    QPushButton *Command3;           // "Save To EEP": store the table's rows as the radio's register records
    QPushButton *Command4;           // "Read RFIC": read the listed registers from the RF chip
    QPushButton *Command5;           // "Write RFIC": write the table's rows into the RF chip
    QPushButton *Command6;           // "调入文件": load the table from a register file
    QPushButton *Command7;           // "保存文件": save the table to a register file
    // Leading filled rows: counted from row 1 up to the first empty address.
    int16_t Chk_RegTot() const;
    // 0 when any row 1..10 has an address but no value, else 1.
    int16_t Chk_RegDt() const;
    // The store or write record of row RegRow: cmd, 05h, CmdPar1, CmdPar2,
    // address, value high, value low, checksum. False (nothing built) when the
    // row's address or value does not fit its byte or bytes.
    bool pack_reg_cmd(int cmd);

    void Command1_Click(); // CLEAR
    void Command2_Click(); // Read EEP
    void Command3_Click(); // Save To EEP
    void Command4_Click(); // Read RFIC
    void Command5_Click(); // Write RFIC
    void Command6_Click(); // load a register file
    void Command7_Click(); // save a register file

    // A cell as a number: hexadecimal digits from its first character up to
    // the first that is none (0 when there is none). Saturates far above FFFFh.
    static qint64 hexValue(const QString &cell);

private:
    void Form_Load();
    void MSFlexGrid1_DblClick();
    bool Text1_KeyPress(int &key);

    // False (nothing shown) when the reply is too short to hold a register.
    bool showReply(int row);
    // Rows from..to whose address (and, with values, value) fits; else reports
    // the first that does not and returns false.
    bool checkEncodable(int from, int to, bool values);
    // The rows a record loop goes through, the editor committed first: the
    // leading filled ones. 0 (reported) when there is none, when (with values)
    // a row lacks its value, or when a row does not fit.
    int loopRows(bool values);
    void storeRecords(int cmd);
};

// Shows the window, creating it on first use.
void showForm9();

} // namespace RfRegister
