// The older channel-file layouts: one value per line, no names, told apart
// only by their line count. Read only; the program saves the INI layout.
#include "main/channel_files.h"
#include "main/channel_sheet.h"
#include "platform/convert.h"
#include <QStringList>
#include <initializer_list>

using namespace Platform;

namespace ChannelFiles {

namespace {

// A truth line: True or False in any letter case, or a number (0 false).
bool truthValue(const QString &line, bool &out)
{
    const QString t = line.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        out = true;
        return true;
    }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        out = false;
        return true;
    }
    double v = 0;
    if (!textToNumber(t, v))
        return false;
    out = v != 0;
    return true;
}

// Column blocks of 25 lines from `first` on, in the order given.
void readColumns(const QStringList &lines, int first, std::initializer_list<Column *> columns)
{
    int at = first;
    for (Column *c : columns) {
        std::array<QString, kFileRows> values;
        for (int row = 0; row < kFileRows; ++row)
            values[row] = lines[at++];
        *c = values;
    }
}

// V13, V16 and V18 differ only in their option lines: V16 lacks the aging
// test, V13 the time-out timer as well.
bool readNumbered(const QString &path, int optionLines)
{
    static const Opt kOptions[] = {OptTxen, OptBusytxdis, OptDtmfen, OptVoicebrc, OptSos,
                                   OptBluetooth, OptFm, OptAutolock, OptTot, OptAgingtest};
    QStringList lines;
    if (!readFileLines(path, lines))
        return false;
    // mode, six columns, standard, count, step, options, language, two columns
    if (lines.size() != 1 + 6 * kFileRows + 3 + optionLines + 1 + 2 * kFileRows)
        return false;

    ChannelSheet s;
    int16_t n = 0;
    if (!textToInt16(lines[0], n))
        return false;
    s.normalmode = n;
    readColumns(lines, 1, {&s.rxFreq, &s.txFreq, &s.rxTone, &s.txTone, &s.band, &s.power});
    int at = 1 + 6 * kFileRows;
    if (!textToInt16(lines[at++], n))
        return false;
    s.options[OptFreqsel] = n;
    s.chtot = lines[at++];
    s.freqstep = lines[at++];
    for (int i = 0; i < optionLines; ++i) {
        if (!textToInt16(lines[at++], n))
            return false;
        s.options[kOptions[i]] = n;
    }
    bool chinese = true;
    if (!truthValue(lines[at++], chinese))
        return false;
    s.chinese = chinese;
    readColumns(lines, at, {&s.rxCtcFreq, &s.txCtcFreq});
    applySheet(s);
    return true;
}

} // namespace

bool ReadSaveFile_V18(const QString &path) { return readNumbered(path, 10); }
bool ReadSaveFile_V16(const QString &path) { return readNumbered(path, 9); }
bool ReadSaveFile_V13(const QString &path) { return readNumbered(path, 8); }

bool ReadSaveFile_V05(const QString &path)
{
    QStringList lines;
    if (!readFileLines(path, lines) || lines.size() != 1 + 5 * kFileRows + 6)
        return false;
    ChannelSheet s;
    s.modeText = lines[0];
    readColumns(lines, 1, {&s.rxFreq, &s.txFreq, &s.rxTone, &s.txTone, &s.band});
    int at = 1 + 5 * kFileRows;
    s.standardText = lines[at++];
    s.chtot = lines[at++];
    s.freqstep = lines[at++];
    s.txenText = lines[at++];
    s.busytxdisText = lines[at++];
    s.dtmfenText = lines[at++];
    applySheet(s);
    return true;
}

} // namespace ChannelFiles
