# Checks the layers of src/ from the manifest MANIFEST (written by CMakeLists.txt here):
# - every #include "..." of a library or program names a listed file of its own or of a
#   library it links;
# - each links only libraries declared before it (a lower layer), so no include runs back up;
# - the pure libraries call no function of the system: the only C functions their archives
#   need are the runtime's and the memory and string ones, and they use none of the C++
#   library's clocks, threads, files or standard streams.
cmake_minimum_required(VERSION 3.25)
include(${MANIFEST})
set(problems)

foreach(target IN LISTS layers)
  foreach(file IN LISTS ${target}_files)
    set("owner_${file}" ${target})
  endforeach()
endforeach()

set(below)
foreach(target IN LISTS layers)
  foreach(link IN LISTS ${target}_links)
    if(NOT link IN_LIST below)
      list(APPEND problems "${target} links ${link}, which is not below it")
    endif()
  endforeach()
  list(APPEND below ${target})

  foreach(file IN LISTS ${target}_files)
    file(STRINGS ${file} includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
      set(owner)
      foreach(root IN LISTS roots)
        if(DEFINED "owner_${root}/${header}")
          set(owner ${owner_${root}/${header}})
        endif()
      endforeach()
      if(NOT owner)
        list(APPEND problems "${file} includes ${header}, which is in no library's list")
      elseif(NOT owner STREQUAL target AND NOT owner IN_LIST ${target}_links)
        list(APPEND problems "${file} includes ${header} of ${owner}, which ${target} does not link")
      endif()
    endforeach()
  endforeach()
endforeach()

# C functions that never reach the system, and the compiler's runtime and sanitizers.
set(runtime_functions "^(mem(chr|cmp|cpy|move|set)|str(chr|cmp|len|ncmp)|snprintf|abort|_Unwind_.*|__cxa_.*|__gxx_personality_v0|__dso_handle|__stack_chk_fail|__tls_get_addr|__(asan|ubsan|sanitizer|sancov)_.*)$")
# The C++ library's doors to the system, as mangled names.
set(system_classes "chrono.*3nowEv|NSt6thread|NSt11this_thread|NSt10filesystem|basic_[io]?f(stream|ilebuf)|St4cout|St4cerr|St4clog|St3cin|13random_device")
foreach(target IN LISTS pure_libraries)
  execute_process(COMMAND ${NM} -u -P ${${target}_archive} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    list(APPEND problems "${NM} -u -P ${${target}_archive} failed")
  endif()
  string(REGEX MATCHALL "(^|\n)[^ \n]+ U" needed "${symbols}")
  foreach(symbol IN LISTS needed)
    string(REGEX REPLACE "^\n?([^ ]+) U$" "\\1" symbol "${symbol}")
    if(symbol MATCHES "^_Z" AND symbol MATCHES "${system_classes}")
      list(APPEND problems "${target} reaches the system through ${symbol}")
    elseif(NOT symbol MATCHES "^_Z" AND NOT symbol MATCHES "${runtime_functions}")
      list(APPEND problems "${target} calls the system function ${symbol}")
    endif()
  endforeach()
endforeach()

if(problems)
  list(REMOVE_DUPLICATES problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "The layers do not hold:\n  ${text}")
endif()
