// Labels of free text in standard, double-size or compressed characters: one job
// driven by the mode's row of a fixed table.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "console/text_console.h"
#include "printer/printer_channel.h"

namespace zorix {

enum class LabelMode { Standard, DoubleSize, Compressed };

// Runs one whole job and returns once the labels have gone to the printer.
void run_text_label_job(TextConsole& console, PrinterChannel& printer, LabelMode mode);

// How many lines a label of the mode has (8 or 4), and the line length its first screen
// announces as the maximum (48 or 24); a longer line is printed all the same.
int label_line_count(LabelMode mode);
int announced_line_length(LabelMode mode);

// The job's print stream: the mode's codes around `copies` times the lines, each label
// followed by two empty lines. `lines` holds the mode's line count of lines.
void print_label_copies(PrinterChannel& printer, LabelMode mode, std::int16_t copies,
                        std::span<const std::string> lines);

} // namespace zorix
