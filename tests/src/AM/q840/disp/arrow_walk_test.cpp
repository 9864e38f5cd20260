// The arrow walk: screen y from speed, boost and reverse; colour classes;
// which judged arrows vanish; the appearance modes; the failure fade; and
// the records the walk must not trust.
#include "tests/src/AM/q840/disp/lane_support.h"

#include "core/sys_w.h" // g_sys_w

#include <vector>

namespace {

// Copies the entries out by the returned count, so a test can use size(), front() and back() on
// them. An empty vector means the walk drew nothing on lane 0.
std::vector<LaneEntry> lane0() {
  const LaneEntry* e = nullptr;
  int n = lane_arrow_list(0, &e);
  return std::vector<LaneEntry>(e, e + n);
}

// One arrow on lane 0 whose plain screen y at x1 is y.
void arrow_at(int y) { lane_chart_row(0, 16 * (y + 178), 1); }

// At x1 a beat of 1024 units is 64 pixels, so 16 units make one pixel, counted from the zone at y
// -178. A quarter beat at x8 is 256 / 16 * 8 = 128 pixels, giving -50. Reverse mirrors the plain y
// as -63 - y, so -114 becomes 51.
TEST_F(LaneTest, ArrowYFollowsSpeedBoostAndReverse) {
  struct Case {
    const char* name;
    // Speed counts in halves, so 2 is x1 and 16 is x8. Boost 1 is boost, 2 brake and 3 wave;
    // scroll 1 is reverse.
    u32 speed, boost, scroll;
    u32 s_counter;
    s32 beats; // beat units ahead of the beat counter
    int y;
  };
  static const Case k_cases[] = {
      {"x1, a beat ahead", 2, 0, 0, 1000, 1024, -114},
      {"x8, a quarter beat ahead", 16, 0, 0, 1000, 256, -50},
      {"boost, half way up", 2, 1, 0, 1000, 3584, 158},
      {"brake, half way up", 2, 2, 0, 1000, 3584, -66},
      {"boost past the zone: twice as fast", 2, 1, 0, 1000, -256, -210},
      {"wave at rate 32", 2, 3, 0, 1024, 1024, -146},
      {"reverse, a beat ahead", 2, 0, 1, 1000, 1024, 51},
      {"x1 past the zone", 2, 0, 0, 1000, -256, -194},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    lane_world_reset();
    play_mode& m = g_game_w.player[0].mode;
    m.speed = c.speed, m.boost = c.boost, m.scroll = c.scroll;
    g_sys_w.s_counter = c.s_counter;
    // The counter starts well above zero so that the rows with negative beats still get a positive
    // place in the chart.
    g_game_w.player[0].play_work.beat_counter = 50000;
    lane_chart_row(0, 50000 + c.beats, 1);
    lane_arrow_disp(LANE_OBJ_ZONE, 0, 0);
    std::vector<LaneEntry> e = lane0();
    // This has to be an ASSERT, because e[0] is read next and an empty list would be read out of
    // bounds.
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].y, c.y);
    EXPECT_EQ(e[0].x, -304);
  }
}

TEST_F(LaneTest, QuarterNotesStandOneSpeedApart) {
  for (int i = 0; i < 3; i++) lane_chart_row(0, 1024 * i, 1);
  lane_arrow_disp(LANE_OBJ_ZONE, 0, 0);
  std::vector<LaneEntry> e = lane0();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[1].y - e[0].y, 64);
  EXPECT_EQ(e[2].y - e[1].y, 64);
}

// With vivid on and colour 0 the classes are 256 units wide but shifted: the expected class is (q
// + 220) / 256, modulo 4. So 35 gives 0, 36 gives 1, and 804 wraps round to 0. The rows come in
// pairs on both sides of each border.
TEST_F(LaneTest, ColourClassByPlaceInTheBeat) {
  struct Case {
    u8 vivid, mark;
    s32 q; // place in the beat
    int pal;
  };
  static const Case k_cases[] = {
      {1, 0, 0, 0},   {1, 0, 35, 0},  {1, 0, 36, 1},  {1, 0, 291, 1}, {1, 0, 292, 2}, {1, 0, 547, 2},
      {1, 0, 548, 3}, {1, 0, 803, 3}, {1, 0, 804, 0}, {1, 1, 0, 0},   {1, 1, 512, 2}, {1, 1, 256, 1},
      {1, 1, 768, 1}, {1, 1, 100, 3}, {1, 2, 512, 0}, {0, 0, 512, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "vivid " << int(c.vivid) << " colour " << int(c.mark) << " q " << c.q);
    lane_world_reset();
    g_game_w.player[0].mode.vivid = c.vivid;
    g_game_w.step_mark_color = c.mark;
    // Two whole beats are added to q, which moves the arrow clear of the zone without changing its
    // place in the beat.
    lane_chart_row(0, 2048 + c.q, 1);
    lane_arrow_disp(LANE_OBJ_ZONE, 0, 0);
    std::vector<LaneEntry> e = lane0();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].pal, c.pal);
  }
}

