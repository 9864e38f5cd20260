// The pixel stages of a span, run over chunks of up to 256 pixels: texture
// coordinates, texel fetch (nearest or bilinear, every texture format),
// the texture function with the vertex colour, fog, then the tests, the
// blend and the writes to the frame and depth buffers. Each stage is a
// loop chosen once per chunk from tables indexed by the drawing state, so
// the common case (a textured, alpha-blended sprite into a 32-bit frame
// with a 16-bit depth buffer) runs loops with no per-pixel decisions but
// its tests. These loops are the reference the fast stages match: a span
// they draw whole (gs_span_fast.cpp), triangle spans drawn in one wide
// pass (GsVecOps::span), texels of a span stepping along one
// texel row (gs_span_tex.cpp), STQ coordinates, colours, fog and the tests
// and writes (the wide stages, gs_vec*.inc) are taken from them when the
// fast path is on, and so are fetches with the wrap modes chosen once per
// primitive (below).
//
// Needs: the drawing state, local memory and the texel cache.
// Leaves out: antialiasing coverage (AA1 draws as without it).
#include "platform/gs/gs_int.h"

#include <algorithm> // min, max
#include <cmath>     // isnan
#include <cstdint>   // INT32_MIN
#include <cstring>   // memcpy

namespace {

// ---- texture coordinates ------------------------------------------------------

struct Coords {
  s32 u[GS_CHUNK], v[GS_CHUNK]; // texels with 16 fraction bits
  bool flat_v;                  // every v of the chunk is the same (sprites)
};

inline s32 clamp_fixed(f64 x) {
  // A NaN (from a NaN or infinite S, T or Q) gives the word the wide
  // stages' conversion gives it.
  if (std::isnan(x)) return INT32_MIN;
  if (x > 1073741824.0) return 1073741824;
  if (x < -1073741824.0) return -1073741824;
  return static_cast<s32>(x);
}

// A filtered coordinate taken back by half a texel to the texel above and
// to the left, wrapping as the wide stages' lanes do (the lowest word
// comes from a NaN coordinate).
inline s32 centre(s32 c) { return static_cast<s32>(static_cast<u32>(c) - 0x8000u); }

void coords(const GsSpan& sp, int k0, int n, Coords* c) {
  if (sp.stq && gs_fast_enabled()) {
    g_gs_vec->stq(sp, k0, n, c->u, c->v);
    c->flat_v = false;
    return;
  }
  if (sp.stq) {
    f64 su = static_cast<f64>(1u << g_draw.tw) * 65536.0, sv = static_cast<f64>(1u << g_draw.th) * 65536.0;
    for (int i = 0; i < n; i++) {
      f32 k = static_cast<f32>(k0 + i);
      f32 q = sp.q + sp.dq * k;
      f64 iq = q != 0.0f ? 1.0 / q : 0.0;
      c->u[i] = clamp_fixed((sp.s + sp.ds * k) * iq * su);
      c->v[i] = clamp_fixed((sp.t + sp.dt * k) * iq * sv);
    }
    c->flat_v = false;
  } else {
    s64 u = sp.u + sp.du * k0, v = sp.v + sp.dv * k0;
    for (int i = 0; i < n; i++) {
      c->u[i] = static_cast<s32>(u);
      c->v[i] = static_cast<s32>(v);
      u += sp.du, v += sp.dv;
    }
    c->flat_v = sp.dv == 0;
  }
}

// ---- texel fetch --------------------------------------------------------------

template <int F>
inline u32 texel(s32 u, s32 v) {
  const GsDraw& d = g_draw;
  u32 base, yx;
  gs_row(&d.trows, static_cast<u32>(v), &base, &yx);
  return gs_texel_at<F>((base + (d.trows.xt[u & 2047] ^ yx)) & d.trows.mask);
}

template <int F>
void fetch_nearest(const Coords& c, int n, u32* out) {
  const GsDraw& d = g_draw;
  if (c.flat_v) {
    s32 v = gs_wrap(c.v[0] >> 16, d.wmt, d.th, d.minv, d.maxv);
    u32 base, yx;
    gs_row(&d.trows, static_cast<u32>(v), &base, &yx);
    const u32* xt = d.trows.xt;
    u32 mask = d.trows.mask;
    if (d.wms == GS_WM_REPEAT) {
      s32 um = (1 << d.tw) - 1;
      for (int i = 0; i < n; i++) out[i] = gs_texel_at<F>((base + (xt[(c.u[i] >> 16) & um] ^ yx)) & mask);
    } else {
      for (int i = 0; i < n; i++) {
        s32 u = gs_wrap(c.u[i] >> 16, d.wms, d.tw, d.minu, d.maxu);
        out[i] = gs_texel_at<F>((base + (xt[u & 2047] ^ yx)) & mask);
      }
    }
    return;
  }
  for (int i = 0; i < n; i++) {
    s32 u = gs_wrap(c.u[i] >> 16, d.wms, d.tw, d.minu, d.maxu);
    s32 v = gs_wrap(c.v[i] >> 16, d.wmt, d.th, d.minv, d.maxv);
    out[i] = texel<F>(u, v);
  }
}

// Bilinear filtering samples half a texel up and to the left of the
// coordinate and weighs the four texels around it by the coordinate's
// four fraction bits.
__attribute__((always_inline)) inline u32 mix4(u32 t00, u32 t10, u32 t01, u32 t11, u32 fu, u32 fv) {
  u32 w00 = (16 - fu) * (16 - fv), w10 = fu * (16 - fv), w01 = (16 - fu) * fv, w11 = fu * fv;
  // Two channels per multiply: the weights sum to 256, so no lane carries
  // into the next (255 x 256 < 65,536).
  constexpr u32 M = 0x00FF00FF;
  u32 rb = (t00 & M) * w00 + (t10 & M) * w10 + (t01 & M) * w01 + (t11 & M) * w11;
  u32 ga = ((t00 >> 8) & M) * w00 + ((t10 >> 8) & M) * w10 + ((t01 >> 8) & M) * w01 + ((t11 >> 8) & M) * w11;
  return ((rb >> 8) & M) | (ga & ~M);
}

template <int F>
void fetch_bilinear(const Coords& c, int n, u32* out) {
  const GsDraw& d = g_draw;
  if (c.flat_v) {
    // One pair of rows for the whole span.
    s32 v = centre(c.v[0]);
    u32 fv = (static_cast<u32>(v) >> 12) & 15;
    s32 v0 = gs_wrap(v >> 16, d.wmt, d.th, d.minv, d.maxv), v1 = gs_wrap((v >> 16) + 1, d.wmt, d.th, d.minv, d.maxv);
    u32 base0, yx0, base1, yx1;
    gs_row(&d.trows, static_cast<u32>(v0), &base0, &yx0);
    gs_row(&d.trows, static_cast<u32>(v1), &base1, &yx1);
    const u32* xt = d.trows.xt;
    u32 mask = d.trows.mask;
    for (int i = 0; i < n; i++) {
      s32 u = centre(c.u[i]);
      u32 fu = (static_cast<u32>(u) >> 12) & 15;
      u32 x0 = xt[gs_wrap(u >> 16, d.wms, d.tw, d.minu, d.maxu) & 2047];
      u32 t00 = gs_texel_at<F>((base0 + (x0 ^ yx0)) & mask);
      u32 t01 = fv ? gs_texel_at<F>((base1 + (x0 ^ yx1)) & mask) : 0;
      if (fu == 0) {
        // The right-hand texels weigh nothing: blend the column alone.
        out[i] = fv ? mix4(t00, 0, t01, 0, 0, fv) : t00;
        continue;
      }
      u32 x1 = xt[gs_wrap((u >> 16) + 1, d.wms, d.tw, d.minu, d.maxu) & 2047];
      u32 t10 = gs_texel_at<F>((base0 + (x1 ^ yx0)) & mask);
      u32 t11 = fv ? gs_texel_at<F>((base1 + (x1 ^ yx1)) & mask) : 0;
      out[i] = mix4(t00, t10, t01, t11, fu, fv);
    }
    return;
  }
  for (int i = 0; i < n; i++) {
    s32 u = centre(c.u[i]), v = centre(c.v[i]);
    u32 fu = (static_cast<u32>(u) >> 12) & 15, fv = (static_cast<u32>(v) >> 12) & 15;
    s32 u0 = gs_wrap(u >> 16, d.wms, d.tw, d.minu, d.maxu), u1 = gs_wrap((u >> 16) + 1, d.wms, d.tw, d.minu, d.maxu);
    s32 v0 = gs_wrap(v >> 16, d.wmt, d.th, d.minv, d.maxv), v1 = gs_wrap((v >> 16) + 1, d.wmt, d.th, d.minv, d.maxv);
    out[i] = mix4(texel<F>(u0, v0), texel<F>(u1, v0), texel<F>(u0, v1), texel<F>(u1, v1), fu, fv);
  }
}

// The fetches (filtered, BL, or nearest) for wrap modes repeat (R) or
// clamp on each axis: the texels and weights of fetch_bilinear and
// fetch_nearest with the wrap and row chosen once per primitive.
template <int F, bool BL, bool RU, bool RV>
void fetch_rc(const Coords& c, int n, u32* out) {
  if (!BL && c.flat_v) {
    fetch_nearest<F>(c, n, out);
    return;
  }
  const GsDraw& d = g_draw;
  const GsRows& tr = d.trows;
  const GsLayout* l = tr.l;
  const u32* xt = tr.xt;
  u32 mask = tr.mask, ppr = tr.ppr, ph = l->ph_log, phm = (1u << ph) - 1, psh = 11u + l->unit_log;
  u32 b0 = tr.bp << (6 + l->unit_log);
  s32 um = (1 << d.tw) - 1, vm = (1 << d.th) - 1;
  auto wrap = [](s32 t, bool repeat, s32 m) { return repeat ? t & m : std::min(std::max(t, 0), m); };
  if constexpr (!BL) {
    // Nearest, v stepping (STQ quads, rotated sprites).
    for (int i = 0; i < n; i++) {
      u32 v = static_cast<u32>(wrap(c.v[i] >> 16, RV, vm));
      u32 a = b0 + (((v >> ph) * ppr) << psh) + (xt[wrap(c.u[i] >> 16, RU, um)] ^ l->ipy[v & phm]);
      out[i] = gs_texel_at<F>(a & mask);
    }
    return;
  }
  if (c.flat_v) {
    // One pair of rows for the whole span.
    s32 v = centre(c.v[0]);
    u32 fv = (static_cast<u32>(v) >> 12) & 15;
    u32 v0 = static_cast<u32>(wrap(v >> 16, RV, vm)), v1 = static_cast<u32>(wrap((v >> 16) + 1, RV, vm));
    u32 r0 = b0 + (((v0 >> ph) * ppr) << psh), y0 = l->ipy[v0 & phm];
    u32 r1 = b0 + (((v1 >> ph) * ppr) << psh), y1 = l->ipy[v1 & phm];
    for (int i = 0; i < n; i++) {
      s32 u = centre(c.u[i]);
      u32 fu = (static_cast<u32>(u) >> 12) & 15;
      u32 x0 = xt[wrap(u >> 16, RU, um)], x1 = xt[wrap((u >> 16) + 1, RU, um)];
      out[i] = mix4(gs_texel_at<F>((r0 + (x0 ^ y0)) & mask), gs_texel_at<F>((r0 + (x1 ^ y0)) & mask),
                    gs_texel_at<F>((r1 + (x0 ^ y1)) & mask), gs_texel_at<F>((r1 + (x1 ^ y1)) & mask), fu, fv);
    }
    return;
  }
  for (int i = 0; i < n; i++) {
    s32 u = centre(c.u[i]), v = centre(c.v[i]);
    u32 fu = (static_cast<u32>(u) >> 12) & 15, fv = (static_cast<u32>(v) >> 12) & 15;
    u32 x0 = xt[wrap(u >> 16, RU, um)], x1 = xt[wrap((u >> 16) + 1, RU, um)];
    u32 v0 = static_cast<u32>(wrap(v >> 16, RV, vm)), v1 = static_cast<u32>(wrap((v >> 16) + 1, RV, vm));
    u32 r0 = b0 + (((v0 >> ph) * ppr) << psh), y0 = l->ipy[v0 & phm];
    u32 r1 = b0 + (((v1 >> ph) * ppr) << psh), y1 = l->ipy[v1 & phm];
    out[i] = mix4(gs_texel_at<F>((r0 + (x0 ^ y0)) & mask), gs_texel_at<F>((r0 + (x1 ^ y0)) & mask),
                  gs_texel_at<F>((r1 + (x0 ^ y1)) & mask), gs_texel_at<F>((r1 + (x1 ^ y1)) & mask), fu, fv);
  }
}

// The fetches of fetch_rc with the texels taken from the texel cache
// (g_draw.lin): the same texels and weights, without the layout tables.
template <bool BL, bool RU, bool RV>
void fetch_lin(const Coords& c, int n, u32* out) {
  const GsDraw& d = g_draw;
  const GsTexLin* t = d.lin;
  s32 um = (1 << d.tw) - 1, vm = (1 << d.th) - 1;
  auto wrap = [](s32 x, bool repeat, s32 m) { return repeat ? x & m : std::min(std::max(x, 0), m); };
  auto row = [t](s32 v) { return gs_texcache_row(t, static_cast<u32>(v)); };
  if constexpr (!BL) {
    if (c.flat_v) {
      const u32* r = row(wrap(c.v[0] >> 16, RV, vm));
      for (int i = 0; i < n; i++) out[i] = r[wrap(c.u[i] >> 16, RU, um)];
      return;
    }
    for (int i = 0; i < n; i++) out[i] = row(wrap(c.v[i] >> 16, RV, vm))[wrap(c.u[i] >> 16, RU, um)];
    return;
  }
  for (int i = 0; i < n; i++) {
    s32 u = centre(c.u[i]), v = centre(c.v[i]);
    u32 fu = (static_cast<u32>(u) >> 12) & 15, fv = (static_cast<u32>(v) >> 12) & 15;
    s32 x0 = wrap(u >> 16, RU, um), x1 = wrap((u >> 16) + 1, RU, um);
    const u32 *r0 = row(wrap(v >> 16, RV, vm)), *r1 = row(wrap((v >> 16) + 1, RV, vm));
    out[i] = mix4(r0[x0], r0[x1], r1[x0], r1[x1], fu, fv);
  }
}

// Before the wide filter reads the texel cache (GsVecOps::lin_filter):
// the rows the chunk's pixels reach are made, and the coordinates after
// pixel n - 1 up to the next whole group repeat its own.
void lin_prepare(Coords& c, int n) {
  for (int i = n; i < ((n + 7) & ~7); i++) c.u[i] = c.u[n - 1], c.v[i] = c.v[n - 1];
  const GsDraw& d = g_draw;
  const GsTexLin* t = d.lin;
  if (t->all) return;
  s32 vm = (1 << d.th) - 1;
  bool repeat = d.wmt == GS_WM_REPEAT;
  auto wrap = [&](s32 x) { return repeat ? x & vm : std::min(std::max(x, 0), vm); };
  for (int i = 0; i < n; i++) {
    s32 v = centre(c.v[i]) >> 16;
    gs_texcache_row(t, static_cast<u32>(wrap(v)));
    gs_texcache_row(t, static_cast<u32>(wrap(v + 1)));
  }
}

typedef void (*FetchFn)(const Coords&, int, u32*);
template <int F>
constexpr FetchFn k_fetch_nearest_rc_f[2][2] = {{fetch_rc<F, false, true, true>, fetch_rc<F, false, true, false>},
                                                {fetch_rc<F, false, false, true>, fetch_rc<F, false, false, false>}};
const FetchFn (*const k_fetch_nearest_rc[GS_TEX_COUNT])[2] = {
    k_fetch_nearest_rc_f<GS_TEX_32>, k_fetch_nearest_rc_f<GS_TEX_24>, k_fetch_nearest_rc_f<GS_TEX_16>,
    k_fetch_nearest_rc_f<GS_TEX_8>,  k_fetch_nearest_rc_f<GS_TEX_4>,  k_fetch_nearest_rc_f<GS_TEX_8H>,
    k_fetch_nearest_rc_f<GS_TEX_4HL>, k_fetch_nearest_rc_f<GS_TEX_4HH>};
template <int F>
constexpr FetchFn k_fetch_rc_f[2][2] = {{fetch_rc<F, true, true, true>, fetch_rc<F, true, true, false>},
                                        {fetch_rc<F, true, false, true>, fetch_rc<F, true, false, false>}};
// Indexed by format, then WMS and WMT (0 repeat, 1 clamp).
const FetchFn (*const k_fetch_rc[GS_TEX_COUNT])[2] = {
    k_fetch_rc_f<GS_TEX_32>, k_fetch_rc_f<GS_TEX_24>, k_fetch_rc_f<GS_TEX_16>,  k_fetch_rc_f<GS_TEX_8>,
    k_fetch_rc_f<GS_TEX_4>,  k_fetch_rc_f<GS_TEX_8H>, k_fetch_rc_f<GS_TEX_4HL>, k_fetch_rc_f<GS_TEX_4HH>};

// Indexed by filter, then WMS and WMT (0 repeat, 1 clamp).
constexpr FetchFn k_fetch_lin[2][2][2] = {
    {{fetch_lin<false, true, true>, fetch_lin<false, true, false>},
     {fetch_lin<false, false, true>, fetch_lin<false, false, false>}},
    {{fetch_lin<true, true, true>, fetch_lin<true, true, false>},
     {fetch_lin<true, false, true>, fetch_lin<true, false, false>}}};

template <int F>
constexpr FetchFn k_fetch_pair[2] = {fetch_nearest<F>, fetch_bilinear<F>};
const FetchFn* const k_fetch[GS_TEX_COUNT] = {
    k_fetch_pair<GS_TEX_32>, k_fetch_pair<GS_TEX_24>, k_fetch_pair<GS_TEX_16>,  k_fetch_pair<GS_TEX_8>,
    k_fetch_pair<GS_TEX_4>,  k_fetch_pair<GS_TEX_8H>, k_fetch_pair<GS_TEX_4HL>, k_fetch_pair<GS_TEX_4HH>};

// ---- vertex colour and the texture function ------------------------------------

void vertex_colours(const GsSpan& sp, int k0, int n, u32* out) {
  if (!sp.gouraud) {
    for (int i = 0; i < n; i++) out[i] = sp.rgba;
    return;
  }
  for (int i = 0; i < n; i++) {
    f32 k = static_cast<f32>(k0 + i);
    auto ch = [k](f32 base, f32 step) {
      f32 v = base + step * k;
      return static_cast<u32>(v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v);
    };
    out[i] = ch(sp.r, sp.dr) | ch(sp.g, sp.dg) << 8 | ch(sp.b, sp.db) << 16 | ch(sp.a, sp.da) << 24;
  }
}

inline u32 sat(u32 v) { return v > 255 ? 255 : v; }

// Cv = Ct * Cf / 128 (modulate, highlight adds Af), or Ct (decal); the
// alpha is the texture's only with TCC.
template <u32 TFX, bool TCC>
void tfx(const u32* tex, u32* col, int n) {
  for (int i = 0; i < n; i++) {
    u32 t = tex[i], f = col[i];
    u32 af = f >> 24, at = t >> 24;
    u32 out;
    if constexpr (TFX == GS_TFX_DECAL) {
      out = t & 0xFFFFFF;
    } else {
      out = 0;
      for (int sh = 0; sh < 24; sh += 8) {
        u32 c = (((t >> sh) & 0xFF) * ((f >> sh) & 0xFF)) >> 7;
        if constexpr (TFX == GS_TFX_HIGHLIGHT || TFX == GS_TFX_HIGHLIGHT2) c += af;
        out |= sat(c) << sh;
      }
    }
    u32 a;
    if constexpr (!TCC) a = af;
    else if constexpr (TFX == GS_TFX_MODULATE) a = sat((at * af) >> 7);
    else if constexpr (TFX == GS_TFX_HIGHLIGHT) a = sat(at + af);
    else a = at;
    col[i] = out | a << 24;
  }
}

typedef void (*TfxFn)(const u32*, u32*, int);
constexpr TfxFn k_tfx[4][2] = {
    {tfx<0, false>, tfx<0, true>}, {tfx<1, false>, tfx<1, true>},
    {tfx<2, false>, tfx<2, true>}, {tfx<3, false>, tfx<3, true>}};

void fog(const GsSpan& sp, int k0, int n, u32* col) {
  u32 fc = g_draw.fogcol;
  for (int i = 0; i < n; i++) {
    f32 fv = sp.f + sp.df * static_cast<f32>(k0 + i);
    u32 f = static_cast<u32>(fv < 0.0f ? 0.0f : fv > 255.0f ? 255.0f : fv);
    u32 c = col[i], out = c & 0xFF000000u;
    for (int sh = 0; sh < 24; sh += 8)
      out |= (((c >> sh) & 0xFF) * f + ((fc >> sh) & 0xFF) * (255 - f)) >> 8 << sh;
    col[i] = out;
  }
}

// ---- tests, blend and writes ----------------------------------------------------

enum { F32, F24, F16, F_COUNT };   // frame formats
enum { ZNONE, Z16, Z32, Z_COUNT }; // depth access

int frame_class(u32 psm) {
  if (psm == GS_PSMCT24 || psm == GS_PSMZ24) return F24;
  if (psm == GS_PSMCT16 || psm == GS_PSMCT16S || psm == GS_PSMZ16 || psm == GS_PSMZ16S) return F16;
  return F32;
}

// ((A - B) * C >> 7) + D for one channel; sel 0 source, 1 destination, 2 zero.
inline s32 pick(u32 sel, s32 cs, s32 cd) { return sel == 0 ? cs : sel == 1 ? cd : 0; }

template <int FB, int ZB, bool BLEND>
__attribute__((always_inline)) inline void write_pixels(const GsSpan& sp, s32 x0, int k0, int n, const u32* col) {
  const GsDraw& d = g_draw;
  u32 y = static_cast<u32>(sp.y);
  u32 fbase, fyx, zbase = 0, zyx = 0;
  gs_row(&d.frows, y, &fbase, &fyx);
  if constexpr (ZB != ZNONE) gs_row(&d.zrows, y, &zbase, &zyx);
  const u32* fxt = d.frows.xt;
  const u32* zxt = d.zrows.xt;
  u32a* v32 = gs_vram32();
  u16a* v16 = gs_vram16();
  // Bits of the frame word that are kept: FBMSK, and the alpha bits when
  // the format has none.
  u32 keep = d.fbmsk;
  if constexpr (FB == F24) keep |= 0xFF000000u;
  u32 keep16 = ((keep >> 3) & 0x1F) | ((keep >> 6) & 0x3E0) | ((keep >> 9) & 0x7C00) | ((keep >> 16) & 0x8000);
  u32 fba = d.fba ? 0x80u : 0u;
  f64 zmax = static_cast<f64>(d.zmax);
  // Depth is clamped to what the buffer's format holds.
  auto zclamp = [zmax](f64 v) { return static_cast<u32>(v <= 0.0 ? 0.0 : v > zmax ? zmax : v); };
  u32 zflat = zclamp(sp.z);
  for (int i = 0; i < n; i++) {
    u32 x = static_cast<u32>(x0 + i);
    u32 c = col[i];
    u32 as = c >> 24;
    bool wf = true, wa = true, wz = !d.zmsk;
    if (d.ate && !gs_alpha_pass(d.atst, as, d.aref)) {
      switch (d.afail) {
      case GS_AFAIL_KEEP: continue;
      case GS_AFAIL_FB_ONLY: wz = false; break;
      case GS_AFAIL_ZB_ONLY: wf = wa = false; break;
      default: wa = wz = false; break;
      }
    }
    u32 za = 0, zv = 0;
    if constexpr (ZB != ZNONE) {
      zv = sp.zstep ? zclamp(sp.z + sp.dz * static_cast<f64>(k0 + i)) : zflat;
      za = (zbase + (zxt[x & 2047] ^ zyx)) & d.zrows.mask;
      if (d.ztst != GS_ZTST_ALWAYS) {
        u32 zd = ZB == Z16 ? v16[za] : (d.zpsm == GS_PSMZ24 ? v32[za] & 0xFFFFFF : v32[za]);
        if (d.ztst == GS_ZTST_NEVER || (d.ztst == GS_ZTST_GEQUAL ? zv < zd : zv <= zd)) continue;
      }
    }
    if (wf || wa) {
      u32 fa = (fbase + (fxt[x & 2047] ^ fyx)) & d.frows.mask;
      u32 dst = FB == F16 ? v16[fa] : v32[fa];
      u32 dst_a_bit = FB == F16 ? (dst >> 15) & 1 : (dst >> 31) & 1;
      if (d.date && dst_a_bit != d.datm) continue;
      s32 rgb[3] = {static_cast<s32>(c & 0xFF), static_cast<s32>((c >> 8) & 0xFF), static_cast<s32>((c >> 16) & 0xFF)};
      if (BLEND && !(d.pabe && !(as & 0x80))) {
        s32 cd[3];
        u32 ad;
        if constexpr (FB == F16) {
          cd[0] = static_cast<s32>((dst & 0x1F) << 3), cd[1] = static_cast<s32>((dst >> 2) & 0xF8);
          cd[2] = static_cast<s32>((dst >> 7) & 0xF8);
          ad = (dst & 0x8000) ? 0x80 : 0;
        } else {
          cd[0] = static_cast<s32>(dst & 0xFF), cd[1] = static_cast<s32>((dst >> 8) & 0xFF);
          cd[2] = static_cast<s32>((dst >> 16) & 0xFF);
          ad = FB == F24 ? 0x80 : dst >> 24;
        }
        s32 cc = static_cast<s32>(d.bc == 0 ? as : d.bc == 1 ? ad : d.bfix);
#pragma GCC unroll 3
        for (int k = 0; k < 3; k++) {
          s32 v = ((pick(d.ba, rgb[k], cd[k]) - pick(d.bb, rgb[k], cd[k])) * cc >> 7) + pick(d.bd, rgb[k], cd[k]);
          rgb[k] = v;
        }
      }
      if constexpr (FB == F16) {
        if (d.dthe) {
          s32 dm = d.dimx[y & 3][x & 3];
#pragma GCC unroll 3
          for (int k = 0; k < 3; k++) rgb[k] += dm;
        }
      }
#pragma GCC unroll 3
      for (int k = 0; k < 3; k++) rgb[k] = d.colclamp ? std::min(std::max(rgb[k], 0), 255) : rgb[k] & 0xFF;
      u32 oa = as | fba;
      if constexpr (FB == F16) {
        u32 out = static_cast<u32>(rgb[0] >> 3) | static_cast<u32>(rgb[1] >> 3) << 5 |
                  static_cast<u32>(rgb[2] >> 3) << 10 | (oa & 0x80) << 8;
        u32 m = keep16 | (wf ? 0 : 0x7FFF) | (wa ? 0 : 0x8000);
        v16[fa] = static_cast<u16>((dst & m) | (out & ~m));
      } else {
        u32 out = static_cast<u32>(rgb[0]) | static_cast<u32>(rgb[1]) << 8 | static_cast<u32>(rgb[2]) << 16 | oa << 24;
        u32 m = keep | (wf ? 0 : 0xFFFFFF) | (wa ? 0 : 0xFF000000u);
        v32[fa] = (dst & m) | (out & ~m);
      }
    }
    if constexpr (ZB == Z16) {
      if (wz) v16[za] = static_cast<u16>(zv);
    } else if constexpr (ZB == Z32) {
      if (wz) v32[za] = d.zpsm == GS_PSMZ24 ? (v32[za] & 0xFF000000u) | (zv & 0xFFFFFF) : zv;
    }
  }
}

// The writes of a state: pixels of a chunk, and one pixel of the span's
// flat colour alone (with n known, none of the loop's constants is made
// for pixels that never come).
template <int FB, int ZB, bool BLEND>
void write_run(const GsSpan& sp, s32 x0, int k0, int n, const u32* col) {
  write_pixels<FB, ZB, BLEND>(sp, x0, k0, n, col);
}
template <int FB, int ZB, bool BLEND>
void write_one(const GsSpan& sp) {
  u32 c = sp.rgba;
  write_pixels<FB, ZB, BLEND>(sp, sp.x0, 0, 1, &c);
}

typedef void (*WriteFn)(const GsSpan&, s32, int, int, const u32*);
typedef void (*WriteOneFn)(const GsSpan&);
struct Writes {
  WriteFn run;
  WriteOneFn one;
};
template <int FB, int ZB, bool BLEND>
constexpr Writes k_writes = {write_run<FB, ZB, BLEND>, write_one<FB, ZB, BLEND>};
template <int FB, int ZB>
constexpr const Writes* k_write_blend[2] = {&k_writes<FB, ZB, false>, &k_writes<FB, ZB, true>};
template <int FB>
constexpr const Writes* const* k_write_z[Z_COUNT] = {k_write_blend<FB, ZNONE>, k_write_blend<FB, Z16>,
                                                     k_write_blend<FB, Z32>};
constexpr const Writes* const* const* k_write[F_COUNT] = {k_write_z<F32>, k_write_z<F24>, k_write_z<F16>};

// The writes of the drawing state.
const Writes& state_writes(const GsDraw& d) {
  int zb = !d.zon ? ZNONE : (d.zpsm == GS_PSMZ16 || d.zpsm == GS_PSMZ16S) ? Z16 : Z32;
  return *k_write[frame_class(d.fpsm)][zb][d.blend ? 1 : 0];
}

// The stages of the drawing state that make a span's source colours, a
// chunk at a time.
struct ColourStages {
  const GsDraw& d = g_draw;
  FetchFn fetch = nullptr;
  TfxFn tf = k_tfx[g_draw.tfx][g_draw.tcc];
  // The wide stages where the fast path is on (the same bits as these).
  bool wide = gs_fast_enabled();
  bool lin_filter = false;
  const GsVecOps& vo = *g_gs_vec;
  Coords c;
  alignas(32) u32 tex[GS_CHUNK];
  alignas(32) u32 run[2 * GS_CHUNK + 16]; // the fast texel stage's runs

