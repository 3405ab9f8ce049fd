#include "platform/tool_window.h"
#include "platform/loaded_windows.h"
#include "platform/pump.h"
#include <QCloseEvent>

static std::function<void()> &endExchangeHook()
{
    static std::function<void()> hook;
    return hook;
}

void ToolWindow::setEndExchangeHook(std::function<void()> hook) { endExchangeHook() = std::move(hook); }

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
    // Nothing more goes out for a window that is gone, and the link is free
    // for the next window at once.
    if (m_busy > 0 && m_endsExchangeOnClose && endExchangeHook())
        endExchangeHook()();
    Form_Unload();
    hide();
    Windows::unloaded(this);
    if (m_busy == 0)
        deleteLater();
}

bool ToolWindow::closing() const { return m_unloadPending || Platform::exiting(); }
