// The library screens: the moves of both folder grids, the name entry's
// key repeat and length rules, names in use by screen, the messages,
// guides and dim menu items by screen and step, title cuts and glyphs as
// tables; then the screens driven frame by frame on a host card: a chart
// named, stored and written, a write after a card swap asking first, a
// failed write keeping the chart, the manager's swaps and folder add, an
// export that cannot be built refused, the import list by pages, a rename
// whose name check cannot read the card staying in the name entry, and a
// card pulled on each screen.
#include "edit/edit_libscr.h"

#include "core/mem_map.h"            // the chart pack's area
#include "core/pad.h"                // PadWork, pad_init, PAD_*
#include "data/minfo.h"              // minfo_init
#include "edit/edit.h"               // edit_cue_take, edit_song_verm
#include "edit/edit_card.h"          // the card jobs
#include "edit/edit_libcmd.h"        // edit_name_grid
#include "edit/edit_menu.h"          // edit_state_setup
#include "edit/edit_mode.h"          // the edit states
#include "platform/ee/ee.h"          // ee_ptr
#include "platform/hostio/host_file.h" // host_file_read
#include "render/gs_pkt.h"           // gs_pkt_bind, gs_pkt_reset
#include "src/AM/q840/play/game_w.h" // g_game_w
#include "tests/edit/edit_fixture.h" // EditModeCardTest

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

EditWork& W() { return *edit_get_work(); }
EditLibWork& L() { return *edit_lib_get_work(); }
EditLibImage& I() { return *edit_lib_get_image(); }

// The first song slot with a song.
int first_song() {
  for (int s = 0; s < EDIT_SONG_SLOTS; s++)
    if (edit_song_verm(s) >= 0) return s;
  return 0;
}

void put_entry(int bank, int j, const char* name, u8 style = 0) {
  EditLibEntry& e = I().banks[bank].entries[j];
  std::memset(&e, 0, sizeof e);
  std::memset(e.name, ' ', 8);
  std::memcpy(e.name, name, std::strlen(name));
  e.header = EditSeqHeader{16 + 32, style, {3, 1, 0}, static_cast<u16>(edit_song_verm(first_song())), 0,
                           EDIT_SEQ_FREEZE, {}};
  e.data[0] = 0x02;
  I().banks[bank].used[j] = 1;
}

std::string entry_name(int bank, int j) { return std::string(I().banks[bank].entries[j].name, 8); }

TEST(EditLibGrid, MovesOfBothGrids) {
  struct Case {
    const char* name;
    int grid; // 2 two buttons, 3 the import destination, 4 the manager's
    u8 col, row;
    u32 dir;
    u8 want_col, want_row;
  };
  static const Case k_cases[] = {
      {"up from row 0 col 0 to previous", 2, 0, 0, PAD_UP, 0, 10},
      {"up from row 0 col 1 wraps to row 9", 2, 1, 0, PAD_UP, 1, 9},
      {"up from row 0 col 2 to next", 2, 2, 0, PAD_UP, 2, 10},
      {"down from row 9 col 1 wraps to row 0", 2, 1, 9, PAD_DOWN, 1, 0},
      {"down from row 9 col 2 to next", 2, 2, 9, PAD_DOWN, 2, 10},
      {"up from next to row 9", 2, 2, 10, PAD_UP, 2, 9},
      {"down from previous to row 0", 2, 0, 10, PAD_DOWN, 0, 0},
      {"left from col 0 wraps", 2, 0, 4, PAD_LEFT, 2, 4},
      {"left from col 2", 2, 2, 4, PAD_LEFT, 1, 4},
      {"right from col 2 wraps", 2, 2, 4, PAD_RIGHT, 0, 4},
      {"left on the buttons: the other", 2, 0, 10, PAD_LEFT, 2, 10},
      {"destination: left from col 2 to col 0", 3, 2, 4, PAD_LEFT, 0, 4},
      {"destination: left from col 1 to col 0", 3, 1, 4, PAD_LEFT, 0, 4},
      {"destination: left from col 0 to col 2", 3, 0, 4, PAD_LEFT, 2, 4},
      {"manager: up from row 0 col 2 to button 3", 4, 2, 0, PAD_UP, 3, 10},
      {"manager: down from row 9 col 1 to button 1", 4, 1, 9, PAD_DOWN, 1, 10},
      {"manager: up from button 3 to col 2", 4, 3, 10, PAD_UP, 2, 9},
      {"manager: down from button 2 to col 2", 4, 2, 10, PAD_DOWN, 2, 0},
      {"manager: left from button 0 to button 3", 4, 0, 10, PAD_LEFT, 3, 10},
      {"manager: left from button 3 to button 2", 4, 3, 10, PAD_LEFT, 2, 10},
      {"manager: right from button 3 wraps", 4, 3, 10, PAD_RIGHT, 0, 10},
      {"manager: left from col 0 on a slot row", 4, 0, 5, PAD_LEFT, 2, 5},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    u8 col = c.col, row = c.row;
    bool moved = c.grid == 4 ? edit_libscr_grid4_move(c.dir, &col, &row)
                             : edit_libscr_grid2_move(c.dir, &col, &row, c.grid == 3);
    EXPECT_TRUE(moved);
    EXPECT_EQ(col, c.want_col);
    EXPECT_EQ(row, c.want_row);
  }
}

