// zorix --print beside the whole program: for every job, the printer gets exactly the bytes
// of the menu's job typed with the same lines and copies, one job a record, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charset/cp437.h"
#include "session.h"
#include "support/utf8.h"

namespace zorix::testing {
namespace {

using Lines = std::vector<std::string>;

// What a terminal enters for typed UTF-8: each character as its code page 437 code, a Tab
// as the Tab key.
std::string typed_codes(std::string_view utf8) {
    std::string codes;
    for (std::size_t at = 0; at < utf8.size();) {
        // The loop has no step of its own; next_character moves `at` past the character it reads.
        const auto code = cp437_code(next_character(utf8, at));
        EXPECT_TRUE(code) << utf8;
        // The '?' keeps the codes in step with the characters when one has no code. The
        // expectation above has already failed the test by then.
        codes.push_back(static_cast<char>(code.value_or('?')));
    }
    return codes;
}

// The same job in two forms: input is the file text given to the batch, typed the entries for the
// menu. They are written out separately, so the batch's reading of CSV or text is checked against
// hand-made records.
struct BatchCase {
    const char* name;
    BatchJob job;
    std::int16_t copies;
    InputFormat format;
    std::string input;
    std::vector<Lines> typed; // each record's lines as a user types them, in UTF-8
};

// These two reach and pass the printer's 80 columns, so the comparison also covers lines that
// break.
const std::string eighty(80, '8');
const std::string hundred(100, 'H');

// Records are padded with empty lines up to the job's count, eight for a standard label and four
// for a double-size one. In text input, empty lines before the first record are skipped and two in
// a row separate records just as one does, but a line of two blanks is content and stays in its
// record. The last envelope record ends without a newline and still counts.
const BatchCase cases[] = {
    {"standard labels from CSV, two copies",
     BatchJob::Standard,
     2,
     InputFormat::Csv,
     "ACME TOOLS,\"12 High St, Unit 4\",\"Caf\u00e9 \"\"Le Rond\"\"\",\u00a35,,,,LAST\r\n"
     "One line only\r\n"
     "A\tB,\t,1234567\tX," +
         eighty + "," + hundred + "\r\n",
     {{"ACME TOOLS", "12 High St, Unit 4", "Caf\u00e9 \"Le Rond\"", "\u00a35", "", "", "", "LAST"},
      {"One line only", "", "", "", "", "", "", ""},
      {"A\tB", "\t", "1234567\tX", eighty, hundred, "", "", ""}}},
    {"double-size labels from text with CRLF",
     BatchJob::DoubleSize,
     1,
     InputFormat::Text,
     "\r\nNAME\r\n\u2591 SHADE\r\n\r\n\r\nONE\r\n  \r\nTHREE\tTAB\r\nFOUR\r\n",
     {{"NAME", "\u2591 SHADE", "", ""}, {"ONE", "  ", "THREE\tTAB", "FOUR"}}},
    {"compressed labels without copies send only their codes",
     BatchJob::Compressed,
     0,
     InputFormat::Csv,
     "a,b\nc\n",
     {{"a", "b", "", "", "", "", "", ""}, {"c", "", "", "", "", "", "", ""}}},
    {"envelopes from CSV, each sent twice",
     BatchJob::Envelope,
     2,
     InputFormat::Csv,
     "Jos\u00e9 N\u00fa\u00f1ez,1 Main St,Springfield IL\n\"Ann \"\"A\"\" Lee\",,Shelbyville,"
     "62701-1234",
     {{"Jos\u00e9 N\u00fa\u00f1ez", "1 Main St", "Springfield IL", ""},
      {"Ann \"A\" Lee", "", "Shelbyville", "62701-1234"}}},
    {"envelopes from text",
     BatchJob::Envelope,
     1,
     InputFormat::Text,
     "JOHN Q PUBLIC\n12 MAIN STREET\nSPRINGFIELD IL\n62701\n",
     {{"JOHN Q PUBLIC", "12 MAIN STREET", "SPRINGFIELD IL", "62701"}}},
    {"the printer test three times", BatchJob::PrinterTest, 3, InputFormat::Text, "", {}},
};

// The bytes of the menu's jobs typed one after the other in one run of the program.
std::string interactive_bytes(const BatchCase& test) {
    Session session;
    session.title_key();
    // The job's enum value doubles as the menu answer, so renumbering BatchJob would send this run
    // to another menu entry.
    const std::string menu_answer = std::to_string(static_cast<int>(test.job));
    // The printer test has no lines and takes no copy count here, so three copies are three
    // complete jobs. Its typed list is empty, and the loop over records below then does nothing.
    if (test.job == BatchJob::PrinterTest) {
        for (int copy = 0; copy < test.copies; ++copy) {
            session.enter(menu_answer);
            session.enter("C");
        }
    }
    for (const Lines& record : test.typed) {
        Lines typed;
        for (const std::string& line : record)
            typed.push_back(typed_codes(line));
        if (test.job == BatchJob::Envelope) {
            // An envelope job takes no copy count, unlike the text labels below, so its copies are
            // typed as whole jobs. The batch must therefore send each record twice in a row, not
            // the whole file twice.
            for (int copy = 0; copy < test.copies; ++copy) {
                session.envelope_job(typed);
                // Y to the question about other labels leads back to the menu for the next job.
                session.enter("Y");
            }
        } else {
            session.text_label_job(menu_answer, std::to_string(test.copies), typed);
            session.enter("Y");
        }
    }
    // The entries so far only fill the script; the program runs here and consumes it.
    session.run_program();
    // Entries left over would mean that the program stopped early, and the bytes would then be
    // those of a shorter run.
    EXPECT_TRUE(session.run.terminal.script_used_up());
    return session.printed();
}

TEST(BatchPrint, EveryJobSendsTheBytesOfTheMenusJobWithTheSameLinesAndCopies) {
    for (const BatchCase& test : cases) {
        SCOPED_TRACE(test.name);
        ProgramRun batch;
        const std::size_t printed =
            batch.print_batch({test.job, test.copies, test.format, "labels"}, test.input);
        // The message is built only when the expectation fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(batch.batch_problems.empty()) << batch.batch_problems.front().message();
        // The count is records times copies: three records with two copies make 6. The printer
        // test has no records and counts as one job, so three copies make 3. Zero copies make 0,
        // although such a job still sends its codes.
        const std::size_t jobs = test.job == BatchJob::PrinterTest ? 1 : test.typed.size();
        EXPECT_EQ(printed, jobs * std::size_t(test.copies));
        const std::string expected = interactive_bytes(test);
        // Without this, two runs that both printed nothing would pass as equal.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(batch.port.bytes, expected);
        // A spooler gets the batch as one job: one hand-over, at the end.
        EXPECT_EQ(batch.port.flushes, 1);
        EXPECT_EQ(batch.port.opens, 1);
    }
}

TEST(BatchPrint, BadInputIsRefusedWithItsRecordAndLineAndNothingIsPrinted) {
    const struct {
        const char* name;
        BatchJob job;
        InputFormat format;
        std::string text;
        std::vector<std::string> problems;
    } cases[] = {
        {"a character without a code page 437 form",
         BatchJob::Standard,
         InputFormat::Csv,
         "GOOD\n\u2603,x\n",
         {"record 2, line 1: \"\u2603\" has no code page 437 character"}},
        {"more fields than the job's lines",
         BatchJob::DoubleSize,
         InputFormat::Csv,
         "1,2,3,4\n1,2,3,4,5\n",
         {"record 2: 5 lines, and a double-size label has 4 lines"}},
        {"more lines than an envelope has",
         BatchJob::Envelope,
         InputFormat::Text,
         "NAME\nSTREET\nCITY\nSTATE\nZIP\n",
         {"record 1: 5 lines, and an envelope label has 4 lines: name, street, city and state, "
          "ZIP"}},
        {"an unterminated quote",
         BatchJob::Standard,
         InputFormat::Csv,
         "a\nb,\"c\nd\n",
         {"record 2, line 2: the quoted field is not closed"}},
        {"invalid UTF-8",
         BatchJob::Compressed,
         InputFormat::Text,
         "ok\nCaf\xE9\n",
         {"record 1, line 2: the byte 0xE9 is not UTF-8 (save the file as UTF-8)"}},
        {"a line over 255 characters",
         BatchJob::Standard,
         InputFormat::Text,
         "A\n\n" + std::string(256, 'L'),
         {"record 2, line 1: 256 characters, more than the 255 a line can hold"}},
        {"every problem of the file, the CSV error last",
         BatchJob::Standard,
         InputFormat::Csv,
         "\u2603\na,\u0007\n\"open",
         {"record 1, line 1: \"\u2603\" has no code page 437 character",
          "record 2, line 2: the control character U+0007 cannot be printed on a label",
          "record 3, line 1: the quoted field is not closed"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ProgramRun batch;
        // Several cases have a good record before the bad one. Still nothing may be printed, so
        // the whole input has to be checked before the first byte goes out.
        EXPECT_EQ(batch.print_batch({test.job, 1, test.format, "labels"}, test.text), 0u);
        std::vector<std::string> problems;
        for (const InputNotice& problem : batch.batch_problems)
            problems.push_back(problem.message());
        // Comparing the whole list fixes the order and number of the problems, so one bad record
        // must not hide the next.
        EXPECT_EQ(problems, test.problems);
        EXPECT_EQ(batch.port.bytes, "");
        EXPECT_EQ(batch.port.opens, 0);
    }
}

} // namespace
} // namespace zorix::testing
