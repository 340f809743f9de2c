#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/key_script.h"

namespace zorix {
namespace {

using Keys = std::vector<Key>;

Key ch(int code) {
    return Key::character(static_cast<std::uint8_t>(code));
}
Key ext(int code) {
    return Key::extended(static_cast<std::uint8_t>(code));
}

// All the keys of `input` fed at once, then the short wait passing.
DecodedInput decode_all(std::string_view input) {
    KeyDecoder decoder;
    DecodedInput got = decoder.feed(input);
    const DecodedInput rest = decoder.timeout();
    got.keys.insert(got.keys.end(), rest.keys.begin(), rest.keys.end());
    got.beeps += rest.beeps;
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
        {"\x1b[a", {ext(72)}},    // Shift+Up
        {"\x1b[d", {ext(75)}},    // Shift+Left
        {"\x1bOa", {ext(141)}},   // Ctrl+Up
        {"\x1bOd", {ext(115)}},   // Ctrl+Left
        {"\x1bOc", {ext(116)}},   // Ctrl+Right
        {"\x1b[2^", {ext(146)}},  // Ctrl+Ins
        {"\x1b[2$", {ext(82)}},   // Shift+Ins
        {"\x1b[3$", {ext(83)}},   // Shift+Del
        {"\x1b[7^", {ext(119)}},  // Ctrl+Home
        {"\x1b[8^", {ext(117)}},  // Ctrl+End
        {"\x1b[5^", {ext(132)}},  // Ctrl+PgUp
        {"\x1b[6^", {ext(118)}},  // Ctrl+PgDn
        {"\x1b[11^", {ext(94)}},  // Ctrl+F1
        {"\x1b[21^", {ext(103)}}, // Ctrl+F10
        {"\x1b[23$", {ext(135)}}, // Shift+F11
        {"\x1b[24$", {ext(136)}}, // Shift+F12
        {"\x1b[24^", {ext(138)}}, // Ctrl+F12
        {"\x1b[23@", {ext(137)}}, // Ctrl+Shift+F11: Ctrl wins
        {"\x1b[25~", {ext(86)}},  // F13 = Shift+F3
        {"\x1b[34~", {ext(93)}},  // F20 = Shift+F10
        {"\x1b[Z", {ext(15)}},    // Shift+Tab
        {"\x1bO5A", {ext(141)}},  // SS3 with the modifier alone
        {"\x1b[[E", {ext(63)}},   // Linux console F5
        {"\x1bOM", {ch(13)}},     // the keypad in application mode
        {"\x1bOp", {ch('0')}},
        {"\x1bOk", {ch('+')}},
        {"\x1b[57362u", {Key::ctrl_break()}}, // Pause, as kitty reports it
        {"\x1b[57362;5u", {Key::ctrl_break()}},
    });
}

TEST(KeyDecoder, CharactersAndControlKeys) {
    expect_cases({
        {"aZ 9~", {ch('a'), ch('Z'), ch(' '), ch('9'), ch('~')}},
        {"\r", {ch(13)}},
        {"\n", {ch(10)}}, // Ctrl+J, not Enter
        {"\x7f", {ch(8)}},
        {"\b", {ch(8)}},
        {"\t", {ch(9)}},
        {"\x03\x1d\x1c", {ch(3), ch(29), ch(28)}},
        {std::string(1, '\0'), {ext(3)}}, // Ctrl+@ as the PC reports it
    });
}

TEST(KeyDecoder, AltWithLettersAndDigits) {
    expect_cases({
        {"\x1bq", {ext(16)}},
        {"\x1bp", {ext(25)}},
        {"\x1bP", {ext(25)}},
        {"\x1b"
         "a",
         {ext(30)}},
        {"\x1bl", {ext(38)}},
        {"\x1bz", {ext(44)}},
        {"\x1bM", {ext(50)}},
        {"\x1bx", {ext(45)}},
        {"\x1b"
         "1",
         {ext(120)}},
        {"\x1b"
         "9",
         {ext(128)}},
        {"\x1b"
         "0",
         {ext(129)}},
        {"\x1b-", {ext(130)}},
        {"\x1b=", {ext(131)}},
        {"\x1b;", {}}, // Alt with a key that has no PC code
    });
}

TEST(KeyDecoder, LoneEscapeWaitsForTheTimeout) {
    KeyDecoder decoder;
    EXPECT_TRUE(decoder.feed("\x1b").keys.empty());
    EXPECT_TRUE(decoder.incomplete());
    EXPECT_EQ(decoder.timeout().keys, Keys{ch(27)});
    EXPECT_FALSE(decoder.incomplete());
    // Within the wait the same ESC starts Alt+key.
    EXPECT_TRUE(decoder.feed("\x1b").keys.empty());
    EXPECT_EQ(decoder.feed("k").keys, Keys{ext(37)});

    expect_cases({
        {"\x1b\x1b", {ch(27), ch(27)}},
        {"\x1b\x1b\x1b", {ch(27), ch(27), ch(27)}},
        {"\x1b\r", {ch(27), ch(13)}},
        {"\x1b\x1bk", {ch(27), ext(37)}},
        {"\x1bO", {ext(24)}}, // Alt+Shift+O, not the start of a sequence after all
        {"\x1b[", {}},        // a cut-off sequence
        {"\x1b[1;5", {}},
        {"\x1b\x1b[", {ch(27)}},
        {"\x1b\xc3\xa9", {ch(27), ch(130)}},
    });
}

