#include "terminal/posix_terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <termios.h>
#include <unistd.h>
#include <utility>

#include "console/program_end.h"
#include "signals/signals.h"
#include "terminal/key_decoder.h"
#include "terminal/screen_writer.h"
#include "terminal/terminal_size.h"

namespace zorix {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int input_fd = STDIN_FILENO;
constexpr int output_fd = STDOUT_FILENO;

// How long giving the terminal back may wait for a terminal that reads nothing.
constexpr int give_back_wait_ms = 1000;

// The alternate screen, then the cursor hidden.
constexpr std::string_view take_over_sequence = "\x1b[?1049h\x1b[?25l";
// Default colours, the terminal's own cursor shape, the cursor shown, the main screen.
constexpr std::string_view give_back_sequence = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l";

[[noreturn]] void hang_up() {
    throw signal_end(SIGHUP);
}

// What a crash handler puts back; only async-signal-safe calls use them.
termios crash_settings;
int crash_input_flags = 0;
int crash_output_flags = 0;
volatile std::sig_atomic_t crash_armed = 0;

void restore_after_crash() {
    if (!crash_armed) return;
    const ssize_t written = write(output_fd, give_back_sequence.data(), give_back_sequence.size());
    (void)written; // nothing more can be done while crashing
    tcsetattr(input_fd, TCSANOW, &crash_settings);
    fcntl(input_fd, F_SETFL, crash_input_flags);
    fcntl(output_fd, F_SETFL, crash_output_flags);
}

termios raw_settings(termios settings) {
    settings.c_iflag &=
        ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    settings.c_oflag &= ~tcflag_t(OPOST);
    settings.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    settings.c_cflag &= ~tcflag_t(CSIZE | PARENB);
    settings.c_cflag |= CS8;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return settings;
}

// Writes everything, riding out partial writes, EINTR and a full buffer. While running, a
// terminating signal or a terminal that has gone ends the program; while giving the
// terminal back it only gives up.
enum class WriteMode { Running, GivingBack };

bool write_all(std::string_view bytes, WriteMode mode) {
    while (!bytes.empty()) {
        const ssize_t written = write(output_fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(std::size_t(written));
            continue;
        }
        const bool running = mode == WriteMode::Running;
        if (running && signals::termination_signal())
            throw signal_end(signals::termination_signal());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd fds[2] = {{output_fd, POLLOUT, 0}, {signals::wake_fd(), POLLIN, 0}};
            const int ready = poll(fds, running ? 2 : 1, running ? -1 : give_back_wait_ms);
            if (ready == 0) return false;
            if (fds[1].revents) signals::drain_wake(); // the flags stay for the next wait
            continue;
        }
        if (running) hang_up();
        return false;
    }
    return true;
}

} // namespace

struct PosixTerminal::State {
    termios saved{};
    int saved_input_flags = 0;
    int saved_output_flags = 0;
    bool taken = false; // raw mode and the alternate screen are in effect

    TerminalAbilities abilities;
    TerminalSize size;
    std::optional<Frame> frame; // the last frame the console showed
    bool frame_shown = false;   // the terminal shows `frame`, with `colours` in effect
    std::optional<std::uint8_t> colours;

    KeyDecoder decoder;
    // The keys decoded, those before `given` given to the console. Emptied once all are
    // given, the vector keeps its room, so that a key costs no allocation.
    DecodedInput input;
    std::size_t given = 0;
    Clock::time_point last_byte; // of the last read that left the start of a key held
    // The last read came back short: all that had been typed was read. One look for more
    // keys right after it is spared, so that a key costs one read.
    bool input_drained = false;
    // The bell was asked for since the last output: it rings once with the next one, so
    // that however many times it is asked for between two screen updates, it rings once.
    bool bell_pending = false;

    bool take_over();
    void give_back();
    std::optional<ShownScreen> shown() const;
    void draw(std::string& bytes, std::optional<ShownScreen> shown, const Frame& next);
    void redraw(std::string bytes = {});
    void ring_pending_bell(std::string& bytes);
    void take_beeps();
    void read_input();
    void handle_signals();
    void suspend();
    void wait_for_input(int timeout_ms);
    bool key_ready();
    bool look_for_key();
    Key next_key();

