// Everything a channel file can hold, read in full before the window changes:
// a file that cannot be taken leaves the table as it was, and one that can is
// put into the window in a single pass, in the order the program has always
// loaded files (the cells' change checks and the tone list depend on it).
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace ChannelFiles {

constexpr int kFileRows = 25;

// The option indexes a file can carry, in the order they are stored.
enum Opt {
    OptFreqsel,
    OptTxen,
    OptBusytxdis,
    OptDtmfen,
    OptVoicebrc,
    OptSos,
    OptBluetooth,
    OptFm,
    OptAutolock,
    OptFreqband,
    OptTot,
    OptAgingtest,
    OptCount
};

// The module-wide option index behind an Opt.
int16_t &optionIndex(Opt o);

using Column = std::optional<std::array<QString, kFileRows>>;

struct ChannelSheet {
    // Code-list mode: an index (INI, V13..V18) or the mode drop-down's text (V05).
    std::optional<int16_t> normalmode;
    std::optional<QString> modeText;

    // Grid columns (V05 has no power column).
    Column rxFreq, txFreq, rxTone, txTone, band, power;
    // Custom tone values (V05 has none; only the INI layout has the DCS values).
    Column rxCtcFreq, txCtcFreq, rxCdc, txCdc;

    std::array<std::optional<int16_t>, OptCount> options;

    // V05 keeps drop-down texts where later layouts keep indexes.
    std::optional<QString> standardText, txenText, busytxdisText, dtmfenText;

    std::optional<QString> chtot;    // channel count, as the file has it
    std::optional<QString> freqstep; // step in kHz

    // Language line of V13..V18: true = Chinese.
    std::optional<bool> chinese;
};

// Puts the sheet into the window and ends with RESET_TEXT.
void applySheet(const ChannelSheet &s);

} // namespace ChannelFiles
