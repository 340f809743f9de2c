/*
 * Splits a command line into options and operands for any table of spellings, without knowing what
 * an option does. Each option found is recorded as its row in the table and its value, in the
 * order given, and the caller applies them afterwards. Reading ends at the first error or
 * answering option; what was read before it stays in the result.
 */
#include "command_line/argument_reader.h"

#include <algorithm>

namespace zorix::command_line {

namespace {

class Reader {
  public:
    Reader(std::span<const OptionSpelling> table, std::span<char* const> arguments)
        : table_(table), arguments_(arguments) {}

    ArgumentReading read() {
        // The inner calls report only through reading_, so error and answered are what end the
        // loop early.
        while (at_ < arguments_.size() && reading_.error.empty() && !reading_.answered) {
            const std::string_view argument = arguments_[at_++];
            if (argument == "--") {
                operands_from(at_);
            } else if (argument.starts_with("--")) {
                read_long(argument);
            } else if (argument.starts_with("-") && argument != "-") {
                read_letters(argument);
            } else {
                reading_.operands.push_back(argument);
            }
        }
        // The move empties reading_, so a Reader serves for one reading.
        return std::move(reading_);
    }

  private:
    void operands_from(std::size_t first) {
        for (std::size_t index = first; index < arguments_.size(); ++index)
            reading_.operands.push_back(arguments_[index]);
        at_ = arguments_.size();
    }

    // --name, --name=value, or --name value for an option that takes one.
    void read_long(std::string_view argument) {
        const std::string_view text = argument.substr(2);
        const auto equals = text.find('=');
        const auto row = find(
            [&](const OptionSpelling& option) { return option.name == text.substr(0, equals); });
        // A miss is the table's size, so this test must come before row is used as an index.
        if (row == table_.size()) {
            reading_.error = "unrecognized option '" + std::string(argument) + "'";
            return;
        }
        const std::string shown = "--" + std::string(table_[row].name);
        if (equals != std::string_view::npos) {
            // `--name=` counts as giving a value, even an empty one.
            if (table_[row].value_name.empty())
                reading_.error = "option '" + shown + "' doesn't allow an argument";
            else
                give(row, text.substr(equals + 1));
            return;
        }
        give_with_next(row, shown);
    }

    // -x, several letters in one (-xy), and a value after an option's letter (-xVALUE).
    void read_letters(std::string_view argument) {
        for (std::size_t index = 1; index < argument.size(); ++index) {
            const char letter = argument[index];
            const auto row =
                find([&](const OptionSpelling& option) { return option.letter == letter; });
            if (row == table_.size()) {
                reading_.error = "invalid option -- '" + std::string(1, letter) + "'";
                return;
            }
            // With -x taking a value, `-x5` gives it "5"; with -x last in its argument,
            // give_with_next takes the next argument instead.
            if (!table_[row].value_name.empty() && index + 1 < argument.size()) {
                give(row, argument.substr(index + 1));
                return;
            }
            give_with_next(row, std::string{'-', letter});
            if (!reading_.error.empty() || reading_.answered) return;
        }
    }

    // An option written alone: one that takes a value takes the next argument.
    void give_with_next(std::size_t row, const std::string& shown) {
        if (table_[row].value_name.empty()) {
            give(row, {});
        } else if (at_ < arguments_.size()) {
            // Taken even if it begins with "-", so a value can look like an option.
            give(row, arguments_[at_++]);
        } else {
            reading_.error = "option '" + shown + "' requires an argument";
        }
    }

    void give(std::size_t row, std::string_view value) {
        // Only the row's number is stored, so whoever applies the options must index a table in
        // the same order, as read_options does.
        reading_.options.push_back({row, value});
        // May be overwritten each time, since nothing more is read once it is true.
        reading_.answered = table_[row].answers;
    }

    // The row of the option that `matches`, or the table's size for none.
    template <class Match> std::size_t find(Match matches) const {
        return std::size_t(std::find_if(table_.begin(), table_.end(), matches) - table_.begin());
    }

    std::span<const OptionSpelling> table_;
    std::span<char* const> arguments_;
    std::size_t at_ = 0;
    ArgumentReading reading_;
};

} // namespace

// The values and operands returned are views into the argument strings, which must outlive the
// result; the error is a string of its own.
ArgumentReading read_arguments(std::span<const OptionSpelling> table,
                               std::span<char* const> arguments) {
    return Reader(table, arguments).read();
}

} // namespace zorix::command_line
