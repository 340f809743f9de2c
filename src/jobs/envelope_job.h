// One envelope address label in double-width characters.
#pragma once

#include <string>

#include "console/text_console.h"
#include "printer/printer_channel.h"

namespace zorix {

// Runs the whole job and returns once the label has gone to the printer.
void run_envelope_job(TextConsole& console, PrinterChannel& printer);

// The job's entries, each exactly as typed.
struct EnvelopeAddress {
    std::string name;
    std::string street;
    std::string city_state;
    std::string zip;
};

// The line length the job's first screen announces as the maximum; a longer entry is
// printed all the same.
int announced_address_length();

// The label's print stream: double width, the address, the ZIP code 14 blanks in.
void print_address(PrinterChannel& printer, const EnvelopeAddress& address);

} // namespace zorix
