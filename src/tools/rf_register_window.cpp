/*
 * Keeps up to ten register rows as hexadecimal text in a grid and moves them to and from the
 * radio, one frame per row. hexValue turns cells into numbers, pack_reg_cmd splits them into
 * bytes, and showReply turns reply bytes back into text. The exchange handlers first take an
 * Exchange and give up when it is not ok, and after every wait they test closing() before they
 * touch the window again. Handlers that send from the table check and pack all rows into a
 * FrameBatch before the first goes out. RegRow, CmdPar1 and CmdPar2 are shared state that must be
 * set before a frame is packed.
 */
#include "tools/rf_register_window.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "platform/codepage.h"
#include "platform/flex_grid.h"
#include "platform/msgbox.h"
#include "platform/pump.h"
#include "platform/vb_widgets.h"
#include "tools/frame_batch.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Module1;
using Platform::FlexGrid;
using Platform::VbText;
using Platform::msgBox;
using Platform::vbOKOnly;

namespace RfRegister {

namespace {

QPointer<Form9> g_form9;

const QString kRfReg = QStringLiteral("RF Reg");
const QString kRegEmpty = QStringLiteral("Reg Empty!!");
const QString kReadError = QStringLiteral("REG 读 出错!!");
const QString kReadOk = QStringLiteral("REG 读 OK!!");

// Far above FFFFh, so a number that was cut to this cap still fails the range checks, and small
// enough that one more digit cannot overflow: cap * 16 + 15 fits easily in 64 bits.
constexpr qint64 kHexCap = 0xFFFFFFFLL;

// No leading zeros are added: 5 is shown as 5, 255 as FF.
QString hexText(int v) { return QString::number(v, 16).toUpper(); }

} // namespace

Form9::Form9(QWidget *parent) : ToolWindow(parent)
{
    // Its handlers show and send nothing more once it is closed.
    endExchangeOnClose();
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("RegTest"));

    Frame1 = new QGroupBox(QStringLiteral("RF-Reg"), this);
    MSFlexGrid1 = new FlexGrid(Frame1);
    // 宋体 where it is installed, else a face with the same coverage.
    QFont gridFont = Platform::cjkFont();
    gridFont.setFamilies(QStringList{QStringLiteral("宋体")} + gridFont.families());
    MSFlexGrid1->setFont(gridFont);
    Command1 = new QPushButton(QStringLiteral("CLEAR"), Frame1);
    Command2 = new QPushButton(QStringLiteral("Read EEP"), Frame1);
    Command3 = new QPushButton(QStringLiteral("Save To EEP"), Frame1);
    Command4 = new QPushButton(QStringLiteral("Read RFIC"), Frame1);
    Command5 = new QPushButton(QStringLiteral("Write RFIC"), Frame1);
    Command6 = new QPushButton(QStringLiteral("调入文件"), Frame1);
    Command7 = new QPushButton(QStringLiteral("保存文件"), Frame1);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {Command1, Command2, Command3, Command4, Command5, Command6, Command7})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *g = new QGridLayout(Frame1);
    g->addWidget(MSFlexGrid1, 0, 0);
    g->addLayout(buttons, 0, 1);
    auto *v = new QVBoxLayout(this);
    v->addWidget(Frame1);

    Text1 = new VbText(this);
    Text1->setFont(Platform::cjkFont());
    Text1->hide();

    connect(Command1, &QPushButton::clicked, this, &Form9::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form9::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form9::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form9::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form9::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form9::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Form9::Command7_Click);
    connect(MSFlexGrid1, &FlexGrid::dblClick, this, &Form9::MSFlexGrid1_DblClick);
    bindEditor(MSFlexGrid1, Text1, [this](int &key) { return Text1_KeyPress(key); });

    Form_Load();
}

void Form9::Form_Load()
{
    QStringList numbers;
    for (int r = 1; r <= kRegs; ++r)
        numbers << QString::number(r);
    setUpGrid(kRegs, {{800, "xh"}, {1240, "Reg addr(hex)"}, {1320, "Reg data(hex)"}}, numbers, 400);
}

// ------------------------------------------------------------ cells

