// The PC's 16 colours as a terminal shows them: by ANSI colour index, or as the VGA palette's
// RGB on a terminal that takes truecolor.
#pragma once

#include <array>
#include <cstdint>

namespace zorix::testing {

// The ANSI index (0-15) of a PC colour (0-15). The two number red and blue, and cyan and brown
// (ANSI's yellow), the other way round, so the same swap gives the PC colour of an ANSI index.
inline constexpr int ansi_of_pc(int colour) {
    constexpr int swapped[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return swapped[colour % 8] + (colour & 8);
}
inline constexpr int pc_of_ansi(int index) {
    return ansi_of_pc(index);
}

// The RGB of each PC colour.
inline constexpr std::array<std::uint32_t, 16> vga_palette{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

} // namespace zorix::testing
