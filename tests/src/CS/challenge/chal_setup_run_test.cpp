// The challenge set-up run on the disc the build made: the data file read,
// the messages decoded, the pictures registered and every song measured,
// then a subject's song load and its retry, and on to the style menu,
// whose cancel leaves the mode.
#include "src/CS/challenge/chal_sys.h"
#include "src/CS/challenge/chal_file.h"

#include "core/pad.h"                     // PAD_CROSS
#include "platform/cdvd/cdvd.h"           // host_cdvd_reads
#include "platform/iop/sound_driver.h"    // host_sd_set_request_trace
#include "render/spr.h"                   // spr_get
#include "src/CS/game_flow.h"             // usr_work
#include "tests/src/CS/flow_run.h"        // no card, the test's controller
#include "tests/src/modules/module_run.h" // power-on on the built disc
#include "tests/support/run_game.h"

#include <gtest/gtest.h>

#include <algorithm> // find
#include <cstring>   // strlen
#include <vector>

namespace {

class ChalSetupRun : public FlowRunTest {};

std::vector<u32> g_codes;
void trace(u32 code, void*) { g_codes.push_back(code); }
bool heard(u32 code) { return std::find(g_codes.begin(), g_codes.end(), code) != g_codes.end(); }

// One frame of the system with the mode's step.
int step_frame() {
  module_run_frame_begin();
  int r = ChallengeStep();
  module_run_frame_end();
  return r;
}

TEST_F(ChalSetupRun, ReadsTheFileAndMeasuresEverySong) {
  run_game([&] {
    ASSERT_TRUE(module_run_power_on());
    g_module_run_draw = false;
    g_codes.clear();
    host_sd_set_request_trace(trace, nullptr);
    ChallengeInit();
    int frames = 0;
    for (; frames < 2000 && step0 == CHAL_SCREEN_SETUP; frames++) EXPECT_EQ(step_frame(), 0);
    ASSERT_EQ(step0, CHAL_SCREEN_STYLE) << frames << " frames";
    ChalWork* w = chal_get_work();
    EXPECT_EQ(w->syscnt, static_cast<u32>(frames));
    EXPECT_EQ(usr_work[CHAL_USR_MODE_QUIT], 1u);
    EXPECT_EQ(w->loaded_music_num, -1);
    EXPECT_EQ(w->vs_subj.level, -1);
    EXPECT_GT(std::strlen(chal_get_message_data_addr(CHAL_MSG_TASK_FIRST)), 0u);
    EXPECT_GE(w->genwnd_tex_id, 0);
    for (int s = CHAL_SPRITE_FIRST; s < CHAL_SPRITE_FIRST + CHAL_PICTURES; s++)
      EXPECT_EQ(spr_get(s)->state, 1) << "sprite " << s;
    // Every song of the game is a few bars long at least; the charts were
    // decoded behind the pictures and the bump pointer put back.
    for (int i = 0; i < 66; i++) {
      EXPECT_GT(w->max_bar[i], 4) << "song " << i + 1;
      EXPECT_LT(w->max_bar[i], 200) << "song " << i + 1;
    }
    EXPECT_EQ(w->max_bar[66], 0);
    EXPECT_EQ(g_game_w.last_data_addr, w->free_mem_addr);
    EXPECT_GT(w->free_mem_addr, chal_bump_start());
    EXPECT_EQ(step_frame(), 0);
    EXPECT_TRUE(heard(21)) << "the set-up's closing sound";
    // A subject's song and background load from the disc; a retry of the
    // same subject finds them loaded and reads nothing.
    w->music_num = 4;
    chal_func_set_g_game_w();
    for (int retry = 0; retry < 2; retry++) {
      SCOPED_TRACE(retry);
      host_cdvd_clear_reads();
      chal_func_init_play_pre_load();
      int calls = 1;
      while (calls < 600 && chal_func_play_pre_load() == 0) {
        module_run_frame_begin();
        module_run_frame_end();
        calls++;
      }
      ASSERT_LT(calls, 600);
      EXPECT_EQ(w->loaded_music_num, 4);
      EXPECT_EQ(host_cdvd_reads().empty(), retry == 1);
      if (retry == 1) { EXPECT_EQ(calls, 2); }
    }
    // Cancelling the style menu fades out and leaves the mode.
    for (int f = 0; f < 20; f++) step_frame();
    g_test_pad_buttons = PAD_CROSS;
    step_frame();
    g_test_pad_buttons = 0;
    for (int f = 0; f < 80 && step0 != CHAL_SCREEN_LEAVE; f++) step_frame();
    EXPECT_EQ(step0, CHAL_SCREEN_LEAVE);
    EXPECT_EQ(step_frame(), 1);
    ChallengeFinish();
    step_frame();
    EXPECT_EQ(g_game_w.challenge_flag, 0);
    EXPECT_TRUE(heard(0xF101)) << "the term's request";
    host_sd_set_request_trace(nullptr, nullptr);
    g_module_run_draw = true;
  });
}

} // namespace
