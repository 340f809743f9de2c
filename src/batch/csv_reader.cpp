/*
 * Splits the text into records in one forward pass with a single cursor, at_. read calls
 * read_record for each record, which leaves the cursor on the line end for read to step over;
 * read_quoted starts on an opening quote and leaves the cursor just past the closing one. The
 * first error ends the pass.
 */
#include "batch/csv_reader.h"

namespace zorix {

namespace {

class CsvParser {
  public:
    explicit CsvParser(std::string_view text) : text_(text) {}

    CsvReading read() {
        CsvReading reading;
        while (at_ < text_.size()) {
            CsvRecord record;
            const std::size_t number = reading.records.size() + 1;
            if (auto error = read_record(record)) {
                // The record holds only its finished fields, so the bad one is the next: for a
                // stray quote in the second field, size 1 gives field 2.
                reading.error = CsvError{number, record.fields.size() + 1, *error};
                break;
            }
            reading.records.push_back(std::move(record));
            // A CR here is followed by LF, as at_end_of_field accepts it only in that pair; a lone
            // CR is field content.
            if (at_ < text_.size()) at_ += text_[at_] == '\r' ? 2 : 1; // the line end
        }
        // After an error the empty lines before it stay, since they are not at the end of the
        // text.
        while (!reading.error && !reading.records.empty() && reading.records.back().empty_line)
            reading.records.pop_back();
        return reading;
    }

  private:
    bool at_end_of_field() const {
        return at_ == text_.size() || text_[at_] == ',' || text_[at_] == '\n' ||
               text_.substr(at_, 2) == "\r\n";
    }

    // Reads fields up to the record's line end or the end of the text; the problem, if any,
    // is in the field after those in `record`.
    std::optional<std::string> read_record(CsvRecord& record) {
        const std::size_t start = at_;
        for (;;) {
            std::string field;
            if (at_ < text_.size() && text_[at_] == '"') {
                if (auto error = read_quoted(field)) return error;
                if (!at_end_of_field()) return "text after the closing quote";
            } else {
                const std::size_t first = at_;
                while (!at_end_of_field()) {
                    if (text_[at_] == '"')
                        return "a quote inside a field that does not start with one";
                    ++at_;
                }
                field = text_.substr(first, at_ - first);
            }
            record.fields.push_back(std::move(field));
            if (at_ == text_.size() || text_[at_] != ',') break;
            ++at_;
        }
        // A field of "" also comes out empty, but has moved the cursor by two, so its record is
        // not an empty line.
        record.empty_line = at_ == start;
        return std::nullopt;
    }

    // From the opening quote to the closing one; a doubled quote is one quote character.
    std::optional<std::string> read_quoted(std::string& field) {
        ++at_;
        // For "a""b" the first pass appends a, sees the doubled quote and adds one; the second
        // appends b and ends: a"b.
        for (;;) {
            const std::size_t quote = text_.find('"', at_);
            if (quote == std::string_view::npos) return "the quoted field is not closed";
            field.append(text_.substr(at_, quote - at_));
            at_ = quote + 1;
            if (at_ == text_.size() || text_[at_] != '"') return std::nullopt;
            field.push_back('"');
            ++at_;
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

CsvReading read_csv(std::string_view text) {
    return CsvParser(text).read();
}

} // namespace zorix
