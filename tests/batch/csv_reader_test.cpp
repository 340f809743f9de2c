// The CSV reader on the cases of RFC 4180 and the forms exports have, and on what it refuses.
#include <gtest/gtest.h>

#include "batch/csv_reader.h"

namespace zorix {
namespace {

using Fields = std::vector<std::string>;

// Keeps only the fields, so that a whole reading compares at once. The empty_line marks are lost
// here and are checked in a test of their own.
std::vector<Fields> fields_of(const CsvReading& reading) {
    std::vector<Fields> records;
    for (const CsvRecord& record : reading.records)
        records.push_back(record.fields);
    return records;
}

// An empty line is a record only when another record follows: "a\n\nb\n" gives three,
// "a\n\n\r\n\n" just one. A comma at the end opens one more field, so "a,,c," has four. CR belongs
// to the line end only before LF; otherwise it stays in the field, even as the last character of
// the text.
TEST(CsvReader, ReadsTheRfcsCasesAndTheFormsExportsHave) {
    const struct {
        const char* name;
        std::string_view text;
        std::vector<Fields> records;
    } cases[] = {
        {"records ended by CRLF",
         "aaa,bbb,ccc\r\nzzz,yyy,xxx\r\n",
         {{"aaa", "bbb", "ccc"}, {"zzz", "yyy", "xxx"}}},
        {"the last line end left out",
         "aaa,bbb,ccc\r\nzzz,yyy,xxx",
         {{"aaa", "bbb", "ccc"}, {"zzz", "yyy", "xxx"}}},
        {"LF line ends, and both in one file", "a,b\nc,d\r\ne\n", {{"a", "b"}, {"c", "d"}, {"e"}}},
        {"quoted fields", "\"aaa\",\"bbb\",\"ccc\"\r\n", {{"aaa", "bbb", "ccc"}}},
        {"a line break inside quotes",
         "\"aaa\",\"b\r\nbb\",\"ccc\"\r\nzzz,yyy,xxx\r\n",
         {{"aaa", "b\r\nbb", "ccc"}, {"zzz", "yyy", "xxx"}}},
        {"a doubled quote is a quote", "\"aaa\",\"b\"\"bb\",\"ccc\"", {{"aaa", "b\"bb", "ccc"}}},
        {"commas inside quotes, and a field of quotes only", "\"a,b\",\"\"\"\"\n", {{"a,b", "\""}}},
        {"empty fields, a trailing comma", "a,,c,\n,\n", {{"a", "", "c", ""}, {"", ""}}},
        {"blanks belong to the field", " a , b \n", {{" a ", " b "}}},
        {"UTF-8 passes as bytes", "Caf\u00e9,\u00a35\n", {{"Caf\u00e9", "\u00a35"}}},
        {"a CR alone is field text", "a\rb,c\r", {{"a\rb", "c\r"}}},
        {"empty lines at the end are no records", "a\n\n\r\n\n", {{"a"}}},
        {"an empty line between records is one", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"an empty quoted field is a record", "\"\"\n", {{""}}},
        {"nothing at all", "", {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const CsvReading reading = read_csv(test.text);
        // The message after << is evaluated only on failure, when there is an error to
        // dereference.
        EXPECT_FALSE(reading.error) << reading.error->what;
        EXPECT_EQ(fields_of(reading), test.records);
    }
}

// Both read as one empty field, so empty_line is all that separates them. The final line end adds
// no fifth record.
TEST(CsvReader, TellsAnEmptyLineFromAnEmptyQuotedField) {
    const CsvReading reading = read_csv("a\n\n\"\"\nb\n");
    // A shorter result has to stop here, before the records are indexed.
    ASSERT_EQ(reading.records.size(), 4u);
    EXPECT_FALSE(reading.records[0].empty_line);
    EXPECT_TRUE(reading.records[1].empty_line);
    EXPECT_FALSE(reading.records[2].empty_line);
}

// Records and fields count from 1, and a record may span lines: in the second row the quoted x and
// y make up record 2, so the fault on the fourth line is in record 3. The two quotes ending that
// row stand for one quote, which leaves the field open. Blanks beside quotes are not skipped: one
// before makes the quote fall inside a plain field, and one after is text after the closing quote.
TEST(CsvReader, RefusesWhatTheRfcDoesNotAllowAndSaysWhere) {
    const struct {
        std::string_view text;
        std::size_t record;
        std::size_t field;
        std::string what;
    } cases[] = {
        {"a,\"b,c\nd,e\n", 1, 2, "the quoted field is not closed"},
        {"a\n\"x\ny\"\nb,\"c\"\"", 3, 2, "the quoted field is not closed"},
        {"a,b\"c\n", 1, 2, "a quote inside a field that does not start with one"},
        {"a, \"b\"\n", 1, 2, "a quote inside a field that does not start with one"},
        {"\"a\"b\n", 1, 1, "text after the closing quote"},
        {"x\n\"a\" ,b\n", 2, 1, "text after the closing quote"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        const CsvReading reading = read_csv(test.text);
        ASSERT_TRUE(reading.error);
        EXPECT_EQ(reading.error->record, test.record);
        EXPECT_EQ(reading.error->field, test.field);
        EXPECT_EQ(reading.error->what, test.what);
    }
}

} // namespace
} // namespace zorix
