#include "platform/profile.h"

#include "platform/codepage.h"

#include <QFile>
#include <QSaveFile>
#include <QVector>
#include <climits>

namespace Platform {
namespace {

constexpr qsizetype MaxValueBytes = 255;
const QByteArray CrLf("\r\n");

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray trimmed(const QByteArray& b)
{
    qsizetype s = 0, e = b.size();
    while (s < e && isBlank(b[s])) ++s;
    while (e > s && isBlank(b[e - 1])) --e;
    return b.mid(s, e - s);
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Case-insensitive for ASCII letters only; the second byte of a two-byte
// character is compared exactly (it can fall in the letter range).
bool namesEqual(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (isAnsiLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
        } else if (asciiLower(a[i]) != asciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// Cuts to at most `max` bytes without splitting a two-byte character.
QByteArray capAnsi(const QByteArray& b, qsizetype max)
{
    if (b.size() <= max)
        return b;
    qsizetype i = 0;
    while (i < max) {
        qsizetype len = (isAnsiLeadByte(static_cast<unsigned char>(b[i])) && i + 1 < b.size()) ? 2 : 1;
        if (i + len > max)
            break;
        i += len;
    }
    return b.left(i);
}

struct Line {
    QByteArray text; // without its line end
    QByteArray eol;  // "\r\n", "\n", "\r" or "" (last line without an end)
};

enum class Kind { Blank, Section, Entry };

struct Parsed {
    Kind kind = Kind::Blank;
    QByteArray name;     // section name or key, trimmed
    bool hasEquals = false;
    qsizetype eqPos = -1; // position of the first '=' in the raw text
    QByteArray value;    // trimmed value
};

// Index of the last ']' that is a character of its own (not the second byte of
// a two-byte character), or -1.
qsizetype lastCloseBracket(const QByteArray& t)
{
    qsizetype found = -1;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (isAnsiLeadByte(static_cast<unsigned char>(t[i])) && i + 1 < t.size())
            ++i;
        else if (t[i] == ']')
            found = i;
    }
    return found;
}

Parsed parseLine(const QByteArray& raw)
{
    Parsed p;
    const QByteArray t = trimmed(raw);
    if (t.isEmpty())
        return p;
    if (t[0] == '[') {
        qsizetype close = lastCloseBracket(t);
        if (close > 0) {
            p.kind = Kind::Section;
            p.name = trimmed(t.mid(1, close - 1));
            return p;
        }
    }
    p.kind = Kind::Entry;
    // '=' (3Dh) never occurs as the second byte of a two-byte character.
    qsizetype eq = raw.indexOf('=');
    if (eq < 0) {
        p.name = t;
        return p;
    }
    p.hasEquals = true;
    p.eqPos = eq;
    p.name = trimmed(raw.left(eq));
    p.value = trimmed(raw.mid(eq + 1));
    return p;
}

QByteArray unquote(const QByteArray& v)
{
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v[v.size() - 1] == v[0])
        return v.mid(1, v.size() - 2);
    return v;
}

// The integer reading of a profile value: blanks, sign, decimal digits.
int leadingInt(const QByteArray& v)
{
    qsizetype i = 0;
    while (i < v.size() && isBlank(v[i])) ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) {
        negative = v[i] == '-';
        ++i;
    }
    long long n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        n = n * 10 + (v[i] - '0');
        if (n > static_cast<long long>(INT_MAX) + 1)
            n = static_cast<long long>(INT_MAX) + 1; // saturate, keep scanning
    }
    if (negative)
        n = -n;
    if (n > INT_MAX) n = INT_MAX;
    if (n < INT_MIN) n = INT_MIN;
    return static_cast<int>(n);
}

} // namespace

struct ProfileBatch::Data {
    QString path;
    QVector<Line> lines;
    bool readFailed = false; // the file exists but could not be read
    bool dirty = false;

