/*
 * Finds the ErrorCode for an errno value in a short table, with one fallback for the rest.
 */
#include "ports/file_conditions.h"

#include <cerrno>

namespace zorix {

namespace {

struct ErrnoCode {
    int error;
    ErrorCode code;
};
constexpr ErrnoCode errno_codes[] = {
    {ENOENT, ErrorCode::DeviceUnavailable}, {ENOTDIR, ErrorCode::DeviceUnavailable},
    {EISDIR, ErrorCode::DeviceUnavailable}, {ENXIO, ErrorCode::DeviceUnavailable},
    {ENODEV, ErrorCode::DeviceUnavailable}, {EACCES, ErrorCode::PermissionDenied},
    {EPERM, ErrorCode::PermissionDenied},   {EROFS, ErrorCode::PermissionDenied},
    {ETXTBSY, ErrorCode::PermissionDenied},
};

} // namespace

ErrorCode file_error_code(int error) {
    for (const auto& entry : errno_codes)
        if (entry.error == error) return entry.code;
    // Whatever the table does not list ends here, such as ENOSPC or the EIO reported for a write
    // that took nothing.
    return ErrorCode::DeviceIoError;
}

} // namespace zorix
