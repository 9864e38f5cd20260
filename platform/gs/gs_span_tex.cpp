// The fast texel stage: the texels and texture function of a flat span
// whose texture coordinate steps by whole texels along one row of constant
// v (sprites drawn one texel per pixel or at whole multiples, and the
// display step's field copy, filtered or not, where the copy stage leaves
// it), or, unfiltered, by a fraction of a texel (scaled sprites, and
// sprites drawn from a texel offset: each pixel takes its texel from the
// run the chunk covers). The texels of the span's row, or of its two rows
// when filtered, are read as one run each (unfiltered, from the texel cache
// where the primitive has one and the row is made or worth making): the
// wrap mode is applied only where the run leaves the part of the texture it
// keeps as it is, and inside it a group of eight texels of a 32-bit layout
// is four word pairs read at once (of an 8- or 4-bit layout, eight indices
// at one place of eight words). The bilinear weights are the same for every
// pixel, so the blend and the texture function run on four pixels at a time
// in SSE2 (the function on eight in AVX2); a vertex colour with which the
// function leaves the texels as they are (modulate by 128, decal) skips the
// multiply.
//
// Needs: the drawing state, local memory and the texel cache.
// Leaves out: STQ and Gouraud spans, filtered steps with a fraction and
// rows whose v steps, which the general stage in gs_span.cpp draws.
#include "platform/gs/gs_int.h"

#include <emmintrin.h> // SSE2
#include <immintrin.h> // AVX2, where the processor has it

#include <cstdint> // INT32_MIN, INT32_MAX
#include <cstring> // memcpy

namespace {

// Run buffers hold a chunk, the texel after it and the tail of the last
// group of four.
enum { RUN = GS_CHUNK + 8 };

// True for the formats whose texels are whole words of the 32-bit layout.
constexpr bool word_texels(int f) {
  return f == GS_TEX_32 || f == GS_TEX_24 || f == GS_TEX_8H || f == GS_TEX_4HL || f == GS_TEX_4HH;
}

// Words of a column row's eight pixels from its first.
constexpr u32 k_word[8] = {0, 1, 4, 5, 8, 9, 12, 13};

// Lane j of a or of b where bit 3 of lane j of `index` is clear or set,
// after the low three bits of that lane.
__attribute__((target("avx2"))) inline __m256i pick16(__m256i a, __m256i b, __m256i index) {
  __m256 hi = _mm256_castsi256_ps(_mm256_slli_epi32(index, 28));
  return _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(a, index)),
                                               _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(b, index)), hi));
}

// Groups of eight 4-bit texels in AVX2: g groups from texel t of the row
// at (base, yx) into out. A group's indices lie at one place of eight
// words of one 64-byte line (words 0, 1, 4, 5, 8, 9, 12 and 13, in the
// order the row's rotation gives), so the line is two loads and the eight
// words two permutes and a blend; the palette's sixteen colours are two
// registers, looked up the same way.
__attribute__((target("avx2"))) void groups4_avx2(u32 base, u32 yx, s32 t, int g, u32* out) {
  const GsDraw& d = g_draw;
  const u32* xt = d.trows.xt;
  const u32a* v32 = gs_vram32();
  const __m256i kw = _mm256_setr_epi32(0, 1, 4, 5, 8, 9, 12, 13), nib = _mm256_set1_epi32(0xF);
  const __m256i pal_lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d.pal));
  const __m256i pal_hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d.pal + 8));
  for (int k = 0; k < g;) {
    u32 a = (base + (xt[t] ^ yx)) & d.trows.mask;
    u32 w0 = a >> 3;
    const __m256i* line = reinterpret_cast<const __m256i*>(v32 + (w0 & ~15u));
    __m256i words = pick16(_mm256_load_si256(line), _mm256_load_si256(line + 1),
                           _mm256_xor_si256(kw, _mm256_set1_epi32(static_cast<int>(w0 & 15))));
    // The 32 texels of a column row from a multiple of 32 lie in the same
    // eight words, each group of eight a byte above the one before.
    int m = (t & 31) == 0 && g - k >= 4 ? 4 : 1;
    for (int j = 0; j < m; j++, k++, t += 8) {
      __m256i index =
          _mm256_and_si256(_mm256_srl_epi32(words, _mm_cvtsi32_si128(static_cast<int>(((a & 7) << 2) + 8 * j))), nib);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * k), pick16(pal_lo, pal_hi, index));
    }
  }
}

