// A folder that cannot be written, for root too: the folder loses its write
// permission and, for the process, every file write fails (RLIMIT_FSIZE 0).
// Everything is put back when the guard goes.
#pragma once
#include <QFile>
#include <QString>
#include <csignal>
#include <sys/resource.h>

class UnwritableFolder
{
public:
    explicit UnwritableFolder(const QString &dir) : dir_(dir)
    {
        QFile::setPermissions(dir_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit none = saved_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~UnwritableFolder()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
        QFile::setPermissions(dir_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    UnwritableFolder(const UnwritableFolder &) = delete;
    UnwritableFolder &operator=(const UnwritableFolder &) = delete;

private:
    QString dir_;
    struct rlimit saved_ {};
    void (*oldHandler_)(int) = nullptr;
};
