// The wide pixel stages in AVX2, eight pixels at a time, chosen at start-up
// when the processor has AVX2. Everything after the target switch is this
// file's own (an anonymous namespace), so no AVX2 code stands in for a
// function another file shares.
#include "platform/gs/gs_int.h"

#include <immintrin.h> // AVX2

#pragma GCC target("avx2")
#define GS_LANES 8
#define GS_VEC_TABLE k_gs_vec_avx2
#include "platform/gs/gs_vec.inc"
