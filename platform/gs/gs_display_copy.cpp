// The display step's field copy in AVX2: a sprite from a 32-bit drawing
// buffer into a 32-bit display buffer, one texel per pixel across, where
// each pixel x is the bilinear filter of texels x + D - 1 and x + D (D a
// multiple of 8) of its two texel rows, as the filtered field copy of
// either field draws it (a texel step of one, sampled half a texel to the
// left), or, unfiltered, texel x + D of its texel row.
//
// A column row of a 32-bit buffer (eight pixels of two rows, words 0, 1,
// 4, 5, 8, 9, 12 and 13 the first row's) is one 64-byte line, so the frame
// rows are drawn two at a time, each line of them made in registers and
// written with two stores, and each texel row's eight texels are taken
// from its line with two loads and an unpack, in the order (0 1 4 5 2 3 6
// 7) in which the frame line wants them back; the filter is made in 16-bit
// lanes, which keep every sum exact, or, where each pixel is the mean of
// four texels, in bytes with the bits the halvings drop kept aside, so the
// pixels are those of the general stage whatever the order of the sums.
// Where each pixel is the mean of four texels or is its texel, the sums
// are made in the frame line's own order instead, each half of a frame
// line from an unpack of two texel lines' halves, so the stores take the
// results as they are.
// Groups at the texture's edges and ragged ends of rows take the same sums
// a pixel at a time. Eight row pairs (a page of texel rows) are drawn a
// few group columns at a time (two, or LINE_COLS in the frame line's
// order), pair after pair, which reads memory block after block. The rows'
// lines and each pair's frame rows and shape are kept with the copy's
// plan, which the next frame's copy of the same field takes again.
//
// Needs: the drawing state (gs_copy_fast checked it), local memory, the
// band threads.
// Leaves out: SSE2 (the copy stage's rows draw it), texel offsets other
// than the field copy's, textures narrower than eight texels.
#include "platform/gs/gs_int.h"

#include <immintrin.h> // AVX2

#include <algorithm>   // max
#include <type_traits> // integral_constant

#define GS_AVX2 __attribute__((target("avx2")))

