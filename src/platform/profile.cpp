#include "platform/profile.h"

#include "platform/codepage.h"

#include <QByteArrayView>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QVector>
#include <climits>

namespace Platform {
namespace {

constexpr qsizetype MaxValueBytes = 255;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Names compare without regard to ASCII case: look-ups go by the name folded
// to lower case. The second byte of a two-byte character is kept exactly (it
// can fall in the letter range).
QByteArray foldName(QByteArrayView a)
{
    QByteArray f(a.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (isAnsiLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            f[i] = a[i];
            ++i;
            f[i] = a[i];
        } else {
            f[i] = asciiLower(a[i]);
        }
    }
    return f;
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

// Index of the last ']' that is a character of its own (not the second byte of
// a two-byte character), or -1.
qsizetype lastCloseBracket(QByteArrayView t)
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

QByteArrayView unquote(QByteArrayView v)
{
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v[v.size() - 1] == v[0])
        return v.sliced(1, v.size() - 2);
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

enum class Kind : quint8 { Blank, Section, Entry };
enum Eol : quint8 { EolNone, EolCrLf, EolLf, EolCr };

QByteArrayView eolBytes(quint8 e)
{
    switch (e) {
    case EolCrLf: return "\r\n";
    case EolLf: return "\n";
    case EolCr: return "\r";
    default: return {};
    }
}

// One line of the file, parsed once. Its text is a slice of the bytes read
// (`start`, `len`) until a write gives it text of its own (`own` >= 0).
struct Line {
    qsizetype start = 0;
    int len = 0;
    int own = -1;
    int next = -1;    // the following line; new lines are linked in, not shifted
    int section = -1; // the section it belongs to (-1: none, or a repeated one)
    Kind kind = Kind::Blank;
    quint8 eol = EolNone;
    bool hasEquals = false;
    // Offsets into the line's text: the name (section name or key, trimmed),
    // the first '=' and the trimmed value.
    int nameOff = 0, nameLen = 0, eqPos = -1, valueOff = 0, valueLen = 0;
};

void parseInto(Line& l, QByteArrayView raw)
{
    l.kind = Kind::Blank;
    l.hasEquals = false;
    l.eqPos = -1;
    l.nameOff = l.nameLen = l.valueOff = l.valueLen = 0;
    qsizetype s = 0, e = raw.size();
    while (s < e && isBlank(raw[s])) ++s;
    while (e > s && isBlank(raw[e - 1])) --e;
    if (s == e)
        return;
    const QByteArrayView t = raw.sliced(s, e - s);
    if (t[0] == '[') {
        const qsizetype close = lastCloseBracket(t);
        if (close > 0) {
            l.kind = Kind::Section;
            qsizetype ns = 1, ne = close;
            while (ns < ne && isBlank(t[ns])) ++ns;
            while (ne > ns && isBlank(t[ne - 1])) --ne;
            l.nameOff = int(s + ns);
            l.nameLen = int(ne - ns);
            return;
        }
    }
    l.kind = Kind::Entry;
    // '=' (3Dh) never occurs as the second byte of a two-byte character.
    const qsizetype eq = raw.indexOf('=');
    if (eq < 0) {
        l.nameOff = int(s);
        l.nameLen = int(e - s);
        return;
    }
    l.hasEquals = true;
    l.eqPos = int(eq);
    qsizetype ns = 0, ne = eq;
    while (ns < ne && isBlank(raw[ns])) ++ns;
    while (ne > ns && isBlank(raw[ne - 1])) --ne;
    l.nameOff = int(ns);
    l.nameLen = int(ne - ns);
    qsizetype vs = eq + 1, ve = raw.size();
    while (vs < ve && isBlank(raw[vs])) ++vs;
    while (ve > vs && isBlank(raw[ve - 1])) --ve;
    l.valueOff = int(vs);
    l.valueLen = int(ve - vs);
}

struct Section {
    int header = -1; // line of its first "[name]"
    int last = -1;   // its last non-blank line (the header when it has none)
};

} // namespace

struct ProfileBatch::Data {
    QString path;
    QByteArray bytes;           // the file as read
    qsizetype bomLength = 0;    // a leading UTF-8 BOM, kept but not read
    QVector<Line> lines;        // in reading order, then lines added by writes
    QVector<QByteArray> owned;  // texts of lines a write has changed or added
    QVector<Section> sections;  // first occurrence of each name
    QHash<QByteArray, int> sectionTable; // folded section name -> header line
    QHash<QByteArray, int> keyTable;     // section id, "=", folded key -> first entry line
    int head = -1, tail = -1;   // first and last line of the file
    bool readFailed = false;    // the file exists but could not be read
    bool dirty = false;

    QByteArrayView text(const Line& l) const
    {
        if (l.own >= 0)
            return owned[l.own];
        return QByteArrayView(bytes.constData() + l.start, l.len);
    }
    QByteArrayView name(int line) const
    {
        const Line& l = lines[line];
        return text(l).sliced(l.nameOff, l.nameLen);
    }

    // "=" cannot stand in a key: it ends the key on its line.
    static QByteArray keyName(int section, QByteArrayView key)
    {
        return QByteArray::number(section) + '=' + foldName(key);
    }
    int findSection(QByteArrayView section) const
    {
        const auto it = sectionTable.constFind(foldName(section));
        return it == sectionTable.constEnd() ? -1 : lines[*it].section;
    }
    int findKey(int section, QByteArrayView key) const
    {
        return keyTable.value(keyName(section, key), -1);
    }
    // The first line of a name wins: a later one with the same name is not entered.
    void indexKey(int line)
    {
        const QByteArray k = keyName(lines[line].section, name(line));
        if (!keyTable.contains(k))
            keyTable.insert(k, line);
    }
    int addSection(int header)
    {
        const int id = int(sections.size());
        sections.append({header, header});
        lines[header].section = id;
        sectionTable.insert(foldName(name(header)), header);
        return id;
    }

