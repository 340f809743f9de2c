// A small VT model for the screen writer's tests: what a terminal shows after the bytes it is
// sent, strict about anything outside the screen writer's subset.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace zorix::testing {

// A small VT model: what a terminal shows after the screen writer's bytes. It is strict: a byte
// or sequence outside the screen writer's subset, a wrap, a scroll, or anything but an absolute
// move while the cursor waits to wrap in the last column is a problem.
class Vt {
  public:
    // The starting values match no real colour, so a cell that was never drawn fails a comparison
    // of its colours as well as of its glyph.
    struct Cell {
        std::string glyph = "?"; // what no output has drawn
        int foreground = -99, background = -99;
        bool blink = false;
    };
    // Colours: ANSI 0-15, or truecolor as 0x1000000 + RGB; -1 the terminal's default.
    static constexpr int rgb_flag = 0x1000000;

    Vt(int rows, int columns) : rows_(rows), columns_(columns), cells_(rows * columns) {}

    // Cursor, colours and cells carry over from call to call, but a sequence may not: one cut off
    // at the end of `bytes` is a problem.
    void apply(std::string_view bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte == 0x1B) {
                i = sequence(bytes, i);
            } else if (byte == '\r' || byte == '\n' || byte == '\b') {
                control(byte);
                ++i;
            } else if (byte < 32 || byte == 127) {
                problem("control byte " + std::to_string(byte));
                ++i;
            } else {
                // The first byte of a UTF-8 character tells its length: 0xE2 starts one of 3
                // bytes. Whatever the length, it fills one cell.
                const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
                text(bytes.substr(i, length));
                i += length;
            }
        }
    }

    // Rows and columns count from 1, and cells lie row by row: with 80 columns, row 2, column 1 is
    // index 80. The range is not checked.
    const Cell& at(int row, int column) const { return cells_[(row - 1) * columns_ + column - 1]; }
    int row() const { return row_; }
    int column() const { return column_; }
    bool cursor_visible() const { return visible_; }
    int cursor_style() const { return style_; }
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    Cell& cell(int row, int column) { return cells_[(row - 1) * columns_ + column - 1]; }
    void problem(const std::string& what) { problems_.push_back(what); }
    // Clears the state after reporting it, so one mistake is reported once and not again for the
    // moves that follow.
    void not_pending(const char* what) {
        if (pending_) problem(std::string(what) + " while waiting to wrap");
        pending_ = false;
    }

    void text(std::string_view glyph) {
        // The model does not wrap after reporting this; the glyph replaces the one in the last
        // column.
        if (pending_) problem("wrapped at the end of a row");
        Cell& c = cell(row_, column_);
        c.glyph = std::string(glyph);
        c.foreground = foreground_;
        c.background = background_;
        c.blink = blink_;
        // As on a real terminal, the cursor stays in the last column and the wrap waits for the
        // next character.
        if (column_ == columns_) {
            pending_ = true;
        } else {
            ++column_;
        }
    }

    void control(unsigned char byte) {
        not_pending("a control character");
        if (byte == '\r') column_ = 1;
        if (byte == '\b' && column_ > 1) --column_;
        // A line feed keeps the column. On the last row it is reported, and the cells stay where
        // they are.
        if (byte == '\n' && ++row_ > rows_) {
            problem("scrolled");
            row_ = rows_;
        }
    }

    // Both ends are included. Erased cells take the current colours but never blink, unlike spaces
    // drawn as text.
    void erase(int row, int from, int to) {
        for (int column = from; column <= to; ++column) {
            cell(row, column) = {" ", foreground_, background_, false};
        }
    }

    // Takes the index of the ESC and returns the index after the sequence: for ESC[3;5H at 0, the
    // text is "3;5", the final byte is at 5 and the result is 6. After an ESC without '[' only the
    // ESC is skipped.
    std::size_t sequence(std::string_view bytes, std::size_t at) {
        if (at + 1 >= bytes.size() || bytes[at + 1] != '[') {
            problem("ESC without CSI");
            return at + 1;
        }
        std::size_t i = at + 2;
        std::string text;
        // The range takes in digits, ';', '?' and the space, so ESC[4 q gives "4 " and the final
        // byte q.
        while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x3F)
            text += bytes[i++];
        if (i == bytes.size()) {
            problem("cut-off sequence");
            return i;
        }
        csi(text, bytes[i]);
        return i + 1;
    }

    static std::vector<int> numbers(const std::string& text) {
        std::vector<int> out;
        std::stringstream in(text);
        std::string field;
        while (std::getline(in, field, ';'))
            out.push_back(field.empty() ? -1 : std::stoi(field));
        // getline gives no field after a last ';', so it is added here: "5;" becomes 5 and -1,
        // where -1 stands for an empty field.
        if (!text.empty() && text.back() == ';') out.push_back(-1);
        return out;
    }

    void csi(const std::string& text, char final) {
        // The cursor's visibility and style come before numbers() is called, as std::stoi would
        // throw on "?25".
        if (text == "?25" && (final == 'h' || final == 'l')) {
            visible_ = final == 'h';
            return;
        }
        if (final == 'q' && !text.empty() && text.back() == ' ') {
            style_ = std::stoi(text);
            return;
        }
        if (final == 'm') return sgr(numbers(text));
        const std::vector<int> p = numbers(text);
        // A missing, empty or zero parameter takes the fallback: ESC[11H means row 11, column 1.
        const auto arg = [&](std::size_t index, int fallback) {
            return index < p.size() && p[index] > 0 ? p[index] : fallback;
        };
        switch (final) {
        case 'H':
            // The absolute move ends the wait to wrap without a problem, which is how the writer
            // may leave the last column.
            pending_ = false;
            row_ = std::min(arg(0, 1), rows_);
            column_ = std::min(arg(1, 1), columns_);
            return;
        case 'A':
            not_pending("CUU");
            row_ = std::max(1, row_ - arg(0, 1));
            return;
        case 'B':
            not_pending("CUD");
            row_ = std::min(rows_, row_ + arg(0, 1));
            return;
        case 'C':
            not_pending("CUF");
            column_ = std::min(columns_, column_ + arg(0, 1));
            return;
        case 'D':
            not_pending("CUB");
            column_ = std::max(1, column_ - arg(0, 1));
            return;
        case 'X':
            not_pending("ECH");
            // The count includes the cursor's own cell, so 30 from column 1 erases 1 to 30. The
            // cursor does not move.
            erase(row_, column_, std::min(columns_, column_ + arg(0, 1) - 1));
            return;
        case 'K': {
            not_pending("EL");
            const int mode = p.empty() ? 0 : p[0];
            erase(row_, mode == 0 ? column_ : 1, mode == 1 ? column_ : columns_);
            return;
        }
        case 'J': {
            const int mode = p.empty() ? 0 : p[0];
            // Erasing the whole screen does not depend on the cursor, so it is allowed while a
            // wrap waits.
            if (mode != 2) not_pending("ED");
            for (int row = 1; row <= rows_; ++row) {
                if (mode == 2 || (mode == 0 && row > row_) || (mode == 1 && row < row_)) {
                    erase(row, 1, columns_);
                } else if (row == row_) {
                    erase(row, mode == 0 ? column_ : 1, mode == 1 ? column_ : columns_);
                }
            }
            return;
        }
        default:
            problem("unknown sequence " + text + final);
        }
    }

    // A code changes only its own part and the rest stays in force, so colours left over from
    // earlier output show up in the cells. An empty list, a reset on real terminals, is reported
    // here.
    void sgr(const std::vector<int>& p) {
        if (p.empty()) problem("SGR without parameters");
        for (std::size_t i = 0; i < p.size(); ++i) {
            const int n = p[i];
            if (n == 0) {
                foreground_ = background_ = -1;
                blink_ = false;
            } else if (n == 5 || n == 25) {
                blink_ = n == 5;
            } else if (n >= 30 && n <= 37) {
                foreground_ = n - 30;
            } else if (n >= 90 && n <= 97) {
                // Bright colours are 8 to 15, so 93 becomes 11. Bold, code 1, is not accepted in
                // their place.
                foreground_ = n - 90 + 8;
            } else if (n >= 40 && n <= 47) {
                background_ = n - 40;
            } else if (n >= 100 && n <= 107) {
                background_ = n - 100 + 8;
            } else if ((n == 38 || n == 48) && i + 4 < p.size() && p[i + 1] == 2) {
                (n == 38 ? foreground_ : background_) =
                    rgb_flag + (p[i + 2] << 16) + (p[i + 3] << 8) + p[i + 4];
                // Skips the 2 and the three colour parts, which would otherwise be read as codes
                // of their own; the loop then steps past the last one.
                i += 4;
            } else {
                problem("SGR " + std::to_string(n));
            }
        }
    }

    int rows_, columns_;
    std::vector<Cell> cells_;
    int row_ = 1, column_ = 1;
    // Set once a glyph is drawn in the last column, while column_ still names that column.
    bool pending_ = false;
    int foreground_ = -1, background_ = -1;
    bool blink_ = false;
    bool visible_ = true;
    int style_ = 0;
    std::vector<std::string> problems_;
};

} // namespace zorix::testing
