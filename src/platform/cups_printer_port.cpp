#ifdef ZORIX_HAVE_CUPS

#include "platform/cups_printer_port.h"

#include <cups/cups.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

struct IppDelete {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDelete>;

class CupsPrinterPort final : public PrinterPort {
  public:
    explicit CupsPrinterPort(std::string queue) : queue_(std::move(queue)) {
        cupsSetPasswordCB2(no_password, nullptr);
    }

    std::optional<PrinterCondition> open() override {
        if (queue_.empty()) return condition(ErrorCode::DeviceUnavailable, "no queue named");
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                         ippPort(), "/printers/%s", queue_.c_str());
        ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                     "printer-is-accepting-jobs");
        const IppMessage response{cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/")};
        if (!response || failed(cupsLastError())) return last_condition();
        ipp_attribute_t* accepting =
            ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
        if (accepting && !ippGetBoolean(accepting, 0))
            return condition(ErrorCode::PermissionDenied, "the queue does not accept jobs");
        return std::nullopt;
    }

    std::optional<PrinterCondition> write_byte(std::uint8_t byte) override {
        pending_.push_back(static_cast<char>(byte));
        return std::nullopt;
    }

    std::optional<PrinterCondition> flush() override {
        if (pending_.empty()) return std::nullopt;
        const auto condition = submit();
        // A failed job is not offered again: the program ends with its report.
        pending_.clear();
        return condition;
    }

    void close() override {
        const std::size_t count = pending_.size();
        if (count == 0) return;
        if (const auto condition = flush())
            std::fprintf(stderr,
                         "zorix: %zu bytes for CUPS queue \"%s\" were not printed: %s (%s)\n",
                         count, queue_.c_str(), std::string(error_message(condition->code)).c_str(),
                         last_error_.c_str());
    }

  private:
    // Sends the collected bytes as one raw job: create it, stream the one document, finish.
    std::optional<PrinterCondition> submit() {
        const char* queue = queue_.c_str();
        const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue, job_title, 0, nullptr);
        if (job == 0) return last_condition();
        if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue, job, document_name, CUPS_FORMAT_RAW, 1) ==
            HTTP_STATUS_CONTINUE) {
            const bool written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, pending_.data(),
                                                      pending_.size()) == HTTP_STATUS_CONTINUE;
            // Finishing reads the server's answer, also after a failed write.
            if (!failed(cupsFinishDocument(CUPS_HTTP_DEFAULT, queue)) && written)
                return std::nullopt;
        }
        PrinterCondition condition = last_condition();
        // A job without its document would wait in the queue for ever.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue, job, 0);
        return condition;
    }

    // The spooler's last answer, in its own words.
    PrinterCondition last_condition() {
        last_error_ = cupsLastErrorString() ? cupsLastErrorString() : "";
        return condition(condition_of(cupsLastError()), last_error_);
    }

    PrinterCondition condition(ErrorCode code, std::string_view reason) const {
        return {code, "CUPS queue \"" + queue_ + "\": " + std::string(reason)};
    }

    std::string queue_;
    std::string pending_;
    std::string last_error_; // the server's words for the last failure
};

} // namespace

std::unique_ptr<PrinterPort> make_cups_printer_port(std::string queue) {
    return std::make_unique<CupsPrinterPort>(std::move(queue));
}

} // namespace zorix

#endif // ZORIX_HAVE_CUPS
