// The fast pixel stage for the system's common case: a flat-coloured span
// at one depth (a sprite), untextured or with a nearest-sampled PSMCT32,
// PSMT8 or PSMT4 texture on a row of constant v, modulate or decal (when
// the wide write stage cannot take the frame), into a
// PSMCT32 frame without a mask, with an optional 16-bit depth test and the
// (Cs - Cd) * As + Cd or fixed-alpha blend, clamped. The same tests, blend
// and writes serve any span whose colours the general stages made (Gouraud
// triangles, filtered textures), with a depth that steps per pixel. Four
// pixels are done at a time in SSE2, and a depth that always passes and
// does not step sixteen at a time; the texel and frame addresses come from
// the layout tables. The file also holds the switch of the fast path and
// the choice of the wide stages' table (host_gs_set_fast_path,
// host_gs_set_avx2).
//
// Needs: the drawing state. Leaves out: everything else, which the general
// stage in gs_span.cpp draws.
#include "platform/gs/gs_int.h"

#include <emmintrin.h> // SSE2

#include <algorithm> // min

namespace {

enum { TNONE, T32, T8, T4 };

template <int TF>
inline u32 fetch(u32 base, u32 yx, const u32* xt, u32 mask, u32 iu) {
  u32 a = (base + (xt[iu] ^ yx)) & mask;
  if constexpr (TF == T32) return gs_vram32()[a];
  if constexpr (TF == T8) return g_draw.pal[g_gs_vram[a]];
  if constexpr (TF == T4) return g_draw.pal[(g_gs_vram[a >> 1] >> ((a & 1) << 2)) & 0xF];
  return 0;
}

// (c * f) >> 7 per channel with saturation, four pixels.
inline __m128i modulate(__m128i c, __m128i flo, __m128i fhi) {
  __m128i zero = _mm_setzero_si128();
  __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(c, zero), flo), 7);
  __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(c, zero), fhi), 7);
  return _mm_packus_epi16(lo, hi);
}

// Cd + ((Cs - Cd) * C >> 7) per channel, clamped, for two pixels in 16-bit
// lanes; c holds each pixel's C in all four of its lanes.
inline __m128i blend2(__m128i s, __m128i dd, __m128i c) {
  __m128i diff = _mm_slli_epi16(_mm_sub_epi16(s, dd), 4);
  // (diff << 4) * (C << 5) >> 16 is diff * C >> 7 without overflow.
  return _mm_add_epi16(dd, _mm_mulhi_epi16(diff, _mm_slli_epi16(c, 5)));
}

