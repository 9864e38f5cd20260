// The save update after a single-player play: first and later clears, a
// failure and a give-up, each perfect rule, the caps and the help counter.
#include "src/CS/challenge/chal.h"

#include "data/savedata.h" // SaveData
#include "tests/src/CS/challenge/chal_test_support.h"

#include <gtest/gtest.h>

namespace {

// Subjects by their perfect rule: 6 (every clear), 0 (no good, boo, miss
// or early release), 5 (no life lost; 3 lives), 12 (no good, boo or miss).
constexpr int RULE0 = 6, RULE1 = 0, RULE2 = 5, RULE3 = 12;

// Serves both as the record put in place before the update and as the one expected after it. Rows
// leave off trailing members, which become zero, so {1} is a subject in state 1 with no plays,
// clears or time. In the rows a failure turns state 1 into 2, a clear gives 3, and 3 is never
// lowered.
struct Before {
  u8 state;
  u8 perfect;
  u16 play_count, play_time, clear_count, first_count, first_time;
};

// Rows fill this by position, so a new member belongs at the end or every row shifts. Members left
// out are zero, and life matters only to the RULE2 rows.
struct Play {
  int subject;
  bool pass;
  s32 frames;
  bool gave_up;
  s32 good, boo, miss, released; // value_ct 3..5, freez_value_ct[1]
  s32 life;
  int side;
};

// help and bonus are the counters before the update; the members from after onward are all
// expected results.
struct Case {
  const char* name;
  Before before;
  Play play;
  s8 help;
  s32 bonus;
  Before after;
  s32 bonus_after;
  s8 help_after;
  u8 retry, notice;
};

TEST(ChalSaveUpdate, Outcomes) {
  // Time is whole seconds at 60 frames each, but at least one: 30 and 119 frames give 1, 120 gives
  // 2. A first clear earns 10 points, or 15 on side 1, a later clear or a failure 1, a give-up
  // none. Caps cut the sum: 35,990 + 20 seconds stays at 35,999, and 99,995 + 10 points at 99,999.
  static const Case k_cases[] = {
      {"first clear", {1}, {RULE1, true, 600}, 0, 5, {3, 1, 1, 10, 1, 1, 10}, 15, 0, 0, 0},
      {"second clear: one point", {3, 1, 4, 40, 1, 2, 20}, {RULE1, true, 300}, 0, 15, {3, 1, 5, 45, 2, 2, 20}, 16,
       0, 0, 0},
      {"first clear on side 1", {2, 0, 2, 30}, {RULE0, true, 60, false, 0, 0, 0, 0, 0, 1}, 0, 0, {3, 1, 3, 31, 1, 3, 31}, 15, 0, 0, 0},
      {"a failure", {1}, {RULE1, false, 600}, 0, 5, {2, 0, 1, 10}, 6, 0, 1, 0},
      {"a failure keeps a clear", {3, 0, 3, 30, 1, 1, 10}, {RULE1, false, 60}, 0, 5, {3, 0, 4, 31, 1, 1, 10}, 6, 0,
       1, 0},
      {"a give-up adds nothing", {2, 0, 1, 5}, {RULE1, false, 60, true}, 0, 5, {2, 0, 2, 6}, 5, 0, 1, 0},
      {"30 frames count a second", {1}, {RULE1, false, 30}, 0, 0, {2, 0, 1, 1}, 1, 0, 1, 0},
      {"119 frames count a second", {1}, {RULE1, false, 119}, 0, 0, {2, 0, 1, 1}, 1, 0, 1, 0},
      {"120 frames count two", {1}, {RULE1, false, 120}, 0, 0, {2, 0, 1, 2}, 1, 0, 1, 0},
      {"time stops at 35,999", {2, 0, 9, 35990}, {RULE1, false, 1200}, 0, 0, {2, 0, 10, 35999}, 1, 0, 1, 0},
      {"counts stop at 9,999", {3, 1, 9999, 100, 9999, 5, 50}, {RULE1, true, 60}, 0, 0,
       {3, 1, 9999, 101, 9999, 5, 50}, 1, 0, 0, 0},
      {"rule 1: a good spoils it", {1}, {RULE1, true, 60, false, 1}, 0, 0, {3, 0, 1, 1, 1, 1, 1}, 10, 0, 0, 0},
      {"rule 1: an early release spoils it", {1}, {RULE1, true, 60, false, 0, 0, 0, 1}, 0, 0, {3, 0, 1, 1, 1, 1, 1},
       10, 0, 0, 0},
      {"rule 3: an early release is fine", {1}, {RULE3, true, 60, false, 0, 0, 0, 1}, 0, 0, {3, 1, 1, 1, 1, 1, 1},
       10, 0, 0, 0},
      {"rule 3: a miss spoils it", {1}, {RULE3, true, 60, false, 0, 0, 1}, 0, 0, {3, 0, 1, 1, 1, 1, 1}, 10, 0, 0, 0},
      {"rule 2: all lives kept", {1}, {RULE2, true, 60, false, 0, 0, 0, 0, 3}, 0, 0, {3, 1, 1, 1, 1, 1, 1}, 10, 0, 0,
       0},
      {"rule 2: one life lost", {1}, {RULE2, true, 60, false, 0, 0, 0, 0, 2}, 0, 0, {3, 0, 1, 1, 1, 1, 1}, 10, 0, 0,
       0},
      {"rule 0: every clear", {1}, {RULE0, true, 60, false, 5, 5, 5, 5}, 0, 0, {3, 1, 1, 1, 1, 1, 1}, 10, 0, 0, 0},
      {"a perfect stays", {3, 1, 1, 1, 1, 1, 1}, {RULE1, true, 60, false, 3}, 0, 0, {3, 1, 2, 2, 2, 1, 1}, 1, 0, 0,
       0},
      {"points stop at 99,999", {1}, {RULE1, true, 60}, 0, 99995, {3, 1, 1, 1, 1, 1, 1}, 99999, 0, 0, 0},
      {"help 0 never moves", {1}, {RULE1, false, 60}, 0, 50, {2, 0, 1, 1}, 51, 0, 1, 0},
      {"help 49 reaches 50: the notice", {1}, {RULE1, false, 60}, 49, 5, {2, 0, 1, 1}, 6, 50, 1, 1},
      {"help waits for positive points", {1}, {RULE1, false, 60}, 10, -20, {2, 0, 1, 1}, -19, 10, 1, 0},
      {"help 50 goes on to 51", {1}, {RULE1, false, 60}, 50, 5, {2, 0, 1, 1}, 6, 51, 1, 0},
      {"help past 51 from the card stays", {1}, {RULE1, false, 60}, 90, 5, {2, 0, 1, 1}, 6, 90, 1, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // No row sets is_retry or is_disp_unlock_mess itself, so each needs a fresh start; the notice
    // raised by the help 49 row must not show in the next.
    chal_fixture_reset();
    ChalWork* w = chal_get_work();
    const Play& p = c.play;
    // The subject picks both the perfect rule and the save record that the update changes.
    w->cur_subject = p.subject;
    w->cur_side = p.side;
    w->start_pid = 0;
    w->pass_flg[0] = p.pass;
    w->game_time = p.frames;
    w->is_force_exit = p.gave_up;
    g_each_w& pl = g_game_w.player[0];
    pl.stage_evaluation.value_ct[3] = p.good;
    pl.stage_evaluation.value_ct[4] = p.boo;
    pl.stage_evaluation.value_ct[5] = p.miss;
    pl.stage_evaluation.freez_value_ct[1] = p.released;
    pl.cur_life = p.life;
    ChalSaveData& s = SaveData.challenge;
    s.help_count = c.help;
    s.bonus_count = c.bonus;
    // A reference into the save data, so the checks below read what the update wrote there.
    ChalSubjectRecord& r = s.subject[p.subject];
    // Filled by position, so this order has to match the members of ChalSubjectRecord.
    r = {c.before.state, c.before.perfect, c.before.play_count, c.before.play_time, c.before.clear_count,
         c.before.first_count, c.before.first_time};

    // This call does the update, so it comes before the other checks. It returns the new point
    // total, not the gain: 5 points and a first clear give 15, not 10.
    EXPECT_EQ(chal_update_save_data(), c.bonus_after);
    EXPECT_EQ(r.state, c.after.state);
    EXPECT_EQ(r.perfect, c.after.perfect);
    EXPECT_EQ(r.play_count, c.after.play_count);
    EXPECT_EQ(r.play_time, c.after.play_time);
    EXPECT_EQ(r.clear_count, c.after.clear_count);
    // The number of the play that first cleared the subject, that play included: two earlier plays
    // give 3. Later clears leave it and the time below alone.
    EXPECT_EQ(r.first_clear_count, c.after.first_count);
    EXPECT_EQ(r.first_clear_time, c.after.first_time);
    EXPECT_EQ(s.bonus_count, c.bonus_after);
    // The counter moves only from 1 to 50 and only with positive points; 0, 51 and above stay put.
    EXPECT_EQ(s.help_count, c.help_after);
    EXPECT_EQ(w->is_retry, c.retry);
    // Raised only on the step from 49 to 50, not from 50 to 51.
    EXPECT_EQ(w->is_disp_unlock_mess, c.notice);
  }
}

TEST(ChalSaveUpdate, ThePlayingPlayersFigures) {
  chal_fixture_reset();
  ChalWork* w = chal_get_work();
  w->cur_subject = RULE3;
  // The two pass flags differ on purpose: reading player 0's would record a failure, with state 2
  // and 1 point.
  w->start_pid = 1;
  w->pass_flg[0] = 0;
  w->pass_flg[1] = 1;
  w->game_time = 60;
  g_game_w.player[0].stage_evaluation.value_ct[5] = 4; // player 1's misses do not count
  EXPECT_EQ(chal_update_save_data(), 10);
  EXPECT_EQ(SaveData.challenge.subject[RULE3].state, 3);
  // RULE3 allows no miss, so counting the other player's four would make this 0.
  EXPECT_EQ(SaveData.challenge.subject[RULE3].perfect, 1);
}

} // namespace
