// What the GS's stage files share, declared under the file that defines
// them: local memory and its layouts, the register file and vertex queue,
// the CLUT buffer, the derived drawing state of the current primitive,
// the span and triangle-row records the set-up hands to the pixel stages,
// the stages' entry points and the caches they keep from one primitive to
// the next. Only platform/gs includes this.
#pragma once

#include "platform/gs/gs.h"

#include <algorithm> // min, max
#include <cmath>     // floor

// ---- local memory and its layouts (gs_mem.cpp) ---------------------------------

typedef double f64;

constexpr u32 GS_VRAM_SIZE = 4u * 1024u * 1024u;
constexpr u32 GS_VRAM_WORDS = GS_VRAM_SIZE / 4;

typedef u16 __attribute__((may_alias)) u16a;
typedef u32 __attribute__((may_alias)) u32a;

extern u8 g_gs_vram[GS_VRAM_SIZE];
inline u32a* gs_vram32() { return reinterpret_cast<u32a*>(g_gs_vram); }
inline u16a* gs_vram16() { return reinterpret_cast<u16a*>(g_gs_vram); }

// How one pixel format lies in a page: page size, the unit its addresses
// count (a word, halfword, byte or nibble) and the in-page offset of each
// x and y. The in-page offset of (x, y) is ipx[x] ^ ipy[y]: the two share
// no bit but the column rotation of the 8- and 4-bit formats, which is an
// exclusive-or of an x bit and a y bit.
struct GsLayout {
  u8 pw_log, ph_log; // page width and height, log2 pixels
  u8 unit_log;       // 0 word, 1 halfword, 2 byte, 3 nibble
  u16 ipx[128];
  u16 ipy[128];
  // The bits of row 0's ipy that an ipx may have too (the depth formats'
  // flipped block bits). Where every row has the same ones (fixed),
  // ipx ^ ipy is (ipx ^ shared) + (ipy ^ shared), parts with no bit in
  // common: a row's part and a column's then add.
  u16 shared;
  bool fixed;
};

// The layout of a format; formats without their own (PSMCT24, PSMT8H ...)
// share the layout of the format whose words they use.
const GsLayout* gs_layout(u32 psm);

// Address in units of the layout of pixel (x, y) of the buffer at block
// `bp` with width `bw` in 64-pixel units; wraps inside local memory.
u32 gs_addr(const GsLayout* l, u32 bp, u32 bw, u32 x, u32 y);

// A buffer's row: address of (x, y) = (base + (xt[x & 2047] ^ yx)) & mask.
struct GsRows {
  const GsLayout* l;
  const u32* xt; // 2048 entries: page column and in-page x part
  const u32* xts; // xt ^ l->shared: (base + (yx ^ shared) + xts[x & 2047]) & mask where l->fixed
  u32 bp, ppr;   // base block, pages per row
  u32 mask;      // units in local memory - 1
};
void gs_rows_init(GsRows* r, u32 psm, u32 bp, u32 bw);
__attribute__((always_inline)) inline void gs_row(const GsRows* r, u32 y, u32* base, u32* yx) {
  const GsLayout* l = r->l;
  *base = (r->bp << (6 + l->unit_log)) + (((y >> l->ph_log) * r->ppr) << (11 + l->unit_log));
  *yx = l->ipy[y & ((1u << l->ph_log) - 1)];
}

// Bytes of local memory [lo, hi) from the first to the last page that
// pixels [x0, x1) of rows [y0, y1) of a buffer lie in; false when they run
// past its end.
// (Inline: every primitive's bookkeeping asks, a point's for one pixel.)
inline bool gs_rows_bytes(const GsRows* r, s32 x0, s32 y0, s32 x1, s32 y1, u32* lo, u32* hi) {
  const GsLayout* l = r->l;
  u32 first = (static_cast<u32>(y0) >> l->ph_log) * r->ppr + (static_cast<u32>(x0) >> l->pw_log);
  u32 last = (static_cast<u32>(y1 - 1) >> l->ph_log) * r->ppr + (static_cast<u32>(x1 - 1) >> l->pw_log);
  *lo = r->bp * 256 + first * 8192;
  *hi = r->bp * 256 + (last + 1) * 8192;
  return *hi <= GS_VRAM_SIZE;
}
// True when columns below x1 lie inside the buffer's width (wider rows run
// into the pages of the rows below).
inline bool gs_rows_inside(const GsRows* r, s32 x1) { return x1 <= static_cast<s32>(r->ppr << r->l->pw_log); }
// True when pixels [x0, x1) of rows [y0, y1) (inside the scissor) of two
// buffers lie in pages apart, so the order of their writes cannot matter.
bool gs_rows_apart(const GsRows* a, const GsRows* b, s32 x0, s32 y0, s32 x1, s32 y1);

