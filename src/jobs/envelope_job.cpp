/*
 * Collects an address in four fields, previews it on a drawn envelope and prints it once the user
 * has confirmed. A refused preview starts the entry again with a fresh address, and the printer
 * receives nothing from this job until the preview is accepted and the start wait is over. The
 * same address value feeds both the preview and the print, but each lays it out with its own
 * positions.
 */
#include "jobs/envelope_job.h"

#include <array>
#include <string>
#include <string_view>

#include "console/box_text.h"
#include "jobs/job_screens.h"
#include "printer/control_codes.h"

namespace zorix {

namespace {

using enum PrintEnding;
using namespace glyph;

constexpr int max_chars = 24; // the maximum line length the header announces
constexpr std::string_view address_template = "                        ";
constexpr std::string_view zip_template = "     -    ";

EnvelopeAddress enter_address(TextConsole& console) {
    draw_job_header(console, "E N V E L O P E    A D D R E S S    L A B E L", 18, max_chars);
    console.locate(7, 17);
    // The three blanks after PRINT fall on columns 48 to 50; the blinking 1 is written into the
    // middle one afterwards.
    console.print_text("THIS OPTION ALLOWS YOU TO PRINT   ADDRESS LABEL", NewLine);
    // LightRed is 12, so blinking gives 28, and on black the attribute becomes 12 + 128 = 140.
    console.set_colour(blinking(Colour::LightRed), Colour::Black);
    console.locate(7, 49);
    console.print_text("1", NewLine);
    console.set_colour(Colour::BrightWhite, Colour::Blue);
    console.locate(10, 5);
    console.print_text("           NAME:", NewLine);
    console.locate(12, 5);
    console.print_text(" STREET ADDRESS:", NewLine);
    console.locate(14, 5);
    console.print_text(" CITY AND STATE:", NewLine);
    console.locate(16, 5);
    console.print_text("            ZIP:", NewLine);
    EnvelopeAddress address;
    address.name = enter_field(console, 10, 22, address_template);
    address.street = enter_field(console, 12, 22, address_template);
    address.city_state = enter_field(console, 14, 22, address_template);
    // The ZIP template has 10 cells, so from column 36 the field ends at column 45.
    address.zip = enter_field(console, 16, 36, zip_template);
    return address;
}

void draw_envelope(TextConsole& console, const EnvelopeAddress& address) {
    const std::string side(44, ' ');
    const std::string stamp_top = box_row(top_left, horizontal, 4, top_right);
    const std::string stamp_bottom = box_row(bottom_left, horizontal, 4, bottom_right);
    const std::string stamp_middle = {vertical,   light_shade, dark_shade,
                                      dark_shade, light_shade, vertical};
    const std::array<std::string, 10> envelope = {
        box_row(top_left, horizontal, 44, top_right),
        vertical + (" " + std::string(9, light_shade) + std::string(27, ' ')) + stamp_top + " " +
            vertical,
        vertical + std::string(37, ' ') + stamp_middle + " " + vertical,
        vertical + std::string(37, ' ') + stamp_bottom + " " + vertical,
        vertical + side + vertical,
        vertical + side + vertical,
        vertical + side + vertical,
        vertical + side + vertical,
        vertical + side + vertical,
        box_row(bottom_left, horizontal, 44, bottom_right),
    };
    // Clearing before the colour change keeps the surroundings in the earlier colours, so only the
    // envelope gets the light background (15 % 8 = 7).
    console.clear_screen();
    console.set_colour(Colour::Black, Colour::BrightWhite);
    for (int k = 0; k < 10; ++k) {
        // The envelope covers rows 2 to 11 and columns 25 to 70.
        console.locate(2 + k, 25);
        console.print_text(envelope[k], StayOnLine);
    }
    // The address goes over the blank rows 6 to 9, so it must be printed after the envelope.
    console.locate(6, 41);
    console.print_text(address.name, StayOnLine);
    console.locate(7, 41);
    console.print_text(address.street, StayOnLine);
    console.locate(8, 41);
    console.print_text(address.city_state, StayOnLine);
    console.locate(9, 50);
    console.print_text(address.zip, StayOnLine);
}

} // namespace

void run_envelope_job(TextConsole& console, PrinterChannel& printer) {
    for (;;) {
        const EnvelopeAddress address = enter_address(console);
        draw_envelope(console, address);
        // Going round again discards this address, and all four fields are asked for anew.
        if (!confirm_preview(console, 11)) continue;
        console.set_colour(Colour::BrightWhite, Colour::Blue);
        console.clear_screen();
        wait_for_start(console);
        print_address(printer, address);
        return;
    }
}

int announced_address_length() {
    return max_chars;
}

void print_address(PrinterChannel& printer, const EnvelopeAddress& address) {
    // Double width is switched on before the first address line and off after the last, so that
    // later output does not inherit it.
    printer.printer_line(control::double_width_on);
    printer.printer_line(address.name);
    printer.printer_line(address.street);
    printer.printer_line(address.city_state);
    // The 14 blanks and a ZIP of 10 characters make 24, the announced line length, which sets the
    // ZIP at the right end of the line.
    printer.printer_spaces(14);
    printer.printer_line(address.zip);
    printer.printer_line(control::double_width_off);
}

} // namespace zorix
