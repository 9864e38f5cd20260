// Textured sprites through the fast texel stage and through the general
// stage must leave local memory byte for byte the same, in AVX2 and SSE2:
// formats, wrap modes, filters, texel offsets, steps (whole, fractions
// under and over a texel, backwards), texture functions and writes, and
// rows wider than a row pair's writes take at a time.
#include "platform/gs/gs.h"
#include "tests/platform/gs/gs_packet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr u32 TEX_BLOCK = 9728;
constexpr u32 CLUT_BLOCK = 9472;

struct Case {
  const char* name;
  u32 psm, wms;
  u64 clamp_region; // MINU and MAXU
  bool bilinear;
  u32 tfx, tcc, rgba;
  u64 alpha; // ABE and ALPHA_1 when not 0
  u32 fbmsk;
  bool date; // destination alpha test
};

// Draws the sprites of one case `rounds` times (an upload into the
// texture before the last round when more than one) and returns local
// memory.
std::vector<u8> draw(const Case& c, bool fast, int rounds = 1) {
  gs_test_setup();
  host_gs_set_fast_path(fast);
  u32 seed = 2024;
  auto rnd = [&seed] { return seed = seed * 1103515245u + 12345u, seed ^ (seed >> 15) ^ (seed << 17); };
  for (u32 y = 0; y < 64; y++)
    for (u32 x = 0; x < 128; x++) host_gs_pixel_write(GS_PSMCT32, TEX_BLOCK, 2, x, y, rnd());
  for (u32 i = 0; i < 256; i++) host_gs_pixel_write(GS_PSMCT32, CLUT_BLOCK, 1, i & 15, i >> 4, rnd());
  for (u32 y = 0; y < 64; y++)
    for (u32 x = 0; x < 96; x++) host_gs_pixel_write(GS_PSMCT32, 0, 10, x, y, rnd());
  // A 32 by 16 texture.
  gs_reg_write(GS_TEX0_1, gs_val(TEX0_TBP0, TEX_BLOCK) | gs_val(TEX0_TBW, 2) | gs_val(TEX0_PSM, c.psm) |
                              gs_val(TEX0_TW, 5) | gs_val(TEX0_TH, 4) | gs_val(TEX0_TCC, c.tcc) |
                              gs_val(TEX0_TFX, c.tfx) | gs_val(TEX0_CBP, CLUT_BLOCK) | gs_val(TEX0_CLD, 1));
  gs_reg_write(GS_TEXA, gs_val(TEXA_TA0, 0x30) | gs_val(TEXA_TA1, 0xA0));
  gs_reg_write(GS_CLAMP_1, gs_val(CLAMP_WMS, c.wms) | gs_val(CLAMP_WMT, c.wms) | c.clamp_region);
  gs_reg_write(GS_TEX1_1, gs_val(TEX1_MMAG, c.bilinear) | gs_val(TEX1_MMIN, c.bilinear));
  gs_reg_write(GS_FRAME_1, gs_val(FRAME_FBW, 10) | gs_val(FRAME_PSM, GS_PSMCT32) | gs_val(FRAME_FBMSK, c.fbmsk));
  // Wide enough for a sprite of more chunks than a row pair's writes take
  // at a time (past the frame's width its pixels lie in the pages below).
  gs_reg_write(GS_SCISSOR_1, gs_val(SCISSOR_SCAX1, 1279) | gs_val(SCISSOR_SCAY1, 447));
  // Depth written as the field copy writes it.
  gs_reg_write(GS_ZBUF_1, gs_val(ZBUF_ZBP, 140) | gs_val(ZBUF_PSM, GS_PSMZ16S & 0xF));
  gs_reg_write(GS_TEST_1, gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_ALWAYS) |
                              gs_val(TEST_DATE, c.date));
  gs_reg_write(GS_ALPHA_1, c.alpha);
  gs_reg_write(GS_COLCLAMP, 1);
  u64 prim = gs_val(PRIM_TME, 1) | gs_val(PRIM_FST, 1) | gs_val(PRIM_ABE, c.alpha != 0);
  struct Sprite {
    float x0, y0, x1, y1;
    u32 u0, v0, u1, v1; // 10.4 texels
  };
  static const Sprite k_sprites[] = {
      {0, 0, 32, 8, 0, 0, 32 * 16, 8 * 16},                    // one texel per pixel from texel 0
      {3, 9, 50, 20, 8, 8, 47 * 16 + 8, 19 * 16 + 8},          // half a texel on, odd width
      {40, 0, 90, 12, 20 * 16 + 3, 5, 70 * 16 + 3, 12 * 16 + 5}, // across the right edge, 3/16 on
      {1.5f, 22, 60, 30, 16 * 13, 16 * 2, 16 * 13 + 16 * 58, 16 * 10}, // from a half pixel
      {0, 31, 64, 40, 0, 0, 128 * 16, 9 * 16},                 // two texels per pixel
      {64, 31, 96, 40, 40 * 16, 0, 8 * 16, 9 * 16},            // right to left
      {0, 41, 48, 52, 4, 0, 48 * 16 + 4, 22 * 16},             // two rows per line
      {50, 41, 80, 52, 0, 0, 12 * 16, 11 * 16},                // scaled down
      {0, 53, 64, 58, 16, 0, 64 * 16, 5 * 16},                 // just under a texel per pixel
      {64, 53, 96, 58, 0, 0, 45 * 16 + 5, 5 * 16},             // between one and two texels per pixel
      {0, 58, 40, 63, 30 * 16, 0, 3 * 16, 5 * 16},             // right to left, a fraction per pixel
      {8, 0, 36, 6, 8, 160, 28 * 16 + 4, 224},                 // under a texel per pixel, each its own
      {40, 12, 92, 18, 8, 16, 52 * 16 + 4, 100},               // the same across the right edge
      {0, 64, 1100, 68, 8, 0, 1100 * 16 + 4, 4 * 16},          // wider than 1024 pixels
  };
  for (int k = 0; k < rounds; k++) {
    if (k > 0 && k == rounds - 1) {
      std::vector<u8> bytes(16 * 16 * 4);
      for (u8& b : bytes) b = static_cast<u8>(rnd());
      gs_test_upload(GS_PSMCT32, TEX_BLOCK, 2, 8, 4, 16, 16, bytes);
    }
    for (const Sprite& s : k_sprites)
      gs_test_sprite(prim, s.x0, s.y0, s.x1, s.y1, c.rgba, 0x1234, s.u0, s.v0, s.u1, s.v1);
  }
  host_gs_set_fast_path(true);
  return gs_test_vram();
}

