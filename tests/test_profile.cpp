// Private-profile files: config.ini and the channel files must read as the
// files dealers already have, and a save must never damage what it does not
// write (comments, unknown keys, older lines) nor leave half a file behind.
#include <QtTest>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <csignal>
#include <sys/resource.h>

#include "platform/codepage.h"
#include "platform/profile.h"

using namespace Platform;

namespace {

// Turns a UTF-8 literal into code page bytes, which keeps Chinese test data readable. Rows built
// with it depend on toAnsi(), which codepage() checks against bytes written out by hand.
QByteArray gbk(const char* utf8) { return toAnsi(QString::fromUtf8(utf8)); }

} // namespace

// Checks the profile functions at byte level: a test puts exact bytes in a file, reads or writes
// through the platform code, and compares the returned value or the whole file. The tests share
// dir and path, which init() renews before each test and each data row, so no case sees another's
// file. Failed saves are provoked with permissions, missing folders and a file size limit, and
// must leave the old content in place. The batch tests also check that pending writes can be read
// back before commit().
class TestProfile : public QObject {
    Q_OBJECT
private slots:
    void init();

    void codepage_data();
    void codepage();
    void ansiBadInput_data();
    void ansiBadInput();

    void readString_data();
    void readString();
    void readMissingFile();
    void readInt_data();
    void readInt();

    void write_data();
    void write();
    void writeCreatesMissingFile();
    void writeChineseIsGbk();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void failedWriteMidFile();

    void batchWritesOnce();
    void batchSeesItsWritesInLargeFile();
    void byteOrderMark_data();
    void byteOrderMark();
    void batchUnreadableFileWritesNothing_data();
    void batchUnreadableFileWritesNothing();

private:
    QString filePath(const QByteArray& content);
    QByteArray fileBytes() const;

    std::unique_ptr<QTemporaryDir> dir;
    QString path;
};

// Qt Test calls this before every test function and every data row. Assigning the new folder
// deletes the previous one with its contents. The file named by path does not exist yet, which the
// missing-file tests rely on.
void TestProfile::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    path = dir->filePath("test.ini");
}

// Replaces the whole content of the test file. It stops with qFatal because QVERIFY returns
// without a value and so cannot be used in a function that returns a QString.
QString TestProfile::filePath(const QByteArray& content)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write the test file");
    return path;
}

// The marker text keeps a missing file apart from an empty one, which would give an empty array.
QByteArray TestProfile::fileBytes() const
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// --- code page

void TestProfile::codepage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ascii") << "high" << QByteArray("high");
    QTest::newRow("empty, no BOM") << "" << QByteArray();
    QTest::newRow("narrow") << QString::fromUtf8("窄带") << QByteArray("\xD5\xAD\xB4\xF8");
    QTest::newRow("high") << QString::fromUtf8("大") << QByteArray("\xB4\xF3");
    // ASCII characters take one byte and the Chinese ones two, so these six characters become 2 +
    // 4 * 2 = 10 bytes.
    QTest::newRow("mixed") << QString::fromUtf8("1:美国频率")
                           << QByteArray("1:\xC3\xC0\xB9\xFA\xC6\xB5\xC2\xCA");
    QTest::newRow("full-width comma") << QString::fromUtf8("，") << QByteArray("\xA3\xAC");
    // Code page 936 has the euro sign as the single byte 80, whereas GB18030 uses two bytes for
    // it. A converter for the wrong one of the two fails here.
    QTest::newRow("euro") << QString::fromUtf8("€") << QByteArray("\x80");
}

void TestProfile::codepage()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(toAnsi(text), bytes);
    QCOMPARE(fromAnsi(bytes), text);
}

void TestProfile::ansiBadInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("encode"); // else decode bytes -> text

    // The emoji is two UTF-16 units but one character, so it must give one question mark and not
    // two.
    QTest::newRow("emoji") << QString::fromUtf8("a😀b") << QByteArray("a?b") << true;
    QTest::newRow("thai") << QString::fromUtf8("\u0E01大") << QByteArray("?\xB4\xF3") << true;
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "x" << QByteArray("?x") << true;
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xFF escape.
    QTest::newRow("ff byte") << QString("a?b") << QByteArray("a\xFF" "b") << false;
    QTest::newRow("cut lead byte") << QString("a?") << QByteArray("a\x81") << false;
    QTest::newRow("bad trail") << QString("?0") << QByteArray("\x81\x30") << false;
}

