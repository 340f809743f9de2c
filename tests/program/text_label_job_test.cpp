// The text label jobs in their three modes: screens and print streams from the menu on.
#include <gtest/gtest.h>

#include "expected_screens.h"
#include "session.h"
#include "support/printer_lines.h"

namespace zorix::testing {
namespace {

using namespace cp;

// One mode's label stock as it stands on screen. Rows and columns count from 1, so the character
// rows[0] describes screen row 1. The text column lies five or more columns in from the picture's
// left edge, past the stock edge, the sprocket hole and the label's side.
struct Picture {
    // The row kinds from row 1: Gap, Top, Side (carrying the next line), Bottom.
    std::string rows;
    int column;
    int width;
    int text_column;
};

// As the modes' picture tables list them.
const Picture standard_picture = {"GTSSSSSSSSBGTSSSSSSSSBGT", 19, 58, 24};
// Three whole labels of seven rows make 21, and GTSS adds the start of a fourth, so the picture
// fills all 25 rows and its last side row carries the second line.
const Picture double_size_picture = {"GTSSSSBGTSSSSBGTSSSSBGTSS", 45, 34, 50};
const Picture compressed_picture = {"GTSSSSSSSSBGTSSSSSSSSBGT", 6, 73, 16};

std::string picture_row(char kind, int width) {
    // The stock edges, holes and spaces take four characters on either side and the frame's
    // corners or sides two more, so a width of 58 leaves 48 inside the label.
    const int inner = width - 10;
    switch (kind) {
    case 'G':
        return "| *" + run_of(width - 6) + "* |";
    case 'T':
        return "| * " + framed(tl, run_of(inner, h), tr) + " * |";
    case 'B':
        return "| * " + framed(bl, run_of(inner, h), br) + " * |";
    default:
        return "| * " + framed(v, run_of(inner), v) + " * |";
    }
}

// The picture in black on white with the lines in its side rows, label after label.
std::vector<Span> picture(const Picture& shape, const std::vector<std::string>& lines) {
    std::vector<Span> spans;
    for (std::size_t row = 1; row <= shape.rows.size(); ++row)
        spans.push_back(
            {int(row), shape.column, 0, 15, picture_row(shape.rows[row - 1], shape.width)});
    std::size_t line = 0;
    for (std::size_t row = 1; row <= shape.rows.size(); ++row) {
        if (shape.rows[row - 1] != 'S') continue;
        spans.push_back({int(row), shape.text_column, 0, 15, lines[line]});
        line = (line + 1) % lines.size();
    }
    return spans;
}

// `count` empty printer lines.
std::string line_ends(int count) {
    std::string bytes;
    for (int k = 0; k < count; ++k)
        bytes += "\r\n";
    return bytes;
}

// What the printer gets for the copies, without a mode's control lines. Two empty lines close each
// label, so eight lines of text take ten printer lines and four take six. No copies give an empty
// string.
std::string label_stream(const std::vector<std::string>& lines, int copies) {
    std::string bytes;
    for (int copy = 0; copy < copies; ++copy)
        bytes += printer_lines(lines) + "\r\n\r\n";
    return bytes;
}

const std::string closing_question = "WOULD YOU LIKE TO PRINT ANY OTHER LABELS (Y/N)? ";
const std::vector<std::string> eight_lines = {"LINE A", "LINE B", "LINE C", "LINE D",
                                              "LINE E", "LINE F", "LINE G", "LINE H"};

// The screens after the entries, from the picture to the closing question.
struct JobRun {
    Session session;
    std::size_t confirmation = 0;
    std::size_t ready = 0;
    std::size_t question = 0;

