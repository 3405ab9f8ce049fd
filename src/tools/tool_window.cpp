/*
 * Registers a tool window as loaded on construction, and on its first close unloads it, posting
 * deletion only when the busy count is zero.
 */
#include "tools/tool_window.h"
#include "main/windows.h"
#include <QCloseEvent>

ToolWindow::ToolWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    Windows::loaded(this);
}

ToolWindow::~ToolWindow() { Windows::unloaded(this); }

void ToolWindow::closeEvent(QCloseEvent *e)
{
    e->accept();
    if (m_unloadPending)
        return;
    m_unloadPending = true;
    Form_Unload();
    hide();
    Windows::unloaded(this);
    if (m_busy == 0)
        deleteLater();
}
