// Code page 437 box and block characters, and the runs of them that the screens draw.
#pragma once

#include <string>
#include <string_view>

namespace zorix {

namespace glyph {
// Double-line box.
inline constexpr char double_top_left = '\xC9';     // 201
inline constexpr char double_top_right = '\xBB';    // 187
inline constexpr char double_bottom_left = '\xC8';  // 200
inline constexpr char double_bottom_right = '\xBC'; // 188
inline constexpr char double_horizontal = '\xCD';   // 205
inline constexpr char double_vertical = '\xBA';     // 186
inline constexpr char double_left_tab = '\xB5';     // 181, the tab's left end
inline constexpr char double_right_tab = '\xC6';    // 198, the tab's right end
// Single-line box.
inline constexpr char top_left = '\xDA';     // 218
inline constexpr char top_right = '\xBF';    // 191
inline constexpr char bottom_left = '\xC0';  // 192
inline constexpr char bottom_right = '\xD9'; // 217
inline constexpr char horizontal = '\xC4';   // 196
inline constexpr char vertical = '\xB3';     // 179
// Blocks and shades.
inline constexpr char full_block = '\xDB';  // 219
inline constexpr char upper_half = '\xDF';  // 223
inline constexpr char lower_half = '\xDC';  // 220
inline constexpr char light_shade = '\xB0'; // 176
inline constexpr char dark_shade = '\xB2';  // 178
} // namespace glyph

// One row of a box: its left end, `inner` fill characters and its right end.
inline std::string box_row(char left, char fill, int inner, char right) {
    return left + std::string(static_cast<std::size_t>(inner), fill) + right;
}

// One row of a box with text inside: its left end, the text and its right end.
inline std::string box_row(char left, std::string_view inside, char right) {
    return left + std::string(inside) + right;
}

} // namespace zorix
