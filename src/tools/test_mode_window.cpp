/*
 * Starts and stops the radio's stream of monitor readings, shows those readings, and runs the DTMF
 * tests. A monitor request is sent without waiting; its readings arrive later through the handler
 * set in the constructor, which finds the window by form4(). A DTMF test waits for its answer and
 * reports it in a message box. Both kinds build their frame in buffers shared with other
 * exchanges, so they take an OperationScope, except for a stop sent while the link is busy.
 */
#include "tools/test_mode_window.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "platform/msgbox.h"
#include "platform/pump.h"
#include "platform/vb_widgets.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Module1;
using Platform::VbCombo;
using Platform::VbText;

namespace TestMode {

static QPointer<Form4> g_form4;

// ---------------------------------------------------------------- shape

Shape::Shape(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(16, 16);
}

void Shape::setFillColor(unsigned bgr)
{
    m_bgr = bgr;
    // Only schedules the repaint; paintEvent reads m_bgr later, so several changes in a row may be
    // drawn once, with the last colour.
    update();
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The lowest byte is red: 0000FFh gives 255,0,0 and 00FF00h gives 0,255,0.
    const QColor c(m_bgr & 0xFF, (m_bgr >> 8) & 0xFF, (m_bgr >> 16) & 0xFF);
    p.setBrush(c);
    p.setPen(Qt::black);
    // Two pixels less than the shorter side keep the outline inside the widget. At 40 x 16 the
    // diameter is 14 and the circle starts at x = 13, y = 1.
    const int d = qMin(width(), height()) - 2;
    p.drawEllipse(QRect((width() - d) / 2, (height() - d) / 2, d, d));
}

// ---------------------------------------------------------------- window

static VbText *box(QWidget *parent, const QString &text = QString())
{
    auto *t = new VbText(parent);
    t->setText(text);
    return t;
}

Form4::Form4(QWidget *parent) : ToolWindow(parent)
{
    setObjectName(QStringLiteral("Form4"));
    // Its handlers show and send nothing more once it is closed.
    endExchangeOnClose();
    setWindowTitle(QStringLiteral("Test mode"));

    Frame1 = new QGroupBox(QStringLiteral("RSSI"), this);
    Label1 = new QLabel(QStringLiteral("RSSI(Reg68)"), Frame1);
    Label2 = new QLabel(QStringLiteral("SNR(Reg102)"), Frame1);
    Label3 = new QLabel(QStringLiteral("AFC(Reg70)"), Frame1);
    Label4 = new QLabel(QStringLiteral("AudioLv(Reg74)"), Frame1);
    Text1 = box(Frame1);
    Text2 = box(Frame1);
    Text3 = box(Frame1);
    Text4 = box(Frame1);
    Command1 = new QPushButton(QStringLiteral("start"), Frame1);
    Command2 = new QPushButton(QStringLiteral("stop"), Frame1);
    auto *g1 = new QGridLayout(Frame1);
    QLabel *l1[] = {Label1, Label2, Label3, Label4};
    VbText *t1[] = {Text1, Text2, Text3, Text4};
    for (int i = 0; i < 4; ++i) {
        g1->addWidget(l1[i], i, 0);
        g1->addWidget(t1[i], i, 1);
    }
    g1->addWidget(Command1, 4, 0);
    g1->addWidget(Command2, 4, 1);

    Frame2 = new QGroupBox(QStringLiteral("Battery AD"), this);
    Label5 = new QLabel(QStringLiteral("charging"), Frame2);
    Shape1 = new Shape(Frame2);
    Shape1->setFillColor(kGreen);
    Label6 = new QLabel(QStringLiteral("AD "), Frame2);
    Text5 = box(Frame2, QStringLiteral("0"));
    Command3 = new QPushButton(QStringLiteral("start"), Frame2);
    Command4 = new QPushButton(QStringLiteral("stop"), Frame2);
    auto *g2 = new QGridLayout(Frame2);
    g2->addWidget(Label5, 0, 0);
    g2->addWidget(Shape1, 0, 1, Qt::AlignLeft);
    g2->addWidget(Label6, 1, 0);
    g2->addWidget(Text5, 1, 1);
    g2->addWidget(Command3, 2, 0);
    g2->addWidget(Command4, 2, 1);

    Frame3 = new QGroupBox(QStringLiteral("测试模式"), this);
    Label7 = new QLabel(QStringLiteral("测试类型"), Frame3);
    Combo1 = new VbCombo(Frame3, true);
    Label8 = new QLabel(QStringLiteral("参数1"), Frame3);
    Text6 = box(Frame3, QStringLiteral("0"));
    Label9 = new QLabel(QStringLiteral("参数2"), Frame3);
    Text7 = box(Frame3, QStringLiteral("0"));
    Command5 = new QPushButton(QStringLiteral("开始"), Frame3);
    Command6 = new QPushButton(QStringLiteral("停止"), Frame3);
    auto *g3 = new QGridLayout(Frame3);
    g3->addWidget(Label7, 0, 0);
    g3->addWidget(Combo1, 0, 1);
    g3->addWidget(Label8, 1, 0);
    g3->addWidget(Text6, 1, 1);
    g3->addWidget(Label9, 2, 0);
    g3->addWidget(Text7, 2, 1);
    g3->addWidget(Command5, 3, 0);
    g3->addWidget(Command6, 3, 1);

    auto *top = new QHBoxLayout;
    top->addWidget(Frame1);
    top->addWidget(Frame2);
    auto *v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(Frame3);

    connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form4::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form4::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form4::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form4::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form4::Command6_Click);

