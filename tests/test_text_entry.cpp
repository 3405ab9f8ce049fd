// Text reaches a filtered box by many roads besides a plain key: every one of
// them must keep the box's filter and length limit.
#include "main_window_env.h"
#include "test_helpers.h"
#include "platform/flex_grid.h"
#include "tools/band_table_window.h"
#include "tools/rf_register_window.h"
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

using Platform::VbText;

namespace {

// A new road needs a branch in deliver, a name in pathName and an entry in the list that builds
// the rows.
enum class Path { AltKeys, CtrlV, ShiftInsert, ContextMenu, MiddleButton, InputMethod, Drop };
enum class Box { RxFrequency, Bandwidth, RegAddress, RegValue, BandVolt };

// The environment owns the main window and is declared first, so it is destroyed last. The two
// QPointers only watch their windows and do not delete them.
struct Boxes {
    MainWindowEnv env;
    QPointer<RfRegister::Form9> reg;
    QPointer<BandTable::Form12> band;

    // The box under test, showing `start`, with the cursor at its end.
    VbText *prepare(Box b, const QString &start)
    {
        env.w->show();
        VbText *t = nullptr;
        switch (b) {
        case Box::RxFrequency:
            t = env.w->Text1[0];
            break;
        case Box::Bandwidth:
            t = env.w->Text4[0];
            break;
        case Box::RegAddress:
        case Box::RegValue: {
            reg = new RfRegister::Form9(env.w);
            reg->show();
            // The address is in column 1 and the value in column 2. Both are edited in the same
            // Text1, so the cell that is clicked decides which filter applies.
            const int col = b == Box::RegAddress ? 1 : 2;
            reg->MSFlexGrid1->setTextMatrix(1, col, start);
            // visualRect gives viewport coordinates, which is why the clicks go to the viewport
            // and not to the grid.
            const QPoint p = reg->MSFlexGrid1->visualRect(reg->MSFlexGrid1->model()->index(1, col)).center();
            QTest::mouseClick(reg->MSFlexGrid1->viewport(), Qt::LeftButton, {}, p);
            // The register grid needs a double click to open its editor; the band grid below opens
            // on a single click.
            QTest::mouseDClick(reg->MSFlexGrid1->viewport(), Qt::LeftButton, {}, p);
            t = reg->Text1;
            break;
        }
        case Box::BandVolt: {
            band = new BandTable::Form12(env.w);
            band->show();
            band->MSFlexGrid1->setTextMatrix(1, 1, start);
            const QPoint p = band->MSFlexGrid1->visualRect(band->MSFlexGrid1->model()->index(1, 1)).center();
            QTest::mouseClick(band->MSFlexGrid1->viewport(), Qt::LeftButton, {}, p);
            t = band->CellEditor;
            break;
        }
        }
        // Set again on the editor itself, so each box starts from the same text however it was
        // opened. With the cursor at the end, a start of "4" and an incoming "3" must give "43".
        t->setText(start);
        t->setCursorPosition(start.size());
        return t;
    }
};

// Sends the text down one road with the events a user's action would cause. The box may change or
// refuse it, so the result is left for the caller to compare.
void deliver(VbText *t, Path path, const QString &text)
{
    switch (path) {
    case Path::AltKeys:
        for (QChar ch : text) {
            // Qt key codes for letters are those of the capitals, so "a" is sent with the code of
            // "A" while the event text keeps the small letter.
            const int key = ch.toUpper().unicode();
            QKeyEvent e(QEvent::KeyPress, key, Qt::AltModifier, QString(ch));
            QCoreApplication::sendEvent(t, &e);
        }
        break;
    case Path::CtrlV:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(t, Qt::Key_V, Qt::ControlModifier);
        break;
    case Path::ShiftInsert:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(t, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Path::ContextMenu: {
        QGuiApplication::clipboard()->setText(text);
        QContextMenuEvent e(QContextMenuEvent::Mouse, t->rect().center(), t->mapToGlobal(t->rect().center()));
        QCoreApplication::sendEvent(t, &e);
        QMenu *menu = t->findChild<QMenu *>();
        // A failed QVERIFY returns from this helper only; the calling test goes on to its own
        // comparison.
        QVERIFY(menu);
        QAction *pasteAction = nullptr;
        // Matched by its beginning, because Qt may add the shortcut after the label.
        for (QAction *a : menu->actions())
            if (a->text().startsWith(QStringLiteral("&Paste")))
                pasteAction = a;
        QVERIFY(pasteAction);
        pasteAction->trigger();
        menu->close();
        break;
    }
    case Path::MiddleButton: {
        // The selection source is a static shared by all boxes. It is replaced so the test needs
        // no system selection, and put back so later rows are not affected.
        const auto keep = VbText::primarySelection;
        VbText::primarySelection = [text] { return text; };
        // A middle click pastes where it lands, so it is aimed at the cursor; elsewhere "3" could
        // end up in front of "4".
        QTest::mouseClick(t, Qt::MiddleButton, {}, t->inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
        VbText::primarySelection = keep;
        break;
    }
    case Path::InputMethod: {
        // The text being composed must not be taken as input. Only the commit string counts, so no
        // letter of "zhong" may remain in the result.
        QInputMethodEvent composing(QStringLiteral("zhong"), {});
        QCoreApplication::sendEvent(t, &composing);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(t, &commit);
        break;
    }
    case Path::Drop: {
        QMimeData data;
        data.setText(text);
        const QPoint at = t->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        // Enter, move and drop are sent in the order of a real drag, aimed at the cursor so that
        // the text lands after the start text.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(t, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(t, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(t, &drop);
        break;
    }
    }
}

const char *pathName(Path p)
{
    // There is no default branch, so a compiler that checks enum switches can point out a road
    // without a name.
    switch (p) {
    case Path::AltKeys: return "alt keys";
    case Path::CtrlV: return "ctrl+v";
    case Path::ShiftInsert: return "shift+insert";
    case Path::ContextMenu: return "context menu";
    case Path::MiddleButton: return "middle button";
    case Path::InputMethod: return "input method";
    case Path::Drop: return "drop";
    }
    return "";
}

} // namespace

// Needed to carry the two enums through addColumn and QFETCH. The macro has to stand at global
// scope, outside the namespace.
Q_DECLARE_METATYPE(Path)
Q_DECLARE_METATYPE(Box)

class TestTextEntry : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every row, so a port path left in the environment cannot send the main window to
    // a real device.
    void init() { qunsetenv("RADIO_COM1"); }

    void everyRoadKeepsTheFilter_data()
    {
        QTest::addColumn<Path>("path");
        QTest::addColumn<Box>("box");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<QString>("expected");
        struct Case {
            const char *name;
            Box box;
            const char *start, *incoming, *expected;
        };
        // Characters are judged one at a time against the text so far. For the band volt, "43x"
        // loses the 4, which may not come first, then keeps 3 and drops x. Limits cut the rest:
        // "435.5000012" stops at nine characters, "1a2" at two and "12abc" at four, although c is
        // a valid hex digit.
        const Case cases[] = {
            {"frequency letters", Box::RxFrequency, "", "43abc", "43"},
            {"frequency chinese", Box::RxFrequency, "4", "3中文", "43"},
            {"frequency limit", Box::RxFrequency, "", "435.5000012", "435.50000"},
            {"bandwidth", Box::Bandwidth, "窄带", "x", "窄带"},
            {"register address", Box::RegAddress, "", "zg", ""},
            {"register address limit", Box::RegAddress, "", "1a2", "1a"},
            {"register value limit", Box::RegValue, "", "12abc", "12ab"},
            {"band volt first digit", Box::BandVolt, "", "43x", "3"},
        };
        // Seven roads times eight cases give 56 rows, and the row name holds both so that a
        // failure shows which pair broke.
        for (Path p : {Path::AltKeys, Path::CtrlV, Path::ShiftInsert, Path::ContextMenu, Path::MiddleButton,
                       Path::InputMethod, Path::Drop})
            for (const Case &c : cases)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(pathName(p), c.name)))
                    << p << c.box << QString::fromUtf8(c.start) << QString::fromUtf8(c.incoming)
                    << QString::fromUtf8(c.expected);
    }
    void everyRoadKeepsTheFilter()
    {
        QFETCH(Path, path);
        QFETCH(Box, box);
        QFETCH(QString, start);
        QFETCH(QString, incoming);
        QFETCH(QString, expected);
        Boxes x;
        VbText *t = x.prepare(box, start);
        // Confirms that the clicks in prepare really opened the cell editor; text sent to a hidden
        // box would prove nothing.
        QVERIFY(t->isVisible());
        deliver(t, path, incoming);
        QCOMPARE(t->text(), expected);
    }

    // A pasted text enters as one change: the nine-character out-of-band text
    // is copied into the transmit cell whole, then the receive cell falls back
    // to the band base, each with its message.
    void pasteIsOneChange()
    {
        Boxes x;
        VbText *t = x.prepare(Box::RxFrequency, QString());
        QSignalSpy changes(t, &QLineEdit::textChanged);
        // Messages raised while the box was being prepared are dropped, so the count below belongs
        // to the paste alone.
        x.env.boxes.calls.clear();
        deliver(t, Path::CtrlV, QStringLiteral("850.00000"));
        QCOMPARE(x.env.w->Text3[0]->text(), QStringLiteral("850.00000"));
        QCOMPARE(t->text(), QStringLiteral("400"));
        QCOMPARE(x.env.boxes.calls.size(), 2);
        // Entering the nine characters one by one would give a change for each of them, and the
        // band check would see unfinished numbers.
        QCOMPARE(changes.count(), 2); // the paste, then the band base
    }

    // A paste the filter refuses entirely leaves the selection it would have
    // replaced.
    void refusedPasteKeepsTheSelection()
    {
        Boxes x;
        VbText *t = x.prepare(Box::RxFrequency, QStringLiteral("435.5"));
        // Selects "435" and leaves ".5" outside.
        t->setSelection(0, 3);
        QSignalSpy changes(t, &QLineEdit::textChanged);
        deliver(t, Path::CtrlV, QStringLiteral("abc"));
        QCOMPARE(t->text(), QStringLiteral("435.5"));
        QCOMPARE(t->selectedText(), QStringLiteral("435"));
        // No change at all is allowed, not even removing the selection and putting it back.
        QCOMPARE(changes.count(), 0);
        // The selection kept from the refused paste is used here: x is dropped and "44" replaces
        // "435", leaving "44.5".
        deliver(t, Path::CtrlV, QStringLiteral("x44"));
        QCOMPARE(t->text(), QStringLiteral("44.5"));
    }
};

QTEST_MAIN(TestTextEntry)
#include "test_text_entry.moc"
