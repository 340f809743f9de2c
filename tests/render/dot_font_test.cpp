// The font on the head's grid: the glyphs' dots, and the strikes the head makes of them.
#include "render/dot_font.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>

namespace zorix::render {
namespace {

const DotFont& font() {
    static const std::unique_ptr<DotFont> loaded = [] {
        std::string reason;
        auto font = DotFont::load(reason);
        EXPECT_TRUE(font) << reason;
        return font;
    }();
    return *loaded;
}

int lowest_row(const DotMatrix& dots) {
    int lowest = -1;
    for (int row = 0; row < dot_rows; ++row)
        if (dots.rows[row]) lowest = row;
    return lowest;
}

TEST(DotFont, ComesFromDejaVuSansMono) {
    EXPECT_TRUE(font().file().ends_with("DejaVuSansMono.ttf")) << font().file();
}

TEST(DotFont, FullBlockFillsTheGridAndBlanksLeaveItEmpty) {
    DotMatrix full;
    full.rows.fill(0xFFF);
    EXPECT_EQ(font().dots(219, false), full);
    for (const int blank : {0, 32, 255})
        EXPECT_EQ(font().dots(std::uint8_t(blank), false), DotMatrix{}) << blank;
}

TEST(DotFont, CapitalsStandOnSevenPinsAndDescendersReachBelow) {
    for (const char capital : std::string("ABCDEFGHIJKLMNOPRSTUVWXYZ")) {
        const DotMatrix& dots = font().dots(std::uint8_t(capital), false);
        EXPECT_NE(dots.rows[0], 0) << capital;
        EXPECT_EQ(lowest_row(dots), 6) << capital;
    }
    for (const char descender : std::string("gjpqy"))
        EXPECT_GE(lowest_row(font().dots(std::uint8_t(descender), false)), 7) << descender;
}

TEST(DotFont, EveryCodePageGlyphHasDots) {
    for (int code = 1; code < 255; ++code) {
        if (code == 32) continue;
        EXPECT_NE(font().dots(std::uint8_t(code), false), DotMatrix{}) << code;
    }
}

TEST(DotFont, ItalicLeansToTheRight) {
    const auto leftmost = [](std::uint16_t row) { return std::countr_zero(row); };
    const DotMatrix& upright = font().dots('|', false);
    const DotMatrix& italic = font().dots('|', true);
    EXPECT_EQ(leftmost(upright.rows[0]), leftmost(upright.rows[6]));
    EXPECT_GT(leftmost(italic.rows[0]), leftmost(italic.rows[6]));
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
        // A wide cell strikes each column as two, with the same rest.
        {0b0000'0000'0001, true, 0b0001},
        {0b0000'0000'0011, true, 0b0101},
        {0b0000'0000'0101, true, 0b0001'0001},
        {0b1111'1111'1111, true, 0x555555},
    };
    for (const auto& c : cases)
        EXPECT_EQ(struck_row(c.row, c.wide), c.struck) << c.row << (c.wide ? " wide" : "");
}

} // namespace
} // namespace zorix::render
