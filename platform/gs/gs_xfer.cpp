// Transfers into local memory: host to local (the pixels follow through
// the GIF's IMAGE mode or HWREG, left to right and top to bottom, packed at
// the destination format's size: 4, 3, 2, 1 or half a byte per pixel) and
// local to local (a rectangle copied at once when TRXDIR is written).
//
// Host-to-local data is written a band of whole blocks at a time where the
// data of the band's rows is at hand: a block is 256 contiguous bytes, and
// the place in it of each of its pixels is a table per layout, so the
// swizzle is worked out once per block and the block's units are written in
// memory order; 32- and 4-bit blocks are made in registers a column at a
// time from their source rows. 4-bit rows are written a block at a time
// also where they cover only part of a block (ragged edges, the first or
// last rows of a block row): the block's other nibbles are kept. In the
// other formats ragged columns beside the blocks and rows that do not make
// a band are written a row at a time. What is left of a row or a pixel
// split between two calls goes through the pixel-at-a-time path, which is
// also what every transfer takes with the fast path off.
//
// A transfer touches the pages it writes and is counted (g_gs_transfers),
// but not a 4-bit one that sends again what memory holds (no bit changes):
// the texel cache and the page notes keep what they know of it.
//
// Needs: local memory and its page notes. Leaves out: local-to-host
// transfers (a line says so; no data is produced).
#include "platform/gs/gs_int.h"

#include <emmintrin.h> // SSE2

#include <algorithm> // min
#include <cstdio>  // fprintf
#include <cstring> // memcpy

