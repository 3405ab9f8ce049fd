// The firmware burner window against a simulated boot loader on virtual time:
// the file choices, the burn, the read-back and the erase with their frames
// byte by byte, their logs, address checks, time-outs and progress; refused
// images, cancelled dialogs, a read-back file written whole; one operation at
// a time, and closing the window during a burn.
#include "burner/firmware_burner_window.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "main_window_env.h"
#include "sim_bootloader.h"
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QtTest>
#include <sys/stat.h>
#include <sys/types.h>

using namespace Boot;
using Platform::timeGetTime;

namespace {

// Drives the firmware burner window, Form15, against a simulated boot loader that has a flash of
// its own, and compares frames, log lines, flash and files. A case fills in the file name and
// address range, clicks a button and checks the outcome when the click returns, because the
// operation runs inside it. The loader records the frames it gets; its settings make it silent,
// slow or wrong at a chosen command or block, and its onFrame hook lets a case act in the middle
// of a burn. The window's log begins with an empty line, so the expected logs do too.
const QString kLinkWait = QStringLiteral("boot link wait......");
const QString kLinkNoAck = QStringLiteral("boot link No Ack!!!!");
const QString kStartError = QStringLiteral("START address ERROR!!!!");
const QString kEndError = QStringLiteral("END address ERROR!!!!");
const QString kNoAck = QStringLiteral("No Ack!!!!");
const QString kStartNoAck = QStringLiteral("START No Ack!!!!");
const QString kTarget = QStringLiteral("烧写的目标文件:");

// Makes test data in which a misplaced block shows. The factor 13 runs through all 256 byte
// values, and i / 256 shifts each further page by one: with seed 5, byte 0 is 5, byte 1 is 18 and
// byte 256 is 6. In 32768 bytes no two of the 256 blocks start with the same byte. The seed keeps
// one image apart from another and from the flash's old contents.
QByteArray pattern(int n, int seed)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>((i * 13 + seed + i / 256) & 0xFF);
    return b;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one, which some cases
    // expect.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// QVERIFY and QCOMPARE leave a function with a plain return, so they need a void one. A failure
// here marks the test as failed but returns only from this helper; the caller goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// The base class is built first, so the simulated radio exists by the time the loader attaches to
// it.
struct BurnerEnv : MainWindowEnv {
    SimBootLoader loader;
    Form15 *f = nullptr;
    QList<int> barValues;
    BurnerEnv()
    {
        // Boot keeps state outside the window, such as the block whose first byte goes into the
        // control frames. Cases expect the first link frame to be 3b030000003e, with a zero data
        // byte, so leftovers have to go before the window opens.
        Boot::reset();
        loader.attach(radio);
        // A known pattern in the flash lets a case tell bytes that were burned from bytes that
        // were left alone.
        loader.flash = pattern(32768, 5);
        Burner::showForm15();
        f = Burner::loadedForm15();
        // valueChanged fires only when the value differs from the one before, so the list holds
        // the visible steps and not each call.
        QObject::connect(f->ProgressBar1, &QProgressBar::valueChanged, [this](int v) { barValues << v; });
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QString image(const QByteArray &bytes, const QString &name = QStringLiteral("fw.bin"))
    {
        writeFile(path(name), bytes);
        return path(name);
    }
    void setRange(const QString &s, const QString &e)
    {
        f->Text1->setText(s);
        f->Text2->setText(e);
    }
    QStringList log() const { return f->logLines(); }
};

// The blocks a burn must send: each carries 128 bytes; behind the image's
// end a short last block holds FFh, as erased flash does.
QList<QByteArray> expectedBlocks(const QByteArray &img, int count)
{
    QList<QByteArray> out;
    // For an image of 200 bytes and a count of 2, the second block takes the remaining 72 bytes
    // and 56 bytes of FFh. Beyond the end of the image mid returns nothing, and the whole block
    // would be FFh.
    for (int i = 0; i < count; ++i) {
        QByteArray buf = img.mid(i * 128, 128);
        buf.append(QByteArray(128 - buf.size(), '\xFF'));
        out << buf;
    }
    return out;
}

void makeFifo(const QString &path) { QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }

bool isFifo(const QString &path)
{
    // stat looks at the file type without opening the pipe. Opening it for reading would block
    // until something opened the other end for writing.
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A file dialog that stays open for a while, as a user browsing folders
// keeps it, then is cancelled. Events go on meanwhile, as in a modal loop.
struct SlowDialog : Platform::FileDialogHandler {
    int openMs;
    int shown = 0;
    // The object is the file dialog handler for as long as it lives, so a case creates it after
    // its BurnerEnv and reads the number of dialogs from shown.
    explicit SlowDialog(int ms) : openMs(ms) { Platform::setFileDialogHandler(this); }
    ~SlowDialog() override { Platform::setFileDialogHandler(nullptr); }
    Platform::FileDialogResult show(const Platform::FileDialogCall &) override
    {
        ++shown;
        // Virtual time moves on while the dialog is open, so timers fire and answers arrive before
        // it returns.
        VirtualEnv::runFor(static_cast<uint32_t>(openMs));
        return Platform::FileDialogResult{};
    }
};

} // namespace

class TestFirmwareBurner : public QObject
{
    Q_OBJECT

private slots:
    // An edited address and a log line must be gone after reopening, because closing destroys the
    // window and showing it again builds a new one with the design values.
    void designAndReopen()
    {
        BurnerEnv env;
        QCOMPARE(env.f->windowTitle(), QStringLiteral("在线编程（UART）"));
        QCOMPARE(env.f->Text1->text(), QStringLiteral("1000"));
        QCOMPARE(env.f->Text2->text(), QStringLiteral("7FFF"));
        QVERIFY(!env.f->ProgressBar1->isTextVisible()); // a plain bar, no percentage
        env.f->add_msg(QStringLiteral("x"));
        env.f->Text1->setText(QStringLiteral("2000"));
        QCOMPARE(env.log(), QStringList({QString(), QStringLiteral("x")}));
        QPointer<Form15> old = env.f;
        env.f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());
        Burner::showForm15();
        Form15 *again = Burner::loadedForm15();
        QVERIFY(again);
        QCOMPARE(again->Text1->text(), QStringLiteral("1000"));
        QCOMPARE(again->logLines(), QStringList({QString()}));
    }

