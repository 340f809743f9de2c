#include "terminal/terminal_refusal.h"

#include <algorithm>
#include <string_view>

namespace zorix {

namespace {

// The terminal descriptions that cannot move the cursor to a place on the screen.
constexpr std::string_view without_cursor_addressing[] = {"dumb", "glasstty", "lpr", "printer"};

constexpr std::string_view remedy = "; run ZORIX in a terminal such as xterm";

} // namespace

std::optional<std::string> terminal_refusal(bool input_is_terminal, bool output_is_terminal,
                                            const char* term) {
    if (!input_is_terminal) return "standard input is not a terminal";
    if (!output_is_terminal) return "standard output is not a terminal";
    if (!term) return "TERM is not set, so the cursor cannot be positioned" + std::string(remedy);
    const std::string_view name = term;
    if (name.empty())
        return "TERM is empty, so the cursor cannot be positioned" + std::string(remedy);
    if (std::find(std::begin(without_cursor_addressing), std::end(without_cursor_addressing),
                  name) != std::end(without_cursor_addressing))
        return "TERM=" + std::string(name) + " cannot position the cursor" + std::string(remedy);
    return std::nullopt;
}

} // namespace zorix
