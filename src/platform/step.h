// Runs one step of a sequence on its own: a step that fails ends there and the
// sequence goes on with the next, as start-up and the channel files expect.
#pragma once

namespace Platform {

template <typename F> void step(F f)
{
    try {
        f();
    } catch (...) {
    }
}

} // namespace Platform
