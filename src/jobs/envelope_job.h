// One envelope address label in double-width characters.
#pragma once

#include <string>

#include "console/text_console.h"
#include "printer/printer_channel.h"

namespace zorix {

// The job's entries, each exactly as typed.
struct EnvelopeAddress {
    std::string name;
    std::string street;
    std::string city_state;
    std::string zip;
};

// Runs the whole job and returns once the label has gone to the printer.
void run_envelope_job(TextConsole& console, PrinterChannel& printer);

} // namespace zorix