// Pages (8 KiB) of local memory known to hold one word throughout, so
// that a fill that would write the same word again is left out. Every
// write into local memory outside the fills forgets the pages it may
// touch, and the texel cache their bytes: gs_mem_touch for bytes [lo, hi),
// gs_mem_touch_all for all.
void gs_mem_touch(u32 lo, u32 hi);
void gs_mem_touch_all();
// Before a fill of pixels [x0, x1) of rows [y0, y1) of a buffer with the
// word `v` (its unit repeated): true when every page it touches already
// holds v, so the fill may be left out; otherwise records the pages it
// covers whole as holding v and forgets the others it touches that do not.
// `forgotten`: the texture cache already forgot the pages' bytes.
bool gs_mem_fill_known(const GsRows& r, s32 x0, s32 y0, s32 x1, s32 y1, u32 v, bool forgotten = false);
// The same for page p of memory (of 512) alone: true when it is known to
// hold v; and the record of its fill with v, whole or a part of it.
bool gs_mem_page_holds(u32 p, u32 v);
void gs_mem_page_filled(u32 p, u32 v, bool whole);
// True when every page that pixels [x0, x1) of rows [y0, y1) of a buffer
// lie in is known to hold one and the same word, given in *v.
bool gs_mem_known_word(const GsRows& r, s32 x0, s32 y0, s32 x1, s32 y1, u32* v);

// Reads and writes one pixel in its format (colours as stored, the unused
// bits of PSMCT24 and the H formats are kept on write).
u32 gs_pixel_read(u32 psm, u32 bp, u32 bw, u32 x, u32 y);
void gs_pixel_write(u32 psm, u32 bp, u32 bw, u32 x, u32 y, u32 v);
// The same through an address already computed with gs_addr.
u32 gs_unit_read(u32 psm, u32 a);
void gs_unit_write(u32 psm, u32 a, u32 v);

// ---- registers and vertices (gs_regs.cpp) -------------------------------------

struct GsVertex {
  s32 x, y;      // 12.4 window coordinates before the offset
  u32 z;
  u32 rgba;      // R in bits 0-7 ... A in 24-31
  f32 s, t, q;
  u32 u, v;      // 10.4 texels
  u32 f;         // fog coefficient
};

struct GsRegs {
  u64 r[GS_REG_COUNT]; // every general register as last written
  f32 q_latch;         // Q of the last PACKED ST, given to the next PACKED RGBAQ
  GsVertex queue[3];
  int nqueue;
  bool state_dirty;    // a register that the drawing state derives from changed
};
extern GsRegs g_gs;
void gs_regs_power_on();
// A write of a vertex register (XYZ2, XYZF2, XYZ3, XYZF3): as
// gs_reg_write, for the GIF's PACKED vertices.
void gs_reg_vertex(u32 reg, u64 v);

// Four XYZ2 writes (`xyz`, register values) of a triangle fan that begins
// with them, a flat untextured rectangle corner by corner, drawn as one
// rectangle with the registers and vertex queue left as the writes leave
// them (gs_regs.cpp); false, with nothing done, when they are not that.
bool gs_fan_rect(const u64* xyz);

// ---- privileged registers (gs_priv.cpp) ----------------------------------------

void gs_priv_reset();

// ---- the GIF (gs_gif.cpp) -----------------------------------------------------

void gs_gif_reset();

// ---- CLUT buffer (gs_clut.cpp) ---------------------------------------------

// Load on a TEX0/TEX2 write as its CLD field says.
void gs_clut_tex0(u64 tex0);
// The n colours (256 or 16) of the palette the texture uses, as RGBA
// after TEXA.
void gs_clut_palette(u64 tex0, u64 texa, u32* pal, int n);
void gs_clut_reset();

