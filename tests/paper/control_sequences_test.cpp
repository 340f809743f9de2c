// Each control sequence by what it does to the character printed after it: its cell, its
// line, its page and its style, and what else the stream left on the paper.
#include <string>

#include <gtest/gtest.h>

#include "printed_marks.h"

namespace zorix::paper {
namespace {

// One row of the tables below. The expected character is compared as a whole, so a field a row
// leaves out must have its default. Here x and pitch count 1/720 inch and y counts 1/216 inch: a
// plain character is 72 wide, and a line feed at the usual spacing adds 36.
struct NextCharacter {
    const char* name;
    std::string bytes;         // ending with the character looked at
    PrintedCharacter expected; // that character
    std::size_t pages = 1;     // pages in all; the character is on the last
    std::size_t marks = 1;     // marks in all, the character included
};

using namespace std::string_literals;

constexpr std::uint8_t A = 'A';

// Mostly fills lines: 80 characters of 72 make 5760, the full 8 inches, so the next one wraps.
std::string times(int count, std::string_view text) {
    std::string out;
    for (int k = 0; k < count; ++k)
        out += text;
    return out;
}

// GoogleTest finds this overload through the parameter's namespace and shows the name in its
// messages. Without it, a failure would show the struct's raw bytes.
void PrintTo(const NextCharacter& sequence, std::ostream* out) {
    *out << sequence.name;
}

// Only the TEST_P below uses this fixture. The plain TESTs that share its name run on the default
// one, and the table cases register under a prefix, as in Motions/ControlSequence.
class ControlSequence : public ::testing::TestWithParam<NextCharacter> {};

TEST_P(ControlSequence, PlacesTheNextCharacter) {
    const DotMatrixPrinter printer = printed(GetParam().bytes);
    // These two checks are assertions because back() on an empty list is undefined.
    ASSERT_EQ(printer.pages().size(), GetParam().pages);
    ASSERT_FALSE(printer.pages().back().characters.empty());
    EXPECT_EQ(printer.pages().back().characters.back(), GetParam().expected);
    // Catches what the last character alone can't show. In "abc", CAN, "A" the A stands in the
    // first cell either way, but only a count of 1 proves that abc was taken back.
    EXPECT_EQ(mark_count(printer), GetParam().marks);
}

// clang-format off
const NextCharacter motions[] = {
    {"FirstCell", "A", {.code = A}},
    {"NextColumn", "abA", {.code = A, .x = 144}, 1, 3},
    {"CarriageReturn", "abc\rA", {.code = A}, 1, 4},
    {"LineFeedReturnsToTheMargin", "abc\nA", {.code = A, .y = 36}, 1, 4},
    {"CrLf", "abc\r\nA", {.code = A, .y = 36}, 1, 4},
    {"FormFeed", "abc\fA", {.code = A}, 2, 4},
    {"FormFeedAtTheTopOfForm", "\f\fA", {.code = A}, 3},
    {"Backspace", "ab\bA", {.code = A, .x = 72}, 1, 3},
    {"BackspaceStopsAtTheMargin", "\bA", {.code = A}},
    {"Tab", "a\tA", {.code = A, .x = 576}, 1, 2},
    {"TabInDoubleWidth", "\x1bW1a\tA", {.code = A, .x = 1152, .pitch = 144}, 1, 2},
    {"TabPastTheRightMarginIgnored", times(75, "a") + "\tA", {.code = A, .x = 5400}, 1, 76},
    {"CancelTakesBackTheLine", "abc\x18" "A", {.code = A}},
    {"CancelKeepsLinesEnded", "abc\r\nde\x18" "A", {.code = A, .y = 36}, 1, 4},
    {"UnlistedControlsDoNothing", std::string("\0\a\v\x1c\x1f" "A", 6), {.code = A}},
    {"Deselected", "\x13" "abc\x1bW1\r\n\x11" "A", {.code = A}},
    {"WrapAtTheLineEnd", times(80, "a") + "A", {.code = A, .y = 36}, 1, 81},
};

// Pitches are 72 for pica, 60 for elite and 48 for micron; condensed turns 72 into 42 and 60 into
// 36 but leaves 48. Double width doubles the result, so condensed double is 84. The shift-out form
// ends with its line, after 40 characters of 144, while ESC W holds until it is turned off. Master
// select replaces the pitch as well as the styles: 0xf8 lacks the elite bit 0x01, so the ESC M
// before it is undone and the pitch is 144, not 120.
const NextCharacter widths[] = {
    {"ShiftOut", "\x0e" "A", {.code = A, .pitch = 144}},
    {"EscShiftOut", "\x1b\x0e" "A", {.code = A, .pitch = 144}},
    {"ShiftOutEndsAtCr", "\x0e" "ab\rA", {.code = A}, 1, 3},
    {"ShiftOutEndsAtLf", "\x0e" "a\nA", {.code = A, .y = 36}, 1, 2},
    {"ShiftOutEndsAtDc4", "\x0e" "a\x14" "A", {.code = A, .x = 144}, 1, 2},
    {"ShiftOutEndsWithTheLine", "\x0e" + times(40, "a") + "A", {.code = A, .y = 36}, 1, 41},
    {"DoubleWidth", "\x1bW\x01" "A", {.code = A, .pitch = 144}},
    {"DoubleWidthHoldsPastLineEnds", "\x1bW1\r\nA", {.code = A, .y = 36, .pitch = 144}},
    {"Dc4KeepsDoubleWidth", "\x1bW1\x14" "A", {.code = A, .pitch = 144}},
    {"DoubleWidthOffEndsShiftOut", "\x0e\x1bW0A", {.code = A}},
    {"DoubleWidthOtherValueIgnored", "\x1bW1\x1bW2A", {.code = A, .pitch = 144}},
    {"Condensed", "\x0f" "A", {.code = A, .pitch = 42}},
    {"EscCondensed", "\x1b\x0f" "A", {.code = A, .pitch = 42}},
    {"CondensedOff", "\x1b\x0f\x12" "A", {.code = A}},
    {"Elite", "\x1bMA", {.code = A, .pitch = 60}},
    {"Micron", "\x1bgA", {.code = A, .pitch = 48}},
    {"PicaAgain", "\x1bM\x1bPA", {.code = A}},
    {"CondensedElite", "\x1bM\x0f" "A", {.code = A, .pitch = 36}},
    {"CondensedMicronStaysMicron", "\x1bg\x0f" "A", {.code = A, .pitch = 48}},
    {"CondensedDoubleWidth", "\x0f\x1bW1A", {.code = A, .pitch = 84}},
    {"MasterSelectEliteDouble", "\x1b!\x21" "A", {.code = A, .pitch = 120}},
    {"MasterSelectCondensed", "\x1b!\x04" "A", {.code = A, .pitch = 42}},
    {"MasterSelectStyles", "\x1bM\x1b!\xf8" "A", {.code = A, .pitch = 144, .bold = true,
        .double_strike = true, .italic = true, .underline = true}},
    {"DraftOrNlqKeepsTheGeometry", "\x1bx1A", {.code = A}},
};

// The literals are split because a hex escape takes every hex digit after it: "\x1bEA" would be
// one oversized escape, while "\x1bGA" needs no split. A blank moves the head by 72 without
// leaving a mark, but an underlined one counts as a mark, which makes 2 in that row.
const NextCharacter styles[] = {
    {"Bold", "\x1b" "EA", {.code = A, .bold = true}},
    {"BoldOff", "\x1b" "E\x1b" "FA", {.code = A}},
    {"DoubleStrike", "\x1bGA", {.code = A, .double_strike = true}},
    {"DoubleStrikeOff", "\x1bG\x1bHA", {.code = A}},
    {"Italic", "\x1b" "4A", {.code = A, .italic = true}},
    {"ItalicOff", "\x1b" "4\x1b" "5A", {.code = A}},
    {"Underline", "\x1b-\x01" "A", {.code = A, .underline = true}},
    {"UnderlineDigit", "\x1b-1A", {.code = A, .underline = true}},
    {"UnderlineOff", "\x1b-1\x1b-0A", {.code = A}},
    {"BlankIsNoMark", " A", {.code = A, .x = 72}},
    {"UnderlinedBlankIsAMark", "\x1b-1 A", {.code = A, .x = 72, .underline = true}, 1, 2},
    {"DoubleHeight", "\x1bw\x01" "A", {.code = A, .double_height = true}},
    {"DoubleHeightDigit", "\x1bw1A", {.code = A, .double_height = true}},
    {"DoubleHeightOff", "\x1bw1\x1bw0A", {.code = A}},
    {"DoubleHeightKeepsTheLineSpacing", "\x1bw1a\nA", {.code = A, .y = 36, .double_height = true},
        1, 2},
    {"DoubleHeightWithTheOtherModes", "\x1bw1\x1bW1\x1b" "EA",
        {.code = A, .pitch = 144, .bold = true, .double_height = true}},
};

// In 1/216 inch, 1/8 inch is 27, 7/72 is 21 and 12/72 is 36. The byte 0x56 is 86, past the limit
// of 85, so the spacing stays at 36. ESC J feeds at once and keeps the column; a CAN after it
// takes back nothing, so a and b still count and the head stays at 144.
const NextCharacter spacings[] = {
    {"EighthInch", "\x1b" "0\nA", {.code = A, .y = 27}},
    {"SevenSeventyTwos", "\x1b" "1\nA", {.code = A, .y = 21}},
    {"SixthInchAgain", "\x1b" "0\x1b" "2\nA", {.code = A, .y = 36}},
    {"In216ths", "\x1b" "3\x05\nA", {.code = A, .y = 5}},
    {"In72ths", "\x1b" "A\x0c\nA", {.code = A, .y = 36}},
    {"In72thsPast85Ignored", "\x1b" "A\x56\nA", {.code = A, .y = 36}},
    {"FeedNowKeepsTheColumn", "ab\x1bJ\x05" "A", {.code = A, .x = 144, .y = 5}, 1, 3},
    {"FeedNowEndsTheLineBuffer", "ab\x1bJ\x05\x18" "A", {.code = A, .x = 144, .y = 5}, 1, 3},
};

// A margin is fixed in the pitch in force when it is set: column 10 is 720 in pica, and 600 in
// elite even after ESC P. Left 79 leaves a single column of the 80 and is ignored, as is right 81.
// ESC $ counts 1/60 inch, low byte first: 60 gives 60 * 12 = 720, while 0xe0 0x01 is 480, or 5760,
// which is the right margin itself and is ignored. Rows with a NUL byte need the s suffix, as a
// plain literal would end there.
const NextCharacter margins[] = {
    {"LeftMargin", "\x1bl\x0a\rA", {.code = A, .x = 720}},
    {"LeftMarginMovesTheHead", "\x1bl\x0a" "A", {.code = A, .x = 720}},
    {"LeftMarginInColumnsOfThePitch", "\x1bM\x1bl\x0a\x1bP\rA", {.code = A, .x = 600}},
    {"RightMarginWraps", "\x1bQ\x0a" + times(10, "a") + "A", {.code = A, .y = 36}, 1, 11},
    {"WrapToTheLeftMargin", "\x1bl\x0a\x1bQ\x14" + times(10, "a") + "A",
        {.code = A, .x = 720, .y = 36}, 1, 11},
    {"MarginsTooCloseIgnored", "\x1bl\x4f" "A", {.code = A}},
    {"RightMarginPastTheLineIgnored", "\x1bQ\x51" + times(80, "a") + "A", {.code = A, .y = 36},
        1, 81},
    {"AbsolutePosition", "\x1b$\x3c\x00" "A"s, {.code = A, .x = 720}},
    {"AbsolutePositionPastTheMarginIgnored", "a\x1b$\xe0\x01" "A", {.code = A, .x = 72}, 1, 2},
};

// In the italic table a code from 160 up prints as the code 128 lower, in italic: 0xc1 becomes
// 0x41, an italic A. Codes 128 to 159 mirror the controls, so 0x8d acts as CR and 0x9b as ESC,
// until ESC 6 makes them print and ESC 7 makes them controls again. In the graphics table they
// print whichever of the two was sent.
const NextCharacter tables[] = {
    {"GraphicsTable", "\xc9", {.code = 201}},
    {"GraphicsTableUpperControlsPrint", "\x8d", {.code = 141}},
    {"GraphicsTableHasNoUpperControls", "\x1b" "7\x8d", {.code = 141}},
    {"GraphicsTableLastIsBlank", "\xff" "A", {.code = A, .x = 72}},
    {"Delete", "\x7f", {.code = 127}},
    {"ItalicTable", "\x1bt\x00\xc1"s, {.code = A, .italic = true}},
    {"ItalicTableDigit", "\x1bt0\xc1", {.code = A, .italic = true}},
    {"ItalicTableBlank", "\x1bt0\xa0" "A", {.code = A, .x = 72}},
    {"ItalicTableLowerHalf", "\x1bt0\x41", {.code = A}},
    {"ItalicTableMirrorsCr", "\x1bt0abc\x8d" "A", {.code = A}, 1, 4},
    {"ItalicTableMirrorsEsc", "\x1bt0\x9bW1A", {.code = A, .pitch = 144}},
    {"ItalicTableUpperControlsPrint", "\x1bt0\x1b" "6\x8d", {.code = 141, .italic = true}},
    {"ItalicTableUpperControlsAgain", "\x1bt0\x1b" "6\x1b" "7abc\x8d" "A", {.code = A}, 1, 4},
    {"GraphicsTableAgain", "\x1bt0\x1bt\x01\xc1", {.code = 193}},
};

// The first row changes many settings before ESC @. A line spacing that survived would give y 5
// instead of 36, double width would change the pitch, and national set 2 would print another
// character for the bracket. Nothing is on the paper yet, so the reset stays on page one; in the
// second row an "a" is, so the A starts page two.
const NextCharacter resets[] = {
    {"ResetsEverySetting",
     "\x1bW1\x0f\x1b" "E\x1b-1\x1bw1\x1bt0\x1b" "3\x05\x1bl\x05\x1bQ\x30\x1bR\x02\x1b@\r\n\xc1[",
     {.code = '[', .x = 72, .y = 36}, 1, 2},
    {"ResetMidPageStartsAPage", "a\r\n\x1b@A", {.code = A}, 2, 2},
};

// Parameters and data never print.
const NextCharacter consumed[] = {
    {"ImageMode24Pin", "\x1b*\x27\x01\x00" "abcA"s, {.code = A}},
    {"ImageModeUnknown", "\x1b*\x08\x02\x00" "abA"s, {.code = A}},
    {"NinePinImageUnknownDensity", "\x1b^\x02\x01\x00" "abA"s, {.code = A}},
    {"UserCharacters", "\x1b&\x00" "AB"s + times(24, "x") + "A", {.code = A}},
    {"CountedData", "\x1b(c\x02\x00" "abA"s, {.code = A}},
    {"VerticalTabs", "\x1b" "B\x05\x0a\x00" "A"s, {.code = A}},
    {"HorizontalTabs", "\x1b" "D\x08\x10\x00" "A"s, {.code = A}},
    {"ChannelTabs", "\x1b" "b\x01\x05\x00" "A"s, {.code = A}},
    {"TabListEndsAtItsLimit", "\x1b" "B" + times(16, "\x05") + "A", {.code = A}},
    {"FormLengthInInches", "\x1b" "C\x00\x0b" "A"s, {.code = A}},
    {"OneParameter", "\x1bU\x01\x1bS\x00\x1bp\x01\x1bk\x01\x1b \x05" "A"s, {.code = A}},
    {"TwoParameters", "\x1b" "e\x00\x01\x1b\\\x01\x00\x1b?K\x01" "A"s, {.code = A}},
    {"UnknownCommand", "\x1b|A", {.code = A}},
};
// clang-format on

auto named = [](const auto& info) { return std::string(info.param.name); };

// The prefix and the row's name form the test's name, such as
// Widths/ControlSequence.PlacesTheNextCharacter/Elite. Names must therefore be unique within a
// table and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Motions, ControlSequence, ::testing::ValuesIn(motions), named);
INSTANTIATE_TEST_SUITE_P(Widths, ControlSequence, ::testing::ValuesIn(widths), named);
INSTANTIATE_TEST_SUITE_P(Styles, ControlSequence, ::testing::ValuesIn(styles), named);
INSTANTIATE_TEST_SUITE_P(Spacings, ControlSequence, ::testing::ValuesIn(spacings), named);
INSTANTIATE_TEST_SUITE_P(Margins, ControlSequence, ::testing::ValuesIn(margins), named);
INSTANTIATE_TEST_SUITE_P(Tables, ControlSequence, ::testing::ValuesIn(tables), named);
INSTANTIATE_TEST_SUITE_P(Resets, ControlSequence, ::testing::ValuesIn(resets), named);
// Each of these rows expects one mark in the first cell, so a data byte read as text fails it. The
// data lengths matter: one column in mode 0x27 takes the three bytes abc, one nine-pin column
// takes two, and two user characters take 12 bytes each, the 24 x's. A tab list without its
// closing NUL ends after 16 entries.
INSTANTIATE_TEST_SUITE_P(Consumed, ControlSequence, ::testing::ValuesIn(consumed), named);

// A printer set to the italic table starts in it and comes back to it at ESC @; one set to
// the PC graphics table likewise.
TEST(ControlSequence, PowerOnTableIsTheOneThePrinterIsSetTo) {
    // The byte 0xc1 tells the tables apart: an italic A in one, code 193 in the other. The reset
    // rows first switch to the table the printer is not set to, so a reset that left the table
    // alone would fail.
    const struct {
        const char* name;
        CharacterTable table;
        std::string bytes;
        PrintedCharacter expected;
    } cases[] = {
        {"ItalicAtPowerOn", CharacterTable::Italic, "\xc1", {.code = A, .italic = true}},
        {"ItalicUpperControl",
         CharacterTable::Italic,
         "abc\x8d"
         "A",
         {.code = A}},
        {"GraphicsWhenSwitched", CharacterTable::Italic, "\x1bt\x01\xc1"s, {.code = 193}},
        {"ItalicAgainAtReset",
         CharacterTable::Italic,
         "\x1bt\x01\x1b@\xc1"s,
         {.code = A, .italic = true}},
        {"GraphicsAgainAtReset", CharacterTable::Graphics, "\x1bt\x00\x1b@\xc1"s, {.code = 193}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built here rather than by printed(), which is given only the bytes, so that the table is
        // set before the first byte arrives.
        DotMatrixPrinter printer(c.table);
        printer.print(c.bytes);
        ASSERT_FALSE(printer.pages().back().characters.empty());
        EXPECT_EQ(printer.pages().back().characters.back(), c.expected);
    }
}

// Names must match exactly: another case or a trailing blank gives nullopt, not a fallback table.
TEST(CharacterTableSetting, NamesOneOfTheTwoTables) {
    EXPECT_EQ(parse_character_table(""), CharacterTable::Graphics);
    EXPECT_EQ(parse_character_table("graphics"), CharacterTable::Graphics);
    EXPECT_EQ(parse_character_table("italic"), CharacterTable::Italic);
    for (const char* other : {"Italic", "pc437", "italic ", "0"})
        EXPECT_EQ(parse_character_table(other), std::nullopt) << other;
}

// A command split between two calls is read as if it came in one.
TEST(ControlSequence, SplitBetweenCallsReadsAsOne) {
    // Mixes commands with one parameter, a counted image whose data are the letters xy, and a form
    // length with a NUL in it, so that cuts fall inside each kind.
    const std::string bytes = "\x1bW1a\x1bK\x02\x00xyb\x1b"
                              "C\x00\x01"
                              "c\r\n"s;
    const DotMatrixPrinter whole = printed(bytes);
    // Makes sure the image was read as two columns; otherwise both sides could agree on the same
    // misreading.
    ASSERT_EQ(whole.pages().back().columns.size(), 2u);
    // Both ends are included, so the first and last rounds also pass an empty piece, which must
    // change nothing.
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        // A new printer for every cut, as marks and settings would carry over from the round
        // before.
        DotMatrixPrinter split;
        split.print(std::string_view(bytes).substr(0, cut));
        split.print(std::string_view(bytes).substr(cut));
        // Stops here when the page counts differ, since the last pages would then not be the same
        // page.
        ASSERT_EQ(split.pages().size(), whole.pages().size()) << "cut at " << cut;
        EXPECT_EQ(split.pages().back().characters, whole.pages().back().characters)
            << "cut at " << cut;
        EXPECT_EQ(split.pages().back().columns, whole.pages().back().columns) << "cut at " << cut;
    }
}

} // namespace
} // namespace zorix::paper
