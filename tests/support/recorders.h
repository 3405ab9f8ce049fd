// Stand-ins for the message boxes and file dialogs: record what was shown and
// answer as the test says.
#pragma once
#include "platform/filedialog.h"
#include "platform/msgbox.h"
#include <QList>

class MsgBoxRecorder : public Platform::MsgBoxHandler
{
public:
    MsgBoxRecorder() { Platform::setMsgBoxHandler(this); }
    // Clears the handler instead of restoring an earlier one, so two recorders must not overlap.
    ~MsgBoxRecorder() override { Platform::setMsgBoxHandler(nullptr); }
    int show(const Platform::MsgBoxCall &call) override
    {
        calls.append(call);
        // Runs after the call is recorded and before answers is read, so the hook can still queue
        // the reply for this very box.
        if (onShow)
            onShow(call);
        if (!answers.isEmpty())
            return answers.takeFirst();
        // The low three bits of style select the buttons, so an added icon flag does not matter:
        // 36 & 7 is 4, a Yes/No box, answered Yes.
        return (call.style & 7) == Platform::vbYesNo ? Platform::vbYes : Platform::vbOK;
    }
    QList<Platform::MsgBoxCall> calls;
    QList<int> answers;
    std::function<void(const Platform::MsgBoxCall &)> onShow;
};

class FileDialogScript : public Platform::FileDialogHandler
{
public:
    FileDialogScript() { Platform::setFileDialogHandler(this); }
    ~FileDialogScript() override { Platform::setFileDialogHandler(nullptr); }
    Platform::FileDialogResult show(const Platform::FileDialogCall &call) override
    {
        calls.append(call);
        if (!answers.isEmpty())
            return answers.takeFirst();
        // With nothing queued the dialog gets the same result as cancel().
        return Platform::FileDialogResult{};
    }
    void choose(const QString &path) { answers.append(Platform::FileDialogResult{false, path}); }
    void cancel() { answers.append(Platform::FileDialogResult{}); }
    QList<Platform::FileDialogCall> calls;
    QList<Platform::FileDialogResult> answers;
};
