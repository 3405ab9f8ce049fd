// The band table window against a simulated radio on virtual time: the page
// requests and write frames byte by byte, what a read shows in the grid and
// the sliders, the failures and refusals, the in-place editor (mouse, key
// filter, commits) and the band-table text files.
#include "link/module1.h"
#include "link/radio_link.h"
#include "grid_file_checks.h"
#include "main_window_env.h"
#include "platform/codepage.h"
#include "platform/flex_grid.h"
#include "platform/vb_widgets.h"
#include "tools/band_table_window.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include "test_helpers.h"
#include <QtTest>

using namespace Module1;
using BandTable::Form12;
using Platform::VbText;

namespace {

// Wraps data as the radio's answer. An empty data array still gives an answer that acknowledges a
// write, whereas a responder that returns a bare empty QByteArray stands for a radio that stays
// silent. The tests rely on that difference to tell success from failure.
QByteArray reply(const QByteArray &data) { return SimRadio::replyFrame(0x45, data); }

// Twenty bytes starting at `first`, one more per row.
QByteArray ramp(int first)
{
    QByteArray b;
    // Twenty steps because a page carries one byte for each data row of the grid. The mask makes a
    // ramp that passes 255 go on from 0.
    for (int i = 0; i < 20; ++i)
        b.append(static_cast<char>((first + i) & 0xFF));
    return b;
}

// The write frame a test expects for one page. With its 20 data bytes the finished frame has 25:
// command, length, page, par2, the data, checksum. Row r of the grid therefore sits at index r +
// 3, the offset that the tests below use when they pick single bytes out of a frame.
QByteArray pageFrame(int page, int par2, const QByteArray &data)
{
    QByteArray payload;
    payload.append(static_cast<char>(page));
    payload.append(static_cast<char>(par2));
    payload.append(data);
    return SimRadio::requestFrame(0x69, payload);
}

// Takes ints so that values above 127 can be listed without a narrowing error. The cast keeps the
// low eight bits.
QByteArray bytes(std::initializer_list<int> l)
{
    QByteArray b;
    for (int v : l)
        b.append(static_cast<char>(v));
    return b;
}

// Opened without the Text flag, so CR LF arrives unchanged and the save test can compare line ends
// byte for byte.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Also binary, so the line ends a test chose reach the disk as they are. The file is closed when f
// goes out of scope, before the window under test opens it.
void writeFile(const QString &path, const QByteArray &b)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(b);
}

// The window on its simulated surroundings, built anew by the tests that use it. env is declared
// first because the window is created on env.w in the constructor body. The fixture does not
// delete f: the window can delete itself, as the test that closes it during a read shows, and f is
// then dangling, so such a test needs its own QPointer.
struct Fixture {
    MainWindowEnv env;
    Form12 *f;
    Fixture()
    {
        f = new Form12(env.w);
        f->show();
    }
    Platform::FlexGrid *grid() const { return f->MSFlexGrid1; }
    QString cell(int r, int c) const { return grid()->textMatrix(r, c); }
    void setCell(int r, int c, const QString &t) { grid()->setTextMatrix(r, c, t); }
    // Covers all 20 data rows, including 16 to 20, which have no frequency label but are still
    // sent and saved.
    void fillColumn(int c, const QString &t)
    {
        for (int r = 1; r <= 20; ++r)
            setCell(r, c, t);
    }
    // visualRect gives viewport coordinates, which is why clickCell aims at the viewport and not
    // at the grid itself. The window must be shown for the rectangle to be meaningful; the
    // constructor sees to that.
    QPoint cellCentre(int r, int c) const { return grid()->visualRect(grid()->model()->index(r, c)).center(); }
    void clickCell(int r, int c) { QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellCentre(r, c)); }
    // Answers page reads from the four given pages.
    void answerPages(const QByteArray pages[4], int silentPage = -1)
    {
        // An array parameter is really a pointer, so the capture by value copies only that
        // pointer. The caller's array must outlive every exchange, and a change made to it later
        // shows in the next answer.
        env.radio.responder = [=](const QByteArray &fr) {
            const int page = static_cast<uint8_t>(fr[2]);
            // Only page reads (0x67) are answered. A write frame meets silence here, so a test
            // that needs a successful write after a read has to install another responder. The
            // test on page > 3 also keeps the index below inside the array.
            if (static_cast<uint8_t>(fr[0]) != 0x67 || page == silentPage || page > 3)
                return QByteArray();
            return reply(pages[page]);
        };
    }
};

} // namespace