    void load()
    {
        QFile f(path);
        if (!f.exists())
            return;
        if (!f.open(QIODevice::ReadOnly)) {
            readFailed = true;
            return;
        }
        const QByteArray all = f.readAll();
        if (f.error() != QFileDevice::NoError) {
            readFailed = true;
            return;
        }
        qsizetype start = 0;
        const qsizetype n = all.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (all[i] != '\r' && all[i] != '\n')
                continue;
            qsizetype eolLen = (all[i] == '\r' && i + 1 < n && all[i + 1] == '\n') ? 2 : 1;
            lines.append({all.mid(start, i - start), all.mid(i, eolLen)});
            i += eolLen - 1;
            start = i + 1;
        }
        if (start < n)
            lines.append({all.mid(start), QByteArray()});
    }

    // First section whose name matches: index of its header line, or -1.
    qsizetype findSection(const QByteArray& section) const
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            Parsed p = parseLine(lines[i].text);
            if (p.kind == Kind::Section && namesEqual(p.name, section))
                return i;
        }
        return -1;
    }

    // First matching key inside the section that starts at `header`; `last`
    // gets the index of the section's last non-blank line (the header itself
    // when it has none).
    qsizetype findKey(qsizetype header, const QByteArray& key, Parsed* found,
                      qsizetype* last) const
    {
        if (last)
            *last = header;
        qsizetype hit = -1;
        for (qsizetype i = header + 1; i < lines.size(); ++i) {
            Parsed p = parseLine(lines[i].text);
            if (p.kind == Kind::Section)
                break;
            if (p.kind == Kind::Blank)
                continue;
            if (last)
                *last = i;
            if (hit < 0 && namesEqual(p.name, key)) {
                hit = i;
                if (found)
                    *found = p;
                if (!last)
                    break;
            }
        }
        return hit;
    }

    // The raw value bytes, or false when section or key is missing.
    bool lookup(const QByteArray& section, const QByteArray& key, QByteArray& value) const
    {
        qsizetype header = findSection(section);
        if (header < 0)
            return false;
        Parsed p;
        if (findKey(header, key, &p, nullptr) < 0)
            return false;
        value = unquote(p.value);
        value.replace('\0', QByteArray()); // NULs never reach the caller
        return true;
    }

    void set(const QByteArray& section, const QByteArray& key, const QByteArray& value)
    {
        const QByteArray entry = key + '=' + value;
        qsizetype header = findSection(section);
        if (header < 0) {
            if (!lines.isEmpty() && lines.last().eol.isEmpty())
                lines.last().eol = CrLf;
            lines.append({'[' + section + ']', CrLf});
            lines.append({entry, CrLf});
            dirty = true;
            return;
        }
        Parsed p;
        qsizetype last = header;
        qsizetype hit = findKey(header, key, &p, &last);
        if (hit >= 0) {
            Line& line = lines[hit];
            QByteArray text;
            if (p.hasEquals) {
                text = line.text.left(p.eqPos + 1) + value;
            } else {
                // A bare key line gains its "=" and value.
                text = line.text;
                while (!text.isEmpty() && isBlank(text[text.size() - 1]))
                    text.chop(1);
                text += '=' + value;
            }
            if (text != line.text) {
                line.text = text;
                dirty = true;
            }
            return;
        }
        if (lines[last].eol.isEmpty())
            lines[last].eol = CrLf;
        lines.insert(last + 1, {entry, CrLf});
        dirty = true;
    }

    bool save()
    {
        QByteArray all;
        for (const Line& l : lines) {
            all += l.text;
            all += l.eol;
        }
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // QSaveFile::commit() does not notice a flush that writes only part
        // of the buffer (a full disk, a file-size limit) and would put the
        // cut file in place: flush and check first. Returning without
        // commit discards the temporary file.
        if (f.write(all) != all.size() || !f.flush())
            return false;
        return f.commit();
    }
};

ProfileBatch::ProfileBatch(const QString& path) : d(std::make_unique<Data>())
{
    d->path = path;
    d->load();
}

ProfileBatch::~ProfileBatch() = default;
ProfileBatch::ProfileBatch(ProfileBatch&&) noexcept = default;
ProfileBatch& ProfileBatch::operator=(ProfileBatch&&) noexcept = default;

QString ProfileBatch::path() const { return d->path; }

QString ProfileBatch::getString(const QString& section, const QString& key,
                                const QString& defaultValue) const
{
    QByteArray value;
    if (!d->lookup(toAnsi(section), toAnsi(key), value)) {
        value = capAnsi(toAnsi(defaultValue), MaxValueBytes);
        while (!value.isEmpty() && value[value.size() - 1] == ' ')
            value.chop(1);
        return fromAnsi(value);
    }
    return fromAnsi(capAnsi(value, MaxValueBytes));
}

int ProfileBatch::getInt(const QString& section, const QString& key, int defaultValue) const
{
    QByteArray value;
    if (!d->lookup(toAnsi(section), toAnsi(key), value) || value.isEmpty())
        return defaultValue;
    return leadingInt(value);
}

void ProfileBatch::writeString(const QString& section, const QString& key, const QString& value)
{
    d->set(toAnsi(section), toAnsi(key), toAnsi(value));
}

bool ProfileBatch::commit()
{
    if (d->readFailed)
        return false;
    if (!d->dirty)
        return true;
    if (!d->save())
        return false;
    d->dirty = false;
    return true;
}

QString getProfileString(const QString& section, const QString& key,
                         const QString& defaultValue, const QString& path)
{
    return ProfileBatch(path).getString(section, key, defaultValue);
}

int getProfileInt(const QString& section, const QString& key, int defaultValue,
                  const QString& path)
{
    return ProfileBatch(path).getInt(section, key, defaultValue);
}

bool writeProfileString(const QString& section, const QString& key,
                        const QString& value, const QString& path)
{
    ProfileBatch batch(path);
    batch.writeString(section, key, value);
    return batch.commit();
}

} // namespace Platform
