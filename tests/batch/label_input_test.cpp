// A label file checked whole: its records as the job's labels, the problems that keep it from
// being printed and the warnings, each naming its record and line.
#include <gtest/gtest.h>

#include "batch/label_input.h"

namespace zorix {
namespace {

std::vector<std::string> messages(const std::vector<InputNotice>& notices) {
    std::vector<std::string> texts;
    for (const InputNotice& notice : notices)
        texts.push_back(notice.message());
    return texts;
}

TEST(LabelInput, EveryProblemIsNamedByItsRecordAndLine) {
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
        const LabelInput input = read_label_input(test.text, test.format, test.job);
        EXPECT_EQ(messages(input.problems), test.problems);
    }
}

TEST(LabelInput, RecordsAreFilledUpWithEmptyLinesAsEmptyEntriesPrint) {
    const LabelInput input =
        read_label_input("\xEF\xBB\xBFName,Street\n\"\"\n", InputFormat::Csv, BatchJob::Envelope);
    EXPECT_TRUE(input.problems.empty());
    using Labels = std::vector<LabelLines>;
    EXPECT_EQ(input.labels, (Labels{{"Name", "Street", "", ""}, {"", "", "", ""}}));
}

TEST(LabelInput, LinesLongerThanTheJobAnnouncesAndEmptyRecordsAreWarnedOf) {
    const std::string line48(48, 'x');
    const LabelInput standard = read_label_input(line48 + "," + line48 + "y\n\nlast\n",
                                                 InputFormat::Csv, BatchJob::Standard);
    EXPECT_TRUE(standard.problems.empty());
    EXPECT_EQ(messages(standard.warnings),
              (std::vector<std::string>{
                  "record 1, line 2: 49 characters, more than the 48 a standard label announces; "
                  "printed in full",
                  "record 2: an empty line, printed as an empty label"}));
    EXPECT_EQ(standard.labels.size(), 3u);
    EXPECT_EQ(standard.labels[0][1], line48 + "y");

    const LabelInput envelope = read_label_input("N\nS\nC\n" + std::string(25, '9') + "\n",
                                                 InputFormat::Text, BatchJob::Envelope);
    EXPECT_EQ(messages(envelope.warnings),
              (std::vector<std::string>{"record 1, line 4: 25 characters, more than the 24 an "
                                        "envelope label announces; printed in full"}));
}

} // namespace
} // namespace zorix
