// The built zorix --print: on a pipe with no terminal at all, on a terminal with its progress,
// stopped by a signal in the middle of a batch, refusing a bad file, and 1,000 labels drawn
// as a PDF.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/fault_helpers.h"
#include "e2e/pty_session.h"
#include "e2e/virtual_printer_session.h"
#include "support/command_output.h"
#include "support/printer_lines.h"
#include "support/temporary_folder.h"

namespace zorix::e2e {
namespace {

using testing::pdf_text_lines;
using testing::printer_lines;
using testing::read_file;
using testing::TemporaryFolder;

// Record `n` of a standard label file: eight lines of 40 characters.
std::vector<std::string> record_lines(int n) {
    std::vector<std::string> lines;
    for (int line = 1; line <= 8; ++line) {
        char text[41];
        std::snprintf(text, sizeof text, "RECORD %05d LINE %d %-20s", n, line, "ACME TOOLS");
        lines.push_back(text);
    }
    return lines;
}

// A CSV file of `count` such records, and the printer's bytes for its first `labels`.
std::string write_records(const TemporaryFolder& folder, int count) {
    const std::string path = folder.path("labels.csv");
    // Binary mode keeps the "\r\n" that ends each record as written.
    std::ofstream csv(path, std::ios::binary);
    for (int n = 1; n <= count; ++n) {
        const std::vector<std::string> lines = record_lines(n);
        // Seven commas separate the eight fields, and the line end follows the eighth.
        for (std::size_t k = 0; k < lines.size(); ++k)
            csv << lines[k] << (k + 1 < lines.size() ? "," : "\r\n");
    }
    return path;
}
// Each label is its eight lines and two more line ends; a batch is these one after another, with
// nothing before or between them. Tests compare or measure whole outputs against this.
std::string printed_records(int labels) {
    std::string bytes;
    for (int n = 1; n <= labels; ++n)
        bytes += printer_lines(record_lines(n)) + "\r\n\r\n";
    return bytes;
}

// zorix --print standard on a terminal, of a file of 2,000 records in `folder`, to
// ZORIX_LPT1=`setting`.
SessionOptions printing_records(const TemporaryFolder& folder, const std::string& setting) {
    SessionOptions options = printing_to(setting);
    // 2,000 records are over 600,000 bytes, far more than a pseudo-terminal holds, so a printer
    // that nobody reads blocks the batch part of the way through.
    options.arguments = {"--print", "standard", write_records(folder, 2000)};
    return options;
}

using Outcome = testing::CommandOutcome;

// Runs zorix as cron or a pipeline would: no terminal and no TERM, standard input from
// `input`, standard output a pipe; `shell_first` runs in the shell before it.
Outcome run_without_terminal(const std::string& environment, const std::string& arguments,
                             const std::string& input, const std::string& shell_first = "") {
    // env -i empties the environment, so zorix sees only the variables given here. Whatever
    // shell_first sets, such as a file size limit, is inherited by env and then by zorix.
    return testing::run_command(shell_first + "env -i " + environment + " " + ZORIX_BINARY + " " +
                                arguments + " <'" + input + "'");
}

TEST(BatchEndToEnd, OnAPipeWithoutATerminalOnlyTheSummaryIsWritten) {
    TemporaryFolder folder;
    const std::string input = write_records(folder, 3);
    const std::string capture = folder.path("labels.prn");
    // The file name "-" takes the records from standard input, which is the CSV file here; the
    // format is given as an option.
    const Outcome outcome = run_without_terminal("ZORIX_LPT1=file:" + capture,
                                                 "--print standard --format csv -", input);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "");
    // The whole of standard error is compared, so a progress line or a stray warning would fail
    // the test.
    EXPECT_EQ(outcome.err, "zorix: 3 labels printed to file:" + capture + "\n");
    EXPECT_EQ(read_file(capture), printed_records(3));
}

TEST(BatchEndToEnd, ABadFileEndsWithStatusOneBeforeThePrinterIsTouched) {
    TemporaryFolder folder;
    const std::string snowman = folder.path("snowman.csv");
    // The first record is good and the second has a character that is valid UTF-8 but not in code
    // page 437. One bad record is enough to keep the good one from being printed.
    std::ofstream(snowman) << "GOOD,LINE\n\xE2\x98\x83 SNOWMAN,x\n";
    const std::string latin1 = folder.path("latin1.txt"); // twelve lines of another encoding
    std::string latin1_err;
    {
        std::ofstream file(latin1);
        // The byte 0xE9 followed by a blank is not valid UTF-8, so all twelve records are bad. The
        // first ten get a line each and the rest are only counted: 12 - 10 gives "2 more
        // problems".
        for (int n = 1; n <= 12; ++n) {
            file << "Caf\xE9 " << n << "\n\n";
            if (n <= 10)
                latin1_err += "zorix: " + latin1 + ": record " + std::to_string(n) +
                              ", line 1: the byte 0xE9 is not UTF-8 (save the file as UTF-8)\n";
        }
    }
    latin1_err +=
        "zorix: " + latin1 + ": 2 more problems\nzorix: " + latin1 + ": nothing printed\n";
    const std::string missing = folder.path("missing.csv");
    // A file that was read and found bad ends with "nothing printed"; one that could not be read
    // at all has just the system's error.
    const struct {
        std::string file;
        std::string err;
    } cases[] = {
        {snowman, "zorix: " + snowman +
                      ": record 2, line 1: \"\xE2\x98\x83\" has no code page 437 character\n"
                      "zorix: " +
                      snowman + ": nothing printed\n"},
        {latin1, latin1_err},
        {missing, "zorix: " + missing + ": No such file or directory\n"},
        {folder.folder(), "zorix: " + folder.folder() + ": Is a directory\n"},
    };
    // The cases share one capture file, and it must not exist after any of them: opening the
    // printer would have created it, even with nothing written.
    const std::string capture = folder.path("labels.prn");
    for (const auto& test : cases) {
        const Outcome outcome = run_without_terminal("ZORIX_LPT1=file:" + capture,
                                                     "--print 1 " + test.file, "/dev/null");
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, test.err);
        EXPECT_FALSE(std::filesystem::exists(capture)) << "the printer was opened";
    }
}

