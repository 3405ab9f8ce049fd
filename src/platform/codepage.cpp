#include "platform/codepage.h"

#include <cerrno>
#include <iconv.h>

namespace Platform {
namespace {

bool isAscii(const QByteArray& bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Length of the UTF-8 sequence starting with lead byte b (1 for anything odd,
// so a bad byte is skipped on its own).
int utf8SequenceLength(unsigned char b)
{
    if (b >= 0xF0 && b <= 0xF4) return 4;
    if (b >= 0xE0) return b <= 0xEF ? 3 : 1;
    if (b >= 0xC2) return 2;
    return 1;
}

// Runs iconv over the whole input. On a character the target cannot hold, or
// a malformed/truncated input sequence, '?' is written and `skip` bytes of the
// input are passed over, so no input ever stops the conversion.
QByteArray convert(const char* to, const char* from, const QByteArray& in,
                   int (*skip)(const char* p, size_t left))
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // No converter: keep plain ASCII, mark the rest.
        QByteArray out = in;
        for (char& c : out)
            if (static_cast<unsigned char>(c) >= 0x80)
                c = '?';
        return out;
    }
    QByteArray out;
    out.resize(in.size() * 2 + 16);
    char* inPtr = const_cast<char*>(in.constData());
    size_t inLeft = static_cast<size_t>(in.size());
    size_t used = 0;
    while (inLeft > 0) {
        char* outPtr = out.data() + used;
        size_t outLeft = static_cast<size_t>(out.size()) - used;
        size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        used = static_cast<size_t>(outPtr - out.data());
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // EILSEQ or EINVAL: replace one input character and go on.
        if (static_cast<size_t>(out.size()) - used < 1)
            out.resize(out.size() * 2);
        out[static_cast<qsizetype>(used++)] = '?';
        size_t n = static_cast<size_t>(skip(inPtr, inLeft));
        if (n < 1) n = 1;
        if (n > inLeft) n = inLeft;
        inPtr += n;
        inLeft -= n;
    }
    // Flush any shift state (none for these encodings, but cheap).
    for (;;) {
        char* outPtr = out.data() + used;
        size_t outLeft = static_cast<size_t>(out.size()) - used;
        size_t r = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        used = static_cast<size_t>(outPtr - out.data());
        if (r == static_cast<size_t>(-1) && errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        break;
    }
    iconv_close(cd);
    out.truncate(static_cast<qsizetype>(used));
    return out;
}

int skipUtf8Char(const char* p, size_t left)
{
    int n = utf8SequenceLength(static_cast<unsigned char>(*p));
    // Only skip a whole sequence when its continuation bytes are really there.
    for (int i = 1; i < n; ++i)
        if (static_cast<size_t>(i) >= left
            || (static_cast<unsigned char>(p[i]) & 0xC0) != 0x80)
            return i;
    return n;
}

int skipAnsiChar(const char* p, size_t left)
{
    // A lead byte with a following byte in the trail range is one (unmapped)
    // character; anything else is dropped byte by byte.
    auto b0 = static_cast<unsigned char>(p[0]);
    if (isAnsiLeadByte(b0) && left >= 2) {
        auto b1 = static_cast<unsigned char>(p[1]);
        if (b1 >= 0x40 && b1 <= 0xFE && b1 != 0x7F)
            return 2;
    }
    return 1;
}

} // namespace

QByteArray toAnsi(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    if (isAscii(utf8))
        return utf8;
    return convert("CP936", "UTF-8", utf8, skipUtf8Char);
}

QString fromAnsi(const QByteArray& bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    return QString::fromUtf8(convert("UTF-8", "CP936", bytes, skipAnsiChar));
}

} // namespace Platform
