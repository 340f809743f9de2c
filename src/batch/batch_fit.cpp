/*
 * Runs print_batch against a port held in memory, then gives the collected bytes to
 * paper::lines_outside, so the fit is judged on the stream the batch itself produces.
 */
#include "batch/batch_fit.h"

#include <string>

#include "printer/printer_channel.h"
#include "printer/printer_port.h"

namespace zorix {

namespace {

// A printer that keeps every byte it is given.
class CollectingPort final : public PrinterPort {
  public:
    std::optional<PrinterCondition> open() override { return std::nullopt; }
    // Reports no condition, so the dry run meets no device failure and the stream is collected to
    // its end.
    std::optional<PrinterCondition> write_byte(std::uint8_t byte) override {
        bytes.push_back(static_cast<char>(byte));
        return std::nullopt;
    }
    void close() override {}

    std::string bytes;
};

class WholeBatch final : public BatchProgress {
  public:
    // A stop would cut the stream short and leave the later labels out of the fit.
    bool stop_requested() override { return false; }
    void printed(std::size_t, std::size_t) override {}
};

} // namespace

std::vector<paper::LineOutside> batch_lines_outside(const BatchRequest& request,
                                                    std::span<const LabelLines> labels,
                                                    const paper::Stock& stock,
                                                    paper::CharacterTable table) {
    CollectingPort port;
    PrinterChannel channel(port);
    WholeBatch whole;
    print_batch(request, labels, channel, whole);
    return paper::lines_outside(port.bytes, stock, table);
}

} // namespace zorix
