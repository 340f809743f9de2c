/*
 * Checks the code page table in both directions: from a code to its glyph and code point, and from
 * a typed character back to its code. Glyphs are UTF-8 text, so single_code_point first reduces
 * one to a number that can be compared. The directions are not mirror images: control codes have a
 * picture to show, but typing that picture gives no code.
 */
#include "charset/cp437.h"

#include <gtest/gtest.h>

#include <string>

#include "support/utf8.h"

namespace zorix {
namespace {

// The one code point of a UTF-8 string, or -1 when it is not exactly one valid character.
long single_code_point(std::string_view utf8) {
    // next_character moves this index past what it read; if it then falls short of the end, the
    // string held more than one character.
    std::size_t at = 0;
    const char32_t c = testing::next_character(utf8, at);
    return c == testing::invalid_character || at != utf8.size() ? -1 : long(c);
}

TEST(Cp437, GlyphsOfSampleCodes) {
    const struct {
        int code;
        const char* glyph;
    } cases[] = {
        {0, " "},   {1, "☺"},   {2, "☻"},   {3, "♥"},   {7, "•"},   {8, "◘"},   {10, "◙"},
        {13, "♪"},  {20, "¶"},  {21, "§"},  {27, "←"},  {31, "▼"},  {32, " "},  {65, "A"},
        {126, "~"}, {127, "⌂"}, {128, "Ç"}, {130, "é"}, {156, "£"}, {158, "₧"}, {176, "░"},
        {179, "│"}, {186, "║"}, {201, "╔"}, {205, "═"}, {218, "┌"}, {219, "█"}, {223, "▀"},
        {224, "α"}, {225, "ß"}, {236, "∞"}, {254, "■"}, {255, " "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp437_glyph(static_cast<std::uint8_t>(c.code)), c.glyph) << "code " << c.code;
    }
}

TEST(Cp437, EveryGlyphIsOnePrintableCharacterAndItsUnicodeForm) {
    for (int code = 0; code < 256; ++code) {
        const std::string_view glyph = cp437_glyph(static_cast<std::uint8_t>(code));
        const long point = single_code_point(glyph);
        // This bound also rejects the -1 of a glyph that is not exactly one valid character.
        EXPECT_GE(point, 32) << "code " << code;
        EXPECT_NE(point, 127) << "code " << code;
        EXPECT_FALSE(point >= 0x80 && point < 0xA0) << "C1 control for code " << code;
        EXPECT_EQ(point, cp437_unicode(static_cast<std::uint8_t>(code))) << "code " << code;
        // Ties the blank test to the glyph table for all 256 codes, so codes such as 0 and 255,
        // shown as a space, must count as blank too.
        EXPECT_EQ(cp437_blank(static_cast<std::uint8_t>(code)), glyph == " ") << "code " << code;
    }
}

TEST(Cp437, TypedCharactersComeBackAsTheirCodes) {
    // The range stops before 255, whose glyph is the plain space and so reads back as 32. Since
    // each code must return as itself, no two codes in the range can share a glyph.
    for (int code = 32; code < 255; ++code) {
        // The glyph of 127 is a picture that has no code when typed.
        if (code == 127) continue;
        const auto point =
            static_cast<char32_t>(single_code_point(cp437_glyph(static_cast<std::uint8_t>(code))));
        EXPECT_EQ(cp437_code(point), code) << "code " << code;
    }
    // The two codes left out of the loop are reached through their own characters, not their
    // glyphs.
    EXPECT_EQ(cp437_code(U'\u00A0'), 255);
    EXPECT_EQ(cp437_code(U'\x7F'), 127);
}

TEST(Cp437, CharactersWithoutACode) {
    // The PC graphics of the control codes are shown only: typed, they would act as keys.
    for (char32_t character : {U'☺', U'♪', U'←', U'§', U'¶', U'⌂', U'€', U'\U0001F600', U'ő'}) {
        EXPECT_EQ(cp437_code(character), std::nullopt) << static_cast<long>(character);
    }
}

} // namespace
} // namespace zorix
