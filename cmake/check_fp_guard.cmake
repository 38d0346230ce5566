# Compiles the floating-point guard (src/common/fpguard.h) alone under
# builds it must refuse, each with its reason, and under builds it must let
# through:
#   cmake -DCOMPILER=<C++ compiler> -DHEADER=<fpguard.h> -DMACHINE=host|x86-32 \
#     -P check_fp_guard.cmake
# x86-32 takes a compiler that targets 32-bit x86 (-m32): where it does not,
# the check says so and counts as skipped.
cmake_minimum_required(VERSION 3.20)
set(fast_math "must not be built with -ffast-math")
set(x87 "must be built with SSE2 floating point \\(-msse2 -mfpmath=sse\\)")
# flags|what the compiler must answer: ok, or the reason for refusing
if(MACHINE STREQUAL "host")
  set(cases
    "-O2|ok"
    "-ffast-math|${fast_math}"
    "-O2 -ffast-math|${fast_math}")
elseif(MACHINE STREQUAL "x86-32")
  set(cases
    "-m32 -msse2 -mfpmath=sse|ok"
    "-m32 -mfpmath=387|${x87}"
    "-m32 -march=i686|${x87}"
    "-m32 -msse2 -mfpmath=sse -ffast-math|${fast_math}")
else()
  message(FATAL_ERROR "MACHINE must be host or x86-32")
endif()

function(compile flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${flags} -x c++ -include ${HEADER}
                          /dev/null
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(rc ${rc} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
endfunction()

if(MACHINE STREQUAL "x86-32")
  execute_process(COMMAND ${COMPILER} -m32 -fsyntax-only -x c++ /dev/null RESULT_VARIABLE rc
                  OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message("skipped: ${COMPILER} does not target 32-bit x86 (-m32)")
    return()
  endif()
endif()

set(bad "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 flags)
  list(GET parts 1 expected)
  compile("${flags}")
  if(expected STREQUAL "ok")
    if(NOT rc EQUAL 0)
      string(APPEND bad "\n  [${flags}] refused:\n${out}")
    endif()
  elseif(rc EQUAL 0)
    string(APPEND bad "\n  [${flags}] compiled; expected: ${expected}")
  elseif(NOT out MATCHES "${expected}")
    string(APPEND bad "\n  [${flags}] refused without the reason \"${expected}\":\n${out}")
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "floating-point guard:${bad}")
endif()
list(LENGTH cases n)
message(STATUS "floating-point guard: ${n} builds answered as expected")
