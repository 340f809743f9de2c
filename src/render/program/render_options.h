// zorix-render's command line, read and answered before anything is read or drawn.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/program/serve.h"

namespace zorix::render {

// What the command line asks for.
enum class Mode { Draw, Check, Serve, Help, Version };

struct RenderCommandLine {
    Mode mode = Mode::Draw;
    std::string_view stock, table; // as given, or as the environment has them
    std::optional<std::string_view> dpi, format;
    Target serve_target = Target::Pdf;
    // The operands: CAPTURE and OUTPUT for a drawing, CAPTURE for a check, the path served.
    std::vector<std::string_view> files;
    // --check and --serve as given, before the mode is told from them.
    bool check = false;
    std::optional<std::string_view> serve;
};

// The command line, or what is wrong with it in words to follow "zorix-render: ".
struct RenderCommandLineReading {
    RenderCommandLine line;
    std::string error;
};

// Reads the arguments after the program's name as GNU programs do: the first --help or
// --version ends the reading. The stock and the table are `stock` and `table` unless given.
RenderCommandLineReading read_command_line(std::span<char* const> arguments, std::string_view stock,
                                           std::string_view table);

// The help or the version on standard output (status 0, or 1 with the reason on standard
// error when it cannot be written), or what is wrong and where to learn more on standard
// error (2). Nothing for a command line that draws, checks or serves.
std::optional<int> answer_command_line(const RenderCommandLineReading& reading);

} // namespace zorix::render