    // The start of a key that the decoder holds (a lone ESC, a sequence or a character cut
    // by a read) waits the decoder's time for its rest before it is taken as it stands.
    bool rest_of_key_overdue() const {
        const auto wait = decoder.wait();
        return wait && Clock::now() - last_byte >= *wait;
    }
    // How long a key wait may block: until the rest of a key is overdue, or without end.
    int key_wait_timeout_ms() const {
        const auto wait = decoder.wait();
        if (!wait) return -1;
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(last_byte + *wait - Clock::now());
        return int(std::max<long long>(left.count(), 0));
    }
};

bool PosixTerminal::State::take_over() {
    const termios raw = raw_settings(saved);
    if (tcsetattr(input_fd, TCSANOW, &raw) != 0) return false;
    fcntl(input_fd, F_SETFL, saved_input_flags | O_NONBLOCK);
    fcntl(output_fd, F_SETFL, saved_output_flags | O_NONBLOCK);
    taken = true;
    crash_armed = 1;
    redraw(std::string(take_over_sequence));
    return true;
}

void PosixTerminal::State::give_back() {
    if (!taken) return;
    taken = false;
    crash_armed = 0;
    write_all(give_back_sequence, WriteMode::GivingBack);
    tcsetattr(input_fd, TCSANOW, &saved);
    fcntl(input_fd, F_SETFL, saved_input_flags);
    fcntl(output_fd, F_SETFL, saved_output_flags);
}

std::optional<ShownScreen> PosixTerminal::State::shown() const {
    if (!frame_shown) return std::nullopt;
    return ShownScreen{*frame, colours};
}

// Appends the bytes that show `next` in a terminal large enough for it.
void PosixTerminal::State::draw(std::string& bytes, std::optional<ShownScreen> shown,
                                const Frame& next) {
    colours = write_screen(abilities, size, shown, next, bytes);
    frame_shown = true;
}

// Everything drawn again, after `bytes`: at the start, after a resize, or when the
// terminal comes back from a stop.
void PosixTerminal::State::redraw(std::string bytes) {
    size = terminal_size(output_fd);
    ring_pending_bell(bytes);
    frame_shown = false;
    if (!size.fits())
        bytes += too_small_notice(size);
    else if (frame)
        draw(bytes, std::nullopt, *frame);
    write_all(bytes, WriteMode::Running);
}

void PosixTerminal::State::ring_pending_bell(std::string& bytes) {
    if (std::exchange(bell_pending, false)) bytes += '\a';
}

// Typed characters that code page 437 lacks ring the bell with the next output.
void PosixTerminal::State::take_beeps() {
    if (std::exchange(input.beeps, 0) > 0) bell_pending = true;
}

// What has come, into the decoder; never blocks. One read: a paste takes as many reads as
// the terminal delivers it in.
void PosixTerminal::State::read_input() {
    char buffer[16384]; // more than a terminal delivers at once
    for (;;) {
        const ssize_t got = read(input_fd, buffer, sizeof buffer);
        if (got > 0) {
            decoder.feed(std::string_view(buffer, std::size_t(got)), input);
            take_beeps();
            // The clock only matters while the rest of a key is awaited.
            if (decoder.incomplete()) last_byte = Clock::now();
            input_drained = std::size_t(got) < sizeof buffer;
            return;
        }
        if (got == 0) hang_up(); // end of input
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            input_drained = true;
            return;
        }
        if (errno != EINTR) hang_up(); // EIO: the terminal has gone
    }
}

// Acts on the flags the signal handlers set; no system call unless one came. A terminating
// signal is looked at again after a stop, since it may have come while stopped.
void PosixTerminal::State::handle_signals() {
    if (const int signal = signals::termination_signal()) throw signal_end(signal);
    if (signals::take_stop()) {
        suspend();
        if (const int signal = signals::termination_signal()) throw signal_end(signal);
    }
    if (signals::take_continue()) {
        // Continued after a stop we did not see (SIGSTOP): the shell may have used the
        // terminal meanwhile.
        take_over();
    }
    if (signals::take_resize()) redraw();
    if (signals::take_interrupt()) input.keys.push_back(Key::ctrl_break());
}

// SIGTSTP from outside: the shell gets its terminal back while we are stopped.
void PosixTerminal::State::suspend() {
    give_back();
    raise(SIGSTOP);
    // Continued: SIGCONT has been handled too.
    signals::take_continue();
    signals::drain_wake();
    if (!take_over()) hang_up();
}

