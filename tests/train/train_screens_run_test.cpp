// The training screens on the disc the build made, with two controllers
// the test holds: the menu at rest, mid-scroll after a bar change, with
// its help line scrolling and with the option window open; the card
// screen listing a library put in memory; a run in SINGLE from the second
// controller with the reverse scroll and one in DOUBLE with Boost; the
// result with its pop-up open and CHECK in both views. Only the frames
// kept as pictures are drawn. The pictures are compared with the ones kept
// beside this test (VORLANTE_REBASELINE=1 writes them afresh; a failing
// run writes NAME.got.png beside the kept one).
#include "train/train.h"
#include "train/train_draw.h"

#include "core/main/seams.h"              // game_seams_install
#include "core/pad.h"                     // PAD_*
#include "data/minfo.h"                   // minfo_get
#include "edit/edit_lib.h"                // the library image
#include "platform/gs/gs.h"               // the displayed picture
#include "src/AM/q840/play/game_w.h"      // g_game_w
#include "tests/src/CS/flow_run.h"        // no card, the test's controller
#include "tests/src/modules/module_run.h" // power-on on the built disc
#include "tests/support/kept_picture.h"   // test_kept_picture
#include "tests/support/run_game.h"
#include "tests/support/test_dir.h"   // test_dir

#include <gtest/gtest.h>

#include <cstring> // memcpy, memset
#include <string>

namespace {

u16 g_pad2_buttons;
void pad2_poll(void*, u64, HostPadInput* in) {
  in->present = true;
  in->kind = HOST_PAD_DIGITAL;
  in->buttons = g_pad2_buttons;
}
const HostPadSource k_pad2 = {pad2_poll, nullptr, nullptr};

class TrainScreensRun : public FlowRunTest {
 protected:
  void SetUp() override {
    FlowRunTest::SetUp();
    // A blank card stays in the first slot: the card screen sees no change.
    host_mc_set_folder(0, test_dir() + "card0");
    host_mc_reset();
    g_pad2_buttons = 0;
    host_pad_set_source(1, &k_pad2);
  }
  void TearDown() override {
    host_pad_set_source(1, nullptr);
    FlowRunTest::TearDown();
  }
  static TrainWork& W() { return *train_get_work(); }
  static void frame(u16 pad1 = 0, u16 pad2 = 0) {
    g_test_pad_buttons = pad1;
    g_pad2_buttons = pad2;
    module_run_frame_begin();
    g_sys_w.s_counter++;
    g_sys_w.u_counter++;
    g_sys_w.v_counter++;
    train_mode_main();
    module_run_frame_end();
  }
  static void frames(int n) {
    for (int i = 0; i < n; i++) frame();
  }
  static void tap(u16 b, int n = 1) {
    for (int i = 0; i < n; i++) {
      frame(b);
      frame();
    }
  }
  // Runs to the run's set-up and draws its first frames: the lanes' pictures
  // go to VRAM through the uploads those frames send.
  static bool run_set_up() {
    for (int f = 0; f < 300 && W().loop_state != TRAIN_LOOP_RUN_SETUP; f++) frame();
    if (W().loop_state != TRAIN_LOOP_RUN_SETUP) return false;
    g_module_run_draw = true;
    frames(4);
    g_module_run_draw = false;
    return true;
  }
  // Runs until the loop is in `state` with no fade left, at most `limit`.
  static bool reach(u8 state, int limit) {
    for (int f = 0; f < limit; f++) {
      if (W().loop_state == state && W().fade_tag == 0) return true;
      frame();
    }
    return false;
  }
  // A few drawn frames, the last one kept (the lanes' prepared sprites
  // need some frames drawn in a row).
  static void shot(const std::string& name, int drawn = 2) {
    g_module_run_draw = true;
    frames(drawn);
    test_kept_picture(TRAIN_SCENES, name, test_display_picture(), GS_PICTURE_W, GS_PICTURE_H);
    g_module_run_draw = false;
  }