  ColourStages() {
    fetch = d.tme ? k_fetch[gs_tex_class(d.tpsm)][d.bilinear ? 1 : 0] : nullptr;
    if (fetch && gs_fast_enabled() && d.wms <= GS_WM_CLAMP && d.wmt <= GS_WM_CLAMP)
      fetch = d.lin ? k_fetch_lin[d.bilinear][d.wms][d.wmt]
                    : (d.bilinear ? k_fetch_rc : k_fetch_nearest_rc)[gs_tex_class(d.tpsm)][d.wms][d.wmt];
    // Filtered fetches from the texel cache take the wide filter, on
    // chunks of a whole group or more (on shorter ones its set-up costs
    // more than it saves).
    lin_filter = wide && d.lin && d.bilinear && fetch == k_fetch_lin[1][d.wms][d.wmt];
  }
  // The colours of pixels k0 .. k0 + n - 1 of sp (n at most GS_CHUNK):
  // col's, or texels the fast texel stage reads in place.
  const u32* colours(const GsSpan& sp, int k0, int n, u32* col) {
    const u32* out = fetch ? gs_texels_fast(sp, k0, n, col, run) : nullptr;
    if (out && !d.fge) return out;
    if (out && out != col) std::memcpy(col, out, sizeof(u32) * static_cast<size_t>(n));
    if (!out) {
      if (wide && sp.gouraud) vo.colours(sp, k0, n, col);
      else vertex_colours(sp, k0, n, col);
      if (lin_filter && n >= 8) {
        coords(sp, k0, n, &c);
        lin_prepare(c, n);
        vo.lin_filter(c.u, c.v, n, tex);
        vo.tfx(tex, col, n);
      } else if (fetch) {
        coords(sp, k0, n, &c);
        fetch(c, n, tex);
        if (wide) vo.tfx(tex, col, n);
        else tf(tex, col, n);
      }
    }
    if (d.fge) {
      if (wide) vo.fog(sp, k0, n, col);
      else fog(sp, k0, n, col);
    }
    return col;
  }
};

} // namespace

