// Stage start: strictness by level, stage, chart kind, course and workout;
// a double player's options; the gauges an arcade, extra and course stage
// start with.
#include "tests/src/AM/q840/play/play_fixture.h"

#include "data/savedata.h" // Option.Level, wk_save

namespace {

class StageStart : public PlayTest {};

// At level 3 a normal chart gains 9 a stage, 18 and then 27, and the first stage takes off 10, so
// 9 - 10 is held at 0. A course climbs twice as fast, from 16 to 52 over two stages. In a workout
// expert charts get less than the other charts, 4 against 8, while outside it they get more, 39
// against 18.
TEST_F(StageStart, Strictness) {
  struct Case {
    const char* name;
    u8 level;
    u8 seq_kind;
    s16 stage;
    s8 course;
    u8 workout;
    int want;
  };
  static const Case k_cases[] = {
      {"level 3, stage 0: 9 - 10 kept at 0", 3, 2, 0, 0, 0, 0},
      {"level 3, stage 1", 3, 2, 1, 0, 0, 18},
      {"level 3, stage 2", 3, 2, 2, 0, 0, 27},
      {"beginner charts", 3, 7, 2, 0, 0, 9},
      {"expert charts", 3, 3, 1, 0, 0, 39},
      {"the lowest level", 0, 1, 0, 0, 0, 0},
      {"level 7 folds into 50-100", 7, 2, 1, 0, 0, 79},
      {"level 7, stage 0", 7, 2, 0, 0, 0, 68},
      {"level 7 at its cap", 7, 3, 4, 0, 0, 100},
      {"level 5 at its cap of L x 4 + 70", 5, 3, 4, 0, 0, 94},
      {"a course, stage 0", 3, 2, 0, 1, 0, 16},
      {"a course, stage 2", 3, 2, 2, 1, 0, 52},
      {"workout, basic", 3, 1, 2, 0, 1, 0},
      {"workout, expert", 3, 3, 2, 0, 1, 4},
      {"workout, other charts", 3, 2, 2, 0, 1, 8},
      {"workout at level 7", 7, 2, 0, 0, 1, 74},
  };
  // The inputs are globals that keep their values from case to case, so all five are written again
  // before the call.
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SaveData.Option.Level = c.level;
    p1().mode.seq_kind = c.seq_kind;
    g_game_w.stage = c.stage;
    g_game_w.oni_nonstop_mode = c.course;
    SaveData.wk_save[0].calorie_check = c.workout;
    EXPECT_EQ(play_get_strictness(0), c.want);
  }
  // A workout player on a double chart is judged as any other.
  SaveData.Option.Level = 3;
  SaveData.wk_save[0].calorie_check = 1;
  p1().mode.style = 2;
  p1().mode.seq_kind = 2;
  g_game_w.stage = 1;
  g_game_w.oni_nonstop_mode = 0;
  // The result equals the "level 3, stage 1" row above: style 2 sets the workout rule aside even
  // with calorie_check on.
  EXPECT_EQ(play_get_strictness(0), 18);
}

TEST_F(StageStart, DoublePlayersOptions) {
  struct Case {
    u8 style, turn, partner_turn;
    u8 want_turn, want_partner_turn;
  };
  // Style 2 is the double player, whose partner half has style 7. Turn 5 survives in style 10
  // alone; in style 1 it is reset to 1 for both players.
  static const Case k_cases[] = {
      {2, 4, 2, 1, 1},   // a rotation: no turn for either
      {2, 3, 1, 3, 3},   // the mirror stays and is copied
      {1, 5, 5, 1, 1},   // turn 5 belongs to the camera game
      {10, 5, 1, 5, 1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "style " << int{c.style} << " turn " << int{c.turn});
    play_mode& m = p1().mode;
    play_mode& other = g_game_w.player[1].mode;
    m.style = c.style;
    other.style = c.style == 2 ? 7 : 1;
    m.seq_transfer = c.turn;
    other.seq_transfer = c.partner_turn;
    m.speed = 3;
    m.soft = 1;
    m.dark = 1;
    m.hidden = 2;
    // The partner starts from zeros, so a value found there afterwards must have been copied.
    other.speed = other.soft = other.dark = other.hidden = 0;
    play_mode_sync_double();
    EXPECT_EQ(m.seq_transfer, c.want_turn);
    EXPECT_EQ(other.seq_transfer, c.want_partner_turn);
    bool copied = c.style == 2;
    EXPECT_EQ(other.speed, copied ? 3u : 0u);
    EXPECT_EQ(other.hidden, copied ? 2u : 0u);
    // Speed and hidden are copied to the partner half, but soft and dark are not, although the
    // player has both set to 1.
    EXPECT_EQ(other.soft, 0u);
    EXPECT_EQ(other.dark, 0u);
  }
}

TEST_F(StageStart, GaugesAndMarks) {
  struct Case {
    const char* name;
    s8 extra, course;
    s8 meter_kind;
    s16 gauge;
  };
  static const Case k_cases[] = {
      {"an arcade stage", 0, 0, 1, 500},
      {"an extra stage", 1, 0, 3, 1000},
      {"a course keeps its gauge", 0, 2, 1, 777},
  };
  ChartMaker m = ChartMaker::plain();
  m.steps().arrow(16 * BEAT, 0x1).arrow(20 * BEAT, 0x2);
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // A fresh fixture keeps the gauge, the marks and the course flag of one case out of the next.
    SetUp();
    g_game_w.extra_stage = c.extra;
    g_game_w.oni_nonstop_mode = c.course;
    // 777 is neither of the starting gauges, 500 and 1000, so it can be left at the end only if
    // the stage start did not write the gauge. The combo of 40 must be cleared, while the score of
    // 3000 is carried into real_score.
    p1().cur_point = 777;
    w1().cur_great_combo = 40;
    p1().score = 3000;
    stage(m);
    EXPECT_EQ(g_game_w.meter_kind, c.meter_kind);
    EXPECT_EQ(g_game_w.extra_fix, c.extra);
    EXPECT_EQ(p1().cur_point, c.gauge);
    EXPECT_EQ(w1().cur_great_combo, 0);
    EXPECT_EQ(p1().real_score, 3000u);
    EXPECT_EQ(w1().go_beat_count, static_cast<s32>(4 * BEAT));
    EXPECT_EQ(w1().finish_beat_count, static_cast<s32>(192 * BEAT));
    EXPECT_EQ(w1().end_beat_count, static_cast<s32>(200 * BEAT));
    EXPECT_EQ(w1().game_start_music_count, plain_mc(4 * BEAT));
    // This is a record index and not a beat: the record of the chart's last arrow, at beat 20,
    // well before the FINISH mark at beat 192.
    EXPECT_EQ(w1().last_fs_nct, record_at(20 * BEAT));
    EXPECT_EQ(w1().bar_end, -1);
  }
  // A course starts with a full gauge.
  g_game_w.oni_nonstop_mode = 1;
  // A stage start leaves a course's gauge alone, as the last case shows, so the full 1000 has to
  // come from this call.
  course_life_init();
  EXPECT_EQ(p1().cur_point, 1000);
  EXPECT_EQ(g_game_w.player[1].cur_life, 0) << "a player who does not play has no lives";
}

} // namespace
