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
// Needs: the drawing state and the span stage.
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

namespace {

// static_cast<s64>(std::floor(x)), with no call: a truncation taken one
// down where it rounded a negative fraction up (values past the range of
// s64 and NaN give the truncation's 0x8000000000000000 either way).
s64 floor_s64(f64 x) {
  s64 i = static_cast<s64>(x);
  return i - (static_cast<f64>(i) > x && i != INT64_MIN);
}

// floor(n / d) for d > 0 (|n| and d below 2^52, as edges' are): the
// quotient in double, off by at most one, then put right by the remainder
// (a 64-bit division takes several times as long).
s64 floor_div(s64 n, s64 d) {
  s64 q = floor_s64(static_cast<f64>(n) / static_cast<f64>(d));
  s64 r = n - q * d;
  return r < 0 ? q - 1 : r >= d ? q + 1 : q;
}
s64 ceil_div(s64 n, s64 d) { return -floor_div(-n, d); }

// floor() of both lanes of x into the low two 32-bit lanes of *f where
// both fit in 32 bits (a truncation taken one down where it rounded up);
// false where either does not (the truncation's 0x80000000, also NaN's).
bool floor2(__m128d x, __m128i* f) {
  __m128i t = _mm_cvttpd_epi32(x);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(t, _mm_set1_epi32(INT32_MIN))) & 0xFF) return false;
  *f = _mm_add_epi32(t, _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmpgt_pd(_mm_cvtepi32_pd(t), x)), 0x08));
  return true;
}

// floor_div(a, d) and floor_div(b, d) with one packed division.
__attribute__((always_inline)) inline void floor_div2(s64 a, s64 b, s64 d, s64* qa, s64* qb) {
  __m128i f;
  if (!floor2(_mm_div_pd(_mm_set_pd(static_cast<f64>(b), static_cast<f64>(a)), _mm_set1_pd(static_cast<f64>(d))), &f)) {
    *qa = floor_div(a, d), *qb = floor_div(b, d);
    return;
  }
  s64 fa = _mm_cvtsi128_si32(f), fb = _mm_cvtsi128_si32(_mm_shuffle_epi32(f, 0x55));
  s64 ra = a - fa * d, rb = b - fb * d;
  *qa = ra < 0 ? fa - 1 : ra >= d ? fa + 1 : fa;
  *qb = rb < 0 ? fb - 1 : rb >= d ? fb + 1 : fb;
}
// First pixel at or after a 12.4 coordinate.
s32 ceil16(s32 v) { return (v + 15) >> 4; }

struct WinVertex {
  s32 x, y;         // 12.4 window coordinates
  f64 r, g, b, a, z, f;
  f64 s, t, q;
  f64 u, v;         // texels
};

// An edge's first pixel at or after it on each row in turn:
// x = ceil(n / d) with n = ax h + (ys - ay)(bx - ax) and d = 16 h, kept as
// x and the remainder r = x d - n in [0, d); a row down adds 16 (bx - ax)
// to n, which is s_q d + s_r with s_r in [0, d): x moves on by s_q, and
// by one more where s_r > r, when r takes r + d - s_r (r - s_r otherwise).
struct EdgeStep {
  s64 x, r, d, sq, sr;
  __attribute__((always_inline)) void start(s32 ax, s32 ay, s32 bx, s32 by, s64 ys) {
    s64 h = by - ay;
    d = h * 16;
    s64 n = static_cast<s64>(ax) * h + (ys - ay) * (bx - ax);
    s64 step = 16 * static_cast<s64>(bx - ax);
    // (x = ceil_div(n, d) and s_q = floor_div(step, d) together.)
    s64 fx;
    floor_div2(-n, step, d, &fx, &sq);
    x = -fx;
    r = x * d - n;
    sr = step - sq * d;
  }
};

// The edges the walk steps in 32-bit lanes, x, r, d, s_q and s_r of an
// EdgeStep in each lane: lane 0 the left edge of the rows above the middle
// vertex, lane 1 their right edge, lane 2 the short edge of the rows below
// it (from row ym; the long edge goes on from where the rows above left
// it). Lanes of an edge with no rows hold no value of use.
struct EdgeLanes {
  __m128i x, r, d, sq, sr;
};

