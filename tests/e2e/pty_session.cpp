/*
 * Starts a child on the slave side of a pseudo-terminal and rebuilds its screen from the bytes
 * that arrive on the master. Those bytes pass through read_some into feed, which hands them to
 * libvterm, and its callbacks record the cursor, bell and alternate screen in the session. No
 * thread runs in the background: the picture moves on only when pump or one of the waiting methods
 * reads, so a plain query shows the state of the last read. wait_exit collects the exit status
 * once and keeps it in status_, after which the process id is no longer used. PrinterPty uses the
 * same descriptor helpers but keeps the raw bytes, without child or emulator.
 */
#include "e2e/pty_session.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include "support/pc_colours.h"
#include "support/process_info.h"
#include "support/utf8.h"

namespace zorix::e2e {

namespace {

using testing::append_utf8;

using Clock = std::chrono::steady_clock;

// The message takes errno as it stands, so call this directly after the call that failed.
[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The present flags are read first so that the others stay set. O_NONBLOCK belongs to the open
// file, so it is put on the master and the pipe's reading end, never on the slave the child
// shares.
void set_flag(int fd, int flag) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | flag);
}
// A child that inherited the master would keep it open, and hang_up would then hang nothing up.
// Copies made by dup2 do not carry this flag, so the child's descriptors 0 to 2 survive exec.
void close_on_exec(int fd) {
    fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// The PC colour a terminal colour shows: -1 for the terminal's default, -2 for none of the 16.
int pc_colour(const VTermColor& colour, bool foreground) {
    // Tested first because a default colour also carries an indexed or RGB value, which would
    // otherwise be taken for a chosen one.
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
        return -1;
    if (VTERM_COLOR_IS_INDEXED(&colour))
        return colour.indexed.idx < 16 ? testing::pc_of_ansi(colour.indexed.idx) : -2;
    // Packed as 0xRRGGBB to match the palette: red 170, green 85, blue 0 becomes 0xAA5500, and its
    // position there is the PC colour.
    const std::uint32_t rgb = std::uint32_t(colour.rgb.red) << 16 |
                              std::uint32_t(colour.rgb.green) << 8 | colour.rgb.blue;
    const auto& palette = testing::vga_palette;
    const auto found = std::find(palette.begin(), palette.end(), rgb);
    return found == palette.end() ? -2 : int(found - palette.begin());
}

// Never negative, since poll takes a negative timeout as waiting without limit. With a cap of 10,
// 37 ms left gives 10, 4 ms gives 4 and a passed deadline 0.
int remaining_ms(Clock::time_point end, int cap) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    return int(std::clamp<long long>(left.count(), 0, cap));
}

// Compared field by field, because a memcmp of the whole struct would also take in padding and
// members that do not count here.
bool same_settings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

} // namespace

// libvterm's callbacks, with access to the session they report to.
struct VTermHooks {
    // Which member of the value union is valid depends on the property: number for the cursor
    // shape, boolean for the other three.
    static int settermprop(VTermProp prop, VTermValue* value, void* user) {
        auto& session = *static_cast<PtySession*>(user);
        switch (prop) {
        case VTERM_PROP_CURSORVISIBLE:
            session.cursor_visible_ = value->boolean;
            break;
        case VTERM_PROP_CURSORBLINK:
            session.cursor_blink_ = value->boolean;
            break;
        case VTERM_PROP_CURSORSHAPE:
            session.cursor_shape_ = value->number;
            break;
        case VTERM_PROP_ALTSCREEN:
            session.alternate_screen_ = value->boolean;
            break;
        default:
            break;
        }
        return 1;
    }
    static int bell(void* user) {
        ++static_cast<PtySession*>(user)->bells_;
        return 1;
    }
    // Answers the program's queries (none expected) as a terminal would.
    static void output(const char* bytes, std::size_t length, void* user) {
        auto& session = *static_cast<PtySession*>(user);
        if (session.master_ >= 0) session.send(std::string_view(bytes, length));
    }
    // libvterm keeps the pointer to this table, so it must outlive every session. Callbacks left
    // null are skipped.
    static constexpr VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c{};
        c.settermprop = settermprop;
        c.bell = bell;
        return c;
    }();
};

