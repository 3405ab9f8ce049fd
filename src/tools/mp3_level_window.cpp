/*
 * Shows eight volume steps as sliders with a box beside each, and exchanges all eight with the
 * radio in one frame. A slider move reaches its box through HScroll_Change, and pack_mp3_cmd sends
 * what the boxes hold, not the slider positions. SingleRequest runs both exchanges and calls back
 * into show_mp3_vol or pack_mp3_cmd. In both directions data byte 0 is not a step, so the step at
 * index i travels at i + 1.
 */
#include "tools/mp3_level_window.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "platform/convert.h"
#include "platform/vb_widgets.h"
#include "tools/single_request.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Module1;
using Platform::VbText;

namespace Mp3Level {

static QPointer<Form11> g_form11;
static const int kMin = 1, kMax = 31;

Form11::Form11(QWidget *parent) : ToolWindow(parent)
{
    // Its handlers show and send nothing more once it is closed.
    endExchangeOnClose();
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("Mp3"));

    Frame1 = new QGroupBox(QStringLiteral("Mp3 VOL"), this);
    auto *g = new QGridLayout(Frame1);
    for (int i = 0; i < kSteps; ++i) {
        Label[i] = new QLabel(QStringLiteral("Vol%1").arg(i + 1), Frame1);
        HScroll[i] = new QScrollBar(Qt::Horizontal, Frame1);
        HScroll[i]->setRange(kMin, kMax);
        HScroll[i]->setSingleStep(1);
        HScroll[i]->setPageStep(1);
        HScroll[i]->setMinimumWidth(160);
        Text[i] = new VbText(Frame1);
        Text[i]->setLocked(true);
        Text[i]->setMaximumWidth(50);
        g->addWidget(Label[i], i, 0);
        g->addWidget(HScroll[i], i, 1);
        g->addWidget(Text[i], i, 2);
        // Connected only once Text[i] exists: setRange above already moves the value from 0 to 1,
        // and HScroll_Change would then use a pointer not yet set.
        connect(HScroll[i], &QScrollBar::valueChanged, this, [this, i] { HScroll_Change(i); });
    }
    Command1 = new QPushButton(QStringLiteral("读"), this);
    Command2 = new QPushButton(QStringLiteral("写"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *v = new QVBoxLayout(this);
    v->addWidget(Frame1);
    v->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &Form11::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form11::Command2_Click);
    Form_Load();
}

void Form11::Form_Load()
{
    static const int start[kSteps] = {3, 7, 11, 15, 19, 23, 27, 31};
    for (int i = 0; i < kSteps; ++i) {
        HScroll[i]->setValue(start[i]);
        // setValue signals only a changed value. The direct call fills the box even when the
        // slider already stands at its start position.
        HScroll_Change(i);
    }
}

void Form11::HScroll_Change(int i) { Text[i]->setText(QString::number(HScroll[i]->value())); }

// Reads RxData[1] to RxData[8] without a length test of its own; the caller must have made sure of
// nine data bytes, as the minimum length in Command1_Click does.
bool Form11::show_mp3_vol()
{
    // A step the slider cannot hold would otherwise be clamped unseen: take
    // the reply whole or not at all.
    for (int i = 1; i <= kSteps; ++i)
        if (RxData[i] < kMin || RxData[i] > kMax)
            return false;
    for (int i = 1; i <= kSteps; ++i) {
        HScroll[i - 1]->setValue(RxData[i]);
        Text[i - 1]->setText(QString::number(HScroll[i - 1]->value()));
    }
    return true;
}

// The start values give the data 0, 3, 7, 11, 15, 19, 23, 27, 31. A box that does not convert to a
// byte ends the build with false, and SingleRequest::write then sends nothing.
bool Form11::pack_mp3_cmd()
{
    int16_t data[1 + kSteps] = {0};
    for (int i = 0; i < kSteps; ++i) {
        int b = 0;
        if (!Platform::textToByte(Text[i]->text(), b))
            return false;
        data[1 + i] = static_cast<int16_t>(b);
    }
    return Link::pack_Data_Cmd(Link::Cmd::WriteMp3Levels, data, 1 + kSteps, 1 + kSteps);
}

void Form11::Command1_Click()
{
    // The reply carries the MIC value and the eight steps.
    SingleRequest::read(*this, Link::Cmd::ReadMp3Levels, 1 + kSteps, [this] { return show_mp3_vol(); },
                        {QStringLiteral("Mp3 OK!!"), QStringLiteral("Mp3 读 出错!!"), QStringLiteral("Mp3")});
}

void Form11::Command2_Click()
{
    SingleRequest::write(*this, [this] { return pack_mp3_cmd(); },
                         {QStringLiteral("Mp3 写 OK!!"), QStringLiteral("Mp3 写 出错!!"), QStringLiteral("Mp3")});
}

void showForm11() { showTool(g_form11, Link::toolParent()); }

} // namespace Mp3Level
