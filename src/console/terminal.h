// The console's view of the terminal: it shows frames, delivers keys, beeps and pauses.
#pragma once

#include <chrono>
#include <optional>

#include "console/key.h"
#include "console/screen.h"

namespace zorix {

class Terminal {
  public:
    virtual ~Terminal() = default;

    // Bring what the terminal shows in line with the frame. Called before every wait.
    virtual void show(const Frame& frame) = 0;

    // The oldest key typed. Without `wait`, an empty result at once when none is waiting;
    // with it, blocks until a key comes. The end of the session (hangup, a terminating
    // signal) is not a key: it ends the program by throwing ProgramEnd.
    virtual std::optional<Key> read_key(bool wait) = 0;

    // One short sound of the bell.
    virtual void beep() = 0;

    // Waits about this long; keys typed meanwhile stay queued.
    virtual void pause(std::chrono::milliseconds duration) = 0;
};

} // namespace zorix