namespace {

// A texel row pair's lines (the row's address with its in-line offset
// taken out) and weights, for one frame row.
struct Lane {
  u32 abase, ayx, cbase, cyx;
  bool aodd, codd; // the row is the second of its column row
  u16 wa, wc;      // 16 - fv and fv
  const u32a *pa, *pc; // a flat plan's lines: the rows' first words
};

// A frame row's two texel rows and their weights.
struct FieldRow {
  u32 abase, ayx, cbase, cyx;
  u32 wa, wc;    // 16 - fv and fv
  s32 rlo, rhi;  // its texel rows, the lower and the higher
  bool known;    // they lie in pages that hold one word
  u32 word;      // the pixel word then
  Lane lane;     // its lines
};

Lane lane(const FieldRow& r) {
  u32 ayx = r.ayx & ~15u, cyx = r.cyx & ~15u;
  return {r.abase, ayx, r.cbase, cyx, (r.ayx & 2) != 0, (r.cyx & 2) != 0, static_cast<u16>(r.wa),
          static_cast<u16>(r.wc), gs_vram32() + r.abase + ayx, gs_vram32() + r.cbase + cyx};
}

// A pair of frame rows as every copy with the plan draws it: its first
// frame row's address, its second row's in-page part, and the shape of
// its texel rows' lines (SHAPE_*; where both rows are inside the sprite).
struct PairPlan {
  u32 fbase, fyx[2];
  int shape;
};

// What a copy's rows depend on but the notes of the texels' pages.
struct PlanKey {
  f64 v0, dv;
  s32 y0, y1;
  bool filter;
  u32 wmt, th;
  GsRows trows, frows;
  bool operator==(const PlanKey& o) const {
    auto same = [](const GsRows& a, const GsRows& b) {
      return a.l == b.l && a.xt == b.xt && a.bp == b.bp && a.ppr == b.ppr && a.mask == b.mask;
    };
    return v0 == o.v0 && dv == o.dv && y0 == o.y0 && y1 == o.y1 && filter == o.filter && wmt == o.wmt &&
           th == o.th && same(trows, o.trows) && same(frows, o.frows);
  }
};

// A copy's rows kept for the next frame's copy of the same field (the
// two fields' copies take turns), which asks for the same rows.
struct KeptPlan {
  bool valid;
  PlanKey key;
  bool half;          // every row's fv is 8
  u32 tlast, flast;   // the highest first words of the texel lines and frame lines
  s32 rmin, rmax;     // the lowest and highest texel rows the rows read
  FieldRow rows[2048];
  PairPlan pairs[1025]; // pairs[y / 2 - y0 / 2] for the pair of frame rows y and y + 1
};

// The run of groups between a pair's ragged ends: frame columns [xa, xb)
// (multiples of 8) whose texels lie inside the texture (every group,
// repeating), and the first group's first texel g, wrapped by gmask.
struct GroupRun {
  s32 xa, xb, g, gmask;
};

struct FieldPlan {
  const GsFieldCopy* fc;
  s32 size;       // texels across the texture
  bool repeat;
  bool half;      // fu and every fv are 8: each pixel is the mean of four
  bool flat;      // every line's address is its row's first word plus the column part
  FieldRow* rows; // rows[y - y0]
  const u32 *tcol, *fcol; // the texture's and the frame's column parts of the run's groups (bytes when flat)
  const PairPlan* pairs;  // pairs[y / 2 - y0 / 2]
  GroupRun run;           // every pair's run of groups
  bool ragged;            // some pixels of a row lie outside it
  bool plain;             // keep and set leave the texels as they are
};
GroupRun group_run(const FieldPlan& p) {
  const GsFieldCopy& fc = *p.fc;
  // A filtered pixel's texels start one before its group's.
  s32 lead = fc.filter ? 1 : 0;
  s32 xg0 = fc.x0 - fc.t0 - lead; // where the texel group starts at texel 0
  s32 xa = std::min((fc.x0 + 7) & ~7, fc.x1), xb = std::max(fc.x1 & ~7, xa);
  if (!p.repeat) xa = std::max(xa, xg0), xb = std::min(xb, xg0 + p.size);
  if (xa >= xb) xa = xb = fc.x1;
  s32 g = fc.t0 + lead + (xa - fc.x0);
  if (p.repeat) g &= p.size - 1;
  return {xa, xb, g, p.repeat ? p.size - 1 : -1};
}

// The highest column part of a run of columns of a layout's table.
struct ColumnMax {
  const u32* xt;
  s32 x0, x1;
  u32 max;
};

struct FieldWork {
  ColumnMax maxes[2]; // the texture's and the frame's, of the last copy
  const GsLayout* checked[4]; // layouts known to keep a column row in one line
  bool apart[4];              // ... and whose column and row parts share no bit
  KeptPlan plans[2];
  int next_plan;              // the one a new plan takes
  u32 tcol[256], fcol[256];   // the copy's column parts of its run of groups (FieldPlan)
};
FieldWork g_field;

// True when every column row of layout l is one 64-byte line with the
// first row's eight pixels in words 0, 1, 4, 5, 8, 9, 12 and 13 and the
// second row's two words after each pair.
bool line_layout(const GsLayout* l, bool* apart) {
  for (int i = 0; i < 4; i++)
    if (g_field.checked[i] == l) {
      *apart = g_field.apart[i];
      return true;
    }
  static const u32 k_word[8] = {0, 1, 4, 5, 8, 9, 12, 13};
  for (u32 y = 0; y < (1u << l->ph_log); y++) {
    if ((y & 1) && l->ipy[y] != (l->ipy[y - 1] ^ 2)) return false;
    for (u32 x = 0; x < (1u << l->pw_log); x += 8) {
      u32 a = l->ipx[x] ^ l->ipy[y];
      if ((a & 15) != (y & 1) * 2) return false;
      for (u32 i = 1; i < 8; i++)
        if ((l->ipx[x + i] ^ l->ipy[y]) != a + k_word[i]) return false;
    }
  }
  // With no bit in common, the in-page offset ipx ^ ipy is ipx + ipy.
  u32 xs = 0, ys = 0;
  for (u32 x = 0; x < (1u << l->pw_log); x++) xs |= l->ipx[x];
  for (u32 y = 0; y < (1u << l->ph_log); y++) ys |= l->ipy[y];
  *apart = (xs & ys) == 0;
  for (int i = 0; i < 4; i++)
    if (!g_field.checked[i]) {
      g_field.checked[i] = l, g_field.apart[i] = *apart;
      break;
    }
  return true;
}

// Texel t (after the wrap mode of u) of the row at (base, yx).
u32 texel(s32 t, u32 base, u32 yx) {
  const GsDraw& d = g_draw;
  s32 w = gs_wrap(t, d.wms, d.tw, d.minu, d.maxu);
  return gs_vram32()[(base + (d.trows.xt[w & 2047] ^ yx)) & d.trows.mask];
}

// Frame pixel x of the row at (fbase, fyx), a pixel at a time.
void field_pixel(const FieldPlan& p, const FieldRow& r, s32 x, u32 fbase, u32 fyx) {
  const GsFieldCopy& fc = *p.fc;
  const GsDraw& d = g_draw;
  u32 out = r.word;
  if (!r.known) {
    s32 t = fc.t0 + (x - fc.x0);
    u32 a0 = texel(t, r.abase, r.ayx), c0 = texel(t, r.cbase, r.cyx);
    u32 a1 = texel(t + 1, r.abase, r.ayx), c1 = texel(t + 1, r.cbase, r.cyx);
    out = 0;
    for (int sh = 0; sh < 32; sh += 8) {
      u32 l = ((a0 >> sh) & 0xFF) * r.wa + ((c0 >> sh) & 0xFF) * r.wc;
      u32 h = ((a1 >> sh) & 0xFF) * r.wa + ((c1 >> sh) & 0xFF) * r.wc;
      out |= ((l * (16 - fc.fu) + h * fc.fu) >> 8) << sh;
    }
  }
  gs_vram32()[(fbase + (d.frows.xt[x & 2047] ^ fyx)) & d.frows.mask] = (out & fc.keep) | fc.set;
}

// The column blend (16 - fv) a + fv c of a group as pixels 0-3 and 4-7,
// four 16-bit channels each.
struct Blend {
  __m256i lo, hi;
};
template <bool HALF>
GS_AVX2 inline Blend column_blend(__m256i a, __m256i c, __m256i wa, __m256i wc) {
  __m256i z = _mm256_setzero_si256();
  __m256i al = _mm256_unpacklo_epi8(a, z), ah = _mm256_unpackhi_epi8(a, z);
  __m256i cl = _mm256_unpacklo_epi8(c, z), ch = _mm256_unpackhi_epi8(c, z);
  if constexpr (HALF) return {_mm256_add_epi16(al, cl), _mm256_add_epi16(ah, ch)};
  return {_mm256_add_epi16(_mm256_mullo_epi16(al, wa), _mm256_mullo_epi16(cl, wc)),
          _mm256_add_epi16(_mm256_mullo_epi16(ah, wa), _mm256_mullo_epi16(ch, wc))};
}

// Pixels 0-7 of a frame row from its group's blend b and the blend of the
// texel before the group (pixel 3 of `before`), in the frame line's order.
template <bool HALF>
GS_AVX2 inline __m256i row_filter(const Blend& b, __m256i before, __m256i wl, __m256i wr) {
  // Each pixel's left texel: the blends one pixel (64 bits) down.
  __m256i nl = _mm256_alignr_epi8(b.lo, _mm256_permute2x128_si256(b.lo, before, 0x03), 8);
  __m256i nh = _mm256_alignr_epi8(b.hi, _mm256_permute2x128_si256(b.hi, b.lo, 0x03), 8);
  __m256i ol, oh;
  if constexpr (HALF) {
    ol = _mm256_srli_epi16(_mm256_add_epi16(nl, b.lo), 2), oh = _mm256_srli_epi16(_mm256_add_epi16(nh, b.hi), 2);
  } else {
    ol = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(nl, wl), _mm256_mullo_epi16(b.lo, wr)), 8);
    oh = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(nh, wl), _mm256_mullo_epi16(b.hi, wr)), 8);
  }
  return _mm256_packus_epi16(ol, oh);
}

// The eight texels of the line at p (or at word address a), the column
// row's first row or its second, in the order 0 1 4 5 2 3 6 7.
GS_AVX2 inline __m256i load_group(const u32a* p, bool odd) {
  const __m256i* q = reinterpret_cast<const __m256i*>(p);
  __m256i l0 = _mm256_load_si256(q), l1 = _mm256_load_si256(q + 1);
  return odd ? _mm256_unpackhi_epi64(l0, l1) : _mm256_unpacklo_epi64(l0, l1);
}
GS_AVX2 inline __m256i load_group(u32 a, bool odd) { return load_group(gs_vram32() + a, odd); }

GS_AVX2 inline __m256i splat16(u16 v) { return _mm256_set1_epi16(static_cast<short>(v)); }