// EdgeLanes for a triangle of window coordinates wx, wy (top first) with
// rows ya .. ym above the middle vertex and ym .. yb below, its long edge
// on the left where long_left: an EdgeStep an edge.
EdgeLanes edge_lanes_each(const s32* wx, const s32* wy, s32 ya, s32 ym, s32 yb, bool long_left) {
  EdgeStep el{}, e1{}, e2{};
  el.start(wx[0], wy[0], wx[2], wy[2], static_cast<s64>(ya) * 16);
  if (ya < ym) e1.start(wx[0], wy[0], wx[1], wy[1], static_cast<s64>(ya) * 16);
  if (ym < yb) e2.start(wx[1], wy[1], wx[2], wy[2], static_cast<s64>(ym) * 16);
  const EdgeStep& l = long_left ? el : e1;
  const EdgeStep& r = long_left ? e1 : el;
  auto lanes = [&](s64 EdgeStep::*f) {
    return _mm_set_epi32(0, static_cast<int>(e2.*f), static_cast<int>(r.*f), static_cast<int>(l.*f));
  };
  return {lanes(&EdgeStep::x), lanes(&EdgeStep::r), lanes(&EdgeStep::d), lanes(&EdgeStep::sq), lanes(&EdgeStep::sr)};
}

// The same EdgeLanes with the three edges' operations side by side in
// lanes (wx and wy four long): false, with nothing made, where a quotient
// does not fit 32 bits. Each x = ceil(n / d) and s_q = floor(step / d) is
// EdgeStep's with no remainder to put it right: n is below 2^36, so its
// double and the quotient's are those of the integers, and a quotient
// below 2^31 that is no whole number lies at least 1 / d >= 2^-21 from
// one, more than its double's rounding (below 2^31 2^-53) can move it.
// The remainders' low 32 bits, which the lanes' products give, are all of
// them (they lie in [0, d)).
__attribute__((target("avx2"))) bool edge_lanes_avx2(const s32* wx, const s32* wy, s32 ya, s32 ym, bool long_left,
                                                     EdgeLanes* e) {
  const __m128i zero = _mm_setzero_si128();
  __m128 vx = _mm_loadu_ps(reinterpret_cast<const f32*>(wx)), vy = _mm_loadu_ps(reinterpret_cast<const f32*>(wy));
  // Edges from vertex a to vertex b: (0, 2) and (0, 1) in lanes 0 and 1 in
  // the order they lie, (1, 2) in lane 2, and (0, 2) again in lane 3.
  alignas(16) static const s32 k_b[2][4] = {{1, 2, 2, 2}, {2, 1, 2, 2}};
  const __m128i bi = _mm_load_si128(reinterpret_cast<const __m128i*>(k_b[long_left]));
  __m128i ax = _mm_shuffle_epi32(_mm_castps_si128(vx), _MM_SHUFFLE(0, 1, 0, 0));
  __m128i ay = _mm_shuffle_epi32(_mm_castps_si128(vy), _MM_SHUFFLE(0, 1, 0, 0));
  __m128i bx = _mm_castps_si128(_mm_permutevar_ps(vx, bi)), by = _mm_castps_si128(_mm_permutevar_ps(vy, bi));
  __m128i ys = _mm_slli_epi32(_mm_set_epi32(ya, ym, ya, ya), 4);
  // (An edge of no height has no rows: it is taken a sixteenth high and
  // across none, so that its quotients are small.)
  __m128i h = _mm_sub_epi32(by, ay), flat = _mm_cmpeq_epi32(h, zero);
  h = _mm_sub_epi32(h, flat);
  __m128i dx = _mm_andnot_si128(flat, _mm_sub_epi32(bx, ax)), dy = _mm_sub_epi32(ys, ay);
  __m128i d = _mm_slli_epi32(h, 4), step = _mm_slli_epi32(dx, 4);
  // -n = -(ax h + (ys - ay)(bx - ax)), exact: each product is below 2^35.
  __m256d n = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(ax), _mm256_cvtepi32_pd(h)),
                            _mm256_mul_pd(_mm256_cvtepi32_pd(dy), _mm256_cvtepi32_pd(dx)));
  __m256d fd = _mm256_cvtepi32_pd(d);
  __m256d qx = _mm256_floor_pd(_mm256_div_pd(_mm256_sub_pd(_mm256_setzero_pd(), n), fd));
  __m256d qs = _mm256_floor_pd(_mm256_div_pd(_mm256_cvtepi32_pd(step), fd));
  __m128i fx = _mm256_cvttpd_epi32(qx), fs = _mm256_cvttpd_epi32(qs);
  const __m128i min = _mm_set1_epi32(INT32_MIN);
  if (!_mm_testz_si128(_mm_or_si128(_mm_cmpeq_epi32(fx, min), _mm_cmpeq_epi32(fs, min)), _mm_set1_epi32(-1))) return false;
  // Their remainders: -n - q d and step - q d.
  __m128i rx = _mm_sub_epi32(_mm_sub_epi32(zero, _mm_add_epi32(_mm_mullo_epi32(ax, h), _mm_mullo_epi32(dy, dx))),
                             _mm_mullo_epi32(fx, d));
  __m128i rs = _mm_sub_epi32(step, _mm_mullo_epi32(fs, d));
  e->x = _mm_sub_epi32(zero, fx), e->r = rx, e->d = d, e->sq = fs, e->sr = rs;
  return true;
}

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

