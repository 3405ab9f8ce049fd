// The event pump used inside wait loops (the program's DoEvents).
#pragma once
#include <functional>

namespace Platform {

// Handles pending window, timer and serial events once. An idle pump blocks
// until the next event or timer is due, so a wait loop costs next to no CPU.
// `maxWaitMs` (>= 0) bounds the blocking wait with a precise wake-up, for
// loops that watch a deadline of their own or a state no event reports;
// without it the pump blocks until something happens (with a long safety
// wake-up). On virtual time it handles what is pending and moves the clock 1 ms.
void pumpEvents(int maxWaitMs = -1);

// Set when the program is exiting: every wait loop gives up at once.
bool exiting();
void setExiting(bool on);

// Hooks that run on every virtual pump step (the in-memory test line uses it
// to deliver bytes that are due). Returns an id for removal.
int addVirtualPumpHook(std::function<void()> hook);
void removeVirtualPumpHook(int id);

} // namespace Platform