// The blend of lane l's texel group whose first texel's column part is txg.
template <bool HALF>
GS_AVX2 inline Blend lane_blend(const Lane& l, u32 txg, u32 m = g_draw.trows.mask) {
  return column_blend<HALF>(load_group((l.abase + (txg ^ l.ayx)) & m, l.aodd),
                            load_group((l.cbase + (txg ^ l.cyx)) & m, l.codd), splat16(l.wa), splat16(l.wc));
}

// The blend of the texel before group g (pixel 3 of the result).
template <bool HALF>
GS_AVX2 inline __m256i lane_before(const FieldPlan& p, const Lane& l, s32 g) {
  const u32* xt = g_draw.trows.xt;
  // Clamped, the texel before the first is the first.
  if (g == 0 && !p.repeat) return _mm256_permute4x64_epi64(lane_blend<HALF>(l, xt[0]).lo, 0);
  return lane_blend<HALF>(l, xt[(g - 8) & (p.size - 1)]).hi;
}

// Where every pixel is the mean of four texels, the sums are made in
// bytes: for the column sums s = a + c, kept as their rounded-up halves
// t = avg(a, c) = ceil(s / 2) and the bits l = (a ^ c) & 1 = s & 1,
// floor((s0 + s1) / 4) is floor((t0 + t1 - (l0 | l1)) / 2), which is
// avg(t0, t1) less one where l0 | l1 is set or t0 + t1 is odd. Only bit 0
// of each byte of l counts, so l is kept as a ^ c whole.
struct Half {
  __m256i t, l;
};
GS_AVX2 inline Half half_cols(__m256i a, __m256i c) { return {_mm256_avg_epu8(a, c), _mm256_xor_si256(a, c)}; }

// The pixels 0 1 4 5 2 3 6 7 of a group (line order) moved to the place of
// the pixel after each, pixel 7 to the first place.
GS_AVX2 inline __m256i to_next(__m256i x) { return _mm256_permutevar8x32_epi32(x, _mm256_setr_epi32(7, 0, 5, 2, 1, 4, 3, 6)); }

// The means of four texels from the column halves of each pixel's left
// texels (t0, l0) and right ones (t1, l1).
GS_AVX2 inline __m256i mean4(__m256i t0, __m256i l0, __m256i t1, __m256i l1) {
  __m256i odd = _mm256_or_si256(_mm256_or_si256(l0, l1), _mm256_xor_si256(t0, t1));
  return _mm256_sub_epi8(_mm256_avg_epu8(t0, t1), _mm256_and_si256(odd, _mm256_set1_epi8(1)));
}

// A frame row's group from its column halves h, in line order; `before`
// holds the halves of the texel before the group in its first place and
// leaves with the group's last.
GS_AVX2 inline __m256i half_row(const Half& h, Half* before) {
  __m256i nt = to_next(h.t), nl = to_next(h.l);
  __m256i t0 = _mm256_blend_epi32(nt, before->t, 1), l0 = _mm256_blend_epi32(nl, before->l, 1);
  before->t = nt, before->l = nl;
  return mean4(t0, l0, h.t, h.l);
}

// The column halves of lane l's texel before group g, in the first place.
GS_AVX2 inline Half half_before(const FieldPlan& p, const Lane& l, s32 g) {
  const u32* xt = g_draw.trows.xt;
  u32 m = g_draw.trows.mask;
  bool first = g == 0 && !p.repeat; // clamped, the texel before the first is the first
  u32 txg = xt[first ? 0 : (g - 8) & (p.size - 1)];
  Half h = half_cols(load_group((l.abase + (txg ^ l.ayx)) & m, l.aodd), load_group((l.cbase + (txg ^ l.cyx)) & m, l.codd));
  if (first) return {_mm256_permutevar8x32_epi32(h.t, _mm256_setzero_si256()), _mm256_permutevar8x32_epi32(h.l, _mm256_setzero_si256())};
  return {to_next(h.t), to_next(h.l)};
}

// A pair of frame rows' run of groups whose texels lie inside the texture
// (the plan's run).
struct PairLoop {
  Lane l[2];
  __m256i last[2];      // each row's blend of the texel before the first group
  Half hb[2];           // ... or its column halves (pixel 0), when every pixel is the mean of four
  Half hl;              // ... or both rows' halves in places 0 and 2 (the frame line's order)
  u32 fbase, fyx;       // the first frame row
  u32a* fp;             // its first word (a flat plan)
};

// How a pair's four texel rows lie in lines: anyhow, each frame row's two
// rows in one line, or the first row's second texel row and the second
// row's first in one line (a row apart); or an unfiltered copy, each frame
// row's pixels its texel row's, line for line, from texel rows that are
// the first rows of their column rows, the second ones, or either.
enum { SHAPE_ANY, SHAPE_ROWS, SHAPE_SHARED, SHAPE_COPY, SHAPE_COPY_FIRST, SHAPE_COPY_SECOND };

GS_AVX2 inline void load_line(const u32a* p, __m256i* first, __m256i* second) {
  const __m256i* q = reinterpret_cast<const __m256i*>(p);
  __m256i l0 = _mm256_load_si256(q), l1 = _mm256_load_si256(q + 1);
  *first = _mm256_unpacklo_epi64(l0, l1), *second = _mm256_unpackhi_epi64(l0, l1);
}

// The line of the display buffer at q: the pixels a of its first row and
// b of its second.
GS_AVX2 inline void store_line(__m256i* q, __m256i a, __m256i b) {
  _mm256_store_si256(q, _mm256_unpacklo_epi64(a, b));
  _mm256_store_si256(q + 1, _mm256_unpackhi_epi64(a, b));
}


