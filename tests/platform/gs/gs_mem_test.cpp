// Local memory layouts: every format fills a page with each of its units
// once, and data written in one format reads back in another where the
// chip's block, column and word order puts it.
#include "platform/gs/gs.h"
#include "tests/platform/gs/gs_packet.h"

#include <gtest/gtest.h>

namespace {

// A word value that tells its position apart from its neighbours'.
u32 word_at(u32 x, u32 y) { return (x * 0x9E3779B1u) ^ (y * 0x85EBCA77u) ^ 0x5bd1e995u; }

TEST(GsMem, EveryFormatFillsOnePageExactly) {
  struct Case {
    const char* name;
    u32 psm, w, h;
  };
  static const Case k_cases[] = {
      {"PSMCT32", GS_PSMCT32, 64, 32}, {"PSMCT16", GS_PSMCT16, 64, 64}, {"PSMCT16S", GS_PSMCT16S, 64, 64},
      {"PSMT8", GS_PSMT8, 128, 64},     {"PSMT4", GS_PSMT4, 128, 128},    {"PSMZ32", GS_PSMZ32, 64, 32},
      {"PSMZ16", GS_PSMZ16, 64, 64},   {"PSMZ16S", GS_PSMZ16S, 64, 64},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    host_gs_reset();
    // Mark the pixels of page 1 (block 32) one by one: each must find its
    // unit still clear, so no two share one, and none may leave the page.
    for (u32 y = 0; y < c.h; y++)
      for (u32 x = 0; x < c.w; x++) {
        ASSERT_EQ(host_gs_pixel_read(c.psm, 32, c.w / 64, x, y), 0u) << x << "," << y;
        host_gs_pixel_write(c.psm, 32, c.w / 64, x, y, 1);
      }
    const u8* vram = host_gs_vram();
    for (u32 i = 0; i < 8192; i++) {
      ASSERT_EQ(vram[i], 0) << "page 0 touched at byte " << i;
      ASSERT_EQ(vram[16384 + i], 0) << "page 2 touched at byte " << i;
    }
  }
}

TEST(GsMem, ThirtyTwoBitUploadReadsBackInOtherFormats) {
  // Pixel (x, y) of the other format holds bits [shift, shift + bits) of
  // the 32-bit word at (cx, cy) of the same page.
  struct Case {
    const char* name;
    u32 psm, x, y, cx, cy, shift, bits;
  };
  static const Case k_cases[] = {
      {"8-bit origin", GS_PSMT8, 0, 0, 0, 0, 0, 8},
      {"8-bit next word", GS_PSMT8, 1, 0, 1, 0, 0, 8},
      {"8-bit third word is two pixels on", GS_PSMT8, 2, 0, 2, 0, 0, 8},
      {"8-bit second eight take byte 2", GS_PSMT8, 8, 0, 0, 0, 16, 8},
      {"8-bit second row", GS_PSMT8, 0, 1, 0, 1, 0, 8},
      {"8-bit row 2 takes byte 1 of the far words", GS_PSMT8, 0, 2, 4, 0, 8, 8},
      {"8-bit row 2, x 4 takes byte 1 of word 0", GS_PSMT8, 4, 2, 0, 0, 8, 8},
      {"8-bit row 3, x 13 byte 3", GS_PSMT8, 13, 3, 1, 1, 24, 8},
      {"8-bit odd column, row 0 trades places", GS_PSMT8, 0, 4, 4, 2, 0, 8},
      {"8-bit odd column, row 2 does not", GS_PSMT8, 0, 6, 0, 2, 8, 8},
      {"8-bit second block", GS_PSMT8, 16, 0, 8, 0, 0, 8},
      {"8-bit block row 1", GS_PSMT8, 0, 16, 0, 8, 0, 8},
      {"8-bit far block", GS_PSMT8, 127, 63, 63, 31, 24, 8},
      {"16-bit origin", GS_PSMCT16, 0, 0, 0, 0, 0, 16},
      {"16-bit x 8 is the high half", GS_PSMCT16, 8, 0, 0, 0, 16, 16},
      {"16-bit second column", GS_PSMCT16, 0, 2, 0, 2, 0, 16},
      {"16-bit block 2 lies below", GS_PSMCT16, 16, 0, 0, 8, 0, 16},
      {"4-bit origin", GS_PSMT4, 0, 0, 0, 0, 0, 4},
      {"4-bit x 8 low nibble of byte 1", GS_PSMT4, 8, 0, 0, 0, 8, 4},
      {"4-bit row 2 high nibble of a far word", GS_PSMT4, 0, 2, 4, 0, 4, 4},
  };
  gs_test_setup();
  // One PSMCT32 page at block 64, written through a transfer.
  std::vector<u32> words;
  for (u32 y = 0; y < 32; y++)
    for (u32 x = 0; x < 64; x++) words.push_back(word_at(x, y));
  gs_test_upload(GS_PSMCT32, 64, 1, 0, 0, 64, 32, gs_test_words(words));
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    u32 bw = c.psm == GS_PSMCT16 ? 1 : 2;
    u32 want = (word_at(c.cx, c.cy) >> c.shift) & ((1u << c.bits) - 1);
    EXPECT_EQ(host_gs_pixel_read(c.psm, 64, bw, c.x, c.y), want);
  }
}

