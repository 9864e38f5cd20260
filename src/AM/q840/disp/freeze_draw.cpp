// Freeze arrows: the body (head, the tail's repeated texture and its end
// cap) as sprites of the player's freeze layer, cut to the range the
// appearance mode leaves, and the glows, shaded quads that brighten or
// darken bands of the arrow for the appearance modes and the failure fade.
//
// Needs: the freeze sheet (sprite 45), the primitive layers and the sprite
// pool, the lane state.
#include "src/AM/q840/disp/lane.h"
#include "src/AM/q840/disp/lane_int.h"

#include "render/prim.h" // layers, sprite pool, prim_exec
#include "render/spr.h"  // spr_use

#include <algorithm> // min, max

namespace {

// Draws one freeze arrow per call of lane_freeze_disp, which uses the fade and the appearance mode
// to choose the glows and whether the body appears. Glows take slots from a pool counter and go
// out as shaded quads, while the body adds pieces to the player's layer list. Both cut the arrow
// to vertical limits and shift the texture rows by the same amount, so the pattern does not slide.
constexpr int GLOW_WIDTH = 62;
constexpr int SCREEN_TOP = -224, SCREEN_BOTTOM = 224;

// One sprite of the freeze layer: rows src.. of the column, height h.
int put_piece(int layer, int n, const tex_bind* e, int x, int y, int u, int src, int h, int pal, int blend, int grey) {
  // A full list or an empty piece returns n unchanged, so callers can pass on cut pieces without
  // testing them.
  if (n >= LANE_LAYER_MAX || h <= 0) return n;
  prim_layer_set_tex(layer, n, e->id);
  prim_layer_set_uvwh(layer, n, e->px + u, e->py + src, 64, h, 0, blend);
  prim_layer_set_xy(layer, n, x, y);
  prim_layer_set_rgb(layer, n, grey, grey, grey);
  prim_layer_set_pal(layer, n, 0, pal);
  return n + 1;
}

} // namespace

int lane_glow_quad(int slot, int x, int y, int w, int h, int tw, int th, int pal, int blend, int prio, int u, int v,
                   int upper, int lower) {
  const tex_bind* e = spr_use(SPR_FREEZE);
  prim_rec* r = sprite_pool_get(slot);
  *r = prim_rec{};
  prim_set_gt4(r);
  prim_set_tex(r, e->id);
  prim_set_semitrans(r, 1);
  prim_gt4_set_clut(r, 0);
  u8 up = static_cast<u8>(std::clamp(upper, 0, 255)), lo = static_cast<u8>(std::clamp(lower, 0, 255));
  // The record's own colour belongs to the first corner, top left; the other three follow in g as
  // top right, bottom left and bottom right.
  r->r = r->g = r->b = up;
  u += e->px, v += e->py;
  r->gt4.v0 = {static_cast<s16>(x), static_cast<s16>(y), static_cast<s16>(u), static_cast<s16>(v), 0};
  const int xs[3] = {x + w, x, x + w}, ys[3] = {y, y + h, y + h};
  const int us[3] = {u + tw, u, u + tw}, vs[3] = {v, v + th, v + th};
  const u8 cs[3] = {up, lo, lo};
  for (int i = 0; i < 3; i++) {
    prim_gv& g = r->gt4.g[i];
    g.r = g.g = g.b = cs[i];
    g.t = {static_cast<s16>(xs[i]), static_cast<s16>(ys[i]), static_cast<s16>(us[i]), static_cast<s16>(vs[i]), 0};
  }
  prim_gt4_set_pal(r, pal);
  prim_gt4_set_abr(r, blend);
  prim_exec(prio, r);
  // Each quad uses up two pool slots.
  return slot + 2;
}

int lane_freeze_glow(int pool, int x, int top, int tail, int dir, int edge, int shift, int u, int, int pal,
                     int blend) {
  // A tail under 64 leaves no middle, so head and end share the arrow's length: tail 20 makes both
  // 42 rows high.
  int hh = tail < 64 ? (tail + 64) / 2 : 64;
  int b0 = SCREEN_TOP, b1 = SCREEN_BOTTOM;
  if (shift >= 0) {
    // The band is 64 rows high for shift 5 and 32 for shift 4, lying above the edge when dir is 1
    // and below it otherwise.
    int size = 1 << (shift + 1);
    b0 = dir == 1 ? edge - size : edge;
    b1 = dir == 1 ? edge : edge + size;
  }
  auto level = [&](int y) {
    // A negative shift turns edge into a flat level for the whole screen. Otherwise the level runs
    // from 0 at the far side of the band to 128 at the edge, as 64 << 1 or 32 << 2.
    if (shift < 0) return edge;
    return (dir == 1 ? y - b0 : b1 - y) << (6 - shift);
  };
  struct Quad {
    int y0, y1, tex;
    bool moves; // the texture rows move with a cut
  };
  Quad quads[3] = {{top, top + hh, 64, true}, {top + 64, top + tail, 128, false}, {0, 0, 0, true}};
  if (hh < 64)
    quads[2] = {top + hh, top + 64 + tail, 448 - (64 + tail - hh), true};
  else
    quads[2] = {top + tail, top + tail + 64, 384, true};
  for (const Quad& q : quads) {
    int y0 = std::max(q.y0, b0), y1 = std::min(q.y1, b1);
    if (y1 <= y0) continue;
    // The middle repeats a single texture row, so a cut does not shift it.
    int tex = q.moves ? q.tex + (y0 - q.y0) : q.tex;
    int th = q.moves ? y1 - y0 : 1;
    pool = lane_glow_quad(pool, x, y0, GLOW_WIDTH, y1 - y0, 64, th, pal, blend, LANE_PRIO_GLOW, u, tex, level(y0),
                          level(y1));
  }
  return pool;
}

