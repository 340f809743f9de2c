/*
 * Turns the arguments into settings, then either answers them on the standard streams or leaves
 * the caller to go on. Each entry of the option table names a small function that stores its value
 * in CommandLine without judging it. read_command_line() checks the combination once all is read,
 * so --copies may come before --print. answer_command_line() takes that result and gives an exit
 * status, or nothing when there is still work to do.
 */
#include "zorix_options.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "command_line/argument_reader.h"
#include "command_line/options_help.h"
#include "command_line/refusal.h"
#include "version.h"

namespace zorix {

namespace {

void help_mode(CommandLine& line, std::string_view) {
    line.mode = Mode::Help;
}
void version_mode(CommandLine& line, std::string_view) {
    line.mode = Mode::Version;
}
// JOB is stored as written. Whether it names a job is decided in batch_request(), after the other
// options and the file are known.
void print_mode(CommandLine& line, std::string_view job) {
    line.mode = Mode::Print;
    line.batch_arguments.job = job;
}
// Kept as text, so that a value such as 2x can be quoted back as it was typed.
void copies_value(CommandLine& line, std::string_view copies) {
    line.batch_arguments.copies = copies;
}
void format_value(CommandLine& line, std::string_view format) {
    line.batch_arguments.format = format;
}
void check_flag(CommandLine& line, std::string_view) {
    line.batch_arguments.check = true;
}

// clang-format off
constexpr command_line::Option<CommandLine> options[] = {
    {{"help",    'h', {},  "show this help, then exit", true}, help_mode},
    {{"version", 'V', {},  "show the version and the printers it has, then exit", true}, version_mode},
    {{"print",   0, "JOB", "print JOB's labels from FILE, without the screens", false}, print_mode},
    {{"copies",  0, "N",   "with --print: 0 to 32767 copies of each label (1)", false}, copies_value},
    {{"format",  0, "FORMAT", "with --print: csv or text (csv for FILE.csv)", false}, format_value},
    {{"check",   0, {},    "with --print: nothing printed if a line leaves its label", false}, check_flag},
};
// clang-format on

constexpr std::string_view usage_line =
    "Usage: zorix [OPTION]\n"
    "  or:  zorix --print JOB [--copies N] [--format FORMAT] [--check] [FILE | -]\n";

// The text starts right after the parenthesis, because a line break there would be printed.
constexpr std::string_view description =
    R"(ZORIX prints labels on a dot-matrix printer that understands the Epson control
codes: text labels in standard, double-size and compressed characters, envelope
address labels and a printer test label. Without an option it runs full screen
in a terminal of at least 80 columns and 25 rows.
)";

constexpr std::string_view labels_from_a_file =
    R"(With --print, ZORIX prints the labels of FILE (- or none: standard input) for
scripts and cron, without the screens: JOB is test, standard, double,
compressed or envelope (the menu's 0 to 4). FILE is UTF-8: CSV, a record a
label and a field a line, or text, a line a label line and an empty line
between labels. The envelope and the printer test are sent N times.
)";

constexpr std::string_view environment =
    R"(Environment:
  ZORIX_LPT1     the printer; without it /dev/lp0
    DEVICE          a printer device: /dev/lp0, /dev/usb/lp0, /dev/ttyUSB0
    cups:QUEUE      a raw CUPS queue, sent the printer's bytes unchanged
    file:PATH       the printer's bytes added to a file
    pdf:PATH        the labels drawn as a dot-matrix printer prints them, a PDF
    png:PATH        the same as PNG images, one a page (PATH-1.png, ...)
    cups+pdf:QUEUE  each job drawn as a PDF for an ordinary CUPS printer
  ZORIX_STOCK    what pdf:, png: and cups+pdf: draw on: plain (9.5x11-inch
                 fanfold, the default), plain:WIDTHxLENGTH, or labels
                 WIDTHxHEIGHT[@PITCH] in inches (3.5x15/16)
  ZORIX_TABLE    the character table of the printer that pdf:, png: and
                 cups+pdf: draw: graphics (PC graphics, the default) or italic
  TERM           the terminal's type; it must be set and not dumb
  COLORTERM      truecolor or 24bit: the exact colours of the PC palette
  CUPS_SERVER    the CUPS server, as for every CUPS program

The manuals: man zorix, man zorix-render
)";

