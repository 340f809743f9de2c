// Printer faults where the console and the printer meet: each ends the program with the
// console's fatal error report at the printer call that met it, exactly as if that call
// had asked for the report itself, and standard error gets the reason after the report.
#include <source_location>
#include <string>

#include <gtest/gtest.h>

#include "support/program_run.h"

namespace zorix::testing {
namespace {

// The same run with the report asked for directly at `where`, after the same printing.
void expect_report_at(ProgramRun& run, ErrorCode code, std::source_location where,
                      const std::string& printed_first,
                      const std::string& reason = RecordingPrinterPort::default_reason) {
    ProgramRun reference;
    reference.terminal.type("x");
    reference.run([&] {
        for (unsigned char byte : printed_first)
            reference.port.write_byte(byte);
        reference.console.report_fatal_error(code, where);
    });
    EXPECT_EQ(run.status, static_cast<int>(code));
    EXPECT_EQ(run.status, reference.status);
    EXPECT_EQ(run.message, reference.message + "\nzorix: " + reason);
    EXPECT_TRUE(run.message.starts_with(error_message(code))) << run.message;
    EXPECT_EQ(run.terminal.frames, reference.terminal.frames);
}

TEST(PrinterFaults, AConditionAtAByteIsTheReportAtTheCallThatSentIt) {
    for (const auto code : {ErrorCode::DeviceTimeout, ErrorCode::OutOfPaper, ErrorCode::DeviceFault,
                            ErrorCode::DeviceIoError, ErrorCode::PermissionDenied}) {
        SCOPED_TRACE(static_cast<int>(code));
        ProgramRun run;
        run.terminal.type("x"); // the key the closing sequence waits for
        run.port.fail_at(5, code);
        const auto second = std::source_location::current();
        run.run([&] {
            run.printer.printer_line("AB");
            run.printer.printer_line("CD", second);
        });
        expect_report_at(run, code, second, "AB\r\nC");
        EXPECT_EQ(run.port.closes, 1) << "the device is released after the report";
    }
}

TEST(PrinterFaults, AFailedOpeningIsTheReportAtTheFirstCall) {
    ProgramRun run;
    run.terminal.type("x");
    run.port.fail_open(ErrorCode::DeviceUnavailable, "printer /dev/lp0: No such device");
    const auto where = std::source_location::current();
    run.run([&] { run.printer.printer_spaces(14, where); });
    expect_report_at(run, ErrorCode::DeviceUnavailable, where, "",
                     "printer /dev/lp0: No such device");
    EXPECT_EQ(run.port.closes, 0);
}

// A spooler submits at the next key wait; its refusal is reported over the screen that
// wait found, at the job's last printer call.
TEST(PrinterFaults, ARefusedSubmissionIsTheReportAtTheJobsLastCall) {
    ProgramRun run;
    run.terminal.type("x");
    run.port.fail_flush(ErrorCode::DeviceIoError);
    const auto where = std::source_location::current();
    run.run([&] {
        run.printer.printer_line("label", where);
        run.console.read_answer();
    });
    expect_report_at(run, ErrorCode::DeviceIoError, where, "label\r\n");
    EXPECT_EQ(run.port.flushes, 1);
}

} // namespace
} // namespace zorix::testing
