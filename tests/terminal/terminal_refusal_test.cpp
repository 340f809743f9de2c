// Which terminals ZORIX refuses before it draws anything, and the reason it gives.
#include "terminal/terminal_refusal.h"

#include <gtest/gtest.h>

#include <string>

namespace zorix {
namespace {

// The second case lacks everything yet names only the input, which fixes the order of the checks.
// An unset TERM, a null pointer, and an empty one have different reasons.
TEST(TerminalRefusal, NamesWhatIsMissingFirstInputThenOutputThenTerm) {
    struct Case {
        bool input, output;
        const char* term;
        std::string reason;
    };
    // Ends only the reasons about TERM; those about input and output stand without it.
    const std::string remedy = "; run ZORIX in a terminal such as xterm";
    const Case cases[] = {
        {false, true, "xterm", "standard input is not a terminal"},
        {false, false, nullptr, "standard input is not a terminal"},
        {true, false, "xterm", "standard output is not a terminal"},
        {true, true, nullptr, "TERM is not set, so the cursor cannot be positioned" + remedy},
        {true, true, "", "TERM is empty, so the cursor cannot be positioned" + remedy},
        {true, true, "dumb", "TERM=dumb cannot position the cursor" + remedy},
        {true, true, "glasstty", "TERM=glasstty cannot position the cursor" + remedy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term ? c.term : "(unset)");
        const auto refusal = terminal_refusal(c.input, c.output, c.term);
        // Has to be an ASSERT: it leaves the test when there is no refusal, before the next line
        // dereferences it.
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal_words(*refusal, c.term), c.reason);
    }
}

// The name is compared whole, so "dumber" passes although it begins with the refused "dumb".
TEST(TerminalRefusal, EveryOtherTerminalIsTakenAtItsWord) {
    // Names without a terminal description here included: ZORIX speaks xterm's sequences.
    for (const char* term : {"xterm", "xterm-256color", "linux", "screen", "tmux-256color", "vt100",
                             "unknown", "dumber", "xterm-kitty"})
        EXPECT_EQ(terminal_refusal(true, true, term), std::nullopt) << term;
}

} // namespace
} // namespace zorix
