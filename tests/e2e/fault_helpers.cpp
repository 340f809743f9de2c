/*
 * Drives a zorix session through its screens and checks how it ends, with process figures read
 * from /proc along the way. A `MenuJob` is typed in by `reach_printer_ready`, and `start_printing`
 * adds the answer that starts the job. The expect functions then judge the exit status, the error
 * report and the state of the terminal. Two further helpers turn a code page 437 code into the
 * UTF-8 that is typed and the UTF-8 that is shown.
 */
#include "e2e/fault_helpers.h"

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "support/utf8.h"

namespace zorix::e2e {

namespace {

using testing::append_utf8;

// Unicode's code page 437 table for 128-255.
constexpr char32_t upper_half[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The PC graphics of the control characters the line editor enters.
struct ControlGlyph {
    unsigned char code;
    char32_t glyph;
};
constexpr ControlGlyph control_glyphs[] = {{1, 0x263A},  {4, 0x2666},  {15, 0x263C}, {16, 0x25BA},
                                           {17, 0x25C4}, {19, 0x203C}, {22, 0x25AC}, {23, 0x21A8},
                                           {24, 0x2191}, {25, 0x2193}, {26, 0x2192}};

} // namespace

// Each entry of the fd directory is one open descriptor. The iterator throws if the directory
// cannot be opened, for instance once the process is gone.
int open_descriptors(pid_t pid) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
        ++count;
    return count;
}

long resident_kib(pid_t pid) {
    return testing::process_figure(pid, "status", "VmRSS");
}

bool wait_until_blocked(PtySession& session, Deadline steady, Deadline deadline) {
    using Clock = std::chrono::steady_clock;
    // Kept outside the lambda so that it lasts from one check to the next; empty means the last
    // check did not find the process asleep.
    std::optional<Clock::time_point> sleeping_since;
    return session.wait_until(
        [&] {
            // Any state but S, the interruptible sleep, starts the count again. With 300 ms
            // wanted, a process seen running at 200 ms and asleep at 250 ms passes at 550 ms at
            // the earliest.
            if (session.process_state() != 'S') {
                sleeping_since.reset();
                return false;
            }
            if (!sleeping_since) sleeping_since = Clock::now();
            return Clock::now() - *sleeping_since >= steady;
        },
        deadline);
}

SessionOptions printing_to(const std::string& setting) {
    SessionOptions options;
    options.environment = {"ZORIX_LPT1=" + setting};
    return options;
}

bool reach_printer_ready(PtySession& session, const MenuJob& job) {
    session.send(job.menu_answer + "\r");
    // The printer test asks for no label text and goes straight to the printer-ready question.
    if (job.menu_answer != "0") {
        if (!session.wait_for_screen_text("Maximum number of characters")) return false;
        // The copies and all entries go out in one piece, in the order the program asks for them,
        // each ended by the carriage return that Enter sends. Only the question after the last
        // entry is waited for.
        std::string typed;
        if (job.copies) typed += *job.copies + "\r";
        for (const std::string& entry : job.entries)
            typed += entry + "\r";
        session.send(typed);
        if (!session.wait_for_screen_text("IS THIS OK?")) return false;
        session.send("\r");
    }
    return session.wait_for_text(13, 32, "PRESS 'C' TO START");
}

bool start_printing(PtySession& session, const MenuJob& job) {
    if (!reach_printer_ready(session, job)) return false;
    // True means that the answer was sent, not that printing has begun.
    session.send(job.start_answer + "\r");
    return true;
}

// Codes below 128, control codes included, go out as the single byte itself. Above that the table
// is indexed from 128: code 130 is entry 2, U+00E9, sent as C3 A9.
std::string typed_utf8(unsigned char code) {
    if (code < 128) return std::string(1, char(code));
    std::string out;
    append_utf8(out, upper_half[code - 128]);
    return out;
}

// Differs from the typed form only for 255 and the control codes in the table: code 4 is typed as
// one byte but shown as U+2666. Everything else looks as it was typed.
std::string shown_utf8(unsigned char code) {
    if (code == 255) return " "; // the no-break space shows as a blank
    for (const ControlGlyph& control : control_glyphs)
        if (control.code == code) {
            std::string out;
            append_utf8(out, control.glyph);
            return out;
        }
    return typed_utf8(code);
}

void expect_exit(const std::optional<ExitStatus>& status, int code) {
    // A failed assertion returns from this helper only; the calling test goes on.
    ASSERT_TRUE(status) << "still running";
    // When a signal ended the program, `code` holds the signal number instead of an exit status.
    EXPECT_TRUE(status->exited) << "killed by signal " << status->code;
    EXPECT_EQ(status->code, code);
}

void expect_end_after_report(PtySession& session, const std::string& message, int code,
                             const std::string& reason) {
    expect_exit(session.send_until_exit("x"), code);
    // Read after the exit, when nothing more can be added. The address itself and whatever stands
    // between the start and the last line are not compared.
    const std::string said = session.stderr_text();
    EXPECT_TRUE(said.starts_with(message + " in module ZORIX407 at address ")) << said;
    EXPECT_TRUE(said.ends_with("\nzorix: " + reason + "\n")) << said;
}

void expect_terminal_given_back(const PtySession& session) {
    EXPECT_TRUE(session.termios_restored());
    // Status flags belong to the open file description, which other processes can share, so a
    // leftover O_NONBLOCK would outlive the program.
    EXPECT_EQ(session.file_status_flags(), session.initial_file_status_flags());
    EXPECT_FALSE(session.alternate_screen());
    EXPECT_TRUE(session.cursor_visible());
    EXPECT_EQ(session.cursor_shape(), cursor_block);
}

std::vector<std::string> measured_environment(std::vector<std::string> settings) {
    // Both sizes are set to zero because freed blocks are held per thread as well as in the common
    // quarantine. Without AddressSanitizer the settings come back unchanged.
    if (built_with_address_sanitizer)
        settings.push_back("ASAN_OPTIONS=quarantine_size_mb=0:thread_local_quarantine_size_kb=0");
    return settings;
}

} // namespace zorix::e2e
