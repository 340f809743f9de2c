// The bit images of a 9-pin printer: their densities, and the pins a byte of image data fires.
#pragma once

#include <array>
#include <cstdint>

#include "paper/printed_page.h"

namespace zorix::paper {

struct ImageDensity {
    int step; // from column to column, in 1/720 inch
    // At high speed a pin cannot fire in two neighbouring columns: of two dots side by side
    // the right one is left out.
    bool no_adjacent_dots = false;
};

// The 9-pin densities of ESC * m, m = 0 to 7: 60, 120, 120 at high speed, 240, 80, 72, 90
// and 144 dots an inch. ESC K, L, Y and Z print in modes 0 to 3 until ESC ? assigns others.
inline constexpr std::array<ImageDensity, 8> image_densities{{
    {12},
    {6},
    {6, true},
    {3},
    {9},
    {10},
    {8},
    {5},
}};

// The two densities of ESC ^ m, m = 0 and 1, whose columns have 9 pins.
inline constexpr std::array<ImageDensity, 2> nine_pin_densities{{{12}, {6}}};

// A byte of image data fires pins 1-8 from its highest bit down; ESC ^'s second byte adds
// pin 9 with its highest bit.
constexpr PinColumn pins_of(std::uint8_t top, std::uint8_t ninth = 0) {
    PinColumn pins = 0;
    for (int pin = 0; pin < 8; ++pin)
        if ((top >> (7 - pin)) & 1) pins |= PinColumn(1u << pin);
    if (ninth & 0x80) pins |= PinColumn(1u << 8);
    return pins;
}

} // namespace zorix::paper
