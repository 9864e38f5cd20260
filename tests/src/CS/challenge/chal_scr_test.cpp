// The challenge screens on the work, the save record and scripted pads
// (the step machine's command and the sound requests captured):
// the style menu, the board's unlocks, cursor and panels, the events, the
// versus draw, the results' buttons and points, the record screen's
// scroll and the end roll's steps.
#include "src/CS/challenge/chal_scr.h"
#include "src/CS/challenge/chal_sys.h"
#include "tests/src/CS/challenge/chal_test_support.h"

#include "core/pad.h"         // PadWork, pad_init, the button bits
#include "data/minfo.h"       // minfo_init, minfo_is_hidden, minfo_has_chart
#include "data/savedata.h"    // SaveData
#include "platform/ee/ee.h"    // ee_ptr
#include "render/gs_pkt.h"    // gs_pkt_bind, gs_pkt_reset
#include "render/spr.h"       // spr_table_init
#include "src/CS/game_flow.h" // usr_work
#include "src/AM/q840/play/play_seam.h" // play_seam_set, play_seam_reset

#include <gtest/gtest.h>

#include <algorithm> // count
#include <cmath>     // cos
#include <cstdlib>   // srand
#include <cstring>   // memset, strlen
#include <set>
#include <string>
#include <vector>

// The step machine's command and the other sound calls captured, no
// message window and no song loads: these tests run the screens without
// the machine, the card layer's windows or play.
s32 g_last_step = -1;
void chal_set_step(s32 cmd) { g_last_step = cmd; }
void SdRequestSe(u32 code, u32) { g_chal_sounds.push_back(code); }
void SdRequestFlag(u32 id) { g_chal_sounds.push_back(id | 0x10000000u); }
void cmes_window(f32, f32, int, int, int, u32, int) {}
// Play's loads of the versus game's song and background finish at once.
void chal_func_init_play_pre_load() {}
int chal_func_play_pre_load() { return 1; }

namespace {

PadWork g_pads;

class ChalScr : public testing::Test {
 protected:
  void SetUp() override {
    gs_pkt_bind();
    spr_table_init();
    pad_init(&g_pads);
    minfo_init();
    chal_fixture_reset();
    chal_set_default_savedata();
    w = chal_get_work();
  }
  void TearDown() override { pad_close(); }

  // Presses (newly) and holds-with-repeat for one frame on player 1's pad.
  static void press(u32 trig, u32 rep = 0) {
    g_pads.trig[0] = static_cast<s32>(trig);
    g_pads.rep[0] = static_cast<s32>(rep);
    g_pads.held[0] = static_cast<s32>(rep);
  }
  static void release() { press(0, 0); }
  // One frame of the select screen's events (and what they draw).
  void event_frame() {
    gs_pkt_reset();
    chal_select_ctrl(w);
    chal_sel_event_main(w);
    w->syscnt++;
    release();
  }
  static bool heard(u32 code) {
    return std::find(g_chal_sounds.begin(), g_chal_sounds.end(), code) != g_chal_sounds.end();
  }
  static void set_states(int from, int to, int state) {
    for (int i = from; i <= to; i++) chal_set_subject_state(i, state);
  }

