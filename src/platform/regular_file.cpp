#include "platform/regular_file.h"
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

bool openRegularFile(QFile &f, const QString &path)
{
    if (path.isEmpty())
        return false;
    // Non-blocking, so a pipe without a writer cannot hold the open; the type
    // is checked on what was opened, not on a name that may change meanwhile.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool replaceableAsFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo fi(path);
    // A dangling link counts as existing: what it would create is not ours to say.
    if (!fi.exists() && !fi.isSymLink())
        return true;
    return fi.isFile();
}

} // namespace Platform
