// The primitive executor: one record becomes one draw record of the packet
// layer at one of 16 priority layers, with its z taken from the layer's
// sequence counter; and the record setters.
//
// Needs: the 2D submitters (gs_prim.h), layer selection and register
// writes (gs_pkt.h), the ALPHA_1 shadow (gs_state.h), the texture slots
// (tex_use, tex_set_clut).
// Leaves out: the pools of records (prim_obj.cpp, prim_layer.cpp).
//
// Opaque records go straight to packet channel 0, where the depth test
// orders them by z; semi-transparent ones go to the sorted layer the top
// four bits of z name, 15 - layer, so layer 0 is drawn last, in front.
#include "render/prim.h"

#include "render/gs_pkt.h"   // gs_set_layer, gs_set_reg
#include "render/gs_prim.h"  // submitters and their records
#include "render/gs_regs.h"  // blends
#include "render/gs_state.h" // gs_reg_get
#include "render/tex.h"      // tex_use, tex_set_clut

#include "platform/gs/gs.h" // GS_ALPHA_1

#include <cstddef> // offsetof

// The CLUT id is one field for codes 5, 6 and 7.
static_assert(offsetof(prim_rec, sprt.clut) == 16 && offsetof(prim_rec, ft4.v[0].word) == 16 &&
              offsetof(prim_rec, gt4.v0.word) == 16);
static_assert(sizeof(prim_rec) == 72);

