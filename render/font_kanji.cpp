// Shift-JIS text. Each string gets an upload list in the work buffer that
// copies its glyphs from a decompressed glyph bank into the glyph area of
// VRAM, row after row of one cell; the string is then drawn as one quad per
// row into the sorted layers, and the first row's GIF tag carries the
// string's number so that the flattening of the layers calls its list right
// before it. The kanji CLUT goes to VRAM once a frame, before the first
// string.
//
// Needs: the glyph banks (decompressed by the queue from the resident file),
// the kanji palette file, the packet layers, the direct register send, DMA
// channel 2.
// Leaves out: 26-pixel glyph banks: no content supplies one, so a string
// that asks for a bank without a buffer draws nothing.
#include "render/font.h"

#include "core/lzq.h"          // lzq_push, lzq_done
#include "render/font_bank.h"  // glyph numbers and bank layout
#include "render/gs_pkt.h"     // gs_set_layer, writers, gs_qword
#include "render/gs_state.h"   // gs_reg_send_now, gs_dma_handle
#include "render/render_mem.h" // FONT_CLUT_ADDR

#include "platform/dma/dma.h"     // dma_tag, sceDmaSend
#include "platform/ee/ee.h"       // ee_ptr, FlushCache
#include "platform/graph/graph.h" // sceGsSyncPath
#include "platform/gs/gs.h"       // register numbers and fields

#include <cstring> // memcpy, memset

