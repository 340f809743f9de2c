// The pieces of the terminal's control sequences that the screen writer puts together.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

namespace zorix {

inline constexpr std::string_view csi = "\x1b[";

inline void append_number(std::string& out, int value) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// A sequence with the count n, which is left out when it is 1 (CUU, CUF, ECH, ...).
inline void append_counted(std::string& out, int n, char final) {
    out += csi;
    if (n != 1) append_number(out, n);
    out += final;
}

// The length of that sequence.
inline int counted_length(int n) {
    const int digits = n < 10 ? 1 : n < 100 ? 2 : 3;
    return n == 1 ? 3 : 3 + digits;
}

} // namespace zorix
