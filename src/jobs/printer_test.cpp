/*
 * Prints one fixed label after the start wait, with no copies question and no preview. The
 * double-width codes travel as lines of their own around the text, and two of the lines are
 * exactly 24 characters long.
 */
#include "jobs/printer_test.h"

#include <array>
#include <string>
#include <string_view>

#include "jobs/job_screens.h"
#include "printer/control_codes.h"
#include "version.h"

namespace zorix {

void run_printer_test(TextConsole& console, PrinterChannel& printer) {
    console.set_colour(Colour::BrightWhite, Colour::Blue);
    console.clear_screen();
    console.locate(5, 12);
    console.print_text("T H I S    I S    A    P R I N T E R    T E S T    O N L Y",
                       PrintEnding::NewLine);
    wait_for_start(console);
    print_test_label(printer);
}

void print_test_label(PrinterChannel& printer) {
    // Needs a name of its own: test_label holds only views, and a temporary would be gone before
    // the loop.
    const std::string first_line = "Line 1 TEST - ZORIX " + std::string(program_version);
    const std::array<std::string_view, 8> test_label = {
        control::double_width_on,
        first_line,
        "        Line 2",
        "123456789012345678901234",
        "                 -Thanks",
        "",
        "",
        control::double_width_off,
    };
    for (std::string_view line : test_label)
        printer.printer_line(line);
}

} // namespace zorix
