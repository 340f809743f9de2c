#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/key_script.h"

namespace zorix {
namespace {

using testing::key;
using testing::keys;
using Keys = std::vector<Key>;
using namespace std::chrono_literals;

Key ext(int code) {
    return Key::extended(static_cast<std::uint8_t>(code));
}

// What one read of `bytes` gives, and what the wait passing gives.
DecodedInput fed(KeyDecoder& decoder, std::string_view bytes) {
    DecodedInput got;
    decoder.feed(bytes, got);
    return got;
}
DecodedInput timed_out(KeyDecoder& decoder) {
    DecodedInput got;
    decoder.timeout(got);
    return got;
}

// All the keys of `input` fed at once, then the wait passing.
DecodedInput decode_all(std::string_view input) {
    KeyDecoder decoder;
    DecodedInput got;
    decoder.feed(input, got);
    decoder.timeout(got);
    EXPECT_FALSE(decoder.incomplete());
    return got;
}

struct Case {
    std::string input;
    Keys keys;
    int beeps = 0;
};

void expect_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const DecodedInput got = decode_all(c.input);
        EXPECT_EQ(got.keys, c.keys) << ::testing::PrintToString(c.input);
        EXPECT_EQ(got.beeps, c.beeps) << ::testing::PrintToString(c.input);
    }
}

// Each key: its unmodified forms, its xterm form with the modifier as %, and its PC codes
// plain, with Shift, with Ctrl and with Alt.
struct KeyForms {
    std::vector<std::string> plain_forms;
    std::string modified_form;
    int plain, shift, ctrl, alt;
};

const std::vector<KeyForms> key_forms = {
    {{"\x1b[A", "\x1bOA"}, "\x1b[1;%A", 72, 72, 141, 152},
    {{"\x1b[B", "\x1bOB"}, "\x1b[1;%B", 80, 80, 145, 160},
    {{"\x1b[C", "\x1bOC"}, "\x1b[1;%C", 77, 77, 116, 157},
    {{"\x1b[D", "\x1bOD"}, "\x1b[1;%D", 75, 75, 115, 155},
    {{"\x1b[H", "\x1bOH", "\x1b[1~", "\x1b[7~"}, "\x1b[1;%H", 71, 71, 119, 151},
    {{"\x1b[F", "\x1bOF", "\x1b[4~", "\x1b[8~"}, "\x1b[1;%F", 79, 79, 117, 159},
    {{"\x1b[5~"}, "\x1b[5;%~", 73, 73, 132, 153},
    {{"\x1b[6~"}, "\x1b[6;%~", 81, 81, 118, 161},
    {{"\x1b[2~"}, "\x1b[2;%~", 82, 82, 146, 162},
    {{"\x1b[3~"}, "\x1b[3;%~", 83, 83, 147, 163},
    {{"\x1bOP", "\x1b[11~", "\x1b[[A"}, "\x1b[1;%P", 59, 84, 94, 104},
    {{"\x1bOQ", "\x1b[12~", "\x1b[[B"}, "\x1b[1;%Q", 60, 85, 95, 105},
    {{"\x1bOR", "\x1b[13~", "\x1b[[C"}, "\x1b[1;%R", 61, 86, 96, 106},
    {{"\x1bOS", "\x1b[14~", "\x1b[[D"}, "\x1b[1;%S", 62, 87, 97, 107},
    {{"\x1b[15~", "\x1b[[E"}, "\x1b[15;%~", 63, 88, 98, 108},
    {{"\x1b[17~"}, "\x1b[17;%~", 64, 89, 99, 109},
    {{"\x1b[18~"}, "\x1b[18;%~", 65, 90, 100, 110},
    {{"\x1b[19~"}, "\x1b[19;%~", 66, 91, 101, 111},
    {{"\x1b[20~"}, "\x1b[20;%~", 67, 92, 102, 112},
    {{"\x1b[21~"}, "\x1b[21;%~", 68, 93, 103, 113},
    {{"\x1b[23~"}, "\x1b[23;%~", 133, 135, 137, 139},
    {{"\x1b[24~"}, "\x1b[24;%~", 134, 136, 138, 140},
};

std::string with_modifier(std::string form, int modifier) {
    form.replace(form.find('%'), 1, std::to_string(modifier));
    return form;
}