void gs_span_draw(const GsSpan& sp) {
  const GsDraw& d = g_draw;
  if (sp.y < d.scy0 || sp.y > d.scy1) return;
  s32 x0 = std::max(sp.x0, d.scx0), x1 = std::min(sp.x1, d.scx1 + 1);
  if (x0 >= x1) return;
  if (gs_span_fast(sp, x0, x1)) return;
  if (gs_vec_write_ok() && g_gs_vec->span(sp, x0, x1)) return;
  WriteFn write = state_writes(d).run;
  bool wide_write = gs_vec_write_ok();
  ColourStages cs;
  alignas(32) u32 col[GS_CHUNK + 8];
  for (s32 cx = x0; cx < x1; cx += GS_CHUNK) {
    int n = std::min<s32>(GS_CHUNK, x1 - cx);
    int k0 = cx - sp.x0;
    const u32* c = cs.colours(sp, k0, n, col);
    if (wide_write) cs.vo.write(sp, cx, k0, n, c);
    else if (!gs_write_fast(sp, cx, n, c)) write(sp, cx, k0, n, c);
  }
}

namespace {

// The one-pixel write of the drawing state, chosen once while it holds.
u64 g_one_for = 0; // g_draw_changes it was chosen for (never 0)
WriteOneFn g_one;

} // namespace

