// The copy stage: a textured sprite that takes one texel per pixel across
// from a PSMCT32 texture into a PSMCT32 frame, with nothing between texel
// and frame but the bilinear filter (the display step's field copy, which
// squeezes two rows of the drawing buffer onto each line of the field, and
// 1:1 sprites drawn opaque). Each row reads its one or two texel rows as
// runs of whole column rows, filters them in the wide stage and
// stores the frame row the same way; a flat depth that always passes is
// filled block by block. Where it can, the field copy of
// gs_display_copy.cpp draws the rows instead (two at a time in AVX2), and
// rows whose texels lie in pages that hold one word are fills. The pixels
// are those of the general stage, which the tests compare it with.
//
// Needs: the drawing state, local memory and its page notes, the block
// fill, the field copy and the band threads.
// Leaves out: every other state (blending, fog, tests other than "always",
// texture functions that change a texel, other formats), and textures that
// share memory with the frame or depth buffer, which the span stages draw.
#include "platform/gs/gs_int.h"

#include <emmintrin.h> // SSE2

namespace {

constexpr int ROW_MAX = 2048 + 16;

// A line's texels (on the stack of the thread drawing it).
struct CopyRows {
  alignas(32) u32 out[ROW_MAX];
};

// Texels t0 .. t0 + n - 1 of the texture row at (base, yx) after the wrap
// mode of u (repeat or clamp): runs inside the texture read eight texels
// (words 0, 1, 4, 5, 8, 9, 12 and 13 of a column row) at a time.
void texel_row(u32 base, u32 yx, s32 t0, int n, u32* out) {
  const GsDraw& d = g_draw;
  const u32* xt = d.trows.xt;
  u32 mask = d.trows.mask;
  const u32a* v32 = gs_vram32();
  s32 size = 1 << d.tw;
  bool repeat = d.wms == GS_WM_REPEAT;
  s32 t = repeat ? t0 & (size - 1) : t0;
  for (int i = 0; i < n;) {
    if (t >= 0 && t < size && (t & 7) == 0 && n - i >= 8 && t + 8 <= size) {
      int g = std::min(size - t, n - i) >> 3;
      for (int k = 0; k < g; k++, i += 8, t += 8) {
        const __m128i* p = reinterpret_cast<const __m128i*>(&v32[(base + (xt[t] ^ yx)) & mask]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi64(_mm_loadl_epi64(p), _mm_loadl_epi64(p + 1)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4),
                         _mm_unpacklo_epi64(_mm_loadl_epi64(p + 2), _mm_loadl_epi64(p + 3)));
      }
    } else {
      s32 w = gs_wrap(t, d.wms, d.tw, d.minu, d.maxu);
      out[i++] = v32[(base + (xt[w & 2047] ^ yx)) & mask];
      t++;
    }
    if (repeat) t &= size - 1;
  }
}

// Frame pixels [x0, x1) of row y from src[0 ..], each word written as
// (word & keep) | set.
void frame_row(s32 y, s32 x0, s32 x1, const u32* src, u32 keep, u32 set) {
  const GsDraw& d = g_draw;
  u32 base, yx;
  gs_row(&d.frows, static_cast<u32>(y), &base, &yx);
  const u32* xt = d.frows.xt;
  u32 mask = d.frows.mask;
  u32a* v32 = gs_vram32();
  __m128i vk = _mm_set1_epi32(static_cast<int>(keep)), vs = _mm_set1_epi32(static_cast<int>(set));
  s32 x = x0;
  for (; x < x1 && (x & 7); x++) v32[(base + (xt[x & 2047] ^ yx)) & mask] = (src[x - x0] & keep) | set;
  for (; x + 8 <= x1; x += 8) {
    __m128i* p = reinterpret_cast<__m128i*>(&v32[(base + (xt[x & 2047] ^ yx)) & mask]);
    __m128i g0 = _mm_or_si128(_mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + (x - x0))), vk), vs);
    __m128i g1 =
        _mm_or_si128(_mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + (x - x0) + 4)), vk), vs);
    _mm_storel_epi64(p, g0);
    _mm_storel_epi64(p + 1, _mm_unpackhi_epi64(g0, g0));
    _mm_storel_epi64(p + 2, g1);
    _mm_storel_epi64(p + 3, _mm_unpackhi_epi64(g1, g1));
  }
  for (; x < x1; x++) v32[(base + (xt[x & 2047] ^ yx)) & mask] = (src[x - x0] & keep) | set;
}