TEST(EditLibNameEntry, KeyRepeatTakesAStepOnThePressThenEverySixthFrameFromThirty) {
  struct Case {
    int held_frames;
    int steps;
  };
  // Frames counted from the press: steps at 1, 30, 36 ... 126, and after
  // the counter's turn at 129 (back to 24) again at 136.
  static const Case k_cases[] = {{1, 1}, {29, 1}, {30, 2}, {35, 2}, {36, 3}, {126, 18}, {135, 18}, {136, 19}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.held_frames);
    edit_lib_reset();
    int steps = 0;
    for (int f = 0; f < c.held_frames; f++) steps += edit_lib_name_repeat(PAD_RIGHT, f == 0, true);
    EXPECT_EQ(steps, c.steps);
  }
}

TEST(EditLibText, TitleCutsAndGlyphs) {
  struct Case {
    const char* title;
    int cap;
    const char* line0;
    const char* line1;
  };
  static const Case k_cases[] = {
      {"SHORT SONG", 64, "SHORT SONG", ""},
      {"SONG (REMIX)", 64, "SONG ", "(REMIX)"},
      {"A VERY LONG SONG TITLE INDEED", 64, "A VERY LONG SONG TI...", ""},
      {"TWENTY-TWO CHARACTERS!", 64, "TWENTY-TWO CHARACTE...", ""},
      {"TWENTY-ONE CHARACTERS", 64, "TWENTY-ONE CHARACTERS", ""},
      {"SONG (A VERY LONG SUBTITLE TEXT)", 64, "SONG ", "(A VERY LONG SUBTIT..."},
      {"UNENDEDXXXXXXXX", 7, "UNENDED", ""}, // a title without its end stays within its field
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.title);
    char lines[2][EDIT_TITLE_LINE + 1];
    int n = edit_lib_title_lines(c.title, c.cap, lines);
    EXPECT_EQ(n, c.line1[0] ? 2 : 1);
    EXPECT_STREQ(lines[0], c.line0);
    EXPECT_STREQ(lines[1], c.line1);
  }
  struct Glyph {
    char c;
    bool drawn;
    int col, row;
  };
  static const Glyph k_glyphs[] = {{'A', true, 0, 0}, {'Z', true, 12, 1}, {'0', true, 0, 2}, {'+', true, 10, 3},
                                   {'\\', true, 1, 3}, {' ', false, 0, 0}, {'a', false, 0, 0}, {'~', false, 0, 0},
                                   {'\x85', false, 0, 0}, {'\x1F', false, 0, 0}, {'`', false, 0, 0}};
  for (const Glyph& g : k_glyphs) {
    SCOPED_TRACE(static_cast<int>(static_cast<u8>(g.c)));
    int col = -1, row = -1;
    EXPECT_EQ(edit_lib_glyph_cell(g.c, &col, &row), g.drawn);
    if (g.drawn) {
      EXPECT_EQ(edit_name_grid[row][col], g.c);
    }
  }
  // Style bytes above 2 show the icon of any other value.
  EXPECT_EQ(edit_lib_style_cell(0), 40);
  EXPECT_EQ(edit_lib_style_cell(1), 80);
  EXPECT_EQ(edit_lib_style_cell(2), 60);
  EXPECT_EQ(edit_lib_style_cell(3), 100);
  EXPECT_EQ(edit_lib_style_cell(200), 100);
  char name[EDIT_NAME_LEN + 1];
  edit_lib_name_copy("ABCDEFGHIJK", 12, name); // no terminator within 8: cut
  EXPECT_STREQ(name, "ABCDEFGH");
}