TEST(KeyDecoder, EveryKeyFormWithEveryModifier) {
    for (const KeyForms& key : key_forms) {
        for (const std::string& form : key.plain_forms) {
            EXPECT_EQ(decode_all(form).keys, Keys{ext(key.plain)})
                << ::testing::PrintToString(form);
            // ESC before a sequence is Alt with that key (rxvt, xterm without metaSendsEscape off).
            EXPECT_EQ(decode_all("\x1b" + form).keys, Keys{ext(key.alt)})
                << ::testing::PrintToString(form);
        }
        // xterm's parameter: 1 + Shift 1 + Alt 2 + Ctrl 4. Several at once: Alt wins over
        // Ctrl, Ctrl over Shift, as on the PC.
        const struct {
            int modifier;
            int code;
        } modified[] = {{1, key.plain}, {2, key.shift}, {3, key.alt}, {4, key.alt},
                        {5, key.ctrl},  {6, key.ctrl},  {7, key.alt}, {8, key.alt},
                        {9, key.plain}, {13, key.ctrl}};
        for (const auto& m : modified) {
            const std::string form = with_modifier(key.modified_form, m.modifier);
            EXPECT_EQ(decode_all(form).keys, Keys{ext(m.code)}) << ::testing::PrintToString(form);
        }
    }
}

TEST(KeyDecoder, RxvtAndOtherForms) {
    expect_cases({
        {"\x1b[a", {key("Shift+Up")}},
        {"\x1b[d", {key("Shift+Left")}},
        {"\x1bOa", {key("Ctrl+Up")}},
        {"\x1bOd", {key("Ctrl+Left")}},
        {"\x1bOc", {key("Ctrl+Right")}},
        {"\x1b[2^", {key("Ctrl+Ins")}},
        {"\x1b[2$", {key("Shift+Ins")}},
        {"\x1b[3$", {key("Shift+Del")}},
        {"\x1b[7^", {key("Ctrl+Home")}},
        {"\x1b[8^", {key("Ctrl+End")}},
        {"\x1b[5^", {key("Ctrl+PgUp")}},
        {"\x1b[6^", {key("Ctrl+PgDn")}},
        {"\x1b[11^", {key("Ctrl+F1")}},
        {"\x1b[21^", {key("Ctrl+F10")}},
        {"\x1b[23$", {key("Shift+F11")}},
        {"\x1b[24$", {key("Shift+F12")}},
        {"\x1b[24^", {key("Ctrl+F12")}},
        {"\x1b[23@", {key("Ctrl+F11")}},  // Ctrl+Shift: Ctrl wins
        {"\x1b[25~", {key("Shift+F3")}},  // F13
        {"\x1b[34~", {key("Shift+F10")}}, // F20
        {"\x1b[Z", {key("Shift+Tab")}},
        {"\x1bO5A", {key("Ctrl+Up")}}, // SS3 with the modifier alone
        {"\x1b[[E", {key("F5")}},      // Linux console
        {"\x1bOM", {key("Enter")}},    // the keypad in application mode
        {"\x1bOp", {key("0")}},
        {"\x1bOk", {key("+")}},
        {"\x1b[57362u", {key("Break")}}, // Pause, as kitty reports it
        {"\x1b[57362;5u", {key("Break")}},
    });
}

TEST(KeyDecoder, CharactersAndControlKeys) {
    expect_cases({
        {"aZ 9~", keys("aZ 9~")},
        {"\r", {key("Enter")}},
        {"\n", {key("Ctrl+J")}}, // not Enter
        {"\x7f", {key("Backspace")}},
        {"\b", {key("Backspace")}},
        {"\t", {key("Tab")}},
        {"\x03\x1d\x1c", {key("Ctrl+C"), key("Ctrl+]"), key("Ctrl+\\")}},
        {std::string(1, '\0'), {key("Ctrl+@")}}, // as the PC reports it
    });
}