// Pairs of frame rows pls[0 .. n) (one below the other, with the same run
// of groups) drawn two group columns at a time, so that each pair of
// columns' lines (two blocks next to each other in memory) are read while
// their neighbours are: a page's blocks one after the other, each line of
// a row pair's shared rows read once from afar. The texels before the
// second column's groups stay in registers.
// FLAT: the plan's lines lie at their rows' first words plus the column
// part, with no wrap at the end of memory.
template <int SHAPE, bool HALF, bool PLAIN, bool FLAT>
GS_AVX2 void pair_groups(const FieldPlan& p, PairLoop* pls, int n) {
  // (Local memory, the frame's and the texture's column parts and masks,
  // as plain locals: the lambdas below capture them.)
  u32a* const v32 = gs_vram32();
  const u32 *const fxt = g_draw.frows.xt, *const txt = g_draw.trows.xt;
  const u32 fmask = g_draw.frows.mask, tmask = g_draw.trows.mask;
  const GsFieldCopy& fc = *p.fc;
  const __m256i wl = _mm256_set1_epi16(static_cast<short>(16 - fc.fu)), wr = _mm256_set1_epi16(static_cast<short>(fc.fu));
  const __m256i keep = _mm256_set1_epi32(static_cast<int>(fc.keep)), set = _mm256_set1_epi32(static_cast<int>(fc.set));
  const s32 xb = p.run.xb, gmask = p.run.gmask;
  s32 g = p.run.g;
  // The lines of a lane's first and second texel rows at column part txg.
  auto line_a = [&](const Lane& l, u32 txg) { return FLAT ? l.pa + txg : v32 + ((l.abase + (txg ^ l.ayx)) & tmask); };
  auto line_c = [&](const Lane& l, u32 txg) { return FLAT ? l.pc + txg : v32 + ((l.cbase + (txg ^ l.cyx)) & tmask); };
  // The line of the pair (its lanes l, its first frame row's words fp, or
  // fbase and fyx) at texel column part txg and frame column part fxx; hb
  // and last carry the texels before it.
  auto group = [&](const Lane* l, u32a* fp, u32 fbase, u32 fyx, u32 txg, u32 fxx, Half* hb,
                   __m256i* last) __attribute__((target("avx2"), always_inline)) {
    const Lane &l0 = l[0], &l1 = l[1];
    __m256i o0, o1;
    if constexpr (SHAPE == SHAPE_COPY) {
      o0 = load_group(line_a(l0, txg), l0.aodd);
      o1 = load_group(line_a(l1, txg), l1.aodd);
    } else {
      // Each frame row's texel groups of its two texel rows.
      __m256i a0, c0, a1, c1;
      if constexpr (SHAPE == SHAPE_ANY) {
        a0 = load_group(line_a(l0, txg), l0.aodd), c0 = load_group(line_c(l0, txg), l0.codd);
        a1 = load_group(line_a(l1, txg), l1.aodd), c1 = load_group(line_c(l1, txg), l1.codd);
      } else if constexpr (SHAPE == SHAPE_ROWS) {
        load_line(line_a(l0, txg), &a0, &c0);
        load_line(line_a(l1, txg), &a1, &c1);
      } else {
        __m256i pe, ro;
        load_line(line_a(l0, txg), &pe, &a0);
        load_line(line_c(l0, txg), &c0, &a1);
        load_line(line_c(l1, txg), &c1, &ro);
      }
      if constexpr (HALF) {
        o0 = half_row(half_cols(a0, c0), &hb[0]), o1 = half_row(half_cols(a1, c1), &hb[1]);
      } else {
        Blend b0 = column_blend<false>(a0, c0, splat16(l0.wa), splat16(l0.wc));
        Blend b1 = column_blend<false>(a1, c1, splat16(l1.wa), splat16(l1.wc));
        o0 = row_filter<false>(b0, last[0], wl, wr), o1 = row_filter<false>(b1, last[1], wl, wr);
        last[0] = b0.hi, last[1] = b1.hi;
      }
    }
    if constexpr (!PLAIN) {
      o0 = _mm256_or_si256(_mm256_and_si256(o0, keep), set);
      o1 = _mm256_or_si256(_mm256_and_si256(o1, keep), set);
    }
    store_line(reinterpret_cast<__m256i*>(FLAT ? fp + fxx : v32 + ((fbase + (fxx ^ fyx)) & fmask)), o0, o1);
  };
  s32 x = p.run.xa;
  for (; x + 16 <= xb; x += 16, g = (g + 16) & gmask) {
    u32 txg0 = txt[g], txg1 = txt[(g + 8) & gmask], fxx0 = fxt[x & 2047], fxx1 = fxt[(x + 8) & 2047];
    for (int k = 0; k < n; k++) {
      // Kept apart from the frame's words, which the stores might alias.
      PairLoop& pl = pls[k];
      const Lane l[2] = {pl.l[0], pl.l[1]};
      u32a* fp = pl.fp;
      u32 fbase = pl.fbase, fyx = pl.fyx;
      // (Only the state of the texels before the groups that the shape takes.)
      Half hb[2];
      __m256i last[2];
      if constexpr (HALF) hb[0] = pl.hb[0], hb[1] = pl.hb[1];
      else if constexpr (SHAPE != SHAPE_COPY) last[0] = pl.last[0], last[1] = pl.last[1];
      group(l, fp, fbase, fyx, txg0, fxx0, hb, last);
      group(l, fp, fbase, fyx, txg1, fxx1, hb, last);
      if constexpr (HALF) pl.hb[0] = hb[0], pl.hb[1] = hb[1];
      else if constexpr (SHAPE != SHAPE_COPY) pl.last[0] = last[0], pl.last[1] = last[1];
    }
  }
  if (x < xb)
    for (int k = 0; k < n; k++) {
      PairLoop& pl = pls[k];
      group(pl.l, pl.fp, pl.fbase, pl.fyx, txt[g], fxt[x & 2047], pl.hb, pl.last);
    }
}

// The loops below work in the frame line's own order: each half of a
// line (four pixels across of both frame rows: pixels 0 and 1 of the
// first row, 0 and 1 of the second, 2 and 3 of the first, 2 and 3 of the
// second) is made whole from the halves of the texel lines with one
// unpack per operand, so nothing is reordered before the stores.

// Each word moved to the place of the pixel after it in its row; the
// last pixels of the half (places 5 and 7) go to places 0 and 2, where
// the next half takes them.
GS_AVX2 inline __m256i to_after(__m256i x) { return _mm256_permutevar8x32_epi32(x, _mm256_setr_epi32(5, 0, 7, 2, 1, 4, 3, 6)); }

