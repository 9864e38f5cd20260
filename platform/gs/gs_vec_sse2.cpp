// The wide pixel stages in SSE2, four pixels at a time: the baseline every
// x86-64 processor runs.
#define GS_LANES 4
#define GS_VEC_TABLE k_gs_vec_sse2
#include "platform/gs/gs_vec.inc"       // the colour stages
#include "platform/gs/gs_vec_write.inc" // the tests, blend and writes
#include "platform/gs/gs_vec_texel.inc" // the texel picks and the texel cache's reads
#include "platform/gs/gs_vec_tri.inc"   // the one-pass triangle stage and the table
