// A fixture for tests on virtual time with in-memory ports and recorded boxes.
#pragma once
#include "link/module1.h"
#include "link/radio_link.h"
#include "platform/clock.h"
#include "platform/pump.h"
#include "recorders.h"
#include "sim_radio.h"

struct VirtualEnv {
    MsgBoxRecorder boxes;
    FileDialogScript dialogs;
    VirtualEnv()
    {
        Platform::setExiting(false);
        Platform::VirtualTime::enable();
        Module1::reset();
        Link::link().resetForTest();
        MemoryPorts::reset();
        Platform::CommPort::setBackendFactory(MemoryPorts::factory());
    }
    ~VirtualEnv()
    {
        Link::link().resetForTest();
        Platform::CommPort::setBackendFactory(nullptr);
        MemoryPorts::reset();
        Platform::VirtualTime::disable();
    }
    // Pumps events for ms of virtual time.
    static void runFor(uint32_t ms)
    {
        const uint32_t start = Platform::timeGetTime();
        while (Platform::timeGetTime() - start < ms)
            Platform::pumpEvents();
    }
};
