// The screen model and its print rules, colours, cursor placement and the keyboard queue.
#include "console/text_console.h"

#include <algorithm>
#include <utility>

namespace zorix {

namespace {
constexpr int key_line_row = 25;

// Ten labels of 8 cells: each key number followed by blanks, since no key has a text.
constexpr std::string_view key_line_text = "1       2       3       4       5       "
                                           "6       7       8       9       10      ";
static_assert(key_line_text.size() == screen_columns);

bool in_range(int value, int low, int high) {
    return value >= low && value <= high;
}
} // namespace

TextConsole::TextConsole(Terminal& terminal) : terminal_(terminal) {}

void TextConsole::set_colour(int foreground, int background, std::source_location where) {
    if (!in_range(foreground, 0, 31) || !in_range(background, 0, 15))
        report_fatal_error(ErrorCode::IllegalFunctionCall, where);
    foreground_ = foreground;
    background_ = background;
    // For example, foreground 31 on background 9 gives 15 + 16 * 1 + 128 = 159: bright white on
    // blue, blinking.
    attribute_ = attribute_for(foreground, background);
}

void TextConsole::set_colour(int foreground, int background, int border,
                             std::source_location where) {
    // The border is checked before the other overload runs, so a bad one is reported before any of
    // the three colours is stored.
    if (!in_range(border, 0, 15)) report_fatal_error(ErrorCode::IllegalFunctionCall, where);
    set_colour(foreground, background, where);
    border_ = border;
}

void TextConsole::clear_screen() {
    screen_.fill_rows(window_top, window_bottom, ScreenCell{32, attribute_});
    // Row 25 lies outside the window filled above, so it is handled apart, and either way takes
    // the current colours.
    if (key_line_shown_)
        draw_key_line();
    else
        blank_row(key_line_row);
    cursor_row_ = 1;
    cursor_column_ = 1;
}

void TextConsole::locate(int row, int column, std::source_location where) {
    // Row 25 can be addressed only while the key line does not occupy it.
    const int last_row = key_line_shown_ ? window_bottom : screen_rows;
    if (!in_range(row, 1, last_row) || !in_range(column, 1, screen_columns))
        report_fatal_error(ErrorCode::IllegalFunctionCall, where);
    cursor_row_ = row;
    cursor_column_ = column;
}

// A row filled exactly leaves the cursor at column 81 with no room, and the wrap waits for the
// next text or line end. So 80 characters printed with NewLine from column 1 move down one row,
// not two. Ten characters at column 75 find room for 6 and start on the next row.
void TextConsole::print_text(std::string_view text, PrintEnding ending) {
    // Line-fit: a text that does not fit the rest of the row starts on the next one,
    // unless it already starts in column 1.
    if (cursor_column_ > 1 && text.size() > room_in_row()) advance_line();
    // The empty case is kept out because at column 81 it would pass the size test and ask for
    // cells beyond the row.
    if (!text.empty() && text.size() <= room_in_row()) {
        // The text fits the rest of the row: the same cells put_glyph would write.
        ScreenCell* cell =
            screen_.cells(cursor_row_, cursor_column_, static_cast<int>(text.size()));
        for (unsigned char glyph : text)
            *cell++ = ScreenCell{glyph, attribute_};
        cursor_column_ += static_cast<int>(text.size());
    } else {
        // Apart from the empty text, only one longer than 80 characters gets here, and it starts
        // in column 1.
        for (unsigned char glyph : text)
            put_glyph(glyph);
    }
    if (ending == PrintEnding::NewLine) advance_line();
}

void TextConsole::put_glyph(std::uint8_t glyph) {
    // Wrapping before the write rather than after it keeps a glyph in the last column of row 24
    // from scrolling the window too early.
    if (cursor_column_ > screen_columns) advance_line();
    screen_.at(cursor_row_, cursor_column_) = ScreenCell{glyph, attribute_};
    ++cursor_column_;
}

void TextConsole::advance_line() {
    cursor_column_ = 1;
    // The test also covers row 25, which locate allows: the cursor returns to row 24 and the
    // window scrolls, leaving row 25 untouched.
    if (cursor_row_ >= window_bottom) {
        cursor_row_ = window_bottom;
        scroll_window();
    } else {
        ++cursor_row_;
    }
}

void TextConsole::scroll_window() {
    screen_.scroll_up(window_top, window_bottom, ScreenCell{32, attribute_});
    ++scrolls_;
}

void TextConsole::blank_row(int row) {
    screen_.fill_rows(row, row, ScreenCell{32, attribute_});
}

void TextConsole::draw_key_line() {
    ScreenCell* cell = screen_.cells(key_line_row, 1, screen_columns);
    for (unsigned char glyph : key_line_text)
        *cell++ = ScreenCell{glyph, attribute_};
}

void TextConsole::toggle_key_line() {
    if (key_line_shown_) {
        hide_key_line();
    } else {
        key_line_shown_ = true;
        draw_key_line();
    }
}

void TextConsole::hide_key_line() {
    if (!key_line_shown_) return;
    key_line_shown_ = false;
    blank_row(key_line_row);
}

std::optional<Key> TextConsole::waiting_key() {
    // The held key was taken from the terminal earlier, so it is older than anything still queued
    // there and must go first.
    if (held_key_) return std::exchange(held_key_, std::nullopt);
    return terminal_.take_key();
}

// This does not look at held_key_, so wait_for_key tests it before calling; otherwise a newer key
// would overwrite the held one.
Key TextConsole::wait_key() {
    if (before_wait_) before_wait_();
    show_screen();
    return terminal_.wait_key();
}

void TextConsole::discard_waiting_keys() {
    held_key_.reset();
    while (terminal_.take_key()) {
    }
}

std::string TextConsole::poll_key() {
    // A dropped Ctrl+Break leads to another turn, so an empty result means that no usable key was
    // waiting.
    while (auto key = waiting_key()) {
        switch (key->kind) {
        case Key::Kind::Character:
            return std::string(1, static_cast<char>(key->code));
        case Key::Kind::Extended:
            // The braces build a string of two bytes, a zero and then the code.
            return std::string{'\0', static_cast<char>(key->code)};
        case Key::Kind::Break:
            break; // dropped: only an entry acts on Ctrl+Break
        }
    }
    return {};
}

void TextConsole::wait_for_key() {
    if (held_key_ || terminal_.key_waiting()) return;
    held_key_ = wait_key();
}

void TextConsole::pause(std::chrono::milliseconds duration) {
    if (before_wait_) before_wait_();
    show_screen();
    terminal_.pause(duration);
}

Frame TextConsole::frame() const {
    // The copy lets a const console supply its cursor and border without touching the model or its
    // marks.
    Frame shown = screen_;
    place_cursor_and_border(shown);
    return shown;
}

void TextConsole::place_cursor_and_border(Frame& frame) const {
    frame.border = static_cast<std::uint8_t>(border_);
    frame.cursor_row = cursor_row_;
    // After a full row the column is 81, which is shown as 80.
    frame.cursor_column = std::min(cursor_column_, screen_columns);
    frame.cursor_shape = cursor_shape_;
}

// The screen itself goes to the terminal, which looks only at the cells written since the
// last time.
void TextConsole::show_screen() {
    place_cursor_and_border(screen_);
    terminal_.show(screen_);
    // The marks are cleared only after show returns, since the terminal relies on them to find the
    // changed cells.
    screen_.clear_marks();
}

} // namespace zorix
