// How many bytes each ESC command of the printer takes after its command byte, so that
// every command, known or not, is consumed whole and none of its bytes prints as text.
#pragma once

#include <array>
#include <cstdint>

namespace zorix::paper {

// What follows a command's fixed parameters.
enum class EscapeTail : std::uint8_t {
    None,
    FormLength,     // ESC C n, or ESC C 0 n in inches: one more parameter after a 0
    ImageColumns,   // n1 n2: that many columns of one byte (ESC K, L, Y, Z)
    ImageMode,      // m n1 n2: columns of one byte, three in the 24-pin densities (ESC *)
    NinePinColumns, // m n1 n2: columns of two bytes (ESC ^)
    UserCharacters, // 0 n m: characters n to m of twelve bytes each (ESC &)
    CountedData,    // c nL nH: nL + 256 nH bytes (ESC ( c)
    ListToNul,      // values up to a NUL, at most `list_limit` (ESC B, ESC D, ESC b)
};

struct EscapeCommand {
    std::uint8_t parameters = 0;
    EscapeTail tail = EscapeTail::None;
    std::uint8_t list_limit = 0;
};

// The ESC commands of a 9-pin printer; a command byte not listed takes no parameters.
inline constexpr std::array<EscapeCommand, 256> escape_commands = [] {
    std::array<EscapeCommand, 256> table{};
    for (unsigned char c :
         {' ', '!', '-', '/', '3', 'A', 'I', 'J', 'N', 'Q', 'R', 'S', 'U', 'W',   'a',
          'i', 'j', 'k', 'l', 'm', 'p', 'q', 'r', 's', 't', 'w', 'x', '%', '\x19'})
        table[c].parameters = 1;
    for (unsigned char c : {'$', '\\', '?', 'e', 'f'})
        table[c].parameters = 2;
    table[':'].parameters = 3;
    table['C'] = {1, EscapeTail::FormLength};
    for (unsigned char c : {'K', 'L', 'Y', 'Z'})
        table[c] = {2, EscapeTail::ImageColumns};
    table['*'] = {3, EscapeTail::ImageMode};
    table['^'] = {3, EscapeTail::NinePinColumns};
    table['&'] = {3, EscapeTail::UserCharacters};
    table['('] = {3, EscapeTail::CountedData};
    table['B'] = {0, EscapeTail::ListToNul, 16};
    table['D'] = {0, EscapeTail::ListToNul, 32};
    table['b'] = {1, EscapeTail::ListToNul, 16};
    return table;
}();

} // namespace zorix::paper