    void chooseImage()
    {
        BurnerEnv env;
        env.dialogs.choose(env.path(QStringLiteral("a.bin")));
        env.f->Command1->click();
        QCOMPARE(env.f->Combo1->text(), env.path(QStringLiteral("a.bin")));
        QCOMPARE(env.dialogs.calls.size(), 1);
        const Platform::FileDialogCall c = env.dialogs.calls[0];
        QVERIFY(!c.save);
        QCOMPARE(c.filter, QStringLiteral("(*.bin)|*.bin"));
        QCOMPARE(c.flags, 4096);
        env.dialogs.cancel();
        env.f->Command1->click();
        // Cancelling clears the image name, so no earlier choice can be burned by mistake. The
        // read-back dialog behaves differently and keeps the old name.
        QCOMPARE(env.f->Combo1->text(), QString()); // no image chosen
    }

    void chooseReadBackFile_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("new file") << false << false;
        QTest::newRow("existing file") << true << false;
        QTest::newRow("cancelled") << false << true;
    }
    void chooseReadBackFile()
    {
        QFETCH(bool, exists);
        QFETCH(bool, cancel);
        BurnerEnv env;
        const QString target = env.path(QStringLiteral("back.bin"));
        if (exists)
            writeFile(target, "older read-back");
        env.f->Combo2->setText(QStringLiteral("before"));
        env.dialogs.choose(env.path(QStringLiteral("a.bin"))); // leaves a name in the dialog
        env.f->Command1->click();
        if (cancel)
            env.dialogs.cancel();
        else
            env.dialogs.choose(target);
        env.f->Command2->click();

        const Platform::FileDialogCall c = env.dialogs.calls.last();
        QVERIFY(c.save);
        QCOMPARE(c.filter, QStringLiteral("(*.bin)|*.bin"));
        QCOMPARE(c.flags, 2048);
        // The name picked in the image dialog must not be offered as the read-back file, or a
        // careless OK would overwrite the image.
        QCOMPARE(c.fileName, QString());
        if (cancel) {
            QCOMPARE(env.f->Combo2->text(), QStringLiteral("before"));
            QVERIFY(!QFileInfo::exists(target));
            return;
        }
        QCOMPARE(env.f->Combo2->text(), target);
        // For a new name, choosing alone already creates an empty file; the comparison below would
        // otherwise get the missing-file marker.
        QVERIFY(QFileInfo::exists(target));
        // Choosing the file loses nothing: only a read that succeeds replaces it.
        QCOMPARE(readFile(target), exists ? QByteArray("older read-back") : QByteArray());
    }

