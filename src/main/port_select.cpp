/*
 * Opens the serial port and keeps the menu ticks, the drop-down and the status bar in step with
 * it. A port is chosen from the menu (com_sel) or from Combo18 (Combo18_Click); both open it
 * through Set_Com and then either mark and show the number or report the failure. They share the
 * link's one port object, so opening a port or scanning closes the one in use.
 */
#include "main/port_select.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "main/form1.h"
#include "platform/convert.h"
#include "platform/msgbox.h"

using namespace Module1;
using namespace Platform;

namespace Ports {

static Form1 &F() { return *form1(); }
static CommPort &port() { return Link::link().MSComm1; }

// Set_StBar takes only a message index, so the text with the port number is written directly and
// StBarMsgIdx is set by hand.
static void showPortNumber(int n)
{
    F().StatusPanel[0]->clear();
    StBarMsgIdx = 3;
    F().StatusPanel[0]->setText(MsgText[3] + QString::number(n));
}

// A port that cannot be opened, from the menu or from the drop-down.
static void reportOpenFailure()
{
    msgBox(MsgText[0], vbExclamation, MsgText[1]);
    F().Set_StBar(2);
    com_check_clr();
    F().Combo18->setText(QString());
}

// Number and settings are set while the port is closed, and the buffers are cleared once it is
// open. On failure the port used before is not reopened; ticks and texts are left to the caller.
int Set_Com(int n)
{
    CommPort &p = port();
    if (p.portOpen())
        p.close();
    p.setCommPort(n);
    p.setInputLen(1);
    p.setSettings(QStringLiteral("9600,n,8,1"));
    const int rc = p.open();
    if (rc != commOk)
        return rc;
    p.output(QByteArray());
    p.setInputMode(1);
    p.setSThreshold(1);
    p.clearInBuffer();
    p.clearOutBuffer();
    p.setRThreshold(0);
    return commOk;
}

void com_sel(int n)
{
    if (Set_Com(n) != commOk) {
        // Every open failure is reported: a silent one would leave the window
        // claiming a port that is not open.
        reportOpenFailure();
        return;
    }
    com_check_clr();
    com_check_set(n);
    showPortNumber(n);
}

void com_check_clr()
{
    for (int i = 1; i <= 16; ++i)
        F().comItem[i]->setChecked(false);
    F().comx->setChecked(false);
}

// Only adds a tick, so callers run com_check_clr first to avoid two ticked ports. A number outside
// 1 to 16 ticks comx.
void com_check_set(int n)
{
    if (n >= 1 && n <= 16)
        F().comItem[n]->setChecked(true);
    else
        F().comx->setChecked(true);
    check_ComIndex(n);
}

// Skips the three letters of the prefix: "COM12" leaves "12" and gives 12.
static int16_t numberAfterPrefix(const QString &t)
{
    int16_t v = 0;
    toInt16(leadingNumber(t.mid(3)), v);
    return v;
}

// Also changes the selection in Combo18; it is not a plain lookup.
int16_t get_ComNum(int idx)
{
    F().Combo18->setListIndex(idx);
    return numberAfterPrefix(F().Combo18->text());
}

// Compares the whole text, so 1 does not match "COM10". Returns 1 when the entry was found and
// selected, 0 when the selection is left alone.
int16_t check_ComIndex(int n)
{
    VbCombo *c = F().Combo18;
    const QString want = QStringLiteral("COM") + QString::number(n);
    for (int i = 0; i < 16 && i < c->count(); ++i) {
        if (c->itemText(i) == want) {
            c->setListIndex(i);
            return 1;
        }
    }
    return 0;
}

void check_uart()
{
    VbCombo *c = F().Combo18;
    c->clearList();
    CommPort &p = port();
    // Frees the port this program holds, so that the scan can open it again and list it.
    p.close();
    for (int i = 1; i <= 16; ++i) {
        p.setCommPort(i);
        // The test is a real open: a port that is missing or held by another program fails and is
        // not listed.
        if (p.open() == commOk)
            c->addItemQuiet(QStringLiteral("COM") + QString::number(i));
        p.close();
    }
    c->setListIndex(0);
}

void Combo18_Click()
{
    port().close();
    const int16_t n = numberAfterPrefix(F().Combo18->text());
    // With no entry selected there is nothing to open, and the port stays closed.
    if (F().Combo18->listIndex() < 0)
        return;
    com_check_clr();
    if (Set_Com(n) != commOk) {
        reportOpenFailure();
        return;
    }
    com_check_set(n);
    showPortNumber(n);
}

void Command3_Click() { check_uart(); }

void install()
{
    Form1 &f = F();
    for (int i = 1; i <= 16; ++i)
        QObject::connect(f.comItem[i], &QAction::triggered, &f, [i] {
            ComNum = static_cast<int16_t>(i);
            com_sel(ComNum);
        });
    QObject::connect(f.Combo18, &VbCombo::click, &f, [] { Combo18_Click(); });
    QObject::connect(f.Command3, &QPushButton::clicked, &f, [] { Command3_Click(); });
    // A port lost under us (adapter pulled, or a stuck device the sender gave
    // up on) is closed: every place that names the open port says so.
    QObject::connect(&Link::link(), &Link::RadioLink::portClosed, &f, [] {
        // form1() is nullptr once the window is gone, and then there are no controls to update.
        if (!form1())
            return;
        form1()->Set_StBar(2);
        com_check_clr();
        form1()->Combo18->setText(QString());
    });
}

} // namespace Ports
