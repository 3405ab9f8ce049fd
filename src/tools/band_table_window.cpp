/*
 * Shows a table of twenty rows by three values in a grid and moves it to and from the radio as
 * pages of bytes. A read turns each shown page into cell texts, then sets the segment sliders from
 * two of the rows. A write, started directly or by the segment adjust, checks the cells, builds
 * four frames with pack_band_cmd, holds them in a FrameBatch and sends them in turn. The grid is
 * the working copy: file load and segment adjust change it, and writes and file saves take their
 * values from it.
 */
#include "tools/band_table_window.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "platform/codepage.h"
#include "platform/convert.h"
#include "platform/flex_grid.h"
#include "platform/msgbox.h"
#include "platform/pump.h"
#include "platform/vb_widgets.h"
#include "tools/frame_batch.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

using namespace Module1;
using Platform::FlexGrid;
using Platform::VbText;
using Platform::msgBox;
using Platform::vbOKOnly;

namespace BandTable {

namespace {

QPointer<Form12> g_form12;

const QString kRfReg = QStringLiteral("RF Reg");
const QString kBandInfo = QStringLiteral("Band info");
const QString kReadError = QStringLiteral("REG 读 出错!!");

constexpr int kCols = 4;
// Column 0 holds the frequency label. These three hold the values, in the order the file and the
// check before a write go through them.
constexpr int kVoltCol1 = 1, kVoltCol2 = 2, kRssiCol = 3;

// Halves to the even neighbour as the decimal text means the value: 0.11 V is
// exactly 8.5 steps, though 0.11 * 100 * 255 / 330 comes out a hair above it.
double roundHalfEven(double x)
{
    const double f = std::floor(x);
    // A fraction within 1e-9 of one half counts as a tie: 8.5 has the even floor 8 and gives 8,
    // while 9.5 gives 10. Without the tolerance, a tie that comes out a hair high would round up
    // to 9 instead of 8.
    if (std::fabs(x - f - 0.5) < 1e-9)
        return std::fmod(f, 2.0) == 0 ? f : f + 1;
    return std::nearbyint(x);
}

const char *headerOf(int col)
{
    // The texts are UTF-8 and unsendableMessage decodes them as such. The index is not checked, so
    // col must be 0 to 3.
    static const char *const h[kCols] = {"freq", "TX电压v", "Rx电压v", "RSSI"};
    return h[col];
}

} // namespace

Form12::Form12(QWidget *parent) : ToolWindow(parent)
{
    // Its handlers show and send nothing more once it is closed.
    endExchangeOnClose();
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(QStringLiteral("频段信息"));

    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setFont(Platform::cjkFont());
    Label1 = new QLabel(QStringLiteral("VDD=3.3 V"), this);
    Command1 = new QPushButton(QStringLiteral("读"), this);
    Command2 = new QPushButton(QStringLiteral("写"), this);
    Command4 = new QPushButton(QStringLiteral("恢复默认值"), this);
    Command5 = new QPushButton(QStringLiteral("保存文件"), this);
    Command6 = new QPushButton(QStringLiteral("调入文件"), this);

    Frame1 = new QGroupBox(QStringLiteral("分段调整"), this);
    Frame2 = new QGroupBox(QStringLiteral("TX PWR"), Frame1);
    Frame3 = new QGroupBox(QStringLiteral("RSSI"), Frame1);
    Command7 = new QPushButton(QStringLiteral("调整"), Frame1);
    Label2 = new QLabel(QStringLiteral("400-435M"), Frame2);
    Label3 = new QLabel(QStringLiteral("440-470M"), Frame2);
    Label4 = new QLabel(QStringLiteral("400-435M"), Frame3);
    Label5 = new QLabel(QStringLiteral("440-470M"), Frame3);

    auto slider = [](QWidget *parent, int min, int max, int value) {
        auto *s = new QScrollBar(Qt::Horizontal, parent);
        s->setRange(min, max);
        s->setSingleStep(1);
        s->setPageStep(1);
        s->setValue(value);
        s->setMinimumWidth(140);
        return s;
    };
    auto box = [](QWidget *parent, const char *text) {
        auto *t = new VbText(parent);
        t->setText(QString::fromUtf8(text));
        t->setMaximumWidth(60);
        return t;
    };
    // Design values: the boxes keep their design texts until a slider moves.
    HScroll1 = slider(Frame2, 0, 330, 170);
    HScroll2 = slider(Frame2, 0, 330, 165);
    HScroll3 = slider(Frame3, 10, 254, 21);
    HScroll4 = slider(Frame3, 10, 254, 21);
    Text1 = box(Frame2, "1.70");
    Text2 = box(Frame2, "1.65");
    Text3 = box(Frame3, "21");
    Text4 = box(Frame3, "21");

    auto *g2 = new QGridLayout(Frame2);
    g2->addWidget(Label2, 0, 0);
    g2->addWidget(HScroll1, 0, 1);
    g2->addWidget(Text1, 0, 2);
    g2->addWidget(Label3, 1, 0);
    g2->addWidget(HScroll2, 1, 1);
    g2->addWidget(Text2, 1, 2);
    auto *g3 = new QGridLayout(Frame3);
    g3->addWidget(Label4, 0, 0);
    g3->addWidget(HScroll3, 0, 1);
    g3->addWidget(Text3, 0, 2);
    g3->addWidget(Label5, 1, 0);
    g3->addWidget(HScroll4, 1, 1);
    g3->addWidget(Text4, 1, 2);
    auto *f1 = new QHBoxLayout(Frame1);
    f1->addWidget(Frame2);
    f1->addWidget(Frame3);
    f1->addWidget(Command7);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Label1);
    for (QPushButton *b : {Command1, Command2, Command4, Command5, Command6})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(MSFlexGrid1);
    top->addLayout(buttons);
    auto *v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(Frame1);

