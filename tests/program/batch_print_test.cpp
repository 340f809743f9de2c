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
        const auto code = cp437_code(next_character(utf8, at));
        EXPECT_TRUE(code) << utf8;
        codes.push_back(static_cast<char>(code.value_or('?')));
    }
    return codes;
}

struct BatchCase {
    const char* name;
    BatchJob job;
    std::int16_t copies;
    InputFormat format;
    std::string input;
    std::vector<Lines> typed; // each record's lines as a user types them, in UTF-8
};

const std::string eighty(80, '8');
const std::string hundred(100, 'H');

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
    const std::string menu_answer = std::to_string(static_cast<int>(test.job));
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
            for (int copy = 0; copy < test.copies; ++copy) {
                session.envelope_job(typed);
                session.enter("Y");
            }
        } else {
            session.text_label_job(menu_answer, std::to_string(test.copies), typed);
            session.enter("Y");
        }
    }
    session.run_program();
    EXPECT_TRUE(session.run.terminal.script_used_up());
    return session.printed();
}

TEST(BatchPrint, EveryJobSendsTheBytesOfTheMenusJobWithTheSameLinesAndCopies) {
    for (const BatchCase& test : cases) {
        SCOPED_TRACE(test.name);
        ProgramRun batch;
        const std::size_t printed =
            batch.print_batch({test.job, test.copies, test.format, "labels"}, test.input);
        EXPECT_TRUE(batch.batch_problems.empty()) << batch.batch_problems.front().message();
        const std::size_t jobs = test.job == BatchJob::PrinterTest ? 1 : test.typed.size();
        EXPECT_EQ(printed, jobs * std::size_t(test.copies));
        const std::string expected = interactive_bytes(test);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(batch.port.bytes, expected);
        // A spooler gets the batch as one job: one hand-over, at the end.
        EXPECT_EQ(batch.port.flushes, 1);
        EXPECT_EQ(batch.port.opens, 1);
    }
}

TEST(BatchPrint, InputWithAProblemPrintsNothing) {
    ProgramRun batch;
    const std::size_t printed = batch.print_batch(
        {BatchJob::Standard, 1, InputFormat::Csv, "labels.csv"}, "GOOD\nSNOW \u2603 MAN\nGOOD\n");
    EXPECT_EQ(printed, 0u);
    ASSERT_EQ(batch.batch_problems.size(), 1u);
    EXPECT_EQ(batch.batch_problems[0].message(),
              "record 2, line 1: \"\u2603\" has no code page 437 character");
    EXPECT_EQ(batch.port.bytes, "");
    EXPECT_EQ(batch.port.opens, 0);
}

} // namespace
} // namespace zorix::testing
