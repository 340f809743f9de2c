// A strict reader of comma-separated values as RFC 4180 has them: fields between commas,
// records ended by CRLF or LF, a field in double quotes holding commas, line breaks and
// doubled quotes. Anything else is refused with where it is, nothing guessed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorix {

struct CsvRecord {
    std::vector<std::string> fields; // at least one, as written (quotes undone)
    bool empty_line = false;         // nothing between its line ends, not even ""
};

struct CsvError {
    std::size_t record; // from 1
    std::size_t field;  // from 1
    std::string what;
};

struct CsvReading {
    std::vector<CsvRecord> records;
    std::optional<CsvError> error; // the first; the records before it are kept
};

// The records of `text`. The line end after the last record is optional; empty lines at the
// end are no records.
CsvReading read_csv(std::string_view text);

} // namespace zorix
