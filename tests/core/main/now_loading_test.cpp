// The "NOW LOADING" overlay: when it first draws, how long its bar is, the
// alpha of each letter as the bar passes, and the frame it disappears.
#include "core/resident.h"

#include "core/sys_w.h"     // read_flag, start_time
#include "platform/ee/ee.h" // ee_ptr
#include "render/render.h"  // packets, layers, system fonts

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Frame {
  int bar_w;                // 0: no bar
  std::vector<s32> alphas;  // of the letters drawn, in order
};

// One frame of the overlay with the flag set by a loader (or not).
Frame frame(bool flagged) {
  gs_pkt_reset();
  if (flagged) g_sys_w.read_flag = 1;
  now_loading_disp();
  Frame f = {0, {}};
  const gs_sort_layer* top = gs_layer_get(15);
  if (top->count >= 5) {
    // The line's packet: tag, then RGBAQ and XYZ2 of each end.
    s32 xyz[4];
    std::memcpy(xyz, &top->data[4], sizeof xyz);
    f.bar_w = (xyz[0] - gs_coord_x(28)) / 16;
  }
  const gs_pkt_chan* ch = gs_pkt_chan_get(2);
  const gs_qword* q = reinterpret_cast<const gs_qword*>(ee_ptr(ch->base, ch->pending * 16));
  for (u32 at = 0; at < ch->pending;) {
    u32 nloop = static_cast<u32>(q[at].lo & 0x7FFF), nreg = static_cast<u32>(q[at].lo >> 60);
    if (nreg == 9) {
      // A letter's strip: tag, its first ST, then the RGBAQ.
      s32 rgba[4];
      std::memcpy(rgba, &q[at + 2], sizeof rgba);
      f.alphas.push_back(rgba[3]);
    }
    at += 1 + nloop * (nreg ? nreg : 16);
  }
  return f;
}

class NowLoading : public testing::Test {
 protected:
  void SetUp() override {
    host_ee_reset();
    gs_pkt_bind();
    tex_clear_all();
    tex_sys_init();
    font_state_reset();
    g_sys_w.read_flag = 0;
    frame(false); // the clock back to 0
  }
};

TEST_F(NowLoading, ShowsFromTheStartTimeAndHidesOnTheFirstFrameWithoutTheFlag) {
  g_sys_w.start_time = 210;
  for (int n = 1; n < 210; n++) ASSERT_EQ(frame(true).bar_w, 0) << "frame " << n;
  Frame first = frame(true);
  EXPECT_EQ(first.bar_w, 1);
  EXPECT_EQ(first.alphas.size(), 10u) << "the letters of NOW LOADING: not its space, nor its line end";
  EXPECT_EQ(frame(true).bar_w, 2);
  EXPECT_EQ(frame(true).bar_w, 5);
  Frame gone = frame(false);
  EXPECT_EQ(gone.bar_w, 0);
  EXPECT_TRUE(gone.alphas.empty());
  EXPECT_EQ(g_sys_w.start_time, 0);
  EXPECT_EQ(g_sys_w.read_time, 0);
}

TEST_F(NowLoading, EachLetterStaysDarkUntilTheBarReachesIt) {
  struct Case {
    int frames; // flagged frames before the one looked at
    int w;
    int lit;    // characters lit, from the first (the space among them draws nothing)
  };
  static const Case k_cases[] = {{26, 65, 0}, {27, 67, 1}, {33, 82, 2}, {62, 155, 6}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.w);
    frame(false);
    g_sys_w.start_time = 1;
    for (int n = 0; n < c.frames; n++) frame(true);
    Frame f = frame(true);
    ASSERT_EQ(f.bar_w, c.w);
    ASSERT_EQ(f.alphas.size(), 10u);
    const char* caption = "NOW LOADING";
    for (int i = 0, drawn = 0; caption[i]; i++) {
      if (caption[i] == ' ') continue;
      int lit = 66 + 16 * i;
      s32 a = f.alphas[drawn++];
      EXPECT_EQ(a, c.w < lit ? 0 : (96 - c.w * 96 / 640) * lit / c.w) << "letter " << i;
      EXPECT_EQ(a > 0, i < c.lit) << "letter " << i;
    }
  }
}

} // namespace
