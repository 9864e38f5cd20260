// The challenge screens run on the disc the build made with a controller
// the test holds: the style menu, single-player challenge, the board with
// its cursor and a turning panel, the ready screen, the results, versus,
// and back out of the mode; play with the blind plate, and a versus race
// with its rest counts, stepped by the perfect auto-player. The screens
// are compared with the pictures
// kept beside this test (a run with VORLANTE_REBASELINE=1 writes them
// afresh; a failing run writes the picture it got beside the kept one, as
// NAME.got.png).
#include "src/CS/challenge/chal_scr.h"
#include "src/CS/challenge/chal_sys.h"

#include "core/pad.h"                     // the button bits
#include "data/savedata.h"                // SaveData.challenge
#include "platform/gs/gs.h"               // the displayed picture
#include "tests/src/CS/flow_run.h"        // no card, the test's controller
#include "tests/src/modules/module_run.h" // power-on on the built disc
#include "tests/support/run_game.h"
#include "tests/support/kept_picture.h" // test_kept_picture
#include "tools/playsim/play_harness.h" // the perfect auto-player

#include <gtest/gtest.h>

#include <cmath>   // cos, sin, fabs
#include <cstdlib> // abs, srand
#include <cstring> // strchr, strlen
#include <string>
#include <vector>

