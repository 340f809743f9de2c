// The built zorix printing without a printer: a capture file gets the device's bytes, a PDF
// holds what was printed after every job and whatever ends the program, and the files'
// failures end the program with their report.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/expected_screen.h"
#include "e2e/fault_helpers.h"
#include "e2e/pty_session.h"
#include "e2e/virtual_printer_session.h"
#include "support/command_output.h"
#include "support/printer_lines.h"
#include "support/printer_test_stream.h"
#include "support/temporary_folder.h"

namespace zorix::e2e {
namespace {

namespace fs = std::filesystem;
using testing::output_of;
using testing::pdf_text_lines;
using testing::printer_lines;
using testing::printer_test_stream;
using testing::read_file;

class VirtualPrinterEndToEnd : public RenderedPrinterTest {
  protected:
    static void end_with_farewell(PtySession& session) {
        session.send("N\r");
        expect_exit(session.wait_exit(), 0);
    }
};

TEST_F(VirtualPrinterEndToEnd, PdfHoldsTheTypedLinesAfterTheJobWhileZorixRuns) {
    const fs::path pdf = folder / "labels.pdf";
    PtySession session(printing_to("pdf:" + pdf.string()));
    ASSERT_TRUE(print_standard_job(session));

    // Written while the closing question waits, complete and valid.
    ASSERT_TRUE(session.wait_until([&] { return fs::exists(pdf); })) << session.screen_dump();
    EXPECT_EQ(pdf_text_lines(pdf), printed_lines(2));
    EXPECT_NE(output_of("pdfinfo '" + pdf.string() + "'").find("Page size:       684 x 792 pts"),
              std::string::npos);
    // Nothing but the PDF is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    end_with_farewell(session);
    EXPECT_EQ(session.stderr_text(), "zorix: the labels are in " + pdf.string() + "\n");
    EXPECT_EQ(pdf_text_lines(pdf), printed_lines(2));
}

TEST_F(VirtualPrinterEndToEnd, PdfShowsThePrinterSetToTheItalicTable) {
    const fs::path pdf = folder / "labels.pdf";
    SessionOptions options = printing_to("pdf:" + pdf.string());
    options.environment.push_back("ZORIX_TABLE=italic");
    PtySession session(options);
    // ñ is 164, which the italic table prints as an italic $.
    ASSERT_TRUE(print_standard_job(session, 1, {"PRICE ñ5", "", "", "", "", "", "", ""}));
    end_with_farewell(session);
    EXPECT_EQ(pdf_text_lines(pdf), std::vector<std::string>{"PRICE $5"});
}

// Two copies of eight lines of 1/6 inch on labels of 15/16 inch: the second copy's "12 HIGH
// ST" and "END" cross the gaps.
TEST_F(VirtualPrinterEndToEnd, OnLabelsItsEndCountsTheLinesOffThem) {
    const fs::path pdf = folder / "labels.pdf";
    SessionOptions options = printing_to("pdf:" + pdf.string());
    options.environment.push_back("ZORIX_STOCK=4x15/16");
    PtySession session(options);
    ASSERT_TRUE(print_standard_job(session));
    end_with_farewell(session);
    EXPECT_EQ(session.stderr_text(),
              "zorix: 2 printed lines fell outside their labels, drawn in red in " + pdf.string() +
                  "\nzorix: to list them, print the same to a capture with "
                  "ZORIX_LPT1=file:CAPTURE, then run: zorix-render --stock 4x15/16 --check "
                  "CAPTURE\nzorix: the labels are in " + pdf.string() + "\n");
}

TEST_F(VirtualPrinterEndToEnd, AFarewellWithNothingPrintedNamesNoFile) {
    const fs::path pdf = folder / "labels.pdf";
    PtySession session(printing_to("pdf:" + pdf.string()));
    ASSERT_TRUE(print_standard_job(session, 0));
    end_with_farewell(session);
    EXPECT_EQ(session.stderr_text(), "");
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(VirtualPrinterEndToEnd, PngGivesOneImageAPageOfThisRunOnlyAndTheFarewellNamesTheFirst) {
    // Pages of an earlier, longer run.
    for (const char* earlier : {"labels-2.png", "labels-3.png"})
        std::ofstream(folder / earlier) << "earlier";
    // Started in the folder, with the file named from there.
    SessionOptions options = printing_to("png:labels.png");
    options.program = "/bin/sh";
    options.arguments = {"-c", "cd '" + folder.string() + "' && exec \"$0\"", ZORIX_BINARY};
    PtySession session(options);
    ASSERT_TRUE(print_standard_job(session));
    const fs::path first = folder / "labels-1.png";
    ASSERT_TRUE(session.wait_until([&] { return fs::exists(first); })) << session.screen_dump();
    end_with_farewell(session);
    EXPECT_EQ(read_file(first).substr(1, 3), "PNG");
    EXPECT_FALSE(fs::exists(folder / "labels-2.png"));
    EXPECT_FALSE(fs::exists(folder / "labels-3.png"));
    EXPECT_EQ(session.stderr_text(),
              "zorix: the labels are in " + first.string() + ", one image a page\n");
}

TEST_F(VirtualPrinterEndToEnd, CaptureFileReceivesExactlyWhatADeviceWouldAndRendersAlike) {
    const fs::path capture = folder / "capture.prn";
    // An existing capture is added to, never truncated.
    std::ofstream(capture, std::ios::binary) << "earlier\r\n";
    PtySession session(printing_to("file:" + capture.string()));
    ASSERT_TRUE(print_standard_job(session));
    end_with_farewell(session);

    std::string label = printer_lines(label_lines) + "\r\n\r\n";
    EXPECT_EQ(read_file(capture), "earlier\r\n" + label + label);

    const fs::path pdf = folder / "capture.pdf";
    ASSERT_EQ(
        std::system(("'" ZORIX_RENDER_BINARY "' '" + capture.string() + "' '" + pdf.string() + "'")
                        .c_str()),
        0);
    std::vector<std::string> expected = {"earlier"};
    for (const std::string& line : printed_lines(2))
        expected.push_back(line);
    EXPECT_EQ(pdf_text_lines(pdf), expected);
}

TEST_F(VirtualPrinterEndToEnd, ProgramEndedBySignalRightAfterAJobLeavesItInThePdf) {
    const fs::path pdf = folder / "labels.pdf";
    PtySession session(printing_to("pdf:" + pdf.string()));
    ASSERT_TRUE(print_standard_job(session));
    session.signal(SIGTERM);
    const auto status = session.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 128 + SIGTERM);
    EXPECT_EQ(pdf_text_lines(pdf), printed_lines(2));
}

TEST_F(VirtualPrinterEndToEnd, LargeJobIsInThePdfWhenTheNextKeyWaitBegins) {
    const fs::path pdf = folder / "labels.pdf";
    PtySession session(printing_to("pdf:" + pdf.string()));
    ASSERT_TRUE(print_standard_job(session, 3000, long_label_lines)); // some 1 MB
    const std::vector<pid_t> renderers = children_of(session.pid());
    ASSERT_EQ(renderers.size(), 1u);
    const pid_t renderer = renderers[0];
    // zorix waits for a key, the renderer for the next request: nothing is on its way.
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> both_asleep;
    ASSERT_TRUE(session.wait_until(
        [&] {
            if (session.process_state() != 'S' || process_state(renderer) != 'S')
                both_asleep.reset();
            else if (!both_asleep)
                both_asleep = Clock::now();
            return both_asleep && Clock::now() - *both_asleep >= 500ms;
        },
        30s));
    // Killed there, neither can add anything: the file is what the wait began with.
    ::kill(-renderer, SIGKILL);
    session.signal(SIGKILL);
    ASSERT_TRUE(session.wait_exit());
    EXPECT_EQ(pdf_text_lines(pdf), printed_lines(3000, long_label_lines));
}

// A disk that fills up during the run: the job that no longer fits is reported at the next
// key wait, typed ahead or not, and the file keeps the earlier job, whole.
struct FullDisk {
    const char* name;
    const char* file;       // labels.pdf for pdf:, capture.prn for file:
    bool small_file_system; // a 256 KB tmpfs; otherwise a file size limit of 200 KB
    const char* reason;
};

void PrintTo(const FullDisk& disk, std::ostream* out) {
    *out << disk.name;
}

class FullDiskEndToEnd : public VirtualPrinterEndToEnd,
                         public ::testing::WithParamInterface<FullDisk> {
  protected:
    void TearDown() override {
        if (mounted) ::umount2(disk.c_str(), MNT_DETACH);
    }
    fs::path disk = folder / "disk";
    bool mounted = false;
};

TEST_P(FullDiskEndToEnd, JobThatDoesNotFitEndsWithDeviceIoErrorAndTheFileKeepsTheEarlierJob) {
    const FullDisk& full = GetParam();
    fs::create_directory(disk);
    const fs::path file = disk / full.file;
    const bool capture = file.extension() == ".prn";
    const std::string setting = (capture ? "file:" : "pdf:") + file.string();
    SessionOptions options = printing_to(setting);
    if (full.small_file_system) {
        if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        mounted = true;
    } else {
        options.program = "/usr/bin/prlimit";
        options.arguments = {"--fsize=200000", ZORIX_BINARY};
    }
    PtySession session(options);
    ASSERT_TRUE(print_printer_test(session));
    // 3,000 labels, 1 MB of printer bytes and some 1.2 MB of PDF, and "N" at once.
    MenuJob job{"1", "3000", long_label_lines};
    job.start_answer = "C\rN";
    ASSERT_TRUE(start_printing(session, job)) << session.screen_dump();
    ASSERT_TRUE(session.wait_for_screen_text("Device I/O error in module ZORIX407", 30s))
        << session.screen_dump();
    expect_end_after_report(session, "Device I/O error", 57,
                            "printer " + setting + ": " + full.reason);
    if (capture)
        EXPECT_TRUE(read_file(file) == printer_test_stream)
            << read_file(file).size() << " bytes, not the printer test's alone";
    else
        EXPECT_EQ(pdf_text_lines(file),
                  (std::vector<std::string>{"Line 1 TEST - ZORIX 4.07", "Line 2",
                                            "123456789012345678901234", "-Thanks"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(disk), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FullDiskEndToEnd,
    ::testing::Values(
        FullDisk{"PdfOnASmallFileSystem", "labels.pdf", true, "No space left on device"},
        FullDisk{"PdfUnderAFileSizeLimit", "labels.pdf", false, "File too large"},
        FullDisk{"CaptureOnASmallFileSystem", "capture.prn", true, "No space left on device"},
        FullDisk{"CaptureUnderAFileSizeLimit", "capture.prn", false, "File too large"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file printer that cannot be written: the report at the first byte, or at the first key
// wait after a failed write, with the code of the file's error.
struct FailingFile {
    const char* name;
    const char* setting; // {folder} stands for the test's folder
    const char* message;
    int code;
    const char* reason;
};

void PrintTo(const FailingFile& failing, std::ostream* out) {
    *out << failing.name;
}

class FailingFileEndToEnd : public VirtualPrinterEndToEnd,
                            public ::testing::WithParamInterface<FailingFile> {};

std::string with_folder(std::string text, const fs::path& folder) {
    const std::string mark = "{folder}";
    if (const auto at = text.find(mark); at != std::string::npos)
        text.replace(at, mark.size(), folder.string());
    return text;
}

TEST_P(FailingFileEndToEnd, EndsWithTheReportAndTheErrorCode) {
    const FailingFile& failing = GetParam();
    fs::create_directory(folder / "closed");
    fs::permissions(folder / "closed", fs::perms::owner_read | fs::perms::owner_exec);
    const std::string setting = with_folder(failing.setting, folder);
    SessionOptions options = printing_to(setting);
    // Run as nobody when the tests run as root, for whom no folder is closed, from copies in
    // the test's folder, which nobody can reach wherever the build is; and with a file size
    // limit, so that a write fails as on a full disk.
    std::string command = "ulimit -f 4 && exec \"$0\"";
    std::string program = ZORIX_BINARY;
    if (::geteuid() == 0) {
        fs::permissions(folder, fs::perms::all);
        command = "ulimit -f 4 && exec setpriv --reuid=65534 --regid=65534 --clear-groups \"$0\"";
        program = copy_programs(folder / "programs", true).string();
    }
    options.program = "/bin/sh";
    options.arguments = {"-c", command, program};
    PtySession session(options);

    ASSERT_TRUE(reach_menu(session)) << session.screen_dump();
    ASSERT_TRUE(start_printing(session, {"0", {}, {}})) << session.screen_dump();
    const std::string report_start =
        std::string(failing.message) + " in module ZORIX407 at address ";
    // A failed write is found at the next key wait after the file's answer.
    std::optional<ExitStatus> status;
    bool reported = false;
    for (int tries = 0; tries < 50 && !status; ++tries) {
        reported = reported || session.screen_contains(report_start);
        if (!reported) session.wait_for_screen_text(report_start, 200ms);
        session.send("x");
        status = session.wait_exit(200ms);
    }
    ASSERT_TRUE(status) << session.screen_dump();
    EXPECT_EQ(status->code, failing.code) << session.stderr_text();
    const std::string said = session.stderr_text();
    EXPECT_TRUE(said.starts_with(report_start)) << said;
    EXPECT_TRUE(said.ends_with("\nzorix: printer " + setting + ": " + failing.reason + "\n"))
        << said;
}

INSTANTIATE_TEST_SUITE_P(
    Files, FailingFileEndToEnd,
    ::testing::Values(FailingFile{"CaptureInMissingFolder", "file:{folder}/missing/capture.prn",
                                  "Device unavailable", 68, "No such file or directory"},
                      FailingFile{"PdfInMissingFolder", "pdf:{folder}/missing/labels.pdf",
                                  "Device unavailable", 68, "No such file or directory"},
                      FailingFile{"PngInMissingFolder", "png:{folder}/missing/labels.png",
                                  "Device unavailable", 68, "No such file or directory"},
                      FailingFile{"CaptureInClosedFolder", "file:{folder}/closed/capture.prn",
                                  "Permission denied", 70, "Permission denied"},
                      FailingFile{"PdfInClosedFolder", "pdf:{folder}/closed/labels.pdf",
                                  "Permission denied", 70, "Permission denied"},
                      FailingFile{"CaptureOnFullDevice", "file:/dev/full", "Device I/O error", 57,
                                  "No space left on device"},
                      FailingFile{"CaptureToATerminal", "file:/dev/tty", "Permission denied", 70,
                                  "a terminal, not a file"},
                      FailingFile{"PdfTooLargeToWrite", "pdf:{folder}/labels.pdf",
                                  "Device I/O error", 57, "File too large"},
                      FailingFile{"PdfNamingAFolder", "pdf:{folder}", "Device unavailable", 68,
                                  "Is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VirtualPrinterEndToEnd, ARendererBesideThatCannotRunIsReportedByItsPath) {
    const fs::path zorix = copy_programs(folder / "programs", false);
    const std::string setting = "pdf:" + (folder / "labels.pdf").string();
    SessionOptions options = printing_to(setting);
    options.program = zorix.string();
    PtySession session(options);
    ASSERT_TRUE(reach_menu(session)) << session.screen_dump();
    ASSERT_TRUE(start_printing(session, {"0", {}, {}})) << session.screen_dump();
    ASSERT_TRUE(session.wait_for_screen_text("Hit any key to return to system"))
        << session.screen_dump();
    expect_end_after_report(session, "Device unavailable", 68,
                            "printer " + setting + ": cannot start " +
                                (folder / "programs" / "zorix-render").string() +
                                ": Permission denied");
}

TEST(VirtualPrinterStartUp, BadStockOrTableIsRefusedBeforeTheTerminalIsTouched) {
    const struct {
        std::string setting, refusal;
    } cases[] = {
        {"ZORIX_STOCK=wide", "is not a stock"},
        {"ZORIX_STOCK=3.5x", "is not a stock"},
        {"ZORIX_STOCK=0x1", "is not a stock"},
        {"ZORIX_STOCK=4x15/16@1/2", "is not a stock"},
        {"ZORIX_STOCK=16x1", "is not a stock"},
        {"ZORIX_STOCK=1x0.000001@0.000001", "is not a stock"},
        {"ZORIX_STOCK=plain:9.5x0", "is not a stock"},
        {"ZORIX_TABLE=pc437", "is not a character table"},
        {"ZORIX_TABLE=Italic", "is not a character table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        SessionOptions options;
        options.environment = {"ZORIX_LPT1=pdf:/tmp/zorix-never.pdf", c.setting};
        PtySession session(options);
        const auto status = session.wait_exit();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->code, 1);
        EXPECT_EQ(session.output(), "");
        EXPECT_TRUE(session.termios_restored());
        EXPECT_TRUE(session.stderr_text().starts_with("zorix: " + c.setting + " " + c.refusal))
            << session.stderr_text();
    }
}

} // namespace
} // namespace zorix::e2e