TEST(KeyDecoder, AltWithLettersAndDigits) {
    expect_cases({
        {"\x1bq", {key("Alt+Q")}},
        {"\x1bp", {key("Alt+P")}},
        {"\x1bP", {key("Alt+P")}},
        {"\x1b"
         "a",
         {key("Alt+A")}},
        {"\x1bl", {key("Alt+L")}},
        {"\x1bz", {key("Alt+Z")}},
        {"\x1bM", {key("Alt+M")}},
        {"\x1bx", {key("Alt+X")}},
        {"\x1bX", {key("Alt+X")}},
        {"\x1b"
         "1",
         {key("Alt+1")}},
        {"\x1b"
         "9",
         {key("Alt+9")}},
        {"\x1b"
         "0",
         {key("Alt+0")}},
        {"\x1b-", {key("Alt+-")}},
        {"\x1b=", {key("Alt+=")}},
        {"\x1b;", {}}, // Alt with a key that has no PC code
    });
}

// ESC before a control character is Alt with that key, never Esc and then the key.
TEST(KeyDecoder, AltWithControlKeys) {
    expect_cases({
        {"\x1b\x7f", {key("Alt+Backspace")}},
        {"\x1b\b", {key("Alt+Backspace")}},
        {"\x1b\r", {key("Alt+Enter")}},
        {"\x1b\t", {key("Alt+Tab")}},
        {"\x1b\x1b", {key("Alt+Esc")}},
        {"\x1b\x1b\x1b", {key("Alt+Esc"), key("Esc")}},
        {"\x1b\x1bk", {key("Alt+Esc"), key("k")}},
        // Alt with Ctrl and a letter, and Alt with a character the PC has no key for: no code.
        {"\x1b\x01", {}},
        {"\x1b\n", {}},
        {std::string("\x1b\0", 2), {}},
        {"\x1b\xc3\xa9", {}},
        {"\x1b\xe2\x82\xac", {}},
        {"\x1b\xff", {key("Esc")}}, // not a character: Esc, and the byte is dropped
    });
    EXPECT_EQ(key("Alt+Backspace"), ext(14));
    EXPECT_EQ(key("Alt+Enter"), ext(28));
    EXPECT_EQ(key("Alt+Tab"), ext(165));
    EXPECT_EQ(key("Alt+Esc"), ext(1));
}

TEST(KeyDecoder, LoneEscapeWaitsForTheTimeout) {
    KeyDecoder decoder;
    EXPECT_TRUE(fed(decoder, "\x1b").keys.empty());
    EXPECT_TRUE(decoder.incomplete());
    EXPECT_EQ(timed_out(decoder).keys, Keys{key("Esc")});
    EXPECT_FALSE(decoder.incomplete());
    // Within the wait the same ESC starts Alt+key.
    EXPECT_TRUE(fed(decoder, "\x1b").keys.empty());
    EXPECT_EQ(fed(decoder, "k").keys, Keys{key("Alt+K")});

    expect_cases({
        {"\x1bO", {key("Alt+O")}}, // not the start of a sequence after all
        {"\x1bP", {key("Alt+P")}}, // nor of a string
        {"\x1b[", {}},             // a cut-off sequence
        {"\x1b[1;5", {}},
        {"\x1b\x1b[", {key("Esc")}},
    });
}

// A lone ESC may be the Esc key, so its wait is short; once more of a key has come, the rest
// is awaited long enough for a slow link.
TEST(KeyDecoder, WaitsBrieflyForALoneEscapeAndLongerForTheRestOfAKey) {
    const struct {
        std::string held;
        std::optional<std::chrono::milliseconds> wait;
    } cases[] = {
        {"", std::nullopt},
        {"a", std::nullopt},
        {"\x1b[A", std::nullopt},
        {"\x1b]0;title\x07", std::nullopt},
        {"\x1b", 50ms},
        {"x\x1b", 50ms},
        {"\x1b[", 500ms},
        {"\x1b[1;", 500ms},
        {"\x1bO", 500ms},
        {"\x1b\x1b", 500ms},
        {"\x1bP", 500ms},
        {"\xc3", 500ms},
        {"\xf0\x9f\x98", 500ms},
        {"\x1b]0;title", 500ms},
        {"\x1b]0;title\x1b", 500ms},
        {"\x1b[M", 500ms},
        {"\x1b[M !", 500ms},
        {"\x1b[" + std::string(40, '1'), 500ms},
    };
    for (const auto& c : cases) {
        KeyDecoder decoder;
        fed(decoder, c.held);
        EXPECT_EQ(decoder.wait(), c.wait) << ::testing::PrintToString(c.held);
        timed_out(decoder);
        EXPECT_EQ(decoder.wait(), std::nullopt) << ::testing::PrintToString(c.held);
    }
}

