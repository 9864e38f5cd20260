// The triangle stage's spans of blend mode 2 in AVX2: a part of the table
// of gs_vec_avx2.cpp compiled on its own.
#pragma GCC diagnostic ignored "-Wunused-function" // the other stages, left to gs_vec_avx2.cpp
#define GS_TRI_BL 2
#include "platform/gs/gs_vec_avx2.cpp"
