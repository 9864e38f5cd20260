// The drawing state: what the pixel stages need, derived once from the
// registers of the primitive's context and kept until a register that it
// depends on is written or the primitive's attributes change. Then, for
// each primitive, its bounds (gs_draw_bounds): the frame and depth pages it
// may write are touched, and whether its frame, depth buffer and texture
// lie apart is worked out, kept for the next primitive of the same state
// inside the same pages.
//
// Needs: the register file, the CLUT buffer, local memory's layouts and
// page notes, the texel cache.
// Leaves out: mipmap levels above 0; the level of detail is taken from K
// alone (exact for UV primitives and for LCM 1).
#include "platform/gs/gs_int.h"

#include <algorithm> // min, max
#include <cstdint>   // INT32_MAX

GsDraw g_draw;
u64 g_draw_changes = 1; // (from 1: a stage's 0 means made for no state)
u64 g_draw_prim = ~0ull;

namespace {

// What gs_draw_bounds keeps from one primitive to the next. The texture's
// bytes and its texel cache entry hold while the drawing state does
// (gs_draw_derive drops them when it derives the state anew). The frame
// and depth bytes already touched hold while the texel cache counts no
// change: a touch of bytes already touched and not since filled or read
// into the cache does nothing, so it is left out.
struct BoundsKeep {
  bool tex;           // tlo, thi and tex_in are the texture's
  bool tex_in;        // its bytes lie inside local memory
  u32 tlo, thi;
  bool lin;           // the texel cache handed out an entry for this state
  u64 changes;        // gs_texcache_changes() after the last touch
  u32 flo, fhi, zlo, zhi; // bytes touched since
  // The last primitive's outcome where it lay apart inside the buffers'
  // width, for the next of this state inside the same frame and depth
  // pages (rx0 .. ry1: its rectangle grown to the pages'): while the
  // texel cache counts no change and the fast stages and threads are as
  // they were, any rectangle inside touches nothing new and lies apart as
  // that one did, with the same texel cache entry.
  bool hit;
  s32 rx0, ry0, rx1, ry1;
  bool fast;
  int threads;
  const GsTexLin* lin_hit;
};
BoundsKeep g_keep;

bool indexed(u32 psm) {
  return psm == GS_PSMT8 || psm == GS_PSMT4 || psm == GS_PSMT8H || psm == GS_PSMT4HL || psm == GS_PSMT4HH;
}

u32 z_max(u32 zpsm) {
  switch (zpsm) {
  case GS_PSMZ32: return 0xFFFFFFFFu;
  case GS_PSMZ24: return 0xFFFFFF;
  default: return 0xFFFF;
  }
}

void frame_state(GsDraw& d, u32 c) {
  u64 frame = g_gs.r[GS_FRAME_1 + c], zbuf = g_gs.r[GS_ZBUF_1 + c], test = g_gs.r[GS_TEST_1 + c];
  u32 fbw = gs_get(frame, FRAME_FBW);
  d.fpsm = gs_get(frame, FRAME_PSM);
  d.fbmsk = gs_get(frame, FRAME_FBMSK);
  gs_rows_init(&d.frows, d.fpsm, gs_get(frame, FRAME_FBP) * 32, fbw);

  d.ate = gs_get(test, TEST_ATE), d.atst = gs_get(test, TEST_ATST), d.aref = gs_get(test, TEST_AREF);
  d.afail = gs_get(test, TEST_AFAIL);
  d.date = gs_get(test, TEST_DATE), d.datm = gs_get(test, TEST_DATM);
  d.zte = gs_get(test, TEST_ZTE), d.ztst = gs_get(test, TEST_ZTST);
  // With the depth test off every pixel passes it, as with ALWAYS.
  if (!d.zte) d.ztst = GS_ZTST_ALWAYS;

  d.zpsm = 0x30 | gs_get(zbuf, ZBUF_PSM);
  d.zmax = z_max(d.zpsm);
  d.zmsk = gs_get(zbuf, ZBUF_ZMSK);
  d.zon = d.ztst != GS_ZTST_ALWAYS || !d.zmsk;
  gs_rows_init(&d.zrows, d.zpsm, gs_get(zbuf, ZBUF_ZBP) * 32, fbw);

  u64 xyo = g_gs.r[GS_XYOFFSET_1 + c], sc = g_gs.r[GS_SCISSOR_1 + c];
  d.ofx = static_cast<s32>(gs_get(xyo, XYOFFSET_OFX));
  d.ofy = static_cast<s32>(gs_get(xyo, XYOFFSET_OFY));
  d.scx0 = static_cast<s32>(gs_get(sc, SCISSOR_SCAX0)), d.scx1 = static_cast<s32>(gs_get(sc, SCISSOR_SCAX1));
  d.scy0 = static_cast<s32>(gs_get(sc, SCISSOR_SCAY0)), d.scy1 = static_cast<s32>(gs_get(sc, SCISSOR_SCAY1));
}

void blend_state(GsDraw& d, u32 c) {
  u64 alpha = g_gs.r[GS_ALPHA_1 + c];
  d.ba = gs_get(alpha, ALPHA_A), d.bb = gs_get(alpha, ALPHA_B);
  d.bc = gs_get(alpha, ALPHA_C), d.bd = gs_get(alpha, ALPHA_D);
  d.bfix = gs_get(alpha, ALPHA_FIX);
  d.colclamp = gs_get(g_gs.r[GS_COLCLAMP], COLCLAMP_CLAMP);
  d.pabe = gs_get(g_gs.r[GS_PABE], PABE_PABE);
  d.fba = gs_get(g_gs.r[GS_FBA_1 + c], FBA_FBA);
  d.dthe = gs_get(g_gs.r[GS_DTHE], DTHE_DTHE);
  u64 dimx = g_gs.r[GS_DIMX];
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 4; x++) {
      u32 e = static_cast<u32>(dimx >> (16 * y + 4 * x)) & 7;
      d.dimx[y][x] = static_cast<s8>(e >= 4 ? static_cast<int>(e) - 8 : static_cast<int>(e));
    }
  u64 fc = g_gs.r[GS_FOGCOL];
  d.fogcol = static_cast<u32>(fc & 0xFFFFFF);
}

