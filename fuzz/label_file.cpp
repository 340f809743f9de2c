// Label files of any bytes: the CSV reader against a reference reader of the same rules, one
// character at a time; the records it reads written back in quotes and read again unchanged;
// and every label checked for the job holds the job's lines, each what an entry can hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/csv_reader.h"
#include "batch/label_input.h"

namespace {

using zorix::CsvError;
using zorix::CsvReading;
using zorix::CsvRecord;

[[noreturn]] void fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "label_file invariant broken: %s, text \"", what);
    // Taking each byte as unsigned char keeps bytes above 127 positive, so the two-digit hex
    // escape prints 0xE9 as \xe9 rather than a sign-extended value.
    for (unsigned char c : text)
        std::fprintf(stderr, c >= 32 && c < 127 ? "%c" : "\\x%02x", c);
    std::fprintf(stderr, "\"\n");
    std::abort();
}

// The rules as a machine of four states, a character at a time.
CsvReading reference_csv(std::string_view text) {
    enum class State { FieldStart, Plain, Quoted, AfterQuote } state = State::FieldStart;
    CsvReading reading;
    CsvRecord record;
    std::string field;
    // Set by any character that does not end a line, even a comma or a quote. It tells an empty
    // line from a record whose only field is empty: a line holding just "" is not an empty line.
    bool record_has_text = false;
    const auto end_field = [&] {
        record.fields.push_back(std::move(field));
        // A moved-from string has an unspecified value, so it is cleared before the next field is
        // built in it.
        field.clear();
    };
    // The pending field is closed first, so every record has at least one field; an empty line
    // becomes one empty field with empty_line set.
    const auto end_record = [&] {
        end_field();
        record.empty_line = !record_has_text;
        reading.records.push_back(std::move(record));
        record = {};
        record_has_text = false;
        state = State::FieldStart;
    };
    // Places count from 1 and name the unfinished record and field. In a,b then c,d" on the next
    // line, one record and one field are complete at the quote, giving record 2, field 2.
    const auto error = [&](const char* what) {
        reading.error = CsvError{reading.records.size() + 1, record.fields.size() + 1, what};
    };
    for (std::size_t at = 0; at < text.size() && !reading.error; ++at) {
        const char c = text[at];
        // A CR counts as a line end only with an LF right after it. A lone CR is ordinary text, or
        // an error after a closing quote.
        const bool crlf = c == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
        const bool line_end = c == '\n' || crlf;
        // Inside quotes a line break belongs to the field, so CR and LF both go on to the switch
        // and are kept.
        if (line_end && state != State::Quoted) {
            end_record();
            // Steps over the LF of a CRLF, which would otherwise end a second, empty record.
            at += crlf;
            continue;
        }
        record_has_text = true;
        switch (state) {
        case State::FieldStart:
            if (c == '"')
                state = State::Quoted;
            else if (c == ',')
                end_field();
            else
                field += c, state = State::Plain;
            break;
        case State::Plain:
            if (c == '"')
                error("a quote inside a field that does not start with one");
            else if (c == ',')
                end_field(), state = State::FieldStart;
            else
                field += c;
            break;
        case State::Quoted:
            if (c == '"')
                state = State::AfterQuote;
            else
                field += c;
            break;
        // The quote just read either closed the field or was the first of a doubled pair; this
        // character decides. "a""b" gives a"b.
        case State::AfterQuote:
            if (c == '"')
                field += '"', state = State::Quoted;
            else if (c == ',')
                end_field(), state = State::FieldStart;
            else
                error("text after the closing quote");
            break;
        }
    }
    if (!reading.error && state == State::Quoted) error("the quoted field is not closed");
    // A last line without a line end still counts as a record, while text ending in a line end
    // adds none.
    if (!reading.error && record_has_text) end_record();
    // Only empty lines at the end are dropped; those between records stay. After an error the
    // records read so far are left as they are.
    while (!reading.error && !reading.records.empty() && reading.records.back().empty_line)
        reading.records.pop_back();
    return reading;
}

bool same(const CsvReading& a, const CsvReading& b) {
    if (a.records.size() != b.records.size() || a.error.has_value() != b.error.has_value())
        return false;
    for (std::size_t k = 0; k < a.records.size(); ++k)
        if (a.records[k].fields != b.records[k].fields ||
            a.records[k].empty_line != b.records[k].empty_line)
            return false;
    // Both sides have an error or neither does, as checked above, so b.error can be dereferenced
    // here.
    return !a.error || (a.error->record == b.error->record && a.error->field == b.error->field &&
                        a.error->what == b.error->what);
}

// Every field in quotes, a quote in it doubled, each record ended by CRLF.
std::string quoted_csv(const std::vector<CsvRecord>& records) {
    std::string text;
    for (const CsvRecord& record : records) {
        for (std::size_t k = 0; k < record.fields.size(); ++k) {
            text += k ? ",\"" : "\"";
            for (char c : record.fields[k])
                text += c == '"' ? std::string("\"\"") : std::string(1, c);
            text += '"';
        }
        text += "\r\n";
    }
    return text;
}

void check_labels(std::string_view text, zorix::InputFormat format) {
    const zorix::LabelInput input =
        zorix::read_label_input(text, format, zorix::BatchJob::Standard);
    for (const zorix::LabelLines& label : input.labels) {
        if (label.size() != 8) fail("a label without the job's 8 lines", text);
        for (const std::string& line : label) {
            if (line.size() > 255) fail("a line longer than an entry", text);
            // As unsigned char, bytes from 128 up pass; only 0 to 31 and 127 are refused.
            for (unsigned char c : line)
                if (c < 32 || c == 127) fail("a control code in a line", text);
        }
    }
    // Records count from 1, so 0 would mean a problem that names no record.
    for (const zorix::InputNotice& notice : input.problems)
        if (notice.record == 0 || notice.text.empty()) fail("a problem without its place", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CsvReading reading = zorix::read_csv(text);
    if (!same(reading, reference_csv(text))) fail("not what the reference reads", text);
    if (!reading.error) {
        const std::string written = quoted_csv(reading.records);
        const CsvReading again = zorix::read_csv(written);
        if (again.error || again.records.size() != reading.records.size())
            fail("the records written in quotes read differently", text);
        // Only the fields are compared: an empty line is written as "" and comes back with the
        // same single empty field but without its empty_line mark.
        for (std::size_t k = 0; k < again.records.size(); ++k)
            if (again.records[k].fields != reading.records[k].fields)
                fail("a record written in quotes reads differently", text);
    }
    check_labels(text, zorix::InputFormat::Csv);
    check_labels(text, zorix::InputFormat::Text);
    return 0;
}
