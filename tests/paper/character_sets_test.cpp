// The characters the printer prints for a code: the national sets' in place of the 12 codes
// they replace, and the user-defined characters, defined, selected, copied and deselected.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "paper/national_sets.h"
#include "printed_marks.h"

namespace zorix::paper {
namespace {

using namespace std::string_literals;

constexpr std::string_view replaced = "#$@[\\]^`{|}~";

// The text of what was printed, from the glyphs of its marks.
std::string text_of(const DotMatrixPrinter& printer) {
    std::string text;
    for (const Page& page : printer.pages())
        for (const PrintedCharacter& character : page.characters)
            text += glyph_text(character.code);
    return text;
}

TEST(NationalSets, EachPrintsItsCharactersForTheTwelveCodes) {
    // The printers' manuals' table: ESC R n, and what it prints for # $ @ [ \ ] ^ ` { | } ~.
    const std::string_view sets[] = {
        "#$@[\\]^`{|}~", // USA
        "#$à°ç§^`éùè¨",  // France
        "#$§ÄÖÜ^`äöüß",  // Germany
        "£$@[\\]^`{|}~", // UK
        "#$@ÆØÅ^`æøå~",  // Denmark I
        "#¤ÉÄÖÅÜéäöåü",  // Sweden
        "#$@°\\é^ùàòèì", // Italy
        "₧$@¡Ñ¿^`¨ñ}~",  // Spain I
        "#$@[¥]^`{|}~",  // Japan
        "#¤ÉÆØÅÜéæøåü",  // Norway
        "#$ÉÆØÅÜéæøåü",  // Denmark II
        "#$á¡Ñ¿é`íñóú",  // Spain II
        "#$á¡Ñ¿éüíñóú",  // Latin America
    };
    ASSERT_EQ(std::size(sets), std::size_t(national_set_count));
    for (int set = 0; set < national_set_count; ++set) {
        SCOPED_TRACE(set);
        // The other codes print as they are.
        EXPECT_EQ(text_of(printed("\x1bR"s + char(set) + std::string(replaced) + "AZaz09")),
                  std::string(sets[set]) + "AZaz09");
    }
}

TEST(NationalSets, HoldUntilChangedInEitherTableAndAtResetAreUsa) {
    // clang-format off
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"PastLineEnds", "\x1bR\x02[\r\n\f[", "ÄÄ"},
        // The italic table's 160-255 are italic 32-127, and so are their national characters.
        {"ItalicTable", "\x1bR\x02\x1bt0\xdb\xc1", "ÄA"},
        // Code page 437's 128-255 are not replaced.
        {"GraphicsTableUpperHalf", "\x1bR\x02\xdb\x8e", "█Ä"},
        {"NoSuchSet", "\x1bR\x02\x1bR\x0d[", "Ä"},
        {"Reset", "\x1bR\x02\x1b@[", "["},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text_of(printed(c.bytes)), c.text);
    }
    // The glyphs beyond code page 437, and its own § below 32.
    const DotMatrixPrinter norway = printed("\x1bR\x09\\|$\x1bR\x01]~");
    std::vector<GlyphCode> glyphs;
    for (const PrintedCharacter& character : norway.pages().back().characters)
        glyphs.push_back(character.code);
    EXPECT_EQ(glyphs, (std::vector<GlyphCode>{258, 259, 256, 21, 257}));
}

// ESC & 0 n m, then for each code an attribute byte and 11 columns of dots.
std::string define(char code, std::uint8_t attribute, std::uint8_t column) {
    return "\x1b&\x00"s + code + code + char(attribute) + std::string(11, char(column));
}
constexpr std::uint8_t no_descender = 0x8b; // and columns 0 to 11 in proportional spacing
constexpr std::uint8_t descender = 0x0b;
const std::string user_set = "\x1b%\x01";
const std::string printers_set = "\x1b%\x00"s;

UserGlyph glyph_of(std::uint8_t column, bool is_descender) {
    UserGlyph glyph;
    glyph.columns.fill(column);
    glyph.descender = is_descender;
    return glyph;
}