// The window is not symmetric: differences from -14 to 13 make the arrow vanish, while -15 and 14
// leave it scrolling.
TEST_F(LaneTest, ArrowsSteppedInTimeVanishOthersScrollOn) {
  struct Case {
    const char* name;
    s16 judge; // judge count - music count, or a mark
    bool shown;
  };
  static const Case k_cases[] = {
      {"not judged", SEQ_NOT_JUDGED, true}, {"exact", 0, false},   {"early in the third window", -14, false},
      {"late in the third window", 13, false}, {"too early", -15, true}, {"too late", 14, true},
      {"missed", SEQ_MISSED, true},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    lane_world_reset();
    int r = lane_chart_row(0, 512, 1);
    sequence& s = g_game_w.player[0].sequence_buff[r];
    s.music_count = 100;
    // The two marks are stored as they are. Adding the music count of 100 would turn them into
    // ordinary judge times.
    s.judge_count = c.judge == SEQ_NOT_JUDGED || c.judge == SEQ_MISSED ? c.judge : static_cast<s16>(100 + c.judge);
    lane_arrow_disp(LANE_OBJ_ZONE, 0, 0);
    EXPECT_EQ(lane0().size(), c.shown ? 1u : 0u);
  }
}

TEST_F(LaneTest, AppearanceModesSetLevelsAndGlows) {
  struct Case {
    const char* name;
    u32 hidden, dark;
    int y;
    // Levels, where 0 also stands for an entry that must be absent; the expected list size is
    // worked out from that.
    int main, glow; // 0: no entry of that kind
    int blend;
  };
  static const Case k_cases[] = {
      {"visible", 0, 0, 0, 128, 0, -1},
      {"visible, 32 past the zone: half faded", 0, 0, -210, 64, 0, 4},
      {"hidden, low: shown", 1, 0, 76, 128, 0, -1},
      {"hidden, middle: half glow", 1, 0, 8, 128, 180, -1},
      {"hidden, high: gone", 1, 0, -60, 0, 0, 0},
      {"sudden, high: shown", 2, 0, -148, 128, 0, -1},
      {"sudden, low: gone", 2, 0, -12, 0, 0, 0},
      {"stealth before the zone", 3, 0, -100, 0, 0, 0},
      {"stealth at the zone: dark", 3, 0, -178, 1, 0, -1},
      {"stealth 40 past: normal", 3, 0, -218, 128, 0, -1},
      {"stealth and dark", 3, 1, -178, 0, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    lane_world_reset();
    g_game_w.player[0].mode.hidden = c.hidden;
    g_game_w.player[0].mode.dark = c.dark;
    // A y above the zone gives a negative beat: -210 becomes 16 * -32 = -512, half a beat behind.
    arrow_at(c.y);
    lane_arrow_disp(LANE_OBJ_ZONE, 0, 0);
    std::vector<LaneEntry> e = lane0();
    size_t want = (c.main ? 1 : 0) + (c.glow ? 1 : 0);
    ASSERT_EQ(e.size(), want);
    // When both entries are drawn the glow comes first and the arrow last, hence e[0] here and
    // e.back() below.
    if (c.glow) {
      EXPECT_EQ(e[0].level, c.glow);
      EXPECT_EQ(e[0].pal, 6);
      EXPECT_EQ(e[0].blend, 1);
    }
    if (c.main) {
      EXPECT_EQ(e.back().level, c.main);
      EXPECT_EQ(e.back().blend, c.blend);
    }
  }
}

// Screen y 29 lies between 8 and 76, where the table above has hidden arrows still drawn without
// reverse. An empty list therefore shows that reverse changes the rule and not just the position.
TEST_F(LaneTest, ReverseHiddenVanishesNearTheZoneLikeSudden) {
  g_game_w.player[0].mode.hidden = 1;
  g_game_w.player[0].mode.scroll = 1;
  // Plain y -92 mirrors to 29: the sudden rule there hides it.
  lane_chart_row(0, 16 * 86, 1);
  lane_arrow_disp(LANE_OBJ_ZONE, 0, 0);
  EXPECT_TRUE(lane0().empty());
}

// The glow climbs from frame 11 to 180 on frame 16 over the full arrow. The arrow is gone on frame
// 17, and the glow then drops by 30 a frame until nothing is left on frame 22.
TEST_F(LaneTest, AFailedCoursePlayerStopsAndFadesOutByThe22ndFrame) {
  g_game_w.oni_nonstop_mode = 1;
  play_w& w = g_game_w.player[0].play_work;
  w.dead = 1;
  w.beat_counter = 1000;
  lane_chart_row(0, 3048, 1);
  struct Step {
    int frame;
    int main, glow;
  };
  static const Step k_steps[] = {{1, 128, 0},  {10, 128, 0}, {11, 128, 29}, {16, 128, 180},
                                 {17, 0, 150}, {21, 0, 30},  {22, 0, 0}};
  int frame = 0;
  for (const Step& s : k_steps) {
    SCOPED_TRACE(s.frame);
    std::vector<LaneEntry> e;
    // The frame count carries over between steps, so the walk runs once for every frame in
    // between. The steps must stay in rising order, or e would be left empty.
    while (frame < s.frame) {
      w.beat_counter += 100; // the song runs on; the arrows stay
      lane_arrow_disp(LANE_OBJ_ZONE, 0, 0);
      e = lane0();
      frame++;
    }
    ASSERT_EQ(e.size(), static_cast<size_t>((s.main ? 1 : 0) + (s.glow ? 1 : 0)));
    if (!e.empty()) {
      // The counter is already 1100 at the first walk, so the arrow stays 3048 - 1100 = 1948 units
      // ahead. That is 121.75 pixels below -178, which the shift rounds down to -57.
      EXPECT_EQ(e.back().y, (64 * 1948 - 182272) >> 10) << "stopped at the beat of failure";
    }
    if (s.glow) {
      EXPECT_EQ(e.front().level, s.glow);
    }
    if (s.main) {
      EXPECT_EQ(e.back().level, s.main);
    }
  }
}

TEST_F(LaneTest, RecordsOutsideTheTablesAreNotTrusted) {
  // A row index past the note table, then a good row.
  int bad = lane_chart_row(0, 512, 1);
  // In a step record, kind is the row's index in the note table, so 32000 points far outside it.
  // The good row after it must still be drawn.
  g_game_w.player[0].sequence_buff[bad].kind = 32000;
  lane_chart_row(0, 1024, 1);
  lane_arrow_disp(LANE_OBJ_ZONE, 0, 0);
  EXPECT_EQ(lane0().size(), 1u);

  // A chart that never ends: the walk stops at the buffer's end.
  sequence* seq = g_game_w.player[0].sequence_buff;
  // No record carries the end mark, so only the buffer's size can stop the walk.
  for (int i = 0; i < SEQUENCE_MAX; i++) {
    seq[i] = sequence{};
    seq[i].kind = SEQ_KIND_NONE;
    seq[i].next_change = -1;
  }
  // Starting two records before the end makes the walk reach the limit almost at once.
  g_game_w.player[0].play_work.disp_nct = SEQUENCE_MAX - 2;
  lane_arrow_disp(LANE_OBJ_ZONE, 0, 0);
  EXPECT_TRUE(lane0().empty());

  // A burst for a record outside the chart has no lanes.
  judge_burst_push_all(0, SEQUENCE_MAX, 1);
  judge_burst_push_all(0, -5, 1);
  EXPECT_EQ(lane_burst_disp(LANE_OBJ_BURST, 0, 0), 0);
}

// Freeze lengths count 256 to the beat, against 1024 for the beat counter. The tail runs from 1024
// to 5120, so at 4096 one beat of it is still to come.
TEST_F(LaneTest, AFreezeRowKeepsTheWalksStartUntilItsTailHasPassed) {
  g_game_w.player[0].play_work.beat_counter = 4096;
  int r = lane_chart_row(0, 1024, 1, 4 * 256); // a four-beat freeze, head passed
  sequence& s = g_game_w.player[0].sequence_buff[r];
  s.judge_count = 50; // held: hold_length 0
  // The player's own start has already moved past the row, while the lane's start still stands on
  // it and must stay there.
  g_game_w.player[0].play_work.disp_nct = r + 1;
  g_lane.disp_nct[0] = r;
  lane_arrow_disp(LANE_OBJ_ZONE, 0, 0);
  EXPECT_EQ(g_lane.disp_nct[0], r);
  EXPECT_EQ(g_lane.layer_count[0], 2) << "head on the zone and the rest of the tail";
}

// The arrow starts 4768 / 16 = 298 pixels below the zone, at y 120. After one step of 300 units it
// is near 101, past the line at 111, so the second frame is the first with a burst.
TEST_F(LaneTest, SharedChartArrowsBurstOnceWhenTheyCrossTheMeetingLine) {
  g_game_w.player[0].mode.seq_kind = 5;
  play_w& w = g_game_w.player[0].play_work;
  w.beat_counter = 10000;
  // At x1 the arrow stands at y 120, below the meeting line at 111.
  int r = lane_chart_row(0, 10000 + 4768, 1);
  int partner = lane_chart_row(1, 10000 + 4768, 1);
  // Links the row to its counterpart in the other side's chart by record index.
  g_game_w.player[0].sequence_buff[r].op_note_ct = static_cast<s16>(partner);
  g_lane.battle_beat = w.beat_counter;
  int pushed[4];
  for (int f = 0; f < 4; f++) {
    lane_arrow_disp(LANE_OBJ_ZONE, 0, 0);
    // Runs after the walk in the same frame, since the crossing is found by the walk. A repeated
    // push would show as a count above 1 in the later frames.
    pushed[f] = lane_burst_disp(LANE_OBJ_BURST, 0, 0);
    w.beat_counter += 300; // 18 pixels a frame
  }
  EXPECT_EQ(pushed[0], 0) << "still below the line";
  EXPECT_EQ(pushed[1], 1) << "crossed";
  EXPECT_EQ(pushed[2], 1) << "reported once";
  EXPECT_EQ(pushed[3], 1);
}

} // namespace
