// System-font text by the packets it writes into channel 2: the glyphs a
// string, a number and a symbol become, their placement and their texture
// register writes.
#include "render/font.h"
#include "render/gs_state.h"
#include "tests/render/font_env.h"

#include "platform/gs/gs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SysFont : public testing::Test {
protected:
  void SetUp() override { font_env_reset(); }
};

// The characters that the triangle strips of fonts 0-3 show, read back
// from their texture coordinates.
std::string strip_text(int font) {
  const tex_slot& t = g_font_env.sys[font];
  const font_cell c = font_cell_table[font];
  std::string s;
  for (const FontPacket& p : font_env_glyphs(GS_TARGET_CH2)) {
    int col = static_cast<int>(qw_float(p.data[0], 0) * t.rw / static_cast<f32>(c.w) + 0.5f);
    int row = static_cast<int>(qw_float(p.data[0], 1) * t.rh / static_cast<f32>(c.h) + 0.5f);
    s += static_cast<char>(32 + col * 16 + row);
  }
  return s;
}

// The TEX0 values written into channel 2, in order.
std::vector<u64> tex0_writes() {
  std::vector<u64> v;
  for (const FontPacket& p : font_env_packets(GS_TARGET_CH2))
    if (!gs_get(p.tag, GIFTAG_PRE) && p.data.size() == 1 && p.data[0].hi == GS_TEX0_1) v.push_back(p.data[0].lo);
  return v;
}

TEST_F(SysFont, NumbersKeepTheirDigitCount) {
  struct Case {
    s32 value, digits;
    const char* want;
    f32 first_x; // where the first glyph starts, drawn at x 0 in font 1
  };
  const Case k_cases[] = {
      {7, 3, "007", 0}, {1234, 2, "34", 0}, {0, 0, "", 0}, {-5, 0, "-5", -8}, {1234, 0, "1234", 0},
      {0, 2, "00", 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << c.value << " in " << c.digits << " digits");
    font_env_reset();
    font_put_num(c.value, c.digits, 0x10, 0, 0);
    EXPECT_EQ(strip_text(1), c.want);
    std::vector<FontPacket> g = font_env_glyphs(GS_TARGET_CH2);
    if (!g.empty()) {
      EXPECT_EQ(gs_to_screen_x(qw_int(g[0].data[2], 0)), c.first_x);
    }
  }
}

TEST_F(SysFont, FlagsPickFontPaletteColourAndCentre) {
  font_set_rgba(10, 20, 30, 40);
  font_puts("AB", 0x531, 100, 0);
  EXPECT_EQ(strip_text(3), "AB");
  std::vector<FontPacket> g = font_env_glyphs(GS_TARGET_CH2);
  ASSERT_EQ(g.size(), 2u);
  // Colour from the text state, alpha not (no 0x1000); centred: two 16-pixel cells.
  EXPECT_EQ(qw_int(g[0].data[1], 0), 10);
  EXPECT_EQ(qw_int(g[0].data[1], 2), 30);
  EXPECT_EQ(qw_int(g[0].data[1], 3), 128);
  EXPECT_EQ(gs_to_screen_x(qw_int(g[0].data[2], 0)), 84.0f);
  EXPECT_EQ(gs_to_screen_x(qw_int(g[1].data[8], 0)), 116.0f);
  // The whole CLUT is loaded, then palette 1 is used.
  std::vector<u64> t = tex0_writes();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(gs_get(t[0], TEX0_PSM), static_cast<u32>(GS_PSMT8));
  EXPECT_EQ(gs_get(t[0], TEX0_CLD), 1u);
  EXPECT_EQ(gs_get(t[1], TEX0_PSM), static_cast<u32>(GS_PSMT4));
  EXPECT_EQ(gs_get(t[1], TEX0_CSA), 1u);
  EXPECT_EQ(gs_get(t[1], TEX0_CLD), 0u);
}

