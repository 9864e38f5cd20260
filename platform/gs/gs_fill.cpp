// Block-wise fills: a flat, untextured sprite whose every pixel ends up the
// same (no blend, a depth test that always passes, an alpha test decided by
// the one colour) writes one colour word into the frame and one depth into
// the depth buffer. Local memory keeps a block of a 32- or 16-bit buffer
// (8 by 8 or 16 by 8 pixels) as 256 contiguous bytes, so the blocks that
// the rectangle covers whole are filled as bytes (in AVX2 stores where
// the AVX2 stages are chosen, in a string store otherwise), runs of them
// next to each other in memory at once, and only the pixels of its ragged
// edges are written one at a time. The same fill of rows (gs_fill_rows)
// serves the copy stages' rows of one word and their flat depth; it goes
// page by page and leaves out the pages already known to hold the word.
//
// Needs: the drawing state, local memory and its page notes, the texel
// cache.
// Leaves out: every other sprite, and frame and depth buffers that share
// memory in the rectangle (the general stage writes those pixel by pixel).
#include "platform/gs/gs_int.h"

#include <immintrin.h> // SSE2, AVX2

namespace {

// n bytes (a multiple of 256: whole blocks) of word v at `bytes` in
// 32-byte stores, two to a line, which the cores of today fill faster than
// a string store; four blocks a turn keep the loop's own instructions few.
__attribute__((target("avx2"))) void fill_avx2(u8* bytes, u32 n, u32 v) {
  __m256i w = _mm256_set1_epi32(static_cast<int>(v));
  __m256i* p = reinterpret_cast<__m256i*>(bytes);
  auto block = [w](__m256i* b) __attribute__((target("avx2"))) {
    _mm256_store_si256(b, w), _mm256_store_si256(b + 1, w), _mm256_store_si256(b + 2, w);
    _mm256_store_si256(b + 3, w), _mm256_store_si256(b + 4, w), _mm256_store_si256(b + 5, w);
    _mm256_store_si256(b + 6, w), _mm256_store_si256(b + 7, w);
  };
  __m256i* e = p + n / 32;
  for (; p + 32 <= e; p += 32) block(p), block(p + 8), block(p + 16), block(p + 24);
  for (; p < e; p += 8) block(p);
}

// n bytes (a multiple of 256) of word v at `bytes`: in AVX2 stores where
// the AVX2 stages are chosen, else in a string store, which writes whole
// lines without reading them first (half the memory traffic of a clear
// in 16-byte stores).
void fill_bytes(u8* bytes, u32 n, u32 v) {
  if (gs_vec_avx2()) return fill_avx2(bytes, n, v);
  void* p = bytes;
  size_t words = n / 8;
  u64 w = v * 0x100000001ull;
  asm volatile("rep stosq" : "+D"(p), "+c"(words) : "a"(w) : "memory");
}

// Runs of whole blocks next to each other in memory gathered into one
// fill: [lo, hi) is the run so far (bytes).
struct FillRun {
  u32 lo = 0, hi = 0, v;
  explicit FillRun(u32 word) : v(word) {}
  void add(u32 at, u32 n) {
    if (at != hi) flush(), lo = at;
    hi = at + n;
  }
  void flush() {
    if (hi > lo) fill_bytes(g_gs_vram + lo, hi - lo, v);
    lo = hi = 0;
  }
};

void fill_rect(const GsRows& r, s32 x0, s32 y0, s32 x1, s32 y1, u32 v) {
  bool half = r.l->unit_log == 1;
  s32 bw = half ? 16 : 8; // block width in pixels; blocks are 8 rows high
  s32 bx0 = (x0 + bw - 1) & ~(bw - 1), bx1 = x1 & ~(bw - 1);
  s32 by0 = (y0 + 7) & ~7, by1 = y1 & ~7;
  if (bx0 >= bx1 || by0 >= by1) bx0 = bx1 = x1, by0 = by1 = y1;
  u32a* v32 = gs_vram32();
  u16a* v16 = gs_vram16();
  // A whole page is 8 KiB in a row (unless it runs past the end of memory).
  s32 pw = 1 << r.l->pw_log, ph = 1 << r.l->ph_log;
  u32 page = GS_VRAM_SIZE; // the first byte of a page the rectangle covers whole
  if ((x0 & (pw - 1)) == 0 && x1 == x0 + pw && (y0 & (ph - 1)) == 0 && y1 == y0 + ph) {
    u32 base, yx;
    gs_row(&r, static_cast<u32>(y0), &base, &yx);
    page = ((base + r.xt[x0 & 2047]) & r.mask) << (2 - r.l->unit_log);
  }
  if (page + 8192 <= GS_VRAM_SIZE) return fill_bytes(g_gs_vram + page, 8192, v);
  // Pixels one at a time: the ragged rows and the columns beside the blocks.
  auto pixels = [&](s32 xa, s32 xb, s32 ya, s32 yb) {
    if (xa >= xb) return;
    for (s32 y = ya; y < yb; y++) {
      u32 base, yx;
      gs_row(&r, static_cast<u32>(y), &base, &yx);
      for (s32 x = xa; x < xb; x++) {
        u32 a = (base + (r.xt[x & 2047] ^ yx)) & r.mask;
        if (half) v16[a] = static_cast<u16>(v);
        else v32[a] = v;
      }
    }
  };
  pixels(x0, x1, y0, by0);
  pixels(x0, bx0, by0, by1);
  pixels(bx1, x1, by0, by1);
  pixels(x0, x1, by1, y1);
  // The blocks, runs of them next to each other in memory filled at once.
  FillRun run(v);
  for (s32 y = by0; y < by1; y += 8) {
    u32 base, yx;
    gs_row(&r, static_cast<u32>(y), &base, &yx);
    for (s32 x = bx0; x < bx1; x += bw) {
      // The first pixel of a block is its first unit.
      u32 a = (base + (r.xt[x & 2047] ^ yx)) & r.mask;
      run.add(a << (2 - r.l->unit_log), 256);
    }
  }
  run.flush();
}

} // namespace

