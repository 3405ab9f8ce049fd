/*
 * Drives the radio's boot loader from a window: burns a file into program memory, reads a memory
 * range back into a file, or erases pages. An operation runs inside its button's handler: take the
 * operation scope, clear an earlier abort, check the addresses, link up, then trade frames one at
 * a time through boot.exchange, giving up at the first one without an answer. ImgLen and ImgPos
 * are module-wide, so both must be set before a block loop starts. The waits pump events, so the
 * window can close in mid-operation; Form_Unload then raises a flag that those waits check.
 */
#include "burner/firmware_burner_window.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "platform/filedialog.h"
#include "platform/regular_file.h"
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace Boot;
using Platform::VbCombo;
using Platform::VbText;

namespace {

const char *const kBinFilter = "(*.bin)|*.bin";

// Address limits of the operations.
constexpr quint64 kProgramStart = 0x1000;
// Inclusive: a burn or erase may start at 7A00 itself, but not at 7A01.
constexpr quint64 kLastBurnStart = 0x7A00;
constexpr quint64 kMemoryEnd = 0x8000; // first address past program memory

// Empty also stands for a path that does not exist, so both give the same log line.
enum class ImageRead { Ok, Empty, TooLarge, Unreadable };

// Fills img with the whole file. Only Ok makes img usable: after TooLarge it holds just the first
// 32769 bytes.
ImageRead readImage(const QString &path, QByteArray &img)
{
    // A missing image must not be created by the attempt to read it.
    if (!QFileInfo::exists(path))
        return ImageRead::Empty;
    QFile f;
    if (!Platform::openRegularFile(f, path))
        return ImageRead::Unreadable; // also a pipe or device: it would never end
    // One byte more than the buffer takes tells an oversized image.
    img = f.read(kMaxImage + 1);
    // The error state is saved before close(), which may clear it; a read that failed midway would
    // otherwise pass for a shorter image.
    const bool failed = f.error() != QFileDevice::NoError;
    f.close();
    if (failed)
        return ImageRead::Unreadable;
    // A file of exactly 32768 bytes is accepted; one of 40000 arrives here as 32769 bytes and is
    // refused.
    if (img.size() > kMaxImage)
        return ImageRead::TooLarge;
    if (img.isEmpty())
        return ImageRead::Empty;
    return ImageRead::Ok;
}

// The erase frame's address field: first page in the low byte, last page in the high byte.
int32_t pageField(quint64 s, quint64 e)
{
    // For 1000..7FFF this is 7F00h + 10h = 7F10h, which pack_boot_cmd splits into low byte 10h and
    // high byte 7Fh. With e below 8000h the result stays within kMaxAddress. The divisions drop
    // the offset inside a page, so a start of 1080 still names page 10h as a whole.
    return static_cast<int32_t>((e / 256) * 256 + s / 256);
}

bool startOk(quint64 s) { return s >= kProgramStart && s <= kLastBurnStart; }
// The end is inclusive, so e == s is a valid range of one byte.
bool endOk(quint64 s, quint64 e) { return e >= kProgramStart && e < kMemoryEnd && e >= s; }

// Becomes null by itself when the window is destroyed, so it never dangles.
QPointer<Form15> g_form15;

} // namespace

// Parsing stops at the first character that is no hexadecimal digit: "7FFFh" gives 7FFF, while
// empty text or a leading space gives 0, which the burn and erase checks refuse as a start.
quint64 Form15::hexAddress(const QString &text)
{
    quint64 v = 0;
    int digits = 0;
    for (const QChar c : text) {
        int d;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d = c.unicode() - '0';
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            d = c.unicode() - 'a' + 10;
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            d = c.unicode() - 'A' + 10;
        else
            break;
        // Eight digits reach at most FFFFFFFF, so v cannot overflow. Leading zeros count too:
        // "000001000" has nine digits and is refused.
        if (++digits > 8)
            return quint64(1) << 40; // above every limit
        v = v * 16 + static_cast<quint64>(d);
    }
    return v;
}