// ---- transfers (gs_xfer.cpp) ----------------------------------------------

void gs_xfer_start(); // TRXDIR written
// Host-to-local data from the GIF's IMAGE mode or HWREG.
void gs_xfer_data(const u8* data, u32 bytes);
void gs_xfer_reset();

// Transfers into local memory that changed it (uploads and local copies),
// counted (gs_xfer.cpp): the sprites' texel runs make texel cache rows only
// for rows read again and again between two such changes.
extern u32 g_gs_transfers;

// ---- drawing state and the pages a primitive touches (gs_draw.cpp) -------------

// Everything the pixel stages read, derived from the registers of the
// primitive's context when it is drawn.
struct GsDraw {
  u32 prim;                 // type
  bool iip, tme, fge, abe, fst;
  u32 ctxt;
  s32 ofx, ofy;             // 12.4
  s32 scx0, scx1, scy0, scy1;
  // frame and depth
  u32 fpsm, fbmsk;
  GsRows frows;
  bool zon;                 // a depth buffer is read or written
  u32 zpsm, zmax;
  bool zmsk;
  GsRows zrows;
  // tests
  u32 ate, atst, aref, afail, date, datm, zte, ztst;
  // blending
  bool blend;
  u32 ba, bb, bc, bd, bfix;
  bool colclamp, pabe, fba, dthe;
  s8 dimx[4][4];
  // texture
  u32 tpsm, tw, th, tcc, tfx;
  u32 wms, wmt, minu, maxu, minv, maxv;
  bool bilinear;
  GsRows trows;
  u32 ta0, ta1, aem;
  u32 pal[256];             // CLUT colours of an indexed texture
  u32 fogcol;
  // The current primitive's frame, depth buffer and texture lie in pages
  // apart (gs_draw_bounds), so its pixels may be written in any order;
  // `bands`: and its rows lie inside the buffers' width, so no row touches
  // another's memory.
  bool apart, bands;
  // The texel cache's rows for the current primitive (gs_texcache_get),
  // or null when its texels are read through the layout.
  const struct GsTexLin* lin;
};
extern GsDraw g_draw;
// Derives g_draw anew from the registers for a primitive of `prim`.
void gs_draw_derive(u64 prim);
// The attributes g_draw was last derived for.
extern u64 g_draw_prim;
// Brings g_draw up to date with the registers for a primitive of `prim`.
// (Every primitive asks, and the state mostly holds: the test is inline.)
inline void gs_draw_prepare(u64 prim) {
  if (g_gs.state_dirty || prim != g_draw_prim) gs_draw_derive(prim);
}
// 1 + how many times gs_draw_derive has derived g_draw anew: while it holds,
// every field but apart, bands and lin is as it was (stages may keep
// constants made from them).
extern u64 g_draw_changes;
// Sets g_draw.apart, bands and lin for a primitive covering pixels
// [x0, x1) of rows [y0, y1) (cut to the scissor here), and touches the
// frame and depth pages it may write.
void gs_draw_bounds(s32 x0, s32 y0, s32 x1, s32 y1);
// For a primitive of the one pixel (x, y) drawn by gs_span_pixel (no
// stage reads apart, bands or lin): false when the scissor leaves it out,
// else its frame and depth pages are touched.
bool gs_draw_bounds_pixel(s32 x, s32 y);

// ---- texels (inline, for every stage that reads them) ---------------------------

// How a texture format's texels are read and turned into RGBA.
enum { GS_TEX_32, GS_TEX_24, GS_TEX_16, GS_TEX_8, GS_TEX_4, GS_TEX_8H, GS_TEX_4HL, GS_TEX_4HH, GS_TEX_COUNT };

inline int gs_tex_class(u32 psm) {
  switch (psm) {
  case GS_PSMCT24: case GS_PSMZ24: return GS_TEX_24;
  case GS_PSMCT16: case GS_PSMCT16S: case GS_PSMZ16: case GS_PSMZ16S: return GS_TEX_16;
  case GS_PSMT8: return GS_TEX_8;
  case GS_PSMT4: return GS_TEX_4;
  case GS_PSMT8H: return GS_TEX_8H;
  case GS_PSMT4HL: return GS_TEX_4HL;
  case GS_PSMT4HH: return GS_TEX_4HH;
  default: return GS_TEX_32;
  }
}

