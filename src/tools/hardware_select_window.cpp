/*
 * Shows and changes two hardware options of the radio through two combo boxes. PttPinIdx and
 * PkeyAdIdx hold the chosen list positions: box signals update them, a read sets them from RxData
 * and pushes them back into the boxes, and a write turns them into four values in DataWord. The
 * voltage texts must be filled in before Combo2 gets its entries. A write runs inside an
 * OperationScope and stops at once when that is refused.
 */
#include "tools/hardware_select_window.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "platform/convert.h"
#include "platform/msgbox.h"
#include "platform/vb_widgets.h"
#include "tools/single_request.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

using namespace Module1;
using Platform::VbCombo;

namespace HardwareSelect {

int16_t PttPinIdx = 0;
int16_t PkeyAdIdx = 0;
QString VoltList[12];
int16_t AdHi = 0, AdLo = 0;

static QPointer<Form10> g_form10;
static const int kVolts = 11;

void init_volt_list()
{
    static const char *const volts[kVolts] = {"2.40", "2.30", "2.20", "2.10", "2.00", "1.90",
                                              "1.80", "1.70", "1.60", "1.50", "1.20"};
    for (int i = 0; i < kVolts; ++i)
        VoltList[i] = QString::fromLatin1(volts[i]);
}

// A negative list index, meaning no entry is selected, becomes the entry count: 2 for Combo1 and
// 11 for Combo2. That is one past the last valid position, which the write checks for Combo2.
static int16_t positionIn(const VbCombo *c)
{
    const int i = c->listIndex();
    return static_cast<int16_t>(i < 0 ? c->count() : i);
}

Form10::Form10(QWidget *parent) : ToolWindow(parent)
{
    // Its handlers show and send nothing more once it is closed.
    endExchangeOnClose();
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("硬件选择"));

    Frame1 = new QGroupBox(QStringLiteral("Ptt pin select"), this);
    Label1 = new QLabel(QStringLiteral("PTT PIN"), Frame1);
    Combo1 = new VbCombo(Frame1, true);
    auto *g1 = new QHBoxLayout(Frame1);
    g1->addWidget(Label1);
    g1->addWidget(Combo1);

    Frame2 = new QGroupBox(QStringLiteral("P键 AD 门槛"), this);
    Label2 = new QLabel(QStringLiteral("Pkey ad door"), Frame2);
    Combo2 = new VbCombo(Frame2, true);
    auto *g2 = new QHBoxLayout(Frame2);
    g2->addWidget(Label2);
    g2->addWidget(Combo2);

