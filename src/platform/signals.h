// Signals as flags: the handlers only record what came and wake any poll() through
// a self-pipe; the terminal and the printer port act on the flags where they wait.
#pragma once

namespace zorix::signals {

// Installs the handlers for SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP and SIGCONT.
void install();
// Puts the default dispositions back.
void uninstall();

// On a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) runs `restore` first, which must be
// async-signal-safe, then lets the signal take its previous course.
void on_crash(void (*restore)());

// The read end of the self-pipe: readable whenever a signal has come. Add it to every
// poll() that waits; call drain_wake() once woken.
int wake_fd();
void drain_wake();

// The first of SIGTERM, SIGHUP, SIGQUIT that came, or 0. It stays set.
int termination_signal();
// Each returns whether its signal came since the last call, and clears it.
bool take_interrupt(); // SIGINT: Ctrl+Break
bool take_resize();    // SIGWINCH
bool take_stop();      // SIGTSTP
bool take_continue();  // SIGCONT

} // namespace zorix::signals
