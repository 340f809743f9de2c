// The real terminal: raw mode, the alternate screen, the screen writer and the key decoder
// over the process's controlling terminal on standard input and output.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "console/terminal.h"
#include "signals/signals.h"

namespace zorix {

class PosixTerminal final : public Terminal {
  public:
    // Takes over the terminal; nothing when standard input or output is not a
    // terminal or TERM is dumb or unset. The terminal acts on the flags of `handlers`, and
    // puts itself back through them on a crash.
    static std::unique_ptr<PosixTerminal> start(signals::Handlers& handlers);
    ~PosixTerminal() override;

    void show(const Frame& frame) override;
    std::optional<Key> take_key() override;
    Key wait_key() override;
    bool key_waiting() override;
    void beep() override;
    void pause(std::chrono::milliseconds duration) override;

    // Acts on the signals that came while the program waits on something else (a busy
    // printer): a stop gives the terminal back until the program is continued, a continue
    // or a resize draws the screen again, SIGINT queues Ctrl+Break; a terminating signal
    // ends the program. Does nothing once the terminal has been given back.
    void handle_signals();

    // Puts the terminal back exactly as it was found. Safe to call more than once.
    void restore();

  private:
    PosixTerminal();
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace zorix