void TestProfile::ansiBadInput()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, encode);
    if (encode) {
        QCOMPARE(toAnsi(text), bytes);
    } else {
        const QString decoded = fromAnsi(bytes);
        // Decoding is checked loosely: the first character must match and a question mark must
        // appear somewhere. How many characters a bad sequence turns into is left open, so for 81
        // 30 both "?" and "?0" pass.
        QCOMPARE(decoded.left(1), text.left(1));
        QVERIFY2(decoded.contains(u'?'), qPrintable(decoded));
    }
}

// --- reading

void TestProfile::readString_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("def");
    QTest::addColumn<QString>("expected");

    const QByteArray cfg = "[Config]\r\nFreqSel=3\r\nchtot=22\r\n";
    QTest::newRow("exact") << cfg << "Config" << "FreqSel" << "d" << "3";
    QTest::newRow("names ignore case") << cfg << "CONFIG" << "freqsel" << "d" << "3";
    QTest::newRow("missing key") << cfg << "Config" << "tot" << "d" << "d";
    QTest::newRow("missing section") << cfg << "freq" << "freqsel" << "d" << "d";
    // The cut applies to the default itself, as neither the section nor the key exists here.
    QTest::newRow("default trailing blanks cut") << cfg << "x" << "y" << "dflt  " << "dflt";
    QTest::newRow("first section wins")
        << QByteArray("[a]\r\nk=1\r\n[A]\r\nk=2\r\n") << "a" << "k" << "d" << "1";
    // The key stands only in the second [a]. The search ends with the first section of that name,
    // so the default comes back.
    QTest::newRow("only first section searched")
        << QByteArray("[a]\r\nx=1\r\n[a]\r\nk=2\r\n") << "a" << "k" << "d" << "d";
    QTest::newRow("first key wins")
        << QByteArray("[a]\r\nk=1\r\nK=2\r\n") << "a" << "K" << "d" << "1";
    // Blanks and tabs go from around the section name, the key and the value, but the blank inside
    // "v w" stays.
    QTest::newRow("blanks and tabs trimmed")
        << QByteArray("  [ a ]\t\r\n\t k \t=\t v w \t\r\n") << "a" << "k" << "d" << "v w";
    QTest::newRow("empty value is not the default")
        << QByteArray("[a]\r\nk=\r\n") << "a" << "k" << "d" << "";
    // A bare key counts as found with an empty value, so the default is not used.
    QTest::newRow("line without equals")
        << QByteArray("[a]\r\nk\r\n") << "a" << "k" << "d" << "";
    QTest::newRow("value keeps later equals")
        << QByteArray("[a]\r\nk=x=y\r\n") << "a" << "k" << "d" << "x=y";
    // Only the outer pair of quotes is removed, and the blanks inside it survive. This is how a
    // value can keep blanks at its ends.
    QTest::newRow("double quotes")
        << QByteArray("[a]\r\nk=\" v \"\r\n") << "a" << "k" << "d" << " v ";
    QTest::newRow("single quotes")
        << QByteArray("[a]\r\nk='67.0'\r\n") << "a" << "k" << "d" << "67.0";
    QTest::newRow("empty quotes")
        << QByteArray("[a]\r\nk=\"\"\r\n") << "a" << "k" << "d" << "";
    QTest::newRow("unmatched quotes kept")
        << QByteArray("[a]\r\nk=\"v'\r\n") << "a" << "k" << "d" << "\"v'";
    // A single quote mark cannot be both the opening and the closing one, so it stays as the
    // value.
    QTest::newRow("one quote kept")
        << QByteArray("[a]\r\nk=\"\r\n") << "a" << "k" << "d" << "\"";
    QTest::newRow("lines before any section")
        << QByteArray("k=9\r\n[a]\r\nx=1\r\n") << "a" << "k" << "d" << "d";
    QTest::newRow("LF line ends")
        << QByteArray("[a]\nx=1\nk=2\n") << "a" << "k" << "d" << "2";
    QTest::newRow("CR line ends")
        << QByteArray("[a]\rx=1\rk=2\r") << "a" << "k" << "d" << "2";
    QTest::newRow("last line without end")
        << QByteArray("[a]\r\nk=2") << "a" << "k" << "d" << "2";
    QTest::newRow("GBK value")
        << QByteArray("[band]\r\nband0=\xD5\xAD\xB4\xF8\r\n") << "band" << "BAND0" << "d"
        << QString::fromUtf8("窄带");
    QTest::newRow("GBK names")
        << gbk("[频道]\r\n功率=大\r\n") << QString::fromUtf8("频道") << QString::fromUtf8("功率")
        << "d" << QString::fromUtf8("大");
    // 81 41 and 81 61 are two different characters: the second byte must not
    // be case-folded like an ASCII letter.
    QTest::newRow("second byte not case folded")
        << QByteArray("[a]\r\n\x81\x61=1\r\n") << "a" << QString::fromUtf8("丄") << "d" << "d";
    // C4 5D ends with the byte of ']' but is one character: "[腯" starts no
    // section, so k still belongs to [a].
    QTest::newRow("second byte is no bracket")
        << QByteArray("[a]\r\n[\xC4\x5D\r\nk=1\r\n") << "a" << "k" << "d" << "1";
    // The length 12 is passed because the constructor would otherwise stop at the NUL. The literal
    // is split so that \0 and the digit 2 are not read as one octal escape.
    QTest::newRow("NUL removed")
        << QByteArray("[a]\r\nk=1\0" "2\r\n", 12) << "a" << "k" << "d" << "12";

    QTest::newRow("255 bytes kept")
        << QByteArray("[a]\r\nk=") + QByteArray(255, 'x') << "a" << "k" << "d"
        << QString(255, u'x');
    QTest::newRow("cut to 255 bytes")
        << QByteArray("[a]\r\nk=") + QByteArray(300, 'x') + "\r\n" << "a" << "k" << "d"
        << QString(255, u'x');
    // 254 letters and one two-byte character make 256 bytes. Cutting at 255 would leave half a
    // character, so the whole character is dropped and 254 letters remain.
    QTest::newRow("cut keeps whole characters")
        << QByteArray("[a]\r\nk=") + QByteArray(254, 'x') + "\xB4\xF3" << "a" << "k" << "d"
        << QString(254, u'x');
    // The value is 400 bytes long. A limit of 255 bytes holds 127 two-byte characters, which is
    // 254 bytes, and the odd byte left over is not used.
    QTest::newRow("Chinese cut to 127 characters")
        << QByteArray("[a]\r\nk=") + gbk("大").repeated(200) << "a" << "k" << "d"
        << QString::fromUtf8("大").repeated(127);
}

