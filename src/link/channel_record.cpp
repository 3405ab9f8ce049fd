/*
 * Turns a channel row into the 'W' request and a channel reply back into texts. Packing runs from
 * the cell texts through step counts, folded tone codes, custom values and flags into the shared
 * SendBuf; decoding reads the shared RxData and undoes the scaling and folding. BandBase must be
 * set before either direction, and CmdPar1 and CmdPar2 before packing, since they are read here
 * and not passed in. Code bytes come from list positions, so reordering a tone list changes what
 * is sent.
 */
#include "link/channel_record.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/frequency_raster.h"
#include "link/module1.h"
#include "platform/convert.h"
#include <cmath>

using namespace Module1;

namespace Link {

namespace {

// Gives true only for None, so a caller can store the outcome and return it in one statement. A
// null `out` drops the reason.
bool fail(ChannelFault *out, ChannelFault f)
{
    if (out)
        *out = f;
    return f == ChannelFault::None;
}

// Steps above BandBase; false for a text that is no number or a count outside 0..32767.
bool stepCount(const QString &text, int stepFlag, int &count)
{
    double v = 0;
    if (!Platform::textToNumber(text, v))
        return false;
    // With a BandBase of 400, "412.345" lies 12345 kHz up and gives 2469 steps of 5 kHz. The
    // int16_t limit of 32767 steps ends the range 163.835 MHz above the base at 5 kHz, 204.79375
    // MHz at 6.25 kHz.
    const double step = stepFlag == 1 ? 6.25 : 5.0;
    const double x = (v - BandBase) * 1000.0;
    int16_t c = 0;
    if (!Platform::toInt16(x / step, c) || c < 0)
        return false;
    count = c;
    return true;
}

// Position of the text in the list; -1 when no item equals it.
int codePosition(const QStringList &list, const QString &text)
{
    // The first match wins, so a text listed twice yields its lower position.
    for (int i = 0; i < list.size(); ++i)
        if (list[i] == text)
            return i;
    return -1;
}

// CTCSS goes out in tenths of a hertz: "67.0" gives 670. `w` is written only on success.
bool ctcssWord(const QString &text, int &w)
{
    double v = 0;
    int16_t t = 0;
    if (!Platform::textToNumber(text, v) || !Platform::toInt16(v * 10.0, t) || t < 0)
        return false;
    w = t;
    return true;
}

bool dcsValue(const QString &text, long &value)
{
    double v = 0;
    if (!Platform::textToNumber(text, v))
        return false;
    // A fraction is dropped before the range check, so "-0.5" becomes -1 and is refused. The upper
    // limit is the largest value of 24 bits.
    const double whole = std::floor(v);
    if (whole < 0 || whole > 16777215.0)
        return false;
    value = static_cast<long>(whole);
    return true;
}

// The custom value bytes of one side: {bits 8-15, bits 0-7, bits 16-23}.
bool customBytes(bool dcs, const QString &ctcss, const QString &dcsText, int out[3])
{
    if (dcs) {
        long v = 0;
        if (!dcsValue(dcsText, v))
            return false;
        // 74565 is 012345h and gives {23h, 45h, 01h}: the low 16 bits take the places a CTCSS word
        // would use, and the high byte goes to the longer record's extra byte.
        out[0] = static_cast<int>((v >> 8) & 0xFF);
        out[1] = static_cast<int>(v & 0xFF);
        out[2] = static_cast<int>((v >> 16) & 0xFF);
        return true;
    }
    int w = 0;
    if (!ctcssWord(ctcss, w))
        return false;
    // 670 splits into 2 and 158.
    out[0] = w / 256;
    out[1] = w % 256;
    // No DCS value on this side: its high byte, where the record has one, is 0.
    out[2] = 0;
    return true;
}

} // namespace

// The match is exact and case-sensitive; other texts leave the wide bit clear.
bool isWideWord(const QString &text)
{
    return text == QStringLiteral("宽带") || text == QStringLiteral("wide");
}

bool isHighWord(const QString &text)
{
    return text == QStringLiteral("大") || text == QStringLiteral("high");
}

// An unreadable text also gives 0, so the result alone does not show that the text was a number.
int stepFlagForText(const QString &freqText, double base)
{
    return Raster::snap(freqText, base).stepFlag;
}

bool pack_ch_cmd(const ChannelRowTexts &row, const QStringList &rxList, const QStringList &txList,
                 ChannelFault *fault)
{
    int p1 = 0, p2 = 0;
    if (!Platform::toByte(CmdPar1, p1) || !Platform::toByte(CmdPar2, p2))
        return fail(fault, ChannelFault::Parameter);

    int rxCount = 0, txCount = 0;
    if (!stepCount(row.rxFreq, row.rxStepFlag, rxCount))
        return fail(fault, ChannelFault::RxFrequency);
    if (!stepCount(row.txFreq, row.txStepFlag, txCount))
        return fail(fault, ChannelFault::TxFrequency);

    int invBits = 0;
    int rxCode = codePosition(rxList, row.rxTone);
    if (rxCode < 0)
        return fail(fault, ChannelFault::RxTone);
    // Positions 0..160 are sent as they are. Position 161 becomes code 56 with the invert bit, so
    // code and bit together tell it from plain position 56.
    if (rxCode > 160) {
        invBits = kFlagRxInvert;
        rxCode -= kInvertFold;
    }
    int txCode = codePosition(txList, row.txTone);
    if (txCode < 0)
        return fail(fault, ChannelFault::TxTone);
    if (txCode > 160) {
        invBits += kFlagTxInvert;
        txCode -= kInvertFold;
    }
    // Position 267 folds to 162; anything further down the list would not fit a byte.
    if (rxCode > 255)
        return fail(fault, ChannelFault::RxTone);
    if (txCode > 255)
        return fail(fault, ChannelFault::TxTone);

    // Tested after the fold: code 162 can only come from position 267, because position 162 itself
    // has become 57.
    const bool rxDcs = rxCode == kCustomDcsCode;
    const bool txDcs = txCode == kCustomDcsCode;
    int rxCustom[3], txCustom[3];
    // The custom value is converted whatever the tone is, so an unreadable CTCSS text refuses the
    // row even when its tone comes from the standard entries.
    if (!customBytes(rxDcs, row.rxCtcss, row.rxDcs, rxCustom))
        return fail(fault, rxDcs ? ChannelFault::RxDcs : ChannelFault::RxCtcss);
    if (!customBytes(txDcs, row.txCtcss, row.txDcs, txCustom))
        return fail(fault, txDcs ? ChannelFault::TxDcs : ChannelFault::TxCtcss);

    int flags = 0;
    if (row.rxStepFlag != 0)
        flags += kFlagRxStep;
    if (row.txStepFlag != 0)
        flags += kFlagTxStep;
    if (isWideWord(row.band))
        flags += kFlagWide;
    // Folding position 267 has set an invert bit, but a record with code 162 carries none, so the
    // bits of both sides are cleared.
    if (rxDcs || txDcs)
        invBits = 0;
    flags += invBits;
    if (isHighWord(row.power))
        flags += kFlagHigh;

    // Writing starts after the last check that can fail, so a refused row leaves the earlier frame
    // and SendLen whole.
    SendBuf[0] = Cmd::WriteChannel;
    // N counts the two parameters plus the record: 2 + 11 or 2 + 13.
    SendBuf[1] = (rxDcs || txDcs) ? 15 : 13;
    SendBuf[2] = static_cast<uint8_t>(p1);
    SendBuf[3] = static_cast<uint8_t>(p2);
    // High byte first: 2469 goes out as 9, 165.
    SendBuf[4] = static_cast<uint8_t>(rxCount / 256);
    SendBuf[5] = static_cast<uint8_t>(rxCount % 256);
    SendBuf[6] = static_cast<uint8_t>(txCount / 256);
    SendBuf[7] = static_cast<uint8_t>(txCount % 256);
    SendBuf[8] = static_cast<uint8_t>(rxCode);
    SendBuf[9] = static_cast<uint8_t>(txCode);
    SendBuf[10] = static_cast<uint8_t>(flags);
    SendBuf[11] = static_cast<uint8_t>(rxCustom[0]);
    SendBuf[12] = static_cast<uint8_t>(rxCustom[1]);
    SendBuf[13] = static_cast<uint8_t>(txCustom[0]);
    SendBuf[14] = static_cast<uint8_t>(txCustom[1]);
    if (SendBuf[1] == 15) {
        SendBuf[15] = static_cast<uint8_t>(rxCustom[2]);
        SendBuf[16] = static_cast<uint8_t>(txCustom[2]);
    }
    // Must come last: it reads N and sums the bytes before it. With N = 13 the checksum takes byte
    // 15, where the longer record has its first extra byte.
    finish_frame();
    return fail(fault, ChannelFault::None);
}

bool pack_rdch_cmd() { return pack_pc_cmd(Cmd::ReadChannel); }

bool decode_ch(const QStringList &rxList, const QStringList &txList, ChannelDecoded &out)
{
    auto byteAt = [](int i) { return static_cast<int>(static_cast<uint16_t>(RxData[i]) & 0xFF); };
    const int flags = byteAt(6);
    const double rxStep = (flags & kFlagRxStep) ? 6.25 : 5.0;
    const double txStep = (flags & kFlagTxStep) ? 6.25 : 5.0;
    // Bytes 4 and 5 are list positions once folded; a short reply keeps the
    // previous reply's folded positions, which may lie past 255.
    const int expected = (RxData[4] == kCustomDcsCode || RxData[5] == kCustomDcsCode) ? 13 : 11;
    // Changes RxData in place, so decode a reply only once: a second call would add 105 again.
    // `expected` is taken before this step because an inverted code 57 becomes 162 here and would
    // pass for custom DCS.
    if (flags & kFlagRxInvert)
        RxData[4] = static_cast<int16_t>(RxData[4] + kInvertFold);
    if (flags & kFlagTxInvert)
        RxData[5] = static_cast<int16_t>(RxData[5] + kInvertFold);
    // On false `out` is untouched, though the folding above has already been done.
    if (RxIdx == 0 || RxIdx > expected)
        return false;

    // Counts are unsigned on the wire: a high byte of 80h or more is just a larger count.
    const int rxCount = byteAt(0) * 256 + byteAt(1);
    const int txCount = byteAt(2) * 256 + byteAt(3);
    // 2469 steps of 5 kHz give 12.345 MHz, added to BandBase.
    out.rxFreq = Platform::freqFormat(BandBase + rxCount * rxStep / 1000.0);
    out.txFreq = Platform::freqFormat(BandBase + txCount * txStep / 1000.0);

    const int rxPos = RxData[4], txPos = RxData[5];
    out.rxTone = rxPos >= 0 && rxPos < rxList.size() ? rxList[rxPos] : QString();
    out.txTone = txPos >= 0 && txPos < txList.size() ? txList[txPos] : QString();
    out.wide = (flags & kFlagWide) != 0;
    out.high = (flags & kFlagHigh) != 0;

    const QString cdcss = QStringLiteral("CDCSS");
    // The list text, not the code byte, decides how the custom bytes are read below.
    out.rxCdcss = out.rxTone == cdcss;
    out.txCdcss = out.txTone == cdcss;
    // Bytes 1, 23h, 45h at 11, 7 and 8 give 74565; without CDCSS, bytes 2 and 158 give 670, shown
    // as 67 Hz.
    if (out.rxCdcss)
        out.rxCustom = QString::number(byteAt(11) * 65536L + byteAt(7) * 256 + byteAt(8));
    else
        out.rxCustom = Platform::shortNum((byteAt(7) * 256 + byteAt(8)) / 10.0);
    if (out.txCdcss)
        out.txCustom = QString::number(byteAt(12) * 65536L + byteAt(9) * 256 + byteAt(10));
    else
        out.txCustom = Platform::shortNum((byteAt(9) * 256 + byteAt(10)) / 10.0);
    return true;
}

} // namespace Link