TEST(KeyDecoder, UnknownAndBrokenSequencesNeverLeak) {
    expect_cases({
        {"\x1b[?1;2c", {}}, // a terminal's answer
        {"\x1b[1;5E", {}},
        {"\x1b[I", {}}, // focus
        {"\x1b[99~", {}},
        {"\x1b[?1u", {}}, // kitty's answer to a query of its flags
        {"\x1bOx1", keys("81")},
        {"\x1b[12\x01", {key("Ctrl+A")}}, // broken off by a control character: that key counts
        {"\x1b[1\x1b[A", {key("Up")}},
        {"\x1b[" + std::string(40, '1') + "Ax", keys("x")}, // overlong, dropped up to its end
        // Parameters past the third count, and their digits are checked like the others'.
        {"\x1b[1;2;3;4;5;6;7;8;9A", {key("Up")}},
        {"\x1b[3;1;1~\x1b[27;5;13;1~", {}},
        {"\x1b[1;2;3;4;123456789A", {}},
    });
    KeyDecoder decoder;
    EXPECT_TRUE(fed(decoder, "\x1b[" + std::string(100, ';')).keys.empty());
    EXPECT_TRUE(fed(decoder, std::string(100, '2')).keys.empty());
    EXPECT_EQ(fed(decoder, "~y").keys, keys("y"));
    // An overlong sequence cut off by the wait ends there.
    EXPECT_TRUE(fed(decoder, "\x1b[" + std::string(40, '1')).keys.empty());
    EXPECT_TRUE(decoder.incomplete());
    EXPECT_TRUE(timed_out(decoder).keys.empty());
    EXPECT_EQ(fed(decoder, "12").keys, keys("12"));
}

// OSC, DCS, APC, PM and SOS strings end at BEL or ST (ESC \); whatever they hold is no key.
// Their 8-bit forms are not taken: in UTF-8 those bytes only continue a character, so a string
// ends at ESC \ or BEL only, never at a 0x9C inside a character of a title.
TEST(KeyDecoder, TerminalStringsAreConsumedWhole) {
    const std::string title = "2;caf\xc3\xa9 \xc5\x9c";
    expect_cases({
        {"\x1b]11;rgb:0000/0000/0000\x07x", keys("x")},
        {"\x1b]11;rgb:0000/0000/0000\x1b\\x", keys("x")},
        {"\x1b]" + title + "\x07x", keys("x")},
        {"\x1bP1$r0m\x1b\\x", keys("x")},
        {"\x1bP>|xterm(390)\x1b\\x", keys("x")},
        {"\x1b_Gi=1;OK\x1b\\x", keys("x")},
        {"\x1b^private\x1b\\x", keys("x")},
        {"\x1bXstart of string\x07x", keys("x")},
        {"\x1b]52;c;" + std::string(10000, 'A') + "\x07x", keys("x")},
        {"\x1b]0;\r\t\x7f\x03\x1bx", {key("Alt+X")}}, // ESC before anything but \ ends it
        {"\x1b]0;t\x1b[A", {key("Up")}},
        {"\x1b]0;cut off", {}}, // ended by the wait
        {"\x1b]0;cut off\x1b", {}},
        {"\x1bPq", {}},
    });
    // The wait ends a string; what comes after it is keys again.
    KeyDecoder decoder;
    EXPECT_TRUE(fed(decoder, "\x1b]0;ti").keys.empty());
    EXPECT_TRUE(timed_out(decoder).keys.empty());
    EXPECT_EQ(fed(decoder, "tle\x07").keys, keys("tle\x07"));
}

TEST(KeyDecoder, MouseReportsAndPasteBrackets) {
    expect_cases({
        {"\x1b[M !!x", keys("x")},          // X10: button and position as three bytes
        {"\x1b[M\xff\xff\xffx", keys("x")}, // beyond column 95 they are not characters
        {"\x1b[M\x1b[A", {}},               // three bytes, whatever they are
        {"\x1b[<0;12;5Mx", keys("x")},      // SGR press
        {"\x1b[<0;12;5mx", keys("x")},      // SGR release
        {"\x1b[<64;300;120M", {}},
        {"\x1b[32;12;5Mx", keys("x")}, // urxvt
        {"\x1b[M !", {}},              // cut off by the wait
        {"\x1b[200~ab\r\x1b[201~", keys("ab{Enter}")},
        {"\x1b[200~\x1b[D\x1b[201~", {key("Left")}}, // pasted as typed
    });
}