// Texel index after the wrap mode of one axis.
inline s32 gs_wrap(s32 t, u32 mode, u32 size_log, u32 mn, u32 mx) {
  switch (mode) {
  case GS_WM_REPEAT: return t & ((1 << size_log) - 1);
  case GS_WM_CLAMP: return std::min(std::max(t, 0), (1 << size_log) - 1);
  case GS_WM_REGION_CLAMP: return std::min(std::max(t, static_cast<s32>(mn)), static_cast<s32>(mx));
  default: return static_cast<s32>((static_cast<u32>(t) & mn) | mx);
  }
}

// Expands a 16-bit colour to RGBA with TEXA.
inline u32 gs_expand16(u32 c, u32 ta0, u32 ta1, u32 aem) {
  u32 rgb = ((c & 0x1F) << 3) | ((c & 0x3E0) << 6) | ((c & 0x7C00) << 9);
  u32 a = (c & 0x8000) ? ta1 : ta0;
  if (aem && (c & 0x7FFF) == 0) a = 0;
  return rgb | (a << 24);
}
inline u32 gs_expand24(u32 c, u32 ta0, u32 aem) {
  c &= 0xFFFFFF;
  return c | ((aem && c == 0) ? 0 : ta0 << 24);
}

// The RGBA of the texel at address `a` in units of the texture's layout.
template <int F>
inline u32 gs_texel_at(u32 a) {
  const GsDraw& d = g_draw;
  if constexpr (F == GS_TEX_32) return gs_vram32()[a];
  if constexpr (F == GS_TEX_24) return gs_expand24(gs_vram32()[a], d.ta0, d.aem);
  if constexpr (F == GS_TEX_16) return gs_expand16(gs_vram16()[a], d.ta0, d.ta1, d.aem);
  if constexpr (F == GS_TEX_8) return d.pal[g_gs_vram[a]];
  if constexpr (F == GS_TEX_4) return d.pal[(g_gs_vram[a >> 1] >> ((a & 1) << 2)) & 0xF];
  if constexpr (F == GS_TEX_8H) return d.pal[gs_vram32()[a] >> 24];
  if constexpr (F == GS_TEX_4HL) return d.pal[(gs_vram32()[a] >> 24) & 0xF];
  if constexpr (F == GS_TEX_4HH) return d.pal[gs_vram32()[a] >> 28];
  return 0;
}

// ---- the pixel stages of a span (gs_span.cpp) -----------------------------------

enum { GS_CHUNK = 256 };

// One row of a primitive: pixels [x0, x1) of row y and the values of the
// interpolated attributes at x0 with their step per pixel.
struct GsSpan {
  s32 y, x0, x1;
  f32 r, g, b, a, dr, dg, db, da; // Gouraud colour
  u32 rgba;                       // flat colour
  f64 z, dz;
  f32 s, t, q, ds, dt, dq;        // STQ
  s64 u, v, du, dv;               // texels, 16 fraction bits
  f32 f, df;
  bool gouraud, stq, zstep, fstep;
};
// The pixel stages of one span (gs_span.cpp).
void gs_span_draw(const GsSpan& sp);
// The one pixel (x0, y) of a span inside the scissor whose colour is its
// flat colour, with no texture or fog: the per-pixel tests, blend and
// writes of gs_span_draw alone (a point's).
void gs_span_pixel(const GsSpan& sp);
// The same for span a, on an even row inside the scissor, and span b, the
// same pixels of the row below at their own depth and start values (a
// sprite's row pair), both rows at a time where the wide write stage takes
// the state.
void gs_span_draw_pair(const GsSpan& a, const GsSpan& b);
// The alpha test of source alpha `a` against `ref`.
inline bool gs_alpha_pass(u32 atst, u32 a, u32 ref) {
  switch (atst) {
  case GS_ATST_NEVER: return false;
  case GS_ATST_ALWAYS: return true;
  case GS_ATST_LESS: return a < ref;
  case GS_ATST_LEQUAL: return a <= ref;
  case GS_ATST_EQUAL: return a == ref;
  case GS_ATST_GEQUAL: return a >= ref;
  case GS_ATST_GREATER: return a > ref;
  default: return a != ref;
  }
}

