// Reads a command line as GNU programs do: long options (--name, --name=value, --name value),
// short ones (-x, clustered as -xy, -xVALUE), "--" before operands only, and options and
// operands in any order. The first option that answers (--help, --version) ends the reading:
// what follows it is not looked at.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command_line/option_table.h"

namespace zorix::command_line {

struct GivenOption {
    std::size_t row; // in the table
    std::string_view value;
};

struct ArgumentReading {
    std::vector<GivenOption> options; // in the order given
    std::vector<std::string_view> operands;
    // What is wrong, in words to follow "PROGRAM: ", such as "unrecognized option '--bogus'";
    // empty when every argument was read.
    std::string error;
    bool answered = false; // the reading ended at an option that answers
};

ArgumentReading read_arguments(std::span<const OptionSpelling> table,
                               std::span<char* const> arguments);

template <class Settings> struct Reading {
    Settings settings;
    std::vector<std::string_view> operands;
    std::string error;
    bool answered = false;
};

// The arguments read with `table`, each option given applied to `settings` in turn.
template <class Settings>
Reading<Settings> read_options(std::span<const Option<Settings>> table,
                               std::span<char* const> arguments, Settings settings = {}) {
    ArgumentReading reading = read_arguments(spellings_of(table), arguments);
    for (const GivenOption& given : reading.options)
        table[given.row].apply(settings, given.value);
    return {std::move(settings), std::move(reading.operands), std::move(reading.error),
            reading.answered};
}

} // namespace zorix::command_line
