#include "main/tool_windows.h"
#include "main/form1.h"
#include "main/windows.h"
#include <QPointer>

namespace ToolWindows {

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

void install() {}

} // namespace ToolWindows