qint64 Form9::hexValue(const QString &cell)
{
    // Text after the digits is ignored, not refused: "1aG" gives 1 * 16 + 10 = 26, while "G1" and
    // an empty cell both give 0. Callers that must tell an empty cell from a zero have to test the
    // text.
    qint64 v = 0;
    for (QChar ch : cell) {
        int d;
        if (ch >= u'0' && ch <= u'9')
            d = ch.unicode() - '0';
        else if (ch >= u'a' && ch <= u'f')
            d = ch.unicode() - 'a' + 10;
        else if (ch >= u'A' && ch <= u'F')
            d = ch.unicode() - 'A' + 10;
        else
            break;
        // Capped at each digit, so text of any length is handled: "12345678" stands at 1234567h
        // after seven digits, and the eighth brings it to the cap.
        v = qMin(v * 16 + d, kHexCap);
    }
    return v;
}

// A gap ends the table: with addresses in rows 1, 2 and 4 the result is 2, and row 4 is not sent.
// The row limit is tested first, so row 11 is not looked up when all ten are filled.
int16_t Form9::Chk_RegTot() const
{
    int16_t n = 0;
    while (n < kRegs && !MSFlexGrid1->textMatrix(n + 1, kAddrCol).isEmpty())
        ++n;
    return n;
}

// Looks at all ten rows, also those behind a gap that Chk_RegTot does not count. An address in row
// 4 without a value therefore stops a write even when row 3 is empty.
int16_t Form9::Chk_RegDt() const
{
    for (int r = 1; r <= kRegs; ++r)
        if (!MSFlexGrid1->textMatrix(r, kAddrCol).isEmpty() && MSFlexGrid1->textMatrix(r, kDataCol).isEmpty())
            return 0;
    return 1;
}

// Takes its row from RegRow, and the frame also carries CmdPar1 and CmdPar2, so the caller sets
// all three first. A value of 1A2Bh (6699) is split into 6699 / 256 = 26 (1Ah) and 6699 % 256 = 43
// (2Bh).
bool Form9::pack_reg_cmd(int cmd)
{
    // The loops over RegRow leave it one past their last row, which is 11 after a full table.
    if (RegRow < 1 || RegRow > kRegs)
        return false;
    const qint64 addr = hexValue(MSFlexGrid1->textMatrix(RegRow, kAddrCol));
    const qint64 value = hexValue(MSFlexGrid1->textMatrix(RegRow, kDataCol));
    if (addr > 0xFF || value > 0xFFFF)
        return false;
    const int16_t data[3] = {static_cast<int16_t>(addr), static_cast<int16_t>(value / 256),
                             static_cast<int16_t>(value % 256)};
    return Link::pack_Data_Cmd(cmd, data, 3, 3);
}

// Read RFIC passes false for values, since its requests carry only addresses. An address of "FF"
// passes; "100" is 256 and is reported with its row number.
bool Form9::checkEncodable(int from, int to, bool values)
{
    for (int r = from; r <= to; ++r) {
        const QString addr = MSFlexGrid1->textMatrix(r, kAddrCol);
        const QString value = MSFlexGrid1->textMatrix(r, kDataCol);
        if (hexValue(addr) > 0xFF) {
            msgBox(QStringLiteral("地址超出范围!!\r\nxh %1: %2").arg(r).arg(addr), vbOKOnly, kRfReg);
            return false;
        }
        if (values && hexValue(value) > 0xFFFF) {
            msgBox(QStringLiteral("数据超出范围!!\r\nxh %1: %2").arg(r).arg(value), vbOKOnly, kRfReg);
            return false;
        }
    }
    return true;
}

int Form9::loopRows(bool values)
{
    // Must come before the counting: an address still in the open editor is not yet in its cell
    // and its row would be missed.
    SetText();
    const int n = Chk_RegTot();
    if (n == 0) {
        msgBox(QStringLiteral("地址不能为空!!"), vbOKOnly, kRegEmpty);
        return 0;
    }
    // Has to be tested apart from the range, because hexValue makes 0 of an empty cell and
    // checkEncodable would accept that.
    if (values && Chk_RegDt() == 0) {
        msgBox(QStringLiteral("数据不能为空!!"), vbOKOnly, kRegEmpty);
        return 0;
    }
    // A row that cannot be encoded is refused before the first one goes out,
    // so the radio never keeps part of a table.
    if (!checkEncodable(1, n, values))
        return 0;
    return n;
}

