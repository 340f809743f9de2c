// Arbitrary byte streams into the virtual printer: every mark inside its page and on the
// head's grid, each user-defined character's dots on its page once, the same paper however
// the stream is cut into calls, and a bit image in a line of text just where a model of the
// head puts its columns and the text after it, with no byte of its data printed. The fit
// check on plain and label stock tells only lines that leave their place, each with a part
// outside and within its text, in the order along the stock.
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
#include "paper/national_sets.h"

namespace {

using zorix::paper::DotMatrixPrinter;
using zorix::paper::ImageColumn;
using zorix::paper::Page;
using zorix::paper::PinColumn;
using zorix::paper::PrintedCharacter;

[[noreturn]] void fail(const char* what, long detail = 0) {
    std::fprintf(stderr, "paper_printer invariant broken: %s (%ld)\n", what, detail);
    std::abort();
}

constexpr int line_length = zorix::paper::line_length_x;
constexpr int longest_form = 22 * zorix::paper::units_per_inch_y;
// Every pitch is a multiple of 1/120 inch, and so is every place but where an image of 240,
// 144, 90, 80 or 72 dots an inch left the head.
constexpr int head_step = 6;
constexpr std::array<int, 9> pitches{36, 42, 48, 60, 72, 84, 96, 120, 144};
constexpr std::array<int, 7> image_steps{3, 5, 6, 8, 9, 10, 12};
constexpr int section_sign = 21; // the one character below 32 a national set prints

bool is_one_of(int value, std::span<const int> known) {
    return std::find(known.begin(), known.end(), value) != known.end();
}

// Whether a stream can print no image off the grid of 1/120 inch: it has none of the command
// bytes of ESC Z, ESC * and ESC ?, anywhere.
bool keeps_to_the_head_step(std::span<const std::uint8_t> stream) {
    return std::none_of(stream.begin(), stream.end(), [](std::uint8_t byte) {
        return byte == 'Z' || byte == '*' || byte == '?';
    });
}

void check_marks(const DotMatrixPrinter& printer, bool on_the_head_step) {
    if (printer.pages().empty()) fail("no page");
    for (const Page& page : printer.pages()) {
        if (page.length <= 0 || page.length > longest_form) fail("form length", page.length);
        for (const PrintedCharacter& c : page.characters) {
            if (c.x < 0 || c.x + c.pitch > line_length) fail("mark off the line", c.x);
            if (c.y < 0 || c.y >= page.length) fail("mark off the page", c.y);
            if (!is_one_of(c.pitch, pitches)) fail("no such pitch", c.pitch);
            if (on_the_head_step && c.x % head_step != 0) fail("mark off the head's grid", c.x);
            if (c.code >= zorix::paper::glyph_count) fail("no such glyph", c.code);
            if (c.code < 32 && c.code != section_sign) fail("a control code printed", c.code);
            if (c.user_glyph == zorix::paper::no_user_glyph) {
                if ((c.code == 32 || c.code == 255) && !c.underline) fail("a blank listed");
            } else if (c.user_glyph < 0 || std::size_t(c.user_glyph) >= page.user_glyphs.size()) {
                fail("a user-defined character the page lacks", c.user_glyph);
            }
        }
        for (std::size_t i = 0; i < page.user_glyphs.size(); ++i)
            if (std::count(page.user_glyphs.begin(), page.user_glyphs.end(), page.user_glyphs[i]) >
                1)
                fail("a user-defined character twice on a page", long(i));
        const ImageColumn* last = nullptr;
        for (const ImageColumn& column : page.columns) {
            if (column.x < 0 || column.x + column.width > line_length)
                fail("column off the line", column.x);
            if (column.y < 0 || column.y >= page.length) fail("column off the page", column.y);
            if (!is_one_of(column.width, image_steps)) fail("no such density", column.width);
            if (on_the_head_step && column.x % head_step != 0)
                fail("column off the head's grid", column.x);
            if (column.pins == 0 || column.pins >= 1u << 9) fail("no such pins", column.pins);
            if (last && column.y < last->y) fail("columns out of their lines' order", column.y);
            last = &column;
        }
        for (std::size_t i = 1; i < page.characters.size(); ++i)
            if (page.characters[i].y < page.characters[i - 1].y)
                fail("characters out of their lines' order", page.characters[i].y);
    }
}

bool same_paper(const DotMatrixPrinter& a, const DotMatrixPrinter& b) {
    if (a.pages().size() != b.pages().size()) return false;
    for (std::size_t k = 0; k < a.pages().size(); ++k) {
        const Page& one = a.pages()[k];
        const Page& other = b.pages()[k];
        if (one.length != other.length || one.characters != other.characters ||
            one.columns != other.columns || one.user_glyphs != other.user_glyphs)
            return false;
    }
    return true;
}

// An image command the model knows: its bytes before the column count, its step, whether it
// prints at high speed, its bytes a column, and whether it draws at all (ESC * in a 24-pin
// density is only consumed).
struct ImageCommand {
    std::vector<std::uint8_t> prefix;
    int step = 12;
    bool high_speed = false;
    std::size_t bytes_per_column = 1;
    bool draws = true;
};

ImageCommand image_command(std::uint8_t choice) {
    // ESC * m in the 9-pin densities: 60, 120, 120 at high speed, 240, 80, 72, 90, 144.
    constexpr std::array<int, 8> mode_steps{12, 6, 6, 3, 9, 10, 8, 5};
    const auto mode = static_cast<std::uint8_t>(choice % 8);
    switch (choice / 8 % 4) {
    case 0: {
        constexpr std::array<std::uint8_t, 4> letters{'K', 'L', 'Y', 'Z'};
        constexpr std::array<int, 4> steps{12, 6, 6, 3};
        const int which = choice % 4;
        return {{27, letters[which]}, steps[which], which == 2};
    }
    case 1:
        return {{27, '*', mode}, mode_steps[mode], mode == 2};
    case 2:
        return {{27, '*', static_cast<std::uint8_t>(32 + choice % 9)}, 0, false, 3, false};
    default:
        return {{27, '^', static_cast<std::uint8_t>(choice % 2)}, choice % 2 ? 6 : 12, false, 2};
    }
}

// The pins a column's bytes fire: the first byte's highest bit is pin 1, a second byte's
// highest bit pin 9.
PinColumn pins_of(std::span<const std::uint8_t> bytes) {
    PinColumn pins = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (bytes[0] & (0x80 >> bit)) pins |= PinColumn(1u << bit);
    if (bytes.size() > 1 && (bytes[1] & 0x80)) pins |= PinColumn(1u << 8);
    return pins;
}

constexpr std::size_t pins = zorix::paper::double_height_rows;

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
            if (line.text.empty() && !line.image) fail("no text");
            // The text in UTF-8 has at least as many bytes as characters.
            const std::size_t length = line.text.size();
            if (!within_text(line.past_edge, length) || !within_text(line.off_paper, length) ||
                !within_text(line.pins_above, pins) || !within_text(line.pins_below, pins))
                fail("a part outside the text or the pins", line.line);
            if (line.past_edge.empty() && line.off_paper.empty() && line.pins_above.empty() &&
                line.pins_below.empty() && !line.image_past_edge && !line.image_off_paper)
                fail("a line told that fits");
        }
    }
}

