// Arbitrary byte streams into the virtual printer: every mark inside its page and on the
// head's grid, the same paper however the stream is cut into calls, and image data that
// never prints, wherever it stands in a line of text. The fit check on plain and label stock
// tells only lines that leave their place, each with a part outside and within its text, in
// the order along the stock.
//
// Input: two bytes of seed for the cuts, a byte choosing the image command, a byte for the
// length of its data and that much data, then the stream.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "paper/dot_matrix_printer.h"
#include "paper/fit_check.h"

namespace {

using zorix::paper::DotMatrixPrinter;
using zorix::paper::Page;
using zorix::paper::PrintedCharacter;

[[noreturn]] void fail(const char* what, long detail = 0) {
    std::fprintf(stderr, "paper_printer invariant broken: %s (%ld)\n", what, detail);
    std::abort();
}

constexpr int line_length = zorix::paper::line_length_x;
constexpr int longest_form = 22 * zorix::paper::units_per_inch_y;
// Every pitch and every margin is a multiple of 1/120 inch.
constexpr int head_step = 6;
constexpr std::array<int, 9> pitches{36, 42, 48, 60, 72, 84, 96, 120, 144};

bool is_pitch(int pitch) {
    for (const int known : pitches)
        if (pitch == known) return true;
    return false;
}

void check_marks(const DotMatrixPrinter& printer) {
    if (printer.pages().empty()) fail("no page");
    for (const Page& page : printer.pages()) {
        if (page.length <= 0 || page.length > longest_form) fail("form length", page.length);
        for (const PrintedCharacter& c : page.characters) {
            if (c.x < 0 || c.x + c.pitch > line_length) fail("mark off the line", c.x);
            if (c.y < 0 || c.y >= page.length) fail("mark off the page", c.y);
            if (c.x % head_step != 0) fail("mark off the head's grid", c.x);
            if (!is_pitch(c.pitch)) fail("no such pitch", c.pitch);
            if (c.code < 32) fail("a control code printed", c.code);
            if ((c.code == 32 || c.code == 255) && !c.underline) fail("a blank listed");
        }
    }
}

bool same_paper(const DotMatrixPrinter& a, const DotMatrixPrinter& b) {
    if (a.pages().size() != b.pages().size()) return false;
    for (std::size_t k = 0; k < a.pages().size(); ++k)
        if (a.pages()[k].length != b.pages()[k].length ||
            a.pages()[k].characters != b.pages()[k].characters)
            return false;
    return true;
}

// An image command for `data`: ESC K, ESC * in a 9-pin or a 24-pin density, or ESC ^.
std::vector<std::uint8_t> image_command(std::uint8_t choice, std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> bytes{27};
    std::size_t bytes_per_column = 1;
    switch (choice % 4) {
    case 0:
        bytes.push_back('K');
        break;
    case 1:
        bytes.insert(bytes.end(), {'*', static_cast<std::uint8_t>(choice % 8)});
        break;
    case 2:
        bytes.insert(bytes.end(), {'*', static_cast<std::uint8_t>(32 + choice % 9)});
        bytes_per_column = 3;
        break;
    default:
        bytes.insert(bytes.end(), {'^', 0});
        bytes_per_column = 2;
        break;
    }
    const std::size_t columns = data.size() / bytes_per_column;
    bytes.push_back(static_cast<std::uint8_t>(columns % 256));
    bytes.push_back(static_cast<std::uint8_t>(columns / 256));
    bytes.insert(bytes.end(), data.begin(), data.begin() + columns * bytes_per_column);
    return bytes;
}

constexpr std::size_t pins = 9;

// Whether the numbers of `span` lie in 1 to `length`.
bool within_text(const zorix::paper::Span& span, std::size_t length) {
    return span.empty() ||
           (span.first >= 1 && span.first <= span.last && std::size_t(span.last) <= length);
}

void check_fit(const DotMatrixPrinter& printer) {
    for (const char* setting : {"plain", "3.5x15/16"}) {
        const zorix::paper::StockGeometry geometry(*zorix::paper::parse_stock(setting));
        long place = 0;
        for (const auto& line :
             lines_outside(zorix::paper::FormsOnStock(printer.pages(), geometry))) {
            if (line.place < place || line.place < 1 || line.line < 1) fail("place", line.place);
            place = line.place;
            if (line.text.empty()) fail("no text");
            const std::size_t length = line.text.size();
            if (!within_text(line.past_edge, length) || !within_text(line.off_paper, length) ||
                !within_text(line.pins_above, pins) || !within_text(line.pins_below, pins))
                fail("a part outside the text or the pins", line.line);
            if (line.past_edge.empty() && line.off_paper.empty() && line.pins_above.empty() &&
                line.pins_below.empty())
                fail("a line told that fits");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    auto seed = input.ConsumeIntegral<std::uint16_t>();
    const auto choice = input.ConsumeIntegral<std::uint8_t>();
    const std::vector<std::uint8_t> image =
        input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegral<std::uint8_t>());
    const std::vector<std::uint8_t> stream = input.ConsumeRemainingBytes<std::uint8_t>();

    DotMatrixPrinter whole;
    whole.print(stream);
    check_marks(whole);
    check_fit(whole);

    // The same stream in calls of 0 to 15 bytes.
    DotMatrixPrinter cut;
    for (std::size_t at = 0; at < stream.size();) {
        seed = static_cast<std::uint16_t>(seed * 25173u + 13849u);
        const std::size_t length = std::min<std::size_t>(seed >> 12, stream.size() - at);
        cut.print(std::span(stream).subspan(at, length));
        at += length;
    }
    if (!same_paper(whole, cut)) fail("paper depends on where the stream was cut");

    // The stream as text of printable ASCII, with and without an image in it.
    std::vector<std::uint8_t> text;
    for (const std::uint8_t byte : stream)
        text.push_back(static_cast<std::uint8_t>(32 + byte % 95));
    const std::size_t at = text.empty() ? 0 : seed % (text.size() + 1);
    std::vector<std::uint8_t> with_image(text.begin(), text.begin() + at);
    const std::vector<std::uint8_t> command = image_command(choice, image);
    with_image.insert(with_image.end(), command.begin(), command.end());
    with_image.insert(with_image.end(), text.begin() + at, text.end());
    DotMatrixPrinter plain;
    plain.print(text);
    DotMatrixPrinter pictured;
    pictured.print(with_image);
    if (!same_paper(plain, pictured)) fail("image data printed", static_cast<long>(at));
    return 0;
}
