// Judgement: every level at the edges of its window for the feet and the
// camera hands, the better of two pressed rows, what level 3, a course's
// level 2 and a late miss do, and the combo voice beside another player.
#include "tests/src/AM/q840/play/play_fixture.h"

#include "src/AM/q840/play/play_int.h" // play_combo_voice

namespace {

constexpr s32 ROW_MC = plain_mc(16 * BEAT);

class PlayJudge : public PlayTest {
 protected:
  // One arrow at beat 16 on `panels`; the counter at the row's count + d
  // with `pressed` counted as pressed this frame.
  int judge_at(u8 panels, s32 d, u16 pressed, int pass) {
    ChartMaker m = ChartMaker::plain();
    m.steps(pass == 0 ? 0x114 : 0x116).arrow(16 * BEAT, panels);
    stage(m);
    // The camera game's records are its module's; these are the set-up's.
    if (pass != 0) g_game_w.eyetoy_flag = 0x08;
    w1().music_counter = ROW_MC + d;
    w1().input = pressed;
    play_judge_pass(0, pass);
    const sequence& r = rec(record_at(16 * BEAT));
    if (r.judge_count == SEQ_NOT_JUDGED) return 5;
    for (int l = 0; l < 5; l++)
      if (p1().stage_evaluation.value_ct[l]) return l;
    return -1;
  }
};

TEST_F(PlayJudge, LevelsAtTheWindowEdges) {
  struct Case {
    int pass; // 0 the feet, 1 the left hand, 2 the right hand
    s32 d;    // counter - the row's count
    int level;
  };
  static const Case k_cases[] = {
      {0, -2, 0}, {0, 2, 0},   {0, -3, 1},  {0, 3, 1},   {0, -5, 1},  {0, 6, 1},  {0, -6, 2},
      {0, 7, 2},  {0, -14, 2}, {0, 13, 2},  {0, -15, 3}, {0, 14, 3},  {0, -20, 3}, {0, 19, 3},
      {0, -21, 4}, {0, 20, 4}, {0, -24, 4}, {0, 29, 4},  {0, -25, 5}, {0, 30, 5},
      {1, -2, 0}, {1, 2, 0},   {1, -3, 1},  {1, -10, 1}, {1, 10, 1},  {1, -11, 2}, {1, 11, 2},
      {1, -18, 2}, {1, 16, 2}, {1, -19, 3}, {1, 17, 3},  {1, -24, 3}, {1, 24, 3},  {1, 25, 4},
      {1, 29, 4}, {1, 30, 5},  {2, -10, 1}, {2, 25, 4},  {2, -25, 5},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "pass " << c.pass << " at " << c.d);
    SetUp();
    u8 panels = c.pass == 0 ? 0x1 : c.pass == 1 ? 0x10 : 0x40;
    if (c.pass != 0) p1().mode.style = 10;
    EXPECT_EQ(judge_at(panels, c.d, panels, c.pass), c.level);
  }
}

TEST_F(PlayJudge, ARowIsSteppedOnlyWhenEveryArrowIsPressed) {
  struct Case {
    u8 arrows;
    u16 pressed;
    int level;
  };
  static const Case k_cases[] = {{0x3, 0x1, 5}, {0x3, 0x3, 0}, {0x3, 0x7, 0}, {0x1, 0x2, 5}, {0x1, 0x0, 5}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "arrows " << int{c.arrows} << " pressed " << c.pressed);
    SetUp();
    EXPECT_EQ(judge_at(c.arrows, 0, c.pressed, 0), c.level);
  }
  // In challenge mode more than two panels pressed block the pass.
  SetUp();
  g_game_w.challenge_flag = 1;
  EXPECT_EQ(judge_at(0x3, 0, 0x7, 0), 5);
}