    // Types the whole job first and runs the program last, so the screens and the printed bytes
    // can be looked at once the constructor is done. The number of lines must be the number the
    // mode asks for, since the screen numbers are worked out from it.
    JobRun(std::string_view menu_answer, std::string_view copies,
           const std::vector<std::string>& lines) {
        session.title_key();
        const std::size_t menu = session.text_label_job(menu_answer, copies, lines);
        // The menu is followed by the question for the copies and one entry screen for each line:
        // eight lines put the picture with its confirmation ten screens after the menu.
        confirmation = menu + 2 + lines.size();
        ready = confirmation + 1;
        // text_label_job has already answered the confirmation and the ready box, so this N goes
        // to the closing question, and enter returns the number of the screen it is typed at.
        question = session.enter("N");
        session.run_program();
    }
    const Frame& screen_at(std::size_t number) const { return session.screen_at(number); }
};

TEST(StandardLabels, TwoCopiesFromTheMenuToTheClosingQuestion) {
    JobRun job("1", "2", eight_lines);
    EXPECT_TRUE(screen_is(job.screen_at(job.confirmation),
                          picture(standard_picture, eight_lines) + confirmation_box(10)));
    // The box hides the first character of line 8 of the first label and of line 1 of the second.
    EXPECT_EQ(row_text(job.screen_at(job.confirmation), 10, 25, 29), "INE H");
    // Row 10 is the last side row of the first label and row 14 the first of the second; rows 11
    // to 13 between them are the bottom edge, the gap and the next top edge.
    EXPECT_EQ(row_text(job.screen_at(job.confirmation), 14, 25, 29), "INE A");
    EXPECT_TRUE(screen_is(job.screen_at(job.ready), printer_ready_box()));
    EXPECT_TRUE(screen_is(job.screen_at(job.question), {{10, 20, 15, 1, closing_question}}));
    EXPECT_EQ(job.session.printed(), label_stream(eight_lines, 2));
    EXPECT_EQ(job.session.run.status, 0);
}

TEST(DoubleSizeLabels, OneCopyWithItsPictureOnAllTwentyFiveRows) {
    const std::vector<std::string> lines = {"ONE", "TWO", "THREE", "FOUR"};
    JobRun job("2", "1", lines);
    EXPECT_TRUE(screen_is(job.screen_at(job.confirmation),
                          picture(double_size_picture, lines) + confirmation_box(10)));
    EXPECT_TRUE(screen_is(job.screen_at(job.ready), printer_ready_box()));
    EXPECT_TRUE(cells_are(job.screen_at(job.question), {{10, 20, 15, 1, closing_question}}));
    // Double width is switched on and off by control lines that end like printed ones, so this job
    // takes 1 + 6 + 1 = 8 printer lines.
    EXPECT_EQ(job.session.printed(), "\x1BW1\r\n" + label_stream(lines, 1) + "\x1BW0\r\n");
}

TEST(CompressedLabels, NoCopiesSendOnlyTheControlLines) {
    const std::vector<std::string> lines = {"1234567890 ONE",  "2", "3", "4", "5", "6", "7",
                                            "1234567890 EIGHT"};
    JobRun job("3", "0", lines);
    const Frame& screen = job.screen_at(job.confirmation);
    EXPECT_TRUE(screen_is(screen, picture(compressed_picture, lines) + confirmation_box(10)));
    // The box hides the first nine characters of the two lines under it.
    EXPECT_EQ(row_text(screen, 10, 25, 31), "0 EIGHT");
    EXPECT_EQ(row_text(screen, 14, 25, 29), "0 ONE");
    EXPECT_EQ(job.session.printed(), "\x1B\x0F\r\n\x12\r\n");
}

TEST(TextLabels, CountsOfZeroOrLessPrintNoLabel) {
    // The standard mode has no control lines and so sends nothing at all, while the other two
    // still switch their print style on and off. An empty answer counts as zero.
    const struct {
        std::string menu_answer;
        std::string copies;
        std::string stream;
    } cases[] = {
        {"1", "-3", ""},
        {"1", "", ""},
        {"1", "0", ""},
        {"2", "-1", "\x1BW1\r\n\x1BW0\r\n"},
        {"3", "-32768", "\x1B\x0F\r\n\x12\r\n"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE("mode " + test.menu_answer + ", copies \"" + test.copies + "\"");
        // The double-size mode asks for four lines and the others for eight; another number would
        // shift the later answers to the wrong screens.
        const int line_count = test.menu_answer == "2" ? 4 : 8;
        JobRun job(test.menu_answer, test.copies,
                   std::vector<std::string>(static_cast<std::size_t>(line_count), "X"));
        EXPECT_EQ(job.session.printed(), test.stream);
        EXPECT_EQ(job.session.run.status, 0);
    }
}

TEST(StandardLabels, EmptyLinesStillTakeTheirPrinterLines) {
    JobRun job("1", "1", {"", "", "A", "", "", "", "", ""});
    EXPECT_EQ(job.session.printed(), "\r\n\r\nA\r\n" + line_ends(7));
}

TEST(StandardLabels, LongLinesRunOverThePictureAndBreakOnThePrinter) {
    std::string long_line;
    for (int k = 0; k < 90; ++k)
        long_line.push_back(static_cast<char>('0' + k % 10));
    const std::string over_label(50, 'W');
    // The first line fills columns 24 to 73, over the label's side in column 72 and the space
    // after it, so the hole in column 74 still shows. The second belongs on row 4 but would need
    // column 113; it takes all of row 5 and ten columns of row 6, where the background and the
    // picture go on from column 11.
    JobRun job("1", "1", {over_label, long_line, "", "", "", "", "", ""});
    const Frame& screen = job.screen_at(job.confirmation);
    // 50 characters from column 24 cover the label's right side; the stock edge stays.
    EXPECT_TRUE(cells_are(screen, {{3, 19, 0, 15, "| * " + framed(v, over_label, '*') + " |"}}));
    // 90 characters do not fit from column 24: they start the next row and wrap.
    EXPECT_TRUE(cells_are(screen, {{5, 1, 0, 15, long_line.substr(0, 80)},
                                   {6, 1, 0, 15, long_line.substr(80)},
                                   {6, 11, 15, 1, run_of(8)},
                                   {6, 19, 0, 15, picture_row('S', 58)}}));
    // The printer breaks the second line after 80 characters, which makes this label 11 printer
    // lines long instead of ten: the six empty lines and the closing two are the last eight.
    EXPECT_EQ(job.session.printed(), over_label + "\r\n" + long_line.substr(0, 80) + "\r\n" +
                                         long_line.substr(80) + "\r\n" + line_ends(8));
}

TEST(StandardLabels, NoAtThePictureStartsOverWithEmptyEntries) {
    Session session;
    session.title_key();
    session.enter("1");
    const std::size_t first = session.enter("5");
    for (const std::string& line : eight_lines)
        session.enter(line);
    session.enter("n");
    const std::size_t again = session.enter("1");
    const std::vector<std::string> second = {"a", "b", "c", "d", "e", "f", "g", "h"};
    for (const std::string& line : second)
        session.enter(line);
    session.enter("");
    session.enter("C");
    const std::size_t question = session.enter("N");
    EXPECT_EQ(session.run_program(), 0);
    // The copies question looks the same the second time, so the 5 typed before is not offered
    // again; the single label in the stream shows that neither that count nor the first lines were
    // kept.
    EXPECT_TRUE(session.screen_at(again) == session.screen_at(first));
    EXPECT_TRUE(cells_are(session.screen_at(question), {{10, 20, 15, 1, closing_question}}));
    EXPECT_EQ(session.printed(), label_stream(second, 1));
}

TEST(StandardLabels, ControlAndHighCharactersShowAsGlyphsAndPrintUnchanged) {
    const std::string typed_codes = "\x01\x04\x0F\x10\x11\x13\x16\x17\x18\x19\x1A\x80\xB0\xDB\xFF";
    Session session;
    session.title_key();
    session.enter("1");
    session.enter("1");
    session.keys(keys(typed_codes + "{Enter}")); // Ctrl+A, Ctrl+D, ... then 128, 176, 219, 255
    for (int line = 2; line <= 8; ++line)
        session.enter("");
    const std::size_t confirmation = session.enter("");
    session.enter("C");
    session.enter("N");
    EXPECT_EQ(session.run_program(), 0);
    EXPECT_TRUE(cells_are(session.screen_at(confirmation),
                          {{3, 24, 0, 15, typed_codes}, {14, 25, 0, 15, typed_codes.substr(1)}}));
    EXPECT_EQ(session.printed(), typed_codes + "\r\n" + line_ends(9));
}

std::string key_line() {
    std::string labels;
    for (int key = 1; key <= 10; ++key) {
        const std::string number = std::to_string(key);
        // Each number is padded to eight columns, so the ten labels fill the 80 columns of the
        // row.
        labels += number + run_of(8 - int(number.size()));
    }
    return labels;
}

TEST(DoubleSizeLabels, WithTheKeyLineShownThePictureStopsAtRowTwentyFour) {
    const std::vector<std::string> lines = {"ONE", "TWO", "THREE", "FOUR"};
    Session session;
    session.title_key();
    session.enter("2");
    session.enter("1");
    // Ctrl+T is pressed in the middle of the entries and must not become part of the line: the
    // stream below starts its label with a plain ONE.
    session.keys(keys("{Ctrl+T}ONE{Enter}"));
    session.enter("TWO");
    session.enter("THREE");
    session.enter("FOUR");
    const std::size_t confirmation = session.enter("");
    session.enter("C");
    session.enter("N");
    EXPECT_EQ(session.run_program(), 0);
    Picture up_to_row_24 = double_size_picture;
    up_to_row_24.rows.pop_back();
    EXPECT_TRUE(screen_is(session.screen_at(confirmation),
                          picture(up_to_row_24, lines) + confirmation_box(10) +
                              std::vector<Span>{{25, 1, 15, 1, key_line()}}));
    EXPECT_EQ(session.printed(), "\x1BW1\r\n" + label_stream(lines, 1) + "\x1BW0\r\n");
}

TEST(DoubleSizeLabels, ALongSecondLineOnRowTwentyFiveScrollsThePicture) {
    // From column 50 this line would end in column 81, one past the screen, so it cannot stay on
    // its row.
    const std::string long_second(32, 'L');
    Session session;
    session.title_key();
    session.text_label_job("2", "1", {"ONE", long_second, "THREE", "FOUR"});
    session.enter("N");
    EXPECT_EQ(session.run_program(), 0);
    const Frame& screen = session.screen_at(7);
    // Rows 1 to 24 move up by one and row 25 stays: the top edge from row 2 is now on row 1, the
    // long line starts at column 1 of the emptied row 24, and row 25 keeps its side row without
    // text.
    EXPECT_TRUE(cells_are(screen, {{1, 45, 0, 15, picture_row('T', 34)},
                                   {24, 1, 0, 15, long_second + run_of(48)},
                                   {25, 45, 0, 15, picture_row('S', 34)}}));
    EXPECT_TRUE(cells_are(screen, confirmation_box(10)));
}

} // namespace
} // namespace zorix::testing