// Reply bytes 30h, 1Ah, 2Bh show as 30 and 1A2B. The address cell is overwritten as well, with the
// address the radio answered.
bool Form9::showReply(int row)
{
    // A shorter reply would show bytes of an earlier one.
    if (RxLen < 3)
        return false;
    MSFlexGrid1->setTextMatrix(row, kAddrCol, hexText(RxData[0]));
    MSFlexGrid1->setTextMatrix(row, kDataCol, hexText(RxData[1] * 256 + RxData[2]));
    return true;
}

// ------------------------------------------------------------ editor

void Form9::MSFlexGrid1_DblClick() { openEditor(); }

bool Form9::Text1_KeyPress(int &key)
{
    const int len = Text1->text().size();
    // Two hexadecimal digits reach FF and four reach FFFF, so digits typed here stay within what
    // checkEncodable accepts. Cells filled from a file do not pass this limit and depend on that
    // check.
    const int limit = EditCol == kDataCol ? 4 : 2;
    if (key != 8 && len >= limit) {
        key = 0;
        return false;
    }
    if ((key >= 48 && key <= 102) || key == 46 || key == 127 || key == 8)
        return true;
    if (key == 13)
        Platform::sendTab();
    key = 0;
    return false;
}

// ------------------------------------------------------------ exchanges

void Form9::Command1_Click()
{
    Busy busy(this);
    // Held until the handler returns, through the wait and the message box, because the send and
    // receive buffers are shared with other exchanges.
    const Exchange exchange(*this);
    if (!exchange.ok())
        return;
    const bool ok = Link::pack_pc_cmd(Link::Cmd::ClearRegisters) && Link::link().Pc_Send_dt() == 1;
    // The window can be closed while the answer is awaited; from then on neither the grid nor a
    // message box may be touched.
    if (closing())
        return;
    if (!ok) {
        msgBox(QStringLiteral("Clear出错!!"), vbOKOnly, kRfReg);
        return;
    }
    // The table is emptied only after the radio has answered, so a failed clear leaves the rows in
    // place.
    for (int r = 1; r <= kRegs; ++r) {
        MSFlexGrid1->setTextMatrix(r, kAddrCol, QString());
        MSFlexGrid1->setTextMatrix(r, kDataCol, QString());
    }
    // An editor left open would show a text the clear removed, and nothing
    // typed into it could reach a cell any more.
    unbindEditor();
    msgBox(QStringLiteral("Clear OK!!"), vbOKOnly, kRfReg);
}

// Asks for all ten records, whatever the table holds. Each reply is shown at once, so when row 4
// fails, rows 1 to 3 already show the new data and the rest still the old.
void Form9::Command2_Click()
{
    Busy busy(this);
    const Exchange exchange(*this);
    if (!exchange.ok())
        return;
    // Created after the exchange check, so a refused click leaves an open editor alone; from here
    // on every return releases it.
    const UnbindAtEnd unbind(*this);
    // Commits an open edit before the replies arrive. Committed later, the old text would
    // overwrite a value just read.
    SetText();
    for (RegRow = 1; RegRow <= kRegs; ++RegRow) {
        CmdPar1 = RegRow - 1;
        CmdPar2 = 10;
        const bool answered = Link::pack_pc_cmd(Link::Cmd::ReadEepRegister) && Link::link().Pc_Send_dt() == 1;
        if (closing())
            return;
        if (!answered || !showReply(RegRow)) {
            msgBox(kReadError, vbOKOnly, kRfReg);
            return;
        }
    }
    msgBox(kReadOk, vbOKOnly, kRfReg);
}

