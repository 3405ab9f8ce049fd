#include "main/channel_files.h"
#include "link/module1.h"
#include "link/radio_link.h"
#include "link/tone_tables.h"
#include "main/channel_grid.h"
#include "main/channel_sheet.h"
#include "main/form1.h"
#include "main/language.h"
#include "main/option_dropdowns.h"
#include "main/text_tables.h"
#include "main/tone_dropdowns.h"
#include "platform/codepage.h"
#include "platform/filedialog.h"
#include "platform/msgbox.h"
#include "platform/profile.h"
#include "platform/regular_file.h"
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <iterator>

using namespace Module1;
using namespace Platform;

namespace ChannelFiles {

namespace {


Form1 &F() { return *form1(); }

// The ten row sections: one key per grid row, the prefix of rows 0..9 ending
// in "0" so that every key has two digits ("rxfreq03", "rxfreq12").
struct RowSection {
    const char *section;
    const char *prefix0;
    const char *prefix;
};
const RowSection kRowSections[] = {
    {"Rxfreq", "rxfreq0", "rxfreq"},       {"Txfreq", "txfreq0", "txfreq"},
    {"RxCtc", "rxctc0", "rxctc"},          {"TxCtc", "txctc0", "txctc"},
    {"BAND", "band0", "band"},             {"POWER", "power0", "power"},
    {"RxCtcFreq", "rxctcfreq0", "rxctcfreq"}, {"TxCtcFreq", "txctcfreq0", "txctcfreq"},
    {"RxCdc", "rxcdc0", "rxcdc"},          {"TxCdc", "txcdc0", "txcdc"},
};

QString rowKey(const RowSection &s, int row)
{
    return QString::fromLatin1(row < 10 ? s.prefix0 : s.prefix) + QString::number(row);
}

// The value of row `row` for row section number `section` (order of kRowSections).
QString rowValue(int section, int row)
{
    Form1 &w = F();
    switch (section) {
    case 0: return w.Text1[row]->text();
    case 1: return w.Text3[row]->text();
    case 2: return w.Text5[row]->text();
    case 3: return w.Text2[row]->text();
    case 4: return w.Text4[row]->text();
    case 5: return w.Text6[row]->text();
    case 6: return rxctcfreq[row];
    case 7: return txctcfreq[row];
    case 8: return rxcdc[row];
    default: return txcdc[row];
    }
}

const char *const kOptionKeys[OptCount] = {"freqsel",  "txen", "busytxdis", "dtmfen",
                                           "voicebrc", "sos",  "bluetooth", "fm",
                                           "autolock", "freqband", "tot",   "agingtest"};

// Warnings in the language the window shows now.
void warn(const char *chinese, const char *english)
{
    const bool inEnglish = MsgText[1] == QLatin1String("NOTE");
    msgBox(QString::fromUtf8(inEnglish ? english : chinese), vbExclamation, MsgText[1]);
}

void pauseTimers()
{
    F().Timer1().setEnabled(false);
    F().Timer2.setEnabled(false);
}

void resumeTimers()
{
    F().Timer1().setEnabled(true);
    F().Timer2.setEnabled(true);
}

// The file being opened, read once for the line count and the reader.
struct OpenedFile {
    QString path;
    QByteArray bytes;
};
const OpenedFile *g_opened = nullptr;

bool readBytes(const QString &path, QByteArray &bytes)
{
    if (g_opened && g_opened->path == path) {
        bytes = g_opened->bytes;
        return true;
    }
    QFile f;
    if (!Platform::openRegularFile(f, path))
        return false;
    bytes = f.readAll();
    return f.error() == QFileDevice::NoError;
}

} // namespace

QList<QByteArray> splitLines(const QByteArray &all)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i] != '\r')
            continue;
        lines.append(all.mid(start, i - start));
        if (i + 1 < all.size() && all[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < all.size())
        lines.append(all.mid(start));
    return lines;
}

