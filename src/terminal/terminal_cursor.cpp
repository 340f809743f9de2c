#include "terminal/terminal_cursor.h"

#include <cstdlib>
#include <utility>

#include "charset/cp437.h"
#include "terminal/control_sequences.h"

namespace zorix {

namespace {

std::string absolute(int row, int column) {
    std::string out(csi);
    if (row != 1 || column != 1) append_number(out, row);
    if (column != 1) {
        out += ';';
        append_number(out, column);
    }
    out += 'H';
    return out;
}

} // namespace

// The shortest way there: absolute, relative, CR/LF/BS, or writing again the cells in
// between when they already have the pen's colours.
[[gnu::noinline]] void
TerminalCursor::travel_to(int row, int column, std::optional<std::uint8_t> pen, std::string& out) {
    std::string best = absolute(row, column);
    const auto consider = [&best](std::string candidate) {
        if (candidate.size() < best.size()) best = std::move(candidate);
    };
    if (known_) {
        if (row == row_) {
            consider(horizontal(column_, column, row, pen));
        } else {
            std::string vertical;
            append_counted(vertical, std::abs(row - row_), row < row_ ? 'A' : 'B');
            consider(vertical + horizontal(column_, column, 0, pen));
            if (row == row_ + 1) consider("\r\n" + horizontal(1, column, 0, pen));
        }
    }
    out += best;
    known_at(row, column);
}

// A move within one terminal row; `row` nonzero allows writing cells again on the way.
std::string TerminalCursor::horizontal(int from, int to, int row,
                                       std::optional<std::uint8_t> pen) const {
    std::string best;
    if (to == from) return best;
    if (to > from) {
        append_counted(best, to - from, 'C');
        if (row != 0) {
            std::string again = rewrite(row, from, to, pen);
            if (!again.empty() && again.size() < best.size()) best = std::move(again);
        }
        return best;
    }
    append_counted(best, from - to, 'D');
    if (from - to < static_cast<int>(best.size())) best.assign(from - to, '\b');
    std::string from_start = "\r";
    if (to > 1) append_counted(from_start, to - 1, 'C');
    if (from_start.size() < best.size()) best = std::move(from_start);
    return best;
}

// The glyphs of the screen cells in terminal columns from..to-1 of a terminal row, when all
// of them lie on the screen in the pen's colours; empty otherwise. A relative move takes 3
// to 5 bytes, so more than four cells never pay.
std::string TerminalCursor::rewrite(int terminal_row, int from, int to,
                                    std::optional<std::uint8_t> pen) const {
    const int row = terminal_row - top_;
    if (!pen || row < 1 || row > screen_rows || from - left_ < 1 ||
        to - left_ > screen_columns + 1 || to - from > 4) {
        return {};
    }
    std::string glyphs;
    for (int column = from - left_; column < to - left_; ++column) {
        const ScreenCell& cell = next_.at(row, column);
        if (cell.attribute != *pen) return {};
        glyphs += cp437_glyph(cell.glyph);
    }
    return glyphs;
}

} // namespace zorix
