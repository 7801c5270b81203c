#pragma once
// The row kernels use SSE2 where the compiler targets it (always on x86-64) and plain C++
// elsewhere. Defining ZOLVERN_NO_SIMD selects the plain forms everywhere; the tests build
// them that way too, so the forms other machines run stay checked on this one.

#if defined(__SSE2__) && !defined(ZOLVERN_NO_SIMD)
#define ZOLVERN_SSE2 1
#include <emmintrin.h>
#endif
