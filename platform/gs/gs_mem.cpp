// Local memory: 4 MiB in pages of 8 KiB, each page 32 blocks of 256 bytes,
// each block four columns of 64 bytes. Every pixel format places its pixels
// in that grid in its own order; data written in one format and read in
// another lands where the chip puts it because every format is addressed
// through the same bytes. The file also keeps the notes of the pages known
// to hold one word throughout (a fill of that word again is left out) and
// the power-on reset of the whole GS (host_gs_reset).
//
// Needs: the texel cache (every touch of local memory is passed on to it).
// Leaves out: nothing of the formats the system uses.
#include "platform/gs/gs_int.h"

#include <cstring> // memset

u8 g_gs_vram[GS_VRAM_SIZE] __attribute__((aligned(64)));

namespace {

// Which page layout a format uses, in the order of MemWork::layouts.
enum { L32, LZ32, L16, L16S, LZ16, LZ16S, L8, L4, L_COUNT };

struct MemWork {
  GsLayout layouts[L_COUNT];
  u32 xt[L_COUNT][2048]; // page column and in-page x part of every x
  u32 xts[L_COUNT][2048]; // the same with the layout's shared bits flipped
  bool ready;
};
MemWork g_mem;

// A column's 16 words lie in two rows of eight: word (x, y) = x bit 0 ->
// bit 0, y -> bit 1, x bit 1 -> bit 2, x bit 2 -> bit 3.
u32 word_x(u32 wx) { return (wx & 1) | ((wx & 2) << 1) | ((wx & 4) << 1); }
u32 word_y(u32 wy) { return wy << 1; }

// Block number inside a page from the block's column bx and row by.
// 32-bit and 8-bit pages: eight blocks across, four down.
u32 block32(u32 bx, u32 by) {
  return (bx & 1) | ((by & 1) << 1) | ((bx & 2) << 1) | ((by & 2) << 2) | ((bx & 4) << 2);
}
// 16-bit and 4-bit pages: four blocks across, eight down.
u32 block16(u32 bx, u32 by) {
  return (by & 1) | ((bx & 1) << 1) | ((by & 2) << 1) | ((bx & 2) << 2) | ((by & 4) << 2);
}
u32 block16s(u32 bx, u32 by) {
  return (by & 1) | ((bx & 1) << 1) | (by & 4) | ((by & 2) << 2) | ((bx & 2) << 3);
}

// The depth formats use their colour format's blocks with bits 3 and 4 of
// the block number inverted, so a depth buffer's blocks interleave with a
// colour buffer's at the same page.
constexpr u32 Z_BLOCK_FLIP = 24;

void build32(GsLayout* l, bool z) {
  l->pw_log = 6, l->ph_log = 5, l->unit_log = 0;
  for (u32 x = 0; x < 64; x++) l->ipx[x] = static_cast<u16>(block32(x >> 3, 0) * 64 + word_x(x & 7));
  for (u32 y = 0; y < 32; y++) {
    u32 blk = block32(0, y >> 3) ^ (z ? Z_BLOCK_FLIP : 0);
    l->ipy[y] = static_cast<u16>(blk * 64 + ((y >> 1) & 3) * 16 + word_y(y & 1));
  }
}

void build16(GsLayout* l, u32 (*block)(u32, u32), bool z) {
  l->pw_log = 6, l->ph_log = 6, l->unit_log = 1;
  // A halfword column row holds sixteen pixels: pixel x and x + 8 share a
  // word, x in the low half.
  for (u32 x = 0; x < 64; x++) {
    u32 bx = x >> 4, cx = x & 15;
    l->ipx[x] = static_cast<u16>(block(bx, 0) * 128 + word_x(cx & 7) * 2 + (cx >> 3));
  }
  for (u32 y = 0; y < 64; y++) {
    u32 blk = block(0, y >> 3) ^ (z ? Z_BLOCK_FLIP : 0);
    l->ipy[y] = static_cast<u16>(blk * 128 + ((y >> 1) & 3) * 32 + word_y(y & 1) * 2);
  }
}

// 8-bit columns are 16 by 4 pixels: rows 0-1 take bytes 0 and 2 of the
// words, rows 2-3 bytes 1 and 3, and in rows 2-3 of even columns and rows
// 0-1 of odd columns the two groups of four words trade places. 4-bit
// columns are 32 by 4 pixels: rows 0-1 take the low nibbles of the four
// bytes, rows 2-3 the high ones, with the same trade. unit_log is 2 for
// bytes, 3 for nibbles; blocks are 16 by 16 and 32 by 16 pixels.
void build_indexed(GsLayout* l, u32 (*block)(u32, u32), u32 unit_log, u32 ph_log) {
  l->pw_log = 7, l->ph_log = static_cast<u8>(ph_log), l->unit_log = static_cast<u8>(unit_log);
  u32 bw_log = 2 + unit_log; // block width, log2 pixels
  for (u32 x = 0; x < 128; x++) {
    u32 cx = x & ((1u << bw_log) - 1);
    l->ipx[x] = static_cast<u16>((block(x >> bw_log, 0) << (6 + unit_log)) + (word_x(cx & 7) << unit_log) +
                                 (cx >> 3) * 2);
  }
  for (u32 y = 0u; y < (1u << ph_log); y++) {
    u32 col = (y >> 2) & 3, half = (y >> 1) & 1, rot = half ^ (col & 1);
    l->ipy[y] = static_cast<u16>((block(0, y >> 4) << (6 + unit_log)) + (col << (4 + unit_log)) +
                                 (word_y(y & 1) << unit_log) + half + (rot ? word_x(4) << unit_log : 0));
  }
}

void build_all() {
  build32(&g_mem.layouts[L32], false);
  build32(&g_mem.layouts[LZ32], true);
  build16(&g_mem.layouts[L16], block16, false);
  build16(&g_mem.layouts[L16S], block16s, false);
  build16(&g_mem.layouts[LZ16], block16, true);
  build16(&g_mem.layouts[LZ16S], block16s, true);
  build_indexed(&g_mem.layouts[L8], block32, 2, 6);
  build_indexed(&g_mem.layouts[L4], block16, 3, 7);
  for (int i = 0; i < L_COUNT; i++) {
    const GsLayout* l = &g_mem.layouts[i];
    u32 pwm = (1u << l->pw_log) - 1;
    for (u32 x = 0; x < 2048; x++) g_mem.xt[i][x] = ((x >> l->pw_log) << (11 + l->unit_log)) | l->ipx[x & pwm];
  }
  for (GsLayout& l : g_mem.layouts) {
    u32 xs = 0;
    for (u32 x = 0; x < (1u << l.pw_log); x++) xs |= l.ipx[x];
    l.shared = static_cast<u16>(l.ipy[0] & xs);
    l.fixed = true;
    for (u32 y = 0; y < (1u << l.ph_log); y++) l.fixed &= (l.ipy[y] & xs) == l.shared;
  }
  for (int i = 0; i < L_COUNT; i++)
    for (u32 x = 0; x < 2048; x++) g_mem.xts[i][x] = g_mem.xt[i][x] ^ g_mem.layouts[i].shared;
  g_mem.ready = true;
}

int layout_index(u32 psm) {
  switch (psm) {
  case GS_PSMZ32: case GS_PSMZ24: return LZ32;
  case GS_PSMCT16: return L16;
  case GS_PSMCT16S: return L16S;
  case GS_PSMZ16: return LZ16;
  case GS_PSMZ16S: return LZ16S;
  case GS_PSMT8: return L8;
  case GS_PSMT4: return L4;
  default: return L32; // PSMCT32, PSMCT24, PSMT8H, PSMT4HL, PSMT4HH
  }
}

} // namespace

