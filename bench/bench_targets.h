// The targets of a benchmark program: a table of counters and their bounds. The program runs
// the benchmarks asked for as usual, then lists each target of those that ran as met or
// missed, and exits with 1 when one was missed (or its benchmark did not run through).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace zorix::bench {

enum class Bound { AtMost, Below, AtLeast };

struct Target {
    std::string_view benchmark; // the function's name, without the arguments after '/'
    std::string_view counter;
    Bound bound;
    double limit;
};

// The console's usual table (in colour on a terminal), and for each run a note of its
// targets.
class TargetReporter final : public benchmark::ConsoleReporter {
  public:
    explicit TargetReporter(std::span<const Target> targets)
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None), targets_(targets) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const std::string_view function = std::string_view(name).substr(0, name.find('/'));
            for (const Target& target : targets_) {
                if (target.benchmark != function) continue;
                const auto counter = run.counters.find(std::string(target.counter));
                results_.push_back({name, target,
                                    run.error_occurred || counter == run.counters.end()
                                        ? std::nullopt
                                        : std::optional(double(counter->second))});
            }
        }
    }

    // Prints the targets; whether all were met.
    bool summarise() const {
        bool all_met = true;
        std::printf("\nTargets:\n");
        for (const Result& result : results_) {
            const bool met = result.value && meets(*result.value, result.target);
            all_met = all_met && met;
            const char* bound = bound_names[static_cast<int>(result.target.bound)];
            if (result.value)
                std::printf("  %-6s %s %.*s = %.4g (%s %g)\n", met ? "met" : "MISSED",
                            result.benchmark.c_str(), int(result.target.counter.size()),
                            result.target.counter.data(), *result.value, bound,
                            result.target.limit);
            else
                std::printf("  MISSED %s %.*s: not measured\n", result.benchmark.c_str(),
                            int(result.target.counter.size()), result.target.counter.data());
        }
        return all_met;
    }

  private:
    static constexpr const char* bound_names[] = {"at most", "below", "at least"};
    static bool meets(double value, const Target& target) {
        switch (target.bound) {
        case Bound::AtMost:
            return value <= target.limit;
        case Bound::Below:
            return value < target.limit;
        case Bound::AtLeast:
            return value >= target.limit;
        }
        return false;
    }

    struct Result {
        std::string benchmark;
        Target target;
        std::optional<double> value;
    };
    std::span<const Target> targets_;
    std::vector<Result> results_;
};

inline int run_and_check(int argc, char** argv, std::span<const Target> targets) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TargetReporter reporter(targets);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.summarise() ? 0 : 1;
}

} // namespace zorix::bench
