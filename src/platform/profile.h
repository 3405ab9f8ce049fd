// Private-profile files (config.ini, channel files): "[section]" lines and
// "key=value" lines in the ANSI code page, CR LF line ends; a leading UTF-8
// BOM that an editor put there is passed over (and kept). Names compare
// without regard to ASCII case; the first matching section and, inside it, the
// first matching key win. Writing changes only the value written and keeps
// every other byte of the file.
#pragma once
#include <QString>
#include <memory>

namespace Platform {

// The value of `key`, blanks and tabs trimmed, one pair of matching quotes
// (" or ') around a value of two or more characters removed, at most 255 bytes
// of ANSI text. A missing file, section or key gives `defaultValue` (itself cut
// to 255 bytes, trailing blanks removed); "key=" and a key line without "="
// give "".
QString getProfileString(const QString& section, const QString& key,
                         const QString& defaultValue, const QString& path);

// The value read as an integer: empty (missing key, "key=") gives
// `defaultValue`; otherwise blanks, an optional sign and the decimal digits up
// to the first non-digit ("2.6" -> 2, "12abc" -> 12, "abc" -> 0). Values beyond
// the int range saturate.
int getProfileInt(const QString& section, const QString& key, int defaultValue,
                  const QString& path);

// Writes one value (no quoting, no escaping). Returns false when the file could
// not be read or written; the file is then left as it was.
bool writeProfileString(const QString& section, const QString& key,
                        const QString& value, const QString& path);

// One reading of a file for many look-ups and writes: the file is read and
// indexed once, so each look-up costs the same however long the file is.
// Writes are applied in memory and written at once: commit() replaces the
// file atomically, so a failed save never leaves half a file.
class ProfileBatch {
public:
    // Reads the file now; a missing file starts empty.
    explicit ProfileBatch(const QString& path);
    // The file's content as already read by the caller.
    ProfileBatch(const QString& path, const QByteArray& content);
    ~ProfileBatch();
    ProfileBatch(ProfileBatch&&) noexcept;
    ProfileBatch& operator=(ProfileBatch&&) noexcept;
    ProfileBatch(const ProfileBatch&) = delete;
    ProfileBatch& operator=(const ProfileBatch&) = delete;

    QString path() const;

    // Same rules as getProfileString/getProfileInt, on the content as it
    // stands with the writes made so far.
    QString getString(const QString& section, const QString& key,
                      const QString& defaultValue = QString()) const;
    int getInt(const QString& section, const QString& key, int defaultValue = 0) const;

    void writeString(const QString& section, const QString& key, const QString& value);

    // Writes the file when anything changed. False when the file exists but
    // could not be read (nothing is written then, to keep its content) or when
    // writing failed (the old file stays intact). Nothing pending -> true.
    bool commit();

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace Platform
