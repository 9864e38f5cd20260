// The sequence-edit screen driven through edit mode's frame: the icon
// menu's questions and refusals, the area, sequence and recording-settings
// menus' rows, the style changes with and without their question, and the
// quick save on a host card, which keeps the library marked modified
// unless the card took it.
#include "edit/edit_seq.h"

#include "core/pad.h"                // PAD_*
#include "data/minfo.h"              // minfo_init
#include "edit/edit.h"               // the chart
#include "edit/edit_card.h"          // EDIT_LIB_FOLDER
#include "edit/edit_lib.h"           // the library image
#include "edit/edit_menu.h"          // edit_menu_reset
#include "edit/edit_mode.h"          // edit_main, the states
#include "render/gs_pkt.h"           // gs_pkt_bind, gs_pkt_reset
#include "tests/edit/edit_fixture.h" // EditModeCardTest

#include <cstring>

namespace {

int g_entered = 0;

class EditSeqStateTest : public EditModeCardTest {
 protected:
  void SetUp() override {
    EditModeCardTest::SetUp();
    minfo_init();
    gs_pkt_bind();
    edit_seq_lib_screens_set({});
    EditWork& w = W();
    w.edit_state = EDIT_ST_SEQ;
    for (int s = 0; s < EDIT_SONG_SLOTS && w.song_slot == 0; s++)
      if (edit_song_verm(s) > 0 && edit_song_verm(s) != 428) w.song_slot = static_cast<s16>(s);
    w.measures = 20, w.first_step = 16, w.cursor = 16, w.width = 1, w.twelfth_sub = 1;
    w.cursor_colour = 0xC0;
    std::memcpy(w.name, "        ", 9);
    ASSERT_GT(edit_song_verm(w.song_slot), 0);
  }
  void TearDown() override {
    edit_seq_lib_screens_set({});
    EditModeCardTest::TearDown();
  }
  void press(u32 buttons) {
    pads_.trig[0] = pads_.rep[0] = pads_.held[0] = static_cast<s32>(buttons);
    gs_pkt_reset();
    edit_main();
    host_mc_advance_frame();
    pads_.trig[0] = pads_.rep[0] = pads_.held[0] = 0;
  }
  void idle(int n) {
    for (int i = 0; i < n; i++) press(0);
  }
};

TEST_F(EditSeqStateTest, IconMenuAsksAndRefuses) {
  W().seq_state = EDIT_SEQ_ICONS;
  press(PAD_CROSS);
  EXPECT_EQ(W().seq_state, EDIT_SEQ_QUESTION);
  EXPECT_EQ(W().popup_kind, 1);
  EXPECT_EQ(W().answer, 0) << "no is preselected";
  press(PAD_CIRCLE);
  EXPECT_EQ(W().seq_state, EDIT_SEQ_ICONS);
  EXPECT_EQ(W().next_state, 0);

  // The library screens' icons are refused until they are wired.
  for (int icon : {1, 5, 6}) {
    SCOPED_TRACE(icon);
    W().icon = static_cast<u8>(icon);
    edit_cue_take();
    press(PAD_CIRCLE);
    EXPECT_EQ(edit_cue_take(), 23u);
    EXPECT_EQ(W().next_state, 0);
  }
  edit_seq_lib_screens_set({[](int state) { g_entered = state; }});
  W().icon = 1;
  press(PAD_CIRCLE);
  EXPECT_EQ(W().next_state, EDIT_ST_SAVE_LOAD);
  idle(15);
  EXPECT_EQ(W().edit_state, EDIT_ST_SAVE_LOAD);
  EXPECT_EQ(g_entered, EDIT_ST_SAVE_LOAD);
  EXPECT_EQ(W().return_state, EDIT_ST_SEQ);

  W().edit_state = EDIT_ST_SEQ, W().next_state = 0, W().seq_state = EDIT_SEQ_ICONS, W().fade = 0;
  press(PAD_CROSS);
  press(PAD_LEFT);
  press(PAD_CIRCLE);
  idle(15);
  EXPECT_EQ(W().edit_state, EDIT_ST_EXIT) << "yes to the exit question ends the mode";
}

TEST_F(EditSeqStateTest, MenusOfferTheirRows) {
  // Area menu without an end mark: paste and undo only; R2 closes it.
  W().seq_state = EDIT_SEQ_EDIT;
  W().area_start = 20;
  press(PAD_R2);
  ASSERT_EQ(W().seq_state, EDIT_SEQ_AREA);
  EXPECT_EQ(W().area_menu_row, 1);
  press(PAD_DOWN);
  EXPECT_EQ(W().area_menu_row, 3);
  press(PAD_DOWN);
  EXPECT_EQ(W().area_menu_row, 1);
  press(PAD_R2);
  idle(9);
  EXPECT_EQ(W().seq_state, EDIT_SEQ_EDIT) << "back once the window has closed";

  // Sequence menu: freeze input on hides the 12th-notes row.
  press(PAD_SELECT);
  ASSERT_EQ(W().seq_state, EDIT_SEQ_MENU);
  idle(8);
  for (int i = 0; i < 3; i++) press(PAD_DOWN);
  ASSERT_EQ(W().seq_menu_row, 3);
  press(PAD_RIGHT);
  EXPECT_EQ(W().freeze_input, 1);
  press(PAD_UP);
  EXPECT_EQ(W().seq_menu_row, 1) << "row 2 passed over";

  // Single to versus needs no question; back to single asks first.
  W().seq_menu_row = 0;
  W().work_side = 1;
  press(PAD_RIGHT);
  press(PAD_SELECT);
  EXPECT_EQ(W().style, 1);
  idle(9);
  EXPECT_EQ(W().seq_state, EDIT_SEQ_EDIT);
  press(PAD_SELECT);
  idle(8);
  press(PAD_LEFT);
  press(PAD_SELECT);
  ASSERT_EQ(W().seq_state, EDIT_SEQ_QUESTION);
  EXPECT_EQ(W().popup_kind, 2);
  EXPECT_EQ(W().style, 1);
  press(PAD_LEFT);
  press(PAD_CIRCLE);
  EXPECT_EQ(W().style, 0);
  EXPECT_EQ(W().work_side, 0);
  EXPECT_EQ(W().seq_state, EDIT_SEQ_EDIT);

  // Recording settings: the brightness row only for the game-size type.
  struct Case {
    u8 rec_type;
    u8 row_after_three;
  };
  static const Case k_cases[] = {{0, 0}, {4, 3}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.rec_type);
    W().seq_state = EDIT_SEQ_ICONS, W().icon = 3, W().rec_type = c.rec_type, W().rec_row = 0;
    press(PAD_CIRCLE);
    ASSERT_EQ(W().seq_state, EDIT_SEQ_REC_SETTINGS);
    for (int i = 0; i < 3; i++) press(PAD_DOWN);
    EXPECT_EQ(W().rec_row, c.row_after_three);
    press(PAD_CROSS);
    idle(9);
    EXPECT_EQ(W().seq_state, EDIT_SEQ_ICONS);
  }
}

