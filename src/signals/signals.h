// Signals as flags: the handlers only record what came and wake the waits, a poll() through
// a self-pipe and a blocking read or write through EINTR and the hook of on_wake(); the
// terminal and the printer ports act on the flags where they wait.
#pragma once

namespace zorix::signals {

// The handlers, in place for as long as this object lives: main holds the one of the run,
// and the terminal, which relies on them, is given it. SIGINT, SIGWINCH, SIGTSTP, SIGCONT
// and every signal whose default action ends the process (SIGTERM, SIGHUP, SIGQUIT, SIGUSR1,
// SIGALRM, the real-time signals and the like) set flags; those whose default action dumps
// core (SIGSEGV, SIGABRT and the like) are crashes; SIGPIPE and SIGXFSZ are ignored.
class Handlers {
  public:
    enum class Use {
        // The full screen: SIGINT is Ctrl+Break; SIGWINCH, SIGTSTP and SIGCONT are the
        // terminal's.
        Screen,
        // A run without the screen (zorix --print): the first SIGINT or SIGTERM asks the
        // program to stop where it can (stopping_signal) and wakes no wait, so that a label
        // being sent is finished; a second one ends it as a terminating signal does.
        // SIGWINCH, SIGTSTP and SIGCONT keep their default actions.
        Batch,
    };

    explicit Handlers(Use use = Use::Screen);
    ~Handlers(); // the dispositions found are put back
    Handlers(const Handlers&) = delete;
    Handlers& operator=(const Handlers&) = delete;

    // On a crash runs `restore` first, which must be async-signal-safe, then lets the
    // signal take the course it had before (the default action, or a sanitizer's report).
    void on_crash(void (*restore)());
    // Runs `wake` in the handler of every signal that sets a flag, once the flag is set; it
    // must be async-signal-safe. The terminal makes its descriptors non-blocking with it, so
    // that a read or write entered after the flags were looked at returns at once.
    void on_wake(void (*wake)());
};

// The read end of the self-pipe: readable whenever a signal has come. Add it to every
// poll() that waits; call drain_wake() once woken, then look at the flags.
int wake_fd();
void drain_wake();
// Whether a signal that sets a flag came since the last call; a plain load while none did.
bool take_wake();

// The first terminating signal that came (SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, ...), or 0.
// It stays set.
int termination_signal();
// What stops a run without the screen: the SIGINT or SIGTERM that asked it to stop, else the
// first terminating signal; 0 for none. It stays set.
int stopping_signal();
// Each returns whether its signal came since the last call, and clears it.
bool take_interrupt(); // SIGINT: Ctrl+Break
bool take_resize();    // SIGWINCH
bool take_stop();      // SIGTSTP
bool take_continue();  // SIGCONT

} // namespace zorix::signals