namespace {

struct PrimWork {
  u32 z_counters[PRIM_LAYERS]; // indexed by 15 - layer, the sorted layer
};

PrimWork g_prim;

// The GS blend of semi-transparency modes 0 to 2.
constexpr u64 k_alpha[3] = {GS_ALPHA_HALF, GS_ALPHA_ADD, GS_ALPHA_SUB};

constexpr u8 ALPHA_FULL = 0x80;
constexpr u8 ALPHA_HALF = 0x40;
constexpr s32 FLG_SEMI = GS_FLG_SEMI;
constexpr f32 GT4_INSET = 0.00001f;

// The sequence takes the low twelve bits of z; a layer that receives 4,096
// primitives or more in a frame keeps giving the last sequence number, so
// the count never reaches into the layer bits.
constexpr u32 SEQ_LAST = 0xFFF;

// z of the next primitive at layer L, sign-extended from 16 bits; the
// layer's counter moves on.
u32 take_z(int layer) {
  int seq = 15 - layer;
  u32 n = g_prim.z_counters[seq]++;
  u16 z16 = static_cast<u16>(seq << 12 | (n < SEQ_LAST ? n : SEQ_LAST));
  return static_cast<u32>(static_cast<s32>(static_cast<s16>(z16)));
}

gs_xy fxy(int v) {
  gs_xy c;
  c.fd = static_cast<f32>(v);
  return c;
}

void untextured(const prim_rec* p, u32 z) {
  u8 a = p->semi ? ALPHA_HALF : ALPHA_FULL;
  s32 flg = p->semi ? FLG_SEMI : 0;
  if (p->code == PRIM_RECT) {
    gs_rect_rec r = {};
    r.x0 = fxy(p->rect.x);
    r.y0 = fxy(p->rect.y);
    r.z0 = z;
    r.w = p->rect.w;
    r.h = p->rect.h;
    r.r0 = p->r, r.g0 = p->g, r.b0 = p->b, r.a0 = a;
    r.flg = flg;
    gs_rect(&r);
    return;
  }
  // Codes 2 to 4: one, two or three joined lines.
  const s16* xy = p->lines.xy;
  for (int i = 0; i < p->code - 1; i++) {
    gs_line_rec l = {};
    l.x0 = fxy(xy[2 * i]);
    l.y0 = fxy(xy[2 * i + 1]);
    l.x1 = fxy(xy[2 * i + 2]);
    l.y1 = fxy(xy[2 * i + 3]);
    l.z0 = l.z1 = z;
    l.r0 = p->r, l.g0 = p->g, l.b0 = p->b, l.a0 = a;
    l.flg = flg;
    gs_line(&l);
  }
}

// CLUT id, palette and semi-transparency mode of a textured record.
u16 clut_of(const prim_rec* p) { return static_cast<u16>(p->sprt.clut); }

int pal_of(const prim_rec* p) {
  if (p->code == PRIM_SPRT) return p->sprt.pal;
  if (p->code == PRIM_FT4) return p->ft4.v[2].word;
  return p->gt4.g[1].t.word;
}

int mode_of(const prim_rec* p) {
  if (p->code == PRIM_SPRT) return p->sprt.abr;
  if (p->code == PRIM_FT4) return p->ft4.v[3].word;
  return p->gt4.g[2].t.word;
}

void sprite(const prim_rec* p, u32 z, u8 a, s32 flg) {
  gs_sprite_rec s = {};
  s.x0 = fxy(p->sprt.x);
  s.y0 = fxy(p->sprt.y);
  s.z0 = z;
  s.w = p->sprt.w;
  s.h = p->sprt.h;
  s.u = p->sprt.u;
  s.v = p->sprt.v;
  s.r0 = p->r, s.g0 = p->g, s.b0 = p->b, s.a0 = a;
  s.flg = flg;
  gs_sprite(&s);
}

// Half a texel is added on the far edges, so the last texel column and row
// are sampled whole.
void quad_ft(const prim_rec* p, u32 z, const tex_slot& t, s32 flg) {
  const prim_tv* v = p->ft4.v;
  gs_quad_ft_rec q = {};
  gs_xy* xy[4][2] = {{&q.x0, &q.y0}, {&q.x1, &q.y1}, {&q.x2, &q.y2}, {&q.x3, &q.y3}};
  f32* stq[4][3] = {{&q.s0, &q.t0, &q.q0}, {&q.s1, &q.t1, &q.q1}, {&q.s2, &q.t2, &q.q2}, {&q.s3, &q.t3, &q.q3}};
  for (int k = 0; k < 4; k++) {
    *xy[k][0] = fxy(v[k].x);
    *xy[k][1] = fxy(v[k].y);
    f32 du = (k & 1) ? 0.5f : 0.0f;
    f32 dv = (k & 2) ? 0.5f : 0.0f;
    *stq[k][0] = (static_cast<f32>(v[k].u) + du) / t.rw;
    *stq[k][1] = (static_cast<f32>(v[k].v) + dv) / t.rh;
    *stq[k][2] = 1.0f;
  }
  q.z0 = q.z1 = q.z2 = q.z3 = z;
  q.r0 = p->r, q.g0 = p->g, q.b0 = p->b, q.a0 = ALPHA_FULL;
  q.flg = flg;
  gs_quad_ft(&q);
}

// The texture rectangle is pulled in by a hair on every side instead.
void quad_gt(const prim_rec* p, u32 z, const tex_slot& t, s32 flg) {
  const prim_tv* v[4] = {&p->gt4.v0, &p->gt4.g[0].t, &p->gt4.g[1].t, &p->gt4.g[2].t};
  gs_quad_gt_rec q = {};
  gs_xy* xy[4][2] = {{&q.x0, &q.y0}, {&q.x1, &q.y1}, {&q.x2, &q.y2}, {&q.x3, &q.y3}};
  f32* stq[4][3] = {{&q.s0, &q.t0, &q.q0}, {&q.s1, &q.t1, &q.q1}, {&q.s2, &q.t2, &q.q2}, {&q.s3, &q.t3, &q.q3}};
  u8* rgba[4][4] = {{&q.r0, &q.g0, &q.b0, &q.a0},
                    {&q.r1, &q.g1, &q.b1, &q.a1},
                    {&q.r2, &q.g2, &q.b2, &q.a2},
                    {&q.r3, &q.g3, &q.b3, &q.a3}};
  for (int k = 0; k < 4; k++) {
    *xy[k][0] = fxy(v[k]->x);
    *xy[k][1] = fxy(v[k]->y);
    f32 es = (k & 1) ? -GT4_INSET : GT4_INSET;
    f32 et = (k & 2) ? -GT4_INSET : GT4_INSET;
    *stq[k][0] = static_cast<f32>(v[k]->u) / t.rw + es;
    *stq[k][1] = static_cast<f32>(v[k]->v) / t.rh + et;
    *stq[k][2] = 1.0f;
    if (k == 0) {
      *rgba[0][0] = p->r, *rgba[0][1] = p->g, *rgba[0][2] = p->b;
    } else {
      const prim_gv& g = p->gt4.g[k - 1];
      *rgba[k][0] = static_cast<u8>(g.r), *rgba[k][1] = static_cast<u8>(g.g), *rgba[k][2] = static_cast<u8>(g.b);
    }
    *rgba[k][3] = ALPHA_FULL;
  }
  q.z0 = q.z1 = q.z2 = q.z3 = z;
  q.flg = flg;
  gs_quad_gt(&q);
}

void textured(prim_rec* p, u32 z) {
  // The slot is made resident before it is pointed at another CLUT: an
  // upload writes the slot's own CLUT block into its TEX0.
  tex_slot t;
  if (tex_use(&t, p->tex) < 0) return;
  u16 clut = clut_of(p);
  if (clut != 0) tex_set_clut(PRIM_CLUT_BASE + 4u * (clut - 1u), 1, p->tex);
  s32 flg = (pal_of(p) & 15) << 4;
  int mode = mode_of(p);
  u8 a = ALPHA_FULL;
  bool semi = p->semi != 0 || (p->code == PRIM_SPRT && mode == 4);
  if (semi) {
    flg |= FLG_SEMI;
    gs_set_layer(z, 2);
    if (mode >= 0 && mode <= 2) {
      gs_set_reg(k_alpha[mode], GS_ALPHA_1, GS_TARGET_LAYER);
    } else if (mode == 3) {
      gs_set_reg(GS_ALPHA_BY_FIX | gs_val(ALPHA_FIX, p->r), GS_ALPHA_1, GS_TARGET_LAYER);
      p->r = p->g = p->b = 128;
    } else if (mode == 4 && p->code == PRIM_SPRT) {
      // The default blend (source alpha) then blends by r/128.
      a = p->r;
      p->r = p->g = p->b = 128;
    }
  }
  if (p->code == PRIM_SPRT)
    sprite(p, z, a, flg);
  else if (p->code == PRIM_FT4)
    quad_ft(p, z, t, flg);
  else
    quad_gt(p, z, t, flg);
  if (semi) {
    // The layer's blend goes back to the GS state's value.
    gs_set_layer(z, 2);
    gs_set_reg(gs_reg_get(GS_ALPHA_1), GS_ALPHA_1, GS_TARGET_LAYER);
  }
}

} // namespace