    // Set before the handler is registered, so that a frame arriving from then on finds this
    // window through form4().
    g_form4 = this;
    // The receiver hands every good frame to the window while the monitor runs.
    Link::link().setMonitorHandler([] { TestMode::display_Monit(); });
    Form_Load();
}

Form4::~Form4()
{
    // A newer window may have taken the pointer by the time this one is destroyed; it must then
    // stay, or the new window would get no more readings.
    if (g_form4 == this)
        g_form4 = nullptr;
}

void Form4::Form_Load()
{
    Text1->setText(QStringLiteral("0"));
    Text2->setText(QStringLiteral("0"));
    Text3->setText(QStringLiteral("0"));
    Text4->setText(QStringLiteral("0"));
    Combo1->setItems({QStringLiteral("DTMF 发射测试"), QStringLiteral("DTMF 接收测试")});
    Combo1->setText(Combo1->itemText(0));
    // Command5_Click goes by the list index and not by the text, so the first entry has to be
    // selected for the transmit test to be the default.
    Combo1->setListIndex(0);
}

// The mode travels as one byte, and the cast alone would turn 256 into 0. A mode out of range
// returns before SendBuf is touched.
bool Form4::pack_monit_cmd(int16_t mode)
{
    if (mode < 0 || mode > 255)
        return false;
    SendBuf[0] = Link::Cmd::Monitor;
    SendBuf[1] = 0x01;
    SendBuf[2] = static_cast<uint8_t>(mode);
    Link::finish_frame();
    return true;
}

// One monitor request, sent once; nothing is awaited. A start sets MonitOn
// before sending so the first streamed frame is already shown.
void Form4::monitor(int16_t mode, bool start, bool clearData)
{
    Busy busy(this);
    // Only a stop takes this way. A start on a busy link goes on to the scope below and is dropped
    // when that is not ok.
    if (!start && Link::link().busy()) {
        // A stop always goes out, even while another exchange waits (a DTMF
        // test during the stream): that exchange keeps its request and its
        // reply data; only the stream ends.
        MonitOn = 0;
        Link::link().sendAside([mode] { return pack_monit_cmd(mode); });
        return;
    }
    // SendBuf is shared: another exchange waiting now would resend our frame.
    Link::OperationScope op;
    if (!op.ok())
        return;
    if (start) {
        RxReady = 0;
        MonitOn = 1;
    } else {
        // Wiping RxData is allowed only under the scope, where no other exchange is waiting for
        // its reply; the busy branch above therefore leaves it alone.
        if (clearData) {
            OpDone = 0;
            for (int i = 0; i <= 17; ++i)
                RxData[i] = 0;
        }
        // Cleared before the stop goes out, so frames still arriving meanwhile are no longer
        // shown.
        MonitOn = 0;
    }
    if (!pack_monit_cmd(mode))
        return;
    Link::link().send_uart();
}

