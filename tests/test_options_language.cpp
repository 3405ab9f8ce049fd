// The option drop-downs (capture, show, choices, blocked typing) and the
// language switch with the captions it rewrites.
#include "link/module1.h"
#include "main/band_presets.h"
#include "main/config_file.h"
#include "main/form1.h"
#include "main/language.h"
#include "main/option_dropdowns.h"
#include "main_window_env.h"
#include "platform/codepage.h"
#include <QtTest>
#include <functional>

using namespace Module1;
using Platform::VbCombo;

namespace {

// Builds the bytes of a config file as the program stores them: each line in the ANSI code page,
// ended by CR LF. Tests compare whole files with this result, so encoding and line ends count too.
QByteArray ini(const QStringList &lines)
{
    QByteArray b;
    for (const QString &l : lines)
        b += Platform::toAnsi(l) + "\r\n";
    return b;
}

// A file that cannot be opened gives the same empty array as an empty file. The callers compare
// with content that is not empty, so a missing file still fails the test.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList items(const QComboBox *c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

// Ties a drop-down to the global index it stands for. The combo is a pointer to member because
// every test builds a new Form1, while the index and the functions stay at fixed addresses; that
// is why one static table can serve all tests.
struct Option {
    VbCombo *Form1::*combo;
    int16_t *index;
    void (*capture)();
    void (*show)();
};

// Every option drop-down with its index, capture and single show.
Option option(const QString &name)
{
    // Combo1 and Combo15 have no single show function, so their last entry is null and showSingle
    // must not name them. A name that is not in the table yields an Option full of null pointers,
    // which the tests use unchecked.
    static const QMap<QString, Option> all{
        {"Combo1", {&Form1::Combo1, &freqsel, &Options::chk_range, nullptr}},
        {"Combo4", {&Form1::Combo4, &normalmode, &Options::chk_Combo4, &Options::show_Combo4}},
        {"Combo5", {&Form1::Combo5, &txen, &Options::chk_Combo5, &Options::show_Combo5}},
        {"Combo6", {&Form1::Combo6, &busytxdis, &Options::chk_Combo6, &Options::show_Combo6}},
        {"Combo7", {&Form1::Combo7, &dtmfen, &Options::chk_Combo7, &Options::show_Combo7}},
        {"Combo8", {&Form1::Combo8, &voicebrc, &Options::chk_Combo8, &Options::show_Combo8}},
        {"Combo9", {&Form1::Combo9, &sos, &Options::chk_Combo9, &Options::show_Combo9}},
        {"Combo10", {&Form1::Combo10, &bluetooth, &Options::chk_Combo10, &Options::show_Combo10}},
        {"Combo11", {&Form1::Combo11, &fm, &Options::chk_Combo11, &Options::show_Combo11}},
        {"Combo14", {&Form1::Combo14, &autolock, &Options::chk_Combo14, &Options::show_Combo14}},
        {"Combo15", {&Form1::Combo15, &freqband, &Options::chk_Combo15, nullptr}},
        {"Combo16", {&Form1::Combo16, &tot, &Options::chk_Combo16, &Options::show_Combo16}},
        {"Combo17", {&Form1::Combo17, &agingtest, &Options::chk_Combo17, &Options::show_Combo17}},
    };
    return all.value(name);
}

// A config file that makes the main window start in English; an empty one leaves it in Chinese.
QByteArray english() { return ini({"[config]", "Lang=English"}); }

} // namespace

