// Edit mode on the disc the build made, from power-on, with a formatted
// empty card and a controller the test holds: the library's creation
// question, yes (the card then holds the library folder with its icons and
// a one-folder data file), the top menu, new data on the first song with
// its player types and base charts, the help pages of every category and
// out of the mode. A few screens are compared with the pictures kept
// beside this test (VORLANTE_REBASELINE=1 writes them afresh; a failing
// run writes the picture it got as NAME.got.png).
#include "edit/edit.h"      // edit_tempo_beat_to_time, the chart
#include "edit/edit_card.h" // EDIT_LIB_FOLDER, the icon sizes, edit_card_shown
#include "edit/edit_lib.h"  // edit_lib_file_size, edit_lib_get_work
#include "edit/edit_mode.h"
#include "edit/edit_seq.h" // the sequence editor's sub-states
#include "edit/edit_work.h"

#include "core/pad.h"                     // the button bits
#include "platform/gs/gs.h"               // the displayed picture
#include "platform/mc/mc_card.h"          // mc_card_format, mc_card_stat
#include "src/AM/q840/play/game_w.h"      // g_game_w.state
#include "tests/src/CS/flow_run.h"        // the test's controller
#include "tests/src/modules/module_run.h" // power-on on the built disc
#include "tests/support/kept_picture.h"   // test_kept_picture
#include "tests/support/run_game.h"
#include "tests/support/test_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr s16 SCENE_EDIT = 49;

class EditScenesRun : public FlowRunTest {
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
  static void frames(int n) {
    for (int i = 0; i < n; i++) frame();
  }
  static void tap(u16 b, int after = 1) {
    frame(b);
    frames(after);
  }
  static EditWork& W() { return *edit_get_work(); }
  // Frames until the edit state is `state` (at most `limit`).
  static bool until(int state, int limit = 600, u16 hold = 0) {
    for (int f = 0; f < limit && W().edit_state != state; f++) frame(hold);
    return W().edit_state == state;
  }
  // Edit mode entered on the formatted card `card` in slot 1, nothing
  // drawn, up to the library's creation question.
  static bool enter_on(const std::string& card) {
    host_mc_insert(0, card);
    g_module_run_draw = false;
    edit_init();
    g_game_w.state = SCENE_EDIT;
    return until(EDIT_ST_CREATE_ASK, 900);
  }
  // Yes to the card job's own question (save?) and on past its notices,
  // up to the top menu.
  static void answer_card_job() {
    for (int f = 0; f < 900 && W().edit_state != EDIT_ST_TOP; f++) {
      EditCardShown shown = edit_card_shown();
      int m = shown.msg;
      u16 b = 0;
      if (shown.yesno) b = edit_lib_get_work()->yesno == 1 ? PAD_CIRCLE : PAD_LEFT;
      else if (m >= 0 && m != 3 && m != 4 && m != 5 && m != 10) b = PAD_CIRCLE;
      tap(b);
    }
  }
  static void shot(const std::string& name) {
    test_kept_picture(EDIT_SCENES, name, test_display_picture(), GS_PICTURE_W, GS_PICTURE_H);
  }
  // A blank card formatted and the library created on it: yes to the
  // creation question (yes is on the left) and to the card job's own, up to
  // the top menu. With a name, the question is drawn and kept as that picture.
  static void create_library(const std::string& card, const char* question_shot = nullptr) {
    std::string error;
    ASSERT_TRUE(mc_card_format(card, &error)) << error;
    ASSERT_TRUE(enter_on(card));
    g_module_run_draw = question_shot != nullptr;
    frames(20);
    if (question_shot) shot(question_shot);
    tap(PAD_LEFT, 2);
    tap(PAD_CIRCLE);
    g_module_run_draw = false;
    answer_card_job();
    ASSERT_EQ(W().edit_state, EDIT_ST_TOP);
  }
};

