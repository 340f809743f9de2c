// A thousand jobs of every kind in one run of the whole program: every print stream exact,
// and the heap the same after the first hundred jobs as after the thousandth.
//
// The script is fed job by job from the console's wait hook, so that neither the script
// nor the recorded frames grow with the run: what the heap holds at the end is the
// program's own state.
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "flow/program_flow.h"
#include "support/program_run.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZORIX_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORIX_SOAK_ASAN 1
#endif
#endif

#ifdef ZORIX_SOAK_ASAN
// The sanitizer runtime's count of bytes allocated and not yet freed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace zorix::testing {
namespace {

// Bytes the program has allocated and not freed (ASan's allocator replaces malloc's).
std::size_t heap_in_use() {
#ifdef ZORIX_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

std::size_t resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::string numbered(std::size_t length) {
    std::string text;
    for (std::size_t k = 0; k < length; ++k)
        text.push_back(static_cast<char>('0' + (k + 1) % 10));
    return text;
}

// Entries of every shape: empty, short, a full field, around and past the printer's 80
// columns, the 255-byte limit, the control glyphs the editor enters, code page 437
// graphics, and the commas, quotes and blanks that read_line keeps.
const std::vector<std::string> entry_texts = {
    "",
    "ACME TOOLS",
    "12 HIGH STREET",
    std::string(48, 'M'),
    numbered(79),
    numbered(80),
    numbered(81),
    numbered(160),
    numbered(255),
    "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a GLYPHS",
    "\x80\x9b\xb0\xc9\xcd\xbb\xe1\xfd\xfe\xff",
    "\"QUOTED\", WITH COMMAS,",
    "   BLANKS AROUND   ",
};

enum class Kind { PrinterTest, Standard, DoubleSize, Compressed, Envelope };

struct Count {
    const char* typed;
    int value;
};
const Count counts[] = {{"1", 1},   {"2", 2},   {"0", 0},   {"-1", -1}, {" 3 ", 3},
                        {"2.5", 2}, {"&H2", 2}, {"1E0", 1}, {"", 0}};

struct SoakJob {
    Kind kind;
    std::string menu_answer;
    Count copies{"", 0};
    std::vector<std::string> entries; // lines, or name, street, city and ZIP
    bool refused_count = false;       // a count that asks again first
    bool restart = false;             // "N" at the preview once, with other entries
    std::string start_answers;  // refused answers before the "C" of the printer-ready question
    std::string closing_answer; // one that brings the menu back
};

// Job number k (from 1). Jobs 100 and 1000 are label jobs, so that both measurements are
// taken at the same closing question.
SoakJob soak_job(int k) {
    static constexpr Kind kinds[] = {
        Kind::Standard, Kind::PrinterTest, Kind::DoubleSize, Kind::Envelope,   Kind::Compressed,
        Kind::Standard, Kind::Envelope,    Kind::DoubleSize, Kind::Compressed, Kind::PrinterTest};
    static const char* const envelope_answers[] = {"4", "", "9", "01"};
    static const char* const closing_answers[] = {"Y", "y", "", "NO"};
    SoakJob job;
    job.kind = kinds[k % 10];
    // The menu answers "0" to "3" in the order of Kind; the envelope takes any other.
    job.menu_answer =
        job.kind == Kind::Envelope ? envelope_answers[k % 4] : std::to_string(int(job.kind));
    job.copies = counts[k % std::size(counts)];
    const std::size_t entry_count = job.kind == Kind::Standard || job.kind == Kind::Compressed ? 8
                                    : job.kind == Kind::PrinterTest                            ? 0
                                                                                               : 4;
    for (std::size_t i = 0; i < entry_count; ++i)
        job.entries.push_back(entry_texts[(std::size_t(k) * 7 + i * 3) % entry_texts.size()]);
    job.refused_count = k % 7 == 3;
    job.restart = entry_count > 0 && k % 9 == 4;
    job.start_answers = k % 4 == 1 ? "x" : "";
    job.closing_answer = closing_answers[k % 4];
    return job;
}

// The channel's rules, for the expected stream: a text that does not fit the rest of the
// printer line starts a new one, a line breaks after 80 printable bytes, CR LF ends it.
class ExpectedPrinter {
  public:
    void line(std::string_view text) {
        if (column_ > 0 && text.size() > std::size_t(80 - column_)) end();
        for (char c : text)
            put(c);
        end();
    }
    void spaces(int count) {
        for (int k = 0; k < (count < 0 ? 0 : count % 80); ++k)
            put(' ');
    }
    std::string bytes;

  private:
    void put(char c) {
        bytes.push_back(c);
        if (static_cast<unsigned char>(c) >= 32 && ++column_ == 80) end();
    }
    void end() {
        bytes += "\r\n";
        column_ = 0;
    }
    int column_ = 0;
};

std::string expected_stream(const SoakJob& job) {
    ExpectedPrinter printer;
    const auto labels = [&](std::string_view before, std::string_view after) {
        if (!before.empty()) printer.line(before);
        for (int copy = 0; copy < job.copies.value; ++copy) {
            for (const std::string& line : job.entries)
                printer.line(line);
            printer.line("");
            printer.line("");
        }
        if (!after.empty()) printer.line(after);
    };
    switch (job.kind) {
    case Kind::PrinterTest:
        for (const char* line :
             {"\x1bW1", "Line 1 TEST - ZORIX 4.07", "        Line 2", "123456789012345678901234",
              "                 -Thanks", "", "", "\x1bW0"})
            printer.line(line);
        break;
    case Kind::Standard:
        labels("", "");
        break;
    case Kind::DoubleSize:
        labels("\x1bW1", "\x1bW0");
        break;
    case Kind::Compressed:
        labels("\x1b\x0f", "\x12");
        break;
    case Kind::Envelope:
        printer.line("\x1bW1");
        for (std::size_t i = 0; i < 3; ++i)
            printer.line(job.entries[i]);
        printer.spaces(14);
        printer.line(job.entries[3]);
        printer.line("\x1bW0");
        break;
    }
    return std::move(printer.bytes);
}

// The keys of one job from its menu answer to the "C" that starts the printing.
void type_job(ScriptedTerminal& terminal, const SoakJob& job) {
    terminal.enter(job.menu_answer);
    const bool has_count = job.kind != Kind::PrinterTest && job.kind != Kind::Envelope;
    const auto entries = [&](const std::vector<std::string>& texts) {
        if (has_count) {
            if (job.refused_count) terminal.enter("12a");
            terminal.enter(job.copies.typed);
        }
        for (const std::string& text : texts)
            terminal.enter(text);
    };
    if (job.restart) {
        entries(std::vector<std::string>(job.entries.size(), "DROPPED"));
        terminal.enter("n");
    }
    if (!job.entries.empty()) {
        entries(job.entries);
        terminal.enter(""); // the preview's default answer
    }
    for (char refused : job.start_answers)
        terminal.enter(std::string(1, refused));
    terminal.enter(job.restart ? "c" : "C");
}

TEST(Soak, ThousandJobsInOneRunPrintExactlyAndKeepTheHeapFlat) {
    constexpr int job_count = 1000;
    constexpr int first_measure = 100;
    ProgramRun run;
    run.terminal.keep_last_frame_only = true;
    run.port.bytes.reserve(1 << 16); // more than any one job sends, so it never grows

    int job_number = 0;        // the job whose keys were typed last
    bool job_printing = false; // its keys end with the "C" that prints it
    std::vector<int> wrong_streams;
    struct Measure {
        long long heap = 0, resident = 0;
    } first, last;

    run.terminal.type(" "); // the title screen's key
    // Types each job once the last one has printed, in place of the program's own hook.
    const auto feed_jobs = [&] {
        run.printer.flush();
        if (!run.terminal.script_used_up()) return;
        if (job_printing) {
            // The job has printed; the program waits at the closing question or the menu.
            job_printing = false;
            const SoakJob job = soak_job(job_number);
            if (run.port.bytes != expected_stream(job)) {
                if (wrong_streams.empty())
                    ADD_FAILURE() << "job " << job_number << ":\n"
                                  << ::testing::PrintToString(run.port.bytes) << "\nexpected\n"
                                  << ::testing::PrintToString(expected_stream(job));
                wrong_streams.push_back(job_number);
            }
            run.port.bytes.clear();
            if (job.kind != Kind::PrinterTest) {
                if (job_number == first_measure || job_number == job_count)
                    (job_number == first_measure ? first : last) = {
                        static_cast<long long>(heap_in_use()),
                        static_cast<long long>(resident_bytes())};
                run.terminal.enter(job_number == job_count ? "N" : job.closing_answer);
                return;
            }
        }
        if (job_number == job_count) return; // the farewell screen's pause
        type_job(run.terminal, soak_job(++job_number));
        job_printing = true;
    };

    const int status = run.run([&] {
        run.console.set_before_wait(feed_jobs);
        run_program(run.console, run.printer);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(job_number, job_count);
    EXPECT_TRUE(wrong_streams.empty()) << wrong_streams.size() << " jobs printed wrongly";
    EXPECT_EQ(run.port.opens, 1);
    EXPECT_TRUE(run.terminal.script_used_up());
    // The farewell screen's last step: all blank in white on black.
    EXPECT_EQ(run.terminal.last_frame().at(12, 2), (ScreenCell{32, 7}));

    const long long heap_growth = last.heap - first.heap;
    const long long resident_growth = last.resident - first.resident;
    std::printf("heap in use after job %d: %lld bytes, after job %d: %lld bytes (%+lld)\n",
                first_measure, first.heap, job_count, last.heap, heap_growth);
    std::printf("resident after job %d: %lld KiB, after job %d: %lld KiB (%+lld KiB)\n",
                first_measure, first.resident / 1024, job_count, last.resident / 1024,
                resident_growth / 1024);
    ::testing::Test::RecordProperty("heap_growth_bytes", std::to_string(heap_growth));
    ::testing::Test::RecordProperty("resident_growth_kib", std::to_string(resident_growth / 1024));
    ASSERT_GT(first.heap, 0);
    EXPECT_LE(heap_growth, 4096) << "the heap grew over 900 jobs";
}

} // namespace
} // namespace zorix::testing
