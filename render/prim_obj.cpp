// Primitive objects: ten numbered pools of 256 records per bank, filled by
// a screen record by record during a frame and drawn in one call at the
// object's layer, last record first, with object-wide colour,
// semi-transparency and CLUT settings.
//
// Needs: the executor (prim.cpp), g_draw_w.buffer_id for the bank, the
// empty drawing-area and tile hooks that receive the clip header.
// Leaves out: clipping; the clip header is handed to hooks that do nothing
// and only takes a sequence number when drawn.
#include "render/prim.h"

#include "core/hooks.h"      // gfx_prim_set_area_nop, gfx_prim_set_tile_nop
#include "render/draw_buf.h" // g_draw_w
#include "render/gs_state.h" // gs_rect16

namespace {

struct PobjWork {
  prim_obj banks[2][POBJ_OBJECTS]; // one bank per value of buffer_id
};

PobjWork g_pobj;

prim_obj& cur(int obj) { return g_pobj.banks[g_draw_w.buffer_id & 1][obj]; }
prim_rec& rec(int obj, int n) { return cur(obj).prims[n]; }

// The blend with semi-transparency off remembering mode 7.
constexpr s8 BLEND_OFF_7 = -8;

// Writes the semi-transparency byte of records 0..count-1 after a switch.
void set_semi(prim_obj& o, bool on) {
  for (int i = 0; i < o.count; i++) o.prims[i].semi = on ? 1 : 0;
}

} // namespace

bool prim_blend_step(s8* cur_blend, int b, bool* on) {
  s8 cur_b = *cur_blend;
  if (b == cur_b) return false;
  if (b < 0) {
    if (cur_b < 0) return false;
    *cur_blend = static_cast<s8>(-1 - cur_b);
    *on = false;
    return true;
  }
  *cur_blend = static_cast<s8>(b);
  *on = true;
  return cur_b < 0;
}

void pobj_init_all() {
  for (int bank = 0; bank < 2; bank++)
    for (int obj = 0; obj < POBJ_OBJECTS; obj++) {
      prim_obj& o = g_pobj.banks[bank][obj];
      o = prim_obj{};
      for (prim_rec& p : o.prims) {
        p.code = PRIM_FT4;
        p.tex = -1;
      }
      o.mode = 1;
      o.blend = BLEND_OFF_7;
      o.rx = 0, o.ry = 0, o.rw = 320, o.rh = 240;
      o.clut_x = 0, o.clut_y = 512;
      o.layer = 15;
      const gs_rect16 area = {0, static_cast<s16>((1 - bank) * 256), 640, 448};
      const gs_rect16 tile = {0, static_cast<s16>((1 - bank) * 256), 320, 240};
      for (prim_rec& h : o.header) gfx_prim_set_area_nop(&h, &area);
      for (prim_rec& h : o.header) gfx_prim_set_tile_nop(&h, &tile);
    }
}

prim_obj* pobj_get(int bank, int obj) { return &g_pobj.banks[bank & 1][obj]; }

void pobj_set_kind(int obj, int kind) {
  prim_obj& o = cur(obj);
  switch (kind & 0xFF) {
  case POBJ_KIND_RESET:
    o.count = 0;
    o.kind = POBJ_KIND_NONE;
    o.layer = 15;
    o.mode = 1;
    o.blend = BLEND_OFF_7;
    o.rx = -1, o.ry = -1, o.rw = 0, o.rh = 0;
    o.clut_x = -1, o.clut_y = -1;
    o.r = o.g = o.b = 0;
    break;
  case POBJ_KIND_RAW:
    o.kind = POBJ_KIND_RAW;
    o.count = 0;
    break;
  default: // no screen builds other kinds
    break;
  }
}

int pobj_set_count(int obj, int n) {
  prim_obj& o = cur(obj);
  if (n >= 0) o.count = static_cast<s16>(n);
  return o.count;
}

void pobj_set_layer(int obj, int layer) { cur(obj).layer = static_cast<s16>(layer); }

void pobj_set_color(int obj, int r, int g, int b) {
  prim_obj& o = cur(obj);
  if (o.r == r && o.g == g && o.b == b) return;
  o.r = static_cast<s16>(r), o.g = static_cast<s16>(g), o.b = static_cast<s16>(b);
  if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) return;
  for (int i = 0; i < o.count; i++) {
    o.prims[i].r = static_cast<u8>(r);
    o.prims[i].g = static_cast<u8>(g);
    o.prims[i].b = static_cast<u8>(b);
  }
}

