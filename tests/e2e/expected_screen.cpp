/*
 * Paints the expected screens into an array of cells and compares them with what the terminal of a
 * session holds. The title and menu screens are built by successive `put` calls, where a later
 * call overwrites the cells of an earlier one, so frames come first and their texts after. The two
 * reach functions bring a session to the point where such a comparison makes sense.
 */
#include "e2e/expected_screen.h"

namespace zorix::e2e {

namespace {

std::u32string repeat(char32_t c, std::size_t n) {
    return std::u32string(n, c);
}

std::string describe(const Cell& cell) {
    std::string out = "U+" + std::to_string(unsigned(cell.glyph)) + " fg " +
                      std::to_string(cell.foreground) + " bg " + std::to_string(cell.background);
    return cell.blink ? out + " blink" : out;
}

} // namespace

ExpectedScreen::ExpectedScreen(int foreground, int background) {
    cells_.fill(Cell{U' ', foreground, background, false});
}

// Rows and columns count from 1: (2, 36) is index 80 + 35 = 115. Each glyph takes one cell and
// nothing wraps or clips, so the caller must keep the text within its row.
ExpectedScreen& ExpectedScreen::put(int row, int column, std::u32string_view text, int foreground,
                                    int background, bool blink) {
    for (char32_t glyph : text)
        cells_[(row - 1) * 80 + column++ - 1] = Cell{glyph, foreground, background, blink};
    return *this;
}

std::string differences(const PtySession& session, const ExpectedScreen& expected) {
    std::string out;
    int found = 0;
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) {
            Cell want = expected.at(row, column);
            Cell got = session.cell(row, column);
            // `got` is a copy, so evening out the foreground leaves the session alone. It happens
            // only when both sides are blank.
            if (want.glyph == U' ' && got.glyph == U' ') got.foreground = want.foreground;
            // `found` grows only when the cells differ, because `||` stops at a match. From the
            // thirteenth difference on nothing more is written.
            if (got == want || ++found > 12) continue;
            out += std::to_string(row) + "," + std::to_string(column) + ": got " + describe(got) +
                   ", want " + describe(want) + "\n";
        }
    return out;
}

ExpectedScreen title_screen() {
    ExpectedScreen screen(15, 1);
    // The frame fills the row: 1 + 78 + 1 = 80. The key box below spans columns 26 to 54, which
    // puts its text at column 28, where `reach_title` looks for it.
    screen.put(1, 1, U"╔" + repeat(U'═', 78) + U"╗", 15, 2)
        .put(2, 1, U"║" + repeat(U' ', 78) + U"║", 15, 2)
        .put(2, 36, U"Z O R I X", 15, 2)
        .put(3, 1, U"╚" + repeat(U'═', 78) + U"╝", 15, 2)
        .put(4, 1, U"VERSION 4.07", 15, 1)
        .put(21, 26, U"┌" + repeat(U'─', 27) + U"┐", 15, 4)
        .put(22, 26, U"│ PRESS ANY KEY TO CONTINUE │", 15, 4)
        .put(23, 26, U"└" + repeat(U'─', 27) + U"┘", 15, 4);
    return screen;
}

ExpectedScreen menu_screen() {
    ExpectedScreen screen(15, 1);
    screen.put(6, 17, U"╔" + repeat(U'═', 19) + U"╡    ╞" + repeat(U'═', 19) + U"╗", 1, 3);
    for (int row = 7; row <= 17; ++row)
        screen.put(row, 17, U"║" + repeat(U' ', 44) + U"║", 1, 3);
    // The shadow lies one column right of and one row below the box, which spans columns 17 to 62.
    // The half blocks of row 19 run from 18 to 63 and meet it at the corner.
    for (int row = 7; row <= 18; ++row)
        screen.put(row, 63, U"█", 0, 1);
    // The bottom border must be painted before the key prompt, which replaces part of it in row
    // 18.
    screen.put(18, 17, U"╚" + repeat(U'═', 44) + U"╝", 1, 3)
        .put(19, 18, repeat(U'▀', 46), 0, 1)
        .put(6, 38, U"MENU", 15, 3)
        .put(8, 20, U"0.  Printer Test", 0, 3)
        .put(10, 20, U"1.  Standard Characters", 0, 3)
        .put(12, 20, U"2.  Double High, Double Wide Characters", 0, 3)
        .put(14, 20, U"3.  Compressed Characters", 0, 3)
        .put(16, 20, U"4.  Envelope Address Label", 0, 3)
        .put(18, 23, U"PRESS THE APPROPRIATE NUMBER KEY", 14, 4)
        .put(20, 37, U"[ ]", 15, 0);
    return screen;
}

bool reach_title(PtySession& session) {
    return session.wait_for_text(22, 28, "PRESS ANY KEY TO CONTINUE");
}

bool reach_menu(PtySession& session) {
    if (!reach_title(session)) return false;
    session.send(" ");
    // The brackets alone are not enough: the cursor must also be visible at column 38, between
    // them, before the entry counts as ready.
    return session.wait_until([&] {
        return session.text(20, 37, 3) == "[ ]" && session.cursor_visible() &&
               session.cursor_row() == 20 && session.cursor_column() == 38;
    });
}

} // namespace zorix::e2e
