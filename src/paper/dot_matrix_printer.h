// A 9-pin Epson ESC/P printer on continuous stock: bytes in, printed characters on pages
// out. Pure: it keeps what the head has printed and knows nothing of how it is drawn.
//
// Where things go:
// - The head's leftmost position is x = 0; the line is 8 inches long. A character that
//   would pass the right margin (the line's end, or ESC Q) first ends the line by itself,
//   as CR LF would: 80 columns at 10 cpi, 40 in double width, 137 condensed.
// - The top of form is y = 0, the top pin of the page's first line; each line feed moves
//   the paper by the line spacing. Paper fed past the form length runs on into the next
//   page (a line 1/216 inch past the end of one page is 1/216 inch into the next); FF goes
//   to the next top of form. ESC C, and ESC @ with its 11 inches, make the head's line the
//   top of form of a new page when the head is not at the top of form already.
// - CR, LF and FF return the head to the left margin; ESC J n feeds at once and leaves it
//   where it is. The text since the last of these stands in the line buffer, listed on the
//   page already, until CAN takes it back.
// - SO doubles the width to the end of the line: CR, LF, FF, the line's own end, DC4,
//   ESC W 0 and ESC ! end it. ESC W 1 holds until ESC W 0.
// - HT goes to the next multiple of 8 columns from the left margin in the width of the
//   next character; a stop at or past the right margin is ignored. BS steps back one
//   character width, never past the left margin.
// - Margins are counted in columns of the pitch, double width aside, and keep their place
//   when the pitch changes; a right margin past the line's end, or margins less than two
//   10 cpi columns apart, are ignored, so the widest character always fits.
// - Bit images (ESC K, L, Y, Z, ESC * in the 9-pin densities, ESC ^) print their columns from
//   the head's place on and leave the head where they end; columns past the right margin are
//   dropped. ESC Y and ESC * 2 print at high speed, so that of two dots side by side on a pin
//   the right one is left out; ESC Z prints every dot it is sent. ESC ? assigns K, L, Y and Z
//   other densities. ESC * in a 24-pin density, and the commands not interpreted, are
//   consumed with their parameters and data.
// - ESC R selects a national set for the 12 codes it replaces, in either table.
// - ESC w 1 makes the characters twice as tall, down from the line's top pin; the line
//   spacing stays as it is.
// - ESC & defines user-defined characters for codes 32 to 127, ESC % 1 prints those codes
//   from them (ESC % 0 from the printer's own), ESC : copies the printer's own characters,
//   as they print then, into the set first. A code the set has no character for prints
//   nothing. ESC @ keeps the set but selects the printer's own characters.
// - The PC graphics table prints 128-255 as code page 437. In the italic table (ESC t 0),
//   160-255 print as italic 32-127 and 128-159 act as the control codes 0-31, or with
//   ESC 6 print as italic code page 437 128-159. Power-on and ESC @ select the table the
//   printer is set to.
// - DC3 deselects the printer: every byte but DC1 is ignored until DC1.
// - Beside the commands these notes name, ESC ! (all modes at once), ESC 1 (7/72 inch
//   spacing) and ESC $ (a place on the line, in 1/60 inch from the left margin) act.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "paper/bit_images.h"
#include "paper/character_table.h"
#include "paper/escape_commands.h"
#include "paper/printed_page.h"
#include "paper/printer_settings.h"

namespace zorix::paper {

class DotMatrixPrinter {
  public:
    explicit DotMatrixPrinter(CharacterTable power_on_table = CharacterTable::Graphics);

    // Interprets the bytes in order; a command may be split between calls.
    void print(std::span<const std::uint8_t> bytes);
    void print(std::string_view bytes);

    // Every page so far; the last is the one under the head, empty after a form feed.
    const std::vector<Page>& pages() const { return pages_; }

  private:
    enum class Reading : std::uint8_t { Text, Command, Parameters, Data, List, Image, Definitions };

    void take(std::uint8_t byte);
    void text_byte(std::uint8_t byte);
    void control(std::uint8_t code);
    void print_character(std::uint8_t byte);
    void start_command(std::uint8_t command);
    void take_parameter(std::uint8_t byte);
    void run_command();
    // Reading what follows the command's parameters.
    void start_tail();
    void skip(std::size_t bytes);
    void start_image(ImageDensity density, std::size_t columns, int bytes_per_column);
    void image_byte(std::uint8_t byte);
    void print_column(PinColumn pins);
    void start_definitions(int first, int last);
    void definition_byte(std::uint8_t byte);
    void copy_printer_characters();
    // The character the user-defined set prints for `byte`, with its modes set.
    void print_user_character(std::uint8_t byte, PrintedCharacter& character);
    int user_glyph_on_page(int slot);

    void set_margins(int left, int right);
    void tab();
    void carriage_return();
    void line_feed(int distance);
    void form_feed();
    void feed(int distance);
    // A page of the current form length after the one under the head.
    void start_page();
    void set_form_length(int length);
    void reset();
    // The text from here on is the line buffer that CAN takes back.
    void start_line_buffer();
    void cancel_line_buffer();

    Page& page() { return pages_.back(); }

    // Where a run of marks begins on the page: the head's line, or the line buffer.
    struct MarkCounts {
        std::size_t characters = 0, columns = 0;
    };
    MarkCounts mark_counts() { return {page().characters.size(), page().columns.size()}; }

    std::vector<Page> pages_;
    // The settings at power-on and ESC @.
    PrinterSettings power_on_;
    PrinterSettings settings_;
    int x_ = 0;
    int y_ = 0;
    bool deselected_ = false;
    // The first marks of the page on the head's line, and of the line buffer.
    MarkCounts line_first_;
    MarkCounts buffer_first_;
    int buffer_x_ = 0;

    // The user-defined set, codes 32 to 127: nothing, a copy of a glyph of the printer's own,
    // or a defined character; and where each last went on a page.
    struct UserCharacter {
        enum class Kind : std::uint8_t { None, Copied, Defined } kind = Kind::None;
        GlyphCode copied = 0;
        UserGlyph defined;
        std::size_t page = 0; // the page count when `on_page` was found, 0 for none
        int on_page = no_user_glyph;
    };
    std::array<UserCharacter, 96> user_set_;

    Reading reading_ = Reading::Text;
    std::uint8_t command_ = 0;
    std::array<std::uint8_t, 3> parameters_{};
    std::size_t parameter_count_ = 0;
    std::size_t parameters_needed_ = 0;
    std::size_t remaining_ = 0; // data bytes, image columns, or list values still allowed

    // The image being read: its density, the bytes of the column so far, the pins last fired.
    struct ImageReading {
        ImageDensity density = image_densities[0];
        int bytes_per_column = 1;
        std::array<std::uint8_t, 2> column{};
        int column_bytes = 0;
        PinColumn last = 0;
    };
    ImageReading image_;
    // The characters being defined: the next code and the last, and the bytes of the next.
    struct DefinitionReading {
        int code = 0, last = 0;
        std::array<std::uint8_t, 12> bytes{};
        std::size_t filled = 0;
    };
    DefinitionReading definition_;
};

} // namespace zorix::paper