TEST(KeyDecoder, UnknownAndBrokenSequencesNeverLeak) {
    expect_cases({
        {"\x1b[?1;2c", {}}, // a terminal's answer
        {"\x1b[200~x\x1b[201~", {ch('x')}},
        {"\x1b[1;5E", {}},
        {"\x1b[I", {}}, // focus
        {"\x1b[99~", {}},
        {"\x1b[27;5;9~", {}}, // modifyOtherKeys, never switched on
        {"\x1bOx1", {ch('8'), ch('1')}},
        {"\x1b[12\x01", {ch(1)}}, // broken off by a control character: that key counts
        {"\x1b[1\x1b[A", {ext(72)}},
        {"\x1b[" + std::string(40, '1') + "Ax", {ch('x')}}, // overlong, dropped up to its end
    });
    KeyDecoder decoder;
    EXPECT_TRUE(decoder.feed("\x1b[" + std::string(100, ';')).keys.empty());
    EXPECT_TRUE(decoder.feed(std::string(100, '2')).keys.empty());
    EXPECT_EQ(decoder.feed("~y").keys, Keys{ch('y')});
    // An overlong sequence cut off by the wait ends there.
    EXPECT_TRUE(decoder.feed("\x1b[" + std::string(40, '1')).keys.empty());
    EXPECT_TRUE(decoder.incomplete());
    EXPECT_TRUE(decoder.timeout().keys.empty());
    EXPECT_EQ(decoder.feed("12").keys, (Keys{ch('1'), ch('2')}));
}

TEST(KeyDecoder, Utf8TypedCharacters) {
    expect_cases({
        {"é", {ch(130)}},
        {"£", {ch(156)}},
        {"ÇüÑ", {ch(128), ch(129), ch(165)}},
        {"\u00a0", {ch(255)}},
        {"€", {}, 1}, // no code page 437 code: a beep
        {"a😀b", {ch('a'), ch('b')}, 1},
        {"☺", {}, 1},
        // Invalid UTF-8 is dropped without a beep; what follows it survives.
        {"\xff", {}},
        {"\x80x", {ch('x')}},
        {"\xc3(", {ch('(')}},
        {"\xc3", {}},     // cut off at the end
        {"\xc0\xaf", {}}, // overlong
        {"\xe0\x80\xaf", {}},
        {"\xed\xa0\x80", {}},     // a surrogate
        {"\xf4\x90\x80\x80", {}}, // beyond U+10FFFF
        {"\xe2\x82x", {ch('x')}},
    });
}

TEST(KeyDecoder, SequencesSplitAtEveryByte) {
    const std::vector<Case> cases = {
        {"\x1b[1;5C", {ext(116)}},
        {"\x1b[24;2~", {ext(136)}},
        {"\x1b\x1b[A", {ext(152)}},
        {"\x1b[[B", {ext(60)}},
        {"\x1bOP", {ext(59)}},
        {"é", {ch(130)}},
        {"€a", {ch('a')}, 1},
        {"\xf0\x9f\x98\x80", {}, 1},
        {"x\x1b[3~y", {ch('x'), ext(83), ch('y')}},
    };
    for (const Case& c : cases) {
        for (std::size_t split = 1; split < c.input.size(); ++split) {
            KeyDecoder decoder;
            DecodedInput got = decoder.feed(c.input.substr(0, split));
            const DecodedInput second = decoder.feed(c.input.substr(split));
            got.keys.insert(got.keys.end(), second.keys.begin(), second.keys.end());
            got.beeps += second.beeps;
            EXPECT_EQ(got.keys, c.keys) << ::testing::PrintToString(c.input) << " split " << split;
            EXPECT_EQ(got.beeps, c.beeps)
                << ::testing::PrintToString(c.input) << " split " << split;
            EXPECT_FALSE(decoder.incomplete());
        }
        KeyDecoder decoder;
        Keys one_by_one;
        for (char byte : c.input) {
            const DecodedInput got = decoder.feed(std::string_view(&byte, 1));
            one_by_one.insert(one_by_one.end(), got.keys.begin(), got.keys.end());
        }
        EXPECT_EQ(one_by_one, c.keys) << ::testing::PrintToString(c.input);
    }
}

} // namespace
} // namespace zorix
