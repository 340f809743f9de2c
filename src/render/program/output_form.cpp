/*
 * Decides where the pages go and in which format, then writes them there. output_form works from
 * the two arguments alone, so a wrong name or format can be refused before the capture is read.
 * write_output takes the resulting form and sends the renderer's pages to named files or to
 * standard output, turning failures into a message and an exit status.
 */
#include "render/program/output_form.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "render/output_file.h"

namespace zorix::render {

namespace {

constexpr std::string_view standard_output = "-";

std::optional<OutputFormat> format_named(std::string_view name) {
    if (name == "pdf") return OutputFormat::Pdf;
    if (name == "png") return OutputFormat::Png;
    return std::nullopt;
}

// The format a file name ends in: .pdf or .png in either case.
std::optional<OutputFormat> format_of_name(std::string_view name) {
    // Takes what follows the last dot: labels.v2.PDF gives PDF, then pdf. A name that ends in a
    // dot gives an empty extension, which names no format.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::string extension(name.substr(dot + 1));
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return format_named(extension);
}

const char* name_of(OutputFormat format) {
    return format == OutputFormat::Pdf ? "pdf" : "png";
}

int to_standard_output(Renderer& renderer, OutputFormat format) {
    // Separate images cannot share one stream, so this is refused before anything is drawn or
    // written.
    if (format == OutputFormat::Png && renderer.sheets() > 1) {
        std::fprintf(stderr,
                     "zorix-render: the capture prints %zu pages, and standard output takes one "
                     "PNG image: name a file, OUTPUT.png, for OUTPUT-1.png, OUTPUT-2.png, ...\n",
                     renderer.sheets());
        return 1;
    }
    const std::string bytes = format == OutputFormat::Pdf ? renderer.pdf() : renderer.png(0);
    // An empty result is how the renderer reports failure; writing it would leave an empty output
    // with status 0.
    if (bytes.empty()) {
        std::fprintf(stderr, "zorix-render: cairo could not make the %s\n",
                     format == OutputFormat::Pdf ? "PDF" : "PNG image");
        return 1;
    }
    if (!write_all(STDOUT_FILENO, bytes)) {
        std::fprintf(stderr, "zorix-render: cannot write standard output: %s\n",
                     std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace

OutputFormCheck output_form(std::string_view output, std::optional<std::string_view> format) {
    std::optional<OutputFormat> given;
    // The assignment inside the condition also keeps the format for the checks below.
    if (format && !(given = format_named(*format)))
        return {std::nullopt, "--format " + std::string(*format) + ": give pdf or png"};
    // Comes before the look at the name, since - has no extension to tell a format by.
    if (output == standard_output) {
        if (!given)
            return {std::nullopt, "standard output (-) takes a PDF or a PNG image: give "
                                  "--format pdf or --format png"};
        return {OutputForm{*given, true}, {}};
    }
    const std::optional<OutputFormat> named = format_of_name(output);
    // Only a name that says the other format conflicts: out.png with --format pdf is refused,
    // while out.prn with it becomes a PDF.
    if (given && named && *given != *named)
        return {std::nullopt, "--format " + std::string(name_of(*given)) + ": the name " +
                                  std::string(output) + " says " + name_of(*named)};
    if (!given && !named)
        return {std::nullopt, "cannot tell the format of " + std::string(output) +
                                  " from its name: name it .pdf or .png, or give --format pdf "
                                  "or --format png"};
    // The checks above leave at least one of the two set, and equal if both are.
    return {OutputForm{given ? *given : *named, false}, {}};
}

int write_output(Renderer& renderer, const std::string& output, const OutputForm& form) {
    if (form.standard_output) {
        // Asked before the pages are made, so that no binary data reaches a terminal.
        if (::isatty(STDOUT_FILENO)) {
            std::fprintf(stderr, "zorix-render: standard output is a terminal: pipe it into a "
                                 "program, or name a file\n");
            return 2;
        }
        return to_standard_output(renderer, form.format);
    }
    const FileResult result =
        form.format == OutputFormat::Png ? renderer.write_pngs(output) : renderer.write_pdf(output);
    if (!result) {
        std::fprintf(stderr, "zorix-render: cannot write %s: %s\n", output.c_str(),
                     result.reason.c_str());
        return 1;
    }
    return 0;
}

} // namespace zorix::render
