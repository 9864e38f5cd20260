// The twelve 2D primitive submitters: the target and sorted-layer choice
// every one of them makes, then its GIF packets.
//
// Needs: the packet writers (gs_pkt.cpp), the texture module's current slot
// and its palette selection for the sprites and textured quads.
// Leaves out: texture residency; a textured primitive draws with whatever
// texture was selected before it.
#include "render/gs_prim.h"

#include "render/gs_pkt.h"  // writers, layers, coordinates, marks
#include "render/gs_regs.h" // gs_gif_regs
#include "render/render.h" // tex_cur_slot, tex_select_palette

#include "platform/gs/gs.h"       // register numbers, GIF tag fields

namespace {

// PRIM values: the type, Gouraud (IIP), textured (TME), UV coordinates
// (FST); ABE and CTXT are added from the draw flags.
constexpr u32 P_LINE = GS_PRIM_LINE;
constexpr u32 P_LINE_G = GS_PRIM_LINE | 1u << PRIM_IIP.pos;
constexpr u32 P_STRIP = GS_PRIM_LINESTRIP;
constexpr u32 P_STRIP_G = GS_PRIM_LINESTRIP | 1u << PRIM_IIP.pos;
constexpr u32 P_TRI = GS_PRIM_TRI;
constexpr u32 P_TRI_G = GS_PRIM_TRI | 1u << PRIM_IIP.pos;
constexpr u32 P_FAN = GS_PRIM_TRIFAN;
constexpr u32 P_FAN_T = GS_PRIM_TRIFAN | 1u << PRIM_TME.pos;
constexpr u32 P_FAN_GT = P_FAN_T | 1u << PRIM_IIP.pos;
constexpr u32 P_SPRITE_UV = GS_PRIM_SPRITE | 1u << PRIM_TME.pos | 1u << PRIM_FST.pos;
static_assert(P_SPRITE_UV == 0x116 && P_FAN_T == 0x15 && P_FAN_GT == 0x1D && P_TRI_G == 0xB && P_LINE_G == 9 &&
              P_STRIP_G == 0xA);

constexpr u64 REGS_RGBAQ = gs_gif_regs({GS_RGBAQ});
constexpr u64 REGS_UV_XYZ2 = gs_gif_regs({GS_UV, GS_XYZ2});
constexpr u64 REGS_XYZ2 = gs_gif_regs({GS_XYZ2});
constexpr u64 REGS_RGBAQ_XYZ2 = gs_gif_regs({GS_RGBAQ, GS_XYZ2});
constexpr u64 REGS_ST_RGBAQ_XYZ2 = gs_gif_regs({GS_ST, GS_RGBAQ, GS_XYZ2});

// Where a primitive goes, and the texture slot + 1 and palette a redirected
// textured primitive carries in its first GIF tag for the flattening.
struct Dest {
  int target;
  u64 carry;
};

Dest dest_of(s32 flg, u32 z0, u32 room, bool textured) {
  int target = flg & GS_FLG_TARGET;
  // Stops on a target that does not exist (untextured primitives stop as
  // they take their room).
  if (textured) gs_pkt_room(target);
  int pal = (flg & GS_FLG_PALETTE) >> 4;
  if (textured) tex_select_palette(tex_cur_slot(), target, pal);
  Dest d = {target, 0};
  if ((flg & GS_FLG_SEMI) && target == GS_TARGET_CH0) {
    gs_set_layer(z0, room);
    d.target = GS_TARGET_LAYER;
    int slot = tex_cur_slot();
    if (textured && slot >= 0) d.carry = gs_val(GIFMARK_SLOT, static_cast<u64>(slot + 1)) | gs_val(GIFMARK_PALETTE, pal);
  }
  return d;
}

u32 prim_of(s32 flg, u32 prim, bool ctxt) {
  if (flg & GS_FLG_SEMI) prim |= 1u << PRIM_ABE.pos;
  if (ctxt && (flg & GS_FLG_CTXT2)) prim |= 1u << PRIM_CTXT.pos;
  return prim;
}

bool units(s32 flg) { return (flg & GS_FLG_GS_UNITS) != 0; }
s32 gx(gs_xy v, s32 flg) { return units(flg) ? v.id : gs_coord_x(v.fd); }
s32 gy(gs_xy v, s32 flg) { return units(flg) ? v.id : gs_coord_y(v.fd); }

void tag(int t, u32 nloop, u32 pre, u32 prim, u32 nreg, u64 regs, u64 carry = 0) {
  gs_put_qword(t, gs_gif_tag(nloop, 1, pre, prim, GIF_FLG_PACKED, nreg) | carry, regs);
}
void rgba(int t, u8 r, u8 g, u8 b, u8 a) { gs_put_ints(t, r, g, b, a); }
void xyz(int t, s32 x, s32 y, u32 z) { gs_put_ints(t, x, y, static_cast<s32>(z), 0); }
void uv(int t, s32 u, s32 v) { gs_put_ints(t, u, v, 0, 0); }
void st(int t, f32 s, f32 tt, f32 q) { gs_put_floats(t, s, tt, q, 0.0f); }

// The two-register sprite packet shared by both sprite submitters.
void sprite_packets(const Dest& d, s32 flg, u8 r, u8 g, u8 b, u8 a, s32 u0, s32 v0, s32 x0, s32 y0, u32 z0,
                    s32 u1, s32 v1, s32 x1, s32 y1, u32 z1) {
  int t = d.target;
  tag(t, 1, 0, 0, 1, REGS_RGBAQ, d.carry);
  rgba(t, r, g, b, a);
  tag(t, 2, 1, prim_of(flg, P_SPRITE_UV, true), 2, REGS_UV_XYZ2);
  uv(t, u0, v0);
  xyz(t, x0, y0, z0);
  uv(t, u1, v1);
  xyz(t, x1, y1, z1);
}

} // namespace

