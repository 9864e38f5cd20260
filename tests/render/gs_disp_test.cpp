// The display step against the GS: the display position and circuit-2
// count it leaves in the display registers, the field copy's lines, the
// zoomed copy of one flip, and the colour or depth-only clear.
#include "render/gs_pkt.h"
#include "render/gs_state.h"
#include "tests/support/run_game.h"

#include "platform/ee/ee.h"
#include "platform/gs/gs.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Pages become block addresses here: a GS page is 32 blocks, and the pixel readers take their base
// in blocks.
constexpr u32 DRAW_BP = GS_DRAW_PAGE * 32;
constexpr u32 DISP_BP = GS_DISP_PAGE * 32;
constexpr u32 ZBUF_BP = GS_ZBUF_PAGE * 32;

// Runs a body on the kernel after the GS start-up and a run reset.
void with_gs(const std::function<void()>& body) {
  run_game([&] {
    // Memory and the GS are reset before the packet channels are bound and the GS set up, so a
    // test that counts flips starts from the same state whichever test ran before it.
    host_ee_reset();
    host_gs_reset();
    gs_pkt_bind();
    gs_init();
    gs_state_defaults();
    body();
  });
}

// The 10 is the buffer width in units of 64 pixels, so 640 across.
u32 draw_px(u32 x, u32 y) { return host_gs_pixel_read(GS_PSMCT32, DRAW_BP, 10, x, y); }
u32 disp_px(u32 x, u32 y) { return host_gs_pixel_read(GS_PSMCT32, DISP_BP, 10, x, y); }
u32 depth(u32 x, u32 y) { return host_gs_pixel_read(GS_PSMZ16S, ZBUF_BP, 10, x, y); }

TEST(GsDisplay, FlipPlacesThePictureByTheDisplayOffsets) {
  struct Case {
    const char* name;
    int x, y;
    u32 dx, dy;
  };
  // One pixel right adds 4 to DX (636 + 2 * 4 = 644) and one line adds 1 to DY (50 - 3 = 47). DX
  // has 12 bits and DY 11, so 636 - 800 = -164 wraps to 3932 and 50 - 60 = -10 to 2038.
  static const Case k_cases[] = {
      {"centred", 0, 0, 636, 50},
      {"two right, three up", 2, -3, 644, 47},
      {"far off, wrapped to the fields' widths", -200, -60, 3932, 2038},
  };
  with_gs([] {
    // The cases share one run, so the third also shows that an offset replaces the one before it
    // and does not add to it.
    for (const Case& c : k_cases) {
      SCOPED_TRACE(c.name);
      gs_set_disp_x(c.x);
      gs_set_disp_y(c.y);
      gs_flip();
      for (GsPrivReg r : {GS_DISPLAY1, GS_DISPLAY2}) {
        EXPECT_EQ(gs_get(gs_priv_read(r), DISPLAY_DX), c.dx);
        EXPECT_EQ(gs_get(gs_priv_read(r), DISPLAY_DY), c.dy);
      }
    }
  });
}

TEST(GsDisplay, CircuitTwoStaysOffForTheFirstFourFlips) {
  with_gs([] {
    for (int flip = 1; flip <= 6; flip++) {
      SCOPED_TRACE(flip);
      gs_flip();
      EXPECT_EQ(gs_get(gs_priv_read(GS_PMODE), PMODE_EN2), flip <= 4 ? 0u : 1u);
    }
    // The switch-off shows in PMODE without another flip, and circuit 1 must stay on.
    gs_pmode_circuit2_off();
    EXPECT_EQ(gs_get(gs_priv_read(GS_PMODE), PMODE_EN2), 0u);
    EXPECT_EQ(gs_get(gs_priv_read(GS_PMODE), PMODE_EN1), 1u);
  });
}

TEST(GsDisplay, FieldCopyShowsEveryOtherLineFromTheFieldsOwn) {
  struct Case {
    const char* name;
    int field, disp_y;
    u32 first; // the drawing-buffer row shown on display row 0
  };
  static const Case k_cases[] = {
      {"even field", 1, 0, 0},
      {"odd field", 0, 0, 1},
      {"even field moved a line", 1, 1, 1},
  };
  with_gs([] {
    for (const Case& c : k_cases) {
      SCOPED_TRACE(c.name);
      // Each row holds its own number, so a displayed pixel names the row it came from. The rows
      // are painted again for each case because a flip clears the drawing buffer.
      for (u32 y = 0; y < 448; y++)
        for (u32 x = 0; x < 640; x += 211) host_gs_pixel_write(GS_PSMCT32, DRAW_BP, 10, x, y, 0x80000000u | y);
      gs_set_disp_y(c.disp_y);
      gs_disp_get()->field = c.field;
      gs_flip();
      // With first 1, display row 100 shows drawing row 201; row 223 reaches the last one, 447.
      for (u32 r : {0u, 1u, 100u, 223u}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(disp_px(211, r) & 0xFFFFFF, c.first + 2 * r);
      }
    }
  });
}

TEST(GsDisplay, ZoomedCopyLastsOneFlip) {
  with_gs([] {
    // A red square of 32 by 32 in the top left corner, green elsewhere.
    auto paint = [] {
      for (u32 y = 0; y < 448; y++)
        for (u32 x = 0; x < 640; x++)
          host_gs_pixel_write(GS_PSMCT32, DRAW_BP, 10, x, y, x < 32 && y < 32 ? 0x800000FFu : 0x8000FF00u);
    };
    static const s32 k_u[4] = {0, 32, 0, 32};
    static const s32 k_v[4] = {0, 0, 32, 32};
    paint();
    // Without the colour clear the painted picture outlives the first flip, so the second has it
    // to copy again.
    gs_set_noclear_frames(2);
    gs_zoom_set(k_u, k_v, 128, 128);
    gs_flip();
    EXPECT_EQ(gs_zoom_get()->active, 0);
    // Both points lie outside the red square, so only a copy that stretches it can show red there.
    EXPECT_EQ(disp_px(320, 112) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(disp_px(600, 200) & 0xFFFFFF, 0x0000FFu);
    gs_flip();
    EXPECT_EQ(disp_px(320, 112) & 0xFFFFFF, 0x00FF00u);
  });
}

TEST(GsDisplay, NoClearFramesClearOnlyTheDepthBuffer) {
  with_gs([] {
    gs_set_clear_color(10, 20, 30, 40);
    gs_set_noclear_frames(2);
    for (int flip = 1; flip <= 3; flip++) {
      SCOPED_TRACE(flip);
      // Both pixels are written again before each flip, so each result belongs to that flip alone.
      host_gs_pixel_write(GS_PSMCT32, DRAW_BP, 10, 5, 7, 0x80123456u);
      host_gs_pixel_write(GS_PSMZ16S, ZBUF_BP, 10, 5, 7, 0x1234);
      gs_flip();
      // The clear colour packs with red lowest: 10, 20, 30, 40 gives 0x281E140A.
      EXPECT_EQ(draw_px(5, 7), flip <= 2 ? 0x80123456u : 0x281E140Au);
      EXPECT_EQ(depth(5, 7), 0u);
    }
  });
}

} // namespace
