// A program's options as a table: how each is written, what the help says of it, and what
// it sets in the program's settings.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace zorix::command_line {

struct OptionSpelling {
    std::string_view name;       // the long form, after "--"
    char letter = 0;             // the short form, after "-"; 0 for none
    std::string_view value_name; // what the option takes, shown in the help; empty for nothing
    // Its words in the help, '\n' between lines; empty for an option the help leaves out.
    std::string_view help;
    bool answers = false; // answered at once, as --help is: the arguments after it are not read
};

template <class Settings> struct Option {
    OptionSpelling spelling;
    void (*apply)(Settings& settings, std::string_view value);
};

template <class Settings>
std::vector<OptionSpelling> spellings_of(std::span<const Option<Settings>> table) {
    std::vector<OptionSpelling> spellings;
    for (const Option<Settings>& option : table)
        spellings.push_back(option.spelling);
    return spellings;
}

} // namespace zorix::command_line
