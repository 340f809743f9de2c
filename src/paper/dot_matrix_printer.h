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
// - Bit images, user-defined characters and the commands not interpreted are consumed with
//   their parameters and data; an image takes no room on the line.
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
    enum class Reading : std::uint8_t { Text, Command, Parameters, Data, List };

    void take(std::uint8_t byte);
    void text_byte(std::uint8_t byte);
    void control(std::uint8_t code);
    void print_character(std::uint8_t byte);
    void start_command(std::uint8_t command);
    void take_parameter(std::uint8_t byte);
    void run_command();
    // Bytes of image or character data after the command's parameters.
    std::size_t data_length() const;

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

    std::vector<Page> pages_;
    // The settings at power-on and ESC @.
    PrinterSettings power_on_;
    PrinterSettings settings_;
    int x_ = 0;
    int y_ = 0;
    bool deselected_ = false;
    // The first character of the page on the head's line, and of the line buffer.
    std::size_t line_first_ = 0;
    std::size_t buffer_first_ = 0;
    int buffer_x_ = 0;

    Reading reading_ = Reading::Text;
    std::uint8_t command_ = 0;
    std::array<std::uint8_t, 3> parameters_{};
    std::size_t parameter_count_ = 0;
    std::size_t parameters_needed_ = 0;
    std::size_t remaining_ = 0; // data bytes, or list values still allowed
};

} // namespace zorix::paper
