// The line editor alone: what each key does, and what each action changes.
#include <gtest/gtest.h>

#include <string>

#include "console/line_editor.h"
#include "console_fixture.h"

namespace zorix::testing {
namespace {

using enum EditAction;

// One row of the key table. `script` is written in the notation `keys()` reads: a plain character
// stands for itself and a named key goes in braces, such as `{Ctrl+Left}`.
struct KeyCase {
    std::string script; // one key
    EditAction action;
};

class EditKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(EditKeyTest, MapsToItsAction) {
    // The script must give exactly one key. The assertion leaves the test at once, so `key[0]` is
    // never read from an empty list, and a script that splits into several keys fails here instead
    // of testing just its first.
    const auto key = keys(GetParam().script);
    ASSERT_EQ(key.size(), 1u);
    EXPECT_EQ(edit_action_for(key[0]), GetParam().action);
}

// Plain, high and some control characters type themselves, while other control codes share an
// action with a named key, as Ctrl+B does with Ctrl+Left. Alt takes a key's own meaning away:
// Backspace deletes, Alt+Backspace beeps. F1, F10 and F12 are ignored without a beep. The NUL key
// is built as `std::string(1, '\0')` because a plain literal would end at its first byte and give
// an empty script.
INSTANTIATE_TEST_SUITE_P(
    Console, EditKeyTest,
    ::testing::Values(
        KeyCase{" ", Type}, KeyCase{"~", Type}, KeyCase{"\x7f", Type}, KeyCase{"\xff", Type},
        KeyCase{"{Ctrl+A}", Type}, KeyCase{"{Ctrl+Z}", Type}, KeyCase{"{Enter}", Finish},
        KeyCase{"{Backspace}", Backspace}, KeyCase{"{Del}", Delete}, KeyCase{"{Left}", Left},
        KeyCase{"{Ctrl+]}", Left}, KeyCase{"{Right}", Right}, KeyCase{"{Ctrl+\\}", Right},
        KeyCase{"{Ctrl+Left}", WordLeft}, KeyCase{"{Ctrl+B}", WordLeft},
        KeyCase{"{Ctrl+Right}", WordRight}, KeyCase{"{Ctrl+F}", WordRight}, KeyCase{"{Home}", Home},
        KeyCase{"{Ctrl+K}", Home}, KeyCase{"{End}", End}, KeyCase{"{Ctrl+N}", End},
        KeyCase{"{Ins}", ToggleInsert}, KeyCase{"{Ctrl+R}", ToggleInsert}, KeyCase{"{Esc}", Erase},
        KeyCase{"{Ctrl+U}", Erase}, KeyCase{"{Ctrl+End}", EraseToEnd},
        KeyCase{"{Ctrl+E}", EraseToEnd}, KeyCase{"{Tab}", Tab}, KeyCase{"{Ctrl+J}", LineFeed},
        KeyCase{"{Ctrl+T}", ToggleKeyLine}, KeyCase{"{Ctrl+C}", Break}, KeyCase{"{Break}", Break},
        KeyCase{"{F1}", Ignore}, KeyCase{"{F10}", Ignore}, KeyCase{"{F12}", Ignore},
        KeyCase{"{Up}", Beep}, KeyCase{"{Down}", Beep}, KeyCase{"{PgUp}", Beep},
        KeyCase{"{Ctrl+Home}", Beep}, KeyCase{"{Shift+Tab}", Beep}, KeyCase{"{Alt+X}", Beep},
        KeyCase{"{Alt+Backspace}", Beep}, KeyCase{"{Alt+Enter}", Beep}, KeyCase{"{Alt+Tab}", Beep},
        KeyCase{"{Alt+Esc}", Beep}, KeyCase{"{Ctrl+G}", Beep}, KeyCase{"{Ctrl+L}", Beep},
        KeyCase{std::string(1, '\0'), Beep}));

// An editor brought to `text`, `position` and `insert` by typing and moving.
LineEditor editor_at(std::string_view text, std::size_t position, bool insert) {
    // Typing starts in overwrite mode at position 0, and all of the text goes in as one batch, so
    // it may be at most 255 characters long or the editor refuses it whole.
    LineEditor editor;
    editor.apply(Type, text);
    editor.apply(Home);
    // `position` must not exceed the length of `text`: Right at the end appends a blank, so asking
    // for position 3 in "ab" would give "ab " and spoil the starting state.
    for (std::size_t i = 0; i < position; ++i)
        editor.apply(Right);
    // Insert mode has to come last, because both Home and Right end it.
    if (insert) editor.apply(ToggleInsert);
    return editor;
}

// A row holds the starting state, one action and the full state expected after it. The position
// afterwards has no field of its own, since `result.position` already gives it.
struct ActionCase {
    const char* name;
    std::string text;
    std::size_t position;
    bool insert;
    EditAction action;
    // Only rows with the action Type fill this in; the others pass an empty string.
    std::string typed;
    EditResult result;
    std::string text_after;
    // Kept apart from `result`, which does not report the insert mode.
    bool insert_after;
};

class EditActionTest : public ::testing::TestWithParam<ActionCase> {};

TEST_P(EditActionTest, ChangesWhatItSays) {
    const ActionCase& c = GetParam();
    LineEditor editor = editor_at(c.text, c.position, c.insert);
    // The result is compared as a whole, so a stray beep or a wrong first changed position fails
    // too. The lines after it check that the editor's own state agrees with what it reported.
    EXPECT_EQ(editor.apply(c.action, c.typed), c.result);
    EXPECT_EQ(editor.text(), c.text_after);
    EXPECT_EQ(editor.position(), c.result.position);
    EXPECT_EQ(editor.insert_mode(), c.insert_after);
}

// Expected result of an edit to the text. `first` is the index where the text begins to differ and
// `lost` is how much shorter it became: erasing from 9 in the 11 characters of "hello world" is
// `changed(9, 9, 2)`. Overwriting loses nothing, as the length does not shrink. `lost` comes last
// here so that it can default to 0, but second in `EditResult`.
EditResult changed(std::size_t first, std::size_t position, std::size_t lost = 0) {
    return {first, lost, position};
}
// Text untouched, though the cursor may have moved. The empty optional matters, because 0 would
// mean a change starting at the first character.
EditResult at(std::size_t position) {
    return {std::nullopt, 0, position};
}
// A refused action: the text stays and `position` is where the cursor already was.
EditResult beeped(std::size_t position) {
    EditResult result = at(position);
    result.beep = true;
    return result;
}
EditResult finished(std::size_t position) {
    EditResult result = at(position);
    result.finished = true;
    return result;
}

// Exactly as long as an entry may get: the 255th character is taken and the 256th beeps.
const std::string full(255, 'a');

// A batch or tab that would pass 255 is refused whole: 250 characters plus 6 make 256, and a tab
// from 250 would reach 256. Overwriting inside a full entry still works, as its length stays 255.
// Tab fills with blanks to the next multiple of 8, so 3 goes to 8 and 8 to 16. Insert mode
// survives typing, Backspace, Delete and Tab, but ends with Left, Right, Home, End, erasing, a
// line feed or Finish. Backspace at 0 deletes the first character, as Delete would.
INSTANTIATE_TEST_SUITE_P(
    Console, EditActionTest,
    ::testing::Values(
        ActionCase{"TypeAppends", "ab", 2, false, Type, "c", changed(2, 3), "abc", false},
        ActionCase{"TypeOverwrites", "abc", 1, false, Type, "XY", changed(1, 3), "aXY", false},
        ActionCase{"TypeOverwritesPastTheEnd", "abc", 2, false, Type, "XY", changed(2, 4), "abXY",
                   false},
        ActionCase{"TypeInserts", "abc", 1, true, Type, "XY", changed(1, 3), "aXYbc", true},
        ActionCase{"The255thCharacter", full.substr(1), 254, false, Type, "b", changed(254, 255),
                   full.substr(1) + "b", false},
        ActionCase{"The256thBeeps", full, 255, false, Type, "b", beeped(255), full, false},
        ActionCase{"OverwritingAtTheLimit", full, 0, false, Type, "bcd", changed(0, 3),
                   "bcd" + full.substr(3), false},
        ActionCase{"InsertingAtTheLimitBeeps", full, 0, true, Type, "b", beeped(0), full, true},
        ActionCase{"ABatchPassingTheLimitIsRefusedWhole", std::string(250, 'a'), 250, false, Type,
                   "bcdefg", beeped(250), std::string(250, 'a'), false},
        ActionCase{"FinishEndsInsert", "abc", 1, true, Finish, "", finished(1), "abc", false},
        ActionCase{"Backspace", "abc", 2, true, Backspace, "", changed(1, 1, 1), "ac", true},
        ActionCase{"BackspaceAtZeroDeletesTheFirst", "abc", 0, false, Backspace, "",
                   changed(0, 0, 1), "bc", false},
        ActionCase{"BackspaceOnEmpty", "", 0, false, Backspace, "", at(0), "", false},
        ActionCase{"Delete", "abc", 1, true, Delete, "", changed(1, 1, 1), "ac", true},
        ActionCase{"DeleteAtTheEnd", "abc", 3, false, Delete, "", at(3), "abc", false},
        ActionCase{"LeftEndsInsert", "abc", 2, true, Left, "", at(1), "abc", false},
        ActionCase{"LeftAtZero", "abc", 0, false, Left, "", at(0), "abc", false},
        ActionCase{"RightInside", "abc", 1, false, Right, "", at(2), "abc", false},
        ActionCase{"RightAtTheEndAddsABlank", "ab", 2, true, Right, "", changed(2, 3), "ab ",
                   false},
        ActionCase{"RightAtTheLimitBeeps", full, 255, false, Right, "", beeped(255), full, false},
        ActionCase{"WordLeft", "hello world", 11, false, WordLeft, "", at(6), "hello world", false},
        ActionCase{"WordLeftOverSeparators", "ab, .cd", 5, false, WordLeft, "", at(0), "ab, .cd",
                   false},
        ActionCase{"WordRight", "hello, world", 0, false, WordRight, "", at(7), "hello, world",
                   false},
        ActionCase{"WordRightToTheEnd", "hello", 1, true, WordRight, "", at(5), "hello", false},
        ActionCase{"Home", "abc", 2, true, Home, "", at(0), "abc", false},
        ActionCase{"End", "abc", 1, true, End, "", at(3), "abc", false},
        ActionCase{"InsOn", "abc", 1, false, ToggleInsert, "", at(1), "abc", true},
        ActionCase{"InsOff", "abc", 1, true, ToggleInsert, "", at(1), "abc", false},
        ActionCase{"Erase", "abc", 2, true, Erase, "", changed(0, 0, 3), "", false},
        ActionCase{"EraseToEnd", "hello world", 9, true, EraseToEnd, "", changed(9, 9, 2),
                   "hello wor", false},
        ActionCase{"TabAtZero", "", 0, false, Tab, "", changed(0, 8), "        ", false},
        ActionCase{"TabAtThree", "abc", 3, true, Tab, "", changed(3, 8), "abc     ", true},
        ActionCase{"TabAtEight", "12345678", 8, false, Tab, "", changed(8, 16), "12345678        ",
                   false},
        ActionCase{"TabPassingTheLimitIsRefusedWhole", std::string(250, 'a'), 250, false, Tab, "",
                   beeped(250), std::string(250, 'a'), false},
        ActionCase{"LineFeedOnlyEndsInsert", "abc", 1, true, LineFeed, "", at(1), "abc", false},
        ActionCase{"Ignore", "abc", 1, true, Ignore, "", at(1), "abc", true},
        ActionCase{"Beep", "abc", 1, true, Beep, "", beeped(1), "abc", true},
        ActionCase{"KeyLineLeavesTheEntry", "abc", 1, true, ToggleKeyLine, "", at(1), "abc", true}),
    [](const auto& info) { return info.param.name; });

// Keys one by one, each a single action (a character key types itself).
struct ScriptCase {
    const char* name;
    const char* script;
    std::string text;
    std::size_t position;
    // The defaults suit most scripts, which end in overwrite mode without a beep, so a row names
    // these two only when it needs them.
    bool insert = false;
    int beeps = 0;
};

class EditScriptTest : public ::testing::TestWithParam<ScriptCase> {};

// Runs the whole path from key to action to edit on one editor, so state such as insert mode
// carries over from key to key.
TEST_P(EditScriptTest, EndsWithTheText) {
    const ScriptCase& c = GetParam();
    LineEditor editor;
    int beeps = 0;
    for (const Key key : keys(c.script)) {
        // Every key passes its code as the typed character, which only Type puts into the text.
        // The view covers one local byte with no terminator and dies with this pass of the loop,
        // so the editor has to keep its own copy.
        const char typed = static_cast<char>(key.code);
        // The flag counts as 0 or 1, so the sum is the number of keys that beeped.
        beeps += editor.apply(edit_action_for(key), std::string_view(&typed, 1)).beep;
    }
    EXPECT_EQ(editor.text(), c.text);
    EXPECT_EQ(editor.position(), c.position);
    EXPECT_EQ(editor.insert_mode(), c.insert);
    EXPECT_EQ(beeps, c.beeps);
}

// "Overwrite" types three characters, steps back from 3 to 1 and replaces the b, ending at 2. Each
// control character enters as its own code, A as 1 and Z as 26, so eleven keys give eleven bytes.
// The seven keys of "OtherKeysBeep" must give seven beeps and leave the entry empty.
INSTANTIATE_TEST_SUITE_P(
    Console, EditScriptTest,
    ::testing::Values(
        ScriptCase{"Overwrite", "abc{Left}{Left}X", "aXc", 2},
        ScriptCase{"Insert", "abc{Home}{Ins}X", "Xabc", 1, true},
        ScriptCase{"InsTwiceOverwrites", "abc{Home}{Ins}{Ins}X", "Xbc", 1},
        ScriptCase{"EndEndsInsert", "abc{Home}{Ins}{End}X", "abcX", 4},
        ScriptCase{"CtrlJEndsInsert", "abc{Home}{Ins}{Ctrl+J}X", "Xbc", 1},
        ScriptCase{"BackspaceKeepsInsert", "abc{Ins}{Backspace}", "ab", 2, true},
        ScriptCase{"TabKeepsInsert", "abc{Home}{Ins}{Tab}", "        abc", 8, true},
        ScriptCase{"CtrlUThenType", "abc{Ctrl+U}d", "d", 1},
        ScriptCase{"WordLeftTwice", "hello world{Ctrl+Left}{Ctrl+B}", "hello world", 0},
        ScriptCase{"ControlCharacters",
                   "{Ctrl+A}{Ctrl+D}{Ctrl+O}{Ctrl+P}{Ctrl+Q}{Ctrl+S}{Ctrl+V}{Ctrl+W}{Ctrl+X}{Ctrl+"
                   "Y}{Ctrl+Z}",
                   "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a", 11},
        ScriptCase{"HighCharacters", "\x82\xff", "\x82\xff", 2},
        ScriptCase{"OtherKeysBeep", "{Down}{PgUp}{Ctrl+Home}{Shift+Tab}{Alt+X}{Ctrl+G}{Ctrl+L}", "",
                   0, false, 7},
        ScriptCase{"FunctionKeysDoNothing", "a{F1}{F10}{F12}", "a", 1}),
    [](const auto& info) { return info.param.name; });

TEST(LineEditor, TakesTheTextAtTheEnd) {
    LineEditor editor;
    editor.apply(Type, "abc");
    // Moves the cursor away from the end, so a result cut off at the cursor would come back empty.
    editor.apply(Home);
    EXPECT_TRUE(editor.apply(Finish).finished);
    EXPECT_EQ(editor.take_text(), "abc") << "Enter inside the text returns all of it";
}

} // namespace
} // namespace zorix::testing
