// A recording run of the sequence editor on the disc the build made, from
// power-on with a formatted card and a controller the test holds: a new
// empty chart on the first song, area marks on rows 32 and 40, Start. The
// run's song start waits for the disc reader and the song's load, starts
// the play counters at the run's start one measure before the marks, and
// from then on the position follows the song clock; an overwrite press
// writes its arrow on the quarter grid at the pressed moment; the run ends
// by itself one beat past the end mark and the screen comes back to the
// step editor. Nothing is drawn.
#include "edit/edit.h"
#include "edit/edit_card.h" // edit_card_shown
#include "edit/edit_lib.h"  // edit_lib_get_work
#include "edit/edit_mode.h"
#include "edit/edit_seq.h"
#include "edit/edit_work.h"

#include "core/pad.h"                     // the button bits
#include "platform/mc/mc_card.h"          // mc_card_format
#include "src/AM/q840/play/game_w.h"      // g_game_w
#include "tests/src/CS/flow_run.h"        // the test's controller
#include "tests/src/modules/module_run.h" // power-on on the built disc
#include "tests/support/run_game.h"
#include "tests/support/test_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr s16 SCENE_EDIT = 49;

class EditSeqRun : public FlowRunTest {
 protected:
  static int frame(u16 buttons = 0) {
    g_test_pad_buttons = buttons;
    module_run_frame_begin();
    g_sys_w.v_counter++;
    g_sys_w.s_counter++;
    int r = Control_Edit();
    module_run_frame_end();
    return r;
  }
  static void tap(u16 b, int after = 1) {
    frame(b);
    for (int i = 0; i < after; i++) frame();
  }
  static EditWork& W() { return *edit_get_work(); }
  // Frames until `done` holds (at most `limit`), holding `hold`.
  template <typename F> static bool until(F done, int limit, u16 hold = 0) {
    for (int f = 0; f < limit && !done(); f++) frame(hold);
    return done();
  }
};

TEST_F(EditSeqRun, AnOverwriteRunStartsTheSongAndWritesOnTheGrid) {
  std::string card = test_dir() + "/card";
  run_game([&] {
    ASSERT_TRUE(module_run_power_on());
    std::string error;
    ASSERT_TRUE(mc_card_format(card, &error)) << error;
    host_mc_insert(0, card);
    g_module_run_draw = false;
    edit_init();
    g_game_w.state = SCENE_EDIT;
    // The library's creation: yes, and yes to the card job's questions.
    ASSERT_TRUE(until([] { return W().edit_state == EDIT_ST_CREATE_ASK; }, 900));
    for (int k = 0; k < 20; k++) frame();
    tap(PAD_LEFT, 2);
    tap(PAD_CIRCLE);
    for (int f = 0; f < 900 && W().edit_state != EDIT_ST_TOP; f++) {
      EditCardShown shown = edit_card_shown();
      u16 b = 0;
      if (shown.yesno) b = edit_lib_get_work()->yesno == 1 ? PAD_CIRCLE : PAD_LEFT;
      else if (shown.msg >= 0 && shown.msg != 3 && shown.msg != 4 && shown.msg != 5 && shown.msg != 10) b = PAD_CIRCLE;
      tap(b);
    }
    ASSERT_EQ(W().edit_state, EDIT_ST_TOP);
    // New data: the first song, single, an empty chart.
    for (int k = 0; k < 40; k++) frame();
    tap(PAD_CIRCLE, 40);
    tap(PAD_CIRCLE, 10);
    tap(PAD_CIRCLE, 10);
    tap(PAD_LEFT, 4);
    tap(PAD_CIRCLE);
    ASSERT_TRUE(until([] { return W().edit_state == EDIT_ST_SEQ && W().next_state == 0; }, 120));
    EditWork& w = W();
    w.seq_state = EDIT_SEQ_EDIT, w.work_side = 0;
    w.rec_type = 1, w.repeat = 0, w.unit = 0;
    w.area_start = 32, w.area_end = 40, w.area_start_side = w.area_end_side = 0;
    tap(PAD_START);
    ASSERT_EQ(w.seq_state, EDIT_SEQ_REC_START);
    EXPECT_EQ(w.play_pos, 16 * 256 + w.begin_ofs) << "one measure before the start mark";
    EXPECT_EQ(w.play_end, 40 * 256);
    s32 start = w.play_pos;
    ASSERT_TRUE(until([&] { return w.seq_state == EDIT_SEQ_REC; }, 240)) << "the song starts";
    const play_w& pw = g_game_w.player[0].play_work;
    EXPECT_EQ(pw.beat_counter, start) << "the play counters start at the run's start";
    EXPECT_EQ(pw.music_counter, edit_tempo_beat_to_time(edit_tempo_table, start));
    // The position follows the song clock: it rises, and reaches the
    // marks' rows.
    ASSERT_TRUE(until([&] { return w.play_pos >= 33 * 256 + 64; }, 600)) << w.play_pos;
    EXPECT_LT(w.play_pos, 34 * 256);
    // A Circle press a quarter of a step past row 33 writes row 32 (the
    // quarter below a step one past it).
    tap(PAD_CIRCLE);
    EXPECT_EQ(edit_step_seq[32], 0x02);
    EXPECT_EQ(edit_step_seq[33], 0x00);
    // The run ends one beat past the end mark and fades back.
    ASSERT_TRUE(until([&] { return w.seq_state == EDIT_SEQ_EDIT; }, 900));
    EXPECT_GT(w.play_pos, 40 * 256 + 1024);
    EXPECT_EQ(w.recording, 0);
    EXPECT_EQ(edit_step_seq[32], 0x02) << "the written arrow stays";
    g_game_w.state = 0;
  });
}

} // namespace
