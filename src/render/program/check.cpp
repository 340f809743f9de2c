#include "render/program/check.h"

#include "paper/dot_matrix_printer.h"
#include "paper/fit_check.h"

namespace zorix::render {

bool report_lines_outside(std::string_view bytes, const paper::Stock& stock,
                          paper::CharacterTable table, std::FILE* out) {
    paper::DotMatrixPrinter printer(table);
    printer.print(bytes);
    const paper::StockGeometry geometry(stock);
    const auto outside = paper::lines_outside(paper::FormsOnStock(printer.pages(), geometry));
    for (const paper::LineOutside& line : outside)
        std::fprintf(out, "%s\n", paper::describe(line).c_str());
    return !outside.empty();
}

} // namespace zorix::render
