// The drawn system font files as the game reads them: the packed glyph bank
// fits its area and unpacks to the bank's size with each glyph at its
// place, the palette file holds the text colours as the CLUT upload needs
// them, and the 20-dot font and the symbols keep their ink inside their
// cells.
#include "render/font.h"
#include "render/font_bank.h"
#include "render/tcb/tcb.h"
#include "src/CS/cs_font/cs_font_table.h"
#include "tools/lz/lz_encode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

std::vector<u8> read(const char* path) {
  std::vector<u8> out;
  FILE* f = std::fopen(path, "rb");
  if (!f) return out;
  u8 buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  std::fclose(f);
  return out;
}

// The pixel (x, y) of a 4-bit picture row by row, w wide.
int px4(const u8* p, int w, int x, int y) { return (p[(y * w + x) / 2] >> (4 * ((y * w + x) & 1))) & 15; }

// Columns [x0, x1) of glyph `index` that hold ink (index 4 and up).
int ink_in(const std::vector<u8>& bank, s32 index, int x0, int x1) {
  int n = 0;
  for (int y = 0; y < FONT_CELL22; y++)
    for (int x = x0; x < x1; x++) n += px4(&bank[index * FONT_GLYPH22_BYTES], FONT_CELL22, x, y) >= 4;
  return n;
}

TEST(SysfontFiles, GlyphBankHoldsEachCharacterAtItsPlace) {
  std::vector<u8> packed = read(BANK0);
  ASSERT_FALSE(packed.empty());
  EXPECT_LE(packed.size(), FONT_BANK0_PACKED);
  std::vector<u8> bank;
  const char* error = nullptr;
  ASSERT_TRUE(lza_decode_all(packed.data(), packed.size(), &bank, &error)) << error;
  ASSERT_EQ(bank.size(), FONT_BANK0_BYTES);

  struct Case {
    const char* name;
    s32 glyph;
    bool ink, half; // half: ink only in the left half of the cell
  };
  const Case k_cases[] = {
      {"hiragana a", font_jis_glyph(0x2422), true, false},
      {"the first kanji", font_jis_glyph(0x3021), true, false},
      {"the last kanji of the second level", font_jis_glyph(0x7426), true, false},
      {"circled one, row 13", font_jis_glyph(0x2D21), true, false},
      {"long vowel mark", font_jis_glyph(0x213C), true, false},
      {"A", font_single_glyph('A'), true, true},
      {"half-width katakana wo", font_single_glyph(0xA6), true, true},
      {"the space", font_single_glyph(' '), false, false},
      {"an unassigned cell", font_jis_glyph(0x2230), false, false},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    s32 index = font_bank0_index(c.glyph);
    EXPECT_EQ(ink_in(bank, index, 0, FONT_CELL22 / 2) > 0, c.ink);
    if (c.ink) {
      EXPECT_EQ(ink_in(bank, index, FONT_CELL22 / 2, FONT_CELL22) == 0, c.half);
    }
  }
}

TEST(SysfontFiles, PaletteFileHoldsTheTextColoursInClutOrder) {
  std::vector<u8> pal = read(KANJI_PALETTE);
  ASSERT_EQ(pal.size(), FONT_PALETTE_FILE);
  auto colour = [&](u32 i) {
    const u8* p = &pal[4 * tcb_clut_place(i, 256)];
    return static_cast<u32>(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24);
  };
  EXPECT_EQ(colour(0), 0u);            // clear
  EXPECT_EQ(colour(15), 0x80FFFFFFu);  // palette 0: full coverage is opaque white
  EXPECT_EQ(colour(16 * 7 + 15) >> 24, 0x80u);
  EXPECT_LT(colour(2) >> 24, 0x80u);   // the shadow is translucent
  for (u32 i = FONT_PALETTE_BYTES; i < pal.size(); i++) ASSERT_EQ(pal[i], 0) << "byte " << i;
}

TEST(SysfontFiles, TwentyDotFontAndSymbolsKeepInkInTheirCells) {
  std::vector<u8> f20 = read(FONT20), sym = read(SYMBOLS);
  TcbInfo info;
  ASSERT_EQ(tcb_read(f20.data(), static_cast<u32>(f20.size()), &info), TCB_OK);
  EXPECT_LE(f20.size(), 13u * 2048);
  EXPECT_EQ(info.type, static_cast<u32>(TCB_T4));
  EXPECT_EQ(info.colors, 256u);
  const u8* px = &f20[TCB_HEADER_BYTES + TCB_TAG_BYTES];
  int w = static_cast<int>(info.w);
  // Every drawn character has ink, and none in the column its neighbour's
  // shadow needs: the last column of its width.
  for (int c = '!'; c < 127; c++) {
    const csxx20_pos& g = csxx20_pos_table[c];
    int ink = 0, last = 0;
    for (int y = 0; y < CSXX20_CELL_H; y++)
      for (int x = g.x; x < g.x + g.w; x++) {
        bool on = px4(px, w, x, csxx20_row(static_cast<u32>(c)) * CSXX20_CELL_H + y) >= 4;
        ink += on;
        last += on && x == g.x + g.w - 1;
      }
    EXPECT_GT(ink, 0) << "character " << c;
    EXPECT_EQ(last, 0) << "character " << c;
  }

  ASSERT_EQ(tcb_read(sym.data(), static_cast<u32>(sym.size()), &info), TCB_OK);
  EXPECT_LE(sym.size(), 2048u);
  for (int n = 0; n < 3; n++) {
    int ink = 0;
    for (int y = 0; y < 22; y++)
      for (int x = 11 * n; x < 11 * n + 11; x++) ink += px4(&sym[TCB_HEADER_BYTES + TCB_TAG_BYTES], info.w, x, y) != 0;
    EXPECT_GT(ink, 20) << "symbol " << n;
  }
}

} // namespace