// ---- the wide pixel stages (gs_vec.inc and the stage files after it) -----------

// One frame row of the filtered copy stage: pixel x0 + i (i below n) is
// the bilinear filter by fu and fv of texels t0 + i and t0 + i + 1 (after
// the wrap mode of u) of the texel rows at (abase, ayx) and (cbase, cyx),
// each word written as (word & keep) | set.
struct GsCopyRow {
  u32 abase, ayx, cbase, cyx;
  u32 next_row; // a texel row the next frame row will read (fetched ahead)
  s32 t0;
  int n;
  u32 fu, fv;
  s32 y, x0;
  u32 keep, set;
};

// One row of a triangle for the one-pass stage (GsVecOps::spans): pixels
// [x0, x1) of row y and the start values at x0 of its attributes, as in
// GsSpan (those the pixel stages do not read zero).
struct GsTriRow {
  s32 y, x0, x1;
  f32 r, g, b, a; // Gouraud colour
  f32 s, t, q, f;
  f64 z;
  s64 u, v;
};

// The wide pixel stages (gs_vec.inc, gs_vec_write.inc, gs_vec_texel.inc,
// gs_vec_tri.inc, compiled by gs_vec_sse2.cpp and gs_vec_avx2.cpp), one
// table per instruction set; each gives the bits of its scalar twin in
// gs_span.cpp.
struct GsVecOps {
  // Gouraud colours of pixels k0 .. k0 + n - 1 of a span.
  void (*colours)(const GsSpan& sp, int k0, int n, u32* out);
  // Texel coordinates of pixels k0 .. k0 + n - 1 of an STQ span (u and v
  // hold n rounded up to whole groups).
  void (*stq)(const GsSpan& sp, int k0, int n, s32* u, s32* v);
  // The texture function of the drawing state on texels and vertex colours.
  void (*tfx)(const u32* tex, u32* col, int n);
  void (*fog)(const GsSpan& sp, int k0, int n, u32* col);
  // A filtered row of the copy stage (n at most 2048).
  void (*copy_row)(const GsCopyRow& cr);
  // Tests, blend and writes into a 32- or 24-bit frame (gs_vec_write_ok).
  void (*write)(const GsSpan& sp, s32 x0, int k0, int n, const u32* col);
  // out[i] = run[(u + du * i) >> 16] for i below n (rounded up to whole
  // groups), where every u + du * i lies in [0, 2^30) and |du| <= 2^17.
  void (*pick)(const u32* run, s32 u, s32 du, int n, u32* out);
  // Filtered texels from the texel cache (g_draw.lin, every row the
  // coordinates reach made) at texel coordinates u, v (16 fraction bits,
  // n rounded up to whole groups), wrap modes repeat or clamp.
  void (*lin_filter)(const s32* u, const s32* v, int n, u32* out);
  // Pixels [x0, x1) of a span (already clipped) in one pass, when the
  // state is one it draws (gs_vec_write_ok holds); false otherwise.
  bool (*span)(const GsSpan& sp, s32 x0, s32 x1);
  // The same for n rows of one primitive (GsTriRow: rows inside the
  // scissor, each clipped to it here) whose steps and flags are prim's,
  // with the state's set-up made once; false, with nothing drawn, when
  // span() would not draw prim.
  bool (*spans)(const GsSpan& prim, const struct GsTriRow* rows, int n);
  // write() for pixels [x0, x0 + n) of span a, on an even row, and of span
  // b on the row below, at one depth each (no zstep), both rows at a time:
  // ca[k] and cb[k] are the colours of the chunk of GS_CHUNK pixels from
  // x0 + k GS_CHUNK (the last chunk the rest); false, with nothing drawn,
  // when the state is not one of the common ones.
  bool (*write_pair)(const GsSpan& a, const GsSpan& b, s32 x0, int n, const u32* const* ca, const u32* const* cb);
};
extern const GsVecOps k_gs_vec_sse2, k_gs_vec_avx2;

// ---- the fast pixel stage and the stages in force (gs_span_fast.cpp) ------------

