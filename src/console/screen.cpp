/*
 * Row-wide writes here go straight to the cell array and then mark the rows they touched, while
 * take_changes copies cells without marking the receiving frame.
 */
#include "console/screen.h"

#include <algorithm>

namespace zorix {

void Frame::fill_rows(int first, int last, ScreenCell cell) {
    // For row 25 the end index is 2000, one past the last cell.
    std::fill(cells_.begin() + index(first, 1), cells_.begin() + index(last + 1, 1), cell);
    for (int row = first; row <= last; ++row)
        mark(row, 1, screen_columns);
}

void Frame::scroll_up(int top, int bottom, ScreenCell blank) {
    // The ranges overlap, which a forward copy allows because the destination starts before the
    // source.
    std::copy(cells_.begin() + index(top + 1, 1), cells_.begin() + index(bottom + 1, 1),
              cells_.begin() + index(top, 1));
    for (int row = top; row < bottom; ++row)
        mark(row, 1, screen_columns);
    fill_rows(bottom, bottom, blank);
}

void Frame::take_changes(const Frame& next) {
    next.for_each_change([&](int row, int first, int last) {
        std::copy(next.cells_.begin() + index(row, first),
                  next.cells_.begin() + index(row, last) + 1, cells_.begin() + index(row, first));
    });
    border = next.border;
    cursor_row = next.cursor_row;
    cursor_column = next.cursor_column;
    cursor_shape = next.cursor_shape;
}

} // namespace zorix