// ARR: the source colours come from col (col[0] is pixel colx0's) and the
// depth may step per pixel; otherwise they are fetched here (TF) or flat.
template <int TF, bool BLEND, bool ZB, bool ARR>
void fast_span(const GsSpan& sp, s32 x0, s32 x1, const u32* col, s32 colx0) {
  const GsDraw& d = g_draw;
  u32 y = static_cast<u32>(sp.y);
  u32 fbase, fyx, zbase = 0, zyx = 0, tbase = 0, tyx = 0;
  gs_row(&d.frows, y, &fbase, &fyx);
  if constexpr (ZB) gs_row(&d.zrows, y, &zbase, &zyx);
  const u32 *fxt = d.frows.xt, *zxt = d.zrows.xt, *txt = d.trows.xt;
  u32 fmask = d.frows.mask, zmask = d.zrows.mask, tmask = d.trows.mask;
  u32a* v32 = gs_vram32();
  u16a* v16 = gs_vram16();

  // Texel row and wrap of u.
  // Groups of four pixels start at multiples of four: in a PSMCT32 column
  // such a group is words 0, 1, 4 and 5 from its first, in a 16-bit one
  // halfwords 0, 2, 8 and 10, so one table look-up serves the group.
  s32 xa = x0 & ~3;
  s64 u = sp.u + sp.du * (xa - sp.x0), du = sp.du;
  bool repeat = d.wms == GS_WM_REPEAT;
  s32 umax = (1 << d.tw) - 1;
  if constexpr (TF != TNONE) {
    s32 v = sp.v >> 16;
    v = d.wmt == GS_WM_REPEAT ? v & ((1 << d.th) - 1) : std::min(std::max(v, 0), (1 << d.th) - 1);
    gs_row(&d.trows, static_cast<u32>(v), &tbase, &tyx);
  }

  // Depth, clamped to what the buffer holds.
  f64 zmax = static_cast<f64>(d.zmax);
  auto zclamp = [zmax](f64 v) { return static_cast<u32>(v <= 0.0 ? 0.0 : v > zmax ? zmax : v); };
  u32 z = zclamp(sp.z);
  bool zstep = ARR && sp.zstep;
  bool zwrite = !d.zmsk;
  if (ZB && d.ztst == GS_ZTST_NEVER) return;

  u32 f = sp.rgba;
  bool mod = TF != TNONE && d.tfx == GS_TFX_MODULATE && f != 0x80808080u;
  bool tcc = d.tcc;
  __m128i zero = _mm_setzero_si128();
  __m128i f16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(f)), zero);
  // Without TCC the alpha is the vertex's: modulate leaves it by a factor
  // of 128, and it is put back below.
  if (!tcc) f16 = _mm_insert_epi16(_mm_insert_epi16(f16, 128, 3), 128, 7);
  __m128i fix = _mm_set1_epi16(static_cast<s16>(d.bfix));
  bool fixed_c = d.bc == 2;
  __m128i vfba = _mm_set1_epi32(d.fba ? static_cast<int>(0x80000000u) : 0);
  __m128i amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  __m128i rgb_mask = _mm_set1_epi32(0xFFFFFF);
  __m128i valpha = _mm_set1_epi32(static_cast<int>(f & 0xFF000000u));
  __m128i sign16 = _mm_set1_epi16(static_cast<s16>(0x8000));
  __m128i zkeep = _mm_set1_epi32(static_cast<int>(0xFFFF0000u));
  __m128i vz = _mm_set1_epi32(static_cast<int>(z & 0xFFFF));
  // The alpha test as which of greater, less and equal pass.
  __m128i vref = _mm_set1_epi32(static_cast<int>(d.aref));
  u32 atrue = 0, agt = 0, alt = 0, aeq = 0;
  if (!d.ate || d.atst == GS_ATST_ALWAYS) atrue = 15;
  else if (d.atst != GS_ATST_NEVER) {
    static constexpr u8 k_rel[8] = {0, 7, 2, 6, 4, 5, 1, 3}; // bit 0 greater, 1 less, 2 equal
    u8 r = k_rel[d.atst];
    agt = r & 1 ? 15 : 0, alt = r & 2 ? 15 : 0, aeq = r & 4 ? 15 : 0;
  }

  // A depth that always passes and is the same for every pixel is written
  // sixteen pixels at a time without reading the buffer: a 16-bit column
  // row holds whole words of sixteen pixels from a multiple of sixteen.
  // Pixels below zdone have theirs written.
  bool zwhole = ZB && zwrite && !zstep && d.ztst == GS_ZTST_ALWAYS && atrue == 15 &&
                gs_rows_apart(&d.frows, &d.zrows, x0, sp.y, x1, sp.y + 1);
  s32 zdone = xa;
  __m128i vz2 = _mm_set1_epi32(static_cast<int>((z & 0xFFFF) * 0x10001u));

  // Per pixel: the texel, the alpha and depth tests, the frame word.
  auto texel = [&]() -> u32 {
    s32 iu = static_cast<s32>(u >> 16);
    iu = repeat ? iu & umax : std::min(std::max(iu, 0), umax);
    u += du;
    return fetch<TF>(tbase, tyx, txt, tmask, static_cast<u32>(iu));
  };
  auto vec4 = [](u32 a, u32 b, u32 c2, u32 d2) {
    __m128i ab = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b)));
    __m128i cd = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(c2)), _mm_cvtsi32_si128(static_cast<int>(d2)));
    return _mm_unpacklo_epi64(ab, cd);
  };

  for (s32 x = xa; x < x1; x += 4) {
    u32 live = 15;
    if (x < x0) live &= 15u << (x0 - x);
    if (x1 - x < 4) live &= (1u << (x1 - x)) - 1;
    // Four pixels always: those past the span's end are read but not written.
    __m128i c;
    if constexpr (ARR) {
      if (live == 15) {
        c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(col + (x - colx0)));
      } else {
        auto at = [&](s32 px) { return px >= x0 && px < x1 ? col[px - colx0] : 0u; };
        c = vec4(at(x), at(x + 1), at(x + 2), at(x + 3));
      }
    } else if constexpr (TF != TNONE) {
      s32 iu = static_cast<s32>(u >> 16);
      if (TF == T32 && du == 65536 && (iu & 3) == 0 && iu >= 0 && iu + 3 <= umax) {
        // One texel per pixel from a multiple of four: the four texels lie
        // as the frame's four pixels do.
        const u32a* t = &v32[(tbase + (txt[iu] ^ tyx)) & tmask];
        c = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t)),
                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + 4)));
        u += 4 * du;
      } else {
        u32 t0 = texel(), t1 = texel(), t2 = texel(), t3 = texel();
        c = vec4(t0, t1, t2, t3);
      }
      if (mod) c = modulate(c, f16, f16);
      if (!tcc) c = _mm_or_si128(_mm_and_si128(c, rgb_mask), valpha);
    } else {
      c = _mm_set1_epi32(static_cast<int>(f));
    }
    // The alpha test of the four pixels at once, as bits 0-3.
    __m128i a = _mm_srli_epi32(c, 24);
    u32 gt = static_cast<u32>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(a, vref))));
    u32 lt = static_cast<u32>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(vref, a))));
    u32 eq = ~(gt | lt) & 15;
    u32 ok = live & (atrue | (gt & agt) | (lt & alt) | (eq & aeq));
    u32 ux = static_cast<u32>(x) & 2047;
    u32 fa0 = (fbase + (fxt[ux] ^ fyx)) & fmask;
    u32 za0 = 0;
    __m128i zd = zero; // the four stored depths in lanes 0, 2, 4 and 6, others between
    if (zwhole && (x & 15) == 0 && x >= x0 && x + 16 <= x1) {
      u16a* zp = &v16[(zbase + (zxt[ux] ^ zyx)) & zmask];
      for (int i = 0; i < 4; i++) _mm_storel_epi64(reinterpret_cast<__m128i*>(zp + 8 * i), vz2);
      zdone = x + 16;
    }
    bool zown = ZB && x >= zdone; // this group reads and writes its depths
    if (zown) {
      za0 = (zbase + (zxt[ux] ^ zyx)) & zmask;
      zd = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v16[za0])),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v16[za0 + 8])));
      if (zstep) {
        auto zk = [&](s32 j) { return zclamp(sp.z + sp.dz * static_cast<f64>(x - sp.x0 + j)); };
        vz = vec4(zk(0), zk(1), zk(2), zk(3));
      }
      // The test on the low halfword of each 32-bit lane, unsigned.
      __m128i sd = _mm_xor_si128(zd, sign16), sz = _mm_xor_si128(vz, sign16);
      __m128i fail = zero;
      if (d.ztst == GS_ZTST_GEQUAL) fail = _mm_cmpgt_epi16(sd, sz);
      else if (d.ztst == GS_ZTST_GREATER) fail = _mm_xor_si128(_mm_cmpgt_epi16(sz, sd), _mm_set1_epi32(-1));
      ok &= ~static_cast<u32>(_mm_movemask_ps(_mm_castsi128_ps(_mm_slli_epi32(fail, 16))));
    }
    u32a* f0 = &v32[fa0];
    if constexpr (BLEND) {
      __m128i dv = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(f0)),
                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(f0 + 4)));
      __m128i slo = _mm_unpacklo_epi8(c, zero), shi = _mm_unpackhi_epi8(c, zero);
      __m128i dlo = _mm_unpacklo_epi8(dv, zero), dhi = _mm_unpackhi_epi8(dv, zero);
      __m128i clo, chi;
      if (fixed_c) {
        clo = chi = fix;
      } else {
        // Each pixel's source alpha in all four of its lanes.
        clo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xFF), 0xFF);
        chi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xFF), 0xFF);
      }
      __m128i r = _mm_packus_epi16(blend2(slo, dlo, clo), blend2(shi, dhi, chi));
      // The alpha written is the source's, not blended.
      c = _mm_or_si128(_mm_andnot_si128(amask, r), _mm_and_si128(c, amask));
    }
    c = _mm_or_si128(c, vfba);
    if (ok == 15) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(f0), c);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(f0 + 4), _mm_unpackhi_epi64(c, c));
      if constexpr (ZB) {
        if (zwrite && zown) {
          // Put the depth into the four pixels' halfwords, keep the others.
          __m128i w = _mm_or_si128(_mm_and_si128(zd, zkeep), vz);
          _mm_storel_epi64(reinterpret_cast<__m128i*>(&v16[za0]), w);
          _mm_storel_epi64(reinterpret_cast<__m128i*>(&v16[za0 + 8]), _mm_unpackhi_epi64(w, w));
        }
      }
    } else if (ok) {
      alignas(16) u32 out[4], zs[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(out), c);
      _mm_store_si128(reinterpret_cast<__m128i*>(zs), vz);
      static constexpr u32 k_fo[4] = {0, 1, 4, 5}, k_zo[4] = {0, 2, 8, 10};
      for (int i = 0; i < 4; i++) {
        if (!(ok & (1u << i))) continue;
        f0[k_fo[i]] = out[i];
        if (ZB && zwrite && zown) v16[za0 + k_zo[i]] = static_cast<u16>(zs[i]);
      }
    }
  }
}

