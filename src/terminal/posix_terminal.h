// The real terminal: the process's controlling terminal on standard input and output, taken
// over for the console's screen and keys, and given back at every end and every stop.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "console/terminal.h"
#include "signals/signals.h"
#include "terminal/key_queue.h"
#include "terminal/terminal_mode.h"
#include "terminal/terminal_screen.h"

namespace zorix {

class PosixTerminal final : public Terminal {
  public:
    // Takes over the terminal. One that cannot serve (standard input or output not a
    // terminal, TERM unset or dumb) ends the program before anything is drawn: ProgramEnd
    // with status 1 and the reason. Started in the background, the program waits stopped
    // until the shell brings it to the foreground; a terminating signal meanwhile ends it
    // (ProgramEnd, 128 plus the signal). The terminal acts on the flags of `handlers`, and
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
    PosixTerminal(TerminalMode mode, TerminalAbilities abilities)
        : mode_(mode), screen_(abilities) {}

    bool take_over();
    void act_on_signals();
    void suspend();
    void read_input();
    void poll_input(int timeout_ms);
    void wait_for_input(int timeout_ms);
    bool key_ready();
    bool look_for_key();

    TerminalMode mode_;
    TerminalScreen screen_;
    KeyQueue keys_;
    // The last read came back short: all that had been typed was read. One look for more
    // keys right after it is spared, so that a key costs one read.
    bool input_drained_ = false;
};

} // namespace zorix
