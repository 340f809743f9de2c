# What a distribution's builds use: Debian's hardening, and no build folder inside the
# binaries, so that two builds of one commit are the same byte for byte wherever they are made.

# Names of sources and generated files relative to their roots: in std::source_location, which
# the fatal report's address hashes by the file's base name alone, and in the debug data. The
# build folder is named last so that, inside the source folder, it is the one that applies.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/= -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)

# The sanitizer and fuzz builds check memory themselves. The C library's buffer checks need
# the optimiser, which a debug build goes without.
if(ZORIX_SANITIZE OR ZORIX_FUZZ)
  return()
endif()
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
                    "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
add_link_options(-Wl,-z,relro -Wl,-z,now)
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
