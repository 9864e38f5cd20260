// The attract loop on the disc the build made: from power-on without a
// memory card through the opening (its rows in order), the boot's card
// question, the logos and the first cycle with the demonstration play,
// the second cycle with the camera demo movie, the camera demo loader's
// steps, the end of the run in attract-only play,
// and the pictures of the scenes the loop never reaches by itself: the
// ranking's eight pages and the banner strip, kept beside this test (a run
// with --rebaseline or VORLANTE_REBASELINE=1 writes them afresh; a failing
// run writes the picture it got beside the kept one, as NAME.got.png).
#include "src/CS/attract.h"
#include "src/CS/game_flow.h"
#include "src/CS/modes.h"
#include "src/CS/opening.h"
#include "src/CS/scene.h"

#include "core/file.h"               // file_read, disc_file
#include "core/mem_map.h"            // LOAD_AREA_ADDR
#include "core/resident.h"           // tex_bank_load
#include "core/util.h"               // fader_out_done
#include "core/sys_w.h"              // u_counter
#include "data/minfo.h"              // minfo_index_of_dance
#include "data/popular.h"            // popular_add
#include "data/savedata.h"           // SaveData.high_score
#include "platform/gs/gs.h"          // the displayed picture
#include "src/AM/q840/play/game_w.h" // state
#include "tests/src/CS/flow_run.h"   // no card, the test's controller
#include "tests/src/modules/module_run.h" // power-on on the built disc
#include "tests/support/run_game.h"
#include "tests/support/kept_picture.h" // test_kept_picture

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class AttractRun : public FlowRunTest {
 protected:
  s32* ctx() { return scene_ctx() + 3; }

  // One frame of the whole game (the top machine) with `buttons` held.
  void game_frame(u16 buttons = 0) {
    top_frame(buttons);
    note();
  }
  // One frame of the attract machine alone.
  void attract_frame() {
    module_run_frame_begin();
    g_sys_w.v_counter++, g_sys_w.s_counter++, g_sys_w.u_counter++;
    attract_flow_step(ctx());
    module_run_frame_end();
  }
  void note() {
    if (mode_flow_state() != 0) return;
    if (states_.empty() || states_.back() != ctx()[0]) states_.push_back(ctx()[0]);
    if (ctx()[0] != ATTRACT_OPENING) return;
    if (pOpening->init_ok && (rows_.empty() || rows_.back() != pOpening->Mode)) rows_.push_back(pOpening->Mode);
    int phase = pOpening->StepOpening;
    if (phases_.empty() || phases_.back() != phase) {
      // A row change starts only once the fade-out is down.
      if (!phases_.empty() && phases_.back() == 3) {
        EXPECT_EQ(fader_out_done(), 1) << "row " << pOpening->Mode;
      }
      phases_.push_back(phase);
    }
  }

  void shot(const std::string& name) {
    test_kept_picture(ATTRACT_SCENES, name, test_display_picture(), GS_PICTURE_W, GS_PICTURE_H);
  }

  void bank1() {
    for (int f = 0; f < 600 && tex_bank_load(1) != 1; f++) {
      module_run_frame_begin();
      module_run_frame_end();
    }
  }

  std::vector<int> states_, rows_, phases_;
};

