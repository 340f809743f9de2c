/*
 * Appends SGR sequences to the caller's string and sends nothing itself. A change compares the
 * wanted attribute with attribute_ and spells out the parts that differ, each colour becoming
 * either an RGB triple or an ANSI number. The appended bytes have to reach the terminal, since
 * attribute_ is updated as if they had.
 */
#include "terminal/terminal_pen.h"

#include <array>

#include "console/screen.h"
#include "terminal/control_sequences.h"

namespace zorix {

namespace {

// PC colour numbers 0-7 as ANSI colour numbers (PC 1 blue is ANSI 4, PC 4 red is ANSI 1).
constexpr std::array<int, 8> ansi_of = {0, 4, 2, 6, 1, 5, 3, 7};

struct Rgb {
    int red, green, blue;
};
constexpr std::array<Rgb, 16> vga_palette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// A PC colour 0-15 as the parameters of SGR.
void append_colour(std::string& out, int colour, bool background, bool truecolor) {
    if (truecolor) {
        const Rgb& rgb = vga_palette[colour];
        out += background ? "48;2;" : "38;2;";
        append_number(out, rgb.red);
        out += ';';
        append_number(out, rgb.green);
        out += ';';
        append_number(out, rgb.blue);
    } else {
        // Bright colours have bases of their own: foreground 4 is 30 + 1 = 31, and foreground 12
        // is 90 + 1 = 91.
        const int base = colour < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
        append_number(out, base + ansi_of[colour % 8]);
    }
}

} // namespace

void TerminalPen::set_border(std::uint8_t border, std::string& out) {
    out += csi;
    out += "0;";
    append_colour(out, border & 0x0F, true, truecolor_);
    out += 'm';
    // With the pen unknown, the next set() writes both colours again, whatever attribute it is
    // given.
    attribute_.reset();
}

// From an unknown pen, a reset first.
void TerminalPen::change(std::uint8_t attribute, std::string& out) {
    const bool known = attribute_.has_value();
    out += csi;
    if (!known) out += "0;";
    // The reset turns blinking off, so an unknown pen counts as not blinking and 25 is needed only
    // after a known blinking one.
    if (blinks(attribute) != (known && blinks(*attribute_)))
        out += blinks(attribute) ? "5;" : "25;";
    if (!known || foreground_of(attribute) != foreground_of(*attribute_)) {
        append_colour(out, foreground_of(attribute), false, truecolor_);
        out += ';';
    }
    if (!known || background_of(attribute) != background_of(*attribute_)) {
        append_colour(out, background_of(attribute), true, truecolor_);
        out += ';';
    }
    // The last parameter's ';' becomes the final 'm'. With no parameter written, this would
    // overwrite the end of csi, so set() must not call here for the attribute in effect.
    out.back() = 'm';
    attribute_ = attribute;
}

} // namespace zorix
