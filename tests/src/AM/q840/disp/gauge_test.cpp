// The life gauge: the damped spring of the shown value, the low and danger
// looks by the players' gauges, the bar's scroll, and the course lives
// battery's falling segments.
#include "src/AM/q840/disp/hud.h"
#include "tests/src/AM/q840/disp/hud_fixture.h"

#include "data/savedata.h" // wk_save

namespace {

TEST(GaugeEase, SpringSequences) {
  struct Step {
    int cur, ct, state;
  };
  struct Case {
    const char* name;
    int cur, ct, target;
    std::vector<Step> want; // frame by frame
  };
  const Case k_cases[] = {
      // The pull is limited to -1,600: 12 a frame down, the speed kept by
      // the damping.
      {"1000 to 500", 1000, 0, 500, {{988, -1550, 0}, {976, -1550, 0}}},
      // At 0 with the shown value at or below 0 both snap to 0.
      {"empty snaps", 5, -2000, 0, {{0, 0, 0}}},
      // Reaching 1,000 holds it full.
      {"full", 995, 1000, 1000, {{1000, 0, 1}}},
      {"settled stays", 600, 0, 600, {{600, 0, 0}, {600, 0, 0}}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    s16 cur = static_cast<s16>(c.cur), ct = static_cast<s16>(c.ct), state = 0;
    for (const Step& s : c.want) {
      hud_gauge_ease(&cur, &ct, &state, c.target);
      EXPECT_EQ(cur, s.cur);
      EXPECT_EQ(ct, s.ct);
      EXPECT_EQ(state, s.state);
    }
  }
}

TEST(GaugeEase, ADropOvershootsThenSettles) {
  s16 cur = 1000, ct = 0, state = 0;
  int lowest = 1000;
  for (int i = 0; i < 600; i++) {
    hud_gauge_ease(&cur, &ct, &state, 500);
    lowest = cur < lowest ? cur : lowest;
  }
  EXPECT_LT(lowest, 500);
  EXPECT_NEAR(cur, 500, 2);
  // The pull down is limited unless the gauge is empty; an empty gauge
  // falls at once and snaps to 0.
  cur = 100, ct = -30000;
  hud_gauge_ease(&cur, &ct, &state, 1);
  EXPECT_EQ(cur, 100 - 1600 / 128);
  cur = 100, ct = -30000;
  hud_gauge_ease(&cur, &ct, &state, 0);
  EXPECT_EQ(cur, 0);
  EXPECT_EQ(ct, 0);
}

using Gauge = HudTest;

TEST_F(Gauge, LowAndDangerByThePlayersGauges) {
  struct Case {
    const char* name;
    int state;          // g_game_w.state
    bool two;           // both players play
    int g1, g2;         // cur_point
    bool calorie;       // workout calorie check with game over off
    int want1, want2;   // meter_state
  };
  static const Case k_cases[] = {
      {"pair both in danger", 4, true, 340, 210, false, 3, 3},
      {"pair sum 570: second only low", 4, true, 340, 230, false, 0, 2},
      {"alone at 279: danger", 4, false, 279, 0, false, 3, 0},
      {"alone at 280: normal", 4, false, 280, 0, false, 0, 0},
      {"training never shows danger", 48, false, 100, 0, false, 2, 0},
      {"calorie check without game over", 4, false, 100, 0, true, 2, 0},
      {"demonstration below 281", 3, false, 280, 0, false, 3, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    g_game_w.state = static_cast<s16>(c.state);
    p2().mode.style = c.two ? 1 : 0;
    p1().cur_point = static_cast<s16>(c.g1);
    p2().cur_point = static_cast<s16>(c.g2);
    SaveData.wk_save[0].calorie_check = c.calorie;
    SaveData.wk_save[0].game_over = 0;
    EXPECT_EQ(hud_gauge_danger(0, 0).state, c.want1);
    if (c.two) {
      EXPECT_EQ(hud_gauge_danger(1, 0).state, c.want2);
    }
  }
}

TEST_F(Gauge, AFullBarBlinksAndScrollsTwiceAsFast) {
  struct Case {
    const char* name;
    int point;
    int step;
  };
  static const Case k_cases[] = {{"normal", 600, 2}, {"full", 1000, 4}, {"low look", 100, 4}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    p1().cur_point = static_cast<s16>(c.point);
    p1().play_work.meter_cur = static_cast<s16>(c.point);
    p1().play_work.offset = 10;
    frame();
    hud_gauge_disp(3, 0);
    EXPECT_EQ(p1().play_work.offset, 10 + c.step);
  }
  // A side that does not play shows no bar and keeps its state.
  p2().play_work.meter_state = 7;
  hud_gauge_disp(3, 0);
  EXPECT_EQ(p2().play_work.meter_state, 7);
}

TEST_F(Gauge, LosingALifeDropsTheSegmentOfTheOldCount) {
  g_game_w.oni_nonstop_mode = 1;
  g_game_w.use_oni_gauge = 1;
  struct Case {
    const char* name;
    int lives;    // cur_life this frame
    int segment;  // the counter started (-1 none)
  };
  // A course starts with 5 lives: the battery has four segments, so only
  // old counts 0-3 have a segment to drop.
  static const Case k_cases[] = {
      {"5 to 4: above the battery", 4, -1}, {"4 to 3", 3, -1}, {"3 to 2", 2, 3},
      {"2 to 1", 1, 2}, {"gaining: 1 to 2", 2, 1}, {"out: 2 to -1", -1, 2}, {"still out", -1, -1},
  };
  hud_set_course_life(0, 5);
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    u16 before[4];
    for (int k = 0; k < 4; k++) before[k] = hud_course_life_get(0)[1 + k];
    p1().cur_life = c.lives;
    hud_course_life_disp(46, 3, 0, 128, 0);
    const u16* r = hud_course_life_get(0);
    EXPECT_EQ(static_cast<s16>(r[0]), c.lives);
    for (int k = 0; k < 4; k++) {
      if (k == c.segment) {
        EXPECT_EQ(r[1 + k], 2) << "segment " << k;
      } else if (before[k] == 0) {
        EXPECT_EQ(r[1 + k], 0) << "segment " << k;
      }
    }
  }
  // A segment's fall lasts 24 frames.
  for (int i = 0; i < 30; i++) hud_course_life_disp(46, 3, 0, 128, 0);
  for (int k = 0; k < 4; k++) EXPECT_EQ(hud_course_life_get(0)[1 + k], 0);
}

TEST_F(Gauge, InitClearsTheSpringAndTheStreak) {
  p1().play_work.meter_cur = 400;
  p1().play_work.meter_ct = 9;
  p1().play_work.light_offset = 30;
  p1().play_work.offset = 17;
  hud_gauge_init();
  EXPECT_EQ(p1().play_work.meter_cur, 0);
  EXPECT_EQ(p1().play_work.meter_ct, 0);
  EXPECT_EQ(p1().play_work.light_offset, 0);
  EXPECT_EQ(p1().play_work.offset, 17);
}

} // namespace