void Form9::Command4_Click()
{
    Busy busy(this);
    const Exchange exchange(*this);
    if (!exchange.ok())
        return;
    const UnbindAtEnd unbind(*this);
    const int n = loopRows(false);
    if (n == 0)
        return;
    // Every request is built before the first goes out: an address edited
    // while a row waits does not change what the later rows ask for.
    FrameBatch requests;
    for (RegRow = 1; RegRow <= n; ++RegRow) {
        CmdPar1 = RegRow - 1;
        // Here CmdPar2 carries the register address, whereas storeRecords puts the row count
        // there. The cast loses nothing, as loopRows has refused addresses above FFh.
        CmdPar2 = static_cast<int>(hexValue(MSFlexGrid1->textMatrix(RegRow, kAddrCol)));
        if (!Link::pack_pc_cmd(Link::Cmd::ReadRficRegister)) {
            msgBox(kReadError, vbOKOnly, kRfReg);
            return;
        }
        requests.keep();
    }
    for (int i = 0; i < requests.size(); ++i) {
        requests.load(i);
        const bool answered = Link::link().Pc_Send_dt() == 1;
        if (closing())
            return;
        // The building loop left RegRow at n + 1. The right row is filled only because load(i) is
        // relied on to bring back the RegRow that stood when the frame was kept.
        if (!answered || !showReply(RegRow)) {
            msgBox(kReadError, vbOKOnly, kRfReg);
            return;
        }
    }
    msgBox(kReadOk, vbOKOnly, kRfReg);
}

// Serves both Save To EEP and Write RFIC, which differ only in cmd. Each record carries its row
// counted from 0 and the total, so three rows go out as 0 of 3, 1 of 3 and 2 of 3. A send that
// fails ends the loop, with the records before it already delivered.
void Form9::storeRecords(int cmd)
{
    Busy busy(this);
    const Exchange exchange(*this);
    if (!exchange.ok())
        return;
    const int n = loopRows(true);
    if (n == 0)
        return;
    // Every record is built and checked before the first goes out: a row
    // emptied or edited while a record waits does not change what is sent.
    FrameBatch records;
    for (RegRow = 1; RegRow <= n; ++RegRow) {
        CmdPar1 = RegRow - 1;
        CmdPar2 = n;
        if (!pack_reg_cmd(cmd)) {
            msgBox(QStringLiteral("请检查串口!!"), vbOKOnly, QStringLiteral("Reg"));
            return;
        }
        records.keep();
    }
    for (int i = 0; i < records.size(); ++i) {
        records.load(i);
        // One send per record, one second for its answer.
        RetryCnt = 2;
        const bool answered = Link::link().Pc_Send_dt() == 1;
        if (closing())
            return;
        if (!answered) {
            msgBox(QStringLiteral("请检查串口!!"), vbOKOnly, QStringLiteral("Reg"));
            return;
        }
    }
    msgBox(QStringLiteral("REG 写 OK!!"), vbOKOnly, kRfReg);
}

void Form9::Command3_Click() { storeRecords(Link::Cmd::SaveEepRegister); }
void Form9::Command5_Click() { storeRecords(Link::Cmd::WriteRficRegister); }

// ------------------------------------------------------------ files

void Form9::Command6_Click()
{
    // Kept out while an exchange runs: a loaded table would mix with what a
    // read shows, or be taken for what a loop sends.
    if (m_exchanging)
        return;
    Busy busy(this);
    loadGridFile(kRfReg, [this](const QStringList &lines) {
        // Lines come in pairs, address then value. Five lines fill rows 1 and 2 and the address of
        // row 3; rows the file does not reach keep their contents, and lines after the twentieth
        // are ignored.
        for (int k = 0; k < kRegs && 2 * k < lines.size(); ++k) {
            MSFlexGrid1->setTextMatrix(k + 1, kAddrCol, lines[2 * k]);
            // A last address without its value line gets an empty value, never
            // the value of the register that stood in the row before.
            MSFlexGrid1->setTextMatrix(k + 1, kDataCol, 2 * k + 1 < lines.size() ? lines[2 * k + 1] : QString());
        }
    });
}

void Form9::Command7_Click()
{
    Busy busy(this);
    // Row by row: the address, then its value.
    saveGridFile(kRfReg, [this] {
        // Empty cells are kept as empty entries, so the list has twenty entries every time.
        // Leaving them out would shift the address and value pairs that Command6_Click picks by
        // position.
        QStringList cells;
        for (int r = 1; r <= kRegs; ++r)
            cells << MSFlexGrid1->textMatrix(r, kAddrCol) << MSFlexGrid1->textMatrix(r, kDataCol);
        return cells;
    });
}

void showForm9() { showTool(g_form9, Link::toolParent()); }

} // namespace RfRegister
