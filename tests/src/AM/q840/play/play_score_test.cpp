// Score, bonus, grade and dance points: the single-precision score and the
// double-precision bonus to the point, full combos, every grade, the
// running grade of a nonstop course stage, and the close of a song.
#include "tests/src/AM/q840/play/play_fixture.h"

#include <initializer_list>

namespace {

// Counters: value_ct[0]-[5], then freezes held, let go, head missed.
eval_w counts(std::initializer_list<s32> values, s32 held = 0, s32 let_go = 0, s32 head_missed = 0) {
  // Takes at most six values, for levels 0 to 5; those left out stay 0.
  eval_w e = {};
  int i = 0;
  for (s32 v : values) e.value_ct[i++] = v;
  // Slot 7 is the number of judged rows: counts({9, 0, 1}) puts 10 there. Freezes are not part of
  // it, and slot 6 stays 0.
  for (int l = 0; l < 6; l++) e.value_ct[7] += e.value_ct[l];
  e.freez_value_ct[0] = held;
  e.freez_value_ct[1] = let_go;
  e.freez_value_ct[2] = head_missed;
  return e;
}

class PlayScore : public PlayTest {};

TEST_F(PlayScore, ScoreBonusAndGrade) {
  struct Case {
    const char* name;
    eval_w e;
    int rows, freezes;
    int score, bonus_full, bonus_running, grade;
  };
  // In the first case 8 rows and 2 held freezes are 10 of 10 notes, so 7,000,000. The full-combo
  // part of the bonus is the gap between its two columns, 3,000,000 - 2,200,000 = 800,000; where a
  // full combo is missing the columns are equal. Some wants end in 9s because the exact rounding
  // is under test.
  const Case k_cases[] = {
      {"every row at level 1, every freeze held", counts({0, 8}, 2), 8, 2, 7000000, 3000000, 2200000, 1},
      {"one row at level 2", counts({9, 0, 1}), 10, 0, 6650000, 2849999, 2049999, 2},
      {"a level-3 row: no full combo", counts({9, 0, 0, 1}), 10, 0, 6300000, 1899999, 1899999, 3},
      {"two of three rows, in single precision", counts({2, 0, 0, 0, 0, 1}), 3, 0, 4666667, 200000, 200000, 6},
      {"no notes", counts({}), 0, 0, 0, 0, 0, 6},
      {"a freeze let go", counts({4}, 0, 1), 4, 1, 5600000, 1600000, 1600000, 4},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    p1().total_freez = c.freezes;
    // Rows and freezes weigh the same in the score: 4 rows stepped and 1 freeze let go is 4 of 5
    // notes, 5,600,000.
    int n = c.rows + c.freezes;
    int score = play_calc_score(&c.e, n);
    EXPECT_EQ(score, c.score);
    EXPECT_EQ(play_calc_bonus(&c.e, n, 1, 0), c.bonus_full);
    EXPECT_EQ(play_calc_bonus(&c.e, n, 0, 0), c.bonus_running);
    // The grade is taken from the score plus the bonus with the full-combo part. For one row at
    // level 2 that is 6,650,000 + 2,849,999 = 9,499,999, grade 2.
    EXPECT_EQ(play_get_dance_level(&c.e, n, 0, score + c.bonus_full), c.grade);
  }
}

TEST_F(PlayScore, GradesByPercentAndMode) {
  struct Case {
    const char* name;
    s8 course;
    u8 challenge, dead;
    int score, grade;
  };
  // The whole that a percentage is measured against depends on the mode: 10,000,000 for a song,
  // 40,000,000 for a nonstop course, 7,000,000 for the challenge. So 20,000,000 in a course is 50
  // percent, grade 5. One point below a limit already drops the grade, and a failed player gets 7
  // whatever the score.
  static const Case k_cases[] = {
      {"100 percent", 0, 0, 0, 10000000, 1},  {"75", 0, 0, 0, 7500000, 3},   {"74", 0, 0, 0, 7499999, 4},
      {"60", 0, 0, 0, 6000000, 4},            {"50", 0, 0, 0, 5000000, 5},   {"49", 0, 0, 0, 4999999, 6},
      {"a nonstop course's half", 2, 0, 0, 20000000, 5},
      {"a nonstop course's whole", 2, 0, 0, 40000000, 1},
      {"the challenge's full score", 0, 1, 0, 7000000, 1},
      {"failed", 0, 0, 1, 10000000, 7},
  };
  // Half of the rows are at level 4, so this is no full combo and the grade rests on the score and
  // the mode alone.
  const eval_w e = counts({5, 0, 0, 0, 5});
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    g_game_w.oni_nonstop_mode = c.course;
    g_game_w.challenge_flag = c.challenge;
    w1().dead = c.dead;
    EXPECT_EQ(play_get_dance_level(&e, 10, 0, c.score), c.grade);
  }
}