namespace {

// How a destination format's units are written: the pixel's unit and the
// bits of it that are kept.
enum { X32, X24, X16, X8, X4, X8H, X4HL, X4HH, X_COUNT };

int xfer_class(u32 psm) {
  switch (psm) {
  case GS_PSMCT24: case GS_PSMZ24: return X24;
  case GS_PSMCT16: case GS_PSMCT16S: case GS_PSMZ16: case GS_PSMZ16S: return X16;
  case GS_PSMT8: return X8;
  case GS_PSMT4: return X4;
  case GS_PSMT8H: return X8H;
  case GS_PSMT4HL: return X4HL;
  case GS_PSMT4HH: return X4HH;
  default: return X32;
  }
}

struct XferWork {
  bool active;
  u32 psm;
  GsRows rows;
  u32 dx, dy, w, h; // destination rectangle
  u32 x, y;         // the next pixel, relative to (dx, dy)
  u32 base, yx;     // the current row
  u8 part[4];       // bytes of a pixel split between two calls
  u32 npart;
};
XferWork g_xf;

u32 bytes_per_pixel(u32 psm) {
  switch (psm) {
  case GS_PSMCT32: case GS_PSMZ32: return 4;
  case GS_PSMCT24: case GS_PSMZ24: return 3;
  case GS_PSMCT16: case GS_PSMCT16S: case GS_PSMZ16: case GS_PSMZ16S: return 2;
  case GS_PSMT8: case GS_PSMT8H: return 1;
  case GS_PSMT4: case GS_PSMT4HL: case GS_PSMT4HH: return 0; // two pixels a byte
  default: return 4; // a format the GS does not know is written as 32-bit, as xfer_class has it
  }
}

void row() { gs_row(&g_xf.rows, g_xf.dy + g_xf.y, &g_xf.base, &g_xf.yx); }

// Stores one pixel and moves on; the transfer ends after the last.
inline void put(u32 v) {
  u32 a = (g_xf.base + (g_xf.rows.xt[(g_xf.dx + g_xf.x) & 2047] ^ g_xf.yx)) & g_xf.rows.mask;
  gs_unit_write(g_xf.psm, a, v);
  if (++g_xf.x == g_xf.w) {
    g_xf.x = 0;
    if (++g_xf.y == g_xf.h) {
      g_xf.active = false;
      return;
    }
    row();
  }
}

// The pixel-at-a-time path: n bytes from p, the transfer's place kept in
// g_xf; returns the bytes taken (all of them, or fewer when the transfer
// ends, or when `row_end` and the current row is finished).
u32 pixels(const u8* p, u32 n, bool row_end) {
  u32 bpp = bytes_per_pixel(g_xf.psm);
  u32 i = 0;
  u32 y = g_xf.y;
  auto go_on = [&] { return g_xf.active && !(row_end && g_xf.y != y); };
  if (bpp == 0) {
    for (; i < n && go_on(); i++) {
      put(p[i] & 0xF);
      if (g_xf.active) put(p[i] >> 4);
    }
    return i;
  }
  // Finish a pixel begun in the previous call.
  while (g_xf.npart && i < n && go_on()) {
    g_xf.part[g_xf.npart++] = p[i++];
    if (g_xf.npart == bpp) {
      u32 v = 0;
      for (u32 k = 0; k < bpp; k++) v |= static_cast<u32>(g_xf.part[k]) << (8 * k);
      g_xf.npart = 0;
      put(v);
    }
  }
  for (; i + bpp <= n && go_on(); i += bpp) {
    u32 v = 0;
    for (u32 k = 0; k < bpp; k++) v |= static_cast<u32>(p[i + k]) << (8 * k);
    put(v);
  }
  while (i < n && go_on()) g_xf.part[g_xf.npart++] = p[i++];
  return i;
}

// ---- rows and blocks ------------------------------------------------------------

// Pixel i of a row of source data in class F.
template <int F>
inline u32 source(const u8* p, u32 i) {
  if constexpr (F == X32) {
    u32 v;
    std::memcpy(&v, p + 4 * i, 4);
    return v;
  } else if constexpr (F == X24) {
    return p[3 * i] | static_cast<u32>(p[3 * i + 1]) << 8 | static_cast<u32>(p[3 * i + 2]) << 16;
  } else if constexpr (F == X16) {
    return p[2 * i] | static_cast<u32>(p[2 * i + 1]) << 8;
  } else if constexpr (F == X8 || F == X8H) {
    return p[i];
  } else {
    return (p[i >> 1] >> ((i & 1) << 2)) & 0xF;
  }
}

// Stores pixel value v (as the source holds it) at unit address a.
template <int F>
inline void store(u32 a, u32 v) {
  u32a* w = gs_vram32();
  if constexpr (F == X32) w[a] = v;
  else if constexpr (F == X24) w[a] = (w[a] & 0xFF000000u) | v;
  else if constexpr (F == X16) gs_vram16()[a] = static_cast<u16>(v);
  else if constexpr (F == X8) g_gs_vram[a] = static_cast<u8>(v);
  else if constexpr (F == X4) {
    u8* b = &g_gs_vram[a >> 1];
    u32 sh = (a & 1) << 2;
    *b = static_cast<u8>((*b & ~(0xFu << sh)) | (v << sh));
  } else if constexpr (F == X8H) w[a] = (w[a] & 0x00FFFFFFu) | (v << 24);
  else if constexpr (F == X4HL) w[a] = (w[a] & 0xF0FFFFFFu) | (v << 24);
  else w[a] = (w[a] & 0x0FFFFFFFu) | (v << 28);
}

// Pixels [x0, x1) (relative to dx) of transfer row y, whose pixel x is
// pixel i0 + x of the data at p.
template <int F>
void write_row(const u8* p, u32 i0, u32 y, u32 x0, u32 x1) {
  const GsRows& r = g_xf.rows;
  u32 base, yx;
  gs_row(&r, g_xf.dy + y, &base, &yx);
  const u32* xt = r.xt + g_xf.dx;
  for (u32 x = x0; x < x1; x++) store<F>((base + (xt[x] ^ yx)) & r.mask, source<F>(p, i0 + x));
}

// Where each unit of a block takes its pixel from: entry o (the unit at
// offset o of the block) is the pixel's row times the source's row length
// plus its column, in pixels. Built for the layout and width of a transfer.
struct BlockMap {
  const GsLayout* l;
  u32 stride;
  u32 bw_log, bh_log; // block size, log2 pixels
  u32 units;          // units in a block
  bool cols32;        // a 32-bit block in the column order write_block32 takes
  u32 src[512];
};
BlockMap g_map;

void block_map(const GsLayout* l, u32 stride) {
  BlockMap& m = g_map;
  if (m.l == l && m.stride == stride) return;
  m.l = l, m.stride = stride;
  // Blocks: 8 by 8 words, 16 by 8 halfwords, 16 by 16 bytes, 32 by 16 nibbles.
  static constexpr u8 k_bw[4] = {3, 4, 4, 5}, k_bh[4] = {3, 3, 4, 4};
  m.bw_log = k_bw[l->unit_log], m.bh_log = k_bh[l->unit_log];
  m.units = 64u << l->unit_log;
  for (u32 j = 0; j < (1u << m.bh_log); j++)
    for (u32 i = 0; i < (1u << m.bw_log); i++) m.src[(l->ipx[i] ^ l->ipy[j]) & (m.units - 1)] = j * stride + i;
  m.cols32 = l->unit_log == 0;
  for (u32 o = 0; o < m.units && m.cols32; o++) {
    u32 c = o >> 4, w = o & 15;
    m.cols32 = m.src[o] == (2 * c + ((w >> 1) & 1)) * stride + 2 * (w >> 2) + (w & 1);
  }
}

// True when the 4-bit blocks of layout l are in the column order
// write_block4 takes (worked out once for the last layout asked about).
bool cols4(const GsLayout* l) {
  static const GsLayout* s_l;
  static bool s_ok;
  if (s_l == l) return s_ok;
  s_l = l, s_ok = l->unit_log == 3;
  for (u32 o = 0; o < 512 && s_ok; o++) {
    // Nibble o: column, word, byte of the word, high or low nibble.
    u32 c = o >> 7, w = (o >> 3) & 15, b = (o >> 1) & 3, hi = o & 1;
    u32 swap = hi ^ (c & 1);
    u32 x = 8 * b + (w & 1) + ((w >> 1) & 2) + (((w >> 1) ^ (swap << 2)) & 4);
    u32 y = 4 * c + 2 * hi + ((w >> 1) & 1);
    s_ok = ((l->ipx[x] ^ l->ipy[y]) & 511) == o;
  }
  return s_ok;
}

// A whole 32-bit block (cols32): four columns of two rows, each column 16
// words in which each pair of words holds two pixels side by side, the
// pairs alternating between the column's two rows: words 0-1 pixels 0-1 of
// the upper row, 2-3 of the lower, 4-5 pixels 2-3 of the upper and so on.
// The source rows are read four pixels at a time and interleaved a pair at
// a time into the column's words.
inline void write_block32(const u8* p, u32 i0, u32 stride, u32 a0) {
  __m128i* out = reinterpret_cast<__m128i*>(gs_vram32() + a0);
  for (u32 c = 0; c < 4; c++) {
    const u8* r0 = p + 4 * (i0 + 2 * c * stride);
    const u8* r1 = r0 + 4 * stride;
    auto ld = [](const u8* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
    __m128i a0l = ld(r0), a0h = ld(r0 + 16), a1l = ld(r1), a1h = ld(r1 + 16);
    _mm_storeu_si128(out + 4 * c, _mm_unpacklo_epi64(a0l, a1l));
    _mm_storeu_si128(out + 4 * c + 1, _mm_unpackhi_epi64(a0l, a1l));
    _mm_storeu_si128(out + 4 * c + 2, _mm_unpacklo_epi64(a0h, a1h));
    _mm_storeu_si128(out + 4 * c + 3, _mm_unpackhi_epi64(a0h, a1h));
  }
}

// Column c of a 4-bit block (cols4) from its pixels one a byte, rows
// `stride` apart: four rows of 32 pixels. Each byte of a column holds a
// pixel of row 0 or 1 in its low nibble and one of row 2 or 3 in its high
// nibble; a 32-bit word holds pixels x, x + 8, x + 16 and x + 24 of a row,
// and the words go by pixel pairs as in a 32-bit column, rows 0 and 1
// alternating. The high nibble's pixel is four to the side of the low
// one's (x ^ 4), the low one's side swapped in odd columns. So each pair of
// rows (0 with 2, 1 with 3) is merged into one row of bytes, the side swap
// made by trading the halves of every eight bytes, and the merged rows are
// transposed from four runs of eight pixels into eight words of four.
inline void column4(const u8* px, u32 stride, u32 c, __m128i q[4]) {
  auto ld = [](const u8* a) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(a)); };
  auto halves = [](__m128i v) { return _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)); };
  const u8* r0 = px + 4 * c * stride;
  __m128i t[2][2]; // the merged rows' words: pixels 0-3 and 4-7 of each run
  for (u32 k = 0; k < 2; k++) {
    const u8* lo_row = r0 + k * stride;
    const u8* hi_row = lo_row + 2 * stride;
    __m128i la = ld(lo_row), lb = ld(lo_row + 16), ha = ld(hi_row), hb = ld(hi_row + 16);
    if (c & 1) la = halves(la), lb = halves(lb);
    else ha = halves(ha), hb = halves(hb);
    __m128i a = _mm_or_si128(la, _mm_slli_epi16(ha, 4)), b = _mm_or_si128(lb, _mm_slli_epi16(hb, 4));
    __m128i even = _mm_unpacklo_epi8(a, b), odd = _mm_unpackhi_epi8(a, b); // runs 0 and 2, 1 and 3
    t[k][0] = _mm_unpacklo_epi8(even, odd), t[k][1] = _mm_unpackhi_epi8(even, odd);
  }
  q[0] = _mm_unpacklo_epi64(t[0][0], t[1][0]), q[1] = _mm_unpackhi_epi64(t[0][0], t[1][0]);
  q[2] = _mm_unpacklo_epi64(t[0][1], t[1][1]), q[3] = _mm_unpackhi_epi64(t[0][1], t[1][1]);
}

