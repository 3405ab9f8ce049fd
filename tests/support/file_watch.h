// What happens to the files of one folder while a test runs (inotify): how
// often a file is opened and how often it is put in place or written.
#pragma once
#include <QString>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

class FolderWatch
{
public:
    // Identical events in a row are merged by the kernel: watching the
    // closes too keeps every open apart.
    explicit FolderWatch(const QString &dir)
    {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0)
            wd_ = inotify_add_watch(fd_, dir.toLocal8Bit().constData(), IN_OPEN | IN_CLOSE_NOWRITE | IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~FolderWatch()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    bool ok() const { return fd_ >= 0 && wd_ >= 0; }

    struct Counts {
        int opened = 0;  // opened under its own name
        // Put in place (linked or renamed there: an atomic save) or written
        // directly; a file created and then closed counts once.
        int written = 0;
    };
    // The events for file `name` since the last call.
    Counts take(const QString &name)
    {
        Counts c;
        const QByteArray want = name.toLocal8Bit();
        bool created = false;
        alignas(inotify_event) char buf[65536];
        for (;;) {
            const ssize_t n = read(fd_, buf, sizeof buf);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buf + at);
                if (e->len > 0 && want == e->name) {
                    if (e->mask & IN_OPEN)
                        ++c.opened;
                    if (e->mask & (IN_CREATE | IN_MOVED_TO)) {
                        ++c.written;
                        created = (e->mask & IN_CREATE) != 0;
                    }
                    if (e->mask & IN_CLOSE_WRITE) {
                        if (!created)
                            ++c.written;
                        created = false;
                    }
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return c;
    }

private:
    int fd_ = -1;
    int wd_ = -1;
};
