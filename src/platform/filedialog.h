// File open/save dialogs behind one seam: real dialogs in the program, a
// scripted answerer in tests. Filters come as "desc|pattern|desc|pattern".
#pragma once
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


} // namespace Platform
