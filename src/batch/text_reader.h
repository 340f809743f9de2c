// Labels as plain text: each line a label line, labels separated by empty lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorix {

// The labels of `text`, each the lines of a run of lines that are not empty. Lines end with LF
// or CRLF; a run of several empty lines is one separation, and empty lines before the first
// label and after the last separate nothing. A line of blanks is a label line.
std::vector<std::vector<std::string>> read_text_labels(std::string_view text);

} // namespace zorix
