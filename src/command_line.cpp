/*
 * Turns the program's arguments into settings for the run, and answers the help, the version and
 * wrong arguments on the standard streams. A Reader walks the arguments once, looks each option up
 * in one constexpr table and calls the function in its row, which writes into the CommandLine
 * being built. Only when the arguments run out are the operands and batch options checked against
 * the mode. answer_command_line then takes the result and returns an exit status if the program is
 * done, or nothing if it should go on. The help's option list comes from the same table, so a new
 * row is both read and described.
 */
#include "command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "version.h"

namespace zorix {

namespace {

// A row of the table below. value_name steers the reading as well as the help: an option with one
// consumes a value, an option without one refuses it.
struct Option {
    std::string_view name;       // the long form, after "--"
    char letter;                 // the short form, after "-"; 0 for none
    std::string_view value_name; // what the option takes, shown in the help; empty for nothing
    std::string_view help;
    bool answered_at_once; // the arguments after it are not read
    // Called while the arguments are still being read, so it can't rely on options that come
    // later; value is empty for an option that takes none.
    void (*apply)(CommandLine& line, std::string_view value);
};

// Replaces a mode set earlier: `--print test --help` shows the help, and the batch options are
// then not checked.
void help_mode(CommandLine& line, std::string_view) {
    line.mode = Mode::Help;
}
void version_mode(CommandLine& line, std::string_view) {
    line.mode = Mode::Version;
}
// The job's name is not checked here; it goes to batch_request once every argument is read.
void print_mode(CommandLine& line, std::string_view job) {
    line.mode = Mode::Print;
    line.batch_arguments.job = job;
}
// No range is checked here: `--copies abc` is stored as given and handed to batch_request by
// check_operands.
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
constexpr Option options[] = {
    {"help",    'h', {},  "show this help, then exit", true, help_mode},
    {"version", 'V', {},  "show the version and the printers it has, then exit", true, version_mode},
    {"print",   0, "JOB", "print JOB's labels from FILE, without the screens", false, print_mode},
    {"copies",  0, "N",   "with --print: 0 to 32767 copies of each label (1)", false, copies_value},
    {"format",  0, "FORMAT", "with --print: csv or text (csv for FILE.csv)", false, format_value},
    {"check",   0, {},    "with --print: nothing printed if a line leaves its label", false, check_flag},
};
// clang-format on

constexpr std::string_view usage_line =
    "Usage: zorix [OPTION]\n"
    "  or:  zorix --print JOB [--copies N] [--format FORMAT] [--check] [FILE | -]\n";

// The block ends in its own newline, so the "\n" that help_text adds after it makes an empty line.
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

// The columns here are typed spaces; nothing lines them up as options_help does for the options.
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

constexpr std::string_view copyright =
    R"(Copyright (C) 2026 the ZORIX developers
License MIT: <https://opensource.org/licenses/MIT>
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
)";

#ifdef ZORIX_HAVE_CUPS
// Fixed when the program is built, so --version tells what this binary can do, not what the
// machine has installed.
constexpr std::string_view cups_support = "yes";
#else
constexpr std::string_view cups_support = "no (built without libcups2-dev)";
#endif
#ifdef ZORIX_HAVE_RENDER
constexpr std::string_view render_support = "yes (zorix-render)";
#else
constexpr std::string_view render_support = "no (built without libcairo2-dev)";
#endif

// "-h, --help", and the value's name after an option that takes one.
std::string spelling(const Option& option) {
    // Four spaces take the place of "-h, " when there is no letter, so the "--" of every option
    // starts in the same column.
    std::string text = option.letter ? std::string{'-', option.letter, ',', ' '} : "    ";
    text += "--" + std::string(option.name);
    if (!option.value_name.empty()) text += " " + std::string(option.value_name);
    return text;
}

// The options, their help in a column after the longest spelling.
std::string options_help() {
    // The longest spelling sets the column: "    --format FORMAT" has 4 + 8 + 7 = 19 characters.
    std::size_t width = 0;
    for (const Option& option : options)
        width = std::max(width, spelling(option).size());
    std::string text = "Options:\n";
    for (const Option& option : options) {
        std::string line = "  " + spelling(option);
        // 4 is the two-space indent already in the line plus a gap of two: with a width of 19 the
        // line is padded to 23 characters. The padding never cuts a spelling, since width is the
        // largest of them.
        line.resize(width + 4, ' ');
        text += line + std::string(option.help) + "\n";
    }
    return text;
}

std::string help_text() {
    // "/issues" is added straight to this below, so home_page is expected to end without a slash.
    const std::string home = std::string(home_page);
    return std::string(usage_line) + std::string(description) + "\n" + options_help() + "\n" +
           std::string(labels_from_a_file) + "\n" + std::string(environment) + "Report bugs to: <" + home + "/issues>\n" +
           "ZORIX home page: <" + home + ">\n";
}

std::string version_text() {
    return "zorix " + std::string(program_version) + "\n" + std::string(copyright) +
           "\nCUPS printing: " + std::string(cups_support) +
           "\nRendering to PDF and PNG: " + std::string(render_support) + "\n";
}

// Only the whole name matches: "vers" does not find "version". The table is static, so the pointer
// stays valid.
const Option* option_named(std::string_view name) {
    const auto found = std::find_if(std::begin(options), std::end(options),
                                    [&](const Option& option) { return option.name == name; });
    return found == std::end(options) ? nullptr : found;
}

// Rows without a letter hold 0, which no argument can match: a C string ends at its first 0 byte.
const Option* option_lettered(char letter) {
    const auto found = std::find_if(std::begin(options), std::end(options),
                                    [&](const Option& option) { return option.letter == letter; });
    return found == std::end(options) ? nullptr : found;
}

// The name of an option of --print's given without it, if any.
const char* batch_option_given(const BatchArguments& arguments) {
    // The order is fixed here, not taken from the command line: `--check --copies 2` without
    // --print is reported as --copies.
    if (arguments.copies) return "copies";
    if (arguments.format) return "format";
    if (arguments.check) return "check";
    return nullptr;
}

// Reads the arguments from `at` on, one option or operand at a time.
class Reader {
  public:
    // Keeps only the span, so the caller's array must stay in place until read returns.
    explicit Reader(std::span<char* const> arguments) : arguments_(arguments) {}

