// Whether the terminal ZORIX was started on can serve it: standard input and output must be
// a terminal, and TERM must name one that can position the cursor.
#pragma once

#include <optional>
#include <string>

namespace zorix {

// Why it cannot, in a few words for standard error; nothing when it can. `term` is TERM's
// value, null when unset. Terminals that TERM names are taken at their word: only those
// known to have no cursor addressing (dumb, glass and hardcopy terminals) are refused.
std::optional<std::string> terminal_refusal(bool input_is_terminal, bool output_is_terminal,
                                            const char* term);

} // namespace zorix
