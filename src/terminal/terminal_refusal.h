// Whether the terminal ZORIX was started on can serve it: standard input and output must be
// a terminal, and TERM must name one that can position the cursor.
#pragma once

#include <optional>
#include <string>

namespace zorix {

enum class TerminalRefusal {
    InputNotATerminal,
    OutputNotATerminal,
    TermNotSet,
    TermEmpty,
    NoCursorAddressing, // dumb, glass and hardcopy terminals
};

// Why the terminal cannot serve, or nothing when it can. `term` is TERM's value, null when
// unset. Terminals that TERM names are taken at their word: only those known to have no
// cursor addressing are refused.
std::optional<TerminalRefusal> terminal_refusal(bool input_is_terminal, bool output_is_terminal,
                                                const char* term);

// The reason in a few words for standard error.
std::string refusal_words(TerminalRefusal refusal, const char* term);

} // namespace zorix
