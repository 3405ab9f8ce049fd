// config.ini at start-up: the file written from nothing, the values taken
// from it (odd ones included), the lock, and where the file lives when the
// program's folder cannot be written.
#include "link/module1.h"
#include "main/config_file.h"
#include "main/form1.h"
#include "main/option_dropdowns.h"
#include "platform/loaded_windows.h"
#include "file_watch.h"
#include "main_window_env.h"
#include "platform/codepage.h"
#include "platform/profile.h"
#include "unwritable.h"
#include <QtTest>
#include <unistd.h>

using namespace Module1;

namespace {

// Each line is converted to the ANSI code page and closed with CRLF, the last one included, so the
// result can be compared byte for byte with what the program stores.
QByteArray ini(const QStringList &lines)
{
    QByteArray b;
    for (const QString &l : lines)
        b += Platform::toAnsi(l) + "\r\n";
    return b;
}

// The bytes a first start must produce. Sections and keys stand in the order the program writes
// them, because the tests compare the whole file and not single keys.
QByteArray defaultIni()
{
    QStringList l{"[config]", "Lang=Chinese", "fixch=no", "maxch=22", "defband=0", "[freq]"};
    for (int i = 0; i < 30; ++i)
        l << QStringLiteral("freq%1=0").arg(i);
    l << "[ctcss]";
    for (int i = 0; i < 30; ++i)
        l << QStringLiteral("ctc%1=67.0").arg(i);
    l << "[power]";
    for (int i = 0; i < 30; ++i)
        l << QStringLiteral("pwr%1=high").arg(i);
    // The bandwidth section has 25 keys while the other three row sections have 30, so band24 is
    // its last key.
    l << "[band]";
    for (int i = 0; i < 25; ++i)
        l << QStringLiteral("band%1=窄带").arg(i);
    return ini(l);
}

// A complete file: [config] as given, then the four row sections, so that
// nothing but the keys under test is missing.
QByteArray fullIni(const QStringList &config, const QString &freq = QStringLiteral("412.5"))
{
    QStringList l{"[config]"};
    l << config << "[freq]";
    for (int i = 0; i < 30; ++i)
        l << QStringLiteral("freq%1=%2").arg(i).arg(freq);
    l << "[ctcss]";
    for (int i = 0; i < 30; ++i)
        l << QStringLiteral("ctc%1=D023").arg(i);
    l << "[power]";
    // Row 3 is low and the others are high; further down, row 0 is the one wide band. A single odd
    // row in each section shows up a value that lands in the wrong row.
    for (int i = 0; i < 30; ++i)
        l << QStringLiteral("pwr%1=%2").arg(i).arg(i == 3 ? "low" : "high");
    l << "[band]";
    for (int i = 0; i < 25; ++i)
        l << QStringLiteral("band%1=%2").arg(i).arg(i == 0 ? "宽带" : "窄带");
    return ini(l);
}

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// non-empty expected bytes also proves that the file exists.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The main window started with config.ini looked for in `dir`.
struct WindowAt : VirtualEnv {
    // The port is given this object's address. The destructor body deletes the window before
    // members are destroyed, so the radio outlives the window that talks to it.
    SimRadio radio;
    Form1 *w = nullptr;
    explicit WindowAt(const QString &dir)
    {
        // The folder has to be set before the window is built and loaded, since loading takes its
        // values from config.ini.
        ConfigFile::setConfigDir(dir);
        MemoryPorts::setPort(1, MemoryPorts::Present, &radio);
        w = new Form1();
        w->Form_Load();
    }
    ~WindowAt()
    {
        // The exiting flag stays raised while the windows are deleted and is lowered last, so that
        // the next test starts with it clear.
        Platform::setExiting(true);
        delete w;
        // Other windows that are still loaded go after the main one. An entry whose pointer is
        // already null does no harm, as deleting null does nothing.
        for (const auto &p : Windows::loadedWindows())
            delete p.data();
        ConfigFile::setConfigDir(QString());
        Platform::setExiting(false);
    }
};

// Sets an environment variable for one test and puts the old value back.
struct EnvGuard {
    QByteArray name, old;
    // Kept apart from the old value because qgetenv returns an empty array both for an unset
    // variable and for one set to nothing; the destructor has to tell them apart.
    bool had;
    EnvGuard(const char *n, const QByteArray &value) : name(n), old(qgetenv(n)), had(qEnvironmentVariableIsSet(n))
    {
        // A null array means that the variable is removed for the test, while an empty but
        // non-null one would set it to an empty value. The "home" row of userFolderFallback relies
        // on the null case.
        if (value.isNull())
            qunsetenv(n);
        else
            qputenv(n, value);
    }
    ~EnvGuard()
    {
        if (had)
            qputenv(name, old);
        else
            qunsetenv(name);
    }
};

// The state every default stands for.
void verifyDefaultsApplied(Form1 *w)
{
    // A failing check returns from this helper only. The test is marked as failed, but the caller
    // goes on with its next statement.
    QVERIFY(w->chn->isChecked());
    QVERIFY(!w->eng->isChecked());
    QCOMPARE(int(fixch), 0);
    QCOMPARE(int(normalmode), 0);
    QCOMPARE(w->Combo12->text(), QStringLiteral("22"));
    QCOMPARE(int(defband), 0);
    QCOMPARE(BandBase, 400.0);
    QCOMPARE(w->Combo15->text(), QStringLiteral("0:400--470M"));
    // The window works with 25 rows, so the freq, ctc and pwr keys 25 to 29 of the file have no
    // counterpart checked here.
    for (int i = 0; i < 25; ++i) {
        QCOMPARE(FreqPreset[i], QStringLiteral("0"));
        QCOMPARE(w->Text2[i]->text(), QStringLiteral("67.0"));
        QCOMPARE(w->Text5[i]->text(), QStringLiteral("67.0"));
        // The preset keeps the file's word "high", while the cell checked further down shows its
        // translation.
        QCOMPARE(PowerPreset[i], QStringLiteral("high"));
        QCOMPARE(BandPreset[i], QStringLiteral("窄带"));
        // What the user sees of it: "0" became the band base.
        QCOMPARE(w->Text1[i]->text(), QStringLiteral("400.00000"));
        QCOMPARE(w->Text3[i]->text(), QStringLiteral("400.00000"));
        QCOMPARE(w->Text4[i]->text(), QStringLiteral("窄带"));
        QCOMPARE(w->Text6[i]->text(), QStringLiteral("大"));
        QCOMPARE(w->Text6[i]->foreColor(), 0xFFu);
        // The default channel count is 22, so rows 0 to 21 take input and rows 22 to 24 are
        // disabled.
        QCOMPARE(w->Text1[i]->isEnabled(), i < 22);
    }
}

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The settings under test, such as fixch, defband and the presets, are
// globals, so the tests build a fresh window and let start-up fill them again.
class TestConfigFile : public QObject
{
    Q_OBJECT

private slots:
    void createdFromNothing()
    {
        MainWindowEnv env;
        const QByteArray bytes = fileBytes(env.configFile());
        QCOMPARE(bytes, defaultIni());
        // The bandwidth word is stored in the ANSI code page.
        QVERIFY(bytes.contains(QByteArray("band24=\xD5\xAD\xB4\xF8\r\n")));
        QVERIFY(!bytes.contains("\n\n"));
        verifyDefaultsApplied(env.w);
        QCOMPARE(ConfigFile::configPath(), env.configFile());
    }

