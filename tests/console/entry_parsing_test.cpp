/*
 * Runs tables of entries through parse_count and parse_answer, which take a finished line of text
 * and need no console. A count ends as a value or as one of three failures, and the tests keep
 * these apart because the console shows a different message for each. expect_counts compares every
 * table row, with PrintTo making the results readable in a failure. An answer is either the item's
 * text or nothing, when the entry is refused.
 */
#include "console/entry_parsing.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zorix {

// Stands outside the unnamed namespace so that GoogleTest finds it by argument-dependent lookup,
// next to the type it prints.
void PrintTo(const CountResult& result, std::ostream* out) {
    switch (result.kind) {
    // The number is printed for this kind alone, as the other kinds carry no result.
    case CountResult::Kind::Value:
        *out << "Value " << result.value;
        break;
    case CountResult::Kind::Refused:
        *out << "Refused";
        break;
    case CountResult::Kind::Overflow:
        *out << "Overflow";
        break;
    case CountResult::Kind::TypeMismatch:
        *out << "TypeMismatch";
        break;
    }
}

namespace {

using Kind = CountResult::Kind;

CountResult value(std::int16_t v) {
    return {Kind::Value, v};
}
const CountResult refused{Kind::Refused};
const CountResult overflow{Kind::Overflow};
const CountResult mismatch{Kind::TypeMismatch};

struct CountCase {
    std::string entry;
    CountResult expected;
};

// EXPECT_EQ does not stop the loop, so one run reports every wrong row, each with its entry.
void expect_counts(const std::vector<CountCase>& cases) {
    for (const auto& [entry, expected] : cases)
        EXPECT_EQ(parse_count(entry), expected) << "entry \"" << entry << "\"";
}

// Blanks are ignored even between digits, so "1 2" is 12 and "1 . 5 E 1" is 1.5 * 10 = 15. E and
// D, in either case, both start an exponent. A fraction may become whole through its exponent:
// 1500E-2 is 15.
TEST(ParseCount, DecimalNumbersWithBlanksSignsPointsAndExponents) {
    expect_counts({
        {"12", value(12)},
        {" - 7 ", value(-7)},
        {"1 2", value(12)},
        {"+5", value(5)},
        {"-0", value(0)},
        {"007", value(7)},
        {"32767", value(32767)},
        {"-32768", value(-32768)},
        {"1E3", value(1000)},
        {"1e3", value(1000)},
        {"1D2", value(100)},
        {"1d+2", value(100)},
        {"1 . 5 E 1", value(15)},
        {"5.", value(5)},
        {"-.5E1", value(-5)},
        {"1500E-2", value(15)},
        {"3.2767E4", value(32767)},
        // No digit at all reads as 0.
        {"", value(0)},
        {"   ", value(0)},
        {"+", value(0)},
        {"-", value(0)},
        {".", value(0)},
        {"E5", value(0)},
        // An exponent letter without digits leaves the value as it is.
        {"1E", value(1)},
        {"1E-", value(1)},
    });
}

// The range is checked after rounding. 32767.5 is halfway and goes to the even 32768, which does
// not fit, while -32768.5 goes to the even -32768, which does; -32768.6 rounds to -32769 and
// overflows. Any digit beyond the half decides: 0.5 gives 0 but 0.5000001 gives 1.
TEST(ParseCount, RoundsToNearestWithHalfwayToEven) {
    expect_counts({
        {"2.5", value(2)},         {"3.5", value(4)},           {"-0.4", value(0)},
        {"-0.5", value(0)},        {"-1.5", value(-2)},         {"0.5", value(0)},
        {"0.5000001", value(1)},   {"2.4999999", value(2)},     {"2.50", value(2)},
        {".05", value(0)},         {"25E-1", value(2)},         {"35E-1", value(4)},
        {"32767.4", value(32767)}, {"-32768.5", value(-32768)}, {"9.99999E4", overflow},
        {"32767.5", overflow},     {"-32768.6", overflow},      {"32768", overflow},
        {"-32769", overflow},      {"1E5", overflow},           {"99999.9", overflow},
    });
}

// The digits give a bit pattern read as a signed number: FFFF is 65535 and so -1, as is octal
// 177777. Leading zeros do not count towards the 16 bits, but 10000 hex needs a 17th and
// overflows. A bare & means octal, so &17 is 15 and &8 is refused.
TEST(ParseCount, HexAndOctalAreSixteenBitPatterns) {
    expect_counts({
        {"&H10", value(16)},
        {"&h1f", value(31)},
        {"&HFFFF", value(-1)},
        {"&H8000", value(-32768)},
        {"&H7FFF", value(32767)},
        {"&O17", value(15)},
        {"&o177777", value(-1)},
        {"&17", value(15)},
        {"  &H10  ", value(16)},
        {"&H00010", value(16)},
        {"&H", value(0)},
        {"&O", value(0)},
        {"&H10000", overflow},
        {"&O200000", overflow},
        // No blanks inside, no sign, no point, only the digits of the base.
        {"&H1 0", refused},
        {"& H10", refused},
        {"-&H10", refused},
        {"&H1.5", refused},
        {"&HG", refused},
        {"&O8", refused},
        {"&8", refused},
    });
}

// With % the number must itself be a 16-bit whole number: 2.0% passes, but 2.5% and 40000% are
// mismatches, not a rounding or an overflow. With & a point or exponent is a mismatch even in
// 1.0&, while 40000& is well formed and overflows only as a count. The marks ! and # round like an
// unmarked number, so 2.5# is 2.
TEST(ParseCount, TypeMarks) {
    expect_counts({
        {"12%", value(12)},
        {"12 % ", value(12)},
        {"-32768%", value(-32768)},
        {"2.0%", value(2)},
        {"1E3%", value(1000)},
        {"12&", value(12)},
        {"12!", value(12)},
        {"2.5#", value(2)},
        {"&HFFFF%", value(-1)},
        {"&HFFFF&", value(-1)},
        {"&H10!", value(16)},
        // A lone mark marks the number without digits.
        {"%", value(0)},
        {"&", value(0)},
        {"40000%", mismatch},
        {"2.5%", mismatch},
        {"32767.5%", mismatch},
        {"&H10000%", mismatch},
        {"1.0&", mismatch},
        {"1E0&", mismatch},
        {"40000&", overflow},
        {"40000!", overflow},
        {"&H10000&", overflow},
        {"&&", refused},
        {"12%%", refused},
        {"12%3", refused},
        {"12%a", refused},
    });
}

// A Tab is not a blank here, before or after the digits. The entry with a NUL gives its length, as
// a string built from a plain pointer would end at the NUL, and its literal is split so that the 2
// is not read into the octal escape.
TEST(ParseCount, RefusesAnythingButOneNumber) {
    expect_counts({
        {"12a", refused},
        {"1,2", refused},
        {"a", refused},
        {"--1", refused},
        {"+-1", refused},
        {"1-2", refused},
        {"1.2.3", refused},
        {"1E3E4", refused},
        {"1E+-3", refused},
        {"1E3.5", refused},
        {"\"12\"", refused},
        {"12\t", refused},
        {"\t12", refused},
        {std::string("1\0"
                     "2",
                     3),
         refused},
    });
}

// Bytes from 128 up are negative where char is signed, and the C character tests must not be given
// such values. Each byte is tried after a digit and on its own.
TEST(ParseCount, ReadsAnyByteAfterADigitWithoutHarm) {
    // These can be legal in one of the two positions, for instance a lone + reads as 0, so they
    // are left to the tables above.
    const std::string accepted = " 0123456789.EeDd+-%&!#";
    for (int byte = 0; byte < 256; ++byte) {
        std::string entry = {'1', static_cast<char>(byte)};
        if (accepted.find(static_cast<char>(byte)) != std::string::npos) continue;
        EXPECT_EQ(parse_count(entry), refused) << "byte " << byte;
        EXPECT_EQ(parse_count(entry.substr(1)), refused) << "byte " << byte;
    }
}

// Rounding must look at all digits. 5 and 300 zeros with E-301 is exactly 0.5 and gives 0; the
// same with a final 1 and E-302 is a trace above 0.5 and gives 1, which a double would lose. 300
// nines with E-297 are just under 1000 and round up to it. An exponent of 300 digits fits no
// integer type, yet a zero before it must still give 0.
TEST(ParseCount, VeryLongNumbersStayExact) {
    const std::string zeros(300, '0');
    const std::string nines(300, '9');
    expect_counts({
        {nines, overflow},
        {nines + "%", mismatch},
        {nines + "E-295", overflow},
        {nines + "E-297", value(1000)},
        {"0." + nines, value(1)},
        {zeros + "12", value(12)},
        {"0." + zeros + "1", value(0)},
        {"-0." + zeros + "9", value(0)},
        {"1" + zeros + "E-300", value(1)},
        {"5" + zeros + "E-301", value(0)},
        {"5" + zeros + "1E-302", value(1)},
        {"1E" + nines, overflow},
        {"1E-" + nines, value(0)},
        {"0E" + nines, value(0)},
        {"&H" + zeros + "1", value(1)},
        {"&H" + std::string(300, 'F'), overflow},
        {"&" + std::string(300, '7'), overflow},
    });
}

struct AnswerCase {
    std::string entry;
    // No value means that the entry is refused, which differs from an accepted empty text.
    std::optional<std::string> expected;
};

// Blanks outside quotes are trimmed, those inside are kept. A quote counts only as the first
// character after the blanks: there it protects commas and may lack its closing partner, but
// nothing except blanks may follow that partner. Later in the item it is plain text, so the comma
// in a"b,c" still splits the entry and refuses it.
TEST(ParseAnswer, ItemRules) {
    const std::vector<AnswerCase> cases = {
        {" n ", "n"},
        {"", ""},
        {"    ", ""},
        {"Yes Sir  ", "Yes Sir"},
        {"Y,N", std::nullopt},
        {",", std::nullopt},
        {"ab  ,", std::nullopt},
        {"\"a,b\"", "a,b"},
        {"\"ab", "ab"},
        {"\"ab\"c", std::nullopt},
        {"\"ab\",", std::nullopt},
        {"ab\"c", "ab\"c"},
        {"  \" a \"  ", " a "},
        {"\"\"", ""},
        {"\"", ""},
        {"\"\"\"", std::nullopt},
        {"a\"b,c\"", std::nullopt},
        {"\tx\t", "\tx\t"},
        {std::string("\0n\0", 3), std::string("\0n\0", 3)},
        {"\x01\xff\x80 ", "\x01\xff\x80"},
    };
    for (const auto& [entry, expected] : cases)
        EXPECT_EQ(parse_answer(entry), expected) << "entry \"" << entry << "\"";
}

TEST(ParseAnswer, KeepsEveryOtherByteOfAnItem) {
    for (int byte = 0; byte < 256; ++byte) {
        // These three have rules of their own, covered by the table above.
        if (byte == ' ' || byte == ',' || byte == '"') continue;
        std::string entry = {'a', static_cast<char>(byte), 'b'};
        // The byte stands between two letters, so trimming at the ends cannot hide a loss; NUL and
        // the bytes above 127 are included.
        EXPECT_EQ(parse_answer(entry), entry) << "byte " << byte;
    }
}

} // namespace

} // namespace zorix
