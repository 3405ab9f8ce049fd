/*
 * Ties items of the main form to the functions that open the tool windows, and builds one child
 * window that stays hidden. install() reads the item pointers out of form1(), so the form and its
 * actions must exist before it runs. loadForm2Hidden() does not depend on install(), and calling
 * it again makes no second window.
 */
#include "main/tool_windows.h"
#include "burner/firmware_burner_window.h"
#include "main/form1.h"
#include "platform/loaded_windows.h"
#include "tools/audio_level_window.h"
#include "tools/crystal_window.h"
#include "tools/engineering_window.h"
#include "tools/hardware_select_window.h"
#include "tools/id_window.h"
#include "tools/mp3_level_window.h"
#include "tools/rf_register_window.h"
#include "tools/test_mode_window.h"
#include <QPointer>

namespace ToolWindows {

// Turns null by itself when the main form deletes its child, so a dead window is not taken for a
// live one.
static QPointer<QWidget> g_form2;

void loadForm2Hidden()
{
    if (g_form2)
        return;
    // A window with this caption has always been loaded at start-up and never shown.
    g_form2 = new QWidget(form1(), Qt::Window);
    g_form2->setObjectName(QStringLiteral("Form2"));
    g_form2->setWindowTitle(QStringLiteral("信道编辑"));
    Windows::loaded(g_form2);
}

void install()
{
    Form1 *f = form1();
    // The form is the connection's context, so the links end with it.
    auto open = [f](QAction *item, void (*opener)()) {
        QObject::connect(item, &QAction::triggered, f, [opener] { opener(); });
    };
    open(f->EngMode, &showForm3);         // 工程模式
    open(f->AudioTest, &showForm7);       // 音频测试
    open(f->TestMode, &TestMode::showForm4);
    open(f->RFReg_Test, &RfRegister::showForm9);
    open(f->yjx, &HardwareSelect::showForm10);
    open(f->mp3, &Mp3Level::showForm11);
    open(f->crs, &Crystal::showForm14);
    open(f->WriteID, &showForm6);         // 写ID
    open(f->prg, &Burner::showForm15);    // 在线编程
}

} // namespace ToolWindows