int CalFileLineCnt(const QString &path)
{
    QByteArray bytes;
    if (!readBytes(path, bytes))
        return -1;
    // Counted, not split: the count only picks the reader.
    const qsizetype lines = bytes.count('\r') + (!bytes.isEmpty() && !bytes.endsWith('\r') &&
                                                 !bytes.endsWith("\r\n") ? 1 : 0);
    return static_cast<int>(std::min<qsizetype>(lines, INT_MAX));
}

bool readFileLines(const QString &path, QStringList &lines)
{
    QByteArray bytes;
    if (!readBytes(path, bytes))
        return false;
    lines.clear();
    // A BOM before the first line would spoil its number (the mode line).
    bytes.remove(0, utf8BomLength(bytes));
    for (const QByteArray &l : splitLines(bytes))
        lines.append(fromAnsi(l));
    return true;
}

bool WriteSaveFile(const QString &path)
{
    ProfileBatch file(path);
    for (int s = 0; s < int(std::size(kRowSections)); ++s) {
        const QString section = QString::fromLatin1(kRowSections[s].section);
        for (int row = 0; row < kFileRows; ++row)
            file.writeString(section, rowKey(kRowSections[s], row), rowValue(s, row));
    }
    const QString config = QStringLiteral("Config");
    auto writeInt = [&](const char *key, int16_t v) {
        file.writeString(config, QString::fromLatin1(key), QString::number(v));
    };
    writeInt("freqsel", freqsel);
    writeInt("normalmode", normalmode);
    writeInt("txen", txen);
    writeInt("busytxdis", busytxdis);
    writeInt("dtmfen", dtmfen);
    writeInt("voicebrc", voicebrc);
    writeInt("sos", sos);
    writeInt("bluetooth", bluetooth);
    writeInt("fm", fm);
    file.writeString(config, QStringLiteral("chtot"), F().Combo12->text());
    file.writeString(config, QStringLiteral("freqstep"), F().Combo13->text());
    writeInt("autolock", autolock);
    writeInt("freqband", freqband);
    writeInt("tot", tot);
    writeInt("agingtest", agingtest);
    return file.commit();
}

bool ReadSaveFile(const QString &path)
{
    QByteArray bytes;
    if (!readBytes(path, bytes))
        return false; // an unreadable file must not read as one without keys
    const ProfileBatch file(path, bytes);

    // An integer that does not fit 16 bits takes the key's default.
    auto intKey = [&](const char *key) -> int16_t {
        const int v = file.getInt(QStringLiteral("config"), QString::fromLatin1(key), 0);
        return (v < -32768 || v > 32767) ? 0 : static_cast<int16_t>(v);
    };

    ChannelSheet s;
    s.normalmode = intKey("normalmode");
    Column *columns[] = {&s.rxFreq, &s.txFreq, &s.rxTone, &s.txTone, &s.band,
                         &s.power,  &s.rxCtcFreq, &s.txCtcFreq, &s.rxCdc, &s.txCdc};
    for (int c = 0; c < int(std::size(kRowSections)); ++c) {
        std::array<QString, kFileRows> values;
        const QString section = QString::fromLatin1(kRowSections[c].section);
        for (int row = 0; row < kFileRows; ++row)
            values[row] = file.getString(section, rowKey(kRowSections[c], row), QString());
        *columns[c] = values;
    }
    for (int o = 0; o < OptCount; ++o)
        s.options[o] = intKey(kOptionKeys[o]);
    s.chtot = file.getString(QStringLiteral("Config"), QStringLiteral("chtot"), QStringLiteral("22"));
    s.freqstep =
        file.getString(QStringLiteral("Config"), QStringLiteral("freqstep"), QStringLiteral("100"));
    applySheet(s);
    return true;
}

