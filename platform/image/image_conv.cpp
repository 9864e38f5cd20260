// Grey and colour conversion of decoded pictures, the picture copy and the
// saturated difference of two pictures.
//
// Colour mode 0 is the camera's full-range YCbCr of still pictures:
// R = Y + 1.402 Cr', G = Y - 0.344 Cb' - 0.714 Cr', B = Y + 1.772 Cb';
// modes 1 and 2 are studio-range BT.601 and full-range BT.709. All come
// from tables of 16.16 fixed-point terms.
#include "platform/image/image.h"

#include <cstring> // memmove

namespace {

// The colour terms of each mode, and a clamp to 0..255 of every sum they
// can make (index + CLAMP_BIAS).
constexpr int CLAMP_BIAS = 512;
constexpr int MODES = 3;
struct ModeTables {
  s32 y[256], r_cr[256], g_cb[256], g_cr[256], b_cb[256];
};
struct Tables {
  bool ready = false;
  ModeTables mode[MODES];
  u8 clamp[1280];
} g_tab;

// Mode 0: full-range BT.601, the camera's own; 1: studio-range BT.601
// (Y 16..235, chroma 16..240); 2: full-range BT.709.
struct ModeCoef {
  double y_scale;
  int y_offset;
  double r_cr, g_cb, g_cr, b_cb;
};
const ModeCoef k_modes[MODES] = {
    {1.0, 0, 1.402, 0.344136, 0.714136, 1.772},
    {255.0 / 219.0, 16, 1.596027, 0.391762, 0.812968, 2.017232},
    {1.0, 0, 1.5748, 0.187324, 0.468124, 1.8556},
};

u8 clamp8(s32 v) { return static_cast<u8>(v < 0 ? 0 : v > 255 ? 255 : v); }

} // namespace

void image_convert_init() {
  if (g_tab.ready) return;
  for (int m = 0; m < MODES; m++) {
    const ModeCoef& k = k_modes[m];
    ModeTables& t = g_tab.mode[m];
    for (int i = 0; i < 256; i++) {
      int c = i - 128;
      t.y[i] = static_cast<s32>(k.y_scale * 65536) * (i - k.y_offset);
      t.r_cr[i] = static_cast<s32>(k.r_cr * 65536) * c;
      t.g_cb[i] = static_cast<s32>(k.g_cb * 65536) * c;
      t.g_cr[i] = static_cast<s32>(k.g_cr * 65536) * c;
      t.b_cb[i] = static_cast<s32>(k.b_cb * 65536) * c;
    }
  }
  for (int i = 0; i < 1280; i++) g_tab.clamp[i] = clamp8(i - CLAMP_BIAS);
  g_tab.ready = true;
}

int image_grey(const sceImage& lum, sceImage* dst, int flag) {
  const u16* y = image_pixels16(lum);
  u32* out = dst ? image_pixels32(*dst) : nullptr;
  if (!y || !out || dst->width != lum.width || dst->height != lum.height) return 0;
  for (u32 i = 0; i < lum.pixels; i++) {
    u32 v = clamp8(y[i]);
    out[i] = v | v << 8 | v << 16 | (flag == 1 ? 0x80u : v) << 24;
  }
  return 1;
}

int image_colour(const sceImage& lum, const sceImage& cr, const sceImage& cb, sceImage* dst, int mode) {
  if (mode < 0 || mode >= MODES) return 0;
  image_convert_init();
  const u16* y = image_pixels16(lum);
  u32* out = dst ? image_pixels32(*dst) : nullptr;
  const u16* u = image_pixels16(cb);
  const u16* v = image_pixels16(cr);
  if (!y || !out || !u || !v || dst->width != lum.width || dst->height != lum.height) return 0;
  int w = lum.width, h = lum.height;
  if (cb.width * 2 != w || cb.height * 2 != h || cr.width != cb.width || cr.height != cb.height) return 0;
  const ModeTables& t = g_tab.mode[mode];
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
      s32 dr = t.r_cr[V] + 0x8000, dg = 0x8000 - t.g_cb[U] - t.g_cr[V], db = t.b_cb[U] + 0x8000;
      for (int k = 0; k < 2; k++) {
        s32 Y = t.y[clamp8(yr[i + k])];
        o[i + k] = static_cast<u32>(cl[(Y + dr) >> 16]) | static_cast<u32>(cl[(Y + dg) >> 16]) << 8 |
                   static_cast<u32>(cl[(Y + db) >> 16]) << 16 | 0x80u << 24;
      }
    }
  }
  return 1;
}

int image_to_rgba(const sceImage& lum, const sceImage& cb, const sceImage& cr, bool grey, sceImage* dst) {
  return grey ? image_grey(lum, dst, 1) : image_colour(lum, cr, cb, dst, 0);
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
