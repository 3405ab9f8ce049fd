/*
 * Builds the splash window and drives program start. Main creates the window if none is held, and
 * Form_Load then loads and shows the main window before raising the splash above it. A key that
 * yields text, or a click on the frame, leads to unload, which hides the window and queues its
 * deletion.
 */
#include "main/splash_window.h"
#include "main/form1.h"
#include "platform/loaded_windows.h"
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

static QPointer<frmSplash> g_splash;

frmSplash *splash() { return g_splash.data(); }

frmSplash::frmSplash(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // 7185 x 4065 twips
    setFixedSize(479, 271);
    auto *outer = new QVBoxLayout(this);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->installEventFilter(this);
    outer->addWidget(Frame1);
    auto *v = new QVBoxLayout(Frame1);
    const char *texts[] = {"对讲机写频软件", "Radio Progrmming Software", "版本：2.0.0.0",
                           "Ver： 2.0.0.0", "发行日：2018.09", "date： 2018.09"};
    for (int i = 0; i < 6; ++i) {
        auto *l = new QLabel(QString::fromUtf8(texts[i]), Frame1);
        l->setObjectName(QStringLiteral("lblText%1").arg(i));
        QFont f(QStringLiteral("宋体"));
        f.setPointSize(i == 0 ? 18 : 12);
        f.setBold(i == 0);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        // Lets clicks on the text pass through to Frame1, where eventFilter sees them.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        v->addWidget(l);
    }
    Command1 = new QPushButton(QStringLiteral("确定(&Q)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, &frmSplash::unload);
    outer->addWidget(Command1);
    Windows::loaded(this);
}

// After unload() this reports the same window a second time.
frmSplash::~frmSplash() { Windows::unloaded(this); }

void frmSplash::Form_Load()
{
    Command1->setVisible(false);
    Form1 *f = form1();
    if (!f)
        f = new Form1();
    // A main window that is already visible is not loaded again.
    if (!f->isVisible()) {
        f->Form_Load();
        f->show();
    }
    // A start-up that showed a box may have let the closer unload us already.
    if (splash() != this)
        return;
    show();
    raise();
    activateWindow();
}

void frmSplash::unload()
{
    hide();
    Windows::unloaded(this);
    // Deletion waits for the event loop because unload runs inside this window's own event
    // handlers.
    deleteLater();
    g_splash = nullptr;
}

void frmSplash::keyPressEvent(QKeyEvent *e)
{
    // Keys without text, such as Shift or the arrows, leave the window open.
    if (!e->text().isEmpty()) {
        unload();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool frmSplash::eventFilter(QObject *o, QEvent *e)
{
    if (o == Frame1 && e->type() == QEvent::MouseButtonRelease) {
        unload();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void Main()
{
    if (!g_splash)
        g_splash = new frmSplash();
    g_splash->Form_Load();
}