  ChalWork* w = nullptr;
};

TEST_F(ChalScr, StyleMenuChoicesAndFinish) {
  struct Step {
    u32 trig;
    int ret, menu;
    u32 sound;
  };
  struct Case {
    const char* name;
    Step steps[8];
    int n;
    s8 style;
    s32 stage_num;
    s8 level;
  };
  static const Case k_cases[] = {
      {"single at once", {{PAD_CIRCLE, 1, 0, 3}}, 1, 0, 1, 0},
      {"versus endless, level 3",
       {{PAD_RIGHT, 0, 0, 10},
        {PAD_CIRCLE, 0, 1, 3},
        {PAD_RIGHT, 0, 1, 100},
        {PAD_RIGHT, 0, 1, 100},
        {PAD_RIGHT, 0, 1, 100},
        {PAD_CIRCLE, 0, 2, 3},
        {PAD_RIGHT, 0, 2, 12},
        {PAD_RIGHT, 0, 2, 12}},
       8, 1, -1, 2},
      {"back from the confirmation",
       {{PAD_RIGHT, 0, 0, 10}, {PAD_CIRCLE, 0, 1, 3}, {PAD_CIRCLE, 0, 2, 3}, {PAD_CIRCLE, 0, 3, 3},
        {PAD_RIGHT, 0, 3, 100}, {PAD_CIRCLE, 0, 2, 94}, {PAD_CROSS, 0, 1, 94}},
       7, -1, 0, 0},
      {"leave from the first menu", {{PAD_CROSS, 2, 0, 99}}, 1, -1, 0, 0},
      {"no wrap past the ends", {{PAD_LEFT, 0, 0, 0}}, 1, -1, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    chal_fixture_reset();
    w->cur_sel_kind = 0;
    for (const Step& s : c.steps) {
      if (&s - c.steps >= c.n) break;
      g_chal_sounds.clear();
      press(s.trig);
      EXPECT_EQ(chal_style_ctrl(w), s.ret);
      EXPECT_EQ(w->cur_sel_kind, s.menu);
      if (s.sound) EXPECT_TRUE(heard(s.sound)) << s.sound;
      else EXPECT_TRUE(g_chal_sounds.empty());
    }
    if (c.style < 0) continue;
    if (c.style == 1) {
      press(PAD_CIRCLE); // on to the confirmation, then start
      chal_style_ctrl(w);
      press(PAD_CIRCLE);
      ASSERT_EQ(chal_style_ctrl(w), 1);
    }
    chal_style_finish(w);
    EXPECT_EQ(w->cur_style, c.style);
    EXPECT_EQ(w->stage_num, c.stage_num);
    EXPECT_EQ(w->cur_level, c.level);
    EXPECT_EQ(w->start_pid, 0);
    EXPECT_EQ(g_game_w.style, c.style == 0 ? 1 : 5);
    EXPECT_EQ(g_game_w.player[0].select, 2);
    EXPECT_EQ(g_game_w.player[1].select, c.style == 0 ? 0 : 3);
    EXPECT_EQ(g_game_w.player[1].mode.style, c.style == 0 ? 0 : 5);
    EXPECT_EQ(w->is_reset_flag, c.style == 0 ? 0 : 1);
  }
}

TEST_F(ChalScr, UnlockNeighboursOnHandMadeBoards) {
  struct Case {
    std::vector<int> open;
    std::vector<int> unlockable;
    int unable;
  };
  static const Case k_cases[] = {
      {{0}, {1, 5}, 0},
      {{4}, {3, 9}, 0},              // no wrap from column 4 to column 0
      {{10}, {5, 11, 15}, 0},
      {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, 0},
      {{45, 49}, {40, 44, 46, 48}, 0},
      {{}, {}, 1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "open " << testing::PrintToString(c.open));
    set_states(0, 49, 0);
    for (int i : c.open) chal_set_subject_state(i, 1);
    check_unlockable_subject(w);
    for (int i = 0; i < CHAL_SUBJECTS; i++) {
      bool want = std::count(c.unlockable.begin(), c.unlockable.end(), i) > 0;
      EXPECT_EQ(chal_unlock_cell(w, 0, i), want ? 1 : 0) << "subject " << i;
    }
    EXPECT_EQ(w->is_unlock_unable[0], c.unable);
  }
  // A board with every subject open has nothing left to unlock.
  set_states(0, 49, 3);
  check_unlockable_subject(w);
  EXPECT_EQ(w->is_unlock_unable[0], 1);
  EXPECT_EQ(w->is_unlock_unable[1], 1);
}

TEST_F(ChalScr, LineStatesByAppear) {
  struct Case {
    int appear, played_state;
    s32 max_line, line10, line11;
  };
  static const Case k_cases[] = {
      {0, 3, 4, CHAL_LINE_NONE, CHAL_LINE_NONE},
      {1, 1, 10, CHAL_LINE_ERASE, CHAL_LINE_NONE},
      {1, 2, 11, CHAL_LINE_RECORDS, CHAL_LINE_ERASE},
      {7, 3, 11, CHAL_LINE_RECORDS, CHAL_LINE_ERASE}, // a card's appear past 2 reads as 2
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "appear " << c.appear << " state " << c.played_state);
    SaveData.challenge.appear = static_cast<u8>(c.appear);
    set_states(0, 49, c.played_state);
    chal_sel_init_line_state(w);
    EXPECT_EQ(w->max_line, c.max_line);
    EXPECT_EQ(w->line_state[5], c.appear ? CHAL_LINE_SUBJECTS : CHAL_LINE_NONE);
    EXPECT_EQ(w->line_state[10], c.line10);
    EXPECT_EQ(w->line_state[11], c.line11);
  }
}

TEST_F(ChalScr, CursorWrapsAndScrolls) {
  struct Case {
    const char* name;
    int appear;
    s32 x, y, line, top;
    u32 dir;
    s32 want_x, want_y, want_line, want_top, scroll, subject;
  };
  static const Case k_cases[] = {
      {"down on line 4 wraps to 0", 0, 2, 4, 4, 0, PAD_DOWN, 2, 0, 0, 0, 0, 2},
      {"left wraps to column 4", 0, 0, 1, 1, 0, PAD_LEFT, 4, 1, 1, 0, 0, 9},
      {"down on row 4 scrolls", 1, 3, 4, 4, 0, PAD_DOWN, 3, 4, 5, 5, 1, 28},
      {"up on row 0 scrolls back", 1, 1, 0, 3, 15, PAD_UP, 1, 0, 2, 10, 1, 11},
      {"up at the top stays", 1, 1, 0, 0, 0, PAD_UP, 1, 0, 0, 0, 0, 1},
      {"left on the erase line does nothing", 1, 2, 4, 10, 30, PAD_LEFT, 2, 4, 10, 30, 0, 49},
      {"up from the erase line keeps the column", 1, 2, 4, 10, 30, PAD_UP, 2, 3, 9, 30, 0, 47},
      {"down on the last line stays", 1, 2, 4, 10, 30, PAD_DOWN, 2, 4, 10, 30, 0, 49},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SaveData.challenge.appear = static_cast<u8>(c.appear);
    chal_sel_init_line_state(w);
    w->cursor_x = c.x, w->cursor_y = c.y, w->cur_line = c.line, w->disp_top_subj = c.top;
    w->cur_subject = 49;
    w->is_scroll = 0;
    w->event_kind = 0;
    press(0, c.dir);
    EXPECT_EQ(chal_select_ctrl(w), 0);
    EXPECT_EQ(w->cursor_x, c.want_x);
    EXPECT_EQ(w->cursor_y, c.want_y);
    EXPECT_EQ(w->cur_line, c.want_line);
    EXPECT_EQ(w->disp_top_subj, c.want_top);
    EXPECT_EQ(w->is_scroll, c.scroll);
    EXPECT_EQ(w->cur_subject, c.subject);
  }
}

TEST_F(ChalScr, DecidingLockedOpenAndWidePanels) {
  SaveData.challenge.appear = 1;
  SaveData.challenge.bonus_count = 30;
  chal_sel_init_line_state(w);
  check_unlockable_subject(w);
  struct Case {
    s32 line, x;
    int ret, event;
    u32 sound;
  };
  static const Case k_cases[] = {
      {0, 2, 1, 0, 3},    // open: play it
      {1, 0, 0, 2, 0},    // locked next to an open one: the unlock question
      {3, 0, 0, 0, 23},   // locked far away: refused
      {10, 0, 0, 6, 3},   // the erase line
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "line " << c.line << " column " << c.x);
    g_chal_sounds.clear();
    w->event_kind = 0;
    w->cur_line = c.line, w->cursor_x = c.x, w->cur_subject = c.x + 5 * std::min(c.line, 9);
    press(PAD_CIRCLE);
    EXPECT_EQ(chal_select_ctrl(w), c.ret);
    EXPECT_EQ(w->event_kind, c.event);
    if (c.sound) {
      EXPECT_TRUE(heard(c.sound));
    }
  }
}

