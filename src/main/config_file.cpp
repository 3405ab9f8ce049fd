#include "main/config_file.h"

namespace ConfigFile {
void ReadConfigFile() {}
bool WriteConfigFile(const QString &) { return true; }
QString configPath() { return QString(); }
void setConfigDir(const QString &) {}
} // namespace ConfigFile