Form15::Form15(QWidget *parent) : ToolWindow(parent)
{
    setObjectName(QStringLiteral("Form15"));
    setWindowTitle(QStringLiteral("在线编程（UART）"));

    auto *top = new QVBoxLayout(this);

    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto *files = new QGridLayout(Frame3);
    Label1 = new QLabel(QStringLiteral("选择烧写的目标文件(*.bin)"), Frame3);
    Combo1 = new VbCombo(Frame3);
    Command1 = new QPushButton(QStringLiteral("open"), Frame3);
    Label2 = new QLabel(QStringLiteral("设置读取的目标文件的存储路径(*.bin)"), Frame3);
    Combo2 = new VbCombo(Frame3);
    Command2 = new QPushButton(QStringLiteral("open"), Frame3);
    Combo1->setMinimumWidth(360);
    Combo2->setMinimumWidth(360);
    files->addWidget(Label1, 0, 0, 1, 2);
    files->addWidget(Combo1, 1, 0);
    files->addWidget(Command1, 1, 1);
    files->addWidget(Label2, 2, 0, 1, 2);
    files->addWidget(Combo2, 3, 0);
    files->addWidget(Command2, 3, 1);
    top->addWidget(Frame3);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *mid = new QVBoxLayout(Frame1);
    Frame4 = new QGroupBox(QStringLiteral("操作对象"), Frame1);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto *ops = new QGridLayout(Frame4);
    // The captions are text boxes made to behave like labels: locked, frameless and out of the
    // focus order. Frame4 must exist before this is called, since it becomes their parent.
    auto caption = [this](const QString &t) {
        auto *c = new VbText(Frame4);
        c->setText(t);
        c->setLocked(true);
        c->setFrame(false);
        c->setFocusPolicy(Qt::NoFocus);
        return c;
    };
    Text3 = caption(QStringLiteral("起始地址："));
    Text4 = caption(QStringLiteral("结束地址："));
    Text1 = new VbText(Frame4);
    // The two defaults span the widest range burnRange accepts: 7000h = 28672 bytes, or 224
    // blocks.
    Text1->setText(QStringLiteral("1000"));
    Text2 = new VbText(Frame4);
    Text2->setText(QStringLiteral("7FFF"));
    Command3 = new QPushButton(QStringLiteral("烧录"), Frame4);
    Command4 = new QPushButton(QStringLiteral("读取"), Frame4);
    Command5 = new QPushButton(QStringLiteral("程序区擦除"), Frame4);
    ops->addWidget(Text3, 0, 0);
    ops->addWidget(Text1, 0, 1);
    ops->addWidget(Text4, 1, 0);
    ops->addWidget(Text2, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command3);
    buttons->addWidget(Command4);
    buttons->addWidget(Command5);
    ops->addLayout(buttons, 2, 0, 1, 2);
    mid->addWidget(Frame4);
    top->addWidget(Frame1);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto *logBox = new QVBoxLayout(Frame2);
    Text5 = new QPlainTextEdit(Frame2);
    Text5->setObjectName(QStringLiteral("Text5"));
    Text5->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text5->setMinimumHeight(160);
    logBox->addWidget(Text5);
    ProgressBar1 = new QProgressBar(Frame2);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false); // a plain bar
    logBox->addWidget(ProgressBar1);
    top->addWidget(Frame2);

    connect(Command1, &QPushButton::clicked, this, &Form15::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form15::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form15::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form15::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form15::Command5_Click);
    connect(Text5, &QPlainTextEdit::textChanged, this, &Form15::Text5_Change);
}

Form15::~Form15() = default;

void Form15::Form_Unload()
{
    // A burn must not go on unseen once its window is gone: the running
    // operation ends at its next wait.
    boot.abort();
    // With the timer stopped no tick can end a wait any more; wait_ack leaves through the abort
    // flag instead.
    boot.Timer1.setEnabled(false);
}