const GsLayout* gs_layout(u32 psm) {
  if (!g_mem.ready) build_all();
  return &g_mem.layouts[layout_index(psm)];
}

void gs_rows_init(GsRows* r, u32 psm, u32 bp, u32 bw) {
  if (!g_mem.ready) build_all();
  int i = layout_index(psm);
  r->l = &g_mem.layouts[i];
  r->xt = g_mem.xt[i];
  r->xts = g_mem.xts[i];
  r->bp = bp;
  u32 ppr = (bw * 64) >> r->l->pw_log;
  r->ppr = ppr ? ppr : 1;
  r->mask = (1u << (20 + r->l->unit_log)) - 1;
}

bool gs_rows_apart(const GsRows* a, const GsRows* b, s32 x0, s32 y0, s32 x1, s32 y1) {
  u32 alo, ahi, blo, bhi;
  if (!gs_rows_bytes(a, x0, y0, x1, y1, &alo, &ahi) || !gs_rows_bytes(b, x0, y0, x1, y1, &blo, &bhi)) return false;
  return ahi <= blo || bhi <= alo;
}

namespace {

constexpr u32 PAGE_BYTES = 8192, PAGES = GS_VRAM_SIZE / PAGE_BYTES;

struct FillPages {
  bool any;          // some page is known
  bool known[PAGES];
  u32 word[PAGES];   // the word a known page holds throughout
};
FillPages g_fills;

} // namespace