  // Folder 0 of the library: a chart whose title block holds a long title
  // with a '(' (entry 0, under the cursor) and two more charts.
  static void put_library() {
    edit_lib_reset();
    EditLibImage& im = *edit_lib_get_image();
    im.bank_count = 2;
    u16 verm = minfo_get(0)->verm_num;
    const char* names[3] = {"LONGMIX1", "WARMUP", "DOUBLES"};
    for (int e = 0; e < 3; e++) {
      im.banks[0].used[e * 4] = 1;
      EditLibEntry& en = im.banks[0].entries[e * 4];
      std::memset(en.name, ' ', EDIT_NAME_LEN);
      std::memcpy(en.name, names[e], std::strlen(names[e]));
      en.header = EditSeqHeader{16 + 256 + 64, static_cast<u8>(e == 2 ? 2 : 0), {3, 1, 0}, verm, 0,
                                static_cast<u8>(EDIT_SEQ_FREEZE | EDIT_SEQ_TITLE), {}};
      EditTitleBlock b{};
      b.length = EDIT_TITLE_BLOCK;
      b.present = 1;
      const char* t = "A Very Long Practice Song Title (Extended Studio Club Version)";
      std::memcpy(b.title, t, std::strlen(t));
      std::memcpy(en.data, &b, sizeof b);
    }
    EditLibWork& l = *edit_lib_get_work();
    l.bank = 0;
    l.cursor_col = 0;
    l.cursor_row = 0;
  }
};

TEST_F(TrainScreensRun, MenuCardRunsResultAndCheck) {
  run_game([&] {
    ASSERT_TRUE(module_run_power_on());
    g_module_run_draw = false;
    game_seams_install();
    g_game_w.state = 48;
    g_sys_w.u_counter = 0;
    train_mode_init();
    ASSERT_TRUE(reach(TRAIN_LOOP_MENU, 3000));
    frames(30);
    shot("menu");

    // Bar Start one bar on: the preview is mid-scroll.
    tap(PAD_DOWN, 5);
    ASSERT_EQ(W().cursor, 5);
    tap(PAD_RIGHT);
    EXPECT_NE(W().bar_scroll, 0);
    shot("menu_bar_scroll");
    // Idle on Bar Start: its long help line scrolls.
    frames(150);
    EXPECT_LT(W().help_x, -286);
    shot("menu_help_scroll");

    // The option window, then REVERSE for the first run.
    tap(PAD_UP);
    tap(PAD_CIRCLE);
    ASSERT_EQ(W().options_open, 1);
    frames(10);
    shot("menu_options");
    tap(PAD_DOWN, 5);
    tap(PAD_RIGHT);
    EXPECT_EQ(W().scroll, 1);
    tap(PAD_CROSS);
    ASSERT_EQ(W().options_open, 0);

    // The card screen over a library in memory.
    put_library();
    W().card_open = 1;
    // The slots hold no card: the change that reports is kept away.
    for (int f = 0; f < 30; f++) {
      W().card_changed = 0;
      W().card_phase = 4;
      frame();
    }
    W().card_changed = 0;
    shot("card_list");
    W().card_open = 0;
    W().card_phase = 0;
    frames(30);

    // A SINGLE run started from the second controller, with the reverse
    // scroll, given up by holding START.
    frame(0, PAD_START);
    ASSERT_TRUE(run_set_up());
    ASSERT_TRUE(reach(TRAIN_LOOP_RUN, 600));
    EXPECT_EQ(W().from_second_pad, 1);
    frames(144);
    shot("run_single_second_pad_reverse", 6);
    for (int i = 0; i < 40; i++) frame(PAD_START);
    ASSERT_TRUE(reach(TRAIN_LOOP_MENU, 600));

    // DOUBLE with Boost and the standard scroll, over two bars.
    ASSERT_EQ(W().cursor, 4); // Select Option
    tap(PAD_CIRCLE);
    tap(PAD_DOWN);
    tap(PAD_RIGHT); // Boost ON
    tap(PAD_DOWN, 4);
    tap(PAD_LEFT); // Scroll STANDARD
    tap(PAD_CROSS);
    EXPECT_EQ(W().boost, 1);
    EXPECT_EQ(W().scroll, 0);
    tap(PAD_UP, 3); // Player
    tap(PAD_LEFT);
    ASSERT_EQ(W().player, TRAIN_DOUBLE);
    tap(PAD_DOWN, 4); // Bar Start: bars 11 and 12, where the chart is busy
    tap(PAD_RIGHT, 9);
    tap(PAD_DOWN); // Bar End
    while (W().bar_end > W().bar_start + 1) tap(PAD_LEFT);
    frame(PAD_START);
    ASSERT_TRUE(run_set_up());
    ASSERT_TRUE(reach(TRAIN_LOOP_RUN, 600));
    frames(144);
    shot("run_double_boost", 6);

    // The result with its pop-up open.
    ASSERT_TRUE(reach(TRAIN_LOOP_RESULT, 2000));
    frames(30);
    tap(PAD_CIRCLE);
    ASSERT_EQ(W().result_popup_open, 1);
    frames(20);
    shot("result_popup");

    // CHECK, with the steps' judgements made up for the pictures.
    tap(PAD_DOWN);
    tap(PAD_CIRCLE);
    ASSERT_TRUE(reach(TRAIN_LOOP_CHECK, 300));
    static const s16 k_offsets[8] = {0, -3, 4, -10, 12, -18, 25, 40};
    int k = 0;
    for (int i = 0; i < SEQUENCE_MAX; i++) {
      sequence& r = g_game_w.player[0].sequence_buff[i];
      if (r.kind == SEQ_KIND_END) break;
      if (r.kind < 0) continue;
      s16 o = k_offsets[k++ % 8];
      r.judge_count = o == 40 ? SEQ_MISSED : static_cast<s16>(r.music_count + o);
    }
    frames(20);
    shot("check_judgement");
    tap(PAD_START);
    EXPECT_EQ(W().check_view, 1);
    shot("check_timing");
  });
}

} // namespace
