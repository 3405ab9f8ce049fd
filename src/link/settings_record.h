// The radio's options on the wire: the settings record (option byte A, band and
// option byte B, channel count C), the 'X' frame that writes it, the 'S' request
// that asks for it, and the decoding of the radio's answer into the option
// indexes. The window shows the result (RadioRead::unpack_set).
#pragma once
#include <QString>

namespace Link {

// Why a settings record cannot be built. Nothing is built in either case.
enum class SettingsFault {
    None,
    Parameter,    // CmdPar1 or CmdPar2 outside 0..255
    Band,         // freqband outside 0..3: it would spill into the option bits of B
    ChannelCount, // the count text is not a number from 1 to 25
};

// The channel count, 1..25, that a count text (config.ini, a channel file)
// or the count byte of the radio's settings reply stands for. A text counts
// by the number at its start, halves to the even neighbour ("30abc" is 30,
// "12.5" is 12); a text that does not start with a number counts as 22. Below
// 1 the count is 1, above 25 it is 25. Every place that sets the count
// drop-down and the row enabling go through this, so both always agree.
constexpr int kDefaultChannelCount = 22;
// The channels the radio keeps, rows 0..24 of the table; the highest count.
constexpr int kChannels = 25;
int channelCount(const QString &text);
int channelCount(int countByte);
// channelCount(text) as the drop-down's item text ("1" .. "25").
QString channelCountText(const QString &text);

// Option byte A with every option at 0: bits 0, 1 and 4 are always set.
constexpr int kSettingsBaseA = 0x13;

// 'X': 58h 06h CmdPar1 CmdPar2 A B C 00h checksum, SendLen 9. A and B from the
// option indexes (a bit is set exactly when its index is 1) and freqband; C is
// the channel-count text. False (SendBuf and SendLen untouched) on a fault.
bool pack_set_cmd(const QString &channelCountText, SettingsFault *fault = nullptr);

// 'S': 53h 03h CmdPar1 CmdPar2 04h checksum, SendLen 6.
bool pack_rdset_cmd();

// What a settings reply changed, for the window to show.
struct SettingsApplied {
    bool modeChanged = false; // normalmode now differs: the code lists must be rebuilt
    int channelCount = 0;     // C as channelCount(int) takes it
};

// Applies RxData[0..2] (A, B, C, whatever the reply's length) to normalmode and
// the ten option indexes. The band of the radio is not adopted: freqband
// becomes defband. The count byte becomes channelCount(C), in RxData[2] too
// (0 from a short reply becomes 1).
SettingsApplied apply_set_reply();

} // namespace Link
