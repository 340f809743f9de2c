// The terminal's cursor as the screen writer moves it, and the shortest bytes for each move.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/screen.h"

namespace zorix {

class TerminalCursor {
  public:
    // `next` is the frame being written, its screen `top` rows and `left` columns into a
    // terminal `columns` wide: a move may write again cells of `next` on its way.
    TerminalCursor(const Frame& next, int top, int left, int columns)
        : next_(next), top_(top), left_(left), columns_(columns) {}

    // The cursor is known to be at this terminal cell (1-based).
    void known_at(int row, int column) {
        row_ = row;
        column_ = column;
        known_ = true;
    }

    // Appends what brings the cursor to a terminal cell; `pen` is the attribute whose
    // colours are in effect, when known. Most often the cursor is there already (a glyph
    // written moves it on), so only that check is inline.
    void move_to(int row, int column, std::optional<std::uint8_t> pen, std::string& out) {
        if (!known_ || row != row_ || column != column_) travel_to(row, column, pen, out);
    }

    // A glyph was written at the cursor. In the terminal's last column it leaves the cursor
    // waiting to wrap: only an absolute move is safe from there.
    void glyph_written() {
        if (++column_ > columns_) known_ = false;
    }

  private:
    void travel_to(int row, int column, std::optional<std::uint8_t> pen, std::string& out);
    std::string horizontal(int from, int to, int row, std::optional<std::uint8_t> pen) const;
    std::string rewrite(int terminal_row, int from, int to, std::optional<std::uint8_t> pen) const;

    const Frame& next_;
    const int top_, left_, columns_;
    int row_ = 0, column_ = 0; // 1-based, when known_
    bool known_ = false;
};

} // namespace zorix