TEST(GsSpanTex, FastTexelsMatchGeneralStage) {
  const u32 grey = 0x80808080, tint = 0x40C0FF60;
  const u64 blend = gs_val(ALPHA_B, 1) | gs_val(ALPHA_D, 1);
  const u64 region = gs_val(CLAMP_MINU, 5) | gs_val(CLAMP_MAXU, 27) | gs_val(CLAMP_MINV, 2) | gs_val(CLAMP_MAXV, 13);
  const u64 region_rep = gs_val(CLAMP_MINU, 7) | gs_val(CLAMP_MAXU, 16) | gs_val(CLAMP_MINV, 3) | gs_val(CLAMP_MAXV, 4);
  const Case k_cases[] = {
      {"32-bit, clamp, bilinear, grey", GS_PSMCT32, GS_WM_CLAMP, 0, true, GS_TFX_MODULATE, 1, grey, 0, 0, false},
      {"32-bit, clamp, nearest, grey", GS_PSMCT32, GS_WM_CLAMP, 0, false, GS_TFX_MODULATE, 1, grey, 0, 0, false},
      {"32-bit, repeat, bilinear, tinted", GS_PSMCT32, GS_WM_REPEAT, 0, true, GS_TFX_MODULATE, 1, tint, 0, 0, false},
      {"32-bit, repeat, nearest, tinted, blend", GS_PSMCT32, GS_WM_REPEAT, 0, false, GS_TFX_MODULATE, 1, tint, blend,
       0, false},
      {"32-bit, repeat, nearest, decal, blend", GS_PSMCT32, GS_WM_REPEAT, 0, false, GS_TFX_DECAL, 1, tint, blend, 0,
       false},
      {"32-bit, region clamp, bilinear, blend", GS_PSMCT32, GS_WM_REGION_CLAMP, region, true, GS_TFX_MODULATE, 1, grey,
       blend, 0, false},
      {"32-bit, region repeat, bilinear", GS_PSMCT32, GS_WM_REGION_REPEAT, region_rep, true, GS_TFX_DECAL, 1, tint, 0,
       0, false},
      {"32-bit, grey without TCC", GS_PSMCT32, GS_WM_CLAMP, 0, true, GS_TFX_MODULATE, 0, 0x20808080, 0, 0, false},
      {"32-bit, highlight", GS_PSMCT32, GS_WM_REPEAT, 0, true, GS_TFX_HIGHLIGHT, 1, tint, 0, 0, false},
      {"32-bit, highlight2", GS_PSMCT32, GS_WM_REPEAT, 0, true, GS_TFX_HIGHLIGHT2, 1, tint, 0, 0, false},
      {"32-bit, highlight2 without TCC", GS_PSMCT32, GS_WM_CLAMP, 0, false, GS_TFX_HIGHLIGHT2, 0, tint, 0, 0, false},
      {"32-bit, frame mask: general writes", GS_PSMCT32, GS_WM_CLAMP, 0, true, GS_TFX_MODULATE, 1, tint, blend,
       0x00FF00F0, false},
      {"32-bit, destination alpha test: general writes", GS_PSMCT32, GS_WM_CLAMP, 0, true, GS_TFX_MODULATE, 1, grey,
       0, 0, true},
      {"24-bit, repeat, bilinear", GS_PSMCT24, GS_WM_REPEAT, 0, true, GS_TFX_MODULATE, 1, tint, blend, 0, false},
      {"16-bit, clamp, bilinear", GS_PSMCT16, GS_WM_CLAMP, 0, true, GS_TFX_MODULATE, 1, grey, 0, 0, false},
      {"8-bit, clamp, bilinear, blend", GS_PSMT8, GS_WM_CLAMP, 0, true, GS_TFX_MODULATE, 1, grey, blend, 0, false},
      {"8-bit, repeat, nearest, tinted", GS_PSMT8, GS_WM_REPEAT, 0, false, GS_TFX_MODULATE, 1, tint, 0, 0, false},
      {"4-bit, repeat, bilinear, tinted", GS_PSMT4, GS_WM_REPEAT, 0, true, GS_TFX_MODULATE, 1, tint, blend, 0, false},
      {"4-bit, clamp, nearest, decal", GS_PSMT4, GS_WM_CLAMP, 0, false, GS_TFX_DECAL, 0, tint, 0, 0, false},
      {"4-bit, repeat, nearest, blend", GS_PSMT4, GS_WM_REPEAT, 0, false, GS_TFX_MODULATE, 1, grey, blend, 0, false},
      {"8 bits high, clamp, bilinear", GS_PSMT8H, GS_WM_CLAMP, 0, true, GS_TFX_MODULATE, 1, grey, 0, 0, false},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> general = draw(c, false);
    EXPECT_EQ(gs_test_first_difference(general, draw(c, true)), general.size()) << "AVX2";
    host_gs_set_avx2(false);
    EXPECT_EQ(gs_test_first_difference(general, draw(c, true)), general.size()) << "SSE2";
    host_gs_set_avx2(true);
  }
}