// Bits that the 4-bit column writers changed in memory, gathered over a
// call of gs_xfer_data: a transfer that sends again what memory holds (as
// the system font sheets are sent every frame) changes nothing, so the
// texel cache and the page notes keep what they know of it.
__m128i g_changed4;

// Stores q at out, noting the bits it changes.
inline void store4(__m128i* out, __m128i q) {
  g_changed4 = _mm_or_si128(g_changed4, _mm_xor_si128(_mm_loadu_si128(out), q));
  _mm_storeu_si128(out, q);
}

// A whole 4-bit block at unit a0 from its pixels one a byte at px.
inline void write_block4(const u8* px, u32 stride, u32 a0) {
  __m128i* out = reinterpret_cast<__m128i*>(&g_gs_vram[a0 >> 1]);
  for (u32 c = 0; c < 4; c++) {
    __m128i q[4];
    column4(px, stride, c, q);
    for (u32 i = 0; i < 4; i++) store4(out + 4 * c + i, q[i]);
  }
}

// The pixels [x0, x1) of rows [y0, y1) of a 4-bit block at unit a0, pixel
// (x0, y0) at px and its rows `stride` apart. They are set in a block of
// pixels beside a mask of the same shape; both are made into columns, and
// memory keeps the nibbles the mask leaves out.
void write_block4_part(const u8* px, u32 stride, u32 a0, u32 x0, u32 x1, u32 y0, u32 y1) {
  alignas(16) u8 pix[16 * 32], mask[16 * 32];
  std::memset(pix, 0, sizeof pix);
  std::memset(mask, 0, sizeof mask);
  for (u32 y = y0; y < y1; y++) {
    std::memcpy(pix + 32 * y + x0, px + (y - y0) * stride, x1 - x0);
    std::memset(mask + 32 * y + x0, 0x0F, x1 - x0);
  }
  __m128i* out = reinterpret_cast<__m128i*>(&g_gs_vram[a0 >> 1]);
  for (u32 c = y0 / 4; c < 4 && 4 * c < y1; c++) {
    __m128i q[4], m[4];
    column4(pix, 32, c, q);
    column4(mask, 32, c, m);
    for (u32 i = 0; i < 4; i++) {
      __m128i old = _mm_loadu_si128(out + 4 * c + i);
      store4(out + 4 * c + i, _mm_or_si128(q[i], _mm_andnot_si128(m[i], old)));
    }
  }
}

