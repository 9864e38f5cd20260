// The two drawing calls the front-end helpers and screens share: a
// registry sprite 1:1 from its texture place, and a flat rectangle, both
// alpha-blended into the sorted layers by z / 4096.
#include "src/CS/fe_parts/fe_parts.h"

#include "render/gs_pkt.h"  // GS_FLG_SEMI
#include "render/gs_prim.h" // gs_sprite, gs_rect
#include "render/spr.h"     // spr_get, spr_use

void fe_sprite(int id, int x, int y, int u, int v, int w, int h, int z, int r, int g, int b, int a) {
  if (w <= 0 || h <= 0) return;
  const tex_bind* known = spr_get(id);
  if (!known || known->state != 1) return;
  const tex_bind* e = spr_use(id);
  gs_sprite_rec s = {};
  s.x0.fd = static_cast<f32>(x);
  s.y0.fd = static_cast<f32>(y);
  s.z0 = static_cast<u32>(z);
  s.w = static_cast<f32>(w);
  s.h = static_cast<f32>(h);
  s.u = static_cast<f32>(e->px + u);
  s.v = static_cast<f32>(e->py + v);
  s.r0 = static_cast<u8>(r), s.g0 = static_cast<u8>(g), s.b0 = static_cast<u8>(b), s.a0 = static_cast<u8>(a);
  s.flg = GS_FLG_SEMI;
  gs_sprite(&s);
}

void fe_rect(int x, int y, int w, int h, int z, int r, int g, int b, int a) {
  if (w <= 0 || h <= 0) return;
  gs_rect_rec q = {};
  q.x0.fd = static_cast<f32>(x);
  q.y0.fd = static_cast<f32>(y);
  q.z0 = static_cast<u32>(z);
  q.w = static_cast<f32>(w);
  q.h = static_cast<f32>(h);
  q.r0 = static_cast<u8>(r), q.g0 = static_cast<u8>(g), q.b0 = static_cast<u8>(b), q.a0 = static_cast<u8>(a);
  q.flg = GS_FLG_SEMI;
  gs_rect(&q);
}
