// The check the grid windows (band table, RF registers) share for their text
// files: a named pipe or a folder chosen as the file is refused at once by the
// load and by the save, with the window's file errors (opening a pipe would
// never return), and is left as it was.
#pragma once
#include "main_window_env.h"
#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <sys/stat.h>

namespace GridFileChecks {

// The rows of the test's _data(): the name chosen is a named pipe or a folder.
inline void nonRegularFileRows()
{
    QTest::addColumn<bool>("pipe");
    QTest::newRow("named pipe") << true;
    QTest::newRow("folder") << false;
}

// Chooses that name for `load`, then for `save`. `kept` gives a cell that
// holds "keep" on entry and must still hold it after the load.
inline void nonRegularFileRefused(MainWindowEnv &env, QAbstractButton *load, QAbstractButton *save,
                                  const std::function<QString()> &kept)
{
    QFETCH(bool, pipe);
    QTemporaryDir dir;
    QString path = dir.path();
    if (pipe) {
        path = dir.filePath(QStringLiteral("pipe.txt"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    env.dialogs.choose(path);
    load->click();
    QCOMPARE(kept(), QStringLiteral("keep"));
    env.dialogs.choose(path);
    save->click();
    QCOMPARE(env.boxes.calls.size(), 2);
    QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("文件读取错误"));
    QCOMPARE(env.boxes.calls[1].prompt, QStringLiteral("保存文件失败"));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QVERIFY(pipe ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode)); // left as it was
}

} // namespace GridFileChecks