    CellEditor = new VbText(this);
    CellEditor->setFont(Platform::cjkFont());
    CellEditor->hide();

    // Connected only after the sliders have their start values, so those values raise no handler
    // and Text1 still reads 1.70 as set above.
    connect(HScroll1, &QScrollBar::valueChanged, this, &Form12::HScroll1_Change);
    connect(HScroll2, &QScrollBar::valueChanged, this, &Form12::HScroll2_Change);
    connect(HScroll3, &QScrollBar::valueChanged, this, &Form12::HScroll3_Change);
    connect(HScroll4, &QScrollBar::valueChanged, this, &Form12::HScroll4_Change);
    connect(Command1, &QPushButton::clicked, this, &Form12::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form12::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &Form12::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form12::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form12::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Form12::Command7_Click);
    connect(MSFlexGrid1, &FlexGrid::click, this, &Form12::MSFlexGrid1_Click);
    bindEditor(MSFlexGrid1, CellEditor, [this](int &key) { return CellEditor_KeyPress(key); });

    Form_Load();
}

void Form12::Form_Load()
{
    QStringList freqs;
    // Row 1 gets 400.025, row 9 gets 440.025 and row 15 gets 470.025. Rows 16 to 20 get no label,
    // though a write sends them too.
    for (int r = 1; r <= kLabelled; ++r)
        freqs << Platform::shortNum(400.025 + 5 * (r - 1));
    setUpGrid(kRows, {{800, headerOf(0)}, {1600, headerOf(1)}, {1600, headerOf(2)}, {1600, headerOf(3)}}, freqs, 280);
}

// ------------------------------------------------------------ conversions

QString Form12::voltText(int b)
{
    // Byte 131 is 1.6953 V and shows as 1.7. One step is about 0.0129 V, so rounding to 0.01 V
    // moves a value by less than half a step, and voltByte gets the same byte back.
    const double v = b / 255.0 * 3.3;
    return Platform::shortNum(std::nearbyint(v * 100) / 100);
}

bool Form12::voltByte(const QString &cell, int &b)
{
    // The inverse of voltText: 1.7 V is 131.36 steps and becomes 131, and 3.3 V is 255. At 3.31 V
    // the result rounds to 256, which no longer fits a byte.
    const double steps = Platform::leadingNumber(cell) * 100 * 255 / 330;
    return Platform::toByte(roundHalfEven(steps), b);
}

// Unlike a voltage, the threshold is the byte value itself, with no scaling.
bool Form12::rssiByte(const QString &cell, int &b) { return Platform::toByte(Platform::leadingNumber(cell), b); }

