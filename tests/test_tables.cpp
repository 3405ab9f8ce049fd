// Transcription checks for the language tables and the tone vocabularies:
// a wrong row, a lost mnemonic, an ASCII comma in place of a full-width one or
// a shifted tone all change what the radio or the user gets.
#include <QtTest>
#include <QRegularExpression>
#include <QSet>

#include "link/module1.h"
#include "link/tone_tables.h"
#include "main/text_tables.h"

using namespace Module1;

namespace {

// A view of one global text table: rows points at the array itself, so writing through it changes
// the program's table. Rows from filled up to room exist but must stay empty.
struct TableRef {
    QString* rows = nullptr;
    int room = 0;
    int filled = 0; // rows 0..filled-1 carry a text
};

// Maps a table name to its array. An unknown name gives null rows and room 0: loops over it do
// nothing, but indexing rows would dereference null. The last number of each entry is the count of
// rows with text and must be raised when a text is added.
TableRef table(const QString& name)
{
    if (name == "UiText") return {UiText, int(std::size(UiText)), 68};
    if (name == "EngText") return {EngText, int(std::size(EngText)), 10};
    if (name == "IdText") return {IdText, int(std::size(IdText)), 7};
    if (name == "MsgText") return {MsgText, int(std::size(MsgText)), 30};
    return {};
}

const QStringList kTables = {"UiText", "EngText", "IdText", "MsgText"};

// Adds one row named after its place, such as UiText(13), so a failure points at the entry. The
// literals are decoded as UTF-8, so this source must be saved in that encoding.
void addSpot(const char* tableName, int row, const char* cn, const char* en)
{
    QTest::addRow("%s(%d)", tableName, row)
        << QString::fromLatin1(tableName) << row << QString::fromUtf8(cn) << QString::fromUtf8(en);
}

const QChar kFullWidthComma(0xFF0C);
const QChar kEllipsis(0x2026);

} // namespace

using Filler = void (*)();
// Registers the function pointer type so that a column can hold a filler. The alias gives the
// macro and addColumn one plain name for it.
Q_DECLARE_METATYPE(Filler)

class TestTables : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row. fillerWritesOnlyItsRows and the check of ToneList[100] count on
    // finding blank tables.
    void init() { Module1::reset(); }

    void fillerWritesOnlyItsRows_data();
    void fillerWritesOnlyItsRows();
    void loadLangClearsStaleRows_data();
    void loadLangClearsStaleRows();
    void switchReplacesWholeLanguage();
    void spotRows_data();
    void spotRows();
    void fullWidthPunctuation_data();
    void fullWidthPunctuation();
    void statusDots();

    void normalVocabulary();
    void proVocabulary_data();
    void proVocabulary();
    void vocabularyShape_data();
    void vocabularyShape();
    void customEntryTakenAtBuild();
    void toneIndexLookup_data();
    void toneIndexLookup();
};

void TestTables::fillerWritesOnlyItsRows_data()
{
    QTest::addColumn<Filler>("filler");
    QTest::addColumn<QString>("tableName");
    QTest::addRow("ui_cn") << Filler(&TextTables::load_ui_text_cn) << "UiText";
    QTest::addRow("ui_en") << Filler(&TextTables::load_ui_text_en) << "UiText";
    QTest::addRow("eng_cn") << Filler(&TextTables::load_eng_text_cn) << "EngText";
    QTest::addRow("eng_en") << Filler(&TextTables::load_eng_text_en) << "EngText";
    QTest::addRow("id_cn") << Filler(&TextTables::load_id_text_cn) << "IdText";
    QTest::addRow("id_en") << Filler(&TextTables::load_id_text_en) << "IdText";
    QTest::addRow("msg_cn") << Filler(&TextTables::load_msg_text_cn) << "MsgText";
    QTest::addRow("msg_en") << Filler(&TextTables::load_msg_text_en) << "MsgText";
}

// Runs one filler on blank tables and then looks at all four. After load_id_text_cn, for instance,
// IdText rows 0 to 6 must have text, while its further rows and the other three tables must be
// empty. That catches a text written to the wrong table or past the end of its own.
void TestTables::fillerWritesOnlyItsRows()
{
    QFETCH(Filler, filler);
    QFETCH(QString, tableName);
    filler();
    for (const QString& name : kTables) {
        const TableRef t = table(name);
        const int expectFilled = (name == tableName) ? t.filled : 0;
        for (int r = 0; r < t.room; ++r) {
            if (r < expectFilled)
                QVERIFY2(!t.rows[r].isEmpty(), qPrintable(QString("%1(%2) empty").arg(name).arg(r)));
            else
                QVERIFY2(t.rows[r].isEmpty(), qPrintable(QString("%1(%2) = \"%3\"").arg(name).arg(r).arg(t.rows[r])));
        }
    }
}

