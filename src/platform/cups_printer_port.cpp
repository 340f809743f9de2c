#ifdef ZORIX_HAVE_CUPS

#include "platform/cups_printer_port.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <utility>

#include "console/program_end.h"
#include "platform/cups_library.h"
#include "platform/signals.h"

namespace zorix {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* job_title = "ZORIX label";
constexpr const char* document_name = "label";

// How often a wait on the server looks at the clock and for a terminating signal.
constexpr double look_interval_seconds = 0.25;
constexpr std::chrono::milliseconds connect_attempt{250};

// The spooler's answers as printer conditions; any other failure is a Device I/O error.
struct StatusCondition {
    ipp_status_t status;
    ErrorCode code;
};
constexpr StatusCondition status_conditions[] = {
    // No such queue, or no server answering.
    {IPP_STATUS_ERROR_NOT_FOUND, ErrorCode::DeviceUnavailable},
    {IPP_STATUS_ERROR_GONE, ErrorCode::DeviceUnavailable},
    {IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, ErrorCode::DeviceUnavailable},
    // The queue takes no jobs, or not from this user.
    {IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, ErrorCode::PermissionDenied},
    {IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED, ErrorCode::PermissionDenied},
    {IPP_STATUS_ERROR_FORBIDDEN, ErrorCode::PermissionDenied},
    {IPP_STATUS_ERROR_NOT_AUTHENTICATED, ErrorCode::PermissionDenied},
    {IPP_STATUS_ERROR_NOT_AUTHORIZED, ErrorCode::PermissionDenied},
    {IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED, ErrorCode::PermissionDenied},
    // The server is too busy to take the job now: the printer is not ready.
    {IPP_STATUS_ERROR_BUSY, ErrorCode::DeviceTimeout},
};

bool failed(ipp_status_t status) {
    return status > IPP_STATUS_OK_CONFLICTING;
}

ErrorCode condition_of(ipp_status_t status) {
    for (const auto& entry : status_conditions)
        if (entry.status == status) return entry.code;
    return ErrorCode::DeviceIoError;
}

// libcups would otherwise ask for a password on the terminal, which is ZORIX's screen in
// raw mode; a queue that wants one is refused instead (Permission denied).
const char* no_password(const char*, http_t*, const char*, const char*, void*) {
    return nullptr;
}

struct IppDelete {
    decltype(&::ippDelete) ipp_delete;
    void operator()(ipp_t* ipp) const { ipp_delete(ipp); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDelete>;

class CupsPrinterPort final : public PrinterPort {
  public:
    CupsPrinterPort(std::string queue, std::chrono::seconds answer_limit, const char* library_file)
        : queue_(std::move(queue)), answer_limit_(answer_limit), library_file_(library_file) {}
    ~CupsPrinterPort() override { disconnect(); }
    CupsPrinterPort(const CupsPrinterPort&) = delete;
    CupsPrinterPort& operator=(const CupsPrinterPort&) = delete;

    std::optional<PrinterCondition> open() override {
        if (queue_.empty()) return condition(ErrorCode::DeviceUnavailable, "no queue named");
        if (!cups_) {
            std::string why;
            cups_ = load_cups_library(why, library_file_);
            if (!cups_) return condition(ErrorCode::DeviceUnavailable, why);
            cups_->cupsSetPasswordCB2(no_password, nullptr);
        }
        auto condition = check_queue();
        if (condition) end_on_signal();
        return condition;
    }

    std::optional<PrinterCondition> write_byte(std::uint8_t byte) override {
        pending_.push_back(static_cast<char>(byte));
        return std::nullopt;
    }

    std::optional<PrinterCondition> flush() override {
        if (pending_.empty()) return std::nullopt;
        // A failed job is not offered again: the program ends with its report.
        const std::string document = std::exchange(pending_, {});
        auto condition = submit(document);
        if (condition) end_on_signal();
        return condition;
    }

    void close() override {
        const std::size_t count = pending_.size();
        if (count == 0) return;
        const std::string document = std::exchange(pending_, {});
        if (const auto condition = submit(document))
            std::fprintf(stderr,
                         "zorix: %zu bytes for CUPS queue \"%s\" were not printed: %s (%s)\n",
                         count, queue_.c_str(), std::string(error_message(condition->code)).c_str(),
                         last_error_.c_str());
    }

  private:
    // Asks the server about the queue, so that a missing queue, an unreachable server or
    // a queue that rejects jobs is reported at the first byte.
    std::optional<PrinterCondition> check_queue() {
        if (auto condition = connect()) return condition;
        ipp_t* request = queue_request(IPP_OP_GET_PRINTER_ATTRIBUTES);
        cups_->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                            nullptr, "printer-is-accepting-jobs");
        const IppMessage response = ask(request);
        if (!response) return last_condition();
        ipp_attribute_t* accepting =
            cups_->ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
        if (accepting && !cups_->ippGetBoolean(accepting, 0))
            return condition(ErrorCode::PermissionDenied, "the queue does not accept jobs");
        return std::nullopt;
    }

    // Sends the document as one raw job: create it, stream the one document, finish.
    std::optional<PrinterCondition> submit(const std::string& document) {
        if (auto condition = connect()) return condition;
        const char* queue = queue_.c_str();
        const int job = create_job();
        if (job == 0) return last_condition();
        start_waiting();
        if (cups_->cupsStartDocument(http_, queue, job, document_name, CUPS_FORMAT_RAW, 1) ==
            HTTP_STATUS_CONTINUE) {
            start_waiting();
            const bool written =
                cups_->cupsWriteRequestData(http_, document.data(), document.size()) ==
                HTTP_STATUS_CONTINUE;
            // Finishing reads the server's answer, also after a failed write.
            start_waiting();
            if (!failed(cups_->cupsFinishDocument(http_, queue)) && written) return std::nullopt;
        }
        PrinterCondition condition = last_condition();
        // A job without its document would wait in the queue for ever; a server that has
        // stopped answering would not answer the cancel either.
        if (!gave_up_) {
            start_waiting();
            cups_->cupsCancelJob2(http_, queue, job, 0);
        }
        return condition;
    }

    // The server's answer to `request`, or none when it failed.
    IppMessage ask(ipp_t* request) {
        start_waiting();
        IppMessage response{cups_->cupsDoRequest(http_, request, "/"), {cups_->ippDelete}};
        if (failed(cups_->cupsLastError())) response.reset();
        return response;
    }

    // A request about the queue, from this user.
    ipp_t* queue_request(ipp_op_t operation) const {
        char uri[HTTP_MAX_URI];
        cups_->httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                                cups_->ippPort(), "/printers/%s", queue_.c_str());
        ipp_t* request = cups_->ippNewRequest(operation);
        cups_->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        cups_->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
                            nullptr, cups_->cupsUser());
        return request;
    }