TEST_F(PlayJudge, TheBetterOfTwoPressedRows) {
  struct Case {
    s32 counter; // rows at ROW_MC and ROW_MC + 4
    int judged;  // 0 the first row, 1 the second
  };
  static const Case k_cases[] = {{ROW_MC + 2, 0}, {ROW_MC + 3, 1}, {ROW_MC - 1, 0}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "counter " << c.counter);
    SetUp();
    ChartMaker m = ChartMaker::plain();
    m.steps().arrow(16 * BEAT, 0x1).arrow(16 * BEAT + 64, 0x1);
    stage(m);
    w1().music_counter = c.counter;
    w1().input = 0x1;
    play_judge_pass(0, 0);
    int first = record_at(16 * BEAT), second = record_at(16 * BEAT + 64);
    EXPECT_EQ(rec(first).judge_count != SEQ_NOT_JUDGED, c.judged == 0);
    EXPECT_EQ(rec(second).judge_count != SEQ_NOT_JUDGED, c.judged == 1);
  }
}

TEST_F(PlayJudge, EffectsOfLevelsOnComboAndGauge) {
  struct Case {
    const char* name;
    s8 course;
    int level;
    s32 combo_after;
    bool gauge_moves;
  };
  static const Case k_cases[] = {
      {"level 0 adds to the combo and the gauge", 0, 0, 6, true},
      {"level 2 adds to the combo", 0, 2, 6, true},
      {"level 3 breaks the combo, the gauge stays", 0, 3, 0, false},
      {"level 4 breaks the combo and costs gauge", 0, 4, 0, true},
      {"a course's level 2 neither adds nor breaks", 1, 2, 5, false},
      {"a course's level 1 adds", 1, 1, 6, false},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ChartMaker m = ChartMaker::plain();
    m.steps().arrow(64 * BEAT, 0x1);
    stage(m);
    g_game_w.oni_nonstop_mode = c.course;
    p1().cur_life = 2;
    w1().cur_great_combo = w1().max_great_combo = 5;
    static const s32 k_late[5] = {0, 4, 8, 16, 25};
    w1().music_counter = plain_mc(64 * BEAT) + k_late[c.level];
    s16 gauge = p1().cur_point;
    play_judge_row(0, record_at(64 * BEAT), c.level, 0);
    EXPECT_EQ(w1().cur_great_combo, c.combo_after);
    EXPECT_EQ(p1().cur_point != gauge, c.gauge_moves);
    EXPECT_EQ(w1().message_id, c.level == 0 && c.course == 0 ? 2 : c.level + 1) << "level 0 shows as 1 in the arcade";
    if (c.course == 1) {
      EXPECT_EQ(p1().cur_life, 2);
    }
  }
}

TEST_F(PlayJudge, AMissFoundLateCostsNoGauge) {
  struct Case {
    s32 late;
    bool costs;
  };
  static const Case k_cases[] = {{30, true}, {39, true}, {40, false}, {200, false}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << c.late << " counts late");
    SetUp();
    ChartMaker m = ChartMaker::plain();
    m.steps().arrow(64 * BEAT, 0x1);
    stage(m);
    w1().music_counter = plain_mc(64 * BEAT) + c.late - 1;
    step_at_mc(plain_mc(64 * BEAT) + c.late);
    EXPECT_EQ(p1().stage_evaluation.value_ct[5], 1);
    EXPECT_EQ(p1().cur_point < 500, c.costs);
    EXPECT_EQ(w1().message_id, 6);
  }
}

TEST_F(PlayJudge, ComboVoiceBesideAnotherPlayer) {
  struct Case {
    int other_style;
    s32 combo, other_combo;
    bool played;
  };
  static const Case k_cases[] = {
      {0, 300, 500, true},   // the other player does not play
      {5, 300, 299, true},
      {5, 300, 300, false},
      {5, 300, 301, false},
      {0, 250, 0, false},    // not a hundred
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "combo " << c.combo << " beside " << c.other_combo);
    SetUp();
    g_game_w.player[1].mode.style = static_cast<u8>(c.other_style);
    w1().cur_great_combo = c.combo;
    w1().max_great_combo = c.combo - 1;
    g_game_w.player[1].play_work.cur_great_combo = c.other_combo;
    EXPECT_EQ(play_combo_voice(0), c.played);
  }
}

} // namespace
