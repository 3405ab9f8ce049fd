// One channel on the wire: the channel record carried by the 'W' frame and by
// the reply to the 'R' request. Step counts above BandBase on the 5 or 6.25 kHz
// raster, code bytes (positions in the tone lists, inverted codes and the
// custom CTCSS entry folded down by 105 with an invert bit), the custom CTCSS
// or 24-bit custom DCS values, and the flag byte.
#pragma once
#include <QString>
#include <QStringList>

namespace Link {

// A row as the record sees it: the cell texts and the row's custom values.
struct ChannelRowTexts {
    QString rxFreq, txFreq; // MHz
    QString rxTone, txTone; // tone list texts
    QString band, power;    // bandwidth and power words
    QString rxCtcss, txCtcss; // custom CTCSS in Hz ("67.0")
    QString rxDcs, txDcs;     // custom DCS, decimal text of up to 24 bits
    int rxStepFlag = 0, txStepFlag = 0; // 1: 6.25 kHz raster
};

// Why a row cannot be encoded. Nothing is built in either case.
enum class ChannelFault {
    None,
    Parameter,   // CmdPar1 or CmdPar2 outside 0..255
    RxFrequency, // not a number, below the band base, or too far above it
    TxFrequency,
    RxTone,      // the text is in no item of its list
    TxTone,
    RxCtcss,     // custom CTCSS not a number or its tenfold outside 0..32767
    TxCtcss,
    RxDcs,       // custom DCS (with "CDCSS") not a number or outside 0..16777215
    TxDcs,
};

// The code byte that marks the custom DCS entry; a record carrying it on
// either side has 13 bytes and no invert bits.
constexpr int kCustomDcsCode = 162;
constexpr int kInvertFold = 105;
constexpr int kFlagRxStep = 0x01, kFlagTxStep = 0x02, kFlagWide = 0x04, kFlagRxInvert = 0x08,
              kFlagTxInvert = 0x10, kFlagHigh = 0x20;

// The bandwidth and power words, in either language.
bool isWideWord(const QString &text);
bool isHighWord(const QString &text);

// 1 when the frequency text lies on the 6.25 kHz raster above `base`, 0
// otherwise. The record's step flag is taken from the text it sends.
int stepFlagForText(const QString &freqText, double base);

// 'W': 57h, N (13 or 15), CmdPar1, CmdPar2, the record, checksum. Counts from
// BandBase. Code bytes from the exact position of the tone text in rxList
// (receive) and txList (transmit).
bool pack_ch_cmd(const ChannelRowTexts &row, const QStringList &rxList, const QStringList &txList,
                 ChannelFault *fault = nullptr);

// 'R': 52h 03h CmdPar1 CmdPar2 05h checksum.
bool pack_rdch_cmd();

// A reply decoded for one row.
struct ChannelDecoded {
    QString rxFreq, txFreq; // "000.00000"
    QString rxTone, txTone; // list items; empty past the end of a list
    bool wide = false, high = false;
    bool rxCdcss = false, txCdcss = false; // the tone reads "CDCSS"
    QString rxCustom, txCustom; // decimal DCS value with CDCSS, else the CTCSS in Hz
};

// Decodes RxData (RxIdx data bytes) with the steps and code positions of the
// flag byte. False when the reply is empty or longer than its record: the row
// keeps what it shows. A short reply is decoded with the older RxData bytes.
// Folds the invert bits into RxData[4] and RxData[5] as the lists count them.
bool decode_ch(const QStringList &rxList, const QStringList &txList, ChannelDecoded &out);

} // namespace Link