    // The job's number, or 0. Made by hand, since libcups' own call looks the queue up
    // on connections of its own, which no limit or signal would end.
    int create_job() {
        ipp_t* request = queue_request(IPP_OP_CREATE_JOB);
        cups_->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                            job_title);
        const IppMessage response = ask(request);
        if (!response) return 0;
        ipp_attribute_t* job = cups_->ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER);
        return job ? cups_->ippGetInteger(job, 0) : 0;
    }

    // A connection of ZORIX's own, whose every wait looks at the clock and the signals.
    // Each attempt to connect is short, so that a terminating signal is seen between them.
    std::optional<PrinterCondition> connect() {
        if (http_) return std::nullopt;
        start_waiting();
        for (;;) {
            const auto attempt = Clock::now();
            http_ = cups_->httpConnect2(cups_->cupsServer(), cups_->ippPort(), nullptr, AF_UNSPEC,
                                        cups_->cupsEncryption(), 1,
                                        static_cast<int>(connect_attempt.count()), nullptr);
            if (http_) break;
            // Refused at once: there is no server to wait for.
            if (Clock::now() - attempt < connect_attempt) return server_condition();
            if (!keep_waiting()) return last_condition();
        }
        cups_->httpSetTimeout(http_, look_interval_seconds, on_silence, this);
        return std::nullopt;
    }

    void disconnect() {
        if (http_) cups_->httpClose(http_);
        http_ = nullptr;
    }

    void start_waiting() {
        deadline_ = Clock::now() + answer_limit_;
        gave_up_ = false;
    }

    // Called by libcups whenever a wait on the server has gone on for the look interval:
    // nonzero to wait on.
    static int on_silence(http_t*, void* port) {
        return static_cast<CupsPrinterPort*>(port)->keep_waiting();
    }
    bool keep_waiting() {
        if (signals::termination_signal() == 0 && Clock::now() < deadline_) return true;
        gave_up_ = true;
        return false;
    }

    // SIGTERM, SIGHUP and SIGQUIT end the program at once, even while the server is silent.
    static void end_on_signal() {
        if (const int signal = signals::termination_signal())
            throw ProgramEnd{exit_status::signal_base + signal, {}};
    }

    // The condition of the failure just met, in the server's words.
    PrinterCondition last_condition() {
        if (gave_up_) {
            // The connection is left in the middle of a request; the next one starts afresh.
            disconnect();
            last_error_ = "no answer for " + std::to_string(answer_limit_.count()) + " seconds";
            return condition(ErrorCode::DeviceTimeout, "server " + server() + ": " + last_error_);
        }
        last_error_ = cups_->cupsLastErrorString() ? cups_->cupsLastErrorString() : "";
        const ErrorCode code = condition_of(cups_->cupsLastError());
        if (cups_->cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
            return server_condition();
        return condition(code, last_error_);
    }

    // The server could not be reached.
    PrinterCondition server_condition() {
        last_error_ = cups_->cupsLastErrorString() ? cups_->cupsLastErrorString() : "";
        return condition(ErrorCode::DeviceUnavailable, "server " + server() + ": " + last_error_);
    }

    std::string server() const { return cups_->cupsServer(); }

    PrinterCondition condition(ErrorCode code, std::string_view reason) const {
        return {code, "CUPS queue \"" + queue_ + "\": " + std::string(reason)};
    }

    std::string queue_;
    std::chrono::seconds answer_limit_;
    const char* library_file_;
    std::optional<CupsLibrary> cups_; // loaded when the queue is first opened
    std::string pending_;
    std::string last_error_; // the server's words for the last failure
    http_t* http_ = nullptr;
    Clock::time_point deadline_;
    bool gave_up_ = false; // the last wait ended on the limit or a signal, not an answer
};

} // namespace

std::unique_ptr<PrinterPort> make_cups_printer_port(std::string queue,
                                                    std::chrono::seconds answer_limit,
                                                    const char* library_file) {
    return std::make_unique<CupsPrinterPort>(std::move(queue), answer_limit, library_file);
}

} // namespace zorix

#endif // ZORIX_HAVE_CUPS
