// The printer test's label as the printer receives it: the expectation of every test
// that runs the printer test, whatever the port.
#pragma once

#include <string>

namespace zorix::testing {

inline const std::string printer_test_stream = "\x1BW1\r\n"
                                               "Line 1 TEST - ZORIX 4.07\r\n"
                                               "        Line 2\r\n"
                                               "123456789012345678901234\r\n"
                                               "                 -Thanks\r\n"
                                               "\r\n"
                                               "\r\n"
                                               "\x1BW0\r\n";

} // namespace zorix::testing