TEST_F(PlayScore, DancePoints) {
  struct Case {
    eval_w e;
    int rows, freezes, want;
  };
  // The wants fit a percentage of the best possible points, with 2 for a row at level 0 or 1, 6
  // for a held freeze, -4 for level 4 and -8 for level 5. The third case gets 10 + 6 - 4 - 8 = 4
  // of 7 * 2 + 6 = 20, which is 20 percent. Ten misses give -80 of 20, so the result may be far
  // below zero.
  const Case k_cases[] = {
      {counts({10}), 10, 0, 100},
      {counts({3, 2}, 2), 5, 2, 100},
      {counts({5, 0, 0, 0, 1, 1}, 1), 7, 1, 20},
      {counts({0, 0, 0, 0, 0, 10}), 10, 0, -400},
      {counts({}), 0, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.freezes << " freezes");
    EXPECT_EQ(play_calc_dance_points(&c.e, c.rows, c.freezes), c.want);
  }
}

// The running grade of a nonstop stage: the stage's rows with the stage's
// freezes, though the bonus of the result counts the whole course's.
TEST_F(PlayScore, RunningScoreAndGradeOfANonstopStage) {
  g_game_w.oni_nonstop_mode = 2;
  p1().total_notes = 10;
  p1().total_freez = 0;
  // Differs from the stage's own count of 0 so that a grade using the course's freezes would see
  // 15 notes instead of 10.
  p1().total_freez_all = 5;
  p1().old_score = 1000;
  p1().stage_evaluation = counts({10});
  play_update_score(0);
  // The earlier stages' 1,000 plus 7,000,000 for ten of ten rows.
  EXPECT_EQ(p1().real_score, 7001000u);
  EXPECT_EQ(p1().stage_evaluation.dance_level, 2) << "a full combo of the stage";

  p1().stage_evaluation = counts({});
  play_update_score(0);
  EXPECT_EQ(p1().stage_evaluation.dance_level, 0) << "before any judged row";
}

TEST_F(PlayScore, FinishClosesTheSong) {
  struct Case {
    s8 course;
    u8 dead;
    s16 gauge_after;
    s32 nonstop_dead_after;
  };
  // A failure outside a course empties the gauge. In a nonstop course the gauge stays at 300 and
  // the failure is kept in nonstop_dead_flag instead.
  static const Case k_cases[] = {{0, 0, 300, 0}, {0, 1, 0, 0}, {2, 1, 300, 1}, {2, 0, 300, 0}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "course " << int{c.course} << (c.dead ? ", failed" : ""));
    SetUp();
    g_game_w.oni_nonstop_mode = c.course;
    w1().dead = c.dead;
    p1().cur_point = 300;
    p1().real_score = 1234567;
    // Any value other than -9999 will do: it shows that the close clears the count.
    w1().panel_count[2] = 77;
    EXPECT_EQ(play_finish(), 0);
    EXPECT_EQ(p1().score, 1234567u);
    EXPECT_EQ(p1().cur_point, c.gauge_after);
    EXPECT_EQ(p1().nonstop_dead_flag, c.nonstop_dead_after);
    EXPECT_EQ(w1().panel_count[2], -9999);
    EXPECT_EQ(w1().last_input_count[2], -9999);
  }
}

} // namespace