// gs_span_draw for pixels [x0, x1) of the span, already clipped, when the
// drawing state is the common case; false otherwise.
bool gs_span_fast(const GsSpan& sp, s32 x0, s32 x1);
// The tests, blend and writes of pixels [x0, x0 + n) whose source colours
// are col[0 ..], when the state allows; false otherwise.
bool gs_write_fast(const GsSpan& sp, s32 x0, int n, const u32* col);
// Whether the fast stages may draw (host_gs_set_fast_path).
extern bool g_gs_fast_on;
inline bool gs_fast_enabled() { return g_gs_fast_on; }
// The table in force: AVX2 where the processor has it (host_gs_set_avx2).
extern const GsVecOps* g_gs_vec;
// Whether the AVX2 table is in force (stages with a wide form of their own ask).
inline bool gs_vec_avx2() { return g_gs_vec == &k_gs_vec_avx2; }
// Whether the wide write stage draws the current state: a 32- or 24-bit
// frame whose primitive's frame, depth and texture lie apart.
inline bool gs_vec_write_ok() {
  const GsDraw& d = g_draw;
  bool f32 = d.fpsm == GS_PSMCT32 || d.fpsm == GS_PSMCT24 || d.fpsm == GS_PSMZ32 || d.fpsm == GS_PSMZ24;
  return gs_fast_enabled() && f32 && d.apart;
}

// ---- the fast texel stage (gs_span_tex.cpp) -------------------------------------

// The colours after the texture function of pixels k0 .. k0 + n - 1 of a
// textured span (n at most GS_CHUNK), when its texture coordinates step by
// whole texels on one row or (nearest) by a fraction of one
// (gs_span_tex.cpp); null otherwise. They are col's (which holds whole
// groups of four) or, where the function keeps the texels, may be read in
// place: from texels (2 * GS_CHUNK + 16 entries, the caller's) or from the
// texel cache, with at least 8 readable entries after them.
const u32* gs_texels_fast(const GsSpan& sp, int k0, int n, u32* col, u32* texels);

// ---- block fills (gs_fill.cpp) --------------------------------------------------

// A flat, untextured sprite over pixels [x0, x1) of rows [y0, y1) (rows
// already inside the scissor) filled block by block when every pixel ends
// up the same (gs_fill.cpp); false when it must be drawn span by span.
bool gs_fill_fast(s32 x0, s32 y0, s32 x1, s32 y1, u32 rgba, u32 z);
// Fills [x0, x1) by [y0, y1) of a 32- or 16-bit buffer with `v`, the unit
// repeated to a word.
void gs_fill_rows(const GsRows& r, s32 x0, s32 y0, s32 x1, s32 y1, u32 v);

// ---- the copy stage (gs_copy.cpp) -----------------------------------------------

// A textured sprite that copies texels one per pixel across (the display
// step's field copy, filtered or not, and 1:1 sprites without blending),
// drawn row by row from texel rows into frame rows (gs_copy.cpp); false
// when the state is not one it draws. Rows [y0, y1) are inside the
// scissor; row y's v is gs_sprite_v(v0, dv, y - y0).
bool gs_copy_fast(const GsSpan& sp, s32 y0, s32 y1, f64 v0, f64 dv);
// The v (16 fraction bits) of row i of a sprite whose first row has v0.
inline s64 gs_sprite_v(f64 v0, f64 dv, s32 i) { return static_cast<s64>(std::floor((v0 + i * dv) * 65536.0)); }

// ---- the texel cache (gs_texcache.cpp) -------------------------------------------

