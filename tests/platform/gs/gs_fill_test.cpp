// Flat, untextured sprites filled block by block and drawn pixel by pixel
// by the general stage must leave local memory byte for byte the same:
// edges that cut blocks, the scissor, the alpha test's failure modes, the
// depth formats and tests, and frame and depth buffers that share pages,
// with the AVX2 stores and without.
// A clear leaves out the pages that already hold its value; every other
// kind of write into them must make the next clear write them again.
#include "platform/gs/gs.h"
#include "tests/platform/gs/gs_packet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Each check draws the same registers and sprites into identical noise with the fast path off and
// on, then compares whole dumps of local memory, so a stray write outside the sprite fails as
// surely as a wrong pixel inside it. The first test feeds one sprite per case through draw(),
// which sets the path switches and puts them back. The second clears twice, lets a case write into
// the cleared pages, clears again and compares. There the general path is the reference, because
// it shows what memory holds when the last clear reaches all its pixels.
struct Case {
  const char* name;
  u32 zbp, zpsm, zmsk; // depth buffer page and format
  // test and fba go to their registers whole, while frame_extra is ORed over the width and format
  // draw() sets, so it can only add fields such as the write mask.
  u64 test, frame_extra, fba;
  float x0, y0, x1, y1;
  u32 rgba, z;
};

std::vector<u8> draw(const Case& c, bool fast, bool avx2 = true) {
  gs_test_setup();
  host_gs_set_fast_path(fast);
  host_gs_set_avx2(avx2);
  // The fixed seed gives each run the same starting bytes, so pixels that a mask or a failed test
  // leaves alone still compare equal.
  gs_test_noise(99);
  gs_reg_write(GS_FRAME_1, gs_val(FRAME_FBW, 10) | gs_val(FRAME_PSM, GS_PSMCT32) | c.frame_extra);
  // ZBUF holds only the low four bits of the depth format, so GS_PSMZ16S, 0x3A, goes in as 0xA.
  gs_reg_write(GS_ZBUF_1, gs_val(ZBUF_ZBP, c.zbp) | gs_val(ZBUF_PSM, c.zpsm & 0xF) | gs_val(ZBUF_ZMSK, c.zmsk));
  gs_reg_write(GS_TEST_1, c.test);
  gs_reg_write(GS_FBA_1, c.fba);
  // The left edge at 2 cuts a block even for sprites that start at x 0, and the right edge at 900
  // lies past the 640 pixels of a buffer 10 units of 64 wide.
  gs_reg_write(GS_SCISSOR_1, gs_val(SCISSOR_SCAX0, 2) | gs_val(SCISSOR_SCAX1, 900) | gs_val(SCISSOR_SCAY1, 447));
  gs_test_sprite(0, c.x0, c.y0, c.x1, c.y1, c.rgba, c.z);
  // The switches outlive this call, so both go back on for whatever draws next.
  host_gs_set_fast_path(true);
  host_gs_set_avx2(true);
  return gs_test_vram();
}

TEST(GsFill, BlockFillsMatchGeneralStage) {
  const u64 z_always = gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_ALWAYS);
  // The reference is 0x40 and the usual colour has alpha 0x80, so GEQUAL passes while LESS and
  // EQUAL fail. GREATER would pass too, which is why its case brings a colour with alpha 0x30.
  auto afail = [](u32 atst, u32 mode) {
    return gs_val(TEST_ATE, 1) | gs_val(TEST_ATST, atst) | gs_val(TEST_AREF, 0x40) | gs_val(TEST_AFAIL, mode);
  };
  const u32 c = 0x80102030;
  // Depth page 140 is the first one after the frame: 640 by 448 at 32 bits takes 10 by 14 pages.
  // The last case uses page 1 instead, so depth and colour writes land on each other and their
  // order shows in the result.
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
    // The helper returns the size of the dump when nothing differs, so a failure prints the offset
    // of the first wrong byte.
    EXPECT_EQ(gs_test_first_difference(general, draw(k, true)), general.size());
    EXPECT_EQ(gs_test_first_difference(general, draw(k, true, false)), general.size()) << "SSE2";
  }
}

// The whole frame and depth buffer cleared to one colour and depth.
void clear(u32 rgba) {
  gs_reg_write(GS_TEST_1, gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_ALWAYS));
  gs_test_sprite(0, 0, 0, 640, 448, rgba, 0x1111);
}

std::vector<u8> words(u32 n, u32 v) { return gs_test_words(std::vector<u32>(n, v)); }

void upload_split_by_a_clear() {
  // A transfer into the frame whose data comes before and after a clear.
  std::vector<u8> data = words(64 * 8, 0x55AA55AA);
  gs_reg_write(GS_BITBLTBUF, gs_val(BITBLTBUF_DBW, 10) | gs_val(BITBLTBUF_DPSM, GS_PSMCT32));
  gs_reg_write(GS_TRXPOS, gs_val(TRXPOS_DSAX, 100) | gs_val(TRXPOS_DSAY, 200));
  gs_reg_write(GS_TRXREG, gs_val(TRXREG_RRW, 64) | gs_val(TRXREG_RRH, 8));
  // Writing 0 starts the host-to-local transfer, so the rectangle and format have to be set by
  // now.
  gs_reg_write(GS_TRXDIR, 0);
  GifPacket p;
  p.tag(static_cast<u32>(data.size() / 16), true, GIF_FLG_IMAGE, 0, 0);
  p.send();
  // 64 by 8 pixels make 2048 bytes, or 128 quadwords, and half is 64. The first call fills rows
  // 200 to 203 and the second, after the clear, rows 204 to 207, while the tag still expects data.
  u32 half = static_cast<u32>(data.size() / 32);
  gs_gif_write(data.data(), half);
  clear(0x80102030);
  gs_gif_write(data.data() + half * 16, half);
}

