// A CUPS queue of an ordinary printer (laser, inkjet, driverless IPP) as the printer:
// ZORIX_LPT1=cups+pdf:QUEUE. zorix-render draws each job as a PDF of the stock's pages, which
// goes to the queue as one job at 1:1, on paper of the stock's size.
#pragma once

#include <memory>
#include <string>

#include "paper/stock.h"
#include "ports/render_printer_port.h"
#include "printer/printer_port.h"
#include "printer/printer_wait.h"

namespace zorix {

// Defined only in builds with the libcups headers and zorix-render.
//
// open() asks the server about the queue first, then starts the renderer; flush() waits
// for the job's PDF and submits it; close() submits what is left. The waits on the server
// go through `wait`, as a raw queue's do.
std::unique_ptr<PrinterPort> make_cups_pdf_printer_port(std::string queue,
                                                        const paper::Stock& stock,
                                                        PrinterWait& wait = no_printer_wait(),
                                                        std::string renderer = renderer_program());

} // namespace zorix
