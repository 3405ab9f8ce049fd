/*
 * Routes a message box call to the installed handler or else to a modal Qt box, and returns the
 * answer as a vb number. The style packs two fields: the low three bits choose the buttons, bits 4
 * to 6 the icon. Handler and caption language are shared by all callers and last until set again.
 */
#include "platform/msgbox.h"
#include <QApplication>
#include <QMessageBox>
#include <QAbstractButton>
#include <QPushButton>

namespace Platform {

namespace {
MsgBoxHandler *g_handler = nullptr;
bool g_chinese = true;

int realShow(const MsgBoxCall &c)
{
    QMessageBox box(QApplication::activeWindow());
    setUpMsgBox(box, c);
    const int answer = box.exec();
    // Any result other than Yes or Ok counts as the negative answer.
    switch (c.style & 0x7) {
    case vbYesNo:
        return answer == QMessageBox::Yes ? vbYes : vbNo;
    case vbOKCancel:
        return answer == QMessageBox::Ok ? vbOK : vbCancel;
    default:
        return vbOK;
    }
}
} // namespace

void setMsgBoxChinese(bool chinese) { g_chinese = chinese; }
bool msgBoxChinese() { return g_chinese; }

void setUpMsgBox(QMessageBox &box, const MsgBoxCall &c)
{
    box.setText(c.prompt);
    box.setWindowTitle(c.title.isEmpty() ? applicationTitle() : c.title);
    // Style 36 (4 + 32) gives 36 & 0x70 = 32, the question icon, and 36 & 0x7 = 4, Yes and No.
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
        break;
    case vbOKCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // Qt captions its standard buttons from its own translations, which follow
    // the system locale, not the language chosen in the program.
    struct Caption {
        QMessageBox::StandardButton button;
        const char *cn, *en;
    };
    static const Caption captions[] = {
        {QMessageBox::Yes, "是", "Yes"},
        {QMessageBox::No, "否", "No"},
        {QMessageBox::Ok, "确定", "OK"},
        {QMessageBox::Cancel, "取消", "Cancel"},
    };
    // Runs after setStandardButtons, which creates the buttons; button() returns null for those
    // the box lacks, so one table serves every set.
    for (const Caption &k : captions)
        if (QAbstractButton *b = box.button(k.button))
            b->setText(QString::fromUtf8(g_chinese ? k.cn : k.en));
}

QString applicationTitle() { return QStringLiteral("radioprog"); }

int msgBox(const QString &prompt, int style, const QString &title)
{
    MsgBoxCall c{prompt, style, title};
    return g_handler ? g_handler->show(c) : realShow(c);
}

// Only the pointer is kept, so the handler must outlive its use here.
void setMsgBoxHandler(MsgBoxHandler *handler) { g_handler = handler; }

} // namespace Platform
