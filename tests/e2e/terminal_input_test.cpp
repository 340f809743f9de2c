// What real terminals send besides the classic keys, through the pseudo-terminal: their
// strings and reports, kitty's and xterm's newer key forms, Alt with control keys, and keys
// that a slow link cuts in two. Typed into the menu's answer entry at row 20, column 38.
#include <gtest/gtest.h>

#include <thread>

#include "e2e/expected_screen.h"
#include "e2e/pty_session.h"
#include "support/utf8.h"

namespace zorix::e2e {
namespace {

using namespace std::string_literals;
using testing::character_count;

// Waits until the entry shows `field` from column 38 with the cursor in `cursor_column`.
void expect_field(PtySession& session, std::string_view field, int cursor_column) {
    const int length = character_count(field);
    EXPECT_TRUE(session.wait_until([&] {
        return session.text(20, 38, length) == field && session.cursor_row() == 20 &&
               session.cursor_column() == cursor_column;
    })) << "field \""
        << session.text(20, 38, length) << "\", cursor column " << session.cursor_column();
}

struct InputCase {
    const char* name;
    std::string bytes; // sent between "ab" and "c"
    std::string field; // the entry afterwards, from column 38
    int cursor_column;
};

// Without a key of their own these leave "abc"; the keys do what their classic forms do.
const InputCase input_cases[] = {
    {"OSC colour report ended by BEL", "\x1b]11;rgb:0000/0000/0000\x07", "abc", 41},
    {"OSC colour report ended by ST", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\", "abc", 41},
    {"OSC title with UTF-8", "\x1b]2;caf\xc3\xa9\x07", "abc", 41},
    {"DCS status report", "\x1bP1$r0m\x1b\\", "abc", 41},
    {"DCS version report", "\x1bP>|xterm(390)\x1b\\", "abc", 41},
    {"APC", "\x1b_Gi=31;OK\x1b\\", "abc", 41},
    {"PM", "\x1b^note\x1b\\", "abc", 41},
    {"SOS", "\x1bXtext\x07", "abc", 41},
    {"X10 mouse report", "\x1b[M #!", "abc", 41},
    {"X10 mouse report far right", "\x1b[M\x20\xff\x30", "abc", 41},
    {"SGR mouse press and release", "\x1b[<0;10;5M\x1b[<0;10;5m", "abc", 41},
    {"urxvt mouse report", "\x1b[32;10;5M", "abc", 41},
    {"bracketed paste", "\x1b[200~xy\x1b[201~", "abxyc", 43},
    {"kitty Esc erases", "\x1b[27u", "c  ", 39},
    {"kitty Backspace", "\x1b[127u", "ac ", 40},
    {"kitty Tab", "\x1b[9u", "ab      c", 47},
    {"kitty character", "\x1b[120u", "abxc", 42},
    {"kitty Shift with a letter", "\x1b[120;2u", "abXc", 42},
    {"kitty Ctrl+A enters its glyph", "\x1b[97;5u", "ab☺c", 42},
    {"kitty Ctrl+U erases", "\x1b[117;5u", "c  ", 39},
    {"kitty keypad Home", "\x1b[57423u", "cb", 39},
    {"modifyOtherKeys Ctrl+U erases", "\x1b[27;5;117~", "c  ", 39},
    {"modifyOtherKeys Ctrl+A", "\x1b[27;5;97~", "ab☺c", 42},
};

TEST(TerminalInput, StringsAndReportsAreNoKeysAndNewerKeyFormsAreTheirKeys) {
    for (const InputCase& c : input_cases) {
        SCOPED_TRACE(c.name);
        PtySession session;
        ASSERT_TRUE(reach_menu(session)) << session.screen_dump();
        session.send("ab" + c.bytes + "c");
        expect_field(session, c.field, c.cursor_column);
        EXPECT_EQ(session.bells(), 0);
    }
}

// ESC before Backspace, Tab or Enter is one Alt key, which the entry only beeps for.
TEST(TerminalInput, AltWithBackspaceTabAndEnterOnlyBeep) {
    for (const std::string& alt : {"\x1b\x7f"s, "\x1b\b"s, "\x1b\t"s, "\x1b\r"s}) {
        SCOPED_TRACE(::testing::PrintToString(alt));
        PtySession session;
        ASSERT_TRUE(reach_menu(session)) << session.screen_dump();
        session.send("ab" + alt + "c");
        expect_field(session, "abc", 41);
        EXPECT_TRUE(session.wait_until([&] { return session.bells() == 1; })) << session.bells();
    }
}

TEST(TerminalInput, AltEnterDoesNotSubmitTheCopiesQuestion) {
    PtySession session;
    ASSERT_TRUE(reach_menu(session)) << session.screen_dump();
    session.send("1"s + keys::enter.data());
    ASSERT_TRUE(session.wait_for_text(7, 23, "HOW MANY COPIES WOULD YOU LIKE?"))
        << session.screen_dump();
    session.send("5\x1b\r");
    ASSERT_TRUE(session.wait_until([&] { return session.bells() == 1; })) << session.bells();
    // Still asking, with the "5" typed: nothing was erased or submitted.
    EXPECT_TRUE(session.wait_for_quiet(300ms));
    EXPECT_EQ(session.text(7, 55, 2), "5 ") << session.screen_dump();
    EXPECT_EQ(session.cursor_row(), 7);
    EXPECT_EQ(session.cursor_column(), 56);
    session.send(keys::enter);
    EXPECT_TRUE(session.wait_for_screen_text("TEXT FOR LINE 8:")) << session.screen_dump();
}

// A slow link delivers the rest of a key 120 ms later: still one key.
TEST(TerminalInput, KeysCutByASlowLinkStayWhole) {
    const struct {
        const char* name;
        std::string before, after; // "abc", the first part, a pause, the rest, then "X"
        std::string field;
        int cursor_column;
        int bells = 0;
    } cases[] = {
        {"cursor key", "\x1b[", "D", "abX", 41},
        {"application cursor key", "\x1bO", "D", "abX", 41},
        {"modified cursor key", "\x1b[1;", "5D", "Xbc", 39},
        {"e acute", "\xc3", "\xa9", "abcéX", 43},
        {"euro sign, which code page 437 lacks", "\xe2\x82", "\xac", "abcX", 42, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PtySession session;
        ASSERT_TRUE(reach_menu(session)) << session.screen_dump();
        session.send("abc" + c.before);
        std::this_thread::sleep_for(120ms);
        session.send(c.after + "X");
        expect_field(session, c.field, c.cursor_column);
        EXPECT_EQ(session.bells(), c.bells);
    }
}

} // namespace
} // namespace zorix::e2e
