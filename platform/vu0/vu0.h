// The vector unit's macro operations as the game calls them: single-precision
// 4 x 4 matrices and 4-float vectors.
//
// A matrix is four rows of four floats. Rows 0-2 are the images of the unit
// axes under its linear part, row 3 the translation with 1.0 last, so a
// point p becomes p.x * row0 + p.y * row1 + p.z * row2 + row3. Every
// operation reads its inputs whole before writing, so an output may be one
// of its inputs. Conversions to integers truncate toward zero and saturate
// at the s32 range (NaN gives 0), as the unit's float-to-integer does.
// The small kernels the per-vertex loops call (the conversion, the dot
// product, the normalisation and the matrix-vector product) are inline
// here; their float operations are written in the same order as the
// unit's and the build never fuses them, so inlining leaves every result
// to the bit.
// Leaves out: the unit's micro mode and its registers.
#pragma once

#include "platform/types.h"

#include <cmath>       // std::isnan, std::sqrt
#include <cstring>     // memmove
#include <emmintrin.h> // SSE2: the host's lanes below

typedef float libvu0_fvector[4];
typedef float libvu0_fmatrix[4][4];
typedef s32 libvu0_ivector[4];

// Integer of a float: truncated toward zero, saturated, NaN as 0.
inline s32 libvu0_ftoi(float f) {
  if (std::isnan(f)) return 0;
  if (f >= 2147483648.0f) return INT32_MAX;
  if (f <= -2147483648.0f) return INT32_MIN;
  return static_cast<s32>(f);
}
// Integer of a float with `frac_bits` fraction bits (the unit's ftoi4 is 4).
s32 libvu0_ftoi_fixed(float f, int frac_bits);
// out = the integers of v, each truncated with `frac_bits` fraction bits.
void libvu0_ftoi_vector(libvu0_ivector out, const libvu0_fvector v, int frac_bits);