TEST(EditLibText, MessagesGuidesAndDimItemsByScreenAndStep) {
  struct Case {
    const char* name;
    u8 state, sl_step, mg_step, im_step;
    u32 flags; // save/load slot flags
    u8 chart_open, modified, menu, banks, bank, col, row;
    EditLibMsg msg;
    EditGuide guide;
  };
  constexpr u32 USED_SONG = EDIT_SLOT_USED | EDIT_SLOT_SONG;
  static const Case k_cases[] = {
      {"save/load grid from the top menu", 12, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, {8, 0}, EDIT_GUIDE_GRID_PUT},
      {"save/load grid from the editor", 12, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, {8, 1}, EDIT_GUIDE_GRID_PUT},
      {"save/load grid with changes", 12, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, {8, 3}, EDIT_GUIDE_GRID_PUT},
      {"load on an empty slot", 12, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, {9, 3}, EDIT_GUIDE_MENU},
      {"load of a foreign style", 12, 1, 0, 0, USED_SONG | EDIT_SLOT_FOREIGN, 1, 0, 0, 1, 0, 0, 0, {9, 7}, EDIT_GUIDE_MENU},
      {"load", 12, 1, 0, 0, USED_SONG, 1, 0, 0, 1, 0, 0, 0, {9, 0}, EDIT_GUIDE_MENU},
      {"save from the top menu", 12, 1, 0, 0, USED_SONG, 0, 0, 1, 1, 0, 0, 0, {9, 6}, EDIT_GUIDE_MENU},
      {"save, the name elsewhere", 12, 1, 0, 0, EDIT_SLOT_NAME_ELSE, 1, 0, 1, 1, 0, 0, 0, {9, 5}, EDIT_GUIDE_MENU},
      {"save over a used slot", 12, 1, 0, 0, USED_SONG, 1, 0, 1, 1, 0, 0, 0, {9, 4}, EDIT_GUIDE_MENU},
      {"save/load write", 12, 7, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, {-1, 0}, EDIT_GUIDE_NONE},
      {"save/load card changed", 12, 11, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, {3, 2}, EDIT_GUIDE_NONE},
      {"manager on a slot", 13, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 1, {0, 5}, EDIT_GUIDE_GRID_OPEN},
      {"manager on a slot, changes", 13, 0, 0, 0, 0, 0, 1, 0, 2, 0, 1, 1, {0, 11}, EDIT_GUIDE_GRID_OPEN},
      {"manager on a folder arrow", 13, 0, 0, 0, 0, 0, 0, 0, 2, 0, 3, 10, {0, 10}, EDIT_GUIDE_GRID_OPEN},
      {"manager on delete, one folder", 13, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 10, {0, 9}, EDIT_GUIDE_GRID_OPEN},
      {"manager on delete", 13, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 10, {0, 1}, EDIT_GUIDE_GRID_OPEN},
      {"manager on add (the empty page)", 13, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 10, {0, 4}, EDIT_GUIDE_GRID_OPEN},
      {"manager copy", 13, 0, 4, 0, 0, 0, 0, 0, 2, 0, 0, 0, {0, 12}, EDIT_GUIDE_GRID_PUT},
      {"manager menu on an empty slot", 13, 0, 3, 0, 0, 0, 0, 2, 2, 0, 0, 0, {2, 9}, EDIT_GUIDE_MENU},
      {"manager folder prompt", 13, 0, 13, 0, 0, 0, 0, 0, 2, 0, 0, 0, {1, 0}, EDIT_GUIDE_NONE},
      {"import list", 14, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, {5, 0}, EDIT_GUIDE_LIST},
      {"import list with changes", 14, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, {5, 1}, EDIT_GUIDE_LIST},
      {"import menu", 14, 0, 0, 3, 0, 0, 0, 1, 1, 0, 0, 0, {4, 1}, EDIT_GUIDE_MENU},
      {"import confirm", 14, 0, 0, 7, 0, 0, 0, 1, 1, 0, 0, 0, {4, 4}, EDIT_GUIDE_NONE},
      {"import destination", 14, 0, 0, 4, 0, 0, 0, 0, 1, 0, 0, 0, {6, 0}, EDIT_GUIDE_GRID_OPEN},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    edit_work_clear();
    edit_lib_reset();
    W().edit_state = c.state;
    W().save_load_step = c.sl_step;
    W().lib_modified = c.modified;
    I().bank_count = c.banks;
    L().manager_step = c.mg_step;
    L().import_state = c.im_step;
    L().import_ctrl = 1;
    L().ctrl_state = 2;
    L().entry_flags = c.flags;
    L().chart_open = c.chart_open;
    L().save_menu = L().menu_cursor = L().import_menu = c.menu;
    L().bank = c.bank;
    L().cursor_col = c.col, L().cursor_row = c.row;
    if (c.sl_step == 11) L().text_alpha = 0;
    EditLibMsg m = edit_lib_screen_msg();
    EXPECT_EQ(m.group, c.msg.group);
    if (m.group >= 0) {
      EXPECT_EQ(m.number, c.msg.number);
    }
    EXPECT_EQ(edit_lib_guide_of(edit_lib_guide_screen()), c.guide);
  }

  struct Dim {
    const char* name;
    int menu, item;
    u32 flags;
    u8 chart_open;
    bool used;
    bool dim;
  };
  static const Dim k_dims[] = {
      {"load of an empty slot", EDIT_LIB_MENU_SAVE_LOAD, 0, 0, 1, false, true},
      {"load of a song not editable", EDIT_LIB_MENU_SAVE_LOAD, 0, EDIT_SLOT_USED, 1, false, true},
      {"load of a foreign style", EDIT_LIB_MENU_SAVE_LOAD, 0, EDIT_SLOT_USED | EDIT_SLOT_SONG | EDIT_SLOT_FOREIGN, 1,
       false, true},
      {"load", EDIT_LIB_MENU_SAVE_LOAD, 0, EDIT_SLOT_USED | EDIT_SLOT_SONG, 1, false, false},
      {"save without a chart", EDIT_LIB_MENU_SAVE_LOAD, 1, 0, 0, false, true},
      {"save", EDIT_LIB_MENU_SAVE_LOAD, 1, 0, 1, false, false},
      {"manager copy of an empty slot", EDIT_LIB_MENU_MANAGER, 0, 0, 0, false, true},
      {"manager export of an empty slot", EDIT_LIB_MENU_MANAGER, 3, 0, 0, false, true},
      {"manager move of an empty slot", EDIT_LIB_MENU_MANAGER, 2, 0, 0, false, false},
      {"manager delete", EDIT_LIB_MENU_MANAGER, 4, 0, 0, true, false},
      {"import rename", EDIT_LIB_MENU_IMPORT, 1, 0, 0, false, false},
  };
  for (const Dim& d : k_dims) {
    SCOPED_TRACE(d.name);
    edit_lib_reset();
    L().entry_flags = d.flags;
    L().chart_open = d.chart_open;
    L().src_bank = 0, L().src_entry = 4;
    if (d.used) put_entry(0, 4, "X");
    EXPECT_EQ(edit_lib_menu_item_dim(d.menu, d.item), d.dim);
  }
}

