// The result screens: the page timeline with its decision, skip, time-out,
// cancel and total page; grades, voices and stage counts; the course
// result's dance points and ring angle.
#include "src/AM/q840/disp/result.h"
#include "tests/src/AM/q840/disp/hud_fixture.h"

#include "core/pad.h"                 // PAD_CIRCLE ...
#include "core/sys_w.h"               // s_counter, u_counter
#include "core/mem_map.h"              // ONI_TEX_ADDR
#include "platform/ee/ee.h"            // ee_ptr
#include "platform/le.h"               // le_put32
#include "render/spr.h"                // spr_get
#include "render/tcb/tcb.h"            // the course pictures
#include "render/tex.h"                // tex_slot_get
#include "src/AM/q840/play/onimode.h" // the course table

#include <cstring>
#include <vector>

namespace {

// Drives a result screen one frame at a time. result_disp returns 1 while the screen runs and 4
// once it is done.
class Result : public HudTest {
 protected:
  // The table tests call this again for each case, so whatever a case needs must be set after it.
  void SetUp() override {
    HudTest::SetUp();
    g_game_w.state = 6;
    g_game_w.start_chip = 3;
    g_game_w.use_chip = 1; // not the final stage
    // A music of -1 marks a stage as not played; result_stage_count counts the others.
    for (g_each_w& pl : g_game_w.player)
      for (play_his& h : pl.his) h.music = -1;
    p1().stage_evaluation.dance_level = 3;
    result_work_init(&w_);
  }
  // Page time, which starts at -3 and jumps to 180 on a skip or a late decision, so it is not a
  // plain count of frames run.
  int t() const { return static_cast<int>(g_sys_w.s_counter) - w_.open_mark; }
  // Frames until the page time is `at` (the frame of `at` not yet run).
  void run_to(int at) {
    // Stops one frame short, so that the next frame() or frame_with() is the one that runs at page
    // time `at`. A failed ASSERT here leaves only this helper, not the calling test.
    while (t() < at - 1) {
      frame();
      ASSERT_EQ(result_disp(&w_), 1);
    }
  }
  // One frame with a button newly pressed on port 1.
  int frame_with(u32 trig) {
    frame();
    // The press comes after frame() and is released after the display call, so exactly one
    // result_disp sees it.
    press(0, trig);
    int r = result_disp(&w_);
    press(0, 0);
    return r;
  }
  // Frames until the screen reports it is done (at most `limit`).
  int frames_to_done(int limit) {
    // The count includes the frame that returns 4. The result is -1 if the limit runs out first.
    for (int n = 1; n <= limit; n++) {
      frame();
      if (result_disp(&w_) == 4) return n;
    }
    return -1;
  }
  result_work w_;
};

// A closing ends 65 frames after close_mark. A decision before page time 64 puts the mark 64 - t
// frames in the past: at 49 that is 15, which leaves 65 - 15 = 50 frames.
TEST_F(Result, ADecisionAt49EndsTheScreenExactly50FramesLater) {
  EXPECT_EQ(t(), -3);
  run_to(48);
  frame_with(PAD_CIRCLE);
  EXPECT_EQ(t(), 48);
  EXPECT_EQ(w_.close_mark, -1) << "input is read from page time 49";
  EXPECT_EQ(frame_with(PAD_CIRCLE), 1);
  EXPECT_EQ(w_.close_mark, static_cast<s32>(g_sys_w.s_counter) - 15);
  EXPECT_EQ(frames_to_done(100), 50);
}

TEST_F(Result, DecisionsAfterTheFullFadeCloseFromNow) {
  struct Case {
    const char* name;
    int at;
    int done_after;
  };
  // At 63 the mark lies one frame back, so 64 frames remain; from 64 on it is the current frame
  // and the full 65 remain.
  static const Case k_cases[] = {{"at 63", 63, 64}, {"at 64", 64, 65}, {"at 300", 300, 65}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    run_to(c.at);
    ASSERT_EQ(frame_with(PAD_START), 1);
    ASSERT_EQ(t(), 180) << "the page is set settled";
    EXPECT_EQ(frames_to_done(100), c.done_after);
  }
}

TEST_F(Result, LeftOrRightSkipsToTheSettledPage) {
  run_to(60);
  frame_with(PAD_LEFT);
  EXPECT_EQ(t(), 180);
  EXPECT_EQ(w_.close_mark, -1);
}

TEST_F(Result, TheTimeOutDecidesWhenTheClockReachesIt) {
  run_to(100);
  // With the clock at 899, the next frame must decide without a button. The screen still returns
  // 1, because a decision only sets close_mark and the closing has yet to run.
  g_sys_w.u_counter = 899;
  frame();
  EXPECT_EQ(result_disp(&w_), 1);
  EXPECT_NE(w_.close_mark, -1);
}

TEST_F(Result, AGameOfTwoStagesShowsTheTotalPage) {
  struct Case {
    const char* name;
    int stages;
    bool total;
  };
  static const Case k_cases[] = {{"one stage", 1, false}, {"two stages", 2, true}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // use_chip equal to start_chip makes this the final stage, where a total page can follow.
    g_game_w.use_chip = 3; // the final stage
    p1().play_stage = static_cast<u32>(c.stages);
    run_to(80);
    frame_with(PAD_CIRCLE);
    EXPECT_EQ(w_.total_next, c.total ? 1 : 0);
    if (!c.total) {
      EXPECT_EQ(frames_to_done(100), 65);
      continue;
    }
    // A decision at 80 would end the screen after 65 frames, so 66 without an end show that it
    // moved on to the total page. close_mark is back at -1 there, and a second decision is needed
    // to finish.
    EXPECT_EQ(frames_to_done(66), -1);
    EXPECT_EQ(w_.total_page, 1);
    EXPECT_EQ(w_.close_mark, -1);
    run_to(80);
    frame_with(PAD_CIRCLE);
    EXPECT_EQ(frames_to_done(100), 65);
  }
}

// The cancel returns 4 in the very frame of the press, with no closing to wait for, unlike the
// course screen's cancel below.
TEST_F(Result, EventModeCancelWithPartyModeEndsAtOnce) {
  g_game_w.event_mode = 1;
  g_game_w.party_mode_flag = 1;
  run_to(60);
  EXPECT_EQ(frame_with(PAD_CROSS), 4);
  EXPECT_EQ(g_game_w.event_result_exit_flag, 1);
}

TEST_F(Result, ChallengeModeReadsOnlyTheSkip) {
  g_game_w.challenge_flag = 1;
  run_to(60);
  frame_with(PAD_CIRCLE);
  EXPECT_EQ(w_.close_mark, -1);
  frame_with(PAD_RIGHT);
  EXPECT_EQ(t(), 180);
}

// The index is the level less one, and levels outside 1 to 7 fall to 6. On the total page the
// level is shared out over the stages played: 5 over two stages is 2.5 and gives index 2.
TEST_F(Result, GradeIndexByLevel) {
  struct Case {
    const char* name;
    int level;
    bool total;
    int stages;
    int want;
  };
  static const Case k_cases[] = {
      {"AAA", 1, false, 1, 0}, {"D", 6, false, 1, 5}, {"failed", 7, false, 1, 6},
      {"none judged counts as failed", 0, false, 1, 6}, {"out of range", 9, false, 1, 6},
      {"total page: the mean of two stages", 5, true, 2, 2},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    w_.total_page = c.total;
    p1().stage_evaluation.dance_level = static_cast<s16>(c.level);
    p1().total_evaluation.dance_level = static_cast<s16>(c.level);
    // The history supplies the number of stages that the total page divides by.
    for (int i = 0; i < c.stages; i++) p1().his[i].music = 1;
    EXPECT_EQ(result_grade_index(&w_, 0), c.want);
  }
  // Player 2 has not joined, and gets 55 instead of a grade index from 0 to 6.
  EXPECT_EQ(result_grade_index(&w_, 1), 55);
}

// The rows fix the order of the rules: AAA wins over a record, a record wins over AA's own voice
// and the final stage's, and earning an extra stage gives -1. Where several voices are listed, any
// one of them passes.
TEST_F(Result, VoiceByLevelsRecordsAndStage) {
  struct Case {
    const char* name;
    int level1, level2;
    bool record;
    int extra_stage, extra_fix;
    bool final_stage;
    std::vector<int> want; // any of
  };
  const Case k_cases[] = {
      {"AAA", 1, 0, false, 0, 0, false, {103}},
      {"AAA keeps its voice with a record", 1, 0, true, 0, 0, false, {103}},
      {"AA", 2, 0, false, 0, 0, false, {100}},
      {"AA with a record", 2, 0, true, 0, 0, false, {31}},
      {"A to C", 4, 0, false, 0, 0, false, {39, 35, 51, 36}},
      {"D", 6, 0, false, 0, 0, false, {102}},
      {"failed", 7, 0, false, 0, 0, false, {104}},
      {"either player's level: the first rule", 6, 1, false, 0, 0, false, {103}},
      {"earning an extra stage", 3, 0, false, 1, 0, false, {-1}},
      {"after the extra stage", 3, 0, false, 1, 1, false, {32}},
      {"final stage with a record", 3, 0, true, 0, 0, true, {31}},
      {"final stage", 3, 0, false, 0, 0, true, {47, 48, 49, 50, 52, 54}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Player 2 joins only in the row that gives it a level; there its AAA decides over player 1's
    // D.
    if (c.level2) p2().mode.style = 1;
    p1().stage_evaluation.dance_level = static_cast<s16>(c.level1);
    p2().stage_evaluation.dance_level = static_cast<s16>(c.level2);
    w_.new_record[0] = c.record ? 1 : -1;
    g_game_w.extra_stage = static_cast<s8>(c.extra_stage);
    g_game_w.extra_fix = static_cast<s8>(c.extra_fix);
    g_game_w.next_stage = c.extra_fix ? 0 : -1; // another extra stage follows
    if (c.final_stage) g_game_w.use_chip = 3;
    int v = result_voice_choice(&w_);
    bool ok = false;
    for (int x : c.want) ok = ok || x == v;
    EXPECT_TRUE(ok) << "voice " << v;
  }
}

// Index 2 asks for both players together: the smaller count when both play, and player 1's alone
// once player 2's style is 0. Every answer is at least 1, even for an empty history or the invalid
// index 9.
TEST_F(Result, StagesPlayedFromTheHistory) {
  p2().mode.style = 1;
  for (int i = 0; i < 3; i++) p1().his[i].music = 1;
  EXPECT_EQ(result_stage_count(0), 3);
  EXPECT_EQ(result_stage_count(1), 1) << "at least one";
  EXPECT_EQ(result_stage_count(2), 1) << "the smaller";
  p2().mode.style = 0;
  EXPECT_EQ(result_stage_count(2), 3);
  EXPECT_EQ(result_stage_count(1), 1) << "absent: 1";
  for (play_his& h : p1().his) h.music = 2;
  EXPECT_EQ(result_stage_count(0), 7);
  EXPECT_EQ(result_stage_count(9), 1);
}

// The three judgement counts weigh 3, 2 and 1 and a held freeze 3, so 100, 50, 7 and 4 give 300 +
// 100 + 7 + 12 = 419. The maximum takes 3 for each step and each freeze of the course, with the
// step count chosen by style.
TEST_F(Result, CourseDancePointsAndTheirMaximum) {
  g_game_w.oni_nonstop_mode = 1;
  g_game_w.oni_nonstop_course_id = 1;
  const oni_course* course = onimode_get_course_list(1);
  ASSERT_NE(course, nullptr);
  eval_w& e = p1().total_evaluation;
  e.value_ct[0] = 100, e.value_ct[1] = 50, e.value_ct[2] = 7, e.freez_value_ct[0] = 4;
  p1().total_freez_all = 6;
  EXPECT_EQ(course_result_points(0), 300 + 100 + 7 + 12);
  EXPECT_EQ(course_result_max(0), 3 * (course->single_steps + 6));
  p1().mode.style = 2;
  EXPECT_EQ(course_result_max(0), 3 * (course->double_steps + 6));
  // 3 * 40000 with the other 119 points makes 120119, which exceeds the limit.
  e.value_ct[0] = 40000;
  EXPECT_EQ(course_result_points(0), 99999) << "clamped to five digits";
  // A course without any record has no steps: its maximum is 0.
  g_game_w.oni_nonstop_course_id = 0;
  // Freezes are part of the maximum as well as steps, so they are cleared too.
  p1().total_freez_all = 0;
  EXPECT_EQ(course_result_max(0), 0);
}

// The ring starts at -1024 and a full turn is 4096 units, so 50 of 100 aims at -1024 + 2048 =
// 1024. From frame 48 it moves 12 units a frame until it meets the target: a full ring is at -1024
// + 12 * 341 = 3068 after 341 frames, and the next step is cut to 3072. A closing page shows the
// target at once, and a maximum of 0 counts as full.
TEST(CourseRing, AngleSweepsFromTheTopAt12UnitsAFrame) {
  struct Case {
    const char* name;
    s32 points, max;
    int t;
    bool open;
    int want;
  };
  static const Case k_cases[] = {
      {"before frame 48", 50, 100, 10, true, -1024},
      {"at frame 48", 50, 100, 48, true, -1024},
      {"sweeping", 50, 100, 100, true, -1024 + 12 * 52},
      {"stops at its target", 50, 100, 400, true, 1024},
      {"full takes 341 frames more", 100, 100, 48 + 341, true, 3068},
      {"then full", 100, 100, 48 + 342, true, 3072},
      {"skipped to 180", 100, 100, 180, true, 560},
      {"closing shows the target", 25, 100, 50, false, 0},
      {"over the maximum: clamped", 200, 100, 1000, false, 3072},
      {"no maximum: full", 0, 0, 1000, false, 3072},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(course_result_ring_angle(c.points, c.max, c.t, c.open), c.want);
  }
}

TEST_F(Result, CourseScreenRunsItsPageAndEventCancelEndsIt) {
  g_game_w.oni_nonstop_mode = 1;
  g_game_w.oni_nonstop_course_id = 0; // no course record: nothing to divide by
  g_game_w.event_mode = 1;
  // The loop is written out because run_to steps result_disp, not the course screen.
  while (t() < 59) {
    frame();
    ASSERT_EQ(course_result_disp(&w_), 1);
  }
  frame();
  press(0, PAD_CROSS);
  EXPECT_EQ(course_result_disp(&w_), 1);
  press(0, 0);
  // The exit flag is set in the frame of the press, although the screen still has its closing to
  // run.
  EXPECT_EQ(g_game_w.event_result_exit_flag, 1);
  int n = 0;
  for (; n < 100; n++) {
    frame();
    if (course_result_disp(&w_) == 4) break;
  }
  // n starts at 0, so n + 1 is the number of frames run. The mark is 64 - 60 = 4 frames back,
  // leaving 65 - 4 = 61.
  EXPECT_EQ(n + 1, 61) << "a decision at 60 closes four frames in the past";
}

// The course result and the nonstop result show the course's picture from
// the file the course mode read: the record of the course's kind, the
// workout file's own record in workout play.
TEST_F(Result, CoursePictureIsTheLoadedFilesRecordOfTheCourse) {
  // Records 0-3, each a 4-bit picture 8 + k pixels wide.
  constexpr u32 FILE_BYTES = 8192;
  u8* file = ee_ptr(ONI_TEX_ADDR, FILE_BYTES);
  std::memset(file, 0, FILE_BYTES);
  // The file opens with 8 bytes for each record, its size and then its offset; the pictures follow
  // from 4096, clear of that table.
  u32 at = 4096;
  for (u32 k = 0; k < 4; k++) {
    // Each record has its own width, so the width of the registered texture tells which record was
    // taken.
    u32 w = 8 + k, h = 4;
    std::vector<u8> px((w * h + 1) / 2, 0x11);
    std::vector<u32> clut(16, 0x80FFFFFFu);
    u32 bytes = tcb_file_bytes(TCB_T4, w, h, 16);
    ASSERT_LE(at + bytes, FILE_BYTES);
    tcb_write(file + at, bytes, TCB_T4, w, h, px.data(), clut.data(), 16);
    le_put32(file + 8 * k, bytes), le_put32(file + 8 * k + 4, at);
    // Rounds the next picture's offset up to a multiple of 16.
    at += (bytes + 15) & ~15u;
  }
  onimode_tex_set_loaded(FILE_BYTES);
  struct Case {
    const char* name;
    s32 mode, diet, id;
    int record;
  };
  // The first id differs by kind: course 3 with lives gives 3 - 1 = 2, nonstop 17 gives 17 - 16 =
  // 1, and workout 34 gives 34 - 31 = 3. Without a course mode the answer is -1 and nothing is
  // registered.
  static const Case k_cases[] = {
      {"course with lives", 1, 0, 3, 2},
      {"nonstop course", 2, 0, 17, 1},
      {"workout course", 2, 1, 34, 3},
      {"workout, first course", 2, 1, 31, 0},
      {"no course", 0, 0, 3, -1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    g_game_w.oni_nonstop_mode = c.mode;
    g_game_w.diet_flg = c.diet;
    g_game_w.oni_nonstop_course_id = c.id;
    ASSERT_EQ(result_course_record(), c.record);
    if (c.record < 0) continue;
    ASSERT_TRUE(result_banner_register(c.record));
    const tex_slot* slot = tex_slot_get(spr_get(161)->id);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->w, 8 + c.record);
  }
  // The pictures are still in memory, so the refusal below depends on the loaded size of 0 and not
  // on the file's bytes.
  onimode_tex_set_loaded(0);
  g_game_w.oni_nonstop_mode = 1;
  EXPECT_FALSE(result_banner_register(0)) << "no course picture file read";
}

} // namespace