void TestTables::loadLangClearsStaleRows_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addRow("chinese") << true;
    QTest::addRow("english") << false;
}

// Marks every row, the unused ones included, before loading a language. load_lang must therefore
// blank the rows that have no text as well as overwrite the others; a filler alone would leave the
// marker behind.
void TestTables::loadLangClearsStaleRows()
{
    QFETCH(bool, chinese);
    for (const QString& name : kTables) {
        const TableRef t = table(name);
        for (int r = 0; r < t.room; ++r)
            t.rows[r] = "stale";
    }
    TextTables::load_lang(chinese);
    for (const QString& name : kTables) {
        const TableRef t = table(name);
        for (int r = 0; r < t.room; ++r) {
            const QString& v = t.rows[r];
            QVERIFY2(v != "stale", qPrintable(QString("%1(%2) kept an old text").arg(name).arg(r)));
            QCOMPARE(v.isEmpty(), r >= t.filled);
        }
    }
}

void TestTables::switchReplacesWholeLanguage()
{
    // What a fresh English fill gives, row for row.
    TextTables::load_lang(false);
    // Holds copies of the strings, so the fills that follow do not change the expected values.
    QHash<QString, QStringList> english;
    for (const QString& name : kTables) {
        const TableRef t = table(name);
        // Takes the whole array and not just the filled part, so a text left in an unused row by
        // the switch also fails the comparison.
        english[name] = QStringList(t.rows, t.rows + t.room);
    }
    Module1::reset();
    TextTables::load_lang(true);
    // Proves that Chinese was really loaded; without it, a load_lang that ignored its argument
    // would pass this test.
    QCOMPARE(MsgText[1], QString::fromUtf8("警告"));
    TextTables::load_lang(false);
    for (const QString& name : kTables) {
        const TableRef t = table(name);
        QCOMPARE(QStringList(t.rows, t.rows + t.room), english[name]);
    }
}

// Fixed samples of both languages, compared character by character. An & in a menu text marks the
// shortcut letter and belongs to the expected string, as does the case of that letter.
void TestTables::spotRows_data()
{
    QTest::addColumn<QString>("tableName");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("english");
    addSpot("UiText", 0, "工程测试", "Program");
    addSpot("UiText", 1, "文件(&F)", "File");
    addSpot("UiText", 2, "打开文件(&O)", "Open");
    addSpot("UiText", 3, "保存文件(&s)", "SaveAs");
    addSpot("UiText", 4, "退出(&E)", "Exit");
    addSpot("UiText", 13, "工程模式", "Engineering model");
    addSpot("UiText", 16, "语言/language", "语言/language");
    addSpot("UiText", 17, "打开文件", "Open");
    addSpot("UiText", 18, "保存文件", "SaveAs");
    addSpot("UiText", 19, "频率选择", "Frequency Select");
    addSpot("UiText", 24, "模式选择", "Model Select");
    addSpot("UiText", 28, "允许", "Enable");
    addSpot("UiText", 30, "禁止", "Disable");
    addSpot("UiText", 32, "关", "OFF");
    addSpot("UiText", 49, "频率步长(k)", "Frequency step(k)");
    addSpot("UiText", 52, "开始写频(&S)", "Write");
    addSpot("UiText", 53, "读取频率(&E)", "Read");
    addSpot("UiText", 54, "窄带", "narrow");
    addSpot("UiText", 55, "宽带", "wide");
    addSpot("UiText", 56, "大", "high");
    addSpot("UiText", 57, "小", "low");
    addSpot("UiText", 61, "自定义", "Custom");
    addSpot("UiText", 63, "0:400--470M", "0:400--470M");
    addSpot("UiText", 66, "3:100--200M", "3:100--200M");
    addSpot("UiText", 67, "CDCSS", "CDCSS");
    addSpot("EngText", 0, "工程模式", "Enginnering");
    addSpot("EngText", 6, "向对讲机写入数据", "Write data to Radio");
    addSpot("EngText", 7, "TX PWM(大功率)", "High Power");
    addSpot("EngText", 9, "RX PWM", "RX PWM");
    addSpot("IdText", 3, "成功数", "Success");
    addSpot("IdText", 4, "(十进制)", "(decimal)");
    addSpot("IdText", 5, "写ID", "Write ID");
    addSpot("MsgText", 0, "该串口不存在或有问题", "COM error");
    addSpot("MsgText", 1, "警告", "NOTE");
    addSpot("MsgText", 2, "串口关", "COM Closed");
    addSpot("MsgText", 3, "串口", "COM");
    addSpot("MsgText", 4, "正在写频……", "Writing……");
    addSpot("MsgText", 7, "通讯失败", "Transmission ERROR");
    addSpot("MsgText", 8, "正在读频......", "Reading......");
    addSpot("MsgText", 11, "串口开", "COM Open");
    addSpot("MsgText", 12, "第", "Num");
    addSpot("MsgText", 13, "信道频率输入错误，请重新输入", "Channl Frequency Input error，Please edit again");
    addSpot("MsgText", 14, "写频失败，请检查输入是否正确", "Write Error，Please Check");
    addSpot("MsgText", 15, "请设置串口", "Please check COM Port");
    addSpot("MsgText", 17, "请打开通信端口", "Please check COM Port");
    addSpot("MsgText", 19, "确认要退出程序吗?", "Exit Program?");
    addSpot("MsgText", 20, "确认退出", "Exit Program");
    addSpot("MsgText", 21, "通讯失败，请检查对讲机是否进入写频模式", "Transmission Error，Check Radio");
    addSpot("MsgText", 22, "读取 OK", "Read OK");
    addSpot("MsgText", 23, "读取超时", "Read Time out");
    addSpot("MsgText", 25, "写频失败，请检查输入是否正确", "Write Error，Please check");
    addSpot("MsgText", 27, "ID 输入错误，请重新输入", "ID error，Please Check again");
    addSpot("MsgText", 29, "CTCSS 频率输入错误，请重新输入", "CTCSS Frequency Input error，Please edit again");
}

