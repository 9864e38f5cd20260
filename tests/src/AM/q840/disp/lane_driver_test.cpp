// The lane driver: scroll speeds, the overflow-free product and quotient,
// the start record of the freeze bookkeeping, where the lanes stand, and
// the step zone's press shrink and DARK.
#include "tests/src/AM/q840/disp/lane_support.h"

#include "render/prim.h" // pobj_get

namespace {

TEST_F(LaneTest, ScrollSpeedFollowsTheSpeedOptionOutsideTheDemonstrations) {
  struct Case {
    const char* name;
    s16 state;
    u32 speed;
    s32 want;
  };
  static const Case k_cases[] = {
      {"no speed option", 4, 0, 16}, {"x1", 4, 2, 64},       {"x1.5", 4, 3, 96},
      {"x8", 4, 16, 512},            {"demonstration", 3, 16, 64}, {"beginner demonstration", 38, 0, 64},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    g_game_w.state = c.state;
    g_game_w.player[0].mode.speed = c.speed;
    EXPECT_EQ(lane_get_scroll_speed(0), c.want);
  }
}

TEST(LaneMuldiv, ShiftsTheOperandsDownInsteadOfOverflowing) {
  struct Case {
    const char* name;
    s32 a, b, c, want;
  };
  static const Case k_cases[] = {
      {"small", 3, 4, 2, 6},
      {"divisor 0", 5, 7, 0, 0},
      {"one negative", -3, 4, 2, -6},
      {"two negatives", -3, -4, 2, 6},
      {"negative divisor", 3, 4, -2, -6},
      {"three negatives", -3, -4, -2, -6},
      // 19-bit factors lose three bits each, the divisor six.
      {"19-bit operands", 262151, 262151, 262207, 262144},
      // The divisor shifted to 0: the quotient of one factor first.
      {"divisor below the shift", 1 << 20, 1 << 12, 3, 4096 * 349525},
      {"the boost's square", -229376, -229376, 458752, 114688},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lane_muldiv(c.a, c.b, c.c), c.want);
  }
  EXPECT_EQ(lane_pow2_minus_sum(100, 24, 10), 1024 - 124);
}

TEST_F(LaneTest, DispNctNeverRunsAheadOfThePlayCore) {
  struct Case {
    const char* name;
    s32 kept, core, want, kept_after;
  };
  static const Case k_cases[] = {
      {"nothing held back", -1, 12, 12, -1},
      {"a freeze held back", 5, 12, 5, 5},
      {"the core behind the lanes", 20, 12, 12, 12},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    g_lane.disp_nct[0] = c.kept;
    g_game_w.player[0].play_work.disp_nct = c.core;
    EXPECT_EQ(lane_get_disp_nct(0), c.want);
    EXPECT_EQ(g_lane.disp_nct[0], c.kept_after);
  }
}

TEST_F(LaneTest, SidesStandByLayout) {
  struct Case {
    const char* name;
    u8 style1, style2, eyetoy;
    s16 state;
    int origin1, origin2;
  };
  static const Case k_cases[] = {
      {"single", 1, 0, 0, 4, -304, 48},
      {"versus", 5, 5, 0, 4, -304, 48},
      {"double", 2, 7, 0, 4, -256, -256},
      {"double in the demonstration", 2, 7, 0, 3, -304, 48},
      {"camera layout", 1, 0, 2, 4, -128, -128},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    g_game_w.player[0].mode.style = c.style1;
    g_game_w.player[1].mode.style = c.style2;
    g_game_w.eyetoy_flag = c.eyetoy;
    g_game_w.state = c.state;
    EXPECT_EQ(lane_side_origin(0), c.origin1);
    EXPECT_EQ(lane_side_origin(1), c.origin2);
    EXPECT_EQ(lane_offset(3), 192);
  }
}

// The step zone's record of lane 0: the zone is drawn from the last lane
// down, so lane 0 is the fourth record of object 7.
const prim_rec& zone_lane0() { return pobj_get(0, LANE_OBJ_ZONE)->prims[3]; }

TEST_F(LaneTest, APressShrinksItsTargetAndItSpringsBackWithinTwelveCounts) {
  struct Case {
    const char* name;
    int since; // music counts since the press; -1 never pressed
    int shrink;
  };
  static const Case k_cases[] = {
      {"press frame", 0, 4}, {"3 later", 3, 3}, {"11 later", 11, 0}, {"12 later", 12, 0}, {"never", -1, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    play_w& w = g_game_w.player[0].play_work;
    w.music_counter = 3000;
    w.panel_count[0] = static_cast<s16>(c.since < 0 ? -9999 : 3000 - c.since);
    g_draw_w.li_rect[0].y = 1024;
    step_lane_disp();
    ASSERT_EQ(pobj_get(0, LANE_OBJ_ZONE)->count, 4);
    const prim_rec& r = zone_lane0();
    EXPECT_EQ(r.ft4.v[0].x, -304 + c.shrink);
    EXPECT_EQ(r.ft4.v[0].y, -178 + c.shrink);
    EXPECT_EQ(r.ft4.v[1].x - r.ft4.v[0].x, 63 - 2 * c.shrink);
    EXPECT_EQ(r.r, std::min(255, 128 + 32 * c.shrink));
    EXPECT_EQ(r.ft4.v[2].word, 4) << "the step zone's palette";
  }
}

TEST_F(LaneTest, DarkHidesTheStepZoneButNotInTheDemonstrations) {
  g_game_w.player[0].mode.dark = 1;
  step_lane_disp();
  EXPECT_EQ(pobj_get(0, LANE_OBJ_ZONE)->count, 0);
  // The demonstrated player's records carry the flag, so the lanes of the
  // other side are drawn.
  g_game_w.state = 3;
  g_game_w.player[0].gauge_disp_flag = 0;
  g_game_w.player[1].gauge_disp_flag = 1;
  g_draw_w.li_rect[0].y = 1024;
  step_lane_disp();
  EXPECT_EQ(pobj_get(0, LANE_OBJ_ZONE)->count, 4);
  EXPECT_EQ(zone_lane0().ft4.v[0].x, -304);
}

} // namespace
