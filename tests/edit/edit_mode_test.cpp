// Edit mode's top on a host card: an empty card asks to create the library
// and, on yes, holds the library folder with its icons and a one-folder
// data file; a restart on that card reads the library without asking; no
// means leaving; without a card the quit/retry choice quits or starts
// again; a library file of no library's size shows the damaged-data
// message and is left untouched. Then the key pacing and the easing steps
// as tables.
#include "edit/edit_mode.h"

#include "core/pad.h"                // PadWork, pad_init, PAD_*
#include "edit/edit.h"               // edit_window_update
#include "edit/edit_card.h"          // EDIT_LIB_FOLDER, edit_card_shown
#include "edit/edit_lib.h"           // edit_lib_file_size
#include "edit/edit_work.h"          // EditWork
#include "src/AM/q840/play/game_w.h" // g_game_w.state
#include "tests/edit/edit_fixture.h" // EditModeCardTest

#include <functional>
#include <vector>

namespace {

class EditModeTest : public EditModeCardTest {
 protected:
  // The card in the slot for a while, as a player's card is when the mode
  // starts: the driver has seen it and its change is taken.
  static void settle() {
    for (int f = 0; f < 40; f++) {
      sysMcdSetMonitor(1);
      frame();
      sysMcdTakeChanged(mcd_pair(0, 0));
    }
  }

