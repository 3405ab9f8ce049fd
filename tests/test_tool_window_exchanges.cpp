// The service windows' exchanges against a simulated radio on virtual time,
// window by window: a reply too short for what a read shows, a window closed
// while its exchange or record loop waits, and the program exiting meanwhile.
#include "link/module1.h"
#include "link/radio_link.h"
#include "main_window_env.h"
#include "platform/flex_grid.h"
#include "platform/vb_widgets.h"
#include "test_helpers.h"
#include "tools/band_table_window.h"
#include "tools/audio_level_window.h"
#include "tools/crystal_window.h"
#include "tools/hardware_select_window.h"
#include "tools/mp3_level_window.h"
#include "tools/rf_register_window.h"
#include "tools/test_mode_window.h"
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using namespace Module1;
using TestHelpers::boxTexts;
using TestHelpers::hex;
using BandTable::Form12;
using Crystal::Form14;
using Mp3Level::Form11;
using HardwareSelect::Form10;
using RfRegister::Form9;

namespace {

QByteArray reply(const QByteArray &data) { return SimRadio::replyFrame(0x45, data); }

// The loaded, not closed, window of that kind.
template <typename W> W *loaded()
{
    for (const auto &p : Windows::loadedWindows()) {
        auto *w = qobject_cast<W *>(p.data());
        if (w && !w->unloadPending())
            return w;
    }
    return nullptr;
}

Form12 *openBand()
{
    BandTable::showForm12();
    return loaded<Form12>();
}
Form9 *openRf()
{
    RfRegister::showForm9();
    auto *w = loaded<Form9>();
    for (int r = 1; r <= 3; ++r) {
        w->MSFlexGrid1->setTextMatrix(r, 1, QString::number(r));
        w->MSFlexGrid1->setTextMatrix(r, 2, QString::number(11 * r));
    }
    return w;
}
Form11 *openMp3()
{
    Mp3Level::showForm11();
    return loaded<Form11>();
}
Form14 *openCrystal()
{
    Crystal::showForm14();
    return loaded<Form14>();
}
Form7 *openAudio()
{
    showForm7();
    return loaded<Form7>();
}
TestMode::Form4 *openTestMode()
{
    TestMode::showForm4();
    return loaded<TestMode::Form4>();
}
Form10 *openHardware()
{
    HardwareSelect::showForm10();
    return loaded<Form10>();
}

// One exchange of one window: how to open the window and start it, what a
// whole exchange sends, and its reports.
struct Exchange {
    const char *name;
    std::function<ToolWindow *()> open;
    std::function<void(ToolWindow *)> click;
    int frames;      // sends of a whole exchange that is answered
    QString okText;  // its last box when answered
};

template <typename W> std::function<void(ToolWindow *)> press(QPushButton *W::*button)
{
    return [button](ToolWindow *w) { (static_cast<W *>(w)->*button)->click(); };
}

const QList<Exchange> &exchanges()
{
    static const QList<Exchange> list = {
        {"band read", openBand, press(&Form12::Command1), 4, "REG 读 OK!!"},
        {"band write", openBand, press(&Form12::Command2), 4, "write ok!!"},
        {"band segment adjust", openBand, press(&Form12::Command7), 4, "write ok!!"},
        {"band restore", openBand, press(&Form12::Command4), 1, "Clear OK!!"},
        {"RF clear", openRf, press(&Form9::Command1), 1, "Clear OK!!"},
        {"RF Read EEP", openRf, press(&Form9::Command2), 10, "REG 读 OK!!"},
        {"RF Save To EEP", openRf, press(&Form9::Command3), 3, "REG 写 OK!!"},
        {"RF Read RFIC", openRf, press(&Form9::Command4), 3, "REG 读 OK!!"},
        {"RF Write RFIC", openRf, press(&Form9::Command5), 3, "REG 写 OK!!"},
        {"MP3 read", openMp3, press(&Form11::Command1), 1, "Mp3 OK!!"},
        {"MP3 write", openMp3, press(&Form11::Command2), 1, "Mp3 写 OK!!"},
        {"crystal read", openCrystal, press(&Form14::Command1), 1, "读 OK!!"},
        {"crystal write", openCrystal, press(&Form14::Command2), 1, "晶体修正 写 OK!!"},
        {"hardware read", openHardware, press(&Form10::Command1), 1, "硬件选择 读 OK!!"},
        {"hardware write", openHardware, press(&Form10::Command2), 1, "硬件选择 写 OK!!"},
        {"audio READ", openAudio, press(&Form7::Command1), 1, "读取 OK"},
        {"audio WRITE", openAudio, press(&Form7::Command2), 1, "OK"},
        {"test mode DTMF", openTestMode, press(&TestMode::Form4::Command5), 1, "测试模式 写 OK!!"},
    };
    return list;
}

// Runs `step` once, `delayMs` of virtual time after `when` first holds.
struct Later {
    int id = 0;
    Later(std::function<bool()> when, uint32_t delayMs, std::function<void()> step)
    {
        auto due = std::make_shared<uint32_t>(0);
        auto done = std::make_shared<bool>(false);
        id = Platform::addVirtualPumpHook([=] {
            if (*done)
                return;
            const uint32_t now = Platform::timeGetTime();
            if (*due == 0 && when())
                *due = now + delayMs;
            if (*due != 0 && now >= *due) {
                *done = true;
                step();
            }
        });
    }
    ~Later() { Platform::removeVirtualPumpHook(id); }
};

// Every value a read could show, for telling whether a failed read changed any.
struct Shown {
    std::function<void(ToolWindow *)> alter; // the user's own values
    std::function<QStringList(ToolWindow *)> values;
};

QStringList mp3Values(ToolWindow *w)
{
    QStringList v;
    for (int i = 0; i < Form11::kSteps; ++i)
        v << QString::number(static_cast<Form11 *>(w)->HScroll[i]->value())
          << static_cast<Form11 *>(w)->Text[i]->text();
    return v;
}

QStringList bandValues(ToolWindow *w)
{
    auto *f = static_cast<Form12 *>(w);
    QStringList v;
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 20; ++r)
            v << f->MSFlexGrid1->textMatrix(r, c);
    for (QScrollBar *s : {f->HScroll1, f->HScroll2, f->HScroll3, f->HScroll4})
        v << QString::number(s->value());
    for (Platform::VbText *t : {f->Text1, f->Text2, f->Text3, f->Text4})
        v << t->text();
    return v;
}

} // namespace

