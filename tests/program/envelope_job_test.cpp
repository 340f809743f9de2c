// The envelope address label: entry screen, envelope picture and the printed label.
#include <gtest/gtest.h>

#include "expected_screens.h"
#include "session.h"

namespace zorix::testing {
namespace {

using namespace cp;

// Later spans lie over earlier ones. The sentence on row 7 starts at column 17 and leaves columns
// 48 to 50 blank, and the "1" fills the middle one, so it has to come after the sentence.
std::vector<Span> entry_screen() {
    return job_header(envelope_title, 18, "24") +
           std::vector<Span>{
               {7, 17, 15, 1, "THIS OPTION ALLOWS YOU TO PRINT   ADDRESS LABEL"},
               {7, 49, 28, 0, "1"},
               {10, 5, 15, 1, "           NAME:"},
               {12, 5, 15, 1, " STREET ADDRESS:"},
               {14, 5, 15, 1, " CITY AND STATE:"},
               {16, 5, 15, 1, "            ZIP:"},
           };
}

const Span name_template = {10, 22, 15, 4, run_of(24)};
const Span street_template = {12, 22, 15, 4, run_of(24)};
const Span city_template = {14, 22, 15, 4, run_of(24)};
// Ten columns for five digits, a dash and four digits. The field starts 14 columns to the right of
// the others, the same distance as the blanks before the printed ZIP code.
const Span zip_template = {16, 36, 15, 4, "     -    "};

// Needs an address of exactly four entries or more, as they are read by index unchecked. The drawn
// rows are all 46 wide: on row 3, 1 + 9 + 27 + 6 + 1 makes 44 between the two sides. The address
// spans come last because they cover the blank inside of rows 6 to 9.
std::vector<Span> envelope(const std::vector<std::string>& address) {
    const std::string side = framed(v, run_of(44), v);
    return {
        {2, 25, 0, 15, framed(tl, run_of(44, h), tr)},
        {3, 25, 0, 15,
         framed(v, " " + run_of(9, '\xB0') + run_of(27) + framed(tl, run_of(4, h), tr) + " ", v)},
        {4, 25, 0, 15, framed(v, run_of(37) + framed(v, "\xB0\xB2\xB2\xB0", v) + " ", v)},
        {5, 25, 0, 15, framed(v, run_of(37) + framed(bl, run_of(4, h), br) + " ", v)},
        {6, 25, 0, 15, side},
        {7, 25, 0, 15, side},
        {8, 25, 0, 15, side},
        {9, 25, 0, 15, side},
        {10, 25, 0, 15, side},
        {11, 25, 0, 15, framed(bl, run_of(44, h), br)},
        {6, 41, 0, 15, address[0]},
        {7, 41, 0, 15, address[1]},
        {8, 41, 0, 15, address[2]},
        {9, 50, 0, 15, address[3]},
    };
}

// The label as printed: double width on, the address, the ZIP code after 14 blanks, off.
std::string label_bytes(const std::vector<std::string>& address, const std::string& zip_line) {
    // zip_line brings its own blanks and line ends, since their number depends on the length of
    // the ZIP code. The other lines get a single CR LF here, so this does not fit an entry of 80
    // or more.
    return "\x1BW1\r\n" + address[0] + "\r\n" + address[1] + "\r\n" + address[2] + "\r\n" +
           zip_line + "\x1BW0\r\n";
}

TEST(EnvelopeLabel, EntryScreenShowsEachTemplateBeforeItsEntry) {
    Session session;
    session.title_key();
    session.enter("4");
    // enter returns a number that screen_at takes after the run, to show the screen as it stood
    // before that entry was typed.
    const std::size_t name = session.enter("");
    session.enter("");
    session.enter("");
    const std::size_t zip = session.enter("");
    session.run_program();
    // At the name entry the later templates must still be missing. By the ZIP entry all four are
    // there, since the empty entries left the earlier ones in place.
    EXPECT_TRUE(
        screen_is(session.screen_at(name), entry_screen() + std::vector<Span>{name_template}));
    EXPECT_TRUE(screen_is(session.screen_at(zip),
                          entry_screen() + std::vector<Span>{name_template, street_template,
                                                             city_template, zip_template}));
    // The span's color 28 is 12 plus 16 for blinking. In the attribute byte blinking is the top
    // bit, so 12 + 128 gives 140.
    EXPECT_EQ(session.screen_at(zip).at(7, 49).attribute, 140); // blinking light red on black
    EXPECT_EQ(session.screen_at(zip).cursor_row, 16);
    EXPECT_EQ(session.screen_at(zip).cursor_column, 36);
}

TEST(EnvelopeLabel, PictureShowsTheAddressAndTheLabelIsPrintedInDoubleWidth) {
    const std::vector<std::string> address = {"JOHN Q PUBLIC", "12 MAIN STREET", "SPRINGFIELD IL",
                                              "62701-1234"};
    Session session;
    session.title_key();
    const std::size_t menu = session.envelope_job(address);
    const std::size_t question = session.enter("N");
    EXPECT_EQ(session.run_program(), 0);
    // The job's entries are numbered from the menu answer: the four address lines are 1 to 4, the
    // answer at the picture is 5 and the one at the printer box is 6.
    EXPECT_TRUE(screen_is(session.screen_at(menu + 5), envelope(address) + confirmation_box(11)));
    EXPECT_TRUE(screen_is(session.screen_at(menu + 6), printer_ready_box()));
    EXPECT_TRUE(cells_are(session.screen_at(question),
                          {{10, 20, 15, 1, "WOULD YOU LIKE TO PRINT ANY OTHER LABELS (Y/N)? "}}));
    EXPECT_EQ(session.printed(), label_bytes(address, run_of(14) + "62701-1234\r\n"));
}

TEST(EnvelopeLabel, EntriesOfAnyLengthArePrintedByThePrinterLineRules) {
    const std::string zip67(67, '9');
    const std::string name80(80, 'N');
    const struct {
        const char* name;
        std::vector<std::string> address;
        std::string zip_line;
    } cases[] = {
        {"all empty", {"", "", "", ""}, run_of(14) + "\r\n"},
        {"ZIP code of 66",
         {"A", "B", "C", std::string(66, '6')},
         run_of(14) + std::string(66, '6') + "\r\n\r\n"},
        {"ZIP code of 67", {"A", "B", "C", zip67}, run_of(14) + "\r\n" + zip67 + "\r\n"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Session session;
        session.title_key();
        session.envelope_job(test.address);
        session.enter("N");
        EXPECT_EQ(session.run_program(), 0);
        EXPECT_EQ(session.printed(), label_bytes(test.address, test.zip_line));
    }

    Session session;
    session.title_key();
    // A name of 80 fills its line and is followed by two line ends, which label_bytes cannot
    // express, so the expected bytes are spelled out below.
    session.envelope_job({name80, "B", "C", "D"});
    session.enter("N");
    EXPECT_EQ(session.run_program(), 0);
    EXPECT_EQ(session.printed(),
              "\x1BW1\r\n" + name80 + "\r\n\r\nB\r\nC\r\n" + run_of(14) + "D\r\n\x1BW0\r\n");
}

TEST(EnvelopeLabel, NoAtThePictureStartsOverWithEmptyFields) {
    Session session;
    session.title_key();
    session.enter("4");
    const std::size_t first = session.enter("");
    for (const char* entry : {"OLD", "OLD", "OLD"})
        session.enter(entry);
    // N at the picture discards the address and asks for the name again, without a return to the
    // menu.
    session.enter("N");
    const std::size_t again = session.enter("");
    for (const char* entry : {"NEW", "NEW", "NEW"})
        session.enter(entry);
    // The answer is accepted in lower case too. The C then confirms the printer box, and the N
    // declines other labels.
    session.enter("y");
    session.enter("C");
    session.enter("N");
    EXPECT_EQ(session.run_program(), 0);
    // The whole screens are compared, so neither an old entry nor a template of a later field may
    // be left over.
    EXPECT_TRUE(session.screen_at(again) == session.screen_at(first));
    // One label in all, with nothing of the discarded address: the bytes would differ if the first
    // round had printed anything.
    EXPECT_EQ(session.printed(), label_bytes({"", "NEW", "NEW", "NEW"}, run_of(14) + "NEW\r\n"));
}

} // namespace
} // namespace zorix::testing
