// Primitive layers and the sprite pool. A primitive layer is a list of up
// to 200 sprites drawn in one call as a ring that starts at a chosen
// element; the sprite pool holds 256 sprite records that are drawn the
// moment they are set. Both exist once per value of g_draw_w.buffer_id.
//
// Needs: the executor (prim.cpp), the sprite registry's entries (tex_bind)
// for the pool, the empty drawing-area and link hooks.
// Leaves out: clipping; the clip header is handed to hooks that do nothing.
#include "render/prim.h"

#include "core/hooks.h"      // gfx_prim_set_area_nop, gfx_prim_link_zero
#include "render/draw_buf.h" // g_draw_w
#include "render/gs_state.h" // gs_rect16
#include "render/spr.h"      // tex_bind

namespace {

struct LayerWork {
  prim_layer layers[2][PRIM_LAYER_LISTS];   // one set per value of buffer_id
  prim_rec pool[2][SPRITE_POOL_SLOTS];      // the sprite pool
};

LayerWork g_layer;

int buf() { return g_draw_w.buffer_id & 1; }
prim_layer& cur(int layer) { return g_layer.layers[buf()][layer]; }
prim_rec& elem(int layer, int n) { return cur(layer).elem[n].rec; }

constexpr s8 BLEND_OFF_7 = -8;

} // namespace

void prim_layer_init_all() {
  for (int b = 0; b < 2; b++)
    for (int l = 0; l < PRIM_LAYER_LISTS; l++) {
      prim_layer& pl = g_layer.layers[b][l];
      pl = prim_layer{};
      for (prim_layer_elem& e : pl.elem) {
        e.rec.code = PRIM_SPRT;
        e.rec.tex = -1;
      }
      pl.blend = BLEND_OFF_7;
      pl.prio = 15;
      const gs_rect16 area[2] = {{0, 256, 640, 448}, {0, 0, 640, 448}};
      for (int d = 0; d < 2; d++) {
        gfx_prim_set_area_nop(&pl.head_start[d], &area[d]);
        gfx_prim_set_area_nop(&pl.head_end[d], &area[d]);
      }
      for (prim_layer_elem& e : pl.elem) gfx_prim_link_zero(&e, &e.rec);
    }
}

prim_layer* prim_layer_get(int buffer, int layer) { return &g_layer.layers[buffer & 1][layer]; }

void prim_layer_open(int layer, int flag) {
  prim_layer& pl = cur(layer);
  pl.count = 0;
  pl.start = 0;
  pl.open = static_cast<u16>(flag & 0xFF);
}

int prim_layer_count(int layer, int c) {
  prim_layer& pl = cur(layer);
  if (c >= 0) pl.count = static_cast<s16>(c);
  return pl.count;
}

int prim_layer_start(int layer, int s) {
  prim_layer& pl = cur(layer);
  if (s >= 0) pl.start = static_cast<s16>(s);
  return pl.start;
}

void prim_layer_set_prio(int layer, int prio) { cur(layer).prio = static_cast<s16>(prio); }
void prim_layer_set_tex(int layer, int n, int slot) { elem(layer, n).tex = static_cast<s16>(slot); }

void prim_layer_set_xy(int layer, int n, int x, int y) {
  prim_rec& p = elem(layer, n);
  p.sprt.x = static_cast<s16>(x);
  p.sprt.y = static_cast<s16>(y);
}

void prim_layer_set_rgb(int layer, int n, int r, int g, int b) {
  prim_rec& p = elem(layer, n);
  p.r = static_cast<u8>(r), p.g = static_cast<u8>(g), p.b = static_cast<u8>(b);
}

void prim_layer_set_pal(int layer, int n, int, int pal) { prim_spr_set_pal(&elem(layer, n), pal); }

void prim_layer_set_uvwh(int layer, int n, int u, int v, int w, int h, int clut, int semi) {
  prim_layer_elem& e = cur(layer).elem[n];
  e.mode_word = static_cast<u32>(semi);
  prim_rec& p = e.rec;
  p.semi = semi >= 0 ? 1 : 0;
  p.sprt.u = static_cast<s16>(u);
  p.sprt.v = static_cast<s16>(v);
  p.sprt.w = static_cast<s16>(w);
  p.sprt.h = static_cast<s16>(h);
  p.sprt.clut = static_cast<s16>(clut);
  p.sprt.abr = static_cast<s16>(semi);
}