class TestToolWindowExchanges : public QObject
{
    Q_OBJECT

private slots:
    void init() { qunsetenv("RADIO_COM1"); }

    // A reply shorter than what the read shows is that read's failure: an
    // earlier, whole reply answered first, so the bytes a short one lacks
    // are still there from it.
    void shortReplyFails_data()
    {
        QTest::addColumn<int>("window"); // 0 band, 1 MP3, 2 crystal, 3 RF register, 4 hardware
        QTest::addColumn<QByteArray>("whole"); // the earlier reply's data
        QTest::addColumn<int>("shortAt");    // the request answered short (0 = the first)
        QTest::addColumn<int>("shortLen");
        QTest::addColumn<QString>("failText");
        QTest::addColumn<int>("sends");      // of the short read, the short one last
        const QByteArray page = QByteArray(20, char(100)); // 1.29 V, RSSI 100
        QTest::newRow("band page 0, 14 of 15 rows") << 0 << page << 0 << 14 << "REG 读 出错!!" << 1;
        QTest::newRow("band page 0, empty") << 0 << page << 0 << 0 << "REG 读 出错!!" << 1;
        QTest::newRow("band page 2 short") << 0 << page << 2 << 10 << "REG 读 出错!!" << 3;
        QTest::newRow("band page 3 short") << 0 << page << 3 << 14 << "REG 读 出错!!" << 4;
        QTest::newRow("MP3, 8 of 9 bytes") << 1 << hex("000505050505050505") << 0 << 8 << "Mp3 读 出错!!" << 1;
        QTest::newRow("MP3, 1 byte") << 1 << hex("000505050505050505") << 0 << 1 << "Mp3 读 出错!!" << 1;
        QTest::newRow("crystal, 4 of 5 bytes") << 2 << hex("11223344fb") << 0 << 4 << "晶体修正 读 出错!!" << 1;
        QTest::newRow("crystal, empty") << 2 << hex("11223344fb") << 0 << 0 << "晶体修正 读 出错!!" << 1;
        QTest::newRow("RF Read EEP, 2 of 3 bytes") << 3 << hex("0512ab") << 0 << 2 << "REG 读 出错!!" << 1;
        QTest::newRow("RF Read EEP, row 4 empty") << 3 << hex("0512ab") << 3 << 0 << "REG 读 出错!!" << 4;
        QTest::newRow("hardware, 1 of 2 bytes") << 4 << hex("0105") << 0 << 1 << "硬件选择 读 出错!!" << 1;
    }
    void shortReplyFails()
    {
        QFETCH(int, window);
        QFETCH(QByteArray, whole);
        QFETCH(int, shortAt);
        QFETCH(int, shortLen);
        QFETCH(QString, failText);
        QFETCH(int, sends);
        MainWindowEnv env;
        bool shortOnes = false;
        int request = 0;
        env.radio.responder = [&](const QByteArray &) {
            // Alike but shifted, so that a byte of the short reply never matches the earlier one.
            QByteArray data = whole;
            if (!shortOnes)
                return reply(data);
            for (char &c : data)
                c = static_cast<char>(c + 1);
            return reply(request++ == shortAt ? data.left(shortLen) : data);
        };
        ToolWindow *w = nullptr;
        QPushButton *read = nullptr;
        Shown shown;
        switch (window) {
        case 0: {
            auto *f = openBand();
            w = f;
            read = f->Command1;
            shown.alter = [](ToolWindow *w) {
                auto *f = static_cast<Form12 *>(w);
                for (int r = 1; r <= 15; ++r)
                    f->MSFlexGrid1->setTextMatrix(r, 3, QStringLiteral("mine"));
                f->Text3->setText(QStringLiteral("30"));
                f->Text4->setText(QStringLiteral("31"));
            };
            shown.values = [shortAt](ToolWindow *w) {
                // What the short page and the sliders after the last page hold.
                const QStringList all = bandValues(w);
                const int col = shortAt == 3 ? 2 : shortAt == 2 ? 1 : 0;
                return all.mid(col * 20, 20) + all.mid(60);
            };
            break;
        }
        case 1: {
            auto *f = openMp3();
            w = f;
            read = f->Command1;
            shown.alter = [](ToolWindow *w) {
                for (auto *s : static_cast<Form11 *>(w)->HScroll)
                    s->setValue(20);
            };
            shown.values = mp3Values;
            break;
        }
        case 2: {
            auto *f = openCrystal();
            w = f;
            read = f->Command1;
            shown.alter = [](ToolWindow *w) { static_cast<Form14 *>(w)->HScroll1->setValue(20); };
            shown.values = [](ToolWindow *w) {
                auto *f = static_cast<Form14 *>(w);
                return QStringList{QString::number(f->HScroll1->value()), f->Text1->text()};
            };
            break;
        }
        case 4: {
            auto *f = openHardware();
            w = f;
            read = f->Command1;
            shown.alter = [](ToolWindow *w) {
                static_cast<Form10 *>(w)->Combo1->setText(QStringLiteral("P2.4"));
                static_cast<Form10 *>(w)->Combo2->setText(QString());
            };
            shown.values = [](ToolWindow *w) {
                auto *f = static_cast<Form10 *>(w);
                return QStringList{f->Combo1->text(), f->Combo2->text()};
            };
            break;
        }
        default: {
            auto *f = openRf();
            w = f;
            read = f->Command2;
            shown.alter = [](ToolWindow *w) {
                for (int r = 1; r <= 10; ++r)
                    static_cast<Form9 *>(w)->MSFlexGrid1->setTextMatrix(r, 2, QStringLiteral("BEEF"));
            };
            shown.values = [shortAt](ToolWindow *w) {
                auto *f = static_cast<Form9 *>(w);
                return QStringList{f->MSFlexGrid1->textMatrix(shortAt + 1, 1),
                                   f->MSFlexGrid1->textMatrix(shortAt + 1, 2)};
            };
            break;
        }
        }
        read->click();
        QCOMPARE(env.boxes.calls.size(), 1);
        QVERIFY2(!env.boxes.calls[0].prompt.contains(QStringLiteral("出错")),
                 qPrintable(env.boxes.calls[0].prompt));
        shown.alter(w);
        const QStringList before = shown.values(w);
        const int framesBefore = env.radio.frames.size();
        shortOnes = true;
        env.boxes.calls.clear();

        read->click();

        QCOMPARE(env.radio.frames.size() - framesBefore, sends);
        QCOMPARE(boxTexts(env.boxes), QStringList{failText});
        QCOMPARE(shown.values(w), before);
    }

