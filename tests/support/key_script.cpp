/*
 * Turns key names and scripts into keys, and shows keys by name in test failures.
 */
#include "support/key_script.h"

#include <gtest/gtest.h>

#include <string>

namespace zorix {

void PrintTo(const Key& key, std::ostream* out) {
    *out << to_string(key);
}

namespace testing {

Key key(std::string_view name) {
    const auto found = parse_key(name);
    // ADD_FAILURE does not stop the test, so a default key is returned and the script goes on.
    if (!found) ADD_FAILURE() << "no key named " << name;
    return found.value_or(Key{});
}

std::vector<Key> keys(std::string_view script) {
    std::vector<Key> result;
    while (!script.empty()) {
        const auto close = script.find('}');
        // A brace without a close, or the empty pair {}, counts as plain characters: {} gives two
        // keys.
        if (script.front() == '{' && close != std::string_view::npos && close > 1) {
            result.push_back(key(script.substr(1, close - 1)));
            script.remove_prefix(close + 1);
        } else {
            result.push_back(Key::character(static_cast<std::uint8_t>(script.front())));
            script.remove_prefix(1);
        }
    }
    return result;
}

} // namespace testing
} // namespace zorix
