// What the virtual printer finds at its path, end to end: a FIFO, a device or a socket is
// never replaced, an existing file keeps its permissions and group, a name planted by
// another user in a shared folder neither redirects nor blocks a job, every name the file
// system takes works, and two runs into one capture never mix inside a job.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/expected_screen.h"
#include "e2e/fault_helpers.h"
#include "e2e/pty_session.h"
#include "e2e/virtual_printer_session.h"
#include "support/command_output.h"
#include "support/printer_lines.h"
#include "support/printer_test_stream.h"
#include "support/temporary_folder.h"

namespace zorix::e2e {
namespace {

namespace fs = std::filesystem;
using testing::pdf_text_lines;
using testing::read_file;

// Another user, and the user the tests run as when they run as root.
constexpr uid_t planter = 65533;
constexpr uid_t nobody = 65534;

class VirtualPrinterFiles : public RenderedPrinterTest {
  protected:
    // A standard job of two labels, then the farewell, which says nothing on standard error
    // but where a drawn printer's labels are.
    static void print_and_end(PtySession& session) {
        ASSERT_TRUE(print_standard_job(session));
        session.send("N\r");
        expect_exit(session.wait_exit(10s), 0);
        const std::string said = session.stderr_text();
        EXPECT_TRUE(said.empty() || (said.starts_with("zorix: the labels are in ") &&
                                     said.find('\n') == said.size() - 1))
            << said;
    }

