// The command line and the start-up check of the printer setting: answered or refused
// before the terminal is touched.
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>

#include "e2e/pty_session.h"
#include "support/command_output.h"

namespace zorix::e2e {
namespace {

using testing::CommandOutcome;

// Runs zorix outside a terminal: standard input from /dev/null, standard output a pipe
// unless `arguments` redirect it.
CommandOutcome run_outside_terminal(const std::string& arguments) {
    // `env -i` empties the environment, so no ZORIX_ setting or TERM of the calling shell can
    // change the result. The arguments are pasted in unquoted: spaces split them, and a
    // redirection such as `>/dev/full` takes effect.
    return testing::run_command("env -i " ZORIX_BINARY " " + arguments);
}

enum class Answer { Help, Version, Nothing };

struct Form {
    const char* arguments;
    Answer answer;
    const char* error; // the first line on standard error, after "zorix: "; none for an answer
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of `Form`.
// A failing case is then named by its command line instead of the raw bytes of the struct.
void PrintTo(const Form& form, std::ostream* out) {
    *out << "zorix " << form.arguments;
}

class CommandLineForm : public ::testing::TestWithParam<Form> {};

// Used with regex_match, so the whole output must fit, down to the final newline before the
// closing parenthesis. The two alternatives in each of the last lines let the test pass whether or
// not the optional libraries were built in.
const std::regex version_text(R"(zorix 4\.07
Copyright \(C\) 2026 the ZORIX developers
License MIT: <https://opensource\.org/licenses/MIT>
This is free software: you are free to change and redistribute it\.
There is NO WARRANTY, to the extent permitted by law\.

CUPS printing: (yes|no \(built without libcups2-dev\))
Rendering to PDF and PNG: (yes \(zorix-render\)|no \(built without libcairo2-dev\))
)");

TEST_P(CommandLineForm, AnswersOrRefusesWithItsStatus) {
    const Form& form = GetParam();
    const CommandOutcome outcome = run_outside_terminal(form.arguments);
    switch (form.answer) {
    case Answer::Help:
        EXPECT_EQ(outcome.status, 0);
        // Only the first line is compared here; the topics and the line width have their own test
        // below.
        EXPECT_TRUE(outcome.out.starts_with("Usage: zorix [OPTION]\n")) << outcome.out;
        EXPECT_EQ(outcome.err, "");
        break;
    case Answer::Version:
        EXPECT_EQ(outcome.status, 0);
        EXPECT_TRUE(std::regex_match(outcome.out, version_text)) << outcome.out;
        EXPECT_EQ(outcome.err, "");
        break;
    case Answer::Nothing:
        // Status 2 is kept for a wrong command line; a failed write and a bad printer setting end
        // with 1.
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        // Only this case may read `error`: the rows that expect an answer leave it null, and a
        // std::string must not be built from null. A new refusal row therefore has to give its
        // message.
        EXPECT_EQ(outcome.err, "zorix: " + std::string(form.error) +
                                   "\nTry 'zorix --help' for more information.\n");
        break;
    }
}

// Arguments are read from left to right, and the rows fix what stops the reading. In `-Vh` the V
// answers before h is reached; in `-xh` the unknown x is refused before h could answer. A stray
// word is held back until the end, so `labels --version` still answers while `--bogus --help` does
// not. After `--` even `--help` counts as a plain word.
INSTANTIATE_TEST_SUITE_P(
    Forms, CommandLineForm,
    ::testing::Values(Form{"--help", Answer::Help, {}}, Form{"-h", Answer::Help, {}},
                      Form{"--version", Answer::Version, {}}, Form{"-V", Answer::Version, {}},
                      // The first of them wins, and nothing after it is looked at.
                      Form{"--help --version", Answer::Help, {}},
                      Form{"--version -h", Answer::Version, {}}, Form{"-Vh", Answer::Version, {}},
                      Form{"--help --bogus labels", Answer::Help, {}},
                      // An argument that is no option is wrong only when nothing answers.
                      Form{"labels --version", Answer::Version, {}},
                      Form{"--bogus", Answer::Nothing, "unrecognized option '--bogus'"},
                      Form{"--bogus --help", Answer::Nothing, "unrecognized option '--bogus'"},
                      Form{"--vers", Answer::Nothing, "unrecognized option '--vers'"},
                      Form{"--help=all", Answer::Nothing,
                           "option '--help' doesn't allow an argument"},
                      Form{"-x", Answer::Nothing, "invalid option -- 'x'"},
                      Form{"-xh", Answer::Nothing, "invalid option -- 'x'"},
                      Form{"labels", Answer::Nothing, "unexpected argument 'labels'"},
                      Form{"-", Answer::Nothing, "unexpected argument '-'"},
                      Form{"-- --help", Answer::Nothing, "unexpected argument '--help'"},
                      // --print and its options read as the others are.
                      Form{"--print 1 --help", Answer::Help, {}},
                      Form{"--print", Answer::Nothing, "option '--print' requires an argument"},
                      Form{"--print=2 --copies", Answer::Nothing,
                           "option '--copies' requires an argument"},
                      Form{"--print 1 --colour red", Answer::Nothing,
                           "unrecognized option '--colour'"},
                      Form{"--print 1 -c 2", Answer::Nothing, "invalid option -- 'c'"},
                      Form{"--print 1 a.csv b.csv", Answer::Nothing, "one file at most: 'b.csv'"},
                      Form{"--print test -- labels.csv", Answer::Nothing,
                           "the printer test reads no file: 'labels.csv'"},
                      Form{"--copies 2", Answer::Nothing, "option '--copies' goes with --print"},
                      Form{"--format=csv labels.csv", Answer::Nothing,
                           "unexpected argument 'labels.csv'"}));

TEST(CommandLine, HelpNamesEverySettingWithinEightyColumns) {
    const CommandOutcome help = run_outside_terminal("--help");
    // Each topic is searched for anywhere in the text, so order and layout are free. A new setting
    // is covered only once it is added to this list.
    for (const char* topic :
         {"-h, --help", "-V, --version", "ZORIX_LPT1", "cups:QUEUE", "file:PATH", "pdf:PATH",
          "png:PATH", "cups+pdf:QUEUE", "ZORIX_STOCK", "ZORIX_TABLE", "TERM", "COLORTERM", "CUPS_SERVER",
          "man zorix", "Report bugs to: <https://github.com/zorix-developers/zorix/issues>"})
        EXPECT_NE(help.out.find(topic), std::string::npos) << topic;
    std::istringstream lines(help.out);
    // getline drops the newline, so a line of exactly 80 passes. size() counts bytes, which equals
    // columns only while the help text is ASCII.
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
}

// Every write to /dev/full fails with ENOSPC, and `>&-` starts the program with standard output
// closed, which gives EBADF. Both must show up as status 1 and the system's own wording, not as a
// silent success.
TEST(CommandLine, AnAnswerThatCannotBeWrittenIsAnErrorWithTheSystemsReason) {
    for (const auto& [arguments, reason] :
         {std::pair{"--help >/dev/full", "No space left on device"},
          std::pair{"--version >/dev/full", "No space left on device"},
          std::pair{"-h >&-", "Bad file descriptor"}}) {
        SCOPED_TRACE(arguments);
        const CommandOutcome outcome = run_outside_terminal(arguments);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "zorix: write error: " + std::string(reason) + "\n");
    }
}

// Here standard output is a terminal, unlike in the tests above, so a program that set up its
// screen before reading the arguments would be caught.
TEST(CommandLine, InATerminalTheAnswerIsPlainTextAndTheTerminalUntouched) {
    for (const char* argument : {"--help", "--version", "-x"}) {
        SCOPED_TRACE(argument);
        SessionOptions options;
        options.arguments = {argument};
        PtySession session(options);
        const auto status = session.wait_exit();
        // The status is empty when the program did not end in time; the assertion leaves the test
        // before it is dereferenced below.
        ASSERT_TRUE(status);
        // The conversion to std::string makes this compare text; two `const char*` would compare
        // addresses.
        EXPECT_EQ(status->code, std::string(argument) == "-x" ? 2 : 0);
        EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << "escape sequences sent";
        EXPECT_TRUE(session.termios_restored());
        EXPECT_FALSE(session.alternate_screen());
    }
}

// The first setting has an unknown kind, the other three a known kind with nothing after the
// colon. Each must be refused with status 1 and a message on standard error alone.
TEST(CommandLine, AMisspeltPrinterSettingIsAStartUpErrorBeforeTheTerminal) {
    for (const char* setting : {"cusp:labels", "cups:", "file:", "pdf:"}) {
        SCOPED_TRACE(setting);
        SessionOptions options;
        options.environment = {std::string("ZORIX_LPT1=") + setting};
        PtySession session(options);
        const auto status = session.wait_exit();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->code, 1);
        EXPECT_EQ(session.output(), "") << "the terminal was touched";
        const std::string error = session.stderr_text();
        EXPECT_TRUE(error.starts_with("zorix: ZORIX_LPT1=\"" + std::string(setting) + "\": "))
            << error;
        // The message has to list the accepted forms. The quoted setting cannot satisfy this by
        // itself, since even `cups:` lacks the word QUEUE.
        EXPECT_NE(error.find("cups:QUEUE"), std::string::npos) << error;
    }
}

} // namespace
} // namespace zorix::e2e
