// Request frames: command, payload length N, payload, checksum (sum mod 256).
// Built in the shared SendBuf; callable from any window without creating it.
#pragma once
#include <QByteArray>
#include <cstdint>

namespace Link {

// cmd, 03, CmdPar1, CmdPar2, 05, checksum; SendLen = 6. False (nothing built,
// SendLen unchanged) when a value lies outside 0..255.
bool pack_pc_cmd(int cmd);

// cmd, n + 2, CmdPar1, CmdPar2, data[0..n-1], checksum; SendLen = n + 5.
// Takes at most the `count` values given (DataWord holds 21); refuses n beyond
// them, beyond the buffer (28), or any value outside 0..255.
bool pack_Data_Cmd(int cmd, const int16_t *data, int count, int n);
bool pack_Data_Cmd(int cmd, int n); // over DataWord

// Fills the checksum byte of a frame whose bytes 0..N+1 are in SendBuf and sets SendLen.
void finish_frame();

uint8_t checksum(const uint8_t *bytes, int len);

// The request now built in SendBuf, to be sent later; and back into SendBuf
// (and SendLen). Loops that send several requests build them all first, so
// what goes out is what the window held when the loop started.
QByteArray builtFrame();
void loadFrame(const QByteArray &frame);

} // namespace Link