    static mode_t mode_of(const fs::path& path) {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
    }
};

TEST_F(VirtualPrinterFiles, FifoAtThePathGetsThePdfAndStaysAFifo) {
    const fs::path fifo = folder / "labels.pdf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path same_fifo = folder / "same-fifo";
    fs::create_hard_link(fifo, same_fifo);
    auto read = std::async(std::launch::async, [&] { return read_file(fifo); });
    PtySession session(printing_to("pdf:" + fifo.string()));
    print_and_end(session);
    // A reader that got no writer is let go.
    if (const int writer = ::open(same_fifo.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0)
        ::close(writer);
    const fs::path received = folder / "received.pdf";
    std::ofstream(received, std::ios::binary) << read.get();
    EXPECT_EQ(pdf_text_lines(received), printed_lines(2));
    EXPECT_TRUE(S_ISFIFO(mode_of(fifo)));
}

TEST_F(VirtualPrinterFiles, DeviceAtThePathIsWrittenIntoAndStaysADevice) {
    // Null devices of the test's own where nodes can be made, so that a failure replaces
    // nothing of the system's, a PDF and a PNG page; else the system's, which only root
    // could replace.
    std::vector<std::pair<std::string, fs::path>> devices = {{"pdf:/dev/null", "/dev/null"}};
    const auto make_null = [](const fs::path& path) {
        return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    };
    if (make_null(folder / "null.pdf") && make_null(folder / "null-1.png"))
        devices = {{"pdf:" + (folder / "null.pdf").string(), folder / "null.pdf"},
                   {"png:" + (folder / "null.png").string(), folder / "null-1.png"}};
    for (const auto& [setting, device] : devices) {
        SCOPED_TRACE(setting);
        PtySession session(printing_to(setting));
        print_and_end(session);
        EXPECT_TRUE(S_ISCHR(mode_of(device)));
    }
}

TEST_F(VirtualPrinterFiles, SocketAtThePathIsRefusedAndStaysASocket) {
    const fs::path path = folder / "labels.pdf";
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    PtySession session(printing_to("pdf:" + path.string()));
    ASSERT_TRUE(reach_menu(session));
    ASSERT_TRUE(start_printing(session, {"0", {}, {}})) << session.screen_dump();
    ASSERT_TRUE(session.wait_for_screen_text("Permission denied in module ZORIX407"))
        << session.screen_dump();
    expect_end_after_report(session, "Permission denied", 70,
                            "printer pdf:" + path.string() + ": a socket, not a file");
    EXPECT_TRUE(S_ISSOCK(mode_of(path)));
    ::close(listening);
}

// The file as it was before the run, and its permissions and group after it.
struct ExistingFile {
    const char* name;
    bool exists;
    mode_t mode;
    bool other_group; // the group of another user, which root may give a file
};

void PrintTo(const ExistingFile& file, std::ostream* out) {
    *out << file.name;
}

class ExistingFileEndToEnd : public VirtualPrinterFiles,
                             public ::testing::WithParamInterface<ExistingFile> {};

TEST_P(ExistingFileEndToEnd, KeepsItsPermissionsAndGroup) {
    const ExistingFile& file = GetParam();
    if (file.other_group && ::geteuid() != 0) GTEST_SKIP() << "only root gives any group";
    const fs::path pdf = folder / "labels.pdf";
    const gid_t group = file.other_group ? nobody : ::getegid();
    mode_t expected = file.mode;
    if (file.exists) {
        std::ofstream(pdf) << "addresses";
        ASSERT_EQ(::chown(pdf.c_str(), uid_t(-1), group), 0);
        ASSERT_EQ(::chmod(pdf.c_str(), file.mode), 0);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        expected = 0666 & ~mask;
    }
    PtySession session(printing_to("pdf:" + pdf.string()));
    print_and_end(session);
    EXPECT_EQ(pdf_text_lines(pdf), printed_lines(2));
    struct stat info {};
    ASSERT_EQ(::stat(pdf.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, expected) << std::oct << (info.st_mode & 07777);
    EXPECT_EQ(info.st_gid, group);
}

INSTANTIATE_TEST_SUITE_P(Files, ExistingFileEndToEnd,
                         ::testing::Values(ExistingFile{"Private", true, 0600, false},
                                           ExistingFile{"SharedWithAGroup", true, 0660, true},
                                           ExistingFile{"New", false, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VirtualPrinterFiles, NamePlantedInASharedFolderNeitherRedirectsNorBlocksAJob) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run as one user and plant as another";
    // A folder anyone may add to, as /tmp; zorix runs as nobody.
    fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
    const fs::path pdf = folder / "labels.pdf";
    const fs::path target = folder / "planters-file";
    std::ofstream(target) << "untouched";
    ASSERT_EQ(::chown(target.c_str(), planter, planter), 0);
    SessionOptions options = printing_to("pdf:" + pdf.string());
    options.program = "/usr/bin/setpriv";
    options.arguments = {"--reuid=" + std::to_string(nobody), "--regid=" + std::to_string(nobody),
                         "--clear-groups", copy_programs(folder / "programs", true).string()};
    PtySession session(options);
    ASSERT_TRUE(print_printer_test(session));

    // The other user sees the renderer's number and plants a link where it would write.
    const std::vector<pid_t> renderers = children_of(session.pid());
    ASSERT_EQ(renderers.size(), 1u);
    const fs::path planted =
        folder / ("." + pdf.filename().string() + "." + std::to_string(renderers[0]) + ".tmp");
    fs::create_symlink(target, planted);
    ASSERT_EQ(::lchown(planted.c_str(), planter, planter), 0);
    MenuJob job{"1", "2", label_lines};
    ASSERT_TRUE(start_printing(session, job)) << session.screen_dump();
    ASSERT_TRUE(session.wait_for_screen_text("WOULD YOU LIKE TO PRINT ANY OTHER LABELS"))
        << session.screen_dump();
    session.send("N\r");
    expect_exit(session.wait_exit(10s), 0);
    EXPECT_EQ(session.stderr_text(), "zorix: the labels are in " + pdf.string() + "\n");
    std::vector<std::string> expected = {"Line 1 TEST - ZORIX 4.07", "Line 2",
                                         "123456789012345678901234", "-Thanks"};
    for (const std::string& line : printed_lines(2))
        expected.push_back(line);
    EXPECT_EQ(pdf_text_lines(pdf), expected);
    EXPECT_EQ(read_file(target), "untouched");
}

TEST_F(VirtualPrinterFiles, NameOf250BytesWorksForEveryForm) {
    const std::string stem(246, 'n');
    for (const auto& [form, name, written] : {std::tuple{"file:", stem + ".prn", stem + ".prn"},
                                              std::tuple{"pdf:", stem + ".pdf", stem + ".pdf"},
                                              std::tuple{"png:", stem + ".png", stem + "-1.png"}}) {
        SCOPED_TRACE(form);
        PtySession session(printing_to(form + (folder / name).string()));
        print_and_end(session);
        EXPECT_TRUE(fs::exists(folder / written));
    }
    EXPECT_EQ(pdf_text_lines(folder / (stem + ".pdf")), printed_lines(2));
}

TEST(CaptureFile, TwoRunsIntoOneCaptureNeverMixInsideAJob) {
    testing::TemporaryFolder folder;
    const std::string capture = folder.path("capture.prn");
    // Over a megabyte a job, which goes to the file in more than one piece.
    constexpr int copies = 3200;
    std::vector<std::string> streams;
    std::vector<std::unique_ptr<PtySession>> runs;
    for (const std::string run : {"A", "B"}) {
        std::vector<std::string> lines;
        for (int line = 1; line <= 8; ++line) {
            lines.push_back("RUN " + run + " LINE " + std::to_string(line));
            lines.back().resize(40, '.');
        }
        std::string label = testing::printer_lines(lines) + "\r\n\r\n";
        std::string stream;
        for (int copy = 0; copy < copies; ++copy)
            stream += label;
        streams.push_back(stream);
        runs.push_back(std::make_unique<PtySession>(printing_to("file:" + capture)));
        ASSERT_TRUE(reach_menu(*runs.back()) &&
                    reach_printer_ready(*runs.back(), {"1", std::to_string(copies), lines}))
            << runs.back()->screen_dump();
    }
    for (auto& run : runs)
        run->send("C\r");
    for (auto& run : runs) {
        ASSERT_TRUE(run->wait_for_screen_text("WOULD YOU LIKE TO PRINT ANY OTHER LABELS", 30s))
            << run->screen_dump();
        run->send("N\r");
        expect_exit(run->wait_exit(), 0);
    }
    const std::string captured = read_file(capture);
    EXPECT_TRUE(captured == streams[0] + streams[1] || captured == streams[1] + streams[0])
        << captured.size() << " bytes, mixed";
}

TEST(CaptureFile, JobWaitsWhileAnotherProgramHoldsTheCapturesLock) {
    testing::TemporaryFolder folder;
    const std::string capture = folder.path("capture.prn");
    const int other = ::open(capture.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    PtySession session(printing_to("file:" + capture));
    ASSERT_TRUE(reach_menu(session));
    ASSERT_TRUE(start_printing(session, {"0", {}, {}})) << session.screen_dump();
    ASSERT_TRUE(wait_until_blocked(session)) << "never waited for the lock";
    const std::string others_job = "ANOTHER PROGRAM'S JOB\r\n";
    ASSERT_EQ(::write(other, others_job.data(), others_job.size()), ssize_t(others_job.size()));
    EXPECT_EQ(read_file(capture), others_job);
    ::close(other); // the lock goes with it
    ASSERT_TRUE(session.wait_for_text(18, 23, "PRESS THE APPROPRIATE NUMBER KEY"));
    session.signal(SIGTERM);
    expect_exit(session.wait_exit(), 128 + SIGTERM);
    EXPECT_EQ(read_file(capture), others_job + testing::printer_test_stream);
}

} // namespace
} // namespace zorix::e2e
