// Challenge play's rules on hand-made records: the gauge drift with its
// carry and the locks, the blind plate's path, the bar window's hidden
// rows and marks, the special score, the versus decisions and the end
// wait; and the drawing kit's text wrap, button rows and background fade.
#include "src/CS/challenge/chal_sys.h"
#include "src/CS/challenge/chal_disp.h"

#include "render/gs_pkt.h" // gs_pkt_bind, gs_pkt_reset

#include <gtest/gtest.h>

#include <cstring> // memset, strcmp
#include <string>

namespace {

// Puts the shared game and challenge work into a known state, so that no test sees what an earlier
// one left. The tests that go through those globals call it first, in the tables once for each
// case, then set the fields their rule reads, call the rule as often as frames should pass and
// read the result back from the same globals. The rules that get everything as arguments, such as
// the drift and the text wrap, are tested without it. The clearing has to come before the screen
// and flag are set, or it would wipe them.
void reset() {
  // The kit draws into the packet layer.
  gs_pkt_bind();
  gs_pkt_reset();
  std::memset(&g_game_w, 0, sizeof g_game_w);
  chal_work_clear();
  step0 = CHAL_SCREEN_PLAY;
  g_game_w.challenge_flag = 1;
  // A zeroed record has kind 0, which is a step, so an empty sequence needs an END mark in front
  // to stop a walk at once.
  for (g_each_w& pl : g_game_w.player) pl.sequence_buff[0].kind = SEQ_KIND_END;
}

// The drift is given in hundredths of a point a frame. Whole points are returned and the rest
// stays in the carry with its sign: 150 for 3 frames is 450, so 4 points and 50 left; -199 for 2
// frames is -398, so -3 and -98.
TEST(ChalGaugeDrift, HundredthsCarryOver) {
  struct Case {
    s32 p1;
    int frames;
    s32 total, carry;
  };
  static const Case k_cases[] = {
      {150, 2, 3, 0},   {150, 3, 4, 50},  {30, 3, 0, 90},   {30, 4, 1, 20},   {-30, 4, -1, -20},
      {-250, 2, -5, 0}, {99, 100, 99, 0}, {100, 5, 5, 0},   {0, 10, 0, 0},    {-199, 2, -3, -98},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << c.p1 << " for " << c.frames);
    s32 carry = 0, total = 0;
    for (int f = 0; f < c.frames; f++) total += chal_gauge_drift(c.p1, &carry);
    EXPECT_EQ(total, c.total);
    EXPECT_EQ(carry, c.carry);
  }
}

