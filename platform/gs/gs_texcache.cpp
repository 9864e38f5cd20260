// The texel cache: textures' texels as RGBA (after the palette or TEXA) in
// plain rows, row v at v << TW, so that a filtered fetch reads its four
// texels with no layout tables. Rows are made from local memory the first
// time a span reads them. A few textures are kept at once (the least
// recently used one is given up for a new one), each while its texture,
// palette and TEXA stay the same and no write lands in the pages it was
// made from (gs_mem_touch and the fills tell it through gs_texcache_forget).
//
// Needs: the drawing state and local memory.
#include "platform/gs/gs_int.h"

#include <cstring>
#include <vector>

namespace {

struct TexCache {
  bool valid;
  u64 used;                   // when it was last handed out
  u32 lo, hi;                 // bytes of local memory the texels come from
  u32 psm, bp, ppr, tw, th;   // the texture
  u32 ta0, ta1, aem;
  u32 pal[256];
  int npal;
  u32 nmade;                  // rows made
  std::vector<u32> texels;
  std::vector<u8> row_made;
  GsTexLin lin;
};
constexpr int CACHES = 4;
TexCache g_tc[CACHES];
TexCache* g_cur;              // the one the current primitive reads
u64 g_clock;
u64 g_changes;                // forgets and entries begun (gs_texcache_changes)

// Whether spans may read rows of the cache at all. Rows are made while
// spans are drawn, so band threads (which would make them at once) read
// the texture through its layout.
bool usable() { return gs_fast_enabled() && gs_band_threads() <= 1; }

template <int F>
void make_row(u32 v, u32* out) {
  const GsDraw& d = g_draw;
  u32 base, yx;
  gs_row(&d.trows, v, &base, &yx);
  const u32* xt = d.trows.xt;
  u32 mask = d.trows.mask, w = 1u << d.tw;
  for (u32 u = 0; u < w; u++) out[u] = gs_texel_at<F>((base + (xt[u] ^ yx)) & mask);
}
typedef void (*MakeRowFn)(u32, u32*);
constexpr MakeRowFn k_make_row[GS_TEX_COUNT] = {make_row<GS_TEX_32>, make_row<GS_TEX_24>,  make_row<GS_TEX_16>,
                                                 make_row<GS_TEX_8>,  make_row<GS_TEX_4>,   make_row<GS_TEX_8H>,
                                                 make_row<GS_TEX_4HL>, make_row<GS_TEX_4HH>};

} // namespace

void gs_texcache_forget(u32 lo, u32 hi) {
  g_changes++;
  for (TexCache& c : g_tc)
    if (c.valid && lo < c.hi && c.lo < hi) c.valid = false;
}
void gs_texcache_forget_all() {
  g_changes++;
  for (TexCache& c : g_tc) c.valid = false;
}

u64 gs_texcache_changes() { return g_changes; }

const GsTexLin* gs_texcache_again() {
  if (!g_cur || !g_cur->valid || !usable()) return nullptr;
  g_cur->used = ++g_clock;
  return &g_cur->lin;
}

const GsTexLin* gs_texcache_get(u32 lo, u32 hi) {
  const GsDraw& d = g_draw;
  if (!usable() || d.wms > GS_WM_CLAMP || d.wmt > GS_WM_CLAMP) return nullptr;
  int cls = gs_tex_class(d.tpsm);
  int npal = cls == GS_TEX_8 || cls == GS_TEX_8H ? 256 : cls >= GS_TEX_4 ? 16 : 0;
  auto same = [&](const TexCache& c) {
    return c.valid && c.lo == lo && c.hi == hi && c.psm == d.tpsm && c.bp == d.trows.bp && c.ppr == d.trows.ppr &&
           c.tw == d.tw && c.th == d.th && c.ta0 == d.ta0 && c.ta1 == d.ta1 && c.aem == d.aem && c.npal == npal &&
           std::memcmp(c.pal, d.pal, sizeof(u32) * static_cast<size_t>(npal)) == 0;
  };
  TexCache* c = nullptr;
  for (TexCache& e : g_tc)
    if (same(e)) c = &e;
  if (!c) {
    // An unused entry, or the one used longest ago.
    c = &g_tc[0];
    for (TexCache& e : g_tc)
      if (c->valid && (!e.valid || e.used < c->used)) c = &e;
    c->valid = true;
    g_changes++;
    c->lo = lo, c->hi = hi;
    c->psm = d.tpsm, c->bp = d.trows.bp, c->ppr = d.trows.ppr, c->tw = d.tw, c->th = d.th;
    c->ta0 = d.ta0, c->ta1 = d.ta1, c->aem = d.aem, c->npal = npal;
    std::memcpy(c->pal, d.pal, sizeof(u32) * static_cast<size_t>(npal));
    // (Eight texels past the last row: the wide picks read whole groups.)
    c->texels.resize((static_cast<size_t>(1) << (d.tw + d.th)) + 8);
    // (Eight flags past the last row, never set, so that the wide fetches
    // may read the flags of eight rows as one word.)
    c->row_made.assign((static_cast<size_t>(1) << d.th) + 8, 0);
    c->nmade = 0;
    c->lin = {c->texels.data(), c->row_made.data(), c->tw, false};
  }
  c->used = ++g_clock;
  g_cur = c;
  return &c->lin;
}

void gs_texcache_make(u32 v) {
  TexCache& c = *g_cur;
  k_make_row[gs_tex_class(c.psm)](v, c.texels.data() + (static_cast<size_t>(v) << c.tw));
  c.row_made[v] = 1;
  c.lin.all = ++c.nmade == 1u << c.th;
}