// Texels t0, t0 + step, ... (n of them) of the row at (base, yx) after the
// wrap mode of u.
template <int F>
void fetch_run(u32 base, u32 yx, s32 t0, s32 step, int n, u32* out) {
  const GsDraw& d = g_draw;
  const u32* xt = d.trows.xt;
  u32 mask = d.trows.mask;
  // The texels the wrap mode leaves where they are, [lo, hi]; a repeating
  // run is followed inside one repeat.
  s32 size = 1 << d.tw, lo = 1, hi = 0;
  bool repeat = d.wms == GS_WM_REPEAT;
  if (d.wms == GS_WM_REPEAT || d.wms == GS_WM_CLAMP) lo = 0, hi = size - 1;
  else if (d.wms == GS_WM_REGION_CLAMP) lo = static_cast<s32>(d.minu), hi = static_cast<s32>(d.maxu);
  s32 t = repeat ? t0 & (size - 1) : t0;
  const u32a* v32 = gs_vram32();
  for (int i = 0; i < n;) {
    // Whole groups of eight from a multiple of eight while they stay
    // inside: texels t .. t + 7 of a row of a column are words 0, 1, 4, 5,
    // 8, 9, 12 and 13 from the first.
    bool whole = (word_texels(F) || F == GS_TEX_8 || F == GS_TEX_4) && step == 1 && (t & 7) == 0 && t >= lo && t < hi;
    int g = whole ? std::min(hi + 1 - t, n - i) >> 3 : 0;
    if (F == GS_TEX_4 && g > 0 && gs_vec_avx2()) {
      groups4_avx2(base, yx, t, g, out + i);
      i += 8 * g, t += 8 * g, g = 0;
      if (repeat) t &= size - 1;
      continue;
    }
    for (int k = 0; k < g; k++, i += 8, t += 8) {
      u32 a = (base + (xt[t] ^ yx)) & mask;
      if constexpr (F == GS_TEX_32) {
        const __m128i* p = reinterpret_cast<const __m128i*>(&v32[a]);
        __m128i g0 = _mm_unpacklo_epi64(_mm_loadl_epi64(p), _mm_loadl_epi64(p + 1));
        __m128i g1 = _mm_unpacklo_epi64(_mm_loadl_epi64(p + 2), _mm_loadl_epi64(p + 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), g0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), g1);
      } else if constexpr (F == GS_TEX_8 || F == GS_TEX_4) {
        // The eight indices lie at one place of words 0, 1, 4, 5, 8, 9, 12
        // and 13 of the column (in the order the row's rotation gives).
        constexpr u32 per_word_log = F == GS_TEX_8 ? 2 : 3; // units per word, log2
        u32 w0 = a >> per_word_log, sh = (a & ((1u << per_word_log) - 1)) << (5 - per_word_log);
        constexpr u32 m = F == GS_TEX_8 ? 0xFF : 0xF;
        const u32* pal = g_draw.pal;
        for (int j = 0; j < 8; j++) out[i + j] = pal[(v32[w0 ^ k_word[j]] >> sh) & m];
      } else {
        for (int j = 0; j < 8; j++) out[i + j] = gs_texel_at<F>(a + k_word[j]);
      }
    }
    if (g == 0) {
      s32 w = gs_wrap(t, d.wms, d.tw, d.minu, d.maxu);
      out[i++] = gs_texel_at<F>((base + (xt[w & 2047] ^ yx)) & mask);
      t += step;
    }
    if (repeat) t &= size - 1;
  }
}

typedef void (*RunFn)(u32, u32, s32, s32, int, u32*);
constexpr RunFn k_run[GS_TEX_COUNT] = {fetch_run<GS_TEX_32>, fetch_run<GS_TEX_24>, fetch_run<GS_TEX_16>,
                                       fetch_run<GS_TEX_8>,  fetch_run<GS_TEX_4>,  fetch_run<GS_TEX_8H>,
                                       fetch_run<GS_TEX_4HL>, fetch_run<GS_TEX_4HH>};

// Rounds a pixel count up to whole groups of four.
int groups(int n) { return (n + 3) & ~3; }

// How often each row of a cached texture was read by runs since the last
// transfer that changed local memory, for the textures read last.
struct RowReads {
  const GsTexLin* lin;
  u32 transfers;
  u8 count[2048];
};
RowReads g_reads[4];
u32 g_reads_next;