// The cached texels of a texture: texel (u, v) is texels[v << tw | u] once
// made[v] is set (gs_texcache_make).
struct GsTexLin {
  u32* texels;
  u8* made;
  u32 tw;
  bool all; // every row is made
};
// The texel cache of the current texture (from bytes [lo, hi) of local
// memory), begun anew when it was of another; null when the fast path is
// off, band threads draw, or a wrap mode is neither repeat nor clamp.
const GsTexLin* gs_texcache_get(u32 lo, u32 hi);
// Makes row v of the texel cache from local memory.
void gs_texcache_make(u32 v);
// Row v of the cache, made the first time it is read.
inline const u32* gs_texcache_row(const GsTexLin* t, u32 v) {
  if (!t->made[v]) gs_texcache_make(v);
  return t->texels + (static_cast<size_t>(v) << t->tw);
}
// Writes to bytes [lo, hi) of local memory (or to all of it): the entries
// made from them are dropped, or where the bytes cover only some of an
// entry's pages, its made rows there are taken back.
void gs_texcache_forget(u32 lo, u32 hi);
void gs_texcache_forget_all();
// The texel cache's entry that the last gs_texcache_get handed out, while
// it still holds (no write into its pages since) and spans may read the
// cache; null otherwise. For the next primitive of the same drawing state.
const GsTexLin* gs_texcache_again();
// A count that moves on every forget, every entry begun and every row
// made: while it stands still, bytes of local memory already touched are known to be in
// no entry and in no page a fill noted as one word, and a touch of them
// again would do nothing. (Read for every primitive: inline.)
extern u64 g_texcache_changes;
inline u64 gs_texcache_changes() { return g_texcache_changes; }

// ---- band threads (gs_band.cpp) ------------------------------------------------

typedef void (*GsBandFn)(void* ctx, int band, int bands);
// The band threads' count (host_gs_set_threads; read for every primitive).
extern int g_gs_band_threads;
inline int gs_band_threads() { return g_gs_band_threads; }
// Runs fn(ctx, b, n) for every band b of the n threads (band 0 on the
// calling thread) and returns when all have.
void gs_bands_run(GsBandFn fn, void* ctx);
// True when a band takes row y: rows go to the threads eight at a time.
// (An even row and the row below always share a band.)
inline bool gs_band_row(s32 y, int band, int bands) { return (y >> 3) % bands == band; }
// Whether gs_rows_each hands a primitive's rows to the band threads.
inline bool gs_rows_split(s64 pixels, bool split) { return split && pixels >= 16384 && gs_band_threads() > 1; }
// row(y) for rows [y0, y1) of a primitive of about `pixels` pixels: on the
// band threads when `split` (its rows touch memory of their own) and it is
// large enough to be worth the hand-over, in order otherwise.
template <class F>
void gs_rows_each(s32 y0, s32 y1, s64 pixels, bool split, F&& row) {
  if (!gs_rows_split(pixels, split)) {
    for (s32 y = y0; y < y1; y++) row(y);
    return;
  }
  struct Job {
    s32 y0, y1;
    F* row;
  } job = {y0, y1, &row};
  gs_bands_run(
      [](void* c, int band, int bands) {
        Job& j = *static_cast<Job*>(c);
        for (s32 y = j.y0; y < j.y1; y++)
          if (gs_band_row(y, band, bands)) (*j.row)(y);
      },
      &job);
}

// ---- primitive set-up (gs_setup.cpp) --------------------------------------------

// Vertices in queue order.
void gs_draw_point(const GsVertex* v);
void gs_draw_line(const GsVertex* v);
void gs_draw_triangle(const GsVertex* v);
void gs_draw_sprite(const GsVertex* v);
// A flat, untextured rectangle with opposite corners v[0] and v[1] (all
// its corners one colour, depth and fog) drawn as a sprite: the pixels of
// the two triangles either diagonal splits it into. False, with nothing
// drawn, when its frame and depth buffer share pages (then the order of
// its pixels could matter) and it must be drawn as the triangles.
bool gs_draw_rect(const GsVertex* v);

// ---- the display step's field copy (gs_display_copy.cpp) ---------------------

// A copy-stage sprite: frame pixels [x0, x1) of rows [y0, y1), pixel
// x0 + i texel t0 + i or, `filter`ed, the filter by fu of texels t0 + i and
// t0 + i + 1; row y's v gs_sprite_v(v0, dv, y - y0); each word written as
// (word & keep) | set; texel columns [clo, chi]; rows on the band threads
// when `split`.
struct GsFieldCopy {
  s32 x0, x1, y0, y1, t0;
  u32 fu;
  f64 v0, dv;
  u32 keep, set;
  s32 clo, chi;
  bool split, filter;
};
// Draws it two frame rows at a time in AVX2 when its texel offset is the
// field copy's (t0 + 1 - x0, unfiltered t0 - x0, a multiple of 8); false,
// with nothing drawn, otherwise.
bool gs_field_copy(const GsFieldCopy& fc);
