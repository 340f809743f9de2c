// Glyph tables kept as text, read at compile time. A table is a run of glyphs, each a line
// that starts with its code (three digits; the rest of the line names the character) and
// then its 9 pin rows from the top down, each 12 half-columns from the left, '#' for a dot
// and '.' for none. Blank lines may stand between glyphs. A table that breaks these rules,
// or tables that leave a code out or give one twice, do not compile.
#pragma once

#include <array>
#include <initializer_list>
#include <string_view>

#include "paper/national_sets.h"
#include "render/dot_font.h"

namespace zorix::render {

namespace glyph_table_detail {

// Cuts the first line off `text`.
constexpr std::string_view take_line(std::string_view& text) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

constexpr int code_of(std::string_view header) {
    if (header.size() < 3 || !is_digit(header[0]) || !is_digit(header[1]) || !is_digit(header[2]) ||
        (header.size() > 3 && header[3] != ' '))
        throw "a glyph must start with a line that begins with its three-digit code";
    const int code = (header[0] - '0') * 100 + (header[1] - '0') * 10 + (header[2] - '0');
    if (code >= int(paper::glyph_count)) throw "a glyph's code must be below the glyph count";
    return code;
}

constexpr std::uint16_t row_of(std::string_view line) {
    if (line.size() != dot_columns) throw "a pin row must be 12 half-columns";
    std::uint16_t row = 0;
    for (int column = 0; column < dot_columns; ++column) {
        if (line[column] == '#')
            row |= std::uint16_t(1u << column);
        else if (line[column] != '.')
            throw "a half-column must be '#' or '.'";
    }
    return row;
}

} // namespace glyph_table_detail

// Every glyph of the tables together.
constexpr std::array<DotMatrix, paper::glyph_count>
read_glyph_tables(std::initializer_list<std::string_view> tables) {
    using namespace glyph_table_detail;
    std::array<DotMatrix, paper::glyph_count> glyphs{};
    std::array<bool, paper::glyph_count> given{};
    for (std::string_view text : tables) {
        while (!text.empty()) {
            const std::string_view header = take_line(text);
            if (header.empty()) continue;
            const int code = code_of(header);
            if (given[code]) throw "a code is given twice";
            given[code] = true;
            for (std::uint16_t& row : glyphs[code].rows) {
                if (text.empty()) throw "a glyph must have 9 pin rows";
                row = row_of(take_line(text));
            }
        }
    }
    for (const bool found : given)
        if (!found) throw "every glyph code must have a glyph";
    return glyphs;
}

} // namespace zorix::render