// The column halves of both frame rows' texels of a line's two halves
// (SHAPE_ROWS or SHAPE_SHARED), from the lanes' lines at column part txg:
// FLAT, txg is the byte offset from each lane's first word, else the
// column part in words as pair_groups takes it.
template <int SHAPE, bool FLAT>
GS_AVX2 inline void line_halves(const Lane& l0, const Lane& l1, u32 txg, Half* h0, Half* h1) {
  u32a* v32 = gs_vram32();
  u32 m = g_draw.trows.mask;
  auto at = [&](const u32a* flat, u32 base, u32 yx) -> const __m256i* {
    if constexpr (FLAT) return reinterpret_cast<const __m256i*>(reinterpret_cast<const char*>(flat) + txg);
    return reinterpret_cast<const __m256i*>(v32 + ((base + (txg ^ yx)) & m));
  };
  // Upper and lower texel rows of each half, frame rows side by side.
  __m256i u0, d0, u1, d1;
  if constexpr (SHAPE == SHAPE_ROWS) {
    const __m256i *a = at(l0.pa, l0.abase, l0.ayx), *b = at(l1.pa, l1.abase, l1.ayx);
    __m256i a0 = _mm256_load_si256(a), a1 = _mm256_load_si256(a + 1);
    __m256i b0 = _mm256_load_si256(b), b1 = _mm256_load_si256(b + 1);
    u0 = _mm256_unpacklo_epi64(a0, b0), d0 = _mm256_unpackhi_epi64(a0, b0);
    u1 = _mm256_unpacklo_epi64(a1, b1), d1 = _mm256_unpackhi_epi64(a1, b1);
  } else {
    // The first frame row's rows end and start lines p and q, the second's
    // q and r.
    const __m256i *p = at(l0.pa, l0.abase, l0.ayx), *q = at(l0.pc, l0.cbase, l0.cyx), *r = at(l1.pc, l1.cbase, l1.cyx);
    __m256i p0 = _mm256_load_si256(p), p1 = _mm256_load_si256(p + 1);
    __m256i q0 = _mm256_load_si256(q), q1 = _mm256_load_si256(q + 1);
    __m256i r0 = _mm256_load_si256(r), r1 = _mm256_load_si256(r + 1);
    u0 = _mm256_unpackhi_epi64(p0, q0), d0 = _mm256_unpacklo_epi64(q0, r0);
    u1 = _mm256_unpackhi_epi64(p1, q1), d1 = _mm256_unpacklo_epi64(q1, r1);
  }
  *h0 = half_cols(u0, d0), *h1 = half_cols(u1, d1);
}

// Group columns a pair draws in turn in line_groups.
constexpr int LINE_COLS = 4;

// Pairs of frame rows pls[0 .. n) drawn as pair_groups draws them but
// LINE_COLS group columns at a time, pair after pair, where every pixel is
// the mean of four texels (SHAPE_ROWS, SHAPE_SHARED) or is its texel
// (SHAPE_COPY_FIRST, SHAPE_COPY_SECOND), in the frame line's order.
template <int SHAPE, bool PLAIN, bool FLAT>
GS_AVX2 void line_groups(const FieldPlan& p, PairLoop* pls, int n) {
  // (Local memory and the frame's and the texture's masks, as plain
  // locals: the lambdas below capture them.)
  u32a* const v32 = gs_vram32();
  const u32 fmask = g_draw.frows.mask, tmask = g_draw.trows.mask;
  const __m256i keep = _mm256_set1_epi32(static_cast<int>(p.fc->keep)), set = _mm256_set1_epi32(static_cast<int>(p.fc->set));
  const s32 xb = p.run.xb;
  constexpr bool COPY = SHAPE == SHAPE_COPY_FIRST || SHAPE == SHAPE_COPY_SECOND;
  // The line of a pair (its lanes l0 and l1, its first frame row's words
  // fp, or fbase and fyx) at texel column part txg and frame column part
  // fxx; c carries the halves of the texels before it.
  auto group = [&](const Lane& l0, const Lane& l1, u32a* fp, u32 fbase, u32 fyx, u32 txg, u32 fxx, Half* c) GS_AVX2 {
    __m256i o0, o1;
    if constexpr (COPY) {
      auto at = [&](const Lane& l) -> const __m256i* {
        if constexpr (FLAT) return reinterpret_cast<const __m256i*>(reinterpret_cast<const char*>(l.pa) + txg);
        return reinterpret_cast<const __m256i*>(v32 + ((l.abase + (txg ^ l.ayx)) & tmask));
      };
      const __m256i *a = at(l0), *b = at(l1);
      __m256i a0 = _mm256_load_si256(a), a1 = _mm256_load_si256(a + 1);
      __m256i b0 = _mm256_load_si256(b), b1 = _mm256_load_si256(b + 1);
      if constexpr (SHAPE == SHAPE_COPY_FIRST) o0 = _mm256_unpacklo_epi64(a0, b0), o1 = _mm256_unpacklo_epi64(a1, b1);
      else o0 = _mm256_unpackhi_epi64(a0, b0), o1 = _mm256_unpackhi_epi64(a1, b1);
    } else {
      Half h0, h1;
      line_halves<SHAPE, FLAT>(l0, l1, txg, &h0, &h1);
      Half n0 = {to_after(h0.t), to_after(h0.l)}, n1 = {to_after(h1.t), to_after(h1.l)};
      o0 = mean4(_mm256_blend_epi32(n0.t, c->t, 5), _mm256_blend_epi32(n0.l, c->l, 5), h0.t, h0.l);
      o1 = mean4(_mm256_blend_epi32(n1.t, n0.t, 5), _mm256_blend_epi32(n1.l, n0.l, 5), h1.t, h1.l);
      *c = n1;
    }
    if constexpr (!PLAIN) {
      o0 = _mm256_or_si256(_mm256_and_si256(o0, keep), set);
      o1 = _mm256_or_si256(_mm256_and_si256(o1, keep), set);
    }
    __m256i* q = FLAT ? reinterpret_cast<__m256i*>(reinterpret_cast<char*>(fp) + fxx)
                      : reinterpret_cast<__m256i*>(v32 + ((fbase + (fxx ^ fyx)) & fmask));
    _mm256_store_si256(q, o0), _mm256_store_si256(q + 1, o1);
  };
  s32 x = p.run.xa;
  const u32 *tcol = p.tcol, *fcol = p.fcol;
  // COLS group columns a pair at a time, then the groups left one by one;
  // SAME, the texture's column parts are the frame's.
  auto columns = [&](auto cols, auto same) GS_AVX2 {
    constexpr int COLS = decltype(cols)::value;
    constexpr bool SAME = decltype(same)::value;
    u32 tc[COLS], fc[COLS];
#pragma GCC unroll 8
    for (int j = 0; j < COLS; j++) tc[j] = tcol[j], fc[j] = SAME ? 0 : fcol[j];
    for (int k = 0; k < n; k++) {
      // Kept apart from the frame's words, which the stores might alias.
      PairLoop& pl = pls[k];
      const Lane l0 = pl.l[0], l1 = pl.l[1];
      u32a* fp = pl.fp;
      u32 fbase = pl.fbase, fyx = pl.fyx;
      Half c = pl.hl;
#pragma GCC unroll 8
      for (int j = 0; j < COLS; j++) group(l0, l1, fp, fbase, fyx, tc[j], SAME ? tc[j] : fc[j], &c);
      if constexpr (!COPY) pl.hl = c;
    }
    x += COLS * 8, tcol += COLS, fcol += COLS;
  };
  auto all = [&](auto same) GS_AVX2 {
    while (x + LINE_COLS * 8 <= xb) columns(std::integral_constant<int, LINE_COLS>{}, same);
    while (x < xb) columns(std::integral_constant<int, 1>{}, same);
  };
  if (tcol == fcol) all(std::true_type{});
  else all(std::false_type{});
}

