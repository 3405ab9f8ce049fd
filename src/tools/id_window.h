// The ID window: writes a 32-bit identification number into a radio and reads
// it back. After each successful write the ID advances by one and the success
// count goes up, for writing IDs in series. Captions come from IdText as it
// reads when the window loads.
#pragma once
#include "platform/tool_window.h"
#include "platform/vb_widgets.h"
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <cstdint>

class Form6 : public ToolWindow
{
    Q_OBJECT
public:
    explicit Form6(QWidget *parent = nullptr);

    // --- all inside one frame
    QGroupBox *ID;           // "ID": frame around the controls
    QLabel *Label1;          // "ID", before Text1
    Platform::VbText *Text1; // the ID, decimal; its colour tells the last outcome
    QLabel *Label3;          // "(十进制)", after Text1
    QLabel *Label2;          // "成功数", before Text2
    Platform::VbText *Text2; // successful writes since the window was loaded; read-only
    QPushButton *Command1;   // "写ID": write the ID; on success it advances by one
    QPushButton *Command2;   // "读ID": read the radio's ID into Text1

    // Colours of Text1's background (colour values as the program gives them).
    static constexpr unsigned kInactiveBorder = 0x8000000B;
    static constexpr unsigned kRed = 0xFF;
    static constexpr unsigned kGreen = 0xFF00;
    unsigned text1BackColor() const { return m_back; }

    void Set_Fm6Lang();
    void pack_wrid_cmd(uint32_t id);
    void pack_rdid_cmd();
    void Show_Id();

    void Command1_Click(); // write
    void Command2_Click(); // read
    bool Text1_KeyPress(int &key);

private:
    void Form_Load();
    void paintText1(unsigned color);
    unsigned m_back = 0;
};

// Shows the ID window, loading it when it is not loaded.
void showForm6();
// The loaded ID window, or nullptr.
Form6 *form6();
