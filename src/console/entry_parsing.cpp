#include "console/entry_parsing.h"

#include <algorithm>

namespace zorix {

namespace {

// Only the space counts as a blank; every other byte is part of the entry.
constexpr char blank = ' ';
constexpr char quote = '"';

void skip_blanks(std::string_view& rest) {
    rest.remove_prefix(std::min(rest.find_first_not_of(blank), rest.size()));
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The digit's value in the given base, or nothing when the character is no such digit.
std::optional<unsigned> digit_value(char c, unsigned base) {
    unsigned value = base; // not a digit
    if (is_digit(c))
        value = static_cast<unsigned>(c - '0');
    else if (c >= 'A' && c <= 'F')
        value = static_cast<unsigned>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
        value = static_cast<unsigned>(c - 'a' + 10);
    if (value >= base) return std::nullopt;
    return value;
}

// A decimal number ignores blanks between its characters: look past them.
std::optional<char> peek_past_blanks(std::string_view& rest) {
    skip_blanks(rest);
    if (rest.empty()) return std::nullopt;
    return rest.front();
}

enum class TypeMark { None, Integer16, Integer32, Real };

TypeMark read_type_mark(std::string_view& rest) {
    skip_blanks(rest);
    if (rest.empty()) return TypeMark::None;
    TypeMark mark = TypeMark::None;
    switch (rest.front()) {
    case '%':
        mark = TypeMark::Integer16;
        break;
    case '&':
        mark = TypeMark::Integer32;
        break;
    case '!':
    case '#':
        mark = TypeMark::Real;
        break;
    default:
        return TypeMark::None;
    }
    rest.remove_prefix(1);
    return mark;
}

CountResult value_of(std::int32_t value) {
    return {CountResult::Kind::Value, static_cast<std::int16_t>(value)};
}
constexpr CountResult refused{CountResult::Kind::Refused};
constexpr CountResult overflow{CountResult::Kind::Overflow};
constexpr CountResult type_mismatch{CountResult::Kind::TypeMismatch};

// &H, &O and & with octal digits. The value saturates just above 16 bits, which is all
// that matters: up to 16 bits it is a pattern, beyond that it cannot be a count.
constexpr std::uint32_t too_wide = 0x10000;

std::optional<std::uint32_t> read_based(std::string_view& rest) {
    if (rest.size() < 2 || rest[0] != '&') return std::nullopt;
    unsigned base = 8;
    char letter = rest[1];
    if (letter == 'H' || letter == 'h')
        base = 16;
    else if (letter != 'O' && letter != 'o' && !digit_value(letter, 8))
        return std::nullopt;
    rest.remove_prefix(digit_value(letter, 8) ? 1 : 2);

    // Digits follow at once; "&H" alone reads as 0, as a decimal number without digits does.
    std::uint32_t value = 0;
    while (!rest.empty()) {
        auto digit = digit_value(rest.front(), base);
        if (!digit) break;
        value = std::min(value * base + *digit, too_wide);
        rest.remove_prefix(1);
    }
    return value;
}

CountResult based_count(std::uint32_t pattern, TypeMark mark) {
    if (pattern >= too_wide) return mark == TypeMark::Integer16 ? type_mismatch : overflow;
    return value_of(pattern >= 0x8000 ? static_cast<std::int32_t>(pattern) - 0x10000
                                      : static_cast<std::int32_t>(pattern));
}

// A decimal number as written: its value is digits × 10^scale.
struct Decimal {
    bool negative = false;
    std::string digits;
    std::int64_t scale = 0;
    bool point_or_exponent = false;
};

// Far beyond any exponent that can still give a count, and far from int64 overflow.
constexpr std::int64_t exponent_limit = 1'000'000'000'000'000;

bool take_sign(std::string_view& rest) {
    auto c = peek_past_blanks(rest);
    if (c != '+' && c != '-') return false;
    rest.remove_prefix(1);
    return c == '-';
}

Decimal read_decimal(std::string_view& rest) {
    Decimal number;
    number.negative = take_sign(rest);
    bool point = false;
    for (auto c = peek_past_blanks(rest); c; c = peek_past_blanks(rest)) {
        if (is_digit(*c)) {
            number.digits += *c;
            if (point) --number.scale;
        } else if (*c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        rest.remove_prefix(1);
    }
    number.point_or_exponent = point;

    auto c = peek_past_blanks(rest);
    if (c != 'E' && c != 'e' && c != 'D' && c != 'd') return number;
    rest.remove_prefix(1);
    number.point_or_exponent = true;
    bool negative_exponent = take_sign(rest);
    std::int64_t exponent = 0; // no digits: exponent 0, so "1E" reads as 1
    while ((c = peek_past_blanks(rest)) && is_digit(*c)) {
        exponent = std::min(exponent * 10 + (*c - '0'), exponent_limit);
        rest.remove_prefix(1);
    }
    number.scale += negative_exponent ? -exponent : exponent;
    return number;
}

// The magnitude split at the point, exactly, with no floating point on the way.
enum class Fraction { Zero, BelowHalf, Half, AboveHalf };
struct Magnitude {
    bool too_large = false;     // 100000 or more: no count, rounded or not
    std::uint32_t integral = 0; // with !too_large
    Fraction fraction = Fraction::Zero;
};

Fraction classify_fraction(std::string_view digits) {
    digits = digits.substr(0, digits.find_last_not_of('0') + 1);
    if (digits.empty()) return Fraction::Zero;
    if (digits[0] != '5') return digits[0] < '5' ? Fraction::BelowHalf : Fraction::AboveHalf;
    return digits.size() == 1 ? Fraction::Half : Fraction::AboveHalf;
}

Magnitude magnitude_of(const Decimal& number) {
    std::string_view digits = number.digits;
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty()) return {};
    // Digits before the point; the leading digit is not 0.
    std::int64_t integral_length = static_cast<std::int64_t>(digits.size()) + number.scale;
    if (integral_length > 5) return {.too_large = true};
    if (integral_length < 0) return {.fraction = Fraction::BelowHalf};

    Magnitude magnitude;
    auto length = static_cast<std::size_t>(integral_length);
    for (std::size_t i = 0; i < length; ++i)
        magnitude.integral = magnitude.integral * 10 + (i < digits.size() ? digits[i] - '0' : 0);
    magnitude.fraction = classify_fraction(digits.substr(std::min(length, digits.size())));
    return magnitude;
}

bool fits_count(bool negative, std::uint32_t magnitude) {
    return magnitude <= (negative ? 32768u : 32767u);
}

CountResult decimal_count(const Decimal& number, TypeMark mark) {
    if (mark == TypeMark::Integer32 && number.point_or_exponent) return type_mismatch;
    Magnitude magnitude = magnitude_of(number);
    if (mark == TypeMark::Integer16 &&
        (magnitude.too_large || magnitude.fraction != Fraction::Zero ||
         !fits_count(number.negative, magnitude.integral)))
        return type_mismatch;
    if (magnitude.too_large) return overflow;

    // Round to nearest, halfway to the even neighbour.
    std::uint32_t rounded = magnitude.integral;
    if (magnitude.fraction == Fraction::AboveHalf ||
        (magnitude.fraction == Fraction::Half && rounded % 2 == 1))
        ++rounded;
    if (!fits_count(number.negative, rounded)) return overflow;
    auto value = static_cast<std::int32_t>(rounded);
    return value_of(number.negative ? -value : value);
}

} // namespace

std::optional<std::string> parse_answer(std::string_view entry) {
    skip_blanks(entry);
    if (!entry.empty() && entry.front() == quote) {
        entry.remove_prefix(1);
        auto closing = entry.find(quote);
        std::string answer(entry.substr(0, closing));
        if (closing != std::string_view::npos) {
            auto after = entry.substr(closing + 1);
            skip_blanks(after);
            if (!after.empty()) return std::nullopt;
        }
        return answer;
    }
    if (entry.find(',') != std::string_view::npos) return std::nullopt;
    return std::string(entry.substr(0, entry.find_last_not_of(blank) + 1));
}

CountResult parse_count(std::string_view entry) {
    std::string_view rest = entry;
    skip_blanks(rest);
    auto pattern = read_based(rest);
    std::optional<Decimal> decimal;
    if (!pattern) decimal = read_decimal(rest);
    TypeMark mark = read_type_mark(rest);
    skip_blanks(rest);
    if (!rest.empty()) return refused;
    return pattern ? based_count(*pattern, mark) : decimal_count(*decimal, mark);
}

} // namespace zorix
