// Millisecond clock and the virtual time that tests run the program on.
#pragma once
#include <cstdint>

namespace Platform {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the Windows call.
uint32_t timeGetTime();

// Elapsed milliseconds between two clock readings, correct across the wrap.
inline uint32_t clockElapsed(uint32_t from, uint32_t to) { return to - from; }

// Virtual time: while enabled, the clock stands still until advanced, and the
// program's timers fire only when virtual time passes their deadline. Lets a
// 5 s time-out run in no real time, deterministically.
namespace VirtualTime {
void enable(uint32_t startMs = 1000);
void disable();
bool enabled();
// Moves the clock forward, firing every timer that comes due on the way, in
// deadline order, with the clock standing at each deadline as it fires.
void advance(uint32_t ms);
uint32_t now();
} // namespace VirtualTime

} // namespace Platform
