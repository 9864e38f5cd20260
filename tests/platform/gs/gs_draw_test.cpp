// Pixel probes of the rasteriser: CLUTs, texture functions and filters,
// wrap modes, tests, blending, the fill rule and strips.
#include "platform/gs/gs.h"
#include "tests/platform/gs/gs_packet.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

namespace {

// Packs a colour as the 32-bit frame stores it, red lowest. The parts are not masked, so each must
// stay below 256 or it spills into the next one.
u32 rgba(u32 r, u32 g, u32 b, u32 a) { return r | g << 8 | b << 16 | a << 24; }

// Block 9728 is page 304 and the CLUT's block 9472 is page 296. Both lie beyond a 640 by 448 frame
// (pages 0 to 139) and a 32-bit depth buffer from page 140 (up to page 279), so drawing does not
// overwrite the textures.
constexpr u32 TEX_BLOCK = 9728; // texture area
constexpr u32 CLUT_BLOCK = 9472;

// tw and th are powers of two, so 4 means 16 texels and 0 means one. CLD is left at 0, which loads
// no palette; a caller that needs a load adds the bit itself.
u64 tex0(u32 psm, u32 tbw, u32 tw, u32 th, u32 tfx, u32 tcc = 1) {
  return gs_val(TEX0_TBP0, TEX_BLOCK) | gs_val(TEX0_TBW, tbw) | gs_val(TEX0_PSM, psm) | gs_val(TEX0_TW, tw) |
         gs_val(TEX0_TH, th) | gs_val(TEX0_TCC, tcc) | gs_val(TEX0_TFX, tfx) | gs_val(TEX0_CBP, CLUT_BLOCK);
}

constexpr u64 SPRITE_UV_TEX = 0x110; // TME | FST, type added by the helper

TEST(GsDraw, FourBitSpriteUsesPaletteAfterEightBitLoad) {
  gs_test_setup();
  // A 256-colour CLUT, 16 by 16 pixels: colour of CLUT pixel (x, y).
  auto clut_colour = [](u32 x, u32 y) { return rgba(x * 16, y * 16, 0x55, 0x80); };
  std::vector<u32> clut;
  for (u32 y = 0; y < 16; y++)
    for (u32 x = 0; x < 16; x++) clut.push_back(clut_colour(x, y));
  gs_test_upload(GS_PSMCT32, CLUT_BLOCK, 1, 0, 0, 16, 16, gs_test_words(clut));
  // A 16 by 1 four-bit texture holding indices 0 to 15.
  gs_test_upload(GS_PSMT4, TEX_BLOCK, 2, 0, 0, 16, 1, {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE});
  // Load all 256 colours as an 8-bit texture would, then use palette 3.
  gs_reg_write(GS_TEX0_1, tex0(GS_PSMT8, 2, 4, 0, GS_TFX_DECAL) | gs_val(TEX0_CLD, 1));
  // With CLD 0 this write keeps the palette loaded just before and merely selects from it. CSA
  // counts in sixteens, so 3 starts at colour 48.
  gs_reg_write(GS_TEX0_1, tex0(GS_PSMT4, 2, 4, 0, GS_TFX_DECAL) | gs_val(TEX0_CSA, 3));
  // UV runs in sixteenths of a texel: 16 * 16 across is 16 texels over 16 pixels, so pixel i shows
  // index i.
  gs_test_sprite(SPRITE_UV_TEX, 0, 0, 16, 1, rgba(128, 128, 128, 128), 0, 0, 0, 16 * 16, 16);
  // Colours 48-63 lie in the CLUT picture at x 8-15 of rows 2 and 3: the
  // CSM1 order puts each run of eight colours on alternate rows.
  for (u32 i = 0; i < 16; i++) EXPECT_EQ(gs_test_pixel(i, 0), clut_colour(8 + (i & 7), 2 + (i >> 3))) << i;
}

// The blend is ((A - B) * C >> 7) + D, so a weight of 0x80 is one. Selectors 0, 1 and 2 mean
// source, destination and zero for A, B and D; for C they mean source alpha, destination alpha and
// FIX. Fields a case leaves out are 0, the source.
TEST(GsDraw, BlendEquations) {
  struct Case {
    const char* name;
    u64 alpha;
    u32 colclamp;
    u32 src, dst, want;
  };
  // Red in the additive cases is 100 + 200 = 300, which clamps to 255 or wraps to 44. The source
  // alpha case gives (200 - 100) * 64 / 128 + 100 = 150. For 100 - 150 the clamp stops at 0.
  static const Case k_cases[] = {
      {"additive saturates with COLCLAMP", gs_val(ALPHA_B, 2) | gs_val(ALPHA_C, 2) | gs_val(ALPHA_D, 1) | gs_val(ALPHA_FIX, 0x80),
       1, rgba(100, 100, 100, 0x80), rgba(200, 100, 50, 0), rgba(255, 200, 150, 0x80)},
      {"additive wraps without COLCLAMP", gs_val(ALPHA_B, 2) | gs_val(ALPHA_C, 2) | gs_val(ALPHA_D, 1) | gs_val(ALPHA_FIX, 0x80),
       0, rgba(100, 100, 100, 0x80), rgba(200, 100, 50, 0), rgba(44, 200, 150, 0x80)},
      {"source alpha blend", gs_val(ALPHA_B, 1) | gs_val(ALPHA_D, 1), 1, rgba(200, 0, 100, 0x40),
       rgba(100, 100, 100, 0), rgba(150, 50, 100, 0x40)},
      {"fixed half", gs_val(ALPHA_B, 1) | gs_val(ALPHA_C, 2) | gs_val(ALPHA_D, 1) | gs_val(ALPHA_FIX, 0x40), 1,
       rgba(200, 0, 100, 0x80), rgba(100, 100, 100, 0), rgba(150, 50, 100, 0x80)},
      {"destination minus source stops at zero", gs_val(ALPHA_A, 1) | gs_val(ALPHA_B, 0) | gs_val(ALPHA_C, 2) | gs_val(ALPHA_D, 2) | gs_val(ALPHA_FIX, 0x80),
       1, rgba(30, 150, 0, 0x80), rgba(100, 100, 100, 0), rgba(70, 0, 100, 0x80)},
      {"destination alpha weighs", gs_val(ALPHA_B, 2) | gs_val(ALPHA_C, 1) | gs_val(ALPHA_D, 2), 1,
       rgba(200, 100, 50, 0x80), rgba(0, 0, 0, 0x40), rgba(100, 50, 25, 0x80)},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    gs_test_setup();
    // The destination goes in after the setup and before the sprite, since the blend reads it from
    // the frame.
    host_gs_pixel_write(GS_PSMCT32, 0, 10, 5, 5, c.dst);
    gs_reg_write(GS_ALPHA_1, c.alpha);
    gs_reg_write(GS_COLCLAMP, c.colclamp);
    // 0x40 is the blend enable bit; without it the ALPHA register would have no effect.
    gs_test_sprite(0x40, 5, 5, 6, 6, c.src);
    // The wanted alpha is the source's own in each case: the equation applies to the three colours
    // and not to alpha.
    EXPECT_EQ(gs_test_pixel(5, 5), c.want);
  }
}

TEST(GsDraw, PabeBlendsOnlyPixelsWithAlphaBitSeven) {
  gs_test_setup();
  // With PABE set, a source alpha of 0x40 has bit 7 clear and turns the blend off for that pixel.
  // Were it ignored, the result would be (200 - 100) * 64 / 128 + 100 = 150 instead of 200.
  gs_reg_write(GS_PABE, 1);
  gs_reg_write(GS_ALPHA_1, gs_val(ALPHA_B, 1) | gs_val(ALPHA_D, 1)); // (Cs - Cd) * As + Cd
  host_gs_pixel_write(GS_PSMCT32, 0, 10, 0, 0, rgba(100, 100, 100, 0));
  gs_test_sprite(0x40, 0, 0, 1, 1, rgba(200, 200, 200, 0x40));
  EXPECT_EQ(gs_test_pixel(0, 0), rgba(200, 200, 200, 0x40)); // alpha below 0x80: written as it is
}

TEST(GsDraw, DepthOnlyClears) {
  struct Case {
    const char* name;
    u32 fbmsk;
    u64 test;
  };
  // Two ways to write depth and leave colour alone: mask every frame bit, or fail the alpha test
  // for every pixel and let a failure still write depth.
  static const Case k_cases[] = {
      {"frame mask all ones", 0xFFFFFFFF, gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_ALWAYS)},
      {"alpha test that never passes, depth only on failure", 0,
       gs_val(TEST_ATE, 1) | gs_val(TEST_ATST, GS_ATST_NEVER) | gs_val(TEST_AFAIL, GS_AFAIL_ZB_ONLY) |
           gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_ALWAYS)},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    gs_test_setup();
    // A known colour under the sprite shows up any frame write, which a black frame would show
    // less clearly.
    for (u32 x = 0; x < 8; x++) host_gs_pixel_write(GS_PSMCT32, 0, 10, x, 3, 0x11223344);
    gs_reg_write(GS_FRAME_1, gs_val(FRAME_FBW, 10) | gs_val(FRAME_PSM, GS_PSMCT32) | gs_val(FRAME_FBMSK, c.fbmsk));
    // The ZBUF format field holds just the low four bits of the pixel format, hence the mask.
    gs_reg_write(GS_ZBUF_1, gs_val(ZBUF_ZBP, 140) | gs_val(ZBUF_PSM, GS_PSMZ16S & 0xF));
    gs_reg_write(GS_TEST_1, c.test);
    // The depth 0x1234 fits in 16 bits, so it comes back unclamped. The white colour differs from
    // the stored one in all four bytes.
    gs_test_sprite(0, 0, 0, 8, 8, rgba(255, 255, 255, 255), 0x1234);
    for (u32 x = 0; x < 8; x++) {
      EXPECT_EQ(gs_test_pixel(x, 3), 0x11223344u) << x;
      EXPECT_EQ(gs_test_depth(x, 3), 0x1234u) << x;
    }
  }
}