// Blocks until input, a signal or the timeout (-1: none); reads what came.
void PosixTerminal::State::wait_for_input(int timeout_ms) {
    if (std::exchange(bell_pending, false)) write_all("\a", WriteMode::Running);
    pollfd fds[2] = {{input_fd, POLLIN, 0}, {signals::wake_fd(), POLLIN, 0}};
    if (poll(fds, 2, timeout_ms) <= 0) return;
    if (fds[1].revents) signals::drain_wake();
    if (fds[0].revents & POLLIN)
        read_input();
    else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))
        hang_up();
}

// Whether the queue holds a key for the console. A key whose rest did not come in time is
// taken as it stands by now; while the terminal is too small for the screen, keys wait.
bool PosixTerminal::State::key_ready() {
    if (rest_of_key_overdue()) {
        decoder.timeout(input);
        take_beeps();
    }
    return size.fits() && given < input.keys.size();
}

// Whether a key is waiting, reading what has come when the queue holds none.
bool PosixTerminal::State::look_for_key() {
    handle_signals();
    if (key_ready()) return true;
    if (std::exchange(input_drained, false)) return false;
    read_input();
    return key_ready();
}

Key PosixTerminal::State::next_key() {
    const Key key = input.keys[given++];
    if (given == input.keys.size()) {
        input.keys.clear();
        given = 0;
    }
    return key;
}

PosixTerminal::PosixTerminal() : state_(std::make_unique<State>()) {}

PosixTerminal::~PosixTerminal() {
    restore();
}

std::unique_ptr<PosixTerminal> PosixTerminal::start(signals::Handlers& handlers) {
    const char* term = std::getenv("TERM");
    if (!isatty(input_fd) || !isatty(output_fd) || !term || std::string_view(term).empty() ||
        std::string_view(term) == "dumb")
        return nullptr;
    std::unique_ptr<PosixTerminal> terminal(new PosixTerminal());
    State& state = *terminal->state_;
    if (tcgetattr(input_fd, &state.saved) != 0) return nullptr;
    state.saved_input_flags = fcntl(input_fd, F_GETFL);
    state.saved_output_flags = fcntl(output_fd, F_GETFL);
    const char* colorterm = std::getenv("COLORTERM");
    state.abilities.truecolor = colorterm && (std::string_view(colorterm) == "truecolor" ||
                                              std::string_view(colorterm) == "24bit");
    crash_settings = state.saved;
    crash_input_flags = state.saved_input_flags;
    crash_output_flags = state.saved_output_flags;
    handlers.on_crash(restore_after_crash);
    try {
        if (!state.take_over()) return nullptr;
    } catch (const ProgramEnd&) {
        return nullptr; // the terminal went away while being set up
    }
    return terminal;
}

void PosixTerminal::show(const Frame& frame) {
    State& state = *state_;
    if (state.taken) {
        // A terminal too small for the screen keeps its notice until it grows. While keys
        // are waiting, the console goes on without a wait: the bell waits for the update
        // before one.
        std::string bytes;
        if (!state.key_ready()) state.ring_pending_bell(bytes);
        if (state.size.fits()) state.draw(bytes, state.shown(), frame);
        write_all(bytes, WriteMode::Running);
    } else {
        state.frame_shown = false;
    }
    if (state.frame)
        state.frame->take_changes(frame);
    else
        state.frame = frame;
}

std::optional<Key> PosixTerminal::take_key() {
    State& state = *state_;
    if (!state.look_for_key()) return std::nullopt;
    return state.next_key();
}

Key PosixTerminal::wait_key() {
    State& state = *state_;
    for (;;) {
        state.handle_signals();
        if (state.key_ready()) return state.next_key();
        state.wait_for_input(state.key_wait_timeout_ms());
    }
}

bool PosixTerminal::key_waiting() {
    return state_->look_for_key();
}

void PosixTerminal::beep() {
    state_->bell_pending = true;
}

void PosixTerminal::pause(std::chrono::milliseconds duration) {
    State& state = *state_;
    const auto end = Clock::now() + duration;
    for (;;) {
        state.handle_signals();
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) return;
        state.wait_for_input(int(left.count())); // keys typed meanwhile are queued
    }
}

void PosixTerminal::handle_signals() {
    if (state_->taken) state_->handle_signals();
}

void PosixTerminal::restore() {
    state_->give_back();
}

} // namespace zorix