void TestProfile::readString()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, def);
    QFETCH(QString, expected);
    filePath(content);
    QCOMPARE(getProfileString(section, key, def, path), expected);
}

void TestProfile::readMissingFile()
{
    // With no file at all, each read gives the default it was called with, as for a missing key.
    QCOMPARE(getProfileString("config", "Lang", "", path), QString());
    QCOMPARE(getProfileString("config", "Lang", "Chinese", path), QString("Chinese"));
    QCOMPARE(getProfileInt("config", "normalmode", 7, path), 7);
    QVERIFY(!QFile::exists(path)); // reading creates nothing
}

void TestProfile::readInt_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("expected");

    QTest::newRow("plain") << QByteArray("k=3") << 3;
    // Reading stops at the first character that is not a digit, so 2.6 gives 2 and is not rounded
    // to 3.
    QTest::newRow("fraction cut") << QByteArray("k=2.6") << 2;
    QTest::newRow("trailing letters") << QByteArray("k=12abc") << 12;
    // Text that does not start with a number gives 0, while an empty value gives the default. The
    // default of -5 makes the two cases easy to tell apart.
    QTest::newRow("letters") << QByteArray("k=abc") << 0;
    QTest::newRow("empty gives default") << QByteArray("k=") << -5;
    QTest::newRow("empty quotes give default") << QByteArray("k=\"\"") << -5;
    QTest::newRow("bare key gives default") << QByteArray("k") << -5;
    QTest::newRow("missing gives default") << QByteArray("other=1") << -5;
    QTest::newRow("negative") << QByteArray("k=-12") << -12;
    QTest::newRow("plus") << QByteArray("k=+7") << 7;
    // The quotes are removed first, which leaves a leading blank that the number reader must skip.
    QTest::newRow("blanks inside quotes") << QByteArray("k=' 42'") << 42;
    QTest::newRow("sign alone") << QByteArray("k=-") << 0;
    // The value does not fit in an int. It must stop at the limit rather than wrap round to some
    // unrelated number.
    QTest::newRow("huge saturates") << QByteArray("k=99999999999") << INT_MAX;
    QTest::newRow("huge negative saturates") << QByteArray("k=-99999999999") << INT_MIN;
}

