// The camera frame decoder and the smoothing of its block borders.
//
// A frame is outside input: its header must name the camera's sizes, its
// plane bytes must be the sizes' and lie inside the buffer, and the CRC of
// the planes must match, before any picture is written.
#include "platform/image/image.h"

#include "platform/eyetoy/eyetoy.h" // the frame layout, eyetoy_crc32
#include "platform/le.h"            // le_get16, le_get32

int image_decode_frame(const u8* frame, u32 cap, sceImage* lum, sceImage* cb, sceImage* cr, u8* work, u32 work_bytes) {
  if (!frame || !lum || !cb || !cr || !work || work_bytes < IMAGE_DECODE_WORK) return 1;
  if (cap < EYETOY_FRAME_HEAD) return 2;
  if (le_get32(frame) != EYETOY_FRAME_MAGIC) return 3;
  u32 w = le_get16(frame + 4), h = le_get16(frame + 6), planes = le_get32(frame + 12);
  if (w != EYETOY_W || h != EYETOY_H || planes != EYETOY_FRAME_PLANES) return 4;
  if (cap - EYETOY_FRAME_HEAD < planes) return 5;
  const u8* p = frame + EYETOY_FRAME_HEAD;
  if (eyetoy_crc32(p, planes) != le_get32(frame + 16)) return 6;
  u16* y = image_pixels16(*lum);
  u16* u = image_pixels16(*cb);
  u16* v = image_pixels16(*cr);
  if (!y || !u || !v || lum->width != EYETOY_W || lum->height != EYETOY_H || cb->width != EYETOY_CW ||
      cb->height != EYETOY_CH || cr->width != EYETOY_CW || cr->height != EYETOY_CH)
    return 7;
  constexpr u32 LUMA = EYETOY_W * EYETOY_H, CHROMA = EYETOY_CW * EYETOY_CH;
  for (u32 i = 0; i < LUMA; i++) y[i] = p[i];
  for (u32 i = 0; i < CHROMA; i++) u[i] = p[LUMA + i];
  for (u32 i = 0; i < CHROMA; i++) v[i] = p[LUMA + CHROMA + i];
  return 0;
}

void image_smooth_blocks(sceImage* img) {
  u16* p = img ? image_pixels16(*img) : nullptr;
  if (!p) return;
  int w = img->width, h = img->height;
  // Each pair of pixels across a border moves a quarter of the way to the
  // other: (3a + b) / 4 and (a + 3b) / 4.
  for (int y = 0; y < h; y++)
    for (int x = 8; x < w; x += 8) {
      int a = p[y * w + x - 1], b = p[y * w + x];
      p[y * w + x - 1] = static_cast<u16>((3 * a + b + 2) / 4);
      p[y * w + x] = static_cast<u16>((a + 3 * b + 2) / 4);
    }
  for (int y = 8; y < h; y += 8)
    for (int x = 0; x < w; x++) {
      int a = p[(y - 1) * w + x], b = p[y * w + x];
      p[(y - 1) * w + x] = static_cast<u16>((3 * a + b + 2) / 4);
      p[y * w + x] = static_cast<u16>((a + 3 * b + 2) / 4);
    }
}
