// Keys as a terminal sends them, typed into the menu's answer entry at row 20, column 38.
#include <gtest/gtest.h>

#include "e2e/expected_screen.h"
#include "e2e/pty_session.h"
#include "support/utf8.h"

namespace zorix::e2e {
namespace {

using namespace std::string_literals;
using testing::character_count;

struct Step {
    std::string keys;
    std::string field; // the entry's cells from column 38 on, as shown afterwards
    int cursor_column;
};

struct KeyCase {
    const char* name;
    std::vector<Step> steps;
    int cursor_shape = cursor_underline;
};

// "]" in column 39 is the menu's bracket, still showing where nothing was typed over it.
const KeyCase key_cases[] = {
    {"overwrite after Left", {{"abc"s + keys::left.data() + keys::left.data() + "X", "aXc", 40}}},
    {"Ins inserts and shows the block cursor",
     {{"abc"s + keys::left.data() + keys::left.data() + keys::ins.data() + "X", "aXbc", 40}},
     cursor_block},
    {"Backspace", {{"abc"s + keys::backspace.data(), "ab ", 40}}},
    {"Home then Del", {{"abc"s + keys::home.data() + keys::del.data(), "bc ", 38}}},
    {"Home then End", {{"abc"s + keys::home.data() + keys::end.data() + "d", "abcd", 42}}},
    {"Ctrl+Left to the word before", {{"ab cd"s + keys::ctrl_left.data() + "X", "ab Xd", 42}}},
    {"Ctrl+Right to the next word",
     {{"ab cd"s + keys::home.data() + keys::ctrl_right.data() + "X", "ab Xd", 42}}},
    {"Tab to the next multiple of 8", {{"ab"s + keys::tab.data() + "c", "ab      c", 47}}},
    {"F1 and F11 do nothing", {{"ab"s + keys::f1.data() + keys::f11.data() + "c", "abc", 41}}},
    {"e acute as code page 437", {{keys::e_acute.data(), "é]", 39}}},
    // Esc is told from a sequence by its wait, so the next key comes after the erase.
    {"Esc erases the entry", {{"abc", "abc", 41}, {keys::esc.data(), "   ", 38}, {"d", "d  ", 39}}},
};

TEST(LineEditorKeys, DoWhatTheEditorTableSays) {
    for (const KeyCase& key_case : key_cases) {
        SCOPED_TRACE(key_case.name);
        PtySession session;
        ASSERT_TRUE(reach_menu(session)) << session.screen_dump();
        for (const Step& step : key_case.steps) {
            session.send(step.keys);
            const int length = character_count(step.field);
            EXPECT_TRUE(session.wait_until([&] {
                return session.text(20, 38, length) == step.field &&
                       session.cursor_column() == step.cursor_column;
            })) << "field \""
                << session.text(20, 38, length) << "\", cursor column " << session.cursor_column();
        }
        EXPECT_EQ(session.cursor_row(), 20);
        EXPECT_TRUE(session.cursor_visible());
        EXPECT_EQ(session.cursor_shape(), key_case.cursor_shape);
        EXPECT_EQ(session.cell(20, 38).foreground, 15);
        EXPECT_EQ(session.cell(20, 38).background, 0);
    }
}

TEST(LineEditorKeys, KeysWithoutAnActionAndCharactersCodePage437LacksOnlyBeep) {
    PtySession session;
    ASSERT_TRUE(reach_menu(session));
    // One key at a time: the bell rings once a screen update, however many keys asked.
    session.send("a"s + keys::up.data());
    EXPECT_TRUE(session.wait_until([&] { return session.bells() == 1; })) << session.bells();
    session.send("\xe2\x82\xac"); // the euro sign
    EXPECT_TRUE(session.wait_until([&] { return session.bells() == 2; })) << session.bells();
    session.send("b");
    ASSERT_TRUE(session.wait_for_text(20, 38, "ab")) << session.text(20, 38, 4);
    EXPECT_EQ(session.bells(), 2);
}

TEST(LineEditorKeys, RefusedAnswerIsAskedAgainBelowRedoFromStart) {
    PtySession session;
    ASSERT_TRUE(reach_menu(session));
    session.send("1,2"s + keys::enter.data());
    ASSERT_TRUE(session.wait_for_text(22, 1, "Redo from start")) << session.screen_dump();
    EXPECT_EQ(session.cell(22, 1).foreground, 15);
    EXPECT_EQ(session.cell(22, 1).background, 0);
    EXPECT_EQ(session.text(20, 38, 3), "1,2");
    EXPECT_TRUE(session.wait_until([&] {
        return session.cursor_row() == 23 && session.cursor_column() == 1 &&
               session.cursor_visible();
    }));
    session.send("z");
    EXPECT_TRUE(session.wait_for_text(23, 1, "z"));
}

} // namespace
} // namespace zorix::e2e
