// The edit menus driven through the mode's frame: the set-up fades into
// the top menu, whose items move the selection box, refuse the screens not
// built and lead into the help pages and out of the mode; the new-data
// set-up's steps and the way back; the help cursor's limits. Then the
// widgets as tables: the fade, the selection box, the title bar, the
// dimmer and the base-chart list.
#include "edit/edit_menu.h"

#include "core/pad.h"                // PadWork, pad_init, PAD_*
#include "data/minfo.h"              // minfo_init, minfo_get
#include "edit/edit.h"               // edit_song_list_build
#include "edit/edit_mode.h"          // edit_main, the states
#include "edit/edit_window.h"        // edit_popup_window
#include "render/gs_pkt.h"           // gs_pkt_bind, gs_pkt_reset
#include "src/AM/q840/play/game_w.h" // g_game_w.state
#include "tests/edit/edit_fixture.h" // EditModeCardTest

namespace {

class EditMenuTest : public EditModeCardTest {
 protected:
  void SetUp() override {
    EditModeCardTest::SetUp();
    minfo_init();
    gs_pkt_bind();
    W().edit_state = static_cast<u8>(edit_state_setup());
  }
  static EditMenuWork& M() { return *edit_menu_work(); }
  // One frame with `buttons` newly pressed (and repeating).
  void press(u32 buttons) {
    pads_.trig[0] = pads_.rep[0] = pads_.held[0] = static_cast<s32>(buttons);
    gs_pkt_reset();
    edit_main();
    pads_.trig[0] = pads_.rep[0] = pads_.held[0] = 0;
  }
  // Frames without input until the pending transition is over.
  int settle() {
    int n = 0;
    while (W().next_state != 0 && n < 100) {
      press(0);
      n++;
    }
    return n;
  }
};

TEST_F(EditMenuTest, SetUpFadesIntoTheTopMenuWhoseItemsLeadOnOrAreRefused) {
  EXPECT_EQ(W().edit_state, EDIT_ST_TOP);
  EXPECT_EQ(W().fade, 255);
  EXPECT_EQ(std::string(W().name), "        ");
  EXPECT_EQ(settle(), 15);
  EXPECT_EQ(W().fade, 0);
  EXPECT_EQ(edit_popup_window(0)->row_count, 6);

  // Up from item 0 wraps to the exit; the box takes each item's width.
  press(PAD_UP);
  EXPECT_EQ(W().top_item, 5);
  EXPECT_EQ(M().box.target_width, 68);
  press(PAD_DOWN);
  press(PAD_DOWN);
  EXPECT_EQ(W().top_item, 1);
  EXPECT_EQ(M().box.target_width, 80);
  // Save and load with no card in: refused, nothing pending.
  press(PAD_CIRCLE);
  EXPECT_EQ(W().edit_state, EDIT_ST_TOP);
  EXPECT_EQ(W().next_state, 0);

  // Help: a fade to black, then the help pages.
  for (int i = 0; i < 3; i++) press(PAD_DOWN);
  ASSERT_EQ(W().top_item, 4);
  press(PAD_CIRCLE);
  EXPECT_EQ(M().title.state, 4); // sliding out
  settle();
  EXPECT_EQ(W().edit_state, EDIT_ST_HELP);
  EXPECT_EQ(W().help_category, 0);
  settle();
  // Category 0 stops at item 16, category 5 (left from 0 four times) at 2.
  for (int i = 0; i < 20; i++) press(PAD_DOWN);
  EXPECT_EQ(M().help_item[0], 16);
  for (int i = 0; i < 4; i++) press(PAD_LEFT);
  EXPECT_EQ(W().help_category, 5);
  EXPECT_LT(M().help_slide, 0); // the page comes in from the left
  for (int i = 0; i < 5; i++) press(PAD_DOWN);
  EXPECT_EQ(M().help_item[5], 2);
  press(PAD_UP);
  EXPECT_EQ(M().help_item[5], 1);
  for (int i = 0; i < 4; i++) press(PAD_RIGHT);
  EXPECT_EQ(W().help_category, 0);
  EXPECT_EQ(M().help_item[0], 0);

  // Cross goes back to the top menu, and Cross there leaves the mode.
  press(PAD_CROSS);
  settle();
  EXPECT_EQ(W().edit_state, EDIT_ST_TOP);
  EXPECT_EQ(M().box.target_width, 88);
  settle();
  press(PAD_CROSS);
  settle();
  EXPECT_EQ(W().edit_state, EDIT_ST_EXIT);
}

TEST_F(EditMenuTest, NewDataStepsThroughPlayerTypeAndBaseChartAndBack) {
  settle();
  press(PAD_CIRCLE); // new data
  press(0);
  ASSERT_EQ(W().edit_state, EDIT_ST_NEW);
  ASSERT_GT(W().song_count, 0);
  EXPECT_EQ(W().list_slot, edit_song_list_get(0));
  press(PAD_RIGHT);
  EXPECT_EQ(W().list_pos, 1);
  EXPECT_EQ(M().arrow_flash[1], 1); // lit this frame and the next
  press(PAD_LEFT);
  press(PAD_LEFT);
  EXPECT_EQ(W().list_pos, W().song_count - 1);

  press(PAD_CIRCLE);
  press(0);
  EXPECT_EQ(W().new_step, 2);
  press(PAD_LEFT);
  EXPECT_EQ(W().player_type, 2);
  press(PAD_RIGHT);
  EXPECT_EQ(W().player_type, 0);
  press(PAD_CIRCLE);
  EXPECT_EQ(W().new_step, 3);
  EXPECT_EQ(W().base_choice, 1);
  press(PAD_CIRCLE);
  EXPECT_EQ(W().new_step, 4);
  EXPECT_GT(M().base_count, 0);
  // Cross walks back one step at a time, then to the top menu.
  press(PAD_CROSS);
  EXPECT_EQ(W().new_step, 3);
  press(PAD_CROSS);
  EXPECT_EQ(W().new_step, 2);
  press(PAD_CROSS);
  EXPECT_EQ(W().new_step, 0);
  press(PAD_CROSS);
  press(0);
  EXPECT_EQ(W().edit_state, EDIT_ST_TOP);
  EXPECT_EQ(edit_popup_window(0)->state, EDIT_WIN_OPENING);
}

TEST_F(EditMenuTest, AnEmptyChartFadesIntoTheSequenceEditor) {
  settle();
  press(PAD_CIRCLE);
  press(0);
  int slot = W().list_slot;
  press(PAD_CIRCLE);
  press(0);
  press(PAD_RIGHT); // versus
  press(PAD_CIRCLE);
  press(PAD_LEFT); // choice 0: an empty chart
  edit_step_seq[40] = 0x11;
  press(PAD_CIRCLE);
  EXPECT_EQ(W().song_slot, slot);
  EXPECT_EQ(W().style, 1);
  EXPECT_EQ(edit_step_seq[40], 0);
  EXPECT_EQ(W().next_state, EDIT_ST_SEQ);
  for (int i = 0; i < 16 && W().edit_state == EDIT_ST_NEW; i++) press(0);
  EXPECT_EQ(W().from_editor, 1); // the view was reset for the chart
  EXPECT_EQ(W().edit_state, EDIT_ST_SEQ);
  EXPECT_EQ(W().cursor, W().first_step);
  EXPECT_EQ(settle(), 15);
  EXPECT_EQ(W().edit_state, EDIT_ST_SEQ);
}

// A song with no chart of the style offers no base chart: moving and
// choosing in the empty list do nothing.
TEST_F(EditMenuTest, AnEmptyBaseListRefusesMovesAndChoice) {
  settle();
  press(PAD_CIRCLE);
  press(0);
  music_info* m = minfo_get(W().list_slot);
  ASSERT_NE(m, nullptr);
  music_info kept = *m;
  m->difficulty[0] = 0;
  press(PAD_CIRCLE);
  press(0);
  press(PAD_CIRCLE);
  press(PAD_CIRCLE);
  ASSERT_EQ(W().new_step, 4);
  EXPECT_EQ(M().base_count, 0);
  press(PAD_RIGHT);
  press(PAD_CIRCLE);
  EXPECT_EQ(W().new_step, 4);
  EXPECT_EQ(W().next_state, 0);
  *m = kept;
}

TEST(EditWidgets, FadeStepsAndEnds) {
  struct Case {
    int from, direction, frames, steps_to_end, last;
  };
  static const Case k_cases[] = {
      {0, 1, 15, 15, 255}, // 17 a frame
      {255, 0, 15, 15, 0},
      {0, 1, 300, 255, 255}, // at least 1 a frame
      {250, 1, 15, 1, 255},  // held at the end
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << c.from << " " << c.direction << " " << c.frames);
    u8 counter = static_cast<u8>(c.from);
    int n = 0;
    while (n < 400 && edit_fade_apply(&counter, c.direction, c.frames) == 0) n++;
    EXPECT_EQ(n + 1, c.steps_to_end);
    EXPECT_EQ(counter, c.last);
  }
}

