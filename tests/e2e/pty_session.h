// End-to-end harness: runs a program (by default the built zorix) on a pseudo-terminal
// of a chosen size, feeds everything it writes into a libvterm screen, and lets a test
// type keys, read cells, resize, send signals, hang up and collect the exit status.
//
// Coordinates count from 1. cell()/text() address the program's 80x25 screen, which a
// larger terminal shows centred; terminal_cell() addresses the terminal itself.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace zorix::e2e {

struct VTermHooks;

using namespace std::chrono_literals;
using Deadline = std::chrono::milliseconds;
inline constexpr Deadline default_deadline = 5s;

// What a terminal sends for a key, in xterm's normal (not application) cursor mode.
namespace keys {
inline constexpr std::string_view enter = "\r";
inline constexpr std::string_view tab = "\t";
inline constexpr std::string_view backspace = "\x7f";
inline constexpr std::string_view esc = "\x1b";
inline constexpr std::string_view ctrl_c = "\x03";
inline constexpr std::string_view ctrl_t = "\x14";
inline constexpr std::string_view ctrl_u = "\x15";
inline constexpr std::string_view up = "\x1b[A";
inline constexpr std::string_view down = "\x1b[B";
inline constexpr std::string_view right = "\x1b[C";
inline constexpr std::string_view left = "\x1b[D";
inline constexpr std::string_view home = "\x1b[H";
inline constexpr std::string_view end = "\x1b[F";
inline constexpr std::string_view ins = "\x1b[2~";
inline constexpr std::string_view del = "\x1b[3~";
inline constexpr std::string_view ctrl_left = "\x1b[1;5D";
inline constexpr std::string_view ctrl_right = "\x1b[1;5C";
inline constexpr std::string_view f1 = "\x1bOP";
inline constexpr std::string_view f11 = "\x1b[23~";
inline constexpr std::string_view e_acute = "\xc3\xa9"; // é in UTF-8
} // namespace keys

// A cell as the terminal shows it. Colours are PC colour numbers 0-15 mapped back from
// the ANSI index or the exact VGA value; -1 is the terminal's default colour, -2 a
// colour that is neither.
struct Cell {
    char32_t glyph = U' '; // an empty cell reads as a blank
    int foreground = -1;
    int background = -1;
    bool blink = false;
    bool operator==(const Cell&) const = default;
};

// Cursor shapes as libvterm reports them.
inline constexpr int cursor_block = 1;
inline constexpr int cursor_underline = 2;

struct ExitStatus {
    bool exited = false; // false: ended by a signal
    int code = -1;       // the exit status, or the signal number
};

struct SessionOptions {
    int rows = 25;
    int columns = 80;
    std::string program; // empty: the built zorix
    std::vector<std::string> arguments;
    // The child's whole environment is PATH, TERM (unless empty) and these "NAME=value";
    // in a value, PtySession::own_terminal stands for the path of the session's terminal.
    std::string term = "xterm-256color";
    std::vector<std::string> environment;
    bool stdin_from_null = false; // standard input not a terminal
    bool stdout_to_null = false;  // standard output not a terminal
    bool stderr_to_pipe = true;   // capture standard error (else it goes to the terminal)
};

class PtySession {
  public:
    explicit PtySession(SessionOptions options = {});
    ~PtySession(); // kills a child still running
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    pid_t pid() const { return child_; }
    // The path of the pseudo-terminal the program runs on (/dev/pts/N).
    std::string terminal_path() const;
    static constexpr std::string_view own_terminal = "{terminal}";

    // Writes bytes to the terminal as typed.
    void send(std::string_view bytes);

    // Reads what has arrived until `condition` holds or the deadline passes; true when it held.
    bool wait_until(const std::function<bool()>& condition, Deadline deadline = default_deadline);
    // The program's screen shows `utf8` from (row, column).
    bool wait_for_text(int row, int column, std::string_view utf8,
                       Deadline deadline = default_deadline);
    // The terminal shows `utf8` anywhere.
    bool screen_contains(std::string_view utf8) const;
    bool wait_for_screen_text(std::string_view utf8, Deadline deadline = default_deadline);
    // No output for `quiet`; true when that happened before the deadline.
    bool wait_for_quiet(Deadline quiet, Deadline deadline = default_deadline);
    // Reads whatever has arrived now, without waiting.
    void pump();