TEST_F(ChalScr, PanelRecordsAfterPlayAndTheTurn) {
  struct Case {
    int before, after;
    int change;
    f32 ct;
  };
  static const Case k_cases[] = {{1, 2, 0, 0}, {2, 1, 0, 0}, {1, 3, 1, -30}, {2, 3, 1, -30}, {3, 3, 0, 0}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << c.before << " to " << c.after);
    chal_set_subject_state(7, c.before);
    chal_sel_init_panel_w(w, 0);
    chal_set_subject_state(7, c.after);
    w->cur_subject = 7;
    chal_sel_init_panel_w(w, 1);
    EXPECT_EQ(w->panel_w[7].change, c.change);
    EXPECT_FLOAT_EQ(w->panel_w[7].ct, c.ct);
    EXPECT_EQ(w->panel_w[7].now_st, c.after);
    EXPECT_EQ(w->panel_w[7].old_st, c.before);
  }
  // The faces and widths of a turn: the old face turns away to 16, the new
  // one turns in after it.
  struct Turn {
    f32 ct;
    int face;
    f32 scale;
  };
  static const Turn k_turns[] = {{-3, 0, 1}, {0, 0, 1}, {8, 0, static_cast<f32>(std::cos(M_PI / 4))},
                                 {15.9f, 0, 0.0098f}, {16, 1, 0}, {24, 1, static_cast<f32>(std::cos(M_PI / 4))},
                                 {31.5f, 1, 0.9988f}};
  for (const Turn& t : k_turns) {
    SCOPED_TRACE(t.ct);
    ChalTurn r = chal_panel_turn(t.ct);
    EXPECT_EQ(r.face, t.face);
    EXPECT_NEAR(r.scale, t.scale, 0.002);
  }
  // The turn's sound comes at its start, about the vertical axis only.
  for (int axis = 0; axis < 2; axis++) {
    g_chal_sounds.clear();
    ChalPanel p = w->panel_w[7];
    p.change = 1, p.ct = 0, p.rot_kind = axis;
    chal_disp_one_panel(w, &p, 7, -276, -182);
    EXPECT_EQ(heard(228), axis == 0);
  }
}