void texture_state(GsDraw& d, u32 c) {
  u64 tex0 = g_gs.r[GS_TEX0_1 + c], clamp = g_gs.r[GS_CLAMP_1 + c], tex1 = g_gs.r[GS_TEX1_1 + c];
  u64 texa = g_gs.r[GS_TEXA];
  d.tpsm = gs_get(tex0, TEX0_PSM);
  d.tw = gs_get(tex0, TEX0_TW), d.th = gs_get(tex0, TEX0_TH);
  if (d.tw > 10) d.tw = 10;
  if (d.th > 10) d.th = 10;
  d.tcc = gs_get(tex0, TEX0_TCC), d.tfx = gs_get(tex0, TEX0_TFX);
  gs_rows_init(&d.trows, d.tpsm, gs_get(tex0, TEX0_TBP0), gs_get(tex0, TEX0_TBW));
  d.wms = gs_get(clamp, CLAMP_WMS), d.wmt = gs_get(clamp, CLAMP_WMT);
  d.minu = gs_get(clamp, CLAMP_MINU), d.maxu = gs_get(clamp, CLAMP_MAXU);
  d.minv = gs_get(clamp, CLAMP_MINV), d.maxv = gs_get(clamp, CLAMP_MAXV);
  // K is a signed 7.4 value; at or below zero the magnification filter applies.
  s32 k = static_cast<s32>(gs_get(tex1, TEX1_K) << 20) >> 20;
  u32 mmin = gs_get(tex1, TEX1_MMIN);
  d.bilinear = k <= 0 ? gs_get(tex1, TEX1_MMAG) != 0 : (mmin == 1 || mmin == 4 || mmin == 5);
  d.ta0 = gs_get(texa, TEXA_TA0), d.ta1 = gs_get(texa, TEXA_TA1), d.aem = gs_get(texa, TEXA_AEM);
  if (indexed(d.tpsm)) {
    bool big = d.tpsm == GS_PSMT8 || d.tpsm == GS_PSMT8H;
    gs_clut_palette(tex0, texa, d.pal, big ? 256 : 16);
  }
}

} // namespace

void gs_draw_derive(u64 prim) {
  g_gs.state_dirty = false;
  g_draw_prim = prim;
  g_draw_changes++;
  g_keep.tex = g_keep.lin = g_keep.hit = false;
  GsDraw& d = g_draw;
  d.prim = gs_get(prim, PRIM_PRIM);
  d.iip = gs_get(prim, PRIM_IIP);
  d.tme = gs_get(prim, PRIM_TME);
  d.fge = gs_get(prim, PRIM_FGE);
  d.abe = gs_get(prim, PRIM_ABE);
  d.fst = gs_get(prim, PRIM_FST);
  d.ctxt = gs_get(prim, PRIM_CTXT);
  d.lin = nullptr;
  frame_state(d, d.ctxt);
  blend_state(d, d.ctxt);
  d.blend = d.abe;
  if (d.tme) texture_state(d, d.ctxt);
}