// ------------------------------------------------------------ sliders

void Form12::HScroll1_Change() { Text1->setText(Platform::shortNum(HScroll1->value() / 100.0)); }
void Form12::HScroll2_Change() { Text2->setText(Platform::shortNum(HScroll2->value() / 100.0)); }
void Form12::HScroll3_Change() { Text3->setText(QString::number(HScroll3->value())); }
void Form12::HScroll4_Change() { Text4->setText(QString::number(HScroll4->value())); }

// ------------------------------------------------------------ cell editor

void Form12::MSFlexGrid1_Click() { openEditor(); }

bool Form12::CellEditor_KeyPress(int &key)
{
    // A voltage may take four characters, such as 1.65, and a threshold three, such as 254.
    const int limit = EditCol == kRssiCol ? 3 : 4;
    const QString t = CellEditor->text();
    // A voltage starts with 0 .. 3 or the point.
    if (EditCol != kRssiCol && t.isEmpty() && key > '3') {
        key = 0;
        return false;
    }
    if (t.size() >= limit && key != 8) {
        key = 0;
        return false;
    }
    // Keys are judged one at a time, so a text such as 3.99 can still be typed. Whether a cell
    // fits a byte is decided by findUnsendable when a write starts.
    if ((key >= '0' && key <= '9') || key == '.' || key == 8 || key == 127)
        return true;
    // Enter moves the focus on as a Tab would, then is zeroed below like a refused key.
    if (key == 13)
        Platform::sendTab();
    key = 0;
    return false;
}

// ------------------------------------------------------------ exchanges

void Form12::Command1_Click()
{
    Busy busy(this);
    const Exchange exchange(*this);
    if (!exchange.ok())
        return;
    const UnbindAtEnd unbind(*this);
    for (int k = 0; k < 4; ++k) {
        // The page number reaches the request through the shared CmdPar1, so it must be set before
        // pack_pc_cmd builds the frame.
        CmdPar1 = k;
        const bool answered = Link::pack_pc_cmd(Link::Cmd::ReadBandPage) && Link::link().Pc_Send_dt() == 1;
        // The window can be closed while the send waits for its answer, so this comes before any
        // message or cell is touched.
        if (closing())
            return;
        // A reply too short for the rows shown would show bytes of an earlier one.
        if (!answered || (k != 1 && RxLen < kLabelled)) {
            msgBox(kReadError, vbOKOnly, kRfReg);
            return;
        }
        // Only rows 1 to 15 are filled. Rows 16 to 20 keep their cells, and a later write sends
        // those as they stand.
        for (int r = 1; r <= kLabelled; ++r) {
            const int b = RxData[r - 1];
            switch (k) {
            case 0: MSFlexGrid1->setTextMatrix(r, kVoltCol1, voltText(b)); break;
            case 2: MSFlexGrid1->setTextMatrix(r, kVoltCol2, voltText(b)); break;
            case 3: MSFlexGrid1->setTextMatrix(r, kRssiCol, QString::number(b)); break;
            default: break; // page 1 is not shown
            }
        }
    }
    // The segment sliders follow rows 1 and 9 (400.025 and 440.025 MHz).
    const QString v1 = MSFlexGrid1->textMatrix(1, kVoltCol1);
    const QString v9 = MSFlexGrid1->textMatrix(9, kVoltCol1);
    const QString r1 = MSFlexGrid1->textMatrix(1, kRssiCol);
    const QString r9 = MSFlexGrid1->textMatrix(9, kRssiCol);
    // The volt sliders count hundredths, so a cell of 1.7 asks for position 170. The RSSI sliders
    // below take the cell's number unscaled.
    followRead(HScroll1, Text1, Platform::leadingNumber(v1) * 100, v1);
    followRead(HScroll2, Text2, Platform::leadingNumber(v9) * 100, v9);
    followRead(HScroll3, Text3, Platform::leadingNumber(r1), r1);
    followRead(HScroll4, Text4, Platform::leadingNumber(r9), r9);
    msgBox(QStringLiteral("REG 读 OK!!"), vbOKOnly, kRfReg);
}

