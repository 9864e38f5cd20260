// Primitive set-up: turns the vertices of a point, line, triangle or sprite
// into spans with their attributes, in window coordinates (the vertex
// minus XYOFFSET, 12.4 fixed point).
//
// A pixel is drawn when its sample point, the pixel's integer coordinate,
// lies inside the primitive with the top-left rule: on a left or top edge
// it is inside, on a right or bottom edge outside. Triangle edges are
// computed with exact integers from their two end points taken top first,
// so two triangles that share an edge split its pixels between them with
// neither a gap nor a pixel drawn twice.
//
// Needs: the drawing state, the span, fill and copy stages and the band
// threads. The triangles' set-up is gs_setup_tri.inc, compiled here for any
// processor and in gs_setup_avx2.cpp for AVX2.
// Leaves out: the chip's exact line-drawing pattern (lines step along their
// major axis and leave out their last pixel, so strips join without
// overlap).
#include "platform/gs/gs_int.h"

#include <algorithm> // min, max, swap, clamp
#include <cmath>     // floor, isfinite
#include <cstddef>   // offsetof
#include <cstdint>   // INT64_MIN
#include <emmintrin.h> // SSE2: packed doubles for the planes
#include <immintrin.h> // AVX2: four at a time where the processor has it
#include <type_traits> // true_type

// (The triangles' set-up from their vertices, for any processor.)
#define GS_SETUP_AVX2 0
#define GS_SETUP_TABLE k_tri_rows_any
#include "platform/gs/gs_setup_tri.inc"

extern const GsTriRowsFn k_tri_rows_any[2][3][2], k_tri_rows_avx2[2][3][2];