void prim_exec(int layer, prim_rec* p) {
  if (layer < 0 || layer >= PRIM_LAYERS) return;
  // A record that draws nothing still takes its sequence number.
  u32 z = take_z(layer);
  if (p->code == PRIM_NONE || p->code > PRIM_GT4) return;
  if (p->code < PRIM_SPRT)
    untextured(p, z);
  else
    textured(p, z);
}

void prim_z_reset() {
  for (u32& c : g_prim.z_counters) c = 0;
}

void prim_set_rect(prim_rec* p) { p->code = PRIM_RECT; }
void prim_set_sprt(prim_rec* p) { p->code = PRIM_SPRT; }
void prim_set_ft4(prim_rec* p) { p->code = PRIM_FT4; }
void prim_set_gt4(prim_rec* p) { p->code = PRIM_GT4; }
void prim_set_tex(prim_rec* p, int slot) { p->tex = static_cast<s16>(slot); }
void prim_set_semitrans(prim_rec* p, int on) { p->semi = static_cast<u8>(on); }
void prim_spr_set_clut(prim_rec* p, int id) { p->sprt.clut = static_cast<s16>(id); }
void prim_ft4_set_clut(prim_rec* p, int id) { p->ft4.v[0].word = static_cast<s16>(id); }
void prim_gt4_set_clut(prim_rec* p, int id) { p->gt4.v0.word = static_cast<s16>(id); }
void prim_spr_set_pal(prim_rec* p, int pal) { p->sprt.pal = static_cast<s16>(pal); }
void prim_spr_set_abr(prim_rec* p, int mode) { p->sprt.abr = static_cast<s16>(mode); }
void prim_ft4_set_pal(prim_rec* p, int pal) { p->ft4.v[2].word = static_cast<s16>(pal); }
void prim_ft4_set_abr(prim_rec* p, int mode) { p->ft4.v[3].word = static_cast<s16>(mode); }
void prim_ft4_set_tpage(prim_rec* p, int page) { p->ft4.v[1].word = static_cast<s16>(page); }
void prim_gt4_set_pal(prim_rec* p, int pal) { p->gt4.g[1].t.word = static_cast<s16>(pal); }
void prim_gt4_set_abr(prim_rec* p, int mode) { p->gt4.g[2].t.word = static_cast<s16>(mode); }