// The screens on a host card, frame by frame.
class EditLibScrTest : public EditModeCardTest {
 protected:
  void SetUp() override {
    EditModeCardTest::SetUp();
    edit_lib_reset();
    std::vector<u8> pack;
    ASSERT_TRUE(host_file_read(EDIT_CHART_PACK, &pack)) << EDIT_CHART_PACK;
    ASSERT_LE(pack.size(), RES_CHART_PACK_BYTES);
    std::memcpy(ee_ptr(RES_CHART_PACK_ADDR, static_cast<u32>(pack.size())), pack.data(), pack.size());
    minfo_init();
    gs_pkt_bind();
    W().song_slot = static_cast<s16>(first_song());
    W().style = 0;
    std::memset(W().name, ' ', 8);
    ASSERT_GE(edit_song_verm(W().song_slot), 0);
  }
  // Opens `state` from the sequence editor (11) or the top menu (9).
  void open(int state, int from) {
    W().edit_state = static_cast<u8>(edit_libscr_begin(state, from));
    W().fade = 0;
  }
  // One frame of the screen with `buttons` newly pressed; the edit state
  // after it.
  int press(u32 buttons = 0, u32 held = 0) {
    pads_.trig[0] = pads_.rep[0] = static_cast<s32>(buttons);
    pads_.held[0] = static_cast<s32>(buttons | held);
    gs_pkt_reset();
    int s = W().edit_state;
    int next = s == EDIT_ST_SAVE_LOAD ? edit_state_save_load()
               : s == EDIT_ST_LIBRARY ? edit_state_library()
                                      : edit_state_import();
    W().edit_state = static_cast<u8>(next);
    pads_.trig[0] = pads_.rep[0] = pads_.held[0] = 0;
    frame();
    return next;
  }
  // Frames until `done`, answering every card notice and prompt with
  // `answer` (circle, and yes to a question, unless told); false when it
  // never came.
  bool until(const std::function<bool()>& done, u32 answer = PAD_CIRCLE, int max_frames = 1500) {
    int prev = -1;
    for (int f = 0; f < max_frames; f++) {
      if (done()) return true;
      EditCardShown s = edit_card_shown();
      bool wait = s.msg == 3 || s.msg == 4 || s.msg == 5 || s.msg == 10 || s.msg == 43;
      u32 b = answer == PAD_CIRCLE && s.yesno && L().yesno == 0 ? u32{PAD_LEFT} : answer; // circle means yes
      bool running = W().card_step != 0 || L().list_state != 0; // a finished job's message is gone
      press(running && s.msg >= 0 && s.msg == prev && !wait ? b : 0);
      prev = s.msg;
    }
    return done();
  }
  // Types `text` into the name entry (characters of the grid) and ends it.
  void type(const char* text) {
    for (const char* p = text; *p; p++) {
      int row = -1, col = -1;
      for (int r = 0; r < EDIT_NAME_ROWS; r++)
        for (int c = 0; c < EDIT_NAME_COLS; c++)
          if (edit_name_grid[r][c] == *p && row < 0) row = r, col = c;
      ASSERT_GE(row, 0);
      L().name_col = static_cast<u8>(col), L().name_row = static_cast<u8>(row), L().name_button = 0;
      press(PAD_CIRCLE);
    }
    press(PAD_START);
    press(PAD_CIRCLE); // the end button
  }
};