    // Language and lock are crossed in all four combinations, because they come from separate keys
    // and neither may influence the other.
    void startupState_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("fix");
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<bool>("locked");
        QTest::newRow("Chinese, unlocked") << "Chinese" << "no" << true << false;
        QTest::newRow("Chinese, locked") << "Chinese" << "yes" << true << true;
        QTest::newRow("English, unlocked") << "English" << "no" << false << false;
        QTest::newRow("English, locked") << "English" << "yes" << false << true;
    }

    void startupState()
    {
        QFETCH(QString, lang);
        QFETCH(QString, fix);
        QFETCH(bool, chinese);
        QFETCH(bool, locked);
        // The four config keys and the row sections are complete, so start-up has no default to
        // add. The frequency 355.125 lies inside band 1, which runs from 300 to 400, and 14
        // channels differ from the default of 22.
        const QByteArray file = fullIni({"Lang=" + lang, "fixch=" + fix, "maxch=14", "defband=1"}, "355.125");
        MainWindowEnv env(file);
        Form1 *w = env.w;
        // This local lambda hides QObject::tr inside the test. It picks the expected text by the
        // row's language and translates nothing itself.
        auto tr = [chinese](const char *cn, const char *en) {
            return chinese ? QString::fromUtf8(cn) : QString::fromUtf8(en);
        };

        // Nothing was missing, so nothing was written.
        QCOMPARE(fileBytes(env.configFile()), file);

        QCOMPARE(w->windowTitle(), tr("工程测试    ver:19.0.13", "Program    ver:19.0.13"));
        QCOMPARE(w->chn->isChecked(), chinese);
        QCOMPARE(w->eng->isChecked(), !chinese);
        QCOMPARE(int(fixch), locked ? 1 : 0);

        QCOMPARE(w->Combo1->text(), tr("4:自定义频率", "4:custom"));
        QCOMPARE(w->Combo1->count(), 4);
        QVERIFY(w->Combo1->isEnabled());
        // The texts are numbered from 1 but the stored value counts from 0, so "4:custom" goes
        // with freqsel 3.
        QCOMPARE(int(freqsel), 3);

        // The lock forces professional mode and disables the drop-down, so that the mode cannot be
        // switched back while locked.
        QCOMPARE(w->Combo4->text(), locked ? tr("2:专业模式", "2:Professional") : tr("1:普通模式", "1:Normal"));
        QCOMPARE(int(normalmode), locked ? 1 : 0);
        QCOMPARE(w->Combo4->isEnabled(), !locked);
        QCOMPARE(w->Combo4->optionIndex(), locked ? 1 : 0);

        // In these two lists index 0 means enabled. In the next group it means off and in Combo17
        // disabled, so an index of 0 cannot be read the same way for all of them.
        for (Platform::VbCombo *c : {w->Combo5, w->Combo16}) {
            QCOMPARE(c->text(), tr("允许", "Enable"));
            QCOMPARE(c->optionIndex(), 0);
        }
        for (Platform::VbCombo *c : {w->Combo6, w->Combo7, w->Combo8, w->Combo9, w->Combo10, w->Combo11, w->Combo14}) {
            QCOMPARE(c->text(), tr("关", "OFF"));
            QCOMPARE(c->optionIndex(), 0);
            QVERIFY(c->isEnabled());
        }
        QCOMPARE(w->Combo17->text(), tr("禁止", "Disable"));
        QCOMPARE(w->Combo17->optionIndex(), 0);
        for (int16_t v : {txen, busytxdis, dtmfen, voicebrc, sos, bluetooth, fm, autolock, tot, agingtest})
            QCOMPARE(int(v), 0);

        QCOMPARE(w->Combo12->text(), QStringLiteral("14"));
        QCOMPARE(w->Combo12->count(), 25);
        // The lock freezes the channel count as well, although the value itself still comes from
        // the file.
        QCOMPARE(w->Combo12->isEnabled(), !locked);
        QCOMPARE(w->Combo13->count(), 9);
        QCOMPARE(w->Combo13->itemText(8), QStringLiteral("900"));
        QVERIFY(!w->Combo13->isEnabled());

        QCOMPARE(w->Combo15->text(), QStringLiteral("1:300--400M"));
        QCOMPARE(w->Combo15->count(), 4);
        // Unlike the mode and the channel count, the band drop-down and the two buttons below are
        // disabled in both lock states.
        QVERIFY(!w->Combo15->isEnabled());
        QCOMPARE(int(freqband), 1);
        QCOMPARE(BandBase, 300.0);
        QCOMPARE(BandUpper, 400.0);
        QVERIFY(!w->Command9->isEnabled());
        QVERIFY(!w->Command10->isEnabled());

        QCOMPARE(w->Frame1->title(), tr("信道设置", "Channel Setup"));
        QCOMPARE(w->Command1->text(), tr("开始写频(&S)", "Write"));
        QCOMPARE(w->MenuFile->title(), tr("文件(&F)", "File"));

        for (int i = 0; i < 25; ++i) {
            // The lock covers the frequency, bandwidth and power cells. The tone cells of Text2
            // stay editable in both states.
            QCOMPARE(w->Text1[i]->locked(), locked);
            QCOMPARE(w->Text3[i]->locked(), locked);
            QCOMPARE(w->Text4[i]->locked(), locked);
            QCOMPARE(w->Text6[i]->locked(), locked);
            QVERIFY(!w->Text2[i]->locked());
            QCOMPARE(w->Combo2[i]->isEnabled(), !locked);
            QCOMPARE(w->Combo3[i]->isEnabled(), !locked);
            // The preset holds the text as the file has it, 355.125; the cells show the same value
            // with five decimals, 355.12500.
            QCOMPARE(FreqPreset[i], QStringLiteral("355.125"));
            QCOMPARE(w->Text1[i]->text(), QStringLiteral("355.12500"));
            QCOMPARE(w->Text3[i]->text(), QStringLiteral("355.12500"));
        }
        // The tone cells take the file's codes (the code-list reset comes later
        // only through a mode change).
        QCOMPARE(w->Text2[0]->text(), QStringLiteral("D023"));
        // The last of the 25 rows is checked here, so a loop that stops short would be noticed.
        QCOMPARE(w->Text5[24]->text(), QStringLiteral("D023"));
        QCOMPARE(PowerPreset[3], QStringLiteral("low"));
        QCOMPARE(BandPreset[0], QStringLiteral("宽带"));
        // Preset and cell differ in English: the preset still holds the Chinese word from the
        // file, the cell shows "wide". Code that compares presets must use the file's word and not
        // the displayed one.
        QCOMPARE(w->Text4[0]->text(), tr("宽带", "wide"));
        QCOMPARE(w->Text4[1]->text(), tr("窄带", "narrow"));
        QCOMPARE(w->Text6[3]->text(), tr("小", "low"));
        QCOMPARE(w->Text6[4]->text(), tr("大", "high"));

        // The rest of the window as start-up leaves it.
        for (int i = 0; i < Form1::kRows; ++i) {
            // The loop runs over all kRows rows of the form, but the enabled state is checked for
            // the 25 rows in use. With maxch=14 rows 0 to 13 are enabled; rows from 25 on are
            // hidden.
            if (i < 25) {
                QCOMPARE(w->Text1[i]->isEnabled(), i < 14);
                QCOMPARE(w->Text6[i]->isEnabled(), i < 14);
            }
            QCOMPARE(w->Text1[i]->isHidden(), i >= 25);
            // The labels are shifted by one against the cells: label i + 1 belongs to row i.
            QCOMPARE(w->Label1[i + 1]->isHidden(), i >= 25);
            QVERIFY(w->Combo2[i]->isHidden());
            QVERIFY(w->Combo3[i]->isHidden());
        }
        QCOMPARE(w->Combo13->text(), QStringLiteral("100"));
        QVERIFY(w->bt2->isChecked());
        QVERIFY(w->ModelItem->isChecked());
        QVERIFY(!w->exitPending());
        QCOMPARE(w->Combo18->text(), QStringLiteral("COM1"));
        QVERIFY(w->MSComm1().portOpen());
        QVERIFY(w->comItem[1]->isChecked());
        // The port is open, yet the status text says it is closed.
        QCOMPARE(w->StatusPanel[0]->text(), tr("串口关", "COM Closed"));
        for (QPushButton *b : {w->Command1, w->Command2, w->Command3, w->Command5, w->Command6})
            QVERIFY(b->isEnabled());
        QVERIFY(w->progressLoaded());
        QVERIFY(w->progress()->isHidden());
        QVERIFY(w->progress()->ProgressBar1->isHidden());
        QVERIFY(!w->Timer1().isEnabled());
        QVERIFY(!w->Timer3().isEnabled());
        QVERIFY(w->Timer2.isEnabled());
        QCOMPARE(w->Timer2.interval(), 2000);
        // ToneListLast is the last index and not the size, so each list holds one entry more: 267
        // gives 268 entries when locked, 99 gives 100 when unlocked.
        QCOMPARE(int(ToneListLast), locked ? 267 : 99);
        QCOMPARE(w->Combo2[0]->count(), locked ? 268 : 100);
        QCOMPARE(w->Combo3[0]->count(), locked ? 268 : 100);
    }

