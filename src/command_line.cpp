#include "command_line.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "batch/batch_options.h"
#include "version.h"

namespace zorix {

namespace {

constexpr std::string_view help_text =
    R"(Usage: zorix [--help | --version]
       zorix --print JOB [--copies N] [--format csv|text] [FILE | -]

ZORIX prints labels on a dot-matrix printer that understands the Epson control
codes: text labels in standard, double-size and compressed characters, envelope
address labels and a printer test label. Started without arguments it runs full
screen in a terminal of at least 80 columns and 25 rows.

Labels from a file, printed without the screens (for scripts and cron):
  --print JOB        the job for every label: test, standard, double, compressed
                     or envelope (the menu's 0 to 4)
  --copies N         0 to 32767 copies of each label (1); the envelope and the
                     printer test are sent N times
  --format csv|text  csv: a record a label, a field a line; text: a line a label
                     line, an empty line between labels (csv for FILE.csv)
  FILE               the labels in UTF-8; - or none: standard input

Environment:
  ZORIX_LPT1   the printer; without it /dev/lp0
                 DEVICE          a printer device: /dev/lp0, /dev/usb/lp0, /dev/ttyUSB0
                 cups:QUEUE      a raw CUPS queue, sent the printer's bytes unchanged
                 file:PATH       the printer's bytes appended to a file
                 pdf:PATH        the labels drawn as a dot-matrix printer prints them, a PDF
                 png:PATH        the same as PNG images, one a page (PATH-1.png, ...)
                 cups+pdf:QUEUE  each job drawn as a PDF for an ordinary CUPS printer
  ZORIX_STOCK  what pdf:, png: and cups+pdf: draw on: plain (fanfold, the default) or
               labels as WIDTHxHEIGHT[@PITCH] in inches, for example 3.5x15/16
  TERM         the terminal's type; it must be set and not dumb
  COLORTERM    truecolor or 24bit: the exact colours of the PC palette
  CUPS_SERVER  the CUPS server, as for every CUPS program

The manuals: man zorix, man zorix-render
)";

constexpr std::string_view usage_line = "Usage: zorix [--help | --version]\n";

#ifdef ZORIX_HAVE_CUPS
constexpr const char* cups_support = "yes";
#else
constexpr const char* cups_support = "no (built without libcups2-dev)";
#endif
#ifdef ZORIX_HAVE_RENDER
constexpr const char* render_support = "yes (zorix-render)";
#else
constexpr const char* render_support = "no (built without cairo and fontconfig)";
#endif

void put(std::string_view text, std::FILE* stream) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

} // namespace

std::optional<int> answer_command_line(std::span<char* const> arguments) {
    if (arguments.empty()) return std::nullopt;
    const std::string_view first = arguments[0];
    if (asks_for_batch(std::array{first})) return std::nullopt; // main hands the run over
    if (arguments.size() == 1 && first == "--help") {
        put(help_text, stdout);
        return 0;
    }
    if (arguments.size() == 1 && first == "--version") {
        std::printf("zorix %.*s\nCUPS printing: %s\nRendering to PDF and PNG: %s\n",
                    int(program_version.size()), program_version.data(), cups_support,
                    render_support);
        return 0;
    }
    put(usage_line, stderr);
    return 2;
}

} // namespace zorix