// Text of printable ASCII with an image command after its first `at` characters: the image's
// columns from the head's place, one step apart, up to the end of the line, and the text
// after them from where they end, on into the next line.
void check_image_in_text(const std::vector<std::uint8_t>& text, std::size_t at, std::uint8_t choice,
                         const std::vector<std::uint8_t>& data) {
    constexpr int pitch = 72, line_spacing = 36, columns_a_line = line_length / pitch;
    const ImageCommand image = image_command(choice);
    const std::size_t columns = data.size() / image.bytes_per_column;
    std::vector<std::uint8_t> stream(text.begin(), text.begin() + long(at));
    stream.insert(stream.end(), image.prefix.begin(), image.prefix.end());
    stream.push_back(static_cast<std::uint8_t>(columns % 256));
    stream.push_back(static_cast<std::uint8_t>(columns / 256));
    stream.insert(stream.end(), data.begin(),
                  data.begin() + long(columns * image.bytes_per_column));
    stream.insert(stream.end(), text.begin() + long(at), text.end());
    DotMatrixPrinter printer;
    printer.print(stream);

    std::vector<PrintedCharacter> characters;
    std::vector<ImageColumn> expected_columns;
    int x = 0, y = 0;
    const auto print = [&](std::uint8_t code) {
        if (x + pitch > line_length) {
            x = 0;
            y += line_spacing;
        }
        if (code != ' ') characters.push_back({.code = code, .x = x, .y = y});
        x += pitch;
    };
    for (std::size_t i = 0; i < at; ++i)
        print(text[i]);
    PinColumn last = 0;
    for (std::size_t column = 0; image.draws && column < columns; ++column) {
        if (x + image.step > line_length) break;
        PinColumn fired = pins_of(
            std::span(data).subspan(column * image.bytes_per_column, image.bytes_per_column));
        if (image.high_speed) fired &= PinColumn(~last);
        last = fired;
        if (fired != 0) expected_columns.push_back({x, y, image.step, fired});
        x += image.step;
    }
    for (std::size_t i = at; i < text.size(); ++i)
        print(text[i]);

    std::vector<PrintedCharacter> got_characters;
    std::vector<ImageColumn> got_columns;
    for (const Page& page : printer.pages()) {
        got_characters.insert(got_characters.end(), page.characters.begin(), page.characters.end());
        got_columns.insert(got_columns.end(), page.columns.begin(), page.columns.end());
    }
    // Within the first form: 66 lines of 1/6 inch.
    if (text.size() < std::size_t(66 - 2) * columns_a_line) {
        if (got_columns != expected_columns) fail("image columns unlike the model", long(at));
        if (got_characters != characters) fail("text around an image unlike the model", long(at));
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
    check_marks(whole, keeps_to_the_head_step(stream));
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

    // The stream as text of printable ASCII, with an image in it.
    std::vector<std::uint8_t> text;
    for (const std::uint8_t byte : stream)
        text.push_back(static_cast<std::uint8_t>(32 + byte % 95));
    check_image_in_text(text, text.empty() ? 0 : seed % (text.size() + 1), choice, image);
    return 0;
}
