// zorix-render's output: a file whose name says PDF or PNG, or standard output ("-") in the
// format that --format gives.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "render/renderer.h"

namespace zorix::render {

enum class OutputFormat { Pdf, Png };

struct OutputForm {
    OutputFormat format = OutputFormat::Pdf;
    bool standard_output = false;
};

// The form of `output` with --format's value, if given; nothing, with what is wrong, when the
// form cannot be told: standard output without --format, a name that ends in neither .pdf nor
// .png without it, a name that says the other format, or a format of another name.
struct OutputFormCheck {
    std::optional<OutputForm> form;
    std::string problem;
};
OutputFormCheck output_form(std::string_view output, std::optional<std::string_view> format);

// Writes the pages: a PDF, or PNG images one a page, or on standard output the PDF or the
// single PNG image, when there is only one page. 0; 1 after a message on standard error, or 2
// when standard output is a terminal.
int write_output(Renderer& renderer, const std::string& output, const OutputForm& form);

} // namespace zorix::render
