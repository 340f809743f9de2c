#ifdef ZORIX_HAVE_CUPS

#include "ports/cups_queue.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/program_end.h"
#include "ports/cups_connection.h"
#include "ports/cups_library.h"
#include "signals/signals.h"

namespace zorix {
namespace {

constexpr const char* job_title = "ZORIX label";
constexpr const char* document_name = "label";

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

// A condition of the queue, with the reason after its name.
PrinterCondition queue_condition(ErrorCode code, const std::string& queue,
                                 std::string_view reason) {
    return {code, "CUPS queue \"" + queue + "\": " + std::string(reason)};
}

struct IppDelete {
    decltype(&::ippDelete) ipp_delete;
    void operator()(ipp_t* ipp) const { ipp_delete(ipp); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDelete>;

} // namespace

// The queue's requests and jobs over the connection, and their failures as conditions.
struct CupsQueue::Session {
    Session(CupsLibrary library, const std::string& queue, std::chrono::seconds answer_limit,
            PrinterWait& wait, std::string& last_error)
        : cups(library), connection(cups, answer_limit, wait), queue_name(queue),
          last_error(last_error) {
        cups.cupsSetPasswordCB2(no_password, nullptr);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Asks the server about the queue, so that a missing queue, an unreachable server or
    // a queue that rejects jobs is reported at the first byte.
    std::optional<PrinterCondition> check_queue() {
        if (auto condition = connect()) return condition;
        ipp_t* request = queue_request(IPP_OP_GET_PRINTER_ATTRIBUTES);
        cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                          nullptr, "printer-is-accepting-jobs");
        const IppMessage response = ask(request);
        if (!response) return last_condition();
        ipp_attribute_t* accepting =
            cups.ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
        if (accepting && !cups.ippGetBoolean(accepting, 0))
            return condition(ErrorCode::PermissionDenied, "the queue does not accept jobs");
        return std::nullopt;
    }

    // Sends the document as one job: create it, stream the one document, finish.
    std::optional<PrinterCondition> submit(std::string_view document, const char* format,
                                           std::span<const CupsJobAttribute> attributes) {
        if (auto condition = connect()) return condition;
        const char* queue = queue_name.c_str();
        const int job = create_job(attributes);
        if (job == 0) return last_condition();
        http_t* http = connection.http();
        connection.start_waiting();
        if (cups.cupsStartDocument(http, queue, job, document_name, format, 1) ==
            HTTP_STATUS_CONTINUE) {
            connection.start_waiting();
            const bool written = cups.cupsWriteRequestData(http, document.data(),
                                                           document.size()) == HTTP_STATUS_CONTINUE;
            // Finishing reads the server's answer, also after a failed write.
            connection.start_waiting();
            if (!failed(cups.cupsFinishDocument(http, queue)) && written) return std::nullopt;
        }
        PrinterCondition condition = last_condition();
        // A job without its document would wait in the queue for ever; a server that has
        // stopped answering would not answer the cancel either.
        if (!connection.gave_up()) {
            connection.start_waiting();
            cups.cupsCancelJob2(http, queue, job, 0);
        }
        return condition;
    }

    // The server's answer to `request`, or none when it failed.
    IppMessage ask(ipp_t* request) {
        connection.start_waiting();
        IppMessage response{cups.cupsDoRequest(connection.http(), request, "/"), {cups.ippDelete}};
        if (failed(cups.cupsLastError())) response.reset();
        return response;
    }

    // A request about the queue, from this user.
    ipp_t* queue_request(ipp_op_t operation) const {
        char uri[HTTP_MAX_URI];
        cups.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                              cups.ippPort(), "/printers/%s", queue_name.c_str());
        ipp_t* request = cups.ippNewRequest(operation);
        cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                          cups.cupsUser());
        return request;
    }

    // The job's number, or 0. Made by hand, since libcups' own call looks the queue up
    // on connections of its own, which no limit or signal would end.
    int create_job(std::span<const CupsJobAttribute> attributes) {
        ipp_t* request = queue_request(IPP_OP_CREATE_JOB);
        cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, job_title);
        for (const CupsJobAttribute& attribute : attributes)
            cups.ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, attribute.name, nullptr,
                              attribute.value.c_str());
        const IppMessage response = ask(request);
        if (!response) return 0;
        ipp_attribute_t* job = cups.ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER);
        return job ? cups.ippGetInteger(job, 0) : 0;
    }

    std::optional<PrinterCondition> connect() {
        if (connection.open()) return std::nullopt;
        return connection.gave_up() ? last_condition() : server_condition();
    }

    // What an operation came to, once libcups has returned.
    std::optional<PrinterCondition> finished(std::optional<PrinterCondition> condition) {
        connection.end_program_if_met();
        return condition;
    }

    // The condition of the failure just met, in the server's words.
    PrinterCondition last_condition() {
        if (connection.gave_up()) {
            // The connection is left in the middle of a request; the next one starts afresh.
            connection.close();
            last_error =
                "no answer for " + std::to_string(connection.answer_limit().count()) + " seconds";
            return condition(ErrorCode::DeviceTimeout, "server " + server() + ": " + last_error);
        }
        last_error = cups.cupsLastErrorString() ? cups.cupsLastErrorString() : "";
        const ErrorCode code = condition_of(cups.cupsLastError());
        if (cups.cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) return server_condition();
        return condition(code, last_error);
    }

    // The server could not be reached.
    PrinterCondition server_condition() {
        last_error = cups.cupsLastErrorString() ? cups.cupsLastErrorString() : "";
        return condition(ErrorCode::DeviceUnavailable, "server " + server() + ": " + last_error);
    }

    std::string server() const { return cups.cupsServer(); }

    PrinterCondition condition(ErrorCode code, std::string_view reason) const {
        return queue_condition(code, queue_name, reason);
    }

    CupsLibrary cups;
    CupsConnection connection;
    const std::string& queue_name;
    std::string& last_error; // the queue's
};

CupsQueue::CupsQueue(std::string name, std::chrono::seconds answer_limit, const char* library_file,
                     PrinterWait& wait)
    : name_(std::move(name)), answer_limit_(answer_limit), library_file_(library_file),
      wait_(wait) {}

CupsQueue::~CupsQueue() = default;

std::optional<PrinterCondition> CupsQueue::open() {
    if (name_.empty())
        return queue_condition(ErrorCode::DeviceUnavailable, name_, "no queue named");
    if (!session_) {
        auto library = load_cups_library(last_error_, library_file_);
        if (!library) return queue_condition(ErrorCode::DeviceUnavailable, name_, last_error_);
        session_ = std::make_unique<Session>(*library, name_, answer_limit_, wait_, last_error_);
    }
    return session_->finished(session_->check_queue());
}

std::optional<PrinterCondition> CupsQueue::submit(std::string_view document, const char* format,
                                                  std::span<const CupsJobAttribute> attributes) {
    return session_->finished(session_->submit(document, format, attributes));
}

std::optional<PrinterCondition> end_on_signal(std::optional<PrinterCondition> condition) {
    if (const int signal = signals::termination_signal(); condition && signal)
        throw signal_end(signal);
    return condition;
}

} // namespace zorix

#endif // ZORIX_HAVE_CUPS
