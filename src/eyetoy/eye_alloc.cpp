// The camera image area: pictures are taken from its top downward by
// mem_last_addr and given back all at once. Nothing is taken below the
// area's bottom: a picture that does not fit is left without pixels, which
// every picture operation refuses.
#include "src/eyetoy/eye_system.h"

#include "platform/ee/ee.h"         // ee_ptr
#include "platform/eyetoy/eyetoy.h" // the library's buffer sizes

#include <cstring> // memset, memcpy

u32 eye_mem_take(u32 bytes) {
  _EYETOY_W& w = *EYETOYW;
  if (w.mem_last_addr < EYE_AREA_BOTTOM || w.mem_last_addr - EYE_AREA_BOTTOM < bytes) return 0;
  w.mem_last_addr -= bytes;
  std::memset(ee_ptr(w.mem_last_addr, bytes), 0, bytes);
  image_mem_bind(w.mem_last_addr, EYE_AREA_BOTTOM);
  return w.mem_last_addr;
}

namespace {
u32 round64(u32 v) { return (v + 63) & ~63u; }
} // namespace

u32 eye_bitstream_bytes() { return round64(eyetoy_frame_size()) + 64; }
u32 eye_cam_buf_bytes() { return round64(eyetoy_capture_size()) + 64; }

u32 eye_pict_block(int w, int h, int type) {
  u32 per = type == IMAGE_TYPE_32 ? 4 : 2;
  return round64(static_cast<u32>(w) * static_cast<u32>(h + 8) * per) + 64;
}

u32 eye_init_bytes(int ring, int screens) {
  u32 rgba = eye_pict_block(EYE_PICT_W, EYE_PICT_H, IMAGE_TYPE_32);
  u32 lum = eye_pict_block(EYE_PICT_W, EYE_PICT_H, IMAGE_TYPE_16);
  u32 chroma = eye_pict_block(EYE_PICT_W / 2, EYE_PICT_H / 2, IMAGE_TYPE_16);
  u32 n = rgba + 2 * lum + static_cast<u32>(ring) * lum;
  n += static_cast<u32>(screens) * (2 * lum + 4 * chroma + rgba + static_cast<u32>(ring) * rgba);
  n += IMAGE_DECODE_WORK + eye_cam_buf_bytes() + eye_bitstream_bytes();
  return n;
}

u32 EyeSystemGetMemalign(u32 alignment, u32 size) {
  if (alignment == 0) return 0;
  u64 bytes = (static_cast<u64>(size) + alignment - 1) / alignment * alignment + (alignment & ~15u);
  if (bytes > 0xFFFFFFFFu) return 0;
  return eye_mem_take(static_cast<u32>(bytes));
}

s32 EYEsceImageResize(sceImage* image, int w, int h) {
  if (image->width == w && image->height == h && image->data) return 0;
  image->width = w;
  image->height = h;
  image->pixels = static_cast<u32>(w * h);
  image->data = eye_mem_take(eye_pict_block(w, h, image->type));
  return 1;
}

void data_copy(const sceImage& src, void* dst) {
  u32 n = image_bytes(src);
  if (!dst || !src.data || !ee_range_ok(src.data, n)) return;
  std::memcpy(dst, ee_ptr(src.data, n), n);
}
