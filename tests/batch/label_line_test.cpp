// A line of a label file made an entry's text: code page 437, Tabs as the line editor enters
// them, and everything an entry cannot hold refused with the reason.
#include <gtest/gtest.h>

#include "batch/label_line.h"
#include "console/line_editor.h"

namespace zorix {
namespace {

// Each expected text is one byte per character, written as the code page code: é becomes 0x82, £
// 0x9C and ½ 0xAB. Two literals are split because a hex escape takes every hex digit after it, so
// "\x9C5" or "\xFFbreak" in one piece would not be the intended bytes. The no-break space becomes
// 0xFF and not an ordinary blank.
TEST(LabelLine, BecomesCodePage437) {
    const struct {
        std::string_view utf8;
        std::string_view codes;
    } cases[] = {
        {"ACME Tools 12", "ACME Tools 12"},
        {"Caf\u00e9 \u00a35 \u00bd", "Caf\x82 \x9C"
                                     "5 \xAB"},
        {"\u2591\u2593\u2550\u03c0", "\xB0\xB2\xCD\xE3"},
        {"no\u00a0break", "no\xFF"
                          "break"},
        {"", ""},
    };
    for (const auto& test : cases) {
        const LabelLine line = label_line(test.utf8);
        EXPECT_EQ(line.problem, "") << test.utf8;
        EXPECT_EQ(line.text, test.codes) << test.utf8;
    }
}

// What the line editor holds after the same characters are typed, a Tab as the Tab key.
std::string typed(std::string_view text) {
    // A fresh editor for each call, so the Tab stops count from the start of the text.
    LineEditor editor;
    // One key at a time; the view covers the single character c and is valid for this call alone.
    for (char c : text)
        editor.apply(c == '\t' ? EditAction::Tab : EditAction::Type, std::string_view(&c, 1));
    return editor.text();
}

// The expected text comes from the line editor itself, so a change of its Tab rule that label_line
// does not follow fails here. "1234567\tX" and "12345678\tX" put the Tab just before and exactly
// on a multiple of 8.
TEST(LabelLine, ATabEntersTheBlanksTheLineEditorEnters) {
    for (std::string_view text :
         {"\t", "ab\tc", "1234567\tX", "12345678\tX", "\t\tA\t", "a\t\tb"}) {
        SCOPED_TRACE(text);
        const LabelLine line = label_line(text);
        EXPECT_EQ(line.problem, "");
        EXPECT_EQ(line.text, typed(text));
        // Fails if a raw Tab were to pass through both sides unchanged.
        EXPECT_EQ(line.text.find('\t'), std::string::npos);
    }
    // A literal result as an anchor, since the loop would also pass if both sides were wrong in
    // the same way: 2 letters and 6 blanks bring c to the ninth place.
    EXPECT_EQ(label_line("ab\tc").text, "ab      c");
}

// The messages are compared whole, so their wording is part of the contract. A malformed sequence
// is reported by its first byte, as 0xC0 for C0 AF. A line feed gets the line break message, not
// the one for control characters. Length is counted after Tabs are replaced: 250 letters and a Tab
// run to the next multiple of 8, which is 256.
TEST(LabelLine, RefusesWhatNoEntryCanHold) {
    const std::string longest(255, 'x');
    const struct {
        std::string utf8;
        std::string problem;
    } cases[] = {
        {"SNOW \u2603 MAN", "\"\u2603\" has no code page 437 character"},
        {"\u263a", "\"\u263a\" has no code page 437 character"}, // shown for 1, never typed
        {"Caf\xE9", "the byte 0xE9 is not UTF-8 (save the file as UTF-8)"}, // Latin-1
        {"\x80", "the byte 0x80 is not UTF-8 (save the file as UTF-8)"},
        {"\xC3", "the byte 0xC3 is not UTF-8 (save the file as UTF-8)"},         // cut short
        {"\xC0\xAF", "the byte 0xC0 is not UTF-8 (save the file as UTF-8)"},     // overlong
        {"\xED\xA0\x80", "the byte 0xED is not UTF-8 (save the file as UTF-8)"}, // surrogate
        {"\xF4\x90\x80\x80", "the byte 0xF4 is not UTF-8 (save the file as UTF-8)"},
        {"a\nb", "a line break inside the field: a label line is one line"},
        {"a\r\nb", "a line break inside the field: a label line is one line"},
        {"bell\a", "the control character U+0007 cannot be printed on a label"},
        {"\x1B"
         "W1",
         "the control character U+001B cannot be printed on a label"},
        {"\x7F", "the control character U+007F cannot be printed on a label"},
        {"\u0085", "the control character U+0085 cannot be printed on a label"},
        {longest + "y", "256 characters, more than the 255 a line can hold"},
        {std::string(250, 'x') + "\t", "256 characters, more than the 255 a line can hold"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.utf8);
        EXPECT_EQ(label_line(test.utf8).problem, test.problem);
    }
    // Exactly 255 characters are still accepted, so the refusal of 256 above marks the true edge.
    EXPECT_EQ(label_line(longest).problem, "");
}

// 255 times é is 510 bytes of UTF-8 but 255 characters, and must pass; one more é is refused with
// the count 256, not 512.
TEST(LabelLine, TheLimitCountsCharactersNotTheBytesOfTheirUtf8) {
    std::string accents;
    for (int k = 0; k < 255; ++k)
        accents += "\u00e9";
    EXPECT_EQ(label_line(accents).problem, "");
    EXPECT_EQ(label_line(accents).text, std::string(255, '\x82'));
    EXPECT_EQ(label_line(accents + "\u00e9").problem,
              "256 characters, more than the 255 a line can hold");
}

} // namespace
} // namespace zorix