void Form15::add_msg(const QString &text)
{
    // A separate cursor placed at the end keeps messages in order even if the user has clicked
    // into the middle of the log. The line break goes in before the text, which is why the log
    // begins with an empty line.
    QTextCursor c(Text5->document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("\n"));
    c.insertText(text);
}

QStringList Form15::logLines() const { return Text5->toPlainText().split(QLatin1Char('\n')); }

// Runs after every change of the log, typed or added by add_msg. Moving the cursor does not alter
// the text, so this does not trigger itself.
void Form15::Text5_Change()
{
    Text5->moveCursor(QTextCursor::End);
    Text5->ensureCursorVisible();
}

// Called once per block; k counts the blocks since the bar last moved and belongs to the caller,
// who starts it at 0 together with ProgVal.
void Form15::progressStep(int &k)
{
    ++k;
    // ImgLen / 12800 is the number of 128-byte blocks per percent. For 28672 bytes that is 2.24,
    // so the bar moves on every third block and gets to about 74; for 1280 bytes it moves on each
    // of the 10 blocks. The callers therefore set 100 themselves at the end.
    if (k >= ImgLen / 12800.0) {
        k = 0;
        ++ProgVal;
        ProgressBar1->setValue(qMin(ProgVal, 100));
    }
}

// The end is judged only after the start has passed, because endOk compares the two. On false, s
// and e must not be used.
bool Form15::burnRange(quint64 &s, quint64 &e)
{
    s = hexAddress(Text1->text());
    if (!startOk(s)) {
        add_msg(QStringLiteral("START address ERROR!!!!"));
        return false;
    }
    e = hexAddress(Text2->text());
    if (!endOk(s, e)) {
        add_msg(QStringLiteral("END address ERROR!!!!"));
        return false;
    }
    return true;
}

// Can block for about 100 seconds, 1000 tries of 100 ms, while events are still pumped. A closed
// port or a closed window also ends here as a missing answer.
bool Form15::bootLinkUp()
{
    add_msg(QStringLiteral("boot link wait......"));
    if (!boot.linkUp()) {
        add_msg(QStringLiteral("boot link No Ack!!!!"));
        return false;
    }
    return true;
}

void Form15::Command1_Click()
{
    ToolWindow::Busy busy(this);
    Platform::FileDialogCall call;
    call.save = false;
    call.filter = QString::fromLatin1(kBinFilter);
    call.flags = Platform::cdlOFNFileMustExist;
    call.fileName = m_dialogFileName;
    const Platform::FileDialogResult r = Platform::fileDialog(call);
    // A cancel leaves no image chosen.
    m_dialogFileName = r.cancelled ? QString() : r.fileName;
    // After a cancel this empties the box, even of a typed path, and the next burn stops at the
    // empty-name check.
    Combo1->setText(m_dialogFileName);
}

bool Form15::readBackDialog(QString &path)
{
    // The save dialog starts without a name, so the image chosen for burning is not offered as the
    // file to overwrite. After a cancel the name stays empty for the next open dialog as well.
    m_dialogFileName.clear();
    Platform::FileDialogCall call;
    call.save = true;
    call.filter = QString::fromLatin1(kBinFilter);
    call.flags = Platform::cdlOFNPathMustExist;
    call.fileName = m_dialogFileName;
    const Platform::FileDialogResult r = Platform::fileDialog(call);
    if (r.cancelled || r.fileName.isEmpty())
        return false;
    m_dialogFileName = r.fileName;
    path = r.fileName;
    return true;
}

void Form15::Command2_Click()
{
    ToolWindow::Busy busy(this);
    QString path;
    if (!readBackDialog(path))
        return; // Combo2 keeps its text
    Combo2->setText(path);
    // The file exists from now on; an existing one keeps its bytes until a
    // read has succeeded and replaces it whole.
    if (!QFileInfo::exists(path)) {
        // Opening for writing creates the empty file, but would cut an existing one to nothing,
        // hence the check before it.
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.close();
    }
}

