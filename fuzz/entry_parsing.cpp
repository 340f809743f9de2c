// The answer and count rules on arbitrary entries, against reference readings of the same
// rules, plus counts written in every form a user may type them.
//
// The answer reference decides every entry. The count reference leaves open the cases the
// rules do not settle (a type mark after a blank, an exponent without digits, % on a number
// with a point, lower-case &h and &o, whitespace other than blanks) and numbers of more than
// seven significant digits near a rounding edge, where the reading precision decides.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "console/entry_parsing.h"

namespace {

using zorix::CountResult;
using Kind = CountResult::Kind;

// Bytes outside printable ASCII are written as \xNN, and the abort is what makes the fuzzer record
// the input as a crash.
[[noreturn]] void fail(const char* what, std::string_view entry) {
    std::fprintf(stderr, "entry_parsing invariant broken: %s, entry \"", what);
    // The loop variable must be unsigned: where plain char is signed, byte 0xFF would be promoted
    // to -1 and print as ffffffff.
    for (unsigned char c : entry)
        std::fprintf(stderr, c >= 32 && c < 127 ? "%c" : "\\x%02x", c);
    std::fprintf(stderr, "\"\n");
    std::abort();
}

std::optional<std::string> reference_answer(std::string_view entry) {
    // An empty or all-blank entry makes the search return npos; clamping it to the size keeps
    // substr from throwing and leaves an empty item.
    const std::size_t start = std::min(entry.find_first_not_of(' '), entry.size());
    const std::string_view item = entry.substr(start);
    if (!item.empty() && item[0] == '"') {
        const std::size_t close = item.find('"', 1);
        // Without a closing quote the rest of the entry is the answer, trailing blanks included.
        if (close == std::string_view::npos) return std::string(item.substr(1));
        // Only blanks may follow the closing quote, so "a" b and "a""b" both give no answer.
        if (item.find_first_not_of(' ', close + 1) != std::string_view::npos) return std::nullopt;
        return std::string(item.substr(1, close - 1));
    }
    // A comma counts only here, after the quoted case has returned. A quote later in the item is
    // an ordinary character.
    if (item.find(',') != std::string_view::npos) return std::nullopt;
    // A blank entry ends up as an empty string, which is an answer and differs from nullopt.
    const std::size_t end = item.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{}
                                                     : item.substr(0, end + 1));
}

// The cast narrows without checking, so callers pass only values already known to fit 16 bits.
CountResult value(long long v) {
    return {Kind::Value, static_cast<std::int16_t>(v)};
}
constexpr CountResult refused{Kind::Refused, 0};
constexpr CountResult overflow{Kind::Overflow, 0};
constexpr CountResult mismatch{Kind::TypeMismatch, 0};

bool in_range(long long v) {
    return v >= -32768 && v <= 32767;
}
bool only_blanks(std::string_view rest) {
    return rest.find_first_not_of(' ') == std::string_view::npos;
}

// &H hex, &O octal, & octal: a 16-bit pattern.
std::optional<CountResult> reference_based(std::string_view rest) {
    int base = 8;
    if (!rest.empty() && (rest[0] == 'H' || rest[0] == 'O')) {
        base = rest[0] == 'H' ? 16 : 8;
        rest.remove_prefix(1);
    } else if (!rest.empty() && (rest[0] == 'h' || rest[0] == 'o')) {
        return std::nullopt;
    }
    long long v = 0;
    std::size_t digits = 0;
    for (; digits < rest.size(); ++digits) {
        const char c = rest[digits];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : 99;
        // Anything that is no digit maps to 99, above both bases, so it ends the run just as 8
        // does in octal. A blank ends it too, unlike in decimal numbers: &H1 2 is refused.
        if (d >= base) break;
        // The cap keeps a digit run of any length from overflowing, yet stays above 0xFFFF, so a
        // number once too large remains too large.
        v = std::min(v * base + d, 0x1FFFFLL);
    }
    if (digits == 0) return std::nullopt;
    rest.remove_prefix(digits);
    const std::size_t next = rest.find_first_not_of(' ');
    if (next != std::string_view::npos &&
        std::string_view("%&!#").find(rest[next]) != std::string_view::npos)
        return std::nullopt;
    // Stray text is tested before size, so &H10000x is refused rather than an overflow.
    if (!only_blanks(rest)) return refused;
    if (v > 0xFFFF) return overflow;
    // The pattern is reinterpreted as signed: &H7FFF is 32767, &H8000 is -32768 and &HFFFF is -1.
    return value(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)));
}

