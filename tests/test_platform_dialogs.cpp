// The real message boxes and file dialogs: button captions in the program's
// language, and file filters shown as the program gives them.
#include "main/text_tables.h"
#include "platform/filedialog.h"
#include "platform/msgbox.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

// Puts a real message box and a real file dialog through tables of cases and compares what they
// show with the expected text. Qt Test runs a slot once for each row its _data partner adds, and
// the fetched names must match the column names. The message box blocks its caller, so a timer set
// beforehand reads and answers it; the file dialog is only set up and inspected, without being
// shown.
class TestPlatformDialogs : public QObject
{
    Q_OBJECT

private slots:
    void boxButtonsFollowTheLanguage_data()
    {
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("answer"); // what clicking the first button returns
        using namespace Platform;
        QTest::newRow("chinese yes/no") << true << int(vbYesNo) << QStringList{"是", "否"} << int(vbYes);
        // The icon flag is added to the button style, so this row also shows that vbExclamation
        // leaves the single OK button and its answer unchanged.
        QTest::newRow("chinese ok") << true << int(vbOKOnly + vbExclamation) << QStringList{"确定"} << int(vbOK);
        QTest::newRow("chinese ok/cancel") << true << int(vbOKCancel) << QStringList{"确定", "取消"} << int(vbOK);
        QTest::newRow("english yes/no") << false << int(vbYesNo) << QStringList{"Yes", "No"} << int(vbYes);
        QTest::newRow("english ok") << false << int(vbOKOnly) << QStringList{"OK"} << int(vbOK);
    }
    void boxButtonsFollowTheLanguage()
    {
        QFETCH(bool, chinese);
        QFETCH(int, style);
        QFETCH(QStringList, buttons);
        QFETCH(int, answer);
        TextTables::load_lang(!chinese); // the other language first: the switch must take
        TextTables::load_lang(chinese);
        QStringList seen;
        // Queued before msgBox() because that call does not return until the box closes. The
        // lambda then runs inside the box's own event loop, and its reference to seen stays valid
        // since the call below is in the same scope.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            // In the order the box's own standard buttons come.
            for (QMessageBox::StandardButton b :
                 {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel})
                if (QAbstractButton *btn = box->button(b))
                    seen << btn->text();
            // Styles with a Yes button are answered with Yes and the others with OK, which is the
            // answer each row expects.
            QAbstractButton *first = box->button(
                box->standardButtons() & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok);
            first->click();
        });
        const int got = Platform::msgBox(QStringLiteral("prompt"), style, QStringLiteral("title"));
        QCOMPARE(seen, buttons);
        QCOMPARE(got, answer);
    }

    void fileFilterShownAsGiven_data()
    {
        QTest::addColumn<QString>("vbFilter");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("patterns");
        // The text before the bar is the description and the text after it the pattern. The
        // description already ends in the same pattern, so it must not become "s958(*.958)
        // (*.958)".
        QTest::newRow("channel file") << "s958(*.958)|*.958" << "s958(*.958)" << QStringList{"*.958"};
        QTest::newRow("text file") << "TXT(*.txt)|*.txt" << "TXT(*.txt)" << QStringList{"*.txt"};
        QTest::newRow("firmware") << "(*.bin)|*.bin" << "(*.bin)" << QStringList{"*.bin"};
        // A description without its patterns: Qt needs them in the text.
        QTest::newRow("plain description") << "Text|*.txt" << "Text (*.txt)" << QStringList{"*.txt"};
        // The brackets name *.a but the filter asks for *.b, so the real pattern is appended. Qt
        // takes the patterns from the last brackets, which leaves *.b alone in force.
        QTest::newRow("other patterns") << "Foo(*.a)|*.b" << "Foo(*.a) (*.b)" << QStringList{"*.b"};
    }
    void fileFilterShownAsGiven()
    {
        QFETCH(QString, vbFilter);
        QFETCH(QString, shown);
        QFETCH(QStringList, patterns);
        QFileDialog dlg;
        Platform::FileDialogCall call;
        call.filter = vbFilter;
        call.flags = Platform::cdlOFNFileMustExist;
        Platform::setUpFileDialog(dlg, call);
        QCOMPARE(dlg.nameFilters(), QStringList{shown});
        // This is the object name Qt gives the type list in its own widget dialog. The lookup
        // gives null if those widgets were not built, hence the check before use.
        auto *types = dlg.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        QCOMPARE(types->count(), 1);
        QCOMPARE(types->itemText(0), shown);
        auto *model = dlg.findChild<QFileSystemModel *>();
        QVERIFY(model);
        // The combo box proves only the caption; the model's filters decide which files are
        // listed, so both are compared.
        QCOMPARE(model->nameFilters(), patterns);
    }
};

QTEST_MAIN(TestPlatformDialogs)
#include "test_platform_dialogs.moc"