bool Form15::writeReadBack(const QString &path, const QByteArray &img)
{
    if (!Platform::replaceableAsFile(path))
        return false; // a pipe would hold the program in its open
    // QSaveFile writes to a temporary file and puts it in place of the target only in commit(), so
    // a failure on the way leaves the old contents untouched.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(img) != img.size() || !f.flush()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

void Form15::Command3_Click()
{
    ToolWindow::Busy busy(this);
    Link::OperationScope op;
    if (!op.ok())
        return; // another exchange with the radio is running
    // The flag stays set after the window was closed during an operation; left so, linkUp would
    // give up before its first try.
    boot.clearAbort();

    const QString path = Combo1->text();
    if (path.isEmpty()) {
        add_msg(QStringLiteral("烧写的目标文件名不能空！！"));
        return;
    }
    add_msg(QStringLiteral("烧写的目标文件:") + path);
    QByteArray img;
    switch (readImage(path, img)) {
    case ImageRead::TooLarge:
        add_msg(QStringLiteral("File too larger!!!!"));
        return;
    case ImageRead::Empty:
        add_msg(QStringLiteral("File length is 0!!!!"));
        return;
    case ImageRead::Unreadable:
        add_msg(QStringLiteral("File read ERROR!!!!"));
        return;
    case ImageRead::Ok:
        break;
    }
    // Both get_file_data and progressStep work from this length, so it must be set before the
    // block loop.
    ImgLen = static_cast<int32_t>(img.size());

    Link::link().discardInput();

    quint64 s = 0, e = 0;
    if (!burnRange(s, e))
        return;

    if (!bootLinkUp())
        return;

    add_msg(QStringLiteral("write start......"));
    // The erase covers the whole address range, not just the image's length: with 1000..7FFF even
    // a one-block image erases all 112 pages from 10h to 7Fh.
    if (!boot.exchange(CmdErase, 1, pageField(s, e), kEraseWaitMs)) {
        add_msg(QStringLiteral("START No Ack!!!!"));
        return;
    }
    boot.stop_timeout();

    // The position still stands where the last operation left it; without the rewind the first
    // get_file_data could return 0 and nothing would be written.
    ImgPos = 0;
    int blocks = 0;
    ProgVal = 0;
    int k = 0;
    // The image's first byte goes to the start address, whatever that is: a start of 2000 puts
    // image byte 0 at 2000h. A 300-byte image from 1000 takes three blocks, at 1000, 1080 and
    // 1100, the last with 44 image bytes and 84 bytes of FFh.
    quint64 a = s;
    int taken = get_file_data(kBlockSize, img);
    while (taken != 0) {
        // The frame carries a full block even when fewer bytes were taken, as get_file_data has
        // padded the rest.
        const bool answered = boot.exchange(CmdWriteBlock, kBlockSize, static_cast<int32_t>(a), kBlockWaitMs);
        ++blocks;
        a += kBlockSize;
        // One unanswered block ends the burn without a retry or an end frame; the blocks already
        // written stay in the radio.
        if (!answered) {
            add_msg(QStringLiteral("No Ack!!!!"));
            return;
        }
        // The end address is the last byte to burn.
        if (a > e)
            break;
        taken = get_file_data(kBlockSize, img);
        progressStep(k);
    }
    ProgressBar1->setValue(100);

    if (boot.exchange(CmdWriteEnd, 1, blocks, kEndWaitMs))
        add_msg(QStringLiteral("Write OK!!!!"));
    else
        add_msg(QStringLiteral("No Ack!!!!"));
}

void Form15::Command4_Click()
{
    ToolWindow::Busy busy(this);
    Link::OperationScope op;
    if (!op.ok())
        return;
    boot.clearAbort();

    Link::link().discardInput();

    const quint64 s = hexAddress(Text1->text());
    const quint64 e = hexAddress(Text2->text());
    // Reading is allowed from below 1000h, unlike burning. A start of exactly 8000 passes here but
    // fails the next check, since no end below 8000h can reach it.
    if (s > kMemoryEnd) {
        add_msg(QStringLiteral("START address ERROR!!!!"));
        return;
    }
    if (e < kProgramStart || e >= kMemoryEnd || e < s) {
        add_msg(QStringLiteral("END address ERROR!!!!"));
        return;
    }
    // Both ends count: 1000..7FFF gives 28672 bytes, and the widest range, 0..7FFF, gives 32768.
    ImgLen = static_cast<int32_t>(e - s + 1);

    if (!bootLinkUp())
        return;

    add_msg(QStringLiteral("read start......"));
    if (!boot.exchange(CmdReadStart, 1, 0, kReadStartWaitMs)) {
        add_msg(QStringLiteral("START No Ack!!!!"));
        return;
    }

    ImgPos = 0;
    int blocks = 0;
    ProgVal = 0;
    int k = 0;
    quint64 a = s;
    // Must have its full size from the start: put_rx_data copies only within the array's present
    // size, so with an empty one ImgPos would never advance and the loop would not end while
    // answers came.
    QByteArray img(ImgLen, '\0');
    while (ImgPos < ImgLen) {
        const bool answered = boot.exchange(CmdReadBlock, 1, static_cast<int32_t>(a), kBlockWaitMs);
        ++blocks;
        a += kBlockSize;
        // An answer without the whole block (an empty frame, a refusal) is no
        // block: what RxData still holds belongs to an earlier answer.
        const int needed = qMin<int32_t>(kBlockSize, ImgLen - ImgPos);
        // For a range of 200 bytes the first answer needs 128 bytes and the second 72. A longer
        // last answer does no harm, as put_rx_data stops at the end of the image.
        if (!answered || Module1::RxLen < needed) {
            add_msg(QStringLiteral("No Ack!!!!"));
            return;
        }
        put_rx_data(kBlockSize, img);
        progressStep(k);
    }
    ProgressBar1->setValue(100);

    // Without an answer to the end frame the data is dropped and no file is written, although
    // every block has arrived.
    if (!boot.exchange(CmdReadEnd, 1, blocks, kEndWaitMs)) {
        add_msg(QStringLiteral("No Ack!!!!"));
        return;
    }
    add_msg(QStringLiteral("Read OK!!!!"));

    // The path is looked at only now, so a file can still be chosen after the read. Cancelling
    // that dialog discards the data.
    QString path = Combo2->text();
    if (path.isEmpty()) {
        if (!readBackDialog(path))
            return;
        Combo2->setText(path);
    }
    if (!writeReadBack(path, img))
        add_msg(QStringLiteral("File write ERROR!!!!"));
}

void Form15::Command5_Click()
{
    ToolWindow::Busy busy(this);
    Link::OperationScope op;
    if (!op.ok())
        return;
    boot.clearAbort();

    quint64 s = 0, e = 0;
    if (!burnRange(s, e))
        return;

    if (!bootLinkUp())
        return;
    add_msg(QStringLiteral("Erase start......"));
    // The same frame that opens a burn, here with no blocks and no end frame after it.
    if (boot.exchange(CmdErase, 1, pageField(s, e), kEraseWaitMs))
        add_msg(QStringLiteral("Erase OK!!!!"));
    else
        add_msg(QStringLiteral("START No Ack!!!!"));
}

namespace Burner {

void showForm15() { showTool(g_form15, Link::toolParent()); }

// A window waiting to be unloaded counts as not loaded, so callers do not get one that is about to
// go.
Form15 *loadedForm15() { return g_form15 && !g_form15->unloadPending() ? g_form15.data() : nullptr; }

} // namespace Burner
