#include "tools/engineering_window.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "platform/codepage.h"
#include "platform/convert.h"
#include "platform/msgbox.h"
#include "platform/pump.h"
#include "tools/band_table_window.h"
#include "tools/tool_exchange.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Module1;
using Platform::VbText;

namespace {

QPointer<Form3> g_form3;

struct SliderDef {
    int min, max, load;
};
// Index = slider number; the load values are set in this order too.
const SliderDef kSliders[8] = {
    {0, 0, 0},
    {10, 254, 42}, // RSSI narrow
    {10, 254, 40}, // RSSI wide
    {0, 128, 70},  // TX PWM high power
    {0, 128, 35},  // TX PWM low power
    {0, 128, 26},  // RX PWM (kept in the window only)
    {0, 254, 53},  // noise narrow
    {0, 254, 53},  // noise wide
};

} // namespace

Form3::Form3(QWidget *parent) : ToolWindow(parent)
{
    // Its handlers show and send nothing more once it is closed.
    endExchangeOnClose();
    setObjectName(QStringLiteral("Form3"));
    auto *top = new QVBoxLayout(this);

    auto row = [this](QGridLayout *g, int r, QLabel *label, int n) {
        m_scroll[n] = new QScrollBar(Qt::Horizontal, this);
        m_scroll[n]->setObjectName(QStringLiteral("HScroll%1").arg(n));
        m_scroll[n]->setRange(kSliders[n].min, kSliders[n].max);
        m_scroll[n]->setSingleStep(1);
        m_scroll[n]->setPageStep(1);
        m_scroll[n]->setValue(kSliders[n].min);
        m_scroll[n]->setMinimumWidth(160);
        m_text[n] = new VbText(this);
        m_text[n]->setObjectName(QStringLiteral("Text%1").arg(n));
        m_text[n]->setMaximumWidth(60);
        label->setObjectName(QStringLiteral("Label%1").arg(n));
        g->addWidget(label, r, 0);
        g->addWidget(m_scroll[n], r, 1);
        g->addWidget(m_text[n], r, 2);
        VbText *box = m_text[n];
        // The box follows its slider; typing into the box leaves the slider alone.
        connect(m_scroll[n], &QScrollBar::valueChanged, box,
                [box](int v) { box->setText(QString::number(v)); });
    };

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *g1 = new QGridLayout(Frame1);
    Label1 = new QLabel(Frame1);
    Label2 = new QLabel(Frame1);
    row(g1, 0, Label1, 1);
    row(g1, 1, Label2, 2);

    Frame2 = new QGroupBox(QStringLiteral("Power DA"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto *g2 = new QGridLayout(Frame2);
    Label3 = new QLabel(Frame2);
    Label4 = new QLabel(Frame2);
    Label5 = new QLabel(Frame2);
    row(g2, 0, Label3, 3);
    row(g2, 1, Label4, 4);
    row(g2, 2, Label5, 5);

    Frame3 = new QGroupBox(QStringLiteral("Noise调整"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto *g3 = new QGridLayout(Frame3);
    Label6 = new QLabel(QStringLiteral("Noise窄带"), Frame3);
    Label7 = new QLabel(QStringLiteral("Noise宽带"), Frame3);
    row(g3, 0, Label6, 6);
    row(g3, 1, Label7, 7);

    HScroll1 = m_scroll[1], HScroll2 = m_scroll[2], HScroll3 = m_scroll[3], HScroll4 = m_scroll[4];
    HScroll5 = m_scroll[5], HScroll6 = m_scroll[6], HScroll7 = m_scroll[7];
    Text1 = m_text[1], Text2 = m_text[2], Text3 = m_text[3], Text4 = m_text[4];
    Text5 = m_text[5], Text6 = m_text[6], Text7 = m_text[7];

    Command1 = new QPushButton(this);
    Command2 = new QPushButton(this);
    Command3 = new QPushButton(QStringLiteral("频段信息"), this);
    Command4 = new QPushButton(QStringLiteral("版本信息"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3->setObjectName(QStringLiteral("Command3"));
    Command4->setObjectName(QStringLiteral("Command4"));
    auto *buttons = new QHBoxLayout();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    buttons->addWidget(Command4);

    top->addWidget(Frame1);
    top->addWidget(Frame2);
    top->addWidget(Frame3);
    top->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });

    Form_Load();
}

void Form3::Form_Load()
{
    set_eng_caption();
    for (int n = 1; n <= 7; ++n)
        m_scroll[n]->setValue(kSliders[n].load);
}

void Form3::set_eng_caption()
{
    setWindowTitle(EngText[0]);
    Frame1->setTitle(EngText[1]);
    Label1->setText(EngText[2]);
    Label2->setText(EngText[3]);
    Label3->setText(EngText[7]);
    Label4->setText(EngText[8]);
    Label5->setText(EngText[9]);
    Command1->setText(EngText[4]);
    Command2->setText(EngText[5]);
}

bool Form3::pack_rdcal_cmd()
{
    // 54h, 03h, CmdPar1, CmdPar2, 07h, checksum.
    const int16_t tail[1] = {7};
    return Link::pack_Data_Cmd(Link::Cmd::ReadCalibration, tail, 1, 1);
}

bool Form3::pack_wrcal_cmd()
{
    // Block order: high power, low power, RSSI narrow, RSSI wide, 80h, 00h, noise narrow, noise wide.
    VbText *const from[8] = {Text3, Text4, Text1, Text2, nullptr, nullptr, Text6, Text7};
    int16_t data[8];
    for (int k = 0; k < 8; ++k) {
        if (k == 4) {
            data[k] = 0x80;
        } else if (k == 5) {
            data[k] = 0;
        } else {
            int b = 0;
            if (!Platform::textToByte(from[k]->text(), b))
                return false;
            data[k] = static_cast<int16_t>(b);
        }
    }
    return Link::pack_Data_Cmd(Link::Cmd::WriteCalibration, data, 8, 8);
}

void Form3::show_cal_data()
{
    // A byte outside its slider's range cannot be set there: the slider goes to
    // the nearest end and the box shows the radio's byte, so a write sends it back
    // unchanged instead of a value nobody saw.
    auto show = [this](int n, int v) {
        m_scroll[n]->setValue(qBound(kSliders[n].min, v, kSliders[n].max));
        m_text[n]->setText(QString::number(v));
    };
    show(3, RxData[0]);
    show(4, RxData[1]);
    show(1, RxData[2]);
    show(2, RxData[3]);
    show(6, RxData[6] >= 255 ? 0 : RxData[6]);
    show(7, RxData[7] >= 255 ? 0 : RxData[7]);
}

void Form3::Command1_Click()
{
    Busy busy(this);
    ToolExchange::Steps s;
    s.build = [this] { return pack_rdcal_cmd(); };
    s.answered = [this] { show_cal_data(); };
    s.stopTimer3Again = true;
    ToolExchange::read(s);
}

void Form3::Command2_Click()
{
    Busy busy(this);
    ToolExchange::Steps s;
    // The boxes are read again for every try; a box that is no byte ends the
    // write before anything more is sent, reported as a failure.
    s.build = [this] { return pack_wrcal_cmd(); };
    s.answered = ToolExchange::adjustedOk;
    ToolExchange::write(s);
}

void Form3::Command3_Click() { BandTable::showForm12(); }

QString Form3::versionText()
{
    QString result;
    QByteArray line;
    bool ended = false;
    for (int i = 0; i < 256; ++i) {
        const uint8_t b = RxLineBuf[i];
        if (b == 13) {
            ended = true;
            break;
        }
        if (b == 10) {
            result += QStringLiteral("\r\n") + Platform::fromAnsi(line);
            line.clear();
        } else {
            line.append(static_cast<char>(b));
        }
    }
    result += QStringLiteral("\r\n");
    if (ended)
        result += Platform::fromAnsi(line);
    return result;
}

void Form3::Command4_Click()
{
    Busy busy(this);
    Link::OperationScope op;
    if (!op.ok())
        return; // switching the receiver to lines now would break the waiting exchange
    BandTable::init_send_str();
    // Parameters as the previous exchange left them; a value no byte can hold
    // builds nothing and counts as no answer.
    const bool answered = Link::pack_pc_cmd(Link::Cmd::ReadVersion) && Link::link().Pc_Send_dt() == 1;
    if (!closing()) {
        if (answered)
            Platform::msgBox(versionText());
        else
            Platform::msgBox(QStringLiteral("REG 读 出错!!"), Platform::vbOKOnly,
                             QStringLiteral("RF Reg"));
    }
    RxLineMode = 0;
}

void showForm3()
{
    showTool(g_form3, Link::toolParent());
}

Form3 *form3() { return g_form3.data(); }
