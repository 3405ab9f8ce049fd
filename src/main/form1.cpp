/*
 * Builds the main window, brings it into its start-up state and takes the program down again. The
 * constructor creates menus, channel grid, options and status bar, then lets the other modules
 * install themselves; Form_Load must run after it and fills the widgets from config.ini, the text
 * tables and the ports found. Other code reaches the window through form1() and has small helpers
 * for the status text, the progress window and the buttons Command1 and Command2. Closing goes
 * through closeEvent, which asks first, then unloads the other windows and quits. m_exitPending,
 * m_inExitQuestion and m_unloaded hold how far that exit has come.
 */
#include "main/form1.h"
#include "link/module1.h"
#include "link/settings_record.h"
#include "link/tone_tables.h"
#include "main/band_presets.h"
#include "main/channel_files.h"
#include "main/channel_grid.h"
#include "main/config_file.h"
#include "main/language.h"
#include "main/option_dropdowns.h"
#include "main/port_select.h"
#include "main/progress_window.h"
#include "main/radio_read.h"
#include "main/radio_write.h"
#include "main/splash_window.h"
#include "main/text_tables.h"
#include "main/tone_dropdowns.h"
#include "main/tool_windows.h"
#include "platform/loaded_windows.h"
#include "platform/msgbox.h"
#include "platform/pump.h"
#include "platform/tool_window.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Module1;
using namespace Platform;

static QPointer<Form1> g_form1;
Form1 *form1() { return g_form1.data(); }


Form1::Form1(QWidget *parent) : QMainWindow(parent)
{
    // Set before anything is built, so form1() already answers while the builders and the install
    // calls below run.
    g_form1 = this;
    setObjectName(QStringLiteral("Form1"));
    buildMenus();

    auto *central = new QWidget(this);
    auto *outer = new QHBoxLayout(central);
    outer->setContentsMargins(6, 6, 6, 6);
    Frame1 = new QGroupBox(central);
    // One face for the Chinese and Latin cell texts, small enough for the
    // 20-pixel cells.
    Frame1->setFont(Platform::cjkFont());
    Frame1->setObjectName(QStringLiteral("Frame1"));
    buildGrid(Frame1);
    outer->addWidget(Frame1, 3);
    auto *side = new QWidget(central);
    buildOptions(side);
    outer->addWidget(side, 1);
    setCentralWidget(central);

    // Status bar: the status text, then the date and the time, kept current.
    auto *sb = new QStatusBar(this);
    sb->setObjectName(QStringLiteral("StatusBar1"));
    for (int i = 0; i < 3; ++i) {
        StatusPanel[i] = new QLabel(sb);
        StatusPanel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        StatusPanel[i]->setFrameShape(QFrame::StyledPanel);
        if (i == 0)
            sb->addWidget(StatusPanel[i], 1);
        else
            sb->addPermanentWidget(StatusPanel[i]);
    }
    setStatusBar(sb);
    auto *clock = new QTimer(this);
    auto refreshClock = [this] {
        const QDateTime now = QDateTime::currentDateTime();
        StatusPanel[1]->setText(now.date().toString(QStringLiteral("yyyy/M/d")));
        StatusPanel[2]->setText(now.time().toString(QStringLiteral("H:mm")));
    };
    connect(clock, &QTimer::timeout, this, refreshClock);
    clock->start(1000);
    // Run once by hand, or the date and time panels would stay empty until the first tick one
    // second later.
    refreshClock();

    Timer2.setInterval(2000);
    connect(&Timer2, &VbTimer::tick, this, &Form1::Timer2_Timer);
    connect(FormCancel, &QAction::triggered, this, &Form1::FormCancel_Click);

    // The installs come after all widgets are built and after setUi, so a module can take widgets
    // of this window as it installs.
    Link::link().setUi(this);
    Ports::install();
    Grid::install();
    ToneDrop::install();
    Options::install();
    BandPresets::install();
    Language::install();
    ChannelFiles::install();
    RadioWrite::install();
    RadioRead::install();
    ToolWindows::install();
    Windows::loaded(this);
}

