/*
 * Writes a 32-bit number to the radio as four bytes and reads it back into one decimal box. Both
 * buttons fill a ToolExchange::Steps with lambdas and hand it to ToolExchange::write or
 * ToolExchange::read. The lambdas build the request in the shared SendBuf and take the reply from
 * the shared RxData. The background of Text1 carries the outcome, and a successful write also
 * raises the count in Text2 and puts the next number into Text1.
 */
#include "tools/id_window.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "platform/convert.h"
#include "platform/msgbox.h"
#include "tools/tool_exchange.h"
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <cmath>

using namespace Module1;
using Platform::VbText;

namespace {

QPointer<Form6> g_form6;

// 2^32 - 1, the largest number four bytes hold. A double represents it exactly, so Command1_Click
// can compare before it casts to uint32_t; casting a larger double would be undefined.
constexpr double kMaxId = 4294967295.0;
constexpr unsigned kWindowBackground = 0x80000005;

} // namespace

Form6::Form6(QWidget *parent) : ToolWindow(parent)
{
    // Its handlers show and send nothing more once it is closed.
    endExchangeOnClose();
    setObjectName(QStringLiteral("Form6"));
    auto *top = new QVBoxLayout(this);
    ID = new QGroupBox(this);
    ID->setObjectName(QStringLiteral("ID"));
    top->addWidget(ID);
    auto *g = new QGridLayout(ID);

    Label1 = new QLabel(ID);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new VbText(ID);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAlignment(Qt::AlignCenter);
    // 4294967295 has ten digits, but so has 9999999999, so the length limit does not replace the
    // range check in Command1_Click.
    Text1->setTypedMax(10);
    // Digits only, at most ten, whatever way the text arrives (typing or
    // pasting); texts set from code are not checked.
    Text1->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,10}")), Text1));
    Text1->keyFilter = [this](int &key) { return Text1_KeyPress(key); };
    Label3 = new QLabel(ID);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label2 = new QLabel(ID);
    Label2->setObjectName(QStringLiteral("Label2"));
    Text2 = new VbText(ID);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setAlignment(Qt::AlignCenter);
    Text2->setLocked(true);
    Text2->setFocusPolicy(Qt::ClickFocus);
    Command1 = new QPushButton(ID);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(ID);
    Command2->setObjectName(QStringLiteral("Command2"));

    g->addWidget(Label1, 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(Label3, 0, 2);
    g->addWidget(Label2, 1, 0);
    g->addWidget(Text2, 1, 1);
    auto *buttons = new QHBoxLayout();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    g->addLayout(buttons, 2, 0, 1, 3);

    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    // Set directly and not through paintText1, which knows only one system colour and would split
    // this value into red 5, green 0, blue 0. Text1 keeps its normal palette until the first
    // exchange.
    m_back = kWindowBackground;
    Form_Load();
}

void Form6::Form_Load()
{
    Set_Fm6Lang();
    Text1->setText(QStringLiteral("0"));
    Text2->setText(QStringLiteral("0"));
}

void Form6::Set_Fm6Lang()
{
    setWindowTitle(IdText[0]);
    ID->setTitle(IdText[1]);
    Label1->setText(IdText[2]);
    Label2->setText(IdText[3]);
    Label3->setText(IdText[4]);
    Command1->setText(IdText[5]);
    Command2->setText(IdText[6]);
}

// Colours hold red in the lowest byte: kRed (FFh) gives 255,0,0 and kGreen (FF00h) gives 0,255,0.
// kInactiveBorder has to be caught first, as its low bytes would otherwise be painted as 11,0,0.
void Form6::paintText1(unsigned color)
{
    m_back = color;
    QColor c;
    if (color == kInactiveBorder)
        c = QApplication::palette().color(QPalette::Inactive, QPalette::Window);
    else
        c = QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    QPalette p = Text1->palette();
    p.setColor(QPalette::Base, c);
    Text1->setPalette(p);
}

bool Form6::Text1_KeyPress(int &key)
{
    if ((key >= '0' && key <= '9') || key == 8 || key == 127)
        return true;
    if (key == 13) {
        // Enter goes on to the next control, as Tab does.
        if (focusWidget() != Text1)
            Text1->setFocus();
        // Qt moves on from the widget that has the focus, which is why Text1 is given it first. By
        // the tab order set in the constructor the next stop is Command1.
        focusNextChild();
    }
    return false;
}

