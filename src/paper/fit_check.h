// Whether what was printed lies where it belongs: each printed line on its label, or on plain
// stock on the paper and clear of the perforations.
//
// A line belongs to the label (or plain sheet) nearest its middle pin: in double height the
// middle of its first pass, so that the places follow the order of the lines. It is judged
// by the head's whole reach for it, not by the shapes of its characters: all 9 pins (18 rows in
// double height), each covering 1/72 inch around its place, across every character's whole
// cell and every column of its images. So the answer is the same whatever the font, and a
// line of capitals whose bottom pins cross the edge is outside although capitals leave those
// pins unused.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "paper/character_table.h"
#include "paper/stock.h"
#include "paper/stock_geometry.h"

namespace zorix::paper {

// Inches along the stock, as in StockGeometry.
struct Area {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// Where a line whose top pin lies at `top_pin` belongs: its label (or sheet), from 0, and the
// area it may print on.
struct LinePlace {
    long number = 0;
    Area area;
};
LinePlace place_of_line(const StockGeometry& geometry, double top_pin);

// What the head covers for a character, or a column of an image, on a line whose top pin
// lies at `top_pin`.
Area reach_of(const StockGeometry& geometry, const PrintedCharacter& character, double top_pin);
Area reach_of(const StockGeometry& geometry, const ImageColumn& column, double top_pin);
bool within(const Area& reach, const Area& area);

// Numbers from 1; `first` 0 when empty.
struct Span {
    int first = 0, last = 0;
    bool empty() const { return first == 0; }
    void add(int number);
};

struct LineOutside {
    bool on_labels = true; // or plain stock's sheets
    long place = 0;        // the label's or the sheet's number, from 1
    int line = 0;          // the printed line on it, from 1
    // Its characters as printed, in UTF-8, from the first, a blank where the head moved on.
    std::string text;
    bool image = false; // whether the line prints an image
    Span past_edge;     // characters (counted in `text`) past the label's right edge
    Span off_paper;     // characters past the stock's right edge
    bool image_past_edge = false, image_off_paper = false;
    Span pins_above, pins_below; // 1 to 9, or to 18 in double height
    // Pins past the gap, on the label before or on the next one.
    bool onto_label_before = false, onto_next_label = false;
};

// Every printed line that leaves its place, in the order along the stock.
std::vector<LineOutside> lines_outside(const FormsOnStock& forms);
// The same for `bytes`, printed on `stock` by a printer fresh from power-on, set to `table`.
std::vector<LineOutside> lines_outside(std::string_view bytes, const Stock& stock,
                                       CharacterTable table);

// `label 3, line 8 "LAST LINE EIGHT": pins 5-9 below the label, on the gap`; a line with an
// image `label 1, line 2 "LOGO" and an image: ...`, or `label 1, line 2, an image: ...`.
std::string describe(const LineOutside& line);

} // namespace zorix::paper