namespace {

constexpr int BANKS = 2;
constexpr int MAX_STRINGS = 256; // the layer tag carries the string number in 8 bits
// The most glyphs eight rows can hold: half-width 22-pixel glyphs, 23 a row.
constexpr int MAX_GLYPHS = FONT_KANJI_ROWS * (FONT_KANJI_AREA_W / (FONT_CELL22 / 2));
constexpr int MAX_SYMBOL_POS = 256;
constexpr int SYMBOL_ADVANCE = 11;

struct KanjiWork {
  u32 work;          // work buffer, 0 = Shift-JIS text off
  s32 n;             // entries of the index table
  u32 end;           // end of the work buffer
  u32 write;         // where the next upload list goes
  s32 count;         // strings drawn this frame
  s32 clut_sent;     // the CLUT went to VRAM this frame
  u8* bank[BANKS];   // the decompressed banks
  u64 tex0;          // TEX0 template of the glyph area
};

KanjiWork g_kanji;
KanjiWork* g_kanji_w = &g_kanji;

// One glyph of a string: its place in the glyph area and its bitmap's
// offset in the bank (-1 draws a blank).
struct Glyph {
  s32 x, y;
  s64 offset;
};

struct Layout {
  s32 cell;
  u32 glyph_bytes, image_qwc;
  Glyph glyph[MAX_GLYPHS];
  int glyphs;
  s32 row_w[FONT_KANJI_ROWS];
  int rows;
  u8 symbol[MAX_SYMBOL_POS]; // 1 + the symbol at each byte position, 0 none
};

s64 glyph_offset(int size, s32 glyph) {
  if (size == 0) {
    s64 off = static_cast<s64>(font_bank0_index(glyph)) * FONT_GLYPH22_BYTES;
    return off + FONT_GLYPH22_BYTES <= FONT_BANK0_BYTES ? off : -1;
  }
  s64 off = static_cast<s64>(glyph) * FONT_GLYPH26_BYTES;
  return glyph >= 0 && off + FONT_GLYPH26_BYTES <= FONT_BANK26_BYTES ? off : -1;
}

// Places the string's characters in the glyph area, row after row; what
// does not fit in the eight rows is left out. A lead byte right before the
// terminator ends the string.
void layout(const u8* s, int size, Layout* l) {
  l->cell = size == 0 ? FONT_CELL22 : FONT_CELL26;
  l->glyph_bytes = size == 0 ? FONT_GLYPH22_BYTES : FONT_GLYPH26_BYTES;
  l->image_qwc = size == 0 ? 16 : 22;
  l->glyphs = 0;
  l->rows = 0;
  std::memset(l->row_w, 0, sizeof l->row_w);
  std::memset(l->symbol, 0, sizeof l->symbol);
  int row = 0;
  for (u32 i = 0; s[i];) {
    u32 c = s[i];
    s32 w, glyph;
    u32 len = 1;
    if (font_is_single(c)) {
      w = l->cell / 2;
      glyph = font_single_glyph(c);
    } else {
      if (!s[i + 1]) break;
      w = l->cell;
      glyph = font_jis_glyph(sjis_to_jis(static_cast<u16>(c << 8 | s[i + 1])));
      len = 2;
    }
    if (l->row_w[row] + w > FONT_KANJI_AREA_W && ++row == FONT_KANJI_ROWS) break;
    l->glyph[l->glyphs++] = {l->row_w[row], row * l->cell, glyph_offset(size, glyph)};
    l->row_w[row] += w;
    l->rows = row + 1;
    if (font_is_symbol(c) && i < MAX_SYMBOL_POS) l->symbol[i] = static_cast<u8>(c - 0xB1 + 1);
    i += len;
  }
}

u32 list_bytes(const Layout& l) {
  return FONT_LIST_FIXED + static_cast<u32>(l.glyphs) * (l.cell == FONT_CELL22 ? FONT_LIST_GLYPH22 : FONT_LIST_GLYPH26);
}

void put(gs_qword* q, int* i, u64 lo, u64 hi) { q[(*i)++] = {lo, hi}; }
void put_ad_tag(gs_qword* q, int* i, u32 n) { put(q, i, gs_gif_tag(n, 1, 0, 0, GIF_FLG_PACKED, 1), GIF_REG_AD); }

// The CLUT: its first 128 colours from the palette file, the rest 0, sent
// straight to VRAM on DMA channel 2.
void clut_send() {
  gs_reg_send_now(gs_val(BITBLTBUF_DBP, FONT_KANJI_CBP) | gs_val(BITBLTBUF_DBW, 1) |
                      gs_val(BITBLTBUF_DPSM, GS_PSMCT32), GS_BITBLTBUF);
  gs_reg_send_now(0, GS_TRXPOS);
  gs_reg_send_now(gs_val(TRXREG_RRW, 16) | gs_val(TRXREG_RRH, 16), GS_TRXREG);
  gs_reg_send_now(0, GS_TRXDIR);
  gs_qword* q = reinterpret_cast<gs_qword*>(ee_ptr(FONT_CLUT_ADDR, FONT_CLUT_SIZE));
  q[0] = {dma_tag(DMA_TAG_REFE, 65, FONT_CLUT_ADDR + 16), 0};
  q[1] = {gs_gif_tag(64, 1, 0, 0, GIF_FLG_IMAGE, 0), 0};
  u8* colours = reinterpret_cast<u8*>(&q[2]);
  std::memcpy(colours, ee_ptr(FONT_PALETTE_ADDR, FONT_PALETTE_BYTES), FONT_PALETTE_BYTES);
  std::memset(colours + FONT_PALETTE_BYTES, 0, 64 * 16 - FONT_PALETTE_BYTES);
  FlushCache(0);
  sceDmaSend(gs_dma_handle(2), FONT_CLUT_ADDR);
  sceGsSyncPath(0, 0);
}

// Writes the string's upload list at `addr`: the transfer set-up, one
// upload per glyph, and a return that loads the CLUT and selects the
// string's palette.
void font_kanji_build(u32 addr, const Layout& l, const u8* bank, u64 tex0) {
  gs_qword* q = reinterpret_cast<gs_qword*>(ee_ptr(addr, list_bytes(l)));
  int i = 0;
  put(q, &i, dma_tag(DMA_TAG_CNT, 4, 0), 0);
  put_ad_tag(q, &i, 3);
  put(q, &i, 0, GS_TEXFLUSH);
  put(q, &i, gs_val(BITBLTBUF_DBP, FONT_KANJI_TBP) | gs_val(BITBLTBUF_DBW, 4) | gs_val(BITBLTBUF_DPSM, GS_PSMT4),
      GS_BITBLTBUF);
  put(q, &i, gs_val(TRXREG_RRW, static_cast<u64>(l.cell)) | gs_val(TRXREG_RRH, static_cast<u64>(l.cell)), GS_TRXREG);
  for (int g = 0; g < l.glyphs; g++) {
    const Glyph& gl = l.glyph[g];
    put(q, &i, dma_tag(DMA_TAG_CNT, 3, 0), 0);
    put_ad_tag(q, &i, 2);
    put(q, &i, gs_val(TRXPOS_DSAX, static_cast<u64>(gl.x)) | gs_val(TRXPOS_DSAY, static_cast<u64>(gl.y)), GS_TRXPOS);
    put(q, &i, 0, GS_TRXDIR);
    put(q, &i, dma_tag(DMA_TAG_CNT, 1 + l.image_qwc, 0), 0);
    put(q, &i, gs_gif_tag(l.image_qwc, 1, 0, 0, GIF_FLG_IMAGE, 0), 0);
    u8* pixels = reinterpret_cast<u8*>(&q[i]);
    std::memset(pixels, 0, l.image_qwc * 16);
    if (gl.offset >= 0) std::memcpy(pixels, bank + gl.offset, l.glyph_bytes);
    i += static_cast<int>(l.image_qwc);
  }
  put(q, &i, dma_tag(DMA_TAG_RET, 4, 0), 0);
  put_ad_tag(q, &i, 3);
  put(q, &i, 0, GS_TEXFLUSH);
  put(q, &i, FONT_KANJI_CLUT_LOAD, GS_TEX0_1);
  put(q, &i, tex0, GS_TEX0_1);
}

u32 align16(u32 v) { return (v + 15) & ~15u; }

} // namespace

void font_init() {
  g_kanji_w->work = 0;
  g_kanji_w->n = 0;
  g_kanji_w->tex0 = FONT_KANJI_TEX0;
}

