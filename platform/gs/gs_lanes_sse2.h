// The vector lanes of the wide pixel stages in SSE2 (gs_lanes.h): Lanes::N
// is 4, one 128-bit register of 32-bit lanes, the baseline every x86-64
// processor runs. Each operation gives the bits of its twin in
// gs_lanes_avx2.h; "as in AVX2" beside one means the twin's comment says
// what it does. With no product of 32-bit words, a tile's u and v step
// from the first tile's.
//
// Needs: only gs_lanes.h includes this, where GS_LANES is 4.
// Leaves out: the texel windows (no permute of words: the stages read the
// texels lane by lane, and the window types and functions here are empty
// stand-ins that keep the stages one text) and byte shuffles (the 16-bit
// depth halves and the alphas are made by shifts and unpacks).
#pragma once

#include "platform/gs/gs_int.h"

#include <cstddef>     // size_t
#include <immintrin.h> // SSE2

namespace {

struct Lanes {
  static constexpr int N = 4;
  typedef __m128i V;
  typedef __m128 F;
  typedef __m128d D;
  static V load(const u32* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void store(u32* p, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  // Words 0, 1, 4 and 5 from p: four pixels of a column row.
  static V load_col(const u32a* p) {
    const __m128i* q = reinterpret_cast<const __m128i*>(p);
    return _mm_unpacklo_epi64(_mm_loadl_epi64(q), _mm_loadl_epi64(q + 1));
  }
  static void load_col_pair(const u32a* p, V* a, V* c) {
    V l0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    V l1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4));
    *a = _mm_unpacklo_epi64(l0, l1), *c = _mm_unpackhi_epi64(l0, l1);
  }
  static void store_col(u32a* p, V v) {
    __m128i* q = reinterpret_cast<__m128i*>(p);
    _mm_storel_epi64(q, v);
    _mm_storel_epi64(q + 1, _mm_unpackhi_epi64(v, v));
  }
  // A tile: pixels x and x + 1 of an even row and the row below (x even).
  static V load_tile(const u32a* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
  static void store_tile(u32a* p, V v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
  static V tile_dx() { return _mm_setr_epi32(0, 1, 0, 1); }
  // The two tiles of groups a (pixels x .. x + 3 of an even row) and b
  // (the same pixels of the row below): pixels x, x + 1 and x + 2, x + 3.
  static void tiles(V a, V b, V* t0, V* t1) { *t0 = _mm_unpacklo_epi64(a, b), *t1 = _mm_unpackhi_epi64(a, b); }
  static V tile_row() { return _mm_setr_epi32(0, 0, -1, -1); }
  template <bool TILE>
  static V gather_near(const u32* p, u32, V i) { return gather(p, i); }
  static V load_shifted(const u32* p, int off) {
    V v = load(p);
    switch (off) {
    case 0: return v;
    case 1: return _mm_slli_si128(v, 4);
    case 2: return _mm_slli_si128(v, 8);
    default: return _mm_slli_si128(v, 12);
    }
  }
  static V gather(const u32* p, V idx) {
    alignas(16) u32 i[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(i), idx);
    return _mm_setr_epi32(static_cast<int>(p[i[0]]), static_cast<int>(p[i[1]]), static_cast<int>(p[i[2]]),
                          static_cast<int>(p[i[3]]));
  }
  // Where every j is i + 1, one 8-byte load a lane reads both.
  static void gather_pair(const u32* p, u32, V i, V j, V* a, V* b) {
    if (mask(_mm_cmpeq_epi32(j, _mm_add_epi32(i, _mm_set1_epi32(1)))) != 0xF) {
      *a = gather(p, i), *b = gather(p, j);
      return;
    }
    alignas(16) u32 x[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(x), i);
    auto two = [&](int l) {
      __m128i q = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + x[l]));
      return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(q), reinterpret_cast<const double*>(p + x[l + 1])));
    };
    __m128 lo = _mm_castsi128_ps(two(0)), hi = _mm_castsi128_ps(two(2));
    *a = _mm_castps_si128(_mm_shuffle_ps(lo, hi, 0x88)), *b = _mm_castps_si128(_mm_shuffle_ps(lo, hi, 0xDD));
  }
  // As in AVX2.
  struct RowSpan {
    u32 lo, hi;
  };
  static RowSpan row_span(V a, V b) {
    u32 r = hmax16(_mm_or_si128(_mm_slli_epi32(max32(a, b), 16), _mm_sub_epi32(_mm_set1_epi32(1023), min32(a, b))));
    return {1023 - (r & 0xFFFF), r >> 16};
  }
  // As in AVX2 (rows are below 1024, so signed compares serve).
  static bool rows_in(V a, V b, u32 lo, u32 hi) {
    V l = _mm_set1_epi32(static_cast<int>(lo)), h = _mm_set1_epi32(static_cast<int>(hi));
    V out = _mm_or_si128(_mm_or_si128(_mm_cmpgt_epi32(l, a), _mm_cmpgt_epi32(a, h)),
                         _mm_or_si128(_mm_cmpgt_epi32(l, b), _mm_cmpgt_epi32(b, h)));
    return _mm_movemask_epi8(out) == 0;
  }
  // Lane by lane, a texel pair at a time where x1 is x0 + 1.
  static void tile_texels(const u32* p, u32 tw, V x0, V x1, V y0, V y1, V* t00, V* t10, V* t01, V* t11) {
    V i0 = sll32(y0, tw), i1 = sll32(y1, tw);
    gather_pair(p, 0, _mm_add_epi32(i0, x0), _mm_add_epi32(i0, x1), t00, t10);
    gather_pair(p, 0, _mm_add_epi32(i1, x0), _mm_add_epi32(i1, x1), t01, t11);
  }
  // (No window here: the texels are read lane by lane.)
  struct TexWin {
    u32 x, y;
    V c0, c1, low;
  };
  static bool tex_window(V, V, V, V, V, TexWin*) { return false; }
  static void window_texels(const u32*, size_t, const TexWin&, V*, V*, V*, V*) {}
  struct PlainWin {};
  struct PlainBounds {};
  static PlainBounds plain_bounds(u32, u32, u32) { return {}; }
  static void plain_wrap(PlainBounds*, u32, u32, bool, bool) {}
  template <bool WRAP = false>
  static bool plain_window(V, V, const PlainBounds&, PlainWin*) { return false; }
  static void plain_texels(const u32*, size_t, const PlainWin&, V*, V*, V*, V*) {}
  static bool plain_apart(const PlainWin&) { return false; }
  static void plain_gather(const u32*, size_t, const PlainWin&, V*, V*, V*, V*) {}
  // As in AVX2, with each row's pair weighed as 16 a + fu (b - a) in
  // 16-bit lanes (modulo 2^16: the sum fits).
  static V bilerp(V t00, V t10, V t01, V t11, V fu, V fv, V) {
    V u = _mm_or_si128(fu, _mm_slli_epi32(fu, 16)), v = _mm_or_si128(fv, _mm_slli_epi32(fv, 16));
    auto lerp = [](V a, V b, V f) { return _mm_add_epi16(_mm_slli_epi16(a, 4), _mm_mullo_epi16(_mm_sub_epi16(b, a), f)); };
    V ulo = lo32(u), uhi = hi32(u);
    V lo = lerp(lerp(lo8(t00), lo8(t10), ulo), lerp(lo8(t01), lo8(t11), ulo), lo32(v));
    V hi = lerp(lerp(hi8(t00), hi8(t10), uhi), lerp(hi8(t01), hi8(t11), uhi), hi32(v));
    return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
  }
  static V sub32(V a, V b) { return _mm_sub_epi32(a, b); }
  static V min32(V a, V b) {
    V gt = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(gt, b), _mm_andnot_si128(gt, a));
  }
  static V max32(V a, V b) {
    V gt = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(gt, a), _mm_andnot_si128(gt, b));
  }
  static u32 hmax16(V a) {
    a = _mm_max_epi16(a, _mm_shuffle_epi32(a, 0x4E));
    a = _mm_max_epi16(a, _mm_shuffle_epi32(a, 0xB1));
    return static_cast<u32>(_mm_cvtsi128_si32(a));
  }
  template <int K> static V srai32(V a) { return _mm_srai_epi32(a, K); }
  static V sll32(V a, u32 k) { return _mm_sll_epi32(a, _mm_cvtsi32_si128(static_cast<int>(k))); }
  static V set1(u32 v) { return _mm_set1_epi32(static_cast<int>(v)); }
  static V set1_16(u32 v) { return _mm_set1_epi16(static_cast<s16>(v)); }
  static V set1_64(u64 v) { return _mm_set1_epi64x(static_cast<long long>(v)); }
  static V lo32(V a) { return _mm_unpacklo_epi32(a, a); }
  static V hi32(V a) { return _mm_unpackhi_epi32(a, a); }
  static V zero() { return _mm_setzero_si128(); }
  static V iota() { return _mm_setr_epi32(0, 1, 2, 3); }
  static V and_(V a, V b) { return _mm_and_si128(a, b); }
  static V or_(V a, V b) { return _mm_or_si128(a, b); }
  static V xor_(V a, V b) { return _mm_xor_si128(a, b); }
  static V andnot(V a, V b) { return _mm_andnot_si128(a, b); }
  static V add32(V a, V b) { return _mm_add_epi32(a, b); }
  static V cmpgt32(V a, V b) { return _mm_cmpgt_epi32(a, b); }
  static V cmpeq32(V a, V b) { return _mm_cmpeq_epi32(a, b); }
  template <int K> static V srli32(V a) { return _mm_srli_epi32(a, K); }
  template <int K> static V slli32(V a) { return _mm_slli_epi32(a, K); }
  static u32 mask(V a) { return static_cast<u32>(_mm_movemask_ps(_mm_castsi128_ps(a))); }
  static V lo8(V a) { return _mm_unpacklo_epi8(a, _mm_setzero_si128()); }
  static V hi8(V a) { return _mm_unpackhi_epi8(a, _mm_setzero_si128()); }
  static V pack16(V lo, V hi) { return _mm_packus_epi16(lo, hi); }
  static V narrow(V a, V b) { return _mm_packus_epi16(a, b); }
  static V widen_lo(V a) { return lo8(a); }
  static V widen_hi(V a) { return hi8(a); }
  static V add16(V a, V b) { return _mm_add_epi16(a, b); }
  static V sub16(V a, V b) { return _mm_sub_epi16(a, b); }
  static V mullo16(V a, V b) { return _mm_mullo_epi16(a, b); }
  static V mulhi16(V a, V b) { return _mm_mulhi_epi16(a, b); }
  template <int K> static V srli16(V a) { return _mm_srli_epi16(a, K); }
  template <int K> static V slli16(V a) { return _mm_slli_epi16(a, K); }
  static V alpha16(V a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF); }
  static F fset1(f32 v) { return _mm_set1_ps(v); }
  static D dset1(f64 v) { return _mm_set1_pd(v); }
  static F fiota(s32 k0) { return _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(k0), _mm_setr_epi32(0, 1, 2, 3))); }
  static F fcvt(V a) { return _mm_cvtepi32_ps(a); }
  static F fsel(V m, F a, F b) {
    __m128 mf = _mm_castsi128_ps(m);
    return _mm_or_ps(_mm_and_ps(mf, a), _mm_andnot_ps(mf, b));
  }
  struct ZTile {
    __m128d za, zb, dz;
    f64 zmax;
  };
  static ZTile ztile(f64 za, f64 zb, f64 dz, f64 zmax) { return {_mm_set1_pd(za), _mm_set1_pd(zb), _mm_set1_pd(dz), zmax}; }
  template <bool BIG = true>
  static V zclamp_tile(const ZTile& z, V k) {
    __m128d v0 = _mm_add_pd(z.za, _mm_mul_pd(z.dz, _mm_cvtepi32_pd(k)));
    __m128d v1 = _mm_add_pd(z.zb, _mm_mul_pd(z.dz, _mm_cvtepi32_pd(_mm_shuffle_epi32(k, 0xEE))));
    if constexpr (!BIG) {
      // (As in AVX2; the words below zero made zero by their sign.)
      __m128d top = _mm_set1_pd(z.zmax);
      V w = _mm_unpacklo_epi64(_mm_cvttpd_epi32(_mm_min_pd(top, v0)), _mm_cvttpd_epi32(_mm_min_pd(top, v1)));
      return _mm_andnot_si128(_mm_srai_epi32(w, 31), w);
    }
    return _mm_unpacklo_epi64(dz_words<BIG>(v0, z.zmax), dz_words<BIG>(v1, z.zmax));
  }
  // As in AVX2: each row's sixteen bytes, word I of each in its lanes.
  struct TileRows {
    __m128 a, b;
  };
  __attribute__((always_inline)) static TileRows tile_rows(const void* p, const void* q) {
    return {_mm_loadu_ps(static_cast<const f32*>(p)), _mm_loadu_ps(static_cast<const f32*>(q))};
  }
  template <int I> __attribute__((always_inline)) static F tile_float(const TileRows& r) {
    return _mm_shuffle_ps(r.a, r.b, I * 0x55);
  }
  template <int I> __attribute__((always_inline)) static V tile_word(const TileRows& r) {
    return _mm_castps_si128(tile_float<I>(r));
  }
  static V tile_words(u32 p, u32 q) { return _mm_unpacklo_epi64(set1(p), set1(q)); }
  __attribute__((always_inline)) static void tile_span(V x0, V x1, s32* lo, s32* hi) {
    V a = _mm_or_si128(x0, _mm_andnot_si128(_mm_cmpgt_epi32(x1, x0), _mm_set1_epi32(0x40000000)));
    *lo = _mm_cvtsi128_si32(min32(a, _mm_shuffle_epi32(a, 0xEE)));
    *hi = _mm_cvtsi128_si32(max32(x1, _mm_shuffle_epi32(x1, 0xEE)));
  }
  // (With no product of words, the lanes step from the first tile's u and
  // v: dxu and dxv are du and dv times tile_dx, wrapping, and the steps a
  // tile's, du and dv times 2.)
  struct UVSteps {
    V dxu, dxv, tu, tv;
    u32 du, dv;
  };
  static UVSteps uv_steps(u32 du, u32 dv) {
    return {_mm_setr_epi32(0, static_cast<int>(du), 0, static_cast<int>(du)),
            _mm_setr_epi32(0, static_cast<int>(dv), 0, static_cast<int>(dv)), set1(du * 2), set1(dv * 2), du, dv};
  }
  // The first tile's u and v: the low words of the rows' at offsets ka and
  // kb (a sum of products' low words are those of the low words').
  __attribute__((always_inline)) static void uv_rows(const s64* pa, const s64* qa, u32 ka, u32 kb, const UVSteps& s,
                                                     V* u, V* v) {
    *u = add32(tile_words(static_cast<u32>(pa[0]) + s.du * ka, static_cast<u32>(qa[0]) + s.du * kb), s.dxu);
    *v = add32(tile_words(static_cast<u32>(pa[1]) + s.dv * ka, static_cast<u32>(qa[1]) + s.dv * kb), s.dxv);
  }
  static void uv_tile(V* ru, V* rv, V, const UVSteps& s, V* u, V* v) {
    *u = *ru, *v = *rv;
    *ru = add32(*ru, s.tu), *rv = add32(*rv, s.tv);
  }
  // As in AVX2: the packs give bytes r0-3 b0-3 g0-3 a0-3, which two
  // interleaves take to pixels.
  __attribute__((always_inline)) static V rgba_clamped(F r, F g, F b, F a) {
    V c = _mm_packus_epi16(_mm_packs_epi32(_mm_cvttps_epi32(r), _mm_cvttps_epi32(b)),
                           _mm_packs_epi32(_mm_cvttps_epi32(g), _mm_cvttps_epi32(a)));
    c = _mm_unpacklo_epi8(c, _mm_srli_si128(c, 8)); // r0 g0 r1 g1 .. b0 a0 b1 a1 ..
    return _mm_unpacklo_epi16(c, _mm_srli_si128(c, 8));
  }
  static F fadd(F a, F b) { return _mm_add_ps(a, b); }
  static F fmul(F a, F b) { return _mm_mul_ps(a, b); }
  static V fclamp255(F v) {
    return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f)));
  }
  template <bool BIG = true>
  static V zclamp(f64 z0, f64 dz, s32 k0, f64 zmax) {
    __m128d a = _mm_cvtepi32_pd(_mm_setr_epi32(k0, k0 + 1, 0, 0));
    __m128d b = _mm_cvtepi32_pd(_mm_setr_epi32(k0 + 2, k0 + 3, 0, 0));
    __m128d vz = _mm_set1_pd(z0), vd = _mm_set1_pd(dz);
    __m128i lo = dz_words<BIG>(_mm_add_pd(vz, _mm_mul_pd(vd, a)), zmax);
    __m128i hi = dz_words<BIG>(_mm_add_pd(vz, _mm_mul_pd(vd, b)), zmax);
    return _mm_unpacklo_epi64(lo, hi);
  }
  // As in AVX2.
  __attribute__((always_inline)) static void stq_fixed2(F s, F t, F q, f64 su, f64 sv, V* u, V* v) {
    __m128d i0 = inv2(_mm_cvtps_pd(q), su), i1 = inv2(_mm_cvtps_pd(_mm_movehl_ps(q, q)), su);
    auto both = [&](F num, __m128d j0, __m128d j1) {
      return _mm_unpacklo_epi64(fixed2i(_mm_cvtps_pd(num), j0), fixed2i(_mm_cvtps_pd(_mm_movehl_ps(num, num)), j1));
    };
    *u = both(s, i0, i1);
    if (su != sv) {
      __m128d r = _mm_set1_pd(sv / su);
      i0 = _mm_mul_pd(i0, r), i1 = _mm_mul_pd(i1, r);
    }
    *v = both(t, i0, i1);
  }
  // As in AVX2, but with T's factor sv / su taken into T, not into the
  // quotients: exact either way (a power of two, far inside the doubles'
  // range), and with two-operand products it needs no copy of them.
  __attribute__((always_inline)) static bool stq_fixed2_inside(F s, F t, F q, D dsu, D dr, V off, V* u, V* v) {
    __m128d i0 = _mm_div_pd(dsu, _mm_cvtps_pd(q)), i1 = _mm_div_pd(dsu, _mm_cvtps_pd(_mm_movehl_ps(q, q)));
    auto both = [&](F num, __m128d j0, __m128d j1, __m128d m) {
      return _mm_unpacklo_epi64(_mm_cvttpd_epi32(_mm_mul_pd(_mm_mul_pd(_mm_cvtps_pd(num), m), j0)),
                                _mm_cvttpd_epi32(_mm_mul_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(num, num)), m), j1)));
    };
    *u = both(s, i0, i1, _mm_set1_pd(1.0));
    *v = both(t, i0, i1, dr);
    V out = _mm_or_si128(_mm_add_epi32(*u, off), _mm_add_epi32(*v, off));
    return _mm_movemask_ps(_mm_castsi128_ps(out)) == 0;
  }
  static __m128d inv2(__m128d q, f64 scale) {
    return _mm_and_pd(_mm_div_pd(_mm_set1_pd(scale), q), _mm_cmpneq_pd(q, _mm_setzero_pd()));
  }
  static __m128i fixed2i(__m128d num, __m128d iq) {
    __m128d x = _mm_mul_pd(num, iq);
    x = _mm_max_pd(_mm_set1_pd(-1073741824.0), _mm_min_pd(_mm_set1_pd(1073741824.0), x));
    return _mm_cvttpd_epi32(x);
  }
  template <bool BIG>
  static __m128i dz_words(__m128d z, f64 zmax) {
    __m128d v = _mm_min_pd(_mm_set1_pd(zmax), _mm_max_pd(_mm_setzero_pd(), z));
    if constexpr (!BIG) return _mm_cvttpd_epi32(v);
    __m128d big = _mm_cmpge_pd(v, _mm_set1_pd(2147483648.0));
    __m128d w = _mm_sub_pd(v, _mm_and_pd(big, _mm_set1_pd(2147483648.0)));
    __m128i t = _mm_cvttpd_epi32(w);
    // The lanes taken down get bit 31 back: big is all ones in each of
    // their 64-bit halves; keep one word of each.
    __m128i b = _mm_shuffle_epi32(_mm_castpd_si128(big), 0x08);
    return _mm_or_si128(t, _mm_slli_epi32(b, 31));
  }

  // write stage
  static V srl32(V a, u32 k) { return _mm_srl_epi32(a, _mm_cvtsi32_si128(static_cast<int>(k))); }
  // As in AVX2, always by shifts (no byte shuffles in SSE2).
  template <bool TABLES>
  __attribute__((always_inline)) static void z16_halves(V w, u32 h, V z, V lo16, V* d, V* nw) {
    u32 sh = (h & 1) << 4;
    *d = _mm_and_si128(srl32(w, sh), lo16);
    *nw = _mm_xor_si128(w, sll32(_mm_xor_si128(*d, z), sh));
  }
  static V le_u32(V a, V b) {
    V s = _mm_set1_epi32(static_cast<int>(0x80000000u));
    return _mm_xor_si128(_mm_cmpgt_epi32(_mm_xor_si128(a, s), _mm_xor_si128(b, s)), _mm_set1_epi32(-1));
  }
  static V blend_halves(V a, V b) {
    V lo = _mm_set1_epi32(0xFFFF);
    return _mm_or_si128(_mm_and_si128(a, lo), _mm_andnot_si128(lo, b));
  }
  static V pick_lanes(V m, V a, V b) { return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b)); }
  static V alpha16_lo(V c) { return alpha16(lo8(c)); }
  static V alpha16_hi(V c) { return alpha16(hi8(c)); }
};

} // namespace
