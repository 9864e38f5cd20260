// The judge engine: timing levels at the windows' edges, directions and
// beat classes, each kind of condition on small charts during play and at
// the end, the life rule, and the versus decisions.
#include "src/CS/challenge/chal.h"

#include "tests/src/CS/challenge/chal_test_support.h"

#include <gtest/gtest.h>

#include <algorithm> // max
#include <vector>

namespace {

// Closes a condition list. The fixture is handed only a pointer to the first item, so a list's
// length is known only through this item. Every list a test builds must end with it.
constexpr ChalJudgeItem END = {CHAL_KIND_END, 0, 0, 0};

TEST(ChalJudgeLevels, WindowEdges) {
  struct Case {
    s32 error;
    int level;
  };
  // The levels nest around zero but are not symmetric: -5..6 is level 1, then out to -14..13 level
  // 2, -20..19 level 3, -24..29 level 4, and level 5 beyond. The cases sit in pairs on both sides
  // of each edge, so 6 gives 1 and 7 gives 2. An off-by-one in either sign fails here.
  static const Case k_cases[] = {
      {-5, 1},  {0, 1},   {6, 1},   {7, 2},   {-6, 2},  {-14, 2}, {13, 2}, {-15, 3}, {14, 3},
      {19, 3},  {-20, 3}, {-21, 4}, {20, 4},  {-24, 4}, {29, 4},  {30, 5}, {-25, 5}, {-9999 - 1000, 5},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(chal_judge_level(c.error), c.level);
  }
}

TEST(ChalJudgeLevels, DirectionsAndBeatClasses) {
  chal_fixture_reset();
  struct Case {
    u32 panels;
    int dir;
  };
  // The four low bits alone give directions 0 to 3, and the six pairs of them give 4 to 9: 5 is
  // bits 1 and 4, giving direction 4. No panel, three or four panels, or a bit above the low four
  // gives CHAL_NO_DIR. 0x11 shows that the high bit is not simply masked off, which would have
  // left direction 0.
  static const Case k_dirs[] = {
      {1, 0}, {2, 1}, {4, 2}, {8, 3}, {5, 4}, {12, 5}, {3, 6}, {10, 7}, {6, 8}, {9, 9},
      {0, CHAL_NO_DIR}, {7, CHAL_NO_DIR}, {15, CHAL_NO_DIR}, {0x10, CHAL_NO_DIR}, {0x11, CHAL_NO_DIR},
  };
  for (const Case& c : k_dirs) {
    SCOPED_TRACE(c.panels);
    // convert_to_dir takes a row index, not panels, so each case lays out a chart of one step and
    // asks for row 0.
    chal_fixture_chart(0, {{c.panels, 0, 0}});
    EXPECT_EQ(convert_to_dir(0), c.dir);
  }
  // One index just before the first row and one just past the last must both be turned away.
  EXPECT_EQ(convert_to_dir(-1), CHAL_NO_DIR);
  EXPECT_EQ(convert_to_dir(NOTE_ROWS), CHAL_NO_DIR);

  struct Beat {
    s32 beat;
    int cls;
  };
  // Multiples of 512 that are odd give class 1 (1536 is 3 * 512), odd multiples of 256 give class
  // 2 (768 is 3 * 256), and positions on neither grid, such as 128 and 341, give class 3.
  static const Beat k_beats[] = {{0, 0}, {4096, 0}, {512, 1}, {1536, 1}, {256, 2}, {768, 2}, {128, 3}, {341, 3}};
  for (const Beat& b : k_beats) {
    SCOPED_TRACE(b.beat);
    EXPECT_EQ(chal_beat_class(b.beat), b.cls);
  }
}

// The figures of the stage that the end conditions read.
struct Figures {
  s32 ct[6];         // value_ct 0..5
  s32 max_combo;
  s16 dance_level;
  // Unsigned, so that a case can hold 0x80000000, which a signed comparison would take for a
  // negative score and fail.
  u32 score;
  s16 gauge;
};

// One condition list judged on one small play. Members a case leaves out are zero, so a short
// figure such as {{0, 11}, 11} sets value_ct[1] and the longest combo and leaves grade, score and
// gauge at 0.
struct CondCase {
  const char* name;
  std::vector<ChalJudgeItem> list; // without its end item
  std::vector<ChalStep> steps;
  Figures fig;
  // 0 is a failure and 1 means that nothing has failed.
  int during; // chal_judge (0, 0)
  // 2 means that conditions were tested at the end and all held; 1 means that none was left to
  // test, as with a list of settings alone. When during is 0 the end is not judged, and the 0
  // written here is only a filler.
  int final;  // chal_judge (0, 1)
};

// Player 1's chart and stage figures as given, judged once during play
// and, when that passes, once at the end.
void judge_play(const std::vector<ChalStep>& steps, const Figures& fig, int during, int final) {
  // Nothing is reset here: the caller resets the fixture and sets the subject first. The chart and
  // the figures must all be in place before the first chal_judge, which reads both.
  chal_fixture_chart(0, steps);
  g_each_w& pl = g_game_w.player[0];
  for (int j = 0; j < 6; j++) pl.stage_evaluation.value_ct[j] = fig.ct[j];
  pl.stage_evaluation.max_combo_ct = fig.max_combo;
  pl.stage_evaluation.dance_level = fig.dance_level;
  pl.real_score = fig.score;
  pl.cur_point = fig.gauge;
  EXPECT_EQ(chal_judge(0, 0), during) << "during play";
  // A play that failed is already over, so the end is judged only after a pass. That second call
  // works on the state the first one left.
  if (during != 0) {
    EXPECT_EQ(chal_judge(0, 1), final) << "at the end";
  }
}

// Resets before anything else so that no case sees the scan position, counts or subject of the
// case before it.
void run(const CondCase& c) {
  chal_fixture_reset();
  // The case tables are const and leave out the end item, so a copy gets it. The copy lives until
  // judge_play returns, which matters because the fixture receives a raw pointer to its data.
  std::vector<ChalJudgeItem> list = c.list;
  list.push_back(END);
  chal_fixture_subject(list.data());
  judge_play(c.steps, c.fig, c.during, c.final);
}

// Beat positions of class 0 and class 1, the on-beat and the off-beat steps of kinds 19 and 20.
constexpr s32 ON = 0, EIGHTH = 512;

TEST(ChalJudgeConditions, EachKind) {
  // Caps and step conditions fail during play, while floors can fail only at the end: with {0, 10,
  // 10, 0} a combo of 11 gives 0 at once, but 9 gives 1 and then 0. For counts, level 1 takes in
  // value_ct[0], so 100 + 80 meets 180 and 100 + 79 does not. Kind 5 adds up a range, 50 + 30 + 10
  // = 90, and kind 6 bounds such a sum: 1 + 1 + 1 = 3 exceeds 2. A bound of -1 is open.
  static const CondCase k_cases[] = {
      {"nothing to check passes", {}, {{1, ON, 0}}, {}, 1, 1},
      {"settings alone pass", {{40, 0, 0, 0}, {37, 150, 0, 0}}, {{1, ON, 0}}, {}, 1, 1},
      {"full combo held", {{2, 0, 0, 0}}, {{1, ON, 0}, {2, ON, 10}}, {}, 1, 2},
      {"full combo broken by a level-3 step", {{2, 0, 0, 0}}, {{1, ON, 0}, {2, ON, 15}}, {}, 0, 0},
      {"a three-arrow miss is not counted", {{2, 0, 0, 0}}, {{7, ON, CHAL_MISS}}, {}, 1, 2},
      {"combo cap: 11 fails at the step", {{0, 10, 10, 0}}, {{1, ON, 0}}, {{0, 11}, 11}, 0, 0},
      {"combo floor: 9 fails at the end", {{0, 10, 10, 0}}, {{1, ON, 0}}, {{0, 9}, 9}, 1, 0},
      {"combo exactly 10", {{0, 10, 10, 0}}, {{1, ON, 0}}, {{0, 10}, 10}, 1, 2},
      {"kind 1 cap", {{1, 3, 0, 0}}, {{1, ON, 0}}, {{0, 4}, 4}, 0, 0},
      {"180 level-1 with the best level merged", {{3, 1, 180, -1}}, {}, {{100, 80}}, 1, 2},
      {"179 level-1 fails", {{3, 1, 180, -1}}, {}, {{100, 79}}, 1, 0},
      {"kind 3 upper bound", {{3, 2, 1, 5}}, {}, {{0, 0, 6}}, 1, 0},
      {"kind 4: half the notes at level 2", {{4, 2, 50, -1}}, {{1, ON, 10}, {2, ON, 0}}, {{0, 1, 1}}, 1, 2},
      {"kind 5 level range sum", {{5, 2, 7, 90}}, {}, {{50, 30, 10}}, 1, 2},
      {"kind 5 short by one", {{5, 2, 7, 90}}, {}, {{50, 30, 9}}, 1, 0},
      {"kind 6 at most", {{6, 7, 3, 2}}, {}, {{0, 0, 0, 1, 1, 1}}, 1, 0},
      {"kind 7 percentage", {{7, 2, 7, 100}}, {{1, ON, 0}, {2, ON, 0}}, {{1, 1}}, 1, 2},
      {"kind 8 percentage exceeded", {{8, 3, 7, 0}}, {{1, ON, 0}}, {{0, 0, 0, 1}}, 1, 0},
      {"kind 9 fails during play", {{9, 2, 2, 29}}, {{1, ON, 10}}, {{0, 0, 30}}, 0, 0},
      {"kind 10: a miss breaks 'good or better'", {{10, 3, 7, 0}}, {{1, ON, CHAL_MISS}}, {}, 0, 0},
      {"kind 11 end only: low gauge during play", {{11, 1000, 1000, 1}}, {}, {{}, 0, 0, 0, 999}, 1, 0},
      {"kind 11 full gauge at the end", {{11, 1000, 1000, 1}}, {}, {{}, 0, 0, 0, 1000}, 1, 2},
      {"kind 11 checked at every step", {{11, 0, 100, 0}}, {{1, ON, 0}}, {{}, 0, 0, 0, 101}, 0, 0},
      {"grade 3 passes", {{12, 3, -1, 0}}, {}, {{}, 0, 3}, 1, 2},
      {"grade 4 fails", {{12, 3, -1, 0}}, {}, {{}, 0, 4}, 1, 0},
      {"score reaches", {{13, 5000000, -1, 0}}, {}, {{}, 0, 0, 5000000}, 1, 2},
      {"score short", {{13, 5000000, -1, 0}}, {}, {{}, 0, 0, 4999999}, 1, 0},
      {"score window passed", {{13, 4000000, 4100000, 0}}, {}, {{}, 0, 0, 4100001}, 1, 0},
      {"score compared unsigned", {{13, 1, -1, 0}}, {}, {{}, 0, 0, 0x80000000u}, 1, 2},
      {"kind 14 jump judged level 3", {{14, 2, 7, 0}}, {{5, ON, 15}}, {}, 0, 0},
      {"kind 14 single arrow ignored", {{14, 2, 7, 0}}, {{1, ON, 15}}, {}, 1, 2},
      {"kind 16 a jump stepped", {{16, 0, 0, 0}}, {{3, ON, 0}}, {}, 0, 0},
      {"kind 16 a jump missed", {{16, 0, 0, 0}}, {{3, ON, CHAL_MISS}, {1, ON, 0}}, {}, 1, 2},
      {"kind 17 a single arrow stepped", {{17, 0, 0, 0}}, {{3, ON, 0}, {8, ON, 20}}, {}, 0, 0},
      {"kind 18 the same direction twice", {{18, 0, 0, 0}}, {{1, ON, 0}, {1, ON, 0}}, {}, 0, 0},
      {"kind 18 after a miss", {{18, 0, 0, 0}}, {{1, ON, CHAL_MISS}, {1, ON, 0}}, {}, 1, 2},
      {"kind 18 alternating", {{18, 0, 0, 0}}, {{1, ON, 0}, {2, ON, 0}, {1, ON, 0}}, {}, 1, 2},
      {"kind 19: off-beat steps great", {{19, 0, 0, 0}}, {{1, EIGHTH, 10}, {2, ON, CHAL_MISS}}, {}, 1, 2},
      {"kind 19: an on-beat step", {{19, 0, 0, 0}}, {{1, ON, 0}}, {}, 0, 0},
      {"kind 19: an off-beat good", {{19, 0, 0, 0}}, {{1, EIGHTH, 15}}, {}, 0, 0},
      {"kind 20: on-beat must be great", {{20, 0, 0, 0}}, {{1, ON, 15}}, {}, 0, 0},
      {"kind 20: off-beat stepped", {{20, 0, 0, 0}}, {{1, EIGHTH, 0}}, {}, 0, 0},
      {"kind 20: on-beat great, off-beat missed", {{20, 0, 0, 0}}, {{1, ON, 10}, {1, 256, CHAL_MISS}}, {}, 1, 2},
      {"kind 21 (direction 11): up stepped", {{21, 2, 11, 2}}, {{4, ON, 0}}, {}, 0, 0},
      {"kind 21 (direction 11): others great", {{21, 2, 11, 2}}, {{1, ON, 10}, {4, ON, CHAL_MISS}}, {}, 1, 2},
      {"kind 21: another direction good", {{21, 1, 11, 2}}, {{1, ON, 15}}, {}, 0, 0},
      {"kind 21 without a bound for others", {{21, 1, 11, 7}}, {{1, ON, 25}}, {}, 1, 2},
      {"kind 22 direction 0 must be great", {{22, 0, 2, 0}}, {{1, ON, 15}}, {}, 0, 0},
      {"kind 22 other directions free", {{22, 0, 2, 0}}, {{2, ON, 25}}, {}, 1, 2},
      {"kind 23 all but direction 0", {{23, 0, 2, 0}}, {{2, ON, 25}}, {}, 0, 0},
      {"kind 22 past the directions reads nothing", {{22, 11, 0, 0}}, {{1, ON, 25}}, {}, 1, 2},
      {"special score reached", {{28, 190, 0, 0}}, {}, {{}, 0, 0, 190}, 1, 2},
      {"special score short", {{28, 190, 0, 0}}, {}, {{}, 0, 0, 189}, 1, 0},
      {"kinds 24 to 27 and 29 hold", {{24, 0, 0, 0}, {27, 0, 0, 0}, {29, 0, 0, 0}}, {{1, ON, 0}}, {}, 1, 2},
  };
  for (const CondCase& c : k_cases) {
    SCOPED_TRACE(c.name);
    run(c);
  }
}

// The subjects' own condition lists, one family of conditions at a time,
// each on a small play that clears it and one that does not: the judge
// sees the steps and the stage's figures as the play core leaves them, and
// the freeze counts as they stand after the frame.
TEST(ChalJudgeSubjects, EachFamilyClearsAndFailsOnItsSubject) {
  // Like CondCase, but the list comes from the subject's own data, picked by number. Changing a
  // subject's conditions there can therefore break a case here without any change to the judge.
  struct Case {
    const char* name;
    int subject;
    std::vector<ChalStep> steps;
    Figures fig;
    s32 freeze[3]; // the freeze counts after the frame (before it: none)
    s32 sp;        // the special score, when the subject counts one
    int during, final;
  };
  const s32 M = CHAL_MISS;
  // Subjects with several conditions get a case that breaks just one of them. Subject 15 needs 50
  // + 40 = 90 perfects and a combo of 60, so 59 fails only at the end. Subject 33 caps the combo,
  // so 11 fails during play even with the score inside its window. Subject 21 fails on a judged
  // step although its special score of 190 is reached.
  static const Case k_cases[] = {
      {"full combo: great and perfect steps", 7, {{1, ON, 0}, {2, ON, 10}, {4, EIGHTH, -6}}, {}, {}, 0, 1, 2},
      {"full combo: a good step", 7, {{1, ON, 0}, {2, ON, 15}}, {}, {}, 0, 0, 0},
      {"good or better: goods", 2, {{1, ON, 15}, {8, ON, -18}}, {}, {}, 0, 1, 2},
      {"good or better: a boo", 2, {{1, ON, 25}}, {}, {}, 0, 0, 0},
      {"good or better: a miss", 2, {{1, ON, 0}, {2, ON, M}}, {}, {}, 0, 0, 0},
      {"score reached", 4, {{1, ON, 0}}, {{}, 0, 0, 5000000}, {}, 0, 1, 2},
      {"score short", 4, {{1, ON, 0}}, {{}, 0, 0, 4999999}, {}, 0, 1, 0},
      {"score window inside", 13, {}, {{}, 0, 0, 4050000}, {}, 0, 1, 2},
      {"score window below", 13, {}, {{}, 0, 0, 3999999}, {}, 0, 1, 0},
      {"score with every freeze held", 9, {}, {{}, 0, 0, 5000000}, {2, 0, 0}, 0, 1, 2},
      {"score, a freeze missed", 9, {}, {{}, 0, 0, 5000000}, {0, 0, 1}, 0, 0, 0},
      // Freeze conditions are frame conditions: the end has nothing left
      // to meet and passes.
      {"freezes let go", 12, {{1, ON, 0}}, {}, {0, 2, 0}, 0, 1, 1},
      {"a freeze held", 12, {{1, ON, 0}}, {}, {1, 0, 0}, 0, 0, 0},
      {"no jump stepped", 31, {{5, ON, M}, {1, ON, 0}}, {}, {}, 0, 1, 2},
      {"a jump stepped", 31, {{5, ON, 25}}, {}, {}, 0, 0, 0},
      {"one arrow left alone, the rest great", 10, {{1, ON, 10}, {4, ON, M}}, {}, {}, 0, 1, 2},
      {"the arrow left alone stepped", 10, {{4, ON, 0}}, {}, {}, 0, 0, 0},
      {"jumps only, great", 5, {{1, ON, M}, {5, ON, 0}}, {}, {}, 0, 1, 2},
      {"jumps only, a single arrow stepped", 5, {{1, ON, 0}}, {}, {}, 0, 0, 0},
      {"jumps only, a good jump", 5, {{5, ON, 15}}, {}, {}, 0, 0, 0},
      {"90 great or better", 0, {}, {{50, 30, 10}}, {}, 0, 1, 2},
      {"89 great or better", 0, {}, {{50, 30, 9}}, {}, 0, 1, 0},
      {"180 perfects", 34, {}, {{100, 80}}, {}, 0, 1, 2},
      {"179 perfects", 34, {}, {{100, 79}}, {}, 0, 1, 0},
      {"29 greats at most", 16, {{1, ON, 0}}, {{0, 0, 29}}, {}, 0, 1, 2},
      {"the 30th great", 16, {{1, ON, 0}}, {{0, 0, 30}}, {}, 0, 0, 0},
      {"grade 3 or better", 1, {}, {{}, 0, 3}, {}, 0, 1, 2},
      {"grade 4", 1, {}, {{}, 0, 4}, {}, 0, 1, 0},
      {"grade exactly 5", 8, {}, {{}, 0, 5}, {}, 0, 1, 2},
      {"grade 4 where 5 is asked", 8, {}, {{}, 0, 4}, {}, 0, 1, 0},
      {"off-beat steps only", 29, {{1, EIGHTH, 10}, {2, ON, M}}, {}, {}, 0, 1, 2},
      {"an on-beat step", 29, {{1, ON, 0}}, {}, {}, 0, 0, 0},
      {"full gauge at the end", 3, {}, {{}, 0, 0, 0, 1000}, {}, 0, 1, 2},
      {"gauge short of full", 3, {}, {{}, 0, 0, 0, 999}, {}, 0, 1, 0},
      {"low gauge at the end", 6, {}, {{}, 0, 0, 0, 100}, {}, 0, 1, 2},
      {"gauge too high", 6, {}, {{}, 0, 0, 0, 101}, {}, 0, 1, 0},
      {"gauge held low, long combo", 43, {{1, ON, 0}}, {{}, 53, 0, 0, 300}, {}, 0, 1, 2},
      {"gauge rises too high", 43, {{1, ON, 0}}, {{}, 53, 0, 0, 301}, {}, 0, 0, 0},
      {"special score reached, steps missed", 21, {{1, ON, M}}, {}, {}, 190, 1, 2},
      {"special score short", 21, {{1, ON, M}}, {}, {}, 189, 1, 0},
      {"special score: a step judged", 21, {{1, ON, 0}}, {}, {}, 190, 0, 0},
      {"combo of 3 at most", 45, {{1, ON, 0}}, {{}, 3}, {}, 0, 1, 2},
      {"a combo of 4", 45, {{1, ON, 0}}, {{}, 4}, {}, 0, 0, 0},
      {"tempo: 90 perfects and a combo of 60", 15, {}, {{50, 40}, 60}, {}, 0, 1, 2},
      {"tempo: a combo of 59", 15, {}, {{50, 40}, 59}, {}, 0, 1, 0},
      {"score window and combo of 10", 33, {{1, ON, 0}}, {{}, 10, 0, 5400000}, {}, 0, 1, 2},
      {"combo of 11", 33, {{1, ON, 0}}, {{}, 11, 0, 5400000}, {}, 0, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    chal_fixture_reset();
    ChalWork* w = chal_get_work();
    // Set directly instead of through chal_fixture_subject, so that the judge reads the subject's
    // real list and not one made by the test.
    w->cur_subject = c.subject;
    // A special score of 0 in a case also switches the counting off, so this table cannot express
    // a subject that counts one and stands at zero.
    w->is_sp_score = c.sp != 0;
    w->sp_score[0] = c.sp;
    // Written before the first chal_judge, which compares them with the zeros left by the reset. A
    // count of 1 here is thus seen as a freeze that ended on this very frame.
    for (int k = 0; k < 3; k++) g_game_w.player[0].stage_evaluation.freez_value_ct[k] = c.freeze[k];
    judge_play(c.steps, c.fig, c.during, c.final);
  }
}

// Subject 45 to the song's end, a frame at a time: every fourth step let
// go keeps the longest combo at 3 and clears it; one of them stepped makes
// a combo of 4 and fails on that frame, the last step's too.
TEST(ChalJudgeSubjects, SubjectFortyFiveHoldsItsComboCapToTheEnd) {
  // A multiple of four, so that the last step, 95 = 4 * 23 + 3, is itself one of the let-go steps
  // and the cap can be broken on the final frame.
  constexpr int STEPS = 96;
  struct Case {
    int stepped; // the let-go step that is stepped instead, or -1
    int fails_at;
  };
  // 59 is 4 * 14 + 3, a let-go step. Steps 56 to 58 bring the combo to 3 and stepping 59 makes it
  // 4, so the failure must come at index 59, neither a frame early nor late.
  static const Case k_cases[] = {{-1, -1}, {59, 59}, {95, 95}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.stepped);
    chal_fixture_reset();
    chal_get_work()->cur_subject = 45;
    std::vector<ChalStep> steps;
    // All steps begin unjudged, which holds the judge's scan back until the loop below judges them
    // one at a time.
    for (int i = 0; i < STEPS; i++) steps.push_back({1u << (i % 4), 1024 * i, CHAL_UNJUDGED});
    chal_fixture_chart(0, steps);
    g_each_w& pl = g_game_w.player[0];
    s32 combo = 0;
    int failed = -1;
    for (int i = 0; i < STEPS && failed < 0; i++) {
      bool miss = i % 4 == 3 && i != c.stepped;
      // The step's result and the longest combo are both updated before chal_judge runs. Judging
      // first would see the combo a frame late and shift fails_at by one.
      pl.sequence_buff[i].judge_count = miss ? SEQ_MISSED : 1000;
      combo = miss ? 0 : combo + 1;
      // Only the longest combo is stored, and it never falls: a miss resets the running combo but
      // cannot take back a cap already passed.
      pl.stage_evaluation.max_combo_ct = std::max(pl.stage_evaluation.max_combo_ct, combo);
      if (chal_judge(0, 0) == 0) failed = i;
    }
    EXPECT_EQ(failed, c.fails_at);
    if (failed < 0) {
      // Missed steps count as scanned too, so the total reaches all 96 and shows that no step was
      // skipped on the way.
      EXPECT_EQ(chal_get_work()->result[0].total_notes, STEPS);
      EXPECT_EQ(chal_judge(0, 1), 2);
    }
  }
}

TEST(ChalJudgeConditions, FreezeConditionsCompareFrames) {
  struct Case {
    const char* name;
    ChalJudgeItem item;
    s32 before[3], after[3];
    int result;
  };
  // The counts are freezes held to the end, released early and missed with their step, in that
  // order. Only a rise between two frames matters: kind 31 fails as the first goes from 2 to 3,
  // and kind 33 lets the second go from 0 to 1 but not the first.
  static const Case k_cases[] = {
      {"30: released early this frame", {30, 0, 0, 0}, {2, 0, 0}, {2, 1, 0}, 0},
      {"30: held to the end", {30, 0, 0, 0}, {2, 0, 0}, {3, 0, 0}, 1},
      {"31: held to the end", {31, 0, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0},
      {"32: missed with its step", {32, 0, 0, 0}, {0, 0, 0}, {0, 0, 1}, 0},
      {"33: held counts", {33, 0, 0, 0}, {0, 1, 0}, {1, 1, 0}, 0},
      {"33: released is fine", {33, 0, 0, 0}, {0, 0, 0}, {0, 1, 0}, 1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    chal_fixture_reset();
    ChalJudgeItem list[] = {c.item, END};
    chal_fixture_subject(list);
    eval_w& e = g_game_w.player[0].stage_evaluation;
    for (int k = 0; k < 3; k++) e.freez_value_ct[k] = c.before[k];
    // Its result is deliberately not checked. The counts jump from zero to their starting values
    // here, which can itself fail: kind 31 sees 0 become 2.
    chal_judge(0, 0); // the frame before: the counts as they stood
    // With unchanged counts the same condition passes, so freezes of earlier frames are not
    // charged again.
    EXPECT_EQ(chal_judge(0, 0), 1);
    for (int k = 0; k < 3; k++) e.freez_value_ct[k] = c.after[k];
    EXPECT_EQ(chal_judge(0, 0), c.result);
    // At the end the frame conditions are not tested.
    EXPECT_EQ(chal_judge(0, 1), 1);
  }
}

TEST(ChalJudgeScan, StopsAtTheFirstUnjudgedStepAndGoesOnFromThere) {
  chal_fixture_reset();
  static const ChalJudgeItem list[] = {{18, 0, 0, 0}, END};
  chal_fixture_subject(list);
  // The third step is already judged while the second is not. The scan must wait at the second,
  // because kind 18 depends on the order of the steps.
  chal_fixture_chart(0, {{1, ON, 0}, {2, ON, CHAL_UNJUDGED}, {2, ON, 0}});
  EXPECT_EQ(chal_judge(0, 0), 1);
  EXPECT_EQ(chal_get_work()->result[0].cur_note, 1);
  EXPECT_EQ(chal_get_work()->result[0].total_notes, 1);
  // The second step is hit: the same direction twice in a row fails.
  g_game_w.player[0].sequence_buff[1].judge_count = 1000;
  // The scan goes on at index 1 and takes both remaining steps in this one call. Direction 1 after
  // direction 0 is fine; the failure comes from the third step, which repeats direction 1.
  EXPECT_EQ(chal_judge(0, 0), 0);
}

TEST(ChalJudgeLife, EachFailedCheckCostsALifeUntilNoneIsLeft) {
  struct Case {
    s32 lives;
    int steps;
    int result;
    s32 left;
    size_t sounds;
  };
  // With 2 lives, two failed steps leave 0 and play goes on. With 1 life, the first failure leaves
  // 0 and sounds once, and the second takes the count to -1, ends play and makes no sound. Zero
  // lives is therefore still alive; -1 is the mark of failure.
  static const Case k_cases[] = {
      {2, 2, 1, 0, 2},  // two failed steps, two lives gone, still playing
      {1, 2, 0, -1, 1}, // the second failure finds no life
      {0, 1, 0, -1, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.lives);
    chal_fixture_reset();
    // A combo cap of 3, checked at each judged step. The longest combo is set to 5 below, so every
    // step in the chart fails once, and the number of steps is the number of failures.
    static const ChalJudgeItem list[] = {{1, 3, 0, 0}, END};
    chal_fixture_subject(list);
    chal_get_work()->life_mode = 1;
    g_game_w.player[0].cur_life = c.lives;
    g_game_w.player[0].stage_evaluation.max_combo_ct = 5; // past the cap already
    if (c.steps == 1)
      chal_fixture_chart(0, {{1, ON, 0}});
    else
      chal_fixture_chart(0, {{1, ON, 0}, {2, ON, 0}});
    EXPECT_EQ(chal_judge(0, 0), c.result);
    EXPECT_EQ(g_game_w.player[0].cur_life, c.left);
    EXPECT_EQ(g_chal_sounds.size(), c.sounds);
    for (u32 s : g_chal_sounds) EXPECT_EQ(s, 8u);
  }
}

TEST(ChalJudgeCount, NotesByDirection) {
  chal_fixture_reset();
  chal_fixture_chart(0, {{1, ON, 0}, {1, ON, 0}, {9, ON, 0}, {7, ON, 0}, {8, ON, 0}});
  // Taken out before chal_judge_init, which does the counting. Of the five rows this one and the
  // three-panel row 7 are not counted, leaving 1, 9 and 8 for directions 0, 9 and 3.
  g_game_w.player[0].sequence_buff[1].kind = SEQ_KIND_NONE;
  chal_judge_init();
  const ChalNoteCount& n = chal_get_work()->preres[0];
  EXPECT_EQ(n.total_notes, 3);
  EXPECT_EQ(n.note[0], 1);
  EXPECT_EQ(n.note[9], 1);
  EXPECT_EQ(n.note[3], 1);
  // The second player's entry has the same total, although the test lays out only chart 0.
  EXPECT_EQ(chal_get_work()->preres[1].total_notes, 3);
}

struct VsPlayer {
  s16 gauge;
  u32 score;
  s32 ct[6];
  s32 sp;
};

TEST(ChalJudgeVersus, FinalDecisions) {
  struct Case {
    const char* name;
    s32 kind, p0;
    VsPlayer a, b;
    int result;
  };
  // Result 1 or 2 names the winner and 3 is a draw. For gauge, 480 and 600 are 48 and 60 percent,
  // 2 and 10 away from 50, so player 1 wins. A gauge of 5 counts as 1 percent and so loses to an
  // exact 0. For score, 2950000 is 50000 from the target and 3100000 is 100000 away. Level 1 again
  // merges the best level: 5 + 5 = 10 loses to 0 + 11.
  static const Case k_cases[] = {
      {"gauge nearer the target wins", 0, 50, {480}, {600}, 1},
      {"a gauge of 1..9 counts as 1 percent", 0, 0, {5}, {0}, 2},
      {"score nearer the target", 1, 3000000, {0, 3100000}, {0, 2950000}, 2},
      {"most greats", 2, 2, {0, 0, {0, 0, 12}}, {0, 0, {0, 0, 11}}, 1},
      {"most perfects with the best level merged", 2, 1, {0, 0, {5, 5}}, {0, 0, {0, 11}}, 2},
      {"fewest misses", 3, 5, {0, 0, {0, 0, 0, 0, 0, 3}}, {0, 0, {0, 0, 0, 0, 0, 2}}, 2},
      {"race: more wins", 4, 2, {0, 0, {0, 0, 9}}, {0, 0, {0, 0, 8}}, 1},
      {"avoid: fewer wins", 5, 5, {0, 0, {0, 0, 0, 0, 0, 1}}, {0, 0, {0, 0, 0, 0, 0, 4}}, 1},
      {"special score: more wins", 6, 0, {0, 0, {}, 100}, {0, 0, {}, 120}, 2},
      {"equal is a draw", 1, 0, {0, 500}, {0, 500}, 3},
      {"no game is a draw", -1, 0, {}, {}, 3},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    chal_fixture_reset();
    ChalWork* w = chal_get_work();
    w->vs_subj.kind = c.kind;
    w->vs_subj.para[0] = c.p0;
    const VsPlayer* in[2] = {&c.a, &c.b};
    for (int p = 0; p < 2; p++) {
      g_each_w& pl = g_game_w.player[p];
      pl.cur_point = in[p]->gauge;
      pl.real_score = in[p]->score;
      for (int j = 0; j < 6; j++) pl.stage_evaluation.value_ct[j] = in[p]->ct[j];
      w->sp_score[p] = in[p]->sp;
    }
    EXPECT_EQ(chal_judge_vs_ex_subject(1), c.result);
  }
}

TEST(ChalJudgeVersus, DuringPlay) {
  // Here result 0 means that the game goes on, 1 and 2 name the winner, and 3 is both players
  // reaching the count on the same frame.
  struct Case {
    const char* name;
    s32 kind, p0, p1;
    s32 count_a, count_b; // value_ct[p0]
    int result;
    u8 rest_a, rest_b;
  };
  // The rest is the target less the count and stops at 0: 12 of 10 leaves 0, not -2, which an
  // unsigned byte would turn into 254. Reaching the count wins a race but loses an avoid game, so
  // player 1 with 4 of 4 gives 2, while player 2 with 1 has 3 left. In the special score game a
  // single judged step loses.
  static const Case k_cases[] = {
      {"race: nobody there", 4, 2, 10, 4, 9, 0, 6, 1},
      {"race: player 1 passes by more than one", 4, 2, 10, 12, 3, 1, 0, 7},
      {"race: player 2", 4, 3, 10, 3, 10, 2, 7, 0},
      {"race: both at once", 4, 2, 10, 10, 11, 3, 0, 0},
      {"avoid: player 1 reached the count loses", 5, 5, 4, 4, 1, 2, 0, 3},
      {"avoid: both", 5, 5, 4, 5, 4, 4, 0, 0},
      {"special: player 2 stepped", 6, 0, 0, 0, 1, 1, 0, 0},
      {"gauge games decide at the end", 0, 0, 0, 9, 9, 0, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    chal_fixture_reset();
    ChalWork* w = chal_get_work();
    w->vs_subj.kind = c.kind;
    w->vs_subj.para[0] = c.p0;
    w->vs_subj.para[1] = c.p1;
    // Kind 6 has no level in para[0], so its counts go into level 2, standing for any judged step.
    int at = c.kind == 6 ? 2 : c.p0;
    g_game_w.player[0].stage_evaluation.value_ct[at] = c.count_a;
    g_game_w.player[1].stage_evaluation.value_ct[at] = c.count_b;
    EXPECT_EQ(chal_judge_vs_ex_subject(0), c.result);
    // The remaining counts belong to the race and avoid games alone; for other kinds the zeros in
    // the table are fillers and are not compared.
    if (c.kind == 4 || c.kind == 5) {
      EXPECT_EQ(w->rest_num[0], c.rest_a);
      EXPECT_EQ(w->rest_num[1], c.rest_b);
    }
  }
}

} // namespace
