// Shift-JIS text by its upload lists, its quads in the sorted layers and the
// kanji CLUT in VRAM: code conversion and bank offsets, the rows of the
// glyph area, the once-a-frame CLUT, and strings that break the limits.
#include "render/font.h"
#include "render/font_bank.h"
#include "render/gs_regs.h"
#include "render/gs_state.h"
#include "tests/render/font_env.h"

#include "platform/dma/dma.h"
#include "platform/ee/ee.h"
#include "platform/gs/gs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr u32 WORK = 0x00100000;
constexpr u32 WORK_SIZE = 0x40000;
constexpr int STRINGS = 16;

// One glyph upload of a list: where it goes and the bank index its first
// two bytes name (the test bank marks every glyph with its index).
struct Upload {
  u32 x, y;
  int index;
  bool blank;
};

std::vector<Upload> list_uploads(u32 addr) {
  std::vector<Upload> out;
  Upload u = {};
  for (;;) {
    const gs_qword* tag = reinterpret_cast<const gs_qword*>(ee_ptr(addr, 16));
    u32 qwc = tag->lo & 0xFFFF, id = (tag->lo >> 28) & 7;
    const gs_qword* d = reinterpret_cast<const gs_qword*>(ee_ptr(addr + 16, qwc * 16));
    for (u32 i = 0; i < qwc; i++)
      if (d[i].hi == GS_TRXPOS) u.x = gs_get(d[i].lo, TRXPOS_DSAX), u.y = gs_get(d[i].lo, TRXPOS_DSAY);
    if (gs_get(d[0].lo, GIFTAG_FLG) == GIF_FLG_IMAGE) {
      const u8* px = reinterpret_cast<const u8*>(d + 1);
      u.index = px[0] | px[1] << 8;
      u.blank = true;
      for (u32 i = 0; i < FONT_GLYPH22_BYTES; i++) u.blank = u.blank && px[i] == 0;
      out.push_back(u);
    }
    if (id == DMA_TAG_RET) return out;
    addr += 16 + qwc * 16;
  }
}

class Kanji : public testing::Test {
protected:
  void SetUp() override {
    font_env_reset();
    bank.assign(FONT_BANK0_BYTES, 0x11);
    for (u32 k = 0; (k + 1) * FONT_GLYPH22_BYTES <= FONT_BANK0_BYTES; k++) {
      bank[k * FONT_GLYPH22_BYTES] = static_cast<u8>(k);
      bank[k * FONT_GLYPH22_BYTES + 1] = static_cast<u8>(k >> 8);
    }
    ASSERT_EQ(font_load_bank(0, bank.data()), 1);
    u32* pal = reinterpret_cast<u32*>(ee_ptr(FONT_PALETTE_ADDR, FONT_PALETTE_BYTES));
    for (u32 i = 0; i < 128; i++) pal[i] = 0x80000000u | i;
    font_kanji_set_work(WORK, STRINGS, WORK_SIZE);
  }
  std::vector<u8> bank;
};

std::string repeat(const char* s, int n) {
  std::string out;
  for (int i = 0; i < n; i++) out += s;
  return out;
}

TEST_F(Kanji, CodesReachTheirGlyphsInTheBank) {
  struct Case {
    const char* text;
    u16 jis;     // 0 for single-byte text
    u32 offset;  // of the glyph uploaded
  };
  const Case k_cases[] = {
      {"\x82\xA0", 0x2422, 68244},  // hiragana a, the first cell of row 4
      {"\x88\x9F", 0x3021, 340978}, // the first kanji
      {"A", 0, 1941082},
      {" ", 0, 1933096},            // the space
      {"\x81\x40", 0x2121, 1933096}, // the ideographic space draws the space
  };
  EXPECT_EQ(g_font_env.lz_src, ee_ptr(FONT_BANK0_ADDR, 1));
  EXPECT_EQ(g_font_env.lz_cap, FONT_BANK0_BYTES);
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.text);
    if (c.jis) {
      u16 code = static_cast<u16>(static_cast<u8>(c.text[0]) << 8 | static_cast<u8>(c.text[1]));
      EXPECT_EQ(sjis_to_jis(code), c.jis);
    }
    font_kanji_frame_reset();
    font_put_kanji(c.text, 0, 0, 0);
    std::vector<Upload> u = list_uploads(font_kanji_list(0));
    ASSERT_EQ(u.size(), 1u);
    EXPECT_EQ(static_cast<u32>(u[0].index) * FONT_GLYPH22_BYTES, c.offset);
  }
}