void pobj_set_blend(int obj, int b) {
  prim_obj& o = cur(obj);
  bool on = false;
  if (prim_blend_step(&o.blend, b, &on)) set_semi(o, on);
}

u16 pobj_clut_id(int x, int y) {
  if (x == 0 && y == 0) return 0;
  return static_cast<u16>(y << 6 | ((x >> 4) & 63));
}

void pobj_set_clut(int obj, int x, int y) {
  prim_obj& o = cur(obj);
  if (o.clut_x == x && o.clut_y == y) return;
  o.clut_x = static_cast<s16>(x), o.clut_y = static_cast<s16>(y);
  if (o.kind != POBJ_KIND_RAW) return;
  u16 id = pobj_clut_id(x, y);
  int n = id == 0 ? POBJ_RECORDS : o.count;
  for (int i = 0; i < n; i++) o.prims[i].ft4.v[0].word = static_cast<s16>(id);
}

void pobj_set_rect(int obj, int x, int y, int w, int h, int mode) {
  prim_obj& o = cur(obj);
  o.rx = static_cast<s16>(x), o.ry = static_cast<s16>(y), o.rw = static_cast<s16>(w), o.rh = static_cast<s16>(h);
  o.mode = static_cast<u8>(mode);
}

void pobj_enable_header(int obj, int x, int y, int w, int h) {
  for (int bank = 0; bank < 2; bank++) {
    prim_obj& o = g_pobj.banks[bank][obj];
    o.header_on[0] = x < 0 ? 0 : 1;
    if (x < 0) continue;
    const gs_rect16 area = {static_cast<s16>(x), static_cast<s16>(bank == 0 ? y + 256 : y), static_cast<s16>(w),
                            static_cast<s16>(h)};
    gfx_prim_set_area_nop(&o.header[0], &area);
  }
}

void pobj_disp(int obj) {
  prim_obj& o = cur(obj);
  if (o.kind == POBJ_KIND_NONE || o.count <= 0) return;
  for (int i = o.count - 1; i >= 0; i--) prim_exec(o.layer, &o.prims[i]);
  for (int h = 0; h < 2; h++)
    if (o.header_on[h]) prim_exec(o.layer, &o.header[h]);
}

void pobj_prim_set_tex(int obj, int n, int slot) { rec(obj, n).tex = static_cast<s16>(slot); }

void pobj_prim_set_rgb(int obj, int n, int r, int g, int b) {
  prim_rec& p = rec(obj, n);
  p.r = static_cast<u8>(r), p.g = static_cast<u8>(g), p.b = static_cast<u8>(b);
}

void pobj_prim_set_xywh(int obj, int n, int x, int y, int w, int h) {
  const s32 xs[4] = {x, x + w, x, x + w};
  const s32 ys[4] = {y, y, y + h, y + h};
  pobj_prim_set_xy4(obj, n, xs, ys);
}

void pobj_prim_set_xy4(int obj, int n, const s32* x, const s32* y) {
  prim_tv* v = rec(obj, n).ft4.v;
  for (int k = 0; k < 4; k++) {
    v[k].x = static_cast<s16>(x[k]);
    v[k].y = static_cast<s16>(y[k]);
  }
}

// The clut argument has no effect: callers pass the registry entry's field.
void pobj_prim_set_uvwh(int obj, int n, int u, int v, int w, int h, int, int semi) {
  prim_rec& p = rec(obj, n);
  p.semi = semi >= 0 ? 1 : 0;
  const int us[4] = {u, u + w, u, u + w};
  const int vs[4] = {v, v, v + h, v + h};
  for (int k = 0; k < 4; k++) {
    p.ft4.v[k].u = static_cast<s16>(us[k]);
    p.ft4.v[k].v = static_cast<s16>(vs[k]);
  }
  p.ft4.v[0].word = 0;                      // CLUT id
  p.ft4.v[1].word = 0;                      // page word
  p.ft4.v[3].word = static_cast<s16>(semi); // semi-transparency mode
}

void pobj_prim_set_pal(int obj, int n, int pal) { prim_ft4_set_pal(&rec(obj, n), pal); }
void pobj_prim_clear_pal(int obj, int n) { prim_ft4_set_pal(&rec(obj, n), 0); }
void pobj_prim_set_clut(int obj, int n, int id) { prim_ft4_set_clut(&rec(obj, n), id); }
void pobj_prim_set_tpage1(int obj, int n) { prim_ft4_set_tpage(&rec(obj, n), 1); }
