// Grey and colour conversion of decoded pictures, the picture copy and the
// saturated difference of two pictures.
//
// Colour uses the full-range YCbCr of still pictures: R = Y + 1.402 Cr',
// G = Y - 0.344 Cb' - 0.714 Cr', B = Y + 1.772 Cb', from tables of 16.16
// fixed-point terms.
#include "platform/image/image.h"

#include <cstring> // memcpy

namespace {

// The colour terms, and a clamp to 0..255 of every sum they can make
// (index + CLAMP_BIAS).
constexpr int CLAMP_BIAS = 512;
struct Tables {
  bool ready = false;
  s32 r_cr[256], g_cb[256], g_cr[256], b_cb[256];
  u8 clamp[1280];
} g_tab;

u8 clamp8(s32 v) { return static_cast<u8>(v < 0 ? 0 : v > 255 ? 255 : v); }

} // namespace

void image_convert_init() {
  if (g_tab.ready) return;
  for (int i = 0; i < 256; i++) {
    int c = i - 128;
    g_tab.r_cr[i] = static_cast<s32>(1.402 * 65536) * c;
    g_tab.g_cb[i] = static_cast<s32>(0.344136 * 65536) * c;
    g_tab.g_cr[i] = static_cast<s32>(0.714136 * 65536) * c;
    g_tab.b_cb[i] = static_cast<s32>(1.772 * 65536) * c;
  }
  for (int i = 0; i < 1280; i++) g_tab.clamp[i] = clamp8(i - CLAMP_BIAS);
  g_tab.ready = true;
}

int image_to_rgba(const sceImage& lum, const sceImage& cb, const sceImage& cr, bool grey, sceImage* dst) {
  image_convert_init();
  const u16* y = image_pixels16(lum);
  u32* out = dst ? image_pixels32(*dst) : nullptr;
  if (!y || !out || dst->width != lum.width || dst->height != lum.height) return 0;
  int w = lum.width, h = lum.height;
  if (grey) {
    for (int i = 0; i < w * h; i++) {
      u32 v = clamp8(y[i]);
      out[i] = v | v << 8 | v << 16 | 0x80u << 24;
    }
    return 1;
  }
  const u16* u = image_pixels16(cb);
  const u16* v = image_pixels16(cr);
  if (!u || !v || cb.width * 2 != w || cb.height * 2 != h || cr.width != cb.width || cr.height != cb.height) return 0;
  int cw = cb.width;
  const u8* cl = g_tab.clamp + CLAMP_BIAS;
  for (int j = 0; j < h; j++) {
    const u16* yr = y + j * w;
    const u16* ur = u + (j / 2) * cw;
    const u16* vr = v + (j / 2) * cw;
    u32* o = out + j * w;
    for (int i = 0; i < w; i += 2) {
      // One chroma pair serves two pixels.
      u8 U = clamp8(ur[i / 2]), V = clamp8(vr[i / 2]);
      s32 dr = g_tab.r_cr[V] + 0x8000, dg = 0x8000 - g_tab.g_cb[U] - g_tab.g_cr[V], db = g_tab.b_cb[U] + 0x8000;
      for (int k = 0; k < 2; k++) {
        s32 Y = static_cast<s32>(clamp8(yr[i + k])) << 16;
        o[i + k] = static_cast<u32>(cl[(Y + dr) >> 16]) | static_cast<u32>(cl[(Y + dg) >> 16]) << 8 |
                   static_cast<u32>(cl[(Y + db) >> 16]) << 16 | 0x80u << 24;
      }
    }
  }
  return 1;
}

int image_copy(const sceImage& src, sceImage* dst) {
  if (!dst || src.type != dst->type || src.width != dst->width || src.height != dst->height) return 0;
  void* d = src.type == IMAGE_TYPE_16 ? static_cast<void*>(image_pixels16(*dst)) : image_pixels32(*dst);
  const void* s = src.type == IMAGE_TYPE_16 ? static_cast<const void*>(image_pixels16(src)) : image_pixels32(src);
  if (!d || !s) return 0;
  std::memmove(d, s, image_bytes(src));
  return 1;
}

int image_sub_sat(const sceImage& older, const sceImage& newer, sceImage* dst) {
  const u16* a = image_pixels16(older);
  const u16* b = image_pixels16(newer);
  u16* d = dst ? image_pixels16(*dst) : nullptr;
  if (!a || !b || !d || older.pixels != newer.pixels || older.pixels != dst->pixels) return 0;
  for (u32 i = 0; i < older.pixels; i++) d[i] = a[i] > b[i] ? static_cast<u16>(a[i] - b[i]) : 0;
  return 1;
}
