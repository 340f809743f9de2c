// The files the renderer leaves: replaced whole, named page by page, the pages of this run
// only, and the failures the printer port turns into its conditions, a drawing that cairo
// could not finish among them.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include "render/output_file.h"
#include "render/renderer.h"
#include "render_fixture.h"
#include "support/process_info.h"
#include "support/sanitizers.h"

namespace zorix::render {
namespace {

namespace fs = std::filesystem;

// Counts whatever the folder holds, hidden names included, so a temporary file left beside the
// output shows up as a second entry.
std::size_t entries(const std::string& folder) {
    return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(OutputFile, ReplacesTheFileWholeAndLeavesNothingElse) {
    TemporaryFolder folder;
    const std::string path = folder.path("labels.pdf");
    std::ofstream(path) << "an older and longer file";
    ASSERT_TRUE(replace_file(path, "new"));
    EXPECT_EQ(read_file(path), "new");
    EXPECT_EQ(entries(folder.folder()), 1u);
    // Nothing stands at this path yet. The probe must say it could be written without leaving a
    // file there, so the count stays 1.
    EXPECT_TRUE(check_writable(folder.path("other.pdf")));
    EXPECT_EQ(entries(folder.folder()), 1u);
}

TEST(OutputFile, FailuresGiveTheSystemsError) {
    TemporaryFolder folder;
    // A parent folder that does not exist gives ENOENT, a folder in the file's place EISDIR. The
    // check beforehand has to give the same error as the replacement itself.
    for (const auto& [path, error] : {std::pair{folder.path("missing/labels.pdf"), ENOENT},
                                      std::pair{folder.folder(), EISDIR}}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(replace_file(path, "x").error, error);
        EXPECT_EQ(check_writable(path).error, error);
        EXPECT_FALSE(check_writable(path).reason.empty());
    }
}

// The page number goes before the ending and is not padded; a path without an ending gets .png.
TEST(PngPages, NamedAfterThePathPageByPage) {
    EXPECT_EQ(png_page_path("labels.png", 1), "labels-1.png");
    EXPECT_EQ(png_page_path("/tmp/out/labels.png", 12), "/tmp/out/labels-12.png");
    EXPECT_EQ(png_page_path("labels", 2), "labels-2.png");
}

TEST(PngPages, OnlyPagesThatChangedAreWrittenAgain) {
    TemporaryFolder folder;
    const std::string path = folder.path("labels.png");
    Renderer renderer(stock_of("plain"));
    renderer.print("PAGE ONE\fPAGE TWO");
    ASSERT_TRUE(renderer.write_pngs(path));
    ASSERT_TRUE(fs::exists(folder.path("labels-1.png")));
    ASSERT_TRUE(fs::exists(folder.path("labels-2.png")));
    EXPECT_FALSE(fs::exists(folder.path("labels-3.png")));
    EXPECT_EQ(read_file(folder.path("labels-1.png")).substr(0, 8), "\x89PNG\r\n\x1A\n");

    // Page 1 is complete and nothing more is printed on it. Removing its file shows whether the
    // next write touches it: were every page written again, the file would come back.
    fs::remove(folder.path("labels-1.png"));
    const std::string second_before = read_file(folder.path("labels-2.png"));
    // No form feed followed PAGE TWO, so these words land on page 2 and only that page changes.
    renderer.print(" GOES ON");
    ASSERT_TRUE(renderer.write_pngs(path));
    EXPECT_FALSE(fs::exists(folder.path("labels-1.png")));
    EXPECT_NE(read_file(folder.path("labels-2.png")), second_before);

    // An image alone changes a page too.
    const std::string with_text = read_file(folder.path("labels-2.png"));
    // The length 5 is needed because the data holds a zero byte, at which the string would
    // otherwise end. The count bytes 01 00 mean 1 + 0 * 256 = 1 column, and ff is that column.
    renderer.print(std::string("\x1bK\x01\x00\xff", 5));
    ASSERT_TRUE(renderer.write_pngs(path));
    EXPECT_NE(read_file(folder.path("labels-2.png")), with_text);
}

// One page is printed, so pages from 2 up are left over. Their numbers have gaps, so a search that
// stopped at the first missing page would miss labels-6 and labels-12.
TEST(PngPages, PagesOfAnEarlierRunBeyondThisRunsLastAreRemoved) {
    TemporaryFolder folder;
    for (const char* name : {"labels-2.png", "labels-6.png", "labels-12.png", "labels-x.png",
                             "labels-02.png", "other-3.png", "labels-3.png.old"})
        std::ofstream(folder.path(name)) << "an earlier run";
    // The name is that of a leftover page, so only its being a pipe and not a regular file keeps
    // it.
    ASSERT_EQ(::mkfifo(folder.path("labels-4.png").c_str(), 0600), 0);
    Renderer renderer(stock_of("plain"));
    renderer.print("ONE PAGE");
    ASSERT_TRUE(renderer.write_pngs(folder.path("labels.png")));
    for (const char* gone : {"labels-2.png", "labels-6.png", "labels-12.png"})
        EXPECT_FALSE(fs::exists(folder.path(gone))) << gone;
    // Names that are no page, and what is not a file, stay.
    for (const char* kept : {"labels-1.png", "labels-x.png", "labels-02.png", "other-3.png",
                             "labels-3.png.old", "labels-4.png"})
        EXPECT_TRUE(fs::exists(folder.path(kept))) << kept;
}

// A drawing that cairo could not finish, here for want of memory (labels a millionth of an
// inch apart, each an outline of its own): a failure, never a blank page written as success.
TEST(RenderedFiles, DrawingThatCairoCouldNotFinishIsAFailure) {
    // AddressSanitizer reserves a vast range of addresses for itself, which a limit on address
    // space would refuse.
    if (testing::built_with_address_sanitizer)
        GTEST_SKIP() << "a memory limit leaves AddressSanitizer no room";
    // Filled in by hand, since a stock given as text is refused when its labels are shorter than
    // 1/4 inch.
    paper::Stock stock;
    stock.labels = paper::LabelStock{1, 0.000001, 0.000001};
    stock.width = 1 + paper::backing_beyond_labels;
    TemporaryFolder folder;
    const std::string pdf = folder.path("labels.pdf"), png = folder.path("labels.png");
    const std::vector<std::pair<const char*, std::function<bool(Renderer&)>>> outputs = {
        {"pdf", [&](Renderer& renderer) { return bool(renderer.write_pdf(pdf)); }},
        {"png", [&](Renderer& renderer) { return bool(renderer.write_pngs(png)); }}};
    for (const auto& [name, output] : outputs) {
        SCOPED_TRACE(name);
        // The memory limit lasts as long as its process, so each output runs in a child, and the
        // tests and the next output keep their room. The child's exit status brings back the
        // result: 0 for success, 1 for failure.
        const pid_t child = ::fork();
        if (child == 0) {
            // Some 100 MB more than the tests use already.
            const auto size_kib = rlim_t(testing::process_figure(::getpid(), "status", "VmSize"));
            // VmSize is in KiB and the limit in bytes: at 200000 KiB in use, (200000 + 102400) *
            // 1024 = 309657600 bytes.
            const rlimit limit{(size_kib + 100 * 1024) * 1024, RLIM_INFINITY};
            ::setrlimit(RLIMIT_AS, &limit);
            // Made only after the limit is set, so that all the drawing's memory counts against
            // it.
            Renderer renderer(stock);
            renderer.print("LINE\r\n");
            ::_exit(output(renderer) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that crashed for want of memory fails here; only a failure returned in good
        // order counts.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1) << "a drawing without its outlines counted as done";
    }
    // A failed drawing must leave no file under the final name either, not even a partial one.
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_FALSE(fs::exists(folder.path("labels-1.png")));
}

} // namespace
} // namespace zorix::render
