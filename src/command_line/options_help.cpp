/*
 * Lays out a table of options as the help's list in two passes: the first measures the longest
 * spelling, the second writes the rows with their words in one column. Options without help are
 * skipped in both, so a hidden one does not widen the list.
 */
#include "command_line/options_help.h"

#include <algorithm>
#include <string_view>

namespace zorix::command_line {

namespace {

constexpr std::size_t indent = 2;
constexpr std::size_t gap = 2;

// "-h, --help", and the value's name after an option that takes one.
std::string spelling(const OptionSpelling& option) {
    std::string text = option.letter ? std::string{'-', option.letter, ',', ' '} : "    ";
    text += "--" + std::string(option.name);
    if (!option.value_name.empty()) text += " " + std::string(option.value_name);
    return text;
}

bool shown(const OptionSpelling& option) {
    return !option.help.empty();
}

} // namespace

std::string options_help(std::span<const OptionSpelling> table) {
    std::size_t width = 0;
    for (const OptionSpelling& option : table)
        if (shown(option)) width = std::max(width, spelling(option).size());
    // If "-h, --help" is the longest, 2 + 10 + 2 = 14 characters come before the words.
    const std::size_t column = indent + width + gap;
    std::string text = "Options:\n";
    for (const OptionSpelling& option : table) {
        if (!shown(option)) continue;
        std::string line = std::string(indent, ' ') + spelling(option);
        line.resize(column, ' ');
        std::string_view words = option.help;
        for (auto end = words.find('\n'); end != std::string_view::npos; end = words.find('\n')) {
            text += line + std::string(words.substr(0, end)) + "\n";
            // The spelling belongs on the first line only; further lines get blanks up to the
            // column.
            line.assign(column, ' ');
            words.remove_prefix(end + 1);
        }
        // Writes what follows the last '\n', or all the words if there is none.
        text += line + std::string(words) + "\n";
    }
    return text;
}

} // namespace zorix::command_line
