#include "terminal/screen_writer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "charset/cp437.h"
#include "terminal/control_sequences.h"
#include "terminal/terminal_cursor.h"
#include "terminal/terminal_pen.h"

namespace zorix {

namespace {

// Erasing gives blank cells in the current colours that do not blink.
bool erasable(const ScreenCell& cell) {
    return cp437_blank(cell.glyph) && !blinks(cell.attribute);
}

// Writes one frame's changes: which cells, and whether blanks are written or erased. The
// cursor and the pen say how to get to each cell and into its colours.
class Painter {
  public:
    // `shown` is what the terminal shows; nothing when it is unknown and every cell is drawn.
    // The bytes go to the end of `out`.
    Painter(const TerminalAbilities& abilities, TerminalSize size, std::optional<ShownScreen> shown,
            const Frame& next, std::string& out)
        : out_(out), shown_(shown ? &shown->frame : nullptr), next_(next), rows_(size.rows),
          columns_(size.columns), top_((size.rows - screen_rows) / 2),
          left_((size.columns - screen_columns) / 2),
          pen_(abilities.truecolor, shown ? shown->colours : std::nullopt),
          cursor_(next, top_, left_, columns_) {
        if (shown)
            cursor_.known_at(top_ + std::clamp(shown_->cursor_row, 1, screen_rows),
                             left_ + std::clamp(shown_->cursor_column, 1, screen_columns));
    }

    std::optional<std::uint8_t> pen() const { return pen_.attribute(); }

    void clear_all() {
        pen_.set_border(next_.border, out_);
        out_ += csi;
        out_ += "2J";
    }

    // Everything around the screen in the border colour.
    void draw_surround() {
        const int bottom = top_ + screen_rows;
        const int right = left_ + screen_columns;
        if (top_ == 0 && bottom == rows_ && left_ == 0 && right == columns_) return;
        pen_.set_border(next_.border, out_);
        if (top_ > 0) erase_at(top_, columns_, "1J"); // from the top to here
        if (bottom < rows_) erase_at(bottom + 1, 1, "J");
        for (int row = top_ + 1; row <= bottom; ++row) {
            if (left_ > 0) erase_at(row, left_, "1K");
            if (right < columns_) erase_at(row, right + 1, "K");
        }
    }

    // The changed cells of one screen row, left to right; only those from column `first` to
    // `last` can differ from what is shown.
    void draw_row(int row, int first, int last) {
        for (int column = next_dirty(row, first, last); column <= last;
             column = next_dirty(row, column, last)) {
            if (erasable(next_.at(row, column))) {
                column = draw_blanks(row, column);
            } else {
                put(row, column++);
            }
        }
    }

    // The terminal's cursor to a cell of the screen.
    void place_cursor(int row, int column) {
        move_to(top_ + std::clamp(row, 1, screen_rows),
                left_ + std::clamp(column, 1, screen_columns));
    }

  private:
    bool dirty(int row, int column) const {
        return !shown_ || shown_->at(row, column) != next_.at(row, column);
    }

    // The first column from `column` to `last` whose cell differs from what is shown; past
    // `last` when there is none.
    int next_dirty(int row, int column, int last) const {
        if (!shown_) return column;
        const ScreenCell* next = &next_.at(row, 1);
        const ScreenCell* shown = &shown_->at(row, 1);
        // Four cells at a time while they are alike, then one by one.
        constexpr int step = 4;
        while (column + step - 1 <= last &&
               std::memcmp(next + column - 1, shown + column - 1, step * sizeof(ScreenCell)) == 0)
            column += step;
        while (column <= last && next[column - 1] == shown[column - 1])
            ++column;
        return column;
    }

    // Changed blanks in one colour from `column`: erased (ECH, or EL when they reach the end
    // of the terminal's row) when that is shorter than writing them. Returns the column after.
    int draw_blanks(int row, int column) {
        const ScreenCell& blank = next_.at(row, column);
        int run_end = column; // the blanks in this colour, changed or not
        while (run_end < screen_columns && erasable(next_.at(row, run_end + 1)) &&
               next_.at(row, run_end + 1).attribute == blank.attribute) {
            ++run_end;
        }
        int last = column; // the last changed one
        for (int k = column; k <= run_end; ++k) {
            if (dirty(row, k)) last = k;
        }
        int following = 0; // the next changed cell after them
        for (int k = last + 1; k <= screen_columns && following == 0; ++k) {
            if (dirty(row, k)) following = k;
        }
        // Writing leaves the cursor after the blanks, erasing where they start.
        const auto move_cost = [following](int from) {
            return following == 0 || following == from ? 0 : counted_length(following - from);
        };
        const int count = last - column + 1;
        const bool to_row_end = run_end == screen_columns && left_ + run_end == columns_;
        const int write_cost = count + move_cost(last + 1);
        const int erase_cost = to_row_end ? 3 : counted_length(count) + move_cost(column);
        if (write_cost <= erase_cost) {
            for (int k = column; k <= last; ++k)
                put(row, k);
            return last + 1;
        }
        move_to(top_ + row, left_ + column);
        pen_.set(blank.attribute, out_);
        if (to_row_end) {
            out_ += csi;
            out_ += 'K';
        } else {
            append_counted(out_, count, 'X');
        }
        return last + 1;
    }

    void put(int row, int column) {
        const ScreenCell& cell = next_.at(row, column);
        move_to(top_ + row, left_ + column);
        pen_.set(cell.attribute, out_);
        out_ += cp437_glyph(cell.glyph);
        cursor_.glyph_written();
    }

    void erase_at(int row, int column, std::string_view erase) {
        move_to(row, column);
        out_ += csi;
        out_ += erase;
    }

    void move_to(int row, int column) { cursor_.move_to(row, column, pen_.attribute(), out_); }

    std::string& out_;
    const Frame* shown_;
    const Frame& next_;
    const int rows_, columns_;
    const int top_, left_; // the screen's offset in the terminal
    TerminalPen pen_;
    TerminalCursor cursor_;
};

// DECTCEM and DECSCUSR for a change of the cursor; `shown` nothing when unknown.
void append_cursor_shape(std::string& out, std::optional<CursorShape> shown, CursorShape next) {
    if (shown == next) return;
    if (next == CursorShape::Hidden) {
        out += "\x1b[?25l";
        return;
    }
    out += next == CursorShape::Underline ? "\x1b[4 q" : "\x1b[2 q";
    if (!shown || *shown == CursorShape::Hidden) out += "\x1b[?25h";
}

} // namespace

std::optional<std::uint8_t> write_screen(const TerminalAbilities& abilities, TerminalSize size,
                                         std::optional<ShownScreen> shown, const Frame& next,
                                         std::string& bytes) {
    Painter painter(abilities, size, shown, next, bytes);
    if (!shown) {
        painter.clear_all();
    } else if (shown->frame.border != next.border) {
        painter.draw_surround();
    }
    // Only the cells the next frame marks as written can differ from what is shown.
    if (shown) {
        next.for_each_change(
            [&](int row, int first, int last) { painter.draw_row(row, first, last); });
    } else {
        for (int row = 1; row <= screen_rows; ++row)
            painter.draw_row(row, 1, screen_columns);
    }
    painter.place_cursor(next.cursor_row, next.cursor_column);
    append_cursor_shape(bytes, shown ? std::optional(shown->frame.cursor_shape) : std::nullopt,
                        next.cursor_shape);
    return painter.pen();
}

} // namespace zorix
