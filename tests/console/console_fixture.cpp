#include "console_fixture.h"

#include <map>

namespace zorix::testing {

namespace {
const std::map<std::string_view, Key, std::less<>> named_keys{
    {"Left", Key::extended(scan::left)},
    {"Right", Key::extended(scan::right)},
    {"Up", Key::extended(scan::up)},
    {"Down", Key::extended(scan::down)},
    {"Home", Key::extended(scan::home)},
    {"End", Key::extended(scan::end)},
    {"PgUp", Key::extended(scan::page_up)},
    {"Ins", Key::extended(scan::insert)},
    {"Del", Key::extended(scan::del)},
    {"CtrlLeft", Key::extended(scan::ctrl_left)},
    {"CtrlRight", Key::extended(scan::ctrl_right)},
    {"CtrlEnd", Key::extended(scan::ctrl_end)},
    {"CtrlHome", Key::extended(scan::ctrl_home)},
    {"ShiftTab", Key::extended(scan::shift_tab)},
    {"F1", Key::extended(scan::f1)},
    {"F10", Key::extended(scan::f10)},
    {"F12", Key::extended(scan::f12)},
    {"AltX", Key::extended(45)},
    {"Break", Key::ctrl_break()},
    {"BS", Key::character(8)},
    {"Tab", Key::character(9)},
    {"Esc", Key::character(27)},
    {"Enter", Key::character(13)},
};
} // namespace

std::vector<Key> keys(std::string_view script) {
    std::vector<Key> result;
    while (!script.empty()) {
        const auto close = script.find('}');
        if (script.front() == '{' && close != std::string_view::npos && close > 1) {
            const std::string_view name = script.substr(1, close - 1);
            script.remove_prefix(close + 1);
            if (name.size() == 2 && name[0] == '^') {
                result.push_back(Key::character(static_cast<std::uint8_t>(name[1] & 0x1F)));
            } else {
                const auto found = named_keys.find(name);
                if (found == named_keys.end())
                    ADD_FAILURE() << "no key named " << name;
                else
                    result.push_back(found->second);
            }
        } else {
            result.push_back(Key::character(static_cast<std::uint8_t>(script.front())));
            script.remove_prefix(1);
        }
    }
    return result;
}

void ConsoleTest::arrive(std::string_view script) {
    const auto all = keys(script);
    if (all.empty()) return;
    terminal.press(all.front());
    for (std::size_t i = 1; i < all.size(); ++i)
        terminal.also(all[i]);
}

void ConsoleTest::mark_rows() {
    for (int r = 1; r <= screen_rows; ++r) {
        console.locate(r, 1);
        console.print_text(std::string(1, static_cast<char>('A' + r - 1)), PrintEnding::StayOnLine);
    }
}

} // namespace zorix::testing