namespace {

class ChalScreensRun : public FlowRunTest {
 protected:
  // One frame as the game-mode machine runs the mode: its frame counters
  // step, then the mode's.
  static int frame(u16 buttons = 0) {
    g_test_pad_buttons = buttons;
    module_run_frame_begin();
    g_sys_w.s_counter++;
    g_sys_w.u_counter++;
    int r = ChallengeStep();
    module_run_frame_end();
    return r;
  }
  static void frames(int n) {
    for (int i = 0; i < n; i++) frame();
  }
  static void tap(u16 b) {
    frame(b);
    frame();
  }
  static void shot(const std::string& name) {
    test_kept_picture(CHAL_SCENES, name, test_display_picture(), GS_PICTURE_W, GS_PICTURE_H);
  }
  // Frames until `done` (at most `max`); whether it came.
  template <typename Done>
  static bool until(Done done, int max) {
    for (int f = 0; f < max && !done(); f++) frame();
    return done();
  }
  // Power-on and the mode's set-up (drawn: they send the resident and the
  // mode's pictures to the GS): the style menu is in; later frames are
  // drawn only where a test asks.
  static void to_style_menu() {
    std::srand(1); // the same draws whichever test ran first in this process
    ASSERT_TRUE(module_run_power_on());
    ChallengeInit();
    ASSERT_TRUE(until([] { return step0 != CHAL_SCREEN_SETUP; }, 2000));
    ASSERT_EQ(step0, CHAL_SCREEN_STYLE);
    g_module_run_draw = false;
  }
  static void drawn_frames(int n) {
    g_module_run_draw = true;
    frames(n);
    g_module_run_draw = false;
  }
  // The picture after `lead` drawn frames, against the kept one.
  static void drawn_shot(const std::string& name, int lead) {
    drawn_frames(lead);
    shot(name);
  }
};

TEST_F(ChalScreensRun, StyleMenuBoardAndATurningPanel) {
  run_game([&] {
    ASSERT_TRUE(module_run_power_on());
    g_module_run_draw = false;
    ChallengeInit();
    for (int f = 0; f < 2000 && step0 == CHAL_SCREEN_SETUP; f++) frame();
    ASSERT_EQ(step0, CHAL_SCREEN_STYLE);
    g_module_run_draw = true;
    ChalWork* w = chal_get_work();
    frames(40);
    shot("style_menu");
    // Single-player challenge: on to the board.
    tap(PAD_CIRCLE);
    for (int f = 0; f < 30 && step0 == CHAL_SCREEN_STYLE; f++) frame();
    ASSERT_EQ(step0, CHAL_SCREEN_SELECT);
    EXPECT_EQ(g_game_w.style, 1);
    frames(40);
    EXPECT_EQ(w->step, 3);
    EXPECT_EQ(w->max_line, 4);
    // Right, then down past the last line wraps to the top.
    tap(PAD_RIGHT);
    tap(PAD_RIGHT);
    EXPECT_EQ(w->cursor_x, 2);
    EXPECT_EQ(w->cur_subject, 2);
    tap(PAD_UP);
    EXPECT_EQ(w->cur_line, 4);
    EXPECT_EQ(w->cur_subject, 22);
    tap(PAD_DOWN);
    EXPECT_EQ(w->cur_subject, 2);
    // The locked panels' noise faces come from rand(): a fixed seed keeps
    // the picture the same from run to run.
    std::srand(7);
    frames(26);
    // The banner registered for each frame's drawing gives its room back.
    u8* bump = g_game_w.last_data_addr;
    frames(4);
    EXPECT_EQ(g_game_w.last_data_addr, bump);
    shot("select_board");

    // Panel 0 held at points of a turn: the columns of its middle row that
    // differ from the board without it span its width turned by the angle
    // (48 x cos) with its edges half the sine deep, as the 3D camera at the
    // origin projects them onto the plane 1,024 away: off the centre, the
    // nearer edge spreads out and the farther one draws in.
    ChalPanel& p = w->panel_w[0];
    auto held_at = [&](f32 ct) {
      p.change = 1, p.ct = ct, p.speed = 0, p.old_st = p.now_st = 1, p.rot_kind = 0;
      frames(3);
      return test_display_picture();
    };
    std::vector<u8> bare = held_at(16); // edge on: nothing shows
    const int y = -182 + 224 + 24;
    const f32 cx = -276 + 24; // the panel's centre from the screen's
    auto projected = [&](f32 angle, f32 side) {
      f32 ox = side * 24 * std::cos(angle), dz = side * 24 * std::sin(angle) / 2;
      return 320 + CHAL_PANEL_Z * (cx + ox) / (CHAL_PANEL_Z + dz);
    };
    static const f32 k_cts[] = {-1, 16.0f * 60 / 90, 16.0f * 75.5f / 90, 24};
    for (f32 ct : k_cts) {
      SCOPED_TRACE(ct);
      f32 angle = chal_panel_turn(ct).angle;
      f32 left = projected(angle, -1), right = projected(angle, 1);
      std::vector<u8> got = held_at(ct);
      int first = -1, last = -1;
      for (int x = 20; x < 94; x++) { // up to panel 1
        const u8* a = &bare[(static_cast<size_t>(y) * GS_PICTURE_W + x) * 4];
        const u8* b = &got[(static_cast<size_t>(y) * GS_PICTURE_W + x) * 4];
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) <= 24) continue;
        if (first < 0) first = x;
        last = x;
      }
      ASSERT_GE(first, 0);
      EXPECT_NEAR(last - first + 1, std::fabs(right - left), 2);
      EXPECT_NEAR((first + last + 1) / 2.0, (left + right) / 2, 1.5);
    }
    p.change = 0, p.speed = 1.5f;

    // With every subject played the board grows the records line; it opens
    // the record screen, and cancelling closes it.
    for (int i = 0; i < CHAL_SUBJECTS; i++) chal_set_subject_state(i, 2);
    SaveData.challenge.appear = 1;
    SaveData.challenge.subject[4].first_clear_count = 3;
    SaveData.challenge.subject[4].first_clear_time = 754;
    SaveData.challenge.subject[4].play_count = 12;
    SaveData.challenge.subject[4].play_time = 3725;
    chal_sel_init_line_state(w);
    chal_sel_init_panel_w(w, 0);
    ASSERT_EQ(w->line_state[10], CHAL_LINE_RECORDS);
    w->cur_line = 10, w->cursor_y = 4, w->disp_top_subj = 30, w->scroll_cnt = 6 * 4096;
    tap(PAD_CIRCLE);
    EXPECT_EQ(w->event_kind, 7);
    frames(80);
    EXPECT_EQ(w->record_w.step, 1);
    shot("records");
    tap(PAD_CROSS);
    for (int f = 0; f < 80 && w->event_kind == 7; f++) frame();
    EXPECT_EQ(w->event_kind, 0);
    w->cur_line = 0, w->cursor_x = 2, w->cursor_y = 0, w->disp_top_subj = 0, w->scroll_cnt = 0, w->cur_subject = 2;
    frames(10);

    // Deciding subject 3 goes to play; the results of a failed play ask
    // whether to try again, and going back leaves for the board.
    tap(PAD_CIRCLE);
    for (int f = 0; f < 30 && step0 == CHAL_SCREEN_SELECT; f++) frame();
    ASSERT_EQ(step0, CHAL_SCREEN_PLAY);
    // The ready screen once the song is in: the logo slid in, the task
    // text and the decide button.
    g_module_run_draw = false;
    for (int f = 0; f < 900 && w->step == 0 && w->step_s < 2; f++) frame();
    ASSERT_EQ(w->step_s, 2);
    g_module_run_draw = true;
    frames(30);
    shot("ready");
    step0 = CHAL_SCREEN_RESULT;
    w->step = 0;
    g_game_w.failed = 1;
    std::srand(7);
    frames(130);
    EXPECT_EQ(w->result_state, 2);
    EXPECT_EQ(w->is_retry, 1);
    EXPECT_EQ(chal_get_subject_state(2), 2);
    EXPECT_EQ(SaveData.challenge.subject[2].play_count, 1);
    EXPECT_EQ(w->cur_subject, 2);
    shot("result_failed");
    tap(PAD_RIGHT);
    tap(PAD_CIRCLE);
    for (int f = 0; f < 60 && step0 == CHAL_SCREEN_RESULT; f++) frame();
    EXPECT_EQ(step0, CHAL_SCREEN_SELECT);
    EXPECT_EQ(w->before_state, 4u);
    g_game_w.failed = 0;
    frames(30);

    // Back to the style menu; a versus set of three games at level 2: the
    // board gives way to the drawn game in the information panel.
    tap(PAD_CROSS);
    for (int f = 0; f < 40 && step0 == CHAL_SCREEN_SELECT; f++) frame();
    ASSERT_EQ(step0, CHAL_SCREEN_STYLE);
    frames(20);
    for (u16 b : {PAD_RIGHT, PAD_CIRCLE, PAD_RIGHT, PAD_CIRCLE, PAD_RIGHT, PAD_CIRCLE, PAD_CIRCLE}) {
      tap(b);
      frames(12);
    }
    for (int f = 0; f < 30 && step0 == CHAL_SCREEN_STYLE; f++) frame();
    ASSERT_EQ(step0, CHAL_SCREEN_SELECT);
    EXPECT_EQ(g_game_w.style, 5);
    EXPECT_EQ(w->stage_num, 3);
    EXPECT_EQ(w->cur_level, 1);
    std::srand(7);
    frames(40);
    // The board takes no button until play's load of the drawn song is in.
    for (int f = 0; f < 900 && w->step < 3; f++) frame();
    ASSERT_GE(w->step, 3);
    frames(20);
    EXPECT_EQ(w->cur_subject, CHAL_VS_ROW);
    EXPECT_NE(w->vs_subj.type, 0);
    EXPECT_GT(std::strlen(w->mess_str), 20u);
    EXPECT_EQ(std::strchr(w->mess_str, '$'), nullptr) << w->mess_str;
    shot("select_versus");

    // Back to the style menu, and out of the mode.
    tap(PAD_CROSS);
    for (int f = 0; f < 40 && step0 == CHAL_SCREEN_SELECT; f++) frame();
    EXPECT_EQ(step0, CHAL_SCREEN_STYLE);
    frames(20);
    tap(PAD_CROSS);
    for (int f = 0; f < 80 && step0 != CHAL_SCREEN_LEAVE; f++) frame();
    EXPECT_EQ(step0, CHAL_SCREEN_LEAVE);
    EXPECT_EQ(frame(), 1);
    ChallengeFinish();
  });
}

