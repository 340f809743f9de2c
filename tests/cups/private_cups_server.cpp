/*
 * Runs a cupsd of its own in a temporary folder and hands back the bytes it printed. start()
 * writes the configuration, forks the server and waits until its socket takes connections; queues,
 * jobs and signals come after that. The command line tools and libcups find the server through the
 * address start() sets. A job passes through cupsd to the capture script, which leaves one file
 * per job, and jobs() reads these once the server has no active job. pid_ and folder_ tell
 * shut_down() and the destructor what there is to end and remove.
 */
#include "private_cups_server.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace zorix::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Long enough for a loaded machine; the waits end as soon as the server is ready.
constexpr auto start_limit = 20s;
// When this runs out, wait_idle() returns without an error and jobs() gives what has been captured
// by then.
constexpr auto idle_limit = 30s;

// Writes each job to DIR/job-N, DIR being the device URI's path (capture:DIR). Run with
// no arguments, a backend lists the devices it offers.
constexpr const char* capture_backend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Capture"'; exit 0; fi
dir=${DEVICE_URI#capture:}
cat ${6:+"$6"} > "$dir/job-$1.part" && mv "$dir/job-$1.part" "$dir/job-$1"
)";

// The unnamed stream is closed at the end of the statement, so cupsd finds a complete file.
void write_file(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

// Reads bytes unchanged. A file that cannot be opened gives an empty string, so the error paths
// can ask for a log that was not written yet.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool can_connect(const fs::path& socket_path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the array holds; the address was zeroed, so the name stays
    // terminated.
    socket_path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

} // namespace

// The server ends first, so it does not write into the folder while that is removed. The
// error_code overload keeps a failed removal from throwing out of the destructor.
PrivateCupsServer::~PrivateCupsServer() {
    shut_down();
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

std::string PrivateCupsServer::start() {
    // The installed programs are checked before anything is made, so a machine without them gets a
    // reason to skip and no folder to clean up.
    if (::access(ZORIX_CUPSD, X_OK) != 0) return "no cupsd at " ZORIX_CUPSD " (install cups)";
    const fs::path cups_exec = fs::path(ZORIX_CUPS_SERVERBIN) / "daemon/cups-exec";
    if (::access(cups_exec.c_str(), X_OK) != 0) return "no " + cups_exec.string();

    // A short path: the socket's name must fit in sockaddr_un.
    std::string pattern = "/tmp/zorix-cups-XXXXXX";
    // mkdtemp() replaces the X's in place, after which the pattern is the folder's name.
    if (!::mkdtemp(pattern.data())) return "cannot make a temporary folder";
    folder_ = pattern;
    socket_ = folder_ / "cups.sock";
    for (const char* sub : {"root", "state", "cache", "spool", "tmp", "log", "jobs", "bin/backend"})
        fs::create_directories(folder_ / sub);
    // The helpers cupsd runs jobs with come from the installed cups; the backends are ours.
    fs::create_directory_symlink(fs::path(ZORIX_CUPS_SERVERBIN) / "daemon", folder_ / "bin/daemon");
    const fs::path backend = folder_ / "bin/backend/capture";
    write_file(backend, capture_backend);
    // 0700: cupsd running as root runs such a backend as root, so it can write the jobs here.
    fs::permissions(backend, fs::perms::owner_all);

    // The socket is the only address listened on. With abort-job a failed job is dropped instead
    // of being retried or stopping its queue, so wait_idle() can still see the server idle. The
    // "locked" policy admits one user name only, and other users are refused.
    write_file(folder_ / "root/cupsd.conf", "Listen " + socket_.string() + R"(
Browsing No
BrowseLocalProtocols none
WebInterface No
LogLevel warn
ErrorPolicy abort-job
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
<Policy locked>
  <Limit All>
    AuthType Default
    Require user zorix-nobody
    Order deny,allow
  </Limit>
</Policy>
)");
    const std::string f = folder_.string();
    // State, cache, spool and logs all go into the temporary folder; only the data files are taken
    // from the installed cups.
    write_file(folder_ / "root/cups-files.conf",
               "ServerRoot " + f + "/root\nStateDir " + f + "/state\nCacheDir " + f +
                   "/cache\nRequestRoot " + f + "/spool\nTempDir " + f + "/tmp\nServerBin " + f +
                   "/bin\nDataDir " ZORIX_CUPS_DATADIR "\nErrorLog " + f +
                   "/log/error_log\nAccessLog " + f + "/log/access_log\nPageLog " + f +
                   "/log/page_log\nFatalErrors none\n");

    pid_ = ::fork();
    // The child sends its output to a log that start() can quote, then becomes cupsd. With -f it
    // stays in the foreground, so pid_ is the server itself and can be signalled. If it cannot be
    // run, the child exits with 127.
    if (pid_ == 0) {
        const int log = ::open((folder_ / "log/cupsd.out").c_str(), O_WRONLY | O_CREAT, 0600);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        const std::string conf = f + "/root/cupsd.conf";
        const std::string files = f + "/root/cups-files.conf";
        ::execl(ZORIX_CUPSD, "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr);
        ::_exit(127);
    }
    if (pid_ < 0) return "cannot start cupsd";

    const auto deadline = std::chrono::steady_clock::now() + start_limit;
    while (!can_connect(socket_)) {
        int status = 0;
        // A server that has ended will not open its socket, so waiting stops at once. This call
        // has reaped it, and pid_ is reset so that shut_down() does not signal a number no longer
        // in use.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return "cupsd did not start: " + read_file(folder_ / "log/cupsd.out") + error_log();
        }
        // pid_ is kept here: the process still runs, and the destructor ends it.
        if (std::chrono::steady_clock::now() > deadline) return "cupsd did not answer in time";
        std::this_thread::sleep_for(20ms);
    }
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);
    // The environment serves the tools and programs started from here, this call the libcups in
    // this process.
    cupsSetServer(socket_.c_str());
    return {};
}

