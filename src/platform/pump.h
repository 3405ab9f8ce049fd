// The event pump used inside wait loops (the program's DoEvents).
#pragma once
#include <functional>

namespace Platform {

// Handles pending window, timer and serial events once. An idle pump waits
// briefly for the next event instead of spinning, so a wait loop costs next to
// no CPU. On virtual time it handles what is pending and moves the clock 1 ms.
void pumpEvents();

// Set when the program is exiting: every wait loop gives up at once.
bool exiting();
void setExiting(bool on);

// Hooks that run on every virtual pump step (the in-memory test line uses it
// to deliver bytes that are due). Returns an id for removal.
int addVirtualPumpHook(std::function<void()> hook);
void removeVirtualPumpHook(int id);

} // namespace Platform
