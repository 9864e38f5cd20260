// Drawing the camera picture: each shown screen as one sprite over the
// window or as a grid of tiles, and the colour-change wipe, a copy of the
// picture in the old colour whose alpha is cut away block by block.
#include "src/eyetoy/eye_system.h"

#include "render/gs_prim.h" // gs_sprite_scaled
#include "render/tex.h"     // tex_use_user

#include <algorithm> // clamp
#include <cmath>     // sqrt

namespace {

constexpr s32 SPRITE_ALPHA = 0x100;
constexpr u32 WIPE_Z = 32768;
constexpr int DUAL_Z = 1536;

} // namespace

void eye_tex_rect(const _DUAL_DISP_W& s, f32* tw, f32* th) {
  if (s.filter == 11 && s.count_num >= 2) {
    *tw = static_cast<f32>(320 / s.count_num);
    *th = static_cast<f32>(240 / s.count_num);
  } else {
    *tw = 318.0f;
    *th = 240.0f;
  }
}

void eye_tile_rect(int n, int i, _eRECT* r) {
  int tw = 640 / n, th = 480 / n;
  r->x0 = static_cast<f32>(tw * (i % n) - 320);
  r->y0 = static_cast<f32>(th * (i / n) - 240);
  r->x1 = r->x0 + static_cast<f32>(tw);
  r->y1 = r->y0 + static_cast<f32>(th);
}

namespace {

void sprite(f32 x0, f32 y0, f32 x1, f32 y1, u32 z, f32 tw, f32 th, u8 r, u8 g, u8 b, u8 a) {
  eye_sprite(x0, y0, x1, y1, z, 1.0f, 0.0f, tw, th, r, g, b, a);
}

// The picture over the window, or over the split display's tiles.
void draw_picture(const _EYETOY_W* w, u32 z, f32 tw, f32 th, u8 r, u8 g, u8 b, u8 a) {
  int n = eye_split_tiles(w);
  if (n == 0) {
    sprite(w->window.x0, w->window.y0, w->window.x1, w->window.y1, z, tw, th, r, g, b, a);
    return;
  }
  for (int i = 0; i < n * n; i++) {
    _eRECT t;
    eye_tile_rect(n, i, &t);
    sprite(t.x0, t.y0, t.x1, t.y1, z, tw, th, r, g, b, a);
  }
}

struct WipeShape {
  int band, end;
};
const WipeShape k_wipes[5] = {{5, 100}, {10, 330}, {10, 330}, {10, 250}, {10, 250}};

int wipe_distance(int type, int bx, int by) {
  switch (type) {
    case 1: return 2 * bx;
    case 2: return 320 - 2 * bx;
    case 3: return 2 * by;
    case 4: return 240 - 2 * by;
    default: return static_cast<int>(std::sqrt(static_cast<double>((bx - 80) * (bx - 80) + (by - 60) * (by - 60))));
  }
}

} // namespace

void eye_sprite(f32 x0, f32 y0, f32 x1, f32 y1, u32 z, f32 u, f32 v, f32 tw, f32 th, u8 r, u8 g, u8 b, u8 a) {
  gs_sprite_scaled_rec rec;
  rec.x0.fd = x0;
  rec.y0.fd = y0;
  rec.x1.fd = x1;
  rec.y1.fd = y1;
  rec.z0 = rec.z1 = z;
  rec.w = tw;
  rec.h = th;
  rec.u = u;
  rec.v = v;
  rec.r0 = r;
  rec.g0 = g;
  rec.b0 = b;
  rec.a0 = a;
  rec.flg = SPRITE_ALPHA;
  gs_sprite_scaled(&rec);
}

int eye_split_tiles(const _EYETOY_W* w) {
  // A split of no tiles would divide by zero: the picture keeps its window.
  if (!(w->di_flg & EYE_DI_SPLIT) || w->split_num <= 0) return 0;
  return std::min(w->split_num, EYE_SPLIT_MAX);
}

void EyeSystemDispWindow(_EYETOY_W* w) {
  tex_slot t;
  for (int s = 0; s < w->dual_screen && s < 2; s++) {
    if (s != w->now_view_screen && !(w->status & EYE_ST_DUAL)) continue;
    if (tex_use_user(&t, s) < 0) continue;
    u8 a = s == 0 ? w->alpha : static_cast<u8>((w->alpha * w->dual_alpha) / 128);
    u32 z = static_cast<u32>(w->position_z + (s == 0 ? 0 : DUAL_Z));
    f32 tw, th;
    eye_tex_rect(w->screen[s], &tw, &th);
    draw_picture(w, z, tw, th, w->r, w->g, w->b, a);
  }
}

void EyeSystemDispColorAnimeWindow(_EYETOY_W* w) {
  if (!image_copy(w->screen[0].disp, &w->tmprgba)) {
    w->di_flg &= ~EYE_DI_WIPE;
    return;
  }
  int type = std::clamp<int>(w->colani_type, 0, 4);
  const WipeShape& shape = k_wipes[type];
  int R = w->colani_range;
  u32* px = image_pixels32(w->tmprgba);
  for (int by = 0; by < EYE_PICT_H / 2; by++)
    for (int bx = 0; bx < EYE_PICT_W / 2; bx++) {
      int d = wipe_distance(type, bx, by);
      if (d >= R) continue; // the old colour still covers
      u32 a = d < R - shape.band ? 0u : static_cast<u32>(128 - ((R - d) * 128) / shape.band);
      for (int k = 0; k < 4; k++) {
        u32& p = px[(2 * by + (k >> 1)) * EYE_PICT_W + 2 * bx + (k & 1)];
        p = (p & 0x00FFFFFFu) | a << 24;
      }
    }
  if (R >= shape.end) {
    w->di_flg &= ~EYE_DI_WIPE;
    return;
  }
  w->colani_range = R + w->colani_speed;
  tex_slot t;
  if (tex_use_user(&t, 2) < 0) return;
  f32 tw, th;
  eye_tex_rect(w->screen[0], &tw, &th);
  draw_picture(w, WIPE_Z, tw, th, w->colani_r, w->colani_g, w->colani_b, w->alpha);
}
