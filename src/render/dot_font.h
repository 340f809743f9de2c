// The characters of code page 437 as the print head's dots: each glyph of a monospaced font
// with full coverage (DejaVu Sans Mono, found with fontconfig), rasterised once onto the
// head's grid of 12 dot columns and 9 pins.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "paper/printed_page.h"

namespace zorix::render {

inline constexpr int dot_rows = 9;
inline constexpr int dot_columns = paper::dot_columns_per_cell;

// One character's dots as the glyph covers the grid: bit c of row r is the dot of column c
// (from the left) on pin r (from the top). The head strikes fewer (see struck_row).
struct DotMatrix {
    std::array<std::uint16_t, dot_rows> rows{};
    bool has(int row, int column) const { return (rows[row] >> column) & 1; }
    friend bool operator==(const DotMatrix&, const DotMatrix&) = default;
};

// The columns a pin strikes in one row of a character, bit c for (sub)column c. A wide
// cell (double width) strikes each of its 12 columns as two, 1/120 inch apart. A pin
// needs a column's rest between two strikes, so of two neighbours the right one is left
// out: a horizontal stroke is every other dot, as the printer prints it.
std::uint32_t struck_row(std::uint16_t row, bool wide);

class DotFont {
  public:
    // The font, or nothing with the reason in `reason`.
    static std::unique_ptr<DotFont> load(std::string& reason);
    ~DotFont();
    DotFont(const DotFont&) = delete;
    DotFont& operator=(const DotFont&) = delete;

    // The dots of a code, upright or in the printer's italic.
    const DotMatrix& dots(std::uint8_t code, bool italic) const { return glyphs_[italic][code]; }
    // The font file the dots come from.
    const std::string& file() const { return file_; }

  private:
    DotFont() = default;
    std::string file_;
    std::array<std::array<DotMatrix, 256>, 2> glyphs_{};
};

} // namespace zorix::render
