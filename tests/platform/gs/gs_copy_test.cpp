// Texel copies drawn by the copy stage and by the span stages must leave
// local memory byte for byte the same: the display step's field copy of
// either field, filtered or not (in AVX2 and SSE2), and 1:1 sprites, with
// the wrap modes, texel fractions, depth formats, the alpha bit, the vertex
// alpha and the scissor, the field copy's rows and columns that start or
// end inside a column row, textures that share pages with the frame (drawn
// by the span stages in both runs), and textures cleared to one colour, as
// they are and after a point drawn into them.
#include "platform/gs/gs.h"
#include "tests/platform/gs/gs_packet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr u32 SRC_BP = 80 * 32; // a 640 by 448 buffer at page 80 as the texture

struct Case {
  const char* name;
  bool bilinear;
  u32 wms;
  u32 tbp;             // texture block
  u32 tfx, tcc, rgba;
  u32 zpsm, zmsk, fba;
  float x0, y0, x1, y1; // sprite corners in pixels
  u32 u0, v0, u1, v1;   // and in 10.4 texels
  u64 scissor;
};

enum { NOISE, CLEARED, DRAWN_ON };

std::vector<u8> draw(const Case& c, bool fast, int threads = 1, int source = NOISE, bool avx2 = true) {
  gs_test_setup();
  host_gs_set_fast_path(fast);
  host_gs_set_avx2(avx2);
  host_gs_set_threads(threads);
  gs_test_noise(31);
  if (source != NOISE) {
    // The 640 by 448 buffer at page 80 cleared (its depth masked).
    gs_reg_write(GS_FRAME_1, gs_val(FRAME_FBP, 80) | gs_val(FRAME_FBW, 10) | gs_val(FRAME_PSM, GS_PSMCT32));
    gs_test_sprite(0, 0, 0, 640, 448, 0x7F203040);
    if (source == DRAWN_ON) {
      gs_reg_write(GS_PRIM, GS_PRIM_POINT);
      gs_reg_write(GS_XYZ2, fx(130) | fx(70) << 16);
    }
    gs_reg_write(GS_FRAME_1, gs_val(FRAME_FBW, 10) | gs_val(FRAME_PSM, GS_PSMCT32));
  }
  gs_reg_write(GS_TEX0_1, gs_val(TEX0_TBP0, c.tbp) | gs_val(TEX0_TBW, 10) | gs_val(TEX0_PSM, GS_PSMCT32) |
                              gs_val(TEX0_TW, 10) | gs_val(TEX0_TH, 9) | gs_val(TEX0_TCC, c.tcc) |
                              gs_val(TEX0_TFX, c.tfx));
  gs_reg_write(GS_TEX1_1, gs_val(TEX1_MMAG, c.bilinear) | gs_val(TEX1_MMIN, c.bilinear));
  gs_reg_write(GS_CLAMP_1, gs_val(CLAMP_WMS, c.wms) | gs_val(CLAMP_WMT, c.wms));
  gs_reg_write(GS_ZBUF_1, gs_val(ZBUF_ZBP, 220) | gs_val(ZBUF_PSM, c.zpsm & 0xF) | gs_val(ZBUF_ZMSK, c.zmsk));
  gs_reg_write(GS_FBA_1, c.fba);
  if (c.scissor) gs_reg_write(GS_SCISSOR_1, c.scissor);
  gs_test_sprite(gs_val(PRIM_TME, 1) | gs_val(PRIM_FST, 1), c.x0, c.y0, c.x1, c.y1, c.rgba, 0x12345, c.u0, c.v0, c.u1,
                 c.v1);
  host_gs_set_fast_path(true);
  host_gs_set_threads(1);
  host_gs_set_avx2(true);
  return gs_test_vram();
}

const u32 grey = 0x80808080;
const u64 cut = gs_val(SCISSOR_SCAX0, 13) | gs_val(SCISSOR_SCAX1, 500) | gs_val(SCISSOR_SCAY0, 7) |
                gs_val(SCISSOR_SCAY1, 100);
