// Reading the virtual printer's pages in tests: every mark, lines of evenly spaced cells, and
// the printed lines that leave their labels.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "paper/dot_matrix_printer.h"
#include "paper/fit_check.h"

namespace zorix::paper {

inline void PrintTo(const PrintedCharacter& c, std::ostream* out) {
    *out << "{code " << int(c.code) << ", x " << c.x << ", y " << c.y << ", pitch " << c.pitch
         << (c.bold ? ", bold" : "") << (c.double_strike ? ", double strike" : "")
         << (c.italic ? ", italic" : "") << (c.underline ? ", underline" : "")
         << (c.double_height ? ", double height" : "")
         << (c.user_glyph != no_user_glyph ? ", user glyph " + std::to_string(c.user_glyph) : "")
         << "}";
}

inline void PrintTo(const ImageColumn& c, std::ostream* out) {
    *out << "{x " << c.x << ", y " << c.y << ", width " << c.width << ", pins " << c.pins << "}";
}

inline DotMatrixPrinter printed(std::string_view bytes) {
    DotMatrixPrinter printer;
    printer.print(bytes);
    return printer;
}

// The lines `bytes` prints outside their labels, or plain stock's paper and sheets, on the
// stock `setting`.
inline std::vector<LineOutside> lines_outside_on(std::string_view setting, std::string_view bytes) {
    const DotMatrixPrinter printer = printed(bytes);
    const StockGeometry geometry(*parse_stock(setting));
    return lines_outside(FormsOnStock(printer.pages(), geometry));
}

inline std::size_t mark_count(const DotMatrixPrinter& printer) {
    std::size_t count = 0;
    for (const Page& page : printer.pages())
        count += page.characters.size();
    return count;
}

// One printed line as a row of cells from x; a blank in the text is a cell left empty.
struct Cells {
    int y;
    int x;
    int pitch;
    std::string text;
};

// The marks the rows leave, in the order they are listed, none of them in a second style.
inline std::vector<PrintedCharacter> marks_of(const std::vector<Cells>& rows) {
    std::vector<PrintedCharacter> marks;
    for (const Cells& row : rows)
        for (std::size_t i = 0; i < row.text.size(); ++i)
            if (row.text[i] != ' ')
                marks.push_back({.code = static_cast<std::uint8_t>(row.text[i]),
                                 .x = row.x + static_cast<int>(i) * row.pitch,
                                 .y = row.y,
                                 .pitch = row.pitch});
    return marks;
}

} // namespace zorix::paper