TEST_F(EditLibScrTest, NameEntryLengthRulesAndNamesInUseByScreen) {
  I().bank_count = 1;
  put_entry(0, 0, "TAKEN");
  put_entry(0, 1, "MINE");
  open(EDIT_ST_SAVE_LOAD, EDIT_ST_SEQ);
  W().save_load_step = 5;
  L().cursor_col = 0, L().cursor_row = 2;
  edit_lib_name_start_empty();
  // Eight characters move the cursor to the end button; stepping back into
  // the grid deletes the eighth, so the next character replaces it.
  for (int i = 0; i < 8; i++) press(PAD_CIRCLE);
  EXPECT_EQ(std::string(L().name_buf, 8), "AAAAAAAA");
  EXPECT_EQ(L().name_col, EDIT_NAME_COLS);
  EXPECT_EQ(L().name_row, 2);
  press(PAD_RIGHT);
  EXPECT_EQ(L().name_col, 0);
  EXPECT_EQ(L().name_len, 7);
  press(PAD_UP);
  press(PAD_CIRCLE);
  EXPECT_EQ(std::string(L().name_buf, 8), "AAAAAAAN");
  // Cross deletes; rows wrap over 0-2 on the button column, row 3 enters it on row 2.
  press(PAD_CROSS);
  EXPECT_EQ(L().name_len, 7);
  L().name_col = 12, L().name_row = 3;
  press(PAD_RIGHT);
  EXPECT_EQ(L().name_col, EDIT_NAME_COLS);
  EXPECT_EQ(L().name_row, 2);
  press(PAD_DOWN);
  EXPECT_EQ(L().name_row, 0);
  EXPECT_EQ(L().name_button, 1);

  struct Case {
    const char* name;
    u8 state, step; // edit state and the manager step
    const char* entered;
    u8 kind; // 0 empty, 1 in use, 2 confirmation
  };
  static const Case k_cases[] = {
      {"save: a name another slot bears", 12, 0, "TAKEN", 1},
      {"save: a blank name", 12, 0, "", 0},
      {"save: a free name", 12, 0, "NEW", 2},
      {"manager rename: its own name", 13, 9, "MINE", 2},
      {"manager rename: another's", 13, 9, "TAKEN", 1},
      {"manager copy under a new name: its own name", 13, 17, "MINE", 1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    W().edit_state = c.state;
    W().save_load_step = c.state == 12 ? 6 : 0;
    L().manager_step = c.step;
    L().msg_on = 0;
    L().src_bank = L().dst_bank = 0, L().src_entry = L().dst_entry = 1;
    edit_lib_name_start_empty();
    std::memcpy(L().name_buf, c.entered, std::strlen(c.entered));
    L().name_len = static_cast<u8>(std::strlen(c.entered));
    L().name_col = EDIT_NAME_COLS, L().name_row = 2;
    EXPECT_EQ(edit_lib_name_input(), EDIT_NAME_GO_ON); // nothing pressed
    pads_.trig[0] = PAD_CIRCLE;
    edit_lib_name_input();
    pads_.trig[0] = 0;
    EXPECT_EQ(L().msg_on, 60);
    EXPECT_EQ(L().msg_kind, c.kind);
  }
}

TEST_F(EditLibScrTest, AChartIsNamedStoredAndWrittenAndAFailedWriteKeepsIt) {
  insert_formatted();
  open(EDIT_ST_SAVE_LOAD, EDIT_ST_SEQ);
  edit_step_seq[20] = 0x01;
  // Circle on slot 3 (an empty slot, a chart open): the menu on save.
  for (int i = 0; i < 3; i++) press(PAD_DOWN);
  press(PAD_CIRCLE);
  EXPECT_EQ(W().save_load_step, 1);
  EXPECT_EQ(L().save_menu, 1);
  press(PAD_CIRCLE);
  EXPECT_EQ(W().save_load_step, 8);
  press(PAD_LEFT);
  press(PAD_CIRCLE); // yes: a blank-named chart asks for its name first
  EXPECT_EQ(W().save_load_step, 5);
  EXPECT_EQ(L().name_len, 0);
  type("AB");
  ASSERT_EQ(L().msg_kind, 2);
  press(PAD_LEFT);
  press(PAD_CIRCLE); // the confirmation's yes
  EXPECT_EQ(std::string(W().name), "AB      ");
  EXPECT_EQ(W().return_state, EDIT_ST_SEQ);
  ASSERT_TRUE(until([] { return W().save_load_step == 0; }));
  EXPECT_EQ(W().lib_modified, 0);
  std::vector<u8> file;
  ASSERT_TRUE(on_card({EDIT_LIB_FOLDER, EDIT_LIB_FOLDER}, &file));
  ASSERT_EQ(file.size(), edit_lib_file_size(1));
  const EditLibImage* saved = reinterpret_cast<const EditLibImage*>(file.data());
  EXPECT_EQ(saved->banks[0].used[3], 1);
  EXPECT_EQ(std::string(saved->banks[0].entries[3].name, 8), "AB      ");

  // The card gone: the write fails, the chart stays in the image, marked.
  host_mc_remove(0);
  W().card_not_ready = 0;
  press(PAD_CIRCLE); // slot 3 again: the menu opens on load
  EXPECT_EQ(L().save_menu, 0);
  press(PAD_DOWN);
  press(PAD_CIRCLE); // save over it under the editor's name
  press(PAD_LEFT);
  press(PAD_CIRCLE);
  EXPECT_EQ(W().save_load_step, 2);
  press();
  EXPECT_EQ(W().save_load_step, 7);
  ASSERT_TRUE(until([] { return W().save_load_step != 7; }));
  EXPECT_EQ(W().save_load_step, 0);
  EXPECT_EQ(W().lib_modified, 1);
  EXPECT_EQ(I().banks[0].used[3], 1);
  EXPECT_EQ(std::string(I().banks[0].entries[3].name, 8), "AB      ");
}

TEST_F(EditLibScrTest, ALoadedChartOpensInTheEditorAndAForeignStyleIsRefused) {
  put_entry(0, 0, "LOADME");
  put_entry(0, 1, "ODDSTYLE", 3);
  open(EDIT_ST_SAVE_LOAD, EDIT_ST_TOP);
  L().chart_open = 0;
  // The foreign style: the menu starts on back and load is refused.
  L().cursor_row = 1;
  press(PAD_CIRCLE);
  EXPECT_EQ(L().save_menu, 2);
  press(PAD_DOWN);
  press(PAD_CIRCLE);
  EXPECT_EQ(edit_cue_take(), EDIT_LIB_CUE_REFUSED);
  EXPECT_EQ(W().save_load_step, 1);
  press(PAD_CROSS);
  // Slot 0 loads and the editor opens with it, also from the top menu.
  L().cursor_row = 0;
  press(PAD_CIRCLE);
  EXPECT_EQ(L().save_menu, 0);
  press(PAD_CIRCLE);
  press(PAD_LEFT);
  press(PAD_CIRCLE);
  for (int f = 0; f < 40 && W().edit_state == EDIT_ST_SAVE_LOAD; f++) press();
  EXPECT_EQ(W().edit_state, EDIT_ST_SEQ);
  EXPECT_EQ(W().next_state, EDIT_ST_SEQ);
  EXPECT_EQ(std::string(W().name, 8), "LOADME  ");
  EXPECT_EQ(edit_step_seq[0], 0x02);
  EXPECT_EQ(W().lib_known, 1);
  EXPECT_EQ(W().lib_entry, 0);
}

TEST_F(EditLibScrTest, AWriteAfterACardSwapAsksFirst) {
  struct Case {
    bool swapped;
    u32 kind;
  };
  static const Case k_cases[] = {{false, EDIT_CARD_SAVE}, {true, EDIT_CARD_SAVE_ASK}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.swapped);
    SetUp();
    insert_formatted();
    std::memcpy(W().name, "MYCHART ", 8);
    W().card_changed = c.swapped ? 1 : 0;
    open(EDIT_ST_SAVE_LOAD, EDIT_ST_SEQ);
    press(PAD_CIRCLE);
    press(PAD_CIRCLE); // save
    press(PAD_LEFT);
    press(PAD_CIRCLE);
    press(); // the store
    EXPECT_EQ(W().save_load_step, 7);
    press(); // the write starts
    EXPECT_EQ(W().card_kind, c.kind);
    // Cross on every question: the asked write saves nothing.
    ASSERT_TRUE(until([] { return W().save_load_step != 7; }, PAD_CROSS));
    EXPECT_EQ(on_card({EDIT_LIB_FOLDER, EDIT_LIB_FOLDER}), !c.swapped);
    EXPECT_EQ(W().lib_modified, c.swapped ? 1 : 0);
    TearDown();
  }
}