TEST(GsDraw, DepthTests) {
  struct Case {
    const char* name;
    u32 ztst, zbuf_psm, stored, z;
    bool drawn;
    u32 stored_after;
    bool xyzf = false; // the vertices through XYZF2: z is the word's low 24 bits, the fog above them
  };
  // The clamp case tells clamping from truncation: 0x12345 clamps to 0xFFFF and passes against
  // 0xFFFE, whereas its low 16 bits, 0x2345, would fail. The 32-bit case stores the same value
  // whole.
  static const Case k_cases[] = {
      {"greater or equal passes equal", GS_ZTST_GEQUAL, GS_PSMZ16S, 500, 500, true, 500},
      {"greater or equal fails below", GS_ZTST_GEQUAL, GS_PSMZ16S, 500, 499, false, 500},
      {"greater fails equal", GS_ZTST_GREATER, GS_PSMZ16S, 500, 500, false, 500},
      {"never", GS_ZTST_NEVER, GS_PSMZ16S, 0, 9, false, 0},
      {"16-bit depth clamps large Z", GS_ZTST_GEQUAL, GS_PSMZ16S, 0xFFFE, 0x12345, true, 0xFFFF},
      {"32-bit depth keeps it", GS_ZTST_GEQUAL, GS_PSMZ32, 0xFFFE, 0x12345, true, 0x12345},
      {"XYZF2 depth leaves out the fog", GS_ZTST_GEQUAL, GS_PSMZ32, 7, 0xAB123456, true, 0x123456, true},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    gs_test_setup();
    gs_reg_write(GS_ZBUF_1, gs_val(ZBUF_ZBP, 140) | gs_val(ZBUF_PSM, c.zbuf_psm & 0xF));
    // The old depth is written through the case's own format, because the 16-bit and 32-bit
    // layouts place a pixel at different addresses.
    host_gs_pixel_write(c.zbuf_psm, GS_TEST_ZBP_BLOCK, 10, 2, 2, c.stored);
    gs_reg_write(GS_TEST_1, gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, c.ztst));
    if (c.xyzf) {
      gs_reg_write(GS_PRIM, GS_PRIM_SPRITE);
      gs_reg_write(GS_RGBAQ, rgba(9, 9, 9, 9));
      // Two vertices at (2, 2) and (3, 3) make a one-pixel sprite. The word 0xAB123456 goes in the
      // upper half, so the fog is 0xAB and the depth 0x123456; both vertices carry the same value.
      for (float p : {2.0f, 3.0f}) gs_reg_write(GS_XYZF2, fx(p) | fx(p) << 16 | static_cast<u64>(c.z) << 32);
    } else {
      gs_test_sprite(0, 2, 2, 3, 3, rgba(9, 9, 9, 9), c.z);
    }
    // A pixel that fails must read 0, which relies on gs_test_setup leaving the frame black.
    EXPECT_EQ(gs_test_pixel(2, 2), c.drawn ? rgba(9, 9, 9, 9) : 0u);
    EXPECT_EQ(host_gs_pixel_read(c.zbuf_psm, GS_TEST_ZBP_BLOCK, 10, 2, 2), c.stored_after);
  }
}

TEST(GsDraw, AlphaAndDestinationAlphaTests) {
  struct Case {
    const char* name;
    u64 test;
    u32 dst, src, want;
  };
  // These two differ in alpha bit 7 alone, the bit that the destination alpha test looks at.
  const u32 dst_clear = rgba(1, 2, 3, 0), dst_set = rgba(1, 2, 3, 0x80);
  // An AREF left out is 0, and an AFAIL left out keeps both frame and depth. With RGB only, the
  // colour comes from the source and the alpha 0x80 stays from the destination.
  const Case k_cases[] = {
      {"greater than zero passes", gs_val(TEST_ATE, 1) | gs_val(TEST_ATST, GS_ATST_GREATER), dst_clear,
       rgba(50, 50, 50, 1), rgba(50, 50, 50, 1)},
      {"greater than zero fails zero and keeps", gs_val(TEST_ATE, 1) | gs_val(TEST_ATST, GS_ATST_GREATER), dst_clear,
       rgba(50, 50, 50, 0), dst_clear},
      {"failing with RGB only keeps the alpha",
       gs_val(TEST_ATE, 1) | gs_val(TEST_ATST, GS_ATST_NEVER) | gs_val(TEST_AFAIL, GS_AFAIL_RGB_ONLY), dst_set,
       rgba(50, 60, 70, 0), rgba(50, 60, 70, 0x80)},
      {"less than reference", gs_val(TEST_ATE, 1) | gs_val(TEST_ATST, GS_ATST_LESS) | gs_val(TEST_AREF, 0x40),
       dst_clear, rgba(5, 5, 5, 0x40), dst_clear},
      {"destination alpha 0 wanted, bit clear", gs_val(TEST_DATE, 1), dst_clear, rgba(9, 9, 9, 9), rgba(9, 9, 9, 9)},
      {"destination alpha 0 wanted, bit set", gs_val(TEST_DATE, 1), dst_set, rgba(9, 9, 9, 9), dst_set},
      {"destination alpha 1 wanted, bit set", gs_val(TEST_DATE, 1) | gs_val(TEST_DATM, 1), dst_set, rgba(9, 9, 9, 9),
       rgba(9, 9, 9, 9)},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    gs_test_setup();
    host_gs_pixel_write(GS_PSMCT32, 0, 10, 1, 1, c.dst);
    // Depth passes unconditionally here, so the alpha tests alone decide whether the pixel is
    // written.
    gs_reg_write(GS_TEST_1, c.test | gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_ALWAYS));
    gs_test_sprite(0, 1, 1, 2, 2, c.src);
    EXPECT_EQ(gs_test_pixel(1, 1), c.want);
  }
}