namespace {

struct WinVertex {
  s32 x, y;         // 12.4 window coordinates
  f64 r, g, b, a, z, f;
  f64 s, t, q;
  f64 u, v;         // texels
};

WinVertex window(const GsVertex& v) {
  WinVertex w;
  w.x = v.x - g_draw.ofx;
  w.y = v.y - g_draw.ofy;
  w.r = v.rgba & 0xFF, w.g = (v.rgba >> 8) & 0xFF, w.b = (v.rgba >> 16) & 0xFF, w.a = v.rgba >> 24;
  w.z = v.z, w.f = v.f;
  w.s = v.s, w.t = v.t, w.q = v.q;
  w.u = v.u / 16.0, w.v = v.v / 16.0;
  return w;
}

// A span with every attribute of one vertex and no steps.
GsSpan span_at(const WinVertex& w, u32 rgba, s32 x, s32 y) {
  GsSpan sp{};
  sp.y = y, sp.x0 = x, sp.x1 = x + 1;
  sp.rgba = rgba;
  sp.gouraud = false;
  sp.z = w.z;
  sp.f = static_cast<f32>(w.f);
  sp.stq = !g_draw.fst;
  sp.s = static_cast<f32>(w.s), sp.t = static_cast<f32>(w.t), sp.q = static_cast<f32>(w.q);
  sp.u = static_cast<s64>(w.u * 65536.0), sp.v = static_cast<s64>(w.v * 65536.0);
  return sp;
}

u32 pack_rgba(const WinVertex& w) {
  auto c = [](f64 v) { return static_cast<u32>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return c(w.r) | c(w.g) << 8 | c(w.b) << 16 | c(w.a) << 24;
}

WinVertex lerp(const WinVertex& a, const WinVertex& b, f64 t) {
  WinVertex o = a;
  auto l = [t](f64 p, f64 q) { return p + (q - p) * t; };
  o.r = l(a.r, b.r), o.g = l(a.g, b.g), o.b = l(a.b, b.b), o.a = l(a.a, b.a);
  o.z = l(a.z, b.z), o.f = l(a.f, b.f);
  o.s = l(a.s, b.s), o.t = l(a.t, b.t), o.q = l(a.q, b.q);
  o.u = l(a.u, b.u), o.v = l(a.v, b.v);
  return o;
}

bool g_pixels_on = true;

} // namespace


void host_gs_set_pixels(bool on) { g_pixels_on = on; }

void gs_draw_point(const GsVertex* v) {
  if (!g_pixels_on) return;
  const GsDraw& d = g_draw;
  if (gs_fast_enabled() && !d.tme && !d.fge) {
    // Its colour is the vertex's: the pixel takes the per-pixel write alone.
    GsSpan sp;
    sp.x0 = (v[0].x - d.ofx + 8) >> 4, sp.y = (v[0].y - d.ofy + 8) >> 4;
    if (!gs_draw_bounds_pixel(sp.x0, sp.y)) return;
    sp.x1 = sp.x0 + 1;
    sp.rgba = v[0].rgba;
    sp.z = v[0].z, sp.dz = 0;
    sp.zstep = false;
    gs_span_pixel(sp);
    return;
  }
  WinVertex w = window(v[0]);
  GsSpan sp = span_at(w, v[0].rgba, (w.x + 8) >> 4, (w.y + 8) >> 4);
  gs_draw_bounds(sp.x0, sp.y, sp.x0 + 1, sp.y + 1);
  gs_span_draw(sp);
}

void gs_draw_line(const GsVertex* v) {
  if (!g_pixels_on) return;
  WinVertex a = window(v[0]), b = window(v[1]);
  s32 dx = b.x - a.x, dy = b.y - a.y;
  if (dx == 0 && dy == 0) return;
  bool xmajor = std::abs(dx) >= std::abs(dy);
  s32 from = ((xmajor ? a.x : a.y) + 8) >> 4, to = ((xmajor ? b.x : b.y) + 8) >> 4;
  s32 step = from <= to ? 1 : -1;
  f64 len = xmajor ? dx : dy;
  gs_draw_bounds(std::min(a.x, b.x) >> 4, std::min(a.y, b.y) >> 4, (std::max(a.x, b.x) >> 4) + 2,
                 (std::max(a.y, b.y) >> 4) + 2);
  for (s32 p = from; p != to; p += step) {
    f64 t = (p * 16.0 - (xmajor ? a.x : a.y)) / len;
    t = std::min(std::max(t, 0.0), 1.0);
    f64 other = (xmajor ? a.y + t * dy : a.x + t * dx);
    s32 q = static_cast<s32>(std::floor((other + 8.0) / 16.0));
    WinVertex w = lerp(a, b, t);
    u32 rgba = g_draw.iip ? pack_rgba(w) : v[1].rgba;
    GsSpan sp = xmajor ? span_at(w, rgba, p, q) : span_at(w, rgba, q, p);
    gs_span_draw(sp);
  }
}

void gs_draw_sprite(const GsVertex* v) {
  if (!g_pixels_on) return;
  const GsDraw& d = g_draw;
  WinVertex a = window(v[0]), b = window(v[1]);
  if (!d.fst) {
    // STQ sprites: each corner's texel coordinate is its own S/Q and T/Q.
    // S, T and Q words left unset can give any value, even none: the
    // coordinates are held within 65,536 texels either way, where the
    // fixed-point steps below cannot overflow.
    auto bound = [](f64 x) { return std::isfinite(x) ? std::clamp(x, -65536.0, 65536.0) : 0.0; };
    for (WinVertex* w : {&a, &b}) {
      f64 q = w->q != 0 ? w->q : 1.0;
      w->u = bound(w->s / q * (1 << d.tw)), w->v = bound(w->t / q * (1 << d.th));
    }
  }
  if (a.x > b.x) std::swap(a.x, b.x), std::swap(a.u, b.u);
  if (a.y > b.y) std::swap(a.y, b.y), std::swap(a.v, b.v);
  s32 px0 = ceil16(a.x), px1 = ceil16(b.x), py0 = ceil16(a.y), py1 = ceil16(b.y);
  py0 = std::max(py0, d.scy0), py1 = std::min(py1, d.scy1 + 1);
  if (px0 >= px1 || py0 >= py1) return;
  if (gs_fill_fast(px0, py0, px1, py1, v[1].rgba, v[1].z)) return;
  // Texels per pixel and the texel at the first sample point of each axis.
  f64 du = (b.u - a.u) * 16.0 / (b.x - a.x), dv = (b.v - a.v) * 16.0 / (b.y - a.y);
  f64 u0 = a.u + (px0 * 16 - a.x) / 16.0 * du, v0 = a.v + (py0 * 16 - a.y) / 16.0 * dv;
  GsSpan sp{};
  sp.x0 = px0, sp.x1 = px1;
  sp.rgba = v[1].rgba;
  sp.z = v[1].z;
  sp.f = static_cast<f32>(v[1].f);
  sp.u = static_cast<s64>(std::floor(u0 * 65536.0));
  sp.du = static_cast<s64>(std::floor(du * 65536.0));
  // The copy stage keeps its own note of the pages it writes (a fill of a
  // page that already holds its word is left out).
  if (gs_copy_fast(sp, py0, py1, v0, dv)) return;
  gs_draw_bounds(px0, py0, px1, py1);
  s64 pixels = static_cast<s64>(px1 - px0) * (py1 - py0);
  auto row_at = [&](s32 y) {
    GsSpan row = sp;
    row.y = y;
    row.v = gs_sprite_v(v0, dv, y - py0);
    return row;
  };
  // An even row and the row below are drawn together (the frame and depth
  // words of both lie in the same lines; the two rows share a band).
  gs_rows_each(py0, py1, pixels, d.bands, [&](s32 y) {
    if ((y & 1) == 0 && y + 1 < py1) gs_span_draw_pair(row_at(y), row_at(y + 1));
    else if ((y & 1) == 0 || y == py0) gs_span_draw(row_at(y));
  });
}

bool gs_draw_rect(const GsVertex* v) {
  if (!g_pixels_on) return true;
  const GsDraw& d = g_draw;
  WinVertex a = window(v[0]), b = window(v[1]);
  if (a.x > b.x) std::swap(a.x, b.x);
  if (a.y > b.y) std::swap(a.y, b.y);
  s32 px0 = ceil16(a.x), px1 = ceil16(b.x), py0 = std::max(ceil16(a.y), d.scy0), py1 = std::min(ceil16(b.y), d.scy1 + 1);
  if (px0 >= px1 || py0 >= py1) return true;
  gs_draw_bounds(px0, py0, px1, py1);
  if (!d.apart) return false;
  gs_draw_sprite(v);
  return true;
}


namespace {

// The set-up tables of the drawing state, flat and Gouraud, chosen once
// while it and the vector table hold (every triangle would choose the same).
u64 g_rows_for = 0; // g_draw_changes they were chosen for (never 0)
const GsVecOps* g_rows_vec = nullptr;
GsTriRowsFn g_rows_fn[2];

__attribute__((noinline, cold)) void rows_choose() {
  const GsDraw& d = g_draw;
  int tx = d.tme ? (d.fst ? 2 : 1) : 0;
  const GsTriRowsFn(*k_rows)[3][2] = gs_vec_avx2() ? k_tri_rows_avx2 : k_tri_rows_any;
  g_rows_fn[0] = k_rows[0][tx][d.fge], g_rows_fn[1] = k_rows[1][tx][d.fge];
  g_rows_for = g_draw_changes, g_rows_vec = g_gs_vec;
}

} // namespace

void gs_draw_triangle(const GsVertex* vq) {
  if (!g_pixels_on) return;
  if (g_rows_for != g_draw_changes || g_rows_vec != g_gs_vec) rows_choose();
  // A Gouraud triangle whose vertices share one colour is drawn flat by
  // the fast stages: its colours step by zero, so that every pixel takes
  // that colour, as in the general stage (a base that is a whole number
  // plus a step of zero is the base).
  bool g = g_draw.iip && !(gs_fast_enabled() && vq[0].rgba == vq[1].rgba && vq[1].rgba == vq[2].rgba);
  g_rows_fn[g](vq);
}