namespace {

enum class Opened { Taken, Cancelled, Refused };

Opened openFile()
{
    // The table must not change under a write or read that is pumping events.
    if (Link::link().busy())
        return Opened::Refused;
    pauseTimers();
    FileDialogCall call;
    call.save = false;
    call.filter = QStringLiteral("x958(*.958)|*.958");
    call.flags = cdlOFNFileMustExist;
    const FileDialogResult chosen = fileDialog(call);
    const QString file = chosen.cancelled ? QString() : chosen.fileName;
    if (file.isEmpty()) {
        resumeTimers();
        return Opened::Cancelled;
    }

    enum { Taken, Unreadable, BadContent } outcome = Taken;
    // Read once: the count and the reader below take these bytes.
    OpenedFile opened{file, QByteArray()};
    const bool readable = readBytes(file, opened.bytes);
    g_opened = readable ? &opened : nullptr;
    struct Release {
        ~Release() { g_opened = nullptr; }
    } release;
    const int n = readable ? CalFileLineCnt(file) : -1;
    auto read = [&](bool (*reader)(const QString &)) {
        if (!reader(file))
            outcome = BadContent;
    };
    switch (n) {
    case -1: outcome = Unreadable; break;
    case 132: read(ReadSaveFile_V05); break;
    case 212: break; // a layout that is read no more: only the closing steps run
    case 213: read(ReadSaveFile_V13); break;
    case 214: read(ReadSaveFile_V16); break;
    case 215: read(ReadSaveFile_V18); break;
    default:
        if (!ReadSaveFile(file))
            outcome = Unreadable;
        break;
    }
    if (outcome != Taken) {
        if (outcome == Unreadable)
            warn("文件读取错误", "File read error");
        else
            warn("文件格式错误，未载入", "File format error, not loaded");
        resumeTimers();
        return Opened::Refused;
    }

    resumeTimers();
    Grid::setFreqTabStops(false);
    Grid::RESET_Ch_Sel();
    // Every option drop-down shows what the file set, Combo4 the code list in
    // force: a write captures its indexes from these texts again.
    Options::Show_Combo();
    return Opened::Taken;
}

} // namespace

bool MenuFileOpen_Click() { return openFile() == Opened::Taken; }

void Command5_Click()
{
    if (fixch == 1)
        return;
    // A cancelled dialog still re-captions the window in the marked language
    // (a file opened from the menu may have moved the mark); a refused file
    // leaves everything as it was.
    if (openFile() == Opened::Refused)
        return;
    Form1 &w = F();
    const QString customWord = UiText[61];
    TextTables::load_lang(!w.eng->isChecked());
    Language::Show_UiText();
    Options::Show_Combo();
    // An older file can switch the language. The code list and the tone lookup
    // lists then take the new custom word, as at a language switch, or the
    // next write would find no code for the rewritten custom cells.
    if (normalmode == 1 && UiText[61] != customWord) {
        ToneTables::init_tone_pro();
        Grid::RESET_TEXT();
        ToneDrop::fillToneList(w.Combo2[0]);
        ToneDrop::fillToneList(w.Combo3[0]);
    }
}

void MenuSave_Click()
{
    Grid::RESET_TEXT();
    pauseTimers();
    FileDialogCall call;
    call.save = true;
    call.filter = QStringLiteral("s958(*.958)|*.958");
    call.flags = cdlOFNPathMustExist;
    call.fileName = QString();
    const FileDialogResult chosen = fileDialog(call);
    if (!chosen.cancelled && !chosen.fileName.isEmpty()) {
        if (!WriteSaveFile(chosen.fileName))
            warn("保存文件失败", "Save file error");
    }
    Grid::setFreqTabStops(false);
    resumeTimers();
}

void Command6_Click() { MenuSave_Click(); }

void install()
{
    Form1 &w = F();
    QObject::connect(w.Command5, &QPushButton::clicked, &w, [] { Command5_Click(); });
    QObject::connect(w.MenuFileOpen, &QAction::triggered, &w, [] { MenuFileOpen_Click(); });
    QObject::connect(w.Command6, &QPushButton::clicked, &w, [] { Command6_Click(); });
    QObject::connect(w.MenuSave, &QAction::triggered, &w, [] { MenuSave_Click(); });
}

} // namespace ChannelFiles
