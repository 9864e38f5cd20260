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

const u32 k_w5[5] = {1, 4, 6, 4, 1};
const u32 k_w3[3] = {1, 2, 1};

u16 sat16(u32 v) { return static_cast<u16>(v > 0xFFFF ? 0xFFFF : v); }

// One in-place blur walk with weights k (size n) by k; shift s.
int blur(sceImage* img, const u32* k, int n, int s, bool backward) {
  u16* p = img ? image_pixels16(*img) : nullptr;
  if (!p || s < 0 || s > 31) return 0;
  const int w = img->width, h = img->height;
  static u32 col[ROW_MAX];
  if (!backward) {
    for (int y = 0; y < h; y++) {
      for (int x = 0; x < w; x++) {
        u32 sum = 0;
        for (int d = 0; d < n; d++) sum += k[d] * p[std::min(y + d, h - 1) * w + x];
        col[x] = sum;
      }
      u16* row = p + y * w;
      for (int x = 0; x < w; x++) {
        u32 sum = 0;
        for (int d = 0; d < n; d++) sum += k[d] * col[std::min(x + d, w - 1)];
        row[x] = sat16(sum >> s);
      }
    }
  } else {
    for (int y = h - 1; y >= 0; y--) {
      for (int x = 0; x < w; x++) {
        u32 sum = 0;
        for (int d = 0; d < n; d++) sum += k[d] * p[std::max(y - d, 0) * w + x];
        col[x] = sum;
      }
      u16* row = p + y * w;
      for (int x = w - 1; x >= 0; x--) {
        u32 sum = 0;
        for (int d = 0; d < n; d++) sum += k[d] * col[std::max(x - d, 0)];
        row[x] = sat16(sum >> s);
      }
    }
  }
  return 1;
}

// A pixel-by-pixel operation of a 16-bit picture into another of its size:
// f gets a reader of the source around the pixel (dx, dy from it, edges
// clamped) and gives the result.
template <class F> int around(const sceImage& src, sceImage* dst, F f) {
  const u16* s = image_pixels16(src);
  u16* d = dst ? image_pixels16(*dst) : nullptr;
  if (!s || !d || s == d || src.width != dst->width || src.height != dst->height) return 0;
  const int w = src.width, h = src.height;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      auto at = [&](int dx, int dy) -> int {
        return s[std::clamp(y + dy, 0, h - 1) * w + std::clamp(x + dx, 0, w - 1)];
      };
      d[y * w + x] = static_cast<u16>(f(at));
    }
  return 1;
}

} // namespace

int image_blur5_forward(sceImage* img, int s) { return blur(img, k_w5, 5, s, false); }
int image_blur5_backward(sceImage* img, int s) { return blur(img, k_w5, 5, s, true); }
int image_blur3_forward(sceImage* img, int s) { return blur(img, k_w3, 3, s, false); }
int image_blur3_backward(sceImage* img, int s) { return blur(img, k_w3, 3, s, true); }

int image_emboss(const sceImage& src, sceImage* dst) {
  return around(src, dst, [](auto at) { return std::clamp(128 - (at(1, 0) - at(0, 0)), 0, 255); });
}

int image_laplacian(const sceImage& src, sceImage* dst) {
  return around(src, dst, [](auto at) {
    int v = 4 * at(0, 0) - at(-1, 0) - at(1, 0) - at(0, -1) - at(0, 1);
    return (v < 0 ? -v : v) / 8;
  });
}

int image_edge(const sceImage& src, sceImage* dst) {
  return around(src, dst, [](auto at) {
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