TEST(EditWidgets, SelectionBoxShowsShrinkingAndPopsGrowing) {
  edit_menu_reset();
  edit_select_box_width(100);
  edit_select_box_height(32);
  edit_select_box_show();
  EditSelectBox& b = edit_menu_work()->box;
  EXPECT_EQ(b.width, 200);
  EXPECT_EQ(b.alpha, 0);
  edit_select_box_ease(30);
  EXPECT_LT(b.width, 200);
  EXPECT_GT(b.width, 100);
  for (int i = 1; i < 30; i++) edit_select_box_ease(30);
  EXPECT_EQ(b.width, 100);
  EXPECT_EQ(b.height, 32);
  EXPECT_EQ(b.alpha, 128);
  EXPECT_EQ(b.flags, u32{EDIT_BOX_SHOWN});

  edit_select_box_pop();
  EXPECT_TRUE(b.flags & EDIT_BOX_FLASH_LEFT);
  EXPECT_TRUE(b.flags & EDIT_BOX_FLASH_RIGHT);
  for (int i = 0; i < 30; i++) edit_select_box_ease(30);
  EXPECT_EQ(b.width, 150);
  EXPECT_EQ(b.height, 48);
  EXPECT_FALSE(b.flags & (EDIT_BOX_SHOWN | EDIT_BOX_EASING));
}

