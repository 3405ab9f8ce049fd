// Opening a very large channel file, against the least any reader has to do:
// read the file's bytes and split them into lines once. Run on demand:
//   build/bench_channel_open [lines] [runs]
// Prints both times and their ratio.
#include "main/channel_files.h"
#include "main_window_env.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The reference work: the bytes once, split into lines as the reader splits them.
qsizetype readAndSplit(const QString &path) { return ChannelFiles::splitLines(readAll(path)).size(); }

double msSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int totalLines = args.size() > 1 ? args[1].toInt() : 1000000;
    const int runs = std::max(1, args.size() > 2 ? args[2].toInt() : 3);

    MainWindowEnv env;
    QTemporaryDir tmp;
    const QString saved = tmp.filePath(QStringLiteral("saved.958"));
    if (!ChannelFiles::WriteSaveFile(saved)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(saved));
        return 1;
    }
    // A table as the program saves it, behind filler lines that belong to no
    // section (as lines of an older layout do): every look-up that parses the
    // file from its start walks through all of them.
    const QByteArray table = readAll(saved);
    const int tableLines = int(table.count('\n'));
    QByteArray content;
    content.reserve(qsizetype(totalLines) * 5 + table.size());
    for (int i = tableLines; i < totalLines; ++i)
        content += "k=0\r\n";
    content += table;
    const QString path = tmp.filePath(QStringLiteral("big.958"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }

    double base = 1e300, open = 1e300;
    qsizetype lines = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        lines = readAndSplit(path);
        base = std::min(base, msSince(t));

        env.dialogs.choose(path);
        t.restart();
        const bool taken = ChannelFiles::MenuFileOpen_Click();
        open = std::min(open, msSince(t));
        if (!taken) {
            std::fprintf(stderr, "the file was not taken\n");
            return 1;
        }
    }
    std::printf("file: %lld lines, %lld bytes; best of %d runs\n", static_cast<long long>(lines),
                static_cast<long long>(content.size()), runs);
    std::printf("read bytes and split lines once: %10.1f ms\n", base);
    std::printf("open the channel file:           %10.1f ms\n", open);
    std::printf("ratio: %.2f\n", open / base);
    return 0;
}
