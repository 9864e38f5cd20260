// The stage transitions' geometry frame by frame: the shutter strips, the
// door with its shake, the lose banner's drop and bounces, the zooms.
#include "src/AM/q840/disp/hud.h"

#include <gtest/gtest.h>

#include <climits> // INT_MIN

namespace {

TEST(Shutter, StripWidthsFrameByFrame) {
  struct Case {
    const char* name;
    int mode, strip, u, start, speed;
    int want; // 0 open .. 768 closed
  };
  static const Case k_cases[] = {
      {"open: closed at frame 0", 2, 0, 0, 0, 16, 768},
      {"open: strip 12 (p 1) at 40", 2, 12, 40, 0, 16, 2 * (20 + 768 - 640)},
      {"open: the last strip, p 13, at 64", 2, 13, 64, 0, 16, 8},
      {"open: the last strip open at 65", 2, 13, 65, 0, 16, 0},
      {"open: strip 0 (p 13)", 2, 0, 65, 0, 16, 0},
      {"close outer first: starts early", 1, 0, 39, 40, 8, 2 * (280 - 8)},
      {"close outer first: middle strip", 1, 7, 40, 40, 8, 2 * 140},
      {"close middle first", 0, 7, 10, 10, 32, 2 * 140},
      {"close middle first: edge strip", 0, 0, 10, 10, 32, 0},
      {"close middle first: done", 0, 0, 22, 10, 32, 768},
      {"close over the picture", 3, 13, 6, 6, 24, 2 * 260},
      {"open from the picture", 4, 1, 0, 0, 24, 768},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hud_shutter_width(c.mode, c.strip, c.u, c.start, c.speed), c.want);
  }
  // Mode 2 at speed 16 is open everywhere by frame 65 and not before.
  int open_at = -1;
  for (int u = 0; u < 100 && open_at < 0; u++) {
    bool all = true;
    for (int i = 0; i < 14; i++) all = all && hud_shutter_width(2, i, u, 0, 16) == 0;
    if (all) open_at = u;
  }
  EXPECT_EQ(open_at, 65);
}

TEST(Door, ClosesThenShakesAndStops) {
  struct Case {
    const char* name;
    int u, want;
  };
  // Speed 16: 20 frames to close; a shake of amplitude 4 up to frame 32,
  // then 3, 2, 1, still from 36.
  static const Case k_cases[] = {
      {"before the start", -5, 320}, {"open", 0, 320}, {"half", 10, 160}, {"one to go", 19, 16},
      {"shut", 20, 0},               {"shake at 22: |4 sin 90|", 22, 4}, {"shake at 24: |4 sin 180|", 24, 0},
      {"shake at 26", 26, 4},        {"amplitude 3 at 33: |3 sin 585|", 33, 2}, {"amplitude 1 at 35", 35, 0},
      {"still at 36", 36, 0},        {"still later", 60, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hud_door_opening(c.u, 0, 16), c.want);
  }
  // A speed that does not divide 320 rounds the closing time up.
  EXPECT_EQ(hud_door_opening(0, 0, 24), 14 * 24);
  EXPECT_EQ(hud_door_opening(14, 0, 24), 0);
}

TEST(LoseBanner, DropsBouncesRestsAndBobs) {
  struct Case {
    const char* name;
    int t, want;
  };
  static const Case k_cases[] = {
      {"hidden", 30, INT_MIN}, {"first frame", 31, -192}, {"landed", 38, 32},
      {"first bounce top", 48, 32 - 40}, {"second bounce top", 63, 32 - 20}, {"resting", 100, 32},
      {"bob a quarter in", 234 + 32, 40},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hud_lose_y(c.t), c.want);
  }
}

TEST(Zoom, ThreeTimesToThreeQuartersToNatural) {
  struct Case {
    const char* name;
    int e;
    bool failed;
    int want;
  };
  static const Case k_cases[] = {
      {"extra start", 0, false, 12288}, {"extra small", 20, false, 3072}, {"extra settled", 21, false, 4096},
      {"failed start", 0, true, 12288}, {"failed small", 15, true, 3072},  {"failed settled", 18, true, 4096},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hud_zoom_scale(c.e, c.failed), c.want);
  }
}

} // namespace