// The ID goes out high byte first, the order Show_Id expects: 305419896 (12345678h) becomes 12h,
// 34h, 56h, 78h. SendBuf[1] counts these four bytes, and finish_frame comes last, when the
// contents stand.
void Form6::pack_wrid_cmd(uint32_t id)
{
    SendBuf[0] = Link::Cmd::WriteId;
    SendBuf[1] = 4;
    SendBuf[2] = static_cast<uint8_t>(id >> 24);
    SendBuf[3] = static_cast<uint8_t>(id >> 16);
    SendBuf[4] = static_cast<uint8_t>(id >> 8);
    SendBuf[5] = static_cast<uint8_t>(id);
    Link::finish_frame();
}

// The three zero bytes are written out because SendBuf is shared and may still hold ID bytes from
// pack_wrid_cmd.
void Form6::pack_rdid_cmd()
{
    SendBuf[0] = Link::Cmd::ReadId;
    SendBuf[1] = 3;
    SendBuf[2] = 0;
    SendBuf[3] = 0;
    SendBuf[4] = 0;
    Link::finish_frame();
}

// Reverses pack_wrid_cmd: bytes 0, 1, 0, 2 give (0 * 256 + 1) * 65536 + 0 * 256 + 2 = 65538. The
// sum is made in double because a high byte of 128 or more would overflow a 32-bit int.
void Form6::Show_Id()
{
    const double id = (RxData[0] * 256.0 + RxData[1]) * 65536.0 + RxData[2] * 256.0 + RxData[3];
    Text1->setText(Platform::shortNum(id));
}

// The steps capture the local id by reference, so they must not be kept or run after this method
// returns.
void Form6::Command1_Click()
{
    Busy busy(this);
    // Every try sends the ID checked here, and the success advances that
    // same ID, even if the box is edited while the reply is awaited.
    uint32_t id = 0;
    ToolExchange::Steps s;
    s.prepare = [this, &id] {
        Link::link().discardInput();
        paintText1(kInactiveBorder);
        const QString t = Text1->text();
        const double v = Platform::leadingNumber(t);
        // Only whole numbers 0..4294967295 are IDs (typing gives nothing else).
        if (t.isEmpty() || v > kMaxId || v < 0 || v != std::floor(v)) {
            Platform::msgBox(MsgText[27], Platform::vbExclamation, MsgText[1]);
            paintText1(kRed);
            return false;
        }
        id = static_cast<uint32_t>(v);
        return true;
    };
    s.clearCmdPar = false; // the ID frame carries no parameters
    s.beforeTries = [this] { Command1->setEnabled(false); };
    s.build = [this, &id] {
        pack_wrid_cmd(id);
        return true;
    };
    s.answered = [this, &id] {
        paintText1(kGreen);
        // The count exists only as the text of Text2, so that text has to stay a number.
        Text2->setText(Platform::shortNum(Platform::leadingNumber(Text2->text()) + 1));
        // Unsigned arithmetic wraps: after 4294967295 the box shows 0.
        Text1->setText(QString::number(static_cast<uint32_t>(id + 1u)));
    };
    s.failed = [this] { paintText1(kRed); };
    if (ToolExchange::write(s) == ToolExchange::Outcome::Refused)
        return;
    Command1->setEnabled(true);
    // Qt takes the focus from a button that is disabled. Giving it back lets the next ID of a
    // series be written from the keyboard.
    Command1->setFocus();
}

// A successful read replaces the number in Text1, so the next write starts from the ID just read.
void Form6::Command2_Click()
{
    Busy busy(this);
    ToolExchange::Steps s;
    s.prepare = [this] {
        Link::link().discardInput();
        return true;
    };
    s.beforeTries = [this] { Command2->setEnabled(false); };
    s.build = [this] {
        pack_rdid_cmd();
        return true;
    };
    s.answered = [this] { Show_Id(); };
    s.afterReadOk = [this] { paintText1(kGreen); };
    if (ToolExchange::read(s) == ToolExchange::Outcome::Refused)
        return;
    Command2->setEnabled(true);
}

void showForm6()
{
    showTool(g_form6, Link::toolParent());
}

Form6 *form6() { return g_form6.data(); }
