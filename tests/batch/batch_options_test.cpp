// zorix --print's arguments: the job, the copies, the format and the file, or what is wrong.
#include <gtest/gtest.h>

#include "batch/batch_options.h"

namespace zorix {
namespace {

BatchOptions read(std::vector<std::string_view> arguments) {
    return read_batch_options(arguments);
}

TEST(BatchOptions, OnlyAFirstPrintOptionAsksForTheBatch) {
    using Arguments = std::vector<std::string_view>;
    EXPECT_TRUE(asks_for_batch(Arguments{"--print", "standard"}));
    EXPECT_TRUE(asks_for_batch(Arguments{"--print=1"}));
    EXPECT_FALSE(asks_for_batch(Arguments{}));
    EXPECT_FALSE(asks_for_batch(Arguments{"--help", "--print", "1"}));
    EXPECT_FALSE(asks_for_batch(Arguments{"--printer"}));
}

TEST(BatchOptions, ReadTheJobCopiesFormatAndFile) {
    const struct {
        std::vector<std::string_view> arguments;
        BatchRequest request;
    } cases[] = {
        {{"--print", "standard", "labels.txt"},
         {BatchJob::Standard, 1, InputFormat::Text, "labels.txt"}},
        {{"--print", "1"}, {BatchJob::Standard, 1, InputFormat::Text, "-"}},
        {{"--print=double", "--copies=3", "orders.CSV"},
         {BatchJob::DoubleSize, 3, InputFormat::Csv, "orders.CSV"}},
        {{"--print", "3", "--format", "csv", "-", "--copies", "0"},
         {BatchJob::Compressed, 0, InputFormat::Csv, "-"}},
        {{"--print", "envelope", "--format=text", "list.csv"},
         {BatchJob::Envelope, 1, InputFormat::Text, "list.csv"}},
        {{"--print", "4", "--", "--copies"},
         {BatchJob::Envelope, 1, InputFormat::Text, "--copies"}},
        {{"--print", "test", "--copies", "32767"},
         {BatchJob::PrinterTest, 32767, InputFormat::Text, ""}},
        {{"--print", "0"}, {BatchJob::PrinterTest, 1, InputFormat::Text, ""}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.arguments.size() > 1 ? test.arguments[1] : test.arguments[0]);
        const BatchOptions options = read(test.arguments);
        ASSERT_TRUE(options.request) << options.problem;
        EXPECT_EQ(options.request->job, test.request.job);
        EXPECT_EQ(options.request->copies, test.request.copies);
        EXPECT_EQ(options.request->format, test.request.format);
        EXPECT_EQ(options.request->file, test.request.file);
    }
}

TEST(BatchOptions, SayWhatIsWrong) {
    const struct {
        std::vector<std::string_view> arguments;
        std::string problem;
    } cases[] = {
        {{"--print", "labels"},
         "--print 'labels': the job is test, standard, double, compressed or envelope (or the "
         "menu's 0 to 4)"},
        {{"--print", "5"},
         "--print '5': the job is test, standard, double, compressed or envelope (or the "
         "menu's 0 to 4)"},
        {{"--print"}, "option '--print' requires an argument"},
        {{"--print", "1", "--copies"}, "option '--copies' requires an argument"},
        {{"--print", "1", "--copies", "-1"}, "--copies '-1': the number of copies is 0 to 32767"},
        {{"--print", "1", "--copies", "32768"},
         "--copies '32768': the number of copies is 0 to 32767"},
        {{"--print", "1", "--copies=2x"}, "--copies '2x': the number of copies is 0 to 32767"},
        {{"--print", "1", "--copies="}, "--copies '': the number of copies is 0 to 32767"},
        {{"--print", "1", "--format", "xml"}, "--format 'xml': the format is csv or text"},
        {{"--print", "1", "--colour", "red"}, "unrecognized option '--colour'"},
        {{"--print", "1", "-c", "2"}, "unrecognized option '-c'"},
        {{"--print", "1", "a.csv", "b.csv"}, "one file at most: 'b.csv'"},
        {{"--print", "test", "labels.csv"}, "the printer test reads no file: 'labels.csv'"},
    };
    for (const auto& test : cases) {
        const BatchOptions options = read(test.arguments);
        EXPECT_FALSE(options.request) << test.problem;
        EXPECT_EQ(options.problem, test.problem);
    }
}

} // namespace
} // namespace zorix