void gs_fill_rows(const GsRows& r, s32 x0, s32 y0, s32 x1, s32 y1, u32 v) {
  // Page by page, leaving out the pages that already hold v (those of a
  // frame nothing drew on since its last clear).
  const GsLayout* l = r.l;
  s32 pw = 1 << l->pw_log, ph = 1 << l->ph_log;
  // Where the buffer starts on a page and the rows lie inside its width,
  // its pages are whole pages of memory, whose notes are read here.
  u32 lo, hi;
  bool noted = (r.bp & 31) == 0 && gs_rows_inside(&r, x1) && gs_rows_bytes(&r, x0, y0, x1, y1, &lo, &hi);
  // Where the pages are one span of memory (whole rows of pages, or one
  // row), the texture cache forgets it at once rather than page by page.
  bool span = noted && (((x0 >> l->pw_log) == 0 && static_cast<u32>((x1 - 1) >> l->pw_log) + 1 == r.ppr) ||
                        (y0 >> l->ph_log) == ((y1 - 1) >> l->ph_log));
  if (span) gs_texcache_forget(lo, hi);
  if (!noted) {
    for (s32 py = y0 & -ph; py < y1; py += ph)
      for (s32 px = x0 & -pw; px < x1; px += pw) {
        s32 ax = std::max(x0, px), ay = std::max(y0, py), bx = std::min(x1, px + pw), by = std::min(y1, py + ph);
        if (!gs_mem_fill_known(r, ax, ay, bx, by, v)) fill_rect(r, ax, ay, bx, by, v);
      }
    return;
  }
  // Whole pages (8 KiB of memory each) next to each other are filled at
  // once; a noted buffer's page p is bytes [p * 8192, p * 8192 + 8192).
  FillRun run(v);
  for (s32 py = y0 & -ph; py < y1; py += ph) {
    u32 row = r.bp / 32 + static_cast<u32>(py >> l->ph_log) * r.ppr;
    s32 ay = std::max(y0, py), by = std::min(y1, py + ph);
    bool rows_whole = ay == py && by == py + ph;
    for (s32 px = x0 & -pw; px < x1; px += pw) {
      u32 p = row + static_cast<u32>(px >> l->pw_log);
      if (!span) gs_texcache_forget(p * 8192, p * 8192 + 8192);
      if (gs_mem_page_holds(p, v)) continue;
      s32 ax = std::max(x0, px), bx = std::min(x1, px + pw);
      bool whole = rows_whole && ax == px && bx == px + pw;
      gs_mem_page_filled(p, v, whole);
      if (whole) run.add(p * 8192, 8192);
      else fill_rect(r, ax, ay, bx, by, v);
    }
  }
  run.flush();
}

bool gs_fill_fast(s32 x0, s32 y0, s32 x1, s32 y1, u32 rgba, u32 z) {
  const GsDraw& d = g_draw;
  if (!gs_fast_enabled() || d.tme || d.fge || d.blend || d.fpsm != GS_PSMCT32) return false;
  x0 = std::max(x0, d.scx0), x1 = std::min(x1, d.scx1 + 1);
  if (x0 >= x1 || y0 >= y1) return true;
  // What the alpha test leaves of the writes.
  bool wf = true, wz = !d.zmsk;
  if (d.ate && !gs_alpha_pass(d.atst, rgba >> 24, d.aref)) {
    switch (d.afail) {
    case GS_AFAIL_KEEP: return true;
    case GS_AFAIL_FB_ONLY: wz = false; break;
    case GS_AFAIL_ZB_ONLY: wf = false; break;
    default: return false; // colour without alpha: a masked write
    }
  }
  if (d.zon && d.ztst == GS_ZTST_NEVER) return true;
  if (d.zon && d.ztst != GS_ZTST_ALWAYS) return false;
  bool z16 = d.zpsm == GS_PSMZ16 || d.zpsm == GS_PSMZ16S;
  if (wz && !z16 && d.zpsm != GS_PSMZ32) return false;
  if (wf && (d.fbmsk || d.date)) return false;
  if (wf && wz && !gs_rows_apart(&d.frows, &d.zrows, x0, y0, x1, y1)) return false;
  if (wf) gs_fill_rows(d.frows, x0, y0, x1, y1, rgba | (d.fba ? 0x80000000u : 0));
  if (wz) {
    u32 zv = std::min(z, d.zmax);
    gs_fill_rows(d.zrows, x0, y0, x1, y1, z16 ? (zv & 0xFFFF) * 0x10001u : zv);
  }
  return true;
}