void prim_layer_set_blend(int layer, int b) {
  prim_layer& pl = cur(layer);
  bool on = false;
  if (!prim_blend_step(&pl.blend, b, &on)) return;
  for (int i = 0; i < pl.count; i++) {
    pl.elem[i].rec.semi = on ? 1 : 0;
    pl.elem[i].mode_word = static_cast<u32>(pl.blend);
  }
}

void prim_layer_enable_header(int layer, int x, int y, int w, int h) {
  for (int b = 0; b < 2; b++) g_layer.layers[b][layer].header_on = x < 0 ? 0 : 1;
  if (x < 0) return;
  prim_layer& pl = cur(layer);
  const gs_rect16 area[2] = {{static_cast<s16>(x), static_cast<s16>(y + 256), static_cast<s16>(w), static_cast<s16>(h)},
                             {static_cast<s16>(x), static_cast<s16>(y), static_cast<s16>(w), static_cast<s16>(h)}};
  for (int d = 0; d < 2; d++) gfx_prim_set_area_nop(&pl.head_end[d], &area[d]);
}

// Elements start - 1 down to 0, then count - 1 down to start: a writer that
// puts its newest element at start - 1 and moves start on gets the newest
// drawn first and the oldest on top.
void prim_layer_disp(int layer) {
  prim_layer& pl = cur(layer);
  if (!pl.open) return;
  int d = buf();
  if (pl.header_on) prim_exec(pl.prio, &pl.head_start[d]);
  for (int i = pl.start - 1; i >= 0; i--) prim_exec(pl.prio, &pl.elem[i].rec);
  for (int i = pl.count - 1; i >= pl.start; i--) prim_exec(pl.prio, &pl.elem[i].rec);
  if (pl.header_on) prim_exec(pl.prio, &pl.head_end[d]);
}

prim_rec* sprite_pool_get(int slot) {
  return &g_layer.pool[buf()][slot >= 0 && slot < SPRITE_POOL_SLOTS ? slot : 0];
}

// The texel start is aligned for the PS1-style picture modes: clut 0 to 4
// texels, 1 to 2; the sprite grows left by as much, so the requested texel
// stays at the requested screen x, and its width is rounded up to the same
// step.
int sprite_set(int slot, int layer, int mode, int r, int g, int b, int x, int y, int, int, const tex_bind* entry,
               int u_ofs, int v_ofs, int tw, int th) {
  int tu = entry->px + u_ofs;
  int tv = entry->py + v_ofs;
  int step = entry->clut == 0 ? 4 : entry->clut == 1 ? 2 : 1;
  int a = tu & (step - 1);
  tu -= a;
  x -= a;
  int width = (tw + a + step - 1) / step * step;
  prim_rec* p = sprite_pool_get(slot);
  p->code = PRIM_SPRT;
  p->tex = entry->id;
  p->semi = mode != -1 ? 1 : 0;
  p->sprt.x = static_cast<s16>(x);
  p->sprt.y = static_cast<s16>(y);
  p->sprt.u = static_cast<s16>(tu);
  p->sprt.v = static_cast<s16>(tv);
  p->sprt.w = static_cast<s16>(width);
  p->sprt.h = static_cast<s16>(th);
  p->r = static_cast<u8>(r), p->g = static_cast<u8>(g), p->b = static_cast<u8>(b);
  p->sprt.clut = 0;
  p->sprt.abr = static_cast<s16>(mode);
  prim_exec(layer, p);
  return slot + 1;
}

int sprite_set_full(int slot, int layer, int grey, const tex_bind* entry) {
  return sprite_set(slot, layer, -1, grey, grey, grey, -320, -224, 640, 448, entry, 0, 0, 640, 448);
}

int sprite_set_abr(int slot, int layer, int mode, int r, int g, int b, int x, int y, const tex_bind* entry,
                   int u_ofs, int v_ofs, int w, int h) {
  if (w < 0) w = entry->pw;
  if (h < 0) h = entry->ph;
  return sprite_set(slot, layer, mode, r, g, b, x, y, w, h, entry, u_ofs, v_ofs, w, h);
}

int sprite_set_grey(int slot, int layer, int grey, int x, int y, const tex_bind* entry, int u_ofs, int v_ofs,
                    int w, int h) {
  return sprite_set_abr(slot, layer, -1, grey, grey, grey, x, y, entry, u_ofs, v_ofs, w, h);
}

int sprite_set_rgb(int slot, int layer, int r, int g, int b, int x, int y, const tex_bind* entry, int u_ofs,
                   int v_ofs, int w, int h) {
  return sprite_set_abr(slot, layer, -1, r, g, b, x, y, entry, u_ofs, v_ofs, w, h);
}
