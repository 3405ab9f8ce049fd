// Channel files (*.958): the channel table with its options, saved as a
// private-profile file of eleven sections; opened from that layout or from one
// of four older one-value-per-line layouts, told apart by their line count.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace ChannelFiles {

// Connects Command5, MenuFileOpen, Command6 and MenuSave.
void install();

// Open from the File menu; works whatever the fixed-channel lock says.
// True when a file was taken (not cancelled, not refused).
bool MenuFileOpen_Click();
// The open button: nothing while fixch is 1; after a file was taken or the
// dialog cancelled it also reloads the text tables of the marked language,
// re-captions the window and shows the options again (not after a refusal).
void Command5_Click();
void MenuSave_Click();
void Command6_Click();

// Text lines of the file (a line ends at CR LF or CR; a last line without an
// end counts). -1 when the file cannot be read.
int CalFileLineCnt(const QString &path);
// Bytes split into lines in that sense, undecoded: a lone LF belongs to its line.
QList<QByteArray> splitLines(const QByteArray &all);
// The file's lines in that sense, decoded from the ANSI code page.
bool readFileLines(const QString &path, QStringList &lines);

// Writes the table into `path` (other lines of an existing file stay); the
// file is replaced whole or not at all. False when it could not be written.
bool WriteSaveFile(const QString &path);

// The readers. Each reads the whole file before the window changes; false
// (and nothing changed) when the file cannot be read or, for the older
// layouts, has the wrong line count or a number or truth line that cannot be
// taken. Each ends with RESET_TEXT.
bool ReadSaveFile(const QString &path);
bool ReadSaveFile_V05(const QString &path);
bool ReadSaveFile_V13(const QString &path);
bool ReadSaveFile_V16(const QString &path);
bool ReadSaveFile_V18(const QString &path);

} // namespace ChannelFiles
