#include "main/config_file.h"
#include "link/module1.h"
#include "link/settings_record.h"
#include "main/form1.h"
#include "platform/convert.h"
#include "platform/profile.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cmath>

using namespace Module1;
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

// config.ini as start-up meets it: read once; the default of every key that
// reads empty goes into this content and the file is replaced once, at the
// end. Everything is taken from this content, so a folder that cannot be
// written starts with exactly what would have been written.
struct StartupFile {
    Platform::ProfileBatch file;
    bool written = false;

    explicit StartupFile(const QString &path) : file(path) {}

    QString read(const QString &section, const QString &key) const
    {
        return file.getString(section, key, QString());
    }
    void write(const QString &section, const QString &key, const QString &value)
    {
        file.writeString(section, key, value);
        written = true;
    }
    // The results of the write are not reported.
    void commit()
    {
        if (!written)
            return;
        prepareFolder(file.path());
        file.commit();
    }
};

// A row section of defaults (key 0 decides whether the whole set is written).
struct RowSection {
    QString name;
    QString prefix;
    int keys;
    QString value;
};

// The values of rows 0..24. When key 0 reads empty the whole default set is
// written first, so the rows take that set and nothing of what the section
// held before.
void readRows(StartupFile &f, const RowSection &s, QString out[25])
{
    if (f.read(s.name, s.prefix + QLatin1Char('0')).isEmpty()) {
        for (int i = 0; i < s.keys; ++i)
            f.write(s.name, s.prefix + QString::number(i), s.value);
    }
    for (int i = 0; i < 25; ++i)
        out[i] = f.read(s.name, s.prefix + QString::number(i));
}

// A key of section config: its value, or the default, which is written when
// the key reads empty, and read again as the file now has it.
QString readConfigKey(StartupFile &f, const QString &key, const QString &def)
{
    const QString v = f.read(kConfig, key);
    if (!v.isEmpty())
        return v;
    f.write(kConfig, key, def);
    const QString again = f.read(kConfig, key);
    return again.isEmpty() ? def : again;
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
    StartupFile file(configPath());

    // Only the exact word "English" chooses English.
    const QString lang = readConfigKey(file, QStringLiteral("Lang"), QStringLiteral("Chinese"));
    const bool chinese = lang != QLatin1String("English");
    f->chn->setChecked(chinese);
    f->eng->setChecked(!chinese);

    // Anything but the exact word "no" locks ("No", "yes", "1").
    const QString fx = readConfigKey(file, QStringLiteral("fixch"), QStringLiteral("no"));
    fixch = fx == QLatin1String("no") ? 0 : 1;

    applyLock(f, fixch == 1);
    f->Command9->setEnabled(false);
    f->Command10->setEnabled(false);
    f->Combo13->setEnabled(false);
    f->Combo15->setEnabled(false);
    f->Combo1->setEnabled(true);

    // Only counts the grid has rows for reach the channel-count drop-down.
    f->Combo12->setText(Link::channelCountText(readConfigKey(file, QStringLiteral("maxch"), QStringLiteral("22"))));

    defband = bandIndex(readConfigKey(file, QStringLiteral("defband"), QStringLiteral("0")));

    QString values[25];
    readRows(file, {QStringLiteral("freq"), QStringLiteral("freq"), 30, QStringLiteral("0")}, values);
    for (int i = 0; i < 25; ++i)
        FreqPreset[i] = values[i];

    readRows(file, {QStringLiteral("ctcss"), QStringLiteral("ctc"), 30, QStringLiteral("67.0")}, values);
    for (int i = 0; i < 25; ++i) {
        f->Text2[i]->setText(values[i]);
        f->Text5[i]->setText(f->Text2[i]->text());
    }

    readRows(file, {QStringLiteral("power"), QStringLiteral("pwr"), 30, QStringLiteral("high")}, values);
    for (int i = 0; i < 25; ++i)
        PowerPreset[i] = values[i];

    readRows(file, {QStringLiteral("band"), QStringLiteral("band"), 25, QStringLiteral("窄带")}, values);
    for (int i = 0; i < 25; ++i)
        BandPreset[i] = values[i];

    file.commit();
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
