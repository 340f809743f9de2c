// zorix --print's values: the job, the copies, the format and the file, or what is wrong.
#include <gtest/gtest.h>

#include "batch/batch_options.h"

namespace zorix {
namespace {

// The tests create none of the files they name, so they hold only while batch_request() judges the
// names without opening anything.
BatchOptions read(const BatchArguments& arguments) {
    return batch_request(arguments);
}

// Without --format the file's name decides, in capitals too: orders.CSV is Csv and labels.txt is
// Text, while an explicit text wins over list.csv. Without a file the label jobs get "-", but the
// printer test gets an empty name. The copies 0 and 32767 are the two ends of the range.
TEST(BatchOptions, ReadTheJobCopiesFormatAndFile) {
    const struct {
        BatchArguments arguments;
        BatchRequest request;
    } cases[] = {
        {{"standard", {}, {}, {"labels.txt"}},
         {BatchJob::Standard, 1, InputFormat::Text, "labels.txt"}},
        {{"1", {}, {}, {}}, {BatchJob::Standard, 1, InputFormat::Text, "-"}},
        {{"double", "3", {}, {"orders.CSV"}},
         {BatchJob::DoubleSize, 3, InputFormat::Csv, "orders.CSV"}},
        {{"3", "0", "csv", {"-"}}, {BatchJob::Compressed, 0, InputFormat::Csv, "-"}},
        {{"envelope", {}, "text", {"list.csv"}},
         {BatchJob::Envelope, 1, InputFormat::Text, "list.csv"}},
        {{"test", "32767", {}, {}}, {BatchJob::PrinterTest, 32767, InputFormat::Text, ""}},
        {{"0", {}, {}, {}}, {BatchJob::PrinterTest, 1, InputFormat::Text, ""}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.arguments.job);
        const BatchOptions options = read(test.arguments);
        // The lines below dereference the request, so an empty one has to end the test here.
        ASSERT_TRUE(options.request) << options.problem;
        EXPECT_EQ(options.request->job, test.request.job);
        EXPECT_EQ(options.request->copies, test.request.copies);
        EXPECT_EQ(options.request->format, test.request.format);
        EXPECT_EQ(options.request->file, test.request.file);
    }
}

// Each row has one thing wrong. The copies -1 and 32768 lie just outside the range, 2x shows that
// trailing text is not dropped, and an empty value is refused where a missing one would mean 1. Of
// two files, the second is named as the one too many.
TEST(BatchOptions, SayWhatIsWrong) {
    const struct {
        BatchArguments arguments;
        std::string problem;
    } cases[] = {
        {{"labels", {}, {}, {}},
         "--print 'labels': the job is test, standard, double, compressed or envelope (or the "
         "menu's 0 to 4)"},
        {{"5", {}, {}, {}},
         "--print '5': the job is test, standard, double, compressed or envelope (or the "
         "menu's 0 to 4)"},
        {{"", {}, {}, {}},
         "--print '': the job is test, standard, double, compressed or envelope (or the "
         "menu's 0 to 4)"},
        {{"1", "-1", {}, {}}, "--copies '-1': the number of copies is 0 to 32767"},
        {{"1", "32768", {}, {}}, "--copies '32768': the number of copies is 0 to 32767"},
        {{"1", "2x", {}, {}}, "--copies '2x': the number of copies is 0 to 32767"},
        {{"1", "", {}, {}}, "--copies '': the number of copies is 0 to 32767"},
        {{"1", {}, "xml", {}}, "--format 'xml': the format is csv or text"},
        {{"1", {}, {}, {"a.csv", "b.csv"}}, "one file at most: 'b.csv'"},
        {{"test", {}, {}, {"labels.csv"}}, "the printer test reads no file: 'labels.csv'"},
    };
    for (const auto& test : cases) {
        const BatchOptions options = read(test.arguments);
        // The words alone are not enough: read_command_line() passes the request on untested, so
        // it must be empty after a problem.
        EXPECT_FALSE(options.request) << test.problem;
        EXPECT_EQ(options.problem, test.problem);
    }
}

} // namespace
} // namespace zorix
