// The save record and the shared routines: the default record, the unlock
// rule, the card fields clamped where they are read, the points cap, the
// record totals, the music delay, the yes/no cursor, and the lanes'
// answers.
#include "src/CS/challenge/chal.h"

#include "data/savedata.h" // SaveData, savedata_set_default
#include "tests/src/CS/challenge/chal_test_support.h"

#include <gtest/gtest.h>

#include <cstring> // memset

namespace {

// Hands out the record inside the global save data and not a copy, so what a test writes here is
// what the routines under test read.
ChalSaveData& rec() { return SaveData.challenge; }

TEST(ChalRecord, DefaultOpensTheFirstFive) {
  chal_fixture_reset();
  // Two fields are spoiled first, so the checks below show that the default clears old progress
  // and does not merely fill a blank record.
  rec().appear = 2;
  rec().subject[7].state = 3;
  chal_set_default_savedata();
  EXPECT_EQ(rec().bonus_count, -20);
  EXPECT_EQ(rec().appear, 0);
  for (int i = 0; i < 100; i++) EXPECT_EQ(chal_get_subject_state(i), i < 5 ? 1 : 0) << i;
  // No panel can be unlocked until 30 points are earned.
  EXPECT_EQ(chal_is_unlock_mode(), 0);
  // The call returns the new total: -20 + 29 = 9, one short of the 10 points an unlock costs on
  // side 0. The single point added next reaches it.
  EXPECT_EQ(chal_add_bonus_count(29), 9);
  EXPECT_EQ(chal_is_unlock_mode(), 0);
  chal_add_bonus_count(1);
  EXPECT_EQ(chal_is_unlock_mode(), 1);

  // The power-on defaults make the same block.
  std::memset(&SaveData, 0, sizeof SaveData);
  // The block was zeroed just before, so the -20 and the opened fifth subject can only come from
  // this call and not from the default set earlier in the test.
  savedata_set_default();
  EXPECT_EQ(rec().bonus_count, -20);
  EXPECT_EQ(rec().subject[4].state, 1);
}

// The side comes from appear, where 2 means side 1 and less means side 0, and decides both the
// price, 15 or 10 points, and which bar applies. A bar on that side wins even over a help count of
// 51 and 100 points, and style 5 rules everything out. Values outside the range are clamped first:
// appear 200 counts as 2, so 14 points are one short of 15.
TEST(ChalRecord, UnlockMode) {
  struct Case {
    const char* name;
    u8 style, appear;
    s8 help;
    s32 bonus;
    u8 unable0, unable1;
    int expected;
  };
  static const Case k_cases[] = {
      {"enough points on side 0", 1, 0, 0, 10, 0, 0, 1},
      {"one short", 1, 0, 0, 9, 0, 0, 0},
      {"side 1 costs 15", 1, 2, 0, 14, 0, 0, 0},
      {"side 1 paid", 1, 2, 0, 15, 0, 0, 1},
      {"appear 1 is still side 0", 1, 1, 0, 10, 0, 0, 1},
      {"help 51 needs no points", 1, 0, 51, -20, 0, 0, 1},
      {"help 50 is not enough", 1, 0, 50, -20, 0, 0, 0},
      {"the side may be barred", 1, 0, 51, 100, 1, 0, 0},
      {"the other side's bar does not count", 1, 0, 0, 100, 0, 1, 1},
      {"never in versus", 5, 0, 51, 100, 0, 0, 0},
      {"appear past 2 from the card is side 1", 1, 200, 0, 14, 0, 0, 0},
      {"help past 51 from the card is 51", 1, 0, 120, -20, 0, 0, 1},
      {"a negative help count is 0", 1, 0, -100, 9, 0, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    chal_fixture_reset();
    g_game_w.player[0].mode.style = c.style;
    rec().appear = c.appear;
    rec().help_count = c.help;
    rec().bonus_count = c.bonus;
    chal_get_work()->is_unlock_unable[0] = c.unable0;
    chal_get_work()->is_unlock_unable[1] = c.unable1;
    EXPECT_EQ(chal_is_unlock_mode(), c.expected);
  }
}

TEST(ChalRecord, CardFieldsAreClampedWhereRead) {
  chal_fixture_reset();
  rec().subject[3].state = 200;
  rec().appear = 77;
  rec().help_count = 100;
  rec().bonus_count = 5000000;
  EXPECT_EQ(chal_get_subject_state(3), 3);
  EXPECT_EQ(chal_get_appear(), 2);
  EXPECT_EQ(chal_get_help_count(), 51);
  EXPECT_EQ(chal_get_bonus_count(), 99999);
  // The sum starts from the clamped 99999, not from the stored 5000000. Adding -1 to the raw
  // number would give 4999999, which the cap would turn back into 99999.
  EXPECT_EQ(chal_add_bonus_count(-1), 99998);
}

// The cap works upwards only: 99990 + 10 stops at 99999, while 5 - 10 stays -5. At the lower end
// the sum would leave the 32-bit range, so -2147483647 - 100 has to stop at the smallest number
// instead of wrapping round to a positive one.
TEST(ChalRecord, BonusCap) {
  struct Case {
    s32 before, add, after;
  };
  static const Case k_cases[] = {
      {99990, 10, 99999}, {99999, 1, 99999}, {5, -10, -5}, {-20, 10, -10}, {0, 99999, 99999},
      {-2147483647, -100, -2147483647 - 1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.before);
    chal_fixture_reset();
    rec().bonus_count = c.before;
    EXPECT_EQ(chal_add_bonus_count(c.add), c.after);
    EXPECT_EQ(rec().bonus_count, c.after);
  }
}

// Counts and times alternate in the totals. The first time sums to 50 * 20000 = 1000000 and is
// held at 359999, which is 99:59:59 in seconds. The play count may pass that figure: 50 * 9999 =
// 499950, and entry 60 would have made it 500950.
TEST(ChalRecord, TotalsAreCapped) {
  chal_fixture_reset();
  for (int i = 0; i < CHAL_SUBJECTS; i++) {
    ChalSubjectRecord& r = rec().subject[i];
    r.first_clear_count = 3;
    r.first_clear_time = 20000; // 50 x 20,000 s passes the cap
    r.play_count = 9999;
    r.play_time = 7;
  }
  rec().subject[60].play_count = 1000; // entries past 49 are never counted
  chal_calc_total_record();
  const s32* t = chal_get_work()->total_record;
  EXPECT_EQ(t[0], 150);
  EXPECT_EQ(t[1], 359999);
  EXPECT_EQ(t[2], 499950);
  EXPECT_EQ(t[3], 350);
}

// The first reservation goes out in the frame it is made. B, reserved on frame 10, has to wait,
// and C on frame 15 takes its place without starting the wait again, so C goes out on 10 + 24 = 34
// and B is never sent. The remaining frames up to 80 show that nothing is sent twice.
TEST(ChalMusic, ReservationsWaitForTheDelay) {
  chal_fixture_reset();
  chal_bgm_init();
  const u32 A = 0x056E0001, B = 0x056E0002, C = 0x056E0003;
  std::vector<std::pair<int, u32>> sent;
  for (int frame = 0; frame < 80; frame++) {
    if (frame == 0) chal_bgm_set(A);
    if (frame == 10) chal_bgm_set(B);
    if (frame == 15) chal_bgm_set(C);
    // Emptied before each call, so that whatever is in the list afterwards was sent in this very
    // frame.
    g_chal_sounds.clear();
    chal_bgm_call();
    for (u32 s : g_chal_sounds) sent.push_back({frame, s});
  }
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], std::make_pair(0, A));
  EXPECT_EQ(sent[1], std::make_pair(34, C)); // 24 frames after B was reserved
}

