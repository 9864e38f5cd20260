// The draw double buffer: the buffer index and its list pointer, the
// upload queue's accepted rectangles and their single offer, the cancel.
#include "render/draw_buf.h"

#include <gtest/gtest.h>

namespace {

// Checks the draw double buffer through the shared work area g_draw_w, which draw_env_boot sets up
// and each draw_buffer_swap moves on. A swap changes the current buffer and also deals with the
// queued upload rectangles: it offers a fresh one once, or empties the queue when the cancel flag
// is set. Each test that swaps boots first, as the state outlives a test.
TEST(DrawBuffer, SwapAlternatesTheBufferAndItsList) {
  draw_env_boot();
  EXPECT_EQ(g_draw_w.buffer_id, 0);
  EXPECT_EQ(g_draw_w.cur_db, &g_draw_w.double_buffer[0]);
  EXPECT_EQ(g_draw_w.clear_flag, 1);
  for (int swap = 1; swap <= 3; swap++) {
    SCOPED_TRACE(swap);
    draw_buffer_swap();
    EXPECT_EQ(g_draw_w.buffer_id, swap & 1);
    EXPECT_EQ(g_draw_w.cur_db, &g_draw_w.double_buffer[swap & 1]);
  }
  EXPECT_EQ(g_draw_w.double_buffer[1].gs_ot.org, g_draw_w.double_buffer[1].z_sort);
  EXPECT_NE(g_draw_w.li_buff[0], nullptr);
  EXPECT_EQ(static_cast<u8*>(g_draw_w.li_buff[1]) - static_cast<u8*>(g_draw_w.li_buff[0]), 1024);
  EXPECT_EQ(g_draw_w.li_buff[2], nullptr);
}

TEST(DrawBuffer, UploadRectanglesInsideTheAreaAreAccepted) {
  struct Case {
    const char* name;
    gs_rect16 r;
    bool fits;
  };
  // A rectangle may end exactly at the limit, 1008 + 16 = 1024, but not one past it, 1009 + 16 =
  // 1025.
  static const Case k_cases[] = {
      {"inside", {0, 0, 16, 16}, true},
      {"right edge exactly 1024", {1008, 0, 16, 1}, true},
      {"bottom edge exactly 1024", {0, 1000, 4, 24}, true},
      {"no width", {0, 0, 0, 16}, false},
      {"no height", {0, 0, 16, 0}, false},
      {"negative x", {-1, 0, 16, 16}, false},
      {"negative y", {0, -1, 16, 16}, false},
      {"past the right", {1009, 0, 16, 16}, false},
      {"past the bottom", {0, 1001, 16, 24}, false},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(draw_upload_fits(&c.r), c.fits);
  }
}

TEST(DrawBuffer, AQueuedRectangleIsOfferedInTheNextSwapOnly) {
  draw_env_boot();
  g_draw_w.li_rect[2] = {16, 240, 64, 1};
  EXPECT_TRUE(draw_upload_fits(&g_draw_w.li_rect[2]));
  draw_buffer_swap();
  // The swap marks the rectangle as offered by adding 1024 to y. At 1264 it lies outside the area,
  // so the next swap leaves it alone and does not add again.
  EXPECT_EQ(g_draw_w.li_rect[2].y, 240 + 1024);
  EXPECT_FALSE(draw_upload_fits(&g_draw_w.li_rect[2]));
  draw_buffer_swap();
  EXPECT_EQ(g_draw_w.li_rect[2].y, 240 + 1024);
}

TEST(DrawBuffer, CancelDropsTheQueueAndStillSwaps) {
  draw_env_boot();
  g_draw_w.li_rect[0] = {0, 0, 32, 32};
  g_draw_w.li_rect[3] = {0, 0, 8, 8};
  g_draw_w.cancel_flag = 1;
  draw_buffer_swap();
  // A width of 0 empties an entry, since draw_upload_fits refuses it.
  EXPECT_EQ(g_draw_w.li_rect[0].w, 0);
  EXPECT_EQ(g_draw_w.li_rect[3].w, 0);
  EXPECT_EQ(g_draw_w.cancel_flag, 0);
  EXPECT_EQ(g_draw_w.buffer_id, 1);
}

} // namespace
