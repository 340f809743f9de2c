/*
 * Reads the command line into settings and answers what needs no drawing. The option table ties
 * each spelling to a small function that stores its value, and the help text is built from the
 * same table. read_command_line lets the options override the defaults it was given, then settles
 * the mode, then checks the operands against that mode, keeping the first problem found.
 * answer_command_line comes next: it prints a refusal, the help or the version and gives the exit
 * status, or gives nothing when the work is still to be done.
 */
#include "render/program/render_options.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "command_line/argument_reader.h"
#include "command_line/options_help.h"
#include "command_line/refusal.h"
#include "version.h"

namespace zorix::render {

namespace {

constexpr std::string_view program_name = "zorix-render";

// The functions down to serve_value share one signature, because the option table holds pointers
// to them; those for options without a value leave the second parameter unnamed.
void help_mode(RenderCommandLine& line, std::string_view) {
    line.mode = Mode::Help;
}
void version_mode(RenderCommandLine& line, std::string_view) {
    line.mode = Mode::Version;
}
void stock_value(RenderCommandLine& line, std::string_view stock) {
    line.stock = stock;
}
void table_value(RenderCommandLine& line, std::string_view table) {
    line.table = table;
}
// Kept as text: the range is checked in main, which can then quote the value as it was typed.
void dpi_value(RenderCommandLine& line, std::string_view dpi) {
    line.dpi = dpi;
}
void format_value(RenderCommandLine& line, std::string_view format) {
    line.format = format;
}
// Sets a flag and not the mode, so that tell_mode can notice --check beside --serve in either
// order.
void check_flag(RenderCommandLine& line, std::string_view) {
    line.check = true;
}
void serve_value(RenderCommandLine& line, std::string_view target) {
    line.serve = target;
}

// --serve is left out of the help: zorix's printer ports start zorix-render with it.
// clang-format off
constexpr command_line::Option<RenderCommandLine> options[] = {
    {{"help",    'h', {}, "show this help, then exit", true}, help_mode},
    {{"version", 'V', {}, "show the version, then exit", true}, version_mode},
    {{"stock",   0, "STOCK",
      "the stock drawn on: plain (9.5x11-inch fanfold, the\n"
      "default), plain:WIDTHxLENGTH, or labels\n"
      "WIDTHxHEIGHT[@PITCH] in inches, such as 3.5x15/16"}, stock_value},
    {{"table",   0, "TABLE",
      "the character table the printer is set to: graphics\n"
      "(PC graphics, code page 437, the default) or italic"}, table_value},
    {{"dpi",     0, "N", "the PNG images' resolution, 72 to 1200 dots an inch (150)"}, dpi_value},
    {{"format",  0, "FORMAT",
      "pdf or png, for standard output; a file's name says\n"
      "it otherwise"}, format_value},
    {{"check",   0, {},
      "draw nothing: list each printed line off its label (on\n"
      "plain stock: off the paper or across a perforation),\n"
      "and exit 1 if there is one"}, check_flag},
    {{"serve",   0, "TARGET", {}}, serve_value},
};
// clang-format on

constexpr std::string_view usage_lines =
    "Usage: zorix-render [OPTION]... CAPTURE OUTPUT\n"
    "  or:  zorix-render --check [--stock STOCK] [--table TABLE] CAPTURE\n";

// A raw string: its line breaks are printed as they stand here, so the lines have to be wrapped by
// hand.
constexpr std::string_view description =
    R"(Draws what a 9-pin Epson dot-matrix printer prints from the bytes of CAPTURE,
dot by dot at full size on the stock: a PDF, or PNG images, one a page
(OUTPUT-1.png, OUTPUT-2.png, ...). CAPTURE is a file made with
ZORIX_LPT1=file:PATH, or any program's printer output; - reads standard input.
OUTPUT's name says its format, .pdf or .png; - writes the PDF, or the PNG image
of a single page, to standard output.
)";

constexpr std::string_view environment =
    R"(Environment:
  ZORIX_STOCK    the stock without --stock
  ZORIX_TABLE    the character table without --table

The manual: man zorix-render
)";

std::string help_text() {
    const std::string home(home_page);
    // The option list comes from the table that the parser reads, so a new option needs its help
    // text there alone.
    return std::string(usage_lines) + std::string(description) + "\n" +
           command_line::options_help(command_line::spellings_of<RenderCommandLine>(options)) +
           "\n" + std::string(environment) + "Report bugs to: <" + home + "/issues>\n" +
           "ZORIX home page: <" + home + ">\n";
}