TEST_F(ChalScr, UnlockNoticeAndQuestion) {
  SaveData.challenge.bonus_count = 12;
  chal_sel_init_line_state(w);
  check_unlockable_subject(w);
  chal_sel_init_panel_w(w, 0);
  // The notice: the cursor hides at 60, the window opens, a press closes it.
  chal_sel_event_start(w, 1);
  EXPECT_EQ(usr_work[CHAL_USR_MODE_QUIT], 0u);
  for (int f = 0; f < 100; f++) event_frame();
  EXPECT_EQ(w->is_cursor_disp, 0);
  EXPECT_EQ(w->mess_w.step, 2);
  EXPECT_TRUE(heard(253));
  press(PAD_CROSS);
  for (int f = 0; f < 40 && w->event_kind != 0; f++) event_frame();
  EXPECT_EQ(w->event_kind, 0);
  EXPECT_TRUE(heard(254));
  EXPECT_EQ(w->is_disp_unlock_mess, 0);
  EXPECT_EQ(w->is_cursor_disp, 1);
  EXPECT_EQ(usr_work[CHAL_USR_MODE_QUIT], 1u);

  // The question: "yes" opens subject 5 for 10 points, turning its panel.
  struct Case {
    int help;
    s32 bonus_after;
    int help_after;
  };
  static const Case k_cases[] = {{0, 2, 0}, {51, 0, 0}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.help);
    chal_set_subject_state(5, 0);
    SaveData.challenge.bonus_count = 12;
    SaveData.challenge.help_count = static_cast<s8>(c.help);
    chal_sel_init_panel_w(w, 0);
    w->cur_subject = 5;
    g_chal_sounds.clear();
    chal_sel_event_start(w, 2);
    event_frame();
    press(0, PAD_LEFT); // to "yes"
    event_frame();
    press(PAD_CIRCLE);
    event_frame();
    event_frame();
    EXPECT_EQ(w->event_kind, 0);
    EXPECT_EQ(chal_get_subject_state(5), 1);
    EXPECT_EQ(SaveData.challenge.bonus_count, c.bonus_after);
    EXPECT_EQ(SaveData.challenge.help_count, c.help_after);
    EXPECT_EQ(w->panel_w[5].change, 1);
    EXPECT_EQ(w->panel_w[5].old_st, 0);
    EXPECT_EQ(w->panel_w[5].now_st, 1);
    EXPECT_TRUE(heard(107) && heard(228));
  }
}