void gs_sprite(const gs_sprite_rec* r) {
  Dest d = dest_of(r->flg, r->z0, 7, true);
  if (!gs_pkt_reserve(d.target, 7)) return;
  s32 u1 = gs_ftoi(16.0f * (r->u + r->w));
  s32 v1 = gs_ftoi(16.0f * (r->v + r->h));
  if (units(r->flg))
    sprite_packets(d, r->flg, r->r0, r->g0, r->b0, r->a0, gs_ftoi(16.0f * r->u), gs_ftoi(16.0f * r->v), r->x0.id,
                   r->y0.id, r->z0, u1, v1, gs_ftoi(static_cast<f32>(r->x0.id) + 16.0f * r->w),
                   gs_ftoi(static_cast<f32>(r->y0.id) + 16.0f * r->h), r->z0);
  else
    sprite_packets(d, r->flg, r->r0, r->g0, r->b0, r->a0, gs_ftoi(16.0f * r->u) + 1, gs_ftoi(16.0f * r->v) + 1,
                   gs_coord_x(r->x0.fd), gs_coord_y(r->y0.fd), r->z0, u1, v1, gs_coord_x(r->x0.fd + r->w),
                   gs_coord_y(r->y0.fd + r->h), r->z0);
}

void gs_sprite_scaled(const gs_sprite_scaled_rec* r) {
  Dest d = dest_of(r->flg, r->z0, 7, true);
  if (!gs_pkt_reserve(d.target, 7)) return;
  s32 first = units(r->flg) ? 0 : 1;
  sprite_packets(d, r->flg, r->r0, r->g0, r->b0, r->a0, gs_ftoi(16.0f * r->u) + first,
                 gs_ftoi(16.0f * r->v) + first, gx(r->x0, r->flg), gy(r->y0, r->flg), r->z0,
                 gs_ftoi(16.0f * (r->u + r->w)), gs_ftoi(16.0f * (r->v + r->h)), gx(r->x1, r->flg),
                 gy(r->y1, r->flg), r->z1);
}

void gs_rect(const gs_rect_rec* r) {
  Dest d = dest_of(r->flg, r->z0, 7, false);
  gs_qword* q = gs_pkt_take(d.target, 7);
  if (!q) return;
  s32 x0, y0, x1, y1;
  if (units(r->flg)) {
    x0 = r->x0.id;
    y0 = r->y0.id;
    x1 = gs_ftoi(static_cast<f32>(r->x0.id) + r->w);
    y1 = gs_ftoi(static_cast<f32>(r->y0.id) + r->h);
  } else {
    x0 = gs_coord_x(r->x0.fd);
    y0 = gs_coord_y(r->y0.fd);
    x1 = gs_coord_x(r->x0.fd + r->w);
    y1 = gs_coord_y(r->y0.fd + r->h);
  }
  s32 z = static_cast<s32>(r->z0);
  // The colour, then the four corners as a fan: written in place, the
  // drawing the system does most (the spectrum's bars are hundreds a frame).
  q[0] = {gs_gif_tag(1, 1, 0, 0, GIF_FLG_PACKED, 1), REGS_RGBAQ};
  q[1] = gs_qword_ints(r->r0, r->g0, r->b0, r->a0);
  q[2] = {gs_gif_tag(4, 1, 1, prim_of(r->flg, P_FAN, false), GIF_FLG_PACKED, 1), REGS_XYZ2};
  q[3] = gs_qword_ints(x0, y0, z, 0);
  q[4] = gs_qword_ints(x1, y0, z, 0);
  q[5] = gs_qword_ints(x1, y1, z, 0);
  q[6] = gs_qword_ints(x0, y1, z, 0);
}

