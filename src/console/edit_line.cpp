// The console's side of an entry: the keys it hands the line editor, waiting character keys
// entered together, the echo of every change on the screen, and the cursor's place while it
// waits.
#include <algorithm>
#include <array>
#include <utility>

#include "console/line_editor.h"
#include "console/text_console.h"

namespace zorix {

namespace {
constexpr std::size_t max_batch = 16;
} // namespace

std::string TextConsole::edit_line() {
    if (cursor_column_ > screen_columns) {
        // The row is full: the entry begins in column 1 of the next one.
        advance_line();
        screen_.at(cursor_row_, cursor_column_) = ScreenCell{32, attribute_};
    }
    const EntryStart start{cursor_row_, cursor_column_, scrolls_};
    LineEditor editor;
    for (;;) {
        const Key key = next_entry_key(editor.insert_mode());
        const EditAction action = edit_action_for(key);
        if (action == EditAction::ToggleKeyLine) {
            toggle_key_line();
            continue;
        }
        if (action == EditAction::Break) break_program();
        const std::size_t position = editor.position();
        EditResult result;
        if (action == EditAction::Type) {
            // Character keys already waiting are entered together with this one.
            std::array<char, max_batch> typed{static_cast<char>(key.code)};
            const std::size_t count = 1 + take_waiting_characters(std::span(typed).subspan(1));
            result = editor.apply(action, std::string_view(typed.data(), count));
        } else {
            result = editor.apply(action);
        }
        if (result.beep) terminal_.beep();
        if (result.finished) return editor.take_text();
        if (result.first_changed)
            echo(start, editor, result);
        else if (result.position != position)
            rest_cursor(start, editor);
    }
}

Key TextConsole::next_entry_key(bool insert_mode) {
    // Keys still waiting in the terminal come just as fast through the wait below, which
    // shows the screen first.
    if (held_key_) return *std::exchange(held_key_, std::nullopt);
    cursor_shape_ = insert_mode ? CursorShape::LowerHalf : CursorShape::Underline;
    const Key key = wait_key();
    cursor_shape_ = CursorShape::Hidden;
    return key;
}

// Takes the character keys waiting next, as many as fit `typed`; the first other key is
// held for the next step.
std::size_t TextConsole::take_waiting_characters(std::span<char> typed) {
    std::size_t count = 0;
    while (count < typed.size()) {
        const std::optional<Key> next = terminal_.take_key();
        if (!next) break;
        if (edit_action_for(*next) != EditAction::Type) {
            held_key_ = next;
            break;
        }
        typed[count++] = static_cast<char>(next->code);
    }
    return count;
}

// Shows a change: the text from its first changed position is written again, blanks
// cover what it lost, and the cursor comes to rest at the new edit position.
void TextConsole::echo(const EntryStart& start, const LineEditor& editor,
                       const EditResult& change) {
    const std::size_t first = *change.first_changed;
    if (first == 0) {
        const Place place = entry_place(start, 0);
        cursor_row_ = place.row;
        cursor_column_ = place.column;
    } else {
        // Right after the character before it, as put_glyph left it (column 81 included).
        const Place before = entry_place(start, first - 1);
        cursor_row_ = before.row;
        cursor_column_ = before.column + 1;
    }
    const std::string& text = editor.text();
    for (std::size_t i = first; i < text.size(); ++i)
        put_glyph(static_cast<std::uint8_t>(text[i]));
    for (std::size_t i = 0; i < change.lost; ++i)
        put_glyph(32);
    rest_cursor(start, editor);
}

// Puts the cursor on the cell of the edit position. A position in column 1 right after a
// full row shows there with its character (a blank at the end of the text), scrolling the
// window first when that row lies below it.
void TextConsole::rest_cursor(const EntryStart& start, const LineEditor& editor) {
    const std::size_t position = editor.position();
    Place place = entry_place(start, position);
    if (place.beyond) {
        scroll_window();
        place = entry_place(start, position);
    }
    cursor_row_ = place.row;
    cursor_column_ = place.column;
    if (position > 0 && position == editor.text().size() && place.column == 1)
        screen_.at(place.row, place.column) = ScreenCell{32, attribute_};
}

// Where character `index` of the entry stands now. The text runs on from the entry's start
// row by row; every scroll since the entry began has moved it up one row. An entry begun
// on row 25 continues on row 24, where put_glyph's line advance takes it.
TextConsole::Place TextConsole::entry_place(const EntryStart& start, std::size_t index) const {
    const std::size_t offset = static_cast<std::size_t>(start.column - 1) + index;
    const int row_offset = static_cast<int>(offset / screen_columns);
    const int column = static_cast<int>(offset % screen_columns) + 1;
    if (start.row == screen_rows && row_offset == 0) return {screen_rows, column, false};
    const int scrolled = static_cast<int>(scrolls_ - start.scrolls);
    const int row = std::min(start.row, window_bottom) + row_offset - scrolled;
    return {std::clamp(row, 1, window_bottom), column, row > window_bottom};
}

} // namespace zorix
