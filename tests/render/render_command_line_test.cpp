// zorix-render's command line: the help and the version, the arguments it takes in any order,
// and those it refuses, before anything is read or drawn.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "render_fixture.h"

namespace zorix::render {
namespace {

using testing::CommandOutcome;

// zorix-render with `arguments`, in a folder that holds a capture, labels.prn, of one
// line; standard input from /dev/null, standard output a pipe unless `arguments` redirect it.
CommandOutcome run_in_folder(const std::string& arguments) {
    const TemporaryFolder folder;
    std::ofstream(folder.path("labels.prn"), std::ios::binary) << "LABEL\r\n";
    return testing::run_command("cd '" + folder.folder() +
                                "' && env -i '" ZORIX_RENDER_BINARY "' " + arguments);
}

// A refusal of the arguments ends with where to learn more; a value refused once it is read, such
// as a stock no printer feeds, is told on one line.
enum class Answer { Help, Version, Done, Refusal, ValueRefusal };

struct Form {
    const char* arguments;
    Answer answer;
    const char* error; // the first line on standard error, after "zorix-render: "
};

void PrintTo(const Form& form, std::ostream* out) {
    *out << "zorix-render " << form.arguments;
}

class RenderCommandLineForm : public ::testing::TestWithParam<Form> {};

const std::string version_text = "zorix-render 4.07\n"
                                 "Copyright (C) 2026 the ZORIX developers\n"
                                 "License MIT: <https://opensource.org/licenses/MIT>\n"
                                 "This is free software: you are free to change and "
                                 "redistribute it.\n"
                                 "There is NO WARRANTY, to the extent permitted by law.\n";

TEST_P(RenderCommandLineForm, AnswersDrawsOrRefusesWithItsStatus) {
    const Form& form = GetParam();
    const CommandOutcome outcome = run_in_folder(form.arguments);
    switch (form.answer) {
    case Answer::Help:
        EXPECT_EQ(outcome.status, 0);
        EXPECT_TRUE(outcome.out.starts_with("Usage: zorix-render [OPTION]... CAPTURE OUTPUT\n"))
            << outcome.out;
        EXPECT_EQ(outcome.err, "");
        break;
    case Answer::Version:
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, version_text);
        EXPECT_EQ(outcome.err, "");
        break;
    case Answer::Done:
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out + outcome.err, "");
        break;
    case Answer::Refusal:
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "zorix-render: " + std::string(form.error) +
                                   "\nTry 'zorix-render --help' for more information.\n");
        break;
    case Answer::ValueRefusal:
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "zorix-render: " + std::string(form.error) + "\n");
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RenderCommandLineForm,
    ::testing::Values(
        Form{"--help", Answer::Help, {}}, Form{"-h", Answer::Help, {}},
        Form{"--version", Answer::Version, {}}, Form{"-V", Answer::Version, {}},
        // The first of them wins, and nothing after it is looked at.
        Form{"--help --version", Answer::Help, {}}, Form{"-Vh", Answer::Version, {}},
        Form{"--help --bogus labels.prn", Answer::Help, {}},
        Form{"labels.prn --dpi=600 --check -V", Answer::Version, {}},
        // Options and operands in any order, values after '=' or as the next argument.
        Form{"labels.prn out.pdf", Answer::Done, {}},
        Form{"labels.prn out.pdf --stock=4x15/16 --table italic", Answer::Done, {}},
        Form{"--dpi 300 labels.prn --format=png out", Answer::Done, {}},
        Form{"-- labels.prn out.pdf", Answer::Done, {}},
        Form{"--check labels.prn", Answer::Done, {}},
        Form{"labels.prn out.pdf --stock=4x1/8", Answer::ValueRefusal,
             "the stock \"4x1/8\" is not a stock: labels shorter than 1/4 inch"},
        Form{"labels.prn out.png --dpi=71", Answer::ValueRefusal,
             "--dpi 71: give the resolution as a whole number of dots an inch from 72 to 1200"},
        Form{"--table=bold --check labels.prn", Answer::ValueRefusal,
             "the character table \"bold\" is not graphics or italic"},
        // A value is the argument after its option, whatever it looks like.
        Form{"--stock --help", Answer::Refusal, "missing CAPTURE and OUTPUT operands"},
        Form{"", Answer::Refusal, "missing CAPTURE and OUTPUT operands"},
        Form{"labels.prn", Answer::Refusal, "missing OUTPUT operand after 'labels.prn'"},
        Form{"-- --help", Answer::Refusal, "missing OUTPUT operand after '--help'"},
        Form{"labels.prn out.pdf more.pdf", Answer::Refusal, "unexpected argument 'more.pdf'"},
        Form{"-- labels.prn out.png --dpi=71", Answer::Refusal, "unexpected argument '--dpi=71'"},
        Form{"--bogus", Answer::Refusal, "unrecognized option '--bogus'"},
        Form{"--bogus --help", Answer::Refusal, "unrecognized option '--bogus'"},
        Form{"--stoc=plain labels.prn out.pdf", Answer::Refusal,
             "unrecognized option '--stoc=plain'"},
        Form{"-x", Answer::Refusal, "invalid option -- 'x'"},
        Form{"labels.prn out.pdf --dpi", Answer::Refusal, "option '--dpi' requires an argument"},
        Form{"--check=yes labels.prn", Answer::Refusal,
             "option '--check' doesn't allow an argument"},
        Form{"--check", Answer::Refusal, "missing CAPTURE operand"},
        Form{"--check labels.prn out.pdf", Answer::Refusal, "unexpected argument 'out.pdf'"},
        Form{"--check --format pdf labels.prn", Answer::Refusal,
             "option '--format' does not go with --check"},
        // The printer ports' own form.
        Form{"--serve pdf", Answer::Refusal, "missing PATH operand"},
        Form{"--serve jobs out.pdf", Answer::Refusal, "unexpected argument 'out.pdf'"},
        Form{"--serve svg out.svg", Answer::Refusal, "--serve svg: give pdf, png or jobs"},
        Form{"--serve pdf --check labels.prn", Answer::Refusal,
             "option '--check' does not go with --serve"},
        Form{"--serve pdf --format pdf out.pdf", Answer::Refusal,
             "option '--format' does not go with --serve"}));

