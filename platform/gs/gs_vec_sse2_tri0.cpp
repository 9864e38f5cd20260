// The triangle stage's spans of blend mode 0 in SSE2: a part of the table
// of gs_vec_sse2.cpp compiled on its own.
#pragma GCC diagnostic ignored "-Wunused-function" // the other stages, left to gs_vec_sse2.cpp
#define GS_TRI_BL 0
#include "platform/gs/gs_vec_sse2.cpp"
