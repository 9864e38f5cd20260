// The displayed picture: the read circuits, the merge and the field modes.
#include "platform/gs/gs.h"
#include "tests/platform/gs/gs_packet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Returns one pixel as a word with red in the low byte. The copy through memcpy avoids reading a
// u32 through a byte pointer. x and y are not checked, so they must lie inside the picture.
u32 at(const std::vector<u8>& pic, u32 x, u32 y) {
  u32 v;
  std::memcpy(&v, &pic[(y * GS_PICTURE_W + x) * 4], 4);
  return v;
}

// A 640-wide buffer at page `fbp` whose line y has colour (y, fbp, 0).
void fill(u32 fbp, u32 lines) {
  for (u32 y = 0; y < lines; y++)
    for (u32 x = 0; x < 640; x += 1) host_gs_pixel_write(GS_PSMCT32, fbp * 32, 10, x, y, y | fbp << 8 | 0x80000000u);
}

// MAGH 3 spends four video clocks on a pixel, and DW and DH hold the size minus one: 2559 gives
// 2560 / 4 = 640 pixels, and a dh of 447 gives 448 lines.
u64 display(u32 dx, u32 dy, u32 dh) {
  return gs_val(DISPLAY_DX, dx) | gs_val(DISPLAY_DY, dy) | gs_val(DISPLAY_MAGH, 3) | gs_val(DISPLAY_DW, 2559) |
         gs_val(DISPLAY_DH, dh);
}

TEST(GsDisplay, FieldModes) {
  // `line` is the picture row read back, `want_row` the buffer row expected there.
  struct Case {
    const char* name;
    u32 ffmd;
    u32 line, want_row;
  };
  static const Case k_cases[] = {
      {"each field reads every line: line 0", 1, 0, 0},
      {"each field reads every line: lines 2k and 2k+1 share row k", 1, 101, 50},
      {"every other line: the whole buffer", 0, 101, 101},
      {"every other line: last line", 0, 447, 447},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    host_gs_reset();
    // The cases with FFMD 0 read down to buffer row 447, so all 448 lines are needed; with FFMD 1
    // the last picture line would show row 223.
    fill(0, 448);
    gs_priv_write(GS_SMODE2, gs_val(SMODE2_INT, 1) | gs_val(SMODE2_FFMD, c.ffmd));
    // MMOD 1 takes the merge weight from ALP, and 255 shows circuit 1 at full strength.
    gs_priv_write(GS_PMODE, gs_val(PMODE_EN1, 1) | gs_val(PMODE_MMOD, 1) | gs_val(PMODE_ALP, 255));
    gs_priv_write(GS_DISPFB1, gs_val(DISPFB_FBW, 10));
    gs_priv_write(GS_DISPLAY1, display(636, 50, 447));
    std::vector<u8> pic(GS_PICTURE_W * GS_PICTURE_H * 4);
    host_gs_display_read(pic.data());
    // The read-out gives alpha 0xFF although the buffer holds 0x80. A filled line has one colour
    // across its width, so column 17 is an arbitrary choice.
    EXPECT_EQ(at(pic, 17, c.line), c.want_row | 0xFF000000u);
  }
}

