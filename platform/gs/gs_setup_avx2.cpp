// A triangle's set-up from its vertices in AVX2, chosen with the
// AVX2 pixel stages (gs_vec_avx2). Everything after the target switch is
// this file's own (an anonymous namespace) but its table.
#include "platform/gs/gs_int.h"

#include <algorithm>   // min, max, clamp
#include <cstddef>     // offsetof
#include <cstdint>     // INT64_MIN
#include <immintrin.h> // AVX2
#include <type_traits> // true_type

// Clang takes the switch as an attribute on every function that follows.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC target("avx2")
#endif
#define GS_SETUP_AVX2 1
#define GS_SETUP_TABLE k_tri_rows_avx2
#include "platform/gs/gs_setup_tri.inc"
#if defined(__clang__)
#pragma clang attribute pop
#endif