TEST(GsMem, DepthBlocksInterleaveWithColourBlocks) {
  // Depth formats flip bits 3 and 4 of the block number: depth pixel (0, 0)
  // of a page is colour block 24 of it, at colour pixel (32, 16).
  host_gs_reset();
  host_gs_pixel_write(GS_PSMCT32, 0, 1, 32, 16, 0xCAFEF00D);
  EXPECT_EQ(host_gs_pixel_read(GS_PSMZ32, 0, 1, 0, 0), 0xCAFEF00Du);
  EXPECT_EQ(host_gs_pixel_read(GS_PSMZ16S, 0, 1, 0, 0), 0xF00Du);
}

TEST(GsMem, TransfersPackEachFormat) {
  struct Case {
    const char* name;
    u32 psm;
    std::vector<u8> bytes;
    std::vector<u32> want; // pixels 0.. of row 0
  };
  const Case k_cases[] = {
      {"24-bit pixels take three bytes", GS_PSMCT24, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {0x030201, 0x060504, 0x090807}},
      {"16-bit pixels take two", GS_PSMCT16, {0x34, 0x12, 0x78, 0x56}, {0x1234, 0x5678}},
      {"4-bit pixels low nibble first", GS_PSMT4, {0x21, 0x43}, {1, 2, 3, 4}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    host_gs_reset();
    u32 w = static_cast<u32>(c.want.size());
    gs_test_upload(c.psm, 0, 2, 0, 0, w, 1, c.bytes);
    for (u32 i = 0; i < w; i++) EXPECT_EQ(host_gs_pixel_read(c.psm, 0, 2, i, 0), c.want[i]) << i;
  }
}

TEST(GsMem, LocalToLocalCopiesARectangle) {
  host_gs_reset();
  for (u32 y = 0; y < 4; y++)
    for (u32 x = 0; x < 4; x++) host_gs_pixel_write(GS_PSMCT32, 0, 1, x, y, word_at(x, y));
  gs_reg_write(GS_BITBLTBUF, gs_val(BITBLTBUF_SBP, 0) | gs_val(BITBLTBUF_SBW, 1) | gs_val(BITBLTBUF_SPSM, GS_PSMCT32) |
                                 gs_val(BITBLTBUF_DBP, 32) | gs_val(BITBLTBUF_DBW, 1) |
                                 gs_val(BITBLTBUF_DPSM, GS_PSMCT32));
  gs_reg_write(GS_TRXPOS, gs_val(TRXPOS_SSAX, 1) | gs_val(TRXPOS_SSAY, 1) | gs_val(TRXPOS_DSAX, 10) |
                              gs_val(TRXPOS_DSAY, 20));
  gs_reg_write(GS_TRXREG, gs_val(TRXREG_RRW, 2) | gs_val(TRXREG_RRH, 3));
  gs_reg_write(GS_TRXDIR, 2);
  for (u32 y = 0; y < 3; y++)
    for (u32 x = 0; x < 2; x++) EXPECT_EQ(host_gs_pixel_read(GS_PSMCT32, 32, 1, 10 + x, 20 + y), word_at(1 + x, 1 + y));
  EXPECT_EQ(host_gs_pixel_read(GS_PSMCT32, 32, 1, 12, 20), 0u);
}

} // namespace
