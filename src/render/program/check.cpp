/*
 * Writes one described line to `out` for each line that lines_outside finds, in the order found,
 * and tells whether it found one.
 */
#include "render/program/check.h"

#include "paper/fit_check.h"

namespace zorix::render {

bool report_lines_outside(std::string_view bytes, const paper::Stock& stock,
                          paper::CharacterTable table, std::FILE* out) {
    const auto outside = paper::lines_outside(bytes, stock, table);
    for (const paper::LineOutside& line : outside)
        std::fprintf(out, "%s\n", paper::describe(line).c_str());
    return !outside.empty();
}

} // namespace zorix::render
