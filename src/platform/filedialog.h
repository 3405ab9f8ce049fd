// File open/save dialogs behind one seam: real dialogs in the program, a
// scripted answerer in tests. Filters come as "desc|pattern|desc|pattern".
#pragma once
#include <QString>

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

// "x958(*.958)|*.958" -> "x958(*.958) (*.958)" for Qt.
QString qtFilterFromVb(const QString &vbFilter);

} // namespace Platform
