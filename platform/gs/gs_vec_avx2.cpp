// The wide pixel stages in AVX2, eight pixels at a time, chosen at start-up
// when the processor has AVX2. Everything after the target switch is this
// file's own (an anonymous namespace), so no AVX2 code stands in for a
// function another file shares.
#include "platform/gs/gs_int.h"

#include <immintrin.h> // AVX2

// Clang takes the switch as an attribute on every function that follows.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC target("avx2")
#endif
#define GS_LANES 8
#define GS_VEC_TABLE k_gs_vec_avx2
#include "platform/gs/gs_vec.inc"       // the colour stages
#include "platform/gs/gs_vec_write.inc" // the tests, blend and writes
#include "platform/gs/gs_vec_texel.inc" // the texel picks and the texel cache's reads
#include "platform/gs/gs_vec_tri.inc"   // the one-pass triangle stage and the table
#if defined(__clang__)
#pragma clang attribute pop
#endif