    // The screen as the terminal shows it.
    Cell cell(int row, int column) const;
    Cell terminal_cell(int row, int column) const;
    std::string text(int row, int column, int length) const; // UTF-8
    std::string row_text(int row) const { return text(row, 1, 80); }
    std::string screen_dump() const; // every terminal row, for failure messages
    // The cursor in the program's screen coordinates, and how it shows.
    int cursor_row() const;
    int cursor_column() const;
    bool cursor_visible() const { return cursor_visible_; }
    int cursor_shape() const { return cursor_shape_; } // libvterm's VTERM_PROP_CURSORSHAPE_*
    bool cursor_blinking() const { return cursor_blink_; }
    bool alternate_screen() const { return alternate_screen_; }
    int bells() const { return bells_; }
    const std::string& output() const { return output_; } // every byte received
    std::size_t bytes_received() const { return output_.size(); }

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    // The top left corner of the program's screen in the terminal, counted from 0.
    int row_offset() const { return rows_ > 25 ? (rows_ - 25) / 2 : 0; }
    int column_offset() const { return columns_ > 80 ? (columns_ - 80) / 2 : 0; }

    // Changes the window size; the kernel sends SIGWINCH.
    void resize(int rows, int columns);
    void signal(int number);
    // Closes the terminal's master side: the program's terminal hangs up.
    void hang_up();

    // Waits for the child to end, reading its output meanwhile; nothing at the deadline.
    std::optional<ExitStatus> wait_exit(Deadline deadline = default_deadline);
    // Sends `key` again and again (every 100 ms) until the child ends: for a program that
    // throws away what was typed before it waits for a key.
    std::optional<ExitStatus> send_until_exit(std::string_view key,
                                              Deadline deadline = default_deadline);
    // The child's state letter from /proc (R, S, T for stopped, ...); 0 when gone.
    char process_state() const;
    // The terminal settings as the program found them, and as they are now.
    const termios& initial_termios() const { return initial_termios_; }
    termios current_termios() const;
    // Whether the settings equal those the program found (flags and control characters).
    bool termios_restored() const;
    // The file status flags of the terminal's open file (O_NONBLOCK among them), which the
    // program shares through its standard input and output; and those it found.
    int file_status_flags() const;
    int initial_file_status_flags() const { return initial_flags_; }

    std::string stderr_text(); // what the child wrote to a captured standard error
    // Closes the reading end of a captured standard error: the child's next write to it
    // fails with EPIPE (and raises SIGPIPE).
    void close_stderr();

  private:
    bool read_some(int timeout_ms);
    void feed(const char* bytes, std::size_t length);
    void drain_stderr();
    friend struct VTermHooks;

    int master_ = -1;
    int slave_ = -1; // kept open to read the settings after the program ends
    int stderr_pipe_ = -1;
    pid_t child_ = -1;
    std::optional<ExitStatus> status_;
    int rows_, columns_;
    VTerm* vterm_ = nullptr;
    VTermScreen* screen_ = nullptr;
    termios initial_termios_{};
    int initial_flags_ = 0;
    std::string output_, stderr_;
    std::string utf8_tail_; // the start of a UTF-8 character the next read completes
    bool cursor_visible_ = true, cursor_blink_ = true, alternate_screen_ = false;
    int cursor_shape_ = 1;
    int bells_ = 0;
};

// A pseudo-terminal standing in for a printer: its slave's path goes into ZORIX_LPT1, and
// everything the program sends arrives on the master, which is read only when the test asks:
// left unread, it fills up and takes no more bytes. The slave keeps the kernel's default
// (cooked) settings until the program switches it, and stays open to the end, so that what
// arrived can be read after the program has ended.
class PrinterPty {
  public:
    PrinterPty();
    ~PrinterPty();
    PrinterPty(const PrinterPty&) = delete;
    PrinterPty& operator=(const PrinterPty&) = delete;

    const std::string& path() const { return path_; }
    std::string setting() const { return "ZORIX_LPT1=" + path_; }
    // Everything received so far (reads what has arrived now).
    const std::string& bytes();
    termios current_termios() const;
    // Closes the master: the printer's device hangs up under the program.
    void unplug();

  private:
    int master_ = -1, slave_ = -1;
    std::string path_, bytes_;
};

} // namespace zorix::e2e
