// zorix's command line, read and answered before the terminal is touched.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "batch/batch_options.h"

namespace zorix {

// What the command line asks for.
enum class Mode { Run, Help, Version, Print };

struct CommandLine {
    Mode mode = Mode::Run;
    // --print's job, the options that go with it and its file as written, and what they ask for.
    BatchArguments batch_arguments;
    std::optional<BatchRequest> batch;
};

// The command line, or what is wrong with it in words to follow "zorix: ".
struct CommandLineReading {
    CommandLine line;
    std::string error;
};

// Reads the arguments after the program's name as GNU programs do: the first --help or
// --version ends the reading, and what follows it is not looked at. With --print, the
// operands are its file.
CommandLineReading read_command_line(std::span<char* const> arguments);

// The help or the version on standard output (status 0, or 1 with the reason on standard
// error when it cannot be written), or what is wrong and where to learn more on standard
// error (2). Nothing for a command line that runs the program full screen.
std::optional<int> answer_command_line(const CommandLineReading& reading);

} // namespace zorix
