// The display kit's windows, frames and thumbnails: the message window on
// the resident window picture, the stretchable bars and nine-piece frames,
// the song banner thumbnail, and the small sprite and rectangle calls the
// challenge screens draw with, all blended into the sorted layers.
#include "src/CS/challenge/chal_scr.h"

#include "data/cmes.h"      // cmes_window
#include "render/gs_pkt.h"  // GS_FLG_SEMI
#include "render/gs_prim.h" // gs_sprite, gs_sprite_scaled, gs_rect
#include "render/spr.h"     // spr_get, spr_use

#include <cmath> // sinf

namespace {

// Higher depth is in front, so a message window covers the task-text panel at 40960, which in turn
// covers a thumbnail at 28672.
constexpr u32 GENWND_Z = 49152;
constexpr s32 TH_W = 256, TH_H = 80, TH_Z = 28672;

// Shared by both stretch calls: it holds the last sprite chosen through chal_stretch_sprite, so a
// screen that needs another picture must set it before drawing.
int g_stretch_sprite = 184;

// Clamps before narrowing; a plain cast would wrap 300 to 44 and turn a bright value dark.
u8 c8(s32 v) { return static_cast<u8>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Looks the sprite up first and calls spr_use only when its state is 1. On null the callers draw
// nothing.
const tex_bind* loaded(int sprite) {
  const tex_bind* known = spr_get(sprite);
  if (known == nullptr || known->state != 1) return nullptr;
  return spr_use(sprite);
}

// One piece of a stretchable frame: texture cell (u, v, tw, th) over the
// screen rectangle (x, y, w, h).
void piece(const ChalStretchRect& r, f32 x, f32 y, f32 w, f32 h, s32 u, s32 v, s32 tw, s32 th) {
  // An empty middle piece is normal here: the frame calls clamp it to 0 when the end pieces use up
  // the whole size.
  if (w <= 0 || h <= 0 || tw <= 0 || th <= 0) return;
  const tex_bind* e = loaded(g_stretch_sprite);
  if (e == nullptr) return;
  gs_sprite_scaled_rec s = {};
  s.x0.fd = x, s.y0.fd = y, s.x1.fd = x + w, s.y1.fd = y + h;
  s.z0 = s.z1 = static_cast<u32>(r.z);
  s.w = static_cast<f32>(tw), s.h = static_cast<f32>(th);
  // u and v count from the picture's own corner; px and py move them to where it lies in its
  // texture.
  s.u = static_cast<f32>(e->px + u), s.v = static_cast<f32>(e->py + v);
  s.r0 = s.g0 = s.b0 = c8(r.br);
  s.a0 = c8(r.a);
  s.flg = r.blend ? GS_FLG_SEMI : 0;
  gs_sprite_scaled(&s);
}

} // namespace

void chal_stretch_sprite(int sprite) { g_stretch_sprite = sprite; }

void chal_disp_genwnd(s32 x, s32 y, s32 w, s32 h) {
  // The texture id is stored by chal_init_bind_tex, which has to run before the first window is
  // drawn.
  cmes_window(static_cast<f32>(x), static_cast<f32>(y), w, h, 128, GENWND_Z, chal_get_work()->genwnd_tex_id);
}

// Only the middle stretches, and only across: t1 and t3 keep their width, and the t2 texels fill
// the rest. With w 200 and t1 = t3 = 16 the middle is 168 wide. Below t1 + t3 the ends still keep
// their size, so the bar comes out wider than w.
void chal_disp_nobashi_w(const ChalStretchRect* r) {
  f32 mid = static_cast<f32>(r->w - r->t1 - r->t3);
  if (mid < 0) mid = 0;
  f32 x = static_cast<f32>(r->x), y = static_cast<f32>(r->y), h = static_cast<f32>(r->h);
  piece(*r, x, y, static_cast<f32>(r->t1), h, r->u, r->v, r->t1, r->h);
  piece(*r, x + r->t1, y, mid, h, r->u + r->t1, r->v, r->t2, r->h);
  piece(*r, x + r->t1 + mid, y, static_cast<f32>(r->t3), h, r->u + r->t1 + r->t2, r->v, r->t3, r->h);
}

// The same t1, t2 and t3 divide both axes, so the source cell is a square of side t1 + t2 + t3.
// Corners keep their size, edges stretch along one axis and the centre along both.
void chal_disp_nobashi_wh(const ChalStretchRect* r) {
  f32 midw = static_cast<f32>(r->w - r->t1 - r->t3), midh = static_cast<f32>(r->h - r->t1 - r->t3);
  if (midw < 0) midw = 0;
  if (midh < 0) midh = 0;
  const f32 xs[3] = {static_cast<f32>(r->x), static_cast<f32>(r->x + r->t1), r->x + r->t1 + midw};
  const f32 ys[3] = {static_cast<f32>(r->y), static_cast<f32>(r->y + r->t1), r->y + r->t1 + midh};
  const f32 ws[3] = {static_cast<f32>(r->t1), midw, static_cast<f32>(r->t3)};
  const f32 hs[3] = {static_cast<f32>(r->t1), midh, static_cast<f32>(r->t3)};
  const s32 us[3] = {r->u, r->u + r->t1, r->u + r->t1 + r->t2};
  const s32 vs[3] = {r->v, r->v + r->t1, r->v + r->t1 + r->t2};
  const s32 ts[3] = {r->t1, r->t2, r->t3};
  for (int row = 0; row < 3; row++)
    for (int col = 0; col < 3; col++) piece(*r, xs[col], ys[row], ws[col], hs[row], us[col], vs[row], ts[col], ts[row]);
}

void chal_disp_th(int sprite, s32 x, s32 y, s32 colour, s32 alpha) {
  chal_put(sprite, x, y, 0, 0, TH_W, TH_H, TH_Z, colour, alpha);
}

void chal_put_rgb(int sprite, s32 x, s32 y, s32 u, s32 v, s32 w, s32 h, s32 z, s32 r, s32 g, s32 b, s32 a) {
  // Tested before the lookup, so a fully faded cell never reaches spr_use.
  if (w <= 0 || h <= 0 || a <= 0) return;
  const tex_bind* e = loaded(sprite);
  if (e == nullptr) return;
  gs_sprite_rec s = {};
  s.x0.fd = static_cast<f32>(x), s.y0.fd = static_cast<f32>(y);
  s.z0 = static_cast<u32>(z);
  s.w = static_cast<f32>(w), s.h = static_cast<f32>(h);
  s.u = static_cast<f32>(e->px + u), s.v = static_cast<f32>(e->py + v);
  s.r0 = c8(r), s.g0 = c8(g), s.b0 = c8(b), s.a0 = c8(a);
  s.flg = GS_FLG_SEMI;
  gs_sprite(&s);
}

void chal_put(int sprite, s32 x, s32 y, s32 u, s32 v, s32 w, s32 h, s32 z, s32 br, s32 a) {
  chal_put_rgb(sprite, x, y, u, v, w, h, z, br, br, br, a);
}

void chal_put_scaled(int sprite, f32 x0, f32 y0, f32 x1, f32 y1, s32 u, s32 v, s32 w, s32 h, s32 z, s32 br,
                     s32 a) {
  // x1 and y1 are the far corner, not a size; reversed corners draw nothing rather than a mirrored
  // cell.
  if (x1 <= x0 || y1 <= y0 || w <= 0 || h <= 0 || a <= 0) return;
  const tex_bind* e = loaded(sprite);
  if (e == nullptr) return;
  gs_sprite_scaled_rec s = {};
  s.x0.fd = x0, s.y0.fd = y0, s.x1.fd = x1, s.y1.fd = y1;
  s.z0 = s.z1 = static_cast<u32>(z);
  s.w = static_cast<f32>(w), s.h = static_cast<f32>(h);
  s.u = static_cast<f32>(e->px + u), s.v = static_cast<f32>(e->py + v);
  s.r0 = s.g0 = s.b0 = c8(br);
  s.a0 = c8(a);
  s.flg = GS_FLG_SEMI;
  gs_sprite_scaled(&s);
}

void chal_fill(s32 x, s32 y, s32 w, s32 h, s32 z, s32 r, s32 g, s32 b, s32 a) {
  if (w <= 0 || h <= 0 || a <= 0) return;
  gs_rect_rec q = {};
  q.x0.fd = static_cast<f32>(x), q.y0.fd = static_cast<f32>(y);
  q.z0 = static_cast<u32>(z);
  q.w = static_cast<f32>(w), q.h = static_cast<f32>(h);
  q.r0 = c8(r), q.g0 = c8(g), q.b0 = c8(b), q.a0 = c8(a);
  q.flg = GS_FLG_SEMI;
  gs_rect(&q);
}

// A sine around 128: with amp 40 and period 60, t = 15 gives 168 and t = 45 gives 88. The period
// must be above 0, as it divides. Taking the remainder in integers first keeps the phase exact
// when t has grown large.
s32 chal_pulse(u32 t, s32 amp, s32 period) {
  f32 ph = 6.2831853f * static_cast<f32>(t % static_cast<u32>(period)) / static_cast<f32>(period);
  return 128 + static_cast<s32>(static_cast<f32>(amp) * std::sin(ph));
}
