// The bytes ZORIX's own jobs send, each job run whole in the process with its entries typed:
// for the tests of what the printer makes of them.
#pragma once

#include <string>
#include <vector>

#include "jobs/text_label_job.h"

namespace zorix::testing {

// A text label job: its copies, its lines (the mode's line count, the missing ones empty),
// the preview accepted and "C" at the printer-ready question.
std::string label_job_stream(LabelMode mode, const std::vector<std::string>& lines, int copies);
// The envelope job with these entries.
std::string envelope_job_stream(const std::string& name, const std::string& street,
                                const std::string& city_state, const std::string& zip);
// The printer test.
std::string printer_test_job_stream();

} // namespace zorix::testing
