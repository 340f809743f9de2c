// A line of a label file as the label job's entry would hold it: UTF-8 made code page 437,
// each Tab expanded as the line editor expands it.
#pragma once

#include <string>
#include <string_view>

namespace zorix {

// The line, or what keeps it from being one (for a message after the record and line):
// invalid UTF-8, a character code page 437 has no code for, a control character or line
// break, which no entry can hold, or more characters than an entry holds (255).
struct LabelLine {
    std::string text;    // code page 437
    std::string problem; // empty when the line is good
};

LabelLine label_line(std::string_view utf8);

} // namespace zorix
