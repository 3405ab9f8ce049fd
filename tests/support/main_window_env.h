// A fixture that starts the real main window on virtual time, with in-memory
// ports, recorded boxes and dialogs, and config.ini in a fresh temporary folder.
#pragma once
#include "main/config_file.h"
#include "main/form1.h"
#include "platform/loaded_windows.h"
#include "virtual_env.h"
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

struct MainWindowEnv : VirtualEnv {
    QTemporaryDir dir;
    SimRadio radio;
    Form1 *w = nullptr;

    // `configIni`: bytes of config.ini to start with (empty: no file).
    // `ports`: the port numbers that exist; the radio sits on the first.
    explicit MainWindowEnv(const QByteArray &configIni = QByteArray(), QList<int> ports = {1})
    {
        ConfigFile::setConfigDir(dir.path());
        if (!configIni.isEmpty()) {
            QFile f(dir.filePath(QStringLiteral("config.ini")));
            f.open(QIODevice::WriteOnly);
            f.write(configIni);
        }
        for (int i = 0; i < ports.size(); ++i)
            MemoryPorts::setPort(ports[i], MemoryPorts::Present, i == 0 ? &radio : nullptr);
        w = new Form1();
        w->Form_Load();
    }
    ~MainWindowEnv()
    {
        Platform::setExiting(true);
        delete w;
        for (const auto &p : Windows::loadedWindows())
            delete p.data();
        ConfigFile::setConfigDir(QString());
        Platform::setExiting(false);
    }
    QString configFile() const { return dir.filePath(QStringLiteral("config.ini")); }
};