void gs_quad_ft(const gs_quad_ft_rec* r) {
  Dest d = dest_of(r->flg, r->z0, 11, true);
  if (!gs_pkt_reserve(d.target, 10)) return;
  int t = d.target;
  // RGBAQ, then ST and XYZ2 for vertices 0, 1, 3, 2: a fan around the quad.
  const u64 regs = gs_gif_regs({GS_RGBAQ, GS_ST, GS_XYZ2, GS_ST, GS_XYZ2, GS_ST, GS_XYZ2, GS_ST, GS_XYZ2});
  tag(t, 1, 1, prim_of(r->flg, P_FAN_T, true), 9, regs, d.carry);
  rgba(t, r->r0, r->g0, r->b0, r->a0);
  st(t, r->s0, r->t0, r->q0);
  xyz(t, gx(r->x0, r->flg), gy(r->y0, r->flg), r->z0);
  st(t, r->s1, r->t1, r->q1);
  xyz(t, gx(r->x1, r->flg), gy(r->y1, r->flg), r->z1);
  st(t, r->s3, r->t3, r->q3);
  xyz(t, gx(r->x3, r->flg), gy(r->y3, r->flg), r->z3);
  st(t, r->s2, r->t2, r->q2);
  xyz(t, gx(r->x2, r->flg), gy(r->y2, r->flg), r->z2);
}

void gs_quad_gt(const gs_quad_gt_rec* r) {
  Dest d = dest_of(r->flg, r->z0, 13, true);
  if (!gs_pkt_reserve(d.target, 13)) return;
  int t = d.target;
  tag(t, 4, 1, prim_of(r->flg, P_FAN_GT, true), 3, REGS_ST_RGBAQ_XYZ2, d.carry);
  st(t, r->s0, r->t0, r->q0);
  rgba(t, r->r0, r->g0, r->b0, r->a0);
  xyz(t, gx(r->x0, r->flg), gy(r->y0, r->flg), r->z0);
  st(t, r->s1, r->t1, r->q1);
  rgba(t, r->r1, r->g1, r->b1, r->a1);
  xyz(t, gx(r->x1, r->flg), gy(r->y1, r->flg), r->z1);
  st(t, r->s3, r->t3, r->q3);
  rgba(t, r->r3, r->g3, r->b3, r->a3);
  xyz(t, gx(r->x3, r->flg), gy(r->y3, r->flg), r->z3);
  st(t, r->s2, r->t2, r->q2);
  rgba(t, r->r2, r->g2, r->b2, r->a2);
  xyz(t, gx(r->x2, r->flg), gy(r->y2, r->flg), r->z2);
}

void gs_tri(const gs_tri_rec* r) {
  Dest d = dest_of(r->flg, r->z0, 5, false);
  if (!gs_pkt_reserve(d.target, 5)) return;
  int t = d.target;
  tag(t, 1, 1, prim_of(r->flg, P_TRI, false), 4, gs_gif_regs({GS_RGBAQ, GS_XYZ2, GS_XYZ2, GS_XYZ2}));
  rgba(t, r->r0, r->g0, r->b0, r->a0);
  xyz(t, gx(r->x0, r->flg), gy(r->y0, r->flg), r->z0);
  xyz(t, gx(r->x1, r->flg), gy(r->y1, r->flg), r->z1);
  xyz(t, gx(r->x2, r->flg), gy(r->y2, r->flg), r->z2);
}

