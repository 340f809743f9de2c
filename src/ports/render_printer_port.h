// A rendered printer: ZORIX_LPT1=pdf:PATH, png:PATH or cups+pdf:QUEUE. The bytes go through
// a socket to zorix-render, a program of its own that interprets them and draws the pages,
// so that zorix itself never loads cairo, and a slow drawing never holds up its screens.
//
// open() starts the renderer, which first checks that the file can be written (a missing
// folder, a refused one). write_byte() collects. flush(), before
// each key wait, hands over what is new: for a file, asking for it to be written, without
// waiting for the answer, nor for a busy renderer to take it all; a failure comes back at
// a later flush or at close(). For CUPS it waits for the job's PDF and submits it. close() hands
// over the rest and waits until the file holds everything, so that whatever ends the program,
// nothing printed is lost; then, on label stock, it says how many printed lines fell outside
// their labels.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "printer/printer_port.h"
#include "render_protocol/render_protocol.h"

namespace zorix {

enum class RenderTarget { Pdf, Png, CupsPdf };

// Submits one job's PDF; a condition when the spooler refuses it.
using PdfSubmitter = std::function<std::optional<PrinterCondition>(std::string_view pdf)>;

// zorix-render beside the running program when there is one there, or else where it is
// installed.
std::string renderer_program();

class RenderPrinterPort final : public PrinterPort {
  public:
    // `setting` names the printer in reasons; `path` is the file for Pdf and Png; `submit`
    // takes the jobs of CupsPdf.
    RenderPrinterPort(std::string setting, RenderTarget target, std::string path,
                      PdfSubmitter submit = {}, std::string program = renderer_program());
    ~RenderPrinterPort() override;
    RenderPrinterPort(const RenderPrinterPort&) = delete;
    RenderPrinterPort& operator=(const RenderPrinterPort&) = delete;

    std::optional<PrinterCondition> open() override;
    std::optional<PrinterCondition> write_byte(std::uint8_t byte) override;
    std::optional<PrinterCondition> flush() override;
    void close() override;
    std::string labels_place() const override;

    // How long the renderer may take to start, to take bytes and to answer.
    static constexpr std::chrono::seconds answer_limit{30};

  private:
    std::optional<PrinterCondition> start();
    // The collected bytes, and a request, go into the queue for the renderer.
    void queue_bytes();
    void queue(render_protocol::Kind request);
    // Hands the renderer what it takes now from the queue; with `wait`, all of it.
    std::optional<PrinterCondition> hand_over(bool wait);
    // The next answer; nothing when the renderer is gone or `wait` is false and none has
    // come yet.
    std::optional<render_protocol::Message> answer(bool wait);
    // The conditions of the write answers that have come; the first failure.
    std::optional<PrinterCondition> take_written(bool wait);
    std::optional<PrinterCondition> submit_job();
    // At the end, on label stock: how many printed lines fell outside their labels, and how
    // to list them, on standard error.
    void report_lines_outside();
    PrinterCondition condition(ErrorCode code, std::string_view reason) const;
    PrinterCondition status_condition(const render_protocol::Status& status) const;
    PrinterCondition gone() const;
    void stop();

    std::string setting_;
    RenderTarget target_;
    std::string path_;
    PdfSubmitter submit_;
    std::string program_;
    int socket_ = -1;
    pid_t renderer_ = -1;
    render_protocol::MessageReader reader_;
    std::string unsent_;   // printer bytes not yet in a message
    std::string outgoing_; // messages the renderer has not taken yet, from `sent_` on
    std::size_t sent_ = 0;
    bool unwritten_ = false; // bytes handed over since the last write or job
    int writes_unanswered_ = 0;
    bool ended_ = false;   // the renderer has closed its end
    bool closing_ = false; // the program is ending: a signal no longer cuts a wait short
    bool failed_ = false;  // a failure has been reported
    bool kept_ = false;    // close() found everything printed written into the file
};

} // namespace zorix