// The lock compares the gauge with its last recorded value first, and only then is the drift added
// and the sum kept within 0 to 1000. The order shows in 620 against 600 with -3: the rise goes
// back to 600 and the drift gives 597, where drifting first would leave 617, still a rise, and
// lose the drift.
TEST(ChalGaugeLocks, UndoRiseOrChangeThenDrift) {
  struct Case {
    const char* name;
    s32 cur, old;
    bool no_rise, no_change;
    s32 d, want;
  };
  static const Case k_cases[] = {
      {"free", 620, 600, false, false, 0, 620},
      {"a rise undone", 620, 600, true, false, 0, 600},
      {"a fall kept under no rise", 560, 600, true, false, 0, 560},
      {"a fall undone under no change", 560, 600, false, true, 0, 600},
      {"drift after the lock", 620, 600, true, false, -3, 597},
      {"drift clamped at the top", 999, 999, false, false, 5, 1000},
      {"drift clamped at the bottom", 2, 2, false, false, -5, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(chal_gauge_locked(c.cur, c.old, c.no_rise, c.no_change, c.d), c.want);
  }
}

// The control keeps an empty gauge empty and records each gauge it moved.
TEST(ChalPlayControl, DriftSkipsAnEmptyGauge) {
  // Together the entries give a drift of -2.5 points a frame and a lock that undoes a rise.
  static const ChalJudgeItem k_list[] = {{34, -250, 0, 0}, {36, 0, 0, 0}, {CHAL_KIND_END, 0, 0, 0}};
  reset();
  ChalSubjectData* row = chal_data_get_phed(CHAL_VS_ROW);
  const ChalJudgeItem* saved = row->data;
  // The versus row is shared data, so its own list is put back below; otherwise later users of the
  // row would get this one.
  row->data = k_list;
  ChalWork* w = chal_get_work();
  w->cur_subject = CHAL_VS_ROW;
  g_game_w.player[0].cur_point = 500;
  w->old_point[0] = 480; // a judgement raised it since the last frame
  g_game_w.player[1].cur_point = 0;
  chal_play_control(w);
  chal_play_control(w);
  row->data = saved;
  // The first frame undoes the rise to 480 and takes 2 with -50 carried; the second has -300
  // hundredths, takes 3 and leaves no carry.
  EXPECT_EQ(g_game_w.player[0].cur_point, 480 - 2 - 3);
  EXPECT_EQ(w->old_point[0], 475);
  EXPECT_EQ(g_game_w.player[1].cur_point, 0);
  EXPECT_EQ(w->gauge_sub, 0);
}

// The plate rests for 240 frames, drops and rises over 180, rests 180.
TEST(ChalBlindPlate, DropsRisesAndRests) {
  struct Case {
    f32 timer, y;
  };
  // The low point is 90 frames into each drop, 150 below the rest position. After the first rest
  // the path repeats every 360 frames, so 330 and 690 give the same height.
  static const Case k_cases[] = {{0, -179}, {240, -179}, {330, -29}, {420, -179}, {500, -179},
                                 {600, -179}, {690, -29}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.timer);
    EXPECT_NEAR(chal_blind_y(c.timer), c.y, 0.01);
  }
  reset();
  ChalWork* w = chal_get_work();
  w->cur_subject = 0;
  w->blind_w = {1, 0, -305, -179, 0};
  // 200 frames are still inside the first rest. They show that the timer counts one a call and
  // that the alpha stops at 128.
  for (int f = 0; f < 200; f++) chal_play_control(w);
  EXPECT_EQ(w->blind_w.a, 128);
  EXPECT_EQ(w->blind_w.timer, 200);
}

