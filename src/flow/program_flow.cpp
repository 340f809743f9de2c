/*
 * Runs the whole session on one console and printer: the title waits for a key, then the menu and
 * the closing question alternate until the user declines, and the farewell follows. Each screen
 * sets its colours before clearing, because clearing fills the window with the current ones. The
 * screens are built in the console's model and become visible when a wait or pause shows it.
 */
#include "flow/program_flow.h"

#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include "console/box_text.h"
#include "flow/main_menu.h"
#include "version.h"

namespace zorix {

namespace {

using enum PrintEnding;
using namespace glyph;

// MIRVELT in block letters, drawn with # for a full block, ^ for an upper half and
// _ for a lower half; the legs of the R are backslashes.
constexpr std::array<std::string_view, 4> banner_picture = {
    " #_    _#   ^#^   #^^^^_   #     #   #^^^^^   #        ^^^#^^^",
    " # ^__^ #    #    #____^   ^_   _^   #___     #           #   ",
    " #      #    #    #   \\     ^_ _^    #        #           #   ",
    " #      #   _#_   #    \\     ^_^     #_____   #_____      #   ",
};

// Works on a copy, as the picture is a view of constant text. Each mark is replaced by one byte,
// so the columns stay aligned, and blanks and backslashes pass through.
std::string banner_row(std::string_view picture) {
    std::string row(picture);
    for (char& c : row) {
        if (c == '#') c = full_block;
        if (c == '^') c = upper_half;
        if (c == '_') c = lower_half;
    }
    return row;
}

void show_title_screen(TextConsole& console);
bool ask_closing_question(TextConsole& console);
void show_farewell_screen(TextConsole& console);

} // namespace

void run_program(TextConsole& console, PrinterChannel& printer) {
    show_title_screen(console);
    for (;;) {
        // After a printer test the menu returns at once, since the closing question asks about
        // other labels.
        if (run_main_menu(console, printer) == MenuChoice::PrinterTest) continue;
        if (!ask_closing_question(console)) break;
    }
    show_farewell_screen(console);
}

namespace {

void show_title_screen(TextConsole& console) {
    console.set_colour(Colour::BrightWhite, Colour::Blue, Colour::Blue);
    console.clear_screen();
    console.set_colour(Colour::BrightWhite, Colour::LightGreen);
    // Each box row is 78 + 2 = 80 cells, which leaves the cursor past column 80, so the next print
    // wraps by itself and the box fills rows 1 to 3.
    console.print_text(box_row(double_top_left, double_horizontal, 78, double_top_right),
                       StayOnLine);
    console.print_text(box_row(double_vertical, ' ', 78, double_vertical), StayOnLine);
    console.print_text(box_row(double_bottom_left, double_horizontal, 78, double_bottom_right),
                       StayOnLine);
    console.locate(2, 2);
    // 34 + 9 + 35 = 78 cells, which fill the row between the two side lines without overwriting
    // them.
    console.print_text(std::string(34, ' ') + "Z O R I X" + std::string(35, ' '), NewLine);
    console.set_colour(Colour::BrightWhite, Colour::Blue);
    console.locate(4, 1);
    std::string version_row = "VERSION " + std::string(program_version);
    // Pads the text with blanks to the full row; a longer one would be cut at 80.
    version_row.resize(screen_columns, ' ');
    console.print_text(version_row, NewLine);
    console.set_colour(Colour::BrightWhite, Colour::LightRed);
    console.locate(21, 26);
    console.print_text(box_row(top_left, horizontal, 27, top_right), NewLine);
    console.locate(22, 26);
    console.print_text(box_row(vertical, " PRESS ANY KEY TO CONTINUE ", vertical), NewLine);
    console.locate(23, 26);
    console.print_text(box_row(bottom_left, horizontal, 27, bottom_right), NewLine);
    // poll_key never waits; wait_for_key blocks until a key is there without taking it.
    while (console.poll_key().empty())
        console.wait_for_key();
}

bool ask_closing_question(TextConsole& console) {
    console.set_colour(Colour::BrightWhite, Colour::Blue);
    console.clear_screen();
    console.locate(10, 20);
    console.print_text("WOULD YOU LIKE TO PRINT ANY OTHER LABELS (Y/N)? ", NewLine);
    // The question takes 48 cells from column 20, so the answer starts right after it.
    console.locate(10, 68);
    const std::string answer = console.read_answer();
    // Any other answer, even an empty one, leads back to the menu.
    return answer != "N" && answer != "n";
}

void show_farewell_screen(TextConsole& console) {
    console.set_colour(Colour::BrightWhite, Colour::Blue);
    console.clear_screen();
    // The first banner row is 62 cells wide, but only 59 remain from column 22, so print_text
    // moves it to row 12, column 1. The banner thus takes rows 12 to 15 and the thanks row 16.
    console.locate(11, 22);
    for (std::string_view picture : banner_picture)
        console.print_text(banner_row(picture), NewLine);
    console.print_text(
        " T H A N K S     Y O U     F O R      U S I N G      O U R      P R O D U C T", NewLine);
    // The pause shows the screen before waiting, so the farewell is seen before the clearing
    // below.
    console.pause(std::chrono::seconds(1));
    console.set_colour(Colour::White, Colour::Black, Colour::Black);
    console.clear_screen();
}

} // namespace

} // namespace zorix
