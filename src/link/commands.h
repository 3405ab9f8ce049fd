// The radio's command set: every request byte the PC sends, grouped by the
// window that sends it. Requests are RequestFrames (command, payload length,
// payload, checksum; frames.h). "par1, par2" are CmdPar1 and CmdPar2 as the
// sender leaves them. "Any reply" means any frame the receiver accepts
// acknowledges the request: its command byte and length are not compared.
//
// The radio firmware decides the meaning of a byte per window: 69h and 6Ah are
// the band table's page write and restore in the band table window and the
// MP3 levels' read and write in the MP3 window. Each use has its own name.
//
// The boot loader's commands are a set of their own: burner/boot_commands.h.
#pragma once
#include <cstdint>

namespace Link::Cmd {

// --- Channel programming (main window write and read) -----------------------

// 'X' write settings: par1, par2 (0), option bytes A and B, channel count, 00h.
// Any reply. Opens every write.
constexpr uint8_t WriteSettings = 0x58;
// 'S' read settings: par1, par2 (0), 04h. Reply data: A, B, channel count.
constexpr uint8_t ReadSettings = 0x53;
// 'W' write one channel: channel 0..24, 0, the 11- or 13-byte channel record.
// Any reply.
constexpr uint8_t WriteChannel = 0x57;
// 'R' read one channel: channel 0..24, 0, 05h. Reply data: the channel record.
constexpr uint8_t ReadChannel = 0x52;
// 'E' end of write: no payload (frame 45h 00h 45h). No reply is awaited.
constexpr uint8_t EndWrite = 0x45;

// --- Engineering window ------------------------------------------------------

// 'T' read calibration: par1, par2 (0), 07h. Reply data: the eight-byte
// calibration block (TX PWM high, low, RSSI narrow, wide, 80h, 00h, noise
// narrow, wide).
constexpr uint8_t ReadCalibration = 0x54;
// 'Y' write calibration: par1, par2 (0), the eight-byte calibration block.
// Any reply.
constexpr uint8_t WriteCalibration = 0x59;
// Version text: par1, par2 (as left), 05h. The reply is not a frame but text
// lines separated by LF and ended by CR, taken in the receiver's line mode.
constexpr uint8_t ReadVersion = 0x68;

// --- Band table window -------------------------------------------------------

// Read one page: page 0..3, par2 (as left), 05h. Reply data: the page's bytes,
// one per grid row (volt bytes on pages 0 and 2, RSSI on page 3).
constexpr uint8_t ReadBandPage = 0x67;
// Write one page: page 0..3, par2 (as left), twenty bytes for grid rows 1..20.
// Any reply. Same byte as ReadMp3Levels.
constexpr uint8_t WriteBandPage = 0x69;
// Restore the radio's default band table: par1, par2 (as left), 05h. Any
// reply. Same byte as WriteMp3Levels.
constexpr uint8_t RestoreBandTable = 0x6A;

// --- Test mode window --------------------------------------------------------

// 'U' monitor: one payload byte, the mode below (no par1/par2). Sent once, no
// reply awaited; while on, the radio streams frames whose first data byte
// names the set they carry (MonitorSet*).
constexpr uint8_t Monitor = 0x55;
constexpr uint8_t MonitorStop = 0;     // ends either stream
constexpr uint8_t MonitorReceiver = 1; // RSSI, SNR, AFC, audio level
constexpr uint8_t MonitorBattery = 2;  // charging flag, battery A/D value
// First data byte of a streamed frame.
constexpr int MonitorSetReceiver = 1; // RSSI; SNR hi, lo; AFC hi, lo; audio level
constexpr int MonitorSetBattery = 2;  // charging (1 = charging); A/D hi, lo

// DTMF test: 0, 0, the test code below, 0, 0. Any reply.
constexpr uint8_t DtmfTest = 0x66;
constexpr int16_t DtmfStop = 0;
constexpr int16_t DtmfTransmitTest = 1;
constexpr int16_t DtmfReceiveTest = 2;

// --- MP3 level window --------------------------------------------------------

// Read MP3 levels: 0, 0, 05h. Reply data: byte 0 unused, bytes 1..8 the
// steps Vol1..Vol8. Same byte as WriteBandPage.
constexpr uint8_t ReadMp3Levels = 0x69;
// Write MP3 levels: par1, par2 (as left), 00h, steps Vol1..Vol8. Any reply.
// Same byte as RestoreBandTable.
constexpr uint8_t WriteMp3Levels = 0x6A;

// --- Crystal correction window -----------------------------------------------

// Read the correction: 0, 0, 05h. Reply data byte 4: the correction, signed,
// in two's complement; bytes 0..3 unused.
constexpr uint8_t ReadCrystal = 0x6D;
// Write the correction: par1, par2 (as left), 00h, the correction byte. Any
// reply.
constexpr uint8_t WriteCrystal = 0x6E;

// --- ID window ---------------------------------------------------------------

// Write the ID: its four bytes, most significant first (no par1/par2). Any
// reply.
constexpr uint8_t WriteId = 0x5A;
// Read the ID: 00h, 00h, 00h. Reply data 0..3: the ID, most significant first.
constexpr uint8_t ReadId = 0x5B;

// --- Audio level window ------------------------------------------------------

// Read levels: 0, 0, 07h. Reply data 0..9: MIC, Vol01..Vol08, PMIC.
constexpr uint8_t ReadAudioLevels = 0x56;
// Write levels: 0, 0, MIC, Vol01..Vol08, PMIC. Any reply.
constexpr uint8_t WriteAudioLevels = 0x5C;

// --- RF register window ------------------------------------------------------
// Register records: index (grid row - 1), then as below. A read's reply data:
// register address, value high byte, value low byte.

// Clear the stored records: par1, par2 (as left), 05h. Any reply.
constexpr uint8_t ClearRegisters = 0x61;
// Read one stored record from EEPROM: index, 10, 05h. Reply: address, value.
constexpr uint8_t ReadEepRegister = 0x60;
// Read one register of the RF chip: index, address, 05h. Reply: address, value.
constexpr uint8_t ReadRficRegister = 0x62;
// Store one record in EEPROM: index, record count, address, value high, low.
// Any reply.
constexpr uint8_t SaveEepRegister = 0x5F;
// Write one register of the RF chip: as SaveEepRegister. Any reply.
constexpr uint8_t WriteRficRegister = 0x63;

// --- Hardware select window --------------------------------------------------

// Read the options: 0, 0, 05h. Reply data: PTT pin (0 = P2.4, else P2.1),
// P-key threshold position.
constexpr uint8_t ReadHardware = 0x65;
// Write the options: 0, 0, PTT pin (00h P2.4, FFh P2.1), threshold position,
// A/D count high, low. Any reply.
constexpr uint8_t WriteHardware = 0x64;

} // namespace Link::Cmd

namespace Link::Reply {

// Reply frames: command byte in this range, then length, data, checksum
// (command + length + data, mod 256). Anything else is dropped.
constexpr uint8_t FirstCommand = 0x3D;
constexpr uint8_t LastCommand = 0x48;
constexpr int MaxLength = 130; // data bytes in one reply

} // namespace Link::Reply