int lane_freeze_body(int layer, int n, int x, int top, int tail, int mode, int u, int, int pal, int blend) {
  const tex_bind* e = spr_use(SPR_FREEZE);
  int top_lim = SCREEN_TOP, bot_lim = SCREEN_BOTTOM;
  switch (mode) {
  case 1: top_lim = 24; break;
  case 2: bot_lim = -48; break;
  // Equal limits leave every piece with no height, so modes 6 and 7 draw no body.
  case 6: top_lim = bot_lim = 24; break;
  case 7: top_lim = bot_lim = -48; break;
  case 3: {
    int end = top + tail;
    // The black cap is as high as the part of the arrow below -146, at most 32: an end of -190
    // puts the arrow's bottom at -126 and gives 20 rows.
    int b = end < -178 ? end + 210 : 32;
    if (b > 0) n = put_piece(layer, n, e, x, -146, u, 448 - b, b, pal, -1, 0);
    bot_lim = -146;
    break;
  }
  case 4: {
    int b = top < 116 ? 32 : 147 - top;
    if (b > 0) n = put_piece(layer, n, e, x, 147 - b, u, 64, b, pal, -1, 0);
    top_lim = 147;
    break;
  }
  default: break;
  }
  // The tail from 32 rows below the top is split into 256-row pieces and a remainder. Tail 300
  // gives full 1 and q 12; the last piece then ends at top + 44 + 320 = top + 364, which is tail +
  // 64.
  int r = tail - 32;
  int full = r / 256;
  int q = r - 256 * full;
  // Pieces in order: the head, the partial piece, the full pieces; the
  // last piece carries the cap.
  auto piece = [&](int i, int* y, int* src, int* h) {
    if (i == 0) *y = top, *src = 0, *h = 64;
    else if (i == 1) *y = top + 32, *src = 384 - q, *h = q + (full == 0 ? 64 : 0);
    else *y = top + 32 + q + 256 * (i - 2), *src = 128, *h = 256 + (i - 2 == full - 1 ? 64 : 0);
  };
  for (int i = 0; i < 2 + full && n < LANE_LAYER_MAX; i++) {
    if (i == 2) {
      // Full pieces wholly above the top limit are passed over at once.
      int first = (top_lim - (top + 32 + q)) / 256 - 1;
      // Stops at the last full piece at the latest, because that one carries the cap.
      if (first > 0) i += std::min(first, full - 1);
    }
    int y, src, h;
    piece(i, &y, &src, &h);
    if (h <= 0 || y + h <= top_lim) continue;
    // Pieces run downward, so every later one would also lie below the limit.
    if (y >= bot_lim) break;
    if (y < top_lim) {
      int cut = top_lim - y;
      y += cut, src += cut, h -= cut;
    }
    if (y + h > bot_lim) h = bot_lim - y;
    n = put_piece(layer, n, e, x, y, u, src, h, pal, blend, 128);
  }
  return n;
}

int lane_freeze_disp(int obj, int count, int p, int x, int top, int tail, int lane, int hold, int mode, int fade) {
  (void)obj;
  int main, glow;
  if (fade == 0) return count;
  // A fade from 1 to 127 hides the body while the glow rises, 64 giving 90. From 128 to 256 the
  // body is back and the glow falls to 0. Below, main is only tested for zero.
  if (fade < 0) main = 128, glow = 0;
  else if (fade < 128) main = 0, glow = 180 * fade / 128;
  else if (fade <= 256) main = 128, glow = 180 * (256 - fade) / 128;
  else if (fade <= 384) main = 385 - fade, glow = 0;
  else main = 128, glow = 0;
  int u = 64 * (lane % 4);
  int bottom = top + 64 + tail;
  bool banded = false;
  // A reference, so each glow moves the shared pool counter on for the next one.
  int& pool = g_lane.glow_count;
  switch (mode) {
  case 1:
  case 2:
  case 6:
  case 7: {
    int h = mode == 1 || mode == 6 ? 24 : -48;
    if (top < h && bottom > h - 32) {
      banded = true;
      // Two bands meet at h, here the one above it, and both reach level 128 there.
      if (main) pool = lane_freeze_glow(pool, x, top, tail, 1, h, 5, u, 0, 15, 1);
    }
    if (top < h + 32 && bottom > h) {
      banded = true;
      if (main) pool = lane_freeze_glow(pool, x, top, tail, 0, h, 5, u, 0, 15, 1);
    }
    break;
  }
  case 3:
    if (top >= LANE_ZONE_Y) return count;
    banded = true;
    if (main) pool = lane_freeze_glow(pool, x, top, tail, 1, -146, 4, u, 0, 15, 2);
    break;
  case 4:
    if (top + tail < 116) return count;
    banded = true;
    if (main) pool = lane_freeze_glow(pool, x, top, tail, 0, 147, 4, u, 0, 15, 2);
    break;
  case 5: return count;
  default: break;
  }
  // The fade glow covers the visible arrow at one level. In the appearance modes it is drawn only
  // when the arrow reaches a band.
  if (glow && (mode == 0 || banded)) pool = lane_freeze_glow(pool, x, top, tail, 0, glow, -1, u, 0, 0, 1);
  if (main) {
    int& n = g_lane.layer_count[p & 1];
    n = lane_freeze_body(LANE_LAYER_P1 + (p & 1), n, x, top, tail, mode, u, 0, hold, -1);
  }
  return count;
}
