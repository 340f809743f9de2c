// The line editor shared by the entry operations: the keys of an entry, the echo of
// every change on the screen, and the cursor's place while it waits.
#include <algorithm>
#include <array>

#include "console/text_console.h"

namespace zorix {

namespace {

constexpr std::size_t max_entry_length = 255;
constexpr std::size_t max_batch = 16;
constexpr std::size_t tab_width = 8;

enum class Action : std::uint8_t {
    Type,   // enters the key's character
    Finish, // Enter
    Backspace,
    Delete,
    Left,
    Right,
    WordLeft,
    WordRight,
    Home,
    End,
    ToggleInsert,
    Erase, // the whole text
    EraseToEnd,
    Tab,
    LineFeed, // Ctrl+J: nothing, but insert mode goes off
    Ignore,   // the function keys
    ToggleKeyLine,
    Break,
    Beep,
};

// What the characters 0-31 do; 32-255 enter themselves.
constexpr std::array<Action, 32> control_actions{
    Action::Beep,          // 0
    Action::Type,          // Ctrl+A
    Action::WordLeft,      // Ctrl+B
    Action::Break,         // Ctrl+C
    Action::Type,          // Ctrl+D
    Action::EraseToEnd,    // Ctrl+E
    Action::WordRight,     // Ctrl+F
    Action::Beep,          // Ctrl+G
    Action::Backspace,     // Backspace, Ctrl+H
    Action::Tab,           // Tab, Ctrl+I
    Action::LineFeed,      // Ctrl+J
    Action::Home,          // Ctrl+K
    Action::Beep,          // Ctrl+L
    Action::Finish,        // Enter, Ctrl+M
    Action::End,           // Ctrl+N
    Action::Type,          // Ctrl+O
    Action::Type,          // Ctrl+P
    Action::Type,          // Ctrl+Q
    Action::ToggleInsert,  // Ctrl+R
    Action::Type,          // Ctrl+S
    Action::ToggleKeyLine, // Ctrl+T
    Action::Erase,         // Ctrl+U
    Action::Type,          // Ctrl+V
    Action::Type,          // Ctrl+W
    Action::Type,          // Ctrl+X
    Action::Type,          // Ctrl+Y
    Action::Type,          // Ctrl+Z
    Action::Erase,         // Esc
    Action::Right,         // Ctrl+Backslash
    Action::Left,          // Ctrl+Right bracket
    Action::Beep,          // 30
    Action::Beep,          // 31
};

struct ExtendedAction {
    std::uint8_t scan;
    Action action;
};
constexpr std::array<ExtendedAction, 9> extended_actions{{
    {scan::home, Action::Home},
    {scan::left, Action::Left},
    {scan::right, Action::Right},
    {scan::end, Action::End},
    {scan::insert, Action::ToggleInsert},
    {scan::del, Action::Delete},
    {scan::ctrl_left, Action::WordLeft},
    {scan::ctrl_right, Action::WordRight},
    {scan::ctrl_end, Action::EraseToEnd},
}};

Action action_for(Key key) {
    switch (key.kind) {
    case Key::Kind::Break:
        return Action::Break;
    case Key::Kind::Character:
        return key.code < control_actions.size() ? control_actions[key.code] : Action::Type;
    case Key::Kind::Extended:
        break;
    }
    for (const auto& [scan, action] : extended_actions)
        if (scan == key.code) return action;
    const bool function_key = (key.code >= scan::f1 && key.code <= scan::f10) ||
                              key.code == scan::f11 || key.code == scan::f12;
    return function_key ? Action::Ignore : Action::Beep;
}

bool ends_insert_mode(Action action) {
    switch (action) {
    case Action::Finish:
    case Action::Erase:
    case Action::EraseToEnd:
    case Action::Left:
    case Action::Right:
    case Action::Home:
    case Action::End:
    case Action::WordLeft:
    case Action::WordRight:
    case Action::LineFeed:
    case Action::Break:
        return true;
    default:
        return false;
    }
}

bool is_word_character(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::size_t word_before(std::string_view text, std::size_t position) {
    while (position > 0 && !is_word_character(text[position - 1]))
        --position;
    while (position > 0 && is_word_character(text[position - 1]))
        --position;
    return position;
}

std::size_t next_word(std::string_view text, std::size_t position) {
    while (position < text.size() && is_word_character(text[position]))
        ++position;
    while (position < text.size() && !is_word_character(text[position]))
        ++position;
    return position;
}

} // namespace

std::string TextConsole::edit_line() {
    if (cursor_column_ > screen_columns) {
        // The row is full: the entry begins in column 1 of the next one.
        advance_line();
        screen_.at(cursor_row_, cursor_column_) = ScreenCell{32, attribute_};
    }
    LineEntry entry;
    entry.row = cursor_row_;
    entry.column = cursor_column_;
    entry.scrolls = scrolls_;
    while (handle_key(entry, next_entry_key(entry))) {
    }
    return std::move(entry.text);
}

Key TextConsole::next_entry_key(const LineEntry& entry) {
    // Keys still waiting in the terminal come just as fast through the wait below, which
    // also shows the screen: asking the terminal first would only cost a read per key.
    if (auto key = queued_key()) return *key;
    cursor_shape_ = entry.insert_mode ? CursorShape::LowerHalf : CursorShape::Underline;
    const Key key = wait_key();
    cursor_shape_ = CursorShape::Hidden;
    return key;
}

// Handles one key (with the character keys waiting behind it); false when the entry ends.
bool TextConsole::handle_key(LineEntry& entry, Key key) {
    const Action action = action_for(key);
    if (ends_insert_mode(action)) entry.insert_mode = false;
    const std::string& text = entry.text;
    const std::size_t position = entry.edit_position;
    switch (action) {
    case Action::Type: {
        // Character keys already waiting are entered together with this one.
        std::string typed(1, static_cast<char>(key.code));
        while (typed.size() < max_batch) {
            if (keys_.empty()) {
                auto next = terminal_.read_key(false);
                if (!next) break;
                keys_.push_back(*next);
            }
            if (action_for(keys_.front()) != Action::Type) break;
            typed.push_back(static_cast<char>(keys_.front().code));
            keys_.pop_front();
        }
        enter_text(entry, typed);
        break;
    }
    case Action::Finish:
        return false;
    case Action::Backspace:
        if (!text.empty()) {
            const std::size_t gone = position > 0 ? position - 1 : 0;
            change_text(entry, std::string(text).erase(gone, 1), gone, gone);
        }
        break;
    case Action::Delete:
        if (position < text.size())
            change_text(entry, std::string(text).erase(position, 1), position, position);
        break;
    case Action::Left:
        if (position > 0) --entry.edit_position;
        rest_cursor(entry);
        break;
    case Action::Right:
        if (position < text.size()) {
            ++entry.edit_position;
            rest_cursor(entry);
        } else {
            enter_text(entry, " ");
        }
        break;
    case Action::WordLeft:
        entry.edit_position = word_before(text, position);
        rest_cursor(entry);
        break;
    case Action::WordRight:
        entry.edit_position = next_word(text, position);
        rest_cursor(entry);
        break;
    case Action::Home:
        entry.edit_position = 0;
        rest_cursor(entry);
        break;
    case Action::End:
        entry.edit_position = text.size();
        rest_cursor(entry);
        break;
    case Action::ToggleInsert:
        entry.insert_mode = !entry.insert_mode;
        break;
    case Action::Erase:
        change_text(entry, {}, 0, 0);
        break;
    case Action::EraseToEnd:
        change_text(entry, text.substr(0, position), position, position);
        break;
    case Action::Tab:
        enter_text(entry, std::string(tab_width - position % tab_width, ' '));
        break;
    case Action::LineFeed:
    case Action::Ignore:
        break;
    case Action::ToggleKeyLine:
        toggle_key_line();
        break;
    case Action::Break:
        break_program();
    case Action::Beep:
        terminal_.beep();
        break;
    }
    return true;
}

// Enters `typed` at the edit position as one change, or refuses all of it with one beep
// when the text would pass the limit.
void TextConsole::enter_text(LineEntry& entry, std::string_view typed) {
    const std::size_t position = entry.edit_position;
    std::string text = entry.text;
    if (entry.insert_mode)
        text.insert(position, typed);
    else
        text.replace(position, typed.size(), typed);
    if (text.size() > max_entry_length) {
        terminal_.beep();
        return;
    }
    change_text(entry, std::move(text), position, position + typed.size());
}

// Shows a change: the text from its first changed position is written again, blanks
// cover what it lost, and the cursor comes to rest at the new edit position.
void TextConsole::change_text(LineEntry& entry, std::string text, std::size_t first_changed,
                              std::size_t new_position) {
    if (first_changed == 0) {
        const Place start = entry_place(entry, 0);
        cursor_row_ = start.row;
        cursor_column_ = start.column;
    } else {
        // Right after the character before it, as put_glyph left it (column 81 included).
        const Place before = entry_place(entry, first_changed - 1);
        cursor_row_ = before.row;
        cursor_column_ = before.column + 1;
    }
    const std::size_t lost = entry.text.size() > text.size() ? entry.text.size() - text.size() : 0;
    entry.text = std::move(text);
    for (std::size_t i = first_changed; i < entry.text.size(); ++i)
        put_glyph(static_cast<std::uint8_t>(entry.text[i]));
    for (std::size_t i = 0; i < lost; ++i)
        put_glyph(32);
    entry.edit_position = new_position;
    rest_cursor(entry);
}

// Puts the cursor on the cell of the edit position. A position in column 1 right after a
// full row shows there with its character (a blank at the end of the text), scrolling the
// window first when that row lies below it.
void TextConsole::rest_cursor(LineEntry& entry) {
    const std::size_t position = entry.edit_position;
    Place place = entry_place(entry, position);
    if (place.beyond) {
        scroll_window();
        place = entry_place(entry, position);
    }
    cursor_row_ = place.row;
    cursor_column_ = place.column;
    if (position > 0 && position == entry.text.size() && place.column == 1)
        screen_.at(place.row, place.column) = ScreenCell{32, attribute_};
}

// Where character `index` of the entry stands now. The text runs on from the entry's start
// row by row; every scroll since the entry began has moved it up one row. An entry begun
// on row 25 continues on row 24, where put_glyph's line advance takes it.
TextConsole::Place TextConsole::entry_place(const LineEntry& entry, std::size_t index) const {
    const std::size_t offset = static_cast<std::size_t>(entry.column - 1) + index;
    const int row_offset = static_cast<int>(offset / screen_columns);
    const int column = static_cast<int>(offset % screen_columns) + 1;
    if (entry.row == screen_rows && row_offset == 0) return {screen_rows, column, false};
    const int scrolled = static_cast<int>(scrolls_ - entry.scrolls);
    const int row = std::min(entry.row, window_bottom) + row_offset - scrolled;
    return {std::clamp(row, 1, window_bottom), column, row > window_bottom};
}

} // namespace zorix
