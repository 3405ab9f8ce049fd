/*
 * Builds the level window and carries ten levels between its boxes and the radio. A read sends the
 * frame of pack_rdvol_cmd and Show_Vol spreads the received values over bars and boxes; a write
 * gathers the box texts in pack_wrvol_cmd. Both directions go through kWireOrder, which maps a
 * place in the frame to a control number. A moving bar fills its box, never the reverse.
 */
#include "tools/audio_level_window.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "platform/convert.h"
#include "tools/tool_exchange.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Module1;
using Platform::VbText;

namespace {

// A QPointer clears itself when the window is destroyed, so form7() then gives nullptr and not a
// dangling address.
QPointer<Form7> g_form7;

constexpr int kMin = 1;
constexpr int kMax = 63;

// Wire order of the level block: MIC, Vol01..Vol08, PMIC.
const int kWireOrder[10] = {9, 1, 2, 3, 4, 5, 6, 7, 8, 10};

} // namespace

Form7::Form7(QWidget *parent) : ToolWindow(parent)
{
    // Its handlers show and send nothing more once it is closed.
    endExchangeOnClose();
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Volume"));
    auto *top = new QVBoxLayout(this);

    auto row = [this](QGroupBox *frame, QGridLayout *g, int r, int n, const QString &caption) {
        Label[n] = new QLabel(caption, frame);
        Label[n]->setObjectName(QStringLiteral("Label%1").arg(n));
        HScroll[n] = new QScrollBar(Qt::Horizontal, frame);
        HScroll[n]->setObjectName(QStringLiteral("HScroll%1").arg(n));
        HScroll[n]->setRange(kMin, kMax);
        HScroll[n]->setSingleStep(1);
        HScroll[n]->setPageStep(1);
        HScroll[n]->setValue(1);
        HScroll[n]->setMinimumWidth(160);
        Text[n] = new VbText(frame);
        Text[n]->setObjectName(QStringLiteral("Text%1").arg(n));
        Text[n]->setAlignment(Qt::AlignCenter);
        Text[n]->setMaximumWidth(60);
        g->addWidget(Label[n], r, 0);
        g->addWidget(HScroll[n], r, 1);
        g->addWidget(Text[n], r, 2);
        // The box is also the context object of the connection, so Qt drops the connection when
        // the box is destroyed and the captured pointer is not used after that.
        VbText *box = Text[n];
        // The box follows its bar; typing into the box leaves the bar alone.
        connect(HScroll[n], &QScrollBar::valueChanged, box,
                [box](int v) { box->setText(QString::number(v)); });
    };

    Frame2 = new QGroupBox(QStringLiteral("MIC"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto *g2 = new QGridLayout(Frame2);
    row(Frame2, g2, 0, 9, QStringLiteral("MIC"));

    Frame1 = new QGroupBox(QStringLiteral("Spk"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *g1 = new QGridLayout(Frame1);
    for (int n = 1; n <= 8; ++n)
        row(Frame1, g1, n - 1, n, QStringLiteral("Vol%1").arg(n, 2, 10, QLatin1Char('0')));

    Frame3 = new QGroupBox(QStringLiteral("PMIC"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto *g3 = new QGridLayout(Frame3);
    row(Frame3, g3, 0, 10, QStringLiteral("PMIC"));

    Label[11] = new QLabel(QStringLiteral("注：RF4818 方案 MIC:1--31"), this);
    Label[11]->setObjectName(QStringLiteral("Label11"));

    Command1 = new QPushButton(QStringLiteral("READ"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("WRITE"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    auto *buttons = new QHBoxLayout();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);

    top->addWidget(Frame2);
    top->addWidget(Frame1);
    top->addWidget(Frame3);
    top->addWidget(Label[11]);
    top->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    Form_Load();
}

void Form7::Form_Load()
{
    // Each start value here differs from the 1 set in the constructor, so valueChanged fires and
    // fills the box. A start value of 1 would raise no signal and leave its box unfilled.
    HScroll[9]->setValue(10);
    HScroll[10]->setValue(10);
    const int vol[8] = {2, 8, 10, 12, 14, 16, 18, 22};
    for (int n = 1; n <= 8; ++n)
        HScroll[n]->setValue(vol[n - 1]);
}

bool Form7::pack_rdvol_cmd()
{
    // 56h, 03h, CmdPar1, CmdPar2, 07h, checksum.
    const int16_t tail[1] = {7};
    return Link::pack_Data_Cmd(Link::Cmd::ReadAudioLevels, tail, 1, 1);
}

bool Form7::pack_wrvol_cmd()
{
    int16_t data[10];
    // Place 0 of the frame takes Text[9], places 1 to 8 take Text[1] to Text[8], and place 9 takes
    // Text[10].
    for (int k = 0; k < 10; ++k) {
        int b = 0;
        if (!Platform::textToByte(Text[kWireOrder[k]]->text(), b))
            return false;
        data[k] = static_cast<int16_t>(b);
    }
    return Link::pack_Data_Cmd(Link::Cmd::WriteAudioLevels, data, 10, 10);
}

void Form7::Show_Vol()
{
    // A level outside 1..63 cannot be set on a bar: the bar goes to the nearest
    // end and the box shows the radio's value, so a write sends it back unchanged.
    for (int k = 0; k < 10; ++k) {
        const int n = kWireOrder[k];
        const int v = RxData[k];
        // The bar is set before the box, because a moving bar writes its own value into the box. A
        // received 80 moves the bar to 63, and the setText that follows replaces the 63 in the box
        // with 80.
        HScroll[n]->setValue(qBound(kMin, v, kMax));
        Text[n]->setText(QString::number(v));
    }
}

void Form7::Command1_Click()
{
    Busy busy(this);
    ToolExchange::Steps s;
    s.build = [this] { return pack_rdvol_cmd(); };
    s.answered = [this] { Show_Vol(); };
    ToolExchange::read(s);
}

void Form7::Command2_Click()
{
    Busy busy(this);
    ToolExchange::Steps s;
    // A box that is no byte ends the write before anything more is sent,
    // reported as a failure.
    s.build = [this] { return pack_wrvol_cmd(); };
    // After a write the boxes stay as typed: this step is not Show_Vol, so nothing is copied back
    // from RxData.
    s.answered = ToolExchange::adjustedOk;
    ToolExchange::write(s);
}

void showForm7()
{
    showTool(g_form7, Link::toolParent());
}

Form7 *form7() { return g_form7.data(); }
