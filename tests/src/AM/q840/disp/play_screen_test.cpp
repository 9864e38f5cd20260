// The play scene: what its start prepares, and when the lanes are drawn.
#include "tests/src/AM/q840/disp/lane_support.h"

#include "core/sys_w.h"  // g_sys_w.u_counter
#include "render/prim.h" // pobj_get

namespace {

// The gauge flag and hud_lose_player are seeded with 5 and 3, values no case expects, so a start
// that left either untouched would fail. Only course 1 turns the gauge on.
TEST_F(LaneTest, PlaySceneStartSetsTheCourseGaugeAndTheClips) {
  struct Case {
    const char* name;
    s8 course;
    s8 want_gauge;
  };
  static const Case k_cases[] = {{"arcade game", 0, 0}, {"course with lives", 1, 1}, {"nonstop course", 2, 0}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    g_game_w.oni_nonstop_mode = c.course;
    g_game_w.use_oni_gauge = 5;
    hud_lose_player = 3;
    play_screen_init();
    EXPECT_EQ(g_game_w.use_oni_gauge, c.want_gauge);
    EXPECT_EQ(hud_lose_player, -1);
    // The header is on between start and finish and off again afterwards, so each case begins with
    // the scene closed.
    EXPECT_EQ(pobj_get(0, 3)->header_on[0], 1u);
    play_screen_finish();
    EXPECT_EQ(pobj_get(0, 3)->header_on[0], 0u);
    EXPECT_EQ(pobj_get(1, LANE_OBJ_ZONE)->header_on[0], 0u);
  }
}

// The clock counts only in state 5: state 4 at 5000 still draws the lanes, while state 5 stops
// between 299 and 300.
TEST_F(LaneTest, LanesVanish300FramesIntoTheSongEnd) {
  struct Case {
    s16 state;
    s32 clock;
    bool lanes;
  };
  static const Case k_cases[] = {{4, 5000, true}, {5, 299, true}, {5, 300, false}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " frame " << c.clock);
    g_game_w.state = c.state;
    g_sys_w.u_counter = c.clock;
    pobj_set_kind(LANE_OBJ_ZONE, POBJ_KIND_RAW);
    // Marks a new frame for the lane palette, which otherwise builds only once a frame.
    g_draw_w.li_rect[0].y = 1024;
    play_screen_disp();
    EXPECT_EQ(pobj_get(0, LANE_OBJ_ZONE)->count, c.lanes ? 4 : 0);
  }
}

} // namespace
