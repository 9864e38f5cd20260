// The screens' filters: once per screen after each decoded frame, while the
// picture is shown, the screen's luminance, chroma and ring of converted
// frames become its display picture `disp` by the kind the screen's
// `filter` names, with `count_num` as the kind's strength, delay or cell
// size. Also the three filters of the camera's own: sepia, negaposi and the
// horizontal smoothing `test`.
#include "src/eyetoy/eye_system.h"

#include <algorithm> // clamp
#include <cstdlib>   // rand: the platform's generator, seeded by the host

namespace {

constexpr u32 LOW_BITS = 0x01010101u, HIGH_BITS = 0xFEFEFEFEu;
constexpr u16 SEPIA_CR = 160, SEPIA_CB = 88;
constexpr u16 POSTER_MASK = 0xE0; // eight luminance levels

// Grey (with the flag) or colour by the screen's packmode.
void convert(_DUAL_DISP_W& s, sceImage* dst, int flag) {
  if (s.packmode == 3)
    image_grey(s.lum_y, dst, flag);
  else
    image_colour(s.lum_y, s.cr, s.cb, dst, s.packmode);
}

// The truncated mean of each byte of two words.
u32 mean4(u32 a, u32 b) { return ((a & HIGH_BITS) >> 1) + ((b & HIGH_BITS) >> 1) + (a & b & LOW_BITS); }

// One cell sample per c x c block, packed into the top-left corner of
// `disp` from column 1 (the display shows only that corner, stretched).
void mosaic(const sceImage& src, sceImage* disp, int c) {
  const u32* in = image_pixels32(src);
  u32* out = image_pixels32(*disp);
  if (!in || !out || src.width != EYE_PICT_W || src.height != EYE_PICT_H || disp->pixels != src.pixels) return;
  const int w = EYE_PICT_W, cells = w / c, rows = EYE_PICT_H / c;
  long at = static_cast<long>(c / 2) * w + c / 2;
  for (int r = 0; r < rows; r++) {
    for (int k = 0; k < cells; k++, at += c)
      if (at >= 0 && at < static_cast<long>(src.pixels)) out[r * w + 1 + k] = in[at];
    at += static_cast<long>(c - 1) * w;
  }
}

// Every pixel i from slot N - k of the ring, k drawn per pixel.
void scatter(_EYETOY_W* w, _DUAL_DISP_W& s, int n) {
  u32* out = image_pixels32(s.disp);
  if (!out) return;
  const u32* slot[8];
  for (int k = 0; k < 8; k++) {
    const sceImage& img = s.rgba_disp[eye_ring(w->imagenum - k, n)];
    slot[k] = img.pixels == s.disp.pixels ? image_pixels32(img) : nullptr;
  }
  const int mask = n & 7;
  for (u32 i = 0; i < s.disp.pixels; i++) {
    const u32* p = slot[std::rand() & mask];
    if (p) out[i] = p[i];
  }
}

} // namespace

int sepia(sceImage* cr, sceImage* cb, const sceImage*) {
  if (!cr || !cb || cr->width != cb->width || cr->height != cb->height) return 0;
  return image_fill(cr, SEPIA_CR) & image_fill(cb, SEPIA_CB);
}

int negaposi(sceImage* dst, const sceImage& src) {
  const u32* in = image_pixels32(src);
  u32* out = dst ? image_pixels32(*dst) : nullptr;
  if (!in || !out || dst->pixels < src.pixels) return 0;
  for (u32 i = 0; i < src.pixels; i++) out[i] = in[i] ^ 0x00FFFFFFu;
  return 1;
}

int test(const sceImage& src, sceImage* dst) {
  const u32* in = image_pixels32(src);
  u32* out = dst ? image_pixels32(*dst) : nullptr;
  if (!in || !out || in == out || dst->width != src.width || dst->height != src.height) return 0;
  const long count = src.pixels, w = src.width;
  for (long i = 0; i < count; i++) {
    // A first-column pixel pairs with the one before it in the run of
    // pixels, every other with the one after; the run's two ends with
    // themselves.
    long j = i % w == 0 ? i - 1 : i + 1;
    if (j < 0 || j >= count) j = i;
    out[i] = mean4(in[i], in[j]);
  }
  return 1;
}