TEST(GsDraw, SpriteFillRuleAndScissor) {
  struct Case {
    const char* name;
    float x0, y0, x1, y1;
    u64 scissor;
    u32 px0, py0, px1, py1; // pixels drawn, ends exclusive
  };
  // Scissor ends are inclusive, so 639 and 447 admit the full 640 by 448 frame. The cut case, 2 to
  // 4 across, likewise leaves columns 2, 3 and 4, and its exclusive end is 5.
  const u64 full = gs_val(SCISSOR_SCAX1, 639) | gs_val(SCISSOR_SCAY1, 447);
  // Both corners round up to the next whole pixel and the second is left out. From 1.5 to 4 gives
  // columns 2 and 3; from 3.25 to 3.75 gives 4 to 4, which is empty.
  const Case k_cases[] = {
      {"whole pixels", 2, 3, 6, 5, full, 2, 3, 6, 5},
      {"fractions round up on both corners", 1.5f, 0.0625f, 4, 3.5f, full, 2, 1, 4, 4},
      {"corners given in reverse", 6, 5, 2, 3, full, 2, 3, 6, 5},
      {"less than a pixel between centres", 3.25f, 3.25f, 3.75f, 3.75f, full, 0, 0, 0, 0},
      {"scissor cuts", 0, 0, 10, 10,
       gs_val(SCISSOR_SCAX0, 2) | gs_val(SCISSOR_SCAX1, 4) | gs_val(SCISSOR_SCAY0, 3) | gs_val(SCISSOR_SCAY1, 3), 2, 3, 5, 4},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    gs_test_setup();
    gs_reg_write(GS_SCISSOR_1, c.scissor);
    gs_test_sprite(0, c.x0, c.y0, c.x1, c.y1, rgba(7, 7, 7, 7));
    // The 12 by 12 window reaches past every expected rectangle, so a pixel too many on the right
    // or at the bottom fails as well as one missing.
    for (u32 y = 0; y < 12; y++)
      for (u32 x = 0; x < 12; x++) {
        bool in = x >= c.px0 && x < c.px1 && y >= c.py0 && y < c.py1;
        EXPECT_EQ(gs_test_pixel(x, y), in ? rgba(7, 7, 7, 7) : 0u) << x << "," << y;
      }
  }
}

TEST(GsDraw, XyOffsetMovesThePrimitive) {
  gs_test_setup();
  // The offset is in sixteenths of a pixel, hence the factor 16. It is subtracted from the
  // vertices, so 1728 + 10 lands on column 10.
  gs_reg_write(GS_XYOFFSET_1, gs_val(XYOFFSET_OFX, 1728 * 16) | gs_val(XYOFFSET_OFY, 1824 * 16));
  gs_test_sprite(0, 1728 + 10, 1824 + 20, 1728 + 11, 1824 + 21, rgba(1, 1, 1, 1));
  EXPECT_EQ(gs_test_pixel(10, 20), rgba(1, 1, 1, 1));
}

TEST(GsDraw, TextureFunctions) {
  // Modulation is texel * vertex >> 7 with the fraction dropped: 200 * 64 / 128 = 100 and 50 * 255
  // / 128 = 99. The highlight modes then add the vertex alpha 128, giving 228, 228 and 227. A tcc
  // of 0 takes alpha from the vertex.
  struct Case {
    const char* name;
    u32 tfx, tcc, want;
  };
  // Texel (200, 100, 50, 0x40) under vertex colour (64, 128, 255, 0x80).
  static const Case k_cases[] = {
      {"modulate", GS_TFX_MODULATE, 1, rgba(100, 100, 99, 0x40)},
      {"modulate, vertex alpha", GS_TFX_MODULATE, 0, rgba(100, 100, 99, 0x80)},
      {"decal", GS_TFX_DECAL, 1, rgba(200, 100, 50, 0x40)},
      {"decal, vertex alpha", GS_TFX_DECAL, 0, rgba(200, 100, 50, 0x80)},
      {"highlight adds vertex alpha", GS_TFX_HIGHLIGHT, 1, rgba(228, 228, 227, 0xC0)},
      {"highlight2 keeps texture alpha", GS_TFX_HIGHLIGHT2, 1, rgba(228, 228, 227, 0x40)},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    gs_test_setup();
    host_gs_pixel_write(GS_PSMCT32, TEX_BLOCK, 1, 0, 0, rgba(200, 100, 50, 0x40));
    // Size exponents of 0 make a texture of one texel, so there is no doubt which texel the pixel
    // shows.
    gs_reg_write(GS_TEX0_1, tex0(GS_PSMCT32, 1, 0, 0, c.tfx, c.tcc));
    gs_test_sprite(SPRITE_UV_TEX, 0, 0, 1, 1, rgba(64, 128, 255, 0x80), 0, 0, 0, 16, 16);
    EXPECT_EQ(gs_test_pixel(0, 0), c.want);
  }
}

TEST(GsDraw, SixteenBitTexelsAndTexa) {
  struct Case {
    const char* name;
    u32 texel;
    u64 texa;
    u32 want;
  };
  // Five bits become eight by a shift of three with zeros below, so 31 gives 248 and not 255, and
  // 16 gives 128. The last case has TA0 0x20 set, and AEM still forces alpha 0 because the whole
  // texel is zero.
  static const Case k_cases[] = {
      {"alpha bit set takes TA1", 0x8000 | 31 | 16 << 5, gs_val(TEXA_TA1, 0x70), rgba(248, 128, 0, 0x70)},
      {"alpha bit clear takes TA0", 31 << 10, gs_val(TEXA_TA0, 0x20), rgba(0, 0, 248, 0x20)},
      {"black is transparent with AEM", 0, gs_val(TEXA_TA0, 0x20) | gs_val(TEXA_AEM, 1), rgba(0, 0, 0, 0)},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    gs_test_setup();
    host_gs_pixel_write(GS_PSMCT16, TEX_BLOCK, 1, 0, 0, c.texel);
    // TEXA supplies the eight-bit alpha that a 16-bit texel lacks; its single alpha bit chooses
    // between TA0 and TA1.
    gs_reg_write(GS_TEXA, c.texa);
    gs_reg_write(GS_TEX0_1, tex0(GS_PSMCT16, 1, 0, 0, GS_TFX_DECAL));
    gs_test_sprite(SPRITE_UV_TEX, 0, 0, 1, 1, rgba(128, 128, 128, 128), 0, 0, 0, 16, 16);
    EXPECT_EQ(gs_test_pixel(0, 0), c.want);
  }
}

