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

#include <immintrin.h> // AVX2 rows of 4-bit textures
#include <cstring> // memcmp, memcpy
#include <vector>  // texels and row flags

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
u64& g_changes = g_texcache_changes; // forgets, entries begun and rows made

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

// How the 4-bit layout keeps an aligned group of 32 texels of a row, for
// each of the 128 rows of a page: for texel i, its byte in each quarter of
// the group's 64-byte line (or none) and whether it is the high nibble.
struct FourBitOrder {
  bool holds; // every group of every row lies in one line in its row's order
  alignas(16) u8 pick[128][2][4][16];
  alignas(16) u8 high[128][2][16];
};

const FourBitOrder& four_bit_order() {
  static const FourBitOrder* order = [] {
    static FourBitOrder o;
    GsRows r;
    gs_rows_init(&r, GS_PSMT4, 0, 1);
    o.holds = r.l->ph_log == 7 && r.l->pw_log >= 5;
    for (u32 y = 0; y < 128 && o.holds; y++) {
      u32 yx = r.l->ipy[y];
      for (u32 x = 0; x < 2048; x++) {
        u32 a = r.xt[x] ^ yx;
        if ((a & 127) != ((r.xt[x & 31] ^ yx) & 127) || (a & ~127u) != ((r.xt[x & ~31u] ^ yx) & ~127u)) o.holds = false;
      }
      for (u32 i = 0; i < 32; i++) {
        u32 a = (r.xt[i] ^ yx) & 127, b = a >> 1;
        for (u32 k = 0; k < 4; k++) o.pick[y][i >> 4][k][i & 15] = static_cast<u8>(b >> 4 == k ? b & 15 : 0x80);
        o.high[y][i >> 4][i & 15] = (a & 1) ? 0xFF : 0;
      }
    }
    return &o;
  }();
  return *order;
}

// make_row for 4-bit textures where the order holds (u0 a multiple of 32),
// a group at a time on AVX2 machines: the group's line shuffled into its
// texels' bytes, each texel's nibble picked, and the colours looked up in
// registers (the palette's four bytes as four tables of sixteen).
__attribute__((target("avx2"))) void make_row_4_groups(u32 v, u32 u0, u32 u1, u32* out) {
  const GsDraw& d = g_draw;
  const FourBitOrder& o = four_bit_order();
  u32 base, yx;
  gs_row(&d.trows, v, &base, &yx);
  const u32* xt = d.trows.xt;
  u32 mask = d.trows.mask, y = v & 127;
  auto load = [](const void* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  // The palette as byte planes: each colour's bytes gathered, then the
  // four words of four colours traded across.
  const __m128i bytes = _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
  __m128i c0 = _mm_shuffle_epi8(load(d.pal), bytes), c1 = _mm_shuffle_epi8(load(d.pal + 4), bytes);
  __m128i c2 = _mm_shuffle_epi8(load(d.pal + 8), bytes), c3 = _mm_shuffle_epi8(load(d.pal + 12), bytes);
  __m128i t0 = _mm_unpacklo_epi32(c0, c1), t1 = _mm_unpackhi_epi32(c0, c1);
  __m128i t2 = _mm_unpacklo_epi32(c2, c3), t3 = _mm_unpackhi_epi32(c2, c3);
  const __m128i pr = _mm_unpacklo_epi64(t0, t2), pg = _mm_unpackhi_epi64(t0, t2);
  const __m128i pb = _mm_unpacklo_epi64(t1, t3), pa = _mm_unpackhi_epi64(t1, t3);
  const __m128i nib = _mm_set1_epi8(15);
  u32 u = u0;
  for (; u + 32 <= u1; u += 32) {
    const __m128i* line = reinterpret_cast<const __m128i*>(g_gs_vram + (((base + ((xt[u] ^ yx) & ~127u)) & mask) >> 1));
    __m128i q0 = _mm_loadu_si128(line), q1 = _mm_loadu_si128(line + 1);
    __m128i q2 = _mm_loadu_si128(line + 2), q3 = _mm_loadu_si128(line + 3);
    for (int h = 0; h < 2; h++) {
      const u8(*pick)[16] = o.pick[y][h];
      __m128i b = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(q0, load(pick[0])), _mm_shuffle_epi8(q1, load(pick[1]))),
                               _mm_or_si128(_mm_shuffle_epi8(q2, load(pick[2])), _mm_shuffle_epi8(q3, load(pick[3]))));
      __m128i n = _mm_blendv_epi8(_mm_and_si128(b, nib), _mm_and_si128(_mm_srli_epi16(b, 4), nib), load(o.high[y][h]));
      __m128i r = _mm_shuffle_epi8(pr, n), g = _mm_shuffle_epi8(pg, n);
      __m128i bl = _mm_shuffle_epi8(pb, n), al = _mm_shuffle_epi8(pa, n);
      __m128i rg0 = _mm_unpacklo_epi8(r, g), rg1 = _mm_unpackhi_epi8(r, g);
      __m128i ba0 = _mm_unpacklo_epi8(bl, al), ba1 = _mm_unpackhi_epi8(bl, al);
      __m128i* w = reinterpret_cast<__m128i*>(out + u + 16 * h);
      _mm_storeu_si128(w, _mm_unpacklo_epi16(rg0, ba0));
      _mm_storeu_si128(w + 1, _mm_unpackhi_epi16(rg0, ba0));
      _mm_storeu_si128(w + 2, _mm_unpacklo_epi16(rg1, ba1));
      _mm_storeu_si128(w + 3, _mm_unpackhi_epi16(rg1, ba1));
    }
  }
  for (; u < u1; u++) out[u] = gs_texel_at<GS_TEX_4>((base + (xt[u] ^ yx)) & mask);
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
  for (u32 pr = 0; pr << c.ph_log < rows; pr++) {
    u32 written = 0; // page columns of this page row
    for (u32 pc = 0; pc < cols; pc++) {
      u32 at = first + (pr * c.ppr + pc) * 8192;
      if (at < hi && lo < at + 8192) written |= 1u << pc;
    }
    if (!written) continue;
    u32 v1 = std::min(rows, (pr + 1) << c.ph_log);
    for (u32 v = pr << c.ph_log; v < v1; v++) {
      if (c.row_made[v]) c.row_made[v] = 0, c.nmade--, c.row_stale[v] = 0;
      // (A row never made, or taken back whole, is made whole.)
      if (c.row_stale[v] != 0xFFFF) c.row_stale[v] = static_cast<u16>(c.row_stale[v] | written);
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

u64 g_texcache_changes;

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
    // (A row and eight texels past the last row: the wide picks read whole
    // groups, and a tile's texel window the row below its rows.)
    c->texels.resize((static_cast<size_t>(1) << (d.tw + d.th)) + (static_cast<size_t>(1) << d.tw) + 8);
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
  int cls = gs_tex_class(c.psm);
  MakeRowFn make = k_make_row[cls];
  if (cls == GS_TEX_4 && gs_vec_avx2() && four_bit_order().holds) make = make_row_4_groups;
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