const Case k_cases[] = {
    {"field copy, even field, filtered", true, GS_WM_CLAMP, SRC_BP, GS_TFX_MODULATE, 1, grey, GS_PSMZ16S, 0, 0, 0, 0,
     640, 224, 0, 0, 640 * 16, 448 * 16, 0},
    {"field copy, odd field, filtered", true, GS_WM_CLAMP, SRC_BP, GS_TFX_MODULATE, 1, grey, GS_PSMZ16S, 0, 0, 0, 0,
     640, 224, 0, 16, 640 * 16, 449 * 16, 0},
    {"field copy, odd field, unfiltered", false, GS_WM_CLAMP, SRC_BP, GS_TFX_MODULATE, 1, grey, GS_PSMZ16S, 0, 0, 0,
     0, 640, 224, 0, 16, 640 * 16, 449 * 16, 0},
    {"field copy, even field, unfiltered, vertex alpha", false, GS_WM_CLAMP, SRC_BP, GS_TFX_MODULATE, 0, 0x30808080,
     GS_PSMZ16S, 0, 0, 0, 0, 640, 224, 0, 0, 640 * 16, 448 * 16, 0},
    {"32-bit depth, alpha bit", true, GS_WM_CLAMP, SRC_BP, GS_TFX_MODULATE, 1, grey, GS_PSMZ32, 0, 1, 0, 0, 640, 224,
     0, 0, 640 * 16, 448 * 16, 0},
    {"depth masked, vertex alpha", true, GS_WM_CLAMP, SRC_BP, GS_TFX_MODULATE, 0, 0x30808080, GS_PSMZ16, 1, 0, 0, 0,
     640, 224, 0, 0, 640 * 16, 448 * 16, 0},
    {"24-bit depth: span stages", true, GS_WM_CLAMP, SRC_BP, GS_TFX_MODULATE, 1, grey, GS_PSMZ24, 0, 0, 0, 0, 640,
     224, 0, 0, 640 * 16, 448 * 16, 0},
    {"1:1 decal, texel fractions, scissor", true, GS_WM_CLAMP, SRC_BP, GS_TFX_DECAL, 1, 0x10203040, GS_PSMZ16S, 0, 0,
     3.5f, 2, 517, 130, 5 * 16 + 3, 7 * 16 + 9, 519 * 16 + 3, 135 * 16 + 9, cut},
    {"repeat across the texture's edge", true, GS_WM_REPEAT, SRC_BP, GS_TFX_DECAL, 1, grey, GS_PSMZ16S, 0, 0, 0, 0,
     600, 40, 700 * 16, 500 * 16, 1300 * 16, 540 * 16, 0},
    {"repeat, unfiltered, from a negative texel", false, GS_WM_REPEAT, SRC_BP, GS_TFX_DECAL, 0, 0x7F808080,
     GS_PSMZ16S, 0, 0, 0, 0, 300, 20, 0, 0, 300 * 16, 20 * 16, 0},
    {"tinted: span stages", true, GS_WM_CLAMP, SRC_BP, GS_TFX_MODULATE, 1, 0x80FF8080, GS_PSMZ16S, 0, 0, 0, 0, 64,
     32, 0, 0, 64 * 16, 32 * 16, 0},
    {"texture in the frame's pages: span stages", true, GS_WM_CLAMP, 0, GS_TFX_DECAL, 1, grey, GS_PSMZ16S, 0, 0, 0,
     0, 640, 224, 0, 16, 640 * 16, 449 * 16, 0},
    // The field copy's frame rows go two at a time: rows and columns that
    // start and end inside a column row, texel rows that do not share lines
    // as either field's do, and texels that wrap or clamp inside a group.
    {"field copy, odd rows and ragged columns", true, GS_WM_CLAMP, SRC_BP, GS_TFX_MODULATE, 1, grey, GS_PSMZ16S, 0, 0,
     5, 3, 603, 101, 5 * 16, 6 * 16, 603 * 16, 202 * 16, 0},
    {"field copy, unfiltered, odd rows and ragged columns", false, GS_WM_CLAMP, SRC_BP, GS_TFX_MODULATE, 1, grey,
     GS_PSMZ16S, 0, 0, 5, 3, 603, 101, 5 * 16, 7 * 16, 603 * 16, 203 * 16, 0},
    {"field copy, three texel rows to two lines", true, GS_WM_CLAMP, SRC_BP, GS_TFX_MODULATE, 1, grey, GS_PSMZ16S, 0,
     0, 0, 0, 200, 61, 0, 0, 200 * 16, 91 * 16 + 8, 0},
    // (The depth is masked where the texture's rows reach its pages.)
    {"field copy, repeat from the texture's left edge", true, GS_WM_REPEAT, SRC_BP, GS_TFX_DECAL, 1, grey, GS_PSMZ16S,
     1, 0, 0, 0, 600, 40, 0, 500 * 16, 600 * 16, 580 * 16, 0},
    // Texels a page to the right of the frame's columns (column parts
    // that differ from the frame's), filtered and not.
    {"field copy, texels a page to the right", true, GS_WM_CLAMP, SRC_BP, GS_TFX_MODULATE, 1, grey, GS_PSMZ16S, 0, 0,
     0, 0, 576, 224, 64 * 16, 0, 640 * 16, 448 * 16, 0},
    {"field copy, odd field, unfiltered, texels a page to the right", false, GS_WM_CLAMP, SRC_BP, GS_TFX_MODULATE, 1,
     grey, GS_PSMZ16S, 0, 0, 0, 0, 576, 224, 64 * 16, 16, 640 * 16, 449 * 16, 0},
    // Runs of groups drawn two columns at a time, with one column left.
    {"field copy, an odd count of groups", true, GS_WM_CLAMP, SRC_BP, GS_TFX_MODULATE, 1, grey, GS_PSMZ16S, 0, 0, 0,
     0, 600, 224, 0, 0, 600 * 16, 448 * 16, 0},
    {"field copy, odd field, repeat across the texture's edge", true, GS_WM_REPEAT, SRC_BP, GS_TFX_DECAL, 1, grey,
     GS_PSMZ16S, 1, 0, 0, 0, 600, 224, 520 * 16, 16, 1120 * 16, 449 * 16, 0},
    {"field copy, scissor, vertex alpha, alpha bit", true, GS_WM_CLAMP, SRC_BP, GS_TFX_MODULATE, 0, 0x20808080,
     GS_PSMZ16S, 0, 1, 0, 0, 640, 120, 0, 16, 640 * 16, 256 * 16, cut},
};

