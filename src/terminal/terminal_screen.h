// What the real terminal shows: the console's frames, written as the changes from the one
// shown before, a notice in a window too small for the screen, and the bell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/screen.h"
#include "terminal/screen_writer.h"
#include "terminal/terminal_size.h"

namespace zorix {

class TerminalScreen {
  public:
    explicit TerminalScreen(TerminalAbilities abilities) : abilities_(abilities) {}

    // Shows `frame`. A terminal too small for the screen keeps its notice until it grows.
    // While keys are waiting, the console goes on without a wait: the bell waits for the
    // update before one.
    void show(const Frame& frame, bool keys_waiting);
    // Keeps `frame` for later, showing nothing: the terminal has been given back.
    void keep(const Frame& frame);
    // Everything drawn again after `bytes`, at the terminal's size now: at the start, after
    // a resize, or when the terminal comes back from a stop.
    void redraw(std::string bytes = {});
    // Whether the terminal is large enough for the screen; keys wait while it is not.
    bool fits() const { return size_.fits(); }

    // The bell rings once with the next output, however many times it is asked for
    // between two screen updates.
    void beep() { bell_pending_ = true; }
    // Rings it now if it was asked for: before a wait.
    void ring_pending_bell();

  private:
    std::optional<ShownScreen> shown() const;
    void draw(std::string& bytes, std::optional<ShownScreen> shown, const Frame& next);
    void append_pending_bell(std::string& bytes);
    void remember(const Frame& frame);

    TerminalAbilities abilities_;
    TerminalSize size_;
    std::optional<Frame> frame_; // the last frame the console showed
    bool frame_shown_ = false;   // the terminal shows `frame_`, with `colours_` in effect
    std::optional<std::uint8_t> colours_;
    bool bell_pending_ = false;
};

} // namespace zorix
