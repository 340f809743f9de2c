/*
 * Finds an error's text by scanning a fixed table, so any code the table lacks gets one shared
 * fallback text.
 */
#include "console/error_code.h"

#include <array>
#include <utility>

namespace zorix {

namespace {
// Keep the size equal to the rows: a spare element would pair code 0 with an empty text.
constexpr std::array<std::pair<ErrorCode, std::string_view>, 9> messages{{
    {ErrorCode::IllegalFunctionCall, "Illegal function call"},
    {ErrorCode::Overflow, "Overflow"},
    {ErrorCode::TypeMismatch, "Type mismatch"},
    {ErrorCode::DeviceTimeout, "Device timeout"},
    {ErrorCode::DeviceFault, "Device fault"},
    {ErrorCode::OutOfPaper, "Out of paper"},
    {ErrorCode::DeviceIoError, "Device I/O error"},
    {ErrorCode::DeviceUnavailable, "Device unavailable"},
    {ErrorCode::PermissionDenied, "Permission denied"},
}};
} // namespace

std::string_view error_message(ErrorCode code) {
    for (const auto& [known, message] : messages)
        if (known == code) return message;
    return "Unprintable error";
}

} // namespace zorix
