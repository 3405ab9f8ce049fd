/*
 * Picks a text file through a dialog, splits its bytes into lines, or replaces it with new bytes.
 * The caller owns the remembered file name and passes it in by reference; a completed choice
 * updates it.
 */
#include "tools/grid_text_file.h"
#include "platform/codepage.h"
#include "platform/filedialog.h"
#include "platform/regular_file.h"
#include <QFile>
#include <QSaveFile>

namespace GridTextFile {

namespace {

// A table file is about a kilobyte: a wrongly chosen big file is not read whole.
constexpr qint64 kMaxFileBytes = 1 << 20;

QString choose(bool save, QString &dialogFile)
{
    Platform::FileDialogCall call;
    call.save = save;
    call.filter = QStringLiteral("TXT(*.txt)|*.txt");
    call.flags = save ? Platform::cdlOFNPathMustExist : Platform::cdlOFNFileMustExist;
    call.fileName = dialogFile;
    const Platform::FileDialogResult chosen = Platform::fileDialog(call);
    if (chosen.cancelled || chosen.fileName.isEmpty())
        return QString();
    dialogFile = chosen.fileName;
    return chosen.fileName;
}

// Cuts at each line end and decodes the pieces. "A", CR LF, LF, "B" gives "A", "" and "B": the LF
// after a CR is skipped, while a lone LF ends an empty line. A final line end adds no extra line,
// and empty input gives an empty list.
QStringList splitLines(const QByteArray &bytes)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(Platform::fromAnsi(bytes.mid(start, i - start)));
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(Platform::fromAnsi(bytes.mid(start)));
    return lines;
}

} // namespace

QString chooseSave(QString &dialogFile)
{
    // Cleared before the dialog runs, so even a cancelled save leaves no name for the next open
    // dialog.
    dialogFile.clear();
    return choose(true, dialogFile);
}

QString chooseOpen(QString &dialogFile) { return choose(false, dialogFile); }

bool readLines(const QString &path, QStringList &lines)
{
    QFile f;
    if (!Platform::openRegularFile(f, path))
        return false;
    lines = splitLines(f.read(kMaxFileBytes));
    f.close();
    return true;
}

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    if (!Platform::replaceableAsFile(path))
        return false;
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // step before it leaves the old file in place.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush() && f.commit();
}

} // namespace GridTextFile
