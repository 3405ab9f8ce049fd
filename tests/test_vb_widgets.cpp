// The drop-down and text-box behaviour the windows rely on.
#include "platform/vb_widgets.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

using Platform::VbCombo;
using Platform::VbText;

class TestVbWidgets : public QObject
{
    Q_OBJECT
private slots:
    // Typed text never enters the list, is not completed, and Enter or leaving
    // the field is no choice.
    void typingIsNoChoice()
    {
        VbCombo c;
        c.setItems({"OFF", "ON"});
        c.show();
        c.setFocus();
        QSignalSpy clicks(&c, &VbCombo::click);
        QTest::keyClicks(c.lineEdit(), "O");
        QCOMPARE(c.text(), QStringLiteral("O"));
        QTest::keyClicks(c.lineEdit(), "N");
        QTest::keyClick(c.lineEdit(), Qt::Key_Return);
        c.lineEdit()->clearFocus();
        QCOMPARE(c.count(), 2);
        QCOMPARE(c.text(), QStringLiteral("ON"));
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(c.optionIndex(), 1);
        QTest::keyClicks(c.lineEdit(), "x");
        QCOMPARE(c.optionIndex(), 2); // no item matches: the item count
    }

    void wheelOnClosedListDoesNothing()
    {
        VbCombo c;
        c.setItems({"a", "b", "c"});
        c.setListIndex(0);
        QSignalSpy clicks(&c, &VbCombo::click);
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&c, &e);
        QCOMPARE(c.listIndex(), 0);
        QCOMPARE(clicks.count(), 0);
    }

    // Selecting by position from code runs the choice handler, only on a change;
    // setting the text never does.
    void choiceFromCode()
    {
        VbCombo c;
        c.setItems({"a", "b"});
        QSignalSpy clicks(&c, &VbCombo::click);
        c.setListIndex(1);
        c.setListIndex(1);
        QCOMPARE(clicks.count(), 1);
        c.setText(QStringLiteral("a"));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(c.listIndex(), 0);
        c.setText(QStringLiteral("zz"));
        QCOMPARE(c.listIndex(), -1);
        QCOMPARE(c.text(), QStringLiteral("zz"));
    }

    // The typed limit does not cut texts set from code; a locked box takes no
    // typing but still reports its clicks.
    void textBoxLimitsAndLock()
    {
        VbText t;
        t.setTypedMax(9);
        t.setText(QStringLiteral("0400.00000"));
        QCOMPARE(t.text().size(), 10);
        t.clear();
        for (char ch : QByteArray("1234567890"))
            t.typeKey(ch);
        QCOMPARE(t.text(), QStringLiteral("123456789"));
        t.setLocked(true);
        t.typeKey('5');
        QCOMPARE(t.text(), QStringLiteral("123456789"));
        QSignalSpy clicks(&t, &VbText::click);
        QSignalSpy dbl(&t, &VbText::dblClick);
        t.show();
        QTest::mouseClick(&t, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        // A double click: click, double click, and no second click.
        QTest::mouseClick(&t, Qt::LeftButton);
        QTest::mouseDClick(&t, Qt::LeftButton);
        QCOMPARE(dbl.count(), 1);
        QCOMPARE(clicks.count(), 2);
    }

    // Delete deletes, even where a key filter drops every character.
    void deleteKeyEdits()
    {
        VbText t;
        t.keyFilter = [](int &) { return false; };
        t.setText(QStringLiteral("abc"));
        t.setCursorPosition(0);
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)));
        QCoreApplication::sendEvent(&t, &del);
        QCOMPARE(t.text(), QStringLiteral("bc"));
        t.setLocked(true);
        QCoreApplication::sendEvent(&t, &del);
        QCOMPARE(t.text(), QStringLiteral("bc"));
    }

    void pasteObeysTypedLimit()
    {
        VbText t;
        t.setTypedMax(9);
        QGuiApplication::clipboard()->setText(QStringLiteral("1234567890"));
        t.paste();
        QVERIFY(t.text().size() <= 9);
        t.setText(QStringLiteral("0400.00000")); // code is not limited
        QCOMPARE(t.text().size(), 10);
    }
};

QTEST_MAIN(TestVbWidgets)
#include "test_vb_widgets.moc"
