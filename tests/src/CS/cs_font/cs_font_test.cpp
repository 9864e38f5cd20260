// The caller-texture fonts: their metrics tables, and where their sprites
// land.
#include "src/CS/cs_font/cs_font.h"
#include "tests/render/font_env.h"

#include <gtest/gtest.h>

namespace {

// x is where a character's cell starts in its row and w its width, so 'A' starts at 13 in the
// 20-dot table, after '@'.
TEST(CsFontTables, EdgesAreRunningSumsOfEachRow) {
  struct Case {
    const char* name;
    int c, x, w;
    int table; // 20, 24 or 28
  };
  const Case k_cases[] = {
      {"control character", 10, 0, 8, 20},    {"space starts its row", 32, 0, 8, 20},
      {"A after @", 'A', 13, 12, 20},          {"last of a row", 47, 126, 12, 20},
      {"24-dot: ! lies 6 further", 33, 16, 8, 24}, {"24-dot: 0 starts its row", '0', 0, 16, 24},
      {"24-dot control character", 9, 0, 6, 24},   {"28-dot: A after @", 'A', 23, 18, 28},
      {"28-dot: last character", 255, 272, 13, 28},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // A table number other than 20 or 24 reads the 28-dot metrics.
    int x = c.table == 20 ? csxx20_pos_table[c.c].x : (c.table == 24 ? csxx24_pos_table : mnxx28_pos_table)[c.c].x;
    int w = c.table == 20 ? csxx20_pos_table[c.c].w : (c.table == 24 ? csxx24_pos_table : mnxx28_pos_table)[c.c].w;
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(w, c.w);
  }
  // Each character but the last advances by its width plus one dot: 'A' is 12 wide and counts 13,
  // the space 8 and counts 9, and the closing 'B' just 12.
  EXPECT_EQ(GetCSXX20Len("A B"), 13 + 9 + 12);
  EXPECT_EQ(CsGetFontLength(1, "%d", 42), 36);
  EXPECT_EQ(CsGetFontLength(2, "AB"), 0);
}

TEST(CsFontDraw, LineFeedReturnsToTheStartOneLineDown) {
  font_env_reset();
  CsFontPuts(-20, 30, "A\nB", 100, 500, 3, 64, 42, 0x1000);
  EXPECT_EQ(g_font_env.used_slot, 42);
  std::vector<FontPacket> g = font_env_glyphs(GS_TARGET_LAYER);
  // Three characters give two packets, as the line feed draws nothing; the assert also guards the
  // indexing of g below.
  ASSERT_EQ(g.size(), 2u);
  // Vertex positions carry four fraction bits, so 384 raw units are 24 lines; the 2048 offset
  // cancels in the difference.
  auto y = [](const FontPacket& p) { return static_cast<f32>(qw_int(p.data[1], 1)) / 16.0f - 2048.0f; };
  EXPECT_EQ(gs_to_screen_x(qw_int(g[0].data[1], 0)), -20.0f);
  EXPECT_EQ(gs_to_screen_x(qw_int(g[1].data[1], 0)), -20.0f);
  EXPECT_EQ(y(g[1]) - y(g[0]), 24.0f);
}

TEST(CsFontDraw, TwentyDotFontCentresOnItsLength) {
  font_env_reset();
  // Opaque, so the sprites stay in channel 0.
  CSXX20Puts(0, 0, "AB", 128, 10, 0, 128, 7, 0x400);
  std::vector<FontPacket> g = font_env_glyphs(GS_TARGET_CH0);
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(gs_to_screen_x(qw_int(g[0].data[1], 0)), -12.0f); // (13 + 12) / 2 rounded toward zero
  // 'B' starts one advance after 'A': -12 + 13.
  EXPECT_EQ(gs_to_screen_x(qw_int(g[1].data[1], 0)), 1.0f);
}

} // namespace
