/*
 * Finds the printed lines that leave their label or sheet and puts each one into words. The pages
 * of a printer are laid on the stock as forms; lines_outside walks them in order, groups the
 * characters and image columns that share a y into one line, and has judge measure that line
 * against the area place_of_line gives it. A line that fits yields nothing, one that does not
 * yields a LineOutside, which describe turns into a sentence. The current place and its line count
 * pass from one judge call to the next, so lines must be judged in form order.
 */
#include "paper/fit_check.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>

#include "paper/dot_matrix_printer.h"
#include "paper/national_sets.h"

namespace zorix::paper {

namespace {

// Places that meet exactly count as inside.
constexpr double tolerance = 1e-9;
// One vertical unit, in inches. It extends a reach at the bottom only.
constexpr double double_strike_drop = 1.0 / units_per_inch_y;

bool double_struck(std::span<const PrintedCharacter> line) {
    return std::any_of(line.begin(), line.end(),
                       [](const PrintedCharacter& character) { return character.double_strike; });
}

// The line's text from its first character, each character's number in it, by place across.
struct LineText {
    std::string text;         // in UTF-8
    std::vector<int> numbers; // of line[i], from 1
};
// Numbers follow the place across, not the order of printing, since the head can move back and
// print further left. The early return keeps order.front() valid below.
LineText text_of(std::span<const PrintedCharacter> line) {
    if (line.empty()) return {};
    std::vector<std::size_t> order(line.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so characters at the same x stay in printing order and the first one struck gives
    // the text.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return line[a].x < line[b].x; });
    LineText result;
    result.numbers.resize(line.size());
    int count = 0;
    const PrintedCharacter* last = nullptr;
    // Starting at the first character's own x means that indentation adds no blanks and the first
    // character is number 1.
    int end = line[order.front()].x;
    for (const std::size_t i : order) {
        const PrintedCharacter& character = line[i];
        // A character struck over the last one is that character of the text.
        if (last && character.x == last->x && character.pitch == last->pitch) {
            // An overstrike shares the number of the character beneath it and adds no text; at the
            // same x but in another pitch it counts as a new character.
            result.numbers[i] = count;
            continue;
        }
        const int gap = character.x - end;
        if (gap > 0) {
            // Rounds to the nearest whole blank in the pitch of the character after the gap: at
            // pitch 12 a gap of 30 gives 36 / 12 = 3 blanks, a gap of 5 gives none.
            const int blanks = (gap + character.pitch / 2) / character.pitch;
            result.text.append(std::size_t(blanks), ' ');
            count += blanks;
        }
        result.text += glyph_text(character.code);
        result.numbers[i] = ++count;
        // The maximum keeps a narrow character struck inside a wide one from pulling the end back
        // and creating a false gap.
        end = std::max(end, character.x + character.pitch);
        last = &character;
    }
    return result;
}

std::string numbers(const Span& span) {
    std::string text = std::to_string(span.first);
    if (span.last != span.first) text += "-" + std::to_string(span.last);
    return text;
}

// Callers test for an empty span first, as this would print its bounds as if they were numbers.
std::string counted(const char* one, const char* many, const Span& span) {
    return std::string(span.first == span.last ? one : many) + " " + numbers(span);
}

} // namespace

// The middle of the pin column decides, not its top, so a line across a boundary belongs to the
// place holding its middle. Double height does not shift that point.
LinePlace place_of_line(const StockGeometry& geometry, double top_pin) {
    const double middle = top_pin + (pins / 2) * pin_pitch;
    if (const auto& labels = geometry.labels) {
        const long label = labels->nearest(middle);
        return {label,
                {labels->left, labels->top(label), labels->left + labels->width,
                 labels->bottom(label)}};
    }
    // The cast drops the fraction: with 11 inch sheets a middle at 23.5 is on sheet 2, from 22 to
    // 33. A middle above the paper counts as sheet 0.
    const auto sheet = static_cast<long>(std::max(middle, 0.0) / geometry.sheet_length);
    const double top = double(sheet) * geometry.sheet_length;
    return {sheet, {0, top, geometry.width, top + geometry.sheet_length}};
}

Area reach_of(const StockGeometry& geometry, const PrintedCharacter& character, double top_pin) {
    const double left = geometry.column_zero + double(character.x) / units_per_inch_x;
    const int rows = character.double_height ? double_height_rows : pins;
    return {left, top_pin - pin_half_band, left + double(character.pitch) / units_per_inch_x,
            top_pin + (rows - 1) * pin_pitch + pin_half_band +
                (character.double_strike ? double_strike_drop : 0)};
}

// A column reaches over the full height of the pins, whichever of them fired.
Area reach_of(const StockGeometry& geometry, const ImageColumn& column, double top_pin) {
    const double left = geometry.column_zero + double(column.x) / units_per_inch_x;
    return {left, top_pin - pin_half_band, left + double(column.width) / units_per_inch_x,
            top_pin + (pins - 1) * pin_pitch + pin_half_band};
}

bool within(const Area& reach, const Area& area) {
    return reach.left >= area.left - tolerance && reach.right <= area.right + tolerance &&
           reach.top >= area.top - tolerance && reach.bottom <= area.bottom + tolerance;
}

// Keeps only the bounds, in whatever order numbers arrive: 5 and then 2 give 2-5, with no trace of
// the gap.
void Span::add(int number) {
    if (empty() || number < first) first = number;
    last = std::max(last, number);
}

namespace {

// The line, if it leaves its place; `on_place` counts the lines of each place.
std::optional<LineOutside> judge(const StockGeometry& geometry,
                                 std::span<const PrintedCharacter> line,
                                 std::span<const ImageColumn> columns, double top_pin, long& place,
                                 int& on_place) {
    // The rows of dots the line covers: 9, or 18 with a character of double height.
    const int rows =
        std::any_of(line.begin(), line.end(),
                    [](const PrintedCharacter& character) { return character.double_height; })
            ? double_height_rows
            : pins;
    const LinePlace where = place_of_line(geometry, top_pin);
    if (where.number != place) {
        place = where.number;
        on_place = 0;
    }
    // Lines that fit are counted too, so this must come before the early return.
    ++on_place;

    LineOutside outside;
    outside.on_labels = geometry.labels.has_value();
    // One double-struck character lowers the bottom edge for the whole line.
    const double drop = double_struck(line) ? double_strike_drop : 0;
    for (int pin = 1; pin <= rows; ++pin) {
        // Each pin is tested with its half band. If the area's bottom cuts the band of pin 8 alone
        // in a line of 9 rows, pins 8 and 9 are added and the span reads 8-9.
        const double centre = top_pin + (pin - 1) * pin_pitch;
        if (centre - pin_half_band < where.area.top - tolerance) outside.pins_above.add(pin);
        if (centre + pin_half_band + drop > where.area.bottom + tolerance)
            outside.pins_below.add(pin);
    }
    if (const auto& labels = geometry.labels) {
        // Label 0 has none before it, so the number is tested before the lookup.
        outside.onto_label_before =
            where.number > 0 && !outside.pins_above.empty() &&
            top_pin - pin_half_band < labels->bottom(where.number - 1) - tolerance;
        outside.onto_next_label =
            !outside.pins_below.empty() && top_pin + (rows - 1) * pin_pitch + pin_half_band + drop >
                                               labels->top(where.number + 1) + tolerance;
    }
    std::vector<std::size_t> across;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (reach_of(geometry, line[i], top_pin).right > where.area.right + tolerance)
            across.push_back(i);
    outside.image = !columns.empty();
    for (const ImageColumn& column : columns) {
        const double right = reach_of(geometry, column, top_pin).right;
        // On plain sheets the area ends at the paper's width, so only the off-paper flag is set
        // there.
        if (right > where.area.right + tolerance) outside.image_past_edge = outside.on_labels;
        if (right > geometry.width + tolerance) outside.image_off_paper = true;
    }
    if (outside.pins_above.empty() && outside.pins_below.empty() && across.empty() &&
        !outside.image_past_edge && !outside.image_off_paper)
        return std::nullopt;

    LineText text = text_of(line);
    for (const std::size_t i : across) {
        const int number = text.numbers[i];
        if (reach_of(geometry, line[i], top_pin).right > geometry.width + tolerance)
            outside.off_paper.add(number);
        // Left empty on plain sheets, where the edge and the paper's end are the same; describe
        // relies on this to choose its wording.
        if (outside.on_labels) outside.past_edge.add(number);
    }
    outside.place = where.number + 1;
    outside.line = on_place;
    outside.text = std::move(text.text);
    return outside;
}

} // namespace

// The place and count are kept across forms, so numbering carries on when a new form begins on the
// same sheet or label.
std::vector<LineOutside> lines_outside(const FormsOnStock& forms) {
    std::vector<LineOutside> found;
    long place = -1;
    int on_place = 0;
    for (std::size_t form = 0; form < forms.forms().size(); ++form) {
        // A form's characters and columns each stand in the order of their lines.
        const std::span<const PrintedCharacter> characters = forms.forms()[form].characters;
        const std::span<const ImageColumn> columns = forms.forms()[form].columns;
        constexpr int none = std::numeric_limits<int>::max();
        for (std::size_t c = 0, k = 0; c < characters.size() || k < columns.size();) {
            // The list that has run out offers the largest int, so the other one sets y.
            // Characters at 0, 0, 36 and columns at 0, 72 make three lines: 0, 36 and 72. Since y
            // comes from a front mark, every pass consumes at least one.
            const int y = std::min(c < characters.size() ? characters[c].y : none,
                                   k < columns.size() ? columns[k].y : none);
            std::size_t c_end = c, k_end = k;
            while (c_end < characters.size() && characters[c_end].y == y)
                ++c_end;
            while (k_end < columns.size() && columns[k_end].y == y)
                ++k_end;
            if (auto outside =
                    judge(forms.geometry(), characters.subspan(c, c_end - c),
                          columns.subspan(k, k_end - k), forms.line(form, y), place, on_place))
                found.push_back(std::move(*outside));
            c = c_end;
            k = k_end;
        }
    }
    return found;
}

std::vector<LineOutside> lines_outside(std::string_view bytes, const Stock& stock,
                                       CharacterTable table) {
    DotMatrixPrinter printer(table);
    printer.print(bytes);
    const StockGeometry geometry(stock);
    return lines_outside(FormsOnStock(printer.pages(), geometry));
}

std::string describe(const LineOutside& line) {
    const char* place = line.on_labels ? "label" : "page";
    std::string words = std::string(place) + " " + std::to_string(line.place) + ", line " +
                        std::to_string(line.line);
    if (!line.text.empty())
        words += " \"" + line.text + "\"" + (line.image ? " and an image" : "");
    else if (line.image)
        words += ", an image";
    words += ": ";
    std::vector<std::string> parts;
    // Without labels, leaving the place upwards or downwards means crossing the perforation, so
    // `onto` and `label` count only on labels.
    const auto beyond = [&](const Span& pins, const char* side, bool onto, const char* label) {
        if (pins.empty()) return;
        std::string part = counted("pin", "pins", pins) + " " + side + " the " + place;
        if (!line.on_labels)
            part += ", across the perforation";
        else
            part += onto ? std::string(", on the gap and ") + label : ", on the gap";
        parts.push_back(part);
    };
    beyond(line.pins_above, "above", line.onto_label_before, "the label before");
    beyond(line.pins_below, "below", line.onto_next_label, "the next label");
    // On labels the characters off the paper are an addition to those past the edge, as in
    // "characters 78-80 past the right edge, 80 off the paper"; on plain sheets they stand alone.
    if (!line.past_edge.empty()) {
        std::string part =
            counted("character", "characters", line.past_edge) + " past the right edge";
        if (!line.off_paper.empty()) part += ", " + numbers(line.off_paper) + " off the paper";
        parts.push_back(part);
    } else if (!line.off_paper.empty()) {
        parts.push_back(counted("character", "characters", line.off_paper) + " off the paper");
    }
    if (line.image_past_edge)
        parts.push_back(std::string("the image past the right edge") +
                        (line.image_off_paper ? " and off the paper" : ""));
    else if (line.image_off_paper)
        parts.push_back("the image off the paper");
    for (std::size_t i = 0; i < parts.size(); ++i)
        words += (i > 0 ? "; " : "") + parts[i];
    return words;
}

} // namespace zorix::paper
