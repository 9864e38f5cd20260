// The texel cache: textures' texels as RGBA (after the palette or TEXA) in
// plain rows, row v at v << TW, so that a filtered fetch reads its four
// texels with no layout tables. Rows are made from local memory the first
// time a span reads them. A few textures are kept at once (the least
// recently used one is given up for a new one), each while its texture,
// palette and TEXA stay the same (gs_mem_touch and the fills tell it of
// writes through gs_texcache_forget). A write into all of a texture's pages
// gives it up; a write into some of them takes back the made rows that
// cross those pages, and such a row is made again only in the texture's
// page columns that were written (glyph and picture uploads that land in
// one page of a larger texture, frame after frame).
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
  u32 pw_log, ph_log;         // its pages' size
  u32 ta0, ta1, aem;
  u32 pal[256];
  int npal;
  u32 nmade;                  // rows made
  std::vector<u32> texels;
  std::vector<u8> row_made;
  // Page columns of a row taken back (the rest of the row still holds).
  std::vector<u16> row_stale;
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

// Texels [u0, u1) of row v.
template <int F>
void make_row(u32 v, u32 u0, u32 u1, u32* out) {
  const GsDraw& d = g_draw;
  u32 base, yx;
  gs_row(&d.trows, v, &base, &yx);
  const u32* xt = d.trows.xt;
  u32 mask = d.trows.mask;
  for (u32 u = u0; u < u1; u++) out[u] = gs_texel_at<F>((base + (xt[u] ^ yx)) & mask);
}
typedef void (*MakeRowFn)(u32, u32, u32, u32*);
constexpr MakeRowFn k_make_row[GS_TEX_COUNT] = {make_row<GS_TEX_32>, make_row<GS_TEX_24>,  make_row<GS_TEX_16>,
                                                 make_row<GS_TEX_8>,  make_row<GS_TEX_4>,   make_row<GS_TEX_8H>,
                                                 make_row<GS_TEX_4HL>, make_row<GS_TEX_4HH>};

} // namespace

namespace {

// Bytes [lo, hi), which lie partly in the texture's pages, are written:
// its made rows in those pages are taken back, page column by page column.
void take_back(TexCache& c, u32 lo, u32 hi) {
  u32 rows = 1u << c.th, cols = (((1u << c.tw) - 1) >> c.pw_log) + 1;
  u32 first = c.bp * 256;
  for (u32 pr = 0; pr << c.ph_log < rows; pr++)
    for (u32 pc = 0; pc < cols; pc++) {
      u32 at = first + (pr * c.ppr + pc) * 8192;
      if (at >= hi || at + 8192 <= lo) continue;
      u32 v1 = std::min(rows, (pr + 1) << c.ph_log);
      for (u32 v = pr << c.ph_log; v < v1; v++) {
        if (c.row_made[v]) c.row_made[v] = 0, c.nmade--, c.row_stale[v] = 0;
        // (A row never made, or taken back whole, is made whole.)
        if (c.row_stale[v] != 0xFFFF) c.row_stale[v] = static_cast<u16>(c.row_stale[v] | 1u << pc);
      }
    }
  c.lin.all = false;
}

} // namespace

void gs_texcache_forget(u32 lo, u32 hi) {
  g_changes++;
  for (TexCache& c : g_tc) {
    if (!c.valid || hi <= c.lo || c.hi <= lo) continue;
    if (lo <= c.lo && c.hi <= hi) c.valid = false;
    else take_back(c, lo, hi);
  }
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
    c->pw_log = d.trows.l->pw_log, c->ph_log = d.trows.l->ph_log;
    c->ta0 = d.ta0, c->ta1 = d.ta1, c->aem = d.aem, c->npal = npal;
    std::memcpy(c->pal, d.pal, sizeof(u32) * static_cast<size_t>(npal));
    // (Eight texels past the last row: the wide picks read whole groups.)
    c->texels.resize((static_cast<size_t>(1) << (d.tw + d.th)) + 8);
    // (Eight flags past the last row, never set, so that the wide fetches
    // may read the flags of eight rows as one word.)
    c->row_made.assign((static_cast<size_t>(1) << d.th) + 8, 0);
    c->row_stale.assign(static_cast<size_t>(1) << d.th, 0xFFFF);
    c->nmade = 0;
    c->lin = {c->texels.data(), c->row_made.data(), c->tw, false};
  }
  c->used = ++g_clock;
  g_cur = c;
  return &c->lin;
}

void gs_texcache_make(u32 v) {
  TexCache& c = *g_cur;
  MakeRowFn make = k_make_row[gs_tex_class(c.psm)];
  u32* out = c.texels.data() + (static_cast<size_t>(v) << c.tw);
  u32 w = 1u << c.tw, pw = 1u << c.pw_log, stale = c.row_stale[v];
  if (stale == 0xFFFF) {
    make(v, 0, w, out);
  } else {
    for (u32 pc = 0; pc * pw < w; pc++)
      if (stale & 1u << pc) make(v, pc * pw, std::min(w, (pc + 1) * pw), out);
  }
  c.row_stale[v] = 0;
  c.row_made[v] = 1;
  c.lin.all = ++c.nmade == 1u << c.th;
  // The entry holds texels of these pages again.
  g_changes++;
}
