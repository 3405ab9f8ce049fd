// Which of the program's windows are loaded, in load order, so that the exit
// can unload them most recent first.
#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>

namespace Windows {
void loaded(QWidget *w);
void unloaded(QWidget *w);
QList<QPointer<QWidget>> loadedWindows();
} // namespace Windows