// Returns nullopt where the rules leave the result open. The number is first scanned into digits,
// point position and power, then rounded with integers alone, so no floating-point error can enter
// the reference.
std::optional<CountResult> reference_count(std::string_view entry) {
    if (entry.find_first_of("\t\n\v\f\r") != std::string_view::npos) return std::nullopt;
    std::size_t i = std::min(entry.find_first_not_of(' '), entry.size());
    if (i < entry.size() && entry[i] == '&') return reference_based(entry.substr(i + 1));

    const auto skip_blanks = [&] {
        while (i < entry.size() && entry[i] == ' ')
            ++i;
    };
    bool negative = false;
    if (i < entry.size() && (entry[i] == '+' || entry[i] == '-')) negative = entry[i++] == '-';
    std::string digits;
    // npos stands for "no point yet". A second point therefore ends the number, and 1.2.3 is
    // refused by the test for trailing text.
    std::size_t before_point = std::string::npos;
    for (;; ++i) {
        skip_blanks();
        if (i == entry.size()) break;
        if (entry[i] >= '0' && entry[i] <= '9') {
            digits.push_back(entry[i]);
        } else if (entry[i] == '.' && before_point == std::string::npos) {
            before_point = digits.size();
        } else {
            break;
        }
    }
    const bool point = before_point != std::string::npos;
    if (!point) before_point = digits.size();
    bool exponent = false;
    long long power = 0;
    if (i < entry.size() && std::string_view("EeDd").find(entry[i]) != std::string_view::npos) {
        if (digits.empty()) return std::nullopt;
        exponent = true;
        ++i;
        skip_blanks();
        bool down = false;
        if (i < entry.size() && (entry[i] == '+' || entry[i] == '-')) down = entry[i++] == '-';
        std::size_t exponent_digits = 0;
        for (;; ++i) {
            skip_blanks();
            if (i == entry.size() || entry[i] < '0' || entry[i] > '9') break;
            // Capped so that a long exponent cannot overflow.
            power = std::min(power * 10 + (entry[i] - '0'), 1000000LL);
            ++exponent_digits;
        }
        if (exponent_digits == 0) return std::nullopt;
        if (down) power = -power;
    }
    char mark = 0;
    if (i < entry.size() && std::string_view("%&!#").find(entry[i]) != std::string_view::npos) {
        // The blanks before the mark were already skipped, so the previous character tells whether
        // there were some. Testing for digits first also guarantees that i is at least 1.
        if (digits.empty() || entry[i - 1] == ' ') return std::nullopt;
        mark = entry[i++];
    }
    // Leftover text outranks every later result, overflow and mismatch included. An entry without
    // digits, such as a blank one or a lone sign, passes here and counts as 0.
    if (!only_blanks(entry.substr(i))) return refused;

    // The value is 0.significant x 10^place.
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
    const std::size_t last = digits.find_last_not_of('0');
    const std::string significant =
        first == digits.size() ? std::string() : digits.substr(first, last - first + 1);
    // For 12.5E1 the digits are 125, two of them before the point, and the power is 1: place is 3,
    // so 0.125 x 10^3. For 0.05, place is 1 - 2 = -1.
    const long long place =
        static_cast<long long>(before_point) - static_cast<long long>(first) + power;
    const bool whole_form = !point && !exponent;

    if (mark == '&' && !whole_form) return mismatch;
    if (mark == '%' && !whole_form) return std::nullopt;
    if (significant.empty()) return value(0);
    // Six or more whole digits mean at least 100000, out of range for either sign. This also
    // bounds the loop below to five steps.
    if (place > 5) return mark == '%' ? mismatch : overflow;
    if (place < 0) return value(0); // below 0.1
    if (significant.size() > 7 && !whole_form) return std::nullopt;

    long long magnitude = 0;
    // Places beyond the significant digits are filled with zeros: 120 has significant "12" and
    // place 3.
    for (long long k = 0; k < place; ++k)
        magnitude = magnitude * 10 +
                    (k < static_cast<long long>(significant.size()) ? significant[k] - '0' : 0);
    const std::string fraction = place < static_cast<long long>(significant.size())
                                     ? significant.substr(place)
                                     : std::string();
    if (!fraction.empty()) {
        // Trailing zeros were stripped, so "5" alone is exactly half and anything longer starting
        // with 5 is more. Thus 2.5 gives 2, 3.5 gives 4 and 2.51 gives 3.
        if (fraction[0] > '5' || (fraction[0] == '5' && fraction.size() > 1))
            ++magnitude;
        else if (fraction == "5" && magnitude % 2 == 1)
            ++magnitude;
    }
    const long long v = negative ? -magnitude : magnitude;
    // The range is tested after rounding: 32767.5 becomes 32768 and overflows, while -32768.5
    // rounds to the even -32768 and fits.
    if (in_range(v)) return value(v);
    return mark == '%' ? mismatch : overflow;
}