    // Stops at the first error or the first option answered at once, so what comes first wins:
    // `--help --bogus` shows the help, `--bogus --help` reports the error.
    CommandLineReading read() {
        while (at_ < arguments_.size() && reading_.error.empty() && !answered_) {
            // at_ steps past the argument before it is examined, so apply_with_next finds a
            // separate value at at_ and can step over that too.
            const std::string_view argument = arguments_[at_++];
            // The order of these tests matters: "--" alone must be caught before the prefix test,
            // which would take it for a long option with an empty name. A lone "-" falls through
            // to the operands, where it stands for standard input.
            if (argument == "--") {
                operands_from(at_);
            } else if (argument.starts_with("--")) {
                read_long(argument);
            } else if (argument.starts_with("-") && argument != "-") {
                read_letters(argument);
            } else {
                reading_.line.operands.push_back(argument);
            }
        }
        // Skipped after an error, which a later finding would overwrite, and after an option
        // answered at once.
        if (reading_.error.empty() && !answered_) check_operands();
        return reading_;
    }

  private:
    // The operands are --print's file; without --print there are none, nor its options.
    void check_operands() {
        CommandLine& line = reading_.line;
        if (line.mode == Mode::Print) {
            // Done after the loop because options and operands may come in any order: `labels.csv
            // --print test` reads the same as `--print test labels.csv`.
            line.batch_arguments.files = line.operands;
            BatchOptions batch = batch_request(line.batch_arguments);
            // Set before the problem is looked at, so line.batch means something only when error
            // is empty.
            line.batch = batch.request;
            reading_.error = std::move(batch.problem);
        } else if (!line.operands.empty()) {
            // Only the first operand is named, and it is reported ahead of a stray batch option:
            // `zorix --check a` complains of 'a'.
            reading_.error = "unexpected argument '" + std::string(line.operands.front()) + "'";
        } else if (const char* alone = batch_option_given(line.batch_arguments)) {
            reading_.error = std::string("option '--") + alone + "' goes with --print";
        }
    }