// A run started with Start and stopped by holding it passes through the
// run and the way back to the editor; a judged double run shows
// its notice first and gives the chart back as it was.
TEST_F(EditSeqStateTest, RunsStopOnAStartHoldAndComeBack) {
  struct Case {
    const char* name;
    u8 style, rec_type;
  };
  static const Case k_cases[] = {{"watched single", 0, 0}, {"judged double", 2, 3}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    W().style = c.style, W().rec_type = c.rec_type, W().double_notice = 1;
    W().seq_state = EDIT_SEQ_EDIT;
    edit_step_seq[20] = 0x84;
    press(PAD_START);
    if (c.style == 2) {
      ASSERT_EQ(W().seq_state, EDIT_SEQ_MSG15);
      EXPECT_EQ(W().popup_kind, 4);
      EXPECT_EQ(edit_step_seq[20], 0x12) << "the run plays a pair the play core judges";
      idle(150);
      EXPECT_EQ(W().seq_state, EDIT_SEQ_MSG15) << "the notice waits for a button";
      press(PAD_CIRCLE);
    }
    ASSERT_EQ(W().seq_state, EDIT_SEQ_REC_START);
    // The song's start waits for the disc reader, which this test has
    // not: the run is taken from the frame the song has started.
    W().seq_state = EDIT_SEQ_REC;
    W().recording = 1;
    int f = 0;
    for (; f < 200 && W().seq_state != EDIT_SEQ_REC_BACK; f++) press(PAD_START);
    EXPECT_EQ(W().seq_state, EDIT_SEQ_REC_BACK);
    EXPECT_EQ(W().stop_request, 1);
    idle(20);
    EXPECT_EQ(W().seq_state, EDIT_SEQ_EDIT);
    EXPECT_EQ(edit_step_seq[20], 0x84) << "the edited chart is back";
  }
}

TEST_F(EditSeqStateTest, QuickSaveClearsTheModifiedMarkOnlyWhenTheCardTookIt) {
  struct Case {
    const char* name;
    int banks;
    int capacity; // 0: the card's own
    u8 modified_after;
  };
  static const Case k_cases[] = {{"saved", 1, 0, 0}, {"card full", 3, 200, 1}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    host_mc_set_folder(0, "");
    host_mc_reset();
    std::filesystem::remove_all(card_);
    insert_formatted();
    if (c.capacity) host_mc_set_capacity(0, c.capacity);
    idle(25); // the card's arrival settles
    EditLibImage& im = *edit_lib_get_image();
    im.bank_count = static_cast<u8>(c.banks);
    im.banks[0].used[0] = 1;
    std::memcpy(im.banks[0].entries[0].name, "CHART000", 8);
    EditWork& w = W();
    std::memcpy(w.name, "CHART000", 8);
    w.lib_known = 1, w.lib_bank = 0, w.lib_entry = 0, w.lib_modified = 0, w.card_changed = 0;
    edit_step_seq[16] = 0x01;
    w.seq_state = EDIT_SEQ_ICONS, w.icon = 2;
    press(PAD_CIRCLE);
    ASSERT_EQ(w.seq_state, EDIT_SEQ_QUICK_SAVE);
    press(0);
    ASSERT_EQ(w.save_step, 1) << "the overwrite question";
    press(PAD_LEFT);
    press(PAD_CIRCLE);
    // Yes to the card's questions (moved from no first), Circle on notices.
    for (int f = 0; f < 1500 && w.seq_state == EDIT_SEQ_QUICK_SAVE; f++) {
      EditCardShown shown = edit_card_shown();
      u32 key = shown.yesno && !edit_lib_get_work()->yesno ? u32{PAD_LEFT} : u32{PAD_CIRCLE};
      press(f % 2 ? key : 0u);
    }
    EXPECT_EQ(w.seq_state, EDIT_SEQ_ICONS);
    EXPECT_EQ(w.lib_modified, c.modified_after);
    EXPECT_EQ(edit_is_saved_unchanged(), c.modified_after ? 0 : 1);
    std::vector<u8> file;
    if (!c.modified_after) {
      ASSERT_TRUE(on_card({EDIT_LIB_FOLDER, EDIT_LIB_FOLDER}, &file));
      ASSERT_EQ(file.size(), edit_lib_file_size(1));
      EXPECT_EQ(std::memcmp(file.data(), &im, file.size()), 0) << "the stored chart is on the card";
    }
  }
}

} // namespace
