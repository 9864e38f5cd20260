// The front end as the play machine runs it, from the style select to its
// done state, on the disc the build made, with a controller the test
// holds: style select, pre-select, the song list, the option select and
// the stage announcement, with the scene code each writes and the picture
// each shows, compared with the pictures kept beside this test (a run with
// --rebaseline or VORLANTE_REBASELINE=1 writes them afresh; a failing run
// writes the picture it got beside the kept one, as NAME.got.png).
#include "src/CS/fe_flow.h"
#include "src/CS/modes.h" // the mode menu
#include "src/CS/scene.h"

#include "core/mem_map.h"            // LOAD_AREA_ADDR
#include "core/resident.h"           // tex_bank_load
#include "core/sys_w.h"              // entry_bit
#include "data/savedata.h"           // DollDisp
#include "platform/ee/ee.h"          // ee_ptr
#include "platform/gs/gs.h"          // the displayed picture
#include "render/spr.h"              // spr_get_load_addr
#include "src/AM/q840/disp/anime.h"  // ANIME_AREA_1P
#include "src/AM/q840/play/game_w.h"
#include "tests/src/modules/module_run.h" // power-on on the built disc
#include "tests/support/run_game.h"
#include "tests/src/CS/flow_run.h"   // no card, the test's controller
#include "tests/support/kept_picture.h" // test_kept_picture

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The beginner demonstration's frame kept as a picture.
constexpr int k_demo_shot = 372;

class FrontEndRun : public FlowRunTest {
 protected:

  s32* ctx() { return scene_ctx() + 3; }

  // One frame of the front end with `buttons` held; 1 once it is done.
  int frame(u16 buttons = 0) {
    g_test_pad_buttons = buttons;
    module_run_frame_begin();
    g_sys_w.v_counter++, g_sys_w.s_counter++, g_sys_w.u_counter++;
    for (g_each_w& p : g_game_w.player)
      if (p.select) p.play_time++;
    int done = fe_flow_step(ctx());
    module_run_frame_end();
    if (states_.empty() || states_.back().first != ctx()[1]) states_.push_back({ctx()[1], g_game_w.state});
    return done;
  }
  void tap(u16 b) {
    frame(b);
    frame();
  }
  void frames(int n) {
    for (int i = 0; i < n; i++) frame();
  }

  // The picture on screen now, against the kept one.
  void shot(const std::string& name) {
    test_kept_picture(FE_SCENES, name, test_display_picture(), GS_PICTURE_W, GS_PICTURE_H);
  }

  std::vector<std::pair<int, int>> states_; // front-end state, scene code
};

TEST_F(FrontEndRun, StyleSongOptionsAndAnnouncement) {
  run_game([&] {
    ASSERT_TRUE(module_run_power_on());
    // As the play machine leaves it: the texture bank of the style select,
    // player 1 playing alone, a game of three stages; no dancers, so no
    // character select.
    for (int f = 0; f < 600 && tex_bank_load(2) != 1; f++) {
      module_run_frame_begin();
      module_run_frame_end();
    }
    g_game_w.player[0].select = 2;
    SaveData.Option.DollDisp = 0;
    g_game_w.player[0].play_time = 100;
    g_sys_w.entry_bit = 1;
    g_game_w.style = 1;
    g_game_w.start_chip = 3;
    g_game_w.stage = 0;
    fe_flow_init(ctx());
    states_.push_back({ctx()[1], g_game_w.state});
    frames(100);
    shot("style_select");
    tap(PAD_RIGHT);
    EXPECT_EQ(g_game_w.style, 5) << "versus";
    tap(PAD_LEFT);
    tap(PAD_CIRCLE);
    for (int f = 0; f < 400 && ctx()[1] != 5; f++) frame();
    ASSERT_EQ(ctx()[1], 5) << "the music select";
    frames(60);
    shot("music_select");
    // The players' song and chart, chosen with CIRCLE; the request for the
    // option select stands in for the players' own.
    for (int f = 0; f < 600 && ctx()[1] == 5; f += 12) {
      g_game_w.to_opt_select = 1;
      tap(PAD_CIRCLE);
      frames(10);
    }
    ASSERT_EQ(ctx()[1], 6) << "the option select";
    frames(90);
    tap(PAD_RIGHT); // SPEED x1.5
    shot("option_select");
    tap(PAD_START); // runs down to OK
    frames(60);
    tap(PAD_CIRCLE);
    int done = 0;
    for (int f = 0; f < 200 && !done; f++) {
      done = frame();
      if (ctx()[1] == 7 && states_.back().first == 7 && g_sys_w.u_counter == 16) shot("announcement");
    }
    EXPECT_EQ(done, 1);
    fe_flow_term(ctx());
    EXPECT_EQ(g_game_w.player[0].mode.style, 1);
    EXPECT_EQ(g_game_w.player[0].mode.speed, 3u) << "x1.5";
    const std::vector<std::pair<int, int>> want = {{0, 9}, {3, 9}, {5, 12}, {6, 18}, {7, 19}, {9, 19}};
    EXPECT_EQ(states_, want);
  });
}

