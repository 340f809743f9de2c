// The printer port in front of zorix-render: the file holds what was printed when a flush
// returns and after finish(), and a renderer that is missing or gone is a printer failure.
#include "ports/render_printer_port.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "render_fixture.h"
#include "support/printer_test_stream.h"

namespace zorix {
namespace {

namespace fs = std::filesystem;
using render::output_of;
using render::TemporaryFolder;

// ASSERT_EQ returns from this helper only: after a refused byte the rest are not sent, but the
// calling test goes on.
void print(PrinterPort& port, std::string_view bytes) {
    for (const char byte : bytes)
        ASSERT_EQ(port.write_byte(std::uint8_t(byte)), std::nullopt);
}

// The path is in single quotes for the shell, and pdftotext's own complaints are dropped, so a PDF
// it cannot read gives an empty text.
std::string pdf_text(const std::string& path) {
    return output_of("pdftotext -raw '" + path + "' - 2>/dev/null");
}

TEST(RenderPrinterPort, FileHoldsWhatWasPrintedAfterEachFlushAndAtTheEnd) {
    TemporaryFolder folder;
    const std::string pdf = folder.path("labels.pdf");
    RenderPrinterPort port("pdf:" + pdf, RenderTarget::Pdf, pdf, {}, ZORIX_RENDER_BINARY);
    ASSERT_EQ(port.open(), std::nullopt);
    EXPECT_FALSE(fs::exists(pdf)) << "nothing is written before anything is printed";
    print(port, "FIRST JOB\r\n");
    EXPECT_EQ(port.flush(), std::nullopt);
    // pdftotext ends each page with a form feed, so the expected text closes with one \f for one
    // page.
    EXPECT_EQ(pdf_text(pdf), "FIRST JOB\n\f");
    // The last job without a flush: the end writes it.
    print(port, "SECOND JOB\r\n");
    EXPECT_EQ(port.finish(ProgramEnding::Normal), std::nullopt);
    port.close();
    // The file holds both jobs, so the second write carries everything printed since open(), not
    // just the last job. The single \f shows that they share a page.
    EXPECT_EQ(pdf_text(pdf), "FIRST JOB\nSECOND JOB\n\f");
}

// On label stock the port's end says how many printed lines fell outside their labels.
TEST(RenderPrinterPort, ItsEndCountsTheLinesOffTheirLabels) {
    TemporaryFolder folder;
    const std::string pdf = folder.path("labels.pdf");
    ::setenv("ZORIX_STOCK", "4x15/16", 1);
    // A line that fits must leave standard error empty. The printer test's stream has three text
    // lines of 24 characters and one of 14, and three are told as outside.
    for (const auto& [printed, told] :
         {std::pair<std::string, std::string>{"ON THE LABEL\r\n", ""},
          {testing::printer_test_stream,
           "zorix: 3 printed lines fell outside their labels, drawn in red in " + pdf +
               "\nzorix: to list them, print the same to a capture with "
               "ZORIX_LPT1=file:CAPTURE, then run: zorix-render --stock 4x15/16 --check "
               "CAPTURE\n"}}) {
        RenderPrinterPort port("pdf:" + pdf, RenderTarget::Pdf, pdf, {}, ZORIX_RENDER_BINARY);
        ASSERT_EQ(port.open(), std::nullopt);
        print(port, printed);
        ::testing::internal::CaptureStderr();
        // The count is told when the port ends, so standard error is captured from just before
        // finish() until after close().
        EXPECT_EQ(port.finish(ProgramEnding::Normal), std::nullopt);
        port.close();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), told);
    }
    ::unsetenv("ZORIX_STOCK");
}