inline void libvu0_copy_vector(libvu0_fvector out, const libvu0_fvector v) {
  std::memmove(out, v, sizeof(libvu0_fvector));
}
void libvu0_add_vector(libvu0_fvector out, const libvu0_fvector a, const libvu0_fvector b);
void libvu0_sub_vector(libvu0_fvector out, const libvu0_fvector a, const libvu0_fvector b);
void libvu0_scale_vector(libvu0_fvector out, const libvu0_fvector v, float s);
// Dot product of the first three components.
inline float libvu0_inner_product(const libvu0_fvector a, const libvu0_fvector b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
// out.xyz = a x b, out.w = 0.
void libvu0_outer_product(libvu0_fvector out, const libvu0_fvector a, const libvu0_fvector b);
// out.xyz = v.xyz / |v.xyz|, out.w = 0; a zero vector gives non-numbers.
inline void libvu0_normalize(libvu0_fvector out, const libvu0_fvector v) {
  float inv = 1.0f / std::sqrt(libvu0_inner_product(v, v));
  float x = v[0] * inv, y = v[1] * inv, z = v[2] * inv;
  out[0] = x;
  out[1] = y;
  out[2] = z;
  out[3] = 0.0f;
}
// Each component limited to [lo, hi].
void libvu0_clamp_vector(libvu0_fvector out, const libvu0_fvector v, float lo, float hi);

void libvu0_unit_matrix(libvu0_fmatrix m);
void libvu0_copy_matrix(libvu0_fmatrix out, const libvu0_fmatrix in);
void libvu0_transpose_matrix(libvu0_fmatrix out, const libvu0_fmatrix in);
// Each row of `in` rotated by `angle` radians about the axis.
void libvu0_rot_matrix_x(libvu0_fmatrix out, const libvu0_fmatrix in, float angle);
void libvu0_rot_matrix_y(libvu0_fmatrix out, const libvu0_fmatrix in, float angle);
void libvu0_rot_matrix_z(libvu0_fmatrix out, const libvu0_fmatrix in, float angle);
// Row k of out = sum over j of b[k][j] * row j of a: b applied first, then a.
void libvu0_mul_matrix(libvu0_fmatrix out, const libvu0_fmatrix a, const libvu0_fmatrix b);
// out = sum over j of v[j] * row j of m (all four components).
inline void libvu0_apply_matrix(libvu0_fvector out, const libvu0_fmatrix m, const libvu0_fvector v) {
  libvu0_fvector t;
  for (int i = 0; i < 4; i++) t[i] = v[0] * m[0][i] + v[1] * m[1][i] + v[2] * m[2][i] + v[3] * m[3][i];
  libvu0_copy_vector(out, t);
}

// World to camera for a camera at p looking along zd with yd its down
// direction: z = zd normalised, x = (yd x z) normalised, y = z x x; a world
// point w becomes ((w - p).x, (w - p).y, (w - p).z).
void libvu0_camera_matrix(libvu0_fmatrix m, const libvu0_fvector p, const libvu0_fvector zd,
                          const libvu0_fvector yd);
// Camera to screen: (x, y, z) goes to (cx z + ax scrz x, cy z + ay scrz y,
// az + bz z, z); after the division by z the depth is zmax at nearz and zmin
// at farz.
void libvu0_view_screen_matrix(libvu0_fmatrix m, float scrz, float ax, float ay, float cx, float cy,
                               float zmin, float zmax, float nearz, float farz);
// Normal to the three light intensities: column i is -li normalised.
void libvu0_normal_light_matrix(libvu0_fmatrix m, const libvu0_fvector l0, const libvu0_fvector l1,
                                const libvu0_fvector l2);
// Intensities (d0, d1, d2, 1) to colour d0 c0 + d1 c1 + d2 c2 + a.
void libvu0_light_color_matrix(libvu0_fmatrix m, const libvu0_fvector c0, const libvu0_fvector c1,
                               const libvu0_fvector c2, const libvu0_fvector a);

// Host lanes: the per-vertex loops' operations on SSE2 registers, operation
// for operation as the scalar ones above, so their results are the same to
// the bit.

// A matrix's four rows in registers.
struct host_vu0_rows {
  __m128 r[4];
};
inline host_vu0_rows host_vu0_rows_of(const libvu0_fmatrix m) {
  return {{_mm_loadu_ps(m[0]), _mm_loadu_ps(m[1]), _mm_loadu_ps(m[2]), _mm_loadu_ps(m[3])}};
}
// The first three terms of libvu0_apply_matrix: v.x row 0 + v.y row 1 +
// v.z row 2, summed in that order; v.w is not read.
inline __m128 host_vu0_apply_dir(const host_vu0_rows& m, __m128 v) {
  __m128 p = _mm_mul_ps(_mm_shuffle_ps(v, v, 0x00), m.r[0]);
  p = _mm_add_ps(p, _mm_mul_ps(_mm_shuffle_ps(v, v, 0x55), m.r[1]));
  return _mm_add_ps(p, _mm_mul_ps(_mm_shuffle_ps(v, v, 0xAA), m.r[2]));
}
// libvu0_apply_matrix of the point (v.x, v.y, v.z, 1): its 1.0 times row 3
// is row 3 itself; v.w is not read.
inline __m128 host_vu0_apply_point(const host_vu0_rows& m, __m128 v) {
  return _mm_add_ps(host_vu0_apply_dir(m, v), m.r[3]);
}
// libvu0_ftoi on four lanes. The conversion gives INT32_MIN for NaN and for
// anything out of range; a lane at or above 2^31 flips that to INT32_MAX
// and a NaN lane is cleared.
inline __m128i host_vu0_ftoi4(__m128 v) {
  __m128i i = _mm_cvttps_epi32(v);
  __m128i big = _mm_castps_si128(_mm_cmpge_ps(v, _mm_set1_ps(2147483648.0f)));
  __m128i num = _mm_castps_si128(_mm_cmpord_ps(v, v));
  return _mm_and_si128(_mm_xor_si128(i, big), num);
}