void font_kanji_set_work(u32 buffer, int n, u32 size) {
  KanjiWork& k = *g_kanji_w;
  bool usable = buffer != 0 && n > 0 && static_cast<u64>(n) * 4 <= size && ee_range_ok(buffer, size);
  k.work = usable ? buffer : 0;
  k.n = usable ? n : 0;
  k.end = usable ? buffer + size : 0;
  font_kanji_frame_reset();
}

void font_kanji_frame_reset() {
  KanjiWork& k = *g_kanji_w;
  k.write = k.work ? align16(k.work + 4 * static_cast<u32>(k.n)) : 0;
  k.count = 0;
  k.clut_sent = 0;
}

u32 font_kanji_list(int n) {
  const KanjiWork& k = *g_kanji_w;
  if (!k.work || n < 0 || n >= k.n) return 0;
  u32 addr;
  std::memcpy(&addr, ee_ptr(k.work + 4 * static_cast<u32>(n), 4), 4);
  return addr;
}

int font_put_kanji(const char* text, s32 flags, f32 x, f32 y) {
  KanjiWork& k = *g_kanji_w;
  if (!k.work) return 0;
  int size = (flags & FONT_SELECT) >> 4;
  const u8* bank = size < BANKS ? k.bank[size] : nullptr;
  if (!bank || k.count >= k.n || k.count >= MAX_STRINGS) return 0;

  Layout l;
  layout(reinterpret_cast<const u8*>(text), size, &l);
  u32 bytes = list_bytes(l);
  if (k.write > k.end || bytes > k.end - k.write) return 0;
  font_style st = font_style_of(flags);
  if (l.rows > 0) {
    gs_set_layer(st.z, 10 * static_cast<u32>(l.rows));
    if (!gs_pkt_reserve(GS_TARGET_LAYER, FONT_STRIP_QWC * static_cast<u32>(l.rows))) return 0;
  }

  if (!k.clut_sent) {
    clut_send();
    k.clut_sent = 1;
  }
  u64 tex0 = gs_set(gs_set(k.tex0, TEX0_CSA, static_cast<u64>(flags & FONT_PALETTE)), TEX0_CLD, 0);
  font_kanji_build(k.write, l, bank, tex0);
  std::memcpy(ee_ptr(k.work + 4 * static_cast<u32>(k.count), 4), &k.write, 4);
  k.write += bytes;

  s32 width = 0;
  for (int r = 0; r < l.rows; r++) width += l.row_w[r];
  if (flags & FONT_CENTRE) x -= static_cast<f32>(width) * st.sx / 2.0f;
  if (flags & FONT_RIGHT) x -= static_cast<f32>(width) * st.sx;

  f32 left = x, cell = static_cast<f32>(l.cell), area = static_cast<f32>(FONT_KANJI_AREA_W);
  for (int r = 0; r < l.rows; r++) {
    // The quad is exactly as wide and high as its glyphs at the scale: one
    // pixel more would stretch the row and repeat a column of texels (and
    // a row), which thickens the strokes of the glyphs it falls on.
    f32 right = left + static_cast<f32>(l.row_w[r]) * st.sx;
    u64 bits = r == 0 ? gs_val(GIFMARK_GLYPHS, 1) | gs_val(GIFMARK_STRING, static_cast<u64>(k.count)) : 0;
    font_put_strip(GS_TARGET_LAYER, st, bits, 0.0f, static_cast<f32>(r) * cell / area,
                   static_cast<f32>(l.row_w[r]) / area, static_cast<f32>(r + 1) * cell / area, left, y, right,
                   y + cell * st.sy);
    left = right;
  }
  for (int i = 0; i < MAX_SYMBOL_POS; i++)
    if (l.symbol[i]) font_put_symbol(l.symbol[i] - 1, flags, x + static_cast<f32>(SYMBOL_ADVANCE * i), y);
  k.count++;
  return width;
}

u16 sjis_to_jis(u16 code) {
  int hi = code >> 8, lo = code & 0xFF;
  hi -= hi <= 0x9F ? 0x71 : 0xB1;
  hi = hi * 2 + 1;
  if (lo > 0x7F) lo--;
  if (lo >= 0x9E) {
    lo -= 0x7D;
    hi++;
  } else {
    lo -= 0x1F;
  }
  return static_cast<u16>((hi & 0xFF) << 8 | (lo & 0xFF));
}

int font_load_bank(int bank, u8* buffer) {
  if (bank < 0 || bank >= BANKS) return 0;
  g_kanji_w->bank[bank] = buffer;
  s32 id = bank == 0 ? lzq_push(ee_ptr(FONT_BANK0_ADDR, FONT_BANK0_PACKED), FONT_BANK0_PACKED, buffer, FONT_BANK0_BYTES)
                     : lzq_push(ee_ptr(FONT_PALETTE_ADDR, FONT_PALETTE_FILE), FONT_PALETTE_FILE, buffer,
                                FONT_BANK26_BYTES);
  return id != 0;
}

int font_bank_done() { return lzq_done(0); }
void font_bank_release(int) {}
void font_bank_bind(int) {}