// Whether row v of the cache (not made yet) is worth making for a run of n
// texels: a row is made whole, a word a texel, which pays only when it is
// read many times over. It is made on the third run that reads it while
// the texture stays as it is and covers a quarter of it or more (a short
// run, as of a glyph, reads local memory); a row a picture's sprite reads
// for two lines of a frame whose textures are sent again every frame is
// never made.
bool worth_making(const GsTexLin* t, s32 v, int n, s32 size) {
  if (4 * n < size || v < 0 || v >= 2048) return false;
  RowReads* r = nullptr;
  for (RowReads& e : g_reads)
    if (e.lin == t) r = &e;
  if (!r) {
    r = &g_reads[g_reads_next++ % 4];
    r->lin = t, r->transfers = g_gs_transfers;
    std::memset(r->count, 0, sizeof r->count);
  }
  if (r->transfers != g_gs_transfers) {
    r->transfers = g_gs_transfers;
    std::memset(r->count, 0, sizeof r->count);
  }
  if (r->count[v] < 2) {
    r->count[v]++;
    return false;
  }
  return true;
}

// Texels [t0, t0 + n) of row v (already wrapped) from the texel cache, when
// the primitive has one, they lie inside the texture or it repeats, and
// the row is made already or worth making; null otherwise (the run reads
// local memory). A run inside the texture is read where it lies, one that
// wraps is put together in buf (n entries). The cache holds the texels the
// run stage would read.
const u32* cached_run(s32 v, s32 t0, int n, u32* buf) {
  const GsTexLin* t = g_draw.lin;
  s32 size = 1 << g_draw.tw;
  if (g_draw.wms == GS_WM_REPEAT) t0 &= size - 1;
  bool inside = t0 >= 0 && t0 + n <= size;
  if (!t || (!inside && g_draw.wms != GS_WM_REPEAT)) return nullptr;
  if (!t->made[v] && !worth_making(t, v, n, size)) return nullptr;
  const u32* row = gs_texcache_row(t, static_cast<u32>(v));
  if (inside) return row + t0;
  for (int i = 0; i < n;) {
    s32 u = (t0 + i) & (size - 1);
    int k = std::min(n - i, size - u);
    std::memcpy(buf + i, row + u, sizeof(u32) * static_cast<size_t>(k));
    i += k;
  }
  return buf;
}

// A run of n texels from t0 in row v (already wrapped), with zeros after
// it up to entry `end`.
void run(RunFn fn, s32 v, s32 t0, s32 step, int n, int end, u32* out) {
  u32 base, yx;
  gs_row(&g_draw.trows, static_cast<u32>(v), &base, &yx);
  fn(base, yx, t0, step, n, out);
  for (int i = n; i < end; i++) out[i] = 0;
}

// Bilinear filtering samples half a texel up and to the left of the
// coordinate: out[i] weighs a[i], b[i] (the texel to its right), c[i] and
// e[i] (the row below) by the four fraction bits fu and fv, rounding down.
void blend_rows(const u32* a, const u32* b, const u32* c, const u32* e, u32 fu, u32 fv, int n, u32* out) {
  // Every product and sum fits a 16-bit lane: the weights sum to 256.
  auto weight = [](u32 w) { return _mm_set1_epi16(static_cast<s16>(w)); };
  __m128i w00 = weight((16 - fu) * (16 - fv)), w10 = weight(fu * (16 - fv));
  __m128i w01 = weight((16 - fu) * fv), w11 = weight(fu * fv);
  __m128i zero = _mm_setzero_si128();
  auto ld = [](const u32* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  auto half = [&](__m128i ta, __m128i tb, __m128i tc, __m128i te) {
    __m128i s = _mm_add_epi16(_mm_mullo_epi16(ta, w00), _mm_mullo_epi16(tb, w10));
    s = _mm_add_epi16(s, _mm_add_epi16(_mm_mullo_epi16(tc, w01), _mm_mullo_epi16(te, w11)));
    return _mm_srli_epi16(s, 8);
  };
  for (int i = 0; i < n; i += 4) {
    __m128i ta = ld(a + i), tb = ld(b + i), tc = ld(c + i), te = ld(e + i);
    __m128i lo = half(_mm_unpacklo_epi8(ta, zero), _mm_unpacklo_epi8(tb, zero), _mm_unpacklo_epi8(tc, zero),
                      _mm_unpacklo_epi8(te, zero));
    __m128i hi = half(_mm_unpackhi_epi8(ta, zero), _mm_unpackhi_epi8(tb, zero), _mm_unpackhi_epi8(tc, zero),
                      _mm_unpackhi_epi8(te, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
}

// Pixels [i, end) of col (end a multiple of eight from i) through the
// texture function of texture_function below, eight at a time in AVX2;
// vm4 and vk4 are its four-lane multipliers and addends. Returns end.
__attribute__((target("avx2"))) int tfx_avx2(u32* col, int i, int end, __m128i vm4, __m128i vk4) {
  __m256i vm = _mm256_broadcastsi128_si256(vm4), vk = _mm256_broadcastsi128_si256(vk4), zero = _mm256_setzero_si256();
  for (; i < end; i += 8) {
    __m256i* p = reinterpret_cast<__m256i*>(col + i);
    __m256i t = _mm256_loadu_si256(p);
    __m256i lo = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), vm), 7), vk);
    __m256i hi = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), vm), 7), vk);
    _mm256_storeu_si256(p, _mm256_packus_epi16(lo, hi));
  }
  return i;
}