// The attributes of a triangle's planes, in pairs for packed doubles and
// in fours for the wide ones: colour; depth, fog and UV; STQ.
enum { P_R, P_G, P_B, P_A, P_Z, P_F, P_U, P_V, P_S, P_T, P_Q, P_PAD, P_COUNT };

// The start values of rows rs[0 ..] (y and x0 set) from the planes a0, dx
// and dy (origin q0: y0, x0 of the plane), as tri_rows' values() makes
// them: the same operations on each attribute, four at a time.
__attribute__((target("avx2"), always_inline)) inline __m256d plane_at(__m256d a, __m256d dx, __m256d dy, __m256d vx,
                                                                     __m256d vy) {
  return _mm256_add_pd(_mm256_add_pd(a, _mm256_mul_pd(dx, vx)), _mm256_mul_pd(dy, vy));
}
// Every start value of row r but u and v from the planes P (a0, dx and dy
// of each four attributes in turn); z, f, u and v returned.
template <bool G, int TX, bool F>
__attribute__((target("avx2"), always_inline)) inline __m256d row_avx2(const __m256d* P, __m128d q0, GsTriRow& r) {
  __m128d yx = _mm_sub_pd(_mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&r.y))), q0);
  __m256d vy = _mm256_broadcastsd_pd(yx), vx = _mm256_broadcastsd_pd(_mm_unpackhi_pd(yx, yx));
  if constexpr (G) _mm_storeu_ps(&r.r, _mm256_cvtpd_ps(plane_at(P[0], P[1], P[2], vx, vy)));
  else _mm_storeu_ps(&r.r, _mm_setzero_ps());
  __m256d zfuv = plane_at(P[3], P[4], P[5], vx, vy);
  __m128d zf = _mm256_castpd256_pd128(zfuv);
  _mm_storel_pd(&r.z, zf);
  __m128 stqf = _mm_setzero_ps();
  if constexpr (TX == 1) stqf = _mm256_cvtpd_ps(plane_at(P[6], P[7], P[8], vx, vy));
  _mm_storeu_ps(&r.s, stqf);
  if constexpr (F) r.f = static_cast<f32>(_mm_cvtsd_f64(_mm_unpackhi_pd(zf, zf)));
  if constexpr (TX != 2) r.u = r.v = 0;
  return zfuv;
}
// u and v of row r from its z, f, u and v.
__attribute__((target("avx2"), always_inline)) inline void uv_avx2(GsTriRow& r, __m256d zfuv) {
  __m128d uv = _mm_mul_pd(_mm256_extractf128_pd(zfuv, 1), _mm_set1_pd(65536.0));
  __m128i t;
  if (floor2(uv, &t)) r.u = _mm_cvtsi128_si32(t), r.v = _mm_cvtsi128_si32(_mm_shuffle_epi32(t, 0x55));
  else r.u = floor_s64(_mm_cvtsd_f64(uv)), r.v = floor_s64(_mm_cvtsd_f64(_mm_unpackhi_pd(uv, uv)));
}
template <bool G, int TX, bool F>
__attribute__((target("avx2"))) void row_values_avx2(const f64* a0, const f64* dx, const f64* dy, __m128d q0,
                                                     GsTriRow* rs, int n) {
  __m256d P[9];
  for (int k = 0; k < 3; k++)
    P[3 * k] = _mm256_load_pd(a0 + 4 * k), P[3 * k + 1] = _mm256_load_pd(dx + 4 * k),
          P[3 * k + 2] = _mm256_load_pd(dy + 4 * k);
  int i = 0;
  if constexpr (TX == 2) {
    // Two rows at a time: the four floor()s as floor2's, where all fit in
    // 32 bits, sign-extended in place (u and v lie side by side in a row).
    static_assert(offsetof(GsTriRow, v) == offsetof(GsTriRow, u) + 8, "u, v in a row");
    const __m256d k16 = _mm256_set1_pd(65536.0);
    for (; i + 1 < n; i += 2) {
      GsTriRow &r0 = rs[i], &r1 = rs[i + 1];
      __m256d p0 = row_avx2<G, TX, F>(P, q0, r0), p1 = row_avx2<G, TX, F>(P, q0, r1);
      __m256d uv = _mm256_mul_pd(_mm256_permute2f128_pd(p0, p1, 0x31), k16);
      __m128i t = _mm256_cvttpd_epi32(uv);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(t, _mm_set1_epi32(INT32_MIN)))) {
        uv_avx2(r0, p0), uv_avx2(r1, p1);
        continue;
      }
      __m256i f = _mm256_add_epi64(_mm256_cvtepi32_epi64(t),
                                   _mm256_castpd_si256(_mm256_cmp_pd(_mm256_cvtepi32_pd(t), uv, _CMP_GT_OQ)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(&r0.u), _mm256_castsi256_si128(f));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(&r1.u), _mm256_extracti128_si256(f, 1));
    }
  }
  for (; i < n; i++) {
    __m256d p = row_avx2<G, TX, F>(P, q0, rs[i]);
    if constexpr (TX == 2) uv_avx2(rs[i], p);
  }
}

} // namespace