void Form12::followRead(QScrollBar *slider, VbText *box, double value, const QString &shown)
{
    int16_t i = 0;
    // An RSSI of 5 lies below the slider's minimum of 10: HScroll3 stays put while Text3 shows 5,
    // and a segment adjust would then use that 5.
    if (!Platform::toInt16(value, i) || i < slider->minimum() || i > slider->maximum()) {
        // A value the slider cannot hold leaves it where it is; the box,
        // which the segment adjust sends, shows the value itself.
        box->setText(shown);
        return;
    }
    slider->setValue(i);
    // The box is refreshed even when the slider did not move, so that a value
    // an earlier read put there does not stay.
    if (slider == HScroll1)
        HScroll1_Change();
    else if (slider == HScroll2)
        HScroll2_Change();
    else if (slider == HScroll3)
        HScroll3_Change();
    else
        HScroll4_Change();
}

bool Form12::pack_band_cmd(int page)
{
    // Both values go into single bytes of the header, so one out of range ends the call before
    // SendBuf is touched.
    if (page < 0 || page > 3 || CmdPar2 < 0 || CmdPar2 > 255)
        return false;
    // Page 1 is not shown: its data bytes are left as the previous frame put
    // them, so in a write it carries exactly what page 0 sends.
    const bool keepData = page == 1;
    // Cells are converted into this local array first. If one fails halfway, SendBuf still holds
    // the previous frame whole and not a mix of two.
    uint8_t data[kRows];
    if (!keepData) {
        // The same page numbering as in the read: 0 is TX volts, 2 is RX volts and 3 is RSSI.
        const int col = page == 3 ? kRssiCol : page == 2 ? kVoltCol2 : kVoltCol1;
        for (int r = 1; r <= kRows; ++r) {
            const QString cell = MSFlexGrid1->textMatrix(r, col);
            int b = 0;
            if (!(col == kRssiCol ? rssiByte(cell, b) : voltByte(cell, b)))
                return false;
            data[r - 1] = static_cast<uint8_t>(b);
        }
    }
    SendBuf[0] = Link::Cmd::WriteBandPage;
    SendBuf[1] = 0x16;
    SendBuf[2] = static_cast<uint8_t>(page);
    SendBuf[3] = static_cast<uint8_t>(CmdPar2);
    if (!keepData)
        for (int r = 1; r <= kRows; ++r)
            SendBuf[r + 3] = data[r - 1];
    // Comes last, once the four header bytes and the data are in place: row 1 sits at index 4 and
    // row 20 at index 23.
    Link::finish_frame();
    return true;
}

bool Form12::findUnsendable(int &row, int &col) const
{
    // Uses the same conversions as pack_band_cmd, so a table that passes here is not refused there
    // because of a cell. Rows 16 to 20 are checked as well, since they are sent. With several bad
    // cells, the topmost in the leftmost column is reported.
    for (int c = kVoltCol1; c <= kRssiCol; ++c) {
        for (int r = 1; r <= kRows; ++r) {
            const QString cell = MSFlexGrid1->textMatrix(r, c);
            int b = 0;
            if (!(c == kRssiCol ? rssiByte(cell, b) : voltByte(cell, b))) {
                row = r;
                col = c;
                return true;
            }
        }
    }
    return false;
}

void Form12::unsendableMessage(int row, int col)
{
    // Rows past 15 carry no frequency, so the message names them by row number.
    const QString where = row <= kLabelled ? MSFlexGrid1->textMatrix(row, 0) : QString::number(row);
    // The three texts go into one arg call, which fills the places in a single pass, so a percent
    // sign typed into a cell is not taken for a place marker.
    msgBox(QStringLiteral("数据超出范围!!\r\n%1 %2: %3")
               .arg(where, QString::fromUtf8(headerOf(col)), MSFlexGrid1->textMatrix(row, col)),
           vbOKOnly, kBandInfo);
}

