// Whether the tests, and so the programs they run, are built with AddressSanitizer, which
// reserves far more address space than a memory limit leaves.
#pragma once

namespace zorix::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool built_with_address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool built_with_address_sanitizer = true;
#else
inline constexpr bool built_with_address_sanitizer = false;
#endif
#else
inline constexpr bool built_with_address_sanitizer = false;
#endif

} // namespace zorix::testing
