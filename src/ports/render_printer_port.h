// A rendered printer: ZORIX_LPT1=pdf:PATH, png:PATH or cups+pdf:QUEUE. The bytes go through
// a socket to zorix-render, a program of its own that interprets them and draws the pages,
// so that zorix itself never loads cairo.
//
// open() starts the renderer, which first checks that the file can be written (a missing
// folder, a refused one). write_byte() collects and hands over without waiting, unless the
// renderer falls far behind. flush(), before each key wait, hands over what is new and waits
// until the file holds it (for CUPS, until the job's PDF is submitted), so that the file is
// complete when the key wait begins; meanwhile the screen is shown and the terminal's
// signals handled, as for a busy printer. finish() does the same for what is left at the end
// of the program and then, on label stock, says how many printed lines fell outside their
// labels; close() stops the renderer, its process group killed when it does not end in time.
// Answers are checked for their kind and size: a renderer that answers nonsense, or nothing
// for 30 seconds, is a printer failure.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "printer/printer_port.h"
#include "printer/printer_wait.h"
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
                      PdfSubmitter submit = {}, std::string program = renderer_program(),
                      PrinterWait& wait = no_printer_wait());
    ~RenderPrinterPort() override;
    RenderPrinterPort(const RenderPrinterPort&) = delete;
    RenderPrinterPort& operator=(const RenderPrinterPort&) = delete;

    std::optional<PrinterCondition> open() override;
    std::optional<PrinterCondition> write_byte(std::uint8_t byte) override;
    std::optional<PrinterCondition> flush() override;
    std::optional<PrinterCondition> finish(ProgramEnding ending) override;
    void close() override;
    std::string labels_place() const override;

    // How long the renderer may take to start, to take bytes and to answer.
    static constexpr std::chrono::seconds answer_limit{30};
    // How long it may still take when the program's end is cut short.
    static constexpr std::chrono::milliseconds hurried_limit{1000};

  private:
    // A wait while the program runs shows the screen and acts on signals; one at its end
    // counts only the clock.
    enum class Waiting { Running, Ending };

    std::optional<PrinterCondition> start();
    // The collected bytes, and a request, go into the queue for the renderer.
    void queue_bytes();
    void queue(render_protocol::Kind request, render_protocol::Kind answer);
    // Hands the renderer the queue and, when an answer is awaited, waits for it: up to
    // `limit` after the renderer last took bytes.
    std::optional<PrinterCondition> exchange(std::chrono::milliseconds limit, Waiting waiting);
    // What the socket takes now (`progress` set when it took something), and what has come.
    std::optional<PrinterCondition> send_some(bool& progress);
    std::optional<PrinterCondition> receive();
    // Asks for the file to be written (or the job's PDF to be made) and waits for the answer.
    std::optional<PrinterCondition> keep_output(std::chrono::milliseconds limit, Waiting waiting);
    std::optional<PrinterCondition> submit_job(const render_protocol::Status& status);
    // At a normal end, on label stock: how many printed lines fell outside their labels, and
    // how to list them, on standard error.
    void report_lines_outside();
    PrinterCondition condition(ErrorCode code, std::string_view reason) const;
    PrinterCondition status_condition(const render_protocol::Status& status) const;
    PrinterCondition gone() const;
    PrinterCondition broken() const;
    PrinterCondition silence(std::chrono::milliseconds limit) const;
    std::optional<PrinterCondition> failing(std::optional<PrinterCondition> failure);
    void stop();

    std::string setting_;
    RenderTarget target_;
    std::string path_;
    PdfSubmitter submit_;
    std::string program_;
    PrinterWait& wait_;
    int socket_ = -1;
    pid_t renderer_ = -1;
    render_protocol::MessageReader reader_;
    std::string unsent_;   // printer bytes not yet in a message
    std::string outgoing_; // messages the renderer has not taken yet, from `sent_` on
    std::size_t sent_ = 0;
    std::optional<render_protocol::Kind> awaited_; // the answer asked for that has not come
    std::optional<render_protocol::Message> answer_;
    bool unwritten_ = false;      // bytes printed since the last write or job was asked for
    std::size_t unconfirmed_ = 0; // bytes printed that no answer has shown kept
    bool failed_ = false;         // a failure has been reported: nothing more is asked
    bool kept_ = false;           // finish() found everything printed in the file
};

} // namespace zorix
