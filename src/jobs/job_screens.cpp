/*
 * Draws the fixed screens of a label job and reads the typed answers. A step places the cursor,
 * sets its colours and prints; where it asks something, it moves the cursor back over the field
 * before reading, since printing has moved it. The steps share the console's current colours: the
 * header, the copies question and the entry fields leave bright white on blue behind, while the
 * confirmation and the start wait leave bright white on red. A caller that needs another
 * background after those two must set it itself.
 */
#include "jobs/job_screens.h"

#include <array>

#include "console/box_text.h"

namespace zorix {

namespace {

using enum PrintEnding;
using namespace glyph;

// The whole answer is compared: "NO" is neither "N" nor "n".
bool is_either(std::string_view answer, std::string_view upper, std::string_view lower) {
    return answer == upper || answer == lower;
}

} // namespace

void draw_job_header(TextConsole& console, std::string_view title, int title_column,
                     int max_chars) {
    console.set_colour(Colour::BrightWhite, Colour::Blue);
    console.clear_screen();
    console.set_colour(Colour::BrightWhite, Colour::Green);
    console.locate(1, 15);
    console.print_text(box_row(double_top_left, double_horizontal, 49, double_top_right), NewLine);
    console.locate(2, 15);
    // The name's 9 characters with 20 blanks on both sides fill the 49 columns between the box's
    // edges.
    const std::string blanks(20, ' ');
    console.print_text(box_row(double_vertical, blanks + "Z O R I X" + blanks, double_vertical),
                       NewLine);
    console.locate(3, 15);
    console.print_text(box_row(double_vertical, ' ', 49, double_vertical), NewLine);
    console.locate(4, 15);
    console.print_text(box_row(double_vertical, " Maximum number of characters on each line is    ",
                               double_vertical),
                       NewLine);
    console.set_colour(blinking(Colour::BrightWhite), Colour::Red);
    // The box starts in column 15, so the 45 characters up to "is" end in column 60 and the number
    // takes the first of the four blanks behind them.
    console.locate(4, 61);
    console.print_text(std::to_string(max_chars), NewLine);
    console.set_colour(Colour::BrightWhite, Colour::Green);
    console.locate(5, 15);
    console.print_text(box_row(double_bottom_left, double_horizontal, 49, double_bottom_right),
                       NewLine);
    console.set_colour(Colour::Black, Colour::Green);
    console.locate(3, title_column);
    console.print_text(title, NewLine);
    console.set_colour(Colour::BrightWhite, Colour::Blue);
}

std::int16_t ask_copies(TextConsole& console) {
    console.locate(7, 23);
    console.print_text("HOW MANY COPIES WOULD YOU LIKE?", NewLine);
    console.set_colour(Colour::BrightWhite, Colour::Red);
    // The question ends in column 53; the red field is the two blanks in columns 55 and 56.
    console.locate(7, 55);
    console.print_text("  ", NewLine);
    console.locate(7, 55);
    const std::int16_t copies = console.read_count();
    console.set_colour(Colour::BrightWhite, Colour::Blue);
    return copies;
}

std::string enter_field(TextConsole& console, int row, int column,
                        std::string_view field_template) {
    console.locate(row, column);
    console.set_colour(Colour::BrightWhite, Colour::Red);
    console.print_text(field_template, NewLine);
    console.set_colour(Colour::BrightWhite, Colour::Blue);
    console.locate(row, column);
    return console.read_line();
}

bool confirm_preview(TextConsole& console, int top_row) {
    const std::array<std::string, 5> box = {
        box_row(double_top_left, double_horizontal, 21, double_top_right),
        box_row(double_vertical, " THIS IS THE WAY THE ", double_vertical),
        box_row(double_vertical, " LABELS WILL APPEAR. ", double_vertical),
        box_row(double_vertical, "    IS THIS OK?      ", double_vertical),
        box_row(double_bottom_left, double_horizontal, 21, double_bottom_right),
    };
    console.set_colour(Colour::BrightWhite, Colour::Grey);
    for (int k = 0; k < 5; ++k) {
        console.locate(top_row + k, 2);
        console.print_text(box[k], StayOnLine);
    }
    console.set_colour(Colour::BrightWhite, Colour::Red);
    // Column 18 is the blank right after the question mark; the cursor then returns onto the "Y"
    // shown there.
    console.locate(top_row + 3, 18);
    console.print_text("Y", NewLine);
    console.locate(top_row + 3, 18);
    // An empty answer therefore accepts the picture.
    return !is_either(console.read_answer(), "N", "n");
}

void wait_for_start(TextConsole& console) {
    const std::array<std::string, 5> box = {
        box_row(double_top_left, double_horizontal, 24, double_top_right),
        box_row(double_vertical, " - Ensure PRINTER is ON ", double_vertical),
        box_row(double_vertical, " - LABELS are ALIGNED   ", double_vertical),
        box_row(double_vertical, " -                      ", double_vertical),
        box_row(double_bottom_left, double_horizontal, 24, double_bottom_right),
    };
    for (int k = 0; k < 5; ++k) {
        console.locate(10 + k, 28);
        console.print_text(box[k], NewLine);
    }
    console.set_colour(Colour::BrightWhite, Colour::Red);
    std::string answer;
    do {
        // The prompt fits into the box's third text row, whose dash stands in column 30. A new
        // pass puts a fresh blank between the brackets, over whatever was typed there, and a pass
        // ends in red because the prompt of the next one needs that colour.
        console.locate(13, 32);
        console.print_text("PRESS 'C' TO START", NewLine);
        console.set_colour(Colour::BrightWhite, Colour::Blue);
        console.locate(16, 40);
        console.print_text("[ ]", NewLine);
        console.set_colour(Colour::BrightWhite, Colour::Red);
        console.locate(16, 41);
        console.print_text(" ", NewLine);
        console.locate(16, 41);
        answer = console.read_answer();
    } while (!is_either(answer, "C", "c"));
}

} // namespace zorix