typedef void (*FastFn)(const GsSpan&, s32, s32, const u32*, s32);
template <int TF, bool ARR>
constexpr FastFn k_fast_z[2][2] = {{fast_span<TF, false, false, ARR>, fast_span<TF, false, true, ARR>},
                                   {fast_span<TF, true, false, ARR>, fast_span<TF, true, true, ARR>}};
constexpr const FastFn (*k_fast[4])[2] = {k_fast_z<TNONE, false>, k_fast_z<T32, false>, k_fast_z<T8, false>,
                                          k_fast_z<T4, false>};
constexpr const FastFn (*k_fast_arr)[2] = k_fast_z<TNONE, true>;

// The texture class of the fast stage, or -1 when it cannot draw it.
int fast_texture(const GsDraw& d) {
  if (!d.tme) return TNONE;
  if (d.bilinear || d.wms > GS_WM_CLAMP || d.wmt > GS_WM_CLAMP || d.tfx > GS_TFX_DECAL) return -1;
  switch (d.tpsm) {
  case GS_PSMCT32: return T32;
  case GS_PSMT8: return T8;
  case GS_PSMT4: return T4;
  default: return -1;
  }
}

bool cpu_avx2() { return __builtin_cpu_supports("avx2"); }

} // namespace

const GsVecOps* g_gs_vec = cpu_avx2() ? &k_gs_vec_avx2 : &k_gs_vec_sse2;

