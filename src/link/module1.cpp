/*
 * Holds the program's shared state: the request being sent, the reply being received, watchdog
 * flags and per-row values. Frame builders fill SendBuf for the sender, and the receiver fills
 * RxData for the decoders, so one exchange must finish before another reuses them.
 */
#include "link/module1.h"
#include <algorithm>

namespace Module1 {

uint8_t SendBuf[33];
int16_t SendLen;
int CmdPar1;
int CmdPar2;
double SendTime;

int16_t RxState;
uint8_t RxCmd;
int16_t RxLen;
// Counts the data bytes stored; decode_ch takes it as the reply's length.
int16_t RxIdx;
double RxSum;
// One place more than the longest reply of 130 data bytes.
int16_t RxData[131];
// While set, later frame bytes are dropped unless MonitOn is 1, so it must be cleared before the
// next try.
int16_t RxReady;
int16_t RxLineMode;
uint8_t RxLineBuf[256];
int16_t RxLinePos;
int16_t MonitOn;

int16_t TimeOut;
// The watchdog gives up once this passes 2: from 0, on the third time-out.
int16_t RetryCnt;
int16_t GiveUp;
int16_t OpDone;
double ProgVal;
int16_t ReadAbort;
int16_t WriteAbort;

int16_t DataWord[21];
int16_t DataCnt;

int16_t ComNum;

QString UiText[101];
QString EngText[16];
QString IdText[11];
QString MsgText[41];
int16_t StBarMsgIdx;

// Positions 0..267; the last is the one pack_ch_cmd folds to 162.
QString ToneList[268];
int16_t ToneListLast;

int16_t freqsel, normalmode, txen, busytxdis, dtmfen, voicebrc, sos, bluetooth,
    fm, autolock, freqband, tot, agingtest;

double BandBase, BandLower, BandUpper;

int16_t fixch;
int16_t defband;

int16_t RxStepFlag[30];
int16_t TxStepFlag[30];
QString rxctcfreq[30];
QString txctcfreq[30];
QString rxcdc[30];
QString txcdc[30];
QString FreqPreset[30];
QString PowerPreset[30];
QString BandPreset[30];
int16_t ChIdx;
int16_t CtcDlgSide;
int16_t CtcDlgCh;
int16_t RegRow;

template <typename T, size_t N> static void clearArr(T (&a)[N]) { std::fill(a, a + N, T()); }

// A variable added above needs its own line here, or its value carries over into the next test
// case.
void reset()
{
    clearArr(SendBuf); SendLen = 0; CmdPar1 = 0; CmdPar2 = 0; SendTime = 0;
    RxState = 0; RxCmd = 0; RxLen = 0; RxIdx = 0; RxSum = 0; clearArr(RxData);
    RxReady = 0; RxLineMode = 0; clearArr(RxLineBuf); RxLinePos = 0; MonitOn = 0;
    TimeOut = 0; RetryCnt = 0; GiveUp = 0; OpDone = 0; ProgVal = 0; ReadAbort = 0; WriteAbort = 0;
    clearArr(DataWord); DataCnt = 0; ComNum = 0;
    clearArr(UiText); clearArr(EngText); clearArr(IdText); clearArr(MsgText); StBarMsgIdx = 0;
    clearArr(ToneList); ToneListLast = 0;
    freqsel = normalmode = txen = busytxdis = dtmfen = voicebrc = sos = bluetooth = 0;
    fm = autolock = freqband = tot = agingtest = 0;
    BandBase = BandLower = BandUpper = 0;
    fixch = 0; defband = 0;
    clearArr(RxStepFlag); clearArr(TxStepFlag);
    clearArr(rxctcfreq); clearArr(txctcfreq); clearArr(rxcdc); clearArr(txcdc);
    clearArr(FreqPreset); clearArr(PowerPreset); clearArr(BandPreset);
    ChIdx = 0;
    CtcDlgSide = 0; CtcDlgCh = 0;
    RegRow = 0;
}

} // namespace Module1