// One whole block whose first unit is a0 and whose pixel (0, 0) is pixel
// i0 of the data at p (for 4-bit data: of `nib`, the band's pixels one a
// byte).
template <int F>
inline void write_block(const u8* p, const u8* nib, u32 i0, u32 a0) {
  const BlockMap& m = g_map;
  if constexpr (F == X4) {
    // Two pixels a byte, the first in the low nibble.
    u8* out = &g_gs_vram[a0 >> 1];
    const u8* q = nib + i0;
    for (u32 o = 0; o < 512; o += 2) out[o >> 1] = static_cast<u8>(q[m.src[o]] | q[m.src[o + 1]] << 4);
  } else if (F == X32 && m.cols32) {
    write_block32(p, i0, m.stride, a0);
  } else {
    for (u32 o = 0; o < m.units; o++) store<F>(a0 + o, source<F>(p, i0 + m.src[o]));
  }
}

// A band of 4-bit rows spread one pixel a byte (16 rows of at most 2,048).
u8 g_nib[16 * 2048];

// The n bytes of 4-bit data at p as 2n pixels one a byte, low nibble first.
void nibbles(const u8* p, u32 n, u8* out) {
  u32 i = 0;
  __m128i low = _mm_set1_epi8(0x0F);
  for (; i + 16 <= n; i += 16) {
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    __m128i lo = _mm_and_si128(b, low), hi = _mm_and_si128(_mm_srli_epi16(b, 4), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_unpacklo_epi8(lo, hi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16), _mm_unpackhi_epi8(lo, hi));
  }
  for (; i < n; i++) out[2 * i] = p[i] & 0xF, out[2 * i + 1] = p[i] >> 4;
}