// Play, kept as pictures: a subject with the blind plate, stepped by the
// perfect auto-player, once the plate has faded in and dropped to the
// lowest point of its swing over the lanes; and a versus race, both
// players stepping, with the rest counts above the lanes. Only play's
// set-up and the fields before each picture are drawn.
TEST_F(ChalScreensRun, PlayWithTheBlindPlate) {
  run_game([&] {
    to_style_menu();
    ChalWork* w = chal_get_work();
    // Subject 25 (index 24), opened on the fresh record: up wraps to the
    // last line, left to the last column.
    constexpr int BLIND = 24;
    chal_set_subject_state(BLIND, 1);
    frames(20);
    tap(PAD_CIRCLE);
    ASSERT_TRUE(until([w] { return step0 == CHAL_SCREEN_SELECT && w->step == 3; }, 200));
    tap(PAD_UP);
    tap(PAD_LEFT);
    ASSERT_EQ(w->cur_subject, BLIND);
    ASSERT_NE(w->use_blind_plate, 0);
    tap(PAD_CIRCLE);
    ASSERT_TRUE(until([w] { return step0 == CHAL_SCREEN_PLAY && w->step_s == 2; }, 900));
    tap(PAD_CIRCLE);
    play_auto_install(false);
    play_auto_set_on(true);
    // Play's set-up sends the lanes' and the HUD's pictures to the GS.
    ASSERT_TRUE(until([w] { return w->step == 1; }, 100));
    drawn_frames(3);
    // The plate rests for 240 fields, then drops; at 330 it hangs lowest.
    ASSERT_TRUE(until([w] { return w->step == 2 && w->blind_w.timer >= 300; }, 1500));
    drawn_shot("play_blind", 30);
    EXPECT_EQ(w->blind_w.a, 128);
    EXPECT_NEAR(w->blind_w.y, -179 + 150, 1);
    EXPECT_EQ(g_game_w.player[0].play_work.dead, 0) << "the auto-player steps every arrow";

    host_pad_set_source(0, &k_test_pad);
    g_module_run_draw = true;
  });
}