    // A window closed while its exchange or record loop waits: nothing more is
    // sent for it and no box shown; the window opened anew works at once.
    void closedDuringExchange_data()
    {
        QTest::addColumn<int>("exchange");
        for (int i = 0; i < exchanges().size(); ++i)
            QTest::newRow(exchanges()[i].name) << i;
    }
    void closedDuringExchange()
    {
        QFETCH(int, exchange);
        const Exchange &x = exchanges()[exchange];
        MainWindowEnv env;
        // Answers every request late enough for the close to come first.
        env.radio.replyDelayMs = 60;
        env.radio.responder = [](const QByteArray &) { return reply(QByteArray(20, char(0x10))); };
        QPointer<ToolWindow> first = x.open();
        QVERIFY(first);
        QPointer<ToolWindow> second;
        int sentForFirst = -1;
        // Closed while its first request waits for its answer.
        Later close([&] { return env.radio.frames.size() == 1; }, 30, [&] {
            first->close();
            sentForFirst = env.radio.frames.size();
        });
        // Opened again and clicked a little later, as a user would.
        Later reopen([&] { return sentForFirst >= 0; }, 200, [&] {
            second = x.open();
            x.click(second);
        });

        x.click(first);
        VirtualEnv::runFor(500);

        QCOMPARE(sentForFirst, 1);
        QVERIFY(second);
        QVERIFY(second != first);
        QCOMPARE(env.radio.frames.size(), 1 + x.frames);
        QCOMPARE(boxTexts(env.boxes), QStringList{x.okText});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
    }

