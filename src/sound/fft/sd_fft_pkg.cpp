// The FFT routines of the spectrum analysis, in single precision: a
// complex transform of n / 2 points held as n interleaved floats. The
// integer work ip holds the table size in word 0, a flag in word 1 and the
// bit-reversal offsets from word 2; the table w holds cos and sin of the
// angles pi j / nw for j = 0..nw - 1, the twiddles of a 4 nw-float
// transform. The backward transform (X[k] = sum of x[j] exp(-2 pi i j k /
// N)) is the bit reversal with conjugation, the butterfly stages, and a
// last conjugation.
#include "src/sound/fft/sd_fft.h"

#include <emmintrin.h> // SSE2

#include <algorithm> // max
#include <cmath>     // cosf, sinf
#include <cstring>   // memcpy
#include <utility>   // swap
#include <vector>

namespace {

// The package's offset table of the bit reversal.
void bitrv_table(int n, s32* ip) {
  ip[0] = 0;
  int l = n, m = 1;
  while ((m << 3) < l) {
    l >>= 1;
    for (int j = 0; j < m; j++) ip[m + j] = ip[j] + l;
    m <<= 1;
  }
}

void bitrv(int n, s32* ip, f32* a, bool conj) {
  bitrv_table(n, ip);
  int points = n / 2;
  // The bit reversal r of each i, worked out once per size: a counter
  // carried from the top.
  thread_local std::vector<s32> rev;
  if (static_cast<int>(rev.size()) != points) {
    rev.assign(static_cast<size_t>(points), 0);
    for (int i = 0, r = 0; i < points; i++) {
      rev[static_cast<size_t>(i)] = r;
      int bit = points >> 1;
      while (bit && (r & bit)) {
        r ^= bit;
        bit >>= 1;
      }
      r |= bit;
    }
  }
  // A point is two floats: swapped as one 64-bit word.
  for (int i = 0; i < points; i++) {
    int r = rev[static_cast<size_t>(i)];
    if (i < r) {
      u64 p, q;
      std::memcpy(&p, a + 2 * i, 8), std::memcpy(&q, a + 2 * r, 8);
      std::memcpy(a + 2 * i, &q, 8), std::memcpy(a + 2 * r, &p, 8);
    }
  }
  if (conj)
    for (int i = 0; i < points; i++) a[2 * i + 1] = -a[2 * i + 1];
}

} // namespace

namespace {

// The table's values for nw (cos and sin of pi j / nw), worked out the first
// time a table of that size is made: a rebuild writes these again.
void table_values(int nw, f32* w) {
  // The first eighth of the circle by the sine and cosine, the rest by
  // symmetry: cos (pi/2 - a) = sin a, cos (pi - a) = -cos a.
  f32 delta = 3.14159265f / static_cast<f32>(nw);
  int quarter = nw / 4, half = nw / 2;
  for (int j = 0; j <= quarter; j++) {
    w[2 * j] = std::cos(delta * static_cast<f32>(j));
    w[2 * j + 1] = std::sin(delta * static_cast<f32>(j));
  }
  for (int j = quarter + 1; j <= half; j++) {
    w[2 * j] = w[2 * (half - j) + 1];
    w[2 * j + 1] = w[2 * (half - j)];
  }
  for (int j = half + 1; j < nw; j++) {
    w[2 * j] = -w[2 * (nw - j)];
    w[2 * j + 1] = w[2 * (nw - j) + 1];
  }
}

} // namespace

void SdMakewt(int nw, s32* ip, f32* w) {
  ip[0] = nw;
  ip[1] = 1;
  thread_local std::vector<f32> values;
  thread_local int values_nw = 0;
  if (values_nw != nw) {
    values.assign(static_cast<size_t>(2 * std::max(nw, 1)), 0.0f);
    table_values(nw, values.data());
    values_nw = nw;
  }
  std::memcpy(w, values.data(), sizeof(f32) * static_cast<size_t>(2 * std::max(nw, 0)));
}

void SdBitrv2(int n, s32* ip, f32* a) { bitrv(n, ip, a, false); }
void SdBitrv2conj(int n, s32* ip, f32* a) { bitrv(n, ip, a, true); }

// The first stage: two-point transforms of neighbouring points.
void SdCft1st(int n, f32* a, const f32*) {
  for (int j = 0; j < n; j += 4) {
    f32 xr = a[j + 2], xi = a[j + 3];
    a[j + 2] = a[j] - xr;
    a[j + 3] = a[j + 1] - xi;
    a[j] += xr;
    a[j + 1] += xi;
  }
}

// One stage joining transforms of l floats into transforms of 2 l. Two
// points at a time in SSE where a transform has two or more: the same
// products, sums and differences in the same order as one at a time.
void SdCftmdl(int n, int l, f32* a, const f32* w) {
  int half = l / 2;          // points per joined transform
  int stride = (n / 4) / half; // table steps per point
  const __m128 neg_re = _mm_castsi128_ps(_mm_setr_epi32(static_cast<int>(0x80000000u), 0, static_cast<int>(0x80000000u), 0));
  for (int base = 0; base < n; base += 2 * l) {
    int k = 0;
    for (; k + 2 <= half; k += 2) {
      const f32* w0 = w + 2 * k * stride;
      const f32* w1 = w0 + 2 * stride;
      __m128 wr = _mm_setr_ps(w0[0], w0[0], w1[0], w1[0]), wi = _mm_setr_ps(w0[1], w0[1], w1[1], w1[1]);
      f32* x = a + base + 2 * k;
      f32* y = x + l;
      __m128 vx = _mm_loadu_ps(x), vy = _mm_loadu_ps(y);
      // (wr y0 - wi y1, wr y1 + wi y0) for both points.
      __m128 p = _mm_mul_ps(wr, vy), q = _mm_mul_ps(wi, _mm_shuffle_ps(vy, vy, _MM_SHUFFLE(2, 3, 0, 1)));
      __m128 t = _mm_add_ps(p, _mm_xor_ps(q, neg_re));
      _mm_storeu_ps(y, _mm_sub_ps(vx, t));
      _mm_storeu_ps(x, _mm_add_ps(vx, t));
    }
    for (; k < half; k++) {
      f32 wr = w[2 * k * stride], wi = w[2 * k * stride + 1];
      f32* x = a + base + 2 * k;
      f32* y = x + l;
      f32 tr = wr * y[0] - wi * y[1];
      f32 ti = wr * y[1] + wi * y[0];
      y[0] = x[0] - tr;
      y[1] = x[1] - ti;
      x[0] += tr;
      x[1] += ti;
    }
  }
}

void SdCftbsub(int n, f32* a, const f32* w) {
  SdCft1st(n, a, w);
  for (int l = 4; l < n; l <<= 1) SdCftmdl(n, l, a, w);
  for (int j = 1; j < n; j += 2) a[j] = -a[j];
}
