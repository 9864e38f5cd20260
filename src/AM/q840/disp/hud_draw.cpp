// The HUD's drawing helpers (hud_int.h): cells of sprite-registry pictures
// as sorted sprites and quads, flat rectangles, Gouraud lines.
#include "src/AM/q840/disp/hud_int.h"

#include "core/util.h"               // isin
#include "render/gs_prim.h"          // submitters
#include "render/spr.h"              // spr_use
#include "render/tex.h"              // tex_slot_get: the page size of a quad's texture
#include "src/AM/q840/play/game_w.h" // extra_fix, styles

namespace {

gs_xy at(float v) {
  gs_xy x;
  x.fd = v;
  return x;
}

// Clamping comes before the cast because a plain cast would wrap: a brightness of 300 becomes 255
// here instead of 44, and a negative one becomes 0.
u8 byte(int v) { return static_cast<u8>(hud_clamp(v, 0, 255)); }

// The palette number sits in bits 4 to 7 of the flags, so palette 3 with HUD_SORTED gives 0x130.
// The mask keeps a larger number from spilling into the sort flag.
s32 with_pal(s32 flags, int pal) { return flags | (pal & 15) << 4; }

} // namespace

int hud_pic_w(int id) {
  tex_bind* e = spr_use(id);
  return e->pw > 0 && e->ph > 0 ? e->pw : 0;
}

void hud_cell(int id, int u, int v, int w, int h, int x, int y, u32 z, HudColour c, int pal, s32 flags) {
  if (w <= 0 || h <= 0) return;
  tex_bind* e = spr_use(id);
  // A picture without a positive page size counts as not loaded and is skipped. Callers give u and
  // v relative to the picture; px and py move them to its place in the page.
  if (e->pw <= 0 || e->ph <= 0) return;
  gs_sprite_rec r = {at(static_cast<float>(x)), at(static_cast<float>(y)), z, static_cast<f32>(w),
                     static_cast<f32>(h), static_cast<f32>(e->px + u), static_cast<f32>(e->py + v),
                     byte(c.r), byte(c.g), byte(c.b), byte(c.a), with_pal(flags, pal)};
  gs_sprite(&r);
}

void hud_cell_scaled(int id, int u, int v, int w, int h, float x0, float y0, float x1, float y1, u32 z, HudColour c,
                     int pal, s32 flags) {
  if (w <= 0 || h <= 0) return;
  if (x1 < x0) {
    // Mirrored: a quad whose texture runs right to left.
    const float xs[4] = {x1, x0, x1, x0}, ys[4] = {y0, y0, y1, y1};
    // The corners stay in left-to-right order and the texel columns swap instead. With x0 = 50, x1
    // = 18, u = 0 and w = 32, the corner at 18 takes texel 32 and the one at 50 takes texel 0.
    const float us[4] = {static_cast<float>(u + w), static_cast<float>(u), static_cast<float>(u + w),
                         static_cast<float>(u)};
    const float vs[4] = {static_cast<float>(v), static_cast<float>(v), static_cast<float>(v + h),
                         static_cast<float>(v + h)};
    hud_quad(id, xs, ys, us, vs, z, c, pal, flags);
    return;
  }
  tex_bind* e = spr_use(id);
  if (e->pw <= 0 || e->ph <= 0) return;
  gs_sprite_scaled_rec r = {at(x0), at(y0), at(x1), at(y1), z, z, static_cast<f32>(w), static_cast<f32>(h),
                            static_cast<f32>(e->px + u), static_cast<f32>(e->py + v), byte(c.r), byte(c.g),
                            byte(c.b), byte(c.a), with_pal(flags, pal)};
  gs_sprite_scaled(&r);
}

void hud_quad(int id, const float* x, const float* y, const float* u, const float* v, u32 z, HudColour c, int pal,
              s32 flags) {
  tex_bind* e = spr_use(id);
  if (e->pw <= 0 || e->ph <= 0) return;
  // Unlike the sprite records, the quad takes texture coordinates as fractions of the page, so the
  // page's size is needed too. A zero size must be turned away here because the loop divides by
  // it.
  const tex_slot* t = tex_slot_get(e->id);
  if (!t || t->rw <= 0 || t->rh <= 0) return;
  float pu = e->px, pv = e->py;
  gs_quad_ft_rec q = {};
  gs_xy* xs[4] = {&q.x0, &q.x1, &q.x2, &q.x3};
  gs_xy* ys[4] = {&q.y0, &q.y1, &q.y2, &q.y3};
  f32* ss[4] = {&q.s0, &q.s1, &q.s2, &q.s3};
  f32* ts[4] = {&q.t0, &q.t1, &q.t2, &q.t3};
  f32* qs[4] = {&q.q0, &q.q1, &q.q2, &q.q3};
  // With px = 64, u = 32 and a page 256 wide, s is 96 / 256 = 0.375. A q of 1 at each corner keeps
  // the mapping free of perspective.
  for (int k = 0; k < 4; k++) {
    *xs[k] = at(x[k]);
    *ys[k] = at(y[k]);
    *ss[k] = (pu + u[k]) / t->rw;
    *ts[k] = (pv + v[k]) / t->rh;
    *qs[k] = 1.0f;
  }
  q.z0 = q.z1 = q.z2 = q.z3 = z;
  q.r0 = byte(c.r), q.g0 = byte(c.g), q.b0 = byte(c.b), q.a0 = byte(c.a);
  q.flg = with_pal(flags, pal);
  gs_quad_ft(&q);
}

void hud_rect(float x, float y, float w, float h, u32 z, HudColour c, s32 flags) {
  if (w <= 0) return;
  gs_rect_rec r = {at(x), at(y), z, w, h, byte(c.r), byte(c.g), byte(c.b), byte(c.a), flags};
  gs_rect(&r);
}

void hud_line_g(float x0, float y0, float x1, float y1, u32 z, HudColour c0, HudColour c1) {
  gs_line_g_rec l = {at(x0), at(y0), at(x1), at(y1), z, z, byte(c0.r), byte(c0.g), byte(c0.b), byte(c0.a),
                     byte(c1.r), byte(c1.g), byte(c1.b), byte(c1.a), HUD_SORTED};
  gs_line_g(&l);
}

bool hud_extra() { return g_game_w.extra_fix != 0; }

bool hud_plays(int p) {
  u8 s = g_game_w.player[p & 1].mode.style;
  return s != 0 && s != 7;
}

// Adding the period after the first remainder brings a negative n into range: n = -15 with period
// 60 gives 45, which is phase 3072 of the 4096 in a turn. The product is taken in 64 bits so a
// long period can't overflow it, and a period of zero or less returns 0 before any division.
int hud_pulse(int n, int period, int amplitude) {
  if (period <= 0) return 0;
  int a = static_cast<int>((static_cast<long long>(n % period + period) % period) * 4096 / period);
  return isin(a) * amplitude / 4096;
}