TEST(GsCopy, CopiesMatchSpanStages) {
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> general = draw(c, false);
    EXPECT_EQ(gs_test_first_difference(general, draw(c, true)), general.size());
    EXPECT_EQ(gs_test_first_difference(general, draw(c, true, 4)), general.size()) << "four threads";
    EXPECT_EQ(gs_test_first_difference(general, draw(c, true, 1, NOISE, false)), general.size()) << "SSE2";
  }
}

TEST(GsCopy, CopiesOfClearedTexturesMatchSpanStages) {
  for (const Case& c : k_cases)
    for (int source : {CLEARED, DRAWN_ON}) {
      SCOPED_TRACE(std::string(c.name) + (source == CLEARED ? ", cleared" : ", cleared and drawn on"));
      std::vector<u8> general = draw(c, false, 1, source);
      EXPECT_EQ(gs_test_first_difference(general, draw(c, true, 1, source)), general.size());
    }
}

// A clear, a field copy of other texels over it, and the same clear again:
// the copy's rows must drop the note that the pages hold the clear's word,
// or the second clear is left out.
TEST(GsCopy, ClearAfterACopyIsWritten) {
  std::vector<u8> vram[2];
  for (int fast = 0; fast < 2; fast++) {
    gs_test_setup();
    host_gs_set_fast_path(fast != 0);
    gs_test_noise(7);
    gs_test_sprite(0, 0, 0, 640, 224, 0x7F203040);
    gs_reg_write(GS_TEX0_1, gs_val(TEX0_TBP0, SRC_BP) | gs_val(TEX0_TBW, 10) | gs_val(TEX0_PSM, GS_PSMCT32) |
                                gs_val(TEX0_TW, 10) | gs_val(TEX0_TH, 9) | gs_val(TEX0_TCC, 1));
    gs_reg_write(GS_TEX1_1, gs_val(TEX1_MMAG, 1) | gs_val(TEX1_MMIN, 1));
    gs_reg_write(GS_CLAMP_1, gs_val(CLAMP_WMS, GS_WM_CLAMP) | gs_val(CLAMP_WMT, GS_WM_CLAMP));
    gs_test_sprite(gs_val(PRIM_TME, 1) | gs_val(PRIM_FST, 1), 0, 0, 640, 224, grey, 0, 0, 16, 640 * 16, 449 * 16);
    gs_test_sprite(0, 0, 0, 640, 224, 0x7F203040);
    host_gs_set_fast_path(true);
    vram[fast] = gs_test_vram();
  }
  EXPECT_EQ(gs_test_first_difference(vram[0], vram[1]), vram[0].size());
}