TEST(BatchEndToEnd, CheckStopsBeforePrintingWhenALineWouldLeaveItsLabel) {
    TemporaryFolder folder;
    const std::string input = folder.path("labels.csv");
    // Two labels, of which only the second has a line that is too long, so the report must name
    // label 2 and count one line.
    std::ofstream(input) << "SHORT,LINE\n" << std::string(48, 'W') << ",LINE TWO\n";
    const std::string capture = folder.path("labels.prn");
    const std::string printer = "ZORIX_LPT1=file:" + capture;
    const Outcome refused = run_without_terminal(printer + " ZORIX_STOCK=4x1-7/16@1-2/3",
                                                 "--print standard --check " + input, "/dev/null");
    EXPECT_EQ(refused.status, 1);
    // The two ranges overlap: characters 39-48 are past the label's edge, and of these 44-48 miss
    // the paper too.
    EXPECT_EQ(refused.err, "zorix: label 2, line 1 \"" + std::string(48, 'W') +
                               "\": characters 39-48 past the right edge, 44-48 off the paper\n"
                               "zorix: 1 printed line would leave its label on "
                               "ZORIX_STOCK=4x1-7/16@1-2/3: nothing printed\n");
    EXPECT_FALSE(std::filesystem::exists(capture)) << "the printer was opened";

    // The same file passes on a stock 9 inches wide, so it was the width that refused it. The
    // option also stands before --print this time, to show that the order does not matter.
    const Outcome wide = run_without_terminal(printer + " ZORIX_STOCK=9x1-7/16@1-2/3",
                                              "--check --print standard " + input, "/dev/null");
    EXPECT_EQ(wide.status, 0);
    EXPECT_EQ(wide.err, "zorix: 2 labels printed to file:" + capture + "\n");
}

// The input is good and the printer's path does not exist, so the failure comes from opening the
// printer and not from reading the file.
TEST(BatchEndToEnd, APrinterConditionIsTheReportOnStandardErrorAndItsCode) {
    TemporaryFolder folder;
    const std::string input = write_records(folder, 3);
    const std::string device = folder.path("no-printer");
    const Outcome outcome = run_without_terminal("ZORIX_LPT1=" + device,
                                                 "--print standard " + input, "/dev/null");
    EXPECT_EQ(outcome.status, 68);
    const std::string report = "Device unavailable in module ZORIX407 at address ";
    ASSERT_TRUE(outcome.err.starts_with(report)) << outcome.err;
    const std::size_t line_end = outcome.err.find('\n');
    // The address is nine characters long: the line must end exactly that far after the fixed
    // text. Its value is left unchecked.
    EXPECT_EQ(line_end, report.size() + 9) << outcome.err;
    // After the report come the reason with its hint, and then the summary, which is written even
    // when no label was printed.
    EXPECT_EQ(outcome.err.substr(line_end + 1),
              "zorix: printer " + device +
                  ": No such file or directory (no printer here? ZORIX_LPT1=pdf:labels.pdf draws "
                  "the labels into a PDF)\nzorix: 0 of 3 labels printed to " +
                  device + "\n");
}