// Whether the texture function with flat vertex colour f leaves every
// texel as it is (modulate by 128 or decal, with TCC).
bool tfx_keeps(u32 f) {
  const GsDraw& d = g_draw;
  if (!d.tcc) return false;
  return d.tfx == GS_TFX_DECAL || (d.tfx == GS_TFX_MODULATE && f == 0x80808080u);
}

// The texture function with a flat vertex colour f, in place on four
// pixels at a time: per channel (texel * m >> 7) + k, saturated, where m
// and k say what the function and TCC make of each channel. Without TCC
// the alpha is the vertex's.
void texture_function(u32 f, int n, u32* col) {
  const GsDraw& d = g_draw;
  u32 af = f >> 24;
  u16 m[4] = {static_cast<u16>(f & 0xFF), static_cast<u16>((f >> 8) & 0xFF), static_cast<u16>((f >> 16) & 0xFF), 128};
  u16 k[4] = {0, 0, 0, 0};
  switch (d.tfx) {
  case GS_TFX_MODULATE: m[3] = static_cast<u16>(d.tcc ? af : 128); break;
  case GS_TFX_DECAL: m[0] = m[1] = m[2] = 128; break;
  default: // the highlights add the vertex alpha to the colour, HIGHLIGHT to the alpha too
    k[0] = k[1] = k[2] = static_cast<u16>(af);
    if (d.tfx == GS_TFX_HIGHLIGHT && d.tcc) k[3] = static_cast<u16>(af);
    break;
  }
  bool same = m[0] == 128 && m[1] == 128 && m[2] == 128 && m[3] == 128 && (k[0] | k[1] | k[2] | k[3]) == 0;
  if (!same) {
    __m128i vm = _mm_setr_epi16(static_cast<s16>(m[0]), static_cast<s16>(m[1]), static_cast<s16>(m[2]),
                                static_cast<s16>(m[3]), static_cast<s16>(m[0]), static_cast<s16>(m[1]),
                                static_cast<s16>(m[2]), static_cast<s16>(m[3]));
    __m128i vk = _mm_setr_epi16(static_cast<s16>(k[0]), static_cast<s16>(k[1]), static_cast<s16>(k[2]),
                                static_cast<s16>(k[3]), static_cast<s16>(k[0]), static_cast<s16>(k[1]),
                                static_cast<s16>(k[2]), static_cast<s16>(k[3]));
    __m128i zero = _mm_setzero_si128();
    int i = 0;
    if (gs_vec_avx2()) i = tfx_avx2(col, 0, groups(n) & ~7, vm, vk);
    for (; i < n; i += 4) {
      __m128i* p = reinterpret_cast<__m128i*>(col + i);
      __m128i t = _mm_loadu_si128(p);
      __m128i lo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), vm), 7), vk);
      __m128i hi = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), vm), 7), vk);
      _mm_storeu_si128(p, _mm_packus_epi16(lo, hi));
    }
  }
  if (!d.tcc) {
    u32 a = af << 24;
    for (int i = 0; i < n; i++) col[i] = (col[i] & 0xFFFFFF) | a;
  }
}

// The colours of texels from[0 .. n) through the texture function of
// flat vertex colour f: from itself where the function keeps them (a
// texel run or cache row read in place), otherwise col.
const u32* texels_out(const u32* from, u32 f, int n, u32* col) {
  if (tfx_keeps(f)) return from;
  if (from != col) std::memcpy(col, from, sizeof(u32) * static_cast<size_t>(n));
  for (int i = n; i < groups(n); i++) col[i] = 0;
  texture_function(f, n, col);
  return col;
}

