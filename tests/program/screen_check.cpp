/*
 * Compares a recorded frame with a table of spans and reports the cells that differ. Both checks
 * build an array of optional cells, lay the spans on it and hand it to one comparison; they differ
 * in what stands there beforehand. An empty cell means that nothing is expected at that position.
 */
#include "screen_check.h"

#include <cstdio>
#include <optional>

namespace zorix::testing {

namespace {

using Expected = std::array<std::optional<ScreenCell>, screen_rows * screen_columns>;

void lay(Expected& expected, const std::vector<Span>& spans) {
    for (const Span& span : spans) {
        const std::uint8_t attribute = attribute_for(span.foreground, span.background);
        for (std::size_t k = 0; k < span.text.size(); ++k) {
            const int column = span.column + static_cast<int>(k);
            // Rows and columns count from 1, the array from 0. A text longer than its row runs on
            // into the next one; an index outside the screen throws. The cast gives \xC9 as 201
            // even where char is signed.
            expected.at((span.row - 1) * screen_columns + column - 1) =
                ScreenCell{static_cast<std::uint8_t>(span.text[k]), attribute};
        }
    }
}

std::string shown(const ScreenCell& cell) {
    char text[40];
    if (cell.glyph >= 32 && cell.glyph < 127)
        std::snprintf(text, sizeof text, "'%c' attribute %d", cell.glyph, cell.attribute);
    else
        std::snprintf(text, sizeof text, "code %d attribute %d", cell.glyph, cell.attribute);
    return text;
}

::testing::AssertionResult compare(const Frame& frame, const Expected& expected) {
    std::string report;
    int differences = 0;
    for (int row = 1; row <= screen_rows; ++row)
        for (int column = 1; column <= screen_columns; ++column) {
            const auto& want = expected[(row - 1) * screen_columns + column - 1];
            const ScreenCell& got = frame.at(row, column);
            // Cells without an expectation are passed over; the report stops at 12 differences
            // while the count goes on.
            if (!want || *want == got) continue;
            if (++differences <= 12)
                report += "\n  row " + std::to_string(row) + " column " + std::to_string(column) +
                          ": expected " + shown(*want) + ", got " + shown(got);
        }
    if (differences == 0) return ::testing::AssertionSuccess();
    std::string screen;
    for (int row = 1; row <= screen_rows; ++row) {
        screen += "\n  |";
        for (int column = 1; column <= screen_columns; ++column) {
            // Graphics glyphs become ? so that the picture keeps one byte per column.
            const std::uint8_t glyph = frame.at(row, column).glyph;
            screen.push_back(glyph >= 32 && glyph < 127 ? static_cast<char>(glyph) : '?');
        }
        screen += "|";
    }
    return ::testing::AssertionFailure()
           << differences << " cells differ:" << report << "\n the screen:" << screen;
}

} // namespace

::testing::AssertionResult screen_is(const Frame& frame, const std::vector<Span>& spans,
                                     int foreground, int background) {
    Expected expected;
    // A blank is wanted everywhere first, so stray glyphs or colours outside the spans fail too.
    expected.fill(ScreenCell{32, attribute_for(foreground, background)});
    lay(expected, spans);
    return compare(frame, expected);
}

::testing::AssertionResult cells_are(const Frame& frame, const std::vector<Span>& spans) {
    // Starts with all cells empty, so what the spans leave out is not compared.
    Expected expected;
    lay(expected, spans);
    return compare(frame, expected);
}

} // namespace zorix::testing