Form1::~Form1()
{
    Windows::unloaded(this);
    // The link is cleared only if it still points here, so a window that has registered since then
    // keeps its place.
    if (Link::link().ui() == this)
        Link::link().setUi(nullptr);
}

void Form1::buildMenus()
{
    QMenuBar *mb = menuBar();
    auto item = [this](QMenu *m, const QString &name, const QString &caption) {
        QAction *a = m->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    auto menu = [](QMenuBar *bar, const QString &name, const QString &caption) {
        QMenu *m = bar->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        return m;
    };
    MenuFile = menu(mb, QStringLiteral("MenuFile"), QStringLiteral("文件(&F)"));
    MenuFileOpen = item(MenuFile, QStringLiteral("MenuFileOpen"), QStringLiteral("打开文件(&O)"));
    MenuSave = item(MenuFile, QStringLiteral("MenuSave"), QStringLiteral("保存文件(&s)"));
    MenuFile->addSeparator();
    FormCancel = item(MenuFile, QStringLiteral("FormCancel"), QStringLiteral("退出(&E)"));

    chuankoushezhi = menu(mb, QStringLiteral("chuankoushezhi"), QStringLiteral("设置(&I)"));
    com = chuankoushezhi->addMenu(QStringLiteral("端口(&C)"));
    com->setObjectName(QStringLiteral("com"));
    com->menuAction()->setObjectName(QStringLiteral("com"));
    // The array index equals the port number, so comItem[1] is com1 and entry 0 is not filled
    // here.
    for (int i = 1; i <= 16; ++i) {
        comItem[i] = item(com, QStringLiteral("com%1").arg(i), QStringLiteral("com%1").arg(i));
        comItem[i]->setCheckable(true);
    }
    comx = item(com, QStringLiteral("comx"), QStringLiteral("comx"));
    comx->setCheckable(true);
    comx->setEnabled(false);
    botelv = chuankoushezhi->addMenu(QStringLiteral("波特率(&P)"));
    botelv->setObjectName(QStringLiteral("botelv"));
    botelv->menuAction()->setObjectName(QStringLiteral("botelv"));
    bt2 = item(botelv, QStringLiteral("bt2"), QStringLiteral("9600"));
    bt2->setCheckable(true);
    // Choosing it changes nothing, its check mark included.
    connect(bt2, &QAction::triggered, this, [this] { bt2->setChecked(true); });
    qita = item(chuankoushezhi, QStringLiteral("qita"), QStringLiteral("其他(&O)"));
    chuankoushezhi->addSeparator();

    jixinxinxi = menu(mb, QStringLiteral("jixinxinxi"), QStringLiteral("机型选择(&J)"));
    ModelItem = item(jixinxinxi, QStringLiteral("ModelItem"), QStringLiteral("------"));
    ModelItem->setCheckable(true);
    // A click on a checkable action toggles it, so the mark is set again and the single model
    // stays chosen.
    connect(ModelItem, &QAction::triggered, this, [this] { ModelItem->setChecked(true); });
    jixinxinxi->addSeparator();

    xie = menu(mb, QStringLiteral("xie"), QStringLiteral("编程操作(&X)"));
    xie->addSeparator();
    // Names and captions differ here: WriteChn carries the caption for reading frequencies,
    // StartWrite the one for writing them.
    WriteChn = item(xie, QStringLiteral("WriteChn"), QStringLiteral("读取频率(&R)"));
    xie->addSeparator();
    StartWrite = item(xie, QStringLiteral("StartWrite"), QStringLiteral("开始写频(&W)"));
    xie->addSeparator();
    EngMode = item(xie, QStringLiteral("EngMode"), QStringLiteral("工程模式"));
    xie->addSeparator();
    AudioTest = item(xie, QStringLiteral("AudioTest"), QStringLiteral("音频测试"));
    xie->addSeparator();
    TestMode = item(xie, QStringLiteral("TestMode"), QStringLiteral("测试模式"));
    xie->addSeparator();
    RFReg_Test = item(xie, QStringLiteral("RFReg_Test"), QStringLiteral("RFReg_Test"));
    xie->addSeparator();
    yjx = item(xie, QStringLiteral("yjx"), QStringLiteral("硬件选择"));
    xie->addSeparator();
    mp3 = item(xie, QStringLiteral("mp3"), QStringLiteral("Mp3"));
    xie->addSeparator();
    crs = item(xie, QStringLiteral("crs"), QStringLiteral("RF 晶体修正"));
    xie->addSeparator();
    WriteID = item(xie, QStringLiteral("WriteID"), QStringLiteral("写ID"));
    xie->addSeparator();
    prg = item(xie, QStringLiteral("prg"), QStringLiteral("在线编程"));

    lang = menu(mb, QStringLiteral("lang"), QStringLiteral("语言/language"));
    chn = item(lang, QStringLiteral("chn"), QStringLiteral("中文"));
    chn->setCheckable(true);
    eng = item(lang, QStringLiteral("eng"), QStringLiteral("English"));
    eng->setCheckable(true);
}

void Form1::buildGrid(QWidget *host)
{
    auto *g = new QGridLayout(host);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(1);
    g->setContentsMargins(6, 4, 6, 4);
    auto heading = [host](const QString &name) {
        auto *l = new QLabel(host);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    Label1[0] = heading(QStringLiteral("Label1_0"));
    Label16 = heading(QStringLiteral("Label16"));
    Label15 = heading(QStringLiteral("Label15"));
    Label17 = heading(QStringLiteral("Label17"));
    Label18 = heading(QStringLiteral("Label18"));
    Label3[0] = heading(QStringLiteral("Label3_0"));
    Label3[1] = heading(QStringLiteral("Label3_1"));
    // The array order is the column order and has to match the columns given to the cells below:
    // heads[2] stands over Text5 and Combo3.
    QLabel *heads[] = {Label1[0], Label16, Label15, Label17, Label18, Label3[0], Label3[1]};
    for (int c = 0; c < 7; ++c)
        g->addWidget(heads[c], 0, c);

    auto cell = [host](const QString &name, int i) {
        auto *t = new VbText(host);
        t->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
        t->setFixedHeight(20);
        return t;
    };
    for (int i = 0; i < kRows; ++i) {
        // Label1[0] is a heading, so row i takes Label1[i + 1] and shows i + 1: the first row has
        // index 0 and reads 1.
        Label1[i + 1] = new QLabel(QString::number(i + 1), host);
        Label1[i + 1]->setObjectName(QStringLiteral("Label1_%1").arg(i + 1));
        Label1[i + 1]->setAlignment(Qt::AlignCenter);
        Text1[i] = cell(QStringLiteral("Text1"), i);
        Text5[i] = cell(QStringLiteral("Text5"), i);
        Text3[i] = cell(QStringLiteral("Text3"), i);
        Text2[i] = cell(QStringLiteral("Text2"), i);
        Text4[i] = cell(QStringLiteral("Text4"), i);
        Text6[i] = cell(QStringLiteral("Text6"), i);
        // Combo3 shares its grid place with Text5, and Combo2 with Text2; the combos start hidden
        // so that only one of each pair is seen. Combo2 belongs to the transmit tone and Combo3 to
        // the receive tone, as the custom CTCSS dialog pairs them with txctcfreq and rxctcfreq.
        Combo3[i] = new VbCombo(host, false);
        Combo3[i]->setObjectName(QStringLiteral("Combo3_%1").arg(i));
        Combo2[i] = new VbCombo(host, false);
        Combo2[i]->setObjectName(QStringLiteral("Combo2_%1").arg(i));
        Combo3[i]->setFixedHeight(20);
        Combo2[i]->setFixedHeight(20);
        Combo3[i]->hide();
        Combo2[i]->hide();
        const int r = i + 1;
        g->addWidget(Label1[i + 1], r, 0);
        g->addWidget(Text1[i], r, 1);
        g->addWidget(Text5[i], r, 2);
        g->addWidget(Combo3[i], r, 2);
        g->addWidget(Text3[i], r, 3);
        g->addWidget(Text2[i], r, 4);
        g->addWidget(Combo2[i], r, 4);
        g->addWidget(Text4[i], r, 5);
        g->addWidget(Text6[i], r, 6);
    }
    g->setColumnStretch(1, 3);
    g->setColumnStretch(2, 2);
    g->setColumnStretch(3, 3);
    g->setColumnStretch(4, 2);
    g->setColumnStretch(5, 1);
    g->setColumnStretch(6, 1);
    // The empty row below the last channel takes the spare height, so the channel rows stay
    // together at the top.
    g->setRowStretch(kRows + 1, 1);
}

void Form1::buildOptions(QWidget *host)
{
    auto *v = new QVBoxLayout(host);
    v->setContentsMargins(0, 0, 0, 0);
    auto *opts = new QGridLayout();
    opts->setVerticalSpacing(3);
    v->addLayout(opts);
    auto combo = [host](const QString &name) {
        auto *c = new VbCombo(host, true);
        c->setObjectName(name);
        return c;
    };
    auto label = [host](const QString &name, const QString &caption) {
        auto *l = new QLabel(caption, host);
        l->setObjectName(name);
        return l;
    };
    Combo1 = combo(QStringLiteral("Combo1"));
    Combo4 = combo(QStringLiteral("Combo4"));
    Combo5 = combo(QStringLiteral("Combo5"));
    Combo6 = combo(QStringLiteral("Combo6"));
    Combo7 = combo(QStringLiteral("Combo7"));
    Combo8 = combo(QStringLiteral("Combo8"));
    Combo9 = combo(QStringLiteral("Combo9"));
    Combo10 = combo(QStringLiteral("Combo10"));
    Combo11 = combo(QStringLiteral("Combo11"));
    Combo12 = combo(QStringLiteral("Combo12"));
    Combo13 = combo(QStringLiteral("Combo13"));
    Combo14 = combo(QStringLiteral("Combo14"));
    Combo15 = combo(QStringLiteral("Combo15"));
    Combo16 = combo(QStringLiteral("Combo16"));
    Combo17 = combo(QStringLiteral("Combo17"));
    Combo13->setText(QStringLiteral("100"));
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("发射"));
    Label5 = label(QStringLiteral("Label5"), QStringLiteral("遇忙禁发"));
    Label6 = label(QStringLiteral("Label6"), QStringLiteral("FSK/DTMF"));
    Label7 = label(QStringLiteral("Label7"), QStringLiteral("语音报号"));
    Label8 = label(QStringLiteral("Label8"), QStringLiteral("SOS"));
    Label9 = label(QStringLiteral("Label9"), QStringLiteral("蓝牙"));
    Label10 = label(QStringLiteral("Label10"), QStringLiteral("FM"));
    Label11 = label(QStringLiteral("Label11"), QStringLiteral("自动锁键"));
    Label12 = label(QStringLiteral("Label12"), QStringLiteral("频段"));
    Label13 = label(QStringLiteral("Label13"), QStringLiteral("TOT"));
    Label14 = label(QStringLiteral("Label14"), QStringLiteral("老化"));
    Label2[2] = label(QStringLiteral("Label2_2"), QStringLiteral("频率步长(k)"));
    Label2[3] = label(QStringLiteral("Label2_3"), QStringLiteral("信道总数"));

    int r = 0;
    // Combo1 and Combo4 have no label and span both columns; r then runs on, so the labelled pairs
    // below start at row 2.
    opts->addWidget(Combo1, r++, 0, 1, 2);
    opts->addWidget(Combo4, r++, 0, 1, 2);
    // The order of this table is the order on screen; to move an option, move its pair.
    const std::pair<QLabel *, VbCombo *> rows[] = {
        {Label2[3], Combo12}, {Label4, Combo5},  {Label5, Combo6},   {Label6, Combo7},
        {Label7, Combo8},     {Label8, Combo9},  {Label9, Combo10},  {Label10, Combo11},
        {Label11, Combo14},   {Label12, Combo15}, {Label13, Combo16}, {Label14, Combo17}};
    for (const auto &p : rows) {
        opts->addWidget(p.first, r, 0);
        opts->addWidget(p.second, r, 1);
        ++r;
    }
    opts->setColumnStretch(1, 1);

    Frame2 = new QGroupBox(host);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto *f2 = new QGridLayout(Frame2);
    f2->addWidget(Label2[2], 0, 0);
    f2->addWidget(Combo13, 0, 1);
    Command9 = new QPushButton(Frame2);
    Command9->setObjectName(QStringLiteral("Command9"));
    Command10 = new QPushButton(Frame2);
    Command10->setObjectName(QStringLiteral("Command10"));
    f2->addWidget(Command9, 1, 0);
    f2->addWidget(Command10, 1, 1);
    v->addWidget(Frame2);

    auto *portRow = new QHBoxLayout();
    Combo18 = combo(QStringLiteral("Combo18"));
    Command3 = new QPushButton(QStringLiteral("扫描串口"), host);
    Command3->setObjectName(QStringLiteral("Command3"));
    portRow->addWidget(Combo18, 1);
    portRow->addWidget(Command3);
    v->addLayout(portRow);

    auto button = [host](const QString &name) {
        auto *b = new QPushButton(host);
        b->setObjectName(name);
        b->setMinimumHeight(30);
        return b;
    };
    Command1 = button(QStringLiteral("Command1"));
    Command2 = button(QStringLiteral("Command2"));
    Command5 = button(QStringLiteral("Command5"));
    Command6 = button(QStringLiteral("Command6"));
    auto *btns = new QGridLayout();
    btns->addWidget(Command1, 0, 0);
    btns->addWidget(Command2, 0, 1);
    btns->addWidget(Command5, 1, 0);
    btns->addWidget(Command6, 1, 1);
    v->addLayout(btns);
    v->addStretch(1);
}

Form5 *Form1::progress()
{
    // Created on first use and kept. The helpers below test m_progress themselves instead of
    // calling this, so that hiding or zeroing the bar does not create a window.
    if (!m_progress)
        m_progress = new Form5(this);
    return m_progress;
}

void Form1::Set_StBar(int n)
{
    // An index outside 0 to 40 is ignored: the old text stays and StBarMsgIdx still names it.
    if (n < 0 || n > 40)
        return;
    StBarMsgIdx = static_cast<int16_t>(n);
    StatusPanel[0]->setText(MsgText[n]);
}

bool Form1::bothButtonsDisabled() const
{
    return !Command1->isEnabled() && !Command2->isEnabled();
}

void Form1::enableButtons()
{
    Command1->setEnabled(true);
    Command2->setEnabled(true);
}

void Form1::hideProgress()
{
    if (!m_progress)
        return;
    // The bar is reset and hidden apart from its window, so whoever shows progress next must make
    // both visible and starts from 0.
    m_progress->ProgressBar1->setValue(0);
    m_progress->ProgressBar1->setVisible(false);
    m_progress->hide();
}

void Form1::progressBarZero()
{
    if (m_progress)
        m_progress->ProgressBar1->setValue(0);
}


void Form1::Form_Load()
{
    // Enabled from the moment loading begins: a slow start-up has the splash
    // window go at the first tick after it is shown.
    Timer2.setEnabled(true);
    RxLineMode = 0;
    // Comes early because it sets what later steps read: defband, the check marks of the language
    // menu, normalmode, and the tone texts in Text2 and Text5.
    ConfigFile::ReadConfigFile();
    freqband = defband;
    BandPresets::Set_BandBase();
    // eng is checked only if the Lang key reads exactly English; with any other text the argument
    // is true.
    TextTables::load_lang(!eng->isChecked());
    Ports::check_uart();
    progress()->ProgressBar1->setVisible(false);
    {
        // The number belongs to the entry selected after check_uart. With listIndex -1 it is not
        // used, and when Set_Com returns anything but commOk, com_check_set is skipped.
        const int16_t n = Ports::get_ComNum(Combo18->listIndex());
        // Nothing found by the scan: no port to open.
        if (Combo18->listIndex() >= 0 && Ports::Set_Com(n) == commOk)
            Ports::com_check_set(n);
    }
    ModelItem->setChecked(true);
    bt2->setChecked(true);
    freqsel = 3;
    // 10000 x 15800 twips
    resize(1053, 667);
    // The size must be set first: rect().center() is half of it, (526, 333) for 1053 x 667, and
    // taking that from the screen's centre gives the top left corner.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    Set_StBar(2);
    BandPresets::Init_ChFreq();
    // The combos copy the tone texts that are in the cells now, so this has to follow
    // ReadConfigFile. The custom values start at 67.0 and D023 in each row, whatever tone the file
    // gave.
    for (int i = 0; i < Link::kChannels; ++i) {
        Combo2[i]->setText(Text2[i]->text());
        Combo3[i]->setText(Text5[i]->text());
        Text2[i]->setAlignment(Qt::AlignCenter);
        Text5[i]->setAlignment(Qt::AlignCenter);
        Combo2[i]->setVisible(false);
        Combo3[i]->setVisible(false);
        rxctcfreq[i] = QStringLiteral("67.0");
        txctcfreq[i] = QStringLiteral("67.0");
        rxcdc[i] = QStringLiteral("D023");
        txcdc[i] = QStringLiteral("D023");
    }
    Grid::Show_Band();
    Grid::Show_Power();
    // Both lists are built first, since the loops copy from them: 25 channel counts (0 to 24) and
    // 9 steps (0 to 8).
    Options::init_chcnt_list();
    Options::init_step_list();
    for (int i = 0; i <= 24; ++i)
        Combo12->addItemQuiet(Options::ChCntList[i]);
    for (int i = 0; i <= 8; ++i)
        Combo13->addItemQuiet(Options::StepList[i]);
    Timer3().setEnabled(false);
    if (m_progress)
        m_progress->hide();
    ToolWindows::loadForm2Hidden();
    Language::Show_UiText();
    txen = busytxdis = dtmfen = voicebrc = sos = bluetooth = fm = autolock = tot = agingtest = 0;
    Combo1->setText(UiText[23]);
    Combo5->setText(UiText[28]);
    Combo16->setText(UiText[28]);
    Combo6->setText(UiText[32]);
    for (VbCombo *c : {Combo7, Combo8, Combo9, Combo10, Combo11, Combo14})
        c->setText(UiText[36]);
    Combo17->setText(UiText[30]);
    // ReadConfigFile derives normalmode from the fixch key: locked gives 1 and leads to
    // ToneListLast 267, unlocked gives 0 and leads to 99.
    if (normalmode == 1) {
        ToneListLast = 267;
        ToneTables::init_tone_pro();
        Combo4->setText(UiText[26]);
    } else {
        ToneListLast = 99;
        ToneTables::init_tone_normal();
        Combo4->setText(UiText[25]);
    }
    // Taken after the init call, so the items belong to the list just chosen; only row 0 receives
    // them here.
    const QStringList items = ToneTables::toneItems();
    Combo2[0]->setItems(items);
    Combo3[0]->setItems(items);
    freqband = defband;
    // A band outside the list's four items shows as band 3, as it is counted.
    const int b = (freqband >= 0 && freqband <= 2) ? freqband : 3;
    // The text comes from the drop-down if it has enough items, otherwise from the table: band 2
    // needs 3 items, or UiText[65] is shown.
    Combo15->setText(Combo15->count() > b ? Combo15->itemText(b) : UiText[63 + b]);
    Grid::RESET_Ch_Sel();
}

void Form1::Timer2_Timer()
{
    if (frmSplash *s = splash())
        s->unload();
}

void Form1::mousePressEvent(QMouseEvent *e)
{
    // Presses reach this handler only where no child widget takes them, such as the gaps between
    // controls.
    QMainWindow::mousePressEvent(e);
    if (frmSplash *s = splash())
        s->unload();
}

void Form1::mouseDoubleClickEvent(QMouseEvent *e)
{
    // QWidget's own double-click handler calls mousePressEvent, so the splash window is unloaded
    // here too before the grid reacts.
    QMainWindow::mouseDoubleClickEvent(e);
    Grid::Form_DblClick();
}

void Form1::FormCancel_Click()
{
    // The timers stop and the flag is set before close(), so Form_QueryUnload finds the exit begun
    // and goes straight to the question.
    Timer1().setEnabled(false);
    Timer2.setEnabled(false);
    m_exitPending = true;
    close();
}

bool Form1::Form_QueryUnload()
{
    if (frmSplash *s = splash())
        s->unload();
    // True when the close did not come from FormCancel_Click, as with the close box; the same
    // steps are made up for here.
    if (!m_exitPending) {
        Timer1().setEnabled(false);
        Timer2.setEnabled(false);
        m_exitPending = true;
    }
    const int answer = msgBox(MsgText[19], vbYesNo, MsgText[20]);
    // Any answer but yes takes the exit back: the flag is cleared and both timers run again, as
    // the program goes on.
    if (answer != vbYes) {
        m_exitPending = false;
        Timer1().setEnabled(true);
        Timer2.setEnabled(true);
        return false;
    }
    if (MSComm1().portOpen()) {
        MSComm1().output(QByteArray());
        MSComm1().close();
    }
    return true;
}

void Form1::Form_Unload()
{
    // Every wait loop ends now: the exit must never hang on a silent radio.
    Link::link().shutdown();
    // This is a copy, walked from the end, so windows that leave the loaded list while they close
    // do not upset the index.
    const auto list = Windows::loadedWindows();
    for (int i = list.size() - 1; i >= 0; --i) {
        QWidget *w = list[i];
        if (!w || w == this)
            continue;
        if (auto *p = qobject_cast<Form5 *>(w)) {
            p->unload();
            continue;
        }
        w->close();
        if (qobject_cast<ToolWindow *>(w))
            continue; // deletes itself once none of its handlers is running
        // Done whatever close() returned, so a window that refuses to close goes as well. Qt
        // allows a second deleteLater, which can happen for Form8, since closing it leads to its
        // own unload.
        w->hide();
        Windows::unloaded(w);
        w->deleteLater();
    }
    // From here on closeEvent accepts without asking.
    m_unloaded = true;
    Windows::unloaded(this);
}

void Form1::closeEvent(QCloseEvent *e)
{
    if (m_unloaded) {
        e->accept();
        return;
    }
    // A second close event can arrive while the question is still up; it is ignored, or the
    // question would be asked twice.
    if (m_inExitQuestion) {
        e->ignore();
        return;
    }
    m_inExitQuestion = true;
    const bool yes = Form_QueryUnload();
    m_inExitQuestion = false;
    if (!yes) {
        e->ignore();
        return;
    }
    Form_Unload();
    e->accept();
    // The quit is queued and runs once control is back in the event loop, after this close event
    // has been accepted.
    QTimer::singleShot(0, qApp, [] { QApplication::quit(); });
}