    void load()
    {
        QFile f(path);
        if (!f.exists())
            return;
        if (!f.open(QIODevice::ReadOnly)) {
            readFailed = true;
            return;
        }
        bytes = f.readAll();
        if (f.error() != QFileDevice::NoError) {
            bytes.clear();
            readFailed = true;
            return;
        }
        take();
    }

    void take()
    {
        // Editors that save "UTF-8 with BOM" put one before the first
        // section; the rest of the bytes are still the ANSI code page.
        bomLength = utf8BomLength(bytes);
        split();
        index();
    }

    void split()
    {
        const char* all = bytes.constData();
        const qsizetype n = bytes.size();
        lines.reserve(bytes.count('\n') + bytes.count('\r') / 2 + 1);
        qsizetype start = bomLength;
        auto add = [&](qsizetype end, quint8 eol) {
            Line l;
            l.start = start;
            l.len = int(end - start);
            l.eol = eol;
            l.next = -1;
            parseInto(l, QByteArrayView(all + start, l.len));
            if (!lines.isEmpty())
                lines.last().next = int(lines.size());
            lines.append(l);
        };
        for (qsizetype i = start; i < n; ++i) {
            const char c = all[i];
            if (c != '\r' && c != '\n')
                continue;
            if (c == '\r' && i + 1 < n && all[i + 1] == '\n') {
                add(i, EolCrLf);
                ++i;
            } else {
                add(i, c == '\r' ? EolCr : EolLf);
            }
            start = i + 1;
        }
        if (start < n)
            add(n, EolNone);
        if (!lines.isEmpty()) {
            head = 0;
            tail = int(lines.size()) - 1;
        }
    }

    // Lines before the first section belong to none; a section whose name
    // came before is never read nor written (the first one wins), so its
    // lines are not entered.
    void index()
    {
        keyTable.reserve(lines.size());
        int current = -1;
        for (int i = 0; i < lines.size(); ++i) {
            Line& l = lines[i];
            if (l.kind == Kind::Section) {
                current = findSection(name(i));
                if (current < 0) {
                    current = addSection(i);
                } else {
                    current = -1;
                    l.section = -1;
                }
            } else if (l.kind == Kind::Entry && current >= 0) {
                l.section = current;
                sections[current].last = i;
                indexKey(i);
            }
        }
    }

    // The raw value bytes, or false when section or key is missing.
    bool lookup(const QByteArray& section, const QByteArray& key, QByteArray& value) const
    {
        const int s = findSection(section);
        if (s < 0)
            return false;
        const int line = findKey(s, key);
        if (line < 0)
            return false;
        const Line& l = lines[line];
        value = unquote(text(l).sliced(l.valueOff, l.valueLen)).toByteArray();
        value.replace('\0', QByteArray()); // NULs never reach the caller
        return true;
    }

    void setText(int line, const QByteArray& t)
    {
        Line& l = lines[line];
        if (l.own < 0) {
            l.own = int(owned.size());
            owned.append(t);
        } else {
            owned[l.own] = t;
        }
        parseInto(l, owned[l.own]);
    }

    // A new line after `after` (-1: at the end of the file).
    int insertLine(int after, const QByteArray& t, int section)
    {
        const int id = int(lines.size());
        Line l;
        l.eol = EolCrLf;
        l.section = section;
        lines.append(l);
        setText(id, t);
        if (after < 0)
            after = tail;
        if (after < 0) {
            head = tail = id;
        } else {
            // The line before gets a line end if it had none.
            if (lines[after].eol == EolNone)
                lines[after].eol = EolCrLf;
            lines[id].next = lines[after].next;
            lines[after].next = id;
            if (tail == after)
                tail = id;
        }
        return id;
    }

    void set(const QByteArray& section, const QByteArray& key, const QByteArray& value)
    {
        const QByteArray entry = key + '=' + value;
        int s = findSection(section);
        if (s < 0) {
            const int header = insertLine(-1, '[' + section + ']', -1);
            s = addSection(header);
            const int line = insertLine(header, entry, s);
            sections[s].last = line;
            indexKey(line);
            dirty = true;
            return;
        }
        const int hit = findKey(s, key);
        if (hit >= 0) {
            const Line& l = lines[hit];
            const QByteArrayView old = text(l);
            QByteArray t;
            if (l.hasEquals) {
                t = old.first(l.eqPos + 1).toByteArray() + value;
            } else {
                // A bare key line gains its "=" and value.
                qsizetype end = old.size();
                while (end > 0 && isBlank(old[end - 1]))
                    --end;
                t = old.first(end).toByteArray() + '=' + value;
            }
            if (t != old) {
                setText(hit, t);
                dirty = true;
            }
            return;
        }
        const int line = insertLine(sections[s].last, entry, s);
        sections[s].last = line;
        indexKey(line);
        dirty = true;
    }

    bool save()
    {
        QByteArray all;
        all.reserve(bytes.size() + 64 * owned.size() + 16);
        all += QByteArrayView(bytes.constData(), bomLength);
        for (int i = head; i >= 0; i = lines[i].next) {
            all += text(lines[i]);
            all += eolBytes(lines[i].eol);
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

ProfileBatch::ProfileBatch(const QString& path, const QByteArray& content)
    : d(std::make_unique<Data>())
{
    d->path = path;
    d->bytes = content;
    d->take();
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
