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

    // Bring what the terminal shows in line with the frame. Called before every wait. Only
    // the cells that `frame` marks as written differ from the frame shown before it.
    virtual void show(const Frame& frame) = 0;

    // Keys, oldest first. The end of the session (hangup, a terminating signal) is not a
    // key: each of these ends the program by throwing ProgramEnd.
    // A key that is waiting, taken; nothing, at once, when none is.
    virtual std::optional<Key> take_key() = 0;
    // Blocks until a key comes, and takes it.
    virtual Key wait_key() = 0;
    // Whether a key is waiting; it stays waiting.
    virtual bool key_waiting() = 0;

    // One short sound of the bell.
    virtual void beep() = 0;

    // Waits about this long; keys typed meanwhile stay queued.
    virtual void pause(std::chrono::milliseconds duration) = 0;
};

} // namespace zorix