#ifdef ZORIX_HAVE_CUPS
// The help lists the cups: and pdf: printers in every build; this line and the next one in
// --version tell which of them the build supports.
constexpr std::string_view cups_support = "yes";
#else
constexpr std::string_view cups_support = "no (built without libcups2-dev)";
#endif
#ifdef ZORIX_HAVE_RENDER
constexpr std::string_view render_support = "yes (zorix-render)";
#else
constexpr std::string_view render_support = "no (built without libcairo2-dev)";
#endif

// The list of options comes from the table that the reading uses, so a new entry appears in it
// without another edit. The usage line is separate text and has to be changed by hand.
std::string help_text() {
    const std::string home = std::string(home_page);
    return std::string(usage_line) + std::string(description) + "\n" +
           command_line::options_help(command_line::spellings_of<CommandLine>(options)) + "\n" +
           std::string(labels_from_a_file) + "\n" + std::string(environment) + "Report bugs to: <" +
           home + "/issues>\n" + "ZORIX home page: <" + home + ">\n";
}

std::string version_text() {
    return "zorix " + std::string(program_version) + "\n" + std::string(copyright_notice) +
           "\nCUPS printing: " + std::string(cups_support) +
           "\nRendering to PDF and PNG: " + std::string(render_support) + "\n";
}

// The name of an option of --print's given without it, if any.
const char* batch_option_given(const BatchArguments& arguments) {
    // An option given with an empty value still counts as given. When several are given, the first
    // in this order is named: --check --copies 2 without --print reports copies.
    if (arguments.copies) return "copies";
    if (arguments.format) return "format";
    if (arguments.check) return "check";
    return nullptr;
}

// Writes the whole text to standard output: 0, or 1 with the system's reason.
int write_answer(const std::string& text) {
    // fwrite may only fill the buffer, so a full disk can first show at the flush; without it the
    // program would return 0 for lost output. After a short write the flush is skipped, which
    // leaves errno from the call that failed.
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
        return 0;
    std::fprintf(stderr, "zorix: write error: %s\n", std::strerror(errno));
    return 1;
}

} // namespace

CommandLineReading read_command_line(std::span<char* const> arguments) {
    auto read = command_line::read_options<CommandLine>(options, arguments);
    // Only the settings and the error are moved out; read.answered and read.operands are still
    // needed below.
    CommandLineReading reading{std::move(read.settings), std::move(read.error)};
    CommandLine& line = reading.line;
    // An earlier error keeps its own message, and a request for help or version is not checked
    // further: --copies 2 --help shows the help instead of saying that --copies goes with --print.
    if (!reading.error.empty() || read.answered) return reading;
    // The operands are --print's file; without --print there are none, nor its options.
    if (line.mode == Mode::Print) {
        line.batch_arguments.files = std::move(read.operands);
        // batch_request() gives a request or a problem, so both are handed on without a test:
        // after a problem line.batch stays empty.
        BatchOptions batch = batch_request(line.batch_arguments);
        line.batch = batch.request;
        reading.error = std::move(batch.problem);
    } else if (!read.operands.empty()) {
        // Only the first operand is named, however many there are.
        reading.error = "unexpected argument '" + std::string(read.operands.front()) + "'";
    } else if (const char* alone = batch_option_given(line.batch_arguments)) {
        reading.error = std::string("option '--") + alone + "' goes with --print";
    }
    return reading;
}

std::optional<int> answer_command_line(const CommandLineReading& reading) {
    // The error has to be looked at before the mode, which may be set all the same: --print labels
    // leaves Mode::Print with an error and no batch, and the switch would let it through.
    if (!reading.error.empty()) {
        std::fputs(command_line::refusal("zorix", reading.error).c_str(), stderr);
        return command_line::wrong_arguments_status;
    }
    switch (reading.line.mode) {
    case Mode::Help:
        return write_answer(help_text());
    case Mode::Version:
        return write_answer(version_text());
    // Both modes go on to the real work, so the caller has to look at the mode to tell them apart.
    // There is no default, so that a compiler can warn of a Mode left out.
    case Mode::Run:
    case Mode::Print:
        break;
    }
    return std::nullopt;
}

} // namespace zorix
