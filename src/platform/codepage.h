// The system's ANSI code page: CP936 (GBK). Every text file and every
// private-profile file of the program is stored in it, never with a BOM.
#pragma once
#include <QByteArray>
#include <QString>

namespace Platform {

// Characters that CP936 cannot hold become '?'.
QByteArray toAnsi(const QString& text);
// Bytes that are not valid CP936 become '?'.
QString fromAnsi(const QByteArray& bytes);

// True when byte b starts a two-byte CP936 character.
inline bool isAnsiLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

} // namespace Platform
