#include "platform/msgbox.h"
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace Platform {

namespace {
MsgBoxHandler *g_handler = nullptr;

int realShow(const MsgBoxCall &c)
{
    QMessageBox box(QApplication::activeWindow());
    box.setText(c.prompt);
    box.setWindowTitle(c.title.isEmpty() ? applicationTitle() : c.title);
    switch (c.style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    switch (c.style & 0x7) {
    case vbYesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? vbYes : vbNo;
    case vbOKCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        return box.exec() == QMessageBox::Ok ? vbOK : vbCancel;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return vbOK;
    }
}
} // namespace

QString applicationTitle() { return QStringLiteral("radioprog"); }

int msgBox(const QString &prompt, int style, const QString &title)
{
    MsgBoxCall c{prompt, style, title};
    return g_handler ? g_handler->show(c) : realShow(c);
}

void setMsgBoxHandler(MsgBoxHandler *handler) { g_handler = handler; }

} // namespace Platform