void Form12::writePages()
{
    // Called ahead of the check, so that the check and the frames both use the grid as SetText
    // leaves it.
    SetText();
    // A cell that cannot go out as a byte stops the write before any page is
    // sent, so the radio never keeps half a table.
    int row = 0, col = 0;
    if (findUnsendable(row, col)) {
        unsendableMessage(row, col);
        return;
    }
    // All four pages are built before the first goes out: cells edited while
    // a page waits for its answer do not change what the later pages send.
    FrameBatch pages;
    // The order matters: page 1 takes over the data bytes that page 0 has just left in SendBuf, so
    // it must be built directly after it.
    for (int p = 0; p < 4; ++p) {
        if (!pack_band_cmd(p)) {
            // Only a CmdPar2 out of its byte gets here: nothing was sent.
            msgBox(kReadError, vbOKOnly, kBandInfo);
            return;
        }
        // Each frame is stored before the next pack_band_cmd call overwrites the shared SendBuf.
        pages.keep();
    }
    // Each page waits for its answer before the next is loaded. The first one left unanswered ends
    // the loop, with the earlier pages already sent.
    for (int p = 0; p < pages.size(); ++p) {
        pages.load(p);
        const bool answered = Link::link().Pc_Send_dt() == 1;
        if (closing())
            return;
        if (!answered) {
            msgBox(kReadError, vbOKOnly, kBandInfo);
            return;
        }
    }
    msgBox(QStringLiteral("write ok!!"), vbOKOnly, kBandInfo);
}

void Form12::Command2_Click()
{
    Busy busy(this);
    const Exchange exchange(*this);
    if (!exchange.ok())
        return;
    writePages();
}

void Form12::Command4_Click()
{
    Busy busy(this);
    const Exchange exchange(*this);
    if (!exchange.ok())
        return;
    // The && skips the send when no frame could be built, and both cases end in the same failure
    // message. The grid is not changed here, so the restored values show only after a read.
    const bool ok = Link::pack_pc_cmd(Link::Cmd::RestoreBandTable) && Link::link().Pc_Send_dt() == 1;
    if (closing())
        return;
    msgBox(ok ? QStringLiteral("Clear OK!!") : QStringLiteral("Clear出错!!"), vbOKOnly, kRfReg);
}

void Form12::Command7_Click()
{
    Busy busy(this);
    const Exchange exchange(*this);
    if (!exchange.ok())
        return;
    // Rows 1 to 8 take the first box of each pair and rows 9 to 15 the second. The RX volts and
    // rows 16 to 20 stay as they are, but writePages still sends the whole table. The box texts
    // are copied unchecked, as the check in writePages covers them.
    for (int r = 1; r <= kLabelled; ++r) {
        const bool low = r <= 8;
        MSFlexGrid1->setTextMatrix(r, kVoltCol1, (low ? Text1 : Text2)->text());
        MSFlexGrid1->setTextMatrix(r, kRssiCol, (low ? Text3 : Text4)->text());
    }
    writePages();
}

// ------------------------------------------------------------ files

void Form12::Command5_Click()
{
    Busy busy(this);
    // Column by column: the TX volts, the RX volts, the RSSI thresholds.
    saveGridFile(kBandInfo, [this] {
        // Gives 60 lines: index 0 is the TX volts of row 1, index 20 its RX volts and index 40 its
        // RSSI. Command6_Click computes its cells from this order, so the two must change
        // together.
        QStringList cells;
        for (int c = kVoltCol1; c <= kRssiCol; ++c)
            for (int r = 1; r <= kRows; ++r)
                cells << MSFlexGrid1->textMatrix(r, c);
        return cells;
    });
}

void Form12::Command6_Click()
{
    // Kept out while an exchange runs: a loaded table would mix with what a
    // read is showing, row by row.
    if (m_exchanging)
        return;
    Busy busy(this);
    loadGridFile(kBandInfo, [this](const QStringList &lines) {
        // A shorter file fills only the first cells and leaves the rest as they were; lines past
        // 60 are ignored. Line index 25 goes to row 6 of column 2. The texts are not checked until
        // a write.
        const int n = qMin<int>(lines.size(), 3 * kRows);
        for (int i = 0; i < n; ++i)
            MSFlexGrid1->setTextMatrix(1 + i % kRows, kVoltCol1 + i / kRows, lines[i]);
    });
}

void showForm12() { showTool(g_form12, Link::toolParent()); }

void init_send_str()
{
    // Both variables are shared state. The position returns to 0 together with the mode switch, so
    // it does not carry over from an earlier line.
    RxLineMode = 1;
    RxLinePos = 0;
}

} // namespace BandTable