void TestProfile::readInt()
{
    QFETCH(QByteArray, line);
    QFETCH(int, expected);
    // The file has lower-case names and the lookup below uses "Config" and "K", so every row also
    // covers case-blind matching for integers.
    filePath("[config]\r\n" + line + "\r\n");
    QCOMPARE(getProfileInt("Config", "K", -5, path), expected);
}

// --- writing

void TestProfile::write_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // Holds what a save must leave alone: comments, a bare line, a key before any section, an
    // unknown key, a blank line and mixed line ends. FreqSel also occurs in two sections, so a
    // write to the wrong one shows up.
    const QByteArray rich = "; dealer notes\r\n"
                            "13\r\n"
                            "oldkey=1\r\n"
                            "[Config]\r\n"
                            "; keep me\r\n"
                            "  FreqSel = 1 \r\n"
                            "unknown=x\r\n"
                            "\r\n"
                            "[Other]\n"
                            "freqsel=9\n";
    // Only the bytes between the equals sign and the line end change. "  FreqSel = 1 " becomes "
    // FreqSel =5", with its indent, its spelling and the blank before the sign kept.
    QTest::newRow("replace keeps every other byte")
        << rich << "config" << "freqsel" << "5"
        << QByteArray("; dealer notes\r\n13\r\noldkey=1\r\n[Config]\r\n; keep me\r\n"
                      "  FreqSel =5\r\nunknown=x\r\n\r\n[Other]\nfreqsel=9\n");
    // The new line goes after unknown=x and before the blank line, so the gap between the two
    // sections stays where it was.
    QTest::newRow("new key after last entry of its section")
        << rich << "CONFIG" << "tot" << "0"
        << QByteArray("; dealer notes\r\n13\r\noldkey=1\r\n[Config]\r\n; keep me\r\n"
                      "  FreqSel = 1 \r\nunknown=x\r\ntot=0\r\n\r\n[Other]\nfreqsel=9\n");
    // An added line ends in CR LF even though the lines of this section end in LF alone.
    QTest::newRow("new key in last section")
        << rich << "other" << "tot" << "0"
        << rich + "tot=0\r\n";
    QTest::newRow("new section at the end")
        << rich << "band" << "band0" << QString::fromUtf8("窄带")
        << rich + "[band]\r\nband0=\xD5\xAD\xB4\xF8\r\n";
    // The missing line end must be added first, or the new header would be joined to the old line
    // as "x=1[b]".
    QTest::newRow("new section, no final line end")
        << QByteArray("[a]\r\nx=1") << "b" << "k" << "v"
        << QByteArray("[a]\r\nx=1\r\n[b]\r\nk=v\r\n");
    QTest::newRow("new key, no final line end")
        << QByteArray("[a]\r\nx=1") << "a" << "k" << "v"
        << QByteArray("[a]\r\nx=1\r\nk=v\r\n");
    QTest::newRow("new key in empty section")
        << QByteArray("[a]") << "a" << "k" << "v"
        << QByteArray("[a]\r\nk=v\r\n");
    // The k=1 line belongs to no section, so it is not the key being written. It stays, and a new
    // section is added below it.
    QTest::newRow("section not found among older lines")
        << QByteArray("k=1\r\n") << "a" << "k" << "2"
        << QByteArray("k=1\r\n[a]\r\nk=2\r\n");
    QTest::newRow("LF file keeps its LF lines")
        << QByteArray("[a]\nx=1\n") << "a" << "x" << "2"
        << QByteArray("[a]\nx=2\n");
    // The key goes into the first [a] although the second section already has one. Reads search
    // only the first section, so a value changed in the second would not be found again.
    QTest::newRow("first of two equal sections")
        << QByteArray("[a]\r\nx=1\r\n[A]\r\nk=2\r\n") << "a" << "k" << "3"
        << QByteArray("[a]\r\nx=1\r\nk=3\r\n[A]\r\nk=2\r\n");
    // The blank after a bare key is dropped when the equals sign is added, unlike the blank before
    // an existing sign.
    QTest::newRow("bare key line gets its value")
        << QByteArray("[a]\r\nk \r\n") << "a" << "k" << "v"
        << QByteArray("[a]\r\nk=v\r\n");
    QTest::newRow("empty value")
        << QByteArray("[a]\r\nk=old\r\n") << "a" << "k" << ""
        << QByteArray("[a]\r\nk=\r\n");
    // The value is written exactly as given. Reading it back gives just x, since reading trims the
    // blanks and removes the quotes.
    QTest::newRow("no quoting")
        << QByteArray("[a]\r\n") << "a" << "k" << " \"x\" "
        << QByteArray("[a]\r\nk= \"x\" \r\n");
    QTest::newRow("empty file")
        << QByteArray() << "Config" << "chtot" << "22"
        << QByteArray("[Config]\r\nchtot=22\r\n");
}