TEST_F(AttractRun, FromPowerOnTheOpeningTheCardQuestionTheLogosAndTheFirstCycle) {
  run_game([&] {
    g_module_run_draw = false;
    ASSERT_TRUE(module_run_power_on());
    // The boot's no-card question is answered "continue"; START is pressed
    // now and then, which the opening and the logos do not take.
    int f = 0;
    for (; f < 3000 && !(mode_flow_state() == 0 && ctx()[0] == ATTRACT_PICTURE); f++) {
      u16 b = 0;
      if (pOpening->msg_id >= 0 && f % 20 == 0) b = PAD_LEFT;
      if (pOpening->msg_id >= 0 && f % 20 == 4) b = PAD_CIRCLE;
      if (f % 100 == 50) b = PAD_START;
      game_frame(b);
    }
    ASSERT_EQ(ctx()[0], ATTRACT_PICTURE);
    EXPECT_EQ(g_game_w.state, 31);
    EXPECT_EQ(rows_, (std::vector<int>{OPENING_ROW_LOGO, OPENING_ROW_SYSDATA, OPENING_ROW_EDIT, OPENING_ROW_WORKOUT}))
        << "the logos, then the card rows";
    EXPECT_EQ(SaveData.nBoot, 1u) << "the system-data row counted the boot";
    // The resource load, then each row's start, run and change, then the end.
    EXPECT_EQ(phases_, (std::vector<int>{0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 4}));
    // One cycle: the title picture, the movie, picture 43 while the
    // demonstration loads, the reload, the demonstration play, the camera
    // play, the reload and the title pictures; then picture 44 again.
    for (int n = 0; n < 9000 && !(states_.size() > 3 && states_.back() == ATTRACT_PICTURE && ctx()[1] == 2); n++)
      game_frame();
    EXPECT_EQ(states_, (std::vector<int>{ATTRACT_OPENING, ATTRACT_LOGOS, ATTRACT_PICTURE, ATTRACT_TITLE_PICT,
                                         ATTRACT_TITLE_MOVIE, ATTRACT_LOAD, ATTRACT_RELOAD, ATTRACT_DEMO,
                                         ATTRACT_CAMERA_PLAY, ATTRACT_RELOAD, ATTRACT_TITLE, ATTRACT_PICTURE}));
    EXPECT_EQ(attract_alt_flag_get(), 1) << "the camera demo movie comes next";
    // START leaves for the mode menu.
    game_frame(PAD_START);
    game_frame();
    EXPECT_EQ(mode_flow_state(), 16);
    g_module_run_draw = true;
  });
}

// The first cycle (above) ends with the camera demo movie next: the second
// cycle, from the loading picture on, plays the movie in place of the
// demonstration and hands the next cycle back to it.
TEST_F(AttractRun, TheSecondCyclePlaysTheCameraDemoMovie) {
  run_game([&] {
    // The state trace alone: nothing is drawn.
    g_module_run_draw = false;
    ASSERT_TRUE(module_run_power_on());
    bank1();
    g_sys_w.u_counter = 0;
    attract_alt_flag_set(1);
    attract_flow_begin_at(ctx(), ATTRACT_LOAD, 2);
    std::vector<int> states{ctx()[0]};
    int world = -1;
    for (int f = 0; f < 12000 && ctx()[0] != ATTRACT_PICTURE; f++) {
      attract_frame();
      if (states.back() == ctx()[0]) continue;
      states.push_back(ctx()[0]);
      if (ctx()[0] == ATTRACT_CAMERA_PLAY) world = g_game_w.world;
    }
    attract_flow_term(ctx());
    EXPECT_EQ(states, (std::vector<int>{ATTRACT_LOAD, ATTRACT_RELOAD, ATTRACT_CAMERA_MOVIE, ATTRACT_CAMERA_PLAY,
                                        ATTRACT_RELOAD, ATTRACT_TITLE, ATTRACT_PICTURE}));
    EXPECT_EQ(attract_alt_flag_get(), 0) << "the demonstration play comes next";
    EXPECT_EQ(world, 1) << "the camera play's world follows the loop counter";
    g_module_run_draw = true;
  });
}

TEST_F(AttractRun, TheCameraDemoLoaderWaitsThenPassesFromStepOneToThree) {
  run_game([&] {
    g_module_run_draw = false;
    ASSERT_TRUE(module_run_power_on());
    attract_eyetoy_load_reset();
    std::vector<int> steps;
    int done = 0;
    for (int f = 0; f < 3000 && !done; f++) {
      module_run_frame_begin();
      done = attract_eyetoy_load();
      module_run_frame_end();
      if (steps.empty() || steps.back() != attract_eyetoy_load_step_get()) steps.push_back(attract_eyetoy_load_step_get());
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(steps, (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 10}));
    g_module_run_draw = true;
  });
}