    // Closed while a silent radio is waited on: the tries left are not sent.
    void closedDuringSilentExchange_data() { closedDuringExchange_data(); }
    void closedDuringSilentExchange()
    {
        QFETCH(int, exchange);
        const Exchange &x = exchanges()[exchange];
        MainWindowEnv env;
        env.radio.mode = SimRadio::Silent;
        QPointer<ToolWindow> w = x.open();
        QVERIFY(w);
        Later close([&] { return env.radio.frames.size() == 1; }, 300, [&] { w->close(); });
        x.click(w);
        VirtualEnv::runFor(4000);
        QCOMPARE(env.radio.frames.size(), 1);
        QCOMPARE(env.boxes.calls.size(), 0);
        QVERIFY(!Link::link().busy());
    }

    // While the program exits, a failing exchange shows no box.
    void noBoxWhileExiting_data()
    {
        QTest::addColumn<int>("exchange");
        for (int i = 0; i < exchanges().size(); ++i)
            QTest::newRow(exchanges()[i].name) << i;
    }
    void noBoxWhileExiting()
    {
        QFETCH(int, exchange);
        const Exchange &x = exchanges()[exchange];
        MainWindowEnv env;
        env.radio.mode = SimRadio::Silent;
        ToolWindow *w = x.open();
        Later exit([&] { return env.radio.frames.size() == 1; }, 100, [] { Link::link().shutdown(); });
        x.click(w);
        QCOMPARE(env.radio.frames.size(), 1);
        QCOMPARE(env.boxes.calls.size(), 0);
    }
};

QTEST_MAIN(TestToolWindowExchanges)
#include "test_tool_window_exchanges.moc"