// Compares the complete file, so a change to any byte outside the written entry fails the row.
void TestProfile::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    filePath(before);
    QVERIFY(writeProfileString(section, key, value, path));
    QCOMPARE(fileBytes(), after);
}

void TestProfile::writeCreatesMissingFile()
{
    QVERIFY(writeProfileString("config", "Lang", "Chinese", path));
    QCOMPARE(fileBytes(), QByteArray("[config]\r\nLang=Chinese\r\n"));
    QVERIFY(writeProfileString("config", "fixch", "no", path));
    QCOMPARE(fileBytes(), QByteArray("[config]\r\nLang=Chinese\r\nfixch=no\r\n"));
    // The folder must hold the profile alone, so no helper file may remain after a save.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"test.ini"});
}

void TestProfile::writeChineseIsGbk()
{
    const QString narrow = QString::fromUtf8("窄带");
    QVERIFY(writeProfileString("band", "band0", narrow, path));
    QCOMPARE(fileBytes(), QByteArray("[band]\r\nband0=\xD5\xAD\xB4\xF8\r\n"));
    QCOMPARE(getProfileString("band", "band0", "", path), narrow);
}

void TestProfile::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("read-only folder") << "readonly";
    QTest::newRow("missing folder") << "missing";
    QTest::newRow("path is a folder") << "folder";
}

void TestProfile::failedWriteKeepsOldFile()
{
    QFETCH(QString, how);
    const QByteArray old = "[config]\r\nLang=English\r\n";
    QString target;
    if (how == "readonly") {
        filePath(old);
        target = path;
        // Only the folder loses its write permission; the file keeps its own. Writing in place
        // could still succeed here, so the row expects a save that needs to create something in
        // the folder.
        QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Some users, such as root, are not bound by permission bits. If the probe can be created,
        // the row cannot provoke a failure, so it cleans up, restores the permissions and skips.
        QFile probe(dir->filePath("probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                   | QFileDevice::ExeOwner);
            QSKIP("permissions are not enforced for this user");
        }
    } else if (how == "missing") {
        target = dir->filePath("nowhere/test.ini");
    } else {
        target = dir->filePath("sub");
        QVERIFY(QDir(dir->path()).mkdir("sub"));
    }
    const bool ok = writeProfileString("config", "Lang", "Chinese", target);
    // Restored before any check, because a failing check returns at once and the temporary folder
    // could then not be cleaned out.
    QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           | QFileDevice::ExeOwner);
    QVERIFY(!ok);
    if (how == "readonly") {
        QCOMPARE(fileBytes(), old);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"test.ini"});
    } else if (how == "folder") {
        QVERIFY(QFileInfo(target).isDir());
    }
}

void TestProfile::failedWriteMidFile()
{
    // A disk that fills up part-way: the old file must survive whole.
    QByteArray old = "[Rxfreq]\r\n";
    // Adding 100 and dropping the first digit gives two-digit numbers: 7 becomes 107 and then
    // "07". Each line is 20 bytes, so with the 10-byte header the file has 10 + 25 * 20 = 510
    // bytes.
    for (int i = 0; i < 25; ++i)
        old += "rxfreq" + QByteArray::number(100 + i).mid(1) + "=400.00000\r\n";
    filePath(old);

    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write call fails with an error that the profile code has to handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // 64 bytes is far less than the 510 the new content needs. Only the soft limit is lowered, so
    // the old value can be put back without special rights.
    small.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = writeProfileString("Rxfreq", "rxfreq00", "412.34500", path);
    // The limit holds for every file the process writes, so it is lifted before the checks below
    // can report anything.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!ok);
    QCOMPARE(fileBytes(), old);
    // The part already written before the limit was reached must not stay behind as a second file.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"test.ini"});
}