TEST(UserDefinedCharacters, AreDefinedSelectedAndDeselected) {
    const PrintedCharacter user_a{.code = 'A', .user_glyph = 0};
    // clang-format off
    const struct {
        const char* name;
        std::string bytes;
        std::vector<PrintedCharacter> marks;
        std::vector<UserGlyph> glyphs;
    } cases[] = {
        {"Defined", define('A', no_descender, 0x41) + user_set + "A", {user_a},
         {glyph_of(0x41, false)}},
        {"Descender", define('A', descender, 0x41) + user_set + "A", {user_a},
         {glyph_of(0x41, true)}},
        {"NotSelected", define('A', no_descender, 0x41) + "A", {{.code = 'A'}}, {}},
        {"Deselected", define('A', no_descender, 0x41) + user_set + printers_set + "A",
         {{.code = 'A'}}, {}},
        // A code the set holds nothing for prints nothing and moves the head on.
        {"NotDefined", define('A', no_descender, 0x41) + user_set + "BA",
         {{.code = 'A', .x = 72, .user_glyph = 0}}, {glyph_of(0x41, false)}},
        // The printer's own characters, copied as they print: Germany's Ä for [.
        {"Copied", "\x1bR\x02\x1b:\x00\x00\x00\x1bR\x00"s + define('A', no_descender, 0x41) +
                       user_set + "B[A",
         {{.code = 'B'}, {.code = 142, .x = 72}, {.code = 'A', .x = 144, .user_glyph = 0}},
         {glyph_of(0x41, false)}},
        // Drawn as defined: the printer's italic is a font of its own; its other modes apply.
        {"InTheModes", define('A', no_descender, 0x41) + user_set + "\x1b" "4\x1b" "E\x1bW1A",
         {{.code = 'A', .pitch = 144, .bold = true, .user_glyph = 0}}, {glyph_of(0x41, false)}},
        // The upper half prints from the printer's own table.
        {"UpperHalf", define('A', no_descender, 0x41) + user_set + "\xc1", {{.code = 193}}, {}},
        // Each look once on a page, however often it is printed or defined.
        {"SameDataOnce", define('A', no_descender, 0x41) + define('B', no_descender, 0x41) +
                             user_set + "ABA",
         {user_a, {.code = 'B', .x = 72, .user_glyph = 0}, {.code = 'A', .x = 144, .user_glyph = 0}},
         {glyph_of(0x41, false)}},
        {"Redefined", define('A', no_descender, 0x41) + user_set + "A" +
                          define('A', no_descender, 0x22) + "A",
         {user_a, {.code = 'A', .x = 72, .user_glyph = 1}},
         {glyph_of(0x41, false), glyph_of(0x22, false)}},
        // ESC @ keeps the set, but prints the printer's own characters.
        {"ResetDeselects", define('A', no_descender, 0x41) + user_set + "A\x1b@A" + user_set + "A",
         {user_a, {.code = 'A'}, {.code = 'A', .x = 72, .user_glyph = 0}},
         {glyph_of(0x41, false)}},
        // Only 32-127 can be defined; the data of the others is consumed.
        {"OutsideTheSet", "\x1b&\x00\x1f\x20"s + char(no_descender) + std::string(11, 'x') +
                              char(no_descender) + std::string(11, '\x41') + user_set + " ",
         {{.code = ' ', .user_glyph = 0}}, {glyph_of(0x41, false)}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DotMatrixPrinter printer = printed(c.bytes);
        EXPECT_EQ(printer.pages().back().characters, c.marks);
        EXPECT_EQ(printer.pages().back().user_glyphs, c.glyphs);
    }
}

// A page holds the dots of the user-defined characters printed on it, also when ESC @ moves
// the head's line onto a page of its own.
TEST(UserDefinedCharacters, EachPageHoldsTheDotsOfItsOwn) {
    const DotMatrixPrinter printer = printed(define('A', no_descender, 0x41) + user_set + "A\f" +
                                             define('A', descender, 0x41) + "\r\n\r\nA\x1b@");
    ASSERT_EQ(printer.pages().size(), 3u);
    EXPECT_EQ(printer.pages()[0].user_glyphs, std::vector{glyph_of(0x41, false)});
    const Page& last = printer.pages()[2];
    ASSERT_EQ(last.characters.size(), 1u);
    ASSERT_EQ(last.characters[0].user_glyph, 0);
    EXPECT_EQ(last.user_glyphs[0], glyph_of(0x41, true));
}

} // namespace
} // namespace zorix::paper
