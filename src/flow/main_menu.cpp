/*
 * Paints the menu into the console's screen model, reads one answer and runs the matching job to
 * its end before returning the choice. The drawing goes from back to front: background, framed box
 * with its shadow, then title, items, prompt and answer brackets written over it. Each piece
 * depends on the colour set just before it, so the order of the calls matters.
 */
#include "flow/main_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "console/box_text.h"
#include "jobs/envelope_job.h"
#include "jobs/printer_test.h"
#include "jobs/text_label_job.h"

namespace zorix {

namespace {

using enum PrintEnding;
using namespace glyph;

void draw_menu(TextConsole& console) {
    // The row is 1 + 19 + 1 + 4 + 1 + 19 + 1 = 46 cells. Printed from column 17 it ends at column
    // 62, and its four blanks fall on columns 38 to 41, where the title is written later.
    const std::string top = double_top_left + std::string(19, double_horizontal) + double_left_tab +
                            "    " + double_right_tab + std::string(19, double_horizontal) +
                            double_top_right;
    const std::string side = box_row(double_vertical, ' ', 44, double_vertical);
    const std::string bottom =
        box_row(double_bottom_left, double_horizontal, 44, double_bottom_right);
    const std::string shadow(1, full_block);

    console.set_colour(Colour::BrightWhite, Colour::Blue);
    console.clear_screen();
    // A background above 7 loses its bright bit: LightCyan is 11, and 11 % 8 = 3, so the box
    // appears in plain cyan.
    console.set_colour(Colour::Blue, Colour::LightCyan);
    console.locate(6, 17);
    console.print_text(top, NewLine);
    for (int row = 7; row <= 17; ++row) {
        console.locate(row, 17);
        console.print_text(side, NewLine);
        // The shadow is a full block in column 63, just right of the box, so its black comes from
        // the foreground colour. The box colours must be restored before the next side is printed.
        console.set_colour(Colour::Black, Colour::Blue);
        console.locate(row, 63);
        console.print_text(shadow, NewLine);
        console.set_colour(Colour::Blue, Colour::LightCyan);
    }
    console.locate(18, 17);
    console.print_text(bottom, NewLine);
    console.set_colour(Colour::Black, Colour::Blue);
    console.locate(18, 63);
    console.print_text(shadow, NewLine);
    console.locate(19, 18);
    // These 46 half blocks cover columns 18 to 63, one column right of the box, which completes
    // the offset shadow.
    console.print_text(std::string(46, upper_half), NewLine);

    console.set_colour(Colour::BrightWhite, Colour::LightCyan);
    console.locate(6, 38);
    console.print_text("MENU", NewLine);

    constexpr std::array<std::string_view, 5> items = {
        "0.  Printer Test",
        "1.  Standard Characters",
        "2.  Double High, Double Wide Characters",
        "3.  Compressed Characters",
        "4.  Envelope Address Label",
    };
    console.set_colour(Colour::Black, Colour::LightCyan);
    for (int k = 0; k < 5; ++k) {
        // The items take every second row: 8, 10, 12, 14 and 16.
        console.locate(8 + 2 * k, 20);
        console.print_text(items[k], NewLine);
    }

    console.set_colour(Colour::Yellow, Colour::Red);
    console.locate(18, 23);
    console.print_text("PRESS THE APPROPRIATE NUMBER KEY", NewLine);
    console.set_colour(Colour::BrightWhite, Colour::Black);
    console.locate(20, 37);
    console.print_text("[ ]", NewLine);
}

// The choice of an answer: "0" to "3" exactly, everything else the envelope label.
MenuChoice menu_choice_for(std::string_view answer) {
    if (answer == "0") return MenuChoice::PrinterTest;
    if (answer == "1") return MenuChoice::StandardLabels;
    if (answer == "2") return MenuChoice::DoubleSizeLabels;
    if (answer == "3") return MenuChoice::CompressedLabels;
    // An empty answer ends up here as well as "4", so there is no refusal and no second question.
    return MenuChoice::EnvelopeLabel;
}

} // namespace

MenuChoice run_main_menu(TextConsole& console, PrinterChannel& printer) {
    draw_menu(console);
    // Printing the brackets with NewLine moved the cursor to row 21; it goes back to the blank
    // between them, in column 38.
    console.locate(20, 38);
    const MenuChoice choice = menu_choice_for(console.read_answer());
    switch (choice) {
    case MenuChoice::PrinterTest:
        run_printer_test(console, printer);
        break;
    case MenuChoice::StandardLabels:
        run_text_label_job(console, printer, LabelMode::Standard);
        break;
    case MenuChoice::DoubleSizeLabels:
        run_text_label_job(console, printer, LabelMode::DoubleSize);
        break;
    case MenuChoice::CompressedLabels:
        run_text_label_job(console, printer, LabelMode::Compressed);
        break;
    case MenuChoice::EnvelopeLabel:
        run_envelope_job(console, printer);
        break;
    }
    return choice;
}

} // namespace zorix