bool g_gs_fast_on = true;

void host_gs_set_fast_path(bool on) { g_gs_fast_on = on; }

bool host_gs_set_avx2(bool on) {
  g_gs_vec = on && cpu_avx2() ? &k_gs_vec_avx2 : &k_gs_vec_sse2;
  return gs_vec_avx2();
}

namespace {

// The frame, test and blend state the fast stage draws.
bool fast_state(const GsDraw& d) {
  if (d.fpsm != GS_PSMCT32 || d.fbmsk || d.date || d.pabe) return false;
  if (d.ate && d.afail != GS_AFAIL_KEEP) return false;
  bool z16 = d.zpsm == GS_PSMZ16 || d.zpsm == GS_PSMZ16S;
  if (d.zon && !z16) return false;
  return !d.blend || (d.ba == 0 && d.bb == 1 && (d.bc == 0 || d.bc == 2) && d.bd == 1 && d.colclamp);
}

} // namespace

bool gs_span_fast(const GsSpan& sp, s32 x0, s32 x1) {
  const GsDraw& d = g_draw;
  if (!g_gs_fast_on) return false;
  if (sp.gouraud || sp.stq || sp.zstep || sp.dv != 0 || d.fge || !fast_state(d)) return false;
  int tf = fast_texture(d);
  if (tf < 0) return false;
  // Textures into a frame the wide write stage draws go through it, their
  // texels from the texel stage: that takes fewer steps per pixel.
  if (tf != TNONE && gs_vec_write_ok()) return false;
  k_fast[tf][d.blend][d.zon](sp, x0, x1, nullptr, 0);
  return true;
}

bool gs_write_fast(const GsSpan& sp, s32 x0, int n, const u32* col) {
  const GsDraw& d = g_draw;
  if (!g_gs_fast_on || !fast_state(d)) return false;
  k_fast_arr[d.blend][d.zon](sp, x0, x0 + n, col, x0);
  return true;
}