void Form4::Command1_Click() { monitor(Link::Cmd::MonitorReceiver, true, false); }
// Both stop buttons send the same MonitorStop and clear the same MonitOn, so either one ends the
// stream of the other group too. They differ only in wiping the receive data.
void Form4::Command2_Click() { monitor(Link::Cmd::MonitorStop, false, true); }
void Form4::Command3_Click() { monitor(Link::Cmd::MonitorBattery, true, false); }
void Form4::Command4_Click() { monitor(Link::Cmd::MonitorStop, false, false); }

// This pack_Data_Cmd call is given no array, so the three words must stand in DataWord, and their
// number in DataCnt, beforehand. They are filled after the scope is taken, since another exchange
// could be using them.
void Form4::dtmfTest(int16_t code)
{
    Busy busy(this);
    Link::OperationScope op;
    if (!op.ok())
        return;
    CmdPar1 = 0;
    CmdPar2 = 0;
    DataWord[0] = code;
    DataWord[1] = 0;
    DataWord[2] = 0;
    DataCnt = 3;
    const bool ok = Link::pack_Data_Cmd(Link::Cmd::DtmfTest, DataCnt) && Link::link().Pc_Send_dt() == 1;
    if (closing())
        return; // window closed or program exiting: nothing to report to
    Platform::msgBox(ok ? QStringLiteral("测试模式 写 OK!!") : QStringLiteral("测试模式 写 出错!!"),
                     Platform::vbOKOnly, QStringLiteral("测试模式选择"));
}

// A typed text that matches no entry counts as the receive test.
void Form4::Command5_Click()
{
    dtmfTest(Combo1->listIndex() == 0 ? Link::Cmd::DtmfTransmitTest : Link::Cmd::DtmfReceiveTest);
}
void Form4::Command6_Click() { dtmfTest(Link::Cmd::DtmfStop); }

void Form4::display_Monit()
{
    // 16-bit readings are shown unsigned (high byte x 256 + low byte), so a
    // high byte of 128 or more is shown like any other reading.
    const auto word = [](int hi, int lo) { return QString::number(int(RxData[hi]) * 256 + RxData[lo]); };
    // The first byte tells which group of readings the frame holds; a frame with another first
    // byte changes nothing in the window. As an example of a 16-bit reading, bytes 1 and 44 are
    // shown as 1 * 256 + 44 = 300.
    switch (RxData[0]) {
    case Link::Cmd::MonitorSetReceiver:
        Text1->setText(QString::number(RxData[1]));
        Text2->setText(word(2, 3));
        Text3->setText(word(4, 5));
        Text4->setText(QString::number(RxData[6]));
        break;
    case Link::Cmd::MonitorSetBattery:
        // Only the value 1 turns the lamp red; every other value shows green.
        Shape1->setFillColor(RxData[1] == 1 ? kRed : kGreen);
        Text5->setText(word(2, 3));
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- openers

void showForm4() { showTool(g_form4, Link::toolParent()); }

Form4 *form4()
{
    // A window that is waiting to be unloaded still exists but counts as gone, so it receives no
    // more readings.
    if (g_form4 && !g_form4->unloadPending())
        return g_form4.data();
    return nullptr;
}

// Looks the window up for each frame instead of holding a pointer, so the handler may stay
// registered after the window is gone; its frames are then dropped.
void display_Monit()
{
    if (Form4 *w = form4())
        w->display_Monit();
}

} // namespace TestMode