// The rows [y, y + rows) of the transfer, all of their data at p: with
// `band` (rows a block high from a block's top) the whole blocks first,
// then the ragged columns row by row; otherwise row by row.
template <int F>
void write_rows(const u8* p, u32 y, u32 rows, bool band) {
  const GsRows& r = g_xf.rows;
  const BlockMap& m = g_map;
  u32 w = g_xf.w, xa = w, xb = w;
  if (band) {
    u32 bw = 1u << m.bw_log;
    u32 first = (g_xf.dx + bw - 1) & ~(bw - 1), end = (g_xf.dx + w) & ~(bw - 1);
    xa = first - g_xf.dx, xb = end - g_xf.dx;
    if (end <= first) {
      xa = xb = w;
    } else {
      u32 base, yx;
      gs_row(&r, g_xf.dy + y, &base, &yx);
      if constexpr (F == X4) nibbles(p, rows * w / 2, g_nib);
      for (u32 x = xa; x < xb; x += bw) write_block<F>(p, g_nib, x, (base + (r.xt[g_xf.dx + x] ^ yx)) & r.mask);
    }
  }
  for (u32 j = 0; j < rows; j++) {
    write_row<F>(p, j * w, y + j, 0, xa);
    write_row<F>(p, j * w, y + j, xb, w);
  }
}

// The rows [y, y + rows) of a 4-bit transfer whose blocks are in column
// order (cols4), all inside one block row and all their data at p: every
// block they cross is written at once, whole or the part they cover.
void write_rows4(const u8* p, u32 y, u32 rows) {
  const GsRows& r = g_xf.rows;
  u32 w = g_xf.w, dx = g_xf.dx;
  u32 yy = g_xf.dy + y, y0 = yy & 15;
  nibbles(p, rows * w / 2, g_nib);
  u32 base, yx;
  gs_row(&r, yy - y0, &base, &yx);
  for (u32 bx = dx & ~31u; bx < dx + w; bx += 32) {
    u32 a0 = (base + (r.xt[bx] ^ yx)) & r.mask;
    u32 x0 = bx < dx ? dx - bx : 0, x1 = std::min(32u, dx + w - bx);
    if (rows == 16 && x0 == 0 && x1 == 32) write_block4(g_nib + (bx - dx), w, a0);
    else write_block4_part(g_nib + (bx + x0 - dx), w, a0, x0, x1, y0, y0 + rows);
  }
}