// The result is 1 once the player has answered, and the answer is then read from sel_yesno, 1 for
// yes and 0 for no. Cancel first moves the cursor to no, so a caller need not tell it from a
// decided no. The sound belongs to a cursor that really moves: left while already on yes is
// silent.
TEST(ChalInput, YesNo) {
  struct Case {
    const char* name;
    s8 before;
    s32 dx, decide, cancel;
    int result;
    s8 after;
    size_t sounds;
  };
  static const Case k_cases[] = {
      {"left chooses yes", 0, -1, 0, 0, 0, 1, 1},
      {"right chooses no", 1, 1, 0, 0, 0, 0, 1},
      {"no change, no sound", 1, -1, 0, 0, 0, 1, 0},
      {"decide answers", 1, 0, 1, 0, 1, 1, 0},
      {"cancel answers no", 1, 0, 0, 1, 1, 0, 0},
      {"nothing", 1, 0, 0, 0, 0, 1, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    chal_fixture_reset();
    ChalWork* w = chal_get_work();
    w->sel_yesno = c.before;
    w->pad_w.dx = c.dx;
    w->pad_w.decide = c.decide;
    w->pad_w.cancel = c.cancel;
    EXPECT_EQ(chal_select_yesno(), c.result);
    EXPECT_EQ(w->sel_yesno, c.after);
    EXPECT_EQ(g_chal_sounds.size(), c.sounds);
  }
}

TEST(ChalQueries, LanesAndSubjects) {
  chal_fixture_reset();
  ChalWork* w = chal_get_work();
  chal_data_convert_play_mode(w, 46); // 0x201000
  EXPECT_EQ(chal_get_arrow_pos_pattern(), 25);
  EXPECT_EQ(chal_get_step_mark_color(), 0);
  // The second conversion runs over the result of the first, so the 0 expected next shows that the
  // lane pattern 25 of row 46 does not linger.
  chal_data_convert_play_mode(w, 30); // 0x88800
  EXPECT_EQ(chal_get_arrow_pos_pattern(), 0);
  EXPECT_EQ(chal_get_step_mark_color(), 1);

  w->cur_subject = 43; // Dga2: {11}, {37}, {0}
  ASSERT_NE(chal_is_assigned_subject(37), nullptr);
  EXPECT_EQ(chal_is_assigned_subject(37)->parm1, 150);
  EXPECT_EQ(chal_is_assigned_subject(2), nullptr);
  // The end mark is stored in the list like an item, yet looking for it must find nothing. The
  // search has to test for the end before it compares kinds.
  EXPECT_EQ(chal_is_assigned_subject(CHAL_KIND_END), nullptr);

  // The subject's options reach both players, their styles stay.
  g_game_w.player[0].mode.style = 1;
  g_game_w.player[1].mode.style = 0;
  chal_data_convert_play_mode(w, 11);
  // Conversion fills only the challenge work, and this call carries the options on to the players.
  // It must therefore come second, or the players would get the options of the row converted
  // before.
  chal_func_set_g_game_w();
  for (int p = 0; p < 2; p++) {
    EXPECT_EQ(g_game_w.player[p].mode.speed, 16u);
    EXPECT_EQ(g_game_w.player[p].mode.seq_transfer, 6);
  }
  EXPECT_EQ(g_game_w.player[0].mode.style, 1);
  EXPECT_EQ(g_game_w.player[1].mode.style, 0);
}

// The start call notes the current system count, and the object count is the distance from it: 145
// - 100 = 45. The wait is over only when that distance is greater than the number asked for, so 45
// frames still wait and 46 do not. The result-end query gives back the flag passed at the last
// start.
TEST(ChalMovement, Counters) {
  chal_fixture_reset();
  ChalWork* w = chal_get_work();
  w->syscnt = 100;
  chal_func_init_obj_in_out(w, 1);
  EXPECT_EQ(chal_is_result_end(), 1);
  w->syscnt = 145;
  EXPECT_EQ(chal_func_get_obj_count(w), 45u);
  EXPECT_EQ(chal_func_wait_syscnt(w, 45), 0);
  w->syscnt = 146;
  EXPECT_EQ(chal_func_wait_syscnt(w, 45), 1);
  chal_func_init_obj_in_out(w, 0);
  EXPECT_EQ(chal_is_result_end(), 0);
}

} // namespace
