// The command line and the start-up check of the printer setting: answered or refused
// before the terminal is touched.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

#include "e2e/pty_session.h"

namespace zorix::e2e {
namespace {

struct Outcome {
    int status = -1;
    std::string out;
};

// Runs zorix outside a terminal: standard input from /dev/null, standard output a pipe.
Outcome run_outside_terminal(const std::string& arguments, const std::string& environment = "") {
    const std::string command =
        "env -i " + environment + " " + ZORIX_BINARY + " " + arguments + " </dev/null 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        outcome.out.append(buffer, got);
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputAnywhere) {
    const Outcome help = run_outside_terminal("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: zorix [--help | --version]\n")) << help.out;
    for (const char* topic :
         {"ZORIX_LPT1", "cups:QUEUE", "file:PATH", "pdf:PATH", "png:PATH", "cups+pdf:QUEUE",
          "ZORIX_STOCK", "ZORIX_TABLE", "TERM", "COLORTERM", "man zorix"})
        EXPECT_NE(help.out.find(topic), std::string::npos) << topic;

    const Outcome version = run_outside_terminal("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("zorix 4.07\n")) << version.out;
    EXPECT_NE(version.out.find("\nCUPS printing: "), std::string::npos) << version.out;
    EXPECT_NE(version.out.find("\nRendering to PDF and PNG: "), std::string::npos) << version.out;
}

TEST(CommandLine, AnythingElseIsAUsageLineAndStatusTwo) {
    for (const char* arguments : {"-h", "--helpme", "--help --version", "labels"}) {
        SCOPED_TRACE(arguments);
        const Outcome outcome = run_outside_terminal(arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "Usage: zorix [--help | --version]\n");
    }
}

TEST(CommandLine, InATerminalTheAnswerIsPlainTextAndTheTerminalUntouched) {
    for (const char* argument : {"--help", "--version", "-x"}) {
        SCOPED_TRACE(argument);
        SessionOptions options;
        options.arguments = {argument};
        PtySession session(options);
        const auto status = session.wait_exit();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->code, std::string(argument) == "-x" ? 2 : 0);
        EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << "escape sequences sent";
        EXPECT_TRUE(session.termios_restored());
        EXPECT_FALSE(session.alternate_screen());
    }
}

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
        EXPECT_NE(error.find("cups:QUEUE"), std::string::npos) << error;
    }
}

} // namespace
} // namespace zorix::e2e
