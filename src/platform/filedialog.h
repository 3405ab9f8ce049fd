// File open/save dialogs behind one seam: real dialogs in the program, a
// scripted answerer in tests. Filters come as "desc|pattern|desc|pattern".
#pragma once
#include <QFile>
#include <QString>

class QFileDialog;

namespace Platform {

enum FileDialogFlag {
    cdlOFNPathMustExist = 2048,
    cdlOFNFileMustExist = 4096,
};

struct FileDialogCall {
    bool save = false;
    QString filter;
    int flags = 0;
    QString fileName; // initial name; empty for none
};

struct FileDialogResult {
    bool cancelled = true;
    QString fileName;
};

class FileDialogHandler
{
public:
    virtual ~FileDialogHandler() = default;
    virtual FileDialogResult show(const FileDialogCall &call) = 0;
};

FileDialogResult fileDialog(const FileDialogCall &call);
void setFileDialogHandler(FileDialogHandler *handler);

// The name filter for Qt: "s958(*.958)|*.958" -> "s958(*.958)", shown as
// given; a description that does not end in its own patterns gets them added
// ("Text|*.txt" -> "Text (*.txt)"), since Qt reads the patterns from the text.
QString qtFilterFromVb(const QString &vbFilter);

// Prepares the real dialog for a call (mode, filter, file name).
void setUpFileDialog(QFileDialog &dlg, const FileDialogCall &call);

// A name chosen in a dialog or typed into a box may be a named pipe, a device
// or a folder; opening a pipe waits for its other end for ever. These refuse
// anything but a regular file (symbolic links followed) and never block.

// Opens an existing regular file for reading; false, with `f` closed, for
// anything else.
bool openRegularFile(QFile &f, const QString &path);
// True when the file may be created or replaced whole: it does not exist yet,
// or it is a regular file.
bool replaceableAsFile(const QString &path);

} // namespace Platform
