#include "main/config_file.h"
#include "link/module1.h"
#include "main/form1.h"
#include "platform/convert.h"
#include "platform/profile.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cmath>

using namespace Module1;
using Platform::getProfileString;
using Platform::writeProfileString;

namespace ConfigFile {

namespace {

QString g_dir;

const char *const kFileName = "config.ini";
const QString kConfig = QStringLiteral("config");

QString programDir() { return g_dir.isEmpty() ? QCoreApplication::applicationDirPath() : g_dir; }

QString userConfigDir()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/radioprog");
}

// The per-user folder may not exist yet; the program's folder always does.
void prepareFolder(const QString &path)
{
    const QString dir = QFileInfo(path).absolutePath();
    if (!QFileInfo(dir).isDir())
        QDir().mkpath(dir);
}

QString read(const QString &path, const QString &section, const QString &key)
{
    return getProfileString(section, key, QString(), path);
}

// A row section of defaults (key 0 decides whether the whole set is written).
struct RowSection {
    QString name;
    QString prefix;
    int keys;
    QString value;
};

// The values of rows 0..24. When key 0 reads empty the whole default set is
// written first; rows that still read empty then (the write failed) take the
// default, so an unwritable file never leaves a row without its default.
void readRows(const QString &path, const RowSection &s, QString out[25])
{
    const bool missing = read(path, s.name, s.prefix + QLatin1Char('0')).isEmpty();
    if (missing) {
        prepareFolder(path);
        Platform::ProfileBatch batch(path);
        for (int i = 0; i < s.keys; ++i)
            batch.writeString(s.name, s.prefix + QString::number(i), s.value);
        batch.commit();
    }
    for (int i = 0; i < 25; ++i) {
        out[i] = read(path, s.name, s.prefix + QString::number(i));
        if (out[i].isEmpty() && missing)
            out[i] = s.value;
    }
}

// A key of section config: its value, or the default, which is written when
// the key reads empty. The value is read again after the write, as the file
// has it; a write that failed leaves the default in force.
QString readConfigKey(const QString &path, const QString &key, const QString &def)
{
    QString v = read(path, kConfig, key);
    if (!v.isEmpty())
        return v;
    prepareFolder(path);
    writeProfileString(kConfig, key, def, path);
    v = read(path, kConfig, key);
    return v.isEmpty() ? def : v;
}

void applyLock(Form1 *f, bool locked)
{
    for (int i = 0; i < 25; ++i) {
        f->Text1[i]->setLocked(locked);
        f->Text3[i]->setLocked(locked);
        f->Text4[i]->setLocked(locked);
        f->Text6[i]->setLocked(locked);
        f->Combo2[i]->setEnabled(!locked);
        f->Combo3[i]->setEnabled(!locked);
    }
    f->Combo12->setEnabled(!locked);
    f->Combo4->setEnabled(!locked);
    normalmode = locked ? 1 : 0;
}

} // namespace

void setConfigDir(const QString &dir) { g_dir = dir; }

QString configPath()
{
    const QString dir = programDir();
    const QString inProgram = QDir(dir).filePath(QLatin1String(kFileName));
    if (QFileInfo::exists(inProgram))
        return inProgram;
    const QFileInfo folder(dir);
    if (folder.isDir() && folder.isWritable())
        return inProgram;
    return QDir(userConfigDir()).filePath(QLatin1String(kFileName));
}

QString channelCountText(const QString &value)
{
    double v = 0;
    if (!Platform::textToNumber(value, v) || std::isnan(v))
        return QStringLiteral("22");
    const double n = std::nearbyint(v);
    if (n < 1)
        return QStringLiteral("1");
    if (n > 25)
        return QStringLiteral("25");
    return QString::number(static_cast<int>(n));
}

int16_t bandIndex(const QString &value)
{
    double v = 0;
    if (!Platform::textToNumber(value, v) || std::isnan(v))
        return 0;
    const double n = std::nearbyint(v);
    if (n >= 0 && n <= 2)
        return static_cast<int16_t>(n);
    return 3;
}

void ReadConfigFile()
{
    Form1 *f = form1();
    const QString path = configPath();

    // Only the exact word "English" chooses English.
    const QString lang = readConfigKey(path, QStringLiteral("Lang"), QStringLiteral("Chinese"));
    const bool chinese = lang != QLatin1String("English");
    f->chn->setChecked(chinese);
    f->eng->setChecked(!chinese);

    // Anything but the exact word "no" locks ("No", "yes", "1").
    const QString fx = readConfigKey(path, QStringLiteral("fixch"), QStringLiteral("no"));
    fixch = fx == QLatin1String("no") ? 0 : 1;

    applyLock(f, fixch == 1);
    f->Command9->setEnabled(false);
    f->Command10->setEnabled(false);
    f->Combo13->setEnabled(false);
    f->Combo15->setEnabled(false);
    f->Combo1->setEnabled(true);

    // Only counts the grid has rows for reach the channel-count drop-down.
    f->Combo12->setText(channelCountText(readConfigKey(path, QStringLiteral("maxch"), QStringLiteral("22"))));

    defband = bandIndex(readConfigKey(path, QStringLiteral("defband"), QStringLiteral("0")));

    QString values[25];
    readRows(path, {QStringLiteral("freq"), QStringLiteral("freq"), 30, QStringLiteral("0")}, values);
    for (int i = 0; i < 25; ++i)
        FreqPreset[i] = values[i];

    readRows(path, {QStringLiteral("ctcss"), QStringLiteral("ctc"), 30, QStringLiteral("67.0")}, values);
    for (int i = 0; i < 25; ++i) {
        f->Text2[i]->setText(values[i]);
        f->Text5[i]->setText(f->Text2[i]->text());
    }

    readRows(path, {QStringLiteral("power"), QStringLiteral("pwr"), 30, QStringLiteral("high")}, values);
    for (int i = 0; i < 25; ++i)
        PowerPreset[i] = values[i];

    readRows(path, {QStringLiteral("band"), QStringLiteral("band"), 25, QStringLiteral("窄带")}, values);
    for (int i = 0; i < 25; ++i)
        BandPreset[i] = values[i];
}

bool WriteConfigFile(const QString &key)
{
    if (key != QLatin1String("Lang"))
        return true;
    Form1 *f = form1();
    const QString path = configPath();
    prepareFolder(path);
    const QString lang = f->chn->isChecked() ? QStringLiteral("Chinese") : QStringLiteral("English");
    return writeProfileString(kConfig, QStringLiteral("Lang"), lang, path);
}

int32_t WritePrivateProfileInt(const QString &section, const QString &key, int16_t value,
                               const QString &file)
{
    writeProfileString(section, key, QString::number(value), file);
    return 0;
}

} // namespace ConfigFile
