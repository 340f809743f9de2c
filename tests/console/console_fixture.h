// What the console tests share: a console over a scripted terminal, a way to run a piece
// of program to its end, and key scripts written as text (support/key_script.h).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/program_end.h"
#include "console/text_console.h"
#include "support/key_script.h"
#include "support/scripted_terminal.h"

namespace zorix::testing {

struct ConsoleTest : ::testing::Test {
    ScriptedTerminal terminal;
    TextConsole console{terminal};

    // Adds an arrival of the keys of `script`, all waiting together.
    void arrive(std::string_view script);

    // Runs `body` to the program's end and returns it.
    template <typename Body> ProgramEnd end_of(Body body) {
        try {
            body();
        } catch (const ProgramEnd& end) {
            return end;
        }
        ADD_FAILURE() << "the program did not end";
        return {-1, {}};
    }

    // The glyphs of a row of the console's screen, columns `first` to `last`.
    std::string row(int number, int first = 1, int last = 80) const {
        return row_text(console.frame(), number, first, last);
    }

    // Writes a marker on every row: column 1 holds 'A' on row 1, 'B' on row 2, ...
    void mark_rows();
};

} // namespace zorix::testing