namespace {

// Touches bytes [lo, hi) of local memory unless the bytes kept in
// [*klo, *khi) (touched since the last change) hold them; the kept bytes
// grow by them where the two meet.
__attribute__((always_inline)) inline void touch(u32 lo, u32 hi, u32* klo, u32* khi) {
  if (lo >= *klo && hi <= *khi) return;
  gs_mem_touch(lo, hi);
  if (*klo < *khi && lo <= *khi && *klo <= hi) *klo = std::min(*klo, lo), *khi = std::max(*khi, hi);
  else *klo = lo, *khi = hi;
}

// The texel cache entry of the current texture from bytes [lo, hi).
const GsTexLin* texels(u32 lo, u32 hi) {
  if (g_keep.lin)
    if (const GsTexLin* t = gs_texcache_again()) return t;
  const GsTexLin* t = gs_texcache_get(lo, hi);
  g_keep.lin = t != nullptr;
  return t;
}

// gs_draw_bounds for a rectangle cut to the scissor, where the last
// primitive's outcome does not hold for it.
__attribute__((noinline)) void bounds_anew(s32 x0, s32 y0, s32 x1, s32 y1) {
  GsDraw& d = g_draw;
  d.apart = d.bands = false;
  d.lin = nullptr;
  if (x0 >= x1 || y0 >= y1) return;
  BoundsKeep& k = g_keep;
  // The kept rectangle while it still holds (a neighbour in its page rows
  // may join it, below).
  bool had = k.hit && k.changes == gs_texcache_changes() && k.fast == gs_fast_enabled() &&
             k.threads == gs_band_threads();
  s32 hx0 = k.rx0, hy0 = k.ry0, hx1 = k.rx1, hy1 = k.ry1;
  k.hit = false;
  u32 flo, fhi, zlo = 0, zhi = 0;
  // The primitive may write the frame and depth pages of its rectangle.
  bool fin = gs_rows_bytes(&d.frows, x0, y0, x1, y1, &flo, &fhi);
  bool zin = !d.zon || gs_rows_bytes(&d.zrows, x0, y0, x1, y1, &zlo, &zhi);
  if (!fin || !zin) {
    gs_mem_touch_all();
    return;
  }
  if (k.changes != gs_texcache_changes()) k.flo = k.fhi = k.zlo = k.zhi = 0;
  touch(flo, fhi, &k.flo, &k.fhi);
  if (d.zon) touch(zlo, zhi, &k.zlo, &k.zhi);
  k.changes = gs_texcache_changes();
  if (d.tme) {
    if (!k.tex) {
      // Every texel the wrap modes can reach.
      auto extent = [](u32 mode, u32 size_log, u32 mx) {
        s32 size = 1 << size_log;
        return mode < GS_WM_REGION_CLAMP ? size : mode == GS_WM_REGION_CLAMP ? std::max(size, static_cast<s32>(mx) + 1) : 1024;
      };
      s32 tw = std::min(extent(d.wms, d.tw, d.maxu), 2048), th = std::min(extent(d.wmt, d.th, d.maxv), 2048);
      k.tex_in = gs_rows_bytes(&d.trows, 0, 0, tw, th, &k.tlo, &k.thi);
      k.tex = true;
    }
    if (!k.tex_in) return;
  }
  u32 tlo = k.tlo, thi = k.thi;
  auto apart = [](u32 alo, u32 ahi, u32 blo, u32 bhi) { return ahi <= blo || bhi <= alo; };
  bool fz = !d.zon || apart(flo, fhi, zlo, zhi);
  bool tf = !d.tme || (apart(tlo, thi, flo, fhi) && (!d.zon || apart(tlo, thi, zlo, zhi)));
  d.apart = fz && tf;
  d.bands = d.apart && gs_rows_inside(&d.frows, x1) && (!d.zon || gs_rows_inside(&d.zrows, x1));
  if (d.tme && d.apart) d.lin = texels(tlo, thi);
  // (Where the lookup began a texel cache entry the count moved: the next
  // primitive touches its bytes again.)
  if (!d.bands || k.changes != gs_texcache_changes()) return;
  // The rectangle of pixels in the same frame pages and depth pages.
  k.rx0 = k.ry0 = 0, k.rx1 = k.ry1 = INT32_MAX;
  auto pages = [&](const GsRows& r) {
    s32 pw = r.l->pw_log, ph = r.l->ph_log;
    k.rx0 = std::max(k.rx0, (x0 >> pw) << pw), k.ry0 = std::max(k.ry0, (y0 >> ph) << ph);
    k.rx1 = std::min(k.rx1, (((x1 - 1) >> pw) + 1) << pw), k.ry1 = std::min(k.ry1, (((y1 - 1) >> ph) + 1) << ph);
  };
  pages(d.frows);
  if (d.zon) pages(d.zrows);
  // A kept rectangle of the same page rows that this one meets, with no
  // change counted since, grows by it when the pages of both together
  // hold as each did: touched, apart, inside the buffers' width (a row of
  // triangles then keeps one rectangle across its pages).
  if (had && hy0 == k.ry0 && hy1 == k.ry1 && k.lin_hit == d.lin && hx0 <= k.rx1 && k.rx0 <= hx1) {
    s32 ux0 = std::min(hx0, k.rx0), ux1 = std::max(hx1, k.rx1), ry0 = k.ry0, ry1 = k.ry1;
    u32 ulo, uhi, vlo = 0, vhi = 0;
    bool ok = gs_rows_bytes(&d.frows, ux0, ry0, ux1, ry1, &ulo, &uhi) && ulo >= k.flo && uhi <= k.fhi &&
              gs_rows_inside(&d.frows, ux1);
    if (ok && d.zon)
      ok = gs_rows_bytes(&d.zrows, ux0, ry0, ux1, ry1, &vlo, &vhi) && vlo >= k.zlo && vhi <= k.zhi &&
           gs_rows_inside(&d.zrows, ux1) && apart(ulo, uhi, vlo, vhi);
    if (ok && d.tme) ok = apart(tlo, thi, ulo, uhi) && (!d.zon || apart(tlo, thi, vlo, vhi));
    if (ok) k.rx0 = ux0, k.rx1 = ux1;
  }
  k.fast = gs_fast_enabled(), k.threads = gs_band_threads();
  k.lin_hit = d.lin;
  k.hit = true;
}

} // namespace

