// config.ini: read once at start-up (defaults written for missing keys);
// afterwards only the language is written back.
//
// The file lives in the program's folder. When that folder cannot be written
// and holds no config.ini (an installed program in a system folder), it lives
// in $XDG_CONFIG_HOME/radioprog/ (~/.config/radioprog/ by default) instead.
#pragma once
#include <QString>
#include <cstdint>

namespace ConfigFile {
// Reads the file, writes the default of every missing key and applies what it
// read: language check marks, fixed-channel lock, channel count, band, the
// per-row presets and the tone cells. A default that cannot be written still
// applies.
void ReadConfigFile();

// "Lang" writes "Chinese" or "English" by the check mark of the Chinese menu
// item; any other key writes nothing. False when the write failed.
bool WriteConfigFile(const QString &key);

// Writes the decimal text of value; the result of the write is not reported.
int32_t WritePrivateProfileInt(const QString &section, const QString &key, int16_t value,
                               const QString &file);

// The config.ini in use (see above).
QString configPath();
// Where config.ini is looked for; empty restores the program's folder.
void setConfigDir(const QString &dir);

// The band index as the file's key is taken: 0..3 (a text that is no number
// is band 0, any number outside 0..2 band 3). The channel count is taken by
// Link::channelCountText, as everywhere.
int16_t bandIndex(const QString &value);
} // namespace ConfigFile