    // Only the exact words count: "English" for English, "no" for unlocked.
    void words_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<int>("fix");
        QTest::newRow("english lower case") << "Lang=english" << true << 0;
        QTest::newRow("other language") << "Lang=Deutsch" << true << 0;
        // Reading the key strips a pair of surrounding quotes, so this value is the exact word
        // English and switches the language.
        QTest::newRow("quoted English") << "Lang=\"English\"" << false << 0;
        QTest::newRow("fixch No") << "fixch=No" << true << 1;
        QTest::newRow("fixch yes") << "fixch=yes" << true << 1;
        QTest::newRow("fixch 1") << "fixch=1" << true << 1;
        // Any word except "no" locks, so even 0, which looks like an off value, gives a locked
        // window.
        QTest::newRow("fixch 0") << "fixch=0" << true << 1;
    }

    void words()
    {
        QFETCH(QString, line);
        QFETCH(bool, chinese);
        QFETCH(int, fix);
        QStringList config{"Lang=Chinese", "fixch=no", "maxch=22", "defband=0"};
        const QString key = line.section('=', 0, 0);
        // The line under test replaces the one with the same key. Comparing up to and including
        // the equals sign keeps a key from matching a longer one; for "fixch=No" the other three
        // lines stay at their normal values.
        for (QString &l : config)
            if (l.startsWith(key + '='))
                l = line;
        MainWindowEnv env(fullIni(config));
        QCOMPARE(env.w->chn->isChecked(), chinese);
        QCOMPARE(env.w->eng->isChecked(), !chinese);
        QCOMPARE(int(fixch), fix);
        // The mode follows the lock: normalmode is 1 as soon as fixch is 1.
        QCOMPARE(int(normalmode), fix);
    }

    // A locked cell takes no typing, yet its clicks still run.
    void lockedCells_data()
    {
        QTest::addColumn<QString>("fix");
        QTest::addColumn<bool>("locked");
        QTest::newRow("locked") << "yes" << true;
        QTest::newRow("unlocked") << "no" << false;
    }

    void lockedCells()
    {
        QFETCH(QString, fix);
        QFETCH(bool, locked);
        MainWindowEnv env(fullIni({"Lang=Chinese", "fixch=" + fix, "maxch=22", "defband=0"}));
        Form1 *w = env.w;
        // The bandwidth and power cells drop every key anyway; the lock must
        // hold for the frequency cells, whose filters let digits through.
        for (Platform::VbText *t : {w->Text3[0], w->Text1[0], w->Text4[0], w->Text6[0]}) {
            const QString before = t->text();
            t->setFocus();
            // With the cursor at the end and nothing selected, Backspace takes the last character
            // and Delete finds nothing to remove.
            t->end(false);
            QTest::keyClick(t, Qt::Key_Backspace);
            QTest::keyClick(t, Qt::Key_Delete);
            // The digit must differ from the one removed. Backspace turns 412.50000 into 412.5000;
            // typing 0 would restore the old text and hide the edit, while 7 gives 412.50007.
            QTest::keyClicks(t, QStringLiteral("7"));
            // Text may change in the frequency cells of an unlocked window and nowhere else; the
            // other two cells must be unchanged in both rows.
            const bool frequency = t == w->Text1[0] || t == w->Text3[0];
            QCOMPARE(t->text() != before, frequency && !locked);
        }
        // A click on a transmit cell reformats the receive column.
        w->Text1[1]->setText(QStringLiteral("412.5"));
        QTest::mouseClick(w->Text3[1], Qt::LeftButton);
        QCOMPARE(w->Text1[1]->text(), QStringLiteral("412.50000"));
    }

    // A band index that is no number is band 0; any other number outside
    // 0..2 is band 3, everywhere: base, drop-down, capture. The rest of the
    // file is read in every case.
    void defbandValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("band");
        QTest::addColumn<double>("base");
        QTest::newRow("1") << "1" << 1 << 300.0;
        QTest::newRow("2") << "2" << 2 << 200.0;
        QTest::newRow("3") << "3" << 3 << 100.0;
        QTest::newRow("7") << "7" << 3 << 100.0;
        QTest::newRow("-1") << "-1" << 3 << 100.0;
        // 99999 does not fit the 16-bit range, which ends at 32767. It has to end up as band 3
        // like any other number outside the range, without an overflow error or a wrapped value.
        QTest::newRow("beyond 16 bits") << "99999" << 3 << 100.0;
        // Halves round to the even neighbour, so 2.5 becomes 2 with base 200. Rounding up would
        // give band 3 with base 100.
        QTest::newRow("half to even") << "2.5" << 2 << 200.0;
        QTest::newRow("hexadecimal") << "&H1" << 1 << 300.0;
        QTest::newRow("letter") << "x" << 0 << 400.0;
        // The text must be a number as a whole. The leading 1 is not taken on its own, so the
        // result is band 0 and not band 1.
        QTest::newRow("number then letter") << "1x" << 0 << 400.0;
    }

    void defbandValues()
    {
        QFETCH(QString, value);
        QFETCH(int, band);
        QFETCH(double, base);
        MainWindowEnv env(fullIni({"Lang=Chinese", "fixch=no", "maxch=22", "defband=" + value}));
        QCOMPARE(int(defband), band);
        QCOMPARE(int(freqband), band);
        QCOMPARE(BandBase, base);
        QCOMPARE(BandLower, base);
        // Each band is 100 wide here, so "7" gives 100 to 200. Band 0 gives 400 to 500, although
        // its drop-down text reads 400--470M.
        QCOMPARE(BandUpper, base + 100);
        QCOMPARE(env.w->Combo15->text(), env.w->Combo15->itemText(band));
        // Running the band check again after start-up must arrive at the same band, so a value
        // such as 7 or -1 stays 3 and does not drift.
        Options::chk_band();
        QCOMPARE(int(freqband), band);
        // The preset keeps the file's frequency even where it lies outside the band, as 412.5 does
        // for bands 1, 2 and 3.
        QCOMPARE(FreqPreset[24], QStringLiteral("412.5"));
        QCOMPARE(env.w->Text2[24]->text(), QStringLiteral("D023"));
        QCOMPARE(PowerPreset[3], QStringLiteral("low"));
        QCOMPARE(BandPreset[0], QStringLiteral("宽带"));
    }

    // The channel count always names rows that exist.
    void maxchValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("14") << "14" << "14";
        QTest::newRow("25") << "25" << "25";
        QTest::newRow("1") << "1" << "1";
        // Numbers below the range are raised to 1 and numbers above it are cut to 25, so 0 and -3
        // give 1 and 99 gives 25.
        QTest::newRow("0") << "0" << "1";
        QTest::newRow("negative") << "-3" << "1";
        QTest::newRow("99") << "99" << "25";
        // Text that is no number takes the default of 22 and not one of the limits.
        QTest::newRow("abc") << "abc" << "22";
        QTest::newRow("leading zero") << "014" << "14";
        QTest::newRow("fraction") << "12.5" << "12";
    }

    void maxchValues()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        MainWindowEnv env(fullIni({"Lang=Chinese", "fixch=no", "maxch=" + value, "defband=0"}));
        QCOMPARE(env.w->Combo12->text(), shown);
        // A list index of 0 or more means that the shown count is a real entry of the list and not
        // loose text; "014" therefore has to become "14".
        QVERIFY(env.w->Combo12->listIndex() >= 0);
        QCOMPARE(FreqPreset[0], QStringLiteral("412.5"));
    }

    // A config key that reads empty ("key=" or missing) gets its default
    // written in place; the other keys stay as they are.
    void emptyConfigKey()
    {
        // Section and key names are matched without regard to case, so [CONFIG] and lang are
        // found. The comment line and the unknown key are there to show that filling in defaults
        // leaves them alone.
        const QByteArray file = ini({"; dealer settings", "[CONFIG]", "lang=English", "maxch=", "extra=1"});
        MainWindowEnv env(file);
        QCOMPARE(env.w->Combo12->text(), QStringLiteral("22"));
        QVERIFY(env.w->eng->isChecked());
        const QByteArray bytes = fileBytes(env.configFile());
        // The empty maxch is filled on its own line, while the absent fixch and defband go to the
        // end of the section, after extra=1. The missing row sections follow after that.
        QVERIFY(bytes.startsWith(ini({"; dealer settings", "[CONFIG]", "lang=English", "maxch=22", "extra=1",
                                      "fixch=no", "defband=0", "[freq]"})));
    }

    // Of a row section only key 0 decides whether its defaults are written.
    void rowSectionKeyZero()
    {
        QStringList l{"[config]", "Lang=Chinese", "fixch=no", "maxch=22", "defband=0", "[freq]"};
        // Starting at 1 leaves out freq0, the key that decides for the whole section, although the
        // other 29 are present.
        for (int i = 1; i < 30; ++i)
            l << QStringLiteral("freq%1=412.5").arg(i);
        l << "[ctcss]";
        for (int i = 0; i < 30; ++i)
            if (i != 5)
                l << QStringLiteral("ctc%1=D023").arg(i);
        // Both sections have their key 0, so their gaps must stay gaps. The words differ from the
        // usual ones to show that presets take them over unchanged.
        l << "[power]" << "pwr0=high" << "pwr3=小" << "[band]" << "band0=wide";
        MainWindowEnv env(ini(l));
        const QString path = env.configFile();

        // freq0 was missing: all thirty freq keys were written again.
        for (int i = 0; i < 30; ++i)
            QCOMPARE(Platform::getProfileString("freq", QStringLiteral("freq%1").arg(i), "?", path),
                     QStringLiteral("0"));
        // The 412.5 of rows 1 to 24 is gone from memory too: the window works with the defaults
        // just written and not with what the file held before.
        for (int i = 0; i < 25; ++i)
            QCOMPARE(FreqPreset[i], QStringLiteral("0"));

        // ctc0 was there: the missing ctc5 reads empty and is not written.
        QCOMPARE(env.w->Text2[5]->text(), QString());
        QCOMPARE(env.w->Text5[5]->text(), QString());
        QCOMPARE(env.w->Text2[4]->text(), QStringLiteral("D023"));
        // The question mark is the fallback of the read. Getting it back proves that the key is
        // absent, which an empty fallback could not tell from a key without a value.
        QCOMPARE(Platform::getProfileString("ctcss", "ctc5", "?", path), QStringLiteral("?"));
        QCOMPARE(PowerPreset[3], QStringLiteral("小"));
        QCOMPARE(PowerPreset[4], QString());
        QCOMPARE(BandPreset[0], QStringLiteral("wide"));
        QCOMPARE(BandPreset[1], QString());
        QCOMPARE(Platform::getProfileString("band", "band1", "?", path), QStringLiteral("?"));
    }

    // An installed program's folder that cannot be written and holds no
    // config.ini: the file lives in the user's configuration folder.
    void userFolderFallback_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("program folder missing") << "missing";
        QTest::newRow("program folder read-only") << "readonly";
        QTest::newRow("no XDG_CONFIG_HOME") << "home";
    }

    void userFolderFallback()
    {
        QFETCH(QString, how);
        // Declared first and so destroyed last, after the windows and the environment guards that
        // use paths below it.
        QTemporaryDir tmp;
        QString program = tmp.filePath("app");
        if (how == "readonly") {
            if (geteuid() == 0)
                QSKIP("root writes into read-only folders");
            QDir().mkpath(program);
            // Read and execute without write: the folder can be entered and searched, but no file
            // can be created in it.
            QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        } else {
            // A folder below a plain file can be neither found nor created.
            QFile blocker(tmp.filePath("app"));
            blocker.open(QIODevice::WriteOnly);
            program = tmp.filePath("app/bin");
        }
        const QString home = tmp.filePath("home");
        // The guards come before the windows, so the variables are in place when the path is
        // chosen and are put back only after the windows are gone.
        EnvGuard xdg("XDG_CONFIG_HOME", how == "home" ? QByteArray() : tmp.filePath("xdg").toLocal8Bit());
        EnvGuard homeVar("HOME", home.toLocal8Bit());
        // The user folder is XDG_CONFIG_HOME if that is set, otherwise .config below HOME;
        // radioprog/config.ini is added in both cases.
        const QString expected = how == "home" ? home + "/.config/radioprog/config.ini"
                                               : tmp.filePath("xdg/radioprog/config.ini");
        {
            WindowAt env(program);
            QCOMPARE(ConfigFile::configPath(), expected);
            QCOMPARE(fileBytes(expected), defaultIni());
            verifyDefaultsApplied(env.w);
            // Choosing the language stores it at once, and it must go to the same fallback file
            // that start-up created.
            env.w->eng->trigger();
            QVERIFY(fileBytes(expected).contains("Lang=English\r\n"));
        }
        // The next start finds the file there again.
        WindowAt again(program);
        // English can only come from the file the first window left behind, as the default is
        // Chinese. The inner block has ended by now, so the first window no longer exists.
        QVERIFY(again.w->eng->isChecked());
        // Write permission is given back before the temporary folder is cleared away. In the rows
        // where the path does not exist the call just fails without effect.
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Nowhere to write: every default still applies.
    void nothingWritable()
    {
        QTemporaryDir tmp;
        // Both the program folder and the user folder are placed below this plain file, so neither
        // can be created and no fallback is left.
        QFile blocker(tmp.filePath("file"));
        blocker.open(QIODevice::WriteOnly);
        EnvGuard xdg("XDG_CONFIG_HOME", tmp.filePath("file/xdg").toLocal8Bit());
        WindowAt env(tmp.filePath("file/app"));
        verifyDefaultsApplied(env.w);
        QVERIFY(!QFileInfo::exists(ConfigFile::configPath()));
        // A failed store is reported by the return value alone; the check below makes sure that
        // start-up and this call raise no message box.
        QVERIFY(!ConfigFile::WriteConfigFile(QStringLiteral("Lang")));
        QVERIFY(env.boxes.calls.isEmpty());
    }

    // A config.ini that is there but cannot be written: the keys it has are
    // used, the defaults of the others apply without being stored.
    void readOnlyFile()
    {
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QTemporaryDir tmp;
        const QByteArray file = ini({"[config]", "Lang=English", "fixch=yes"});
        {
            // The block closes the file, so its bytes are on disk before the window reads them.
            QFile f(tmp.filePath("config.ini"));
            f.open(QIODevice::WriteOnly);
            f.write(file);
        }
        // Write permission is taken from the folder and not from the file. Storing replaces the
        // file with a new one, and that needs a folder that can be written.
        QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        {
            WindowAt env(tmp.path());
            QCOMPARE(ConfigFile::configPath(), tmp.filePath("config.ini"));
            QVERIFY(env.w->eng->isChecked());
            // The present keys count and the absent ones take their defaults one by one: locked
            // and English from the file, 22 channels and band 0 from the defaults.
            QCOMPARE(int(fixch), 1);
            QCOMPARE(env.w->Combo12->text(), QStringLiteral("22"));
            QCOMPARE(int(defband), 0);
            QCOMPARE(BandBase, 400.0);
            QCOMPARE(FreqPreset[24], QStringLiteral("0"));
            QCOMPARE(env.w->Text5[0]->text(), QStringLiteral("67.0"));
            QCOMPARE(PowerPreset[0], QStringLiteral("high"));
            QCOMPARE(BandPreset[24], QStringLiteral("窄带"));
            QCOMPARE(fileBytes(tmp.filePath("config.ini")), file);
        }
        // Without write permission on the folder the temporary directory could not delete
        // config.ini when it goes out of scope.
        QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Start-up reads config.ini once and puts every missing default into it
    // with one atomic replace, not one write per key or section.
    void readOnceWrittenOnce_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("opened");
        QTest::addColumn<int>("written");
        // With no file there is nothing to open, hence 0 reads, and the complete default set
        // arrives in a single write.
        QTest::newRow("first start") << QByteArray() << 0 << 1;
        QTest::newRow("complete file") << defaultIni() << 1 << 0;
        // Here single keys, a whole section and the later rows of another are absent; the
        // additions must still be gathered into one write after one read.
        QTest::newRow("keys and sections missing") << ini({"[config]", "Lang=English", "[power]", "pwr0=low"})
                                                   << 1 << 1;
    }

    void readOnceWrittenOnce()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, opened);
        QFETCH(int, written);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("config.ini");
        if (!file.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        // The watch starts after the test has written its own file, so the counts hold the
        // accesses of the program and not those of the setup.
        FolderWatch watch(tmp.path());
        QVERIFY(watch.ok());
        {
            WindowAt env(tmp.path());
            // Taken while the window still exists and before the test reads the file itself, so
            // neither closing nor fileBytes can add to the counts.
            const FolderWatch::Counts c = watch.take("config.ini");
            QCOMPARE(c.opened, opened);
            QCOMPARE(c.written, written);
        }
        if (file.isEmpty())
            QCOMPARE(fileBytes(path), defaultIni());
        // The replace goes through a second file; none may be left beside config.ini.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{"config.ini"});
    }

    // A folder that cannot be written: a row section without its key 0 takes
    // the whole default set, exactly as if it had been written, and none of
    // the keys the section holds (which would lie outside the band).
    void unwritableFolderTakesWholeDefaultSets()
    {
        QStringList l{"[config]", "Lang=Chinese", "fixch=no", "maxch=22", "defband=0", "[freq]"};
        // These values lie outside band 0, which starts at 400. If any of them were kept, the row
        // would not show the 400.00000 that verifyDefaultsApplied expects.
        for (int i = 1; i < 30; ++i)
            l << QStringLiteral("freq%1=100.00000").arg(i);
        l << "[ctcss]";
        for (int i = 1; i < 30; ++i)
            l << QStringLiteral("ctc%1=D023").arg(i);
        l << "[power]";
        for (int i = 1; i < 30; ++i)
            l << QStringLiteral("pwr%1=low").arg(i);
        l << "[band]";
        for (int i = 1; i < 25; ++i)
            l << QStringLiteral("band%1=wide").arg(i);
        const QByteArray file = ini(l);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("config.ini");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        {
            // Declared before the window and so released after it: the folder stays unwritable for
            // the whole life of the window, its closing included.
            UnwritableFolder locked(tmp.path());
            WindowAt env(tmp.path());
            QCOMPARE(ConfigFile::configPath(), path);
            verifyDefaultsApplied(env.w);
            QVERIFY(env.boxes.calls.isEmpty());
        }
        // The defaults were applied in memory alone, so the file still holds its old keys without
        // a key 0.
        QCOMPARE(fileBytes(path), file);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{"config.ini"});
    }

    // An editor's UTF-8 BOM before [config] hides nothing; the file keeps it
    // and gets no second [config] section.
    void byteOrderMarkSkipped()
    {
        // The values differ from the defaults, so a [config] hidden by the mark would show as
        // Chinese, 22 channels and band 0.
        const QByteArray file = "\xEF\xBB\xBF" + fullIni({"Lang=English", "fixch=no", "maxch=14", "defband=1"});
        MainWindowEnv env(file);
        QVERIFY(env.w->eng->isChecked());
        QCOMPARE(env.w->Combo12->text(), QStringLiteral("14"));
        QCOMPARE(int(defband), 1);
        QCOMPARE(FreqPreset[0], QStringLiteral("412.5"));
        QCOMPARE(fileBytes(env.configFile()), file);
    }

    void writePrivateProfileInt()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("a.958");
        // The file does not exist yet, so this first call has to create both the file and the
        // section. The result 0 goes with a value that was stored.
        QCOMPARE(ConfigFile::WritePrivateProfileInt("Config", "freqband", int16_t(-3), path), 0);
        // 32767 is the largest 16-bit value. The key joins the existing section, so the expected
        // bytes below hold one [Config] line.
        QCOMPARE(ConfigFile::WritePrivateProfileInt("Config", "tot", int16_t(32767), path), 0);
        QCOMPARE(fileBytes(path), ini({"[Config]", "freqband=-3", "tot=32767"}));
    }
};

// Creates the application object that widgets need and runs the slots. The moc output is included
// below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestConfigFile)
#include "test_config_file.moc"