std::string version_text() {
    return std::string(program_name) + " " + std::string(program_version) + "\n" +
           std::string(copyright_notice);
}

// Matches the exact lower-case names; PDF is refused.
std::optional<Target> target_named(std::string_view name) {
    if (name == "pdf") return Target::Pdf;
    if (name == "png") return Target::Png;
    if (name == "jobs") return Target::Jobs;
    return std::nullopt;
}

// The mode --check and --serve ask for, and what is wrong with them given together.
std::string tell_mode(RenderCommandLine& line) {
    // Has to come first, as the branches below would let --serve win and drop --check silently.
    if (line.check && line.serve) return "option '--check' does not go with --serve";
    if (line.serve) {
        const auto target = target_named(*line.serve);
        if (!target) return "--serve " + std::string(*line.serve) + ": give pdf, png or jobs";
        line.serve_target = *target;
        line.mode = Mode::Serve;
    } else if (line.check) {
        line.mode = Mode::Check;
    }
    // Help and version never get here, so a mode other than Draw is Check or Serve, and line.check
    // tells which one to name.
    if (line.format && line.mode != Mode::Draw)
        return std::string("option '--format' does not go with ") +
               (line.check ? "--check" : "--serve");
    return {};
}

// The operands the mode takes, by the names the usage gives them.
std::vector<std::string_view> operand_names(const RenderCommandLine& line) {
    // The number of names is also the number of operands required; operands_problem compares the
    // two counts.
    if (line.mode == Mode::Draw) return {"CAPTURE", "OUTPUT"};
    if (line.mode == Mode::Serve && line.serve_target == Target::Jobs) return {};
    return {line.mode == Mode::Check ? "CAPTURE" : "PATH"};
}

// "missing OUTPUT operand after 'labels.prn'", "unexpected argument 'more.pdf'".
std::string operands_problem(const RenderCommandLine& line) {
    const std::vector<std::string_view> names = operand_names(line);
    const std::vector<std::string_view>& given = line.files;
    // Names the first surplus operand: with two expected and four given, the third.
    if (given.size() > names.size())
        return "unexpected argument '" + std::string(given[names.size()]) + "'";
    if (given.size() == names.size()) return {};
    std::string text = "missing";
    // Starts at the first operand not given. With none given for drawing, the text becomes
    // "missing CAPTURE and OUTPUT operands".
    for (std::size_t index = given.size(); index < names.size(); ++index)
        text += (index > given.size() ? " and " : " ") + std::string(names[index]);
    text += names.size() - given.size() > 1 ? " operands" : " operand";
    if (!given.empty()) text += " after '" + std::string(given.back()) + "'";
    return text;
}

// Writes the whole text to standard output: 0, or 1 with the system's reason.
int write_answer(const std::string& text) {
    // The flush is part of the test: fwrite may only have filled the buffer, and a full disk would
    // show no sooner than here.
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
        return 0;
    std::fprintf(stderr, "zorix-render: write error: %s\n", std::strerror(errno));
    return 1;
}

} // namespace

RenderCommandLineReading read_command_line(std::span<char* const> arguments, std::string_view stock,
                                           std::string_view table) {
    // The caller's values go in as defaults, so an option on the command line replaces them.
    RenderCommandLine defaults;
    defaults.stock = stock;
    defaults.table = table;
    auto read = command_line::read_options<RenderCommandLine>(options, arguments, defaults);
    RenderCommandLineReading reading{std::move(read.settings), std::move(read.error)};
    reading.line.files = std::move(read.operands);
    // Help and version stop here, so they work without operands. After an error the mode may be
    // half settled, and further checks could hide the first problem.
    if (!reading.error.empty() || read.answered) return reading;
    reading.error = tell_mode(reading.line);
    // The operands wanted depend on the mode, so this must follow tell_mode.
    if (reading.error.empty()) reading.error = operands_problem(reading.line);
    return reading;
}

std::optional<int> answer_command_line(const RenderCommandLineReading& reading) {
    // Looked at before the mode, which may already be set when a later argument was wrong.
    if (!reading.error.empty()) {
        std::fputs(command_line::refusal(program_name, reading.error).c_str(), stderr);
        return command_line::wrong_arguments_status;
    }
    // Lists the modes without a default, so that a compiler can warn when a new one is not
    // handled.
    switch (reading.line.mode) {
    case Mode::Help:
        return write_answer(help_text());
    case Mode::Version:
        return write_answer(version_text());
    case Mode::Draw:
    case Mode::Check:
    case Mode::Serve:
        break;
    }
    return std::nullopt;
}

} // namespace zorix::render