typedef void (*RowsFn)(const u8*, u32, u32, bool);
constexpr RowsFn k_rows[X_COUNT] = {write_rows<X32>, write_rows<X24>, write_rows<X16>, write_rows<X8>,
                                    write_rows<X4>,  write_rows<X8H>, write_rows<X4HL>, write_rows<X4HH>};

// Whole rows of data from the start of a row: a band of blocks where the
// rows make one, rows one at a time otherwise. Returns the bytes taken;
// `*noted` is true when only writers that note their changes in
// g_changed4 wrote.
u32 whole_rows(const u8* p, u32 n, bool* noted) {
  u32 bpp = bytes_per_pixel(g_xf.psm);
  u32 row_bytes = bpp ? g_xf.w * bpp : g_xf.w / 2;
  const GsLayout* l = g_xf.rows.l;
  bool by_cols4 = xfer_class(g_xf.psm) == X4 && cols4(l); // needs no block map
  if (!by_cols4) block_map(l, g_xf.w);
  *noted = by_cols4;
  RowsFn fn = k_rows[xfer_class(g_xf.psm)];
  u32 bh = by_cols4 ? 16 : 1u << g_map.bh_log;
  u32 taken = 0;
  while (g_xf.active && n - taken >= row_bytes) {
    u32 left = g_xf.h - g_xf.y, have = (n - taken) / row_bytes;
    u32 yy = g_xf.dy + g_xf.y;
    u32 rows = 1;
    if (by_cols4 && yy < 2048) {
      // As many rows as there are, up to the end of the block row.
      rows = std::min(std::min(bh - (yy & (bh - 1)), left), have);
      write_rows4(p + taken, g_xf.y, rows);
    } else {
      *noted = false;
      bool band = (yy & (bh - 1)) == 0 && left >= bh && have >= bh && yy + bh <= 2048;
      if (band) rows = bh;
      fn(p + taken, g_xf.y, rows, band);
    }
    taken += rows * row_bytes;
    g_xf.y += rows;
    if (g_xf.y == g_xf.h) g_xf.active = false;
  }
  if (g_xf.active) row();
  return taken;
}

// True when the transfer may be written out of the order of its pixels:
// every pixel has a unit of its own.
bool rows_allowed() {
  if (bytes_per_pixel(g_xf.psm) == 0 && (g_xf.w & 1)) return false; // rows split bytes
  if (g_xf.dx + g_xf.w > 2048) return false;                          // columns wrap onto others
  return true;
}

void local_to_local() {
  u64 bb = g_gs.r[GS_BITBLTBUF], pos = g_gs.r[GS_TRXPOS], reg = g_gs.r[GS_TRXREG];
  u32 spsm = gs_get(bb, BITBLTBUF_SPSM), dpsm = gs_get(bb, BITBLTBUF_DPSM);
  u32 sbp = gs_get(bb, BITBLTBUF_SBP), sbw = gs_get(bb, BITBLTBUF_SBW);
  u32 dbp = gs_get(bb, BITBLTBUF_DBP), dbw = gs_get(bb, BITBLTBUF_DBW);
  u32 sx = gs_get(pos, TRXPOS_SSAX), sy = gs_get(pos, TRXPOS_SSAY);
  u32 dx = gs_get(pos, TRXPOS_DSAX), dy = gs_get(pos, TRXPOS_DSAY);
  u32 w = gs_get(reg, TRXREG_RRW), h = gs_get(reg, TRXREG_RRH);
  // DIR orders the copy so that an overlapping rectangle is read before it
  // is overwritten: bit 0 bottom to top, bit 1 right to left.
  u32 dir = gs_get(pos, TRXPOS_DIR);
  g_gs_transfers++;
  gs_mem_touch_all();
  for (u32 j = 0; j < h; j++) {
    u32 yy = (dir & 1) ? h - 1 - j : j;
    for (u32 i = 0; i < w; i++) {
      u32 xx = (dir & 2) ? w - 1 - i : i;
      u32 v = gs_pixel_read(spsm, sbp, sbw, (sx + xx) & 2047, (sy + yy) & 2047);
      gs_pixel_write(dpsm, dbp, dbw, (dx + xx) & 2047, (dy + yy) & 2047, v);
    }
  }
}