// The texel columns [lo, hi] a row of n pixels from texel t0 reads.
void texel_columns(s32 t0, int n, s32* lo, s32* hi) {
  const GsDraw& d = g_draw;
  s32 size = 1 << d.tw;
  if (d.wms == GS_WM_CLAMP) {
    *lo = std::min(std::max(t0, 0), size - 1), *hi = std::min(std::max(t0 + n - 1, 0), size - 1);
  } else if (t0 < 0 || t0 + n > size) {
    *lo = 0, *hi = size - 1;
  } else {
    *lo = t0, *hi = t0 + n - 1;
  }
}

} // namespace

bool gs_copy_fast(const GsSpan& sp, s32 y0, s32 y1, f64 v0, f64 dv) {
  const GsDraw& d = g_draw;
  if (!gs_fast_enabled() || !d.tme || d.fge || d.blend || d.date || d.fbmsk) return false;
  if (d.fpsm != GS_PSMCT32 || gs_tex_class(d.tpsm) != GS_TEX_32 || sp.du != 65536) return false;
  if (d.wms > GS_WM_CLAMP || d.wmt > GS_WM_CLAMP) return false;
  if (d.ate && d.atst != GS_ATST_ALWAYS) return false;
  // The texture function must leave the colour as it is: decal, or
  // modulate by 128; the alpha is the texel's or the vertex's.
  u32 f = sp.rgba, af = f >> 24;
  bool decal = d.tfx == GS_TFX_DECAL, grey = d.tfx == GS_TFX_MODULATE && (f & 0xFFFFFF) == 0x808080;
  if (!decal && !grey) return false;
  if (d.tcc && !decal && af != 0x80) return false;
  bool zwrite = d.zon && !d.zmsk;
  bool z16 = d.zpsm == GS_PSMZ16 || d.zpsm == GS_PSMZ16S;
  if (d.zon && d.ztst != GS_ZTST_ALWAYS) return false;
  if (zwrite && !z16 && d.zpsm != GS_PSMZ32) return false;

  s32 x0 = std::max(sp.x0, d.scx0), x1 = std::min(sp.x1, d.scx1 + 1);
  if (x0 >= x1 || y0 >= y1) return true;
  if (x1 - x0 > 2048) return false;
  int n = x1 - x0;
  // The texel columns and rows the rows read, which must lie apart from
  // the frame and depth buffers' pages.
  s64 u = sp.u + sp.du * (x0 - sp.x0);
  if (u < -(s64{1} << 30) || u > (s64{1} << 30)) return false;
  s32 ub = static_cast<s32>(u) - (d.bilinear ? 0x8000 : 0);
  u32 fu = d.bilinear ? (static_cast<u32>(ub) >> 12) & 15 : 0;
  s32 t0 = ub >> 16;
  s32 clo, chi;
  // A filtered row reads one texel column and one texel row further.
  s32 extra = d.bilinear ? 1 : 0;
  texel_columns(t0, n + extra, &clo, &chi);
  s32 rlo = 1 << d.th, rhi = -1;
  for (s32 y = y0; y < y1; y += std::max(1, y1 - y0 - 1)) {
    // The rows of the first and last lines bound those of the others.
    s64 v = gs_sprite_v(v0, dv, y - y0);
    if (v < -(s64{1} << 30) || v > (s64{1} << 30)) return false;
    s32 vb = static_cast<s32>(v) - (d.bilinear ? 0x8000 : 0);
    for (s32 r : {gs_wrap(vb >> 16, d.wmt, d.th, 0, 0), gs_wrap((vb >> 16) + extra, d.wmt, d.th, 0, 0)})
      rlo = std::min(rlo, r), rhi = std::max(rhi, r);
  }
  if (d.wmt == GS_WM_REPEAT) rlo = 0, rhi = (1 << d.th) - 1;
  u32 tlo, thi, flo, fhi, zlo = 0, zhi = 0;
  if (!gs_rows_bytes(&d.trows, clo, rlo, chi + 1, rhi + 1, &tlo, &thi)) return false;
  if (!gs_rows_bytes(&d.frows, x0, y0, x1, y1, &flo, &fhi)) return false;
  if (zwrite && !gs_rows_bytes(&d.zrows, x0, y0, x1, y1, &zlo, &zhi)) return false;
  auto apart = [](u32 alo, u32 ahi, u32 blo, u32 bhi) { return ahi <= blo || bhi <= alo; };
  if (!apart(tlo, thi, flo, fhi) || (zwrite && (!apart(tlo, thi, zlo, zhi) || !apart(flo, fhi, zlo, zhi))))
    return false;

  u32 keep = d.tcc ? 0xFFFFFFFFu : 0xFFFFFF;
  u32 set = (d.tcc ? 0 : af << 24) | (d.fba ? 0x80000000u : 0);
  // Texels that are all one word (a frame nothing drew on since its clear)
  // filter to that word: the rows are a fill, and so is each line whose
  // texel rows lie in pages that hold one word.
  u32 word;
  bool flat = gs_mem_known_word(d.trows, clo, rlo, chi + 1, rhi + 1, &word);
  if (flat) gs_fill_rows(d.frows, x0, y0, x1, y1, (word & keep) | set);
  bool split = gs_rows_inside(&d.frows, x1) && (!zwrite || gs_rows_inside(&d.zrows, x1));
  // The fills keep the note of which pages hold one word; rows drawn
  // here must drop it for the frame's pages (the field copy drops it for
  // the rows it draws).
  bool drawn = flat || gs_field_copy({x0, x1, y0, y1, t0, fu, v0, dv, keep, set, clo, chi, split, d.bilinear});
  if (!drawn) gs_mem_touch(flo, fhi);
  if (!drawn) gs_rows_each(y0, y1, static_cast<s64>(n) * (y1 - y0), split, [&](s32 y) {
    CopyRows w;
    s32 v = static_cast<s32>(gs_sprite_v(v0, dv, y - y0));
    u32 base, yx;
    s32 vb = v - (d.bilinear ? 0x8000 : 0);
    s32 ra = gs_wrap(vb >> 16, d.wmt, d.th, 0, 0), rb = gs_wrap((vb >> 16) + extra, d.wmt, d.th, 0, 0);
    u32 line;
    if (gs_mem_known_word(d.trows, clo, std::min(ra, rb), chi + 1, std::max(ra, rb) + 1, &line)) {
      for (int i = 0; i < n; i++) w.out[i] = line;
      frame_row(y, x0, x1, w.out, keep, set);
      return;
    }
    if (!d.bilinear) {
      gs_row(&d.trows, static_cast<u32>(gs_wrap(v >> 16, d.wmt, d.th, 0, 0)), &base, &yx);
      texel_row(base, yx, t0, n, w.out);
    } else {
      v -= 0x8000;
      GsCopyRow cr{};
      cr.fv = (static_cast<u32>(v) >> 12) & 15;
      gs_row(&d.trows, static_cast<u32>(gs_wrap(v >> 16, d.wmt, d.th, 0, 0)), &cr.abase, &cr.ayx);
      cr.cbase = cr.abase, cr.cyx = cr.ayx;
      if (cr.fv) gs_row(&d.trows, static_cast<u32>(gs_wrap((v >> 16) + 1, d.wmt, d.th, 0, 0)), &cr.cbase, &cr.cyx);
      cr.t0 = t0, cr.n = n, cr.fu = fu, cr.y = y, cr.x0 = x0, cr.keep = keep, cr.set = set;
      s64 vn = std::min(std::max((gs_sprite_v(v0, dv, y + 1 - y0) - 0x8000) >> 16, s64{-1}), s64{1} << 20);
      cr.next_row = static_cast<u32>(gs_wrap(static_cast<s32>(vn) + 1, d.wmt, d.th, 0, 0));
      g_gs_vec->copy_row(cr);
      return;
    }
    frame_row(y, x0, x1, w.out, keep, set);
  });
  if (zwrite) {
    u32 zv = static_cast<u32>(sp.z <= 0.0 ? 0.0 : sp.z > static_cast<f64>(d.zmax) ? static_cast<f64>(d.zmax) : sp.z);
    gs_fill_rows(d.zrows, x0, y0, x1, y1, z16 ? (zv & 0xFFFF) * 0x10001u : zv);
  }
  return true;
}
