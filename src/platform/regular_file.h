// Files named by the user: a name chosen in a dialog or typed into a box may
// be a named pipe, a device or a folder, and opening a pipe waits for its
// other end for ever. These refuse anything but a regular file (symbolic
// links followed) and never block.
#pragma once
#include <QFile>
#include <QString>

namespace Platform {

// Opens an existing regular file for reading; false, with `f` closed, for
// anything else.
bool openRegularFile(QFile &f, const QString &path);
// True when the file may be created or replaced whole: it does not exist yet,
// or it is a regular file.
bool replaceableAsFile(const QString &path);

} // namespace Platform