// A file name that starts with a dash, as ZORIX_LPT1=pdf:-labels.pdf gives it, reaches the
// renderer as a name, not as options.
TEST(RenderPrinterPort, FileNameThatStartsWithADashIsAFileName) {
    TemporaryFolder folder;
    const fs::path before = fs::current_path();
    // The name has to begin with the dash itself, which a full path would not, so the test moves
    // into the folder and lets the relative name land there.
    fs::current_path(folder.folder());
    RenderPrinterPort port("pdf:-labels.pdf", RenderTarget::Pdf, "-labels.pdf", {},
                           ZORIX_RENDER_BINARY);
    ASSERT_EQ(port.open(), std::nullopt);
    print(port, "DASHED\r\n");
    EXPECT_EQ(port.finish(ProgramEnding::Normal), std::nullopt);
    port.close();
    fs::current_path(before);
    // The full path keeps pdftotext from taking the dash for an option of its own.
    EXPECT_EQ(pdf_text(folder.path("-labels.pdf")), "DASHED\n\f");
}

TEST(RenderPrinterPort, MissingRendererIsNoPrinter) {
    RenderPrinterPort port("pdf:/tmp/x.pdf", RenderTarget::Pdf, "/tmp/x.pdf", {},
                           "/nonexistent/zorix-render");
    // A renderer that cannot be started shows at open(), before any byte is accepted. The
    // comparison covers the error code and the whole text, including the system's reason.
    EXPECT_EQ(port.open(),
              (PrinterCondition{ErrorCode::DeviceUnavailable,
                                "printer pdf:/tmp/x.pdf: cannot start /nonexistent/zorix-render: "
                                "No such file or directory"}));
}

TEST(RenderPrinterPort, RendererThatEndsUnaskedIsADeviceError) {
    TemporaryFolder folder;
    // Says it is ready, then stops.
    const std::string fake = folder.path("zorix-render");
    // The backslashes are doubled so that the shell's printf makes the bytes; zero bytes in the
    // C++ literal would end the streamed text early. The script exits right after its answer, so
    // open() still succeeds.
    std::ofstream(fake) << "#!/bin/sh\nprintf 'R\\004\\000\\000\\000\\000\\000\\000\\000'\n";
    // Without the execute permission the script could not be started, and open() would fail
    // instead of flush().
    fs::permissions(fake, fs::perms::owner_all);
    const std::string pdf = folder.path("labels.pdf");
    RenderPrinterPort port("pdf:" + pdf, RenderTarget::Pdf, pdf, {}, fake);
    ASSERT_EQ(port.open(), std::nullopt);
    print(port, "LOST\r\n");
    // The bytes of the job were accepted without an error, so the flush is the first call that
    // tells of the loss.
    EXPECT_EQ(port.flush(),
              (PrinterCondition{ErrorCode::DeviceIoError,
                                "printer pdf:" + pdf + ": zorix-render ended unexpectedly"}));
    // Reported once: the end has nothing more to say.
    EXPECT_EQ(port.finish(ProgramEnding::Normal), std::nullopt);
    port.close();
}

TEST(RenderPrinterPort, JobsComeAsPdfsForTheSpooler) {
    std::vector<std::string> submitted;
    RenderPrinterPort port(
        "cups+pdf:labels", RenderTarget::CupsPdf, "",
        [&](std::string_view pdf) -> std::optional<PrinterCondition> {
            // The view owns no bytes, so each PDF is copied to be read after the port is closed.
            submitted.emplace_back(pdf);
            return std::nullopt;
        },
        ZORIX_RENDER_BINARY);
    ASSERT_EQ(port.open(), std::nullopt);
    // Nothing has been printed yet, so this flush must submit nothing: the count below is 2, not
    // 3.
    EXPECT_EQ(port.flush(), std::nullopt);
    print(port, "ONE\r\n");
    EXPECT_EQ(port.flush(), std::nullopt);
    print(port, "TWO\r\n");
    // TWO has had no flush; finish() submits it as the last job.
    EXPECT_EQ(port.finish(ProgramEnding::Normal), std::nullopt);
    port.close();
    ASSERT_EQ(submitted.size(), 2u);
    TemporaryFolder folder;
    for (std::size_t job = 0; job < 2; ++job) {
        const std::string path = folder.path("job" + std::to_string(job) + ".pdf");
        std::ofstream(path, std::ios::binary) << submitted[job];
        // Each PDF holds its own job alone, where a PDF file target gathers all the jobs in one
        // document.
        EXPECT_EQ(pdf_text(path), job == 0 ? "ONE\n\f" : "TWO\n\f");
    }
}

} // namespace
} // namespace zorix
