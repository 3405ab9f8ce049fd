// A tool window closed while its handler waits is deleted only afterwards.
#include "link/frames.h"
#include "main/windows.h"
#include "main_window_env.h"
#include "tools/tool_window.h"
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
