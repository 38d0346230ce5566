// Refuses a build whose floating point would play other battles than the
// other builds do: client and server must agree bit for bit. Included by
// fpconv.h. It reads only the compiler's own <float.h>, so it can be checked
// on its own with a compiler set for another processor
// (cmake/check_fp_guard.cmake).
#pragma once

#include <float.h>

#if defined(__FAST_MATH__)
#error "battleai must not be built with -ffast-math: battle results would differ between builds"
#endif

// Every double operation must round to double. x87 code (32-bit x86 without
// SSE2) keeps intermediate results in 80-bit registers and rounds them when
// they are stored, wherever the optimizer puts that.
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0
#error \
    "battleai must be built with SSE2 floating point (-msse2 -mfpmath=sse): this build evaluates in extended precision (FLT_EVAL_METHOD is not 0), so battle results would differ between builds"
#endif