TEST_F(AttractRun, TheDemonstrationLoaderRetriesARefusedRead) {
  run_game([&] {
    g_module_run_draw = false;
    ASSERT_TRUE(module_run_power_on());
    attract_demo_load_reset();
    std::vector<int> steps;
    int done = 0;
    bool refused = false, foreign = false;
    int held = 0;
    for (int f = 0; f < 3000 && !done; f++) {
      module_run_frame_begin();
      if (attract_demo_load_step_get() == 3 && !refused) {
        // Another read holds the reader: the animation's read is refused
        // and asked again on the following frames, until the reader is free.
        ASSERT_EQ(file_read(disc_file(1), LOAD_AREA_ADDR), 1);
        refused = foreign = true;
      }
      if (foreign) foreign = file_read_wait() == 0;
      done = attract_demo_load();
      if (foreign && attract_demo_load_step_get() == 3) held++;
      module_run_frame_end();
      if (steps.empty() || steps.back() != attract_demo_load_step_get()) steps.push_back(attract_demo_load_step_get());
    }
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(refused);
    EXPECT_GT(held, 0) << "the loader waited for the reader";
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    g_module_run_draw = true;
  });
}

TEST_F(AttractRun, InAttractOnlyPlayTheTitlePicturesEndTheRun) {
  run_game([&] {
    g_module_run_draw = false;
    ASSERT_TRUE(module_run_power_on());
    bank1();
    g_module_run_demo.playmode = 1;
    g_sys_w.u_counter = 0;
    attract_flow_begin_at(ctx(), ATTRACT_TITLE, 1);
    for (int f = 0; f < 361; f++) attract_frame();
    EXPECT_EQ(ctx()[0], ATTRACT_PICTURE);
    EXPECT_EQ(sysDemoGetEndScreenRequest(), 2);
    attract_flow_term(ctx());
    g_module_run_demo.playmode = 0;
    g_module_run_draw = true;
  });
}

TEST_F(AttractRun, TheRankingsEightPagesAndTheBannerStrip) {
  run_game([&] {
    ASSERT_TRUE(module_run_power_on());
    bank1();
    // Names from the card: full, short (a zero inside), and bytes the font
    // has no glyph for, which draw as nothing.
    static const char k_names[5][4] = {{'A', 'C', 'E', '!'}, {'B', 'O', 0, 0}, {'\x01', 'Z', '\xFF', 'Q'},
                                       {'M', 'I', 'K', 'A'}, {'9', '9', '9', '9'}};
    for (int k = 0; k < 8; k++)
      for (int r = 0; r < 5; r++) {
        G_RANKING_W_& e = SaveData.high_score[5 * k + r];
        std::memcpy(e.name, k_names[r], 4);
        e.score = k % 2 == 0 ? 987654321u - 111111u * r - k : 20000u + 1000u * r + k;
      }
    g_sys_w.u_counter = 0;
    attract_flow_begin_at(ctx(), ATTRACT_RANKING, 1);
    for (int page = 0; page < 8; page++) {
      // Each page in its standing phase, every row in place.
      g_sys_w.u_counter = 360 * page + 199;
      attract_frame();
      attract_frame();
      shot("ranking_" + std::to_string(page));
    }
    attract_flow_term(ctx());
    g_sys_w.u_counter = 0;
    // The strip's list: the five most popular songs, best first, the song
    // table's order among equals, places 1 to 5 (picture 48's badges).
    popular_add(12, 9);
    popular_add(30, 5);
    popular_add(7, 5);
    attract_flow_begin_at(ctx(), ATTRACT_BANNERS, 1);
    int n = 0;
    const StripRow* rows = attract_banner_rows(&n);
    ASSERT_EQ(n, ATTRACT_STRIP_PLACES);
    std::vector<int> songs, places;
    for (int i = 0; i < n; i++) songs.push_back(static_cast<int>(rows[i].banner)), places.push_back(rows[i].place);
    EXPECT_EQ(songs[0], 12);
    EXPECT_EQ(songs[1], minfo_index_of_dance(7) < minfo_index_of_dance(30) ? 7 : 30);
    EXPECT_EQ(places, (std::vector<int>{1, 2, 3, 4, 5}));
    for (int f = 0; f < 80; f++) attract_frame();
    shot("banner_strip");
    attract_flow_term(ctx());
  });
}

} // namespace