TEST_F(EditLibScrTest, ManagerSwapsAddsAFolderAndRefusesAnExportItCannotBuild) {
  insert_formatted();
  I().bank_count = 2;
  put_entry(0, 0, "ONE");
  put_entry(0, 1, "TWO");
  put_entry(1, 0, "ONE");
  open(EDIT_ST_LIBRARY, EDIT_ST_TOP);
  ASSERT_TRUE(until([] { return L().ctrl_state == 2; }));
  // Within a folder: slot 0 onto slot 1 swaps.
  press(PAD_CIRCLE);
  EXPECT_EQ(L().manager_step, 1);
  press(PAD_DOWN);
  press(PAD_CIRCLE);
  EXPECT_EQ(entry_name(0, 0), "TWO     ");
  EXPECT_EQ(entry_name(0, 1), "ONE     ");
  EXPECT_EQ(L().manager_step, 0);
  // Across folders: ONE (now slot 1) onto folder 1's slot 5 is refused,
  // folder 1 already holding ONE.
  press(PAD_CIRCLE);
  press(PAD_R1);
  EXPECT_EQ(L().bank, 1);
  for (int i = 0; i < 4; i++) press(PAD_DOWN);
  press(PAD_CIRCLE);
  EXPECT_EQ(edit_cue_take(), EDIT_LIB_CUE_REFUSED);
  EXPECT_EQ(I().banks[1].used[5], 0);
  press(PAD_CROSS);
  EXPECT_EQ(L().bank, 0);
  // The empty page: the next folder after the last, add a folder there.
  press(PAD_R1);
  press(PAD_R1);
  EXPECT_EQ(L().bank, 2);
  EXPECT_EQ(L().cursor_row, 10);
  EXPECT_EQ(L().cursor_col, 2);
  press(PAD_CIRCLE);
  EXPECT_EQ(L().manager_step, 13);
  EXPECT_EQ(L().folder_op, 0);
  press(PAD_LEFT);
  press(PAD_CIRCLE);
  EXPECT_EQ(I().bank_count, 3);
  EXPECT_EQ(L().cursor_col, 1);
  EXPECT_EQ(W().lib_modified, 1);

  // A damaged chart: its export is refused with the refusal cue, nothing saved.
  L().bank = 0, L().cursor_col = 0, L().cursor_row = 0;
  I().banks[0].entries[0].header.size = 9000;
  press(PAD_CIRCLE);
  press(PAD_CIRCLE); // dropped on itself: the command menu
  ASSERT_EQ(L().manager_step, 3);
  for (int i = 0; i < 3; i++) press(PAD_DOWN);
  press(PAD_CIRCLE); // export
  press(PAD_LEFT);
  press(PAD_CIRCLE);
  EXPECT_EQ(L().manager_step, 7);
  ASSERT_TRUE(until([] { return L().export_step == 2 || L().manager_step != 7; }));
  ASSERT_EQ(L().export_step, 2);
  press(PAD_LEFT);
  press(PAD_CIRCLE);
  EXPECT_EQ(edit_cue_take(), EDIT_LIB_CUE_REFUSED);
  EXPECT_EQ(L().manager_step, 0);
  EXPECT_FALSE(on_card({"BISLPM-70739TWO", "BISLPM-70739TWO"}));
}