// Nearest texels of a span whose u steps by a fraction of a texel (a
// sprite scaled or drawn from a texel offset): the texels the chunk covers
// are read as one run, and each pixel takes its own from the run. Where
// the chunk's n pixels step forward over n texels, pixel i's is the run's
// texel i, and the run is the chunk's.
const u32* texels_stepped(const GsSpan& sp, int k0, int n, u32* col, u32* texels) {
  const GsDraw& d = g_draw;
  // At most two texels per pixel, and every u a 32-bit value.
  if (sp.du < -2 * 65536 || sp.du > 2 * 65536) return nullptr;
  s64 ua = sp.u + sp.du * k0, ub = ua + sp.du * (n - 1);
  if (std::min(ua, ub) < s64{INT32_MIN} || std::max(ua, ub) > INT32_MAX) return nullptr;
  s32 tlo = static_cast<s32>(std::min(ua, ub) >> 16), thi = static_cast<s32>(std::max(ua, ub) >> 16);
  int m = thi - tlo + 1;
  s32 v = static_cast<s32>(sp.v), row = gs_wrap(v >> 16, d.wmt, d.th, d.minv, d.maxv);
  const u32* from = cached_run(row, tlo, m, texels);
  if (!from) {
    u32 base, yx;
    gs_row(&d.trows, static_cast<u32>(row), &base, &yx);
    k_run[gs_tex_class(d.tpsm)](base, yx, tlo, 1, m, texels);
    from = texels;
  }
  if (sp.du > 0 && sp.du < 65536 && m == n) return texels_out(from, sp.rgba, n, col);
  g_gs_vec->pick(from, static_cast<s32>(ua - (s64{tlo} << 16)), static_cast<s32>(sp.du), n, col);
  return texels_out(col, sp.rgba, n, col);
}

} // namespace

const u32* gs_texels_fast(const GsSpan& sp, int k0, int n, u32* col, u32* texels) {
  const GsDraw& d = g_draw;
  if (!gs_fast_enabled() || sp.stq || sp.gouraud || sp.dv != 0) return nullptr;
  if ((sp.du & 0xFFFF) != 0) return d.bilinear ? nullptr : texels_stepped(sp, k0, n, col, texels);
  // Every u of the chunk, and every u half a texel before it, is a 32-bit
  // value; the steps are whole texels, so the fraction is the first one's.
  constexpr s64 STEP_MAX = s64{1} << 40;
  if (sp.du < -STEP_MAX || sp.du > STEP_MAX) return nullptr;
  s64 ua = sp.u + sp.du * k0, ub = ua + sp.du * (n - 1);
  if (std::min(ua, ub) < s64{INT32_MIN} + 0x8000 || std::max(ua, ub) > INT32_MAX) return nullptr;
  s32 v = static_cast<s32>(sp.v);
  if (d.bilinear && v < INT32_MIN + 0x8000) return nullptr;
  s32 step = static_cast<s32>(sp.du >> 16);
  RunFn fn = k_run[gs_tex_class(d.tpsm)];
  alignas(16) u32 a[RUN], c[RUN], b[RUN], e[RUN];
  if (!d.bilinear) {
    s32 row = gs_wrap(v >> 16, d.wmt, d.th, d.minv, d.maxv), t0 = static_cast<s32>(ua) >> 16;
    const u32* from = step == 1 ? cached_run(row, t0, n, col) : nullptr;
    if (from) return texels_out(from, sp.rgba, n, col);
    run(fn, row, t0, step, n, groups(n), col);
  } else {
    s32 u = static_cast<s32>(ua) - 0x8000;
    v -= 0x8000;
    u32 fu = (static_cast<u32>(u) >> 12) & 15, fv = (static_cast<u32>(v) >> 12) & 15;
    s32 t0 = u >> 16;
    s32 v0 = gs_wrap(v >> 16, d.wmt, d.th, d.minv, d.maxv), v1 = gs_wrap((v >> 16) + 1, d.wmt, d.th, d.minv, d.maxv);
    // Texels that weigh nothing are not read: their partners stand in.
    // With a step of one texel the right-hand texels are the run's next.
    const u32 *pb = a, *pe = c;
    int end = groups(n) + 1;
    if (step == 1) {
      int m = fu ? n + 1 : n;
      run(fn, v0, t0, 1, m, end, a);
      if (fv) run(fn, v1, t0, 1, m, end, c);
      if (fu) pb = a + 1, pe = c + 1;
    } else {
      run(fn, v0, t0, step, n, end, a);
      if (fv) run(fn, v1, t0, step, n, end, c);
      if (fu) {
        run(fn, v0, t0 + 1, step, n, end, b);
        if (fv) run(fn, v1, t0 + 1, step, n, end, e);
        pb = b, pe = e;
      }
    }
    blend_rows(a, pb, fv ? c : a, fv ? pe : pb, fu, fv, n, col);
  }
  texture_function(sp.rgba, n, col);
  return col;
}
