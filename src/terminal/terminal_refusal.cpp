/*
 * Checks the two streams and then TERM, and words the first reason found for refusing the
 * terminal. Both functions must be given the same term, because one of the messages quotes it.
 */
#include "terminal/terminal_refusal.h"

#include <algorithm>
#include <string_view>

namespace zorix {

namespace {

// The terminal descriptions that cannot move the cursor to a place on the screen.
constexpr std::string_view without_cursor_addressing[] = {"dumb", "glasstty", "lpr", "printer"};

constexpr std::string_view remedy = "; run ZORIX in a terminal such as xterm";

} // namespace

std::optional<TerminalRefusal> terminal_refusal(bool input_is_terminal, bool output_is_terminal,
                                                const char* term) {
    // The order settles which reason is told when several hold: with input redirected and TERM
    // unset, only the input is reported.
    if (!input_is_terminal) return TerminalRefusal::InputNotATerminal;
    if (!output_is_terminal) return TerminalRefusal::OutputNotATerminal;
    if (!term) return TerminalRefusal::TermNotSet;
    // A string_view cannot be made from a null pointer, so the test for null has to come first.
    const std::string_view name = term;
    if (name.empty()) return TerminalRefusal::TermEmpty;
    // The whole name has to match: dumb is refused, but dumb-color is not.
    if (std::find(std::begin(without_cursor_addressing), std::end(without_cursor_addressing),
                  name) != std::end(without_cursor_addressing))
        return TerminalRefusal::NoCursorAddressing;
    return std::nullopt;
}

std::string refusal_words(TerminalRefusal refusal, const char* term) {
    switch (refusal) {
    case TerminalRefusal::InputNotATerminal:
        return "standard input is not a terminal";
    case TerminalRefusal::OutputNotATerminal:
        return "standard output is not a terminal";
    case TerminalRefusal::TermNotSet:
        return "TERM is not set, so the cursor cannot be positioned" + std::string(remedy);
    case TerminalRefusal::TermEmpty:
        return "TERM is empty, so the cursor cannot be positioned" + std::string(remedy);
    case TerminalRefusal::NoCursorAddressing:
        break;
    }
    // terminal_refusal() gives NoCursorAddressing only for a non-null term, which
    // std::string(term) depends on here.
    return "TERM=" + std::string(term) + " cannot position the cursor" + std::string(remedy);
}

} // namespace zorix
