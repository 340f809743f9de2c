// A cupsd of the test's own: configuration, state, spool and its socket in a temporary
// folder, no network port, and a "capture" backend that writes each job's data to a file.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zorix::testing {

class PrivateCupsServer {
  public:
    PrivateCupsServer() = default;
    PrivateCupsServer(const PrivateCupsServer&) = delete;
    PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;
    ~PrivateCupsServer();

    // Starts the server and points this process (and the cups tools it runs) at it
    // through CUPS_SERVER. Returns why it could not, or an empty string.
    std::string start();

    // A raw queue (no driver) whose jobs the capture backend writes to jobs().
    // A policy of "locked" lets nobody use the queue.
    bool add_queue(const std::string& name, const std::string& policy = "default");
    bool reject_jobs(const std::string& name);
    bool delete_queue(const std::string& name);
    // Stops the server (SIGSTOP): it takes connections but answers nothing; resume() lets
    // it go on.
    void stop();
    void resume();
    // Ends the server: its socket is gone.
    void shut_down();

    // Waits until the server has no job left to do, then returns the data of every job
    // printed so far, in the order the jobs were made.
    std::vector<std::string> jobs();
    // The document format of every job so far, in the same order.
    std::vector<std::string> job_formats();

    const std::filesystem::path& socket() const { return socket_; }

  private:
    bool run_tool(const std::string& command_line);
    void wait_idle();
    std::string error_log() const;

    std::filesystem::path folder_;
    std::filesystem::path socket_;
    pid_t pid_ = -1;
};

} // namespace zorix::testing