TEST(GsDraw, WrapModes) {
  struct Case {
    const char* name;
    u64 clamp;
    u32 want[8]; // texel x shown by pixels 0-7 of a sprite from u = -2
  };
  // Pixel i looks up u = i - 2 in a texture four texels wide. Region repeat computes (u & MINU) |
  // MAXU, here (u & 1) | 2, so u = -2 gives 2 and u = -1 gives 3.
  static const Case k_cases[] = {
      {"repeat", gs_val(CLAMP_WMS, GS_WM_REPEAT), {2, 3, 0, 1, 2, 3, 0, 1}},
      {"clamp", gs_val(CLAMP_WMS, GS_WM_CLAMP), {0, 0, 0, 1, 2, 3, 3, 3}},
      {"region clamp", gs_val(CLAMP_WMS, GS_WM_REGION_CLAMP) | gs_val(CLAMP_MINU, 1) | gs_val(CLAMP_MAXU, 2),
       {1, 1, 1, 1, 2, 2, 2, 2}},
      {"region repeat", gs_val(CLAMP_WMS, GS_WM_REGION_REPEAT) | gs_val(CLAMP_MINU, 1) | gs_val(CLAMP_MAXU, 2),
       {2, 3, 2, 3, 2, 3, 2, 3}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    gs_test_setup();
    // The red value is the texel's own column, so the colour read back names the texel that was
    // fetched.
    for (u32 x = 0; x < 4; x++) host_gs_pixel_write(GS_PSMCT32, TEX_BLOCK, 1, x, 0, rgba(x, 0, 0, 0x80));
    gs_reg_write(GS_TEX0_1, tex0(GS_PSMCT32, 1, 2, 0, GS_TFX_DECAL));
    gs_reg_write(GS_CLAMP_1, c.clamp | gs_val(CLAMP_WMT, GS_WM_CLAMP));
    // u from -2 to 6: the sprite's UV is in STQ form so u may go negative.
    gs_reg_write(GS_PRIM, GS_PRIM_SPRITE | gs_val(PRIM_TME, 1));
    // The upper word is Q, and 0x3F800000 is 1.0f, so S and T are used undivided.
    gs_reg_write(GS_RGBAQ, rgba(128, 128, 128, 128) | static_cast<u64>(0x3F800000) << 32);
    // S is u divided by the texture's width of 4. The span of 8 texels over 8 pixels gives one
    // texel a pixel.
    float s0 = -2.0f / 4, s1 = 6.0f / 4, t = 0.0f;
    u32 b0, b1, bt;
    std::memcpy(&b0, &s0, 4), std::memcpy(&b1, &s1, 4), std::memcpy(&bt, &t, 4);
    // ST must be written before each XYZ2, since the XYZ2 write takes the current ST into the
    // vertex; the second one also draws the sprite.
    gs_reg_write(GS_ST, b0 | static_cast<u64>(bt) << 32);
    gs_reg_write(GS_XYZ2, 0);
    gs_reg_write(GS_ST, b1 | static_cast<u64>(bt) << 32);
    gs_reg_write(GS_XYZ2, fx(8) | fx(1) << 16);
    for (u32 x = 0; x < 8; x++) EXPECT_EQ(gs_test_pixel(x, 0), rgba(c.want[x], 0, 0, 0x80)) << x;
  }
}

TEST(GsDraw, BilinearMagnificationMatchesHandComputedTexels) {
  gs_test_setup();
  // 2 by 2 texels magnified to 8 by 8 pixels: a quarter texel per pixel.
  host_gs_pixel_write(GS_PSMCT32, TEX_BLOCK, 1, 0, 0, rgba(0, 0, 0, 0x80));
  host_gs_pixel_write(GS_PSMCT32, TEX_BLOCK, 1, 1, 0, rgba(160, 0, 0, 0x80));
  host_gs_pixel_write(GS_PSMCT32, TEX_BLOCK, 1, 0, 1, rgba(0, 160, 0, 0x80));
  host_gs_pixel_write(GS_PSMCT32, TEX_BLOCK, 1, 1, 1, rgba(0, 0, 160, 0x80));
  gs_reg_write(GS_TEX0_1, tex0(GS_PSMCT32, 1, 1, 1, GS_TFX_DECAL));
  // Clamping makes the samples half a texel outside the texture use the edge texel twice. With
  // repeat, the first pixel would mix in the opposite edge.
  gs_reg_write(GS_CLAMP_1, gs_val(CLAMP_WMS, GS_WM_CLAMP) | gs_val(CLAMP_WMT, GS_WM_CLAMP));
  // MMAG 1 selects the linear filter for magnification.
  gs_reg_write(GS_TEX1_1, gs_val(TEX1_MMAG, 1));
  gs_test_sprite(SPRITE_UV_TEX, 0, 0, 8, 8, rgba(128, 128, 128, 128), 0, 0, 0, 32, 32);
  // For pixel (5, 3), u is 5/4 - 1/2 = 0.75 and v is 0.25. The right texel of the top row weighs
  // 12/16 * 12/16 = 144/256, the lower left 4/16 * 4/16 = 16/256 and the lower right 12/16 * 4/16
  // = 48/256.
  struct Case {
    const char* name;
    u32 x, y, want;
  };
  // Pixel x samples u = x / 4 - 1/2 (the half-texel rule); weights in 16ths.
  static const Case k_cases[] = {
      {"left of the first centre clamps", 0, 0, rgba(0, 0, 0, 0x80)},
      {"on the first centre", 2, 2, rgba(0, 0, 0, 0x80)},
      {"a quarter towards texel 1", 3, 0, rgba(40, 0, 0, 0x80)},     // 160 * 4/16
      {"three quarters across, a quarter down", 5, 3, rgba(90, 10, 30, 0x80)}, // 160*144/256, *16/256, *48/256
      {"half way both ways", 4, 4, rgba(40, 40, 40, 0x80)},
      {"on the last centre", 6, 6, rgba(0, 0, 160, 0x80)},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(gs_test_pixel(c.x, c.y), c.want);
  }
}

// Pixels covered by a strip or fan of triangles through the GIF, drawn
// additively with value 1 onto black, so a pixel drawn twice shows 2.
TEST(GsDraw, StripsAndFansShareEdgesExactly) {
  struct Case {
    const char* name;
    u32 prim;
    std::vector<std::pair<float, float>> v;
  };
  const Case k_cases[] = {
      {"strip", GS_PRIM_TRISTRIP,
       {{10.3125f, 10.6875f}, {12.125f, 50.1875f}, {40.625f, 8.875f}, {45.1875f, 52.8125f}, {80.375f, 12.5f}, {77.6875f, 49.0625f}}},
      {"fan", GS_PRIM_TRIFAN,
       {{40.5f, 30.25f}, {10.0625f, 20.75f}, {30.125f, 5.5f}, {60.3125f, 8.0625f}, {70.5f, 35.9375f}, {45.25f, 60.6875f}, {12.875f, 45.125f}}},
      {"strip with horizontal and vertical edges", GS_PRIM_TRISTRIP,
       {{5, 5}, {5, 25}, {25, 5}, {25, 25}, {45, 5}, {45, 25}}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    gs_test_setup();
    // This is source * 1 + destination, so each hit on a pixel adds one to its red value.
    gs_reg_write(GS_ALPHA_1, gs_val(ALPHA_B, 2) | gs_val(ALPHA_C, 2) | gs_val(ALPHA_D, 1) | gs_val(ALPHA_FIX, 0x80));
    GifPacket p;
    // One loop per vertex, each with RGBAQ and then XYZ2. The colour has to come first, because
    // XYZ2 completes the vertex. The 0x40 added to the type turns on the blend that counts the
    // hits.
    p.tag(static_cast<u32>(c.v.size()), true, GIF_FLG_PACKED, 2, GS_RGBAQ | GS_XYZ2 << 4, c.prim | 0x40, true);
    for (auto [x, y] : c.v) {
      p.rgba(1, 1, 1, 0x80);
      p.xyz(fx(x), fx(y), 0);
    }
    p.send();
    // The triangles as the chip forms them from the vertex list.
    std::vector<std::array<std::pair<float, float>, 3>> tris;
    for (size_t i = 2; i < c.v.size(); i++)
      tris.push_back({c.prim == GS_PRIM_TRIFAN ? c.v[0] : c.v[i - 2], c.v[i - 1], c.v[i]});
    // True if the point lies inside the triangle and at least `margin` away from each edge line.
    // Strips alternate their winding, so all three signs may be positive or all negative.
    auto inside = [](const std::array<std::pair<float, float>, 3>& t, float px, float py, float margin) {
      float s = 0;
      float e[3];
      for (int k = 0; k < 3; k++) {
        auto [ax, ay] = t[k];
        auto [bx, by] = t[(k + 1) % 3];
        // The cross product of the edge and the vector to the point; divided by the edge's length
        // it becomes a signed distance in pixels. An edge of length zero would divide by zero, so
        // consecutive vertices must differ.
        e[k] = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
        float len = std::hypot(bx - ax, by - ay);
        e[k] /= len;
        s += e[k] > 0 ? 1 : e[k] < 0 ? -1 : 0;
      }
      // Points near an edge are turned away before the signs count: there the fill rule decides,
      // and float error could tip the result.
      for (float d : e)
        if (std::fabs(d) < margin) return false;
      return std::fabs(s) == 3;
    };
    // The window is larger than the shapes, whose greatest coordinates are 80.375 across and
    // 60.6875 down.
    for (u32 y = 0; y < 64; y++)
      for (u32 x = 0; x < 96; x++) {
        u32 r = gs_test_pixel(x, y) & 0xFF;
        // The count is checked for every pixel, those on shared edges included, where two
        // neighbours could both claim the pixel.
        ASSERT_LE(r, 1u) << "drawn twice at " << x << "," << y;
        // A pixel must be drawn if it lies well inside at least one triangle; those close to an
        // edge are checked for double drawing alone.
        bool deep = false;
        for (auto& t : tris) deep = deep || inside(t, static_cast<float>(x), static_cast<float>(y), 0.01f);
        if (deep) {
          ASSERT_EQ(r, 1u) << "gap at " << x << "," << y;
        }
      }
  }
}

TEST(GsDraw, AdcVertexDrawsNothing) {
  struct Case {
    const char* name;
    u32 prim;
    int adc_vertex; // -1 none
    bool first_drawn, second_drawn;
  };
  // ADC stops the drawing and not the vertex: the strip still takes it into its queue. With ADC on
  // the third vertex, the fourth therefore still forms (0,20) (20,0) (20,20).
  static const Case k_cases[] = {
      {"plain strip draws both", GS_PRIM_TRISTRIP, -1, true, true},
      {"ADC on the third vertex leaves out the first triangle", GS_PRIM_TRISTRIP, 2, false, true},
      {"ADC on the fourth leaves out the second", GS_PRIM_TRISTRIP, 3, true, false},
      {"triangle list with ADC on its last vertex", GS_PRIM_TRI, 2, false, false},
  };
  // A 20 by 20 square as two triangles: (0,0) (0,20) (20,0) then (20,20).
  const float v[4][2] = {{0, 0}, {0, 20}, {20, 0}, {20, 20}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    gs_test_setup();
    GifPacket p;
    // The triangle list gets three vertices, so it can form no second triangle and expects none.
    int n = c.prim == GS_PRIM_TRI ? 3 : 4;
    p.tag(static_cast<u32>(n), true, GIF_FLG_PACKED, 2, GS_RGBAQ | GS_XYZ2 << 4, c.prim, true);
    for (int i = 0; i < n; i++) {
      p.rgba(50, 60, 70, 80);
      p.xyz(fx(v[i][0]), fx(v[i][1]), 0, i == c.adc_vertex);
    }
    p.send();
    // The shared edge runs along x + y = 20. Pixel (3, 3) has the sum 6 and belongs to the first
    // triangle, while (16, 16) has 32 and belongs to the second.
    EXPECT_EQ(gs_test_pixel(3, 3) != 0, c.first_drawn);
    EXPECT_EQ(gs_test_pixel(16, 16) != 0, c.second_drawn);
  }
}

TEST(GsDraw, FlatAndGouraudTriangles) {
  struct Case {
    const char* name;
    u32 prim;
    u32 want_near_first;
  };
  // Bit 8 in the primitive word selects Gouraud shading. At pixel (2, 2) the weights are 96%, 2%
  // and 2%, so 200 becomes 192 from the first vertex and 4 from each of the others.
  static const Case k_cases[] = {
      {"flat takes the last vertex's colour", GS_PRIM_TRI, rgba(0, 0, 200, 0x80)},
      {"Gouraud is close to the first vertex there", GS_PRIM_TRI | 8, rgba(192, 4, 4, 0x80)},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    gs_test_setup();
    GifPacket p;
    p.tag(3, true, GIF_FLG_PACKED, 2, GS_RGBAQ | GS_XYZ2 << 4, c.prim, true);
    p.rgba(200, 0, 0, 0x80), p.xyz(fx(0), fx(0), 0);
    p.rgba(0, 200, 0, 0x80), p.xyz(fx(100), fx(0), 0);
    p.rgba(0, 0, 200, 0x80), p.xyz(fx(0), fx(100), 0);
    p.send();
    // Pixel (2, 2): 2% of the way to each of the other vertices.
    u32 got = gs_test_pixel(2, 2);
    // Each colour byte is compared by itself with a tolerance of one, which leaves room for
    // rounding in the interpolation.
    for (int sh = 0; sh < 32; sh += 8)
      EXPECT_NEAR(static_cast<int>((got >> sh) & 0xFF), static_cast<int>((c.want_near_first >> sh) & 0xFF), 1) << sh;
  }
}

TEST(GsDraw, PerspectiveStqMatchesUv) {
  // A textured triangle pair in STQ form (Q 0.5 at every corner) shows the
  // texels of its UV twin.
  auto draw = [](bool stq, float qscale) {
    gs_test_setup();
    // Each texel encodes its own column in red and row in green, so any shift of the lookup
    // changes the colour.
    for (u32 y = 0; y < 16; y++)
      for (u32 x = 0; x < 16; x++) host_gs_pixel_write(GS_PSMCT32, TEX_BLOCK, 1, x, y, rgba(x * 16, y * 16, 7, 0x80));
    gs_reg_write(GS_TEX0_1, tex0(GS_PSMCT32, 1, 4, 4, GS_TFX_DECAL));
    GifPacket p;
    const float corner[4][2] = {{0, 0}, {0, 16}, {16, 0}, {16, 16}};
    // 0x10 turns texturing on and 0x100 chooses UV over STQ.
    u32 prim = GS_PRIM_TRISTRIP | 0x10 | (stq ? 0 : 0x100);
    // The coordinate register comes first and XYZ2 last, so each vertex has its texture position
    // and colour before it completes.
    p.tag(4, true, GIF_FLG_PACKED, 3, (stq ? GS_ST : GS_UV) | GS_RGBAQ << 4 | GS_XYZ2 << 8, prim, true);
    for (int i = 0; i < 4; i++) {
      // The half texel puts each pixel's sample in the middle of a texel: pixel 9 samples 9.5. A
      // small rounding error in the division by Q then cannot reach a neighbouring texel.
      float u = corner[i][0] + 0.5f, v = corner[i][1] + 0.5f;
      if (stq) {
        // S and T are scaled by the same factor that is passed as Q, so dividing by Q gives u / 16
        // and v / 16 back.
        p.st(u / 16 * qscale, v / 16 * qscale, qscale);
      } else {
        p.uv(static_cast<u32>(u * 16), static_cast<u32>(v * 16));
      }
      p.rgba(128, 128, 128, 128);
      p.xyz(fx(corner[i][0]), fx(corner[i][1]), 0);
    }
    p.send();
    std::vector<u32> out;
    for (u32 y = 0; y < 16; y++)
      for (u32 x = 0; x < 16; x++) out.push_back(gs_test_pixel(x, y));
    return out;
  };
  std::vector<u32> uv = draw(false, 1), stq = draw(true, 0.5f);
  EXPECT_EQ(uv, stq);
  // The comparison alone would also pass if both forms were wrong in the same way, so one pixel is
  // tied to a known texel: (9, 5) is red 144, green 80.
  EXPECT_EQ(uv[5 * 16 + 9], rgba(9 * 16, 5 * 16, 7, 0x80));
}

TEST(GsDraw, LinesAndPoints) {
  gs_test_setup();
  GifPacket p;
  // A line strip of two segments: each leaves out its last pixel, so the
  // joint is drawn once and the strip's end not at all.
  gs_reg_write(GS_ALPHA_1, gs_val(ALPHA_B, 2) | gs_val(ALPHA_C, 2) | gs_val(ALPHA_D, 1) | gs_val(ALPHA_FIX, 0x80));
  // The 0x40 blends the lines additively, so a joint drawn by both segments would read 2.
  p.tag(3, true, GIF_FLG_PACKED, 2, GS_RGBAQ | GS_XYZ2 << 4, GS_PRIM_LINESTRIP | 0x40, true);
  p.rgba(1, 1, 1, 0x80), p.xyz(fx(2), fx(10), 0);
  p.rgba(1, 1, 1, 0x80), p.xyz(fx(8), fx(10), 0);
  p.rgba(1, 1, 1, 0x80), p.xyz(fx(8), fx(14), 0);
  p.tag(1, true, GIF_FLG_PACKED, 2, GS_RGBAQ | GS_XYZ2 << 4, GS_PRIM_POINT, true);
  p.rgba(9, 9, 9, 9), p.xyz(fx(30), fx(31), 0);
  p.send();
  // The first segment covers x 2 to 7, and the second starts at (8, 10), which makes row 10 run
  // from 2 to 8.
  for (u32 x = 0; x < 12; x++) EXPECT_EQ(gs_test_pixel(x, 10) & 0xFF, x >= 2 && x <= 8 ? 1u : 0u) << x;
  // The second segment ends before y 14, so rows 11 to 13 are set and row 14 is not.
  for (u32 y = 11; y < 16; y++) EXPECT_EQ(gs_test_pixel(8, y) & 0xFF, y < 14 ? 1u : 0u) << y;
  EXPECT_EQ(gs_test_pixel(30, 31), rgba(9, 9, 9, 9));
}

} // namespace

namespace {

// The fast pixel stage must draw exactly what the general one draws.
TEST(GsDraw, FastStageMatchesGeneralStage) {
  struct Case {
    const char* name;
    u32 psm;        // texture format, or ~0 for none
    u64 prim_flags; // beyond sprite and TME/FST
    u64 test, alpha, zbuf_msk;
    u32 rgba, tfx, tcc;
    u32 wms;
  };
  // The AREF of 0x30 and the fixed weight of 0x50 sit inside the range of the random data, so
  // tests and blends give mixed results instead of one answer for the whole sprite.
  const u64 z_geq = gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_GEQUAL);
  const u64 atest = gs_val(TEST_ATE, 1) | gs_val(TEST_ATST, GS_ATST_GREATER) | gs_val(TEST_AREF, 0x30);
  const u64 fixed = gs_val(ALPHA_B, 1) | gs_val(ALPHA_C, 2) | gs_val(ALPHA_D, 1) | gs_val(ALPHA_FIX, 0x50);
  // The alpha value 0x44 is the usual source alpha blend, (Cs - Cd) * As + Cd. Where prim_flags
  // lacks 0x40 the blend is off.
  const Case k_cases[] = {
      {"32-bit texture, blend, depth, alpha test", GS_PSMCT32, 0x40, z_geq | atest, 0x44, 0, 0x80808080, 0, 1, 0},
      {"32-bit texture modulated, clamp", GS_PSMCT32, 0x40, z_geq, 0x44, 0, 0x60A0FF40, 0, 1, 1},
      {"8-bit texture, fixed alpha, no depth write", GS_PSMT8, 0x40, z_geq, fixed, 1, 0x80808080, 0, 1, 0},
      {"4-bit texture, decal without TCC", GS_PSMT4, 0x40, z_geq | atest, 0x44, 0, 0x40808080, 1, 0, 0},
      {"4-bit texture, modulate without TCC, no blend", GS_PSMT4, 0, atest, 0x44, 1, 0x5080FF90, 0, 0, 0},
      {"untextured, blend, depth greater", ~0u, 0x40, gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_GREATER), 0x44,
       0, 0x70605040, 0, 1, 0},
      {"untextured opaque", ~0u, 0, 0, 0x44, 1, 0x11223344, 0, 1, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> pictures[2];
    // The first pass draws with the general stage and the second with the fast one.
    for (int fast = 0; fast < 2; fast++) {
      gs_test_setup();
      host_gs_set_fast_path(fast == 1);
      // A frame, depth buffer, texture and CLUT of varied values.
      u32 seed = 12345;
      auto rnd = [&seed] { return seed = seed * 1103515245u + 12345u, seed ^ (seed >> 15) ^ (seed << 17); };
      for (u32 y = 0; y < 40; y++)
        for (u32 x = 0; x < 64; x++) {
          host_gs_pixel_write(GS_PSMCT32, 0, 10, x, y, rnd());
          // Depths stay below 0x400, around the 0x180 to 0x300 of the sprites, so the depth test
          // passes for some pixels and fails for others.
          host_gs_pixel_write(GS_PSMZ16S, GS_TEST_ZBP_BLOCK, 10, x, y, rnd() & 0x3FF);
        }
      for (u32 y = 0; y < 16; y++)
        for (u32 x = 0; x < 64; x++) host_gs_pixel_write(GS_PSMCT32, TEX_BLOCK, 2, x, y, rnd());
      for (u32 i = 0; i < 256; i++) host_gs_pixel_write(GS_PSMCT32, CLUT_BLOCK, 1, i & 15, i >> 4, rnd());
      if (c.psm != ~0u) {
        // The exponents 5 and 4 give 32 by 16 texels. The sprites reach u 60 and v 20, so the wrap
        // modes come into play.
        u64 t = tex0(c.psm, 2, 5, 4, c.tfx, c.tcc);
        // CLD 1 loads the palette, so this write has to follow the CLUT pixels written above.
        gs_reg_write(GS_TEX0_1, t | gs_val(TEX0_CLD, 1));
        gs_reg_write(GS_CLAMP_1, gs_val(CLAMP_WMS, c.wms) | gs_val(CLAMP_WMT, c.wms));
      }
      gs_reg_write(GS_TEST_1, c.test);
      gs_reg_write(GS_ALPHA_1, c.alpha);
      gs_reg_write(GS_COLCLAMP, 1);
      gs_reg_write(GS_ZBUF_1, gs_val(ZBUF_ZBP, 140) | gs_val(ZBUF_PSM, GS_PSMZ16S & 0xF) | gs_val(ZBUF_ZMSK, c.zbuf_msk));
      u64 prim = c.prim_flags | (c.psm != ~0u ? SPRITE_UV_TEX : 0);
      // Sprites at odd positions and texel offsets: 1:1, aligned and not,
      // and scaled.
      gs_test_sprite(prim, 3, 2, 50, 20, c.rgba, 0x200, 1, 1, 47 * 16, 18 * 16);
      gs_test_sprite(prim, 8, 21, 60, 38, c.rgba, 0x180, 8 * 16 + 1, 3 * 16, 60 * 16, 20 * 16);
      gs_test_sprite(prim, 1.5f, 10, 33, 30, c.rgba, 0x300, 5, 7, 40 * 16 + 3, 9 * 16);
      // A Gouraud triangle whose depth steps across it, textured like the
      // sprites when they are.
      GifPacket p;
      // Masking the low three bits removes a primitive type and leaves the flags; bit 8 adds
      // Gouraud shading. UV is sent even for the untextured cases, so all cases share one packet
      // layout.
      p.tag(3, true, GIF_FLG_PACKED, 3, GS_UV | GS_RGBAQ << 4 | GS_XYZ2 << 8, (prim & ~0x7ull) | GS_PRIM_TRI | 8, true);
      p.uv(16, 16), p.rgba(200, 40, 90, 0x90), p.xyz(fx(2.5f), fx(1.25f), 0x050);
      p.uv(40 * 16, 8 * 16), p.rgba(30, 250, 10, 0x20), p.xyz(fx(61.75f), fx(12.5f), 0x3F0);
      p.uv(9 * 16, 15 * 16), p.rgba(90, 90, 255, 0x70), p.xyz(fx(20.0f), fx(39.5f), 0x200);
      p.send();
      // All four megabytes are kept, so the comparison also covers the depth buffer and any write
      // that strays outside the frame.
      pictures[fast].assign(host_gs_vram(), host_gs_vram() + 4 * 1024 * 1024);
    }
    host_gs_set_fast_path(true);
    EXPECT_TRUE(pictures[0] == pictures[1]);
  }
}

} // namespace

