// A label file checked whole: its records as the job's labels, filled up with empty lines, and
// the warnings, each naming its record and line. The problems are in program/, with the
// printer they keep from printing.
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
