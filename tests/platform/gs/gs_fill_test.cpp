// Flat, untextured sprites filled block by block and drawn pixel by pixel
// by the general stage must leave local memory byte for byte the same:
// edges that cut blocks, the scissor, the alpha test's failure modes, the
// depth formats and tests, and frame and depth buffers that share pages.
#include "platform/gs/gs.h"
#include "tests/platform/gs/gs_packet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Case {
  const char* name;
  u32 zbp, zpsm, zmsk; // depth buffer page and format
  u64 test, frame_extra, fba;
  float x0, y0, x1, y1;
  u32 rgba, z;
};

std::vector<u8> draw(const Case& c, bool fast) {
  gs_test_setup();
  host_gs_set_fast_path(fast);
  gs_test_noise(99);
  gs_reg_write(GS_FRAME_1, gs_val(FRAME_FBW, 10) | gs_val(FRAME_PSM, GS_PSMCT32) | c.frame_extra);
  gs_reg_write(GS_ZBUF_1, gs_val(ZBUF_ZBP, c.zbp) | gs_val(ZBUF_PSM, c.zpsm & 0xF) | gs_val(ZBUF_ZMSK, c.zmsk));
  gs_reg_write(GS_TEST_1, c.test);
  gs_reg_write(GS_FBA_1, c.fba);
  gs_reg_write(GS_SCISSOR_1, gs_val(SCISSOR_SCAX0, 2) | gs_val(SCISSOR_SCAX1, 900) | gs_val(SCISSOR_SCAY1, 447));
  gs_test_sprite(0, c.x0, c.y0, c.x1, c.y1, c.rgba, c.z);
  host_gs_set_fast_path(true);
  return gs_test_vram();
}

TEST(GsFill, BlockFillsMatchGeneralStage) {
  const u64 z_always = gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_ALWAYS);
  auto afail = [](u32 atst, u32 mode) {
    return gs_val(TEST_ATE, 1) | gs_val(TEST_ATST, atst) | gs_val(TEST_AREF, 0x40) | gs_val(TEST_AFAIL, mode);
  };
  const u32 c = 0x80102030;
  const Case k_cases[] = {
      {"the display step's clear", 140, GS_PSMZ16S, 0, z_always, 0, 0, 0, 0, 640, 448, c, 0},
      {"ragged edges", 140, GS_PSMZ16, 0, z_always, 0, 0, 3.5f, 5, 203, 77.25f, c, 0x1234},
      {"narrower than a block", 140, GS_PSMZ16S, 0, z_always, 0, 0, 9, 1, 14, 30, c, 7},
      {"cut by the scissor, past the buffer's width", 140, GS_PSMZ16S, 0, z_always, 0, 0, 0, 8, 960, 24, c, 7},
      {"32-bit depth, alpha test passes", 140, GS_PSMZ32, 0, z_always | afail(GS_ATST_GEQUAL, 0), 0, 0, 16, 16, 96,
       48, c, 0x89ABCDEF},
      {"depth clamped to 16 bits, alpha bit forced", 140, GS_PSMZ16S, 0, z_always, 0, 1, 16, 16, 96, 48, 0x10203040,
       0x123456},
      {"depth only: alpha test fails, depth written", 140, GS_PSMZ16S, 0,
       z_always | afail(GS_ATST_NEVER, GS_AFAIL_ZB_ONLY), 0, 0, 0, 0, 640, 64, c, 0x4321},
      {"colour only: alpha test fails, frame written", 140, GS_PSMZ16S, 0,
       z_always | afail(GS_ATST_LESS, GS_AFAIL_FB_ONLY), 0, 0, 8, 8, 100, 40, c, 0x4321},
      {"alpha test fails, nothing kept", 140, GS_PSMZ16S, 0, z_always | afail(GS_ATST_EQUAL, GS_AFAIL_KEEP), 0, 0, 8,
       8, 100, 40, c, 0x4321},
      {"alpha test fails, colour without alpha", 140, GS_PSMZ16S, 0,
       z_always | afail(GS_ATST_GREATER, GS_AFAIL_RGB_ONLY), 0, 0, 8, 8, 100, 40, 0x30102030, 0x4321},
      {"depth masked", 140, GS_PSMZ16S, 1, z_always, 0, 0, 1, 2, 130, 50, c, 0x4321},
      {"depth test never", 140, GS_PSMZ16S, 0, gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_NEVER), 0, 0, 1, 2,
       130, 50, c, 0x4321},
      {"depth test greater or equal", 140, GS_PSMZ16S, 0, gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_GEQUAL), 0,
       0, 1, 2, 130, 50, c, 0x8000},
      {"24-bit depth", 140, GS_PSMZ24, 0, z_always, 0, 0, 1, 2, 130, 50, c, 0xABCDEF},
      {"frame mask", 140, GS_PSMZ16S, 0, z_always, gs_val(FRAME_FBMSK, 0xFF0000FF), 0, 1, 2, 130, 50, c, 0x55},
      {"depth buffer in the frame's pages", 1, GS_PSMZ16S, 0, z_always, 0, 0, 0, 0, 200, 64, c, 0x55},
  };
  for (const Case& k : k_cases) {
    SCOPED_TRACE(k.name);
    std::vector<u8> general = draw(k, false);
    EXPECT_EQ(gs_test_first_difference(general, draw(k, true)), general.size());
  }
}

} // namespace