// The column halves of the texel before group g of a pair drawn by
// line_groups, in places 0 and 2.
template <int SHAPE>
GS_AVX2 Half line_before(const FieldPlan& p, const PairLoop& pl, s32 g) {
  const u32* xt = g_draw.trows.xt;
  Half h0, h1;
  // Clamped, the texel before the first is the first.
  if (g == 0 && !p.repeat) {
    line_halves<SHAPE, false>(pl.l[0], pl.l[1], xt[0], &h0, &h1);
    __m256i first = _mm256_setr_epi32(0, 0, 2, 2, 0, 0, 0, 0);
    return {_mm256_permutevar8x32_epi32(h0.t, first), _mm256_permutevar8x32_epi32(h0.l, first)};
  }
  line_halves<SHAPE, false>(pl.l[0], pl.l[1], xt[(g - 8) & (p.size - 1)], &h0, &h1);
  return {to_after(h1.t), to_after(h1.l)};
}

template <int SHAPE, bool HALF>
GS_AVX2 void pair_run(const FieldPlan& p, PairLoop* pls, int n, bool plain, bool flat) {
  constexpr bool LINES = SHAPE == SHAPE_COPY_FIRST || SHAPE == SHAPE_COPY_SECOND ||
                         (HALF && (SHAPE == SHAPE_ROWS || SHAPE == SHAPE_SHARED));
  if constexpr (LINES) {
    if (flat) plain ? line_groups<SHAPE, true, true>(p, pls, n) : line_groups<SHAPE, false, true>(p, pls, n);
    else plain ? line_groups<SHAPE, true, false>(p, pls, n) : line_groups<SHAPE, false, false>(p, pls, n);
  } else {
    if (flat) plain ? pair_groups<SHAPE, HALF, true, true>(p, pls, n) : pair_groups<SHAPE, HALF, false, true>(p, pls, n);
    else plain ? pair_groups<SHAPE, HALF, true, false>(p, pls, n) : pair_groups<SHAPE, HALF, false, false>(p, pls, n);
  }
}

// The kind of a pair's run of groups: the loop that draws it.
struct RunKind {
  int shape;
  bool plain, flat;
  bool operator==(const RunKind& o) const { return shape == o.shape && plain == o.plain && flat == o.flat; }
};

// Frame rows y and y + 1 (y even; each written when inside [y0, y1)),
// filtered or (NEAREST) not. True when the run of groups between the
// pair's ragged ends is left in *run, of kind *kind, for its band to draw.
template <bool HALF, bool NEAREST>
GS_AVX2 bool field_pair(const FieldPlan& p, s32 y, PairLoop* run, RunKind* kind) {
  const GsFieldCopy& fc = *p.fc;
  const GsDraw& d = g_draw;
  bool has[2] = {y >= fc.y0, y + 1 < fc.y1};
  const FieldRow* row[2] = {has[0] ? &p.rows[y - fc.y0] : nullptr, has[1] ? &p.rows[y + 1 - fc.y0] : nullptr};
  const PairPlan& pp = p.pairs[(y >> 1) - (fc.y0 >> 1)];
  u32 fbase = pp.fbase;
  const u32* fyx = pp.fyx;
  u32a* v32 = gs_vram32();
  auto [xa, xb, g, gmask] = p.run;
  auto pixels = [&](s32 xa, s32 xb) {
    for (int k = 0; k < 2; k++)
      if (has[k])
        for (s32 x = xa; x < xb; x++) field_pixel(p, *row[k], x, fbase, fyx[k]);
  };
  if (p.ragged) pixels(fc.x0, xa), pixels(xb, fc.x1);
  if (has[0] && has[1] && !row[0]->known && !row[1]->known) {
    PairLoop& pl = *run;
    pl.fbase = fbase, pl.fyx = fyx[0], pl.fp = v32 + fbase + fyx[0];
    pl.l[0] = row[0]->lane, pl.l[1] = row[1]->lane;
    kind->shape = pp.shape, kind->plain = p.plain, kind->flat = p.flat && pp.shape != SHAPE_ANY;
    // The state of the texels before the first group that the shape takes.
    if (NEAREST) return true;
    if (HALF && pp.shape == SHAPE_ROWS) pl.hl = line_before<SHAPE_ROWS>(p, pl, g);
    else if (HALF && pp.shape == SHAPE_SHARED) pl.hl = line_before<SHAPE_SHARED>(p, pl, g);
    else if (HALF) pl.hb[0] = half_before(p, pl.l[0], g), pl.hb[1] = half_before(p, pl.l[1], g);
    else pl.last[0] = lane_before<HALF>(p, pl.l[0], g), pl.last[1] = lane_before<HALF>(p, pl.l[1], g);
    return true;
  }
  const u32* fxt = d.frows.xt;
  const u32* txt = d.trows.xt;
  u32 fmask = d.frows.mask;
  __m256i wl = _mm256_set1_epi16(static_cast<short>(16 - fc.fu)), wr = _mm256_set1_epi16(static_cast<short>(fc.fu));
  __m256i keep = _mm256_set1_epi32(static_cast<int>(fc.keep)), set = _mm256_set1_epi32(static_cast<int>(fc.set));
  if (has[0] && has[1] && row[0]->known && row[1]->known) {
    // Both rows' texel rows hold one word each (a frame nothing drew on
    // there): every line of the pair is the same two stores.
    __m256i o0 = _mm256_or_si256(_mm256_and_si256(_mm256_set1_epi32(static_cast<int>(row[0]->word)), keep), set);
    __m256i o1 = _mm256_or_si256(_mm256_and_si256(_mm256_set1_epi32(static_cast<int>(row[1]->word)), keep), set);
    u32 fb = fbase, fy = fyx[0];
    for (s32 x = xa; x < xb; x += 8)
      store_line(reinterpret_cast<__m256i*>(v32 + ((fb + (fxt[x & 2047] ^ fy)) & fmask)), o0, o1);
  } else {
    // A pair with one row outside the sprite, or with one row's texel rows
    // of one word: each group on its own.
    for (s32 x = xa; x < xb; x += 8, g = (g + 8) & gmask) {
      __m256i* q = reinterpret_cast<__m256i*>(v32 + ((fbase + (fxt[x & 2047] ^ fyx[0])) & fmask));
      __m256i o[2];
      for (int k = 0; k < 2; k++) {
        if (!has[k]) {
          // The row the sprite leaves as it is.
          __m256i m0 = _mm256_load_si256(q), m1 = _mm256_load_si256(q + 1);
          o[k] = k ? _mm256_unpackhi_epi64(m0, m1) : _mm256_unpacklo_epi64(m0, m1);
          continue;
        }
        if (row[k]->known) {
          o[k] = _mm256_set1_epi32(static_cast<int>(row[k]->word));
        } else {
          const Lane& l = row[k]->lane;
          if (NEAREST) o[k] = load_group((l.abase + (txt[g] ^ l.ayx)) & d.trows.mask, l.aodd);
          else o[k] = row_filter<HALF>(lane_blend<HALF>(l, txt[g]), lane_before<HALF>(p, l, g), wl, wr);
        }
        o[k] = _mm256_or_si256(_mm256_and_si256(o[k], keep), set);
      }
      store_line(q, o[0], o[1]);
    }
  }
  return false;
}