// Field copies of a frame that changes from field to field, as the game's
// are: bands of rows whose texels hold one word are fills that leave out
// the pages already holding it, so each field's display must still be the
// general stage's when a band turns from drawn to clear, from clear to
// drawn, or to another colour. The display is read a pixel at a time,
// which keeps the notes of the pages.
TEST(GsCopy, FieldCopiesOfAChangingFrameMatchSpanStages) {
  struct Field {
    u32 clear;
    float point_y; // a point drawn on the cleared frame there (< 0: none)
  };
  static const Field k_fields[] = {
      {0x7F203040, 70}, {0x7F203040, 300}, {0x7F203040, 70}, {0x7F102030, -1}, {0x7F102030, 70}, {0x7F203040, 447},
  };
  std::vector<u32> shown[3]; // the general stage, the fast stages on one thread and on four
  for (int run = 0; run < 3; run++) {
    gs_test_setup();
    host_gs_set_fast_path(run != 0);
    host_gs_set_threads(run == 2 ? 4 : 1);
    gs_test_noise(11);
    for (size_t f = 0; f < std::size(k_fields); f++) {
      gs_reg_write(GS_FRAME_1, gs_val(FRAME_FBP, 80) | gs_val(FRAME_FBW, 10) | gs_val(FRAME_PSM, GS_PSMCT32));
      gs_test_sprite(0, 0, 0, 640, 448, k_fields[f].clear);
      if (k_fields[f].point_y >= 0) {
        gs_reg_write(GS_PRIM, GS_PRIM_POINT);
        gs_reg_write(GS_RGBAQ, 0x80FFFFFF);
        gs_reg_write(GS_XYZ2, fx(130) | fx(k_fields[f].point_y) << 16);
      }
      gs_reg_write(GS_FRAME_1, gs_val(FRAME_FBW, 10) | gs_val(FRAME_PSM, GS_PSMCT32));
      gs_reg_write(GS_TEX0_1, gs_val(TEX0_TBP0, SRC_BP) | gs_val(TEX0_TBW, 10) | gs_val(TEX0_PSM, GS_PSMCT32) |
                                  gs_val(TEX0_TW, 10) | gs_val(TEX0_TH, 9) | gs_val(TEX0_TCC, 1));
      gs_reg_write(GS_TEX1_1, gs_val(TEX1_MMAG, 1) | gs_val(TEX1_MMIN, 1));
      gs_reg_write(GS_CLAMP_1, gs_val(CLAMP_WMS, GS_WM_CLAMP) | gs_val(CLAMP_WMT, GS_WM_CLAMP));
      u32 odd = f & 1;
      gs_test_sprite(gs_val(PRIM_TME, 1) | gs_val(PRIM_FST, 1), 0, 0, 640, 224, grey, 0, 0, odd * 16, 640 * 16,
                     (448 + odd) * 16);
      for (u32 y = 0; y < 224; y++)
        for (u32 x = 0; x < 640; x++) shown[run].push_back(gs_test_pixel(x, y));
    }
    host_gs_set_fast_path(true);
    host_gs_set_threads(1);
  }
  for (int run = 1; run < 3; run++) {
    SCOPED_TRACE(run == 1 ? "one thread" : "four threads");
    ASSERT_EQ(shown[0].size(), shown[run].size());
    for (size_t i = 0; i < shown[0].size(); i++)
      if (shown[0][i] != shown[run][i]) {
        ADD_FAILURE() << "field " << i / (640 * 224) << ", pixel " << i % 640 << ", " << i / 640 % 224;
        break;
      }
  }
}

} // namespace