void TestTables::spotRows()
{
    QFETCH(QString, tableName);
    QFETCH(int, row);
    QFETCH(QString, chinese);
    QFETCH(QString, english);
    // Both languages are loaded in one run, so the second comparison also shows that the English
    // text replaced the Chinese one in this row.
    TextTables::load_lang(true);
    QCOMPARE(table(tableName).rows[row], chinese);
    TextTables::load_lang(false);
    QCOMPARE(table(tableName).rows[row], english);
}

void TestTables::fullWidthPunctuation_data()
{
    // Independent of how the literals above were typed: the comma in these
    // messages must be U+FF0C in both languages, never an ASCII comma.
    QTest::addColumn<int>("row");
    for (int r : {13, 14, 21, 25, 27, 29})
        QTest::addRow("MsgText(%d)", r) << r;
}

void TestTables::fullWidthPunctuation()
{
    QFETCH(int, row);
    for (bool chinese : {true, false}) {
        TextTables::load_lang(chinese);
        // Exactly one full-width comma, no ASCII comma, and no blank at either end: a message that
        // had gained a second comma would fail here too.
        QCOMPARE(MsgText[row].count(kFullWidthComma), 1);
        QVERIFY(!MsgText[row].contains(QLatin1Char(',')));
        QCOMPARE(MsgText[row], MsgText[row].trimmed());
    }
}

void TestTables::statusDots()
{
    // The write status ends in two ellipsis characters, the read status in
    // six ASCII dots, in both languages.
    for (bool chinese : {true, false}) {
        TextTables::load_lang(chinese);
        // A count of two together with two at the end means that no ellipsis stands elsewhere in
        // the text.
        QCOMPARE(MsgText[4].count(kEllipsis), 2);
        QVERIFY(MsgText[4].endsWith(QString(2, kEllipsis)));
        QVERIFY(MsgText[8].endsWith(QLatin1String("......")));
        QVERIFY(!MsgText[8].contains(kEllipsis));
    }
}

// ---------------------------------------------------------------- tones

static void verifyNoDuplicates(int last)
{
    QSet<QString> seen;
    for (int i = 0; i <= last; ++i) {
        QVERIFY2(!ToneList[i].isEmpty(), qPrintable(QString("entry %1 empty").arg(i)));
        QVERIFY2(!seen.contains(ToneList[i]), qPrintable(QString("entry %1 \"%2\" repeats").arg(i).arg(ToneList[i])));
        seen.insert(ToneList[i]);
    }
}

