/*
 * Answers a request for a file name, either from an installed handler or from a real Qt dialog.
 * The real path builds the dialog, lets setUpFileDialog apply the mode, filter and initial name,
 * and runs it modally. The filter text is translated on the way, since Qt expects another layout.
 */
#include "platform/filedialog.h"
#include <QApplication>
#include <QFileDialog>
#include <QRegularExpression>
#include <QStringList>

namespace Platform {

namespace {
// Not owned: whoever installs a handler keeps it alive and sets null to bring the real dialog
// back.
FileDialogHandler *g_handler = nullptr;

FileDialogResult realShow(const FileDialogCall &c)
{
    QFileDialog dlg(QApplication::activeWindow());
    setUpFileDialog(dlg, c);
    // Starts out as cancelled, so a dismissed dialog or an empty selection needs no further
    // handling.
    FileDialogResult r;
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
        r.cancelled = false;
        r.fileName = dlg.selectedFiles().first();
    }
    return r;
}
} // namespace

void setUpFileDialog(QFileDialog &dlg, const FileDialogCall &c)
{
    dlg.setAcceptMode(c.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The must-exist flag counts only when opening; a save may name a new file. The path flag is
    // not looked at.
    dlg.setFileMode(c.save ? QFileDialog::AnyFile
                           : ((c.flags & cdlOFNFileMustExist) ? QFileDialog::ExistingFile
                                                              : QFileDialog::AnyFile));
    // The program asks no overwrite question: it writes into the chosen file.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    dlg.setNameFilter(qtFilterFromVb(c.filter));
    if (!c.fileName.isEmpty())
        dlg.selectFile(c.fileName);
}

QString qtFilterFromVb(const QString &vbFilter)
{
    const QStringList parts = vbFilter.split(QLatin1Char('|'));
    QStringList out;
    // Takes description and pattern in pairs; a last part without a partner is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pat = parts[i + 1];
        pat.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString &desc = parts[i];
        // Qt takes the patterns from the last parenthesised group of the text.
        static const QRegularExpression own(QStringLiteral(
            "^(.*)\\(([a-zA-Z0-9_.,*? +;#\\-\\[\\]@\\{\\}/!<>\\$%&=^~:\\|]*)\\)$"));
        static const QRegularExpression sep(QStringLiteral("[ ;]"));
        const QRegularExpressionMatch m = own.match(desc);
        // The patterns are compared as lists, so "Data(*.a;*.b)" matches "*.a *.b" and stays as
        // given. The order must agree too; otherwise the patterns are appended.
        if (m.hasMatch()
            && m.captured(2).split(sep, Qt::SkipEmptyParts) == pat.split(sep, Qt::SkipEmptyParts))
            out << desc;
        else
            out << desc + QStringLiteral(" (") + pat + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

FileDialogResult fileDialog(const FileDialogCall &call)
{
    return g_handler ? g_handler->show(call) : realShow(call);
}

void setFileDialogHandler(FileDialogHandler *handler) { g_handler = handler; }

} // namespace Platform