void gs_tri_g(const gs_tri_g_rec* r) {
  Dest d = dest_of(r->flg, r->z0, 7, false);
  if (!gs_pkt_reserve(d.target, 7)) return;
  int t = d.target;
  tag(t, 3, 1, prim_of(r->flg, P_TRI_G, false), 2, REGS_RGBAQ_XYZ2);
  rgba(t, r->r0, r->g0, r->b0, r->a0);
  xyz(t, gx(r->x0, r->flg), gy(r->y0, r->flg), r->z0);
  rgba(t, r->r1, r->g1, r->b1, r->a1);
  xyz(t, gx(r->x1, r->flg), gy(r->y1, r->flg), r->z1);
  rgba(t, r->r2, r->g2, r->b2, r->a2);
  xyz(t, gx(r->x2, r->flg), gy(r->y2, r->flg), r->z2);
}

namespace {

// A Gouraud vertex list as one packet of (RGBAQ, XYZ2) pairs. Counts the
// GIF tag cannot hold, or none at all, draw nothing.
void vertex_list(const gs_vertex_list* r, u32 prim) {
  if (r->vertex_num <= 0 || r->vertex_num > 0x7FFF || !r->data) return;
  u32 n = static_cast<u32>(r->vertex_num);
  const gs_vertex_rec* v = r->data;
  Dest d = dest_of(r->flg, v[0].z0, 2 * n + 1, false);
  if (!gs_pkt_reserve(d.target, 2 * n + 1)) return;
  int t = d.target;
  tag(t, n, 1, prim_of(r->flg, prim, false), 2, REGS_RGBAQ_XYZ2);
  for (u32 i = 0; i < n; i++) {
    rgba(t, v[i].r0, v[i].g0, v[i].b0, v[i].a0);
    xyz(t, gx(v[i].x0, r->flg), gy(v[i].y0, r->flg), v[i].z0);
  }
}

} // namespace

void gs_tri_list_g(const gs_vertex_list* r) { vertex_list(r, P_TRI_G); }

void gs_line(const gs_line_rec* r) {
  Dest d = dest_of(r->flg, r->z0, 4, false);
  if (!gs_pkt_reserve(d.target, 4)) return;
  int t = d.target;
  tag(t, 1, 1, prim_of(r->flg, P_LINE, false), 3, gs_gif_regs({GS_RGBAQ, GS_XYZ2, GS_XYZ2}));
  rgba(t, r->r0, r->g0, r->b0, r->a0);
  xyz(t, gx(r->x0, r->flg), gy(r->y0, r->flg), r->z0);
  xyz(t, gx(r->x1, r->flg), gy(r->y1, r->flg), r->z1);
}

void gs_line_g(const gs_line_g_rec* r) {
  Dest d = dest_of(r->flg, r->z0, 5, false);
  if (!gs_pkt_reserve(d.target, 5)) return;
  int t = d.target;
  tag(t, 2, 1, prim_of(r->flg, P_LINE_G, false), 2, REGS_RGBAQ_XYZ2);
  rgba(t, r->r0, r->g0, r->b0, r->a0);
  xyz(t, gx(r->x0, r->flg), gy(r->y0, r->flg), r->z0);
  rgba(t, r->r1, r->g1, r->b1, r->a1);
  xyz(t, gx(r->x1, r->flg), gy(r->y1, r->flg), r->z1);
}

void gs_line_strip(const gs_line_strip_rec* r) {
  if (r->vertex_num <= 0 || r->vertex_num > 0x7FFF || !r->data) return;
  u32 n = static_cast<u32>(r->vertex_num);
  const gs_point_rec* p = r->data;
  Dest d = dest_of(r->flg, p[0].z0, n + 3, false);
  gs_qword* q = gs_pkt_take(d.target, n + 3);
  if (!q) return;
  q[0] = {gs_gif_tag(1, 1, 0, 0, GIF_FLG_PACKED, 1), REGS_RGBAQ};
  q[1] = gs_qword_ints(r->r0, r->g0, r->b0, r->a0);
  q[2] = {gs_gif_tag(n, 1, 1, prim_of(r->flg, P_STRIP, false), GIF_FLG_PACKED, 1), REGS_XYZ2};
  for (u32 i = 0; i < n; i++)
    q[3 + i] = gs_qword_ints(gx(p[i].x0, r->flg), gy(p[i].y0, r->flg), static_cast<s32>(p[i].z0), 0);
}

void gs_line_strip_g(const gs_vertex_list* r) { vertex_list(r, P_STRIP_G); }
