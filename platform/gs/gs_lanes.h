// The vector lanes the wide pixel stages are written in: a group of
// Lanes::N 32-bit lanes (4 in SSE2, 8 in AVX2) with the handful of integer
// and floating-point operations the stages use. The wide stages
// (gs_vec*.inc) are compiled once with each; every operation gives the
// same bits in both, so the choice between them never changes a pixel.
//
// Needs: GS_LANES (4 or 8) defined and, for 8, the compiler's target
// switched to AVX2: only gs_vec_sse2.cpp and gs_vec_avx2.cpp (and the
// triangle parts built from them) include this, through gs_vec.inc.
// Leaves out: the lanes themselves, one file a width (gs_lanes_avx2.h,
// gs_lanes_sse2.h).
#pragma once

#if GS_LANES == 8
#include "platform/gs/gs_lanes_avx2.h" // Lanes of eight
#else
#include "platform/gs/gs_lanes_sse2.h" // Lanes of four
#endif
