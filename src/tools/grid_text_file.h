// The text files of the grid windows (band table, RF registers): cell texts
// one a line in the ANSI code page with CR LF, chosen in a TXT dialog whose
// file name the window keeps from one dialog to the next.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace GridTextFile {

// The save dialog, starting without a name (the kept one is forgotten first).
// The chosen file, kept in dialogFile; "" when cancelled.
QString chooseSave(QString &dialogFile);
// The open dialog, starting at the kept name. The chosen file, kept in
// dialogFile; "" when cancelled (dialogFile unchanged).
QString chooseOpen(QString &dialogFile);

// The file's lines: a line ends at CR LF, LF or CR, and a last line without
// its end still counts. False when the file cannot be opened or is no
// regular file (a pipe, a device, a folder).
bool readLines(const QString &path, QStringList &lines);
// Replaces the file whole, or leaves it as it was; false when nothing was
// written, also when the name is that of a pipe, a device or a folder.
bool writeWhole(const QString &path, const QByteArray &bytes);

} // namespace GridTextFile
