// The line editor's key table and the effect of each action on the entry.
#include "console/line_editor.h"

#include <algorithm>
#include <array>

namespace zorix {

namespace {

// tab_blanks_at takes a tail of tab_blanks, so the string must be exactly one tab stop long; the
// assertion holds the two together.
constexpr std::size_t tab_width = 8;
constexpr std::string_view tab_blanks = "        ";
static_assert(tab_blanks.size() == tab_width);

using enum EditAction;

// What the characters 0-31 do; 32-255 enter themselves.
constexpr std::array<EditAction, 32> control_actions{
    Beep,          // 0
    Type,          // Ctrl+A
    WordLeft,      // Ctrl+B
    Break,         // Ctrl+C
    Type,          // Ctrl+D
    EraseToEnd,    // Ctrl+E
    WordRight,     // Ctrl+F
    Beep,          // Ctrl+G
    Backspace,     // Backspace, Ctrl+H
    Tab,           // Tab, Ctrl+I
    LineFeed,      // Ctrl+J
    Home,          // Ctrl+K
    Beep,          // Ctrl+L
    Finish,        // Enter, Ctrl+M
    End,           // Ctrl+N
    Type,          // Ctrl+O
    Type,          // Ctrl+P
    Type,          // Ctrl+Q
    ToggleInsert,  // Ctrl+R
    Type,          // Ctrl+S
    ToggleKeyLine, // Ctrl+T
    Erase,         // Ctrl+U
    Type,          // Ctrl+V
    Type,          // Ctrl+W
    Type,          // Ctrl+X
    Type,          // Ctrl+Y
    Type,          // Ctrl+Z
    Erase,         // Esc
    Right,         // Ctrl+Backslash
    Left,          // Ctrl+Right bracket
    Beep,          // 30
    Beep,          // 31
};

struct ExtendedAction {
    std::uint8_t scan;
    EditAction action;
};
// Extended keys that edit the entry; one not listed here is ignored if it is a plain function key
// and beeps otherwise.
constexpr std::array<ExtendedAction, 9> extended_actions{{
    {scan::home, Home},
    {scan::left, Left},
    {scan::right, Right},
    {scan::end, End},
    {scan::insert, ToggleInsert},
    {scan::del, Delete},
    {scan::ctrl_left, WordLeft},
    {scan::ctrl_right, WordRight},
    {scan::ctrl_end, EraseToEnd},
}};

// Moving, erasing to a boundary or ending the entry returns to overtyping, while typing, Tab,
// Backspace and Delete keep the mode.
bool ends_insert_mode(EditAction action) {
    switch (action) {
    case Finish:
    case Erase:
    case EraseToEnd:
    case Left:
    case Right:
    case Home:
    case End:
    case WordLeft:
    case WordRight:
    case LineFeed:
    case Break:
        return true;
    default:
        return false;
    }
}

// ASCII letters and digits only: an underscore or a byte above 127 separates words.
bool is_word_character(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Skips separators leftwards, then the word itself. In "ab, cd" position 5 goes to 4, the start of
// "cd", and position 4 goes to 0.
std::size_t word_before(std::string_view text, std::size_t position) {
    while (position > 0 && !is_word_character(text[position - 1]))
        --position;
    while (position > 0 && is_word_character(text[position - 1]))
        --position;
    return position;
}

// Leaves the current word, then skips separators: in "ab, cd" position 1 goes to 4. With no
// further word the result is the end of the text.
std::size_t next_word(std::string_view text, std::size_t position) {
    while (position < text.size() && is_word_character(text[position]))
        ++position;
    while (position < text.size() && !is_word_character(text[position]))
        ++position;
    return position;
}

} // namespace

std::string_view tab_blanks_at(std::size_t position) {
    // At position 10 the tail starts at 10 % 8 = 2, leaving 6 blanks to reach 16. At a multiple of
    // 8 all eight are returned, so the result is never empty.
    return tab_blanks.substr(position % tab_width);
}

EditAction edit_action_for(Key key) {
    switch (key.kind) {
    case Key::Kind::Break:
        return Break;
    case Key::Kind::Character:
        return key.code < control_actions.size() ? control_actions[key.code] : Type;
    case Key::Kind::Extended:
        break;
    }
    for (const auto& [scan, action] : extended_actions)
        if (scan == key.code) return action;
    // F11 and F12 are compared singly because their codes don't follow on from F10's.
    const bool function_key = (key.code >= scan::f1 && key.code <= scan::f10) ||
                              key.code == scan::f11 || key.code == scan::f12;
    return function_key ? Ignore : Beep;
}

EditResult LineEditor::apply(EditAction action, std::string_view typed) {
    // Done before the switch, so that a Right at the end of the text enters its blank with insert
    // mode already off.
    if (ends_insert_mode(action)) insert_mode_ = false;
    EditResult unchanged;
    unchanged.position = position_;
    switch (action) {
    case Type:
        return enter(typed);
    case Finish:
        unchanged.finished = true;
        return unchanged;
    case Backspace:
        if (text_.empty()) return unchanged;
        // At position 0 there is nothing to the left, so the first character is removed instead:
        // "abc" becomes "bc".
        return cut(position_ > 0 ? position_ - 1 : 0, 1);
    case Delete:
        if (position_ == text_.size()) return unchanged;
        return cut(position_, 1);
    case Left:
        return moved_to(position_ > 0 ? position_ - 1 : 0);
    case Right:
        // Past the last character Right lengthens the text by a blank, and so can be refused at
        // the length limit like typing.
        return position_ < text_.size() ? moved_to(position_ + 1) : enter(" ");
    case WordLeft:
        return moved_to(word_before(text_, position_));
    case WordRight:
        return moved_to(next_word(text_, position_));
    case Home:
        return moved_to(0);
    case End:
        return moved_to(text_.size());
    case ToggleInsert:
        insert_mode_ = !insert_mode_;
        return unchanged;
    case Erase:
        position_ = 0;
        return cut(0, text_.size());
    case EraseToEnd:
        return cut(position_, text_.size() - position_);
    case Tab:
        return enter(tab_blanks_at(position_));
    case Beep:
        unchanged.beep = true;
        return unchanged;
    case LineFeed:
    case Ignore:
    case ToggleKeyLine:
    case Break:
        break;
    }
    return unchanged;
}

// Enters `typed` at the edit position as one change, or refuses all of it with one beep
// when the text would pass the limit.
EditResult LineEditor::enter(std::string_view typed) {
    // Overtyping grows the text only by what passes its end: "abcde" at position 3 with "xyz"
    // typed comes to 6 characters, against 8 when inserting. The check precedes any change, so a
    // refusal leaves text and position intact.
    const std::size_t length = insert_mode_ ? text_.size() + typed.size()
                                            : std::max(text_.size(), position_ + typed.size());
    if (length > max_entry_length) {
        EditResult refused;
        refused.position = position_;
        refused.beep = true;
        return refused;
    }
    // Both calls need position_ to be at most the text's size. The replaced count may run past the
    // end, where replace stops by itself.
    if (insert_mode_)
        text_.insert(position_, typed);
    else
        text_.replace(position_, typed.size(), typed);
    // The change starts at the old position, so it is kept before position_ advances.
    const std::size_t first = position_;
    position_ += typed.size();
    return {first, 0, position_};
}

// Doesn't check the range: callers pass 0 up to the text's size, which enter and cut rely on
// later. The empty first index reports that no text changed.
EditResult LineEditor::moved_to(std::size_t position) {
    position_ = position;
    return {std::nullopt, 0, position_};
}

// Removes `count` characters from `first`, which becomes the edit position.
EditResult LineEditor::cut(std::size_t first, std::size_t count) {
    // `lost` repeats `count` as given, whereas erase would stop at the end of the text, so callers
    // must ask for no more characters than there are.
    text_.erase(first, count);
    position_ = first;
    return {first, count, position_};
}

} // namespace zorix
