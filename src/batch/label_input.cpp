/*
 * Turns the bytes of a label file into labels of the job's shape. read_records brings both formats
 * into one Records, then read_label_input checks each record's line count and converts its lines
 * through label_line, going on after a refusal so that one run reports many mistakes. The labels
 * are complete only when there are no problems: a record with too many lines adds no label, and a
 * refused line stays empty in its label.
 */
#include "batch/label_input.h"

#include "batch/csv_reader.h"
#include "batch/label_line.h"
#include "batch/text_reader.h"

namespace zorix {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// The input's records as their lines, still UTF-8; a CSV error after the records before it.
struct Records {
    std::vector<std::vector<std::string>> lines;
    // Parallel to lines: the same index is the same record, so both must grow together.
    std::vector<bool> empty_line; // a record that was an empty line of CSV
    std::optional<CsvError> error;
};

Records read_records(std::string_view text, InputFormat format) {
    Records records;
    if (format == InputFormat::Text) {
        records.lines = read_text_labels(text);
        // The text reader makes no label of an empty line, but the checking loop still indexes
        // this for each record.
        records.empty_line.assign(records.lines.size(), false);
        return records;
    }
    CsvReading reading = read_csv(text);
    for (CsvRecord& record : reading.records) {
        records.lines.push_back(std::move(record.fields));
        records.empty_line.push_back(record.empty_line);
    }
    records.error = std::move(reading.error);
    return records;
}

std::string count_text(std::size_t count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

} // namespace

std::string InputNotice::message() const {
    std::string text_with_place = "record " + std::to_string(record);
    if (line > 0) text_with_place += ", line " + std::to_string(line);
    return text_with_place + ": " + text;
}

LabelInput read_label_input(std::string_view bytes, InputFormat format, BatchJob job) {
    // The mark must go before the records are read: left in front of an opening quote, it would
    // make the first CSV field an unquoted one with a quote inside, which is an error.
    if (bytes.starts_with(byte_order_mark)) bytes.remove_prefix(byte_order_mark.size());
    const JobShape shape = job_shape(job);
    Records records = read_records(bytes, format);
    LabelInput input;
    input.labels.reserve(records.lines.size());
    for (std::size_t k = 0; k < records.lines.size(); ++k) {
        const std::size_t record = k + 1;
        const std::vector<std::string>& lines = records.lines[k];
        if (lines.size() > shape.line_count) {
            std::string text = count_text(lines.size(), "line") + ", and " +
                               std::string(shape.label) + " has " +
                               count_text(shape.line_count, "line");
            if (!shape.lines_are.empty()) text += ": " + std::string(shape.lines_are);
            input.problems.push_back({record, 0, std::move(text)});
            continue;
        }
        if (records.empty_line[k])
            input.warnings.push_back({record, 0, "an empty line, printed as an empty label"});
        // Made at full size from the start, so lines the record does not have stay empty.
        LabelLines label(shape.line_count);
        for (std::size_t line = 0; line < lines.size(); ++line) {
            LabelLine converted = label_line(lines[line]);
            if (!converted.problem.empty()) {
                input.problems.push_back({record, line + 1, std::move(converted.problem)});
                // The rest of the record's lines are still checked.
                continue;
            }
            // Counted after conversion, one byte a character with tabs expanded, so é counts as
            // one although it is two bytes in UTF-8.
            if (converted.text.size() > shape.announced_length)
                input.warnings.push_back(
                    {record, line + 1,
                     count_text(converted.text.size(), "character") + ", more than the " +
                         std::to_string(shape.announced_length) + " " + std::string(shape.label) +
                         " announces; printed in full"});
            label[line] = std::move(converted.text);
        }
        input.labels.push_back(std::move(label));
    }
    // The reader stopped at this record, so its number follows those checked above. A CSV field is
    // a label line, so the field number serves as the line.
    if (records.error)
        input.problems.push_back(
            {records.error->record, records.error->field, std::move(records.error->what)});
    return input;
}

} // namespace zorix