void gs_span_pixel(const GsSpan& sp) {
  if (g_one_for != g_draw_changes) g_one = state_writes(g_draw).one, g_one_for = g_draw_changes;
  g_one(sp);
}

void gs_span_draw_pair(const GsSpan& a, const GsSpan& b) {
  const GsDraw& d = g_draw;
  s32 x0 = std::max(a.x0, d.scx0), x1 = std::min(a.x1, d.scx1 + 1);
  if (x0 >= x1 || a.zstep || !gs_vec_write_ok()) {
    gs_span_draw(a);
    gs_span_draw(b);
    return;
  }
  // The states the one-row stages take whole draw row by row.
  if (gs_span_fast(a, x0, x1) || g_gs_vec->span(a, x0, x1)) {
    gs_span_draw(b);
    return;
  }
  ColourStages cs;
  // The writes take up to PAIR_CHUNKS chunks at a time (their set-up costs
  // about what a few hundred pixels do), each chunk's colours read where
  // the colour stages leave them (copied when in the stages' run buffer,
  // which the next chunk takes).
  enum { PAIR_CHUNKS = 4, PAIR_RUN = PAIR_CHUNKS * GS_CHUNK };
  alignas(32) u32 ca[PAIR_RUN + 8], cb[PAIR_RUN + 8];
  const u32 *pa[PAIR_CHUNKS], *pb[PAIR_CHUNKS];
  auto kept = [&cs](const u32* p, u32* col, int n) {
    if (p < cs.run || p >= cs.run + sizeof cs.run / sizeof cs.run[0]) return p;
    return static_cast<const u32*>(std::memcpy(col, p, sizeof(u32) * static_cast<size_t>(n)));
  };
  for (s32 rx = x0; rx < x1; rx += PAIR_RUN) {
    int rn = std::min<s32>(PAIR_RUN, x1 - rx), chunks = (rn + GS_CHUNK - 1) / GS_CHUNK;
    auto chunk = [&](int k, int* n, int* k0) { *n = std::min<int>(GS_CHUNK, rn - k * GS_CHUNK), *k0 = rx + k * GS_CHUNK - a.x0; };
    for (int k = 0; k < chunks; k++) {
      int n, k0;
      chunk(k, &n, &k0);
      pa[k] = kept(cs.colours(a, k0, n, ca + k * GS_CHUNK), ca + k * GS_CHUNK, n);
      pb[k] = kept(cs.colours(b, k0, n, cb + k * GS_CHUNK), cb + k * GS_CHUNK, n);
    }
    if (cs.vo.write_pair(a, b, rx, rn, pa, pb)) continue;
    for (int k = 0; k < chunks; k++) {
      int n, k0;
      chunk(k, &n, &k0);
      cs.vo.write(a, rx + k * GS_CHUNK, k0, n, pa[k]), cs.vo.write(b, rx + k * GS_CHUNK, k0, n, pb[k]);
    }
  }
}
