// The picture operations the camera filters are built from: the 5 x 5 and
// 3 x 3 blurs that walk the picture in place, emboss, Laplacian, the edge
// threshold, fill, AND and the blend of two RGBA pictures.
//
// Every neighbourhood read past the picture's edge takes the nearest edge
// pixel. The in-place blurs read only pixels they have not yet written: the
// forward walk puts the sum of the window that starts at a pixel into that
// pixel (so the picture moves two pixels up and left), the backward walk
// the sum of the window that ends there (moving it back).
#include "platform/image/image.h"

#include <algorithm> // min, max

namespace {

constexpr int ROW_MAX = 1024; // the widest picture image_pixels16 accepts

u16 sat16(u32 v) { return static_cast<u16>(v > 0xFFFF ? 0xFFFF : v); }

// The binomial weights of a window of N (1-2-1 or 1-4-6-4-1) over five
// values, the later ones unused for N = 3.
template <int N> u32 taps(u32 a, u32 b, u32 c, u32 d, u32 e) {
  if constexpr (N == 5) return a + e + 4 * (b + d) + 6 * c;
  else return a + c + 2 * b;
}

// One in-place blur walk with an N by N binomial window; shift s. Each row
// first sums its window of rows into `col` (rows past the edge repeat the
// edge row), then the window of `col` goes into the row; `col` is padded
// with copies of its edge values on both sides, so no read is clamped.
template <int N> int blur(sceImage* img, int s, bool backward) {
  u16* p = img ? image_pixels16(*img) : nullptr;
  if (!p || s < 0 || s > 31) return 0;
  const int w = img->width, h = img->height;
  constexpr int PAD = N - 1;
  static u32 padded[PAD + ROW_MAX + PAD];
  u32* col = padded + PAD;
  for (int y = backward ? h - 1 : 0; backward ? y >= 0 : y < h; y += backward ? -1 : 1) {
    const u16* r[5];
    for (int d = 0; d < N; d++) r[d] = p + (backward ? std::max(y - d, 0) : std::min(y + d, h - 1)) * w;
    for (int d = N; d < 5; d++) r[d] = r[0];
    for (int x = 0; x < w; x++) col[x] = taps<N>(r[0][x], r[1][x], r[2][x], r[3][x], r[4][x]);
    for (int d = 1; d <= PAD; d++) {
      col[-d] = col[0];
      col[w - 1 + d] = col[w - 1];
    }
    u16* row = p + y * w;
    if (backward) {
      for (int x = 0; x < w; x++) {
        const u32* c = col + x;
        row[x] = sat16(taps<N>(c[0], c[-1], c[-2], N == 5 ? c[-3] : 0, N == 5 ? c[-4] : 0) >> s);
      }
    } else {
      for (int x = 0; x < w; x++) {
        const u32* c = col + x;
        row[x] = sat16(taps<N>(c[0], c[1], c[2], N == 5 ? c[3] : 0, N == 5 ? c[4] : 0) >> s);
      }
    }
  }
  return 1;
}

// A pixel-by-pixel operation of a 16-bit picture into another of its size:
// f gets a reader of the source around the pixel (dx, dy from it, at most
// R away; edges clamped) and gives the result. Pixels at least R from
// every edge are read directly.
template <int R, class F> int around(const sceImage& src, sceImage* dst, F f) {
  const u16* s = image_pixels16(src);
  u16* d = dst ? image_pixels16(*dst) : nullptr;
  if (!s || !d || s == d || src.width != dst->width || src.height != dst->height) return 0;
  const int w = src.width, h = src.height;
  auto clamped = [&](int x, int y) {
    auto at = [&](int dx, int dy) -> int {
      return s[std::clamp(y + dy, 0, h - 1) * w + std::clamp(x + dx, 0, w - 1)];
    };
    d[y * w + x] = static_cast<u16>(f(at));
  };
  for (int y = 0; y < h; y++) {
    if (y < R || y >= h - R || w <= 2 * R) {
      for (int x = 0; x < w; x++) clamped(x, y);
      continue;
    }
    for (int x = 0; x < R; x++) clamped(x, y);
    const u16* c = s + y * w;
    u16* out = d + y * w;
    for (int x = R; x < w - R; x++) {
      const u16* q = c + x;
      auto at = [q, w](int dx, int dy) -> int { return q[dy * w + dx]; };
      out[x] = static_cast<u16>(f(at));
    }
    for (int x = w - R; x < w; x++) clamped(x, y);
  }
  return 1;
}

} // namespace

int image_blur5_forward(sceImage* img, int s) { return blur<5>(img, s, false); }
int image_blur5_backward(sceImage* img, int s) { return blur<5>(img, s, true); }
int image_blur3_forward(sceImage* img, int s) { return blur<3>(img, s, false); }
int image_blur3_backward(sceImage* img, int s) { return blur<3>(img, s, true); }

int image_emboss(const sceImage& src, sceImage* dst) {
  return around<1>(src, dst, [](auto at) { return std::clamp(128 - (at(1, 0) - at(0, 0)), 0, 255); });
}

int image_laplacian(const sceImage& src, sceImage* dst) {
  return around<1>(src, dst, [](auto at) {
    int v = 4 * at(0, 0) - at(-1, 0) - at(1, 0) - at(0, -1) - at(0, 1);
    return (v < 0 ? -v : v) / 8;
  });
}

int image_edge(const sceImage& src, sceImage* dst) {
  return around<2>(src, dst, [](auto at) {
    int sum = at(-2, 0) + at(2, 0) + at(0, -2) + at(0, 2);
    return at(0, 0) / 2 <= sum / 8 ? 255 : 0;
  });
}

int image_fill(sceImage* img, u16 value) {
  u16* p = img ? image_pixels16(*img) : nullptr;
  if (!p) return 0;
  std::fill(p, p + img->pixels, value);
  return 1;
}

int image_and(const sceImage& a, const sceImage& b, sceImage* dst) {
  const u16* pa = image_pixels16(a);
  const u16* pb = image_pixels16(b);
  u16* d = dst ? image_pixels16(*dst) : nullptr;
  if (!pa || !pb || !d || a.pixels != b.pixels || a.pixels != dst->pixels) return 0;
  for (u32 i = 0; i < a.pixels; i++) d[i] = pa[i] & pb[i];
  return 1;
}

int image_blend(const sceImage& a, const sceImage& b, sceImage* dst, int n) {
  const u32* pa = image_pixels32(a);
  const u32* pb = image_pixels32(b);
  u32* d = dst ? image_pixels32(*dst) : nullptr;
  if (!pa || !pb || !d || n < 0 || n > 8 || a.pixels != b.pixels || a.pixels != dst->pixels) return 0;
  const u32 keep = (1u << n) - 1;
  for (u32 i = 0; i < a.pixels; i++) {
    u32 x = pa[i], y = pb[i], out = 0;
    for (int c = 0; c < 32; c += 8) out |= (((x >> c & 0xFF) + (y >> c & 0xFF) * keep) >> n) << c;
    d[i] = out;
  }
  return 1;
}
