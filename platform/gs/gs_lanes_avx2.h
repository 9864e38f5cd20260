// The vector lanes of the wide pixel stages in AVX2 (gs_lanes.h): Lanes::N
// is 8, one 256-bit register of 32-bit lanes, with the texel windows that
// a permute of eight words makes and a tile's u and v stepped by a
// product of words. AVX2 works on two 128-bit halves for the byte and
// halfword unpacks and packs, which is harmless: every unpack is packed
// back in the same half.
//
// Needs: the compiler's target switched to AVX2 (gs_vec_avx2.cpp); only
// gs_lanes.h includes this, where GS_LANES is 8.
// Leaves out: the four-lane twin (gs_lanes_sse2.h), whose operations give
// the same bits.
#pragma once

#include "platform/gs/gs_int.h"

#include <cstddef>     // size_t
#include <immintrin.h> // AVX2

namespace {

struct Lanes {
  static constexpr int N = 8;
  typedef __m256i V;
  typedef __m256 F;
  typedef __m256d D;
  static V load(const u32* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void store(u32* p, V v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  // Words 0, 1, 4, 5, 8, 9, 12 and 13 from p: eight pixels of a column row.
  static V load_col(const u32a* p) {
    const __m128i* q = reinterpret_cast<const __m128i*>(p);
    __m128i a = _mm_unpacklo_epi64(_mm_loadl_epi64(q), _mm_loadl_epi64(q + 1));
    __m128i b = _mm_unpacklo_epi64(_mm_loadl_epi64(q + 2), _mm_loadl_epi64(q + 3));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
  }
  // load_col(p) and load_col(p + 2) (the next row's pixels of the same
  // column row) from the 64 bytes at p.
  static void load_col_pair(const u32a* p, V* a, V* c) {
    V l0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    V l1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 8));
    *a = _mm256_permute4x64_epi64(_mm256_unpacklo_epi64(l0, l1), 0xD8);
    *c = _mm256_permute4x64_epi64(_mm256_unpackhi_epi64(l0, l1), 0xD8);
  }
  static void store_col(u32a* p, V v) {
    __m128i* q = reinterpret_cast<__m128i*>(p);
    __m128i a = _mm256_castsi256_si128(v), b = _mm256_extracti128_si256(v, 1);
    _mm_storel_epi64(q, a);
    _mm_storel_epi64(q + 1, _mm_unpackhi_epi64(a, a));
    _mm_storel_epi64(q + 2, b);
    _mm_storel_epi64(q + 3, _mm_unpackhi_epi64(b, b));
  }
  // A tile: the N words of pixels x .. x + 3 of an even row and the row
  // below (x a multiple of 4) in a 32-bit layout, or the halves of those
  // words in a 16-bit one. Lane l holds pixel x + tile_dx[l] of row
  // y + 1 where tile_row has lane l set, of row y otherwise.
  static V load_tile(const u32a* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }
  static void store_tile(u32a* p, V v) { _mm256_store_si256(reinterpret_cast<__m256i*>(p), v); }
  static V tile_dx() { return _mm256_setr_epi32(0, 1, 0, 1, 2, 3, 2, 3); }
  // The two tiles of groups a (pixels x .. x + 7 of an even row) and b
  // (the same pixels of the row below): pixels x .. x + 3 and x + 4 .. x + 7.
  static void tiles(V a, V b, V* t0, V* t1) {
    V lo = _mm256_unpacklo_epi64(a, b), hi = _mm256_unpackhi_epi64(a, b);
    *t0 = _mm256_permute2x128_si256(lo, hi, 0x20), *t1 = _mm256_permute2x128_si256(lo, hi, 0x31);
  }
  static V tile_row() { return _mm256_setr_epi32(0, 0, -1, -1, 0, 0, -1, -1); }
  // Lane 0 of i in the lanes of a tile's first row, lane 2 in the second's.
  static V row_firsts(V i) { return _mm256_permutevar8x32_epi32(i, _mm256_setr_epi32(0, 0, 2, 2, 0, 0, 2, 2)); }
  // gather(p, i) for p of `size` words: when the lanes (of each row of a
  // TILE) lie within N of the first's and the words to there + N lie in
  // p, a load and a permute (a row).
  template <bool TILE>
  __attribute__((always_inline)) static V gather_near(const u32* p, u32 size, V i) {
    u32 i0 = static_cast<u32>(_mm256_cvtsi256_si32(i)), i2 = TILE ? static_cast<u32>(_mm256_extract_epi32(i, 2)) : i0;
    V base = TILE ? row_firsts(i) : _mm256_broadcastd_epi32(_mm256_castsi256_si128(i));
    V sel = _mm256_sub_epi32(i, base), seven = _mm256_set1_epi32(7);
    if ((i0 > i2 ? i0 : i2) + N <= size && mask(_mm256_cmpeq_epi32(_mm256_max_epu32(sel, seven), seven)) == 0xFF) {
      V a = _mm256_permutevar8x32_epi32(load(p + i0), sel);
      return TILE ? _mm256_blend_epi32(a, _mm256_permutevar8x32_epi32(load(p + i2), sel), 0xCC) : a;
    }
    return gather(p, i);
  }
  // *a = gather(p, i) and *b = gather(p, j); where every j is i + 1, one
  // 8-byte load a lane reads both.
  static void gather_both(const u32* p, V i, V j, V* a, V* b) {
    if (mask(_mm256_cmpeq_epi32(j, _mm256_add_epi32(i, _mm256_set1_epi32(1)))) != 0xFF) {
      *a = gather(p, i), *b = gather(p, j);
      return;
    }
    alignas(32) u32 x[8];
    store(x, i);
    texel_pairs(p, x, a, b);
  }
  // The texels at r + at[l] (*a) and the next (*b) of each lane l: one
  // 8-byte load a lane, lanes 0, 1, 4, 5 and 2, 3, 6, 7 as texel pairs,
  // then split.
  __attribute__((always_inline)) static void texel_pairs(const u32* r, const u32* at, V* a, V* b) {
    auto two = [&](int l) {
      __m128i q = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r + at[l]));
      return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(q), reinterpret_cast<const double*>(r + at[l + 1])));
    };
    __m256 lo = _mm256_castsi256_ps(_mm256_inserti128_si256(_mm256_castsi128_si256(two(0)), two(4), 1));
    __m256 hi = _mm256_castsi256_ps(_mm256_inserti128_si256(_mm256_castsi128_si256(two(2)), two(6), 1));
    *a = _mm256_castps_si256(_mm256_shuffle_ps(lo, hi, 0x88));
    *b = _mm256_castps_si256(_mm256_shuffle_ps(lo, hi, 0xDD));
  }
  // Lane i holds p[i - off] for i >= off (off 0 to 7); the lanes below
  // hold other words of p[0 .. 7].
  static V load_shifted(const u32* p, int off) {
    return _mm256_permutevar8x32_epi32(load(p), _mm256_sub_epi32(iota(), _mm256_set1_epi32(off)));
  }
  // Lane i of p[idx[i]] (p in memory the caller owns).
  // Word by word: the processor's own gather is slower on the machines we run.
  static V gather(const u32* p, V idx) {
    alignas(32) u32 i[8];
    store(i, idx);
    __m128i a = _mm_setr_epi32(static_cast<int>(p[i[0]]), static_cast<int>(p[i[1]]), static_cast<int>(p[i[2]]),
                               static_cast<int>(p[i[3]]));
    __m128i b = _mm_setr_epi32(static_cast<int>(p[i[4]]), static_cast<int>(p[i[5]]), static_cast<int>(p[i[6]]),
                               static_cast<int>(p[i[7]]));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
  }
  // Lane i of the N words from p picked by sel[i] (0 to N - 1).
  static V pick(const u32* p, V sel) { return _mm256_permutevar8x32_epi32(load(p), sel); }
  // *a = gather(p, i) and *b = gather(p, j) where j is i + 1 in every lane
  // (texels side by side), for p of `size` words: when the lanes of i lie
  // within N of lane 0's and the words to i[0] + N lie in p, two loads and
  // two permutes, otherwise word by word.
  __attribute__((always_inline)) static void gather_pair(const u32* p, u32 size, V i, V j, V* a, V* b) {
    u32 i0 = static_cast<u32>(_mm256_cvtsi256_si32(i));
    V sel = _mm256_sub_epi32(i, _mm256_broadcastd_epi32(_mm256_castsi256_si128(i)));
    V seven = _mm256_set1_epi32(7);
    V ok = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_max_epu32(sel, seven), seven),
                            _mm256_cmpeq_epi32(j, _mm256_add_epi32(i, _mm256_set1_epi32(1))));
    if (i0 + N < size && mask(ok) == 0xFF) {
      *a = _mm256_permutevar8x32_epi32(load(p + i0), sel);
      *b = _mm256_permutevar8x32_epi32(load(p + i0 + 1), sel);
      return;
    }
    gather_both(p, i, j, a, b);
  }
  // The lowest and highest of the rows of the lanes of a and b (rows are
  // below 1024: each word holds the highest and 1023 less the lowest, and
  // one reduction of signed halfwords serves both).
  struct RowSpan {
    u32 lo, hi;
  };
  static RowSpan row_span(V a, V b) {
    V top = _mm256_set1_epi32(1023);
    u32 r = hmax16(_mm256_or_si256(_mm256_slli_epi32(_mm256_max_epi32(a, b), 16), _mm256_sub_epi32(top, _mm256_min_epi32(a, b))));
    return {1023 - (r & 0xFFFF), r >> 16};
  }
  // Whether the rows of every lane of a and b lie in rows lo .. hi (lo <= hi).
  __attribute__((always_inline)) static bool rows_in(V a, V b, u32 lo, u32 hi) {
    V l = _mm256_set1_epi32(static_cast<int>(lo)), n = _mm256_set1_epi32(static_cast<int>(hi - lo));
    V m = _mm256_max_epu32(_mm256_max_epu32(_mm256_sub_epi32(a, l), _mm256_sub_epi32(b, l)), n);
    return mask(_mm256_cmpeq_epi32(m, n)) == 0xFF;
  }
  // The four texels of each lane of a tile: columns x0 and x1 of rows y0
  // and y1 of p (rows of 1 << tw words, made). Where every lane's x1 is
  // x0 + 1, one 8-byte load a lane and row reads both columns (from one
  // set of lane offsets where every y1 is also y0 + 1: the second row's
  // are the first's and a row); otherwise word by word.
  __attribute__((always_inline)) static void tile_texels(const u32* p, u32 tw, V x0, V x1, V y0, V y1, V* t00, V* t10,
                                                         V* t01, V* t11) {
    V one = _mm256_set1_epi32(1);
    V i0 = _mm256_add_epi32(sll32(y0, tw), x0);
    if (mask(_mm256_cmpeq_epi32(x1, _mm256_add_epi32(x0, one))) != 0xFF) {
      V i1 = _mm256_add_epi32(sll32(y1, tw), x0), d = _mm256_sub_epi32(x1, x0);
      *t00 = gather(p, i0), *t10 = gather(p, _mm256_add_epi32(i0, d));
      *t01 = gather(p, i1), *t11 = gather(p, _mm256_add_epi32(i1, d));
      return;
    }
    alignas(32) u32 a0[8];
    store(a0, i0);
    texel_pairs(p, a0, t00, t10);
    if (mask(_mm256_cmpeq_epi32(y1, _mm256_add_epi32(y0, one))) == 0xFF) {
      texel_pairs(p + (size_t{1} << tw), a0, t01, t11);
      return;
    }
    alignas(32) u32 a1[8];
    store(a1, _mm256_add_epi32(sll32(y1, tw), x0));
    texel_pairs(p, a1, t01, t11);
  }
  // A tile's texel window at lane 0's first texel: columns x to x + 7 of
  // rows y to y + 2. Each lane's columns less x (c0, c1) and, where its
  // rows are the window's second and third rather than its first and
  // second, low.
  struct TexWin {
    u32 x, y;
    V c0, c1, low;
  };
  // Whether every lane of a tile reads its texels from the window at lane
  // 0's (its columns within eight from there, its first row there or the
  // one below, its second row the one below its first). Lane 0's columns
  // and rows are where the window's loads begin without waiting for a
  // look at all the lanes, as a reduction over them would make them.
  // (Columns and rows are below 1024, so every difference below is far
  // from wrapping: the test is that none has a bit above the third.)
  __attribute__((always_inline)) static bool tex_window(V x0, V x1, V y0, V y1, V one, TexWin* w) {
    V xb = _mm256_broadcastd_epi32(_mm256_castsi256_si128(x0)), yb = _mm256_broadcastd_epi32(_mm256_castsi256_si128(y0));
    w->x = static_cast<u32>(_mm256_cvtsi256_si32(x0)), w->y = static_cast<u32>(_mm256_cvtsi256_si32(y0));
    w->c0 = _mm256_sub_epi32(x0, xb), w->c1 = _mm256_sub_epi32(x1, xb);
    V r = _mm256_sub_epi32(y0, yb);
    w->low = _mm256_cmpgt_epi32(y0, yb);
    // (r is 0 or 1, so r << 2 below 8, and y1 - y0 is 1, so its xor with
    // one shifted by three is zero.)
    V e = _mm256_xor_si256(_mm256_sub_epi32(y1, y0), one);
    V all = _mm256_or_si256(_mm256_or_si256(w->c0, w->c1), _mm256_or_si256(_mm256_slli_epi32(r, 2), _mm256_slli_epi32(e, 3)));
    return _mm256_testz_si256(all, _mm256_set1_epi32(~7));
  }
  // The four texels of each lane of a tile (as tile_texels) from its
  // window w in p (rows of `row` words, the window's rows made). (Where no
  // lane reads the third row, it may be the row past the last, which the
  // texel cache holds.)
  __attribute__((always_inline)) static void window_texels(const u32* p, size_t row, const TexWin& w, V* t00, V* t10,
                                                           V* t01, V* t11) {
    const u32* q = p + w.y * row + w.x;
    V a = load(q), b = load(q + row), c = load(q + 2 * row);
    __m256 low = _mm256_castsi256_ps(w.low);
    auto pick = [&](V c, V d) {
      return _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(c), _mm256_castsi256_ps(d), low));
    };
    V pa = _mm256_permutevar8x32_epi32(a, w.c0), pb = _mm256_permutevar8x32_epi32(b, w.c0);
    V pc = _mm256_permutevar8x32_epi32(c, w.c0);
    *t00 = pick(pa, pb), *t01 = pick(pb, pc);
    V qa = _mm256_permutevar8x32_epi32(a, w.c1), qb = _mm256_permutevar8x32_epi32(b, w.c1);
    V qc = _mm256_permutevar8x32_epi32(c, w.c1);
    *t10 = pick(qa, qb), *t11 = pick(qb, qc);
  }
  // A tile's plain texel window: columns x to x + 8 of rows y to y + 2 from
  // lane 0's first texel (x, y), where every lane's first texel lies within
  // eight columns and a row of lane 0's and no lane's texels wrap. at: lane
  // 0's first texel (y << tw) + x; sel: each lane's column less x (in its
  // low three bits); low: set where the lane's rows are the window's second
  // and third. at_lanes: each lane's first texel as at is lane 0's; in: a
  // half's top bit set where the lane's column or row is out of bounds
  // (see plain_window).
  struct PlainWin {
    u32 at;
    V sel, low, at_lanes, in;
  };
  // The bounds of plain windows (of plain_window): from the texture's width
  // w (1 << tw) and its rows known made, n rows from row lo.
  // (wrap: for plain_window<true>, the mask of a lane's column and row that
  // wraps them into a w by h texture on the axes that repeat, set by
  // plain_wrap.)
  struct PlainBounds {
    V lo, bias, mul;
    V seven; // (a lane's offset above it lies in the window's second row)
    V wrap;
  };
  static PlainBounds plain_bounds(u32 w, u32 lo, u32 n) {
    // (A lane passes where its column is below w - 1 and its row less lo
    // below n - 1: each half plus the bias reaches 2^15 where it is not.)
    u32 bias = (n >= 1 ? 0x8001 - n : 0x8000) << 16 | (0x8001 - w);
    return {set1(lo << 16), set1(bias), set1(w << 16 | 1), set1(7), set1(~0u)};
  }
  static void plain_wrap(PlainBounds* b, u32 w, u32 h, bool ru, bool rv) {
    b->wrap = set1((rv ? h - 1 : 0xFFFF) << 16 | (ru ? w - 1 : 0xFFFF));
  }
  // Whether every lane's first texel, at the integer parts of u and v (16
  // fraction bits), lies in the plain window at lane 0's, its column below
  // the texture's last and its row and the next in the rows known made (b).
  // Each lane's column and row are packed as the halves of a word, so that
  // one difference from lane 0's gives both offsets, saturating sums of
  // halves test the bounds of both (a half's top bit set where one is
  // crossed) and one product gives lane 0's texel. (Where every lane lies
  // in the texture, a lane's column or row below lane 0's leaves a half of
  // 64,512 or more: no half borrows across, and the test fails.)
  // With WRAP, the column and row first wrapped on the axes that repeat
  // (a lane whose column wraps to the texture's last, or whose next column
  // or row would wrap, fails as before).
  template <bool WRAP = false>
  __attribute__((always_inline)) static bool plain_window(V u, V v, const PlainBounds& b, PlainWin* w) {
    V k = _mm256_blend_epi16(_mm256_srli_epi32(u, 16), v, 0xAA);
    if constexpr (WRAP) k = _mm256_and_si256(k, b.wrap);
    V r = _mm256_sub_epi32(k, _mm256_broadcastd_epi32(_mm256_castsi256_si128(k)));
    // (Offsets of columns below 8 and of rows below 2.)
    V near = _mm256_adds_epu16(r, _mm256_set1_epi32(0x7FFE7FF8));
    w->in = _mm256_adds_epu16(_mm256_sub_epi32(k, b.lo), b.bias);
    w->at_lanes = _mm256_madd_epi16(k, b.mul);
    w->at = static_cast<u32>(_mm256_cvtsi256_si32(w->at_lanes));
    w->sel = r, w->low = _mm256_cmpgt_epi32(r, b.seven);
    return _mm256_testz_si256(_mm256_or_si256(near, w->in), _mm256_set1_epi32(static_cast<int>(0x80008000u)));
  }
  // After plain_window failed: whether every lane's texels lie in bounds
  // all the same (its column below the texture's last, its row and the
  // next made), only not in one window, as a minified tile's: then they
  // need no wrap and no rows made, and plain_gather reads them.
  __attribute__((always_inline)) static bool plain_apart(const PlainWin& w) {
    return _mm256_testz_si256(w.in, _mm256_set1_epi32(static_cast<int>(0x80008000u)));
  }
  // The four texels of each lane of a tile (as tile_texels) that passed
  // plain_apart, from p (rows of `row` words): a texel pair a lane and row.
  __attribute__((always_inline)) static void plain_gather(const u32* p, size_t row, const PlainWin& w, V* t00, V* t10,
                                                          V* t01, V* t11) {
    alignas(32) u32 at[8];
    store(at, w.at_lanes);
    texel_pairs(p, at, t00, t10);
    texel_pairs(p + row, at, t01, t11);
  }
  // The four texels of each lane of a tile (as tile_texels) from its plain
  // window w in p (rows of `row` words, the window's rows made): its first
  // columns from the words at its first texel, its second from the next.
  __attribute__((always_inline)) static void plain_texels(const u32* p, size_t row, const PlainWin& w, V* t00, V* t10,
                                                          V* t01, V* t11) {
    __m256 low = _mm256_castsi256_ps(w.low);
    auto pick = [&](V c, V d) {
      return _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(c), _mm256_castsi256_ps(d), low));
    };
    auto col = [&](const u32* q) { return _mm256_permutevar8x32_epi32(load(q), w.sel); };
    const u32* q = p + w.at;
    V a0 = col(q), a1 = col(q + row), a2 = col(q + 2 * row);
    *t00 = pick(a0, a1), *t01 = pick(a1, a2);
    V b0 = col(q + 1), b1 = col(q + row + 1), b2 = col(q + 2 * row + 1);
    *t10 = pick(b0, b1), *t11 = pick(b1, b2);
  }
  // The bilinear blend of texels t00, t10 (the next column), t01 (the next
  // row) and t11 with fractions fu and fv (0 to 15) per lane, per channel:
  // ((16 - fv) ((16 - fu) t00 + fu t10) + fv ((16 - fu) t01 + fu t11)) >> 8,
  // the sum of the four texels weighed by products of the fractions (every
  // partial sum fits 16 bits). Each row's pair is weighed with one
  // multiply-add of bytes, the rows in 16-bit lanes; each lane's weights
  // are spread over its pixel's channels by a byte shuffle, as the
  // unpacks spread the texels (the low two pixels of each half, then the
  // high two).
  // (v16: 16 in each lane, held by the caller.)
  __attribute__((always_inline)) static V bilerp(V t00, V t10, V t01, V t11, V fu, V fv, V v16) {
    // (16 - fu and fu: the low two bytes of each lane, 255 fu + 16 in its
    // low half; fv: its low byte.)
    V wu = _mm256_add_epi16(_mm256_mullo_epi16(fu, _mm256_set1_epi32(255)), v16);
    const V klo = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4,
                                   5, 4, 5);
    const V khi = _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13, 8, 9, 8, 9, 8, 9, 8, 9, 12,
                                   13, 12, 13, 12, 13, 12, 13);
    const V vlo = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1, 0, -1, 0, -1, 0, -1, 0, -1, 4,
                                   -1, 4, -1, 4, -1, 4, -1);
    const V vhi = _mm256_setr_epi8(8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1, 8, -1, 8, -1, 8, -1, 8,
                                   -1, 12, -1, 12, -1, 12, -1, 12, -1);
    V wlo = _mm256_shuffle_epi8(wu, klo), whi = _mm256_shuffle_epi8(wu, khi);
    V alo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(t00, t10), wlo);
    V ahi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(t00, t10), whi);
    V blo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(t01, t11), wlo);
    V bhi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(t01, t11), whi);
    // (16 - fv) a + fv b as 16 a + fv (b - a), modulo 2^16 (the sum fits).
    V lo = _mm256_add_epi16(_mm256_slli_epi16(alo, 4),
                            _mm256_mullo_epi16(_mm256_sub_epi16(blo, alo), _mm256_shuffle_epi8(fv, vlo)));
    V hi = _mm256_add_epi16(_mm256_slli_epi16(ahi, 4),
                            _mm256_mullo_epi16(_mm256_sub_epi16(bhi, ahi), _mm256_shuffle_epi8(fv, vhi)));
    return _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8));
  }
  static V sub32(V a, V b) { return _mm256_sub_epi32(a, b); }

  static V min32(V a, V b) { return _mm256_min_epi32(a, b); }
  static V max32(V a, V b) { return _mm256_max_epi32(a, b); }
  // The largest of the lanes' low halves and of their high halves (signed
  // 16-bit), as the low and high half of one word.
  static u32 hmax16(V a) {
    a = _mm256_max_epi16(a, _mm256_permute2x128_si256(a, a, 1));
    a = _mm256_max_epi16(a, _mm256_shuffle_epi32(a, 0x4E));
    a = _mm256_max_epi16(a, _mm256_shuffle_epi32(a, 0xB1));
    return static_cast<u32>(_mm256_cvtsi256_si32(a));
  }
  template <int K> static V srai32(V a) { return _mm256_srai_epi32(a, K); }
  static V sll32(V a, u32 k) { return _mm256_sll_epi32(a, _mm_cvtsi32_si128(static_cast<int>(k))); }
  static V load_lo(const u32* p) { return _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))); }
  static V set1(u32 v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  static V set1_16(u32 v) { return _mm256_set1_epi16(static_cast<s16>(v)); }
  static V set1_64(u64 v) { return _mm256_set1_epi64x(static_cast<long long>(v)); }
  static V lo32(V a) { return _mm256_unpacklo_epi32(a, a); }
  static V hi32(V a) { return _mm256_unpackhi_epi32(a, a); }
  static V zero() { return _mm256_setzero_si256(); }
  static V iota() { return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7); }
  static V and_(V a, V b) { return _mm256_and_si256(a, b); }
  static V or_(V a, V b) { return _mm256_or_si256(a, b); }
  static V xor_(V a, V b) { return _mm256_xor_si256(a, b); }
  static V andnot(V a, V b) { return _mm256_andnot_si256(a, b); } // ~a & b
  static V add32(V a, V b) { return _mm256_add_epi32(a, b); }
  static V cmpgt32(V a, V b) { return _mm256_cmpgt_epi32(a, b); }
  static V cmpeq32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
  template <int K> static V srli32(V a) { return _mm256_srli_epi32(a, K); }
  template <int K> static V slli32(V a) { return _mm256_slli_epi32(a, K); }
  static u32 mask(V a) { return static_cast<u32>(_mm256_movemask_ps(_mm256_castsi256_ps(a))); }
  static V lo8(V a) { return _mm256_unpacklo_epi8(a, _mm256_setzero_si256()); }
  static V hi8(V a) { return _mm256_unpackhi_epi8(a, _mm256_setzero_si256()); }
  static V pack16(V lo, V hi) { return _mm256_packus_epi16(lo, hi); }
  // Packs two vectors of four pixels' 16-bit channels into eight pixels, in order.
  static V narrow(V a, V b) { return _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8); }
  // The first and second half of the pixels of a as 16-bit channels, in order.
  static V widen_lo(V a) { return _mm256_cvtepu8_epi16(_mm256_castsi256_si128(a)); }
  static V widen_hi(V a) { return _mm256_cvtepu8_epi16(_mm256_extracti128_si256(a, 1)); }
  static V add16(V a, V b) { return _mm256_add_epi16(a, b); }
  static V sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
  static V mullo16(V a, V b) { return _mm256_mullo_epi16(a, b); }
  static V mullo32(V a, V b) { return _mm256_mullo_epi32(a, b); }
  static V mulhi16(V a, V b) { return _mm256_mulhi_epi16(a, b); }
  template <int K> static V srli16(V a) { return _mm256_srli_epi16(a, K); }
  template <int K> static V slli16(V a) { return _mm256_slli_epi16(a, K); }
  // Each pixel's alpha halfword in all four of its halfwords.
  static V alpha16(V a) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xFF), 0xFF); }
  static F fset1(f32 v) { return _mm256_set1_ps(v); }
  static D dset1(f64 v) { return _mm256_set1_pd(v); }
  static F fiota(s32 k0) {
    return _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(k0), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
  }
  static F fcvt(V a) { return _mm256_cvtepi32_ps(a); }
  static F fsel(V m, F a, F b) { return _mm256_blendv_ps(b, a, _mm256_castsi256_ps(m)); } // m ? a : b
  // zclamp's words for doubles z + dz * k[i] of a tile, z being za in the
  // lanes of its first row and zb in the second's: the starts and step
  // made once a row pair (ztile), the words per tile.
  // (The starts and step are held twice, one copy for each half's product
  // and sum, so that each reads its operand where it lies rather than
  // after a load of its own.)
  struct ZTile {
    __m256d z0, dz, z0b, dzb;
    f64 zmax;
  };
  static ZTile ztile(f64 za, f64 zb, f64 dz, f64 zmax) {
    __m256d z0 = _mm256_setr_pd(za, za, zb, zb), d = _mm256_set1_pd(dz), z0b = z0, db = d;
    // (Copies the compiler cannot see to be the same values.)
    asm("" : "+x"(z0b), "+x"(db));
    return {z0, d, z0b, db, zmax};
  }
  template <bool BIG = true>
  __attribute__((always_inline)) static V zclamp_tile(const ZTile& z, V k) {
    __m256d k0 = _mm256_cvtepi32_pd(_mm256_castsi256_si128(k)), k1 = _mm256_cvtepi32_pd(_mm256_extracti128_si256(k, 1));
    __m256d v0 = _mm256_add_pd(z.z0, _mm256_mul_pd(z.dz, k0)), v1 = _mm256_add_pd(z.z0b, _mm256_mul_pd(z.dzb, k1));
    if constexpr (!BIG) {
      // (Below 2^16 the bound below may be taken on the words: truncation
      // takes values below zero to zero or below, and the unsigned pack's
      // saturation takes those to zero.)
      __m256d top = _mm256_set1_pd(z.zmax);
      __m128i w = _mm_packus_epi32(_mm256_cvttpd_epi32(_mm256_min_pd(top, v0)), _mm256_cvttpd_epi32(_mm256_min_pd(top, v1)));
      return _mm256_cvtepu16_epi32(w);
    }
    __m128i a = dz_words<BIG>(v0, z.zmax), b = dz_words<BIG>(v1, z.zmax);
    return _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
  }
  // Sixteen bytes of two rows, from p in an even row's and from q at the
  // same place in the row below's (tile_rows), for tile_word and
  // tile_float: word I of each in the lanes of its row in a tile.
  // (Each row's bytes in both halves, so that one shuffle a word makes the
  // tile's pattern of rows.)
  struct TileRows {
    __m256 a, b;
  };
  __attribute__((always_inline)) static TileRows tile_rows(const void* p, const void* q) {
    return {_mm256_broadcast_ps(static_cast<const __m128*>(p)), _mm256_broadcast_ps(static_cast<const __m128*>(q))};
  }
  template <int I> __attribute__((always_inline)) static F tile_float(const TileRows& r) {
    return _mm256_shuffle_ps(r.a, r.b, I * 0x55);
  }
  template <int I> __attribute__((always_inline)) static V tile_word(const TileRows& r) {
    return _mm256_castps_si256(tile_float<I>(r));
  }
  // The lanes of a tile with p in its first row's and q in its second's.
  static V tile_words(u32 p, u32 q) { return _mm256_blend_epi32(set1(p), set1(q), 0xCC); }
  // The first pixel and the end of a tile's two rows together, from each
  // row's [x0, x1) in its lanes, of the rows with pixels (x0 below 2^30):
  // lo at or above hi when neither has any.
  __attribute__((always_inline)) static void tile_span(V x0, V x1, s32* lo, s32* hi) {
    __m128i a = _mm256_castsi256_si128(x0), b = _mm256_castsi256_si128(x1);
    a = _mm_or_si128(a, _mm_andnot_si128(_mm_cmpgt_epi32(b, a), _mm_set1_epi32(0x40000000)));
    *lo = _mm_cvtsi128_si32(_mm_min_epi32(a, _mm_shuffle_epi32(a, 0xEE)));
    *hi = _mm_cvtsi128_si32(_mm_max_epi32(b, _mm_shuffle_epi32(b, 0xEE)));
  }
  // The steps of a tile's u and v (uv_rows, uv_tile) for steps du and dv
  // a pixel: the lanes multiply their offset k by them.
  struct UVSteps {
    V du, dv;
  };
  static UVSteps uv_steps(u32 du, u32 dv) { return {set1(du), set1(dv)}; }
  // A row pair's u and v for uv_tile, from pa and qa, the u and v of its
  // two rows at their starts: the rows' own (the first tile's offsets ka,
  // kb are not needed, as each tile multiplies).
  // (The low words of u and v, words 0 and 2 of each row's.)
  __attribute__((always_inline)) static void uv_rows(const s64* pa, const s64* qa, u32, u32, const UVSteps&, V* u, V* v) {
    TileRows r = tile_rows(pa, qa);
    *u = tile_word<0>(r), *v = tile_word<2>(r);
  }
  // The u and v of the next tile of a row pair (the low words of u + du k,
  // lanes k from their rows' starts) from its uv_rows *ru, *rv.
  static void uv_tile(V* ru, V* rv, V k, const UVSteps& s, V* u, V* v) {
    *u = add32(*ru, mullo32(k, s.du)), *v = add32(*rv, mullo32(k, s.dv));
  }
  // fclamp255 of each of r, g, b and a as the bytes of one word a lane,
  // for values below 2^31, as a triangle's colours are at its pixels (see
  // rgba_clamped's use in the triangle stage).
  // (Truncated to words, then cut by the packs' saturation: to 16 bits with
  // sign, then to bytes without, which takes every word below 0 to 0 and
  // every one above 255 to 255. A NaN truncates to 0x80000000, which comes
  // to 0, as fclamp255 gives it.)
  __attribute__((always_inline)) static V rgba_clamped(F r, F g, F b, F a) {
    auto cut = [&](F v) { return _mm256_cvttps_epi32(v); };
    V rg = _mm256_packs_epi32(cut(r), cut(g)), ba = _mm256_packs_epi32(cut(b), cut(a));
    // (Bytes r0-3 g0-3 b0-3 a0-3 in each half, to pixels.)
    return _mm256_shuffle_epi8(_mm256_packus_epi16(rg, ba),
                               _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1,
                                                5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
  }
  static F fadd(F a, F b) { return _mm256_add_ps(a, b); }
  static F fmul(F a, F b) { return _mm256_mul_ps(a, b); }
  // v < 0 ? 0 : v > 255 ? 255 : v, truncated.
  static V fclamp255(F v) {
    return _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(255.0f)));
  }
  // The same for doubles z0 + dz * (k0 + i), clamped to [0, zmax] (zmax
  // below 2^32), as unsigned words.
  // BIG: zmax may reach 2^31 (a 32-bit buffer); otherwise it lies below.
  template <bool BIG = true>
  static V zclamp(f64 z0, f64 dz, s32 k0, f64 zmax) {
    __m256d k = _mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(k0), _mm_setr_epi32(0, 1, 2, 3)));
    __m256d k4 = _mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(k0), _mm_setr_epi32(4, 5, 6, 7)));
    __m128i a = dz_words<BIG>(_mm256_add_pd(_mm256_set1_pd(z0), _mm256_mul_pd(_mm256_set1_pd(dz), k)), zmax);
    __m128i b = dz_words<BIG>(_mm256_add_pd(_mm256_set1_pd(z0), _mm256_mul_pd(_mm256_set1_pd(dz), k4)), zmax);
    return _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
  }
  // (f64)num * (q != 0 ? 1.0 / (f64)q : 0.0) * scale per lane, cut to
  // [-2^30, 2^30] and truncated (NaN gives 0x80000000, as a conversion
  // does), for two numerators over one q (S and T): one division.
  // The scales are powers of two and every quotient and product of these
  // operands lies far inside the doubles' normal range, where scaling by a
  // power of two is exact and commutes with rounding: so num * (1 / q) *
  // scale is num * (su / q) for S, and T's reciprocal is S's times sv / su.
  __attribute__((always_inline)) static void stq_fixed2(F s, F t, F q, f64 su, f64 sv, V* u, V* v) {
    __m256d i0 = inv4(_mm256_cvtps_pd(_mm256_castps256_ps128(q)), su);
    __m256d i1 = inv4(_mm256_cvtps_pd(_mm256_extractf128_ps(q, 1)), su);
    auto both = [&](F num, __m256d j0, __m256d j1) {
      __m128i a = fixed4i(_mm256_cvtps_pd(_mm256_castps256_ps128(num)), j0);
      __m128i b = fixed4i(_mm256_cvtps_pd(_mm256_extractf128_ps(num, 1)), j1);
      return _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
    };
    *u = both(s, i0, i1);
    if (su != sv) {
      __m256d r = _mm256_set1_pd(sv / su);
      i0 = _mm256_mul_pd(i0, r), i1 = _mm256_mul_pd(i1, r);
    }
    *v = both(t, i0, i1);
  }
  // stq_fixed2 where every lane of u and of v lies in [-2^30, 2^30), so
  // that the cut changes none and no NaN arose, with su in each lane of
  // dsu, sv / su in dr's (1.0 where they are the same: a product by one
  // is exact, so no test is made a tile) and 2^30 in off's. False, *u and
  // *v left as they fell, where a lane lies outside: stq_fixed2 then makes
  // them. (A Q of zero is not taken out: its lanes' S or T over it is
  // infinite or NaN, which lies outside, and every other lane's product is
  // stq_fixed2's.)
  __attribute__((always_inline)) static bool stq_fixed2_inside(F s, F t, F q, D dsu, D dr, V off, V* u, V* v) {
    __m256d i0 = _mm256_div_pd(dsu, _mm256_cvtps_pd(_mm256_castps256_ps128(q)));
    __m256d i1 = _mm256_div_pd(dsu, _mm256_cvtps_pd(_mm256_extractf128_ps(q, 1)));
    auto both = [&](F num, __m256d j0, __m256d j1) {
      __m128i a = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(num)), j0));
      __m128i b = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(num, 1)), j1));
      return _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
    };
    *u = both(s, i0, i1);
    *v = both(t, _mm256_mul_pd(i0, dr), _mm256_mul_pd(i1, dr));
    // (A word w lies inside where w + 2^30, off's, has no sign bit: a NaN's
    // and an overflow's 0x80000000 have it too. vtestps reads the sign
    // bits alone.)
    __m256 out = _mm256_castsi256_ps(_mm256_or_si256(_mm256_add_epi32(*u, off), _mm256_add_epi32(*v, off)));
    return _mm256_testz_ps(out, out) != 0;
  }
  static __m256d inv4(__m256d q, f64 scale) {
    __m256d nz = _mm256_cmp_pd(q, _mm256_setzero_pd(), _CMP_NEQ_UQ);
    return _mm256_and_pd(_mm256_div_pd(_mm256_set1_pd(scale), q), nz);
  }
  static __m128i fixed4i(__m256d num, __m256d iq) {
    __m256d x = _mm256_mul_pd(num, iq);
    // (min and max give their second operand for a NaN, so a NaN stays.)
    x = _mm256_max_pd(_mm256_set1_pd(-1073741824.0), _mm256_min_pd(_mm256_set1_pd(1073741824.0), x));
    return _mm256_cvttpd_epi32(x);
  }
  template <bool BIG>
  static __m128i dz_words(__m256d z, f64 zmax) {
    // v <= 0 ? 0 : v > zmax ? zmax : v (a NaN stays as the scalar code leaves it: zero).
    // (max and min give their second operand for a NaN, so it stays; -0
    // is kept as -0, which truncates to the same word.)
    __m256d v = _mm256_min_pd(_mm256_set1_pd(zmax), _mm256_max_pd(_mm256_setzero_pd(), z));
    if constexpr (!BIG) return _mm256_cvttpd_epi32(v);
    // Truncation of values up to 2^32 - 1: those from 2^31 are taken down
    // by 2^31 first (they are whole or positive, so truncation is exact).
    __m256d big = _mm256_cmp_pd(v, _mm256_set1_pd(2147483648.0), _CMP_GE_OQ);
    __m256d w = _mm256_sub_pd(v, _mm256_and_pd(big, _mm256_set1_pd(2147483648.0)));
    __m128i t = _mm256_cvttpd_epi32(w);
    // The lanes taken down get bit 31 back: one word of each 64-bit mask.
    __m256i b = _mm256_permutevar8x32_epi32(_mm256_castpd_si256(big), _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
    return _mm_or_si128(t, _mm_slli_epi32(_mm256_castsi256_si128(b), 31));
  }

  // write stage
  static V srl32(V a, u32 k) { return _mm256_srl_epi32(a, _mm_cvtsi32_si128(static_cast<int>(k))); }
  // A 16-bit depth tile's words w, each holding the depth of its lane in
  // the half that bit 0 of h picks (the low one for 0; h's other bits are
  // not read): *d those depths, *nw the words with those halves made z's
  // (z below 2^16), the other halves kept. TABLES: by byte shuffles and
  // masks from tables a half's 32 bytes apart; else by shifts by a count
  // moved into a register (0 or 16), which need no register kept for the
  // tables: d the words shifted down and cut to their low halves (by
  // lo16, 0xFFFF in each lane), nw w with d's bits flipped to z's.
  template <bool TABLES>
  __attribute__((always_inline)) static void z16_halves(V w, u32 h, V z, V lo16, V* d, V* nw) {
    if constexpr (!TABLES) {
      u32 sh = (h & 1) << 4;
      *d = _mm256_and_si256(srl32(w, sh), lo16);
      *nw = _mm256_xor_si256(w, sll32(_mm256_xor_si256(*d, z), sh));
      return;
    }
    alignas(32) static constexpr s8 k_z16[3][2][32] = {
        // the half's bytes to the low half, the high half zero
        {{0, 1, -1, -1, 4, 5, -1, -1, 8, 9, -1, -1, 12, 13, -1, -1, 0, 1, -1, -1, 4, 5, -1, -1, 8, 9, -1, -1, 12, 13, -1, -1},
         {2, 3, -1, -1, 6, 7, -1, -1, 10, 11, -1, -1, 14, 15, -1, -1, 2, 3, -1, -1, 6, 7, -1, -1, 10, 11, -1, -1, 14, 15, -1, -1}},
        // the low half's bytes to the half, the other zero
        {{0, 1, -1, -1, 4, 5, -1, -1, 8, 9, -1, -1, 12, 13, -1, -1, 0, 1, -1, -1, 4, 5, -1, -1, 8, 9, -1, -1, 12, 13, -1, -1},
         {-1, -1, 0, 1, -1, -1, 4, 5, -1, -1, 8, 9, -1, -1, 12, 13, -1, -1, 0, 1, -1, -1, 4, 5, -1, -1, 8, 9, -1, -1, 12, 13}},
        // the other half's bits
        {{0, 0, -1, -1, 0, 0, -1, -1, 0, 0, -1, -1, 0, 0, -1, -1, 0, 0, -1, -1, 0, 0, -1, -1, 0, 0, -1, -1, 0, 0, -1, -1},
         {-1, -1, 0, 0, -1, -1, 0, 0, -1, -1, 0, 0, -1, -1, 0, 0, -1, -1, 0, 0, -1, -1, 0, 0, -1, -1, 0, 0, -1, -1, 0, 0}}};
    // (One base for the three tables, so that a tile's loads need one
    // register for it.)
    const s8* at = &k_z16[0][0][0] + (h & 1) * 32;
    auto row = [&](int t) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(at + 64 * t)); };
    *d = _mm256_shuffle_epi8(w, row(0));
    *nw = _mm256_or_si256(_mm256_and_si256(w, row(2)), _mm256_shuffle_epi8(z, row(1)));
  }
  // The lanes where a <= b, unsigned.
  static V le_u32(V a, V b) { return _mm256_cmpeq_epi32(_mm256_max_epu32(a, b), b); }
  // The low halfword of each lane of a and the high one of b.
  static V blend_halves(V a, V b) { return _mm256_blend_epi16(a, b, 0xAA); }
  // m ? a : b per byte, every byte of m all ones or zeros. (Written as
  // the instruction: the compiler takes blendv_epi8 as a pick by m < 0 and
  // makes that mask again with a compare before each pick.)
  static V pick_lanes(V m, V a, V b) {
    V r;
    asm("vpblendvb %3, %2, %1, %0" : "=x"(r) : "x"(b), "x"(a), "x"(m));
    return r;
  }
  // alpha16(lo8(c)) and alpha16(hi8(c)): each pixel's alpha in the four
  // halfwords of its channels, one byte shuffle each.
  static V alpha16_lo(V c) {
    const V k = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3, -1, 3, -1, 7,
                                 -1, 7, -1, 7, -1, 7, -1);
    return _mm256_shuffle_epi8(c, k);
  }
  static V alpha16_hi(V c) {
    const V k = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1, 11, -1, 11,
                                 -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    return _mm256_shuffle_epi8(c, k);
  }
};

} // namespace