PtySession::PtySession(SessionOptions options) : rows_(options.rows), columns_(options.columns) {
    std::string program = options.program;
#ifdef ZORIX_BINARY
    if (program.empty()) program = ZORIX_BINARY;
#endif
    if (program.empty()) throw std::invalid_argument("PtySession: no program");

    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows_);
    size.ws_col = static_cast<unsigned short>(columns_);
    // The size is set at creation, so the program finds it with its first query.
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) fail("openpty");
    close_on_exec(master_);
    close_on_exec(slave_);
    // Settings and flags are taken before the fork, while no child can have changed them.
    // termios_restored compares with these.
    tcgetattr(slave_, &initial_termios_);
    initial_flags_ = fcntl(slave_, F_GETFL);
    int pipe_fds[2] = {-1, -1};
    if (options.stderr_to_pipe && pipe2(pipe_fds, O_CLOEXEC) != 0) fail("pipe2");

    // Everything the child needs is built before fork.
    std::vector<std::string> environment;
    const char* path = std::getenv("PATH");
    environment.push_back(std::string("PATH=") + (path ? path : "/usr/bin:/bin"));
    if (!options.term.empty()) environment.push_back("TERM=" + options.term);
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());
    std::vector<char*> envp, argv;
    for (auto& entry : environment) {
        // "NAME={terminal}" becomes "NAME=/dev/pts/N"; only the first occurrence in an entry is
        // replaced. This has to precede entry.data(), because replace may move the string's
        // storage.
        if (const auto at = entry.find(own_terminal); at != std::string::npos)
            entry.replace(at, own_terminal.size(), terminal_path());
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    argv.push_back(program.data());
    for (auto& argument : options.arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    child_ = fork();
    if (child_ < 0) fail("fork");
    if (child_ == 0) {
        // Only a session leader without a controlling terminal can acquire one, so setsid comes
        // before TIOCSCTTY. The controlling terminal is what makes /dev/tty work and a hangup
        // raise SIGHUP.
        setsid();
        ioctl(slave_, TIOCSCTTY, 0);
        const int in = options.stdin_from_null ? open("/dev/null", O_RDONLY) : slave_;
        dup2(in, 0);
        dup2(options.stdout_to_null ? open("/dev/null", O_WRONLY) : slave_, 1);
        dup2(options.stderr_to_pipe ? pipe_fds[1] : slave_, 2);
        sigset_t none;
        // A blocked mask and ignored signals survive exec. Resetting both keeps the test runner's
        // own state out of the child; for SIGKILL and SIGSTOP the call fails and changes nothing.
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int number = 1; number < NSIG; ++number)
            std::signal(number, SIG_DFL);
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only if execve failed. _exit skips the exit handlers and stdio buffers copied
        // from the parent, and 127 shows up as the child's status.
        _exit(127);
    }
    if (options.stderr_to_pipe) {
        close(pipe_fds[1]);
        stderr_pipe_ = pipe_fds[0];
        set_flag(stderr_pipe_, O_NONBLOCK);
    }
    // read_some reads until nothing is left, which would hang on a blocking master.
    set_flag(master_, O_NONBLOCK);

    vterm_ = vterm_new(rows_, columns_);
    vterm_set_utf8(vterm_, 1);
    vterm_output_set_callback(vterm_, VTermHooks::output, this);
    screen_ = vterm_obtain_screen(vterm_);
    // Set before the reset below, so that the properties the reset initialises already reach the
    // session.
    vterm_screen_set_callbacks(screen_, &VTermHooks::callbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

PtySession::~PtySession() {
    // With status_ set the child has been reaped and its number may belong to another process, so
    // it is not signalled.
    if (child_ > 0 && !status_) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    for (int fd : {master_, slave_, stderr_pipe_})
        if (fd >= 0) close(fd);
    if (vterm_) vterm_free(vterm_);
}

void PtySession::send(std::string_view bytes) {
    while (!bytes.empty() && master_ >= 0) {
        const ssize_t written = write(master_, bytes.data(), bytes.size());
        if (written > 0) {
            // A write may take only part of the bytes; the rest goes out in the next round. A full
            // terminal is waited on for up to 100 ms at a time, and an interrupted write is simply
            // repeated.
            bytes.remove_prefix(std::size_t(written));
        } else if (written < 0 && errno == EAGAIN) {
            pollfd out{master_, POLLOUT, 0};
            poll(&out, 1, 100);
        } else if (written < 0 && errno != EINTR) {
            fail("write to the terminal");
        }
    }
}

void PtySession::feed(const char* bytes, std::size_t length) {
    // The raw record gets every byte at once, including those held back from the emulator below.
    output_.append(bytes, length);
    // libvterm shows a UTF-8 character cut between two writes as U+FFFD, and a read may end
    // inside one: an incomplete character at the end waits for the next read.
    utf8_tail_.append(bytes, length);
    std::size_t whole = utf8_tail_.size();
    std::size_t lead = whole;
    // Steps back over at most three continuation bytes, the most a UTF-8 character has.
    while (lead > 0 && whole - lead < 3 &&
           (static_cast<unsigned char>(utf8_tail_[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead > 0) {
        const auto first = static_cast<unsigned char>(utf8_tail_[lead - 1]);
        // For "é" (C3 A9) cut after C3, two bytes are needed and one is there, so whole drops to 0
        // and C3 waits. When A9 arrives, both are passed on together.
        const std::size_t needed = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
        if (whole - (lead - 1) < needed) whole = lead - 1;
    }
    vterm_input_write(vterm_, utf8_tail_.data(), whole);
    utf8_tail_.erase(0, whole);
}

void PtySession::drain_stderr() {
    char buffer[4096];
    ssize_t got;
    while (stderr_pipe_ >= 0 && (got = read(stderr_pipe_, buffer, sizeof buffer)) > 0)
        stderr_.append(buffer, std::size_t(got));
}

bool PtySession::read_some(int timeout_ms) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {stderr_pipe_, POLLIN, 0}};
    poll(fds, 2, timeout_ms); // a closed side is -1 and ignored
    // Emptied on each round so that the child cannot block on a full pipe while a test watches the
    // screen.
    drain_stderr();
    bool got_any = false;
    char buffer[8192];
    while (master_ >= 0) {
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0) break;
        feed(buffer, std::size_t(got));
        got_any = true;
    }
    // Reports terminal output only: wait_for_quiet does not count standard error as activity.
    return got_any;
}

void PtySession::pump() {
    read_some(0);
}

bool PtySession::wait_until(const std::function<bool()>& condition, Deadline deadline) {
    const auto end = Clock::now() + deadline;
    for (;;) {
        pump();
        // Checked after a read and before the clock, so even a zero deadline gets one try.
        if (condition()) return true;
        if (Clock::now() >= end) return false;
        // Slices of at most 10 ms let conditions that do not depend on output, such as the process
        // state, be tested again soon.
        read_some(remaining_ms(end, 10));
    }
}

bool PtySession::wait_for_text(int row, int column, std::string_view utf8, Deadline deadline) {
    // Counts characters, not bytes, because each takes one cell: "é1" has three bytes but a length
    // of 2.
    const int length = [&] {
        int characters = 0;
        for (unsigned char c : utf8)
            characters += (c & 0xC0) != 0x80;
        return characters;
    }();
    return wait_until([&] { return text(row, column, length) == utf8; }, deadline);
}

bool PtySession::screen_contains(std::string_view utf8) const {
    // The dump ends each row with a newline, so text running on into the next row is not found.
    return screen_dump().find(utf8) != std::string::npos;
}

bool PtySession::wait_for_screen_text(std::string_view utf8, Deadline deadline) {
    return wait_until([&] { return screen_contains(utf8); }, deadline);
}

bool PtySession::wait_for_quiet(Deadline quiet, Deadline deadline) {
    const auto end = Clock::now() + deadline;
    auto last = Clock::now();
    while (Clock::now() < end) {
        if (read_some(remaining_ms(end, 5))) last = Clock::now();
        if (Clock::now() - last >= quiet) return true;
    }
    return false;
}

Cell PtySession::terminal_cell(int row, int column) const {
    VTermScreenCell raw{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw);
    Cell cell;
    // Only the first code point of a cell is kept; libvterm gives 0 for an empty cell, which
    // becomes a blank.
    cell.glyph = raw.chars[0] ? char32_t(raw.chars[0]) : U' ';
    cell.foreground = pc_colour(raw.fg, true);
    cell.background = pc_colour(raw.bg, false);
    cell.blink = raw.attrs.blink;
    return cell;
}

Cell PtySession::cell(int row, int column) const {
    // In a 50x132 terminal the offsets are 12 and 26, so the program's (1, 1) is the terminal's
    // (13, 27).
    return terminal_cell(row + row_offset(), column + column_offset());
}

std::string PtySession::text(int row, int column, int length) const {
    std::string out;
    for (int i = 0; i < length; ++i)
        append_utf8(out, cell(row, column + i).glyph);
    return out;
}

std::string PtySession::screen_dump() const {
    std::string out;
    for (int row = 1; row <= rows_; ++row) {
        for (int column = 1; column <= columns_; ++column)
            append_utf8(out, terminal_cell(row, column).glyph);
        out += '\n';
    }
    return out;
}

int PtySession::cursor_row() const {
    VTermPos position;
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    // libvterm counts from 0. A cursor in the margin falls outside 1 to 25: the top row of a
    // 30-row terminal gives 0 + 1 - 2 = -1.
    return position.row + 1 - row_offset();
}

int PtySession::cursor_column() const {
    VTermPos position;
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return position.col + 1 - column_offset();
}

void PtySession::resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    // Emulator, members and kernel must agree on the size, since the offsets come from rows_ and
    // columns_. Output not yet read is interpreted at the new size.
    vterm_set_size(vterm_, rows, columns);
    rows_ = rows;
    columns_ = columns;
    if (ioctl(master_, TIOCSWINSZ, &size) != 0) fail("TIOCSWINSZ");
}

void PtySession::signal(int number) {
    if (!status_) kill(child_, number);
}

void PtySession::hang_up() {
    // Last chance to read: afterwards master_ is -1, and sending and reading do nothing.
    pump();
    if (master_ >= 0) close(master_);
    master_ = -1;
}

std::optional<ExitStatus> PtySession::wait_exit(Deadline deadline) {
    const auto end = Clock::now() + deadline;
    while (!status_) {
        int raw = 0;
        if (waitpid(child_, &raw, WNOHANG) == child_) {
            status_ = WIFEXITED(raw) ? ExitStatus{true, WEXITSTATUS(raw)}
                                     : ExitStatus{false, WTERMSIG(raw)};
            break;
        }
        if (Clock::now() >= end) return std::nullopt;
        // Reading goes on while waiting, or a child with much to write could block and never end.
        read_some(remaining_ms(end, 5));
    }
    // Fetches what the child wrote between the last read and its end.
    pump();
    drain_stderr();
    return status_;
}

std::optional<ExitStatus> PtySession::send_until_exit(std::string_view key, Deadline deadline) {
    const auto end = Clock::now() + deadline;
    while (Clock::now() < end) {
        if (!status_) send(key);
        // Waits up to 100 ms before the next key, or less if the whole deadline is shorter.
        if (auto status = wait_exit(std::min<Deadline>(100ms, deadline))) return status;
    }
    return status_;
}

char PtySession::process_state() const {
    return status_ ? 0 : testing::process_state(child_);
}

std::string PtySession::terminal_path() const {
    const char* name = ttyname(slave_);
    return name ? name : "";
}

termios PtySession::current_termios() const {
    termios now{};
    if (tcgetattr(slave_, &now) != 0) fail("tcgetattr");
    return now;
}

bool PtySession::termios_restored() const {
    return same_settings(current_termios(), initial_termios_);
}

int PtySession::file_status_flags() const {
    // The child's standard streams on the terminal are copies of this descriptor and share its
    // open file, so a flag set there shows here.
    return fcntl(slave_, F_GETFL);
}

std::string PtySession::stderr_text() {
    drain_stderr();
    return stderr_;
}

void PtySession::close_stderr() {
    // Keeps what was already written, which closing would discard.
    drain_stderr();
    if (stderr_pipe_ >= 0) close(stderr_pipe_);
    stderr_pipe_ = -1;
}

PrinterPty::PrinterPty() {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) fail("openpty");
    close_on_exec(master_);
    close_on_exec(slave_);
    set_flag(master_, O_NONBLOCK);
    path_ = ttyname(slave_);
}

PrinterPty::~PrinterPty() {
    unplug();
    close(slave_);
}

const std::string& PrinterPty::bytes() {
    char buffer[4096];
    ssize_t got;
    // After unplug this returns what was collected earlier.
    while (master_ >= 0 && (got = read(master_, buffer, sizeof buffer)) > 0)
        bytes_.append(buffer, std::size_t(got));
    return bytes_;
}

void PrinterPty::unplug() {
    // Nothing is read first, unlike in hang_up: bytes not yet collected are lost.
    if (master_ >= 0) close(master_);
    master_ = -1;
}

termios PrinterPty::current_termios() const {
    termios now{};
    // Settings belong to the terminal, not to a descriptor, so what the program changed through
    // its own is seen here.
    if (tcgetattr(slave_, &now) != 0) fail("tcgetattr");
    return now;
}

} // namespace zorix::e2e