void gs_mem_touch(u32 lo, u32 hi) {
  gs_texcache_forget(lo, hi);
  if (!g_fills.any) return;
  for (u32 p = lo / PAGE_BYTES; p < PAGES && p * PAGE_BYTES < hi; p++) g_fills.known[p] = false;
}

void gs_mem_touch_all() {
  gs_texcache_forget_all();
  if (!g_fills.any) return;
  std::memset(g_fills.known, 0, sizeof g_fills.known);
  g_fills.any = false;
}

bool gs_mem_known_word(const GsRows& r, s32 x0, s32 y0, s32 x1, s32 y1, u32* v) {
  u32 lo, hi;
  if (!g_fills.any || x0 >= x1 || y0 >= y1 || !gs_rows_bytes(&r, x0, y0, x1, y1, &lo, &hi)) return false;
  if ((r.bp & 31) != 0 || !gs_rows_inside(&r, x1)) return false;
  const GsLayout* l = r.l;
  u32 first = r.bp / 32;
  bool seen = false;
  for (s32 py = y0 >> l->ph_log; py <= (y1 - 1) >> l->ph_log; py++)
    for (s32 px = x0 >> l->pw_log; px <= (x1 - 1) >> l->pw_log; px++) {
      u32 p = first + static_cast<u32>(py) * r.ppr + static_cast<u32>(px);
      if (!g_fills.known[p] || (seen && g_fills.word[p] != *v)) return false;
      *v = g_fills.word[p], seen = true;
    }
  return true;
}

bool gs_mem_page_holds(u32 p, u32 v) { return g_fills.known[p] && g_fills.word[p] == v; }

void gs_mem_page_filled(u32 p, u32 v, bool whole) {
  if (whole) g_fills.known[p] = true, g_fills.word[p] = v, g_fills.any = true;
  else if (g_fills.known[p] && g_fills.word[p] != v) g_fills.known[p] = false;
}

bool gs_mem_fill_known(const GsRows& r, s32 x0, s32 y0, s32 x1, s32 y1, u32 v, bool forgotten) {
  if (x0 >= x1 || y0 >= y1) return true;
  u32 lo, hi;
  if (!gs_rows_bytes(&r, x0, y0, x1, y1, &lo, &hi)) {
    gs_mem_touch_all();
    return false;
  }
  // Only buffers that start on a page and rows inside their width: then
  // the buffer's pages are whole pages of memory.
  if ((r.bp & 31) != 0 || !gs_rows_inside(&r, x1)) {
    gs_mem_touch(lo, hi);
    return false;
  }
  if (!forgotten) gs_texcache_forget(lo, hi);
  const GsLayout* l = r.l;
  s32 pw = 1 << l->pw_log, ph = 1 << l->ph_log;
  s32 px0 = x0 >> l->pw_log, px1 = (x1 - 1) >> l->pw_log, py0 = y0 >> l->ph_log, py1 = (y1 - 1) >> l->ph_log;
  u32 first = r.bp / 32;
  bool same = true;
  for (s32 py = py0; py <= py1 && same; py++)
    for (s32 px = px0; px <= px1; px++) {
      u32 p = first + static_cast<u32>(py) * r.ppr + static_cast<u32>(px);
      if (!g_fills.known[p] || g_fills.word[p] != v) {
        same = false;
        break;
      }
    }
  if (same) return true;
  for (s32 py = py0; py <= py1; py++)
    for (s32 px = px0; px <= px1; px++) {
      u32 p = first + static_cast<u32>(py) * r.ppr + static_cast<u32>(px);
      bool whole = px * pw >= x0 && (px + 1) * pw <= x1 && py * ph >= y0 && (py + 1) * ph <= y1;
      if (whole) g_fills.known[p] = true, g_fills.word[p] = v, g_fills.any = true;
      else if (g_fills.known[p] && g_fills.word[p] != v) g_fills.known[p] = false;
    }
  return false;
}