void EyeSystemFilter(_EYETOY_W* w, int screen) {
  if (!(w->status & EYE_ST_SHOWN) || screen < 0 || screen > 1) return;
  _DUAL_DISP_W& s = w->screen[screen];
  const int n = std::clamp(w->old_pict_num, 1, EYE_RING_MAX);
  const int c = s.count_num;
  auto slot = [&](int k) -> sceImage& { return s.rgba_disp[eye_ring(w->imagenum - k, n)]; };
  // A kind outside 0..14 (the games write the field) draws as 0.
  const int kind = s.filter >= 0 && s.filter < 15 ? s.filter : 0;
  switch (kind) {
    case 1: // emboss
      image_blur5_forward(&s.lum_y, 8);
      image_blur5_backward(&s.lum_y, 8);
      image_emboss(s.lum_y, &s.tmpimage1);
      image_grey(s.tmpimage1, &s.disp, 1);
      break;
    case 2: // soft
      for (int i = 0; i < c; i++) {
        image_blur5_forward(&s.lum_y, 8);
        image_blur5_forward(&s.lum_y, 8);
      }
      image_grey(s.lum_y, &s.disp, 1);
      break;
    case 3: // edges: the backward pass gains 16
      image_blur5_forward(&s.lum_y, 8);
      image_blur5_backward(&s.lum_y, 4);
      image_laplacian(s.lum_y, &s.tmpimage1);
      image_grey(s.tmpimage1, &s.disp, 1);
      break;
    case 4: // line drawing
      for (int i = 0; i < c; i++) {
        image_blur3_forward(&s.lum_y, i == 0 ? 0 : 4);
        image_blur3_backward(&s.lum_y, i == c - 1 ? 0 : 4);
      }
      image_edge(s.lum_y, &s.tmpimage1);
      image_grey(s.tmpimage1, &s.disp, 1);
      break;
    case 5: // posterise
      for (sceImage* p : {&s.lum_y, &s.cr, &s.cb}) {
        image_blur5_forward(p, 8);
        image_blur5_backward(p, 8);
      }
      image_fill(&s.tmpimage1, POSTER_MASK);
      image_and(s.tmpimage1, s.lum_y, &s.lum_y);
      convert(s, &s.disp, 0);
      break;
    case 6: // after-image: (new + 7 x old) / 8
      convert(s, &slot(0), 1);
      image_blend(slot(0), s.disp, &s.disp, 3);
      break;
    case 7: // scatter
      convert(s, &slot(0), 0);
      scatter(w, s, n);
      break;
    case 8: // stutter
      convert(s, &slot(0), 0);
      image_copy(slot(std::rand() & (n & 7)), &s.disp);
      break;
    case 9: // delay
      convert(s, &slot(0), 0);
      image_copy(slot(eye_ring(c, n)), &s.disp);
      break;
    case 10: // delayed after-image
      convert(s, &slot(0), 0);
      image_blend(slot(eye_ring(c, n)), s.disp, &s.disp, 3);
      break;
    case 11: // mosaic
      if (c < 2) {
        convert(s, &s.disp, 0);
      } else {
        convert(s, &w->tmprgba, 0);
        mosaic(w->tmprgba, &s.disp, c);
      }
      break;
    case 12: // sepia
      sepia(&s.cr, &s.cb, &s.tmpimage2);
      image_colour(s.lum_y, s.cr, s.cb, &s.disp, s.packmode);
      break;
    case 13: // negative
      image_colour(s.lum_y, s.cr, s.cb, &s.disp, s.packmode);
      negaposi(&s.disp, s.disp);
      break;
    case 14: // smoothing; a conversion that wrote nothing (grey mode) leaves disp as it was
      if (image_colour(s.lum_y, s.cr, s.cb, &slot(0), s.packmode)) test(slot(0), &s.disp);
      break;
    default: // plain
      convert(s, &s.disp, 0);
      break;
  }
}