void check_answer(std::string_view entry) {
    const std::optional<std::string> answer = zorix::parse_answer(entry);
    if (answer != reference_answer(entry)) fail("parse_answer differs from the rule", entry);
    if (answer && answer->size() > entry.size()) fail("answer longer than its entry", entry);
}

void check_count(std::string_view entry) {
    const CountResult count = zorix::parse_count(entry);
    if (count.kind != Kind::Value && count.kind != Kind::Refused && count.kind != Kind::Overflow &&
        count.kind != Kind::TypeMismatch)
        fail("count of no kind", entry);
    // An entry the reference leaves open passes with any valid kind; the value is compared only
    // for Kind::Value.
    if (const auto expected = reference_count(entry)) {
        const bool same = expected->kind == count.kind &&
                          (count.kind != Kind::Value || expected->value == count.value);
        if (!same) fail("parse_count differs from the rule", entry);
    }
}

void check_count_is(const std::string& entry, CountResult expected) {
    // The form is also held against the reference, so an expectation that contradicts the
    // reference cannot pass.
    check_count(entry);
    const CountResult count = zorix::parse_count(entry);
    if (count.kind != expected.kind || (count.kind == Kind::Value && count.value != expected.value))
        fail("count written as the user may type it", entry);
}

std::string in_base(unsigned v, unsigned base, bool lower) {
    const char* digits = lower ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string out;
    // The body runs once even for zero, which yields "0" rather than an empty string.
    do {
        out.insert(out.begin(), digits[v % base]);
        v /= base;
    } while (v != 0);
    return out;
}

// A 16-bit count in the forms a user may type it.
void check_forms(FuzzedDataProvider& input) {
    const auto n = input.ConsumeIntegral<std::int16_t>();
    const CountResult expected = value(n);
    const std::string decimal = std::to_string(n);
    const auto pattern = static_cast<std::uint16_t>(n);
    const std::string blanks(input.ConsumeIntegralInRange(0, 3), ' ');
    const bool lower = input.ConsumeBool();
    for (const std::string& form :
         {decimal, blanks + decimal + blanks, decimal + "%", decimal + "&", decimal + "!",
          decimal + "#" + blanks, decimal + ".0", decimal + "E0", decimal + "d+00",
          "&H" + in_base(pattern, 16, lower), "&O" + in_base(pattern, 8, false),
          "&" + in_base(pattern, 8, false) + blanks})
        check_count_is(form, expected);
    // A negative number already carries its sign, and a second one would be refused.
    if (n >= 0) check_count_is("+" + decimal, expected);

    // Blanks between the characters of the number are ignored.
    std::string spaced = decimal;
    // The blanks may also land at either end or between the sign and the first digit.
    spaced.insert(input.ConsumeIntegralInRange<std::size_t>(0, spaced.size()), blanks);
    check_count_is(spaced, expected);

    // Halfway goes to the even neighbour; a fraction past it goes away from zero.
    if (n != -32768 && n != 32767) {
        // An odd n moves one step away from zero: 3.5 gives 4 and -3.5 gives -4, while 2.5 stays
        // at 2.
        const long long even = n % 2 == 0 ? n : n + (n < 0 ? -1 : 1);
        const std::string half = decimal + ".5";
        check_count_is(n == 0 ? "-0.5" : half, value(n == 0 ? 0 : even));
        // With a five-digit n this has nine significant digits, which the reference leaves open,
        // so only the fixed expectation decides.
        check_count_is(decimal + ".4999", expected);
        check_count_is(decimal + ".5001", value(n < 0 ? n - 1 : n + 1));
        check_count_is(std::to_string(n * 10LL) + "E-1", expected);
    }
    // Past the range: an overflow, or a type mismatch with %.
    const long long outside = n < 0 ? n - 32768LL : n + 32768LL;
    check_count_is(std::to_string(outside), overflow);
    check_count_is(std::to_string(outside) + "%", mismatch);
    check_count_is(decimal + "a", refused);
    check_count_is(decimal + "," + decimal, refused);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view entry(reinterpret_cast<const char*>(data), size);
    check_answer(entry);
    check_count(entry);
    // The same bytes serve twice, first as raw text and now as the source of a number and its
    // spacing.
    FuzzedDataProvider input(data, size);
    check_forms(input);
    return 0;
}