u32 gs_addr(const GsLayout* l, u32 bp, u32 bw, u32 x, u32 y) {
  u32 ppr = (bw * 64) >> l->pw_log;
  if (!ppr) ppr = 1;
  u32 ul = l->unit_log;
  u32 page = (y >> l->ph_log) * ppr + (x >> l->pw_log);
  u32 in = l->ipx[x & ((1u << l->pw_log) - 1)] ^ l->ipy[y & ((1u << l->ph_log) - 1)];
  return ((bp << (6 + ul)) + (page << (11 + ul)) + in) & ((1u << (20 + ul)) - 1);
}

u32 gs_unit_read(u32 psm, u32 a) {
  switch (psm) {
  case GS_PSMCT32: case GS_PSMZ32: return gs_vram32()[a];
  case GS_PSMCT24: case GS_PSMZ24: return gs_vram32()[a] & 0xFFFFFF;
  case GS_PSMCT16: case GS_PSMCT16S: case GS_PSMZ16: case GS_PSMZ16S: return gs_vram16()[a];
  case GS_PSMT8: return g_gs_vram[a];
  case GS_PSMT4: return (g_gs_vram[a >> 1] >> ((a & 1) * 4)) & 0xF;
  case GS_PSMT8H: return gs_vram32()[a] >> 24;
  case GS_PSMT4HL: return (gs_vram32()[a] >> 24) & 0xF;
  case GS_PSMT4HH: return gs_vram32()[a] >> 28;
  default: return gs_vram32()[a];
  }
}

void gs_unit_write(u32 psm, u32 a, u32 v) {
  u32a* w = gs_vram32();
  switch (psm) {
  case GS_PSMCT32: case GS_PSMZ32: w[a] = v; break;
  case GS_PSMCT24: case GS_PSMZ24: w[a] = (w[a] & 0xFF000000u) | (v & 0xFFFFFF); break;
  case GS_PSMCT16: case GS_PSMCT16S: case GS_PSMZ16: case GS_PSMZ16S: gs_vram16()[a] = static_cast<u16>(v); break;
  case GS_PSMT8: g_gs_vram[a] = static_cast<u8>(v); break;
  case GS_PSMT4: {
    u8* b = &g_gs_vram[a >> 1];
    u32 sh = (a & 1) * 4;
    *b = static_cast<u8>((*b & ~(0xF << sh)) | ((v & 0xF) << sh));
    break;
  }
  case GS_PSMT8H: w[a] = (w[a] & 0x00FFFFFFu) | (v << 24); break;
  case GS_PSMT4HL: w[a] = (w[a] & 0xF0FFFFFFu) | ((v & 0xF) << 24); break;
  case GS_PSMT4HH: w[a] = (w[a] & 0x0FFFFFFFu) | ((v & 0xF) << 28); break;
  default: w[a] = v; break;
  }
}

u32 gs_pixel_read(u32 psm, u32 bp, u32 bw, u32 x, u32 y) {
  return gs_unit_read(psm, gs_addr(gs_layout(psm), bp, bw, x, y));
}

void gs_pixel_write(u32 psm, u32 bp, u32 bw, u32 x, u32 y, u32 v) {
  gs_unit_write(psm, gs_addr(gs_layout(psm), bp, bw, x, y), v);
}

u8* host_gs_vram() {
  gs_mem_touch_all();
  return g_gs_vram;
}
u32 host_gs_pixel_read(u32 psm, u32 bp, u32 bw, u32 x, u32 y) { return gs_pixel_read(psm, bp, bw, x, y); }
void host_gs_pixel_write(u32 psm, u32 bp, u32 bw, u32 x, u32 y, u32 v) {
  gs_mem_touch_all();
  gs_pixel_write(psm, bp, bw, x, y, v);
}

void host_gs_reset() {
  gs_mem_touch_all();
  std::memset(g_gs_vram, 0, sizeof g_gs_vram);
  gs_regs_power_on();
  gs_clut_reset();
  gs_xfer_reset();
  gs_gif_reset();
  gs_priv_reset();
}