TEST_F(Kanji, LongLinesFillRowsDrawnSideBySide) {
  font_put_kanji("A", 0, 0, 0); // the frame's string 0
  gs_pkt_reset();
  std::string text = repeat("\x82\xA0", 24);
  EXPECT_EQ(font_put_kanji(text.c_str(), 0, -100, 10), 24 * 22);

  std::vector<Upload> u = list_uploads(font_kanji_list(1));
  ASSERT_EQ(u.size(), 24u);
  const u32 k_rows[3][2] = {{0, 11}, {22, 11}, {44, 2}}; // y, glyphs
  size_t g = 0;
  for (const auto& r : k_rows)
    for (u32 i = 0; i < r[1]; i++, g++) {
      EXPECT_EQ(u[g].y, r[0]) << "glyph " << g;
      EXPECT_EQ(u[g].x, 22 * i) << "glyph " << g;
    }

  std::vector<FontPacket> q = font_env_glyphs(GS_TARGET_LAYER);
  ASSERT_EQ(q.size(), 3u);
  // Only the first quad calls the string's list, by its number.
  EXPECT_EQ(q[0].tag >> 28 & 1, 1u);
  EXPECT_EQ(q[0].tag >> 29 & 0xFF, 1u);
  EXPECT_EQ(q[1].tag >> 28 & 1, 0u);
  const f32 k_edges[4] = {-100, -100 + 242, -100 + 484, -100 + 484 + 44};
  for (int r = 0; r < 3; r++) {
    SCOPED_TRACE(testing::Message() << "row " << r);
    EXPECT_EQ(gs_to_screen_x(qw_int(q[r].data[2], 0)), k_edges[r]);
    EXPECT_EQ(gs_to_screen_x(qw_int(q[r].data[8], 0)), k_edges[r + 1]);
    EXPECT_EQ(qw_float(q[r].data[0], 1), static_cast<f32>(22 * r) / 256.0f);
    EXPECT_EQ(qw_float(q[r].data[7], 0), r < 2 ? 242.0f / 256.0f : 44.0f / 256.0f);
  }
}

// A row's quad is exactly its glyphs' size at the scale: one pixel more
// stretches the row and repeats a column and a row of texels, which draws
// the glyphs it falls on bold.
TEST_F(Kanji, RowsDrawAtTheirGlyphsSize) {
  struct Case {
    const char* name;
    f32 scale;
  };
  const Case k_cases[] = {{"natural", 1}, {"twice", 2}, {"shrunk", 0.75f}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    gs_pkt_reset();
    font_kanji_frame_reset();
    font_set_scale(c.scale, c.scale);
    EXPECT_EQ(font_put_kanji("Hi\x82\xA0", FONT_SCALE, 20, 8), 11 + 11 + 22);
    std::vector<FontPacket> q = font_env_glyphs(GS_TARGET_LAYER);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(gs_to_screen_x(qw_int(q[0].data[2], 0)), 20.0f);
    EXPECT_EQ(gs_to_screen_y(qw_int(q[0].data[2], 1)), 8.0f);
    EXPECT_EQ(gs_to_screen_x(qw_int(q[0].data[8], 0)), 20 + 44 * c.scale);
    EXPECT_EQ(gs_to_screen_y(qw_int(q[0].data[8], 1)), 8 + 22 * c.scale);
    EXPECT_EQ(qw_float(q[0].data[7], 0), 44.0f / 256.0f);
  }
  font_set_scale(1, 1);
}

TEST_F(Kanji, TheClutGoesToVramWithTheFramesFirstString) {
  font_put_kanji("A", 0, 0, 0);
  font_put_kanji("B", 0, 0, 0);
  EXPECT_EQ(g_font_env.clut_sends, 1);
  // The first 128 colours from the palette file, in its order; the rest 0.
  EXPECT_EQ(host_gs_pixel_read(GS_PSMCT32, FONT_KANJI_CBP, 1, 0, 0), 0x80000000u);
  EXPECT_EQ(host_gs_pixel_read(GS_PSMCT32, FONT_KANJI_CBP, 1, 15, 7), 0x8000007Fu);
  EXPECT_EQ(host_gs_pixel_read(GS_PSMCT32, FONT_KANJI_CBP, 1, 0, 8), 0u);
  font_kanji_frame_reset();
  font_put_kanji("C", 0, 0, 0);
  EXPECT_EQ(g_font_env.clut_sends, 2);
}

