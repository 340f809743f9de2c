// The numbered errors the console reports, and their messages.
#pragma once

#include <string_view>

namespace zorix {

enum class ErrorCode : int {
    IllegalFunctionCall = 5,
    Overflow = 6,
    TypeMismatch = 13,
    DeviceTimeout = 24,
    DeviceFault = 25,
    OutOfPaper = 27,
    DeviceIoError = 57,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
};

// The message of a code; "Unprintable error" for a code without one.
std::string_view error_message(ErrorCode code);

} // namespace zorix
