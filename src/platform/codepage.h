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

// Length of the UTF-8 byte-order mark at the start of `bytes` (3), or 0. Some
// editors put one before a file they save; what follows is still CP936.
inline qsizetype utf8BomLength(const QByteArray& bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

} // namespace Platform