TEST_F(ChalScr, SecondHalfAndErase) {
  set_states(0, 24, 1);
  SaveData.challenge.bonus_count = 10;
  chal_sel_init_line_state(w);
  chal_sel_event_start(w, 3);
  // 60 frames: the board grows; 120 more: the view scrolls down, then back.
  for (int f = 0; f < 61; f++) event_frame();
  EXPECT_EQ(SaveData.challenge.appear, 1);
  EXPECT_EQ(w->max_line, 10);
  EXPECT_EQ(w->is_cursor_disp, 0);
  for (int f = 0; f < 121; f++) event_frame();
  EXPECT_EQ(w->disp_top_subj, 30);
  EXPECT_EQ(w->scroll_spd, 128);
  int frames = 0;
  for (; frames < 400 && w->event_kind == 3; frames++) {
    chal_sel_scroll_step(w);
    event_frame();
  }
  EXPECT_EQ(w->event_kind, 0);
  EXPECT_EQ(w->disp_top_subj, 0);
  EXPECT_EQ(w->scroll_cnt, 0);
  EXPECT_EQ(w->is_cursor_disp, 1);
  // 6 lines at 128 a frame down, the 60 frames of rest with its step
  // change, 6 lines at 256 back.
  EXPECT_EQ(frames, 192 + 61 + 96);

  // The erase: "no" on the first question ends it; two "yes" erase.
  chal_sel_event_start(w, 6);
  event_frame();
  press(PAD_CROSS);
  event_frame();
  EXPECT_EQ(w->event_kind, 0);
  EXPECT_EQ(SaveData.challenge.appear, 1);
  chal_sel_event_start(w, 6);
  event_frame();
  for (int q = 0; q < 2; q++) {
    press(0, PAD_LEFT);
    event_frame();
    press(PAD_CIRCLE);
    event_frame();
  }
  EXPECT_EQ(SaveData.challenge.appear, 0);
  EXPECT_EQ(SaveData.challenge.bonus_count, -20);
  EXPECT_EQ(chal_get_subject_state(10), 0);
  EXPECT_EQ(w->is_reset_flag, 1);
  w->step = 3;
  for (int f = 0; f < 121; f++) event_frame();
  EXPECT_EQ(w->step, 20);
  EXPECT_EQ(w->event_kind, 6);
  EXPECT_TRUE(heard(0xF101));
  // The screen's own steps take it out from there: the notice does not
  // send it back.
  w->step = 21;
  for (int f = 0; f < 30; f++) event_frame();
  EXPECT_EQ(w->step, 21);
}

TEST_F(ChalScr, EndingAndEndRoll) {
  set_states(0, 49, 3);
  SaveData.challenge.appear = 1;
  chal_sel_init_line_state(w);
  ASSERT_EQ(chal_check_ending_boot(w), 1);
  EXPECT_EQ(w->event_kind, 5);
  int frames = 0, presses = 0;
  int roll_steps_seen = 0;
  s32 last_roll = -1;
  for (; frames < 12000 && w->event_kind == 5; frames++) {
    chal_sel_scroll_step(w);
    if (w->event_step == 2 && w->endroll_w.step != last_roll) {
      last_roll = w->endroll_w.step;
      roll_steps_seen++;
    }
    if (w->event_step == 2 && w->endroll_w.step == 2 && w->endroll_w.panel.step == 5 &&
        w->endroll_w.record.step == 3) {
      press(PAD_CIRCLE);
      presses++;
    }
    event_frame();
  }
  EXPECT_EQ(w->event_kind, 0) << frames;
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(roll_steps_seen, 5); // steps 0, 2, 3, 4, 5 (step 1 passes within a frame)
  EXPECT_EQ(SaveData.challenge.ending_flag & 1, 1);
  EXPECT_EQ(chal_get_appear(), 2);
  EXPECT_EQ(w->cur_line, 10);
  EXPECT_EQ(w->cur_subject, 49);
  EXPECT_EQ(w->disp_top_subj, 30);
  EXPECT_TRUE(heard(0xF105));
  // Only once.
  EXPECT_EQ(chal_check_ending_boot(w), 0);
}