TEST(GsDisplay, MergeAndBackground) {
  host_gs_reset();
  fill(0, 224);
  // 224 lines of 640 pixels take 7 rows of 10 pages, so the first buffer ends at page 69 and this
  // one, from page 80, leaves it intact.
  fill(80, 224);
  gs_priv_write(GS_SMODE2, gs_val(SMODE2_INT, 1) | gs_val(SMODE2_FFMD, 1));
  gs_priv_write(GS_BGCOLOR, 0x203040);
  gs_priv_write(GS_DISPFB1, gs_val(DISPFB_FBW, 10));
  gs_priv_write(GS_DISPFB2, gs_val(DISPFB_FBP, 80) | gs_val(DISPFB_FBW, 10));
  // Circuit 1 moved 40 pixels right (160 video clocks); circuit 2 in place.
  gs_priv_write(GS_DISPLAY1, display(636 + 160, 50, 447));
  gs_priv_write(GS_DISPLAY2, display(636, 50, 447));
  struct Case {
    const char* name;
    u64 pmode;
    u32 x, want;
  };
  static const Case k_cases[] = {
      {"circuit 1 alone", gs_val(PMODE_EN1, 1) | gs_val(PMODE_MMOD, 1) | gs_val(PMODE_ALP, 255), 50, 0xFF000000u | 10},
      {"left of circuit 1: background", gs_val(PMODE_EN1, 1) | gs_val(PMODE_MMOD, 1) | gs_val(PMODE_ALP, 255), 10,
       0xFF203040u},
      {"circuit 2 under circuit 1's gap", gs_val(PMODE_EN1, 1) | gs_val(PMODE_EN2, 1) | gs_val(PMODE_MMOD, 1) | gs_val(PMODE_ALP, 255),
       10, 0xFF000000u | 80 << 8 | 10},
      {"half and half", gs_val(PMODE_EN1, 1) | gs_val(PMODE_EN2, 1) | gs_val(PMODE_MMOD, 1) | gs_val(PMODE_ALP, 128),
       50, 0xFF000000u | 40 << 8 | 10},
  };
  // PMODE is the one register that changes between cases, so the buffers and rectangles are set up
  // once.
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    gs_priv_write(GS_PMODE, c.pmode);
    std::vector<u8> pic(GS_PICTURE_W * GS_PICTURE_H * 4);
    host_gs_display_read(pic.data());
    // Picture row 20 shows buffer row 10 in this field mode, hence red 10. At x 50 circuit 1 reads
    // its column 10. At half weight circuit 2's green 80 becomes 40, while red is 10 in both and
    // stays.
    EXPECT_EQ(at(pic, c.x, 20), c.want);
  }
}

TEST(GsDisplay, ScanoutWeavesTwoFields) {
  // A 224-line field buffer rewritten between the fields, as the field
  // copy does: the kept picture shows each field on its own lines.
  host_gs_reset();
  gs_priv_write(GS_SMODE2, gs_val(SMODE2_INT, 1) | gs_val(SMODE2_FFMD, 1));
  gs_priv_write(GS_PMODE, gs_val(PMODE_EN1, 1) | gs_val(PMODE_MMOD, 1) | gs_val(PMODE_ALP, 255));
  gs_priv_write(GS_DISPFB1, gs_val(DISPFB_FBW, 10));
  gs_priv_write(GS_DISPLAY1, display(636, 50, 447));
  for (u32 x = 0; x < 640; x++) host_gs_pixel_write(GS_PSMCT32, 0, 10, x, 5, 0xAA);
  host_gs_scanout(0);
  for (u32 x = 0; x < 640; x++) host_gs_pixel_write(GS_PSMCT32, 0, 10, x, 5, 0xBB);
  host_gs_scanout(1);
  const u8* pic = host_gs_picture();
  u32 even, odd;
  std::memcpy(&even, pic + (10 * GS_PICTURE_W + 3) * 4, 4);
  std::memcpy(&odd, pic + (11 * GS_PICTURE_W + 3) * 4, 4);
  EXPECT_EQ(even, 0xFF0000AAu);
  EXPECT_EQ(odd, 0xFF0000BBu);
}

