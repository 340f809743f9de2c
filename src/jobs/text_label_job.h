// Labels of free text in standard, double-size or compressed characters: one job
// driven by the mode's row of a fixed table.
#pragma once

#include "console/text_console.h"
#include "printer/printer_channel.h"

namespace zorix {

enum class LabelMode { Standard, DoubleSize, Compressed };

// Runs one whole job and returns once the labels have gone to the printer.
void run_text_label_job(TextConsole& console, PrinterChannel& printer, LabelMode mode);

} // namespace zorix
