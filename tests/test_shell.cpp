// Start-up with the splash window, the exit question and unload order, and the
// progress window's close handling.
#include "link/module1.h"
#include "main/config_file.h"
#include "main/form1.h"
#include "main/progress_window.h"
#include "main/splash_window.h"
#include "platform/loaded_windows.h"
#include "main_window_env.h"
#include <QtTest>

using namespace Module1;

class TestShell : public QObject
{
    Q_OBJECT
private slots:
    void splashGoesAtFirstTimer2Tick()
    {
        VirtualEnv env;
        QTemporaryDir dir;
        ConfigFile::setConfigDir(dir.path());
        Main();
        QVERIFY(splash());
        Form1 *w = form1();
        QVERIFY(w && w->isVisible());
        QVERIFY(splash()->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("工程测试    ver:19.0.13"));
        VirtualEnv::runFor(1990);
        QVERIFY(splash());
        VirtualEnv::runFor(20);
        QVERIFY(!splash());
        QVERIFY(w->Timer2.isEnabled()); // keeps ticking, doing nothing
        Platform::setExiting(true);
        delete w;
        ConfigFile::setConfigDir(QString());
    }

    // A start-up longer than 2 s (here a box answered after 2.5 s) ends with
    // the splash window gone at the first tick, not 2 s later.
    void slowStartUp()
    {
        VirtualEnv env;
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("config.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Band 1 with a 450 MHz preset: start-up warns about that row.
        f.write("[config]\r\ndefband=1\r\n[freq]\r\nfreq0=450.00000\r\n");
        f.close();
        ConfigFile::setConfigDir(dir.path());
        int shown = 0;
        env.boxes.onShow = [&](const Platform::MsgBoxCall &) {
            if (shown++ == 0)
                VirtualEnv::runFor(2500);
        };
        Main();
        QVERIFY(shown > 0);
        VirtualEnv::runFor(50);
        QVERIFY(!splash());
        Platform::setExiting(true);
        delete form1();
        ConfigFile::setConfigDir(QString());
    }

    void splashGoesOnClickOrKey()
    {
        VirtualEnv env;
        QTemporaryDir dir;
        ConfigFile::setConfigDir(dir.path());
        Main();
        Form1 *w = form1();
        QVERIFY(splash());
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, w->height() / 2));
        QVERIFY(!splash());
        Main();
        QVERIFY(splash());
        QTest::keyClick(splash(), Qt::Key_A);
        QVERIFY(!splash());
        Platform::setExiting(true);
        delete w;
        ConfigFile::setConfigDir(QString());
    }

    void exitQuestion_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("close box") << false;
        QTest::newRow("menu") << true;
    }
    void exitQuestion()
    {
        QFETCH(bool, fromMenu);
        MainWindowEnv env;
        Form1 *w = env.w;
        w->show();
        w->progress()->hide();
        env.boxes.answers << Platform::vbNo;
        // The exit flag is the program's own: the menu item has no check box.
        QVERIFY(!w->FormCancel->isCheckable());
        bool pendingDuringQuestion = false;
        env.boxes.onShow = [&](const Platform::MsgBoxCall &) { pendingDuringQuestion = w->exitPending(); };
        if (fromMenu)
            w->FormCancel->trigger();
        else
            w->close();
        QCOMPARE(env.boxes.calls.size(), 1);
        QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("确认要退出程序吗?"));
        QCOMPARE(env.boxes.calls[0].title, QStringLiteral("确认退出"));
        QCOMPARE(env.boxes.calls[0].style, int(Platform::vbYesNo));
        // No: everything as before, the timers on again.
        QVERIFY(w->isVisible());
        QVERIFY(pendingDuringQuestion);
        env.boxes.onShow = nullptr;
        QVERIFY(!w->exitPending());
        QVERIFY(w->Timer2.isEnabled());
        QVERIFY(w->Timer1().isEnabled());
        QVERIFY(w->MSComm1().portOpen());
        QVERIFY(w->progressLoaded());

        // Yes: port closed, the other windows unloaded (the progress window's
        // close handler runs on the way), the main window last.
        WriteAbort = 0;
        env.boxes.answers << Platform::vbYes;
        w->close();
        QCOMPARE(env.boxes.calls.size(), 2);
        QVERIFY(!w->isVisible());
        QVERIFY(w->unloaded());
        QVERIFY(!w->MSComm1().portOpen());
        QCOMPARE(int(WriteAbort), 1);
        QCOMPARE(int(ReadAbort), 1);
        QVERIFY(Windows::loadedWindows().isEmpty());
    }

    // Exiting while a write waits for a silent radio ends the wait at once.
    void exitDuringWrite()
    {
        MainWindowEnv env;
        Form1 *w = env.w;
        w->show();
        env.radio.mode = SimRadio::Silent;
        bool asked = false;
        QTimer::singleShot(0, w, [&] {
            VirtualEnv::runFor(300);
            asked = true;
            w->close();
        });
        const uint32_t start = Platform::timeGetTime();
        w->Command1->click();
        QVERIFY(asked);
        QVERIFY(w->unloaded());
        QVERIFY(Platform::timeGetTime() - start < 1000);
        QCOMPARE(env.radio.frames.size(), 1); // the 'X' only
        QCOMPARE(env.boxes.calls.size(), 1);   // the exit question, nothing after it
    }

    void progressCloseAbandons_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("close box") << 0;
        QTest::newRow("Esc") << 1;
    }
    void progressCloseAbandons()
    {
        QFETCH(int, how);
        MainWindowEnv env;
        Form1 *w = env.w;
        Form5 *p = w->progress();
        p->show();
        w->Command1->setEnabled(false);
        w->Command2->setEnabled(false);
        w->Timer3().setInterval(5000);
        w->Timer3().setEnabled(true);
        ProgVal = 42;
        p->ProgressBar1->setValue(42);
        if (how == 0)
            p->close();
        else
            QTest::keyClick(p, Qt::Key_Escape);
        QVERIFY(w->Command1->isEnabled() && w->Command2->isEnabled());
        QCOMPARE(int(ReadAbort), 1);
        QCOMPARE(int(WriteAbort), 1);
        QVERIFY(!w->Timer3().isEnabled());
        QCOMPARE(ProgVal, 0.0);
        QVERIFY(w->Timer1().isEnabled());
        QCOMPARE(w->Timer1().interval(), 1000);
        // Unloaded: the next use loads it anew with the bar at 0.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w->progressLoaded());
        QCOMPARE(w->progress()->ProgressBar1->value(), 0);
        QCOMPARE(w->progress()->ProgressBar1->maximum(), 250);
    }
};

QTEST_MAIN(TestShell)
#include "test_shell.moc"