// Pairs a band draws together: eight are the 32 texel rows of a page.
constexpr s32 BAND_PAIRS = 8;

// The pairs [q0, q1) of a band, each pair's run of groups drawn with the
// pairs next to it of the same kind.
template <bool HALF, bool NEAREST>
GS_AVX2 void field_band(const FieldPlan& p, s32 q0, s32 q1, const bool* filled) {
  PairLoop runs[BAND_PAIRS];
  RunKind kind{}, next{};
  int n = 0;
  s32 ph_log = static_cast<s32>(g_draw.frows.l->ph_log);
  auto draw = [&]() {
    switch (kind.shape) {
    case SHAPE_COPY: pair_run<SHAPE_COPY, false>(p, runs, n, kind.plain, kind.flat); break;
    case SHAPE_COPY_FIRST: pair_run<SHAPE_COPY_FIRST, false>(p, runs, n, kind.plain, kind.flat); break;
    case SHAPE_COPY_SECOND: pair_run<SHAPE_COPY_SECOND, false>(p, runs, n, kind.plain, kind.flat); break;
    case SHAPE_ROWS: pair_run<SHAPE_ROWS, HALF>(p, runs, n, kind.plain, kind.flat); break;
    case SHAPE_SHARED: pair_run<SHAPE_SHARED, HALF>(p, runs, n, kind.plain, kind.flat); break;
    default: pair_run<SHAPE_ANY, HALF>(p, runs, n, kind.plain, false); break;
    }
  };
  for (s32 q = q0; q < q1; q++) {
    if (filled[(q * 2) >> ph_log] || !field_pair<HALF, NEAREST>(p, q * 2, &runs[n], &next)) continue;
    if (n && !(next == kind)) {
      draw();
      runs[0] = runs[n], n = 0;
    }
    kind = next, n++;
  }
  if (n) draw();
}

// The shape of a pair's texel rows' lines (SHAPE_*), its frame rows'
// lanes l0 and l1, unfiltered (nearest) or not.
int pair_shape(const Lane& l0, const Lane& l1, bool nearest) {
  if (nearest) return l0.aodd != l1.aodd ? SHAPE_COPY : l0.aodd ? SHAPE_COPY_SECOND : SHAPE_COPY_FIRST;
  // Which texel rows share lines: the odd field's rows are each one
  // column row; in the even field a pair's second row starts in the line
  // its first row ends in.
  auto same = [](u32 ab, u32 ayx, u32 bb, u32 byx) { return ab == bb && ((ayx ^ byx) & ~15u) == 0; };
  bool rows = same(l0.abase, l0.ayx, l0.cbase, l0.cyx) && same(l1.abase, l1.ayx, l1.cbase, l1.cyx) && !l0.aodd &&
              l0.codd && !l1.aodd && l1.codd;
  bool shared = same(l0.cbase, l0.cyx, l1.abase, l1.ayx) && l0.aodd && !l0.codd && l1.aodd && !l1.codd;
  return rows ? SHAPE_ROWS : shared ? SHAPE_SHARED : SHAPE_ANY;
}

// The highest of columns xt[x & 2047] for x in [x0, x1), kept in slot
// `slot` for the next frame's copy, which asks for the same.
u32 column_max(const u32* xt, s32 x0, s32 x1, int slot) {
  ColumnMax& m = g_field.maxes[slot];
  if (m.xt != xt || m.x0 != x0 || m.x1 != x1) {
    m = {xt, x0, x1, 0};
    for (s32 x = x0; x < x1; x++) m.max = std::max(m.max, xt[x & 2047]);
  }
  return m.max;
}

} // namespace

