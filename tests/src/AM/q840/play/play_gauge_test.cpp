// The gauges: damage and recovery of the 0-1,000 gauge with the strictness,
// the combo, the miss streak and the song-time weight; the 0-10,000 gauge
// per level; course points.
#include "tests/src/AM/q840/play/play_fixture.h"

#include "data/savedata.h" // Option.GameOver

namespace {

// Sets up a plain chart whose only step is one arrow at beat 16 and keeps that record's index. The
// tests then write the gauge, combo and judge count by hand and call the update functions
// directly, so no frame of play runs between the inputs and the check.
class PlayGauge : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    ChartMaker m = ChartMaker::plain();
    m.steps().arrow(16 * BEAT, 0x1);
    // An ASSERT, because record_at below needs the records that a successful set-up leaves behind.
    ASSERT_EQ(set_up(m), SEQ_SET_OK);
    row_ = record_at(16 * BEAT);
  }
  int row_ = 0;
};

TEST_F(PlayGauge, DamageAndRecovery) {
  // A marker only: it lies outside the real offsets of the table and is turned into SEQ_MISSED
  // before the update runs.
  constexpr s16 MISS = 9999; // a missed row
  struct Case {
    const char* name;
    s16 gauge;
    int strictness;
    s32 combo, max_combo, miss_combo;
    s16 late;  // judge count - the row's count, or MISS
    int kind;
    s32 counter;
    s16 want;
  };
  // The song-time weight shows against the first row, a loss of 100 at count 6000. Counts run at
  // 150 a second, so 0 and 12000 are 0 s and 80 s and cost 50, while 3000 is 20 s and costs 87.
  static const Case k_cases[] = {
      {"a first miss 40 s in", 500, 50, 0, 0, 1, MISS, 0, 6000, 400},
      {"a second miss right after", 400, 50, 0, 0, 2, MISS, 0, 6000, 333},
      {"a low gauge keeps 62", 130, 50, 0, 30, 0, MISS, 0, 6000, 62},
      {"to zero below 125", 50, 50, 0, 0, 1, MISS, 0, 6000, 0},
      {"a miss at the song's start weighs half", 500, 50, 0, 0, 1, MISS, 0, 0, 450},
      {"and at 80 s", 500, 50, 0, 0, 1, MISS, 0, 12000, 450},
      {"and at 20 s three quarters and more", 500, 50, 0, 0, 1, MISS, 0, 3000, 413},
      {"a long streak after a combo costs more", 500, 50, 0, 10, 5, MISS, 0, 6000, 332},
      {"a streak just short of it", 500, 50, 0, 10, 4, MISS, 0, 6000, 444},
      {"a streak counts at most 8", 500, 50, 0, 0, 10, MISS, 0, 6000, 470},
      {"a freeze let go", 500, 50, 0, 0, 0, 0, 2, 6000, 403},
      {"a freeze held", 500, 50, 0, 0, 0, 0, 1, 6000, 506},
      {"a step on time with a combo", 500, 0, 10, 10, 0, 1, 0, 6000, 537},
      {"strictness cuts the recovery", 500, 50, 10, 10, 0, 1, 0, 6000, 524},
      {"at least 2", 990, 100, 0, 0, 0, 17, 0, 6000, 992},
      {"an empty gauge needs a combo of 3", 0, 0, 2, 2, 0, 1, 0, 6000, 0},
      {"and 1,000 at most", 995, 0, 10, 10, 0, 1, 0, 6000, 1000},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    g_each_w& pl = p1();
    // The chart is set up once for the whole table, so each case rewrites all its inputs. Without
    // the reset of dead, the case that empties the gauge would leave its failure to the next ones.
    pl.cur_point = c.gauge;
    pl.play_work.dead = 0;
    pl.play_work.cur_great_combo = c.combo;
    pl.play_work.max_great_combo = c.max_combo;
    pl.play_work.cur_miss_combo = c.miss_combo;
    pl.play_work.music_counter = c.counter;
    rec(row_).judge_count = c.late == MISS ? SEQ_MISSED : static_cast<s16>(rec(row_).music_count + c.late);
    play_gauge_update(row_, 0, c.strictness, c.kind);
    EXPECT_EQ(pl.cur_point, c.want);
    // The failure flag is set only by the fall to 0: 50 to 0 sets it, while the case that starts
    // at 0 and stays there leaves it clear.
    EXPECT_EQ(pl.play_work.dead, c.want == 0 && c.gauge > 0);
  }
}