void copy_stage_sprite() {
  // One texel per pixel from a texture page outside the frame.
  gs_test_upload(GS_PSMCT32, 9728, 1, 0, 0, 64, 32, words(64 * 32, 0x80C0FFEE));
  // Block 9728 is page 304, beyond the frame's 140 pages and the 70 of the 16-bit depth buffer, so
  // the clears leave the texture alone.
  gs_reg_write(GS_TEX0_1, gs_val(TEX0_TBP0, 9728) | gs_val(TEX0_TBW, 1) | gs_val(TEX0_PSM, GS_PSMCT32) |
                              gs_val(TEX0_TW, 6) | gs_val(TEX0_TH, 5) | gs_val(TEX0_TFX, GS_TFX_DECAL));
  // 0x110 turns on texturing and UV coordinates, which count sixteenths of a texel: 64 * 16 across
  // 64 pixels is one texel each. The rectangle covers exactly one 64 by 32 page of the frame.
  gs_test_sprite(0x110, 64, 32, 128, 64, 0x80808080, 0, 0, 0, 64 * 16, 32 * 16);
}

TEST(GsFill, WritesIntoClearedPagesAreClearedAgain) {
  struct Case {
    const char* name;
    void (*write)();
  };
  static const Case k_cases[] = {
      {"a point", [] {
         gs_reg_write(GS_PRIM, GS_PRIM_POINT);
         gs_reg_write(GS_RGBAQ, 0x80FFFFFF);
         gs_reg_write(GS_XYZ2, fx(300) | fx(300) << 16 | 0x2222ull << 32);
       }},
      {"a triangle", [] {
         gs_reg_write(GS_PRIM, GS_PRIM_TRI);
         gs_reg_write(GS_RGBAQ, 0x80FF00FF);
         for (u32 v : {fx(10) | fx(10) << 16, fx(600) | fx(40) << 16, fx(30) | fx(400) << 16})
           gs_reg_write(GS_XYZ2, v | 0x3333ull << 32);
       }},
      {"a part of a page cleared to another colour", [] { gs_test_sprite(0, 3, 5, 40, 17, 0x80445566, 9); }},
      {"an upload", [] { gs_test_upload(GS_PSMCT32, 0, 10, 129, 65, 3, 2, words(6, 0x12345678)); }},
      {"an upload into the depth buffer", [] {
         // Two words hold the 2 by 2 pixels because this format takes 16 bits a pixel.
         gs_test_upload(GS_PSMZ16S, GS_TEST_ZBP_BLOCK, 10, 500, 400, 2, 2, words(2, 0x77777777));
       }},
      {"an upload split by a clear", upload_split_by_a_clear},
      {"a local-to-local copy", [] {
         gs_test_upload(GS_PSMCT32, 9728, 1, 0, 0, 8, 8, words(64, 0x0BADF00D));
         gs_reg_write(GS_BITBLTBUF, gs_val(BITBLTBUF_SBP, 9728) | gs_val(BITBLTBUF_SBW, 1) |
                                        gs_val(BITBLTBUF_SPSM, GS_PSMCT32) | gs_val(BITBLTBUF_DBW, 10) |
                                        gs_val(BITBLTBUF_DPSM, GS_PSMCT32));
         // Starting at 321, 123, the 8 by 8 copy is off the block grid and crosses from one row of
         // pages to the next at y 128.
         gs_reg_write(GS_TRXPOS, gs_val(TRXPOS_DSAX, 321) | gs_val(TRXPOS_DSAY, 123));
         gs_reg_write(GS_TRXREG, gs_val(TRXREG_RRW, 8) | gs_val(TRXREG_RRH, 8));
         // Direction 2 starts the copy within local memory, so it comes after the source, position
         // and size.
         gs_reg_write(GS_TRXDIR, 2);
       }},
      {"a copy stage sprite", copy_stage_sprite},
      {"a host pixel write", [] { host_gs_pixel_write(GS_PSMCT32, 0, 10, 639, 447, 0xDEADBEEF); }},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> mem[2];
    for (int fast = 0; fast < 2; fast++) {
      gs_test_setup();
      host_gs_set_fast_path(fast != 0);
      gs_test_noise(7);
      gs_reg_write(GS_ZBUF_1, gs_val(ZBUF_ZBP, 140) | gs_val(ZBUF_PSM, GS_PSMZ16S & 0xF));
      clear(0x80102030);
      // The second clear finds pages that already hold its value, so the case's write meets pages
      // the fast path may have just left out.
      clear(0x80102030);
      c.write();
      gs_reg_write(GS_TEST_1, gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_ALWAYS));
      // Same colour and depth as before, so a page wrongly taken as still clear would keep the
      // case's pixels: 0xDEADBEEF, say, where the general path has 0x80102030.
      clear(0x80102030);
      host_gs_set_fast_path(true);
      mem[fast] = gs_test_vram();
    }
    EXPECT_EQ(gs_test_first_difference(mem[0], mem[1]), mem[0].size());
  }
}

} // namespace