bool gs_field_copy(const GsFieldCopy& fc) {
  const GsDraw& d = g_draw;
  if (!gs_vec_avx2() || d.tw < 3 || ((fc.t0 + (fc.filter ? 1 : 0) - fc.x0) & 7) != 0) return false;
  bool tapart, fapart;
  if (fc.y1 - fc.y0 > 2048 || !line_layout(d.trows.l, &tapart) || !line_layout(d.frows.l, &fapart)) return false;
  // The rows' texel rows, weights and lines, kept from the last copy of
  // the same rows when there is one.
  PlanKey key{fc.v0, fc.dv, fc.y0, fc.y1, fc.filter, d.wmt, d.th, d.trows, d.frows};
  KeptPlan* kp = nullptr;
  for (KeptPlan& k : g_field.plans)
    if (k.valid && k.key == key) kp = &k;
  if (!kp) {
    kp = &g_field.plans[g_field.next_plan];
    g_field.next_plan ^= 1;
    kp->valid = true, kp->key = key, kp->half = fc.filter, kp->tlast = kp->flast = 0;
    kp->rmin = 1 << 10, kp->rmax = 0;
    for (s32 y = fc.y0; y < fc.y1; y++) {
      FieldRow& r = kp->rows[y - fc.y0];
      s32 v = static_cast<s32>(gs_sprite_v(fc.v0, fc.dv, y - fc.y0)) - (fc.filter ? 0x8000 : 0);
      u32 fv = fc.filter ? (static_cast<u32>(v) >> 12) & 15 : 0;
      s32 ra = gs_wrap(v >> 16, d.wmt, d.th, 0, 0), rc = fv ? gs_wrap((v >> 16) + 1, d.wmt, d.th, 0, 0) : ra;
      gs_row(&d.trows, static_cast<u32>(ra), &r.abase, &r.ayx);
      gs_row(&d.trows, static_cast<u32>(rc), &r.cbase, &r.cyx);
      r.wa = 16 - fv, r.wc = fv;
      r.lane = lane(r);
      r.rlo = std::min(ra, rc), r.rhi = std::max(ra, rc);
      kp->rmin = std::min(kp->rmin, r.rlo), kp->rmax = std::max(kp->rmax, r.rhi);
      if (fv != 8) kp->half = false;
      kp->tlast = std::max({kp->tlast, r.abase + (r.ayx & ~15u), r.cbase + (r.cyx & ~15u)});
      if ((y & 1) == 0 || y == fc.y0) {
        u32 fbase, fyx;
        gs_row(&d.frows, static_cast<u32>(y & ~1), &fbase, &fyx);
        kp->flast = std::max(kp->flast, fbase + fyx);
      }
    }
    for (s32 q = fc.y0 >> 1; q < (fc.y1 + 1) >> 1; q++) {
      PairPlan& pp = kp->pairs[q - (fc.y0 >> 1)];
      gs_row(&d.frows, static_cast<u32>(q * 2), &pp.fbase, &pp.fyx[0]);
      gs_row(&d.frows, static_cast<u32>(q * 2 + 1), &pp.fbase, &pp.fyx[1]);
      pp.shape = SHAPE_ANY;
      if (q * 2 >= fc.y0 && q * 2 + 1 < fc.y1)
        pp.shape = pair_shape(kp->rows[q * 2 - fc.y0].lane, kp->rows[q * 2 + 1 - fc.y0].lane, !fc.filter);
    }
  }
  FieldPlan p{&fc, 1 << d.tw, d.wms == GS_WM_REPEAT, kp->half && fc.fu == 8, false, kp->rows, nullptr, nullptr,
              kp->pairs, {}, false, fc.keep == ~0u && fc.set == 0};
  // The highest column parts the row pairs' groups read and write.
  u32 tlast = kp->tlast, flast = kp->flast;
  u32 txmax = column_max(d.trows.xt, 0, p.size, 0), fxmax = column_max(d.frows.xt, fc.x0, fc.x1, 1);
  // Whether the copy's columns of each page row of texel rows hold one
  // word (asked once a page row): a row's texel rows do when every page
  // row from the first's to the second's holds the same.
  s32 tph_log = static_cast<s32>(d.trows.l->ph_log);
  struct PageRowWord {
    bool known;
    u32 word;
  } page_rows[(1 << 10) >> 5]; // at most 1024 rows, pages of 32
  // The page rows the rows read are asked first: where none holds one
  // word (a frame drawn on everywhere), no row's texel rows do.
  bool any = false;
  for (s32 pr = kp->rmin >> tph_log; pr <= kp->rmax >> tph_log; pr++) {
    PageRowWord& w = page_rows[pr];
    w.known = gs_mem_known_word(d.trows, fc.clo, pr << tph_log, fc.chi + 1, std::min((pr + 1) << tph_log, 1 << d.th),
                                &w.word);
    any = any || w.known;
  }
  auto known_word = [&](s32 lo, s32 hi, u32* word) {
    for (s32 pr = lo >> tph_log; pr <= hi >> tph_log; pr++) {
      const PageRowWord& w = page_rows[pr];
      if (!w.known || (pr > lo >> tph_log && w.word != *word)) return false;
      *word = w.word;
    }
    return true;
  };
  for (s32 i = 0; i < fc.y1 - fc.y0; i++) {
    FieldRow& r = kp->rows[i];
    r.known = any && known_word(r.rlo, r.rhi, &r.word);
  }
  // Where the column and row parts share no bit and no line runs past the
  // end of memory, a line's address is its row's first word plus the
  // column part, without the wrap.
  p.flat = tapart && fapart && u64{tlast} + txmax + 16 <= u64{d.trows.mask} + 1 &&
           u64{flast} + fxmax + 16 <= u64{d.frows.mask} + 1;
  // The run's column parts, looked up once for every pair of the copy.
  GroupRun run = group_run(p);
  p.run = run, p.ragged = fc.x0 < run.xa || run.xb < fc.x1;
  u32 scale = p.flat ? 4 : 1;
  bool same = true;
  for (s32 x = run.xa, g = run.g, i = 0; x < run.xb; x += 8, g = (g + 8) & run.gmask, i++) {
    g_field.tcol[i] = d.trows.xt[g] * scale, g_field.fcol[i] = d.frows.xt[x & 2047] * scale;
    same = same && g_field.tcol[i] == g_field.fcol[i];
  }
  // (Where they are the same, the loops look them up once.)
  p.tcol = g_field.tcol, p.fcol = same ? g_field.tcol : g_field.fcol;
  // Bands of frame rows a page high whose every row reads texels of one
  // word (the black around a picture) are fills, which leave out the pages
  // that already hold their word (those the same fill wrote a field
  // before); the rows drawn here drop the note of their pages.
  s32 ph_log = static_cast<s32>(d.frows.l->ph_log);
  bool filled[2048] = {};
  for (s32 b = fc.y0 >> ph_log; b <= (fc.y1 - 1) >> ph_log; b++) {
    s32 ya = std::max(fc.y0, b << ph_log), yb = std::min(fc.y1, (b + 1) << ph_log);
    bool fill = true;
    for (s32 y = ya; y < yb && fill; y++) fill = p.rows[y - fc.y0].known && p.rows[y - fc.y0].word == p.rows[ya - fc.y0].word;
    if (fill) {
      gs_fill_rows(d.frows, fc.x0, ya, fc.x1, yb, (p.rows[ya - fc.y0].word & fc.keep) | fc.set);
      filled[b] = true;
      continue;
    }
    u32 lo, hi;
    if (gs_rows_bytes(&d.frows, fc.x0, ya, fc.x1, yb, &lo, &hi)) gs_mem_touch(lo, hi);
    else gs_mem_touch_all();
  }
  // Bands of pairs, each band the unit of eight rows the band threads
  // deal out (a band is drawn at its first row).
  s32 p0 = fc.y0 >> 1, p1 = (fc.y1 + 1) >> 1;
  s32 b0 = p0 / BAND_PAIRS, b1 = (p1 + BAND_PAIRS - 1) / BAND_PAIRS;
  gs_rows_each(b0 * 8, b1 * 8, static_cast<s64>(fc.x1 - fc.x0) * (fc.y1 - fc.y0), fc.split, [&](s32 y) {
    if (y & 7) return;
    s32 q0 = std::max(p0, (y >> 3) * BAND_PAIRS), q1 = std::min(p1, ((y >> 3) + 1) * BAND_PAIRS);
    if (!fc.filter) field_band<false, true>(p, q0, q1, filled);
    else if (p.half) field_band<true, false>(p, q0, q1, filled);
    else field_band<false, false>(p, q0, q1, filled);
  });
  return true;
}