TEST_F(PlayGauge, RecoveryRules) {
  struct Case {
    const char* name;
    s8 meter_kind;
    u8 dead, game_over, endless, oni_gauge;
    s16 want;
  };
  // Each row is the same step, one count late at a combo of 10 and strictness 0, which gains 37 in
  // full. A halved gain drops the fraction: 37 / 2 is 18, so 500 becomes 518.
  static const Case k_cases[] = {
      {"normal", 1, 0, 1, 0, 0, 537},
      {"the extra-stage gauge never recovers", 3, 0, 1, 0, 0, 500},
      {"a failed player with game over on gains nothing", 1, 1, 1, 0, 0, 500},
      {"with game over off it gains half", 1, 1, 0, 0, 0, 518},
      {"endless play halves a gain", 1, 0, 1, 1, 0, 518},
      {"course points freeze the gauge", 1, 0, 1, 0, 1, 500},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    g_game_w.meter_kind = c.meter_kind;
    g_game_w.endless_flag = c.endless;
    g_game_w.use_oni_gauge = c.oni_gauge;
    SaveData.Option.GameOver = c.game_over;
    p1().cur_point = 500;
    w1().dead = c.dead;
    w1().cur_great_combo = w1().max_great_combo = 10;
    w1().music_counter = 6000;
    rec(row_).judge_count = static_cast<s16>(rec(row_).music_count + 1);
    play_gauge_update(row_, 0, 0, 0);
    EXPECT_EQ(p1().cur_point, c.want);
  }
}

TEST_F(PlayGauge, SecondGauge) {
  struct Case {
    int level, strictness;
    s16 from;
    u8 endless;
    int change;
    s16 want;
  };
  // With the unit of 101, level 4 at strictness 50 costs 5 units (505) and level 5 costs 10
  // (1,010). At strictness 0, level 4 costs two and a half, 252.5, cut to 252.
  static const Case k_cases[] = {
      {0, 50, 5000, 0, 272, 5272},   {1, 0, 5000, 0, 424, 5424},     {2, 50, 5000, 0, 101, 5101},
      {3, 40, 5000, 0, 10, 5010},    {3, 50, 5000, 0, 0, 5000},      {4, 50, 5000, 0, -505, 4495},
      {4, 0, 5000, 0, -252, 4748},   {5, 50, 5000, 0, -1010, 3990},  {5, 100, 5000, 0, -1515, 3485},
      {6, 50, 5000, 0, 0, 5000},     {0, 50, 9900, 0, 272, 10000},   {5, 50, 100, 0, -1010, 0},
      {0, 50, 5000, 1, 272, 5136},   {4, 50, 5000, 1, -505, 4495},
  };
  p1().total_notes = 100; // a unit of 101
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " strictness " << c.strictness);
    g_game_w.endless_flag = c.endless;
    p1().cur_point = c.from;
    // The return value is the change before the clamp and before the endless halving. From 9,900
    // it still returns 272 though the gauge stops at 10,000, and in endless play it returns 272
    // while the gauge moves by 136. Losses are not halved.
    EXPECT_EQ(play_gauge2_update(c.level, 0, c.strictness), c.change);
    EXPECT_EQ(p1().cur_point, c.want);
    // This gauge does not mark the player as failed, even in the case that ends at 0.
    EXPECT_EQ(w1().dead, 0);
  }
  // A chart without notes has no unit to share out, so the change must be 0.
  p1().total_notes = 0;
  p1().cur_point = 5000;
  EXPECT_EQ(play_gauge2_update(0, 0, 50), 0);
}

TEST_F(PlayGauge, CoursePoints) {
  struct Case {
    int level;
    u32 from;
    u8 dead;
    u32 want;
  };
  // Levels 0, 1 and 2 add 3, 2 and 1 points, and level 4 still adds 1. A failed player gets none.
  // The last case would reach 100,001 and is held at 99,999.
  static const Case k_cases[] = {{0, 10, 0, 13}, {1, 10, 0, 12}, {2, 10, 0, 11}, {4, 10, 0, 11},
                                 {0, 10, 1, 10}, {0, 99998, 0, 99999}};
  g_game_w.use_oni_gauge = 1;
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " from " << c.from);
    p1().real_score = c.from;
    w1().dead = c.dead;
    play_add_judge_points(0, c.level);
    EXPECT_EQ(p1().real_score, c.want);
  }
}

} // namespace
