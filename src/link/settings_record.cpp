/*
 * Builds the settings write and read requests in SendBuf and decodes the settings reply from
 * RxData, with the option globals of Module1 as the state on both sides. One bit table drives
 * packing and decoding, so an option is written and read back at the same place. A count text is
 * handled in two ways: channelCount turns whatever it gets into 1..25, while pack_set_cmd refuses
 * a text that is not a number in that range. Sending the finished frame is left to the caller.
 */
#include "link/settings_record.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/module1.h"
#include "platform/convert.h"
#include <cmath>

using namespace Module1;

namespace Link {

namespace {

// The pointer leads to the live option global, so the table holds no copy that could go stale;
// value is a single-bit mask within the chosen byte.
struct OptionBit {
    int16_t *index;
    int byteNo; // 0: A, 1: B
    int value;
};

// In the order the record adds them.
const OptionBit kOptionBits[] = {
    {&normalmode, 0, 0x40}, {&txen, 0, 0x80},      {&busytxdis, 0, 0x04}, {&dtmfen, 0, 0x20},
    {&bluetooth, 0, 0x08},  {&voicebrc, 1, 0x80},  {&sos, 1, 0x10},       {&fm, 1, 0x04},
    {&autolock, 1, 0x08},   {&tot, 1, 0x40},       {&agingtest, 1, 0x20},
};

// True just for None, so a caller can record the outcome and return it in one statement; a null
// out drops the reason.
bool setFault(SettingsFault *out, SettingsFault f)
{
    if (out)
        *out = f;
    return f == SettingsFault::None;
}

// Compares against ASCII digits, since QChar::isDigit would also accept the digits of other
// scripts.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isHexDigit(QChar c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The text starts (after blanks) with something its leading number is read
// from: digits with an optional sign or point, or "&H" and a hex digit.
bool startsWithNumber(const QString &t)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && (t[i] == u' ' || t[i] == u'\t'))
        ++i;
    // The bound i + 2 < n makes sure a character follows the prefix; a bare "&H" falls through and
    // fails the digit test below.
    if (i + 2 < n && t[i] == u'&' && (t[i + 1] == u'H' || t[i + 1] == u'h'))
        return isHexDigit(t[i + 2]);
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    if (i < n && t[i] == u'.')
        ++i;
    return i < n && isDigit(t[i]);
}

// The limits are tested on the double before the cast, because casting a value too large for int
// is undefined.
int clampCount(double n)
{
    if (!(n >= 1)) // NaN included
        return 1;
    if (n > kChannels)
        return kChannels;
    return static_cast<int>(n);
}

} // namespace

int channelCount(const QString &text)
{
    if (!startsWithNumber(text))
        return kDefaultChannelCount;
    // Rounding comes before the clamp: "13.5" gives 14, "-3" gives 1 and "40" gives 25.
    return clampCount(std::nearbyint(Platform::leadingNumber(text)));
}

int channelCount(int countByte) { return clampCount(countByte); }

QString channelCountText(const QString &text) { return QString::number(channelCount(text)); }

bool pack_set_cmd(const QString &channelCountText, SettingsFault *fault)
{
    // All checks come before the first write to SendBuf, so a refused record leaves the previous
    // frame whole.
    int p1 = 0, p2 = 0;
    if (!Platform::toByte(CmdPar1, p1) || !Platform::toByte(CmdPar2, p2))
        return setFault(fault, SettingsFault::Parameter);
    if (freqband < 0 || freqband > 3)
        return setFault(fault, SettingsFault::Band);
    double count = 0;
    if (!Platform::textToNumber(channelCountText, count))
        return setFault(fault, SettingsFault::ChannelCount);
    int c = 0;
    if (!Platform::toByte(count, c) || c < 1 || c > kChannels)
        return setFault(fault, SettingsFault::ChannelCount);

    // The masks do not overlap, so adding never carries: with every option on, A is 0x13 + 0xEC =
    // 0xFF and B with band 3 is 3 + 0xFC = 0xFF. With only normalmode and txen at 1, A is 0x13 +
    // 0x40 + 0x80 = 0xD3.
    int ab[2] = {kSettingsBaseA, freqband};
    for (const OptionBit &o : kOptionBits)
        if (*o.index == 1)
            ab[o.byteNo] += o.value;

    SendBuf[0] = Cmd::WriteSettings;
    // Counts the bytes SendBuf[2] to SendBuf[7]; a byte added to the record must raise it.
    SendBuf[1] = 6;
    SendBuf[2] = static_cast<uint8_t>(p1);
    SendBuf[3] = static_cast<uint8_t>(p2);
    SendBuf[4] = static_cast<uint8_t>(ab[0]);
    SendBuf[5] = static_cast<uint8_t>(ab[1]);
    SendBuf[6] = static_cast<uint8_t>(c);
    SendBuf[7] = 0;
    finish_frame();
    return setFault(fault, SettingsFault::None);
}

bool pack_rdset_cmd()
{
    int p1 = 0, p2 = 0;
    if (!Platform::toByte(CmdPar1, p1) || !Platform::toByte(CmdPar2, p2))
        return false;
    SendBuf[0] = Cmd::ReadSettings;
    SendBuf[1] = 3;
    SendBuf[2] = static_cast<uint8_t>(p1);
    SendBuf[3] = static_cast<uint8_t>(p2);
    SendBuf[4] = 4;
    finish_frame();
    return true;
}

SettingsApplied apply_set_reply()
{
    SettingsApplied out;
    const int ab[2] = {RxData[0] & 0xFF, RxData[1] & 0xFF};

    // The mode is handled apart from the other options because a change must be reported to the
    // window; a reply that repeats the current mode leaves modeChanged false.
    const int16_t mode = (ab[0] & 0x40) ? 1 : 0;
    if (mode == 1 && normalmode != 1) {
        normalmode = 1;
        out.modeChanged = true;
    } else if (mode == 0 && normalmode == 1) {
        normalmode = 0;
        out.modeChanged = true;
    }
    for (const OptionBit &o : kOptionBits) {
        if (o.index == &normalmode)
            continue;
        *o.index = (ab[o.byteNo] & o.value) ? 1 : 0;
    }

    // The band in use is the configured one, whatever the radio says.
    freqband = defband;

    // Written back so that later readers of RxData[2] see the same count as the returned struct.
    RxData[2] = static_cast<int16_t>(channelCount(RxData[2]));
    out.channelCount = RxData[2];
    return out;
}

} // namespace Link
