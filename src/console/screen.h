// The PC text screen as the console models it: cells of glyph and attribute.
#pragma once

#include <array>
#include <cstdint>

namespace zorix {

inline constexpr int screen_rows = 25;
inline constexpr int screen_columns = 80;
inline constexpr int window_top = 1;
inline constexpr int window_bottom = 24;

// attribute: bits 0-3 foreground, bits 4-6 background, bit 7 blinking.
struct ScreenCell {
    std::uint8_t glyph = 32;
    std::uint8_t attribute = 7;
    friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

enum class CursorShape : std::uint8_t { Hidden, Underline, LowerHalf };

// What the terminal is asked to show: the cells, the border colour and the cursor.
struct Frame {
    std::array<ScreenCell, screen_rows * screen_columns> cells{};
    std::uint8_t border = 0;
    int cursor_row = 1;    // 1-25
    int cursor_column = 1; // 1-80
    CursorShape cursor_shape = CursorShape::Hidden;

    ScreenCell& at(int row, int column) { return cells[(row - 1) * screen_columns + column - 1]; }
    const ScreenCell& at(int row, int column) const {
        return cells[(row - 1) * screen_columns + column - 1];
    }
    friend bool operator==(const Frame&, const Frame&) = default;
};

// The PC text palette, 0 to 15. A plain enum, so that a colour is its number wherever the
// console takes colour numbers; its own namespace keeps the names qualified (Colour::Blue).
namespace palette {
enum Colour : int {
    Black,
    Blue,
    Green,
    Cyan,
    Red,
    Magenta,
    Brown,
    White,
    Grey,
    LightBlue,
    LightGreen,
    LightCyan,
    LightRed,
    LightMagenta,
    Yellow,
    BrightWhite,
};
} // namespace palette
using palette::Colour;

// The foreground number of a colour that blinks.
constexpr int blinking(Colour colour) {
    return colour + 16;
}

// The attribute rule: a foreground of 16-31 blinks, a background above 7 loses its bright bit.
constexpr std::uint8_t attribute_for(int foreground, int background) {
    return static_cast<std::uint8_t>(foreground % 16 + 16 * (background % 8) +
                                     (foreground >= 16 ? 128 : 0));
}
// An attribute's parts, as the terminal shows them: background 0-7, blinking apart.
constexpr Colour foreground_of(std::uint8_t attribute) {
    return static_cast<Colour>(attribute & 0x0F);
}
constexpr Colour background_of(std::uint8_t attribute) {
    return static_cast<Colour>((attribute >> 4) & 0x07);
}
constexpr bool blinks(std::uint8_t attribute) {
    return (attribute & 0x80) != 0;
}

} // namespace zorix
