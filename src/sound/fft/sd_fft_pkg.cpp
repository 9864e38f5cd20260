// The FFT routines of the spectrum analysis, in single precision: a
// complex transform of n / 2 points held as n interleaved floats. The
// integer work ip holds the table size in word 0, a flag in word 1 and the
// bit-reversal offsets from word 2; the table w holds cos and sin of the
// angles pi j / nw for j = 0..nw - 1, the twiddles of a 4 nw-float
// transform. The backward transform (X[k] = sum of x[j] exp(-2 pi i j k /
// N)) is the bit reversal with conjugation, the butterfly stages, and a
// last conjugation.
#include "src/sound/fft/sd_fft.h"

#include <cmath>   // cosf, sinf
#include <utility> // swap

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
  // r runs through the bit reversals of i: a counter carried from the top.
  for (int i = 0, r = 0; i < points; i++) {
    if (i < r) {
      std::swap(a[2 * i], a[2 * r]);
      std::swap(a[2 * i + 1], a[2 * r + 1]);
    }
    int bit = points >> 1;
    while (bit && (r & bit)) {
      r ^= bit;
      bit >>= 1;
    }
    r |= bit;
  }
  if (conj)
    for (int i = 0; i < points; i++) a[2 * i + 1] = -a[2 * i + 1];
}

} // namespace

void SdMakewt(int nw, s32* ip, f32* w) {
  ip[0] = nw;
  ip[1] = 1;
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

// One stage joining transforms of l floats into transforms of 2 l.
void SdCftmdl(int n, int l, f32* a, const f32* w) {
  int half = l / 2;          // points per joined transform
  int stride = (n / 4) / half; // table steps per point
  for (int base = 0; base < n; base += 2 * l)
    for (int k = 0; k < half; k++) {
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

void SdCftbsub(int n, f32* a, const f32* w) {
  SdCft1st(n, a, w);
  for (int l = 4; l < n; l <<= 1) SdCftmdl(n, l, a, w);
  for (int j = 1; j < n; j += 2) a[j] = -a[j];
}
