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

// Two 16-bit pictures of the same size, distinct or not.
bool pair16(const sceImage& src, sceImage* dst, const u16** s, u16** d) {
  *s = image_pixels16(src);
  *d = dst ? image_pixels16(*dst) : nullptr;
  return *s && *d && src.width == dst->width && src.height == dst->height;
}

} // namespace

int image_blur5_forward(sceImage* img, int s) { return blur(img, k_w5, 5, s, false); }
int image_blur5_backward(sceImage* img, int s) { return blur(img, k_w5, 5, s, true); }
int image_blur3_forward(sceImage* img, int s) { return blur(img, k_w3, 3, s, false); }
int image_blur3_backward(sceImage* img, int s) { return blur(img, k_w3, 3, s, true); }

int image_emboss(const sceImage& src, sceImage* dst) {
  const u16* s;
  u16* d;
  if (!pair16(src, dst, &s, &d) || s == d) return 0;
  const int w = src.width, h = src.height;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      int v = 128 - (s[y * w + std::min(x + 1, w - 1)] - s[y * w + x]);
      d[y * w + x] = static_cast<u16>(std::clamp(v, 0, 255));
    }
  return 1;
}

int image_laplacian(const sceImage& src, sceImage* dst) {
  const u16* s;
  u16* d;
  if (!pair16(src, dst, &s, &d) || s == d) return 0;
  const int w = src.width, h = src.height;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      int c = s[y * w + x];
      int v = 4 * c - s[y * w + std::max(x - 1, 0)] - s[y * w + std::min(x + 1, w - 1)] -
              s[std::max(y - 1, 0) * w + x] - s[std::min(y + 1, h - 1) * w + x];
      d[y * w + x] = static_cast<u16>((v < 0 ? -v : v) / 8);
    }
  return 1;
}

int image_edge(const sceImage& src, sceImage* dst) {
  const u16* s;
  u16* d;
  if (!pair16(src, dst, &s, &d) || s == d) return 0;
  const int w = src.width, h = src.height;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      u32 around = static_cast<u32>(s[y * w + std::max(x - 2, 0)]) + s[y * w + std::min(x + 2, w - 1)] +
                   s[std::max(y - 2, 0) * w + x] + s[std::min(y + 2, h - 1) * w + x];
      d[y * w + x] = s[y * w + x] / 2u <= around / 8u ? 255 : 0;
    }
  return 1;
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
