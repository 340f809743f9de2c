// The files the renderer leaves: replaced whole, named page by page, and the failures the
// printer port turns into its conditions.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "render/output_file.h"
#include "render/renderer.h"
#include "render_fixture.h"

namespace zorix::render {
namespace {

namespace fs = std::filesystem;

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
    EXPECT_TRUE(check_writable(folder.path("other.pdf")));
    EXPECT_EQ(entries(folder.folder()), 1u);
}

TEST(OutputFile, FailuresGiveTheSystemsError) {
    TemporaryFolder folder;
    for (const auto& [path, error] : {std::pair{folder.path("missing/labels.pdf"), ENOENT},
                                      std::pair{folder.folder(), EISDIR}}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(replace_file(path, "x").error, error);
        EXPECT_EQ(check_writable(path).error, error);
        EXPECT_FALSE(check_writable(path).reason.empty());
    }
}

TEST(PngPages, NamedAfterThePathPageByPage) {
    EXPECT_EQ(png_page_path("labels.png", 1), "labels-1.png");
    EXPECT_EQ(png_page_path("/tmp/out/labels.png", 12), "/tmp/out/labels-12.png");
    EXPECT_EQ(png_page_path("labels", 2), "labels-2.png");
}

TEST(PngPages, OnlyPagesThatChangedAreWrittenAgain) {
    TemporaryFolder folder;
    const std::string path = folder.path("labels.png");
    Renderer renderer(test_font(), stock_of("plain"));
    renderer.print("PAGE ONE\fPAGE TWO");
    ASSERT_TRUE(renderer.write_pngs(path));
    ASSERT_TRUE(fs::exists(folder.path("labels-1.png")));
    ASSERT_TRUE(fs::exists(folder.path("labels-2.png")));
    EXPECT_FALSE(fs::exists(folder.path("labels-3.png")));
    EXPECT_EQ(read_file(folder.path("labels-1.png")).substr(0, 8), "\x89PNG\r\n\x1A\n");

    fs::remove(folder.path("labels-1.png"));
    const std::string second_before = read_file(folder.path("labels-2.png"));
    renderer.print(" GOES ON");
    ASSERT_TRUE(renderer.write_pngs(path));
    EXPECT_FALSE(fs::exists(folder.path("labels-1.png")));
    EXPECT_NE(read_file(folder.path("labels-2.png")), second_before);

    // An image alone changes a page too.
    const std::string with_text = read_file(folder.path("labels-2.png"));
    renderer.print(std::string("\x1bK\x01\x00\xff", 5));
    ASSERT_TRUE(renderer.write_pngs(path));
    EXPECT_NE(read_file(folder.path("labels-2.png")), with_text);
}

} // namespace
} // namespace zorix::render
