// The text console: the program's screen model, its print rules, the keyboard,
// the line editor with its entry operations, and the program's ways to end.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>

#include "console/error_code.h"
#include "console/key.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace zorix {

enum class PrintEnding { StayOnLine, NewLine };

class TextConsole {
  public:
    explicit TextConsole(Terminal& terminal);

    // Screen operations. Arguments out of range end the program with
    // "Illegal function call", reported at the caller's location.
    void set_colour(int foreground, int background,
                    std::source_location where = std::source_location::current());
    void set_colour(int foreground, int background, int border,
                    std::source_location where = std::source_location::current());
    void clear_screen();
    void locate(int row, int column, std::source_location where = std::source_location::current());
    void print_text(std::string_view text, PrintEnding ending);

    // Keyboard: 0, 1 or 2 bytes, never waits; Ctrl+Break is dropped.
    std::string poll_key();
    // Blocks until a key is waiting, without taking it (the title screen's wait).
    void wait_for_key();

    // Entries through the line editor.
    std::string read_line();
    std::string read_answer();
    std::int16_t read_count();

    // Shows the screen, then waits about this long (the farewell pause).
    void pause(std::chrono::milliseconds duration);

    [[noreturn]] void end_program();
    [[noreturn]] void
    report_fatal_error(ErrorCode code,
                       std::source_location where = std::source_location::current());

    // Run before every keyboard wait and pause; the printer uses it to hand over the job
    // it has collected (to a spooler, a capture file or the renderer).
    void set_before_wait(std::function<void()> hook) { before_wait_ = std::move(hook); }
    // The terminal brought in line with the model: done by every wait, and by the printer
    // whenever it keeps the program waiting.
    void show_screen();

    // The model, for the terminal and for tests.
    const ScreenCell& cell(int row, int column) const { return screen_.at(row, column); }
    int cursor_row() const { return cursor_row_; }
    int cursor_column() const { return cursor_column_; }
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    int border() const { return border_; }
    std::uint8_t attribute() const { return attribute_; }
    bool key_line_shown() const { return key_line_shown_; }
    CursorShape cursor_shape() const { return cursor_shape_; }
    Frame frame() const;

  private:
    // Where an entry began: its first cell and the scroll count at that moment.
    struct EntryStart {
        int row;
        int column;
        std::uint64_t scrolls;
    };
    struct Place {
        int row;
        int column;
        bool beyond; // past the bottom of the text window (the window must scroll first)
    };

    // Screen steps (text_console.cpp).
    std::size_t room_in_row() const { return screen_columns + 1 - cursor_column_; }
    void put_glyph(std::uint8_t glyph);
    void advance_line();
    void scroll_window();
    void blank_row(int row);
    void draw_key_line();
    void toggle_key_line();
    void hide_key_line();
    std::optional<Key> waiting_key(); // the oldest waiting key, taken; nothing if none
    Key wait_key();                   // runs the hook, shows the screen, blocks for a key
    void discard_waiting_keys();      // the keys typed ahead, thrown away
    void place_cursor_and_border(Frame& frame) const;

    // The console's side of an entry (edit_line.cpp).
    std::string edit_line();
    Key next_entry_key(bool insert_mode);
    std::size_t take_waiting_characters(std::span<char> typed);
    void echo(const EntryStart& start, const LineEditor& editor, const EditResult& change);
    void rest_cursor(const EntryStart& start, const LineEditor& editor);
    Place entry_place(const EntryStart& start, std::size_t index) const;

    // Entries (entries.cpp).
    // After a refused entry: the message (if any), "Redo from start", then a new row.
    void show_retry(std::string_view message);

    // Program ends (program_ends.cpp).
    [[noreturn]] void break_program();
    [[noreturn]] void closing_sequence(int status, std::string message);
    void plain_text(std::string_view text);
    void plain_new_line();

    Terminal& terminal_;
    Frame screen_; // the cells; its border and cursor are set from below when it is shown
    int cursor_row_ = 1;
    int cursor_column_ = 1;
    int foreground_ = 7;
    int background_ = 0;
    int border_ = 0;
    std::uint8_t attribute_ = 7;
    bool key_line_shown_ = false;
    CursorShape cursor_shape_ = CursorShape::Hidden;
    // A key taken from the terminal but not yet used: the one that ended a batch of
    // characters, or the one the title screen's wait saw.
    std::optional<Key> held_key_;
    std::function<void()> before_wait_;
    std::uint64_t scrolls_ = 0; // how often the text window scrolled, for entries that wrap
};

} // namespace zorix