// Sprites read a texel cache row from local memory until the row has been
// read three times while the texture stays as it is, and from the cache
// after that: the same sprites drawn over and over, with an upload into
// the texture before the last round, must still draw as the general stage.
TEST(GsSpanTex, SpritesDrawnAgainMatchGeneralStage) {
  const u32 grey = 0x80808080, tint = 0x40C0FF60;
  const u64 blend = gs_val(ALPHA_B, 1) | gs_val(ALPHA_D, 1);
  const Case k_cases[] = {
      {"32-bit, clamp, nearest", GS_PSMCT32, GS_WM_CLAMP, 0, false, GS_TFX_MODULATE, 1, grey, 0, 0, false},
      {"32-bit, repeat, bilinear", GS_PSMCT32, GS_WM_REPEAT, 0, true, GS_TFX_MODULATE, 1, tint, 0, 0, false},
      {"8-bit, repeat, nearest, tinted", GS_PSMT8, GS_WM_REPEAT, 0, false, GS_TFX_MODULATE, 1, tint, 0, 0, false},
      {"4-bit, clamp, nearest, decal", GS_PSMT4, GS_WM_CLAMP, 0, false, GS_TFX_DECAL, 0, tint, 0, 0, false},
      {"4-bit, repeat, nearest, blend", GS_PSMT4, GS_WM_REPEAT, 0, false, GS_TFX_MODULATE, 1, grey, blend, 0, false},
      {"32-bit, repeat, nearest, decal, blend", GS_PSMCT32, GS_WM_REPEAT, 0, false, GS_TFX_DECAL, 1, tint, blend, 0,
       false},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> general = draw(c, false, 5);
    EXPECT_EQ(gs_test_first_difference(general, draw(c, true, 5)), general.size());
  }
}

} // namespace
