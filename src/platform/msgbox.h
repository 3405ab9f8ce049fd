// Message boxes behind one seam: real boxes in the program, a recorder in tests.
#pragma once
#include <QString>

class QMessageBox;

namespace Platform {

// Styles and answers as the program's callers give them.
enum MsgStyle {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbYesNo = 4,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};
enum MsgAnswer { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

struct MsgBoxCall {
    QString prompt;
    int style = 0;
    QString title; // empty: the application's title
};

class MsgBoxHandler
{
public:
    virtual ~MsgBoxHandler() = default;
    virtual int show(const MsgBoxCall &call) = 0;
};

// Shows a box and returns the answer (vbOK, vbYes, ...).
int msgBox(const QString &prompt, int style = vbOKOnly, const QString &title = QString());

// nullptr restores the real boxes.
void setMsgBoxHandler(MsgBoxHandler *handler);

QString applicationTitle();

// The language of the boxes' standard buttons (是 / 否 / 确定 / 取消 or
// Yes / No / OK / Cancel); follows the program's language.
void setMsgBoxChinese(bool chinese);
bool msgBoxChinese();

// Builds the real box for a call, buttons captioned in the current language.
void setUpMsgBox(QMessageBox &box, const MsgBoxCall &call);

} // namespace Platform