TEST_F(EditLibScrTest, ManagerCopiesUnderANewNameExportsAndTheImportListsTheExport) {
  insert_formatted();
  I().bank_count = 2;
  put_entry(0, 0, "SONGA");
  put_entry(1, 0, "SONGA");
  open(EDIT_ST_LIBRARY, EDIT_ST_TOP);
  ASSERT_TRUE(until([] { return L().ctrl_state == 2; }));
  // Deleting a folder needs two; with one it is refused.
  I().bank_count = 1;
  L().cursor_col = 2, L().cursor_row = 10;
  press(PAD_CIRCLE);
  EXPECT_EQ(edit_cue_take(), EDIT_LIB_CUE_REFUSED);
  EXPECT_EQ(L().manager_step, 0);
  I().bank_count = 2;
  // Copy slot 0 into folder 1, which holds the name: a new name is asked.
  L().cursor_col = 0, L().cursor_row = 0;
  press(PAD_CIRCLE);
  press(PAD_CIRCLE); // the command menu on copy
  press(PAD_CIRCLE);
  ASSERT_EQ(L().manager_step, 4);
  press(PAD_R1);
  press(PAD_DOWN);
  press(PAD_CIRCLE);
  ASSERT_EQ(L().manager_step, 16);
  EXPECT_EQ(L().command, 10);
  press(PAD_LEFT);
  press(PAD_CIRCLE);
  ASSERT_EQ(L().manager_step, 17);
  EXPECT_EQ(std::string(L().name_buf, 8), "SONGA   ");
  press(PAD_START);
  press(PAD_CIRCLE);
  EXPECT_EQ(L().msg_kind, 1) << "every slot counts: the name stands in the folder";
  press(PAD_CIRCLE); // the message closes
  for (int i = 0; i < 8; i++) press(PAD_CROSS); // the name emptied
  type("B");
  ASSERT_EQ(L().msg_kind, 2);
  press(PAD_LEFT);
  press(PAD_CIRCLE);
  EXPECT_EQ(L().manager_step, 0);
  EXPECT_EQ(entry_name(1, 1), "B       ");
  EXPECT_EQ(I().banks[1].entries[1].header.size, I().banks[0].entries[0].header.size);

  // Export folder 0's chart: a sibling save named after it on the card.
  L().bank = 0, L().cursor_col = 0, L().cursor_row = 0;
  press(PAD_CIRCLE);
  press(PAD_CIRCLE);
  for (int i = 0; i < 3; i++) press(PAD_DOWN);
  press(PAD_CIRCLE);
  press(PAD_LEFT);
  press(PAD_CIRCLE);
  ASSERT_TRUE(until([] { return L().export_step == 2 || L().manager_step != 7; }));
  press(PAD_LEFT);
  press(PAD_CIRCLE);
  ASSERT_TRUE(until([] { return L().manager_step == 0; }));
  EXPECT_TRUE(on_card({"BISLPM-70739SONGA   ", "BISLPM-70739SONGA   "}));
  // The import screen lists it.
  for (int f = 0; f < 100 && W().edit_state == EDIT_ST_LIBRARY; f++) press(f == 0 ? u32{PAD_CROSS} : 0u);
  open(EDIT_ST_IMPORT, EDIT_ST_TOP);
  ASSERT_TRUE(until([] { return L().import_ctrl == 1 && L().import_state == 0; }));
  EXPECT_EQ(L().total_saves, 1u);
  EXPECT_STREQ(L().save_names[0], "SONGA   ");
  EXPECT_EQ(L().import_class, 0) << "its song is known";
}

TEST_F(EditLibScrTest, AnExportsNameCheckOnAnUnformattedCardGoesOnToTheQuestion) {
  insert_blank();
  put_entry(0, 0, "SONGA");
  open(EDIT_ST_LIBRARY, EDIT_ST_TOP);
  ASSERT_TRUE(until([] { return L().ctrl_state == 2; }));
  L().src_bank = L().dst_bank = 0, L().src_entry = L().dst_entry = 0;
  std::memcpy(L().export_name, "SONGA   ", 9);
  L().manager_step = 7, L().export_step = 0;
  int frames = 0;
  while (L().manager_step == 7 && L().export_step == 0 && frames < 400) {
    press();
    frames++;
  }
  EXPECT_EQ(L().export_step, 2) << "no save can bear the name on a blank card";
  EXPECT_LT(frames, 100);
}

TEST_F(EditLibScrTest, ImportListsByPagesAndARenameThatCannotCheckTheCardStays) {
  insert_formatted();
  for (int i = 0; i < 25; i++) {
    std::string n = "BISLPM-70739S" + std::to_string(100 + i);
    mc_card_mkdir(card_, {n});
    mc_card_write(card_, {n, n}, std::vector<u8>(8192, 0));
  }
  mc_card_mkdir(card_, {"BISLPM-70739lower"});
  open(EDIT_ST_IMPORT, EDIT_ST_TOP);
  ASSERT_TRUE(until([] { return L().import_ctrl == 1 && L().import_state == 0; }));
  EXPECT_EQ(L().total_saves, 25u) << "a lower-case name is no sibling save";
  EXPECT_EQ(L().page_saves, 20);
  press(PAD_R1);
  ASSERT_TRUE(until([] { return L().import_ctrl == 1 && L().import_state == 0; }));
  EXPECT_EQ(L().page, 1u);
  EXPECT_EQ(L().page_saves, 5);
  press(PAD_R1); // the last page: nothing
  EXPECT_EQ(L().import_ctrl, 1);
  EXPECT_EQ(L().page, 1u);

  // A rename whose name check meets no card: the card-failure notice, the
  // name entry stays.
  L().import_state = 5;
  L().rename_step = 0;
  edit_lib_name_start_save();
  L().info_open = 1;
  type("NEWNAME");
  EXPECT_EQ(L().rename_step, 1);
  host_mc_remove(0);
  W().card_not_ready = 0;
  ASSERT_TRUE(until([] { return L().rename_step != 1; }, 0));
  EXPECT_EQ(L().name_check, -2);
  EXPECT_EQ(L().import_state, 5);
  EXPECT_EQ(L().rename_step, 0);
  EXPECT_EQ(L().msg_kind, 3);
  EXPECT_NE(L().msg_on, 0);
}

