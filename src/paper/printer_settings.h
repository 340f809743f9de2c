// The settings the printer's commands change, as they stand after power-on or ESC @.
#pragma once

#include <array>
#include <cstdint>

#include "paper/printed_page.h"

namespace zorix::paper {

enum class CharacterPitch : std::uint8_t { Pica10, Elite12, Micron15 };

struct PrinterSettings {
    CharacterPitch pitch = CharacterPitch::Pica10;
    bool condensed = false;       // SI, ESC SI until DC2
    bool double_width = false;    // ESC W 1 until ESC W 0
    bool one_line_double = false; // SO until DC4, ESC W 0 or the end of the line
    bool bold = false;
    bool double_strike = false;
    bool italic = false;
    bool underline = false;
    bool double_height = false; // ESC w 1 until ESC w 0
    int line_spacing = default_line_spacing_y;
    int left_margin = 0;
    int right_margin = line_length_x;
    bool italic_table = false;             // ESC t 0; the PC graphics table otherwise
    bool upper_controls_printable = false; // ESC 6: 128-159 print in the italic table
    std::uint8_t national_set = 0;         // ESC R: USA
    bool user_characters = false;          // ESC % 1: codes 32-127 from the user-defined set
    // The densities (ESC * modes) of ESC K, L, Y and Z, which ESC ? assigns.
    std::array<std::uint8_t, 4> image_modes{0, 1, 2, 3};
};

// Cell widths of 10, 12 and 15 cpi, normal and condensed: condensed 10 cpi is 17.14 cpi,
// condensed 12 cpi is 20 cpi, and 15 cpi has no condensed form.
inline constexpr std::array<std::array<int, 2>, 3> cell_widths{{{72, 42}, {60, 36}, {48, 48}}};

// The width of a column at the pitch, before double width: the unit of margins.
inline int column_width(const PrinterSettings& settings) {
    return cell_widths[static_cast<int>(settings.pitch)][settings.condensed ? 1 : 0];
}

// The width of the next character's cell.
inline int character_width(const PrinterSettings& settings) {
    const bool doubled = settings.double_width || settings.one_line_double;
    return column_width(settings) * (doubled ? 2 : 1);
}

} // namespace zorix::paper
