// The screen steps that the label jobs share: the header box, the copies question,
// the entry fields, the confirmation over the picture and the printer-ready wait.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/text_console.h"

namespace zorix {

// Clears the screen to blue and draws the green header box on rows 1 to 5 with the
// job's title on row 3 and the blinking maximum, `max_chars`, after the maximum row's words.
void draw_job_header(TextConsole& console, std::string_view title, int title_column, int max_chars);

// Asks for the number of copies on row 7; the count exactly as read.
std::int16_t ask_copies(TextConsole& console);

// Shows the field's template in red and reads one line typed over it.
std::string enter_field(TextConsole& console, int row, int column, std::string_view field_template);

// Draws the confirmation box over the picture from `top_row` and reads the answer:
// false exactly for "N" or "n".
bool confirm_preview(TextConsole& console, int top_row);

// Draws the printer-ready box in the current colours and asks until "C" or "c".
void wait_for_start(TextConsole& console);

} // namespace zorix
