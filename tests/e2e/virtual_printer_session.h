// What the virtual printer's end-to-end tests share: a standard job driven to the closing
// question, a zorix beside a stand-in for zorix-render, and whether
// what the renderer started is gone.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "e2e/pty_session.h"
#include "support/temporary_folder.h"

#ifndef ZORIX_RENDER_BINARY
#define ZORIX_RENDER_BINARY ""
#endif

namespace zorix::e2e {

// The standard job's lines as typed: a short label, and eight lines of 40 characters.
extern const std::vector<std::string> label_lines;
extern const std::vector<std::string> long_label_lines;
// The lines a PDF shows after `copies` labels of `lines`, the empty ones left out.
std::vector<std::string> printed_lines(int copies,
                                       const std::vector<std::string>& lines = label_lines);

// From the title screen to the closing question after a standard job of `copies` copies,
// the start answer typed with `typed_ahead` after it.
::testing::AssertionResult print_standard_job(PtySession& session, int copies = 2,
                                              const std::vector<std::string>& lines = label_lines,
                                              const std::string& typed_ahead = "");
// From the title screen to the menu after the printer test.
::testing::AssertionResult print_printer_test(PtySession& session);

// The tests of the rendered printers: skipped without zorix-render, a temporary folder each.
class RenderedPrinterTest : public ::testing::Test {
  protected:
    void SetUp() override;
    testing::TemporaryFolder temporary;
    std::filesystem::path folder{temporary.folder()};
};

// Copies of zorix and, runnable or not, zorix-render beside it in `into`; the copy of zorix. A
// user the tests switch to reaches these wherever the checkout lies (a 0700 home, say).
std::filesystem::path copy_programs(const std::filesystem::path& into, bool runnable_renderer);

// A copy of zorix in `folder`, beside a shell script there as its zorix-render, which zorix
// starts as it would the real one.
std::string zorix_beside_fake_renderer(const std::string& folder, std::string_view script);
// The shell command with which a stand-in says it is ready.
inline constexpr std::string_view fake_ready = R"(printf 'R\004\000\000\000\000\000\000\000')";

// Whether a process of process group `group` is left, a zombie not counted.
bool process_group_alive(pid_t group);

} // namespace zorix::e2e
