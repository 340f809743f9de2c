// A file as the printer (a capture, a rendered PDF or PNG): the system's errors as printer
// conditions. A missing folder is no printer at all, a refused one a permission, and
// anything else, a full disk first, a failed write.
#pragma once

#include "console/error_code.h"

namespace zorix {

ErrorCode file_error_code(int error);

} // namespace zorix