TEST_F(ChalScreensRun, PlayOfARaceWithItsRestCounts) {
  run_game([&] {
    to_style_menu();
    ChalWork* w = chal_get_work();
    frames(20);
    // Versus, a set at the first level, whose plan starts with the race of
    // kind 4 (row 54).
    w->vs_subj.plan[0] = CHAL_VS_ROW + 4;
    w->vs_subj.cur_index = 0;
    for (u16 b : {PAD_RIGHT, PAD_CIRCLE, PAD_CIRCLE, PAD_CIRCLE, PAD_CIRCLE}) {
      tap(b);
      frames(12);
    }
    ASSERT_TRUE(until([w] { return step0 == CHAL_SCREEN_SELECT && w->step >= 3; }, 900));
    ASSERT_EQ(g_game_w.player[0].mode.style, 5);
    ASSERT_EQ(w->vs_subj.type, 2);
    const int rest = w->rest_num[0];
    ASSERT_GT(rest, 0);
    frames(20);
    tap(PAD_CIRCLE);
    play_auto_install(true);
    play_auto_set_on(true);
    ASSERT_TRUE(until([] { return step0 == CHAL_SCREEN_PLAY; }, 100));
    drawn_frames(3);
    ASSERT_TRUE(until([w] { return w->step == 2 && w->game_time >= 600; }, 1500));
    drawn_shot("play_race", 30);
    EXPECT_LT(w->rest_num[0], rest) << "each step counts down";
    EXPECT_EQ(w->rest_num[0], w->rest_num[1]);
    host_pad_set_source(0, &k_test_pad);
    host_pad_set_source(1, nullptr);
    g_module_run_draw = true;
  });
}

} // namespace
