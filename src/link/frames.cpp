/*
 * Builds request frames in the shared SendBuf and copies them out and back for later sending. A
 * builder checks its values, writes command, length and payload, then finish_frame adds the
 * checksum and sets SendLen. There is one buffer, so a frame lasts only until the next build or
 * loadFrame.
 */
#include "link/frames.h"
#include "link/module1.h"
#include <algorithm>

using namespace Module1;

namespace Link {

static bool isByte(int v) { return v >= 0 && v <= 255; }

uint8_t checksum(const uint8_t *bytes, int len)
{
    unsigned sum = 0;
    for (int i = 0; i < len; ++i)
        sum += bytes[i];
    return static_cast<uint8_t>(sum % 256);
}

void finish_frame()
{
    // N may be at most 30, which puts the checksum in SendBuf[32], the last byte.
    const int n = SendBuf[1];
    SendBuf[n + 2] = checksum(SendBuf, n + 2);
    SendLen = static_cast<int16_t>(n + 3);
}

bool pack_pc_cmd(int cmd)
{
    // Checked before the first write, so a refusal keeps the earlier frame.
    if (!isByte(cmd) || !isByte(CmdPar1) || !isByte(CmdPar2))
        return false;
    SendBuf[0] = static_cast<uint8_t>(cmd);
    SendBuf[1] = 3;
    SendBuf[2] = static_cast<uint8_t>(CmdPar1);
    SendBuf[3] = static_cast<uint8_t>(CmdPar2);
    SendBuf[4] = 5;
    finish_frame();
    return true;
}

bool pack_Data_Cmd(int cmd, const int16_t *data, int count, int n)
{
    if (n < 0 || n > 28 || n > count || !isByte(cmd) || !isByte(CmdPar1) || !isByte(CmdPar2))
        return false;
    for (int k = 0; k < n; ++k)
        if (!isByte(data[k]))
            return false;
    SendBuf[0] = static_cast<uint8_t>(cmd);
    SendBuf[1] = static_cast<uint8_t>(n + 2);
    SendBuf[2] = static_cast<uint8_t>(CmdPar1);
    SendBuf[3] = static_cast<uint8_t>(CmdPar2);
    for (int k = 0; k < n; ++k)
        SendBuf[k + 4] = static_cast<uint8_t>(data[k]);
    finish_frame();
    return true;
}

// The array is a deep copy, so later builds do not change it.
QByteArray builtFrame() { return QByteArray(reinterpret_cast<const char *>(SendBuf), SendLen); }

void loadFrame(const QByteArray &frame)
{
    // Longer input is cut to the buffer's 33 bytes; the checksum is taken as stored, not
    // recomputed.
    const int n = std::min<int>(frame.size(), sizeof SendBuf);
    std::copy(frame.begin(), frame.begin() + n, reinterpret_cast<char *>(SendBuf));
    SendLen = static_cast<int16_t>(n);
}

bool pack_Data_Cmd(int cmd, int n)
{
    return pack_Data_Cmd(cmd, DataWord, static_cast<int>(sizeof DataWord / sizeof DataWord[0]), n);
}

} // namespace Link