    Command1 = new QPushButton(QStringLiteral("读"), this);
    Command2 = new QPushButton(QStringLiteral("写"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *v = new QVBoxLayout(this);
    v->addWidget(Frame1);
    v->addWidget(Frame2);
    v->addLayout(buttons);

    // Both signals are connected so that typing and picking from the list each refresh the stored
    // position.
    connect(Combo1, &VbCombo::change, this, &Form10::FM10chk_Combo1);
    connect(Combo1, &VbCombo::click, this, &Form10::FM10chk_Combo1);
    connect(Combo2, &VbCombo::change, this, &Form10::FM10chk_Combo2);
    connect(Combo2, &VbCombo::click, this, &Form10::FM10chk_Combo2);
    connect(Command1, &QPushButton::clicked, this, &Form10::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form10::Command2_Click);
    Form_Load();
}

void Form10::Form_Load()
{
    Combo1->addItemQuiet(QStringLiteral("P2.4"));
    Combo1->addItemQuiet(QStringLiteral("P2.1"));
    // The entries have to be in the box before its text is set, because the position is then
    // looked up again from the list. The window starts at P2.1 and, with position 1 below, at 2.30
    // volts.
    PttPinIdx = 1;
    FM10set_Combo1();
    PkeyAdIdx = 1;
    init_volt_list();
    FM10add_Combo2();
    FM10set_Combo2();
}

void Form10::FM10chk_Combo1() { PttPinIdx = positionIn(Combo1); }
void Form10::FM10chk_Combo2() { PkeyAdIdx = positionIn(Combo2); }

// Texts set here run the change handling, so the positions follow the boxes.
void Form10::FM10set_Combo1()
{
    Combo1->setText(PttPinIdx == 1 ? QStringLiteral("P2.1") : QStringLiteral("P2.4"));
    FM10chk_Combo1();
}

void Form10::FM10set_Combo2()
{
    // A position the radio reports beyond the list shows no voltage.
    Combo2->setText(PkeyAdIdx >= 0 && PkeyAdIdx <= 11 ? VoltList[PkeyAdIdx] : QString());
    FM10chk_Combo2();
}

void Form10::FM10add_Combo2()
{
    for (int i = 0; i < kVolts; ++i)
        Combo2->addItemQuiet(VoltList[i]);
}

// Splits a count into two bytes for the write frame: 714 gives AdHi 2 and AdLo 202, as 2 * 256 +
// 202 = 714.
void Form10::Get_adVal(int16_t count)
{
    AdHi = static_cast<int16_t>(count / 256);
    AdLo = static_cast<int16_t>(count % 256);
}

// Fills DataWord and DataCnt for the write, or returns false before DataCnt is set. The caller
// must not build a frame after false, since DataWord may then be only partly filled.
bool Form10::FM10get_HwDat()
{
    DataWord[0] = PttPinIdx == 0 ? 0 : 255;
    // A typed threshold that is no list entry has no voltage to send.
    if (PkeyAdIdx < 0 || PkeyAdIdx >= kVolts)
        return false;
    double volts = 0;
    if (!Platform::textToNumber(VoltList[PkeyAdIdx], volts))
        return false;
    // Hundredths taken by rounding: 2.30 * 100 is 229.99...
    const double k = std::nearbyint(volts * 100);
    int16_t count = 0;
    // The factor is about 310.3 counts per volt. For 2.30, k is 230 and the product about 713.7;
    // the highest entry, 2.40, gives about 744.7, well inside 16 bits.
    if (!Platform::toInt16(10240.0 / 33.0 * k / 100.0, count))
        return false;
    Get_adVal(count);
    DataWord[1] = PkeyAdIdx;
    DataWord[2] = AdHi;
    DataWord[3] = AdLo;
    DataCnt = 4;
    return true;
}

void Form10::FM10put_HwDat()
{
    // The write sends 0 or 255 for the pin. Here every non-zero byte counts as position 1, so a
    // 255 comes back as P2.1.
    PttPinIdx = RxData[0] == 0 ? 0 : 1;
    PkeyAdIdx = RxData[1];
    FM10set_Combo2();
}

void Form10::Command1_Click()
{
    // The reply carries the pin and the threshold position.
    SingleRequest::read(*this, Link::Cmd::ReadHardware, 2,
                        [this] {
                            FM10put_HwDat();
                            // FM10put_HwDat stores the pin position without touching Combo1, so
                            // the box is brought in line here.
                            FM10set_Combo1();
                            FM10set_Combo2();
                            return true;
                        },
                        {QStringLiteral("硬件选择 读 OK!!"), QStringLiteral("硬件选择 读 出错!!"),
                         QStringLiteral("硬件选择")});
}

void Form10::Command2_Click()
{
    Busy busy(this);
    Link::OperationScope op;
    if (!op.ok())
        return;
    // These parameters are shared with other requests and keep their last values, so they are
    // reset before the frame is built.
    CmdPar1 = 0;
    CmdPar2 = 0;
    if (PkeyAdIdx < 0 || PkeyAdIdx >= kVolts) {
        // A typed threshold that is no list entry: nothing to send, and no
        // reason to suspect the cable.
        const bool en = Link::link().ui() && Link::link().ui()->englishChosen();
        Platform::msgBox(en ? QStringLiteral("Pkey ad door: choose a value from the list!!")
                            : QStringLiteral("P键 AD 门槛 请从列表中选择!!"),
                         Platform::vbOKOnly, QStringLiteral("硬件选择"));
        return;
    }
    // The order matters: FM10get_HwDat sets DataCnt before it is passed on, and && stops at the
    // first failure, so nothing is sent unless the data and the frame were both built.
    const bool ok = FM10get_HwDat() && Link::pack_Data_Cmd(Link::Cmd::WriteHardware, DataCnt) && Link::link().Pc_Send_dt() == 1;
    // The window may have been closed while the request waited for its answer; no result is shown
    // then.
    if (closing())
        return;
    Platform::msgBox(ok ? QStringLiteral("硬件选择 写 OK!!") : QStringLiteral("硬件选择 写 出错!!"),
                     Platform::vbOKOnly, QStringLiteral("硬件选择"));
}

void showForm10() { showTool(g_form10, Link::toolParent()); }

} // namespace HardwareSelect