void TestProfile::batchWritesOnce()
{
    const QByteArray old = "; saved by hand\r\n[RxCtc]\r\nrxctc00=OFF\r\nextra=1\r\n";
    filePath(old);
    ProfileBatch batch(path);
    const char* sections[] = {"Rxfreq", "Txfreq", "RxCtc", "TxCtc", "BAND",
                              "POWER", "RxCtcFreq", "TxCtcFreq", "RxCdc", "TxCdc"};
    const char* prefixes[] = {"rxfreq", "txfreq", "rxctc", "txctc", "band",
                              "power", "rxctcfreq", "txctcfreq", "rxcdc", "txcdc"};
    // Queues 10 * 25 = 250 entries with numbers padded to two digits. Section 4 is BAND and gets
    // Chinese text; the others get 400 + i, so entry 9 holds 409.
    for (int s = 0; s < 10; ++s)
        for (int i = 0; i < 25; ++i)
            batch.writeString(sections[s],
                              QString(prefixes[s]) + (i < 10 ? "0" : "") + QString::number(i),
                              s == 4 ? QString::fromUtf8("窄带") : QString::number(400 + i));
    for (int k = 0; k < 15; ++k)
        batch.writeString("Config", "key" + QString::number(k), QString::number(k));

    // Nothing reaches the disk before commit, but the batch sees its writes.
    QCOMPARE(fileBytes(), old);
    // The file still says OFF at this point, so 400 can come only from the pending write. The
    // names are in another case to show that the batch matches them as the plain reader does.
    QCOMPARE(batch.getString("rxctc", "RXCTC00"), QString("400"));
    QCOMPARE(batch.getInt("config", "key14", -1), 14);

    QVERIFY(batch.commit());
    QCOMPARE(getProfileString("BAND", "band24", "", path), QString::fromUtf8("窄带"));
    QCOMPARE(getProfileString("TxCdc", "txcdc09", "", path), QString("409"));
    QCOMPARE(getProfileString("RxCtc", "extra", "", path), QString("1"));
    const QByteArray now = fileBytes();
    // The existing rxctc00 line is replaced where it stands, and the new keys follow extra=1, the
    // last entry of that section.
    QVERIFY(now.startsWith("; saved by hand\r\n[RxCtc]\r\nrxctc00=400\r\nextra=1\r\nrxctc01=401\r\n"));
    // 4 old lines, 24 new RxCtc keys, nine new sections of a header and 25 keys each, and Config
    // with a header and 15 keys: 4 + 24 + 234 + 16 = 278 lines.
    QCOMPARE(now.count("\r\n"), 4 + 24 + 9 * 26 + 16);
    // Equal counts mean that no line ends in a bare LF.
    QCOMPARE(now.count('\n'), now.count("\r\n"));

    // Nothing pending: nothing written, also where writing is impossible.
    QVERIFY(batch.commit());
}

void TestProfile::batchSeesItsWritesInLargeFile()
{
    // The index a batch keeps must follow its own writes: repeated sections,
    // lines before any section and keys added to a section that comes first.
    QByteArray old = "k=0\r\nx=1\r\n[A]\r\na1=1\r\n\r\n[B]\r\nb1=1\r\n[a]\r\na2=hidden\r\n[C]\r\nc1=1";
    filePath(old);
    ProfileBatch batch(path);
    // a2 stands in the second [a], which the first [A] hides, so the batch must give the default
    // just as a plain read does.
    QCOMPARE(batch.getString("A", "a2", "?"), QString("?"));
    QCOMPARE(batch.getString("B", "k", "?"), QString("?"));
    // The section is found whatever its case, while the new key is written with the spelling given
    // here, A3.
    batch.writeString("a", "A3", "3");
    batch.writeString("c", "c2", "2");
    batch.writeString("D", "d1", "1");
    batch.writeString("A", "a1", "one");
    QCOMPARE(batch.getString("A", "a3"), QString("3"));
    QCOMPARE(batch.getString("A", "A1"), QString("one"));
    QCOMPARE(batch.getString("C", "C2"), QString("2"));
    QCOMPARE(batch.getString("d", "D1"), QString("1"));
    QVERIFY(batch.commit());
    // A3 goes before the blank line of the first [A], which moves all later lines down. The
    // unfinished c1 line gets its line end before c2 is added, and [D] is created at the end.
    QCOMPARE(fileBytes(), QByteArray("k=0\r\nx=1\r\n[A]\r\na1=one\r\nA3=3\r\n\r\n[B]\r\nb1=1\r\n[a]\r\na2=hidden\r\n"
                                     "[C]\r\nc1=1\r\nc2=2\r\n[D]\r\nd1=1\r\n"));
}

