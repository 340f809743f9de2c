/*
 * Turns the option values into a checked BatchRequest, or into the first problem found.
 * batch_request runs one reader for each value given; a reader either fills its field of the
 * shared Chosen and returns an empty string, or returns a message and leaves the field unset.
 * request_of then settles what depends on several options together, so it comes last, once the job
 * is known to be set.
 */
#include "batch/batch_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

namespace zorix {

namespace {

struct JobName {
    std::string_view word;
    std::string_view menu_answer;
    BatchJob job;
};
constexpr std::array<JobName, 5> job_names = {{
    {"test", "0", BatchJob::PrinterTest},
    {"standard", "1", BatchJob::Standard},
    {"double", "2", BatchJob::DoubleSize},
    {"compressed", "3", BatchJob::Compressed},
    {"envelope", "4", BatchJob::Envelope},
}};

// What the options' values chose.
struct Chosen {
    std::optional<BatchJob> job;
    std::optional<std::int16_t> copies;
    std::optional<InputFormat> format;
    std::optional<std::string> file;
};
std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

std::string read_job(std::string_view value, Chosen& chosen) {
    // The match is exact and case-sensitive: "compressed" and "3" both give Compressed,
    // "Compressed" is refused.
    for (const JobName& name : job_names)
        if (value == name.word || value == name.menu_answer) {
            chosen.job = name.job;
            return {};
        }
    return "--print " + quoted(value) +
           ": the job is test, standard, double, compressed or envelope (or the menu's 0 to 4)";
}

std::string read_copies(std::string_view value, Chosen& chosen) {
    int count = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    // from_chars takes a leading minus and stops quietly at the first character that is no digit,
    // so both are tested here: "-0" would otherwise pass as 0, and "12x" as 12.
    const bool digits_only = !value.empty() && value.front() != '-' && end == value.end();
    if (error != std::errc{} || !digits_only || count > std::numeric_limits<std::int16_t>::max())
        return "--copies " + quoted(value) + ": the number of copies is 0 to 32767";
    chosen.copies = static_cast<std::int16_t>(count);
    return {};
}

std::string read_format(std::string_view value, Chosen& chosen) {
    if (value == "csv")
        chosen.format = InputFormat::Csv;
    else if (value == "text")
        chosen.format = InputFormat::Text;
    else
        return "--format " + quoted(value) + ": the format is csv or text";
    return {};
}

bool names_csv(std::string_view file) {
    constexpr std::string_view extension = ".csv";
    // A name that is nothing but ".csv" does not count as CSV. The test also keeps file.end()
    // minus four from pointing before the start of a shorter name.
    if (file.size() <= extension.size()) return false;
    return std::equal(
        extension.begin(), extension.end(), file.end() - extension.size(),
        [](char wanted, char c) { return wanted == (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
}

// The request from what the options chose; a problem when they do not go together.
BatchOptions request_of(const Chosen& chosen) {
    BatchRequest request;
    // Read without a test: batch_request has already returned if read_job left the job unset.
    request.job = *chosen.job;
    request.copies = chosen.copies.value_or(1);
    if (request.job == BatchJob::PrinterTest) {
        if (chosen.file) return {{}, "the printer test reads no file: " + quoted(*chosen.file)};
        // The file stays empty here. A --format given with the printer test is accepted but not
        // carried over.
        return {request, {}};
    }
    request.file = chosen.file.value_or("-");
    // A given --format outweighs the name: "a.csv" with --format text is read as text. Standard
    // input's "-" has no extension, so it is text unless --format says otherwise.
    request.format =
        chosen.format.value_or(names_csv(request.file) ? InputFormat::Csv : InputFormat::Text);
    return {request, {}};
}

} // namespace

BatchOptions batch_request(const BatchArguments& arguments) {
    Chosen chosen;
    if (std::string problem = read_job(arguments.job, chosen); !problem.empty())
        return {{}, std::move(problem)};
    if (arguments.copies)
        if (std::string problem = read_copies(*arguments.copies, chosen); !problem.empty())
            return {{}, std::move(problem)};
    if (arguments.format)
        if (std::string problem = read_format(*arguments.format, chosen); !problem.empty())
            return {{}, std::move(problem)};
    if (arguments.files.size() > 1) return {{}, "one file at most: " + quoted(arguments.files[1])};
    if (!arguments.files.empty()) chosen.file = std::string(arguments.files[0]);
    BatchOptions options = request_of(chosen);
    // request_of does not see the check flag, so it is added here, and only when there is a
    // request to hold it.
    if (options.request) options.request->check = arguments.check;
    return options;
}

} // namespace zorix
