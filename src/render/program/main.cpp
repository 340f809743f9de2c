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

#include "render/program/check.h"
#include "render/program/output_form.h"
#include "render/program/render_options.h"
#include "render/program/serve.h"
#include "render/renderer.h"

namespace {

using namespace zorix;

constexpr int lowest_dpi = 72;
constexpr int highest_dpi = 1200;

// A whole number of dots an inch in the range; nothing otherwise.
std::optional<int> dpi_of(std::string_view text) {
    int dpi = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, dpi);
    if (error != std::errc{} || stop != end || dpi < lowest_dpi || dpi > highest_dpi)
        return std::nullopt;
    return dpi;
}

// The capture's bytes; nothing, after saying why on standard error, when it cannot be read.
std::optional<std::string> read_capture(const std::string& path) {
    std::ifstream in;
    if (path != "-") in.open(path, std::ios::binary);
    std::istream& stream = path == "-" ? std::cin : in;
    if (!stream) {
        std::fprintf(stderr, "zorix-render: cannot read %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

// 0 when every printed line lies on its label, 1 with a line for each one that does not, 2
// when the capture cannot be read.
int check_capture(const std::string& capture, const paper::Stock& stock,
                  paper::CharacterTable table) {
    const auto bytes = read_capture(capture);
    if (!bytes) return 2;
    return render::report_lines_outside(*bytes, stock, table, stdout) ? 1 : 0;
}

int render_capture(const render::RenderCommandLine& line, const paper::Stock& stock,
                   const render::RenderSettings& settings) {
    const std::string capture(line.files[0]);
    const std::string output(line.files[1]);
    const render::OutputFormCheck form = render::output_form(output, line.format);
    if (!form.form) {
        std::fprintf(stderr, "zorix-render: %s\n", form.problem.c_str());
        return 2;
    }
    const auto bytes = read_capture(capture);
    if (!bytes) return 1;
    render::Renderer renderer(stock, settings);
    renderer.print(*bytes);
    return render::write_output(renderer, output, *form.form);
}

} // namespace

int main(int argc, char** argv) {
    const char* stock_setting = std::getenv("ZORIX_STOCK");
    const char* table_setting = std::getenv("ZORIX_TABLE");
    const render::RenderCommandLineReading command_line =
        render::read_command_line({argv + 1, argv + argc}, stock_setting ? stock_setting : "",
                                  table_setting ? table_setting : "");
    if (const auto answered = render::answer_command_line(command_line)) return *answered;
    const render::RenderCommandLine& line = command_line.line;
    const paper::StockCheck stock = paper::check_stock(line.stock);
    if (!stock.stock) {
        std::fprintf(stderr, "zorix-render: the stock \"%s\" is not a stock: %s\n",
                     std::string(line.stock).c_str(), stock.problem.c_str());
        return 2;
    }
    render::RenderSettings settings;
    if (const auto table = paper::parse_character_table(line.table)) {
        settings.table = *table;
    } else {
        std::fprintf(stderr, "zorix-render: the character table \"%s\" is not graphics or italic\n",
                     std::string(line.table).c_str());
        return 2;
    }
    if (line.dpi) {
        const auto dpi = dpi_of(*line.dpi);
        if (!dpi) {
            std::fprintf(stderr,
                         "zorix-render: --dpi %s: give the resolution as a whole number of dots "
                         "an inch from %d to %d\n",
                         std::string(*line.dpi).c_str(), lowest_dpi, highest_dpi);
            return 2;
        }
        settings.png_dpi = *dpi;
    }
    if (line.mode == render::Mode::Check)
        return check_capture(std::string(line.files[0]), *stock.stock, settings.table);
    if (line.mode == render::Mode::Serve)
        return render::serve(line.serve_target,
                             line.files.empty() ? "" : std::string(line.files[0]), *stock.stock,
                             settings);
    return render_capture(line, *stock.stock, settings);
}
