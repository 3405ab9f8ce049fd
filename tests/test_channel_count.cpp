// The channel count has one rule wherever it comes from: config.ini's maxch,
// a channel file's count (INI and older layouts) and the radio's settings
// reply. The count drop-down and the enabled rows always agree.
#include "link/module1.h"
#include "link/settings_record.h"
#include "main/channel_files.h"
#include "main/form1.h"
#include "main_window_env.h"
#include "platform/codepage.h"
#include <QtTest>

using namespace Module1;

namespace {

constexpr int kRows = 25;

QByteArray crlf(const QStringList &lines)
{
    QByteArray b;
    for (const QString &l : lines)
        b += Platform::toAnsi(l) + "\r\n";
    return b;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A V18 file: mode, six columns of in-band cells, standard, count, step, ten
// options, language, two columns of custom values.
QByteArray v18File(const QString &count)
{
    QStringList l{"0"};
    const QStringList cells = {"430.00000", "430.00000", "OFF", "OFF", "窄带", "大"};
    for (const QString &c : cells)
        for (int i = 0; i < kRows; ++i)
            l << c;
    l << "3" << count << "100";
    for (int i = 0; i < 10; ++i)
        l << "0";
    l << "True";
    for (int i = 0; i < 2 * kRows; ++i)
        l << "100.0";
    return crlf(l);
}

QByteArray configIni(const QString &maxch)
{
    return crlf({"[config]", "Lang=Chinese", "fixch=no", "maxch=" + maxch, "defband=0"});
}

// The box shows the count and exactly the rows it covers are enabled.
void verifyCount(Form1 *w, int count)
{
    QCOMPARE(w->Combo12->text(), QString::number(count));
    for (int i = 0; i < kRows; ++i)
        QCOMPARE(w->Text1[i]->isEnabled(), i < count);
}

} // namespace

class TestChannelCount : public QObject
{
    Q_OBJECT

private slots:
    void countRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("7") << "7" << 7;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("25") << "25" << 25;
        QTest::newRow("26") << "26" << 25;
        QTest::newRow("30") << "30" << 25;
        QTest::newRow("255") << "255" << 25;
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("-4") << "-4" << 1;
        // The leading number counts: 30 of "30abc" is above 25.
        QTest::newRow("30abc") << "30abc" << 25;
        QTest::newRow("7abc") << "7abc" << 7;
        QTest::newRow("12.5 halves to even") << "12.5" << 12;
        QTest::newRow("13.5 halves to even") << "13.5" << 14;
        QTest::newRow("blanks") << " 9 " << 9;
        QTest::newRow("hexadecimal") << "&H10" << 16;
        QTest::newRow("no number") << "abc" << 22;
        QTest::newRow("sign only") << "-" << 22;
        QTest::newRow("empty") << "" << 22;
    }

    // The same text gives the same count from config.ini, from a channel
    // file of either layout and, where it is a byte, from the radio.
    void countRule()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(Link::channelCount(text), count);

        {
            MainWindowEnv env(configIni(text));
            verifyCount(env.w, count);
        }

        MainWindowEnv env;
        Form1 *w = env.w;
        const QString ini = env.dir.filePath(QStringLiteral("count.958"));
        writeFile(ini, crlf({"[Config]", "chtot=" + text}));
        env.dialogs.choose(ini);
        QVERIFY(ChannelFiles::MenuFileOpen_Click());
        verifyCount(w, count);

        const QString v18 = env.dir.filePath(QStringLiteral("v18.958"));
        writeFile(v18, v18File(text));
        env.dialogs.choose(v18);
        QVERIFY(ChannelFiles::MenuFileOpen_Click());
        verifyCount(w, count);

        bool isByte = false;
        const int byte = text.toInt(&isByte);
        if (isByte && byte >= 0 && byte <= 255 && text == QString::number(byte)) {
            RadioMemory mem;
            mem.attach(env.radio);
            mem.settings = QByteArray("\x13\x00", 2) + char(byte);
            w->Combo12->setText(QStringLiteral("3"));
            w->Command2->click();
            QCOMPARE(env.boxes.calls.last().prompt, QStringLiteral("读频完成"));
            verifyCount(w, count);
            QCOMPARE(int(RxData[2]), count);
        }
    }
};

QTEST_MAIN(TestChannelCount)
#include "test_channel_count.moc"