TEST_F(EditScenesRun, CreateTheLibraryThenTopMenuNewDataHelpAndOut) {
  std::string card = test_dir() + "/card";
  run_game([&] {
    ASSERT_TRUE(module_run_power_on());
    ASSERT_NO_FATAL_FAILURE(create_library(card, "create_question"));
    McEntry e;
    ASSERT_TRUE(mc_card_stat(card, {EDIT_LIB_FOLDER, EDIT_LIB_FOLDER}, &e));
    EXPECT_EQ(e.size, edit_lib_file_size(1)) << "a one-folder data file";
    ASSERT_TRUE(mc_card_stat(card, {EDIT_LIB_FOLDER, "icon.sys"}, &e));
    EXPECT_EQ(e.size, EDIT_ICON_SYS_BYTES);
    ASSERT_TRUE(mc_card_stat(card, {EDIT_LIB_FOLDER, "output.ico"}, &e));
    EXPECT_EQ(e.size, EDIT_ICON_BYTES);

    // The top menu once its bars have slid in.
    g_module_run_draw = true;
    frames(50);
    shot("top_menu");
    // New data: the first song with its banner, then the player types,
    // a chart of the song, and the base charts it offers.
    tap(PAD_CIRCLE);
    ASSERT_TRUE(until(EDIT_ST_NEW, 60));
    frames(40);
    shot("new_data_song");
    tap(PAD_CIRCLE, 10);
    EXPECT_EQ(W().new_step, 2);
    tap(PAD_CIRCLE, 10);
    EXPECT_EQ(W().new_step, 3);
    tap(PAD_CIRCLE, 20);
    EXPECT_EQ(W().new_step, 4);
    shot("new_data_base");
    // Back out to the top menu, down to help.
    for (int k = 0; k < 3; k++) tap(PAD_CROSS, 4);
    EXPECT_EQ(W().new_step, 0);
    tap(PAD_CROSS);
    ASSERT_TRUE(until(EDIT_ST_TOP, 60));
    g_module_run_draw = false;
    frames(40);
    for (int k = 0; k < 4; k++) tap(PAD_DOWN, 2);
    EXPECT_EQ(W().top_item, 4);
    tap(PAD_CIRCLE);
    ASSERT_TRUE(until(EDIT_ST_HELP, 60));
    frames(40);
    // Every category in turn; the first and the area menu's pages kept.
    for (int c = 0; c < 9; c++) {
      EXPECT_EQ(W().help_category, c);
      if (c == 0 || c == 3) {
        g_module_run_draw = true;
        if (c == 3) tap(PAD_DOWN, 2), tap(PAD_DOWN, 30);
        else frames(30);
        shot(c == 0 ? "help_controls" : "help_area_menu");
        g_module_run_draw = false;
      }
      tap(PAD_RIGHT, 12);
    }
    EXPECT_EQ(W().help_category, 0) << "nine categories round";
    // Out: back to the top menu, then cross leaves the mode.
    tap(PAD_CROSS);
    ASSERT_TRUE(until(EDIT_ST_TOP, 60));
    frames(30);
    tap(PAD_CROSS);
    int r = 0;
    for (int f = 0; f < 120 && r == 0; f++) r = frame();
    EXPECT_EQ(r, 1) << "the mode ends";
    g_game_w.state = 0;
  });
}

// A recording run of the sequence editor on the same disc and card: a new
// empty chart on the first song, area marks on rows 32 and 40, Start. The
// run's song start waits for the disc reader and the song's load, starts
// the play counters at the run's start one measure before the marks, and
// from then on the position follows the song clock; an overwrite press
// writes its arrow on the quarter grid at the pressed moment; the run ends
// by itself one beat past the end mark and the screen comes back to the
// step editor. Nothing is drawn.
TEST_F(EditScenesRun, AnOverwriteRunStartsTheSongAndWritesOnTheGrid) {
  std::string card = test_dir() + "/card";
  run_game([&] {
    ASSERT_TRUE(module_run_power_on());
    ASSERT_NO_FATAL_FAILURE(create_library(card));
    // New data: the first song, single, an empty chart.
    frames(40);
    tap(PAD_CIRCLE, 40);
    tap(PAD_CIRCLE, 10);
    tap(PAD_CIRCLE, 10);
    tap(PAD_LEFT, 4);
    tap(PAD_CIRCLE);
    ASSERT_TRUE(until(EDIT_ST_SEQ, 60));
    for (int f = 0; f < 60 && W().next_state != 0; f++) frame();
    EditWork& w = W();
    w.seq_state = EDIT_SEQ_EDIT, w.work_side = 0;
    w.rec_type = 1, w.repeat = 0, w.unit = 0;
    w.area_start = 32, w.area_end = 40, w.area_start_side = w.area_end_side = 0;
    tap(PAD_START);
    ASSERT_EQ(w.seq_state, EDIT_SEQ_REC_START);
    EXPECT_EQ(w.play_pos, 16 * 256 + w.begin_ofs) << "one measure before the start mark";
    EXPECT_EQ(w.play_end, 40 * 256);
    s32 start = w.play_pos;
    for (int f = 0; f < 240 && w.seq_state != EDIT_SEQ_REC; f++) frame();
    ASSERT_EQ(w.seq_state, EDIT_SEQ_REC) << "the song starts";
    const play_w& pw = g_game_w.player[0].play_work;
    EXPECT_EQ(pw.beat_counter, start) << "the play counters start at the run's start";
    EXPECT_EQ(pw.music_counter, edit_tempo_beat_to_time(edit_tempo_table, start));
    // The position follows the song clock: it rises, and reaches the
    // marks' rows.
    for (int f = 0; f < 600 && w.play_pos < 33 * 256 + 64; f++) frame();
    ASSERT_GE(w.play_pos, 33 * 256 + 64);
    EXPECT_LT(w.play_pos, 34 * 256);
    // A Circle press a quarter of a step past row 33 writes row 32 (the
    // quarter below a step one past it).
    tap(PAD_CIRCLE);
    EXPECT_EQ(edit_step_seq[32], 0x02);
    EXPECT_EQ(edit_step_seq[33], 0x00);
    // The run ends one beat past the end mark and fades back.
    for (int f = 0; f < 900 && w.seq_state != EDIT_SEQ_EDIT; f++) frame();
    ASSERT_EQ(w.seq_state, EDIT_SEQ_EDIT);
    EXPECT_GT(w.play_pos, 40 * 256 + 1024);
    EXPECT_EQ(w.recording, 0);
    EXPECT_EQ(edit_step_seq[32], 0x02) << "the written arrow stays";
    g_game_w.state = 0;
  });
}

} // namespace
