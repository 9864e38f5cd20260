// Shift-JIS glyph bank 0 and the kanji palette file. Every character of the
// JIS X 0208 rows and the special characters of row 13 is drawn 22 by 22
// from a Japanese Gothic, the single-byte characters (ASCII and the
// half-width katakana) in the left half of a cell, all with the drop shadow
// of the other system fonts, in the bank's order (render/font_bank.h). The
// palette file holds the first eight text palettes as the kanji CLUT's
// colours.
//
// Fewer coverage steps than the sheets use keep the packed bank inside its
// area of the data pack.
#include "tools/sysfont/sysfont.h"

#include "render/font.h"      // FONT_PALETTE_BYTES, FONT_PALETTE_FILE
#include "render/font_bank.h" // glyph numbers and the bank layout
#include "render/tcb/tcb.h"   // tcb_read, TCB_T4

#include <iconv.h> // the code page conversion

#include <cstdio>  // fprintf
#include <cstdlib> // exit
#include <cstring> // memcpy

namespace {

constexpr int CELL = FONT_CELL22;
constexpr int HALF = CELL / 2;
constexpr int GLYPH_SIZE = 20;  // pixels of the em, a one-pixel margin each side
constexpr int BASELINE = 18;    // the em box centred on the cell
constexpr int LEVELS = 6;       // coverage steps
constexpr int SHADOWS = 1;      // shadow steps

// The Unicode character of a two-byte Shift_JIS code (Windows code page
// 932), 0 when the code page has none.
u32 sjis_unicode(u32 lead, u32 trail) {
  static iconv_t cd = iconv_open("UCS-4LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::fprintf(stderr, "sysfont: the C library cannot convert the Shift_JIS code page\n");
    std::exit(1);
  }
  char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  u32 out = 0;
  char* ip = in;
  char* op = reinterpret_cast<char*>(&out);
  size_t il = 2, ol = 4;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  return iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) ? 0 : out;
}

// The Shift_JIS code of a JIS X 0208 row and column (both from 0x21).
void jis_to_sjis(u32 row, u32 col, u32* lead, u32* trail) {
  *lead = ((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0);
  if (row & 1)
    *trail = col + (col >= 0x60 ? 0x20 : 0x1F);
  else
    *trail = col + 0x7E;
}

void put_glyph(std::vector<u8>* bank, s32 index, u32 code, bool half) {
  int w = half ? HALF : CELL;
  std::vector<u8> cov = pic_glyph(PIC_GOTHIC, GLYPH_SIZE, code, w, CELL, BASELINE, false, half ? 0 : 1);
  Sheet s = sheet_new(CELL, CELL);
  sheet_put_cell(&s, 0, 0, w, CELL, cov);
  PicIndexed p = sheet_indexed(s, LEVELS, SHADOWS);
  u8* g = bank->data() + static_cast<size_t>(index) * FONT_GLYPH22_BYTES;
  for (size_t i = 0; i < p.index.size(); i++) g[i / 2] |= static_cast<u8>(p.index[i] << (4 * (i & 1)));
}

} // namespace

std::vector<u8> kanji_bank0() {
  std::vector<u8> bank(FONT_BANK0_BYTES, 0);
  // Rows 0x21-0x74 hold JIS X 0208 and, in row 0x2D, the special characters;
  // the rows above are not drawn (their glyph numbers meet the single-byte
  // characters').
  for (u32 row = 0x21; row <= 0x74; row++)
    for (u32 col = 0x21; col <= 0x7E; col++) {
      s32 g = font_jis_glyph(row << 8 | col);
      if (g <= 0) continue; // the ideographic space shows the space
      u32 lead, trail;
      jis_to_sjis(row, col, &lead, &trail);
      if (u32 code = sjis_unicode(lead, trail)) put_glyph(&bank, font_bank0_index(g), code, false);
    }
  for (u32 c = 0x21; c < 0xE0; c++) {
    if (!font_is_single(c) || c == 0x7F || c == 0xA0 || font_is_symbol(c)) continue;
    u32 code = c < 0x80 ? c : 0xFF61 + (c - 0xA1);
    put_glyph(&bank, font_bank0_index(font_single_glyph(c)), code, true);
  }
  return bank;
}

std::vector<u8> kanji_palette_file() {
  // The colours as the picture file stores its CLUT, taken from a
  // one-line picture with the text palettes.
  PicIndexed p;
  p.w = 32, p.h = 1;
  p.index.assign(32, 0);
  p.palette = sysfont_palettes();
  std::vector<u8> pict = pic_tcb_indexed(p, TCB_T4);
  TcbInfo info;
  if (tcb_read(pict.data(), static_cast<u32>(pict.size()), &info) != TCB_OK) {
    std::fprintf(stderr, "sysfont: the palette picture does not read back\n");
    std::exit(1);
  }
  std::vector<u8> out(FONT_PALETTE_FILE, 0);
  std::memcpy(out.data(), pict.data() + TCB_HEADER_BYTES + info.image_bytes + TCB_TAG_BYTES, FONT_PALETTE_BYTES);
  return out;
}

bool kanji_preview(const std::string& path, const std::vector<u8>& bank, int first, int count) {
  constexpr int per_row = 64;
  PicIndexed p;
  p.w = per_row * CELL;
  p.h = (count + per_row - 1) / per_row * CELL;
  p.index.assign(static_cast<size_t>(p.w) * p.h, 0);
  p.palette = sysfont_palettes();
  for (int k = 0; k < count; k++) {
    const u8* g = bank.data() + static_cast<size_t>(first + k) * FONT_GLYPH22_BYTES;
    if ((first + k + 1) * FONT_GLYPH22_BYTES > bank.size()) break;
    for (int i = 0; i < CELL * CELL; i++) {
      int x = k % per_row * CELL + i % CELL, y = k / per_row * CELL + i / CELL;
      p.index[static_cast<size_t>(y) * p.w + x] = (g[i / 2] >> (4 * (i & 1))) & 15;
    }
  }
  return sysfont_preview(path, p, 0, 1);
}