namespace {

// Points draw what the general stage draws, and what comes after them
// sees their pixels: a textured sprite reading the pages they drew into
// (the texel cache forgets them) and a clear of pages they drew on after
// the same clear (the note of the cleared pages forgets them). Each state
// is drawn by the general stage, by the fast stages in AVX2 and SSE2, and
// with four band threads.
TEST(GsDraw, PointsMatchGeneralStage) {
  // The zbuf and frame words are complete registers, not bits to add: each case chooses its own
  // formats and masks.
  struct Case {
    const char* name;
    u64 prim;  // beyond the point type
    u64 test, alpha, zbuf, frame;
    u32 dthe, pabe, fba;
  };
  const u64 z16s = gs_val(ZBUF_ZBP, 140) | gs_val(ZBUF_PSM, GS_PSMZ16S & 0xF);
  const u64 z32 = gs_val(ZBUF_ZBP, 140) | gs_val(ZBUF_PSM, GS_PSMZ32 & 0xF);
  const u64 z24 = gs_val(ZBUF_ZBP, 140) | gs_val(ZBUF_PSM, GS_PSMZ24 & 0xF);
  const u64 ct32 = gs_val(FRAME_FBW, 10) | gs_val(FRAME_PSM, GS_PSMCT32);
  const u64 z_always = gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_ALWAYS);
  const u64 z_geq = gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_GEQUAL);
  const u64 z_gt = gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_GREATER);
  const u64 atest = gs_val(TEST_ATE, 1) | gs_val(TEST_ATST, GS_ATST_GREATER) | gs_val(TEST_AREF, 0x40);
  const u64 blend = gs_val(ALPHA_B, 1) | gs_val(ALPHA_D, 1);
  const u64 abe = gs_val(PRIM_ABE, 1);
  // Cases vary one or two settings at a time over formats, masks and tests, so a failing name
  // points to a particular path.
  const Case k_cases[] = {
      {"opaque, depth written always", 0, z_always, 0, z16s, ct32, 0, 0, 0},
      {"opaque, depth off", 0, 0, 0, z16s | gs_val(ZBUF_ZMSK, 1), ct32, 0, 0, 0},
      {"depth GEQUAL, 32-bit depth", 0, z_geq, 0, z32, ct32, 0, 0, 0},
      {"depth GREATER, 24-bit depth, not written", 0, z_gt, 0, z24 | gs_val(ZBUF_ZMSK, 1), ct32, 0, 0, 0},
      {"alpha blend, depth GEQUAL", abe, z_geq, blend, z16s, ct32, 0, 0, 0},
      {"alpha blend by PABE, FBA", abe, z_always, blend, z16s, ct32, 0, 1, 1},
      {"alpha test keeps the frame only", 0, z_geq | atest | gs_val(TEST_AFAIL, GS_AFAIL_FB_ONLY), 0, z16s, ct32, 0,
       0, 0},
      {"destination alpha test, frame mask",
       0, z_always | gs_val(TEST_DATE, 1) | gs_val(TEST_DATM, 1), 0, z16s, ct32 | gs_val(FRAME_FBMSK, 0xFF00F00F), 0, 0,
       0},
      {"24-bit frame", abe, z_geq, blend, z16s, gs_val(FRAME_FBW, 10) | gs_val(FRAME_PSM, GS_PSMCT24), 0, 0, 0},
      {"16-bit frame, dithered blend", abe, z_geq, blend, z32, gs_val(FRAME_FBW, 10) | gs_val(FRAME_PSM, GS_PSMCT16S),
       1, 0, 0},
      {"fogged (the colour stages)", gs_val(PRIM_FGE, 1), z_geq, 0, z16s, ct32, 0, 0, 0},
      {"textured (the colour stages)", gs_val(PRIM_TME, 1) | gs_val(PRIM_FST, 1), z_geq, 0, z16s, ct32, 0, 0, 0},
  };
  struct Run {
    bool fast, avx2;
    int threads;
  };
  // The general run must come first: it fills `want`, against which the later runs are compared.
  const Run k_runs[] = {{false, true, 1}, {true, true, 1}, {true, false, 1}, {true, true, 4}};
  // The second context draws textured sprites from the first one's frame
  // into a frame of its own, in pages after the depth buffer's: one texel
  // a pixel (the copy stage) and scaled (the span stages, through the
  // texel cache).
  const u64 frame2 = gs_val(FRAME_FBP, 300) | gs_val(FRAME_FBW, 6) | gs_val(FRAME_PSM, GS_PSMCT32);
  // Both sprites read the same 256 by 96 texels: the first at full size, the second squeezed to
  // 128 by 48 pixels, which is two texels a pixel. y chooses the upper or lower half of the second
  // frame.
  auto copy_frame = [](float y) {
    u64 prim = gs_val(PRIM_TME, 1) | gs_val(PRIM_FST, 1) | gs_val(PRIM_CTXT, 1);
    gs_test_sprite(prim, 0, y, 256, y + 96, 0x80808080, 0, 0, 0, 256 * 16, 96 * 16);
    gs_test_sprite(prim, 256, y, 384, y + 48, 0x80808080, 0, 0, 0, 256 * 16, 96 * 16);
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> want;
    for (const Run& run : k_runs) {
      SCOPED_TRACE(run.fast ? (run.avx2 ? (run.threads > 1 ? "four threads" : "AVX2") : "SSE2") : "general");
      gs_test_setup();
      host_gs_set_fast_path(run.fast);
      host_gs_set_avx2(run.avx2);
      host_gs_set_threads(run.threads);
      // Each run fills memory with the same noise, so bytes that nothing draws on also compare
      // equal.
      gs_test_noise(77);
      gs_reg_write(GS_FRAME_2, frame2);
      // With its depth writes masked and its tests at 0, the second context changes nothing but
      // its own frame.
      gs_reg_write(GS_ZBUF_2, gs_val(ZBUF_ZMSK, 1));
      gs_reg_write(GS_TEST_2, 0);
      gs_reg_write(GS_SCISSOR_2, gs_val(SCISSOR_SCAX1, 383) | gs_val(SCISSOR_SCAY1, 191));
      // TBP0 is left at 0, the start of the first frame, so the texture is the frame the points
      // draw into. It is read as 32-bit words even where the case draws 24-bit or 16-bit pixels.
      gs_reg_write(GS_TEX0_2, gs_val(TEX0_TBW, 10) | gs_val(TEX0_PSM, GS_PSMCT32) | gs_val(TEX0_TW, 8) |
                                  gs_val(TEX0_TH, 7) | gs_val(TEX0_TFX, GS_TFX_DECAL) | gs_val(TEX0_TCC, 1));
      gs_reg_write(GS_CLAMP_2, gs_val(CLAMP_WMS, GS_WM_CLAMP) | gs_val(CLAMP_WMT, GS_WM_CLAMP));
      // This copy comes before any point, so the texel cache has seen these pages and would return
      // old texels if drawing did not drop them.
      copy_frame(0);
      // Clears of the first frame's top left and its depth (fills where
      // the frame is 32-bit and unmasked) between the points' runs.
      auto clear = [&] {
        gs_reg_write(GS_TEST_1, z_always);
        gs_reg_write(GS_ZBUF_1, z16s);
        gs_test_sprite(0, 0, 0, 256, 96, 0x80306090, 0x4321);
        gs_reg_write(GS_ZBUF_1, c.zbuf);
        gs_reg_write(GS_TEST_1, c.test);
      };
      gs_reg_write(GS_FRAME_1, c.frame);
      // This first clear runs before the narrow scissor is set below; the later ones are cut to
      // it.
      clear();
      gs_reg_write(GS_ALPHA_1, c.alpha);
      gs_reg_write(GS_COLCLAMP, 1);
      gs_reg_write(GS_DTHE, c.dthe);
      gs_reg_write(GS_DIMX, 0x1F62A7C5E093B4D8ull);
      gs_reg_write(GS_PABE, c.pabe);
      gs_reg_write(GS_FBA_1, c.fba);
      gs_reg_write(GS_FOGCOL, 0x4080C0);
      // The scissor's edges lie inside the points' spread.
      gs_reg_write(GS_SCISSOR_1, gs_val(SCISSOR_SCAX0, 7) | gs_val(SCISSOR_SCAX1, 200) | gs_val(SCISSOR_SCAY0, 5) |
                                     gs_val(SCISSOR_SCAY1, 80));
      // The generator is seeded once per run, so every run draws the same points, while the three
      // batches within a run differ.
      GsTestRng r{1234};
      // Draws n random points and then 16 fixed ones around the scissor's corners. The ends are
      // inclusive, so of those 16 the four at x 7 or 200 and y 5 or 80 are inside. They reuse the
      // last random colour, so n must not be zero.
      auto points = [&](int n) {
        gs_reg_write(GS_PRIM, c.prim | GS_PRIM_POINT);
        for (int i = 0; i < n; i++) {
          // Positions are in sixteenths of a pixel and reach 212 by 90, past the scissor's 200 by
          // 80, so some points are cut.
          u32 x = r.below(212 * 16), y = r.below(90 * 16);
          gs_reg_write(GS_RGBAQ, r.next());
          gs_reg_write(GS_FOG, static_cast<u64>(r.below(256)) << 56);
          // The random shift of 0 to 15 bits varies the size of the depths, which gives the depth
          // tests small values as well as large ones.
          gs_reg_write(GS_XYZ2, x | y << 16 | static_cast<u64>(r.next() >> r.below(16)) << 32);
        }
        // Points on the scissor's corners and just outside them.
        for (u32 x : {6u, 7u, 200u, 201u})
          for (u32 y : {4u, 5u, 80u, 81u}) gs_reg_write(GS_XYZ2, fx(x) | fx(y) << 16 | 0x1234ull << 32);
      };
      // Each run read as a texture, then cleared, and the last one left.
      points(600);
      // This overwrites the upper half copied at the start. If the cache still held texels from
      // before the points, they would remain visible in the final memory.
      copy_frame(0);
      clear();
      points(300);
      // The second batch is copied to y 96, below the first, so both results survive to the
      // comparison.
      copy_frame(96);
      clear();
      points(200);
      // The three switches are global and go back to their usual state at the end of each run, so
      // the last run leaves nothing behind for other tests.
      host_gs_set_fast_path(true);
      host_gs_set_avx2(true);
      host_gs_set_threads(1);
      std::vector<u8> got = gs_test_vram();
      // The general run stores its memory as the reference; the other three compare theirs with
      // it, and a first difference equal to the size means none.
      if (!run.fast) want = got;
      else EXPECT_EQ(gs_test_first_difference(got, want), want.size());
    }
  }
}

} // namespace
