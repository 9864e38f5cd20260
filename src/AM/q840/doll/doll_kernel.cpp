// The dancer's vector-unit kernels: the projection of a region's vertices
// into GS XYZ2 quadwords (with ADC for corners off the drawing area or
// behind the camera), the plain style's three-light colours and the toon
// overlay's alpha from light 0. Floats in, integers out, every conversion
// truncating as the unit's ftoi does.
//
// The kernels run on SSE2 lanes (the projection four vertices a step, the
// lightings one): the same products and sums in the same order as the
// unit's scalar definition (libvu0), so their integers match that
// definition to the bit.
#include "src/AM/q840/doll/doll_draw.h"

#include <emmintrin.h> // SSE2
#include <xmmintrin.h> // _MM_TRANSPOSE4_PS

namespace {

// Four vertices a step, one in each lane: P.x, P.y, P.z and P.w of each
// vertex are x m[0][k] + y m[1][k] + z m[2][k] + m[3][k], then X, Y, Z the
// divisions by P.w, each in the unit's order. Gives the vertices done.
int xyz_make4(libvu0_ivector* out, const libvu0_fmatrix m, const libvu0_fvector* in, int n) {
  __m128 c[4][4]; // c[j][k]: m[j][k] in every lane
  for (int j = 0; j < 4; j++)
    for (int k = 0; k < 4; k++) c[j][k] = _mm_set1_ps(m[j][k]);
  const __m128 sixteen = _mm_set1_ps(16.0f), zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f),
               edge = _mm_set1_ps(4096.0f);
  const __m128i adc = _mm_set1_epi32(0x8000);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128 x = _mm_loadu_ps(in[i]), y = _mm_loadu_ps(in[i + 1]), z = _mm_loadu_ps(in[i + 2]),
           w = _mm_loadu_ps(in[i + 3]);
    _MM_TRANSPOSE4_PS(x, y, z, w); // x, y, z of the four vertices (w not read)
    __m128 p[4];
    for (int k = 0; k < 4; k++) {
      __m128 v = _mm_add_ps(_mm_mul_ps(x, c[0][k]), _mm_mul_ps(y, c[1][k]));
      p[k] = _mm_add_ps(_mm_add_ps(v, _mm_mul_ps(z, c[2][k])), c[3][k]);
    }
    __m128 sx = _mm_div_ps(p[0], p[3]), sy = _mm_div_ps(p[1], p[3]), sz = _mm_div_ps(p[2], p[3]);
    __m128 off = _mm_or_ps(_mm_or_ps(_mm_cmple_ps(sx, zero), _mm_cmpge_ps(sx, edge)),
                           _mm_or_ps(_mm_or_ps(_mm_cmple_ps(sy, zero), _mm_cmpge_ps(sy, edge)), _mm_cmple_ps(p[3], one)));
    __m128i q3 = host_vu0_ftoi4(_mm_mul_ps(sixteen, p[3]));
    q3 = _mm_or_si128(_mm_andnot_si128(_mm_castps_si128(off), q3), _mm_and_si128(_mm_castps_si128(off), adc));
    __m128 q0 = _mm_castsi128_ps(host_vu0_ftoi4(_mm_mul_ps(sixteen, sx)));
    __m128 q1 = _mm_castsi128_ps(host_vu0_ftoi4(_mm_mul_ps(sixteen, sy)));
    __m128 q2 = _mm_castsi128_ps(host_vu0_ftoi4(_mm_mul_ps(sixteen, sz)));
    __m128 q = _mm_castsi128_ps(q3);
    _MM_TRANSPOSE4_PS(q0, q1, q2, q); // back to one vertex a quadword (bits moved, not changed)
    _mm_storeu_ps(reinterpret_cast<float*>(out[i]), q0);
    _mm_storeu_ps(reinterpret_cast<float*>(out[i + 1]), q1);
    _mm_storeu_ps(reinterpret_cast<float*>(out[i + 2]), q2);
    _mm_storeu_ps(reinterpret_cast<float*>(out[i + 3]), q);
  }
  return i;
}

} // namespace

void xyz_make(libvu0_ivector* out, const libvu0_fmatrix m, const libvu0_fvector* in, int n) {
  int done = xyz_make4(out, m, in, n);
  if (done == n) return;
  // The last one to three vertices take the same step from a block of four
  // padded with zeros; only theirs are kept.
  libvu0_fvector pad_in[4] = {};
  libvu0_ivector pad_out[4];
  for (int i = done; i < n; i++) libvu0_copy_vector(pad_in[i - done], in[i]);
  xyz_make4(pad_out, m, pad_in, 4);
  for (int i = done; i < n; i++)
    for (int k = 0; k < 4; k++) out[i][k] = pad_out[i - done][k];
}

namespace {

// The three light intensities of a normal, none below 0 (a NaN passes, as
// the unit's compare lets it): lane k = n.x L[0][k] + n.y L[1][k] + n.z L[2][k].
__m128 intensities(const float* nv, const host_vu0_rows& light) {
  __m128 d = host_vu0_apply_dir(light, _mm_loadu_ps(nv));
  return _mm_andnot_ps(_mm_cmplt_ps(d, _mm_setzero_ps()), d);
}

// A colour's integers: r, g, b truncated and limited to 0-255, a truncated.
__m128i colour_ints(__m128 c) {
  __m128i i = host_vu0_ftoi4(c);
  const __m128i rgb = _mm_setr_epi32(-1, -1, -1, 0), top = _mm_set1_epi32(255);
  i = _mm_andnot_si128(_mm_and_si128(_mm_cmplt_epi32(i, _mm_setzero_si128()), rgb), i);
  __m128i above = _mm_and_si128(_mm_cmpgt_epi32(i, top), rgb);
  return _mm_or_si128(_mm_andnot_si128(above, i), _mm_and_si128(above, top));
}

} // namespace

// Per vertex: c = (d0 C0 + d1 C1 + d2 C2 + C3) times the material, lane by
// lane in the unit's order.
void rgb_make(libvu0_ivector* out, const libvu0_fmatrix, const libvu0_fvector* in, const libvu0_fmatrix light,
              const libvu0_fmatrix color, int n) {
  const host_vu0_rows l = host_vu0_rows_of(light), c = host_vu0_rows_of(color);
  const __m128 mat = _mm_loadu_ps(in[0]);
  for (int i = 0; i < n; i++) {
    __m128 v = _mm_mul_ps(host_vu0_apply_point(c, intensities(in[1 + i], l)), mat);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out[i]), colour_ints(v));
  }
}

// Per vertex: c = d0 C[0] + C[1], d0 the intensity of light 0.
void a_make(libvu0_ivector* out, const libvu0_fmatrix, const libvu0_fvector* in, const libvu0_fmatrix light,
            const libvu0_fvector* color, int n) {
  const host_vu0_rows l = host_vu0_rows_of(light);
  const __m128 c0 = _mm_loadu_ps(color[0]), c1 = _mm_loadu_ps(color[1]);
  for (int i = 0; i < n; i++) {
    __m128 d = intensities(in[i], l);
    __m128 v = _mm_add_ps(_mm_mul_ps(_mm_shuffle_ps(d, d, 0x00), c0), c1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out[i]), colour_ints(v));
  }
}
