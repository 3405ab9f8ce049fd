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
    int channelCount = 0;     // C, capped at 25
};

// Applies RxData[0..2] (A, B, C, whatever the reply's length) to normalmode and
// the ten option indexes. The band of the radio is not adopted: freqband
// becomes defband. A count above 25 becomes 25, in RxData[2] too.
SettingsApplied apply_set_reply();

} // namespace Link
