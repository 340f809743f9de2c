// zorix-render as a user runs it: the PNG images' resolution, the printer's character table,
// the output's format, standard input and output, and the values it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "render_fixture.h"

namespace zorix::render {
namespace {

using testing::pdf_text_lines;

using testing::CommandOutcome;
using testing::run_command;

// Runs the program through the shell on a capture kept in a folder of the test's own. A test
// writes the capture first, then calls render() or builds its own command from the quoted program
// and the capture's path.
class RenderProgram : public ::testing::Test {
  protected:
    // zorix-render with `options` and `environment` ("NAME=VALUE ..."), from the capture to
    // `output`.
    CommandOutcome render(const std::string& options, const std::string& output,
                          const std::string& environment = "") {
        // The environment stands before the program as shell assignments, so it holds for this one
        // command. Options are not quoted here: they may be several words, and a value that needs
        // quotes brings its own.
        return run_command(environment + " " + program + " " + options + " '" + capture + "' '" +
                           output + "'");
    }
    void write_capture(const std::string& bytes) {
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file before a command reads it. A second call replaces the first capture.
        std::ofstream(capture, std::ios::binary) << bytes;
    }

    // Declared before the capture, whose path is made from it: members are initialised in the
    // order of their declaration.
    TemporaryFolder folder;
    const std::string capture = folder.path("labels.prn");
    const std::string program = "'" ZORIX_RENDER_BINARY "'";
};

// Without an option the name's ending decides, in capitals too. An option serves a name without an
// ending, but one that contradicts the ending is refused, as is an ending that names no known
// format.
TEST_F(RenderProgram, FormatIsTheNamesOrTheOnesGiven) {
    write_capture("A");
    const struct {
        std::string option, output;
        std::string written; // the file made, if any
        int status;
        std::string told;
    } cases[] = {
        {"", "labels.pdf", "labels.pdf", 0, ""},
        {"", "LABELS.PDF", "LABELS.PDF", 0, ""},
        {"", "labels.png", "labels-1.png", 0, ""},
        {"--format png", "labels", "labels-1.png", 0, ""},
        {"--format pdf", "labels.pdf", "labels.pdf", 0, ""},
        {"", "labels.txt", "", 2, "cannot tell the format of"},
        {"", "labels", "", 2, "name it .pdf or .png, or give --format pdf or --format png"},
        {"--format png", "labels.pdf", "", 2, "the name"},
        {"--format jpg", "labels.jpg", "", 2, "--format jpg: give pdf or png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option + " " + c.output);
        const std::string output = folder.path(c.output);
        const CommandOutcome run = render(c.option, output);
        EXPECT_EQ(run.status, c.status);
        // An empty text is found at the start of any string, so the rows that succeed do not check
        // standard error here.
        EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
        if (!c.written.empty()) {
            const std::string made = folder.path(c.written);
            const std::string start = read_file(made).substr(0, 4);
            // The first four bytes show the format really written, whatever the file is called.
            EXPECT_EQ(start, c.written.ends_with(".png") ? "\x89PNG" : "%PDF") << made;
            std::filesystem::remove(made);
        }
        // The made file has been removed above, so only the capture may remain. This also catches
        // output left by a refused run or written under a second name.
        for (const auto& file : std::filesystem::directory_iterator(folder.path("")))
            EXPECT_EQ(file.path(), capture) << "left a file";
    }
}

TEST_F(RenderProgram, ReadsStandardInputAndWritesStandardOutput) {
    write_capture("FROM A PIPE\r\n");
    const std::string pdf = folder.path("piped.pdf");
    // The first dash is the input and the second the output. A pipeline's status is that of its
    // last command, here the renderer.
    ASSERT_EQ(
        run_command("cat '" + capture + "' | " + program + " --format pdf - - > '" + pdf + "'")
            .status,
        0);
    EXPECT_EQ(pdf_text_lines(pdf), std::vector<std::string>{"FROM A PIPE"});

    const std::string png = folder.path("piped.png");
    ASSERT_EQ(run_command(program + " --stock plain:9.5x1 --format png '" + capture + "' - > '" +
                          png + "'")
                  .status,
              0);
    const Image image = read_png(png);
    ASSERT_TRUE(image);
    // The sheet is one inch high, so at the default resolution of 150 dots an inch the image has
    // 150 rows.
    EXPECT_EQ(cairo_image_surface_get_height(image.get()), 150);

    // A PNG image is one page.
    write_capture("ONE\fTWO");
    const CommandOutcome two =
        run_command(program + " --format png '" + capture + "' - > '" + png + "'");
    // The status is 1, not the 2 of a refused option: the arguments are right, and it is the
    // capture's form feed that makes a second page.
    EXPECT_EQ(two.status, 1);
    EXPECT_NE(two.err.find("the capture prints 2 pages, and standard output takes one PNG"),
              std::string::npos)
        << two.err;
    // Standard output has no file name to tell the format from, so it must be given.
    EXPECT_EQ(run_command(program + " '" + capture + "' - > '" + png + "'").status, 2)
        << "no format";
}

TEST_F(RenderProgram, PngImagesHaveTheResolutionAskedFor) {
    write_capture("A");
    // 72 and 1200 are the ends of the accepted range, so both limits are themselves allowed.
    for (const int dpi : {72, 150, 600, 1200}) {
        SCOPED_TRACE(dpi);
        const std::string png = folder.path("labels-" + std::to_string(dpi) + ".png");
        // 150 is the default.
        // Sheets of one inch, 9.5 inches wide.
        const std::string option =
            "--stock plain:9.5x1" + (dpi == 150 ? "" : " --dpi " + std::to_string(dpi));
        const CommandOutcome run = render(option, png);
        // The page number goes into the name even when there is only one page.
        const std::string page = folder.path("labels-" + std::to_string(dpi) + "-1.png");
        ASSERT_EQ(run.status, 0) << run.err;
        const Image image = read_png(page);
        ASSERT_TRUE(image);
        // 9.5 inches are 19 halves, which keeps the sum in whole numbers: 19 * 150 / 2 is 1425.
        // Each resolution in the list is even, so nothing is cut off.
        EXPECT_EQ(cairo_image_surface_get_width(image.get()), 19 * dpi / 2);
        EXPECT_EQ(cairo_image_surface_get_height(image.get()), dpi);
    }
}

TEST_F(RenderProgram, ResolutionOutsideTheRangeIsRefused) {
    write_capture("A");
    // 71 and 1201 lie just outside the limits. 150.5 and 150dpi begin with a good number, so the
    // whole value has to be read, and the pair of quotes reaches the program as an empty argument.
    for (const char* dpi : {"71", "1201", "0", "-150", "150.5", "150dpi", "high", "''"}) {
        SCOPED_TRACE(dpi);
        const CommandOutcome run = render("--dpi " + std::string(dpi), folder.path("out.png"));
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("whole number of dots an inch from 72 to 1200"), std::string::npos)
            << run.err;
    }
}

// The capture's literal is split after \xA4 because a hex escape takes in every hex digit that
// follows, and the 5 would become part of it.
TEST_F(RenderProgram, TableIsTheOneThePrinterIsSetTo) {
    // 164 is ñ in the PC graphics table and an italic $ in the italic table.
    write_capture("PRICE \xA4"
                  "5\r\n");
    const std::string pdf = folder.path("labels.pdf");
    // The second row sets both, to opposite tables: the option outranks the environment.
    const struct {
        std::string option, environment;
        std::string text;
    } cases[] = {
        {"", "", "PRICE ñ5"},
        {"--table graphics", "ZORIX_TABLE=italic", "PRICE ñ5"},
        {"--table italic", "", "PRICE $5"},
        {"", "ZORIX_TABLE=italic", "PRICE $5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option + " " + c.environment);
        const CommandOutcome run = render(c.option, pdf, c.environment);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(pdf_text_lines(pdf), std::vector<std::string>{c.text});
    }
    // A bad table is refused with the same words whether it comes from the option or from the
    // environment.
    for (const auto& [option, environment] :
         {std::pair{"--table bold", ""}, std::pair{"", "ZORIX_TABLE=PC437"}}) {
        SCOPED_TRACE(std::string(option) + environment);
        const CommandOutcome run = render(option, pdf, environment);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("is not graphics or italic"), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace zorix::render
