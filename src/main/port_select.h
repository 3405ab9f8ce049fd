// Choosing, opening and scanning the serial port.
#pragma once
#include <cstdint>

namespace Ports {
void install();
int Set_Com(int port); // 0 or the open failure (8002, 8005)
void com_sel(int n);
void com_check_clr();
void com_check_set(int n);
int16_t get_ComNum(int idx);
void check_uart();
int16_t check_ComIndex(int n);
void Combo18_Click();
void Command3_Click();
} // namespace Ports
