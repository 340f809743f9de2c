// The rules by which an entry's text becomes an answer or a count.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorix {

// One answer item: leading blanks skipped; a quoted item, or the text up to the end with
// its trailing blanks removed. Nothing when the entry is refused (a comma, text after a
// closing quote).
std::optional<std::string> parse_answer(std::string_view entry);

struct CountResult {
    enum class Kind { Value, Refused, Overflow, TypeMismatch };
    Kind kind = Kind::Value;
    std::int16_t value = 0; // with Kind::Value
    friend bool operator==(const CountResult&, const CountResult&) = default;
};

// A 16-bit count: decimal (sign, point, exponent, blanks inside, rounding half to even),
// &H / &O / & octal as 16-bit patterns, the type marks % & ! #.
CountResult parse_count(std::string_view entry);

} // namespace zorix