// kitty's keyboard protocol (CSI code ; modifiers u) and xterm's modifyOtherKeys
// (CSI 27 ; modifiers ; code ~) give what the key's classic form gives.
TEST(KeyDecoder, KittyAndModifyOtherKeysAsTheirClassicForms) {
    const struct {
        std::string input;
        std::string classic; // the same key without the protocol
        Keys keys;
    } cases[] = {
        {"\x1b[27u", "\x1b", {key("Esc")}},
        {"\x1b[13u", "\r", {key("Enter")}},
        {"\x1b[9u", "\t", {key("Tab")}},
        {"\x1b[127u", "\x7f", {key("Backspace")}},
        {"\x1b[27;3u", "\x1b\x1b", {key("Alt+Esc")}},
        {"\x1b[13;3u", "\x1b\r", {key("Alt+Enter")}},
        {"\x1b[9;3u", "\x1b\t", {key("Alt+Tab")}},
        {"\x1b[127;3u", "\x1b\x7f", {key("Alt+Backspace")}},
        {"\x1b[9;2u", "\x1b[Z", {key("Shift+Tab")}},
        {"\x1b[9;5u", "\t", {key("Tab")}},
        {"\x1b[13;5u", "\r", {key("Enter")}},
        {"\x1b[127;5u", "\b", {key("Backspace")}},
        {"\x1b[27;5u", "\x1b", {key("Esc")}},
        {"\x1b[97u", "a", {key("a")}},
        {"\x1b[97;2u", "A", {key("A")}},
        {"\x1b[49:33;2u", "!", {key("!")}}, // with the shifted key
        {"\x1b[97;5u", "\x01", {key("Ctrl+A")}},
        {"\x1b[97;6u", "\x01", {key("Ctrl+A")}},
        {"\x1b[99;5u", "\x03", {key("Ctrl+C")}},
        {"\x1b[117;5u", "\x15", {key("Ctrl+U")}},
        {"\x1b[32;5u", std::string(1, '\0'), {key("Ctrl+@")}},
        {"\x1b[91;5u", "\x1b", {key("Esc")}}, // Ctrl+[
        {"\x1b[97;3u",
         "\x1b"
         "a",
         {key("Alt+A")}},
        {"\x1b[120;4u", "\x1bX", {key("Alt+X")}},
        {"\x1b[97;7u", "\x1b\x01", {}},               // Ctrl+Alt+A: no PC code
        {"\x1b[97;9u", "a", {key("a")}},              // Super is no PC modifier
        {"\x1b[97;65u", "a", {key("a")}},             // nor Caps Lock
        {"\x1b[233u", "\xc3\xa9", {key("Char 130")}}, // é
        {"\x1b[97;1:2u", "a", {key("a")}},            // a repeat
        {"\x1b[97;1:1u", "a", {key("a")}},
        {"\x1b[1;5:2A", "\x1b[1;5A", {key("Ctrl+Up")}},
        {"\x1b[57399u", "0", {key("0")}}, // the keypad
        {"\x1b[57413u", "+", {key("+")}},
        {"\x1b[57414u", "\r", {key("Enter")}},
        {"\x1b[57417;5u", "\x1b[1;5D", {key("Ctrl+Left")}},
        {"\x1b[57426u", "\x1b[3~", {key("Del")}},
        {"\x1b[27;5;117~", "\x15", {key("Ctrl+U")}},
        {"\x1b[27;5;9~", "\t", {key("Tab")}},
        {"\x1b[27;3;13~", "\x1b\r", {key("Alt+Enter")}},
        {"\x1b[27;6;65~", "\x01", {key("Ctrl+A")}},
        {"\x1b[27;2;65~", "A", {key("A")}},
        {"\x1b[27;2;9~", "\x1b[Z", {key("Shift+Tab")}},
        {"\x1b[27;3;127~", "\x1b\x7f", {key("Alt+Backspace")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode_all(c.input).keys, c.keys) << ::testing::PrintToString(c.input);
        EXPECT_EQ(decode_all(c.classic).keys, c.keys) << ::testing::PrintToString(c.classic);
    }
    expect_cases({
        {"\x1b[8364u", {}, 1}, // €, which code page 437 lacks, beeps as typed
        {"\x1b[97;1:3u", {}},  // a release
        {"\x1b[1;5:3A", {}},
        {"\x1b[57358u", {}},   // Caps Lock
        {"\x1b[57441;2u", {}}, // Shift alone
        {"\x1b[57376u", {}},   // F13, a key the PC does not have
        {"\x1b[57428u", {}},   // a media key
        {"\x1b[55296u", {}},   // a surrogate
        {"\x1b[1114112u", {}}, // beyond Unicode
    });
}

TEST(KeyDecoder, Utf8TypedCharacters) {
    expect_cases({
        {"é", {key("Char 130")}},
        {"£", {key("Char 156")}},
        {"ÇüÑ", {key("Char 128"), key("Char 129"), key("Char 165")}},
        {"\u00a0", {key("Char 255")}},
        {"€", {}, 1}, // no code page 437 code: a beep
        {"a😀b", keys("ab"), 1},
        {"☺", {}, 1},
        // Invalid UTF-8 is dropped without a beep; what follows it survives.
        {"\xff", {}},
        {"\x80x", keys("x")},
        {"\xc3(", keys("(")},
        {"\xc3", {}},     // cut off at the end
        {"\xc0\xaf", {}}, // overlong
        {"\xe0\x80\xaf", {}},
        {"\xed\xa0\x80", {}},     // a surrogate
        {"\xf4\x90\x80\x80", {}}, // beyond U+10FFFF
        {"\xe2\x82x", keys("x")},
        {"\x9b"
         "A",
         keys("A")}, // an 8-bit CSI is no sequence
        {"\x9d"
         "0;t\x07",
         keys("0;t\x07")}, // nor an 8-bit OSC a string
    });
}

TEST(KeyDecoder, SequencesSplitAtEveryByte) {
    const std::vector<Case> cases = {
        {"\x1b[1;5C", {key("Ctrl+Right")}},
        {"\x1b[24;2~", {key("Shift+F12")}},
        {"\x1b\x1b[A", {key("Alt+Up")}},
        {"\x1b[[B", {key("F2")}},
        {"\x1bOP", {key("F1")}},
        {"é", {key("Char 130")}},
        {"€a", keys("a"), 1},
        {"\xf0\x9f\x98\x80", {}, 1},
        {"x\x1b[3~y", keys("x{Del}y")},
        {"\x1b\x7fz", keys("{Alt+Backspace}z")},
        {"\x1b\rz", keys("{Alt+Enter}z")},
        {"\x1b\x1bz", keys("{Alt+Esc}z")},
        {"\x1b\xc3\xa9z", keys("z")},
        {"\x1b]11;rgb:0000/0000/0000\x1b\\z", keys("z")},
        {"\x1bP1$r0m\x1b\\z", keys("z")},
        {"\x1b_a\x07z", keys("z")},
        {"\x1b[M #$z", keys("z")},
        {"\x1b[<0;12;5mz", keys("z")},
        {"\x1b[200~ab\x1b[201~", keys("ab")},
        {"\x1b[99;5u\x1b[27;3;13~", keys("{Ctrl+C}{Alt+Enter}")},
        {"\x1b[49:33;2u\x1b[57417;5u", keys("!{Ctrl+Left}")},
    };
    for (const Case& c : cases) {
        for (std::size_t split = 1; split < c.input.size(); ++split) {
            KeyDecoder decoder;
            DecodedInput got;
            decoder.feed(c.input.substr(0, split), got);
            decoder.feed(c.input.substr(split), got);
            EXPECT_EQ(got.keys, c.keys) << ::testing::PrintToString(c.input) << " split " << split;
            EXPECT_EQ(got.beeps, c.beeps)
                << ::testing::PrintToString(c.input) << " split " << split;
            EXPECT_FALSE(decoder.incomplete());
        }
        KeyDecoder decoder;
        DecodedInput one_by_one;
        for (char byte : c.input)
            decoder.feed(std::string_view(&byte, 1), one_by_one);
        EXPECT_EQ(one_by_one.keys, c.keys) << ::testing::PrintToString(c.input);
    }
}

} // namespace
} // namespace zorix