TEST(BatchEndToEnd, APrinterUnpluggedInTheMiddleCountsTheLabelsSentBefore) {
    TemporaryFolder folder;
    PrinterPty printer;
    PtySession session(printing_records(folder, printer.path()));
    // Once the batch is blocked, some labels are in the printer's buffer and the rest are still to
    // be sent, so the unplugging falls between the first label and the last.
    ASSERT_TRUE(wait_until_blocked(session)) << "the printer never filled up";
    printer.unplug();
    const auto status = session.wait_exit();
    expect_exit(status, 57);
    const std::string err = session.stderr_text();
    EXPECT_TRUE(err.starts_with("Device I/O error in module ZORIX407 at address ")) << err;
    // The summary is the last message, so the search runs from the end. Its number starts after
    // the seven characters of "zorix: ", and stoi() stops at the blank behind it.
    const std::string summary = err.substr(err.rfind("zorix: "));
    const int printed = std::stoi(summary.substr(7));
    // How much the buffer holds varies, so the count is only bounded: neither none nor all of the
    // labels.
    EXPECT_GT(printed, 0);
    EXPECT_LT(printed, 2000);
    EXPECT_EQ(summary, "zorix: " + std::to_string(printed) + " of 2000 labels printed to " +
                           printer.path() + "\n");
}

TEST(BatchEndToEnd, OnATerminalProgressIsWrittenOverInPlaceAndTheTerminalIsLeftAlone) {
    TemporaryFolder folder;
    const std::string capture = folder.path("labels.prn");
    SessionOptions options = printing_records(folder, "file:" + capture);
    // Progress is looked for on the terminal, so standard error must go there and not to the pipe
    // other tests read it from.
    options.stderr_to_pipe = false;
    PtySession session(options);
    const auto status = session.wait_exit(30s);
    expect_exit(status, 0);

    const std::string& shown = session.output();
    // The carriage return must be the very first byte: nothing is written before the progress, and
    // each update starts again at the left edge.
    EXPECT_EQ(shown.find("\rlabel 1 of 2000"), 0u) << shown.substr(0, 80);
    // Overwriting is done with carriage returns and blanks alone; the full-screen program's escape
    // sequences must not appear.
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << "escape sequences sent";
    // The last progress line is blanked and the summary written where it stood.
    EXPECT_TRUE(session.wait_for_text(1, 1, "zorix: 2000 labels printed to file:" + capture))
        << session.screen_dump();
    EXPECT_TRUE(session.termios_restored()) << "the terminal's settings were changed";
    EXPECT_FALSE(session.alternate_screen());
    EXPECT_EQ(read_file(capture), printed_records(2000));
}

// The labels printed, from "zorix: stopped by SIGNAME: N of M labels printed to PRINTER".
int labels_printed(const std::string& message, const std::string& signal, int total,
                   const std::string& printer) {
    // Checks the text on both sides of the number and reads what is left between them: for "zorix:
    // stopped by SIGINT: 57 of 2000 labels printed to ..." that is 57. Any other message gives -1,
    // which fails the callers' checks on the count.
    const std::string start = "zorix: stopped by " + signal + ": ";
    const std::string end = " of " + std::to_string(total) + " labels printed to " + printer + "\n";
    if (!message.starts_with(start) || !message.ends_with(end)) return -1;
    return std::stoi(message.substr(start.size(), message.size() - start.size() - end.size()));
}

TEST(BatchEndToEnd, SigintOrSigtermStopsAfterTheLabelBeingSent) {
    for (const auto& [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}}) {
        SCOPED_TRACE(name);
        TemporaryFolder folder;
        PrinterPty printer; // not read until the signal has come: the batch waits on it
        PtySession session(printing_records(folder, printer.path()));
        ASSERT_TRUE(wait_until_blocked(session)) << "the printer never filled up";

        session.signal(signal);
        std::optional<ExitStatus> status;
        // Up to 500 rounds of 20 ms, about ten seconds, for the batch to end.
        for (int round = 0; round < 500 && !status; ++round) {
            // Reading makes room in the printer; without it the batch could not finish its label
            // and would go on waiting. The bytes are compared as a whole further down, so these
            // reads must not lose any.
            printer.bytes(); // the printer takes the rest of the label
            status = session.wait_exit(20ms);
        }
        expect_exit(status, 128 + signal);
        const int printed = labels_printed(session.stderr_text(), name, 2000, printer.path());
        // This also catches the -1 of a message that does not match, and then shows it.
        ASSERT_GT(printed, 0) << session.stderr_text();
        EXPECT_LT(printed, 2000);
        // Exact equality shows that the last label was completed and that no other was begun after
        // the signal.
        EXPECT_EQ(printer.bytes(), printed_records(printed));
    }
}