TEST_F(Kanji, StringsBeyondTheLimitsAreCutOrRefused) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    size_t glyphs;
    size_t quads;
  };
  const Case k_cases[] = {
      {"a lead byte before the end ends the string", "A\x82", 11, 1, 1},
      {"a glyph past the bank is blank", "\xFC\xFC", 22, 1, 1},
      {"eight rows at most", repeat("\x88\x9F", 200), 8 * 11 * 22, 88, 8},
      {"an empty string", "", 0, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    font_kanji_frame_reset();
    gs_pkt_reset();
    EXPECT_EQ(font_put_kanji(c.text.c_str(), 0, 0, 0), c.width);
    std::vector<Upload> u = list_uploads(font_kanji_list(0));
    EXPECT_EQ(u.size(), c.glyphs);
    EXPECT_EQ(font_env_glyphs(GS_TARGET_LAYER).size(), c.quads);
    if (c.text == "\xFC\xFC") {
      EXPECT_TRUE(u[0].blank);
    }
  }
}

TEST_F(Kanji, NoStringPastTheIndexTableOrTheWorkBuffer) {
  font_kanji_set_work(WORK, 2, WORK_SIZE);
  EXPECT_EQ(font_put_kanji("A", 0, 0, 0), 11);
  EXPECT_EQ(font_put_kanji("B", 0, 0, 0), 11);
  EXPECT_EQ(font_put_kanji("C", 0, 0, 0), 0);
  EXPECT_EQ(font_env_glyphs(GS_TARGET_LAYER).size(), 2u);

  // Room for the index table and one list of one glyph.
  gs_pkt_reset();
  font_kanji_set_work(WORK, 4, 16 + FONT_LIST_FIXED + FONT_LIST_GLYPH22);
  EXPECT_EQ(font_put_kanji("AB", 0, 0, 0), 0);
  EXPECT_EQ(font_put_kanji("A", 0, 0, 0), 11);
  EXPECT_EQ(font_put_kanji("A", 0, 0, 0), 0);
  EXPECT_EQ(font_env_glyphs(GS_TARGET_LAYER).size(), 1u);
}

TEST_F(Kanji, SymbolsOnlyForSingleByteCodes) {
  // A double-byte character whose trail byte is 0xB1, then the byte 0xB2.
  font_put_kanji("\x83\xB1\xB2", 0x100, 50, 0);
  std::vector<FontPacket> s = font_env_glyphs(GS_TARGET_CH2);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(gs_to_screen_x(qw_int(s[0].data[2], 0)), 50.0f + 22.0f);
  EXPECT_EQ(qw_int(s[0].data[1], 0), 16 * 11 + 1); // symbol 1
  // Under the symbol the glyph area shows the space.
  std::vector<Upload> u = list_uploads(font_kanji_list(0));
  ASSERT_EQ(u.size(), 2u);
  EXPECT_EQ(u[1].index, FONT_BANK0_SPACE);
}

TEST_F(Kanji, AStringAfterA3dRunDrawsWithAQOfOne) {
  // A run of the 3D layer leaves the Q of its last ST in the GIF; the
  // string's first quad must not take it, or its texels fall off the glyphs.
  host_gs_reset();
  const f32 q = 1.0f / 1024.0f;
  u32 qbits;
  std::memcpy(&qbits, &q, 4);
  const gs_qword run[2] = {{gs_gif_tag(1, 1, 0, 0, GIF_FLG_PACKED, 1), gs_gif_regs({GS_ST})},
                           {0, static_cast<u64>(qbits)}};
  gs_gif_write(reinterpret_cast<const u8*>(run), 2);
  font_put_kanji("A", 0, 0, 0);
  std::vector<FontPacket> g = font_env_glyphs(GS_TARGET_LAYER);
  ASSERT_EQ(g.size(), 1u);
  std::vector<gs_qword> packet = {{g[0].tag, g[0].regs}};
  packet.insert(packet.end(), g[0].data.begin(), g[0].data.end());
  gs_gif_write(reinterpret_cast<const u8*>(packet.data()), static_cast<u32>(packet.size()));
  u32 got_bits = gs_get(gs_reg_read(GS_RGBAQ), RGBAQ_Q);
  f32 got;
  std::memcpy(&got, &got_bits, 4);
  EXPECT_EQ(got, 1.0f);
}

TEST_F(Kanji, OffDrawsNothing) {
  font_init();
  EXPECT_EQ(font_put_kanji("A", 0, 0, 0), 0);
  EXPECT_EQ(font_kanji_list(0), 0u);
  EXPECT_EQ(g_font_env.clut_sends, 0);
}

} // namespace
