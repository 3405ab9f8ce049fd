// config.ini: read once at start-up (defaults written for missing keys);
// afterwards only the language is written back.
#pragma once
#include <QString>

namespace ConfigFile {
void ReadConfigFile();
bool WriteConfigFile(const QString &key);
QString configPath();
// Where config.ini is looked for; empty restores the program's folder.
void setConfigDir(const QString &dir);
} // namespace ConfigFile