TEST(BatchEndToEnd, ASecondSigtermEndsTheBatchAtOnceWhileThePrinterTakesNothing) {
    TemporaryFolder folder;
    PrinterPty printer; // never read
    PtySession session(printing_records(folder, printer.path()));
    ASSERT_TRUE(wait_until_blocked(session)) << "the printer never filled up";

    session.signal(SIGTERM);
    // After the first signal the batch must be waiting on the printer again, still trying to
    // finish its label. This also keeps the second signal from arriving before the first has been
    // acted on.
    ASSERT_TRUE(wait_until_blocked(session)) << "the first SIGTERM cut the label short";
    session.signal(SIGTERM);
    // Nobody reads the printer here, so only the second signal can end the wait.
    const auto status = session.wait_exit(2s);
    expect_exit(status, 128 + SIGTERM);
    const int printed = labels_printed(session.stderr_text(), "SIGTERM", 2000, printer.path());
    // Zero is allowed, unlike in the test above: the label cut short is not counted, and it might
    // be the first.
    ASSERT_GE(printed, 0) << session.stderr_text();
    const std::string bytes = printer.bytes();
    // The count covers complete labels only. With 5 counted, the printer has those five and
    // perhaps a part of the sixth, but less than six whole ones.
    EXPECT_TRUE(bytes.starts_with(printed_records(printed)));
    EXPECT_LT(bytes.size(), printed_records(printed + 1).size());
}

using BatchDrawnEndToEnd = RenderedPrinterTest;

TEST_F(BatchDrawnEndToEnd, AThousandLabelsDrawnAsOnePdf) {
    const std::string pdf = temporary.path("labels.pdf");
    const std::string input = write_records(temporary, 1000);
    const Outcome printed = run_without_terminal("ZORIX_LPT1=pdf:" + pdf,
                                                 "--print standard " + input, "/dev/null");
    EXPECT_EQ(printed.status, 0);
    EXPECT_EQ(printed.err, "zorix: 1000 labels printed to pdf:" + pdf + "\n");
    const std::vector<std::string> lines = pdf_text_lines(pdf);
    // 1,000 labels of eight lines each; the blank lines between labels leave no text in the PDF.
    ASSERT_EQ(lines.size(), 8000u);
    // The first, a middle and the last record stand for the rest. Record n starts at line (n - 1)
    // * 8, so record 500 starts at 3992.
    for (int n : {1, 500, 1000}) {
        const std::vector<std::string> record = record_lines(n);
        // Only the first 20 characters are compared, the part that names the record and line; the
        // padding after them need not survive the text extraction.
        for (int line = 0; line < 8; ++line)
            EXPECT_EQ(lines[std::size_t((n - 1) * 8 + line)].substr(0, 20),
                      record[std::size_t(line)].substr(0, 20));
    }
    // The count fits labels 1-2/3 inches apart on 11-inch pages: 1,000 of them take about 1,667
    // inches, or 151.5 pages, which makes 152.
    EXPECT_NE(testing::output_of("pdfinfo '" + pdf + "'").find("Pages:           152"),
              std::string::npos);
}

// The renderer can write no more than 100 KB (the limit of the file size it inherits), as on a
// full disk: the batch is not printed, and says so with the error's code.
TEST_F(BatchDrawnEndToEnd, APdfThatCannotBeWrittenIsTheErrorsCode) {
    const std::string pdf = temporary.path("labels.pdf");
    const std::string input = write_records(temporary, 1000);
    // The limit is set in the shell that starts zorix, and the renderer inherits it in turn.
    const Outcome printed = run_without_terminal("ZORIX_LPT1=pdf:" + pdf,
                                                 "--print standard " + input, "/dev/null",
                                                 "ulimit -f 100; ");
    // The same code as for a printer unplugged in the middle of a batch.
    EXPECT_EQ(printed.status, 57);
    EXPECT_NE(printed.err.find("zorix: printer pdf:" + pdf + ": "), std::string::npos)
        << printed.err;
    // No label counts as printed, however many were sent to the renderer, because a PDF that was
    // not finished holds none of them.
    EXPECT_TRUE(printed.err.ends_with("zorix: 0 of 1000 labels printed to pdf:" + pdf + "\n"))
        << printed.err;
    // No partly written file may be left under the name that was asked for.
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

} // namespace
} // namespace zorix::e2e