TEST_F(SysFont, TwentyDotFontAdvancesByItsWidths) {
  struct Case {
    const char* name;
    s32 flags;
    f32 want_b; // x of B after A and a space, from x 0
  };
  const Case k_cases[] = {{"one-pixel gaps", 0x40, 12 + 1 + 8}, {"tight", 0x2040, 12 + 4}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    font_env_reset();
    font_puts("A B", c.flags, 0, 0);
    std::vector<FontPacket> g = font_env_glyphs(GS_TARGET_CH2);
    ASSERT_EQ(g.size(), 2u); // the space draws nothing
    EXPECT_EQ(gs_to_screen_x(qw_int(g[0].data[2], 0)), 0.0f);
    EXPECT_EQ(gs_to_screen_x(qw_int(g[0].data[4], 0)), 12.0f); // A is 12 wide, not scaled
    EXPECT_EQ(gs_to_screen_x(qw_int(g[1].data[2], 0)), c.want_b);
    // B's texels: after @ and A in the row from 64, 11 wide, 20 high.
    EXPECT_EQ(qw_int(g[1].data[1], 0), 16 * 25 + 1);
    EXPECT_EQ(qw_int(g[1].data[1], 1), 16 * 40 + 1);
    EXPECT_EQ(qw_int(g[1].data[3], 0), 16 * 36);
    EXPECT_EQ(qw_int(g[1].data[3], 1), 16 * 60);
  }
}

// Scaled twenty-dot text draws each glyph at the size it advances by:
// drawn at its natural size it would leave gaps (or overlap when shrunk).
TEST_F(SysFont, TwentyDotGlyphsTakeTheScale) {
  struct Case {
    const char* name;
    f32 sx, sy;
    s32 flags;
    f32 want_x; // where A starts
  };
  const Case k_cases[] = {{"twice", 2, 1.5f, 0x840, 0},
                          {"half", 0.5f, 0.5f, 0x840, 0},
                          {"twice, centred", 2, 2, 0xC40, -(2 * 12 + 1 + 2 * 11 + 1) / 2.0f}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    font_env_reset();
    font_set_scale(c.sx, c.sy);
    font_puts("AB", c.flags, 0, 0);
    std::vector<FontPacket> g = font_env_glyphs(GS_TARGET_CH2);
    ASSERT_EQ(g.size(), 2u);
    f32 a = c.want_x, b = a + 12 * c.sx + 1; // A is 12 wide, B 11
    EXPECT_EQ(gs_to_screen_x(qw_int(g[0].data[2], 0)), a);
    EXPECT_EQ(gs_to_screen_x(qw_int(g[0].data[4], 0)), a + 12 * c.sx);
    EXPECT_EQ(gs_to_screen_y(qw_int(g[0].data[4], 1)), 20 * c.sy);
    EXPECT_EQ(gs_to_screen_x(qw_int(g[1].data[2], 0)), b);
    EXPECT_EQ(gs_to_screen_x(qw_int(g[1].data[4], 0)), b + 11 * c.sx);
  }
  font_set_scale(1, 1);
}

TEST_F(SysFont, NothingWithoutTheSlot) {
  g_font_env.sys[3].flg = 0;
  g_font_env.sys[5].flg = 0;
  font_puts("A", 0x30, 0, 0);
  font_put_symbol(0, 0, 0, 0);
  EXPECT_TRUE(font_env_packets(GS_TARGET_CH2).empty());
}

TEST_F(SysFont, SymbolLoadsTheWholeClutBeforeItsPalette) {
  font_set_z(100);
  font_put_symbol(2, 0x203, 10, 20);
  std::vector<u64> t = tex0_writes();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(gs_get(t[0], TEX0_PSM), static_cast<u32>(GS_PSMT8));
  EXPECT_EQ(gs_get(t[0], TEX0_CSA), 0u);
  EXPECT_EQ(gs_get(t[0], TEX0_CLD), 1u);
  EXPECT_EQ(gs_get(t[1], TEX0_CSA), 3u);
  std::vector<FontPacket> g = font_env_glyphs(GS_TARGET_CH2);
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(qw_int(g[0].data[1], 0), 16 * 22 + 1);
  EXPECT_EQ(qw_int(g[0].data[3], 0), 16 * 33);
  EXPECT_EQ(qw_int(g[0].data[3], 1), 352);
  EXPECT_EQ(qw_int(g[0].data[2], 2), 101); // the text priority + 1
}

} // namespace
