// Where a batch has got to, on standard error: on a terminal a line "label 120 of 300" that
// is written over in place, a few times a second; elsewhere nothing until the summary.
#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

#include "batch/batch_jobs.h"

namespace zorix {

class ProgressReport final : public BatchProgress {
  public:
    ProgressReport();

    // A SIGINT or SIGTERM asked to stop, or another terminating signal came.
    bool stop_requested() override;
    void printed(std::size_t labels, std::size_t total) override;

    std::size_t labels() const { return labels_; }
    // Takes the progress line away, so that a message can follow on a line of its own.
    void clear();

  private:
    void write_line(std::string_view text);

    bool on_terminal_;
    std::size_t labels_ = 0;
    std::size_t shown_width_ = 0;
    std::chrono::steady_clock::time_point next_update_{};
};

} // namespace zorix
