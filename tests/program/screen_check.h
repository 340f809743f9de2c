// Checks a whole screen cell by cell against a table of texts and their colours.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen.h"

namespace zorix::testing {

// A text at a position in (foreground, background); the cells it covers.
struct Span {
    int row;
    int column;
    int foreground;
    int background;
    std::string text;
};

// `count` copies of the byte `c`.
inline std::string run_of(int count, char c = ' ') {
    return std::string(static_cast<std::size_t>(count), c);
}

// Every cell of `frame` as the spans give it (later spans over earlier ones), every
// other cell a blank in (`foreground`, `background`).
::testing::AssertionResult screen_is(const Frame& frame, const std::vector<Span>& spans,
                                     int foreground = 15, int background = 1);

// The cells of `frame` that the spans cover, nothing else.
::testing::AssertionResult cells_are(const Frame& frame, const std::vector<Span>& spans);

} // namespace zorix::testing
