// The program's spine: title screen, menu, closing question, farewell and the ends.
#include <gtest/gtest.h>

#include <algorithm>

#include "expected_screens.h"
#include "session.h"

namespace zorix::testing {
namespace {

using namespace cp;

// The outer box fills columns 1 to 80: 78 bars and two corners, with 34 + 9 + 35 = 78 cells inside
// row 2.
std::vector<Span> title_screen() {
    return {
        {1, 1, 15, 10, framed(dtl, run_of(78, dh), dtr)},
        {2, 1, 15, 10, framed(dv, run_of(34) + "Z O R I X" + run_of(35), dv)},
        {3, 1, 15, 10, framed(dbl, run_of(78, dh), dbr)},
        {4, 1, 15, 1, "VERSION 4.07"},
        {21, 26, 15, 12, framed(tl, run_of(27, h), tr)},
        {22, 26, 15, 12, framed(v, " PRESS ANY KEY TO CONTINUE ", v)},
        {23, 26, 15, 12, framed(bl, run_of(27, h), br)},
    };
}

// The trailing blank counts: 48 characters from column 20 end at 67, so the answer is typed at
// column 68.
const std::string closing_question = "WOULD YOU LIKE TO PRINT ANY OTHER LABELS (Y/N)? ";

// A label job that asks for nothing but the defaults: the envelope with empty entries.
void quick_label_job(Session& session) {
    // Four empty entries; envelope_job itself adds the preview's default answer and the C, which
    // leaves the program at the closing question.
    session.envelope_job({"", "", "", ""});
}

// The script holds just the title key, so the run stops for want of keys at the menu; screen 0 is
// what was up before that key arrived.
TEST(TitleScreen, IsDrawnInItsColoursAndBlueBorder) {
    Session session;
    session.title_key();
    session.run_program();
    const Frame& title = session.screen_at(0);
    EXPECT_TRUE(screen_is(title, title_screen()));
    EXPECT_EQ(title.border, 1);
}

TEST(TitleScreen, AnyKeyEndsTheWaitButBreakIsDropped) {
    for (const Key typed : keys("x{Enter}{F1}{Up}")) {
        Session session;
        session.press(typed);
        // The bare Enter gives the menu an arrival to wait for; without one there would be no
        // numbered screen to look at.
        const std::size_t menu = session.enter("");
        session.run_program();
        EXPECT_TRUE(screen_is(session.screen_at(menu), menu_screen()));
    }
    Session session;
    // Had Break ended the wait, the screen before the second arrival would be the menu and not the
    // title.
    session.press(key("Break"));
    const std::size_t second = session.press(key("x"));
    const std::size_t menu = session.enter("");
    session.run_program();
    EXPECT_TRUE(screen_is(session.screen_at(second), title_screen()));
    EXPECT_TRUE(screen_is(session.screen_at(menu), menu_screen()));
}

TEST(MainMenu, IsDrawnAsTheFinishedScreenTable) {
    Session session;
    session.title_key();
    const std::size_t menu = session.enter("");
    session.run_program();
    const Frame& screen = session.screen_at(menu);
    EXPECT_TRUE(screen_is(screen, menu_screen()));
    EXPECT_EQ(screen.cursor_row, 20);
    EXPECT_EQ(screen.cursor_column, 38);
}

// The first screen each answer leads to tells the job apart.
TEST(MainMenu, AnswerStartsItsJob) {
    const Span printer_test = printer_test_title;
    const Span standard = {3, 17, 0, 2, standard_title};
    const Span double_size = {3, 18, 0, 2, double_size_title};
    const Span envelope = {3, 18, 0, 2, envelope_title};
    // The answer is matched as text, with blanks around it ignored: "  2 " starts the same job as
    // "2", but "01", "1." and "10" are not "1" and fall to the envelope, which also takes the
    // empty answer.
    const struct {
        std::string answer;
        Span first_screen;
    } cases[] = {
        {"0", printer_test},   {"1", standard},  {"2", double_size}, {"3", standard},
        {"4", envelope},       {"", envelope},   {"5", envelope},    {"9", envelope},
        {"A", envelope},       {"01", envelope}, {"1.", envelope},   {"10", envelope},
        {"  2 ", double_size},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE("answer \"" + test.answer + "\"");
        Session session;
        session.title_key();
        session.enter(test.answer);
        const std::size_t job = session.enter("");
        session.run_program();
        EXPECT_TRUE(cells_are(session.screen_at(job), {test.first_screen}));
    }
}

TEST(MainMenu, RefusedAnswerIsAskedAgainBelowTheMenu) {
    Session session;
    session.title_key();
    session.enter("1,2");
    // The digit and Enter are separate arrivals, so the screen before Enter shows the digit echoed
    // on row 23.
    const std::size_t retry = session.press(key("0"));
    const std::size_t retry_enter = session.press(key("Enter"));
    const std::size_t job = session.enter("");
    session.run_program();
    const Frame& asked_again = session.screen_at(retry);
    // The refused text stays: 1 lies in the gap of the brackets at column 38, the comma over the
    // closing bracket at 39, and 2 at 40.
    EXPECT_TRUE(
        cells_are(asked_again, {{20, 37, 15, 0, "[1,2"}, {22, 1, 15, 0, "Redo from start"}}));
    EXPECT_EQ(asked_again.cursor_row, 23);
    EXPECT_EQ(asked_again.cursor_column, 1);
    EXPECT_TRUE(cells_are(session.screen_at(retry_enter), {{23, 1, 15, 0, "0"}}));
    EXPECT_TRUE(cells_are(session.screen_at(job), {{5, 12, 15, 1, "T H I S"}}));
}

TEST(ClosingQuestion, IsAskedOnRowTenAfterALabelJob) {
    Session session;
    session.title_key();
    quick_label_job(session);
    const std::size_t question = session.enter("N");
    EXPECT_EQ(session.run_program(), 0);
    const Frame& screen = session.screen_at(question);
    // screen_is also asks for blanks in white on blue everywhere else, so a leftover of the job's
    // screens fails here.
    EXPECT_TRUE(screen_is(screen, {{10, 20, 15, 1, closing_question}}));
    EXPECT_EQ(screen.cursor_row, 10);
    EXPECT_EQ(screen.cursor_column, 68);
}

TEST(ClosingQuestion, OnlyNoEndsTheProgram) {
    const struct {
        std::string answer;
        bool ends;
    } cases[] = {{"N", true}, {"n", true},   {" n ", true}, {"Y", false}, {"y", false},
                 {"", false}, {"NO", false}, {"no", false}, {"x", false}};
    for (const auto& test : cases) {
        SCOPED_TRACE("answer \"" + test.answer + "\"");
        Session session;
        session.title_key();
        quick_label_job(session);
        session.enter(test.answer);
        // One Enter more than the answer needs. When the answer ends the program it stays unread,
        // which script_used_up() shows; otherwise it is the arrival whose screen must be the menu.
        const std::size_t after = session.enter("");
        const int status = session.run_program();
        if (test.ends) {
            EXPECT_EQ(status, 0);
            EXPECT_FALSE(session.run.terminal.script_used_up());
        } else {
            EXPECT_TRUE(screen_is(session.screen_at(after), menu_screen()));
        }
    }
}

TEST(ClosingQuestion, RefusedAnswerIsAskedAgainThenDecides) {
    Session session;
    session.title_key();
    quick_label_job(session);
    session.enter("Y,N");
    const std::size_t retry = session.enter("n");
    EXPECT_EQ(session.run_program(), 0);
    const Frame& asked_again = session.screen_at(retry);
    EXPECT_TRUE(
        cells_are(asked_again, {{10, 68, 15, 1, "Y,N"}, {12, 1, 15, 1, "Redo from start"}}));
    EXPECT_EQ(asked_again.cursor_row, 13);
    EXPECT_EQ(asked_again.cursor_column, 1);
    EXPECT_TRUE(session.run.terminal.script_used_up());
}

TEST(ClosingQuestion, FollowsEveryLabelJobOnceAndNeverThePrinterTest) {
    Session session;
    session.title_key();
    // A printer test takes two answers, 0 and C, and the next 0 is meant for the menu. A closing
    // question after a printer test would swallow it and shift the rest of the script, so the
    // screens checked below would no longer match.
    session.enter("0");
    session.enter("C");
    session.enter("0");
    session.enter("C");
    session.text_label_job("2", "1", {"A", "B", "C", "D"});
    const std::size_t first_question = session.enter("Y");
    session.enter("0");
    session.enter("C");
    quick_label_job(session);
    const std::size_t second_question = session.enter("N");
    EXPECT_EQ(session.run_program(), 0);
    EXPECT_TRUE(cells_are(session.screen_at(first_question), {{10, 20, 15, 1, closing_question}}));
    EXPECT_TRUE(cells_are(session.screen_at(second_question), {{10, 20, 15, 1, closing_question}}));
    EXPECT_TRUE(session.run.terminal.script_used_up());
}

TEST(FarewellScreen, ShowsTheBannerFromRowTwelveThenClearsToWhiteOnBlack) {
    Session session;
    session.title_key();
    quick_label_job(session);
    session.enter("N");
    ASSERT_EQ(session.run_program(), 0);

    // The farewell screen is the one shown for the pause.
    ASSERT_EQ(session.run.terminal.pauses.size(), 1u);
    const auto& frames = session.run.terminal.frames;
    // Searched from the end, since the screen is cleared after the farewell. The thanks line
    // starts with a blank, which puts its T at row 16, column 2.
    auto farewell = std::find_if(frames.rbegin(), frames.rend(),
                                 [](const Frame& frame) { return frame.at(16, 2).glyph == 'T'; });
    ASSERT_NE(farewell, frames.rend());
    const std::string thanks =
        " T H A N K S     Y O U     F O R      U S I N G      O U R      P R O D U C T";
    std::vector<Span> banner;
    // The banner's shape is not spelled out: a row must start with a blank, hold some other glyph
    // and use nothing but blanks, three block characters and backslashes. Its text then goes from
    // the screen into the expected spans, so screen_is checks the row's colours and the rest of
    // the screen.
    for (int row = 12; row <= 15; ++row) {
        SCOPED_TRACE("banner row " + std::to_string(row));
        const std::string text = row_text(*farewell, row);
        EXPECT_EQ(text[0], ' ');
        EXPECT_NE(text.find_first_not_of(' '), std::string::npos);
        EXPECT_EQ(text.find_first_not_of(std::string(" \xDB\xDF\xDC\\")), std::string::npos);
        banner.push_back({row, 1, 15, 1, text});
    }
    EXPECT_TRUE(screen_is(*farewell, banner + std::vector<Span>{{16, 1, 15, 1, thanks}}));
    EXPECT_EQ(farewell->cursor_row, 17);

    // Taken from the console after the run, not from the recorded frames: all blank in 7 on 0,
    // border 0, cursor home.
    const Frame end = session.run.console.frame();
    EXPECT_TRUE(screen_is(end, {}, 7, 0));
    EXPECT_EQ(end.border, 0);
    EXPECT_EQ(session.run.console.cursor_row(), 1);
    EXPECT_EQ(session.run.console.cursor_column(), 1);
}

TEST(ProgramEnd, ExitStatusTellsHowTheRunEnded) {
    struct Case {
        const char* name;
        // A plain function pointer, which the lambdas below fit because they capture nothing.
        void (*script)(Session&);
        int status;
    };
    const Case cases[] = {
        {"farewell",
         [](Session& s) {
             quick_label_job(s);
             s.enter("N");
         },
         0},
        {"break in the menu",
         [](Session& s) {
             s.press(key("Ctrl+C"));
             s.press(key("Enter"));
         },
         130},
        {"keyboard gone", [](Session& s) { s.enter("1"); }, 129},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Session session;
        session.title_key();
        // Comes after the title key, so each script starts at the menu; the third runs out after
        // its menu answer, while the job still waits for its copies.
        test.script(session);
        EXPECT_EQ(session.run_program(), test.status);
    }
}

} // namespace
} // namespace zorix::testing