TEST_F(FrontEndRun, TheBeginnerFormShowsItsDemonstrationAndRestoresTheOptions) {
  run_game([&] {
    ASSERT_TRUE(module_run_power_on());
    g_game_w.mode_select_beginner = 1;
    g_game_w.player[0].select = 2;
    g_game_w.player[0].play_time = 100;
    g_game_w.player[1].select = 1;
    g_game_w.player[1].mode.style = 5;
    g_game_w.start_chip = 3;
    SaveData.Option.DefaultDifficulty = 2;
    fe_flow_init(ctx());
    states_.push_back({ctx()[1], g_game_w.state});
    for (int f = 0; f < 400 && ctx()[1] != 5; f++) frame();
    ASSERT_EQ(ctx()[1], 5);
    EXPECT_EQ(g_game_w.player[1].select, 0) << "the beginner form has one player";
    EXPECT_EQ(g_game_w.player[0].mode.seq_kind, 7) << "on the beginner chart";
    play_mode& m = g_game_w.player[0].mode;
    m.speed = 4, m.hidden = 2, m.scroll = 1;
    frames(60);
    for (int f = 0; f < 600 && ctx()[1] == 5; f += 12) {
      tap(PAD_CIRCLE);
      frames(10);
    }
    // The demonstration's lanes, gauge, captions and instructor over its
    // background, once its first caption has come in.
    for (int f = 0; f < 900 && !(ctx()[1] == 4 && g_sys_w.u_counter == k_demo_shot); f++) frame();
    ASSERT_EQ(ctx()[1], 4);
    EXPECT_LE(spr_get_load_addr(), ANIME_AREA_1P) << "its pictures lie below the instructor's animations";
    shot("beginner_demo");
    // The demonstration runs 2,410 frames; a press from its 61st frame on
    // skips to its last hundred.
    int done = 0;
    for (int f = 0; f < 600 && !done; f++) done = frame(f % 30 == 29 && ctx()[1] == 4 ? u16{PAD_CIRCLE} : u16{0});
    EXPECT_EQ(done, 1);
    fe_flow_term(ctx());
    // The pre-select writes no scene code: the opening's stays.
    const std::vector<std::pair<int, int>> want = {{3, 42}, {5, 12}, {4, 3}, {7, 19}, {9, 19}};
    EXPECT_EQ(states_, want);
    EXPECT_EQ(m.speed, 4u) << "the demonstration's own options are gone again";
    EXPECT_EQ(m.hidden, 2u);
    EXPECT_EQ(m.scroll, 1u);
    EXPECT_EQ(m.style, 1);
    EXPECT_EQ(g_game_w.beginner_selected, 1);
  });
}

TEST_F(FrontEndRun, TheMenuMarksItsNewEntriesAndThePlayersCalorieChecks) {
  run_game([&] {
    ASSERT_TRUE(module_run_power_on());
    SaveData.HideFlag[1] |= 1u << 31; // flag 63: endless is new
    SaveData.HideFlag[2] |= 1u << 0;  // flag 64: challenge is new
    SaveData.wk_save[0].calorie_check = 1;
    SaveData.wk_save[1].calorie_check = 1;
    g_game_w.menu_num = 4;
    g_game_w.last_data_addr = ee_ptr(LOAD_AREA_ADDR, 1);
    g_sys_w.u_counter = 0;
    mode_menu_init();
    for (int f = 0; f < 40; f++) {
      module_run_frame_begin();
      g_sys_w.v_counter++, g_sys_w.s_counter++, g_sys_w.u_counter++;
      EXPECT_EQ(mode_menu_step(), 0);
      module_run_frame_end();
    }
    shot("mode_menu_marks");
  });
}

} // namespace
