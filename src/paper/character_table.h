// The character table a printer selects at power-on and at ESC @: its DIP switches or its
// panel's default settings choose it, and ESC t changes it until then.
#pragma once

#include <optional>
#include <string_view>

namespace zorix::paper {

// The PC graphics table prints 128-255 as code page 437; the italic table prints 160-255 as
// italic letters and takes 128-159 as control codes.
enum class CharacterTable { Graphics, Italic };

// "graphics" (and the empty setting) or "italic"; nothing for any other value.
std::optional<CharacterTable> parse_character_table(std::string_view setting);

} // namespace zorix::paper
