#include "render/program/serve.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <string>
#include <unistd.h>

#include "render/output_file.h"
#include "render/renderer.h"
#include "render_protocol/render_protocol.h"

namespace zorix::render {

namespace {

using namespace render_protocol;

constexpr int requests_fd = STDIN_FILENO;
constexpr int answers_fd = STDOUT_FILENO;
constexpr std::size_t read_size = 64 * 1024;

bool send(std::string_view message) {
    return write_all(answers_fd, message);
}

enum class Received { Data, Nothing, End };

// Reads what has come; with `wait` false, only when something is there already.
Received receive(MessageReader& reader, bool wait) {
    pollfd ready{requests_fd, POLLIN, 0};
    if (!wait && ::poll(&ready, 1, 0) == 0) return Received::Nothing;
    char buffer[read_size];
    for (;;) {
        const ssize_t got = ::read(requests_fd, buffer, sizeof buffer);
        if (got > 0) {
            reader.take({buffer, std::size_t(got)});
            return Received::Data;
        }
        if (got < 0 && errno == EINTR) continue;
        return Received::End;
    }
}

class Service {
  public:
    Service(Target target, std::string path, const paper::Stock& stock,
            const RenderSettings& settings)
        : target_(target), path_(std::move(path)), renderer_(stock, settings) {}

    // Requests are taken as they come, but the writes asked for while the renderer was busy
    // are done once.
    void run(MessageReader& reader) {
        bool open = true;
        while (open) {
            Received received = receive(reader, true);
            while (received == Received::Data)
                received = receive(reader, false);
            open = received != Received::End;
            int writes = 0;
            while (auto message = reader.next()) {
                if (message->kind == Kind::Bytes) {
                    renderer_.print(message->body);
                    unwritten_ = true;
                } else if (message->kind == Kind::Write) {
                    ++writes;
                } else if (message->kind == Kind::Job) {
                    if (!answer_writes(writes)) return;
                    writes = 0;
                    const auto pdf = renderer_.job_pdf();
                    const std::string answer =
                        pdf ? encode_status(Kind::JobPdf, 0, *pdf)
                            : encode_status(Kind::JobPdf, EIO, "cairo could not make the PDF");
                    if (!send(answer)) return;
                } else if (message->kind == Kind::Check) {
                    if (!answer_writes(writes)) return;
                    writes = 0;
                    const std::size_t outside = renderer_.lines_outside_labels();
                    if (!send(encode_status(Kind::Checked, 0, std::to_string(outside)))) return;
                }
            }
            if (!answer_writes(writes)) return;
        }
        // The port is gone, perhaps without asking: nothing printed is lost.
        if (unwritten_) write();
    }

  private:
    bool answer_writes(int writes) {
        if (writes == 0) return true;
        const FileResult result = write();
        for (int i = 0; i < writes; ++i)
            if (!send(encode_status(Kind::Written, result.error, result.reason))) return false;
        return true;
    }

    FileResult write() {
        unwritten_ = false;
        if (target_ == Target::Pdf) return renderer_.write_pdf(path_);
        if (target_ == Target::Png) return renderer_.write_pngs(path_);
        return {};
    }

    Target target_;
    std::string path_;
    Renderer renderer_;
    bool unwritten_ = false;
};

// Where the files will go must take them, before anything is printed.
FileResult check_target(Target target, const std::string& path) {
    if (target == Target::Pdf) return check_writable(path);
    if (target == Target::Png) return check_writable(png_page_path(path, 1));
    return {};
}

// The port ends a renderer that does not end by itself: a file half written goes with it.
void end_on_terminate(int signal) {
    remove_unfinished_file();
    ::_exit(128 + signal);
}

} // namespace

int serve(Target target, const std::string& path, const paper::Stock& stock,
          const RenderSettings& settings) {
    // A port that is gone is noticed by its closed pipe, not by a signal.
    std::signal(SIGPIPE, SIG_IGN);
    // A file size limit makes a write fail (a full disk, to the port), not the process.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGTERM, end_on_terminate);
    if (const FileResult checked = check_target(target, path); !checked) {
        send(encode_status(Kind::Ready, checked.error, checked.reason));
        return 1;
    }
    if (!send(encode_status(Kind::Ready, 0))) return 1;
    Service service(target, path, stock, settings);
    MessageReader reader;
    service.run(reader);
    return 0;
}

} // namespace zorix::render