TEST_F(ChalScr, RecordScreenScrollLimits) {
  chal_record_init();
  for (int f = 0; f < 40; f++) chal_record_main();
  ASSERT_EQ(w->record_w.step, 1);
  EXPECT_FLOAT_EQ(w->record_w.oy, -160);
  for (u32 dir : {PAD_UP, PAD_DOWN, PAD_UP}) {
    SCOPED_TRACE(dir);
    for (int f = 0; f < 800; f++) {
      press(0, dir);
      gs_pkt_reset();
      chal_record_main();
      EXPECT_GE(w->record_w.dsty, -1446);
      EXPECT_LE(w->record_w.dsty, -160);
      EXPECT_LE(std::fabs(w->record_w.dsty - w->record_w.oy), 64.0f);
    }
    EXPECT_FLOAT_EQ(w->record_w.oy, dir == PAD_UP ? -160 : -1446);
  }
  press(PAD_CROSS);
  chal_record_main();
  release();
  int f = 0;
  while (f < 30 && chal_record_main() == 0) f++;
  EXPECT_EQ(f, 21);
}

TEST_F(ChalScr, VersusPlanDrawAndStretch) {
  g_game_w.player[0].mode.style = g_game_w.player[1].mode.style = 5;
  // The plan never starts with the last game again.
  int repeats = 0;
  for (unsigned seed = 1; seed <= 200; seed++) {
    std::srand(seed);
    w->vs_subj.cur_index = -1;
    w->vs_subj.last = 53;
    chal_versus_subject_init(w);
    EXPECT_NE(w->vs_subj.plan[w->vs_subj.cur_index], 53);
    repeats += w->vs_subj.plan[0] == 53;
    std::set<s32> games(w->vs_subj.plan, w->vs_subj.plan + 7);
    EXPECT_EQ(games.size(), 7u);
  }
  EXPECT_GT(repeats, 0);
  // Our songs give a game at every level; the stretch is half the song, to
  // the end when it reaches the last bar, and the whole song when it is
  // too short to halve.
  struct Case {
    s32 bars;
    bool whole;
  };
  static const Case k_cases[] = {{0, true}, {1, true}, {2, false}, {9, false}, {120, false}};
  for (const Case& c : k_cases)
    for (int level = 0; level < 3; level++)
      for (s32 kind = 0; kind < 7; kind++) {
        SCOPED_TRACE(testing::Message() << "bars " << c.bars << " level " << level << " kind " << kind);
        for (s32& b : w->max_bar) b = c.bars;
        w->cur_level = static_cast<s8>(level);
        w->vs_subj.cur_index = 0;
        w->vs_subj.plan[0] = CHAL_VS_ROW + kind;
        chal_versus_subject_init(w);
        const ChalSubjectData* row = chal_data_get_phed(CHAL_VS_ROW);
        const music_info* m = chal_get_minfo_music_num(row->music_num);
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(minfo_is_hidden(m));
        EXPECT_TRUE(minfo_has_chart(m, 0, level) || (level == 2 && minfo_has_chart(m, 0, 3)));
        EXPECT_EQ(row->difficulty, level + 1);
        if (c.whole || kind == 4 || kind == 5) {
          EXPECT_EQ(row->bar_start, 0u);
          EXPECT_EQ(row->bar_end, 0u);
          continue;
        }
        u32 half = static_cast<u32>(c.bars / 2) * 4096;
        EXPECT_EQ(row->bar_start % 4096, 0u);
        EXPECT_LT(row->bar_start, half);
        if (row->bar_start + half >= static_cast<u32>(c.bars - 1) * 4096) EXPECT_EQ(row->bar_end, 0u);
        else EXPECT_EQ(row->bar_end, row->bar_start + half);
      }
}

TEST(ChalEscapes, NumbersTextsAndLimits) {
  chal_fixture_reset();
  struct Case {
    const char* text;
    s32 para0, para1;
    const char* want;
  };
  static const Case k_cases[] = {
      {"score $00!", 2500000, 0, "score 2,500,000!"},
      {"$00 and $10", 999, 1000, "999 and 1,000"},
      {"$01", 999999, 0, ""}, // a message id past the table gives no text
      {"$20 $0x $", 5, 6, "$20 $0x $"},
      {"$00", 1000000, 0, "1,000,000"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.text);
    s32 para[2] = {c.para0, c.para1};
    char out[512];
    chal_expand_escapes(c.text, para, out, sizeof out);
    EXPECT_STREQ(out, c.want);
  }
  // The expansion stops at the buffer, with its zero.
  std::string many;
  for (int i = 0; i < 200; i++) many += "$00";
  s32 para[2] = {1234567, 0};
  char out[512];
  std::memset(out, 'x', sizeof out);
  chal_expand_escapes(many.c_str(), para, out, sizeof out);
  EXPECT_EQ(std::strlen(out), 511u);
}

