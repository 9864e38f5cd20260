// The music select's drawing helpers over the sprite registry, the 2D
// submitters and the primitive objects.
#include "select/msel_int.h"

#include "core/util.h"       // isin, icos
#include "render/draw_buf.h" // g_draw_w
#include "render/gs_pkt.h"   // GS_FLG_SEMI
#include "render/gs_prim.h"  // gs_sprite, gs_sprite_scaled, gs_rect
#include "render/prim.h"     // primitive objects
#include "render/spr.h"      // spr_use

namespace {

gs_xy at(int v) {
  gs_xy c;
  c.fd = static_cast<f32>(v);
  return c;
}

// Clamps before narrowing, so 300 becomes 255 and not 44.
u8 byte(int v) { return static_cast<u8>(msel_clamp(v, 0, 255)); }

} // namespace

int msel_phase(int t, int d) {
  if (d == -1) return -4096 * t;
  if (d == 0) return 4096;
  // Frame 15 of 60 gives 1024, and a t past d gives more than 4096, which the difficulty panel
  // reads as closing. The product is taken in 64 bits so that a large t does not overflow.
  return static_cast<int>(4096LL * t / d);
}

void msel_spr(int id, int x, int y, int w, int h, int u, int v, int r, int g, int b, int z, int palette) {
  // An empty size draws nothing, so pieces that grow or shrink can pass through zero.
  if (w <= 0 || h <= 0) return;
  tex_bind* e = spr_use(id);
  if (!e || e->pw == 0) return;
  gs_sprite_rec s = {at(x), at(y), static_cast<u32>(z), static_cast<f32>(w), static_cast<f32>(h),
                     static_cast<f32>(u), static_cast<f32>(v), byte(r), byte(g), byte(b), 128,
                     GS_FLG_SEMI | ((palette & 15) << 4)};
  gs_sprite(&s);
}

void msel_spr_quad(int id, int x0, int y0, int x1, int y1, int u, int v, int tw, int th, int grey, int z) {
  if (x1 <= x0 || y1 <= y0) return;
  tex_bind* e = spr_use(id);
  if (!e || e->pw == 0) return;
  gs_sprite_scaled_rec s = {at(x0), at(y0), at(x1), at(y1), static_cast<u32>(z), static_cast<u32>(z),
                            static_cast<f32>(tw), static_cast<f32>(th), static_cast<f32>(u), static_cast<f32>(v),
                            byte(grey), byte(grey), byte(grey), 128, GS_FLG_SEMI};
  gs_sprite_scaled(&s);
}

void msel_rect(int x, int y, int w, int h, int r, int g, int b, int a, int z) {
  gs_rect_rec rc = {at(x), at(y), static_cast<u32>(z), static_cast<f32>(w), static_cast<f32>(h),
                    byte(r), byte(g), byte(b), byte(a), GS_FLG_SEMI};
  gs_rect(&rc);
}

int msel_obj_sprite(int obj, int prim, int id, int x, int y, int w, int h, int u, int v, int grey, int semi) {
  // A refusal returns prim unchanged, so the caller's chain goes on with the same record. The
  // bound leaves the object's last record untouched.
  if (prim < 0 || prim >= POBJ_RECORDS - 1 || w <= 0 || h <= 0) return prim;
  tex_bind* e = spr_use(id);
  if (!e || e->pw == 0) return prim;
  // The record belongs to the current draw buffer's copy of the object and is blanked first, so
  // nothing of its earlier use remains.
  prim_rec& p = pobj_get(g_draw_w.buffer_id, obj)->prims[prim];
  p = prim_rec{};
  p.code = PRIM_FT4;
  pobj_prim_set_tex(obj, prim, e->id);
  pobj_prim_set_xywh(obj, prim, x, y, w, h);
  pobj_prim_set_uvwh(obj, prim, u, v, w, h, e->clut, semi);
  pobj_prim_set_rgb(obj, prim, grey, grey, grey);
  return prim + 1;
}

// A period is one turn of 4096 units: period 40 at s = 50 gives 1024, the peak of the sine. The
// period must not be 0, as it divides.
int msel_wave_sin(u32 s, u32 period) { return isin(static_cast<int>(4096u * (s % period) / period)); }
int msel_wave_cos(u32 s, u32 period) { return icos(static_cast<int>(4096u * (s % period) / period)); }
