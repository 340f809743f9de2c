#include "jobs/printer_test.h"

#include <array>
#include <string_view>

#include "jobs/job_screens.h"

namespace zorix {

void run_printer_test(TextConsole& console, PrinterChannel& printer) {
    console.set_colour(15, 1);
    console.clear_screen();
    console.locate(5, 12);
    console.print_text("T H I S    I S    A    P R I N T E R    T E S T    O N L Y",
                       PrintEnding::NewLine);
    wait_for_start(console);
    constexpr std::array<std::string_view, 8> test_label = {
        "\x1BW1",
        "Line 1 TEST - ZORIX 4.07",
        "        Line 2",
        "123456789012345678901234",
        "                 -Thanks",
        "",
        "",
        "\x1BW0",
    };
    for (std::string_view line : test_label)
        printer.printer_line(line);
}

} // namespace zorix
