// The main menu: five numbered jobs in a framed box; the answer starts one of them.
#pragma once

#include <string_view>

#include "console/text_console.h"
#include "printer/printer_channel.h"

namespace zorix {

enum class MenuChoice {
    PrinterTest,
    StandardLabels,
    DoubleSizeLabels,
    CompressedLabels,
    EnvelopeLabel
};

// The choice of an answer: "0" to "3" exactly, everything else the envelope label.
MenuChoice menu_choice_for(std::string_view answer);

// Draws the menu, reads the answer, runs the chosen job and returns the choice once
// the job has returned.
MenuChoice run_main_menu(TextConsole& console, PrinterChannel& printer);

} // namespace zorix