void TestTables::normalVocabulary()
{
    // Neither vocabulary ends at 17, so a builder that set the last index itself would be noticed.
    ToneListLast = 17; // must be left as the caller had it
    ToneTables::init_tone_normal();
    QCOMPARE(ToneListLast, int16_t(17));
    ToneListLast = 99;
    QCOMPARE(ToneList[0], QString("OFF"));
    QCOMPARE(ToneList[1], QString("67.0"));
    QCOMPARE(ToneList[2], QString("71.9"));
    QCOMPARE(ToneList[12], QString("100"));
    QCOMPARE(ToneList[18], QString("123"));
    QCOMPARE(ToneList[38], QString("250.3"));
    // Tones fill 1 to 38 and the D codes start right after them, which makes 61 codes up to index
    // 99.
    QCOMPARE(ToneList[39], QString("D023"));
    QCOMPARE(ToneList[99], QString("D503"));
    QVERIFY(ToneList[100].isEmpty()); // nothing written past the normal range
    verifyNoDuplicates(99);
}

void TestTables::proVocabulary_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("custom");
    QTest::addRow("chinese") << true << QString::fromUtf8("自定义");
    QTest::addRow("english") << false << QString("Custom");
}

void TestTables::proVocabulary()
{
    QFETCH(bool, chinese);
    QFETCH(QString, custom);
    // The language must be loaded before the list is built, because entry 266 takes its word from
    // the current language.
    TextTables::load_lang(chinese);
    ToneListLast = 99;
    ToneTables::init_tone_pro();
    // The builder leaves the last index at the old 99. Whoever switches vocabulary must set it to
    // 267, or the longer list is cut off at the normal range.
    QCOMPARE(ToneListLast, int16_t(99));
    ToneListLast = 267;

    QCOMPARE(ToneList[0], QString("OFF"));
    QCOMPARE(ToneList[2], QString("69.3"));
    QCOMPARE(ToneList[3], QString("71.9"));
    QCOMPARE(ToneList[50], QString("254.1"));
    QCOMPARE(ToneList[51], QString("95.2"));
    QCOMPARE(ToneList[55], QString("245.1"));
    QCOMPARE(ToneList[56], QString("D023"));
    QCOMPARE(ToneList[136], QString("D506"));
    QCOMPARE(ToneList[160], QString("D754"));
    QCOMPARE(ToneList[161], QString("I023"));
    QCOMPARE(ToneList[265], QString("I754"));
    QCOMPARE(ToneList[266], custom);
    QCOMPARE(ToneList[267], QString("CDCSS"));
    // The 105 inverted codes mirror the D codes in the same order, 105 places further on. With k =
    // 0, D023 at 56 pairs with I023 at 161; with k = 104, D754 at 160 pairs with I754 at 265.
    // mid(1) drops the letter, so the digits are compared.
    for (int k = 0; k < 105; ++k)
        QCOMPARE(ToneList[161 + k], QLatin1Char('I') + ToneList[56 + k].mid(1));
    verifyNoDuplicates(267);
}

void TestTables::vocabularyShape_data()
{
    // Runs that must be strictly ascending and well-formed; a swapped or
    // mistyped entry shifts every code index after it.
    QTest::addColumn<bool>("pro");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("dcs");
    // The runs leave out index 0, whose OFF is neither a tone nor a code. The professional list
    // has two tone runs, since its five extra tones follow 254.1 without being sorted in.
    QTest::addRow("normal tones") << false << 1 << 38 << false;
    QTest::addRow("normal dcs") << false << 39 << 99 << true;
    QTest::addRow("pro tones") << true << 1 << 50 << false;
    QTest::addRow("pro extra tones") << true << 51 << 55 << false;
    QTest::addRow("pro dcs") << true << 56 << 160 << true;
}

void TestTables::vocabularyShape()
{
    QFETCH(bool, pro);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, dcs);
    TextTables::load_lang(true);
    pro ? ToneTables::init_tone_pro() : ToneTables::init_tone_normal();
    // 100 and 123 are the two tones written without a decimal. The others need two or three
    // digits, a dot and one decimal, so 67 or 71.90 would not match.
    const QRegularExpression toneRe("^(100|123|[1-9][0-9]{1,2}\\.[0-9])$");
    const QRegularExpression dcsRe("^D[0-7]{3}$");
    // Lies below any tone or code, so the first entry of a run passes the order check.
    double prev = -1;
    for (int i = first; i <= last; ++i) {
        const QString& e = ToneList[i];
        QVERIFY2((dcs ? dcsRe : toneRe).match(e).hasMatch(), qPrintable(QString("entry %1 \"%2\"").arg(i).arg(e)));
        bool ok = false;
        // Codes are read as octal: D023 is 2*8+3 = 19 and D754 is 7*64+5*8+4 = 492. Both branches
        // set ok, which the next line checks.
        const double v = dcs ? double(e.mid(1).toInt(&ok, 8)) : e.toDouble(&ok);
        QVERIFY(ok);
        if (!(pro && first == 51)) // the extra tones keep their own order
            QVERIFY2(v > prev, qPrintable(QString("entry %1 \"%2\" out of order").arg(i).arg(e)));
        prev = v;
    }
}