bool PrivateCupsServer::run_tool(const std::string& command_line) {
    return std::system(command_line.c_str()) == 0;
}

// After -p, -E enables the queue and makes it accept jobs. The device address, such as
// capture:/tmp/zorix-cups-ab12cd/jobs, tells the backend where to write.
bool PrivateCupsServer::add_queue(const std::string& name, const std::string& policy) {
    return run_tool(std::string(ZORIX_LPADMIN) + " -p " + name +
                    " -E -v capture:" + (folder_ / "jobs").string() +
                    " -o printer-is-shared=false -o printer-op-policy=" + policy);
}

bool PrivateCupsServer::reject_jobs(const std::string& name) {
    return run_tool(std::string(ZORIX_CUPSREJECT) + " " + name);
}

bool PrivateCupsServer::delete_queue(const std::string& name) {
    return run_tool(std::string(ZORIX_LPADMIN) + " -x " + name);
}

// A stopped process acts on SIGTERM only once continued, so SIGCONT goes first; otherwise the wait
// after stop() would not end.
void PrivateCupsServer::shut_down() {
    // Without a server pid_ is -1, which kill() takes as every process it may signal. A second
    // call, such as the destructor's, returns here.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGCONT);
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

void PrivateCupsServer::stop() {
    ::kill(pid_, SIGSTOP);
}

void PrivateCupsServer::resume() {
    ::kill(pid_, SIGCONT);
}

void PrivateCupsServer::wait_idle() {
    const auto deadline = std::chrono::steady_clock::now() + idle_limit;
    while (std::chrono::steady_clock::now() < deadline) {
        cups_job_t* active = nullptr;
        const int count =
            cupsGetJobs2(CUPS_HTTP_DEFAULT, &active, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(count, active);
        // A failed request gives -1, which is not taken for idle; the loop asks again.
        if (count == 0) return;
        std::this_thread::sleep_for(20ms);
    }
}

std::vector<std::string> PrivateCupsServer::jobs() {
    wait_idle();
    std::vector<std::pair<int, fs::path>> files;
    for (const auto& entry : fs::directory_iterator(folder_ / "jobs")) {
        const std::string name = entry.path().filename().string();
        // The script writes to job-N.part and renames it when complete, so a name with an
        // extension is a job still being written.
        if (name.starts_with("job-") && entry.path().extension().empty())
            files.emplace_back(std::stoi(name.substr(4)), entry.path());
    }
    // Sorted by number, since by name job-10 would come before job-9.
    std::sort(files.begin(), files.end());
    std::vector<std::string> data;
    for (const auto& [number, path] : files)
        data.push_back(read_file(path));
    return data;
}

std::vector<std::string> PrivateCupsServer::job_formats() {
    cups_job_t* all = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &all, nullptr, 0, CUPS_WHICHJOBS_ALL);
    std::vector<std::pair<int, std::string>> formats;
    // A missing format becomes an empty string, because a std::string cannot be made from a null
    // pointer.
    for (int i = 0; i < count; ++i)
        formats.emplace_back(all[i].id, all[i].format ? all[i].format : "");
    cupsFreeJobs(count, all);
    // Ordered by job number, to line up with jobs().
    std::sort(formats.begin(), formats.end());
    std::vector<std::string> ordered;
    for (const auto& [id, format] : formats)
        ordered.push_back(format);
    return ordered;
}

std::string PrivateCupsServer::error_log() const {
    return read_file(folder_ / "log/error_log");
}

} // namespace zorix::testing