void host_gs_set_pixels(bool on) { g_pixels_on = on; }

void gs_draw_point(const GsVertex* v) {
  if (!g_pixels_on) return;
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

// A triangle's rows with the attributes the pixel stages read: G, its
// colours step (Gouraud); TX, its texture coordinates (0 none, 1 STQ, 2
// UV); F, its fog. Made for each of these once, so that a row does only its
// own work with no test of the state.
template <bool G, int TX, bool F>
void tri_rows(const GsVertex* vq, const GsVertex* const* w, const s32* wx, const s32* wy, s64 cross) {
  const GsDraw& d = g_draw;
  // Plane equations of the attributes in pixel units: a0 at the first
  // vertex and the steps per pixel across and down, worked two attributes
  // at a time with packed doubles (the same operations, and so the same
  // bits, as one at a time).
  // (x and y of the first vertex and of the edges to the others, in
  // pixels, each pair in the lanes of one register: x0 y0, ex1 ey1,
  // ex2 ey2; det = ex1 ey2 - ex2 ey1.)
  auto xy = [&](int i) { return _mm_unpacklo_epi32(_mm_cvtsi32_si128(wx[i]), _mm_cvtsi32_si128(wy[i])); };
  const __m128i w0 = xy(0);
  // (A sixteenth taken as a product: exact, as the quotient is, for these
  // integers, and several times quicker.)
  const __m128d sixteenth = _mm_set1_pd(1.0 / 16.0);
  const __m128d p0 = _mm_mul_pd(_mm_cvtepi32_pd(w0), sixteenth);
  const __m128d e1 = _mm_mul_pd(_mm_cvtepi32_pd(_mm_sub_epi32(xy(1), w0)), sixteenth);
  const __m128d e2 = _mm_mul_pd(_mm_cvtepi32_pd(_mm_sub_epi32(xy(2), w0)), sixteenth);
  const __m128d cr = _mm_mul_pd(e1, _mm_shuffle_pd(e2, e2, 1));
  f64 det = _mm_cvtsd_f64(cr) - _mm_cvtsd_f64(_mm_unpackhi_pd(cr, cr));
  // Only the attributes the pixel stages read (the others stay zero).
  // (The loops over them are unrolled, so that the attributes left out
  // cost nothing.)
  static constexpr bool on[P_COUNT] = {G, G, G, G, true, F, TX == 2, TX == 2, TX == 1, TX == 1, TX == 1, false};
  alignas(16) f64 va[3][P_COUNT];
#pragma GCC unroll 3
  for (int i = 0; i < 3; i++) {
    const GsVertex& v = *w[i];
    f64* a = va[i];
    // (The colour's bytes, and u and v, below 2^31, are converted two at a
    // time: the same doubles.)
    if constexpr (G) {
      __m128i z = _mm_setzero_si128();
      __m128i c = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(v.rgba)), z), z);
      _mm_store_pd(a + P_R, _mm_cvtepi32_pd(c));
      _mm_store_pd(a + P_B, _mm_cvtepi32_pd(_mm_shuffle_epi32(c, 0xEE)));
    }
    a[P_Z] = v.z, a[P_F] = F ? v.f : 0;
    if constexpr (TX == 1) a[P_S] = v.s, a[P_T] = v.t, a[P_Q] = v.q, a[P_PAD] = 0;
    if constexpr (TX == 2) {
      static_assert(offsetof(GsVertex, v) == offsetof(GsVertex, u) + 4, "u, v in a vertex");
      __m128i uv = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v.u));
      _mm_store_pd(a + P_U, _mm_mul_pd(_mm_cvtepi32_pd(uv), sixteenth));
    }
  }
  alignas(32) f64 pa0[P_COUNT], pdx[P_COUNT], pdy[P_COUNT];
  {
    __m128d vey1 = _mm_unpackhi_pd(e1, e1), vey2 = _mm_unpackhi_pd(e2, e2), vex1 = _mm_unpacklo_pd(e1, e1),
            vex2 = _mm_unpacklo_pd(e2, e2);
    __m128d vdet = _mm_set1_pd(det);
#pragma GCC unroll 6
    for (int k = 0; k < P_COUNT; k += 2) {
      if (!on[k] && !on[k + 1]) {
        _mm_store_pd(pa0 + k, _mm_setzero_pd()), _mm_store_pd(pdx + k, _mm_setzero_pd());
        _mm_store_pd(pdy + k, _mm_setzero_pd());
        continue;
      }
      __m128d a0 = _mm_load_pd(va[0] + k), d1 = _mm_sub_pd(_mm_load_pd(va[1] + k), a0);
      __m128d d2 = _mm_sub_pd(_mm_load_pd(va[2] + k), a0);
      _mm_store_pd(pa0 + k, a0);
      _mm_store_pd(pdx + k, _mm_div_pd(_mm_sub_pd(_mm_mul_pd(d1, vey2), _mm_mul_pd(d2, vey1)), vdet));
      _mm_store_pd(pdy + k, _mm_div_pd(_mm_sub_pd(_mm_mul_pd(d2, vex1), _mm_mul_pd(d1, vex2)), vdet));
    }
    if constexpr (!F) pa0[P_F] = pdx[P_F] = pdy[P_F] = 0;
    pa0[P_PAD] = pdx[P_PAD] = pdy[P_PAD] = 0;
  }

  // (Every field set one by one: the compiler's zeroing of the whole span
  // first is a string store, slow to start. The row's own values are
  // zero here.)
  static_assert(sizeof(GsSpan) == 136, "a field of GsSpan left unset below");
  GsSpan proto;
  proto.y = proto.x0 = proto.x1 = 0;
  proto.r = proto.g = proto.b = proto.a = 0;
  proto.z = 0;
  proto.s = proto.t = proto.q = proto.f = 0;
  proto.u = proto.v = 0;
  proto.fstep = false;
  proto.gouraud = G;
  proto.rgba = vq[2].rgba;
  proto.stq = !d.fst;
  proto.zstep = true;
  proto.dr = static_cast<f32>(pdx[P_R]), proto.dg = static_cast<f32>(pdx[P_G]), proto.db = static_cast<f32>(pdx[P_B]);
  proto.da = static_cast<f32>(pdx[P_A]);
  proto.dz = pdx[P_Z], proto.df = static_cast<f32>(pdx[P_F]);
  proto.ds = static_cast<f32>(pdx[P_S]), proto.dt = static_cast<f32>(pdx[P_T]), proto.dq = static_cast<f32>(pdx[P_Q]);
  proto.du = static_cast<s64>(pdx[P_U] * 65536.0), proto.dv = static_cast<s64>(pdx[P_V] * 65536.0);

  bool long_left = cross > 0;
  s32 ya = std::max(ceil16(wy[0]), d.scy0), yb = std::min(ceil16(wy[2]), d.scy1 + 1);
  s32 bx0 = std::min({wx[0], wx[1], wx[2]}) >> 4, bx1 = (std::max({wx[0], wx[1], wx[2]}) >> 4) + 2;
  gs_draw_bounds(bx0, ya, bx1, yb);
  s64 pixels = (static_cast<s64>(bx1 - bx0) * (yb - ya)) / 2;
  // The start values of rows[0 ..] (y and x0 set): only the attributes
  // the pixel stages read, a0 + dx (x0 - x0 of the plane) + dy (y - y0);
  // the others zero. (The planes are taken into registers first: the
  // rows' stores could otherwise be the planes' for all the compiler
  // knows.)
  auto values = [&](GsTriRow* rs, int n) __attribute__((always_inline)) {
    if (gs_vec_avx2()) {
      row_values_avx2<G, TX, F>(pa0, pdx, pdy, _mm_shuffle_pd(p0, p0, 1), rs, n);
      return;
    }
    // (Only the pairs the rows read: the others would be copied for none.)
    __m128d A[P_COUNT / 2], DX[P_COUNT / 2], DY[P_COUNT / 2];
#pragma GCC unroll 6
    for (int k = 0; k < P_COUNT / 2; k++)
      if (on[2 * k] || on[2 * k + 1])
        A[k] = _mm_load_pd(pa0 + 2 * k), DX[k] = _mm_load_pd(pdx + 2 * k), DY[k] = _mm_load_pd(pdy + 2 * k);
    // (y - y0 and x0 - x0 of the plane both at once: y and x0 lie side by
    // side in a row.)
    static_assert(offsetof(GsTriRow, x0) == offsetof(GsTriRow, y) + 4, "y, x0 in a row");
    const __m128d q0 = _mm_shuffle_pd(p0, p0, 1);
    for (int i = 0; i < n; i++) {
      GsTriRow& r = rs[i];
      __m128d yx = _mm_sub_pd(_mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&r.y))), q0);
      __m128d vx = _mm_unpackhi_pd(yx, yx), vy = _mm_unpacklo_pd(yx, yx);
      auto at = [&](int k) {
        return _mm_add_pd(_mm_add_pd(A[k / 2], _mm_mul_pd(DX[k / 2], vx)), _mm_mul_pd(DY[k / 2], vy));
      };
      if constexpr (G) _mm_storeu_ps(&r.r, _mm_movelh_ps(_mm_cvtpd_ps(at(P_R)), _mm_cvtpd_ps(at(P_B))));
      else _mm_storeu_ps(&r.r, _mm_setzero_ps());
      __m128d zf = at(P_Z);
      _mm_storel_pd(&r.z, zf);
      // s, t, q and f in one store.
      __m128 stqf = _mm_setzero_ps();
      if constexpr (TX == 1) stqf = _mm_movelh_ps(_mm_cvtpd_ps(at(P_S)), _mm_cvtpd_ps(at(P_Q)));
      _mm_storeu_ps(&r.s, stqf);
      if constexpr (F) r.f = static_cast<f32>(_mm_cvtsd_f64(_mm_unpackhi_pd(zf, zf)));
      if constexpr (TX == 2) {
        // floor(u), floor(v) both at once where they fit in 32 bits (a
        // truncation one down where it rounded up), else one at a time.
        __m128d uv = _mm_mul_pd(at(P_U), _mm_set1_pd(65536.0));
        __m128i t;
        if (floor2(uv, &t)) r.u = _mm_cvtsi128_si32(t), r.v = _mm_cvtsi128_si32(_mm_shuffle_epi32(t, 0x55));
        else r.u = floor_s64(_mm_cvtsd_f64(uv)), r.v = floor_s64(_mm_cvtsd_f64(_mm_unpackhi_pd(uv, uv)));
      } else {
        r.u = r.v = 0;
      }
    }
  };
  // On one thread, where the one-pass stage takes the state, the rows go
  // to it a batch at a time (its set-up made once a batch, the steps and
  // flags taken from proto); otherwise each as a span of its own.
  bool split = gs_rows_split(pixels, d.bands);
  bool batch = !split && gs_vec_write_ok();
  auto span_of = [&](const GsTriRow& r) {
    GsSpan sp = proto;
    sp.y = r.y, sp.x0 = r.x0, sp.x1 = r.x1;
    sp.r = r.r, sp.g = r.g, sp.b = r.b, sp.a = r.a;
    sp.z = r.z, sp.f = r.f;
    sp.s = r.s, sp.t = r.t, sp.q = r.q;
    sp.u = r.u, sp.v = r.v;
    return sp;
  };
  if (split) {
    // x of edge (a, b) at row coordinate ys as the first pixel at or after it.
    auto edge = [&](int a, int b, s64 ys) {
      s64 h = wy[b] - wy[a];
      return static_cast<s32>(ceil_div(static_cast<s64>(wx[a]) * h + (ys - wy[a]) * (wx[b] - wx[a]), h * 16));
    };
    // (Band threads each draw their rows from a row of their own.)
    gs_rows_each(ya, yb, pixels, d.bands, [&](s32 y) {
      s64 ys = static_cast<s64>(y) * 16;
      s32 xl = edge(0, 2, ys), xr = ys < wy[1] ? edge(0, 1, ys) : edge(1, 2, ys);
      if (!long_left) std::swap(xl, xr);
      if (xl >= xr) return;
      GsTriRow own;
      own.y = y, own.x0 = xl, own.x1 = xr;
      values(&own, 1);
      gs_span_draw(span_of(own));
    });
    return;
  }
  if (ya >= yb) return;
  // On one thread the rows come in order: each edge steps from row to row
  // with the same integers as the division (EdgeStep), the short edges
  // one half each: the rows above the middle vertex, then the others. The
  // rows with pixels are gathered a batch at a time, then their start
  // values made in one loop and the batch drawn (by the one-pass stage,
  // or each row as a span where it does not take the state).
  constexpr int BATCH = 32;
  GsTriRow rows[BATCH];
  auto flush = [&](int n) __attribute__((always_inline)) {
    values(rows, n);
    if (batch && !g_gs_vec->spans(proto, rows, n)) batch = false;
    if (!batch)
      for (int i = 0; i < n; i++) gs_span_draw(span_of(rows[i]));
  };
  s32 ym = std::clamp(ceil16(wy[1]), ya, yb);
  // (With the fast stages off each edge is set up alone, with EdgeStep:
  // the tests hold the packed set-up to it.)
  EdgeLanes e;
  if (!gs_fast_enabled() || !gs_vec_avx2() || !edge_lanes_avx2(wx, wy, ya, ym, long_left, &e))
    e = edge_lanes_each(wx, wy, ya, ym, yb, long_left);
  // The next row's place in the batch, in bytes from its start (a row with
  // pixels moves it on by a row).
  size_t at = 0;
  constexpr size_t ROW = sizeof(GsTriRow);
  // The left edge and the right one (the long edge and the short one, as
  // the triangle lies) stepped together, a 32-bit lane each: lane 0 the
  // left, lane 1 the right. (Every value fits: d = 16 h is below 2^21, r
  // and s_r below d, and x and s_q, pixels inside the edge's extent and a
  // step across it, below 2^18.)
  __m128i X = e.x, R = e.r, D = e.d, SQ = e.sq, SR = e.sr;
  // The rows up to row ye; a triangle of fewer rows than a batch needs no
  // test for a batch's end.
  auto walk = [&](auto whole, s32 y, s32 ye) __attribute__((always_inline)) {
    for (; y < ye; y++) {
      // (A batch ends after an odd row where it can, so the one-pass stage
      // takes its rows in whole pairs.)
      GsTriRow* row = reinterpret_cast<GsTriRow*>(reinterpret_cast<char*>(rows) + at);
      row->y = y;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(&row->x0), X);
      at += static_cast<u32>(_mm_cvtsi128_si32(_mm_cmpgt_epi32(_mm_shuffle_epi32(X, 0x55), X))) & ROW;
      if (!whole && at >= (BATCH - 1) * ROW && (at == BATCH * ROW || (y & 1))) flush(BATCH - (at == (BATCH - 1) * ROW)), at = 0;
      // As EdgeStep::next in each lane.
      __m128i c = _mm_cmpgt_epi32(SR, R);
      X = _mm_sub_epi32(_mm_add_epi32(X, SQ), c);
      R = _mm_sub_epi32(_mm_add_epi32(R, _mm_and_si128(c, D)), SR);
    }
  };
  auto halves = [&](auto whole) __attribute__((always_inline)) {
    walk(whole, ya, ym);
    if (ym < yb) {
      // The long edge where the walk left it, the short one anew (from
      // lane 2).
      __m128i keep = long_left ? _mm_cvtsi32_si128(-1) : _mm_slli_si128(_mm_cvtsi32_si128(-1), 4);
      auto next = [&](__m128i now, __m128i all) {
        return _mm_or_si128(_mm_and_si128(keep, now), _mm_andnot_si128(keep, _mm_shuffle_epi32(all, 0xAA)));
      };
      X = next(X, e.x), R = next(R, e.r), D = next(D, e.d), SQ = next(SQ, e.sq), SR = next(SR, e.sr);
    }
    walk(whole, ym, yb);
  };
  if (yb - ya <= BATCH) halves(std::true_type{});
  else halves(std::false_type{});
  if (at > 0) flush(static_cast<int>(at / ROW));
}

} // namespace

