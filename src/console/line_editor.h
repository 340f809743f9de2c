// The line editor's rules: the text of one entry, its edit position and insert mode, and
// what each key does to them. It touches no screen; the console shows what changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/key.h"

namespace zorix {

inline constexpr std::size_t max_entry_length = 255;

// The blanks a Tab enters at edit position `position`: up to the next multiple of 8.
std::string_view tab_blanks_at(std::size_t position);

// What a key does in an entry.
enum class EditAction : std::uint8_t {
    Type,   // enters the typed characters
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
    Beep,
    // The console's own: the editor's state stays as it is.
    ToggleKeyLine,
    Break,
};

EditAction edit_action_for(Key key);

// What one action changed.
struct EditResult {
    // The text differs from this index on; nothing when the text is as it was.
    std::optional<std::size_t> first_changed;
    std::size_t lost = 0;     // how many characters shorter the text became
    std::size_t position = 0; // the edit position afterwards
    bool beep = false;
    bool finished = false; // Enter: the entry ends
    friend bool operator==(const EditResult&, const EditResult&) = default;
};

class LineEditor {
  public:
    LineEditor() { text_.reserve(max_entry_length); }

    // `typed` is what a Type action enters: one key's character, or several keys waiting
    // together, which are entered, or refused with one beep, as one.
    EditResult apply(EditAction action, std::string_view typed = {});

    const std::string& text() const { return text_; }
    std::size_t position() const { return position_; }
    bool insert_mode() const { return insert_mode_; }
    std::string take_text() { return std::move(text_); }

  private:
    EditResult enter(std::string_view typed);
    EditResult moved_to(std::size_t position);
    EditResult cut(std::size_t first, std::size_t count);

    std::string text_;
    std::size_t position_ = 0;
    bool insert_mode_ = false;
};

} // namespace zorix
