// The PC text screen as the console models it: cells of glyph and attribute.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstddef>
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

// Which rows of a frame were written since it was last shown.
using RowMarks = std::bitset<screen_rows>;

// What the terminal is asked to show: the cells, the border colour and the cursor. Writing
// cells marks them (their rows, and in each row the columns from the first to the last
// written), so that showing the next frame compares only those.
class Frame {
  public:
    std::uint8_t border = 0;
    int cursor_row = 1;    // 1-25
    int cursor_column = 1; // 1-80
    CursorShape cursor_shape = CursorShape::Hidden;

    ScreenCell& at(int row, int column) {
        mark(row, column, column);
        return cells_[index(row, column)];
    }
    const ScreenCell& at(int row, int column) const { return cells_[index(row, column)]; }
    // The `count` cells of a row from `column` on, to be written one after the other.
    ScreenCell* cells(int row, int column, int count) {
        mark(row, column, column + count - 1);
        return &cells_[index(row, column)];
    }
    // Rows `first` to `last` all `cell`.
    void fill_rows(int first, int last, ScreenCell cell);
    // Rows `top` to `bottom` move up one; `bottom` becomes `blank`.
    void scroll_up(int top, int bottom, ScreenCell blank);
    // Becomes `next`, copying only the cells that `next` marks as written.
    void take_changes(const Frame& next);
    // Calls `visit(row, first, last)` with each row written since the frame was last shown,
    // top to bottom, and the columns from the first to the last written in it. A new frame
    // has every cell marked.
    template <typename Visit> void for_each_change(Visit visit) const {
        for (unsigned long rows = changed_.to_ulong(); rows != 0; rows &= rows - 1) {
            const int row = std::countr_zero(rows);
            visit(row + 1, int{written_[row].first}, int{written_[row].last});
        }
    }
    // The frame has been shown: from now on it marks anew (the one who shows it calls this).
    void clear_marks() { changed_.reset(); }

    // The same picture: cells, border and cursor; the marks do not count.
    friend bool operator==(const Frame& a, const Frame& b) {
        return a.cells_ == b.cells_ && a.border == b.border && a.cursor_row == b.cursor_row &&
               a.cursor_column == b.cursor_column && a.cursor_shape == b.cursor_shape;
    }

  private:
    static std::size_t index(int row, int column) {
        return static_cast<std::size_t>((row - 1) * screen_columns + column - 1);
    }
    void mark(int row, int first, int last) {
        const auto at = static_cast<std::size_t>(row - 1);
        Columns& columns = written_[at];
        if (!changed_[at]) {
            changed_.set(at);
            columns = {std::uint8_t(first), std::uint8_t(last)};
            return;
        }
        columns.first = std::min(columns.first, std::uint8_t(first));
        columns.last = std::max(columns.last, std::uint8_t(last));
    }

    struct Columns {
        std::uint8_t first, last;
    };
    std::array<ScreenCell, screen_rows * screen_columns> cells_{};
    RowMarks changed_ = RowMarks().set();
    std::array<Columns, screen_rows> written_ = [] {
        std::array<Columns, screen_rows> all;
        all.fill({1, screen_columns});
        return all;
    }();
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