// Each private slot is a test of its own; a slot ending in _data supplies the rows for the one it
// is named after. CmdPar1 and CmdPar2 live outside the fixture, so a test that compares whole
// frames sets the ones it depends on before it clicks.
class TestBandTableWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test and each data row, so a value in the caller's environment
    // cannot influence any of them.
    void init() { qunsetenv("RADIO_COM1"); }

    void loadsWithItsTableAndDesignValues()
    {
        Fixture x;
        Form12 *f = x.f;
        QCOMPARE(f->windowTitle(), QStringLiteral("频段信息"));
        // One header row and 20 data rows, the size of a page. Only the first 15 carry a
        // frequency.
        QCOMPARE(x.grid()->rows(), 21);
        QCOMPARE(x.grid()->cols(), 4);
        const QStringList headers = {"freq", "TX电压v", "Rx电压v", "RSSI"};
        const int widths[] = {800, 1600, 1600, 1600};
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(x.cell(0, c), headers[c]);
            QCOMPARE(x.grid()->colAlignment(c), int(Platform::flexAlignCenterTop));
            // Widths are given in twips but a column is a whole number of pixels wide, so the
            // value read back may differ by less than one pixel.
            QVERIFY(qAbs(x.grid()->colWidth(c) - widths[c]) < Platform::kTwipsPerPixel);
        }
        for (int r = 1; r <= 15; ++r) {
            // Steps of 5 from 400.025 in row 1 to 470.025 in row 15.
            QCOMPARE(x.cell(r, 0), QString::number(400 + 5 * (r - 1)) + QStringLiteral(".025"));
            QVERIFY(qAbs(x.grid()->rowHeightTwips(r) - 280) < Platform::kTwipsPerPixel);
        }
        QCOMPARE(x.cell(16, 0), QString());
        QVERIFY(x.grid()->rowHeightTwips(16) < x.grid()->rowHeightTwips(15));
        // The boxes start with their design text, trailing zero included. A slider at 170 would
        // write "1.7", so "1.70" also shows that setting up the sliders did not overwrite the
        // boxes.
        QCOMPARE(f->Text1->text(), QStringLiteral("1.70"));
        QCOMPARE(f->Text2->text(), QStringLiteral("1.65"));
        QCOMPARE(f->Text3->text(), QStringLiteral("21"));
        QCOMPARE(f->Text4->text(), QStringLiteral("21"));
        QCOMPARE(f->HScroll1->value(), 170);
        // The RSSI sliders cannot hold every byte value: 0 to 9 and 255 lie outside. The tests on
        // RSSI values out of range depend on these limits.
        QCOMPARE(f->HScroll3->minimum(), 10);
        QCOMPARE(f->HScroll3->maximum(), 254);
        QCOMPARE(f->HScroll2->maximum(), 330);
        QVERIFY(!f->CellEditor->isVisible());
        QCOMPARE(int(f->EditRow), 0);
        QCOMPARE(int(f->EditCol), 0);
        // The whole table shows without scrolling.
        QVERIFY(x.grid()->size().height() >= x.grid()->fullSize().height());
        // The current cell is never a header.
        QCOMPARE(x.grid()->row(), 1);
        QCOMPARE(x.grid()->col(), 1);
    }

    void openerShowsOneWindow()
    {
        // No Fixture here, since it would create a Form12 of its own and spoil the count.
        MainWindowEnv env;
        BandTable::showForm12();
        BandTable::showForm12();
        int n = 0;
        // Counts visible windows of this type in the shared list, so a second call that opened
        // another one would give 2.
        for (const auto &p : Windows::loadedWindows())
            if (qobject_cast<Form12 *>(p.data()) && p->isVisible())
                ++n;
        QCOMPARE(n, 1);
    }

    void sliderMovesFillTheirBoxes()
    {
        Fixture x;
        // The voltage sliders count hundredths and the text drops trailing zeros: 166 gives
        // "1.66", 100 gives "1". The RSSI sliders write their number unchanged.
        x.f->HScroll1->setValue(166);
        x.f->HScroll2->setValue(100);
        x.f->HScroll3->setValue(200);
        QCOMPARE(x.f->Text1->text(), QStringLiteral("1.66"));
        QCOMPARE(x.f->Text2->text(), QStringLiteral("1"));
        QCOMPARE(x.f->Text3->text(), QStringLiteral("200"));
        // Typing into a box does not move its slider.
        x.f->Text4->setText(QStringLiteral("99"));
        QCOMPARE(x.f->HScroll4->value(), 21);
    }

    // A byte stands for byte * 3.3 / 255 volts, shown with at most two decimals: 128 is 1.656 and
    // shows as 1.66, 131 is 1.695 and shows as 1.7 without a trailing zero.
    void voltTexts_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("text");
        QTest::newRow("128") << 128 << "1.66";
        QTest::newRow("131") << 131 << "1.7";
        QTest::newRow("255") << 255 << "3.3";
        QTest::newRow("0") << 0 << "0";
        QTest::newRow("1") << 1 << "0.01";
    }
    void voltTexts()
    {
        QFETCH(int, byte);
        QFETCH(QString, text);
        QCOMPARE(Form12::voltText(byte), text);
    }

    // The way back is volts * 255 / 3.3, rounded to a whole step: 1.7 gives 131.36 and so 131,
    // 1.66 gives 128.27 and so 128. Text is read as its leading number, so an empty cell or plain
    // letters count as 0 and are accepted; only values outside 0 to 3.3 V are refused.
    void voltBytes_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("byte");
        QTest::newRow("1.7") << "1.7" << true << 131;
        QTest::newRow("1.66") << "1.66" << true << 128;
        QTest::newRow("3.3") << "3.3" << true << 255;
        QTest::newRow("empty") << "" << true << 0;
        QTest::newRow("letters") << "abc" << true << 0;
        QTest::newRow("leading number") << "1.7V" << true << 131;
        // The prefix marks a hexadecimal number, here 1 V: 77.27 steps, sent as 77.
        QTest::newRow("hex prefix") << "&H1" << true << 77;
        // Exact halves go to the even neighbour: 8.5, 25.5, 42.5 steps.
        QTest::newRow("0.11 half") << "0.11" << true << 8;
        QTest::newRow("0.33 half") << "0.33" << true << 26;
        QTest::newRow("0.55 half") << "0.55" << true << 42;
        QTest::newRow("3.31 above") << "3.31" << false << 0;
        QTest::newRow("negative") << "-0.1" << false << 0;
    }
    void voltBytes()
    {
        QFETCH(QString, cell);
        QFETCH(bool, ok);
        QFETCH(int, byte);
        // Starts at a value no conversion yields, so an accepted cell that left b untouched would
        // fail. For refused rows the expected byte is only a filler and is not compared.
        int b = -1;
        QCOMPARE(Form12::voltByte(cell, b), ok);
        if (ok)
            QCOMPARE(b, byte);
    }

    void readShowsPagesAndSliders()
    {
        Fixture x;
        CmdPar2 = 7; // left by an earlier exchange: sent as it is
        // The second page holds values that appear nowhere else. The grid has no column for it, so
        // they must not turn up in any cell.
        QByteArray pages[4] = {ramp(128), ramp(200), ramp(0), ramp(20)};
        // The plain ramp would put 28 here. A different number proves that the lower RSSI slider
        // takes row 9 and not some other row.
        pages[3][8] = char(30); // row 9
        x.answerPages(pages);
        for (int r = 16; r <= 20; ++r)
            x.setCell(r, 1, QStringLiteral("x"));

        x.f->Command1->click();

        QCOMPARE(x.env.radio.frames.size(), 4);
        // All four pages are requested in order, the hidden one included. The payload is page,
        // CmdPar2 and a fixed 5.
        for (int k = 0; k < 4; ++k)
            QCOMPARE(x.env.radio.frames[k].toHex(), SimRadio::requestFrame(0x67, bytes({k, 7, 5})).toHex());
        // Page 0 fills column 1, page 2 column 2 and page 3 column 3. Filling stops at row 15, the
        // last one with a frequency, although each page brings 20 bytes; the loop further down
        // checks that rows 16 to 20 keep what they had.
        for (int r = 1; r <= 15; ++r) {
            QCOMPARE(x.cell(r, 1), Form12::voltText(128 + r - 1));
            QCOMPARE(x.cell(r, 2), Form12::voltText(r - 1));
            QCOMPARE(x.cell(r, 3), QString::number(static_cast<uint8_t>(pages[3][r - 1])));
        }
        QCOMPARE(x.cell(1, 1), QStringLiteral("1.66"));
        for (int r = 16; r <= 20; ++r) {
            QCOMPARE(x.cell(r, 1), QStringLiteral("x"));
            QCOMPARE(x.cell(r, 3), QString());
        }
        QCOMPARE(x.f->HScroll1->value(), 166);
        QCOMPARE(x.f->Text1->text(), QStringLiteral("1.66"));
        // Row 9 holds byte 136, shown as 1.76, so the slider goes to 176. Rounding is needed
        // because 1.76 * 100 in floating point may fall just beside the whole number.
        QCOMPARE(x.f->HScroll2->value(), int(std::nearbyint(x.cell(9, 1).toDouble() * 100)));
        QCOMPARE(x.f->Text2->text(), x.cell(9, 1));
        QCOMPARE(x.f->HScroll3->value(), 20);
        QCOMPARE(x.f->HScroll4->value(), 30);
        QCOMPARE(x.f->Text4->text(), QStringLiteral("30"));
        QCOMPARE(x.env.boxes.calls.size(), 1);
        QCOMPARE(x.env.boxes.calls[0].prompt, QStringLiteral("REG 读 OK!!"));
        QCOMPARE(x.env.boxes.calls[0].title, QStringLiteral("RF Reg"));
        QCOMPARE(x.env.boxes.calls[0].style, 0);
        // Zero in both means that no cell is bound to the editor.
        QCOMPARE(int(x.f->EditRow), 0);
        QCOMPARE(int(x.f->EditCol), 0);
    }

    // An RSSI a slider cannot hold must neither end the program nor be clamped
    // unseen into the box that the segment adjust sends.
    void readRssiOutsideSliderRange()
    {
        Fixture x;
        QByteArray pages[4] = {ramp(100), ramp(0), ramp(0), ramp(0)};
        // 5 is below the slider's minimum of 10 and 255 above its maximum of 254. Both sliders
        // stay at their starting 21 while the boxes show the true numbers.
        pages[3][0] = char(5);
        pages[3][8] = char(255);
        x.answerPages(pages);
        x.f->Command1->click();
        QCOMPARE(x.f->HScroll3->value(), 21);
        QCOMPARE(x.f->Text3->text(), QStringLiteral("5"));
        QCOMPARE(x.f->HScroll4->value(), 21);
        QCOMPARE(x.f->Text4->text(), QStringLiteral("255"));
        QCOMPARE(x.env.boxes.calls.last().prompt, QStringLiteral("REG 读 OK!!"));
    }

    void readStopsAtUnansweredPage()
    {
        Fixture x;
        QByteArray pages[4] = {ramp(128), ramp(0), ramp(10), ramp(20)};
        x.answerPages(pages, 2);
        x.setCell(1, 2, QStringLiteral("old"));
        x.setCell(1, 3, QStringLiteral("old"));

        x.f->Command1->click();

        // Checks which pages were asked for and not how many frames went out, so the test holds
        // even if an unanswered page is requested more than once.
        for (const QByteArray &fr : x.env.radio.frames)
            QVERIFY(static_cast<uint8_t>(fr[2]) != 3);
        QCOMPARE(static_cast<uint8_t>(x.env.radio.frames.last()[2]), uint8_t(2));
        // Each page goes into the grid as it arrives, so column 1 already shows the new values
        // when page 2 fails. The sliders are set only after a complete read, hence the untouched
        // 170 below.
        QCOMPARE(x.cell(1, 1), QStringLiteral("1.66"));
        QCOMPARE(x.cell(1, 2), QStringLiteral("old"));
        QCOMPARE(x.cell(1, 3), QStringLiteral("old"));
        QCOMPARE(x.f->HScroll1->value(), 170);
        QCOMPARE(x.env.boxes.calls.size(), 1);
        QCOMPARE(x.env.boxes.calls[0].prompt, QStringLiteral("REG 读 出错!!"));
        QCOMPARE(x.env.boxes.calls[0].title, QStringLiteral("RF Reg"));
    }

    void writeSendsFourPages()
    {
        Fixture x;
        CmdPar2 = 0;
        for (int r = 1; r <= 20; ++r) {
            // Going through text and back must return the same byte. Two decimals are off by at
            // most 0.005 V, which is 0.39 of a step and below the half step that would round to a
            // neighbour: 101 shows as 1.31, which is 101.2 steps and again 101.
            x.setCell(r, 1, Form12::voltText(100 + r));
            x.setCell(r, 2, Form12::voltText(200 - r));
            x.setCell(r, 3, QString::number(10 * r));
        }

        x.f->Command2->click();

        QCOMPARE(x.env.radio.frames.size(), 4);
        QByteArray col1, col2, col3;
        for (int r = 1; r <= 20; ++r) {
            col1.append(static_cast<char>(100 + r));
            col2.append(static_cast<char>(200 - r));
            col3.append(static_cast<char>(10 * r));
        }
        QCOMPARE(x.env.radio.frames[0].toHex(), pageFrame(0, 0, col1).toHex());
        // Page 1 is not shown: it carries page 0's bytes.
        QCOMPARE(x.env.radio.frames[1].toHex(), pageFrame(1, 0, col1).toHex());
        QCOMPARE(x.env.radio.frames[2].toHex(), pageFrame(2, 0, col2).toHex());
        QCOMPARE(x.env.radio.frames[3].toHex(), pageFrame(3, 0, col3).toHex());
        // 1 command, 1 length, 22 payload and 1 checksum byte.
        QCOMPARE(x.env.radio.frames[0].size(), 25);
        QCOMPARE(x.env.boxes.calls.size(), 1);
        QCOMPARE(x.env.boxes.calls[0].prompt, QStringLiteral("write ok!!"));
        QCOMPARE(x.env.boxes.calls[0].title, QStringLiteral("Band info"));
    }

    // Page 1 goes out with the bytes page 0 sent, even when column 1 is edited
    // while page 0 waits for its answer; only the page and checksum bytes differ.
    void pageOneRepeatsPageZeroAsSent()
    {
        Fixture x;
        CmdPar2 = 3;
        x.fillColumn(1, QStringLiteral("1.7"));
        // The responder runs while the window waits for page 0, which makes it the place to change
        // a cell in the middle of a write. If page 1 were built from the grid at its own turn, its
        // second byte would be 255 instead of 131.
        x.env.radio.responder = [&](const QByteArray &fr) {
            if (static_cast<uint8_t>(fr[2]) == 0)
                x.setCell(2, 1, QStringLiteral("3.3"));
            return reply(QByteArray());
        };
        x.f->Command2->click();
        QCOMPARE(x.env.radio.frames.size(), 4);
        const QByteArray p0 = x.env.radio.frames[0], p1 = x.env.radio.frames[1];
        // From index 3 on, 21 bytes cover par2 and the data; command, length and page lie before
        // them, the checksum after.
        QCOMPARE(p1.mid(3, 21).toHex(), p0.mid(3, 21).toHex());
        QCOMPARE(static_cast<uint8_t>(p1[2]), uint8_t(1));
        QCOMPARE(p1.toHex(), pageFrame(1, 3, QByteArray(20, char(131))).toHex());
        QCOMPARE(x.env.boxes.calls.last().prompt, QStringLiteral("write ok!!"));
    }

    // A read unbinds the editor: an editor left open over a cell it rewrote is
    // hidden, so neither the old text shows nor is it committed later.
    void readHidesAnOpenEditor()
    {
        Fixture x;
        QByteArray pages[4] = {ramp(128), ramp(0), ramp(0), ramp(20)};
        x.answerPages(pages);
        x.clickCell(3, 1);
        x.f->CellEditor->setText(QStringLiteral("2.5"));
        x.f->Command1->click();
        QVERIFY(!x.f->CellEditor->isVisible());
        // Row 3 gets byte 130, which is 1.682 V. The 2.5 typed into the editor must be gone for
        // good.
        QCOMPARE(x.cell(3, 1), QStringLiteral("1.68"));
        x.grid()->setRowCol(5, 2); // leave the cell
        QCOMPARE(x.cell(3, 1), QStringLiteral("1.68"));
        // Every segment cell then keeps the box value.
        x.f->Command7->click();
        // These cells are filled before the first frame goes out. The responder does not answer
        // writes, so the write that follows fails, but the filled cells stay. Row 3 belongs to the
        // upper segment and takes Text1, row 9 starts the lower one and takes Text2.
        QCOMPARE(x.cell(3, 1), x.f->Text1->text());
        QCOMPARE(x.cell(9, 1), x.f->Text2->text());
    }

    void writeEmptyColumnSendsZeros()
    {
        Fixture x;
        CmdPar2 = 0;
        // Empty cells convert to 0 and are not refused. The expected frame is spelled out by hand,
        // which checks the layout without the help of requestFrame: 0x16 is the 22 bytes of page,
        // par2 and data.
        x.f->Command2->click();
        QCOMPARE(x.env.radio.frames[0].toHex(),
                 (bytes({0x69, 0x16, 0, 0}) + QByteArray(20, '\0') + bytes({0x7F})).toHex());
    }

    void writeStopsAtUnansweredPage()
    {
        Fixture x;
        x.env.radio.responder = [](const QByteArray &fr) {
            return static_cast<uint8_t>(fr[2]) == 1 ? QByteArray() : reply(QByteArray());
        };
        x.f->Command2->click();
        // Nothing beyond the failed page may be sent. Page 1 may occur more than once.
        for (const QByteArray &fr : x.env.radio.frames)
            QVERIFY(static_cast<uint8_t>(fr[2]) <= 1);
        QCOMPARE(x.env.boxes.calls.size(), 1);
        QCOMPARE(x.env.boxes.calls[0].prompt, QStringLiteral("REG 读 出错!!"));
        // A failed write shows the same prompt as a failed read; only the title tells the two
        // apart.
        QCOMPARE(x.env.boxes.calls[0].title, QStringLiteral("Band info"));
    }

    // A cell that cannot go out as a byte stops the write before any page.
    void writeRefusesUnsendableCell_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        // This column belongs to page 2, so pages 0 and 1 could have gone out before the fault was
        // met. No frame at all shows that the whole grid is checked first. The other two rows lie
        // below row 15 and prove that unlabelled rows are checked as well.
        QTest::newRow("volt above 3.3 V, page 2 column") << 5 << 2 << "3.4";
        QTest::newRow("negative volt") << 20 << 1 << "-1";
        QTest::newRow("RSSI above 255") << 16 << 3 << "256";
    }
    void writeRefusesUnsendableCell()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, text);
        Fixture x;
        x.setCell(row, col, text);
        x.f->Command2->click();
        QCOMPARE(x.env.radio.frames.size(), 0);
        QCOMPARE(x.env.boxes.calls.size(), 1);
        QVERIFY(x.env.boxes.calls[0].prompt.startsWith(QStringLiteral("数据超出范围!!")));
        // The message quotes the offending text so that the user can find the cell.
        QVERIFY(x.env.boxes.calls[0].prompt.contains(text));
        QCOMPARE(x.env.boxes.calls[0].title, QStringLiteral("Band info"));
    }

    void restoreDefaults_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("answered") << true << "Clear OK!!";
        QTest::newRow("unanswered") << false << "Clear出错!!";
    }
    void restoreDefaults()
    {
        QFETCH(bool, answered);
        QFETCH(QString, prompt);
        Fixture x;
        CmdPar1 = 2;
        CmdPar2 = 9;
        x.setCell(1, 1, QStringLiteral("1.5"));
        if (!answered)
            x.env.radio.mode = SimRadio::Silent;
        x.f->Command4->click();
        // Guards the index into frames below; a failed comparison is easier to read than a crash.
        QVERIFY(!x.env.radio.frames.isEmpty());
        QCOMPARE(x.env.radio.frames[0].toHex(), SimRadio::requestFrame(0x6A, bytes({2, 9, 5})).toHex());
        QCOMPARE(x.env.boxes.calls.last().prompt, prompt);
        QCOMPARE(x.env.boxes.calls.last().title, QStringLiteral("RF Reg"));
        // Even an answered restore leaves the grid alone. The values now in the radio appear only
        // after another read.
        QCOMPARE(x.cell(1, 1), QStringLiteral("1.5"));
    }

    void segmentAdjustFillsAndWrites()
    {
        Fixture x;
        CmdPar2 = 0;
        // Two cells that the segment adjust must leave alone: column 2 is not part of it, and row
        // 17 lies below the last labelled row.
        x.setCell(3, 2, QStringLiteral("2"));
        x.setCell(17, 1, QStringLiteral("1"));
        x.f->Command7->click();

        for (int r = 1; r <= 15; ++r) {
            // Rows 1 to 8 take the upper boxes, rows 9 to 15 the lower ones, and the text is
            // copied as it stands, trailing zero included.
            QCOMPARE(x.cell(r, 1), r <= 8 ? QStringLiteral("1.70") : QStringLiteral("1.65"));
            QCOMPARE(x.cell(r, 3), QStringLiteral("21"));
        }
        QCOMPARE(x.cell(3, 2), QStringLiteral("2"));
        QCOMPARE(x.cell(17, 1), QStringLiteral("1"));
        QCOMPARE(x.env.radio.frames.size(), 4);
        const QByteArray page0 = x.env.radio.frames[0];
        for (int r = 1; r <= 15; ++r)
            QCOMPARE(static_cast<uint8_t>(page0[r + 3]), uint8_t(r <= 8 ? 131 : 128));
        // Row 17 keeps its 1 V, which is 77.27 steps. The write sends all 20 rows, not just the
        // adjusted ones.
        QCOMPARE(static_cast<uint8_t>(page0[17 + 3]), uint8_t(77));
        QCOMPARE(static_cast<uint8_t>(x.env.radio.frames[3][4]), uint8_t(21));
        QCOMPARE(x.env.boxes.calls.last().prompt, QStringLiteral("write ok!!"));
    }

    // The write commits the bound editor after the segment is filled.
    void segmentAdjustWithBoundEditorKeepsEditorText()
    {
        Fixture x;
        x.clickCell(3, 1);
        QVERIFY(x.f->CellEditor->isVisible());
        x.f->CellEditor->setText(QStringLiteral("2.5"));
        x.f->Command7->click();
        // The order decides the result: the fill puts "1.70" into the cell, then the write commits
        // the editor over it and sends 2.5 V, 193.18 steps, as 193. Row 4 shows that the fill did
        // take place.
        QCOMPARE(x.cell(3, 1), QStringLiteral("2.5"));
        QCOMPARE(x.cell(4, 1), QStringLiteral("1.70"));
        QCOMPARE(static_cast<uint8_t>(x.env.radio.frames[0][3 + 3]), uint8_t(193));
    }

    void clickOpensEditorOverCell()
    {
        Fixture x;
        x.setCell(2, 2, QStringLiteral("1.23"));
        x.setCell(5, 3, QStringLiteral("40"));
        x.clickCell(2, 2);
        Form12 *f = x.f;
        QVERIFY(f->CellEditor->isVisible());
        QCOMPARE(int(f->EditRow), 2);
        QCOMPARE(int(f->EditCol), 2);
        QCOMPARE(f->CellEditor->text(), QStringLiteral("1.23"));
        const QRect cell = x.grid()->cellRect();
        // The editor is placed in the window's coordinates while cellRect is relative to the grid,
        // so the corner is mapped before the comparison.
        QCOMPARE(f->CellEditor->geometry(), QRect(x.grid()->mapTo(f, cell.topLeft()), cell.size()));

        // Leaving the cell commits the edited text; the next cell gets the editor.
        f->CellEditor->setText(QStringLiteral("1.5"));
        x.clickCell(5, 3);
        QCOMPARE(x.cell(2, 2), QStringLiteral("1.5"));
        QCOMPARE(int(f->EditRow), 5);
        QCOMPARE(int(f->EditCol), 3);
        QCOMPARE(f->CellEditor->text(), QStringLiteral("40"));

        // A double-click on the editor commits it.
        f->CellEditor->setText(QStringLiteral("41"));
        QTest::mouseDClick(f->CellEditor, Qt::LeftButton);
        QCOMPARE(x.cell(5, 3), QStringLiteral("41"));
        QVERIFY(!f->CellEditor->isVisible());

        // A header never becomes the current cell.
        x.clickCell(0, 2);
        // The click on the header leaves the current cell where it was. For the click in column 0
        // that follows, only the column is checked, since the row is free to move.
        QCOMPARE(x.grid()->row(), 5);
        QCOMPARE(x.grid()->col(), 3);
        x.clickCell(7, 0);
        QVERIFY(x.grid()->col() >= 1);
    }

    // Columns 1 and 2 take voltages of at most four characters whose first digit may not exceed 3.
    // Column 3 takes RSSI values of at most three digits, with no such limit on the first.
    void editorKeyFilter_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        QTest::newRow("volt starts with 4: refused") << 1 << "" << "4" << "";
        QTest::newRow("volt starts with 3") << 1 << "" << "3" << "3";
        QTest::newRow("volt starts with point") << 2 << "" << ".5" << ".5";
        QTest::newRow("volt 4 after first") << 1 << "" << "1.49" << "1.49";
        QTest::newRow("volt fifth refused") << 2 << "" << "1.234" << "1.23";
        QTest::newRow("RSSI 254 then fourth refused") << 3 << "" << "2541" << "254";
        QTest::newRow("RSSI may start with 9") << 3 << "" << "9" << "9";
        QTest::newRow("letters refused") << 1 << "1" << "a-," << "1";
        QTest::newRow("backspace at limit") << 3 << "254" << "\b" << "25";
        // Deleting the 5 makes room again and the 7 goes to the end, so setText must leave the
        // caret behind the text.
        QTest::newRow("backspace then digit") << 1 << "1.65" << "\b7" << "1.67";
    }
    void editorKeyFilter()
    {
        QFETCH(int, col);
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(QString, after);
        Fixture x;
        x.clickCell(4, col);
        // Replaces the text directly, without the key filter, so that a row can start from any
        // content. The keys then go through the filter one character at a time, a backspace as the
        // character \b.
        x.f->CellEditor->setText(before);
        for (QChar k : keys)
            x.f->CellEditor->typeKey(k.unicode());
        QCOMPARE(x.f->CellEditor->text(), after);
    }

    void enterCommitsAndMovesOn()
    {
        Fixture x;
        // Keyboard focus exists only in an active window. Without this wait the focus checks below
        // could fail on a slow desktop.
        x.f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(x.f));
        x.clickCell(6, 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(x.f->CellEditor));
        QTest::keyClicks(x.f->CellEditor, "2.2");
        QTest::keyClick(x.f->CellEditor, Qt::Key_Return);
        // Lets queued events run first, so that the checks see the settled state of editor and
        // focus.
        QCoreApplication::processEvents();
        QCOMPARE(x.cell(6, 1), QStringLiteral("2.2"));
        QVERIFY(!x.f->CellEditor->isVisible());
        QVERIFY(QApplication::focusWidget() != x.f->CellEditor);
    }

    void saveWritesSixtyLines()
    {
        Fixture x;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("band.txt"));
        QByteArray pages[4] = {ramp(128), ramp(0), ramp(0), ramp(20)};
        x.answerPages(pages);
        x.f->Command1->click();
        x.setCell(18, 2, QStringLiteral("伏1")); // a hand-made cell keeps its text, in CP936
        x.env.dialogs.choose(path);
        // The read above has reported its own success. Clearing the list lets the last check prove
        // that the save itself shows no box.
        x.env.boxes.calls.clear();

        x.f->Command5->click();

        QCOMPARE(x.env.dialogs.calls.size(), 1);
        const Platform::FileDialogCall &call = x.env.dialogs.calls[0];
        QVERIFY(call.save);
        QCOMPARE(call.filter, QStringLiteral("TXT(*.txt)|*.txt"));
        QCOMPARE(call.flags, 2048);
        QCOMPARE(call.fileName, QString());
        QByteArray expected;
        // Column by column, not row by row: the line index is (c - 1) * 20 + (r - 1). Loading
        // relies on the same order.
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 20; ++r)
                expected += Platform::toAnsi(x.cell(r, c)) + "\r\n";
        const QByteArray written = readFile(path);
        QCOMPARE(written, expected);
        const QList<QByteArray> lines = written.split('\n');
        QCOMPARE(lines.size(), 61); // 60 lines, each ended by CR LF
        QCOMPARE(lines[0], QByteArray("1.66\r"));
        // Index 40 is row 1 of column 3, the first RSSI value.
        QCOMPARE(lines[40], QByteArray("20\r"));
        // Rows 16..20 are not read: empty lines, but for the hand-made cell.
        for (int i : {15, 19, 35, 39, 55, 59})
            QCOMPARE(lines[i], QByteArray("\r"));
        // Row 18 of column 2 is 20 + 17 = 37. The literal is split because the digit 1 would
        // otherwise be read as part of the hexadecimal escape before it.
        QCOMPARE(lines[37], QByteArray("\xb7\xfc" "1\r"));
        QCOMPARE(x.env.boxes.calls.size(), 0);
    }

    void saveCancelledOrFailing()
    {
        Fixture x;
        QTemporaryDir dir;
        x.env.dialogs.cancel();
        x.f->Command5->click();
        // Cancelling is a normal outcome: no file and no message.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
        QCOMPARE(x.env.boxes.calls.size(), 0);

        // A folder that is not there: the failure is reported, not passed over.
        x.env.dialogs.choose(dir.filePath(QStringLiteral("missing/band.txt")));
        x.f->Command5->click();
        QCOMPARE(x.env.boxes.calls.size(), 1);
        QCOMPARE(x.env.boxes.calls[0].prompt, QStringLiteral("保存文件失败"));
    }

    void loadFillsColumnsInOrder_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QByteArray>("eol");
        QTest::newRow("10 lines") << 10 << QByteArray("\r\n");
        QTest::newRow("60 lines") << 60 << QByteArray("\r\n");
        QTest::newRow("70 lines, last 10 ignored") << 70 << QByteArray("\r\n");
        QTest::newRow("LF line ends") << 45 << QByteArray("\n");
        // An empty eol stands for CR LF between the lines and nothing after the last one. That
        // last line must still fill its cell.
        QTest::newRow("no end on the last line") << 25 << QByteArray();
    }
    void loadFillsColumnsInOrder()
    {
        QFETCH(int, lines);
        QFETCH(QByteArray, eol);
        Fixture x;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("in.txt"));
        QByteArray content;
        for (int i = 0; i < lines; ++i) {
            content += QByteArray::number(i);
            if (i + 1 < lines || !eol.isEmpty())
                content += eol.isEmpty() ? QByteArray("\r\n") : eol;
        }
        writeFile(path, content);
        // Marks all 60 cells so that those beyond the end of a short file can be seen to keep
        // their text.
        for (int c = 1; c <= 3; ++c)
            x.fillColumn(c, QStringLiteral("keep"));
        x.env.dialogs.choose(path);

        x.f->Command6->click();

        QCOMPARE(x.env.dialogs.calls[0].save, false);
        QCOMPARE(x.env.dialogs.calls[0].flags, 4096);
        QCOMPARE(x.env.dialogs.calls[0].filter, QStringLiteral("TXT(*.txt)|*.txt"));
        for (int i = 0; i < 60; ++i) {
            const int r = 1 + i % 20, c = 1 + i / 20;
            QCOMPARE(x.cell(r, c), i < lines ? QString::number(i) : QStringLiteral("keep"));
        }
        // A successful load binds the editor to the first data cell and gives it that cell's new
        // text, but does not show it. The editor text must match the cell, or a later commit would
        // write a stale value over the loaded one.
        QCOMPARE(int(x.f->EditRow), 1);
        QCOMPARE(int(x.f->EditCol), 1);
        QCOMPARE(x.f->CellEditor->text(), QStringLiteral("0"));
        QVERIFY(!x.f->CellEditor->isVisible());
        QCOMPARE(x.env.boxes.calls.size(), 0);
    }

    void saveThenLoadRoundTrips()
    {
        Fixture x;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.txt"));
        for (int r = 1; r <= 20; ++r) {
            x.setCell(r, 1, QString::number(r));
            // Every third row is left empty to prove that an empty line keeps its place and does
            // not move the following values up. The others carry a character outside ASCII, which
            // has to survive the code page both ways.
            x.setCell(r, 2, r % 3 ? QStringLiteral("伏%1").arg(r) : QString());
            // Text such as "0.10" in row 10 must come back with its zero: the file holds cell
            // text, not numbers.
            x.setCell(r, 3, QStringLiteral("0.%1").arg(r));
        }
        QStringList before;
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 20; ++r)
                before << x.cell(r, c);
        x.env.dialogs.choose(path);
        x.f->Command5->click();
        for (int c = 1; c <= 3; ++c)
            x.fillColumn(c, QStringLiteral("z"));
        x.env.dialogs.choose(path);
        x.f->Command6->click();
        // The open dialog starts with the name the save chose.
        QCOMPARE(x.env.dialogs.calls[1].fileName, path);
        QStringList after;
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 20; ++r)
                after << x.cell(r, c);
        QCOMPARE(after, before);
    }

    // A named pipe, device or folder chosen as the text file is refused at
    // once with the window's file error; opening a pipe would never return.
    void nonRegularFileRefused_data() { GridFileChecks::nonRegularFileRows(); }
    void nonRegularFileRefused()
    {
        Fixture x;
        x.setCell(1, 1, QStringLiteral("keep"));
        // The helper gets the load button, the save button and a way to read the marked cell.
        GridFileChecks::nonRegularFileRefused(x.env, x.f->Command6, x.f->Command5, [&x] { return x.cell(1, 1); });
    }

    void loadCancelledOrUnreadable()
    {
        Fixture x;
        QTemporaryDir dir;
        x.setCell(1, 1, QStringLiteral("keep"));
        x.env.dialogs.cancel();
        x.f->Command6->click();
        QCOMPARE(x.cell(1, 1), QStringLiteral("keep"));
        // A load that went through would bind row 1. Zero shows that the cancelled one stopped
        // before touching grid or editor.
        QCOMPARE(int(x.f->EditRow), 0);

        x.env.dialogs.choose(dir.filePath(QStringLiteral("gone.txt")));
        x.f->Command6->click();
        QCOMPARE(x.cell(1, 1), QStringLiteral("keep"));
        QCOMPARE(int(x.f->EditRow), 0);
        // A single box after both attempts: the cancelled dialog raised none, the missing file
        // raised this one.
        QCOMPARE(x.env.boxes.calls.size(), 1);
        QCOMPARE(x.env.boxes.calls[0].prompt, QStringLiteral("文件读取错误"));
    }

    // Only one exchange with the radio at a time.
    void nothingSentWhileAnotherExchangeRuns()
    {
        Fixture x;
        {
            // Holds the right to talk to the radio as another exchange would. The inner block
            // releases it again before the results are checked.
            Link::OperationScope other;
            QVERIFY(other.ok());
            x.f->Command1->click();
            x.f->Command2->click();
            x.f->Command4->click();
            x.f->Command7->click();
        }
        QCOMPARE(x.env.radio.frames.size(), 0);
        QCOMPARE(x.env.boxes.calls.size(), 0);
        // The segment adjust must give up before it fills the grid. Otherwise the table would show
        // values that were never sent.
        QCOMPARE(x.cell(1, 1), QString());
    }

    // Closed while a read waits: the read ends there, then the window goes.
    void closedDuringReadIsDeletedAfterIt()
    {
        Fixture x;
        // Becomes null when the window is deleted, while x.f would keep pointing at freed memory.
        QPointer<Form12> f = x.f;
        QByteArray pages[4] = {ramp(1), ramp(2), ramp(3), ramp(4)};
        x.env.radio.responder = [&](const QByteArray &fr) {
            // Closes the window from inside its own read and still answers page 1. The mask below
            // keeps the index within the four pages.
            if (static_cast<uint8_t>(fr[2]) == 1 && f)
                f->close();
            return reply(pages[static_cast<uint8_t>(fr[2]) & 3]);
        };
        x.f->Command1->click();
        // Pages 0 and 1 only: the read notices the close once page 1 is answered, asks for nothing
        // more and shows no result.
        QCOMPARE(x.env.radio.frames.size(), 2);
        QCOMPARE(x.env.boxes.calls.size(), 0);
        // Deferred deletions are not run by ordinary event processing at this level, so they are
        // requested by type. The window may only go after its click handler has returned, as that
        // handler still uses it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());
    }

    // Whatever a read's outcome, the editor bound before it is unbound after
    // it: the next leave-cell or write does not commit its old text over what
    // the read showed.
    void readUnbindsTheEditor_data()
    {
        QTest::addColumn<int>("silentPage"); // -1: every page answered
        QTest::addColumn<int>("shortPage");  // -1: none short
        QTest::addColumn<QString>("prompt");
        QTest::newRow("read completes") << -1 << -1 << "REG 读 OK!!";
        QTest::newRow("page 2 unanswered") << 2 << -1 << "REG 读 出错!!";
        QTest::newRow("page 3 short") << -1 << 3 << "REG 读 出错!!";
    }
    void readUnbindsTheEditor()
    {
        QFETCH(int, silentPage);
        QFETCH(int, shortPage);
        QFETCH(QString, prompt);
        Fixture x;
        CmdPar2 = 0;
        x.env.radio.responder = [&](const QByteArray &fr) {
            const int page = static_cast<uint8_t>(fr[2]);
            if (static_cast<uint8_t>(fr[0]) != 0x67)
                return reply(QByteArray());
            if (page == silentPage)
                return QByteArray();
            // Five bytes instead of twenty: an answer did arrive, but it is too short for a page
            // and must count as an error, not as a partly filled column.
            return reply(page == shortPage ? ramp(128).left(5) : ramp(128));
        };
        x.clickCell(3, 1);
        QVERIFY(x.f->CellEditor->isVisible());
        x.f->CellEditor->setText(QStringLiteral("2.5"));

        x.f->Command1->click();

        QCOMPARE(TestHelpers::boxTexts(x.env.boxes).last(), prompt);
        QVERIFY(!x.f->CellEditor->isVisible());
        QCOMPARE(int(x.f->EditRow), 0);
        QCOMPARE(int(x.f->EditCol), 0);
        // Page 0 is answered in all three cases, so row 3 of column 1 shows byte 130 even when the
        // read fails later.
        QCOMPARE(x.cell(3, 1), QStringLiteral("1.68"));
        x.grid()->setRowCol(5, 2); // leave the cell
        QCOMPARE(x.cell(3, 1), QStringLiteral("1.68"));
        x.f->Command2->click();
        QCOMPARE(x.cell(3, 1), QStringLiteral("1.68"));
        // Counted from the end, because the number of read frames before the write depends on the
        // case. The write is answered in full and adds exactly four.
        const QByteArray page0 = x.env.radio.frames[x.env.radio.frames.size() - 4];
        QCOMPARE(static_cast<uint8_t>(page0[2]), uint8_t(0));
        // Row 3 goes out as the 130 that was read. The discarded 2.5 would have been 193.
        QCOMPARE(static_cast<uint8_t>(page0[3 + 3]), uint8_t(130));
    }

    // The write's pages are built before the first goes out: a cell edited or
    // emptied while page 0 waits, or a file loaded meanwhile, does not change
    // what the later pages send; the load is kept out.
    void changesDuringTheWriteAreNotSent_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("RX volt edited") << "edit";
        QTest::newRow("RSSI emptied") << "empty";
        QTest::newRow("file loaded") << "load";
    }
    void changesDuringTheWriteAreNotSent()
    {
        QFETCH(QString, change);
        Fixture x;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("other.txt"));
        QByteArray file;
        for (int i = 0; i < 60; ++i)
            file += "3\r\n";
        writeFile(path, file);
        CmdPar2 = 0;
        x.fillColumn(1, QStringLiteral("1.7"));
        x.fillColumn(2, QStringLiteral("1.66"));
        x.fillColumn(3, QStringLiteral("40"));
        // Makes the change happen once, during page 0. Without it each later page would trigger it
        // again and, in the load case, click the button four times.
        bool changed = false;
        x.env.radio.responder = [&](const QByteArray &) {
            if (!changed) {
                changed = true;
                if (change == QLatin1String("edit")) {
                    x.setCell(4, 2, QStringLiteral("3.3"));
                } else if (change == QLatin1String("empty")) {
                    x.setCell(7, 3, QString());
                } else {
                    x.env.dialogs.choose(path);
                    x.f->Command6->click();
                }
            }
            return reply(QByteArray());
        };

        x.f->Command2->click();

        QVERIFY(changed);
        QCOMPARE(x.env.radio.frames.size(), 4);
        // The expected bytes come from the values before the change: 1.7 V is 131, 1.66 V is 128
        // and the RSSI is 40. A leaked change would show as 255, 0 or, from the file, 232 and 3.
        QCOMPARE(x.env.radio.frames[0].toHex(), pageFrame(0, 0, QByteArray(20, char(131))).toHex());
        QCOMPARE(x.env.radio.frames[1].toHex(), pageFrame(1, 0, QByteArray(20, char(131))).toHex());
        QCOMPARE(x.env.radio.frames[2].toHex(), pageFrame(2, 0, QByteArray(20, char(128))).toHex());
        QCOMPARE(x.env.radio.frames[3].toHex(), pageFrame(3, 0, QByteArray(20, char(40))).toHex());
        QCOMPARE(TestHelpers::boxTexts(x.env.boxes), QStringList{QStringLiteral("write ok!!")});
        if (change == QLatin1String("load")) {
            // The load is turned away before its dialog opens, and without a message of its own.
            QCOMPARE(x.env.dialogs.calls.size(), 0);
            QCOMPARE(x.cell(1, 1), QStringLiteral("1.7"));
        }
    }

    // After a read whose row 1 or row 9 RSSI the slider cannot hold, a later
    // read whose RSSI the slider already shows still puts it into the box,
    // and the segment adjust sends that.
    void rssiBoxFollowsEveryRead_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("outside");
        QTest::newRow("row 1 below the range") << 1 << 5;
        QTest::newRow("row 9 above the range") << 9 << 255;
    }
    void rssiBoxFollowsEveryRead()
    {
        QFETCH(int, row);
        QFETCH(int, outside);
        Fixture x;
        CmdPar2 = 0;
        QByteArray pages[4] = {ramp(128), ramp(0), ramp(0), QByteArray(20, char(21))};
        pages[3][row - 1] = char(outside);
        x.answerPages(pages);
        VbText *box = row == 1 ? x.f->Text3 : x.f->Text4;
        QScrollBar *slider = row == 1 ? x.f->HScroll3 : x.f->HScroll4;
        x.f->Command1->click();
        QCOMPARE(box->text(), QString::number(outside));
        // The slider cannot take the value and stays at 21, the very number that the second read
        // brings.
        QCOMPARE(slider->value(), 21);

        // Setting a slider to the value it already has emits no change signal. A read that left
        // the box to that signal would keep the old number in it.
        pages[3][row - 1] = char(21);
        x.answerPages(pages);
        x.f->Command1->click();
        QCOMPARE(slider->value(), 21);
        QCOMPARE(box->text(), QStringLiteral("21"));

        // Emptied so that index 3 below is page 3 of the write. The new responder is needed
        // because the one for pages leaves writes unanswered.
        x.env.radio.frames.clear();
        x.env.radio.responder = [](const QByteArray &) { return reply(QByteArray()); };
        x.f->Command7->click();
        QCOMPARE(x.env.radio.frames.size(), 4);
        // Skips command, length, page and par2 and takes rows 1 to 15, which covers both segments
        // and so whichever box the data row is about.
        QCOMPARE(x.env.radio.frames[3].mid(4, 15).toHex(), QByteArray(15, char(21)).toHex());
    }
};

// Supplies main with the QApplication that the widgets need and runs the slots above.
QTEST_MAIN(TestBandTableWindow)
#include "test_band_table_window.moc"
