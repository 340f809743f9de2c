// Bit images by what they leave on the page: each column's place and pins in every command and
// density, the text after an image, the columns past the right margin, and images among the
// other marks of their line.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "printed_marks.h"

namespace zorix::paper {
namespace {

using namespace std::string_literals;

constexpr std::uint8_t A = 'A';
// Pins 1-8, pins 1 and 8, and with a second byte pin 9 too.
constexpr PinColumn top_eight = 0x0FF;
constexpr PinColumn ends = 0x081;
constexpr PinColumn all_nine = 0x1FF;

struct ImageCommand {
    const char* name;
    std::string command; // up to the column count
    int step;            // in 1/720 inch
    bool high_speed = false;
    bool nine_pins = false; // two bytes a column
};

void PrintTo(const ImageCommand& image, std::ostream* out) {
    *out << image.name;
}

// clang-format off
const ImageCommand image_commands[] = {
    {"K", "\x1bK", 12},
    {"L", "\x1bL", 6},
    {"Y", "\x1bY", 6, true},
    {"Z", "\x1bZ", 3},
    {"Mode0", "\x1b*\x00"s, 12},
    {"Mode1", "\x1b*\x01", 6},
    {"Mode2", "\x1b*\x02", 6, true},
    {"Mode3", "\x1b*\x03", 3},
    {"Mode4", "\x1b*\x04", 9},
    {"Mode5", "\x1b*\x05", 10},
    {"Mode6", "\x1b*\x06", 8},
    {"Mode7", "\x1b*\x07", 5},
    {"NinePinSingle", "\x1b^\x00"s, 12, false, true},
    {"NinePinDouble", "\x1b^\x01", 6, false, true},
};
// clang-format on

class BitImage : public ::testing::TestWithParam<ImageCommand> {};

// Four columns, the first three full, then a character: at high speed the second and third
// column's dots stand beside the first's and are left out, but the third's return after the
// second's rest.
TEST_P(BitImage, PrintsItsColumnsAtItsDensityAndTheTextAfterIt) {
    const ImageCommand& image = GetParam();
    std::string data;
    for (int column = 0; column < 4; ++column) {
        data += char(column < 3 ? 0xFF : 0x81);
        if (image.nine_pins) data += char(0x80);
    }
    const DotMatrixPrinter printer = printed(image.command + "\x04\x00"s + data + "A");
    const Page& page = printer.pages().back();

    const PinColumn full = image.nine_pins ? all_nine : top_eight;
    const PinColumn last = image.nine_pins ? PinColumn(ends | 0x100) : ends;
    std::vector<ImageColumn> expected;
    const std::vector<PinColumn> struck = image.high_speed
                                              ? std::vector<PinColumn>{full, 0, full, 0}
                                              : std::vector<PinColumn>{full, full, full, last};
    for (int column = 0; column < 4; ++column)
        if (struck[column] != 0)
            expected.push_back({column * image.step, 0, image.step, struck[column]});
    EXPECT_EQ(page.columns, expected);
    ASSERT_EQ(page.characters.size(), 1u);
    EXPECT_EQ(page.characters.back(), (PrintedCharacter{.code = A, .x = 4 * image.step}));
}

INSTANTIATE_TEST_SUITE_P(EveryCommandAndDensity, BitImage, ::testing::ValuesIn(image_commands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BitImages, HighSpeedLeavesOutOnlyTheDotsBesideOnesStruck) {
    // Pin 1 in every column strikes every other column; pins 1 and 2 in turns strike all.
    const DotMatrixPrinter printer = printed("\x1bY\x04\x00\x80\x80\x80\x40"s);
    const std::vector<ImageColumn> expected = {
        {0, 0, 6, 0x001}, {12, 0, 6, 0x001}, {18, 0, 6, 0x002}};
    EXPECT_EQ(printer.pages().back().columns, expected);
}

TEST(BitImages, ColumnsPastTheRightMarginAreDropped) {
    // clang-format off
    const struct {
        const char* name;
        std::string bytes;
        std::size_t columns;
        PrintedCharacter next; // the character after the image
    } cases[] = {
        // 480 columns of 1/60 inch fill the 8-inch line; the 481st is dropped, the next
        // character starts a line.
        {"FillsTheLine", "\x1bK\xe1\x01"s + std::string(481, '\xff') + "A", 480,
         {.code = A, .y = 36}},
        // 8 columns of 10 cpi, then 12 of 20 columns at 60 dpi before the margin at column 10.
        {"AtTheRightMargin", "\x1bQ\x0a" "abcdefgh\x1bK\x14\x00"s + std::string(20, '\x01') + "A",
         12, {.code = A, .y = 36}},
        // An image at the margin drops every column, and its data prints nothing.
        {"StartingAtTheMargin", std::string(80, 'a') + "\x1bK\x02\x00" "AAB"s, 0,
         {.code = 'B', .y = 36}},
        // The image after a right margin moved left of the head drops every column.
        {"MarginLeftOfTheHead", std::string(20, 'a') + "\x1bQ\x0a\x1bL\x01\x00\xff" "B"s, 0,
         {.code = 'B', .y = 36}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DotMatrixPrinter printer = printed(c.bytes);
        std::size_t columns = 0;
        for (const Page& page : printer.pages())
            columns += page.columns.size();
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(printer.pages().back().characters.back(), c.next);
    }
}

TEST(BitImages, DensitiesOfKLYZAreReassigned) {
    // clang-format off
    const struct {
        const char* name;
        std::string bytes;
        std::vector<ImageColumn> columns;
    } cases[] = {
        {"KAtQuadrupleDensity", "\x1b?K\x03\x1bK\x02\x00\xff\xff"s,
         {{0, 0, 3, top_eight}, {3, 0, 3, top_eight}}},
        {"ZAtHighSpeed", "\x1b?Z\x02\x1bZ\x02\x00\xff\xff"s, {{0, 0, 6, top_eight}}},
        {"LAtCrtTwo", "\x1b?L\x06\x1bL\x01\x00\x80"s, {{0, 0, 8, 0x001}}},
        {"NoSuchDensity", "\x1b?K\x08\x1bK\x01\x00\x80"s, {{0, 0, 12, 0x001}}},
        {"NoSuchCommand", "\x1b?*\x03\x1b*\x00\x01\x00\x80"s, {{0, 0, 12, 0x001}}},
        {"ResetRestoresThem", "\x1b?K\x03\x1b@\x1bK\x01\x00\x80"s, {{0, 0, 12, 0x001}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(printed(c.bytes).pages().back().columns, c.columns);
    }
}

// An image is a part of its line: on the head's line, taken back with it by CAN, moved with it
// to a new page's top by ESC @, and the next line feed moves on from it.
TEST(BitImages, BelongToTheirLine) {
    const std::string image = "\x1bK\x01\x00\x80"s;
    EXPECT_EQ(printed("ab\r\n" + image + "\r\n" + image).pages().back().columns,
              (std::vector<ImageColumn>{{0, 36, 12, 1}, {0, 72, 12, 1}}));
    EXPECT_EQ(printed("a\x1b$\x0a\x00"s + image).pages().back().columns,
              (std::vector<ImageColumn>{{120, 0, 12, 1}}));
    const DotMatrixPrinter cancelled = printed(image + "\r\n" + image + "\x18" + image);
    EXPECT_EQ(cancelled.pages().back().columns,
              (std::vector<ImageColumn>{{0, 0, 12, 1}, {0, 36, 12, 1}}));
    const DotMatrixPrinter reset = printed("a\r\n" + image + "\x1b@" + image);
    ASSERT_EQ(reset.pages().size(), 2u);
    EXPECT_TRUE(reset.pages()[0].columns.empty());
    EXPECT_EQ(reset.pages()[1].columns, (std::vector<ImageColumn>{{0, 0, 12, 1}, {0, 0, 12, 1}}));
}

} // namespace
} // namespace zorix::paper