void gs_draw_triangle(const GsVertex* vq) {
  if (!g_pixels_on) return;
  const GsDraw& d = g_draw;
  // Top first, vertices of one height kept in queue order (a stable sort
  // of three: exchanges of the first two, the last two and the first two,
  // each only where the later one lies higher, chosen with no branch), as
  // references; then their window coordinates.
  const GsVertex* w[3] = {&vq[0], &vq[1], &vq[2]};
  auto order = [&](int a) {
    bool up = w[a + 1]->y < w[a]->y;
    const GsVertex *p = w[a], *q = w[a + 1];
    w[a] = up ? q : p, w[a + 1] = up ? p : q;
  };
  order(0), order(1), order(0);
  // (Four long: the edges' set-up reads them as one vector.)
  s32 wx[4], wy[4];
  for (int i = 0; i < 3; i++) wx[i] = w[i]->x - d.ofx, wy[i] = w[i]->y - d.ofy;
  wx[3] = wy[3] = 0;
  s64 cross = static_cast<s64>(wx[1] - wx[0]) * (wy[2] - wy[0]) - static_cast<s64>(wx[2] - wx[0]) * (wy[1] - wy[0]);
  if (cross == 0) return;
  int tx = d.tme ? (d.fst ? 2 : 1) : 0;
  // A Gouraud triangle whose vertices share one colour is drawn flat by
  // the fast stages: its colours step by zero, so that every pixel takes
  // that colour, as in the general stage (a base that is a whole number
  // plus a step of zero is the base).
  bool g = d.iip && !(gs_fast_enabled() && vq[0].rgba == vq[1].rgba && vq[1].rgba == vq[2].rgba);
  using Fn = void (*)(const GsVertex*, const GsVertex* const*, const s32*, const s32*, s64);
  static constexpr Fn k_rows[2][3][2] = {
      {{tri_rows<false, 0, false>, tri_rows<false, 0, true>},
       {tri_rows<false, 1, false>, tri_rows<false, 1, true>},
       {tri_rows<false, 2, false>, tri_rows<false, 2, true>}},
      {{tri_rows<true, 0, false>, tri_rows<true, 0, true>},
       {tri_rows<true, 1, false>, tri_rows<true, 1, true>},
       {tri_rows<true, 2, false>, tri_rows<true, 2, true>}}};
  k_rows[g][tx][d.fge](vq, w, wx, wy, cross);
}