TEST(EditWidgets, TitleBarSlidesInAndOutInSixteenFrames) {
  edit_menu_reset();
  EditTitleBar& t = edit_menu_work()->title;
  edit_title_bar_in();
  edit_title_bar_step();
  for (int i = 0; i < 15; i++) edit_title_bar_move();
  EXPECT_EQ(t.pos, 300);
  edit_title_bar_move();
  EXPECT_EQ(t.pos, 315);
  edit_title_bar_out();
  edit_title_bar_step();
  EXPECT_EQ(t.state, 4);
  for (int i = 0; i < 16; i++) edit_title_bar_move();
  EXPECT_EQ(t.pos, 0);
}

TEST(EditWidgets, DimmerDarkensByBrightness) {
  struct Case {
    u8 bright, recording;
    int alpha;
  };
  static const Case k_cases[] = {{100, 1, 0}, {0, 1, 128}, {50, 1, 64}, {0, 0, 0}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.bright);
    edit_work_clear();
    edit_menu_reset();
    EditWork& w = *edit_get_work();
    w.bg_bright = c.bright, w.recording = c.recording, w.rec_type = 4;
    for (int i = 0; i < 200; i++) edit_dim_update();
    EXPECT_EQ(edit_menu_work()->dim_alpha, c.alpha);
    EXPECT_EQ(static_cast<int>(edit_menu_work()->dim_lower), c.alpha);
  }
}