// Most tests drive a fresh main window through its drop-downs or its two language entries, then
// compare the global indexes, the texts shown and the bytes of config.ini. The indexes are globals
// shared with the program, so a test sets the ones it depends on or builds its environment with a
// matching config file.
class TestOptionsLanguage : public QObject
{
    Q_OBJECT

private slots:
    void capture_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<bool>("inEnglish");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        // For Combo1 the index is one less than the number in the text, so "3:" gives 2. Text that
        // matches no item, including empty text, gives 4, one past the last index, 3.
        QTest::newRow("Combo1 Taiwan") << "Combo1" << false << "3:台湾频率" << 2;
        QTest::newRow("Combo1 unknown") << "Combo1" << false << "5:x" << 4;
        QTest::newRow("Combo1 empty") << "Combo1" << false << "" << 4;
        QTest::newRow("Combo4 professional") << "Combo4" << false << "2:专业模式" << 1;
        // Combo5 and Combo16 count enable as 0 and disable as 1; Combo17 is the other way round.
        // The two groups cannot share one mapping.
        QTest::newRow("Combo5 enable") << "Combo5" << false << "允许" << 0;
        QTest::newRow("Combo5 disable") << "Combo5" << false << "禁止" << 1;
        QTest::newRow("Combo16 disable") << "Combo16" << false << "禁止" << 1;
        QTest::newRow("Combo17 enable") << "Combo17" << false << "允许" << 1;
        QTest::newRow("Combo17 disable") << "Combo17" << false << "禁止" << 0;
        QTest::newRow("Combo6 on") << "Combo6" << false << "开" << 1;
        QTest::newRow("Combo9 off") << "Combo9" << false << "关" << 0;
        QTest::newRow("Combo14 on, English") << "Combo14" << true << "ON" << 1;
        // The text has to match an item of the current language exactly. Another case, a trailing
        // blank or the word from the other language gives 2, which is neither off (0) nor on (1).
        QTest::newRow("Combo8 case differs") << "Combo8" << true << "on" << 2;
        QTest::newRow("Combo10 other language") << "Combo10" << true << "开" << 2;
        QTest::newRow("Combo11 blank added") << "Combo11" << true << "ON " << 2;
        QTest::newRow("Combo7 empty") << "Combo7" << false << "" << 2;
        // The band texts are numbered from 0, so here the number is the index itself, without the
        // shift by one that Combo1 and Combo4 need. An unknown text again gives 4.
        QTest::newRow("Combo15 band 2") << "Combo15" << false << "2:200--300M" << 2;
        QTest::newRow("Combo15 unknown") << "Combo15" << false << "x" << 4;
    }

    void capture()
    {
        QFETCH(QString, combo);
        QFETCH(bool, inEnglish);
        QFETCH(QString, text);
        QFETCH(int, index);
        MainWindowEnv env(inEnglish ? english() : QByteArray());
        const Option o = option(combo);
        (env.w->*o.combo)->setText(text);
        *o.index = -7;
        // The index was preset to -7, a value that no row expects, so a capture function that
        // fails to store anything cannot pass by luck.
        o.capture();
        QCOMPARE(int(*o.index), index);
    }

    // chk_band() reads the same drop-down and fills the same index as chk_Combo15(), so the two
    // must agree: "3:100--200M" gives 3.
    void chkBandIsComboFifteen()
    {
        MainWindowEnv env;
        env.w->Combo15->setText(QStringLiteral("3:100--200M"));
        Options::chk_band();
        QCOMPARE(int(freqband), 3);
    }

    // A choice captures at once; typing captures nothing.
    void choiceCaptures_data()
    {
        QTest::addColumn<QString>("combo");
        // Combo4 is left out because its choice also depends on the channel lock; modeChoice
        // covers it.
        for (const char *c : {"Combo5", "Combo6", "Combo7", "Combo8", "Combo9", "Combo10", "Combo11", "Combo14",
                              "Combo16", "Combo17"})
            QTest::newRow(c) << c;
    }

    void choiceCaptures()
    {
        QFETCH(QString, combo);
        // English is needed for the typing below: keyClicks() sends characters as Latin-1, so the
        // Chinese item texts could not be typed.
        MainWindowEnv env(english());
        const Option o = option(combo);
        VbCombo *c = env.w->*o.combo;
        c->setListIndex(1);
        QCOMPARE(int(*o.index), 1);
        c->setListIndex(0);
        QCOMPARE(int(*o.index), 0);
        c->lineEdit()->selectAll();
        // The typed text equals item 1 in full, yet the index has to stay at 0. Only choosing an
        // item captures, so typed text reaches the index through an explicit call of the capture
        // function.
        QTest::keyClicks(c->lineEdit(), c->itemText(1));
        QCOMPARE(c->text(), c->itemText(1));
        QCOMPARE(int(*o.index), 0);
    }

    void showCombo()
    {
        MainWindowEnv env;
        Form1 *w = env.w;
        // Choosing a frequency standard by hand changes the window title. An unchanged title
        // therefore shows that Show_Combo() sets the texts without running the choice handlers.
        const QString title = w->windowTitle();
        freqsel = 1;
        for (int16_t *v : {&normalmode, &txen, &busytxdis, &dtmfen, &voicebrc, &sos, &bluetooth, &fm, &autolock,
                           &tot, &agingtest})
            *v = 1;
        // The band index is set to 2 although the drop-down shows band 0, so the check below would
        // notice if Show_Combo() began to display it.
        freqband = 2;
        Options::Show_Combo();
        QCOMPARE(w->Combo1->text(), QStringLiteral("2:中国频率"));
        QCOMPARE(w->Combo4->text(), QStringLiteral("2:专业模式"));
        QCOMPARE(w->Combo5->text(), QStringLiteral("禁止"));
        QCOMPARE(w->Combo16->text(), QStringLiteral("禁止"));
        QCOMPARE(w->Combo17->text(), QStringLiteral("允许"));
        for (VbCombo *c : {w->Combo6, w->Combo7, w->Combo8, w->Combo9, w->Combo10, w->Combo11, w->Combo14})
            QCOMPARE(c->text(), QStringLiteral("开"));
        // The band is not shown from its index; no choice handler ran.
        QCOMPARE(w->Combo15->text(), QStringLiteral("0:400--470M"));
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(int(normalmode), 1);

        // An index that names no item shows nothing.
        freqsel = 4;
        // 2 is what a capture stores for unknown text. Show_Combo() leaves the box blank for it,
        // while the single show_Combo5() would display the item for 0; showSingle covers that
        // difference.
        txen = 2;
        agingtest = -1;
        Options::Show_Combo();
        QCOMPARE(w->Combo1->text(), QString());
        QCOMPARE(w->Combo5->text(), QString());
        QCOMPARE(w->Combo17->text(), QString());
    }

    void showSingle_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("Combo4 1") << "Combo4" << 1 << "2:专业模式";
        QTest::newRow("Combo4 0") << "Combo4" << 0 << "1:普通模式";
        QTest::newRow("Combo5 1") << "Combo5" << 1 << "禁止";
        QTest::newRow("Combo5 0") << "Combo5" << 0 << "允许";
        // The single show functions test for 1 and treat other values as 0: 2 shows the enable
        // text here, just as -1 shows off for Combo14 and 5 shows disable for Combo17.
        QTest::newRow("Combo5 other") << "Combo5" << 2 << "允许";
        QTest::newRow("Combo6 1") << "Combo6" << 1 << "开";
        QTest::newRow("Combo7 1") << "Combo7" << 1 << "开";
        QTest::newRow("Combo8 1") << "Combo8" << 1 << "开";
        QTest::newRow("Combo9 1") << "Combo9" << 1 << "开";
        QTest::newRow("Combo10 1") << "Combo10" << 1 << "开";
        QTest::newRow("Combo11 1") << "Combo11" << 1 << "开";
        QTest::newRow("Combo14 1") << "Combo14" << 1 << "开";
        QTest::newRow("Combo14 other") << "Combo14" << -1 << "关";
        QTest::newRow("Combo16 1") << "Combo16" << 1 << "禁止";
        QTest::newRow("Combo17 1") << "Combo17" << 1 << "允许";
        QTest::newRow("Combo17 0") << "Combo17" << 0 << "禁止";
        QTest::newRow("Combo17 other") << "Combo17" << 5 << "禁止";
    }

    void showSingle()
    {
        QFETCH(QString, combo);
        QFETCH(int, index);
        QFETCH(QString, text);
        MainWindowEnv env;
        const Option o = option(combo);
        // Showing one option must not disturb the mode. The Combo4 rows are exempt from this check
        // because there the mode is the very index the test sets.
        const int16_t before = normalmode;
        *o.index = static_cast<int16_t>(index);
        o.show();
        QCOMPARE((env.w->*o.combo)->text(), text);
        if (combo != "Combo4")
            QCOMPARE(normalmode, before);
    }

    // Nothing can be typed into the standard, count and step drop-downs; the
    // others take typing.
    void typingBlocked_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<bool>("blocked");
        QTest::newRow("Combo1") << "Combo1" << true;
        QTest::newRow("Combo12") << "Combo12" << true;
        QTest::newRow("Combo13") << "Combo13" << true;
        QTest::newRow("Combo5") << "Combo5" << false;
    }

    void typingBlocked()
    {
        QFETCH(QString, combo);
        QFETCH(bool, blocked);
        MainWindowEnv env;
        Form1 *w = env.w;
        // Found by object name and not through option(), because Combo12 and Combo13 are not in
        // that table.
        auto *c = w->findChild<VbCombo *>(combo);
        QVERIFY(c);
        // A disabled box would ignore the keys anyway, and the test would then pass without the
        // blocking code having done anything.
        c->setEnabled(true);
        const QString before = c->text();
        const QString title = w->windowTitle();
        int clicks = 0;
        connect(c, &VbCombo::click, this, [&clicks] { ++clicks; });
        QTest::keyClicks(c->lineEdit(), QStringLiteral("7x"));
        QTest::keyClick(c->lineEdit(), Qt::Key_Backspace);
        // This key goes to the combo box itself and not to its line edit, so both ways in are
        // covered. In a box that takes typing, "7x", Backspace and "9" leave "79" behind the old
        // text.
        QTest::keyClicks(c, QStringLiteral("9"));
        if (blocked) {
            QCOMPARE(c->text(), before);
            // Enter on a text equal to an item chooses nothing either.
            QTest::keyClick(c->lineEdit(), Qt::Key_Return);
            QCOMPARE(clicks, 0);
            QCOMPARE(w->windowTitle(), title);
        } else {
            QCOMPARE(c->text(), before + QStringLiteral("79"));
        }
    }

    // The channel-count choice applies the count to the rows, not under the lock.
    void channelCountChoice_data()
    {
        QTest::addColumn<QString>("fix");
        QTest::addColumn<bool>("applied");
        QTest::newRow("unlocked") << "no" << true;
        QTest::newRow("locked") << "yes" << false;
    }

    void channelCountChoice()
    {
        QFETCH(QString, fix);
        QFETCH(bool, applied);
        MainWindowEnv env(ini({"[config]", "fixch=" + fix, "maxch=22"}));
        Form1 *w = env.w;
        QVERIFY(w->Text1[10]->isEnabled());
        // List index 4 is the item "5", so rows 0 to 4 stay enabled and row 5 is the first to be
        // switched off. Under the lock the box still shows 5, but the rows keep the 22 from the
        // config file.
        w->Combo12->setListIndex(4);
        QCOMPARE(w->Combo12->text(), QStringLiteral("5"));
        QCOMPARE(w->Text1[4]->isEnabled(), true);
        QCOMPARE(w->Text1[5]->isEnabled(), !applied);
        QCOMPARE(w->Text1[21]->isEnabled(), !applied);
    }

    // The mode choice captures the mode, not under the lock.
    void modeChoice_data()
    {
        QTest::addColumn<QString>("fix");
        QTest::addColumn<bool>("changes");
        QTest::newRow("unlocked") << "no" << true;
        QTest::newRow("locked") << "yes" << false;
    }

    void modeChoice()
    {
        QFETCH(QString, fix);
        QFETCH(bool, changes);
        MainWindowEnv env(ini({"[config]", "fixch=" + fix}));
        const int before = normalmode;
        // The list has two items, so 1 - before always picks the other one, whichever mode the
        // config file started with. With fixch=yes the mode starts at 1, and the attempt to choose
        // 0 must leave it there.
        env.w->Combo4->setListIndex(1 - before);
        QCOMPARE(int(normalmode), changes ? 1 - before : before);
    }

    // Every caption that comes from the text table, in both languages, and
    // the ones that stay as designed.
    void captions()
    {
        MainWindowEnv env;
        Form1 *w = env.w;
        // Holds a getter and not a text, because every caption has to be read again after each
        // switch.
        struct Caption {
            std::function<QString()> get;
            QString cn, en;
        };
        // The drop-down lists are joined with "|" so that one comparison covers number, order and
        // wording of the items. Entries with the same text twice, such as the language menu and
        // the bands, go through the table too and must come out unchanged.
        const QList<Caption> all{
            {[w] { return w->windowTitle(); }, "工程测试    ver:19.0.13", "Program    ver:19.0.13"},
            {[w] { return w->MenuFile->title(); }, "文件(&F)", "File"},
            {[w] { return w->MenuFileOpen->text(); }, "打开文件(&O)", "Open"},
            {[w] { return w->MenuSave->text(); }, "保存文件(&s)", "SaveAs"},
            {[w] { return w->FormCancel->text(); }, "退出(&E)", "Exit"},
            {[w] { return w->chuankoushezhi->title(); }, "设置(&I)", "Setup"},
            {[w] { return w->com->title(); }, "端口(&C)", "Port"},
            {[w] { return w->botelv->title(); }, "波特率(&P)", "Rate"},
            {[w] { return w->qita->text(); }, "其他(&O)", "Other"},
            {[w] { return w->jixinxinxi->title(); }, "机型选择(&J)", "Model"},
            {[w] { return w->xie->title(); }, "编程操作(&X)", "Program"},
            {[w] { return w->WriteChn->text(); }, "读取频率(&R)", "Read"},
            {[w] { return w->StartWrite->text(); }, "开始写频(&W)", "Write"},
            {[w] { return w->EngMode->text(); }, "工程模式", "Engineering model"},
            {[w] { return w->TestMode->text(); }, "测试模式", "TEST model"},
            {[w] { return w->AudioTest->text(); }, "音频测试", "Audio Test"},
            {[w] { return w->WriteID->text(); }, "写ID", "Write ID"},
            {[w] { return w->lang->title(); }, "语言/language", "语言/language"},
            {[w] { return w->Command5->text(); }, "打开文件", "Open"},
            {[w] { return w->Command6->text(); }, "保存文件", "SaveAs"},
            {[w] { return w->Label4->text(); }, "发射", "Tx"},
            {[w] { return w->Label5->text(); }, "遇忙禁发", "BusyCh Lock"},
            {[w] { return w->Label6->text(); }, "FSK/DTMF", "FSK/DTMF"},
            {[w] { return w->Label7->text(); }, "语音报号", "Voice"},
            {[w] { return w->Label9->text(); }, "蓝牙", "bluetooth"},
            {[w] { return w->Label11->text(); }, "自动锁键", "AutoLock"},
            {[w] { return w->Frame1->title(); }, "信道设置", "Channel Setup"},
            {[w] { return w->Label1[0]->text(); }, "信道", "Channel"},
            {[w] { return w->Label16->text(); }, "接收频率", "Rx Frequency"},
            {[w] { return w->Label15->text(); }, "接收亚音", "Rx Code"},
            {[w] { return w->Label17->text(); }, "发射频率", "Tx Frequency"},
            {[w] { return w->Label18->text(); }, "发射亚音", "Tx Code"},
            {[w] { return w->Label3[0]->text(); }, "带宽", "bandwidth"},
            {[w] { return w->Label3[1]->text(); }, "发射功率", "Power"},
            {[w] { return w->Frame2->title(); }, "信道编辑", "Channel Edit"},
            {[w] { return w->Label2[3]->text(); }, "信道总数", "Total number of channels"},
            {[w] { return w->Label2[2]->text(); }, "频率步长(k)", "Frequency step(k)"},
            {[w] { return w->Command9->text(); }, "接收", "Rx"},
            {[w] { return w->Command10->text(); }, "发射", "Tx"},
            {[w] { return w->Command1->text(); }, "开始写频(&S)", "Write"},
            {[w] { return w->Command2->text(); }, "读取频率(&E)", "Read"},
            {[w] { return items(w->Combo1).join('|'); }, "1:美国频率|2:中国频率|3:台湾频率|4:自定义频率",
             "1:USA|2:CHINA|3:Taiwan|4:custom"},
            {[w] { return items(w->Combo4).join('|'); }, "1:普通模式|2:专业模式", "1:Normal|2:Professional"},
            {[w] { return items(w->Combo5).join('|'); }, "允许|禁止", "Enable|Disable"},
            {[w] { return items(w->Combo6).join('|'); }, "关|开", "OFF|ON"},
            {[w] { return items(w->Combo7).join('|'); }, "关|开", "OFF|ON"},
            {[w] { return items(w->Combo11).join('|'); }, "关|开", "OFF|ON"},
            {[w] { return items(w->Combo14).join('|'); }, "关|开", "OFF|ON"},
            {[w] { return items(w->Combo16).join('|'); }, "允许|禁止", "Enable|Disable"},
            {[w] { return items(w->Combo17).join('|'); }, "禁止|允许", "Disable|Enable"},
            {[w] { return items(w->Combo15).join('|'); }, "0:400--470M|1:300--400M|2:200--300M|3:100--200M",
             "0:400--470M|1:300--400M|2:200--300M|3:100--200M"},
        };
        const QStringList fixed{"扫描串口", "SOS", "FM", "频段", "TOT", "老化", "RFReg_Test", "硬件选择",
                                "Mp3", "RF 晶体修正", "在线编程", "中文", "English", "9600", "------", "com1"};
        // The order here must match the list above entry by entry, since the two are compared as
        // whole lists.
        auto fixedNow = [w] {
            return QStringList{w->Command3->text(), w->Label8->text(), w->Label10->text(), w->Label12->text(),
                               w->Label13->text(), w->Label14->text(), w->RFReg_Test->text(), w->yjx->text(),
                               w->mp3->text(), w->crs->text(), w->prg->text(), w->chn->text(),
                               w->eng->text(), w->bt2->text(), w->ModelItem->text(), w->comItem[1]->text()};
        };
        // Taken before the first switch, so each later comparison shows that a switch neither
        // translates, reorders nor duplicates these lists.
        const QStringList count = items(w->Combo12), steps = items(w->Combo13), ports = items(w->Combo18);

        // The window starts in Chinese. Going to English, back and to English again shows that a
        // switch does not depend on the captions it finds and that lists are replaced, not added
        // to.
        for (bool toEnglish : {true, false, true}) {
            (toEnglish ? w->eng : w->chn)->trigger();
            QCOMPARE(w->eng->isChecked(), toEnglish);
            QCOMPARE(w->chn->isChecked(), !toEnglish);
            for (const Caption &c : all)
                QCOMPARE(c.get(), toEnglish ? c.en : c.cn);
            QCOMPARE(fixedNow(), fixed);
            QCOMPARE(items(w->Combo12), count);
            QCOMPARE(items(w->Combo13), steps);
            QCOMPARE(items(w->Combo18), ports);
            QCOMPARE(w->Combo15->text(), QStringLiteral("0:400--470M"));
        }
    }

    // A switch rewrites Lang and nothing else of config.ini.
    void onlyLangWritten_data()
    {
        QTest::addColumn<bool>("toEnglish");
        QTest::addColumn<QString>("stored");
        QTest::newRow("to English") << true << "English";
        QTest::newRow("to Chinese") << false << "Chinese";
    }

    void onlyLangWritten()
    {
        QFETCH(bool, toEnglish);
        QFETCH(QString, stored);
        // The file is built to reveal any rewriting: a comment line, unusual upper case in a
        // section and a key, a key named dealer, and Chinese values. All of it must survive byte
        // for byte.
        QStringList l{"; installed by the dealer", "[Config]", "LANG=Chinese", "fixch=no", "maxch=14",
                      "defband=0", "dealer=ACME", "[freq]"};
        for (int i = 0; i < 25; ++i)
            l << QStringLiteral("freq%1=412.5").arg(i);
        l << "[ctcss]" << "ctc0=D023" << "[power]" << "pwr0=小" << "[band]" << "band0=宽带";
        const QByteArray file = ini(l);
        MainWindowEnv env(file);
        // Starting the program must not touch the file; otherwise the comparison after the switch
        // could not tell which step changed it.
        QCOMPARE(fileBytes(env.configFile()), file);
        (toEnglish ? env.w->eng : env.w->chn)->trigger();
        QByteArray expected = file;
        // Only the value changes and the key keeps its spelling, so LANG=Chinese becomes
        // LANG=English and no second Lang line appears. In the Chinese row the file stays
        // identical.
        expected.replace("LANG=Chinese", "LANG=" + stored.toLatin1());
        QCOMPARE(fileBytes(env.configFile()), expected);
        // Other keys are never written back.
        QVERIFY(ConfigFile::WriteConfigFile(QStringLiteral("maxch")));
        QCOMPARE(fileBytes(env.configFile()), expected);
    }

    // The option drop-downs show their indexes in the new language; the
    // bandwidth and power columns go back to the file's presets; a standard's
    // title gives way to the window title.
    void switchRefreshes()
    {
        // The presets mix both languages on purpose: 窄带 in the file has to appear as "narrow"
        // after the switch, while "wide" is recognised as it stands.
        MainWindowEnv env(ini({"[config]", "[power]", "pwr0=high", "pwr1=low", "[band]", "band0=窄带", "band1=wide"}));
        Form1 *w = env.w;
        w->Combo5->setListIndex(1);
        w->Combo6->setListIndex(1);
        w->Combo17->setListIndex(1);
        // Index 1 is the China standard, whose choice writes its own window title and channel
        // frequencies. The switch to English must replace the title but leave the frequencies.
        w->Combo1->setListIndex(1);
        QCOMPARE(w->windowTitle(), QStringLiteral("中国标准"));
        // Row 1 is edited by hand here. These edits are lost in the switch, after which the row
        // shows band1 and pwr1 from the file again.
        w->Text4[1]->setText(UiText[54]);
        w->Text6[1]->setText(UiText[56]);

        w->eng->trigger();
        QCOMPARE(w->windowTitle(), QStringLiteral("Program    ver:19.0.13"));
        QCOMPARE(w->Combo1->text(), QStringLiteral("2:CHINA"));
        QCOMPARE(w->Combo4->text(), QStringLiteral("1:Normal"));
        QCOMPARE(w->Combo5->text(), QStringLiteral("Disable"));
        QCOMPARE(w->Combo6->text(), QStringLiteral("ON"));
        QCOMPARE(w->Combo7->text(), QStringLiteral("OFF"));
        QCOMPARE(w->Combo16->text(), QStringLiteral("Enable"));
        QCOMPARE(w->Combo17->text(), QStringLiteral("Enable"));
        // The switch changes only the words. The indexes captured before it are what the boxes are
        // filled from afterwards, so they have to come through unchanged.
        QCOMPARE(int(txen), 1);
        QCOMPARE(int(freqsel), 1);
        QCOMPARE(w->Text4[0]->text(), QStringLiteral("narrow"));
        QCOMPARE(w->Text4[1]->text(), QStringLiteral("wide"));
        QCOMPARE(w->Text6[0]->text(), QStringLiteral("high"));
        QCOMPARE(w->Text6[1]->text(), QStringLiteral("low"));
        // The China rows stay as the standard wrote them.
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("409.75000"));
    }

    // Choosing the language already checked stores it again and resets the
    // bandwidth and power columns all the same.
    void sameLanguageAgain()
    {
        MainWindowEnv env;
        Form1 *w = env.w;
        QVERIFY(w->chn->isChecked());
        // With the file gone, whatever is found there later was written by this switch. It has to
        // create the section as well as the key, and nothing more.
        QFile::remove(env.configFile());
        // Changes the column so that its reset can be seen: without a preset in the file, the row
        // must return to UiText[54] even though the language stays the same.
        w->Text4[0]->setText(UiText[55]);
        w->chn->trigger();
        QVERIFY(w->chn->isChecked());
        QVERIFY(!w->eng->isChecked());
        QCOMPARE(fileBytes(env.configFile()), ini({"[config]", "Lang=Chinese"}));
        QCOMPARE(w->Text4[0]->text(), UiText[54]);
    }

    // In professional mode the lookup lists and the code list take the custom
    // word of the new language.
    void professionalLists()
    {
        // fixch=yes starts the window in professional mode, which gives the lookup lists their two
        // extra entries at the end: the custom word at 266 and CDCSS at 267, 268 items in all.
        MainWindowEnv env(ini({"[config]", "fixch=yes"}));
        Form1 *w = env.w;
        QCOMPARE(int(normalmode), 1);
        w->eng->trigger();
        // The word is kept both in the shared code list and as an item in each drop-down. Both
        // have to change together, because a stale copy would leave a text that no longer matches
        // the list.
        QCOMPARE(ToneList[266], QStringLiteral("Custom"));
        for (VbCombo *c : {w->Combo2[0], w->Combo3[0]}) {
            QCOMPARE(c->count(), 268);
            QCOMPARE(c->itemText(266), QStringLiteral("Custom"));
            QCOMPARE(c->itemText(267), QStringLiteral("CDCSS"));
        }
        w->chn->trigger();
        QCOMPARE(w->Combo2[0]->itemText(266), QStringLiteral("自定义"));
        // Switching back refills Combo4 in Chinese, and the mode it shows must still be the
        // professional one.
        QCOMPARE(w->Combo4->text(), QStringLiteral("2:专业模式"));
    }
};

QTEST_MAIN(TestOptionsLanguage)
#include "test_options_language.moc"
