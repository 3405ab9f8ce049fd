#include "platform/filedialog.h"
#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace Platform {

namespace {
FileDialogHandler *g_handler = nullptr;

FileDialogResult realShow(const FileDialogCall &c)
{
    QFileDialog dlg(QApplication::activeWindow());
    dlg.setAcceptMode(c.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(c.save ? QFileDialog::AnyFile
                           : ((c.flags & cdlOFNFileMustExist) ? QFileDialog::ExistingFile
                                                              : QFileDialog::AnyFile));
    // The program asks no overwrite question: it writes into the chosen file.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    dlg.setNameFilter(qtFilterFromVb(c.filter));
    if (!c.fileName.isEmpty())
        dlg.selectFile(c.fileName);
    FileDialogResult r;
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
        r.cancelled = false;
        r.fileName = dlg.selectedFiles().first();
    }
    return r;
}
} // namespace

QString qtFilterFromVb(const QString &vbFilter)
{
    const QStringList parts = vbFilter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pat = parts[i + 1];
        pat.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i] + QStringLiteral(" (") + pat + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

FileDialogResult fileDialog(const FileDialogCall &call)
{
    return g_handler ? g_handler->show(call) : realShow(call);
}

void setFileDialogHandler(FileDialogHandler *handler) { g_handler = handler; }

} // namespace Platform
