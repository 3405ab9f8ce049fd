// A tool window closed while its handler waits is deleted only afterwards;
// every tool window and the burner open owned by the main window.
#include "link/frames.h"
#include "main_window_env.h"
#include "platform/loaded_windows.h"
#include "platform/tool_window.h"
#include "tools/engineering_window.h"
#include <QPushButton>
#include <QtTest>

namespace {
class Probe : public ToolWindow
{
public:
    explicit Probe(QWidget *parent = nullptr) : ToolWindow(parent) {}
    int unloads = 0;
    bool handlerFinished = false;
    // A handler that waits for a silent radio.
    void exchange()
    {
        Busy busy(this);
        Link::pack_pc_cmd(0x41);
        Module1::RetryCnt = 0;
        Link::link().Pc_Send_dt();
        handlerFinished = true; // touches the window after the wait
    }

protected:
    void Form_Unload() override { ++unloads; }
};
// The loaded, not closed, window of that name.
ToolWindow *loadedNamed(const QString &name)
{
    for (const auto &p : Windows::loadedWindows()) {
        auto *w = qobject_cast<ToolWindow *>(p.data());
        if (w && !w->unloadPending() && w->objectName() == name)
            return w;
    }
    return nullptr;
}
} // namespace

class TestToolWindow : public QObject
{
    Q_OBJECT
private slots:
    void closeDuringWaitIsDeferred()
    {
        MainWindowEnv env;
        env.radio.mode = SimRadio::Silent;
        QPointer<Probe> slot;
        Probe *p = showTool(slot, env.w);
        QVERIFY(Windows::loadedWindows().contains(QPointer<QWidget>(p)));
        QTimer::singleShot(0, p, [p] { p->close(); });
        p->exchange();
        QVERIFY(slot); // still alive when its handler went on
        QVERIFY(p->handlerFinished);
        QCOMPARE(p->unloads, 1);
        QVERIFY(!p->isVisible());
        QVERIFY(!Windows::loadedWindows().contains(QPointer<QWidget>(p)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!slot);
        // The next showing loads it anew.
        Probe *again = showTool(slot, env.w);
        QVERIFY(again && again->isVisible());
        QCOMPARE(again->unloads, 0);
    }

    // The windows reach the main window only through the link's interface:
    // each still opens as a window of its own owned by the main window, so it
    // stays above it and goes with it.
    void menuOpensWindowOwnedByMainWindow_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::newRow("engineering") << "EngMode" << "Form3";
        QTest::newRow("audio") << "AudioTest" << "Form7";
        QTest::newRow("test mode") << "TestMode" << "Form4";
        QTest::newRow("rf register") << "RFReg_Test" << "Form9";
        QTest::newRow("hardware") << "yjx" << "Form10";
        QTest::newRow("mp3") << "mp3" << "Form11";
        QTest::newRow("crystal") << "crs" << "Form14";
        QTest::newRow("id") << "WriteID" << "Form6";
        QTest::newRow("burner") << "prg" << "Form15";
    }
    void menuOpensWindowOwnedByMainWindow()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        MainWindowEnv env;
        const QHash<QString, QAction *> items = {
            {"EngMode", env.w->EngMode}, {"AudioTest", env.w->AudioTest}, {"TestMode", env.w->TestMode},
            {"RFReg_Test", env.w->RFReg_Test}, {"yjx", env.w->yjx}, {"mp3", env.w->mp3},
            {"crs", env.w->crs}, {"WriteID", env.w->WriteID}, {"prg", env.w->prg}};
        items.value(item)->trigger();
        ToolWindow *w = loadedNamed(window);
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QVERIFY(w->isWindow());
        QCOMPARE(w->parentWidget(), static_cast<QWidget *>(env.w));
    }

    // The band table opened from the engineering window is owned by the main
    // window too, not by the engineering window.
    void bandTableFromEngineeringOwnedByMainWindow()
    {
        MainWindowEnv env;
        env.w->EngMode->trigger();
        auto *eng = qobject_cast<Form3 *>(loadedNamed(QStringLiteral("Form3")));
        QVERIFY(eng);
        eng->Command3->click();
        ToolWindow *band = loadedNamed(QStringLiteral("Form12"));
        QVERIFY(band);
        QVERIFY(band->isVisible());
        QCOMPARE(band->parentWidget(), static_cast<QWidget *>(env.w));
    }

    void showingAgainKeepsTheSameWindow()
    {
        MainWindowEnv env;
        QPointer<Probe> slot;
        Probe *a = showTool(slot, env.w);
        Probe *b = showTool(slot, env.w);
        QCOMPARE(a, b);
    }
};

QTEST_MAIN(TestToolWindow)
#include "test_tool_window.moc"
