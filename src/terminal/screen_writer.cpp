#include "terminal/screen_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "charset/cp437.h"

namespace zorix {

namespace {

// PC colour numbers 0-7 as ANSI colour numbers (PC 1 blue is ANSI 4, PC 4 red is ANSI 1).
constexpr std::array<int, 8> ansi_of = {0, 4, 2, 6, 1, 5, 3, 7};

struct Rgb {
    int red, green, blue;
};
constexpr std::array<Rgb, 16> vga_palette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

constexpr std::string_view csi = "\x1b[";

void append_number(std::string& out, int value) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

int decimal_length(int value) {
    return value < 10 ? 1 : value < 100 ? 2 : 3;
}

// A PC colour 0-15 as the parameters of SGR.
void append_colour(std::string& out, int colour, bool background, bool truecolor) {
    if (truecolor) {
        const Rgb& rgb = vga_palette[colour];
        out += background ? "48;2;" : "38;2;";
        append_number(out, rgb.red);
        out += ';';
        append_number(out, rgb.green);
        out += ';';
        append_number(out, rgb.blue);
    } else {
        const int base = colour < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
        append_number(out, base + ansi_of[colour % 8]);
    }
}

// Erasing gives blank cells in the current colours that do not blink.
bool erasable(const ScreenCell& cell) {
    return cp437_blank(cell.glyph) && !blinks(cell.attribute);
}

// The length of a cursor sequence with the count n, which is left out when it is 1.
int counted_length(int n) {
    return n == 1 ? 3 : 3 + decimal_length(n);
}

void append_counted(std::string& out, int n, char final) {
    out += csi;
    if (n != 1) append_number(out, n);
    out += final;
}

// Writes one frame's changes, keeping track of the terminal's cursor and pen.
class Painter {
  public:
    // `shown` is what the terminal shows; nothing when it is unknown and every cell is drawn.
    // The bytes go to the end of `out`.
    Painter(const TerminalAbilities& abilities, TerminalSize size, std::optional<ShownScreen> shown,
            const Frame& next, std::string& out)
        : out_(out), shown_(shown ? &shown->frame : nullptr), next_(next), rows_(size.rows),
          columns_(size.columns), top_((size.rows - screen_rows) / 2),
          left_((size.columns - screen_columns) / 2), truecolor_(abilities.truecolor) {
        if (shown) {
            pen_ = shown->colours;
            row_ = top_ + std::clamp(shown_->cursor_row, 1, screen_rows);
            column_ = left_ + std::clamp(shown_->cursor_column, 1, screen_columns);
            cursor_known_ = true;
        }
    }

    std::optional<std::uint8_t> pen() const { return pen_; }

    void clear_all() {
        set_border_pen();
        out_ += csi;
        out_ += "2J";
    }

    // Everything around the screen in the border colour.
    void draw_surround() {
        const int bottom = top_ + screen_rows;
        const int right = left_ + screen_columns;
        if (top_ == 0 && bottom == rows_ && left_ == 0 && right == columns_) return;
        set_border_pen();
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
        set_pen(blank.attribute);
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
        set_pen(cell.attribute);
        out_ += cp437_glyph(cell.glyph);
        // A glyph in the terminal's last column leaves the cursor waiting to wrap: only an
        // absolute move is safe from there.
        if (++column_ > columns_) cursor_known_ = false;
    }

    void erase_at(int row, int column, std::string_view erase) {
        move_to(row, column);
        out_ += csi;
        out_ += erase;
    }

    void set_border_pen() {
        out_ += csi;
        out_ += "0;";
        append_colour(out_, next_.border & 0x0F, true, truecolor_);
        out_ += 'm';
        pen_.reset(); // the border's pen is no cell attribute
    }

    void set_pen(std::uint8_t attribute) {
        if (pen_ == attribute) return;
        // Only what differs from the pen in effect; from an unknown one, a reset first.
        const bool known = pen_.has_value();
        out_ += csi;
        if (!known) out_ += "0;";
        if (blinks(attribute) != (known && blinks(*pen_))) out_ += blinks(attribute) ? "5;" : "25;";
        if (!known || foreground_of(attribute) != foreground_of(*pen_)) {
            append_colour(out_, foreground_of(attribute), false, truecolor_);
            out_ += ';';
        }
        if (!known || background_of(attribute) != background_of(*pen_)) {
            append_colour(out_, background_of(attribute), true, truecolor_);
            out_ += ';';
        }
        out_.back() = 'm';
        pen_ = attribute;
    }

    // The terminal's cursor to a terminal cell. Most often it is there already (a glyph
    // written moves it on), so only that check is inline.
    void move_to(int row, int column) {
        if (!cursor_known_ || row != row_ || column != column_) travel_to(row, column);
    }

    // The shortest way there: absolute, relative, CR/LF/BS, or writing again the cells in
    // between when they already have the pen's colours.
    [[gnu::noinline]] void travel_to(int row, int column) {
        std::string best = absolute(row, column);
        const auto consider = [&best](std::string candidate) {
            if (candidate.size() < best.size()) best = std::move(candidate);
        };
        if (cursor_known_) {
            if (row == row_) {
                consider(horizontal(column_, column, row));
            } else {
                std::string vertical;
                append_counted(vertical, std::abs(row - row_), row < row_ ? 'A' : 'B');
                consider(vertical + horizontal(column_, column, 0));
                if (row == row_ + 1) consider("\r\n" + horizontal(1, column, 0));
            }
        }
        out_ += best;
        row_ = row;
        column_ = column;
        cursor_known_ = true;
    }

    static std::string absolute(int row, int column) {
        std::string out(csi);
        if (row != 1 || column != 1) append_number(out, row);
        if (column != 1) {
            out += ';';
            append_number(out, column);
        }
        out += 'H';
        return out;
    }

    // A move within one terminal row; `row` nonzero allows writing cells again on the way.
    std::string horizontal(int from, int to, int row) {
        std::string best;
        if (to == from) return best;
        if (to > from) {
            append_counted(best, to - from, 'C');
            if (row != 0) {
                std::string again = rewrite(row, from, to);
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

    // The glyphs of the screen cells in terminal columns from..to-1 of a terminal row, when
    // all of them lie on the screen in the pen's colours; empty otherwise. A relative move
    // takes 3 to 5 bytes, so more than four cells never pay.
    std::string rewrite(int terminal_row, int from, int to) const {
        const int row = terminal_row - top_;
        if (!pen_ || row < 1 || row > screen_rows || from - left_ < 1 ||
            to - left_ > screen_columns + 1 || to - from > 4) {
            return {};
        }
        std::string glyphs;
        for (int column = from - left_; column < to - left_; ++column) {
            const ScreenCell& cell = next_.at(row, column);
            if (cell.attribute != *pen_) return {};
            glyphs += cp437_glyph(cell.glyph);
        }
        return glyphs;
    }

    std::string& out_;
    const Frame* shown_;
    const Frame& next_;
    const int rows_, columns_;
    const int top_, left_; // the screen's offset in the terminal
    const bool truecolor_;
    std::optional<std::uint8_t> pen_;
    int row_ = 0, column_ = 0; // the terminal's cursor, 1-based, when cursor_known_
    bool cursor_known_ = false;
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
