// The screen steps the jobs share: header, copies, entry fields, confirmation, printer-ready wait.
#include <gtest/gtest.h>

#include "expected_screens.h"
#include "session.h"

namespace zorix::testing {
namespace {

// The second span is the answer field: two red blanks at column 55.
const std::vector<Span> copies_question = {{7, 23, 15, 1, "HOW MANY COPIES WOULD YOU LIKE?"},
                                           {7, 55, 15, 4, "  "}};

std::vector<Span> line_prompts() {
    std::vector<Span> spans;
    // Prompts stand on rows 10 to 17; each is 16 characters from column 5, which leaves column 21
    // blank before the field at 22.
    for (int line = 1; line <= 8; ++line)
        spans.push_back({9 + line, 5, 15, 1, "TEXT FOR LINE " + std::to_string(line) + ":"});
    return spans;
}

TEST(JobHeader, CopiesQuestionWaitsInItsRedField) {
    Session session;
    session.title_key();
    session.enter("1");
    const std::size_t copies = session.enter("2");
    session.run_program();
    const Frame& screen = session.screen_at(copies);
    EXPECT_TRUE(screen_is(screen, job_header(standard_title, 17, "48") + copies_question));
    // 207 is 128 for blinking, 4 * 16 for the red background and 15 for bright white; job_header
    // asks for it as foreground 31.
    EXPECT_EQ(screen.at(4, 61).attribute, 207); // blinking bright white on red
    EXPECT_EQ(screen.cursor_row, 7);
    EXPECT_EQ(screen.cursor_column, 55);
}

TEST(EntryField, TemplateIsRedAndTypingShowsOverItInWhiteOnBlue) {
    Session session;
    session.title_key();
    session.enter("1");
    session.enter("2");
    // The number names the screen before its text is typed, so line1 shows an empty first field
    // and the A first appears in line2.
    const std::size_t line1 = session.enter("A");
    // Two more than the 48-cell field holds: 50 characters from column 22 reach 71, while the red
    // template ends at 69.
    const std::size_t line2 = session.enter(std::string(50, 'x'));
    const std::size_t line3 = session.enter("");
    session.run_program();

    // The 2 replaces the first of the two red blanks, so it has to follow copies_question; the
    // second blank stays red.
    const std::vector<Span> first_screen = job_header(standard_title, 17, "48") + copies_question +
                                           std::vector<Span>{{7, 55, 15, 4, "2"}} + line_prompts();
    EXPECT_TRUE(screen_is(session.screen_at(line1),
                          first_screen + std::vector<Span>{{10, 22, 15, 4, run_of(48)}}));
    EXPECT_EQ(session.screen_at(line1).cursor_row, 10);
    EXPECT_EQ(session.screen_at(line1).cursor_column, 22);
    EXPECT_TRUE(screen_is(session.screen_at(line2),
                          first_screen + std::vector<Span>{{10, 22, 15, 4, run_of(48)},
                                                           {10, 22, 15, 1, "A"},
                                                           {11, 22, 15, 4, run_of(48)}}));
    // Typing runs on past the template in white on blue.
    EXPECT_TRUE(
        cells_are(session.screen_at(line3), {{11, 21, 15, 1, " " + std::string(50, 'x') + " "},
                                             {12, 22, 15, 4, run_of(48)}}));
}

TEST(ConfirmPreview, OnlyNoStartsTheJobOver) {
    const struct {
        std::string answer;
        bool again;
    } cases[] = {{"N", true},  {"n", true},   {"", false},   {"Y", false}, {"y", false},
                 {"x", false}, {"NO", false}, {"no", false}, {" N", true}};
    for (const auto& test : cases) {
        SCOPED_TRACE("answer \"" + test.answer + "\"");
        Session session;
        session.title_key();
        session.enter("4");
        for (int field = 0; field < 4; ++field)
            session.enter("");
        session.enter(test.answer);
        // This Enter makes the program show where the answer led: N, n or " N" brings the
        // envelope's header back, while NO leads on to the printer-ready box like the rest.
        const std::size_t next = session.enter("");
        session.run_program();
        const Span envelope_header = {3, 18, 0, 2, envelope_title};
        const Span ready = {13, 32, 15, 4, "PRESS 'C' TO START"};
        EXPECT_TRUE(cells_are(session.screen_at(next), {test.again ? envelope_header : ready}));
    }
}

TEST(ConfirmPreview, TypedAnswerOverwritesTheDefaultInRed) {
    Session session;
    session.title_key();
    session.enter("4");
    for (int field = 0; field < 4; ++field)
        session.enter("");
    // Four keys in one arrival and Enter in another, so `box` is the screen before the first
    // letter and `typed` the one with the whole word in place.
    const std::size_t box = session.keys(keys("Nein"));
    const std::size_t typed = session.press(key("Enter"));
    session.run_program();
    EXPECT_EQ(session.screen_at(box).cursor_row, 14);
    EXPECT_EQ(session.screen_at(box).cursor_column, 18);
    // N covers the default Y at column 18 and the word ends at 21; the blanks at 22 and 23 and the
    // border at 24 keep the box's colours.
    EXPECT_TRUE(cells_are(session.screen_at(typed),
                          {{14, 2, 15, 8, framed(cp::dv, "    IS THIS OK?", ' ')},
                           {14, 18, 15, 4, "Nein"},
                           {14, 22, 15, 8, "  \xBA"}}));
}

TEST(WaitForStart, AsksAgainUntilCAndLeavesLongTypingVisible) {
    Session session;
    session.title_key();
    session.enter("0");
    const std::size_t ready = session.enter("");
    // ABCDE starts at column 41: A falls in the gap and B on the closing bracket. Asking again
    // restores columns 40 to 42 but not the cells beyond, so CDE stays at 43 to 45, and the CC
    // typed next leaves no trace.
    const std::size_t after_empty = session.enter("ABCDE");
    const std::size_t after_long = session.enter("CC");
    const std::size_t after_cc = session.enter("x");
    session.enter("c");
    const std::size_t menu = session.enter("");
    session.run_program();

    const std::vector<Span> box = std::vector<Span>{printer_test_title} + printer_ready_box();
    EXPECT_TRUE(screen_is(session.screen_at(ready), box));
    EXPECT_EQ(session.screen_at(ready).cursor_row, 16);
    EXPECT_EQ(session.screen_at(ready).cursor_column, 41);
    EXPECT_TRUE(screen_is(session.screen_at(after_empty), box));
    EXPECT_TRUE(
        screen_is(session.screen_at(after_long), box + std::vector<Span>{{16, 43, 15, 4, "CDE"}}));
    EXPECT_TRUE(
        screen_is(session.screen_at(after_cc), box + std::vector<Span>{{16, 43, 15, 4, "CDE"}}));
    EXPECT_TRUE(screen_is(session.screen_at(menu), menu_screen()));
    // The refused answers printed nothing; the one c sends the stream once.
    EXPECT_EQ(session.printed(), printer_test_stream);
}

} // namespace
} // namespace zorix::testing
