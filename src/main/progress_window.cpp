/*
 * Shows the progress of a radio transfer in a modeless window, where closing also means aborting.
 * The close box, reject and done all lead to unload, which runs Form_QueryUnload once, hides the
 * window and deletes it later. The abort flags and timers it changes are shared with the link.
 */
#include "main/progress_window.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "main/form1.h"
#include "platform/loaded_windows.h"
#include <QCloseEvent>

using namespace Module1;

Form5::Form5(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setModal(false);
    // 5430 x 3090 twips
    setFixedSize(362, 206);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 40, 293, 25);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMinimum(0);
    ProgressBar1->setMaximum(250);
    ProgressBar1->setValue(ProgressBar1->minimum());
    Windows::loaded(this);
}

// Also covers a window destroyed by its parent without unload; after unload this is a second call
// for the same window.
Form5::~Form5() { Windows::unloaded(this); }

// Raises both abort flags whichever transfer is running, stops the reply watchdog and restarts the
// status refresh at one second. The buttons are skipped when the main window is gone.
void Form5::Form_QueryUnload()
{
    if (Form1 *f = form1()) {
        f->Command1->setEnabled(true);
        f->Command2->setEnabled(true);
    }
    ReadAbort = 1;
    WriteAbort = 1;
    Link::link().Timer3.setEnabled(false);
    ProgVal = 0;
    ProgressBar1->setValue(0);
    Link::link().Timer1.setEnabled(true);
    Link::link().Timer1.setInterval(1000);
}

void Form5::unload()
{
    // Keeps a repeated close from raising the abort flags again before the deferred deletion
    // happens.
    if (m_closing)
        return;
    m_closing = true;
    Form_QueryUnload();
    hide();
    Windows::unloaded(this);
    // A write or read may be waiting inside a pump right now: delete later.
    deleteLater();
}

void Form5::closeEvent(QCloseEvent *e)
{
    e->accept();
    unload();
}

// Escape arrives as reject. The QDialog versions would only hide the window, without aborting the
// transfer or enabling the buttons.
void Form5::reject() { unload(); }
void Form5::done(int) { unload(); }