    void burnRefused_data()
    {
        QTest::addColumn<int>("size"); // -2: no path, -1: no such file
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("last");
        QTest::newRow("no image chosen") << -2 << "1000" << "7FFF" << QStringLiteral("烧写的目标文件名不能空！！");
        QTest::newRow("no such file") << -1 << "1000" << "7FFF" << QStringLiteral("File length is 0!!!!");
        QTest::newRow("empty image") << 0 << "1000" << "7FFF" << QStringLiteral("File length is 0!!!!");
        // The limit is 32768 bytes, the size of the whole flash, although a burn never starts
        // below 1000h.
        QTest::newRow("one byte too large") << 32769 << "1000" << "7FFF" << QStringLiteral("File too larger!!!!");
        QTest::newRow("start 0FFF") << 100 << "0FFF" << "7FFF" << kStartError;
        // 7A00h is the highest start accepted, as a row of burnBlocks shows, so this is the first
        // address past it.
        QTest::newRow("start 7A01") << 100 << "7A01" << "7FFF" << kStartError;
        QTest::newRow("start without a digit") << 100 << "x1000" << "7FFF" << kStartError;
        // With the top bit set, a signed 32-bit reading would be negative and would pass a check
        // of the upper limit alone.
        QTest::newRow("start of eight digits") << 100 << "80001000" << "7FFF" << kStartError;
        QTest::newRow("end 0FFF") << 100 << "1000" << "0FFF" << kEndError;
        QTest::newRow("end 8000") << 100 << "1000" << "8000" << kEndError;
        // Each address is valid on its own; only their order makes the pair wrong, and it is
        // reported as an error of the end address.
        QTest::newRow("end below start") << 100 << "2000" << "1FFF" << kEndError;
        // The value is 7FFFh and lies in range, so only the number of digits can cause the
        // refusal.
        QTest::newRow("end of nine digits") << 100 << "1000" << "000007FFF" << kEndError;
    }
    void burnRefused()
    {
        QFETCH(int, size);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, last);
        BurnerEnv env;
        QString img;
        if (size == -1)
            img = env.path(QStringLiteral("none.bin"));
        else if (size >= 0)
            img = env.image(pattern(size, 1));
        env.f->Combo1->setText(img);
        env.setRange(start, end);
        env.f->Command3->click();
        QStringList expected{QString()};
        // The target line is logged before the file and the addresses are checked, so it is absent
        // only when no path was given.
        if (size != -2)
            expected << kTarget + img;
        expected << last;
        QCOMPARE(env.log(), expected);
        // All these checks come before the link is tried, so a refused burn puts no byte on the
        // line.
        QVERIFY(env.radio.raw.isEmpty());
        QVERIFY(env.boxes.calls.isEmpty());
        if (size == -1)
            QVERIFY(!QFileInfo::exists(img)); // the attempt creates no file
    }

    void burnFullImage()
    {
        BurnerEnv env;
        const QByteArray img = pattern(32768, 9);
        const QString p = env.image(img);
        env.f->Combo1->setText(p);
        env.f->Command3->click();

        QCOMPARE(env.log(), QStringList({QString(), kTarget + p, kLinkWait, QStringLiteral("write start......"),
                                         QStringLiteral("Write OK!!!!")}));
        const QList<SimBootLoader::Got> &got = env.loader.got;
        // One link frame, one erase, 224 blocks and one end frame. The range 1000h to 7FFFh has
        // 7000h = 28672 bytes, or 224 blocks of 128; the image's last 4096 bytes find no room and
        // are not sent.
        QCOMPARE(got.size(), 1 + 1 + 224 + 1); // the range ends before the image
        QCOMPARE(got[0].frame.toHex(), QByteArray("3b030000003e"));
        // The erase carries pages, not full addresses: 10h for the start and 7Fh for the end. The
        // last byte is the sum of the others: 38h + 03h + 10h + 7Fh + 00h = CAh.
        QCOMPARE(got[1].frame.toHex(), QByteArray("3803107f00ca"));
        const QList<QByteArray> blocks = expectedBlocks(img, 224);
        for (int i = 0; i < 224; ++i)
            QCOMPARE(got[2 + i].frame.toHex(), SimBootLoader::bootFrame(0x39, 0x1000 + 128 * i, blocks[i]).toHex());
        // In the end frame the address field holds the number of blocks, 224, and the data byte is
        // the first byte of the last block, which starts at 223 * 128 in the image.
        QCOMPARE(got.last().frame.toHex(),
                 SimBootLoader::bootFrame(0x3A, 224, img.mid(223 * 128, 1)).toHex());
        QCOMPARE(env.loader.flash.mid(0x1000), img.left(0x7000));
        QCOMPARE(env.f->ProgressBar1->value(), 100);
    }

    void burnBlocks_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("blocks");
        // The shorter of image and range sets the number of blocks, rounded up: 100 bytes need one
        // block although the range has room for 224.
        QTest::newRow("100-byte image") << 100 << "1000" << "7FFF" << 1;
        QTest::newRow("200-byte image") << 200 << "1000" << "7FFF" << 2;
        QTest::newRow("end equals start") << 1000 << "1000" << "1000" << 1;
        QTest::newRow("range of 128 bytes") << 1000 << "1000" << "107F" << 1;
        // 1000h to 1080h is 129 bytes because the end address counts, so the single byte at 1080h
        // needs a second block.
        QTest::newRow("end 1080 is burned too") << 1000 << "1000" << "1080" << 2;
        QTest::newRow("range of 130 bytes") << 1000 << "1000" << "1081" << 2;
        QTest::newRow("range of 256 bytes") << 1000 << "1000" << "10FF" << 2;
        QTest::newRow("range of 257 bytes") << 1000 << "1000" << "1100" << 3;
        QTest::newRow("lower-case start 7a00") << 300 << "7a00" << "7fff" << 3;
    }
    void burnBlocks()
    {
        QFETCH(int, size);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, blocks);
        BurnerEnv env;
        const QByteArray img = pattern(size, 2);
        env.f->Combo1->setText(env.image(img));
        env.setRange(start, end);
        env.f->Command3->click();

        QCOMPARE(env.log().last(), QStringLiteral("Write OK!!!!"));
        const int s = int(Form15::hexAddress(start));
        const QList<QByteArray> frames = env.loader.framesOf(0x39);
        QCOMPARE(frames.size(), blocks);
        const QList<QByteArray> data = expectedBlocks(img, blocks);
        // Blocks go out whole even where the range ends inside one: with start and end both 1000h,
        // the frame still carries 128 bytes of the image.
        for (int i = 0; i < blocks; ++i)
            QCOMPARE(frames[i].toHex(), SimBootLoader::bootFrame(0x39, s + 128 * i, data[i]).toHex());
        // The end frame has to announce the number of blocks sent.
        QCOMPARE(env.loader.endOfWriteCount, blocks);
        QCOMPARE(env.f->ProgressBar1->value(), 100);
        // Every byte up to the end address holds the image (or lies past it).
        const int e = int(Form15::hexAddress(end));
        // Only the part covered by both image and range is compared. For 1000 bytes and an end of
        // 1080h that is 129 bytes.
        const int burned = qMin(size, e - s + 1);
        QCOMPARE(env.loader.flash.mid(s, burned), img.left(burned));
    }

    // Behind a short image the last block is erased flash, whatever an
    // earlier, longer image of the same run left in the block buffer.
    void shortImageAfterALongerOne()
    {
        BurnerEnv env;
        env.f->Combo1->setText(env.image(pattern(1000, 21), QStringLiteral("long.bin")));
        env.f->Command3->click();
        QCOMPARE(env.log().last(), QStringLiteral("Write OK!!!!"));
        const QByteArray small = pattern(40, 22);
        env.f->Combo1->setText(env.image(small, QStringLiteral("short.bin")));
        // Forgetting the first burn's frames leaves only those of the short image to count.
        env.loader.got.clear();
        env.f->Command3->click();
        QCOMPARE(env.log().last(), QStringLiteral("Write OK!!!!"));
        const QList<QByteArray> frames = env.loader.framesOf(0x39);
        QCOMPARE(frames.size(), 1);
        // The data starts after four header bytes: 40 bytes of the image, then 88 of FFh. An
        // unclean buffer would show the long image's bytes there.
        QCOMPARE(frames[0].mid(4, 128), small + QByteArray(88, '\xFF'));
        QCOMPARE(env.loader.flash.mid(0x1000, 128), small + QByteArray(88, '\xFF'));
    }

    // Control frames carry the first byte of the most recent block taken.
    void controlFramesCarryLastBlockByte()
    {
        BurnerEnv env;
        const QByteArray first = pattern(300, 40);
        env.f->Combo1->setText(env.image(first));
        env.f->Command3->click();
        QCOMPARE(env.loader.framesOf(0x3B).first().toHex(), QByteArray("3b030000003e"));
        env.loader.got.clear();
        env.setRange(QStringLiteral("2000"), QStringLiteral("2FFF"));
        env.f->Command5->click();
        // 300 bytes make three blocks, starting at 0, 128 and 256, so byte 256 is the first of the
        // last block and stays in the control frames of the erase that follows.
        const char d = first[256];
        QCOMPARE(env.loader.framesOf(0x3B).first(), SimBootLoader::bootFrame(0x3B, 0, QByteArray(1, d)));
        // The address field combines the end page 2Fh in its high byte with the start page 20h in
        // its low byte. The low byte goes out first, as in 38 03 10 7f.
        QCOMPARE(env.loader.framesOf(0x38).first(), SimBootLoader::bootFrame(0x38, 0x2F20, QByteArray(1, d)));
    }

    void burnFailures_data()
    {
        QTest::addColumn<int>("silentCmd");
        QTest::addColumn<int>("silentBlock");
        QTest::addColumn<bool>("corrupt");
        QTest::addColumn<bool>("closePort");
        QTest::addColumn<QStringList>("tail");
        QTest::addColumn<int>("blockFrames");
        QTest::addColumn<int>("endFrames");
        QTest::newRow("port closed") << -1 << -1 << false << true << QStringList{kLinkWait, kLinkNoAck} << 0 << 0;
        QTest::newRow("erase unanswered") << 0x38 << -1 << false << false
                                          << QStringList{kLinkWait, QStringLiteral("write start......"), kStartNoAck}
                                          << 0 << 0;
        QTest::newRow("erase answered with a bad checksum")
            << -1 << -1 << true << false
            << QStringList{kLinkWait, QStringLiteral("write start......"), kStartNoAck} << 0 << 0;
        // Blocks are numbered from 0, so 2 is the third. Three block frames in all means that the
        // unanswered one is not sent again, and no end frame follows it.
        QTest::newRow("third block unanswered")
            << -1 << 2 << false << false << QStringList{kLinkWait, QStringLiteral("write start......"), kNoAck} << 3
            << 0;
        // The 1000-byte image makes eight blocks, and all of them are answered before the end
        // frame fails.
        QTest::newRow("end unanswered") << 0x3A << -1 << false << false
                                        << QStringList{kLinkWait, QStringLiteral("write start......"), kNoAck} << 8
                                        << 1;
    }
    void burnFailures()
    {
        QFETCH(int, silentCmd);
        QFETCH(int, silentBlock);
        QFETCH(bool, corrupt);
        QFETCH(bool, closePort);
        QFETCH(QStringList, tail);
        QFETCH(int, blockFrames);
        QFETCH(int, endFrames);
        BurnerEnv env;
        const QString p = env.image(pattern(1000, 3));
        env.f->Combo1->setText(p);
        if (silentCmd >= 0)
            env.loader.silent.insert(silentCmd);
        env.loader.silentBlock = silentBlock;
        // An answer whose checksum does not match counts as no answer, so the log ends as it does
        // for silence.
        if (corrupt)
            env.loader.corrupt.insert(0x38);
        if (closePort)
            Link::link().MSComm1.close();
        env.f->Command3->click();
        QCOMPARE(env.log(), QStringList({QString(), kTarget + p}) + tail);
        QCOMPARE(env.loader.framesOf(0x39).size(), blockFrames);
        QCOMPARE(env.loader.framesOf(0x3A).size(), endFrames);
        // Only a closed port brings up a message box; the other failures appear in the log alone.
        QCOMPARE(env.boxes.calls.size(), closePort ? 1 : 0);
        if (closePort)
            QCOMPARE(env.boxes.calls[0].prompt, QStringLiteral("请设置串口"));
    }

    void readBack_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("olderFile"); // bytes already in the file
        // Reading may start at 0, below the 1000h that a burn or an erase requires.
        QTest::newRow("whole memory") << "0" << "7FFF" << 256 << 0;
        QTest::newRow("two bytes") << "1000" << "1001" << 1 << 0;
        // 1000h to 113Fh is 320 bytes, two and a half blocks. Three blocks are requested, but the
        // file gets exactly 320 bytes.
        QTest::newRow("range of 320 bytes") << "1000" << "113F" << 3 << 0;
        // The old file is longer than the 128 bytes read, so writing over its beginning would
        // leave a tail of z bytes behind.
        QTest::newRow("longer file replaced whole") << "1000" << "107F" << 1 << 1000;
    }
    void readBack()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, blocks);
        QFETCH(int, olderFile);
        BurnerEnv env;
        const QString target = env.path(QStringLiteral("back.bin"));
        if (olderFile)
            writeFile(target, QByteArray(olderFile, 'z'));
        env.f->Combo2->setText(target);
        env.setRange(start, end);
        env.f->Command4->click();

        QCOMPARE(env.log(), QStringList({QString(), kLinkWait, QStringLiteral("read start......"),
                                         QStringLiteral("Read OK!!!!")}));
        const int s = int(Form15::hexAddress(start));
        const int e = int(Form15::hexAddress(end));
        const QList<QByteArray> reads = env.loader.framesOf(0x33);
        QCOMPARE(reads.size(), blocks);
        for (int i = 0; i < blocks; ++i) {
            QCOMPARE(reads[i].size(), 6);
            QCOMPARE(SimBootLoader::address(reads[i]), s + 128 * i);
        }
        QCOMPARE(env.loader.framesOf(0x32).size(), 1);
        // The command that starts the read carries address 0 whatever the range is; the addresses
        // are in the block requests.
        QCOMPARE(SimBootLoader::address(env.loader.framesOf(0x32)[0]), 0);
        QCOMPARE(env.loader.endOfReadCount, blocks);
        QCOMPARE(readFile(target), env.loader.flash.mid(s, e - s + 1));
        QCOMPARE(env.f->ProgressBar1->value(), 100);
        // With a file name already in Combo2, the read does not ask for one.
        QVERIFY(env.dialogs.calls.isEmpty());
    }

    void readFailures_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("silentCmd");
        QTest::addColumn<int>("silentBlock");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<int>("bar"); // the bar stood at 37 before
        const QString readStart = QStringLiteral("read start......");
        QTest::newRow("start just above 8000h") << "8001" << "7FFF" << -1 << -1 << QStringList{kStartError} << 37;
        // 8000h passes the check of the start, but then the end 7FFFh lies below it, so the error
        // names the end address. 8001h fails as a start.
        QTest::newRow("start 8000h") << "8000" << "7FFF" << -1 << -1 << QStringList{kEndError} << 37;
        QTest::newRow("start of eight digits") << "80000000" << "7FFF" << -1 << -1 << QStringList{kStartError}
                                               << 37;
        // The end must be at least 1000h even though the start may be 0.
        QTest::newRow("end 0FFF") << "0" << "0FFF" << -1 << -1 << QStringList{kEndError} << 37;
        QTest::newRow("end 8000") << "1000" << "8000" << -1 << -1 << QStringList{kEndError} << 37;
        QTest::newRow("link never answered") << "1000" << "7FFF" << 0x3B << -1 << QStringList{kLinkWait, kLinkNoAck}
                                             << 37;
        QTest::newRow("start of read unanswered")
            << "1000" << "7FFF" << 0x32 << -1 << QStringList{kLinkWait, readStart, kStartNoAck} << 37;
        // Five steps of a 7000h-byte read: one percent every third step.
        QTest::newRow("sixth block unanswered")
            << "1000" << "7FFF" << -1 << 5 << QStringList{kLinkWait, readStart, kNoAck} << 1;
        // Both blocks have arrived and the bar stands at 100, yet the read fails and the file
        // keeps its contents, because the end of the read was not answered.
        QTest::newRow("end of read unanswered")
            << "1000" << "10FF" << 0x34 << -1 << QStringList{kLinkWait, readStart, kNoAck} << 100;
    }
    void readFailures()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, silentCmd);
        QFETCH(int, silentBlock);
        QFETCH(QStringList, log);
        QFETCH(int, bar);
        BurnerEnv env;
        env.f->ProgressBar1->setValue(37);
        const QString target = env.path(QStringLiteral("back.bin"));
        writeFile(target, "keep me");
        env.f->Combo2->setText(target);
        env.setRange(start, end);
        if (silentCmd >= 0)
            env.loader.silent.insert(silentCmd);
        env.loader.silentBlock = silentBlock;
        env.f->Command4->click();
        QCOMPARE(env.log(), QStringList{QString()} + log);
        QCOMPARE(readFile(target), QByteArray("keep me"));
        QCOMPARE(env.f->ProgressBar1->value(), bar);
        // A log of one line means that an address was refused, and then nothing may have been
        // sent.
        if (log.size() == 1)
            QVERIFY(env.radio.raw.isEmpty());
        // The count includes the silent block once: it is requested a single time, and the read
        // stops there.
        if (silentBlock >= 0)
            QCOMPARE(env.loader.framesOf(0x33).size(), silentBlock + 1);
        QVERIFY(env.dialogs.calls.isEmpty());
    }

    void readAsksForAFile_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("chosen") << false;
        QTest::newRow("cancelled") << true;
    }
    void readAsksForAFile()
    {
        QFETCH(bool, cancel);
        BurnerEnv env;
        const QString target = env.path(QStringLiteral("asked.bin"));
        if (cancel)
            env.dialogs.cancel();
        else
            env.dialogs.choose(target);
        env.setRange(QStringLiteral("1000"), QStringLiteral("10FF"));
        env.f->Command4->click();
        // Cancelling the file dialog is no read error: the log still ends with OK, and only the
        // file is absent.
        QCOMPARE(env.log().last(), QStringLiteral("Read OK!!!!"));
        QCOMPARE(env.dialogs.calls.size(), 1);
        QVERIFY(env.dialogs.calls[0].save);
        QCOMPARE(env.dialogs.calls[0].flags, 2048);
        if (cancel) {
            QCOMPARE(env.f->Combo2->text(), QString());
            // No file ending in .bin may appear under another name either.
            QCOMPARE(QDir(env.dir.path()).entryList(QDir::Files).filter(QStringLiteral(".bin")), QStringList());
        } else {
            QCOMPARE(env.f->Combo2->text(), target);
            QCOMPARE(readFile(target), env.loader.flash.mid(0x1000, 256));
        }
    }

    void readBackFileCannotBeWritten()
    {
        BurnerEnv env;
        const QString target = env.path(QStringLiteral("no/such/folder/back.bin"));
        env.f->Combo2->setText(target);
        env.setRange(QStringLiteral("1000"), QStringLiteral("10FF"));
        env.f->Command4->click();
        const QStringList log = env.log();
        // Reading the radio and saving the file are reported apart, so the log says OK for the
        // first and then names the error of the second.
        QCOMPARE(log.mid(log.size() - 2),
                 QStringList({QStringLiteral("Read OK!!!!"), QStringLiteral("File write ERROR!!!!")}));
        QVERIFY(!QFileInfo::exists(target));
    }

    // An answer without the whole block is no block: the read fails and no
    // file is written, however the answer was framed.
    void readShortAnswer_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("block");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        const QByteArray full = SimRadio::replyFrame(0x3D, QByteArray(128, 'q'));
        // The frame is well formed, with a length of 0 and a matching checksum, so only a check of
        // the data length can reject it.
        QTest::newRow("empty answer") << "11FF" << 2 << QByteArray::fromHex("3d003d") << false;
        QTest::newRow("refusal of one byte") << "11FF" << 1 << SimRadio::replyFrame(0x48, QByteArray(1, '\x15'))
                                             << false;
        QTest::newRow("first block of 127 bytes") << "11FF" << 0 << SimRadio::replyFrame(0x3D, QByteArray(127, 'q'))
                                                  << false;
        // 1000h to 10CFh is 208 bytes: a full block and 80 more. The last answer therefore needs
        // 80 bytes and not 128, which makes 79 too few and 80 enough.
        QTest::newRow("last of 80 bytes, 79 sent") << "10CF" << 1 << SimRadio::replyFrame(0x3D, QByteArray(79, 'q'))
                                                   << false;
        QTest::newRow("last of 80 bytes, 80 sent") << "10CF" << 1 << SimRadio::replyFrame(0x3D, QByteArray(80, 'q'))
                                                   << true;
        QTest::newRow("whole block") << "11FF" << 3 << full << true;
    }
    void readShortAnswer()
    {
        QFETCH(QString, end);
        QFETCH(int, block);
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        BurnerEnv env;
        const QString target = env.path(QStringLiteral("back.bin"));
        writeFile(target, "keep me");
        env.f->Combo2->setText(target);
        env.setRange(QStringLiteral("1000"), end);
        env.loader.readBlockReply.insert(block, reply);
        env.f->Command4->click();
        const int len = int(Form15::hexAddress(end)) - 0x1000 + 1;
        if (ok) {
            QCOMPARE(env.log().last(), QStringLiteral("Read OK!!!!"));
            QByteArray expected = env.loader.flash.mid(0x1000, len);
            // A reply has two bytes in front of its data and a checksum behind, so its size less 3
            // is the length of the data.
            const QByteArray data = reply.mid(2, reply.size() - 3);
            // The block is cut to what the range still holds. In the row with 80 bytes, len is 208
            // and the offset 128, which leaves room for exactly 80.
            expected.replace(block * 128, qMin<int>(data.size(), len - block * 128), data.left(len - block * 128));
            QCOMPARE(readFile(target), expected);
            return;
        }
        QCOMPARE(env.log(), QStringList({QString(), kLinkWait, QStringLiteral("read start......"), kNoAck}));
        QCOMPARE(env.loader.framesOf(0x33).size(), block + 1);
        // After a short block the read stops without sending the end command, and the file is not
        // touched.
        QVERIFY(env.loader.framesOf(0x34).isEmpty());
        QCOMPARE(readFile(target), QByteArray("keep me"));
        QVERIFY(env.dialogs.calls.isEmpty());
    }

    // A loader that answers its link tries 150 ms late: the answer to the
    // try before the last is taken, and the one to the last must not pass
    // for the answer to the next command.
    void lateLinkAnswers_data()
    {
        QTest::addColumn<bool>("burn");
        QTest::addColumn<int>("slowCmd");   // answered after 300 ms
        QTest::newRow("burn, erase takes its time") << true << 0x38;
        QTest::newRow("burn, blocks take their time") << true << 0x39;
        QTest::newRow("read, start takes its time") << false << 0x32;
        QTest::newRow("read, blocks take their time") << false << 0x33;
    }
    void lateLinkAnswers()
    {
        QFETCH(bool, burn);
        QFETCH(int, slowCmd);
        BurnerEnv env;
        env.loader.defaultDelayMs = 30;
        env.loader.delayMs[0x3B] = 150;
        env.loader.delayMs[slowCmd] = 300;
        // While it works on a command, the loader misses whatever is sent to it and counts it as
        // unheard. The count checked below must stay 0, so the burner has to wait for each answer
        // before it sends on.
        env.loader.deafWhileWriting = true;
        if (burn) {
            const QByteArray img = pattern(1000, 31);
            env.f->Combo1->setText(env.image(img));
            env.f->Command3->click();
            QCOMPARE(env.log().last(), QStringLiteral("Write OK!!!!"));
            QCOMPARE(env.loader.flash.mid(0x1000, 1000), img);
            // 1000 bytes need eight blocks. Exactly eight frames mean that a block answered after
            // 300 ms was not sent a second time.
            QCOMPARE(env.loader.framesOf(0x39).size(), 8);
        } else {
            const QString target = env.path(QStringLiteral("back.bin"));
            env.f->Combo2->setText(target);
            env.setRange(QStringLiteral("1000"), QStringLiteral("13FF"));
            env.f->Command4->click();
            QCOMPARE(env.log().last(), QStringLiteral("Read OK!!!!"));
            QCOMPARE(readFile(target), env.loader.flash.mid(0x1000, 0x400));
        }
        QCOMPARE(env.loader.unheard, 0);
        // The first command went out only once the late answers had come.
        const QList<uint32_t> links = env.loader.timesOf(0x3B);
        const uint32_t first = env.loader.timesOf(burn ? 0x38 : 0x32).first();
        // The loader answers a link try after 150 ms. Only a longer pause lets the last answer
        // arrive before the first command, where it could otherwise be taken for that command's
        // answer.
        QVERIFY(first - links.last() > 150);
    }

    // A box or dialog left open during a burn holds the burner's pump past
    // the try's time; the answer that came meanwhile still counts, and the
    // burn goes on to its end.
    void dialogsDuringBurn_data()
    {
        QTest::addColumn<int>("which"); // 0 own file dialog, 1 main window's save, 2 exit question
        QTest::addColumn<int>("openMs");
        QTest::newRow("own file dialog") << 0 << 1500;
        QTest::newRow("main window's save dialog") << 1 << 1500;
        QTest::newRow("exit question answered No") << 2 << 1500;
        QTest::newRow("exit question, a long look") << 2 << 30000;
    }
    void dialogsDuringBurn()
    {
        QFETCH(int, which);
        QFETCH(int, openMs);
        BurnerEnv env;
        // Created after the environment, so its handler is the one in force during the burn.
        SlowDialog slow(openMs);
        const QByteArray img = pattern(2000, 41);
        const QString p = env.image(img);
        env.f->Combo1->setText(p);
        // Only the exit question uses this answer; the two file dialogs never ask.
        env.boxes.answers << Platform::vbNo;
        env.boxes.onShow = [&](const Platform::MsgBoxCall &) { VirtualEnv::runFor(static_cast<uint32_t>(openMs)); };
        env.loader.onFrame = [&](const QByteArray &frame) {
            // 1100h is the third block of a burn that starts at 1000h, so the dialog opens well
            // inside the run and only once.
            if (static_cast<uint8_t>(frame[0]) != 0x39 || SimBootLoader::address(frame) != 0x1100)
                return;
            // Opened from an event handled while the burner waits for this block's answer.
            QTimer::singleShot(0, env.w, [&env, which] {
                if (which == 0)
                    env.f->Command1->click();
                else if (which == 1)
                    env.w->MenuSave->trigger();
                else
                    env.w->close();
            });
        };
        env.f->Command3->click();
        QCOMPARE(env.log(), QStringList({QString(), kTarget + p, kLinkWait, QStringLiteral("write start......"),
                                         QStringLiteral("Write OK!!!!")}));
        // 2000 bytes need 16 blocks, the last one partly filled. A time-out caused by the open
        // dialog would end the burn early with fewer frames.
        QCOMPARE(env.loader.framesOf(0x39).size(), 16);
        QCOMPARE(env.loader.flash.mid(0x1000, img.size()), img);
        if (which == 2) {
            QCOMPARE(env.boxes.calls.size(), 1);
            QCOMPARE(env.boxes.calls[0].prompt, Module1::MsgText[19]);
            QVERIFY(!Platform::exiting());
            QVERIFY(Burner::loadedForm15());
        } else {
            QCOMPARE(slow.shown, 1);
        }
    }

    // A named pipe (or any file that is not a regular one) typed as the image
    // or the read-back file is refused with the window's file error, at once.
    void pipeRefused_data()
    {
        QTest::addColumn<bool>("asImage");
        QTest::newRow("image") << true;
        QTest::newRow("read-back file") << false;
    }
    void pipeRefused()
    {
        QFETCH(bool, asImage);
        BurnerEnv env;
        const QString pipe = env.path(QStringLiteral("pipe.bin"));
        makeFifo(pipe);
        if (asImage) {
            env.f->Combo1->setText(pipe);
            env.f->Command3->click();
            // The file is refused right after the target line, before the link is tried. A plain
            // open would hang here, since nothing ever writes to the pipe.
            QCOMPARE(env.log(), QStringList({QString(), kTarget + pipe, QStringLiteral("File read ERROR!!!!")}));
            QVERIFY(env.radio.raw.isEmpty());
        } else {
            env.f->Combo2->setText(pipe);
            env.setRange(QStringLiteral("1000"), QStringLiteral("10FF"));
            env.f->Command4->click();
            const QStringList log = env.log();
            // The pipe as a read-back file is noticed only when the data is to be saved, so the
            // read itself still runs and reports OK.
            QCOMPARE(log.mid(log.size() - 2),
                     QStringList({QStringLiteral("Read OK!!!!"), QStringLiteral("File write ERROR!!!!")}));
        }
        QVERIFY(isFifo(pipe)); // neither replaced nor removed
        // A folder is no image either.
        if (asImage) {
            env.f->Combo1->setText(env.dir.path());
            env.f->Command3->click();
            QCOMPARE(env.log().last(), QStringLiteral("File read ERROR!!!!"));
        }
    }

    void erase_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("program area") << "1000" << "7FFF" << true
                                      << QStringList{kLinkWait, QStringLiteral("Erase start......"),
                                                     QStringLiteral("Erase OK!!!!")}
                                      << QByteArray::fromHex("3803107f00ca");
        QTest::newRow("unanswered") << "1000" << "7FFF" << false
                                    << QStringList{kLinkWait, QStringLiteral("Erase start......"), kStartNoAck}
                                    << QByteArray::fromHex("3803107f00ca");
        // Only the high bytes of the addresses are sent, here 7Ah and 7Fh. The sum of the frame is
        // 134h, of which the checksum keeps 34h.
        QTest::newRow("pages 7Ah..7Fh") << "7a00" << "7fff" << true
                                        << QStringList{kLinkWait, QStringLiteral("Erase start......"),
                                                       QStringLiteral("Erase OK!!!!")}
                                        << QByteArray::fromHex("38037a7f0034");
        // An erase has the same limits for its addresses as a burn, with 7A00h as the highest
        // start.
        QTest::newRow("start 7A01") << "7A01" << "7FFF" << true << QStringList{kStartError} << QByteArray();
        QTest::newRow("start of eight digits") << "F0001000" << "7FFF" << true << QStringList{kStartError}
                                               << QByteArray();
        QTest::newRow("end below start") << "3000" << "2FFF" << true << QStringList{kEndError} << QByteArray();
    }
    void erase()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, answered);
        QFETCH(QStringList, log);
        QFETCH(QByteArray, frame);
        BurnerEnv env;
        env.setRange(start, end);
        if (!answered)
            env.loader.silent.insert(0x38);
        env.f->Command5->click();
        QCOMPARE(env.log(), QStringList{QString()} + log);
        const QList<QByteArray> erases = env.loader.framesOf(0x38);
        if (frame.isEmpty()) {
            QVERIFY(env.radio.raw.isEmpty());
        } else {
            QCOMPARE(erases.size(), 1);
            QCOMPARE(erases[0].toHex(), frame.toHex());
            // One link frame and one erase, even when the erase stays unanswered: it is not
            // repeated, and no end command follows.
            QCOMPARE(env.loader.got.size(), 2);
        }
    }

    // The progress count is the burner's own: the main window's watchdog,
    // ticking and giving up between the answers, never resets it.
    void progressWithWatchdogRunning()
    {
        BurnerEnv env;
        env.f->Combo1->setText(env.image(pattern(32768, 4)));
        // With 40 ms for each answer and a watchdog interval of 10 ms, the watchdog ticks several
        // times within each wait.
        env.loader.defaultDelayMs = 40;
        Module1::RetryCnt = 0;
        Link::link().Timer3.setInterval(10);
        Link::link().Timer3.setEnabled(true);
        env.f->Command3->click();
        QCOMPARE(env.log().last(), QStringLiteral("Write OK!!!!"));
        // Proves that the watchdog really gave up during the burn; without that the progress check
        // would show nothing.
        QCOMPARE(Module1::GiveUp, int16_t(1));
        // 223 steps after the first block, one percent every third step.
        QCOMPARE(env.barValues.size(), 75);
        // 223 steps make 74 full groups of three, so the bar shows 1 to 74 and then jumps to 100
        // at the end: 75 values in all.
        for (int i = 0; i < 74; ++i)
            QCOMPARE(env.barValues[i], i + 1);
        QCOMPARE(env.barValues.last(), 100);
    }

    void oneOperationAtATime()
    {
        BurnerEnv env;
        const QString p = env.image(pattern(2000, 6));
        env.f->Combo1->setText(p);
        bool busyDuring = false;
        env.loader.onFrame = [&](const QByteArray &frame) {
            if (static_cast<uint8_t>(frame[0]) == 0x39 && SimBootLoader::address(frame) == 0x1100) {
                busyDuring = Link::link().busy();
                // These clicks come from inside the burn, while it is sending its third block.
                // Each must return without a frame or a log line, or the counts below no longer
                // fit.
                env.f->Command5->click();
                env.f->Command4->click();
                env.f->Command3->click();
            }
        };
        env.f->Command3->click();
        QVERIFY(busyDuring);
        QCOMPARE(env.log(), QStringList({QString(), kTarget + p, kLinkWait, QStringLiteral("write start......"),
                                         QStringLiteral("Write OK!!!!")}));
        QCOMPARE(env.loader.got.size(), 1 + 1 + 16 + 1);
        QVERIFY(!Link::link().busy());

        // Nor while another window talks to the radio.
        env.loader.got.clear();
        // Holds the link until the end of the test, as another window's exchange would. The
        // burner's buttons then do nothing and say nothing: the log keeps its five lines.
        Link::OperationScope other;
        QVERIFY(other.ok());
        env.f->Command3->click();
        env.f->Command4->click();
        env.f->Command5->click();
        QCOMPARE(env.log().size(), 5);
        QVERIFY(env.loader.got.isEmpty());
    }

    // Closing the window ends its burn at the next wait; the window goes
    // once the handler has returned.
    void closeDuringBurn()
    {
        BurnerEnv env;
        env.f->Combo1->setText(env.image(pattern(2000, 7)));
        QPointer<Form15> w = env.f;
        env.loader.onFrame = [&](const QByteArray &frame) {
            if (static_cast<uint8_t>(frame[0]) == 0x39 && SimBootLoader::address(frame) == 0x1100)
                w->close();
        };
        env.f->Command3->click();
        QVERIFY(!w.isNull()); // still there while its handler ran
        QVERIFY(!w->isVisible());
        // The window closes as the third block goes out, so that frame is the last one; neither a
        // further block nor the end command may follow.
        QCOMPARE(env.loader.framesOf(0x39).size(), 3);
        QVERIFY(env.loader.framesOf(0x3A).isEmpty());
        // The log treats the broken wait like a block without an answer.
        QCOMPARE(w->logLines().last(), kNoAck);
        // Deletion is only requested when the window closes, so the event is delivered here by
        // hand before the pointers are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
        QVERIFY(!Burner::loadedForm15());
        QVERIFY(!Link::link().busy());
    }
};

QTEST_MAIN(TestFirmwareBurner)
#include "test_firmware_burner.moc"