// The pages of the destination rectangle are touched (all of memory when
// its columns or rows wrap), as the transfer's writes will or did change
// them, and the transfer counted.
void touch_destination() {
  g_gs_transfers++;
  u32 lo, hi;
  s32 x0 = static_cast<s32>(g_xf.dx), y0 = static_cast<s32>(g_xf.dy);
  s32 x1 = static_cast<s32>(g_xf.dx + g_xf.w), y1 = static_cast<s32>(g_xf.dy + g_xf.h);
  if (x1 <= 2048 && gs_rows_bytes(&g_xf.rows, x0, y0, x1, y1, &lo, &hi)) gs_mem_touch(lo, hi);
  else gs_mem_touch_all();
}

} // namespace

u32 g_gs_transfers;

void gs_xfer_reset() { g_xf = XferWork{}; }

void gs_xfer_start() {
  g_xf.active = false;
  switch (gs_get(g_gs.r[GS_TRXDIR], TRXDIR_XDIR)) {
  case 0: {
    u64 bb = g_gs.r[GS_BITBLTBUF], pos = g_gs.r[GS_TRXPOS], reg = g_gs.r[GS_TRXREG];
    g_xf.psm = gs_get(bb, BITBLTBUF_DPSM);
    gs_rows_init(&g_xf.rows, g_xf.psm, gs_get(bb, BITBLTBUF_DBP), gs_get(bb, BITBLTBUF_DBW));
    g_xf.dx = gs_get(pos, TRXPOS_DSAX), g_xf.dy = gs_get(pos, TRXPOS_DSAY);
    g_xf.w = gs_get(reg, TRXREG_RRW), g_xf.h = gs_get(reg, TRXREG_RRH);
    g_xf.x = g_xf.y = 0;
    g_xf.npart = 0;
    g_xf.active = g_xf.w != 0 && g_xf.h != 0;
    if (g_xf.active) row();
    break;
  }
  case 1:
    std::fprintf(stderr, "gs: local-to-host transfers are not available; nothing is read\n");
    break;
  case 2: local_to_local(); break;
  default: break;
  }
}

void gs_xfer_data(const u8* p, u32 n) {
  if (!g_xf.active) return;
  if (!gs_fast_enabled() || !rows_allowed()) {
    touch_destination();
    pixels(p, n, false);
    return;
  }
  // The destination is touched after the writes (nothing reads memory
  // between), and not at all when only the 4-bit column writers wrote and
  // changed no bit.
  bool noted = true;
  g_changed4 = _mm_setzero_si128();
  u32 i = 0;
  // The rest of a row begun before, then whole rows, then the start of the next.
  if (g_xf.x != 0 || g_xf.npart != 0) i += pixels(p, n, true), noted = false;
  if (g_xf.active && g_xf.x == 0 && g_xf.npart == 0) {
    bool rows_noted;
    i += whole_rows(p + i, n - i, &rows_noted);
    noted = noted && rows_noted;
  }
  if (g_xf.active && i < n) pixels(p + i, n - i, false), noted = false;
  bool same = noted && _mm_movemask_epi8(_mm_cmpeq_epi8(g_changed4, _mm_setzero_si128())) == 0xFFFF;
  if (!same) touch_destination();
}