// (The kept rectangle holds while nothing new is touched: a touch counts a
// change, and it is dropped.)
bool gs_draw_bounds_pixel(s32 x, s32 y) {
  GsDraw& d = g_draw;
  d.apart = d.bands = false;
  d.lin = nullptr;
  if (x < d.scx0 || x > d.scx1 || y < d.scy0 || y > d.scy1) return false;
  BoundsKeep& k = g_keep;
  u32 flo, fhi, zlo = 0, zhi = 0;
  if (!gs_rows_bytes(&d.frows, x, y, x + 1, y + 1, &flo, &fhi) ||
      (d.zon && !gs_rows_bytes(&d.zrows, x, y, x + 1, y + 1, &zlo, &zhi))) {
    gs_mem_touch_all();
    return true;
  }
  u64 kept = k.changes;
  if (kept != gs_texcache_changes()) k.flo = k.fhi = k.zlo = k.zhi = 0;
  touch(flo, fhi, &k.flo, &k.fhi);
  if (d.zon) touch(zlo, zhi, &k.zlo, &k.zhi);
  k.changes = gs_texcache_changes();
  if (k.changes != kept) k.hit = false;
  return true;
}

// (Most primitives of a mesh lie inside the last one's pages: that test
// comes first, with the rest out of line.)
void gs_draw_bounds(s32 x0, s32 y0, s32 x1, s32 y1) {
  GsDraw& d = g_draw;
  x0 = std::max(x0, d.scx0), x1 = std::min(x1, d.scx1 + 1);
  y0 = std::max(y0, d.scy0), y1 = std::min(y1, d.scy1 + 1);
  const BoundsKeep& k = g_keep;
  // (An empty rectangle may lie inside the kept one: it is drawn by none.)
  if (k.hit && x0 >= k.rx0 && y0 >= k.ry0 && x1 <= k.rx1 && y1 <= k.ry1 && x0 < x1 && y0 < y1 &&
      k.changes == gs_texcache_changes() && k.fast == gs_fast_enabled() && k.threads == gs_band_threads()) {
    d.apart = d.bands = true, d.lin = k.lin_hit;
    return;
  }
  bounds_anew(x0, y0, x1, y1);
}