  // Runs edit_main until it reaches `until` (by default the exit, which
  // then only waits for the disc reader); `press` chooses the buttons of
  // the next frame from the state and what the card job shows. The states
  // passed through, in order.
  std::vector<int> run(const std::function<u32(int state, const EditCardShown& shown)>& press,
                       int until = EDIT_ST_EXIT) {
    std::vector<int> states{W().edit_state};
    for (int f = 0; f < 3000; f++) {
      int r = edit_main();
      if (states.back() != W().edit_state) states.push_back(W().edit_state);
      if (r != 0 || W().edit_state == until) return states;
      pads_.trig[0] = static_cast<s32>(press(W().edit_state, edit_card_shown()));
      frame();
    }
    ADD_FAILURE() << "the mode did not reach state " << until;
    return states;
  }
  // Yes to every question (left first while the cursor is on no), circle
  // on every notice the card shows.
  static u32 yes(int state, const EditCardShown& shown) {
    if (state == EDIT_ST_CREATE_ASK) return edit_get_work()->answer == 1 ? u32{PAD_CIRCLE} : u32{PAD_LEFT};
    if (shown.yesno) return edit_lib_get_work()->yesno == 1 ? u32{PAD_CIRCLE} : u32{PAD_LEFT};
    int m = shown.msg;
    return m >= 0 && m != 5 && m != 10 && m != 3 && m != 4 ? u32{PAD_CIRCLE} : 0u;
  }
};

TEST_F(EditModeTest, AnEmptyCardGetsALibraryThatARestartReadsWithoutAsking) {
  insert_formatted();
  settle();
  std::vector<int> states = run(yes);
  EXPECT_EQ(states, (std::vector<int>{EDIT_ST_START, EDIT_ST_RESET, EDIT_ST_FOLDER, EDIT_ST_CREATE_ASK,
                                      EDIT_ST_CREATE, EDIT_ST_SETUP, EDIT_ST_EXIT}));
  McEntry e;
  ASSERT_TRUE(mc_card_stat(card_, {EDIT_LIB_FOLDER, EDIT_LIB_FOLDER}, &e));
  EXPECT_EQ(e.size, edit_lib_file_size(1)) << "a one-folder data file";
  std::vector<u8> sys, ico;
  ASSERT_TRUE(on_card({EDIT_LIB_FOLDER, "icon.sys"}, &sys));
  ASSERT_TRUE(on_card({EDIT_LIB_FOLDER, "output.ico"}, &ico));
  EXPECT_EQ(sys.size(), EDIT_ICON_SYS_BYTES);
  EXPECT_EQ(ico.size(), EDIT_ICON_BYTES);

  // A restart: the library is found and read.
  edit_card_job_abort();
  edit_init();
  host_mc_swap(0, card_);
  settle();
  states = run(yes);
  EXPECT_EQ(states, (std::vector<int>{EDIT_ST_START, EDIT_ST_RESET, EDIT_ST_FOLDER, EDIT_ST_SIZE, EDIT_ST_READ,
                                      EDIT_ST_SETUP, EDIT_ST_EXIT}));
  EXPECT_EQ(edit_lib_get_image()->bank_count, 1);
}

TEST_F(EditModeTest, NoToTheQuestionLeavesTheCardAsItWas) {
  insert_formatted();
  std::vector<int> states = run([](int state, const EditCardShown&) { return state == EDIT_ST_CREATE_ASK ? u32{PAD_CIRCLE} : 0u; });
  EXPECT_EQ(states.back(), EDIT_ST_EXIT);
  EXPECT_FALSE(on_card({EDIT_LIB_FOLDER, EDIT_LIB_FOLDER}));
}

TEST_F(EditModeTest, WithoutACardQuitLeavesAndRetryStartsAgain) {
  // Quit (the cursor as it stands) leaves.
  std::vector<int> states = run([](int, const EditCardShown& s) { return s.msg == 38 ? u32{PAD_CIRCLE} : 0u; });
  EXPECT_EQ(states, (std::vector<int>{EDIT_ST_START, EDIT_ST_RESET, EDIT_ST_FOLDER, EDIT_ST_EXIT}));
  // Retry starts again from the top.
  edit_card_job_abort();
  edit_init();
  int presses = 0;
  states = run(
      [&](int state, const EditCardShown& s) {
        // Left once the choice has been up a few frames, then circle.
        if (state != EDIT_ST_FOLDER || s.msg != 38) return 0u;
        presses++;
        return presses == 3 ? u32{PAD_LEFT} : presses > 4 ? u32{PAD_CIRCLE} : 0u;
      },
      EDIT_ST_START);
  EXPECT_EQ(states, (std::vector<int>{EDIT_ST_START, EDIT_ST_RESET, EDIT_ST_FOLDER, EDIT_ST_START}));
}

TEST_F(EditModeTest, ALibraryFileOfNoLibrarySizeIsShownDamagedAndLeftAlone) {
  insert_formatted();
  std::vector<u8> odd(edit_lib_file_size(2) + 8, 0x5A);
  ASSERT_TRUE(mc_card_mkdir(card_, {EDIT_LIB_FOLDER}));
  ASSERT_TRUE(mc_card_write(card_, {EDIT_LIB_FOLDER, EDIT_LIB_FOLDER}, odd));
  std::vector<int> msgs;
  std::vector<int> states = run([&](int, const EditCardShown& s) {
    int msg = edit_mode_shown_msg() >= 0 ? edit_mode_shown_msg() : s.msg;
    if (msg >= 0 && (msgs.empty() || msgs.back() != msg)) msgs.push_back(msg);
    return 0u;
  });
  EXPECT_EQ(states, (std::vector<int>{EDIT_ST_START, EDIT_ST_RESET, EDIT_ST_FOLDER, EDIT_ST_SIZE, EDIT_ST_EXIT}));
  EXPECT_EQ(msgs.back(), 36) << "the damaged-data message";
  std::vector<u8> after;
  ASSERT_TRUE(on_card({EDIT_LIB_FOLDER, EDIT_LIB_FOLDER}, &after));
  EXPECT_EQ(after, odd);
}

TEST(EditModeSteps, KeyRepeatPacing) {
  struct Case {
    u64 frames;
    int pace;
  };
  static const Case k_cases[] = {{0, 1}, {1, 0}, {8, 0}, {16, 0}, {24, 2}, {20, 0},
                                 {64, 2}, {68, 3}, {72, 3}, {66, 0}, {65, 0}};
  for (const Case& c : k_cases) EXPECT_EQ(edit_key_repeat(c.frames), c.pace) << c.frames;
}

TEST(EditModeSteps, EasingStepsMoveTowardTheirTargetsAndStop) {
  EditWork& w = *edit_get_work();
  struct Case {
    const char* what;
    std::function<void()> set;
    std::function<void()> step;
    std::function<int()> value;
    std::vector<int> seen; // after each step
  };
  const Case k_cases[] = {
      {"dim rises in new data", [&] { w.edit_state = EDIT_ST_NEW, w.dim_value = 112; }, edit_dim_step,
       [&] { return int{w.dim_value}; }, {120, 128, 128}},
      {"dim falls elsewhere", [&] { w.edit_state = EDIT_ST_TOP, w.dim_value = 12; }, edit_dim_step,
       [&] { return int{w.dim_value}; }, {4, 0, 0}},
      {"menu fade rises to shown", [&] { w.edit_state = EDIT_ST_TOP, w.next_state = 0, w.menu_fade = 0xF80; },
       edit_menu_fade_step, [&] { return w.menu_fade; }, {0xFE0, 0x1000, 0x1000}},
      {"menu fade runs out and drops", [&] { w.edit_state = EDIT_ST_TOP, w.next_state = 16, w.menu_fade = 0x1F00; },
       edit_menu_fade_step, [&] { return w.menu_fade; }, {0x1F60, 0x1FC0, 0, 0}},
      {"slide toward 8 while closing", [&] { w.win_close[2] = 1, w.menu_slide[2] = 6; }, edit_slide_step,
       [&] { return int{w.menu_slide[2]}; }, {7, 8, 8}},
      {"new-data panel eases to 24", [&] { w.new_step = 3, w.new_panel_h = 22; }, edit_menu_height_step,
       [&] { return int{w.new_panel_h}; }, {23, 24, 24}},
      {"zoom to width 4", [&] { w.width = 4, w.width_anim = 44; }, edit_zoom_anim_step,
       [&] { return int{w.width_anim}; }, {46, 48, 48}},
      {"zoom down to width 2", [&] { w.width = 2, w.width_anim = 20; }, edit_zoom_anim_step,
       [&] { return int{w.width_anim}; }, {18, 16, 16}},
      {"12th scroll stops on its target", [&] { w.twelfth_mode = 1, w.twelfth_sub = 2, w.width = 1, w.scroll_frames = 4, w.scroll_ofs = 0; },
       edit_scroll_ease_12th, [&] { return int{w.scroll_ofs}; }, {-4, -8, -10, -10}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.what);
    edit_work_clear();
    c.set();
    std::vector<int> seen;
    for (size_t i = 0; i < c.seen.size(); i++) {
      c.step();
      seen.push_back(c.value());
    }
    EXPECT_EQ(seen, c.seen);
  }
}

TEST(EditModeSteps, TheVisibleWindowFollowsTheCursorWithinTheChart) {
  EditWork& w = *edit_get_work();
  struct Case {
    int width, cursor, measures;
    int first, last;
  };
  static const Case k_cases[] = {
      {1, 100, 20, 68, 164}, {2, 100, 20, 84, 132}, {1, 20, 20, 16, 84}, {1, 300, 20, 268, 321}};
  for (const Case& c : k_cases) {
    edit_work_clear();
    w.width = static_cast<u8>(c.width), w.cursor = static_cast<s16>(c.cursor);
    w.measures = static_cast<u8>(c.measures), w.first_step = 16;
    edit_window_update();
    EXPECT_EQ(w.win_first, c.first) << c.cursor;
    EXPECT_EQ(w.win_last, c.last) << c.cursor;
    EXPECT_EQ(w.draw_win[0], c.first);
    EXPECT_EQ(w.draw_win[1], c.last);
  }
}

} // namespace
