// The font's rules, checked over the whole table, upright and italic: what a 9-pin head
// can print, what a reader must tell apart, and box characters that join into frames.
#include "render/dot_font.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>
#include <string_view>
#include <vector>

#include "paper/national_sets.h"

namespace zorix::render {
namespace {

int dot_count(const DotMatrix& dots) {
    int count = 0;
    for (const std::uint16_t row : dots.rows)
        count += std::popcount(row);
    return count;
}

// Every glyph: code page 437's and the national sets' characters it lacks.
constexpr int glyphs = int(paper::glyph_count);
using paper::GlyphCode;

int dots_apart(GlyphCode a, GlyphCode b) {
    int count = 0;
    for (int row = 0; row < dot_rows; ++row)
        count += std::popcount(
            std::uint16_t(glyph_dots(a, false).rows[row] ^ glyph_dots(b, false).rows[row]));
    return count;
}

int top_row(const DotMatrix& dots) {
    for (int row = 0; row < dot_rows; ++row)
        if (dots.rows[row]) return row;
    return -1;
}

int bottom_row(const DotMatrix& dots) {
    for (int row = dot_rows - 1; row >= 0; --row)
        if (dots.rows[row]) return row;
    return -1;
}

TEST(DotFont, BlanksAreEmptyAndEveryOtherCodeHasDots) {
    for (int code = 0; code < glyphs; ++code) {
        const bool blank = code == 0 || code == ' ' || code == 255;
        EXPECT_EQ(dot_count(glyph_dots(GlyphCode(code), false)) == 0, blank) << code;
    }
}

TEST(DotFont, CapitalsAndDigitsStandOnSevenPinsAndDescendersReachPinNine) {
    struct Case {
        std::string_view characters;
        int top, bottom;
    };
    for (const auto& [characters, top, bottom] :
         {Case{"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 0, 6}, Case{"bdfhiklt", 0, 6},
          Case{"acemnorsuvwxz", 2, 6}, Case{"gpqy", 2, 8}, Case{"j", 0, 8}})
        for (const char c : characters) {
            const DotMatrix& dots = glyph_dots(std::uint8_t(c), false);
            EXPECT_EQ(top_row(dots), top) << c;
            EXPECT_EQ(bottom_row(dots), bottom) << c;
        }
    // Ø as a capital, ø as a small letter.
    EXPECT_EQ(top_row(glyph_dots(258, false)), 0);
    EXPECT_EQ(bottom_row(glyph_dots(258, false)), 6);
    EXPECT_EQ(top_row(glyph_dots(259, false)), 2);
    EXPECT_EQ(bottom_row(glyph_dots(259, false)), 6);
}

// Any two characters side by side, in either style: a pin never fires in two neighbouring
// half-columns, within a cell or across the edge between two.
TEST(DotFont, NoPinFiresInNeighbouringHalfColumnsWithinACellOrAcrossTwo) {
    int faults = 0;
    for (const bool left_italic : {false, true})
        for (const bool right_italic : {false, true})
            for (int left = 0; left < glyphs; ++left)
                for (int right = 0; right < glyphs; ++right)
                    for (int row = 0; row < dot_rows; ++row) {
                        const std::uint32_t pair =
                            glyph_dots(GlyphCode(left), left_italic).rows[row] |
                            std::uint32_t(glyph_dots(GlyphCode(right), right_italic).rows[row])
                                << dot_columns;
                        if ((pair & (pair >> 1)) && faults++ < 10)
                            ADD_FAILURE()
                                << left << (left_italic ? " italic" : "") << " then " << right
                                << (right_italic ? " italic" : "") << ", pin " << row + 1;
                    }
}

TEST(DotFont, OnlyBoxAndBlockCharactersFirePinsOneAndNineInOneColumn) {
    for (const bool italic : {false, true})
        for (int code = 0; code < glyphs; ++code) {
            const DotMatrix& dots = glyph_dots(GlyphCode(code), italic);
            if (is_box_or_block(GlyphCode(code))) continue;
            EXPECT_EQ(dots.rows[0] & dots.rows[dot_rows - 1], 0) << code << " " << italic;
        }
}

TEST(DotFont, ConfusableCharactersDifferByAtLeastThreeDots) {
    const std::vector<std::vector<GlyphCode>> groups = {
        {'0', 'O', 233, 258},
        {'o', 259},
        {'1', 'I', 'l', '|'},
        {'5', 'S'},
        {'8', 'B'},
        {'2', 'Z'},
        // Capitals with accents beside their small letters: ÄäÅåÉéÑñÖöÜüÇç.
        {142, 132},
        {143, 134},
        {144, 130},
        {165, 164},
        {153, 148},
        {154, 129},
        {128, 135},
        // Ø ø, and ¤ beside the sun and the degree sign.
        {258, 259},
        {256, 15, 248}};
    for (const auto& group : groups)
        for (std::size_t i = 0; i < group.size(); ++i)
            for (std::size_t j = i + 1; j < group.size(); ++j)
                EXPECT_GE(dots_apart(group[i], group[j]), 3)
                    << int(group[i]) << " " << int(group[j]);
}

TEST(DotFont, PlusHasBothBarsAndMinusAtLeastFourDots) {
    const DotMatrix& plus = glyph_dots('+', false);
    int bar_row = -1;
    for (int row = 0; row < dot_rows; ++row)
        if (std::popcount(plus.rows[row]) >= 4) bar_row = row;
    ASSERT_GE(bar_row, 0);
    bool crossed = false;
    for (int column = 0; column < dot_columns; ++column) {
        int height = 0;
        for (int row = 0; row < dot_rows; ++row)
            height += plus.has(row, column);
        crossed = crossed || (height >= 4 && plus.has(bar_row, column));
    }
    EXPECT_TRUE(crossed);
    EXPECT_GE(dot_count(glyph_dots('-', false)), 4);
}

// A capital with an accent keeps its whole letter: the accent on pin 1, the letter's own
// bottom (the curve of Ö and Ü) on pin 7.
TEST(DotFont, AccentedCapitalsKeepTheirLetterUnderAnAccentOnPinOne) {
    const struct {
        std::uint8_t accented;
        char letter;
    } capitals[] = {{142, 'A'}, {143, 'A'}, {144, 'E'}, {165, 'N'}, {153, 'O'}, {154, 'U'}};
    for (const auto& [accented, letter] : capitals) {
        const DotMatrix& dots = glyph_dots(accented, false);
        const DotMatrix& plain = glyph_dots(std::uint8_t(letter), false);
        EXPECT_NE(dots.rows[0], 0) << int(accented);
        EXPECT_EQ(bottom_row(dots), 6) << int(accented);
        EXPECT_EQ(dots.rows[6], plain.rows[6]) << int(accented);
    }
}

// A small letter with a mark keeps the whole letter: the accent above it on pins 1 and 2,
// the cedilla below.
TEST(DotFont, AccentedSmallLettersAndCedillasKeepTheWholeLetter) {
    const struct {
        std::uint8_t accented;
        char letter;
        int first_row, last_row; // of the letter
    } letters[] = {
        {129, 'u', 2, 8}, {130, 'e', 2, 8}, {131, 'a', 2, 8}, {132, 'a', 2, 8}, {133, 'a', 2, 8},
        {134, 'a', 2, 8}, {136, 'e', 2, 8}, {137, 'e', 2, 8}, {138, 'e', 2, 8}, {139, 'i', 2, 8},
        {140, 'i', 2, 8}, {141, 'i', 2, 8}, {147, 'o', 2, 8}, {148, 'o', 2, 8}, {149, 'o', 2, 8},
        {150, 'u', 2, 8}, {151, 'u', 2, 8}, {152, 'y', 2, 8}, {160, 'a', 2, 8}, {161, 'i', 2, 8},
        {162, 'o', 2, 8}, {163, 'u', 2, 8}, {164, 'n', 2, 8}, {128, 'C', 0, 6}, {135, 'c', 0, 6},
    };
    for (const auto& [accented, letter, first_row, last_row] : letters)
        for (int row = first_row; row <= last_row; ++row)
            EXPECT_EQ(glyph_dots(accented, false).rows[row],
                      glyph_dots(std::uint8_t(letter), false).rows[row])
                << int(accented) << ", pin " << row + 1;
}

// Italic moves each row of the upright glyph as a whole, the upper ones further right.
TEST(DotFont, ItalicLeansTheUprightRowsAndLeavesBoxCharactersUpright) {
    for (int code = 0; code < glyphs; ++code) {
        const DotMatrix& upright = glyph_dots(GlyphCode(code), false);
        const DotMatrix& italic = glyph_dots(GlyphCode(code), true);
        if (is_box_or_block(GlyphCode(code))) {
            EXPECT_EQ(italic, upright) << code;
            continue;
        }
        std::array<int, dot_rows> shift{};
        int shift_below = -dot_columns;
        for (int row = dot_rows - 1; row >= 0; --row) {
            if (!upright.rows[row]) continue;
            shift[row] = std::countr_zero(italic.rows[row]) - std::countr_zero(upright.rows[row]);
            const std::uint32_t moved = shift[row] >= 0
                                            ? std::uint32_t(upright.rows[row]) << shift[row]
                                            : std::uint32_t(upright.rows[row]) >> -shift[row];
            EXPECT_EQ(italic.rows[row], moved) << code << ", pin " << row + 1;
            EXPECT_GE(shift[row], shift_below) << code << ", pin " << row + 1;
            shift_below = shift[row];
        }
        // A glyph as tall as a capital leans visibly.
        if (upright.rows[0] && upright.rows[6]) {
            EXPECT_GT(shift[0], shift[6]) << code;
        }
    }
}

// The printed picture of lines of box characters 1/8 inch apart (no gap between lines), as
// dots: rows of pins, each a list of half-columns.
using Picture = std::vector<std::vector<bool>>;
Picture picture_of(const std::vector<std::vector<std::uint8_t>>& lines) {
    const std::size_t width = lines[0].size() * dot_columns;
    Picture dots(lines.size() * dot_rows, std::vector<bool>(width));
    for (std::size_t line = 0; line < lines.size(); ++line)
        for (std::size_t cell = 0; cell < lines[line].size(); ++cell)
            for (int row = 0; row < dot_rows; ++row)
                for (int column = 0; column < dot_columns; ++column)
                    dots[line * dot_rows + row][cell * dot_columns + column] =
                        glyph_dots(lines[line][cell], false).has(row, column);
    return dots;
}

// Two dots of a stroke: on one pin two half-columns apart, or in one half-column on
// neighbouring pins.
int stroke_neighbours(const Picture& dots, std::size_t row, std::size_t column) {
    int count = 0;
    const auto at = [&](std::size_t r, std::size_t c) {
        return r < dots.size() && c < dots[r].size() && dots[r][c];
    };
    count += at(row, column - 2) + at(row, column + 2) + at(row - 1, column) + at(row + 1, column);
    return count;
}

// The closed strokes a picture is made of (a double frame has an outer one and one inside
// each box), or -1 when a stroke has a loose end: a gap, or a stroke that runs on too far.
int closed_strokes(const std::vector<std::vector<std::uint8_t>>& lines) {
    const Picture dots = picture_of(lines);
    std::vector<std::vector<bool>> reached(dots.size(), std::vector<bool>(dots[0].size()));
    int strokes = 0;
    for (std::size_t row = 0; row < dots.size(); ++row)
        for (std::size_t column = 0; column < dots[row].size(); ++column) {
            if (!dots[row][column]) continue;
            if (stroke_neighbours(dots, row, column) < 2) return -1;
            if (reached[row][column]) continue;
            ++strokes;
            std::vector<std::pair<std::size_t, std::size_t>> pending{{row, column}};
            while (!pending.empty()) {
                const auto [r, c] = pending.back();
                pending.pop_back();
                if (r >= dots.size() || c >= dots[r].size() || !dots[r][c] || reached[r][c])
                    continue;
                reached[r][c] = true;
                pending.insert(pending.end(), {{r, c - 2}, {r, c + 2}, {r - 1, c}, {r + 1, c}});
            }
        }
    return strokes;
}

TEST(DotFont, BoxCharactersCloseIntoFramesAtEightLinesAnInch) {
    const struct {
        std::vector<std::vector<std::uint8_t>> lines;
        int strokes;
    } frames[] = {
        {{{218, 196, 194, 196, 191}, {195, 196, 197, 196, 180}, {192, 196, 193, 196, 217}}, 1},
        {{{201, 205, 203, 205, 187}, {204, 205, 206, 205, 185}, {200, 205, 202, 205, 188}}, 5},
        {{{213, 205, 209, 205, 184}, {198, 205, 216, 205, 181}, {212, 205, 207, 205, 190}}, 1},
        {{{214, 196, 210, 196, 183}, {199, 196, 215, 196, 182}, {211, 196, 208, 196, 189}}, 1},
        // Vertical strokes run on through three lines.
        {{{218, 196, 191}, {179, 32, 179}, {179, 32, 179}, {179, 32, 179}, {192, 196, 217}}, 1},
        {{{201, 205, 187}, {186, 32, 186}, {186, 32, 186}, {186, 32, 186}, {200, 205, 188}}, 2},
    };
    for (std::size_t i = 0; i < std::size(frames); ++i)
        EXPECT_EQ(closed_strokes(frames[i].lines), frames[i].strokes) << "frame " << i;
}

// Where a box character meets each edge of its cell: the pins of its dots in the first and
// the last half-column, and the half-columns of its dots on the top and the bottom pin.
struct Edges {
    std::uint16_t left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const Edges&, const Edges&) = default;
};
Edges edges_of(std::uint8_t code) {
    const DotMatrix& dots = glyph_dots(code, false);
    Edges edges;
    for (int row = 0; row < dot_rows; ++row) {
        edges.left |= std::uint16_t(dots.has(row, 0) << row);
        edges.right |= std::uint16_t(dots.has(row, glyph_columns - 1) << row);
    }
    edges.top = dots.rows[0];
    edges.bottom = dots.rows[dot_rows - 1];
    return edges;
}

// Every stroke meets the cell's edge in the same place in every box character: a single
// horizontal stroke on one pin, a double one on two, the vertical ones in the same
// half-columns; so any two characters whose strokes meet join.
TEST(DotFont, EveryBoxStrokeMeetsTheCellEdgeInTheSamePlace) {
    constexpr std::uint16_t none = 0;
    const std::uint16_t single_pin = edges_of(196).left, double_pins = edges_of(205).left;
    const std::uint16_t single_column = edges_of(179).top, double_columns = edges_of(186).top;
    EXPECT_EQ(std::popcount(single_pin), 1);
    EXPECT_EQ(std::popcount(double_pins), 2);
    EXPECT_EQ(std::popcount(single_column), 1);
    EXPECT_EQ(std::popcount(double_columns), 2);
    const std::uint16_t h[] = {none, single_pin, double_pins};
    const std::uint16_t v[] = {none, single_column, double_columns};
    // Each character's strokes to the left, right, up and down: none, single or double.
    const struct {
        std::uint8_t code;
        int left, right, up, down;
    } characters[] = {
        {179, 0, 0, 1, 1}, {180, 1, 0, 1, 1}, {181, 2, 0, 1, 1}, {182, 1, 0, 2, 2},
        {183, 1, 0, 0, 2}, {184, 2, 0, 0, 1}, {185, 2, 0, 2, 2}, {186, 0, 0, 2, 2},
        {187, 2, 0, 0, 2}, {188, 2, 0, 2, 0}, {189, 1, 0, 2, 0}, {190, 2, 0, 1, 0},
        {191, 1, 0, 0, 1}, {192, 0, 1, 1, 0}, {193, 1, 1, 1, 0}, {194, 1, 1, 0, 1},
        {195, 0, 1, 1, 1}, {196, 1, 1, 0, 0}, {197, 1, 1, 1, 1}, {198, 0, 2, 1, 1},
        {199, 0, 1, 2, 2}, {200, 0, 2, 2, 0}, {201, 0, 2, 0, 2}, {202, 2, 2, 2, 0},
        {203, 2, 2, 0, 2}, {204, 0, 2, 2, 2}, {205, 2, 2, 0, 0}, {206, 2, 2, 2, 2},
        {207, 2, 2, 1, 0}, {208, 1, 1, 2, 0}, {209, 2, 2, 0, 1}, {210, 1, 1, 0, 2},
        {211, 0, 1, 2, 0}, {212, 0, 2, 1, 0}, {213, 0, 2, 0, 1}, {214, 0, 1, 0, 2},
        {215, 1, 1, 2, 2}, {216, 2, 2, 1, 1}, {217, 1, 0, 1, 0}, {218, 0, 1, 0, 1},
    };
    for (const auto& c : characters)
        EXPECT_EQ(edges_of(c.code), (Edges{h[c.left], h[c.right], v[c.up], v[c.down]}))
            << int(c.code);
}

TEST(DotFont, ShadesAreEvenAndBlocksFillTheirPartOfTheCell) {
    // A shade's dots on each pin stand evenly apart, on into the next cell.
    for (const std::uint8_t shade : {176, 177, 178}) {
        const DotMatrix& dots = glyph_dots(shade, false);
        for (int row = 0; row < dot_rows; ++row) {
            const std::uint32_t two = dots.rows[row] | std::uint32_t(dots.rows[row]) << dot_columns;
            std::vector<int> gaps;
            int last = -1;
            for (int column = 0; column < 2 * dot_columns; ++column)
                if ((two >> column) & 1) {
                    if (last >= 0) gaps.push_back(column - last);
                    last = column;
                }
            for (const int gap : gaps)
                EXPECT_EQ(gap, gaps[0]) << int(shade) << ", pin " << row + 1;
        }
    }
    EXPECT_LT(dot_count(glyph_dots(176, false)), dot_count(glyph_dots(177, false)));
    EXPECT_LT(dot_count(glyph_dots(177, false)), dot_count(glyph_dots(178, false)));
    EXPECT_LT(dot_count(glyph_dots(178, false)), dot_count(glyph_dots(219, false)));

    DotMatrix full;
    full.rows.fill(0x555);
    EXPECT_EQ(glyph_dots(219, false), full);
    const auto joined = [](std::uint8_t a, std::uint8_t b) {
        DotMatrix both;
        for (int row = 0; row < dot_rows; ++row)
            both.rows[row] = glyph_dots(a, false).rows[row] | glyph_dots(b, false).rows[row];
        return both;
    };
    EXPECT_EQ(joined(220, 223), full);
    EXPECT_EQ(joined(221, 222), full);
    EXPECT_EQ(top_row(glyph_dots(223, false)), 0);
    EXPECT_EQ(bottom_row(glyph_dots(220, false)), dot_rows - 1);
    EXPECT_EQ(dot_count(glyph_dots(221, false)) + dot_count(glyph_dots(222, false)),
              dot_count(full));
}

TEST(StruckRow, APinRestsAColumnBetweenStrikes) {
    const struct {
        std::uint16_t row;
        bool wide;
        std::uint32_t struck;
    } cases[] = {
        {0b0000'0000'0000, false, 0},
        {0b0000'0000'0001, false, 0b0001},
        {0b0000'0000'0111, false, 0b0101},
        {0b0000'0000'1111, false, 0b0101},
        {0b0000'0110'0110, false, 0b0000'0010'0010},
        {0b1111'1111'1111, false, 0x555},
        // A wide cell strikes each dot twice, one half-column apart, with the same rest.
        {0b0000'0000'0001, true, 0b0101},
        {0b0000'0000'0011, true, 0b0001'0101},
        {0b0000'0000'0101, true, 0b0101'0101},
        {0b1000'0000'0000, true, 0x400000},
        {0b1111'1111'1111, true, 0x555555},
    };
    for (const auto& c : cases)
        EXPECT_EQ(struck_row(c.row, c.wide), c.struck) << c.row << (c.wide ? " wide" : "");
}

} // namespace
} // namespace zorix::render