void TestProfile::byteOrderMark_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    const QByteArray bom = "\xEF\xBB\xBF";
    QTest::newRow("before the first section")
        << bom + "[Rxfreq]\r\nrxfreq00=412.5\r\n" << "412.5"
        << bom + "[Rxfreq]\r\nrxfreq00=412.5\r\nrxfreq01=1\r\n";
    // The mark must not switch the rest of the file to UTF-8: the Chinese value is still GBK and
    // has to read correctly.
    QTest::newRow("GBK after it") << bom + gbk("[BAND]\r\nband00=窄带\r\n[Rxfreq]\r\nrxfreq00=7\r\n") << "7"
                                  << bom + gbk("[BAND]\r\nband00=窄带\r\n[Rxfreq]\r\nrxfreq00=7\r\nrxfreq01=1\r\n");
    // A file holding only the mark counts as empty, and the first section is written straight
    // after the mark.
    QTest::newRow("nothing else") << bom << ""
                                  << bom + "[Rxfreq]\r\nrxfreq01=1\r\n";
    // Only at the very start is it a mark.
    QTest::newRow("second line") << "\r\n" + bom + "[Rxfreq]\r\nrxfreq00=1\r\n" << ""
                                 << "\r\n" + bom + "[Rxfreq]\r\nrxfreq00=1\r\n[Rxfreq]\r\nrxfreq01=1\r\n";
}

void TestProfile::byteOrderMark()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    filePath(content);
    QCOMPARE(getProfileString("rxfreq", "RXFREQ00", "", path), value);
    // The rows with an empty value hold no BAND section, so this lookup must give the default as
    // well.
    if (value.isEmpty())
        QCOMPARE(getProfileString("BAND", "band00", "", path), QString());
    else if (content.contains("BAND"))
        QCOMPARE(getProfileString("BAND", "band00", "", path), QString::fromUtf8("窄带"));
    QVERIFY(writeProfileString("Rxfreq", "rxfreq01", "1", path));
    // The expected bytes still begin with the mark wherever the file had one, so a save may
    // neither drop nor repeat it.
    QCOMPARE(fileBytes(), after);
}

void TestProfile::batchUnreadableFileWritesNothing_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("path is a folder") << true;
    QTest::newRow("no read permission") << false;
}

void TestProfile::batchUnreadableFileWritesNothing()
{
    // A file that exists but cannot be read must not be replaced by one that
    // holds only the keys of this save.
    QFETCH(bool, folder);
    const QByteArray old = "[Config]\r\ntot=1\r\nmine=keep\r\n";
    if (folder) {
        QVERIFY(QDir(dir->path()).mkdir("test.ini"));
    } else {
        filePath(old);
        // The file can be written but not read, so a batch that took the failed read for an empty
        // file could go on and overwrite it.
        QFile::setPermissions(path, QFileDevice::WriteOwner);
        QFile probe(path);
        if (probe.open(QIODevice::ReadOnly)) {
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QSKIP("permissions are not enforced for this user");
        }
    }
    ProfileBatch batch(path);
    batch.writeString("Config", "tot", "0");
    // The result must be false so that the caller learns nothing was saved.
    const bool ok = batch.commit();
    // Read permission has to return before fileBytes() is used, or the comparison would see the
    // missing-file marker.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QVERIFY(!ok);
    if (folder)
        QVERIFY(QFileInfo(path).isDir());
    else
        QCOMPARE(fileBytes(), old);
}

// These tests use no windows, so the guiless main creates a QCoreApplication and they run without
// a display.
QTEST_GUILESS_MAIN(TestProfile)
#include "test_profile.moc"