// The lines made from the decoded registers (column rows read eight pixels
// at a time, merges four at a time, repeated lines copied) against the
// plain pixel-by-pixel read-out, over local memory of noise: every merge
// and field mode, each format, odd offsets, scales and rectangles.
TEST(GsDisplay, FastLinesMatchPlainLines) {
  auto fb = [](u32 fbp, u32 fbw, u32 psm, u32 dbx, u32 dby) {
    return gs_val(DISPFB_FBP, fbp) | gs_val(DISPFB_FBW, fbw) | gs_val(DISPFB_PSM, psm) | gs_val(DISPFB_DBX, dbx) |
           gs_val(DISPFB_DBY, dby);
  };
  auto area = [](u32 dx, u32 dy, u32 magh, u32 magv, u32 dw, u32 dh) {
    return gs_val(DISPLAY_DX, dx) | gs_val(DISPLAY_DY, dy) | gs_val(DISPLAY_MAGH, magh) | gs_val(DISPLAY_MAGV, magv) |
           gs_val(DISPLAY_DW, dw) | gs_val(DISPLAY_DH, dh);
  };
  const u64 en12 = gs_val(PMODE_EN1, 1) | gs_val(PMODE_EN2, 1);
  struct Case {
    const char* name;
    u64 smode2, pmode, dispfb1, display1, dispfb2, display2;
  };
  // In the scaled case MAGH 7 turns 2560 clocks into 320 pixels, the width of a buffer with FBW 5.
  // In the 16S case DBX 2040 reaches column 2048 after eight pixels and goes on from column 0.
  const Case k_cases[] = {
      {"circuit 1 alone, whole", gs_val(SMODE2_INT, 1) | gs_val(SMODE2_FFMD, 1),
       gs_val(PMODE_EN1, 1) | gs_val(PMODE_MMOD, 1) | gs_val(PMODE_ALP, 255), fb(0, 10, GS_PSMCT32, 0, 0),
       area(636, 50, 3, 0, 2559, 447), 0, 0},
      {"circuit 1 whole over circuit 2", gs_val(SMODE2_INT, 1) | gs_val(SMODE2_FFMD, 1),
       en12 | gs_val(PMODE_MMOD, 1) | gs_val(PMODE_ALP, 255), fb(0, 10, GS_PSMCT32, 0, 0),
       area(636, 50, 3, 0, 2559, 447), fb(70, 10, GS_PSMCT32, 0, 0), area(636, 50, 3, 0, 2559, 447)},
      {"fixed alpha over circuit 2, odd offsets", gs_val(SMODE2_INT, 1) | gs_val(SMODE2_FFMD, 1),
       en12 | gs_val(PMODE_MMOD, 1) | gs_val(PMODE_ALP, 97), fb(0, 10, GS_PSMCT32, 3, 7),
       area(641, 53, 3, 0, 2511, 401), fb(70, 10, GS_PSMCT32, 13, 1), area(636, 50, 3, 0, 2559, 447)},
      {"pixel alpha, 32- over 16-bit", gs_val(SMODE2_INT, 1), en12, fb(0, 10, GS_PSMCT32, 0, 0),
       area(636, 50, 3, 0, 2559, 447), fb(90, 10, GS_PSMCT16, 5, 0), area(700, 60, 3, 0, 2000, 300)},
      {"over the background, 24-bit, scaled", gs_val(SMODE2_INT, 1) | gs_val(SMODE2_FFMD, 1),
       en12 | gs_val(PMODE_SLBG, 1) | gs_val(PMODE_MMOD, 1) | gs_val(PMODE_ALP, 97), fb(40, 5, GS_PSMCT24, 1, 2),
       area(636, 50, 7, 1, 2559, 447), fb(0, 10, GS_PSMCT32, 0, 0), area(636, 50, 3, 0, 2559, 447)},
      {"not interlaced, half width, columns wrap, 16S", 0, gs_val(PMODE_EN2, 1), 0, 0,
       fb(20, 10, GS_PSMCT16S, 2040, 9), area(637, 25, 1, 1, 1279, 200)},
      {"nothing shown", gs_val(SMODE2_INT, 1), 0, 0, 0, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    host_gs_reset();
    // Noise and registers are set once per case, before both passes, so the passes differ by the
    // path switch alone.
    gs_test_noise(11);
    gs_priv_write(GS_SMODE2, c.smode2);
    gs_priv_write(GS_PMODE, c.pmode);
    gs_priv_write(GS_BGCOLOR, 0x506070);
    gs_priv_write(GS_DISPFB1, c.dispfb1);
    gs_priv_write(GS_DISPLAY1, c.display1);
    gs_priv_write(GS_DISPFB2, c.dispfb2);
    gs_priv_write(GS_DISPLAY2, c.display2);
    std::vector<u8> pic[2];
    for (int fast = 0; fast < 2; fast++) {
      host_gs_set_fast_path(fast != 0);
      pic[fast].resize(GS_PICTURE_W * GS_PICTURE_H * 4);
      host_gs_display_read(pic[fast].data());
      // Both fields, which write every line of the kept picture between them.
      host_gs_scanout(0);
      host_gs_scanout(1);
      // Each vector ends up with two pictures, the direct read-out and then the kept one. A
      // difference at or beyond GS_PICTURE_W * GS_PICTURE_H * 4 therefore comes from the scanouts.
      pic[fast].insert(pic[fast].end(), host_gs_picture(), host_gs_picture() + GS_PICTURE_W * GS_PICTURE_H * 4);
    }
    // The switch outlives the test, so it is put back for whatever runs next.
    host_gs_set_fast_path(true);
    // The vector's size as the result means that no byte differs.
    EXPECT_EQ(gs_test_first_difference(pic[0], pic[1]), pic[0].size());
  }
}

} // namespace
