/*
 * Shows a signed correction as a slider with a locked text box and exchanges it with the radio as
 * one two's complement byte. A read passes show_crs_val to SingleRequest::read to put the reply on
 * the slider; a write builds its frame from the box text in pack_crs_cmd. HScroll1_Change keeps
 * the box in step with the slider, so the write sends what the slider shows.
 */
#include "tools/crystal_window.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "platform/convert.h"
#include "platform/vb_widgets.h"
#include "tools/single_request.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

using namespace Module1;
using Platform::VbText;

namespace Crystal {

static QPointer<Form14> g_form14;

Form14::Form14(QWidget *parent) : ToolWindow(parent)
{
    // Its handlers show and send nothing more once it is closed.
    endExchangeOnClose();
    setObjectName(QStringLiteral("Form14"));
    setWindowTitle(QStringLiteral("RF 晶体修正"));

    Label1 = new QLabel(QStringLiteral("晶体修正值"), this);
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setRange(-127, 127);
    HScroll1->setSingleStep(1);
    HScroll1->setPageStep(1);
    HScroll1->setValue(0);
    HScroll1->setMinimumWidth(220);
    Text1 = new VbText(this);
    Text1->setLocked(true);
    Text1->setMaximumWidth(60);
    Text1->setText(QStringLiteral("0"));
    Command1 = new QPushButton(QStringLiteral("读"), this);
    Command2 = new QPushButton(QStringLiteral("写"), this);

    auto *row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(HScroll1);
    row->addWidget(Text1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *v = new QVBoxLayout(this);
    v->addLayout(row);
    v->addLayout(buttons);

    connect(HScroll1, &QScrollBar::valueChanged, this, &Form14::HScroll1_Change);
    connect(Command1, &QPushButton::clicked, this, &Form14::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form14::Command2_Click);
}

void Form14::HScroll1_Change() { Text1->setText(QString::number(HScroll1->value())); }

void Form14::show_crs_val()
{
    // Bytes from 128 up stand for negative values: 200 becomes -56, while 127 stays 127. The byte
    // 128 becomes -128 and is shown as 0.
    int v = RxData[4];
    if (v >= 128)
        v -= 256;
    // -128 has no place on the slider.
    if (v < -127 || v > 127)
        v = 0;
    // The buffer now holds the signed value. A second call on the same reply gives the same
    // result, because a negative number passes the first test unchanged.
    RxData[4] = static_cast<int16_t>(v);
    HScroll1->setValue(v);
    // Needed when the slider already stood at v: valueChanged is not raised then, so the handler
    // does not refresh the box.
    Text1->setText(QString::number(HScroll1->value()));
}

bool Form14::pack_crs_cmd()
{
    const double x = std::nearbyint(Platform::leadingNumber(Text1->text()));
    int b = 0;
    // Negative values are sent as 256 plus the value: -1 goes out as 255 and -56 as 200, which
    // show_crs_val turns back.
    if (!Platform::toByte(x < 0 ? x + 256 : x, b))
        return false;
    const int16_t data[2] = {0, static_cast<int16_t>(b)};
    return Link::pack_Data_Cmd(Link::Cmd::WriteCrystal, data, 2, 2);
}

void Form14::Command1_Click()
{
    // The correction is the reply's fifth data byte.
    SingleRequest::read(*this, Link::Cmd::ReadCrystal, 5, [this] { show_crs_val(); return true; },
                        {QStringLiteral("读 OK!!"), QStringLiteral("晶体修正 读 出错!!"), QStringLiteral("晶体修正")});
}

void Form14::Command2_Click()
{
    SingleRequest::write(*this, [this] { return pack_crs_cmd(); },
                         {QStringLiteral("晶体修正 写 OK!!"), QStringLiteral("晶体修正 写 出错!!"),
                          QStringLiteral("晶体修正")});
}

void showForm14() { showTool(g_form14, Link::toolParent()); }

} // namespace Crystal