    void operands_from(std::size_t first) {
        for (std::size_t index = first; index < arguments_.size(); ++index)
            reading_.line.operands.push_back(arguments_[index]);
        // Ends the loop in read, as everything left has been taken.
        at_ = arguments_.size();
    }

    // --name, --name=value, or --name value for an option that takes one.
    void read_long(std::string_view argument) {
        const std::string_view text = argument.substr(2);
        const auto equals = text.find('=');
        // Without '=' equals is npos and substr takes the whole text. Only the first '=' splits:
        // "--format=a=b" gives the name "format" and the value "a=b".
        const Option* option = option_named(text.substr(0, equals));
        if (!option) {
            reading_.error = "unrecognized option '" + std::string(argument) + "'";
            return;
        }
        const std::string shown = "--" + std::string(option->name);
        if (equals != std::string_view::npos) {
            // The '=' itself decides, not what follows it: `--check=` is refused, and `--copies=`
            // passes an empty value instead of taking the next argument.
            if (option->value_name.empty())
                reading_.error = "option '" + shown + "' doesn't allow an argument";
            else
                apply(*option, text.substr(equals + 1));
            return;
        }
        apply_with_next(*option, shown);
    }

    // -x, several letters in one (-xy), and a value after an option's letter (-xVALUE).
    void read_letters(std::string_view argument) {
        for (std::size_t index = 1; index < argument.size(); ++index) {
            const Option* option = option_lettered(argument[index]);
            if (!option) {
                reading_.error = "invalid option -- '" + std::string(1, argument[index]) + "'";
                return;
            }
            // The rest of the argument is the value, so nothing after such a letter is read as
            // further letters.
            if (!option->value_name.empty() && index + 1 < argument.size()) {
                apply(*option, argument.substr(index + 1));
                return;
            }
            apply_with_next(*option, std::string{'-', option->letter});
            // Without this check the letters after a failed or answering one would still be
            // applied: in `-hV` the version would replace the help.
            if (!reading_.error.empty() || answered_) return;
        }
    }

    // Applies an option written alone: one that takes a value takes the next argument.
    void apply_with_next(const Option& option, const std::string& shown) {
        if (option.value_name.empty()) {
            apply(option, {});
        } else if (at_ < arguments_.size()) {
            // The next argument is taken whatever it looks like: `--copies --check` gives copies
            // the value "--check" and sets no check.
            apply(option, arguments_[at_++]);
        } else {
            reading_.error = "option '" + shown + "' requires an argument";
        }
    }

    void apply(const Option& option, std::string_view value) {
        option.apply(reading_.line, value);
        // Plain assignment is enough: both loops stop as soon as this is true, so no later option
        // can reset it.
        answered_ = option.answered_at_once;
    }

    std::span<char* const> arguments_;
    // The next argument not yet taken.
    std::size_t at_ = 0;
    CommandLineReading reading_;
    bool answered_ = false;
};

// Writes the whole text to standard output: 0, or 1 with the system's reason.
int write_answer(const std::string& text) {
    // stdout is buffered, so a full disk may show only at the flush; without it the output could
    // be lost and the status still be 0.
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
        return 0;
    std::fprintf(stderr, "zorix: write error: %s\n", std::strerror(errno));
    return 1;
}

} // namespace

CommandLineReading read_command_line(std::span<char* const> arguments) {
    return Reader(arguments).read();
}

// The status is 2 for wrong arguments and 0 or 1 after an answer. The error is tested first
// because an option before the mistake may already have set a mode, as in `--print test --bogus`.
std::optional<int> answer_command_line(const CommandLineReading& reading) {
    if (!reading.error.empty()) {
        std::fprintf(stderr, "zorix: %s\nTry 'zorix --help' for more information.\n",
                     reading.error.c_str());
        return 2;
    }
    switch (reading.line.mode) {
    case Mode::Help:
        return write_answer(help_text());
    case Mode::Version:
        return write_answer(version_text());
    // These modes have work to do after the command line, so the caller gets no status and goes
    // on.
    case Mode::Run:
    case Mode::Print:
        break;
    }
    return std::nullopt;
}

} // namespace zorix