TEST_F(EditLibScrTest, TheTopMenuOpensEachScreenAndComesBackToIt) {
  insert_formatted();
  W().edit_state = static_cast<u8>(edit_state_setup());
  auto frame_of_mode = [&](u32 buttons) {
    pads_.trig[0] = pads_.rep[0] = pads_.held[0] = static_cast<s32>(buttons);
    gs_pkt_reset();
    edit_main();
    pads_.trig[0] = pads_.rep[0] = pads_.held[0] = 0;
    frame();
  };
  for (int i = 0; i < 30; i++) frame_of_mode(0); // the card's arrival settles, the menu fades in
  for (int item = 1; item <= 3; item++) {
    SCOPED_TRACE(item);
    ASSERT_EQ(W().edit_state, EDIT_ST_TOP);
    W().top_item = static_cast<u8>(item);
    frame_of_mode(PAD_CIRCLE);
    EXPECT_EQ(W().next_state, EDIT_ST_SAVE_LOAD + item - 1);
    for (int f = 0; f < 40 && W().edit_state == EDIT_ST_TOP; f++) frame_of_mode(0);
    ASSERT_EQ(W().edit_state, EDIT_ST_SAVE_LOAD + item - 1);
    EXPECT_EQ(W().return_state, EDIT_ST_TOP);
    for (int f = 0; f < 300 && W().edit_state != EDIT_ST_TOP; f++) frame_of_mode(f % 20 == 19 ? u32{PAD_CROSS} : 0u);
    ASSERT_EQ(W().edit_state, EDIT_ST_TOP);
    for (int f = 0; f < 20; f++) frame_of_mode(0);
  }
}

TEST_F(EditLibScrTest, ARenameOnTheCardSavesTheNewNameAndDeletesTheOld) {
  insert_formatted();
  mc_card_mkdir(card_, {"BISLPM-70739OLD"});
  mc_card_write(card_, {"BISLPM-70739OLD", "BISLPM-70739OLD"}, std::vector<u8>(8192, 0));
  open(EDIT_ST_IMPORT, EDIT_ST_TOP);
  ASSERT_TRUE(until([] { return L().import_ctrl == 1 && L().import_state == 0; }));
  press(PAD_CIRCLE); // open the save
  ASSERT_TRUE(until([] { return L().import_state == 3; }));
  press(PAD_DOWN);
  press(PAD_CIRCLE); // rename
  press(PAD_LEFT);
  press(PAD_CIRCLE);
  ASSERT_EQ(L().import_state, 5);
  EXPECT_EQ(L().name_len, 3);
  for (int i = 0; i < 3; i++) press(PAD_CROSS);
  type("NEW");
  ASSERT_TRUE(until([] { return L().rename_step == 0; }));
  ASSERT_EQ(L().msg_kind, 2);
  press(PAD_LEFT);
  press(PAD_CIRCLE);
  EXPECT_EQ(L().import_state, 8);
  ASSERT_TRUE(until([] { return L().import_ctrl == 1 && L().import_state == 0; }));
  EXPECT_TRUE(on_card({"BISLPM-70739NEW     ", "BISLPM-70739NEW     "})) << "names on the card keep their 8 places";
  EXPECT_FALSE(on_card({"BISLPM-70739OLD", "BISLPM-70739OLD"}));
  EXPECT_EQ(L().total_saves, 1u);
}

TEST_F(EditLibScrTest, ACardPulledOnEachScreenShowsTheMessageAndLeaves) {
  struct Case {
    int state;
  };
  static const Case k_cases[] = {{EDIT_ST_SAVE_LOAD}, {EDIT_ST_LIBRARY}, {EDIT_ST_IMPORT}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.state);
    SetUp();
    insert_formatted();
    open(c.state, EDIT_ST_TOP);
    ASSERT_TRUE(until([&] { return c.state != EDIT_ST_IMPORT || (L().import_ctrl == 1 && L().import_state == 0); }));
    press();
    W().card_not_ready = 1;
    press();
    EditLibMsg m = edit_lib_screen_msg();
    EXPECT_EQ(m.group, 3);
    int frames = 0;
    while (W().edit_state == c.state && frames < 200) {
      press();
      frames++;
    }
    EXPECT_EQ(W().edit_state, EDIT_ST_TOP);
    EXPECT_GE(frames, 62);
    EXPECT_EQ(W().next_state, EDIT_ST_TOP);
    TearDown();
  }
}

} // namespace