// The lines of the help's block that starts with `heading`, up to the empty line after it.
std::vector<std::string> block(const std::string& text, const std::string& heading) {
    std::istringstream lines(text.substr(text.find(heading + "\n") + heading.size() + 1));
    std::vector<std::string> found;
    for (std::string line; std::getline(lines, line) && !line.empty();)
        found.push_back(line);
    return found;
}

TEST(RenderCommandLine, HelpNamesEveryOptionWithinEightyColumns) {
    const CommandOutcome help = run_in_folder("--help");
    for (const char* topic :
         {"-h, --help", "-V, --version", "--stock STOCK", "plain:WIDTHxLENGTH", "--table TABLE",
          "italic", "--dpi N", "--format FORMAT", "--check", "ZORIX_STOCK", "ZORIX_TABLE",
          "man zorix-render", "Report bugs to: <https://github.com/zorix-developers/zorix/issues>"})
        EXPECT_NE(help.out.find(topic), std::string::npos) << topic;
    EXPECT_EQ(help.out.find("--serve"), std::string::npos) << "zorix's own form is shown";
    // Every option's words, on its line and on the lines after it, in one column.
    const std::vector<std::string> options = block(help.out, "Options:");
    ASSERT_FALSE(options.empty());
    const std::size_t column = options.front().find("show this help");
    for (const std::string& line : options) {
        const std::size_t start = line.find_first_not_of(' ');
        const bool spelt = line[start] == '-';
        EXPECT_EQ(spelt ? line.find_first_not_of(' ', line.find("  ", start)) : start, column)
            << line;
    }
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
}

TEST(RenderCommandLine, AnAnswerThatCannotBeWrittenIsAnErrorWithTheSystemsReason) {
    for (const auto& [arguments, reason] :
         {std::pair{"--help >/dev/full", "No space left on device"},
          std::pair{"--version >/dev/full", "No space left on device"},
          std::pair{"-h >&-", "Bad file descriptor"}}) {
        SCOPED_TRACE(arguments);
        const CommandOutcome outcome = run_in_folder(arguments);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "zorix-render: write error: " + std::string(reason) + "\n");
    }
}

} // namespace
} // namespace zorix::render
