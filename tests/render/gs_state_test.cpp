// The scissor register and the fade by the packets they write.
#include "render/gs_pkt.h"
#include "render/gs_state.h"
#include "tests/render/tex_fake.h"

#include "platform/ee/ee.h"
#include "platform/gs/gs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Channel 3 from the start of its data area.
std::vector<gs_qword> channel3() {
  // Adding pending to offset takes in quadwords not flushed yet. Both count quadwords, hence the
  // 16 bytes for each.
  const gs_pkt_chan* ch = gs_pkt_chan_get(3);
  u32 n = ch->offset + ch->pending;
  const gs_qword* q = reinterpret_cast<const gs_qword*>(ee_ptr(ch->base, n * 16));
  return std::vector<gs_qword>(q, q + n);
}

class GsState : public testing::Test {
protected:
  void SetUp() override {
    host_ee_reset();
    fake_tex_reset();
    gs_pkt_bind();
    gs_regs_reset();
    gs_fade_reset();
  }
};

// Packs the four edges as SCISSOR holds them, 16 bits apart and inclusive, so a width of 200 from
// 220 ends at 419.
u64 scissor(u32 x0, u32 x1, u32 y0, u32 y1) { return x0 | u64{x1} << 16 | u64{y0} << 32 | u64{y1} << 48; }

TEST_F(GsState, ScissorRectangleKeepsEachEdgeInsideTheWindow) {
  struct Case {
    const char* name;
    gs_rect16 rect;
    u64 value;
  };
  // Rectangles are centred on the screen: 320 and 224 are added, then each edge is clamped to
  // 0..2047 on its own. Partly off left, x starts at -330 + 320 = -10, clamped to 0, and ends at
  // -10 + 100 - 1 = 89. A rectangle wholly off left still leaves column 0.
  static const Case k_cases[] = {
      {"whole screen", {-320, -224, 640, 448}, 0x1BF0000027F0000ull},
      {"inside", {-100, -50, 200, 100}, scissor(220, 419, 174, 273)},
      {"partly off left and top", {-330, -230, 100, 50}, scissor(0, 89, 0, 43)},
      {"partly past the window's far edges", {1700, 1800, 100, 100}, scissor(2020, 2047, 2024, 2047)},
      {"wholly off left", {-1000, 0, 10, 10}, scissor(0, 0, 224, 233)},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    gs_pkt_reset();
    gs_scissor_rect(&c.rect, 3);
    std::vector<gs_qword> q = channel3();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[1].hi, u64{GS_TEXFLUSH});
    EXPECT_EQ(q[3].hi, u64{GS_SCISSOR_1});
    EXPECT_EQ(q[3].lo, c.value) << std::hex << q[3].lo;
  }
  gs_pkt_reset();
  gs_scissor_full(3);
  EXPECT_EQ(channel3()[3].lo, 0x1BF0000027F0000ull);
}

TEST_F(GsState, FadeReachesItsEndInThirtyTwoSteps) {
  struct Case {
    const char* name;
    int dir, white;
    int result;  // of the 32nd step; the 31 before give 0
    f32 alpha;   // after it
    u8 colour;
  };
  static const Case k_cases[] = {
      {"to opaque black", 1, 0, 2, 128.0f, 0},
      {"to transparent white", 0, 1, 1, 0.0f, 255},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    gs_fade_start_far(c.dir, c.white, 77);
    for (int n = 1; n < 32; n++) ASSERT_EQ(gs_fade_step(), 0) << n;
    EXPECT_EQ(gs_fade_step(), c.result);
    EXPECT_EQ(gs_fade_get()->alpha, c.alpha);
    EXPECT_EQ(gs_fade_get_tag(), 77);
    // The frame that draws the end value is the last with the rectangle.
    gs_pkt_reset();
    gs_fade_disp();
    std::vector<gs_qword> q = channel3();
    ASSERT_EQ(q.size(), 7u);
    EXPECT_EQ(q[1].lo, c.colour | u64{c.colour} << 32);
    EXPECT_EQ(q[1].hi, c.colour | u64{static_cast<u32>(c.alpha)} << 32);
    // Bits 47 to 57 of a GIF tag are the PRIM value; 0x45 is a triangle fan (5) with alpha
    // blending (0x40).
    EXPECT_EQ(q[2].lo >> 47 & 0x7FF, 0x45u); // blended fan
    // Vertices are in sixteenths of a pixel around 2048: 27648 / 16 - 2048 = -320 and 29184 / 16 -
    // 2048 = -224. The fan's third vertex, q[5], is the opposite corner at (320, 256).
    EXPECT_EQ(q[3].lo, 27648 | u64{29184} << 32);
    EXPECT_EQ(q[5].lo, 37888 | u64{36864} << 32); // 640 by 480 from the top left
    // Once the end value is drawn, dir is -1 and the next gs_fade_disp writes nothing.
    EXPECT_EQ(gs_fade_get()->dir, -1);
    gs_pkt_reset();
    gs_fade_disp();
    EXPECT_TRUE(channel3().empty());
  }
}

TEST_F(GsState, FadeStartKeepsTheCurrentAlphaWithinRange) {
  gs_fade_get()->alpha = 200.0f;
  gs_fade_start(0, 0, 0);
  EXPECT_EQ(gs_fade_get()->alpha, 128.0f);
  gs_fade_get()->alpha = -5.0f;
  gs_fade_start(1, 1, 0);
  EXPECT_EQ(gs_fade_get()->alpha, 0.0f);
  // Without steps the fade stays where it is and is drawn every frame.
  gs_fade_disp();
  gs_fade_disp();
  EXPECT_EQ(gs_fade_get()->dir, 1);
  // Two draws of seven quadwords each, with no packet reset between them.
  EXPECT_EQ(channel3().size(), 14u);
}

} // namespace
