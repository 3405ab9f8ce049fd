// Module-wide shared tables and variables. One copy for the whole program;
// every window reads and writes them directly, so names follow the program's own.
#pragma once
#include <QString>
#include <cstdint>

namespace Module1 {

// --- transmit buffer and request parameters
extern uint8_t SendBuf[33];
extern int16_t SendLen;
extern int CmdPar1;
extern int CmdPar2;
extern double SendTime;

// --- reply receiver
extern int16_t RxState;
extern uint8_t RxCmd;
extern int16_t RxLen;
extern int16_t RxIdx;
extern double RxSum;
extern int16_t RxData[131];
extern int16_t RxReady;
extern int16_t RxLineMode;
extern uint8_t RxLineBuf[256];
extern int16_t RxLinePos;
extern int16_t MonitOn;

// --- watchdog and operation flags
extern int16_t TimeOut;
extern int16_t RetryCnt;
extern int16_t GiveUp;
extern int16_t OpDone;
extern double ProgVal;
extern int16_t ReadAbort;
extern int16_t WriteAbort;

// --- data values for pack_Data_Cmd (test mode, hardware select)
extern int16_t DataWord[21];
extern int16_t DataCnt;

// --- port
extern int16_t ComNum;

// --- text tables (filled by load_lang)
extern QString UiText[101];
extern QString EngText[16];
extern QString IdText[11];
extern QString MsgText[41];
extern int16_t StBarMsgIdx;

// --- tone vocabulary
extern QString ToneList[268];
extern int16_t ToneListLast;

// --- option indexes (named as their channel-file keys)
extern int16_t freqsel, normalmode, txen, busytxdis, dtmfen, voicebrc, sos,
    bluetooth, fm, autolock, freqband, tot, agingtest;

// --- band
extern double BandBase, BandLower, BandUpper;

// --- configuration
extern int16_t fixch;
extern int16_t defband;

// --- per-row values, rows 0..24 (room for 30)
extern int16_t RxStepFlag[30];
extern int16_t TxStepFlag[30];
extern QString rxctcfreq[30];
extern QString txctcfreq[30];
extern QString rxcdc[30];
extern QString txcdc[30];
extern QString FreqPreset[30];
extern QString PowerPreset[30];
extern QString BandPreset[30];

// --- the channel being written or read (0..24)
extern int16_t ChIdx;

// --- custom CTCSS dialog target: side (1 transmit, 0 receive) and row
extern int16_t CtcDlgSide;
extern int16_t CtcDlgCh;

// --- the register window's record loops: the grid row being sent (1..10)
extern int16_t RegRow;

// Back to the start-up state (all zero / empty). Tests call it between cases.
void reset();

} // namespace Module1
