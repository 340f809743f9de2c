// Keys by name for tests: key("Ctrl+Left") is one key (the names of parse_key), and a key
// script such as keys("ab{Left}{Ctrl+T}") is plain bytes as character keys and {Name} for a
// named key.
#pragma once

#include <ostream>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace zorix {

// Failure messages show a key by its name.
void PrintTo(const Key& key, std::ostream* out);

namespace testing {

// The key of a name; an unknown name fails the test.
Key key(std::string_view name);
std::vector<Key> keys(std::string_view script);

} // namespace testing
} // namespace zorix
