/*
 * Keeps weak pointers to windows in load order; destroyed ones turn null and are purged.
 */
#include "platform/loaded_windows.h"

namespace Windows {

static QList<QPointer<QWidget>> &list()
{
    static QList<QPointer<QWidget>> l;
    return l;
}

void loaded(QWidget *w)
{
    // A window loaded again moves to the end instead of appearing twice.
    unloaded(w);
    list().append(w);
}

void unloaded(QWidget *w)
{
    list().removeAll(QPointer<QWidget>(w));
    list().removeAll(QPointer<QWidget>());
}

QList<QPointer<QWidget>> loadedWindows()
{
    list().removeAll(QPointer<QWidget>());
    return list();
}

} // namespace Windows
