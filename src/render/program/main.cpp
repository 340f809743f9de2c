// zorix-render: draws what a 9-pin Epson printer would print from its bytes, on the stock,
// as a PDF or as PNG images: from a capture file, or for a printer port through a pipe.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/program/check.h"
#include "render/program/output_form.h"
#include "render/program/serve.h"
#include "render/renderer.h"

namespace {

using namespace zorix;

constexpr const char* usage =
    "usage: zorix-render [--stock STOCK] [--table TABLE] [--dpi N] [--format pdf|png]\n"
    "                    CAPTURE|- OUTPUT.pdf|OUTPUT.png|-\n"
    "       zorix-render --stock STOCK [--table TABLE] --check CAPTURE\n"
    "       zorix-render --serve pdf|png|jobs [--stock STOCK] [--table TABLE] [PATH]\n";

constexpr const char* help =
    "Draws what a 9-pin Epson dot-matrix printer prints from the bytes of CAPTURE (a file\n"
    "made with ZORIX_LPT1=file:PATH, or any program's printer output; - for standard input),\n"
    "on continuous stock, at 1:1: a PDF, or PNG images, one a page (OUTPUT-1.png,\n"
    "OUTPUT-2.png, ...); - writes the PDF, or the one page's PNG image, to standard output.\n"
    "\n"
    "  --stock STOCK  plain (9.5x11-inch fanfold, the default), plain:WIDTHxLENGTH, or labels\n"
    "                 WIDTHxHEIGHT[@PITCH] in inches, for example 3.5x15/16 or 4x1-7/16;\n"
    "                 ZORIX_STOCK otherwise\n"
    "  --table TABLE  the character table the printer is set to: graphics (PC graphics,\n"
    "                 code page 437, the default) or italic (160-255 print as italic\n"
    "                 letters, 128-159 act as control codes); ZORIX_TABLE otherwise\n"
    "  --dpi N        the PNG images' resolution in dots an inch, 72 to 1200 (150)\n"
    "  --format F     pdf or png, for standard output; a file's name says it otherwise\n"
    "  --check        draws nothing: lists each printed line off its label (on plain stock:\n"
    "                 off the paper or across a perforation), and exits 1 if there is one\n"
    "  --serve T      render for a printer port that speaks to standard input and output\n"
    "  --help         this text\n";

constexpr int lowest_dpi = 72;
constexpr int highest_dpi = 1200;

struct Options {
    std::optional<render::Target> serve;
    bool check = false;
    std::string stock;
    std::string table;
    std::optional<std::string> dpi;
    std::optional<std::string> format;
    std::vector<std::string> files;
};

std::optional<render::Target> target_named(std::string_view name) {
    if (name == "pdf") return render::Target::Pdf;
    if (name == "png") return render::Target::Png;
    if (name == "jobs") return render::Target::Jobs;
    return std::nullopt;
}

// Nothing when the arguments are not understood.
std::optional<Options> read_options(int argc, char** argv) {
    Options options;
    const char* stock = std::getenv("ZORIX_STOCK");
    options.stock = stock ? stock : "";
    const char* table = std::getenv("ZORIX_TABLE");
    options.table = table ? table : "";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool has_value = i + 1 < argc;
        if (argument == "--stock" && has_value) {
            options.stock = argv[++i];
        } else if (argument == "--table" && has_value) {
            options.table = argv[++i];
        } else if (argument == "--dpi" && has_value) {
            options.dpi = argv[++i];
        } else if (argument == "--format" && has_value) {
            options.format = argv[++i];
        } else if (argument == "--check") {
            options.check = true;
        } else if (argument == "--serve" && has_value) {
            options.serve = target_named(argv[++i]);
            if (!options.serve) return std::nullopt;
        } else if (argument.starts_with("-") && argument != "-") {
            return std::nullopt;
        } else {
            options.files.emplace_back(argument);
        }
    }
    if ((options.serve && options.check) || ((options.serve || options.check) && options.format))
        return std::nullopt;
    const std::size_t wanted = options.serve   ? (*options.serve == render::Target::Jobs ? 0 : 1)
                               : options.check ? 1
                                               : 2;
    if (options.files.size() != wanted) return std::nullopt;
    return options;
}

// A whole number of dots an inch in the range; nothing otherwise.
std::optional<int> dpi_of(std::string_view text) {
    int dpi = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, dpi);
    if (error != std::errc{} || stop != end || dpi < lowest_dpi || dpi > highest_dpi)
        return std::nullopt;
    return dpi;
}

std::optional<std::string> read_capture(const std::string& path) {
    std::ifstream in;
    if (path != "-") in.open(path, std::ios::binary);
    std::istream& stream = path == "-" ? std::cin : in;
    if (!stream) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

// 0 when every printed line lies on its label, 1 with a line for each one that does not, 2
// when the capture cannot be read.
int check_capture(const std::string& capture, const paper::Stock& stock,
                  paper::CharacterTable table) {
    const auto bytes = read_capture(capture);
    if (!bytes) {
        std::fprintf(stderr, "zorix-render: cannot read %s: %s\n", capture.c_str(),
                     std::strerror(errno));
        return 2;
    }
    return render::report_lines_outside(*bytes, stock, table, stdout) ? 1 : 0;
}

int render_capture(const Options& options, const paper::Stock& stock,
                   const render::RenderSettings& settings) {
    const std::string& capture = options.files[0];
    const std::string& output = options.files[1];
    const render::OutputFormCheck form = render::output_form(output, options.format);
    if (!form.form) {
        std::fprintf(stderr, "zorix-render: %s\n", form.problem.c_str());
        return 2;
    }
    const auto bytes = read_capture(capture);
    if (!bytes) {
        std::fprintf(stderr, "zorix-render: cannot read %s: %s\n", capture.c_str(),
                     std::strerror(errno));
        return 1;
    }
    const render::DotFont font;
    render::Renderer renderer(font, stock, settings);
    renderer.print(*bytes);
    return render::write_output(renderer, output, *form.form);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::fputs(usage, stdout);
        std::fputs(help, stdout);
        return 0;
    }
    const auto options = read_options(argc, argv);
    if (!options) {
        std::fputs(usage, stderr);
        return 2;
    }
    const paper::StockCheck stock = paper::check_stock(options->stock);
    if (!stock.stock) {
        std::fprintf(stderr, "zorix-render: the stock \"%s\" is not a stock: %s\n",
                     options->stock.c_str(), stock.problem.c_str());
        return 2;
    }
    render::RenderSettings settings;
    if (const auto table = paper::parse_character_table(options->table)) {
        settings.table = *table;
    } else {
        std::fprintf(stderr, "zorix-render: the character table \"%s\" is not graphics or italic\n",
                     options->table.c_str());
        return 2;
    }
    if (options->dpi) {
        const auto dpi = dpi_of(*options->dpi);
        if (!dpi) {
            std::fprintf(stderr,
                         "zorix-render: --dpi %s: give the resolution as a whole number of dots "
                         "an inch from %d to %d\n",
                         options->dpi->c_str(), lowest_dpi, highest_dpi);
            return 2;
        }
        settings.png_dpi = *dpi;
    }
    if (options->check) return check_capture(options->files[0], *stock.stock, settings.table);
    if (options->serve)
        return render::serve(*options->serve, options->files.empty() ? "" : options->files[0],
                             *stock.stock, settings);
    return render_capture(*options, *stock.stock, settings);
}