TEST_F(ChalScr, ResultButtonsPointsAndTheSetsEnd) {
  struct Case {
    const char* name;
    s32 state;
    u32 trig, rep;
    s32 stage, stage_num;
    u8 retry_before;
    s32 want_state;
    u8 want_retry;
  };
  static const Case k_cases[] = {
      {"passed: decide", 1, PAD_CIRCLE, 0, 0, 1, 0, 4, 0},
      {"failed: retry is the default", 2, PAD_CIRCLE, 0, 0, 1, 1, 3, 1},
      {"failed: right then decide", 2, PAD_CIRCLE, PAD_RIGHT, 0, 1, 1, 4, 0},
      {"failed: cross answers back", 2, PAD_CROSS, 0, 0, 1, 1, 4, 0},
      {"versus: more games to come", 6, PAD_CIRCLE, 0, 1, 3, 0, 4, 0},
      {"versus: endless set", 6, PAD_CIRCLE, 0, 40, -1, 0, 4, 0},
      {"versus: the last game", 6, PAD_CIRCLE, 0, 2, 3, 0, 7, 0},
      {"set result: to the style menu", 7, PAD_CROSS, 0, 2, 3, 0, 5, 0},
      {"no press", 2, 0, PAD_LEFT, 0, 1, 0, 2, 1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    w->result_state = c.state;
    w->stage = c.stage, w->stage_num = c.stage_num;
    w->is_retry = c.retry_before;
    w->total_result_cnt = 0;
    press(c.trig, c.rep);
    chal_result_ctrl(w);
    EXPECT_EQ(w->result_state, c.want_state);
    EXPECT_EQ(w->is_retry, c.want_retry);
    if (c.want_state == 7) {
      EXPECT_EQ(w->total_result_cnt, 1);
    }
  }
  // Versus points from the pass flags.
  struct Points {
    u8 p1, p2;
    u8 result;
    s32 pt1, pt2;
  };
  static const Points k_points[] = {{1, 1, 3, 1, 1}, {1, 0, 1, 2, 0}, {0, 1, 2, 0, 2}, {0, 0, 3, 0, 0}};
  g_game_w.player[0].mode.style = g_game_w.player[1].mode.style = 5;
  g_game_w.failed = 1; // no final judgement: the flags stand as play left them
  g_game_w.last_data_addr = ee_ptr(0x00400000, 1);
  for (const Points& c : k_points) {
    SCOPED_TRACE(testing::Message() << int(c.p1) << int(c.p2));
    w->vs_subj.type = 0;
    w->vs_result = 0;
    w->pass_flg[0] = c.p1, w->pass_flg[1] = c.p2;
    w->vs_total_point[0] = w->vs_total_point[1] = 5;
    w->vs_acc_point[0] = w->vs_acc_point[1] = 7;
    chal_result_init(w);
    EXPECT_EQ(w->vs_result, c.result);
    EXPECT_EQ(w->vs_stage_point[0], c.pt1);
    EXPECT_EQ(w->vs_stage_point[1], c.pt2);
    EXPECT_EQ(w->vs_total_point[0], 5 + c.pt1);
    EXPECT_EQ(w->vs_acc_point[1], 7 + c.pt2);
  }
  // The stage result's work lies at the bump pointer, which moves on by the
  // size its set-up gives.
  static void* s_work = nullptr;
  PlaySeam seam{};
  seam.result_work_init_chal = [](void* at) {
    s_work = at;
    return 96;
  };
  play_seam_set(seam);
  u8* before = g_game_w.last_data_addr;
  chal_result_init(w);
  play_seam_reset();
  EXPECT_EQ(s_work, before);
  EXPECT_EQ(w->result_work_addr, before);
  EXPECT_EQ(g_game_w.last_data_addr, before + 96);
}

} // namespace