// Switching language does not touch a list already built. Code that changes the language must call
// init_tone_pro again, or entry 266 keeps the word of the former language.
void TestTables::customEntryTakenAtBuild()
{
    TextTables::load_lang(true);
    ToneTables::init_tone_pro();
    TextTables::load_lang(false);
    // The list keeps the word of its build until it is built again.
    QCOMPARE(ToneList[266], QString::fromUtf8("自定义"));
    ToneTables::init_tone_pro();
    QCOMPARE(ToneList[266], QString("Custom"));
    TextTables::load_lang(true);
    ToneTables::init_tone_pro();
    QCOMPARE(ToneList[266], QString::fromUtf8("自定义"));
    QCOMPARE(ToneList[267], QString("CDCSS"));
}

void TestTables::toneIndexLookup_data()
{
    QTest::addColumn<bool>("pro");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addRow("normal OFF") << false << "OFF" << 0;
    QTest::addRow("normal 71.9") << false << "71.9" << 2;
    QTest::addRow("normal D023") << false << "D023" << 39;
    QTest::addRow("normal D503") << false << "D503" << 99;
    // 69.3 exists in the professional list alone, at index 2. It pushes 71.9 from 2 to 3 there, so
    // an index is meaningful just together with the vocabulary it came from.
    QTest::addRow("normal pro-only 69.3") << false << "69.3" << -1;
    QTest::addRow("normal pro-only D506") << false << "D506" << -1;
    QTest::addRow("normal inverted") << false << "I023" << -1;
    QTest::addRow("normal CDCSS") << false << "CDCSS" << -1;
    QTest::addRow("pro 71.9") << true << "71.9" << 3;
    QTest::addRow("pro D023") << true << "D023" << 56;
    QTest::addRow("pro 95.2") << true << "95.2" << 51;
    QTest::addRow("pro I023") << true << "I023" << 161;
    QTest::addRow("pro I754") << true << "I754" << 265;
    QTest::addRow("pro custom") << true << QString::fromUtf8("自定义") << 266;
    QTest::addRow("pro CDCSS") << true << "CDCSS" << 267;
    // From here on the texts come close to an entry but must not match: the lookup compares the
    // exact string, not the number, the case or the trimmed text.
    QTest::addRow("extra decimal") << true << "71.90" << -1;
    QTest::addRow("decimal on 100") << true << "100.0" << -1;
    QTest::addRow("no decimal") << true << "67" << -1;
    QTest::addRow("lower-case dcs") << true << "d023" << -1;
    QTest::addRow("lower-case inverted") << true << "i023" << -1;
    QTest::addRow("lower-case off") << true << "off" << -1;
    QTest::addRow("lower-case cdcss") << true << "cdcss" << -1;
    QTest::addRow("blank padded") << true << " OFF" << -1;
    // An empty text must give -1 and not the index of a blank slot.
    QTest::addRow("empty") << true << "" << -1;
}

void TestTables::toneIndexLookup()
{
    QFETCH(bool, pro);
    QFETCH(QString, text);
    QFETCH(int, index);
    TextTables::load_lang(true);
    if (pro) {
        ToneTables::init_tone_pro();
        // Set by hand because the builders leave it alone; it decides how much of ToneList the
        // lookup sees.
        ToneListLast = 267;
    } else {
        // A professional list left behind must not be found past the normal range.
        ToneTables::init_tone_pro();
        // The normal build overwrites 0 to 99, and the limit of 99 hides what lies beyond. D506,
        // at 136 in the professional list, must then give -1.
        ToneTables::init_tone_normal();
        ToneListLast = 99;
    }
    QCOMPARE(ToneTables::toneItems().indexOf(text), index);
}

QTEST_GUILESS_MAIN(TestTables)
#include "test_tables.moc"
