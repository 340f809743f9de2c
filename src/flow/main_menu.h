// The main menu: five numbered jobs in a framed box; the answer starts one of them.
#pragma once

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

// Draws the menu, reads the answer, runs the chosen job and returns the choice once
// the job has returned.
MenuChoice run_main_menu(TextConsole& console, PrinterChannel& printer);

} // namespace zorix
