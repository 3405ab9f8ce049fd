// The RF register test window against a simulated radio on virtual time: the
// request bytes of every button, what the reads show, one send per record in
// the store and write loops, the refusals before anything is sent, the
// in-place editor and the register text files.
#include "link/module1.h"
#include "link/radio_link.h"
#include "grid_file_checks.h"
#include "main_window_env.h"
#include "platform/codepage.h"
#include "platform/flex_grid.h"
#include "platform/vb_widgets.h"
#include "tools/rf_register_window.h"
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include "test_helpers.h"
#include <QtTest>

using namespace Module1;
using TestHelpers::hex;
using RfRegister::Form9;

namespace {

// Drives the register window through its buttons, grid and in-place editor, and compares the
// request frames the simulated radio recorded, the message boxes, the file dialogs and the cells.
// Fixture builds the main window environment and a shown Form9; a test then fills rows, sets a
// responder that computes the radio's answer from each request, and clicks. Requests carry the
// zero-based row index in their third byte, so grid row 1 is index 0, and responders use it to
// choose which row to answer. EditRow and EditCol tell which cell the editor is bound to, with 0
// for none, and several tests depend on whether an action commits, keeps or drops that binding.
QByteArray reply(const QByteArray &data) { return SimRadio::replyFrame(0x45, data); }
// Opened without text translation, so CR LF pairs reach the comparison unchanged. A file that
// cannot be opened gives an empty array.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Binary mode again: the line ends in the array are written as they stand on each platform.
void writeFile(const QString &path, const QByteArray &b)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(b);
}

// env is declared first and so is built first; the form needs env.w, and the tests reach the
// radio, boxes and dialogs through env.
struct Fixture {
    MainWindowEnv env;
    Form9 *f;
    Fixture()
    {
        f = new Form9(env.w);
        // The form has to be visible: the tests click at cell positions and ask whether Text1 is
        // visible, which is false for a child of a hidden window.
        f->show();
    }
    Platform::FlexGrid *grid() const { return f->MSFlexGrid1; }
    QString cell(int r, int c) const { return grid()->textMatrix(r, c); }
    void setRow(int r, const QString &addr, const QString &value)
    {
        grid()->setTextMatrix(r, 1, addr);
        grid()->setTextMatrix(r, 2, value);
    }
    // visualRect gives viewport coordinates, which is why the clicks below go to the viewport and
    // not to the grid itself.
    QPoint cellCentre(int r, int c) const { return grid()->visualRect(grid()->model()->index(r, c)).center(); }
    void doubleClickCell(int r, int c)
    {
        // A real double click begins with a single click, which makes the cell current before the
        // second event opens the editor on it.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellCentre(r, c));
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cellCentre(r, c));
    }
    // Finds a button by its caption, which lets data rows name the button they press. Returns null
    // if no caption matches; loadsWithItsTable uses that as its check, while other callers use the
    // result directly.
    QPushButton *button(const QString &name) const
    {
        for (QPushButton *b : {f->Command1, f->Command2, f->Command3, f->Command4, f->Command5, f->Command6,
                               f->Command7})
            if (b->text() == name)
                return b;
        return nullptr;
    }
};

} // namespace

class TestRfRegisterWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test, so a RADIO_COM1 value set on the machine running the tests does not
    // reach the code under test.
    void init() { qunsetenv("RADIO_COM1"); }

    void loadsWithItsTable()
    {
        Fixture x;
        QCOMPARE(x.f->windowTitle(), QStringLiteral("RegTest"));
        // One header row and ten register rows; column 0 holds the row numbers.
        QCOMPARE(x.grid()->rows(), 11);
        QCOMPARE(x.grid()->cols(), 3);
        QCOMPARE(x.cell(0, 0), QStringLiteral("xh"));
        QCOMPARE(x.cell(0, 1), QStringLiteral("Reg addr(hex)"));
        QCOMPARE(x.cell(0, 2), QStringLiteral("Reg data(hex)"));
        QCOMPARE(x.cell(1, 0), QStringLiteral("1"));
        QCOMPARE(x.cell(10, 0), QStringLiteral("10"));
        const int widths[] = {800, 1240, 1320};
        // Sizes are given in twips but drawn in whole pixels, so a difference of less than one
        // pixel is accepted.
        for (int c = 0; c < 3; ++c)
            QVERIFY(qAbs(x.grid()->colWidth(c) - widths[c]) < Platform::kTwipsPerPixel);
        QVERIFY(qAbs(x.grid()->rowHeightTwips(5) - 400) < Platform::kTwipsPerPixel);
        const QStringList captions = {"CLEAR", "Read EEP", "Save To EEP", "Read RFIC", "Write RFIC", "调入文件",
                                      "保存文件"};
        for (const QString &c : captions)
            QVERIFY2(x.button(c), qPrintable(c));
        QVERIFY(!x.f->Text1->isVisible());
    }

    void openerShowsOneWindow()
    {
        // Uses the environment without Fixture, which would already have put a Form9 on screen and
        // spoiled the count.
        MainWindowEnv env;
        RfRegister::showForm9();
        RfRegister::showForm9();
        int n = 0;
        for (const auto &p : Windows::loadedWindows())
            if (qobject_cast<Form9 *>(p.data()) && p->isVisible())
                ++n;
        QCOMPARE(n, 1);
    }

    // hexValue takes the leading hex digits and stops at the first other character, giving 0 if
    // there is none. The result is wider than 16 bits, so 10000 comes back as 10000 hex and not as
    // 0; the range checks before sending need that.
    void hexCells_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<qint64>("value");
        QTest::newRow("small letters") << "12ab" << qint64(0x12AB);
        QTest::newRow("leading zero") << "0A" << qint64(10);
        QTest::newRow("FFFF unsigned") << "FFFF" << qint64(0xFFFF);
        QTest::newRow("8000 unsigned") << "8000" << qint64(0x8000);
        QTest::newRow("point ends it") << "1.5" << qint64(1);
        // The colon follows 9 in ASCII and gets past the editor's key filter, so such text can
        // really reach the conversion.
        QTest::newRow("colon ends it") << "12:3" << qint64(0x12);
        QTest::newRow("no digit first") << "G1" << qint64(0);
        QTest::newRow("blank first") << " 1" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("five digits") << "10000" << qint64(0x10000);
    }
    void hexCells()
    {
        QFETCH(QString, cell);
        QFETCH(qint64, value);
        QCOMPARE(Form9::hexValue(cell), value);
    }

    void readEepFillsAllRows()
    {
        Fixture x;
        // A reply holds the address in one byte and the value in two, high byte first. Row index 0
        // gets 05 12 AB, the others 10 hex plus the index and the value 7.
        x.env.radio.responder = [](const QByteArray &fr) {
            const int row = static_cast<uint8_t>(fr[2]);
            return reply(row == 0 ? hex("0512ab") : QByteArray(1, char(0x10 + row)) + hex("0007"));
        };
        x.f->Command2->click();

        QCOMPARE(x.env.radio.frames.size(), 10);
        // 60 + 03 + 00 + 0A + 05 = 72 in hex. The last request differs in the index, 09, and
        // therefore ends in 7B.
        QCOMPARE(x.env.radio.frames[0].toHex(), hex("6003000a0572").toHex());
        QCOMPARE(x.env.radio.frames[9].toHex(), hex("6003090a057b").toHex());
        // Cells show capital hex digits without leading zeros: 05 becomes 5 and 00 07 becomes 7.
        QCOMPARE(x.cell(1, 1), QStringLiteral("5"));
        QCOMPARE(x.cell(1, 2), QStringLiteral("12AB"));
        QCOMPARE(x.cell(10, 1), QStringLiteral("19"));
        QCOMPARE(x.cell(10, 2), QStringLiteral("7"));
        QCOMPARE(x.env.boxes.calls.size(), 1);
        QCOMPARE(x.env.boxes.calls[0].prompt, QStringLiteral("REG 读 OK!!"));
        QCOMPARE(x.env.boxes.calls[0].title, QStringLiteral("RF Reg"));
        QCOMPARE(x.env.boxes.calls[0].style, 0);
        // A finished read leaves no cell bound to the editor.
        QCOMPARE(int(x.f->EditRow), 0);
        QCOMPARE(int(x.f->EditCol), 0);
    }

    void readEepStopsAtUnansweredRow()
    {
        Fixture x;
        for (int r = 1; r <= 10; ++r)
            x.setRow(r, QStringLiteral("old"), QStringLiteral("old"));
        x.env.radio.responder = [](const QByteArray &fr) {
            return static_cast<uint8_t>(fr[2]) == 3 ? QByteArray() : reply(hex("01ffff"));
        };
        x.f->Command2->click();
        // Bounds the row index and not the number of frames, so a repeated request for index 3
        // would pass while a request for a later row fails.
        for (const QByteArray &fr : x.env.radio.frames)
            QVERIFY(static_cast<uint8_t>(fr[2]) <= 3);
        // Index 2 is grid row 3, the last one answered; its value stays in the table. Row 4 was
        // asked for without an answer and keeps its old text.
        QCOMPARE(x.cell(3, 2), QStringLiteral("FFFF"));
        QCOMPARE(x.cell(4, 1), QStringLiteral("old"));
        QCOMPARE(x.env.boxes.calls.size(), 1);
        QCOMPARE(x.env.boxes.calls[0].prompt, QStringLiteral("REG 读 出错!!"));
        QCOMPARE(x.env.boxes.calls[0].title, QStringLiteral("RF Reg"));
    }

    void readRficAsksForEachFilledRow()
    {
        Fixture x;
        x.setRow(1, QStringLiteral("0A"), QString());
        x.setRow(2, QStringLiteral("3b"), QString());
        x.setRow(4, QStringLiteral("77"), QStringLiteral("1")); // after the first empty address: not read
        // Returns the requested address plus one, so that the returned address can be told from
        // the one typed in: 0A is answered with 0B.
        x.env.radio.responder = [](const QByteArray &fr) {
            return reply(QByteArray(1, char(fr[3] + 1)) + hex("abcd"));
        };
        x.f->Command4->click();
        QCOMPARE(x.env.radio.frames.size(), 2);
        // The data bytes are the row index, the address from the cell and 05: 62 + 03 + 00 + 0A +
        // 05 = 74 in hex.
        QCOMPARE(x.env.radio.frames[0].toHex(), hex("6203000a0574").toHex());
        QCOMPARE(x.env.radio.frames[1].toHex(), SimRadio::requestFrame(0x62, hex("013b05")).toHex());
        // The address cell takes the address the radio returns.
        QCOMPARE(x.cell(1, 1), QStringLiteral("B"));
        QCOMPARE(x.cell(2, 2), QStringLiteral("ABCD"));
        QCOMPARE(x.cell(4, 1), QStringLiteral("77"));
        QCOMPARE(x.env.boxes.calls.last().prompt, QStringLiteral("REG 读 OK!!"));
    }

    // A record is the row index, the number of records, the address and the value with its high
    // byte first. Write RFIC sends it with command 63 and Save To EEP with 5F; the data is
    // otherwise the same.
    void storeAndWriteSendRecords_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("rows"); // address, value, address, value, ...
        QTest::addColumn<QList<QByteArray>>("frames");
        // Index 0 of 1 record, address 0A, value 12 AB. The sum is 130 hex, of which the low byte
        // 30 is sent.
        QTest::newRow("write one") << "Write RFIC" << QStringList{"0A", "12ab"}
                                   << QList<QByteArray>{hex("630500010a12ab30")};
        QTest::newRow("store one") << "Save To EEP" << QStringList{"0A", "12ab"}
                                   << QList<QByteArray>{hex("5f0500010a12ab2c")};
        // The record count is 2 in both frames while the index moves from 0 to 1. The cell text
        // 100 is read as hex and goes out as 01 00.
        QTest::newRow("write two") << "Write RFIC" << QStringList{"1", "FFFF", "3b", "100"}
                                   << QList<QByteArray>{SimRadio::requestFrame(0x63, hex("000201ffff")),
                                                        hex("630501023b0100a7")};
        // Values from 8000 up must split into bytes without a sign: 8000 gives 80 and 00.
        QTest::newRow("unsigned halves") << "Save To EEP" << QStringList{"20", "8000", "21", "7fff"}
                                         << QList<QByteArray>{SimRadio::requestFrame(0x5F, hex("0002208000")),
                                                              SimRadio::requestFrame(0x5F, hex("0102217fff"))};
    }
    void storeAndWriteSendRecords()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, rows);
        QFETCH(QList<QByteArray>, frames);
        Fixture x;
        // Texts at 0 and 1 fill grid row 1, those at 2 and 3 fill row 2, and so on.
        for (int i = 0; i + 1 < rows.size(); i += 2)
            x.setRow(1 + i / 2, rows[i], rows[i + 1]);
        x.button(button)->click();
        QCOMPARE(x.env.radio.frames.size(), frames.size());
        for (int i = 0; i < frames.size(); ++i)
            QCOMPARE(x.env.radio.frames[i].toHex(), frames[i].toHex());
        QCOMPARE(x.env.boxes.calls.size(), 1);
        QCOMPARE(x.env.boxes.calls[0].prompt, QStringLiteral("REG 写 OK!!"));
        QCOMPARE(x.env.boxes.calls[0].title, QStringLiteral("RF Reg"));
    }

    // Each record gets exactly one send, even right after start-up when the
    // watchdog count would allow three.
    void unansweredRecordIsSentOnce()
    {
        Fixture x;
        for (int r = 1; r <= 4; ++r)
            x.setRow(r, QString::number(r), QStringLiteral("1"));
        // Index 1, the second of four records, stays unanswered; the others get an empty reply,
        // which is enough to confirm a record.
        x.env.radio.responder = [](const QByteArray &fr) {
            return static_cast<uint8_t>(fr[2]) == 1 ? QByteArray() : reply(QByteArray());
        };
        // Precondition of the case: with the count at 0 the watchdog has all its attempts left, so
        // a second send would show up in the frames.
        QCOMPARE(int(RetryCnt), 0);
        const uint32_t start = Platform::timeGetTime();
        x.f->Command5->click();
        // Records 0 and 1 went out; the silence on record 1 ends the loop, so 2 and 3 are not
        // sent.
        QCOMPARE(x.env.radio.frames.size(), 2);
        QCOMPARE(static_cast<uint8_t>(x.env.radio.frames[1][2]), uint8_t(1));
        // Virtual milliseconds, bounding how long one silent record may hold up the whole
        // operation.
        QVERIFY(Platform::timeGetTime() - start < 1500);
        QCOMPARE(x.env.boxes.calls.size(), 1);
        QCOMPARE(x.env.boxes.calls[0].prompt, QStringLiteral("请检查串口!!"));
        QCOMPARE(x.env.boxes.calls[0].title, QStringLiteral("Reg"));
    }

    void refusedBeforeSending_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("title");
        // Row 2 is filled, yet the empty row 1 alone refuses the operation, as there is nothing to
        // begin with.
        const QStringList firstEmpty = {"", "", "3b", "1"};
        // Rows 1 and 2 are complete and row 3 has no value. The whole table is refused, so the two
        // good records are not sent either.
        const QStringList valueMissing = {"1", "2", "3", "4", "5", ""};
        // 100 is hex for 256, the first address that does not fit one byte; likewise 10000 below
        // is the first value that does not fit two.
        const QStringList addrTooBig = {"1", "2", "100", "4"};
        const QStringList valueTooBig = {"1", "2", "3", "10000"};
        for (const char *b : {"Read RFIC", "Save To EEP", "Write RFIC"})
            QTest::addRow("%s, row 1 empty", b) << b << firstEmpty << "地址不能为空!!" << "Reg Empty!!";
        // Read RFIC is left out here and in the value range rows, because it takes only addresses
        // from the table.
        for (const char *b : {"Save To EEP", "Write RFIC"})
            QTest::addRow("%s, a value missing", b) << b << valueMissing << "数据不能为空!!" << "Reg Empty!!";
        for (const char *b : {"Read RFIC", "Save To EEP", "Write RFIC"})
            QTest::addRow("%s, address above FF", b) << b << addrTooBig << "地址超出范围!!" << "RF Reg";
        for (const char *b : {"Save To EEP", "Write RFIC"})
            QTest::addRow("%s, value above FFFF", b) << b << valueTooBig << "数据超出范围!!" << "RF Reg";
    }
    void refusedBeforeSending()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, rows);
        QFETCH(QString, prompt);
        QFETCH(QString, title);
        Fixture x;
        for (int i = 0; i + 1 < rows.size(); i += 2)
            x.setRow(1 + i / 2, rows[i], rows[i + 1]);
        x.button(button)->click();
        QCOMPARE(x.env.radio.frames.size(), 0);
        QCOMPARE(x.env.boxes.calls.size(), 1);
        // Compares the beginning of the prompt, so text after it does not matter to this check.
        QVERIFY2(x.env.boxes.calls[0].prompt.startsWith(prompt), qPrintable(x.env.boxes.calls[0].prompt));
        QCOMPARE(x.env.boxes.calls[0].title, title);
    }

    // Every record of a loop is built and checked before the first goes out:
    // a row emptied or edited while a record waits, or a file loaded
    // meanwhile, does not change what is sent; the load is kept out.
    void changesDuringTheLoopAreNotSent_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("col");      // 0: a file is loaded instead
        QTest::addColumn<QString>("text"); // put into row 2
        for (const char *b : {"Read RFIC", "Save To EEP", "Write RFIC"}) {
            QTest::addRow("%s, address emptied", b) << b << 1 << "";
            QTest::addRow("%s, address above FF", b) << b << 1 << "1FF";
            QTest::addRow("%s, address edited", b) << b << 1 << "7E";
            QTest::addRow("%s, file loaded", b) << b << 0 << "";
        }
        // Value edits are tried with the two buttons that send values; Read RFIC has no value in
        // its records to change.
        for (const char *b : {"Save To EEP", "Write RFIC"}) {
            QTest::addRow("%s, value emptied", b) << b << 2 << "";
            QTest::addRow("%s, value above FFFF", b) << b << 2 << "12345";
            QTest::addRow("%s, value edited", b) << b << 2 << "BEEF";
        }
    }
    void changesDuringTheLoopAreNotSent()
    {
        QFETCH(QString, button);
        QFETCH(int, col);
        QFETCH(QString, text);
        Fixture x;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("other.txt"));
        // The file holds three full rows of other, valid registers, so if it were loaded they
        // could be sent without being refused.
        writeFile(path, "77\r\n7777\r\n78\r\n7878\r\n79\r\n7979\r\n");
        // 11 * r is written in decimal and read back as hex: row 2 holds the text 22, which goes
        // out as 00 22. The expected records below use 11 hex times r for that reason.
        for (int r = 1; r <= 3; ++r)
            x.setRow(r, QString::number(r), QString::number(11 * r));
        bool changed = false;
        x.env.radio.responder = [&](const QByteArray &fr) {
            // The change is made once, inside the answer to the first request, when the loop is
            // running and two records are still to come.
            if (!changed) {
                changed = true;
                if (col == 0) {
                    x.env.dialogs.choose(path);
                    // Clicks the load button from within the running exchange; the choice was
                    // queued just before, so a dialog, if opened, would return the file.
                    x.f->Command6->click();
                } else {
                    x.grid()->setTextMatrix(2, col, text);
                }
            }
            return reply(QByteArray(1, fr[3]) + hex("0007"));
        };

        x.button(button)->click();

        // Without this a loop that sent nothing could be mistaken for one that ignored the change.
        QVERIFY(changed);
        QList<QByteArray> expected;
        for (int r = 1; r <= 3; ++r) {
            QByteArray rec;
            if (button == QLatin1String("Read RFIC")) {
                rec = SimRadio::requestFrame(0x62, QByteArray(1, char(r - 1)) + QByteArray(1, char(r)) + hex("05"));
            } else {
                rec = QByteArray(1, char(r - 1)) + hex("03") + QByteArray(1, char(r)) + hex("00") +
                      QByteArray(1, char(0x11 * r));
                rec = SimRadio::requestFrame(button == QLatin1String("Write RFIC") ? 0x63 : 0x5F, rec);
            }
            expected << rec;
        }
        QCOMPARE(x.env.radio.frames.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(x.env.radio.frames[i].toHex(), expected[i].toHex());
        // A single box also shows that neither the edited cell nor the load attempt added a
        // message.
        QCOMPARE(TestHelpers::boxTexts(x.env.boxes),
                 QStringList{button == QLatin1String("Read RFIC") ? QStringLiteral("REG 读 OK!!")
                                                                  : QStringLiteral("REG 写 OK!!")});
        if (col == 0) {
            // The load is stopped before its file dialog opens, and the first line of the file,
            // 77, did not reach the table.
            QCOMPARE(x.env.dialogs.calls.size(), 0);
            QVERIFY(x.cell(1, 1) != QStringLiteral("77"));
        }
    }

    // Whatever a read's outcome, the editor bound before it is unbound after
    // it: the next leave-cell or write does not commit its old text over what
    // the read showed.
    void readUnbindsTheEditor_data()
    {
        QTest::addColumn<QString>("button");
        // An index of 2 is grid row 3. The indexes in the requests are unsigned bytes, so -1
        // matches none of them.
        QTest::addColumn<int>("silentRow"); // request index left unanswered, -1 none
        QTest::addColumn<int>("shortRow");  // request index answered short, -1 none
        QTest::addColumn<QString>("prompt");
        for (const char *b : {"Read EEP", "Read RFIC"}) {
            QTest::addRow("%s completes", b) << b << -1 << -1 << "REG 读 OK!!";
            QTest::addRow("%s stops at row 3", b) << b << 2 << -1 << "REG 读 出错!!";
            QTest::addRow("%s, row 3 short", b) << b << -1 << 2 << "REG 读 出错!!";
        }
    }
    void readUnbindsTheEditor()
    {
        QFETCH(QString, button);
        QFETCH(int, silentRow);
        QFETCH(int, shortRow);
        QFETCH(QString, prompt);
        Fixture x;
        for (int r = 1; r <= 3; ++r)
            x.setRow(r, QString::number(r), QStringLiteral("1"));
        // Serves two operations: the read commands 60 and 62 get register data, while the write
        // that follows gets an empty reply.
        x.env.radio.responder = [&](const QByteArray &fr) {
            const int cmd = static_cast<uint8_t>(fr[0]);
            const int row = static_cast<uint8_t>(fr[2]);
            if (cmd != 0x60 && cmd != 0x62)
                return reply(QByteArray());
            if (row == silentRow)
                return QByteArray();
            const QByteArray data = QByteArray(1, char(0x10 + row)) + hex("0007");
            // One byte in place of three: an address without its value, which the window must
            // report like a missing answer.
            return reply(row == shortRow ? data.left(1) : data);
        };
        x.doubleClickCell(2, 2);
        QCOMPARE(int(x.f->EditRow), 2);
        // This text is still uncommitted when the read starts. Row 2 is read in all cases, so its
        // cell must end with the radio's 7 and not with 99.
        x.f->Text1->setText(QStringLiteral("99"));

        x.button(button)->click();

        QCOMPARE(TestHelpers::boxTexts(x.env.boxes).last(), prompt);
        QCOMPARE(int(x.f->EditRow), 0);
        QCOMPARE(int(x.f->EditCol), 0);
        QVERIFY(!x.f->Text1->isVisible());
        QCOMPARE(x.cell(2, 2), QStringLiteral("7"));
        // Moving to another cell commits a bound editor; here the binding is gone and the cell
        // keeps its value.
        x.grid()->setRowCol(5, 1); // leave the cell
        QCOMPARE(x.cell(2, 2), QStringLiteral("7"));
        // Drops the read requests, so that index 1 below is the second record of the write.
        x.env.radio.frames.clear();
        x.button(QStringLiteral("Write RFIC"))->click();
        QCOMPARE(x.cell(2, 2), QStringLiteral("7"));
        QVERIFY(x.env.radio.frames.size() >= 2);
        // Skips command, length, index and count. What remains is the address, 10 hex + 1 = 11,
        // and the value 00 07, as read from the radio.
        QCOMPARE(x.env.radio.frames[1].mid(4, 3).toHex(), hex("110007").toHex());
    }

    // A value missing beyond the leading filled rows still refuses the store.
    void missingValueAfterAGapRefuses()
    {
        Fixture x;
        x.setRow(1, QStringLiteral("1"), QStringLiteral("1"));
        // Row 2 is empty, so the leading filled rows end at row 1. The missing value in row 3 is
        // found because the value check looks past that gap.
        x.setRow(3, QStringLiteral("3"), QString());
        x.f->Command3->click();
        QCOMPARE(x.env.radio.frames.size(), 0);
        QCOMPARE(x.env.boxes.calls[0].prompt, QStringLiteral("数据不能为空!!"));
        // Read RFIC needs no values: it reads row 1.
        x.f->Command4->click();
        QCOMPARE(x.env.radio.frames.size(), 1);
    }

    void clear_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("answered") << true;
        QTest::newRow("unanswered") << false;
    }
    void clear()
    {
        QFETCH(bool, answered);
        Fixture x;
        // These two globals become the first two data bytes of the CLEAR request: 61 03 04 0A 05,
        // with the checksum 77.
        CmdPar1 = 4;
        CmdPar2 = 10;
        x.setRow(1, QStringLiteral("1"), QStringLiteral("2"));
        x.setRow(10, QStringLiteral("a"), QStringLiteral("b"));
        // CLEAR does not commit the editor first.
        x.doubleClickCell(2, 2);
        QCOMPARE(int(x.f->EditRow), 2);
        x.f->Text1->setText(QStringLiteral("99"));
        if (!answered)
            x.env.radio.mode = SimRadio::Silent;
        x.f->Command1->click();
        // Looks at the first frame alone, since a silent radio may be asked again.
        QCOMPARE(x.env.radio.frames[0].toHex(), hex("6103040a0577").toHex());
        QCOMPARE(x.env.boxes.calls.last().title, QStringLiteral("RF Reg"));
        if (answered) {
            QCOMPARE(x.env.boxes.calls.last().prompt, QStringLiteral("Clear OK!!"));
            for (int r = 1; r <= 10; ++r) {
                QCOMPARE(x.cell(r, 1), QString());
                QCOMPARE(x.cell(r, 2), QString());
            }
            QCOMPARE(int(x.f->EditRow), 0);
            QCOMPARE(int(x.f->EditCol), 0);
            // Only the address and value columns are emptied; the row numbers stay.
            QCOMPARE(x.cell(1, 0), QStringLiteral("1"));
            // The unbound editor does not stay open over the emptied cell.
            QVERIFY(!x.f->Text1->isVisible());
            // Leaving the cell would write 99 into it if the editor were still bound.
            x.grid()->setRowCol(5, 1);
            QCOMPARE(x.cell(2, 2), QString());
        } else {
            QCOMPARE(x.env.boxes.calls.last().prompt, QStringLiteral("Clear出错!!"));
            QCOMPARE(x.cell(10, 2), QStringLiteral("b"));
            // The cell is still empty, which shows that 99 was not committed. The editor stays
            // open and bound, so the typed text is not lost when CLEAR fails.
            QCOMPARE(x.cell(2, 2), QString());
            QCOMPARE(int(x.f->EditRow), 2);
            QVERIFY(x.f->Text1->isVisible());
        }
    }

    void doubleClickOpensEditorAndLeavingCommits()
    {
        Fixture x;
        x.setRow(3, QStringLiteral("2F"), QStringLiteral("beef"));
        x.doubleClickCell(3, 2);
        Form9 *f = x.f;
        QVERIFY(f->Text1->isVisible());
        QCOMPARE(int(f->EditRow), 3);
        QCOMPARE(int(f->EditCol), 2);
        QCOMPARE(f->Text1->text(), QStringLiteral("beef"));
        const QRect cell = x.grid()->cellRect();
        // The cell rectangle is in grid coordinates and Text1 is placed in the form's, so the
        // corner has to be mapped before the two can be compared.
        QCOMPARE(f->Text1->geometry(), QRect(x.grid()->mapTo(f, cell.topLeft()), cell.size()));
        f->Text1->setText(QStringLiteral("CAFE"));
        x.grid()->setRowCol(5, 1); // leave the cell
        QCOMPARE(x.cell(3, 2), QStringLiteral("CAFE"));
        QVERIFY(!f->Text1->isVisible());
        // A later commit writes the same text to the same cell again.
        x.grid()->setTextMatrix(3, 2, QStringLiteral("x"));
        // Leaving the cell hides the editor but does not unbind it. SetText therefore still writes
        // CAFE to row 3, column 2, over the x put there in between. Reads and an answered CLEAR
        // reset the binding to avoid this.
        f->SetText();
        QCOMPARE(x.cell(3, 2), QStringLiteral("CAFE"));
    }

    // An address takes two characters and a value four. The filter also lets through characters
    // that are not hex digits, such as the point and codes 58 to 64, and hexValue later ends the
    // number at them.
    void editorKeyFilter_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        QTest::newRow("address third refused") << 1 << "" << "3b4" << "3b";
        QTest::newRow("value fifth refused") << 2 << "" << "12abc" << "12ab";
        // The text is already at its limit, where a further digit would be refused; backspace must
        // still work.
        QTest::newRow("backspace at limit") << 2 << "FFFF" << "\b" << "FFF";
        QTest::newRow("capitals and 58..64 pass") << 2 << "" << "F:@" << "F:@";
        // The refused keys do not stop the typing: g and the blank are skipped and the 1 after
        // them is taken.
        QTest::newRow("g and blank refused") << 1 << "" << "g 1" << "1";
        QTest::newRow("point passes") << 1 << "" << "." << ".";
    }
    void editorKeyFilter()
    {
        QFETCH(int, col);
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(QString, after);
        Fixture x;
        x.doubleClickCell(2, col);
        x.f->Text1->setText(before);
        // One key at a time, so that each is judged against the text the keys before it have left.
        for (QChar k : keys)
            x.f->Text1->typeKey(k.unicode());
        QCOMPARE(x.f->Text1->text(), after);
    }

    void enterCommits()
    {
        Fixture x;
        x.doubleClickCell(1, 1);
        // Two characters fill the address cell, so this also covers Enter when the length limit
        // would refuse a further character.
        x.f->Text1->setText(QStringLiteral("1f"));
        // At the limit Enter is no key for the text, but it still commits.
        x.f->Text1->typeKey(13);
        QCOMPARE(x.cell(1, 1), QStringLiteral("1f"));
        QVERIFY(!x.f->Text1->isVisible());
    }

    void saveWritesTwentyLines()
    {
        Fixture x;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("reg.txt"));
        x.setRow(1, QStringLiteral("0A"), QStringLiteral("12ab"));
        x.setRow(3, QStringLiteral("寄"), QString());
        x.doubleClickCell(2, 1);
        // Typed into the editor and not put into the grid: the 5 expected in the file shows that
        // saving commits the open editor first.
        x.f->Text1->setText(QStringLiteral("5"));
        x.env.dialogs.choose(path);
        x.f->Command7->click();

        const Platform::FileDialogCall &call = x.env.dialogs.calls[0];
        QVERIFY(call.save);
        QCOMPARE(call.filter, QStringLiteral("TXT(*.txt)|*.txt"));
        QCOMPARE(call.flags, 2048);
        // No file name is offered, as this window has not opened or saved one yet.
        QCOMPARE(call.fileName, QString());
        // Address and value take a line each, and empty cells give empty lines. Rows 1 to 3 make 6
        // lines and rows 4 to 10 another 14. Text is stored in the ANSI code page, so the Chinese
        // character is converted for the comparison.
        QByteArray expected = "0A\r\n12ab\r\n5\r\n\r\n" + Platform::toAnsi(QStringLiteral("寄")) + "\r\n\r\n";
        for (int r = 4; r <= 10; ++r)
            expected += "\r\n\r\n";
        QCOMPARE(readFile(path), expected);
        QCOMPARE(x.env.boxes.calls.size(), 0);
    }

    void saveCancelledOrFailing()
    {
        Fixture x;
        QTemporaryDir dir;
        // Cancelling ends the save quietly, while the path below, in a folder that does not exist,
        // must produce a message.
        x.env.dialogs.cancel();
        x.f->Command7->click();
        QCOMPARE(x.env.boxes.calls.size(), 0);
        x.env.dialogs.choose(dir.filePath(QStringLiteral("missing/reg.txt")));
        x.f->Command7->click();
        QCOMPARE(x.env.boxes.calls.size(), 1);
        QCOMPARE(x.env.boxes.calls[0].prompt, QStringLiteral("保存文件失败"));
    }

    // Lines are taken in pairs, address then value. Lines beyond the twentieth are ignored, and
    // rows the file does not reach keep their content.
    void loadFillsRowsInPairs_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("filledRows");
        QTest::newRow("24 lines") << 24 << 10;
        QTest::newRow("20 lines") << 20 << 10;
        QTest::newRow("6 lines") << 6 << 3;
        QTest::newRow("5 lines: last value empty") << 5 << 3;
        QTest::newRow("empty file") << 0 << 0;
    }
    void loadFillsRowsInPairs()
    {
        QFETCH(int, lines);
        QFETCH(int, filledRows);
        Fixture x;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("in.txt"));
        QByteArray content;
        for (int i = 0; i < lines; ++i)
            content += "L" + QByteArray::number(i) + "\r\n";
        writeFile(path, content);
        for (int r = 1; r <= 10; ++r)
            x.setRow(r, QStringLiteral("keep"), QStringLiteral("keep"));
        x.env.dialogs.choose(path);

        x.f->Command6->click();

        QCOMPARE(x.env.dialogs.calls[0].save, false);
        QCOMPARE(x.env.dialogs.calls[0].flags, 4096);
        QCOMPARE(x.env.dialogs.calls[0].filter, QStringLiteral("TXT(*.txt)|*.txt"));
        for (int r = 1; r <= 10; ++r) {
            const int a = 2 * (r - 1), v = a + 1;
            QCOMPARE(x.cell(r, 1), r <= filledRows ? QStringLiteral("L%1").arg(a) : QStringLiteral("keep"));
            const QString value = v < lines ? QStringLiteral("L%1").arg(v) : QString();
            QCOMPARE(x.cell(r, 2), r <= filledRows ? value : QStringLiteral("keep"));
        }
        // A load ends with the editor bound to the first address cell and showing its text, even
        // when the file was empty.
        QCOMPARE(int(x.f->EditRow), 1);
        QCOMPARE(int(x.f->EditCol), 1);
        QCOMPARE(x.f->Text1->text(), x.cell(1, 1));
    }

    void saveThenLoadRoundTrips()
    {
        Fixture x;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rt.txt"));
        QStringList before;
        for (int r = 1; r <= 10; ++r) {
            // Row 4 has an empty address and the values hold a non-ASCII character, so the trip
            // covers empty lines and the code page in both directions.
            x.setRow(r, r == 4 ? QString() : QStringLiteral("%1").arg(r, 0, 16), QStringLiteral("寄%1").arg(r));
            before << x.cell(r, 1) << x.cell(r, 2);
        }
        x.env.dialogs.choose(path);
        x.f->Command7->click();
        // Replaces the whole table, so what is compared afterwards must have come from the file.
        for (int r = 1; r <= 10; ++r)
            x.setRow(r, QStringLiteral("z"), QStringLiteral("z"));
        x.env.dialogs.choose(path);
        x.f->Command6->click();
        QStringList after;
        for (int r = 1; r <= 10; ++r)
            after << x.cell(r, 1) << x.cell(r, 2);
        QCOMPARE(after, before);

        // Cancelling the open dialog after that load loads nothing.
        // (Row 1 is left alone: the editor stays bound to it and commits first.)
        x.setRow(2, QStringLiteral("new"), QStringLiteral("new"));
        x.env.dialogs.cancel();
        x.f->Command6->click();
        // The dialog offers the path used last. Cancelling must not be taken as choosing it again,
        // which would put the saved row 2 back over the new text.
        QCOMPARE(x.env.dialogs.calls.last().fileName, path);
        QCOMPARE(x.cell(2, 1), QStringLiteral("new"));
        QCOMPARE(x.cell(2, 2), QStringLiteral("new"));
    }

    // A named pipe, device or folder chosen as the text file is refused at
    // once with the window's file error; opening a pipe would never return.
    void nonRegularFileRefused_data() { GridFileChecks::nonRegularFileRows(); }
    void nonRegularFileRefused()
    {
        Fixture x;
        x.setRow(1, QStringLiteral("keep"), QStringLiteral("keep"));
        // The lambda lets the shared check read the cell at the moment it needs it, to see that
        // the kept text is still there.
        GridFileChecks::nonRegularFileRefused(x.env, x.f->Command6, x.f->Command7, [&x] { return x.cell(1, 1); });
    }

    void loadUnreadableReports()
    {
        Fixture x;
        QTemporaryDir dir;
        x.setRow(1, QStringLiteral("keep"), QStringLiteral("keep"));
        x.env.dialogs.choose(dir.filePath(QStringLiteral("gone.txt")));
        x.f->Command6->click();
        QCOMPARE(x.cell(1, 1), QStringLiteral("keep"));
        // A successful load binds the editor to row 1; a failed one leaves it unbound and the
        // table as it was.
        QCOMPARE(int(x.f->EditRow), 0);
        QCOMPARE(x.env.boxes.calls.size(), 1);
        QCOMPARE(x.env.boxes.calls[0].prompt, QStringLiteral("文件读取错误"));
    }

    void nothingSentWhileAnotherExchangeRuns()
    {
        Fixture x;
        // Row 1 is filled, so an empty table cannot be the reason why nothing is sent.
        x.setRow(1, QStringLiteral("1"), QStringLiteral("1"));
        {
            // Holds the link for the length of this block, as another running exchange would. The
            // file buttons are not in the list, since they send nothing.
            Link::OperationScope other;
            QVERIFY(other.ok());
            for (QPushButton *b : {x.f->Command1, x.f->Command2, x.f->Command3, x.f->Command4, x.f->Command5})
                b->click();
        }
        QCOMPARE(x.env.radio.frames.size(), 0);
        // The clicks are ignored without a message, unlike the refusals for empty or oversized
        // cells.
        QCOMPARE(x.env.boxes.calls.size(), 0);
    }
};

// Creates a QApplication, which the widgets in these tests need.
QTEST_MAIN(TestRfRegisterWindow)
#include "test_rf_register_window.moc"