// Steps outside [lo, hi) are hidden; the marks come from the walk, which
// stops at the END mark.
TEST(ChalMarkWindow, HidesStepsOutsideAndFindsTheMarks) {
  struct Rec {
    s16 kind;
    s32 beat;
    s16 mc;
  };
  // The step behind the END mark must keep its kind in every case, as the walk never gets there.
  static const Rec k_recs[] = {{SEQ_KIND_BEGIN, 0, 0},   {0, 4096, 100},    {1, 8192, 200},
                               {SEQ_KIND_GO, 8192, 200}, {2, 12288, 300},   {3, 16384, 400},
                               {SEQ_KIND_FINISH, 20480, 500}, {SEQ_KIND_END, 24576, 600}, {4, 28672, 700}};
  struct Case {
    const char* name;
    s32 lo, hi;
    s16 kinds[5];
    s32 start, hidden;
    int last;
  };
  // The lower bound is inside and the upper one outside: 8192 to 16384 keeps the steps at 8192 and
  // 12288 and hides those at 4096 and 16384. An upper bound of -1 means no end. The start is the
  // first kept step's beat and the last value is the last kept step's record index; with none kept
  // they are 1044480 and 0.
  static const Case k_cases[] = {
      {"a stretch", 8192, 16384, {SEQ_KIND_THINNED, 1, 2, SEQ_KIND_THINNED, 4}, 8192, 2, 4},
      {"to the song's end", 12288, -1, {SEQ_KIND_THINNED, SEQ_KIND_THINNED, 2, 3, 4}, 12288, 2, 5},
      {"nothing inside", 30000, 40000,
       {SEQ_KIND_THINNED, SEQ_KIND_THINNED, SEQ_KIND_THINNED, SEQ_KIND_THINNED, 4}, 1044480, 4, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // Hiding overwrites the kinds in place, so each case needs a fresh copy of the records.
    sequence seq[9] = {};
    for (int i = 0; i < 9; i++) seq[i].kind = k_recs[i].kind, seq[i].beat_count = k_recs[i].beat,
                                seq[i].music_count = k_recs[i].mc;
    ChalMarks m{};
    EXPECT_EQ(chal_mark_window(seq, 9, c.lo, c.hi, &m), c.hidden);
    const int steps[5] = {1, 2, 4, 5, 8};
    for (int k = 0; k < 5; k++) EXPECT_EQ(seq[steps[k]].kind, c.kinds[k]) << "record " << steps[k];
    EXPECT_EQ(m.note_start_bc, c.start);
    EXPECT_EQ(m.last_fs_nct, c.last);
    EXPECT_EQ(m.begin, 0);
    EXPECT_EQ(m.go, 8192);
    EXPECT_EQ(m.go_mc, 200);
    EXPECT_EQ(m.finish, 20480);
    EXPECT_EQ(m.finish_mc, 500);
    EXPECT_EQ(m.end, 24576);
  }
  sequence origin[3] = {};
  origin[0].kind = 0;
  origin[1].kind = SEQ_KIND_ORIGIN, origin[1].beat_count = 9216;
  origin[2].kind = SEQ_KIND_END;
  // The origin lies 4096 before the ORIGIN mark, here at 5120; without such a mark it is 0.
  EXPECT_EQ(chal_bar_origin(origin, 3), 9216 - 4096);
  origin[1].kind = SEQ_KIND_NONE;
  EXPECT_EQ(chal_bar_origin(origin, 3), 0);
}

TEST(ChalSpScore, CountsSteppingFramesInsideTheStretch) {
  struct Case {
    const char* name;
    s32 beat;
    u16 input;
    u8 dead;
    s32 want;
  };
  static const Case k_cases[] = {
      {"inside, stepping", 5000, 1, 0, 1}, {"before the stretch", 3999, 1, 0, 0},
      {"at its end", 9000, 1, 0, 0},       {"no panel", 5000, 0, 0, 0},
      {"failed", 5000, 1, 1, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    reset();
    ChalWork* w = chal_get_work();
    // Only player 1 gets a style; player 2's stays 0, which leaves that player out of the count.
    g_game_w.player[0].mode.style = 1;
    w->is_sp_score = 1;
    w->note_start_bc = 4000;
    // The end is exclusive: a frame at beat 9000 no longer counts.
    w->note_end_bc = 9000;
    g_game_w.player[0].play_work.beat_counter = c.beat;
    g_game_w.player[0].play_work.input = c.input;
    g_game_w.player[0].play_work.dead = c.dead;
    chal_count_sp_score(w);
    EXPECT_EQ(w->sp_score[0], c.want);
    EXPECT_EQ(w->sp_score[1], 0) << "player 2 does not play";
  }
}

// A versus game decided in its first frame: the decision, then the end
// wait of 120 frames, or 197 when the percentages hold it (kind 0 with
// both gauges up).
TEST(ChalVersus, DecisionsAndTheEndWait) {
  struct Case {
    const char* name;
    u8 abort1, abort2;
    s32 kind;
    u8 result, pass1, pass2, dead1, dead2;
    int frames;
  };
  static const Case k_cases[] = {
      {"player 2 failed", 0, 1, 1, 1, 1, 0, 0, 1, 120},
      {"player 1 failed", 1, 0, 1, 2, 0, 1, 1, 0, 120},
      {"both failed", 1, 1, 1, 4, 0, 0, 1, 1, 120},
      {"kind 0 shows the percentages", 0, 1, 0, 1, 1, 0, 0, 1, 197},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    reset();
    ChalWork* w = chal_get_work();
    w->cur_subject = CHAL_VS_ROW;
    w->vs_subj.type = 1;
    w->vs_subj.kind = c.kind;
    for (int p = 0; p < 2; p++) {
      g_game_w.player[p].mode.style = 5;
      // Gauges equal to their recorded values and above empty leave the abort flags alone to
      // decide the game.
      g_game_w.player[p].cur_point = 400;
      w->old_point[p] = 400;
    }
    w->abort_flg[0] = c.abort1;
    w->abort_flg[1] = c.abort2;
    // Starts at 1 because the call that ends the loop is not counted in its body. The cap of 400
    // turns a game that never ends into a failed comparison instead of a hang.
    int frames = 1;
    while (chal_dance_play_main(w) == 0 && frames < 400) frames++;
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(w->vs_result, c.result);
    EXPECT_EQ(w->pass_flg[0], c.pass1);
    EXPECT_EQ(w->pass_flg[1], c.pass2);
    EXPECT_EQ(g_game_w.player[0].play_work.dead, c.dead1);
    EXPECT_EQ(g_game_w.player[1].play_work.dead, c.dead2);
    EXPECT_EQ(g_game_w.judge_invalid, 1);
  }
}

TEST(ChalText, WrapsAtBlanksInSixLinesAtMost) {
  // A count is 11 wide, and the blank between words is neither kept nor counted, so two
  // five-letter words fill a line of 110. At 22 the ten a's alone take five lines, and the result
  // stops at six. At 55 five counts fit, but a two-byte character takes two, so a line holds two
  // of them and the fifth count stays free.
  struct Case {
    const char* name;
    std::string text;
    s32 width;
    int lines;
    const char* first;
  };
  // Width 110: ten counts a line.
  static const Case k_cases[] = {
      {"eight half-line words", "aaaaa bbbbb ccccc ddddd eeeee fffff ggggg hhhhh", 110, 4, "aaaaabbbbb"},
      {"seven lines show six", "aaaaaaaaaa b c d e f g", 22, 6, "aa"},
      {"a word wider than a line", "abcdefghijklmnop qr", 110, 2, "abcdefghij"},
      {"two-byte characters kept whole", "\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0", 55, 3,
       "\x82\xa0\x82\xa0"},
      {"blanks only", "   ", 110, 0, ""},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    char lines[CHAL_TEXT_LINES][128];
    int n = chal_text_wrap(c.text.c_str(), c.width, lines, 128);
    EXPECT_EQ(n, c.lines);
    // With no lines returned, the first row need not have been written, so it is not compared.
    if (n > 0) {
      EXPECT_STREQ(lines[0], c.first);
    }
  }
}

TEST(ChalButtonRow, WidthsByKind) {
  static const s32 k_widths[] = {312, 448, 184, 104, 28, 0};
  for (int kind = 0; kind < 6; kind++) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(chal_button_width(kind), k_widths[kind]);
  }
  // A kind outside the table gives width 0 rather than a read before its start.
  EXPECT_EQ(chal_button_width(-1), 0);
}

TEST(ChalBackground, CrossFadeAndAtOnce) {
  reset();
  ChalWork* w = chal_get_work();
  chal_set_bg(0, -1);
  EXPECT_EQ(w->bg_kind[0], 0);
  chal_set_bg(1, -1);
  EXPECT_EQ(w->bg_kind[0], 1) << "below 0 frames: at once";
  chal_set_bg(0, 16);
  EXPECT_EQ(w->bg_kind[0], 1);
  // 96 is 128 less the 4/16 of the fade already gone; at the full count the value is 128 again,
  // since the wanted background is then the shown one.
  EXPECT_EQ(chal_bg_alpha(4, 16), 96);
  // The switch falls on the 16th call exactly, so 15 calls must still show the old background.
  for (int f = 0; f < 15; f++) chal_disp_bg();
  EXPECT_EQ(w->bg_kind[0], 1);
  chal_disp_bg();
  EXPECT_EQ(w->bg_kind[0], 0) << "the wanted one is shown once the count reaches its frames";
  EXPECT_EQ(chal_bg_alpha(16, 16), 128);
}

TEST(ChalFade, InAndOutStopAtTheirEnds) {
  reset();
  chal_sys_fade_init();
  chal_sys_fade_out_init();
  // 128 in 32 frames is 4 a frame. The fade only ends once the value has passed 128, which takes a
  // 33rd call, and the alpha is then held at 128.
  for (int f = 0; f < 32; f++) chal_sys_fade();
  EXPECT_EQ(chal_is_sys_fade_off(), 0) << "128 after 32 frames, not yet above";
  chal_sys_fade();
  EXPECT_EQ(chal_is_sys_fade_off(), 1);
  EXPECT_EQ(chal_get_work()->fade_env.a, 128);
  chal_sys_fade_in_init();
  // Fading in also takes 33 calls, and the alpha is held at 0.
  for (int f = 0; f < 33; f++) chal_sys_fade();
  EXPECT_EQ(chal_is_sys_fade_off(), 1);
  EXPECT_EQ(chal_get_work()->fade_env.a, 0);
}

} // namespace
