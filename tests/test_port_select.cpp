// Choosing, opening and scanning the port through the real main window.
#include "link/module1.h"
#include "main/form1.h"
#include "main/port_select.h"
#include "main/text_tables.h"
#include "main_window_env.h"
#include <QtTest>

using namespace Module1;

// Runs the main window on simulated ports and checks that the port list, the menu check marks, the
// status text and the port object agree after each action. Every test builds its own MainWindowEnv
// with the port numbers the start-up scan should find, then may change a port's state through
// MemoryPorts before acting. Actions go through the window's own button, menu items and list, and
// message boxes are recorded in env.boxes.calls for the test to examine.
class TestPortSelect : public QObject
{
    Q_OBJECT

    static QStringList listed(Form1 *w)
    {
        QStringList l;
        for (int i = 0; i < w->Combo18->count(); ++i)
            l << w->Combo18->itemText(i);
        return l;
    }
    // Returns the number of the one checked menu item, 0 when none is checked and -1 when several
    // are. With 3 and 7 both checked, found goes from 3 to -1, so a stale check mark cannot pass
    // as a valid choice.
    static int checkedPort(Form1 *w)
    {
        int found = 0;
        for (int i = 1; i <= 16; ++i)
            if (w->comItem[i]->isChecked())
                found = found ? -1 : i;
        return found;
    }

private slots:
    void scanListsAndOpensFirst()
    {
        MainWindowEnv env(QByteArray(), {3, 7});
        Form1 *w = env.w;
        QCOMPARE(listed(w), (QStringList{"COM3", "COM7"}));
        QVERIFY(w->MSComm1().portOpen());
        // Both ports are present, so this pins the choice to the first one in the list.
        QCOMPARE(w->MSComm1().commPort(), 3);
        QCOMPARE(checkedPort(w), 3);
        // Start-up ends with the closed-port text whatever the port.
        QCOMPARE(w->StatusPanel[0]->text(), MsgText[2]);
        w->Command3->click();
        QCOMPARE(w->StatusPanel[0]->text(), QStringLiteral("串口3"));
        QCOMPARE(w->Combo18->text(), QStringLiteral("COM3"));
    }

    void menuChoosesListedPort()
    {
        MainWindowEnv env(QByteArray(), {3, 7});
        Form1 *w = env.w;
        w->comItem[7]->trigger();
        QCOMPARE(w->MSComm1().commPort(), 7);
        QVERIFY(w->MSComm1().portOpen());
        QCOMPARE(checkedPort(w), 7);
        QCOMPARE(w->Combo18->text(), QStringLiteral("COM7"));
        QCOMPARE(w->StatusPanel[0]->text(), QStringLiteral("串口7"));
        QCOMPARE(int(ComNum), 7);
        QVERIFY(env.boxes.calls.isEmpty());
    }

    // A port that exists but was not listed opens; the list keeps its choice.
    void menuChoosesUnlistedPort()
    {
        MainWindowEnv env(QByteArray(), {3, 7});
        Form1 *w = env.w;
        // Done after the window is built, so the start-up scan has already listed only COM3 and
        // COM7.
        MemoryPorts::setPort(9, MemoryPorts::Present);
        w->comItem[9]->trigger();
        QVERIFY(w->MSComm1().portOpen());
        QCOMPARE(checkedPort(w), 9);
        // There is no COM9 entry to select, so the list text and the open port differ here on
        // purpose.
        QCOMPARE(w->Combo18->text(), QStringLiteral("COM3"));
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("no such port") << int(MemoryPorts::Absent);
        QTest::newRow("in use") << int(MemoryPorts::Busy);
    }
    void failuresAreReported()
    {
        QFETCH(int, state);
        MainWindowEnv env(QByteArray(), {3, 7});
        Form1 *w = env.w;
        // Port 5 is given its state after start-up, while port 3 is already open, so the failed
        // choice has an earlier port to give up.
        MemoryPorts::setPort(5, MemoryPorts::State(state));
        w->comItem[5]->trigger();
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("该串口不存在或有问题"));
        QCOMPARE(env.boxes.calls[0].title, QStringLiteral("警告"));
        QCOMPARE(env.boxes.calls[0].style, int(Platform::vbExclamation));
        QCOMPARE(w->StatusPanel[0]->text(), QStringLiteral("串口关"));
        // Zero means that no item is checked: neither the failed port 5 nor the earlier port 3.
        QCOMPARE(checkedPort(w), 0);
        QVERIFY(!w->comx->isChecked());
        QCOMPARE(w->Combo18->text(), QString());
        QVERIFY(!w->MSComm1().portOpen());
    }

    // A listed port taken by another program before it is chosen.
    void listedPortTakenLater()
    {
        MainWindowEnv env(QByteArray(), {3, 7});
        Form1 *w = env.w;
        MemoryPorts::setPort(7, MemoryPorts::Busy);
        // Index 1 is COM7, the second listed port. Choosing it in the list must report the failure
        // just as the menu does.
        w->Combo18->setListIndex(1);
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(w->Combo18->text(), QString());
        QVERIFY(!w->MSComm1().portOpen());
    }

    void emptyScan()
    {
        MainWindowEnv env(QByteArray(), {});
        Form1 *w = env.w;
        QVERIFY(listed(w).isEmpty());
        QVERIFY(!w->MSComm1().portOpen());
        QVERIFY(env.boxes.calls.isEmpty());
        // Kept for comparison, because a scan that finds nothing must leave the status text as it
        // was and open no message box.
        const QString before = w->StatusPanel[0]->text();
        w->Command3->click();
        QVERIFY(listed(w).isEmpty());
        QCOMPARE(w->StatusPanel[0]->text(), before);
        QVERIFY(env.boxes.calls.isEmpty());
        QVERIFY(!w->comx->isEnabled());
    }

    void englishStatus()
    {
        MainWindowEnv env(QByteArray(), {3});
        // The language changes after the window is built, so the status text must be made from the
        // current language when the port is chosen.
        TextTables::load_lang(false);
        env.w->comItem[3]->trigger();
        QCOMPARE(env.w->StatusPanel[0]->text(), QStringLiteral("COM3"));
    }
};

QTEST_MAIN(TestPortSelect)
#include "test_port_select.moc"