TEST(EditWidgets, BaseListFollowsTheRatings) {
  struct Case {
    u32 single, dbl;
    int style;
    std::vector<int> want;
  };
  static const Case k_cases[] = {
      {0x10020, 0, 0, {0, 2}},             // nibbles 1 and 4
      {0x14321, 0, 1, {0, 1, 2, 3, 4}},    // five entries
      {0, 0x14321, 2, {1, 2, 3, 4}},       // double: never 0
      {0x00000, 0, 0, {}},
  };
  minfo_init();
  music_info* m = minfo_get(0);
  ASSERT_NE(m, nullptr);
  music_info kept = *m;
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.single << " " << c.dbl);
    m->difficulty[0] = c.single, m->difficulty[1] = c.dbl;
    edit_base_list_build(0, c.style);
    const EditMenuWork& w = *edit_menu_work();
    EXPECT_EQ(std::vector<int>(w.base_list, w.base_list + w.base_count), c.want);
  }
  *m = kept;
  edit_base_list_build(-1, 0);
  EXPECT_EQ(edit_menu_work()->base_count, 0);
}

} // namespace

namespace {

TEST(EditWidgets, HelpCursorMovesFirstAndTheListScrollsForTheRest) {
  struct Case {
    int item;
    f32 ofs, scroll;
  };
  // In order: each case starts where the one before ended.
  static const Case k_cases[] = {{2, 46, 0}, {16, 92, 276}, {14, 46, 276}, {0, 0, 0}, {5, 92, 23}};
  edit_work_clear();
  edit_menu_reset();
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.item);
    edit_menu_work()->help_item[0] = static_cast<u8>(c.item);
    for (int i = 0; i < 200; i++) edit_help_cursor_step();
    EXPECT_EQ(edit_menu_work()->help_cursor_ofs, c.ofs);
    EXPECT_EQ(edit_menu_work()->help_scroll, c.scroll);
  }
}

} // namespace

namespace {

// Every help item has one to five lines; the first item of the editor's
// controls reads as its three lines.
TEST(EditWidgets, HelpItemsHaveOneToFiveLines) {
  for (int c = 0; c < EDIT_HELP_CATEGORIES; c++)
    for (int i = 0; i < edit_help_counts[c]; i++) {
      SCOPED_TRACE(testing::Message() << c << " " << i);
      const EditHelpItem& it = edit_help_items[c][i];
      int n = 0;
      while (n < 6 && it.lines[n] != nullptr) n++;
      EXPECT_GE(n, 1);
      EXPECT_LE(n, 5);
    }
  // 右矢印オブジェを配置します。
  EXPECT_STREQ(edit_help_items[0][0].lines[0],
               "\x89" "E\x96\xEE\x88\xF3\x83I\x83u\x83W\x83" "F\x82\xF0\x94z\x92u\x82\xB5\x82\xDC\x82\xB7\x81" "B");
  EXPECT_EQ(edit_help_items[3][7].lines[3], nullptr);
}

} // namespace

namespace {

TEST(EditWidgets, SelectionBoxTargetsTheChosenPicture) {
  struct Case {
    u8 state, step, type, choice, count, index;
    f32 x, y;
  };
  static const Case k_cases[] = {
      {EDIT_ST_TOP, 0, 0, 0, 0, 0, -2, -129},
      {EDIT_ST_TOP, 3, 0, 0, 0, 0, -2, -15}, // step holds the top item here
      {EDIT_ST_NEW, 2, 1, 0, 0, 0, 0, 4},
      {EDIT_ST_NEW, 3, 0, 0, 0, 0, -68, 66},
      {EDIT_ST_NEW, 3, 0, 1, 0, 0, 68, 66},
      {EDIT_ST_NEW, 4, 0, 0, 5, 0, -216, 66}, // five entries 108 apart
      {EDIT_ST_NEW, 4, 0, 0, 3, 2, 134, 66},  // fewer 134 apart
  };
  edit_work_clear();
  edit_menu_reset();
  edit_window_layout(1);
  for (int r = 0; r < 3; r++) edit_popup_window(1)->row_x[r] = 640;
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << int{c.state} << " " << int{c.step});
    EditWork& w = *edit_get_work();
    w.edit_state = c.state;
    w.top_item = c.step;
    w.new_step = c.step, w.player_type = c.type, w.base_choice = c.choice;
    edit_menu_work()->base_count = c.count, edit_menu_work()->base_index = c.index;
    edit_select_box_target();
    EXPECT_EQ(edit_menu_work()->box.target_x, c.x);
    EXPECT_EQ(edit_menu_work()->box.target_y, c.y);
  }
}

} // namespace
