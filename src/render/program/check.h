// zorix-render --check: the printed lines of a capture that leave their labels, in words.
#pragma once

#include <cstdio>
#include <string_view>

#include "paper/character_table.h"
#include "paper/stock.h"

namespace zorix::render {

// Prints the bytes on the stock, the printer set to `table`, and writes a line to `out` for each
// printed line that leaves its label (on plain stock, the paper or its sheet), its text in UTF-8;
// whether there was one.
bool report_lines_outside(std::string_view bytes, const paper::Stock& stock,
                          paper::CharacterTable table, std::FILE* out);

} // namespace zorix::render
