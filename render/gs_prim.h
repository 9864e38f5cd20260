// The 2D primitive submitters: each takes one record and writes its PACKED
// GIF packets into the draw target its flags name (gs_pkt.h). Coordinates
// are floats centred on the 640 by 448 screen, or GS 12.4 integers with
// GS_FLG_GS_UNITS; colours use 128 as full intensity and full opacity.
#pragma once

#include "platform/types.h"

// One coordinate: screen units, or GS units with GS_FLG_GS_UNITS.
union gs_xy {
  f32 fd;
  s32 id;
};

// A coordinate in screen units.
inline gs_xy gs_xy_screen(f32 v) {
  gs_xy x;
  x.fd = v;
  return x;
}

struct gs_sprite_rec {
  gs_xy x0, y0;
  u32 z0;
  f32 w, h; // pixels
  f32 u, v; // texels
  u8 r0, g0, b0, a0;
  s32 flg;
};

struct gs_sprite_scaled_rec {
  gs_xy x0, y0, x1, y1; // opposite corners
  u32 z0, z1;
  f32 w, h; // the texture rectangle, texels
  f32 u, v;
  u8 r0, g0, b0, a0;
  s32 flg;
};

struct gs_rect_rec {
  gs_xy x0, y0;
  u32 z0;
  f32 w, h;
  u8 r0, g0, b0, a0;
  s32 flg;
};

// Vertices 0 top left, 1 top right, 2 bottom left, 3 bottom right.
struct gs_quad_ft_rec {
  gs_xy x0, y0, x1, y1, x2, y2, x3, y3;
  u32 z0, z1, z2, z3;
  f32 s0, t0, q0, s1, t1, q1, s2, t2, q2, s3, t3, q3;
  u8 r0, g0, b0, a0;
  s32 flg;
};

struct gs_quad_gt_rec {
  gs_xy x0, y0, x1, y1, x2, y2, x3, y3;
  u32 z0, z1, z2, z3;
  f32 s0, t0, q0, s1, t1, q1, s2, t2, q2, s3, t3, q3;
  u8 r0, g0, b0, a0, r1, g1, b1, a1, r2, g2, b2, a2, r3, g3, b3, a3;
  s32 flg;
};

struct gs_tri_rec {
  gs_xy x0, y0, x1, y1, x2, y2;
  u32 z0, z1, z2;
  u8 r0, g0, b0, a0;
  s32 flg;
};

struct gs_tri_g_rec {
  gs_xy x0, y0, x1, y1, x2, y2;
  u32 z0, z1, z2;
  u8 r0, g0, b0, a0, r1, g1, b1, a1, r2, g2, b2, a2;
  s32 flg;
};

struct gs_line_rec {
  gs_xy x0, y0, x1, y1;
  u32 z0, z1;
  u8 r0, g0, b0, a0;
  s32 flg;
};

struct gs_line_g_rec {
  gs_xy x0, y0, x1, y1;
  u32 z0, z1;
  u8 r0, g0, b0, a0, r1, g1, b1, a1;
  s32 flg;
};

struct gs_vertex_rec {
  gs_xy x0, y0;
  u32 z0;
  u8 r0, g0, b0, a0;
};

struct gs_vertex_list {
  const gs_vertex_rec* data;
  s32 vertex_num;
  s32 flg;
};

struct gs_point_rec {
  gs_xy x0, y0;
  u32 z0;
};

struct gs_line_strip_rec {
  const gs_point_rec* data;
  u8 r0, g0, b0, a0; // one colour for the whole strip
  s32 vertex_num;
  s32 flg;
};

// gs_prim.cpp
void gs_sprite(const gs_sprite_rec* r);
void gs_sprite_scaled(const gs_sprite_scaled_rec* r);
void gs_rect(const gs_rect_rec* r);
void gs_quad_ft(const gs_quad_ft_rec* r);
void gs_quad_gt(const gs_quad_gt_rec* r);
void gs_tri(const gs_tri_rec* r);
void gs_tri_g(const gs_tri_g_rec* r);
void gs_tri_list_g(const gs_vertex_list* r);
void gs_line(const gs_line_rec* r);
void gs_line_g(const gs_line_g_rec* r);
void gs_line_strip(const gs_line_strip_rec* r);
void gs_line_strip_g(const gs_vertex_list* r);
