// The dancer's vector-unit kernels: the projection of a region's vertices
// into GS XYZ2 quadwords (with ADC for corners off the drawing area or
// behind the camera), the plain style's three-light colours and the toon
// overlay's alpha from light 0. Floats in, integers out, every conversion
// truncating as the unit's ftoi does.
//
// The projection runs on SSE2 lanes, one vertex a step: the same products
// and sums in the same order as the unit's scalar definition (libvu0), so
// its integers match that definition to the bit.
#include "src/AM/q840/doll/doll_draw.h"

#include <emmintrin.h> // SSE2

namespace {

s32 clamp_byte(float v) {
  s32 i = libvu0_ftoi(v);
  return i < 0 ? 0 : (i > 255 ? 255 : i);
}

} // namespace

void xyz_make(libvu0_ivector* out, const libvu0_fmatrix m, const libvu0_fvector* in, int n) {
  const host_vu0_rows rows = host_vu0_rows_of(m);
  const __m128 sixteen = _mm_set1_ps(16.0f);
  const __m128 xyz_lanes = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
  const __m128 one_w = _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f);
  // Off when X <= 0, Y <= 0 or P.w <= 1, or X >= 4,096 or Y >= 4,096; a NaN
  // bound never compares, so Z takes no part.
  const float nan = __builtin_nanf("");
  const __m128 low = _mm_setr_ps(0.0f, 0.0f, nan, 1.0f), high = _mm_setr_ps(4096.0f, 4096.0f, nan, nan);
  const __m128i w_lane = _mm_setr_epi32(0, 0, 0, -1), adc = _mm_setr_epi32(0, 0, 0, 0x8000);
  for (int i = 0; i < n; i++) {
    __m128 p = host_vu0_apply_point(rows, _mm_loadu_ps(in[i])); // P = (x, y, z, 1) through m
    // (X, Y, Z, P.w): P divided by (P.w, P.w, P.w, 1).
    __m128 w = _mm_shuffle_ps(p, p, 0xFF);
    __m128 d = _mm_div_ps(p, _mm_or_ps(_mm_and_ps(w, xyz_lanes), one_w));
    __m128i q = host_vu0_ftoi4(_mm_mul_ps(sixteen, d));
    __m128i off = _mm_castps_si128(_mm_or_ps(_mm_cmple_ps(d, low), _mm_cmpge_ps(d, high)));
    // Any lane off: all lanes off.
    off = _mm_or_si128(off, _mm_shuffle_epi32(off, 0x4E));
    off = _mm_or_si128(off, _mm_shuffle_epi32(off, 0xB1));
    off = _mm_and_si128(off, w_lane);
    q = _mm_or_si128(_mm_andnot_si128(off, q), _mm_and_si128(off, adc));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out[i]), q);
  }
}

void rgb_make(libvu0_ivector* out, const libvu0_fmatrix, const libvu0_fvector* in, const libvu0_fmatrix light,
              const libvu0_fmatrix color, int n) {
  const float* mat = in[0];
  for (int i = 0; i < n; i++) {
    const float* nv = in[1 + i];
    float d[3];
    for (int k = 0; k < 3; k++) {
      d[k] = nv[0] * light[0][k] + nv[1] * light[1][k] + nv[2] * light[2][k];
      if (d[k] < 0.0f) d[k] = 0.0f;
    }
    float c[4];
    for (int k = 0; k < 4; k++) c[k] = (d[0] * color[0][k] + d[1] * color[1][k] + d[2] * color[2][k] + color[3][k]) * mat[k];
    for (int k = 0; k < 3; k++) out[i][k] = clamp_byte(c[k]);
    out[i][3] = libvu0_ftoi(c[3]);
  }
}

void a_make(libvu0_ivector* out, const libvu0_fmatrix, const libvu0_fvector* in, const libvu0_fmatrix light,
            const libvu0_fvector* color, int n) {
  for (int i = 0; i < n; i++) {
    const float* nv = in[i];
    float d = nv[0] * light[0][0] + nv[1] * light[1][0] + nv[2] * light[2][0];
    if (d < 0.0f) d = 0.0f;
    float c[4];
    for (int k = 0; k < 4; k++) c[k] = d * color[0][k] + color[1][k];
    for (int k = 0; k < 3; k++) out[i][k] = clamp_byte(c[k]);
    out[i][3] = libvu0_ftoi(c[3]);
  }
}
