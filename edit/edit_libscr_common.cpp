// What the three library screens share: opening and leaving them, the
// input words and cues, the moves of the two folder grids, the folder
// change, the yes/no prompts, the card-change rule, the name entry with
// its own key repeat, and the windows and panels of the screen shown.
#include "edit/edit_libscr.h"

#include "core/pad.h"         // pad_trigger, pad_held, pad_repeat, PAD_*
#include "core/sound.h"       // SdRequest
#include "edit/edit.h"        // edit_cue
#include "edit/edit_card.h"   // edit_card_job_abort
#include "edit/edit_libcmd.h" // the name entry's commands, edit_lib_yesno_toggle
#include "edit/edit_menu.h"   // the title bar, the selection box, edit_view_reset
#include "edit/edit_mode.h"   // the edit states
#include "edit/edit_window.h" // the row windows and slide panels

#include <cstring> // memset

namespace {

// Either shoulder button of a side changes the folder.
constexpr u32 PAD_PREV = PAD_L1 | PAD_L2;
constexpr u32 PAD_NEXT = PAD_R1 | PAD_R2;
constexpr u32 SE_TOP_MENU = 227;
constexpr u8 POPUP_SAVE_LOAD = 21;
constexpr int TOP_ITEMS = 6;

EditWork& ew() { return *edit_get_work(); }
EditLibWork& lw() { return *edit_lib_get_work(); }

// Save/load, manager and import steps the windows and the panel slide
// look at.
constexpr u8 SL_STORE = 2, SL_NAME_EMPTY = 5, SL_NAME_EDITOR = 6, SL_WRITE = 7;
constexpr u8 MG_SAVE = 6, MG_EXPORT = 7, MG_RENAME = 9, MG_FOLDER = 13, MG_COPY_AS = 17;
constexpr u8 IM_PREVIEW = 1, IM_OPEN = 2, IM_RENAME = 5, IM_SAVE_NEW = 8, IM_DELETE_OLD = 9;

// The edit state is tested first because each screen numbers its steps on its own: 9 is a rename
// on the manager but another step on the import screen.
bool in_name_entry() {
  const EditWork& w = ew();
  const EditLibWork& l = lw();
  switch (w.edit_state) {
    case EDIT_ST_SAVE_LOAD: return w.save_load_step >= 4 && w.save_load_step <= 6;
    case EDIT_ST_LIBRARY: return l.manager_step == MG_RENAME || l.manager_step == MG_COPY_AS;
    case EDIT_ST_IMPORT: return l.import_state == IM_RENAME;
    default: return false;
  }
}

} // namespace

// --- opening and leaving

int edit_libscr_begin(int state, int return_state) {
  EditWork& w = ew();
  EditLibWork& l = lw();
  // A chart counts as open when the sequence editor opens the screen directly, or when from_editor
  // is still set from an earlier visit that went back to the editor.
  bool chart_open = return_state == EDIT_ST_SEQ || w.from_editor != 0;
  // This must come before the fields below are set, since it wipes the whole work area, including
  // cursors, steps and animation sizes.
  std::memset(&l, 0, sizeof l);
  // One page more than there are folders, for the manager's empty page: three folders give four
  // tabs.
  l.tab_count = static_cast<u8>(edit_lib_get_image()->bank_count + 1);
  l.text_alpha = 128;
  l.chart_open = chart_open ? 1 : 0;
  // screen_end reads this when the screen closes to choose between the top menu and the sequence
  // editor.
  w.return_state = static_cast<u8>(return_state);
  w.save_load_step = 0;
  w.caption_timer = 0;
  if (state == EDIT_ST_SAVE_LOAD) w.popup_kind = POPUP_SAVE_LOAD;
  // The windows are laid out and reset before window 2 opens, so it does not start from the state
  // an earlier screen left.
  for (int i : {2, 3, 4}) {
    edit_window_layout(i);
    edit_window_reset(i);
  }
  edit_window_reset(0);
  edit_window_open(2);
  edit_slide_panel_open(0);
  edit_libscr_cue(EDIT_LIB_CUE_PANEL);
  return state;
}

void edit_libscr_top_choose(int item) {
  EditWork& w = ew();
  if (item == 2) std::memset(&lw(), 0, sizeof(EditLibWork));
  // The refusal comes before the title bar, the fade and the pending state are touched, so the top
  // menu stays as it is.
  if (w.card_not_ready) {
    edit_libscr_cue(EDIT_LIB_CUE_REFUSED);
    return;
  }
  edit_title_bar_out();
  for (int i : {4, 2, 3}) edit_window_layout(i);
  // Items 1, 2 and 3 become states 12, 13 and 14. The state only waits here; edit_libscr_begin has
  // to run once the screen is black.
  w.next_state = static_cast<u8>(EDIT_ST_SAVE_LOAD + item - 1);
  w.fade = 0;
  edit_select_box_pop();
  edit_libscr_cue(EDIT_LIB_CUE_DECIDE);
}

namespace {

// A screen's controller ended: back where it was opened from.
int screen_end(int state) {
  EditWork& w = ew();
  for (int i : {2, 4, 3}) edit_window_reset(i);
  edit_slide_panels_reset();
  // Back to the editor, the top menu's window, title bar and selection box are not brought up;
  // that is done only on the other way out below.
  if (w.return_state == EDIT_ST_SEQ) {
    w.next_state = EDIT_ST_SEQ;
    if (state == EDIT_ST_SAVE_LOAD) {
      w.save_load_step = 0;
      edit_view_reset();
    }
    // Lets the next opening of a library screen still count the chart as open, even if it comes
    // from the top menu.
    if (state == EDIT_ST_LIBRARY) w.from_editor = 1;
    return EDIT_ST_SEQ;
  }
  w.next_state = EDIT_ST_TOP;
  edit_window_layout(0);
  edit_window_reset(0);
  edit_window_open(0);
  SdRequest(SE_TOP_MENU);
  edit_title_bar_in();
  edit_select_box_reset();
  // The remainder keeps the index within 0 to 5, so the box returns with the width of the item it
  // was left on.
  edit_select_box_width(edit_top_box_width[w.top_item % TOP_ITEMS]);
  edit_select_box_height(32);
  edit_select_box_show();
  // Leaving save/load for the top menu ends the link with the editor, so later screens open
  // without a chart.
  if (state == EDIT_ST_SAVE_LOAD) w.from_editor = 0;
  return EDIT_ST_TOP;
}

} // namespace

// The controller runs one frame and returns nonzero when the screen is done; only then does
// screen_end reset the windows and pick the next state.
int edit_state_save_load() { return edit_lib_saveload_main() ? screen_end(EDIT_ST_SAVE_LOAD) : EDIT_ST_SAVE_LOAD; }
int edit_state_library() { return edit_lib_manager_main() ? screen_end(EDIT_ST_LIBRARY) : EDIT_ST_LIBRARY; }
int edit_state_import() { return edit_lib_import_main() ? screen_end(EDIT_ST_IMPORT) : EDIT_ST_IMPORT; }

// --- input and cues

EditLibPad edit_libscr_pad() {
  // Both controllers act as one, except that select is taken from the first alone.
  return {pad_trigger(0) | pad_trigger(1), pad_held(0) | pad_held(1), pad_repeat(0) | pad_repeat(1),
          pad_trigger(0) & PAD_SELECT};
}

void edit_libscr_cue(u32 code) { edit_cue(code); }

// --- the grids

bool edit_libscr_grid2_move(u32 rep, u8* col, u8* row, bool dest) {
  // The move is worked out on copies and written back only if a direction matched. The tests are
  // chained, so up and down win over left and right on a diagonal.
  u8 c = *col, r = *row;
  bool buttons = r == EDIT_LIB_BUTTON_ROW;
  if (rep & PAD_UP) {
    // The two buttons lie under columns 0 and 2. Column 1 has none, so moving up from its row 0
    // wraps to row 9 instead of reaching the button row.
    if (buttons) r = 9, c = c == 0 ? 0 : 2;
    else if (r > 0) r--;
    else if (c == 1) r = 9;
    else r = EDIT_LIB_BUTTON_ROW;
  } else if (rep & PAD_DOWN) {
    if (buttons) r = 0, c = c == 0 ? 0 : 2;
    else if (r < 9) r++;
    else if (c == 1) r = 0;
    else r = EDIT_LIB_BUTTON_ROW;
  } else if (rep & PAD_LEFT) {
    if (buttons) c = c == 0 ? 2 : 0;
    else if (dest) c = c == 0 ? 2 : 0;
    else c = c == 0 ? 2 : c - 1;
  } else if (rep & PAD_RIGHT) {
    if (buttons) c = c == 0 ? 2 : 0;
    else c = c >= 2 ? 0 : c + 1;
  } else {
    return false;
  }
  *col = c, *row = r;
  return true;
}

bool edit_libscr_grid4_move(u32 rep, u8* col, u8* row) {
  u8 c = *col, r = *row;
  bool buttons = r == EDIT_LIB_BUTTON_ROW;
  // Buttons 0, 1 and 3 lie under columns 0, 1 and 2.
  auto to_button = [](u8 column) { return static_cast<u8>(column >= 2 ? 3 : column); };
  if (rep & PAD_UP) {
    // Buttons 2 and 3 both lead back to column 2. Button 2 has no column of its own and is reached
    // only by moving left or right along the row.
    if (buttons) r = 9, c = c > 2 ? 2 : c;
    else if (r > 0) r--;
    else r = EDIT_LIB_BUTTON_ROW, c = to_button(c);
  } else if (rep & PAD_DOWN) {
    if (buttons) r = 0, c = c > 2 ? 2 : c;
    else if (r < 9) r++;
    else r = EDIT_LIB_BUTTON_ROW, c = to_button(c);
  } else if (rep & PAD_LEFT) {
    if (buttons) c = c == 0 ? 3 : c - 1;
    else c = c == 0 ? 2 : c - 1;
  } else if (rep & PAD_RIGHT) {
    if (buttons) c = c >= 3 ? 0 : c + 1;
    else c = c >= 2 ? 0 : c + 1;
  } else {
    return false;
  }
  *col = c, *row = r;
  return true;
}

void edit_libscr_cursor_clean(u8* col, u8 row) {
  EditLibWork& l = lw();
  l.on_buttons = row == EDIT_LIB_BUTTON_ROW ? 1 : 0;
  // Button column 3 has no slots under it; with the numbering of column times ten plus row it
  // would give entries from 30 on.
  if (row != EDIT_LIB_BUTTON_ROW && *col > 2) *col = 2;
}

bool edit_libscr_folder_step(int dir, int span) {
  EditLibWork& l = lw();
  if (span < 1) span = 1;
  // The flash is set before the one-folder test, so the pressed side lights up even when nothing
  // can change.
  l.flash_dir = dir < 0 ? 1 : 2;
  l.flash_frames = 2;
  if (span == 1) return false;
  // Adding span first keeps the sum from going negative: with 4 folders, previous from 0 gives (0
  // + 4 - 1) % 4 = 3, and next from 3 gives 0.
  l.bank = static_cast<u8>((l.bank + span + (dir < 0 ? -1 : 1)) % span);
  return true;
}

int edit_libscr_folder_press(const EditLibPad& p, u8 col, u8 row) {
  // The shoulder buttons work from any row, circle only on the button row. If both sides are
  // pressed in one frame, previous wins.
  if (p.trig & PAD_PREV) return -1;
  if (p.trig & PAD_NEXT) return 1;
  if ((p.trig & PAD_CIRCLE) && row == EDIT_LIB_BUTTON_ROW) return col == 0 ? -1 : 1;
  return 0;
}

bool edit_libscr_grid2_input(const EditLibPad& p, bool dest) {
  EditLibWork& l = lw();
  if (edit_libscr_grid2_move(p.rep, &l.cursor_col, &l.cursor_row, dest)) {
    edit_libscr_cue(EDIT_LIB_CUE_MOVE);
    ew().caption_timer = 0;
    return true;
  }
  int dir = edit_libscr_folder_press(p, l.cursor_col, l.cursor_row);
  if (dir == 0) return false;
  // The span is bank_count and not tab_count, so these screens do not step onto the empty page.
  // With one folder the input is still used up, with its own cue.
  bool moved = edit_libscr_folder_step(dir, edit_lib_get_image()->bank_count);
  edit_libscr_cue(moved ? EDIT_LIB_CUE_FOLDER : EDIT_LIB_CUE_ONE_FOLDER);
  return true;
}

int edit_libscr_yesno(const EditLibPad& p) {
  EditLibWork& l = lw();
  // The toggle comes before circle is read, so a direction and circle in one frame answer with the
  // new choice. Nothing resets yesno here; whoever opens the prompt must do that.
  if (p.trig & (PAD_LEFT | PAD_RIGHT)) {
    edit_lib_yesno_toggle();
    edit_libscr_cue(EDIT_LIB_CUE_MOVE);
  }
  if (p.trig & PAD_CIRCLE) return l.yesno == 1 ? 1 : -1;
  if (p.trig & PAD_CROSS) return -1;
  return 0;
}

// While a card job or a list is in progress the flag is not taken as a change of card.
bool edit_libscr_card_changed() { return ew().card_not_ready != 0 && ew().card_step == 0 && lw().list_state == 0; }

// --- the name entry

bool edit_lib_name_repeat(u32 dir, bool pressed, bool held) {
  EditLibWork& l = lw();
  bool step = false;
  if (pressed) {
    step = true;
    // Only the direction pressed last is remembered, so another one still held down does not
    // repeat alongside it.
    l.name_dir = static_cast<u8>(dir >> 12);
    l.name_repeat = 0;
  }
  if (held && l.name_dir == static_cast<u8>(dir >> 12)) {
    // The count is 1 on the press frame if the button is held. The first repeat comes at 30, then
    // one every 6 frames up to 126. Going from 129 back to 24 keeps the count in its byte without
    // a full new delay.
    l.name_repeat = l.name_repeat == 129 ? 24 : static_cast<u8>(l.name_repeat + 1);
    if (!pressed && l.name_repeat >= 25 && l.name_repeat % 6 == 0) step = true;
  }
  return step;
}

namespace {

// One move of the name cursor; the button follows the column.
void name_move(u32 dir) {
  EditLibWork& l = lw();
  u8 c = l.name_col, r = l.name_row;
  // Column 13 holds the three buttons, so rows wrap at 3 there and at 4 on the characters: up from
  // row 0 gives 2 or 3.
  bool buttons = c == EDIT_NAME_COLS;
  int rows = buttons ? 3 : EDIT_NAME_ROWS;
  if (dir == PAD_UP) r = static_cast<u8>((r + rows - 1) % rows);
  if (dir == PAD_DOWN) r = static_cast<u8>((r + 1) % rows);
  if (dir == PAD_LEFT || dir == PAD_RIGHT) {
    // Fourteen columns wrap round, with the buttons last: left from 0 gives 13 % 14 = 13, and left
    // from 13 gives 26 % 14 = 12.
    c = static_cast<u8>((c + (dir == PAD_LEFT ? EDIT_NAME_COLS : 1)) % (EDIT_NAME_COLS + 1));
    // The button column has no row 3, so coming from the bottom character row lands on the end
    // button.
    if (c == EDIT_NAME_COLS && r == 3) r = 2;
    if (buttons && l.name_len >= EDIT_NAME_LEN) edit_lib_name_back(); // the next character replaces the 8th
  }
  l.name_col = c, l.name_row = r;
  // Buttons count from 1, so that 0 can mean the cursor is on a character.
  l.name_button = c == EDIT_NAME_COLS ? static_cast<u8>(r + 1) : 0;
  edit_libscr_cue(EDIT_LIB_CUE_MOVE);
  ew().caption_timer = 0;
}

void name_message(u8 kind, u32 cue) {
  EditLibWork& l = lw();
  // A nonzero msg_on makes edit_lib_name_input serve the message instead of the grid. Kind 0 is a
  // blank name, 1 a name in use, 2 the question to confirm.
  l.msg_on = 60;
  l.msg_kind = kind;
  // The question starts on no, so a second press of circle does not confirm by accident.
  if (kind == 2) l.yesno = 0;
  edit_libscr_cue(cue);
}

// The reset button: the name as it began on this screen.
void name_restart() {
  EditWork& w = ew();
  switch (w.edit_state) {
    case EDIT_ST_SAVE_LOAD: edit_lib_name_start_editor_save(); break;
    case EDIT_ST_IMPORT: edit_lib_name_start_save(); break;
    default: edit_lib_name_start_source(); break;
  }
  // The start functions called above move the cursor but do not set the button, so it is worked
  // out again from the cursor.
  lw().name_button = lw().name_col == EDIT_NAME_COLS ? static_cast<u8>(lw().name_row + 1) : 0;
}

} // namespace

int edit_lib_name_input() {
  EditWork& w = ew();
  EditLibWork& l = lw();
  EditLibPad p = edit_libscr_pad();
  if (l.msg_on != 0) {
    if (l.msg_kind == 2) {
      // The question's count is lifted back to 30 each frame, so it waits for an answer.
      if (l.msg_on < 30) l.msg_on = 30;
      if (p.trig & (PAD_LEFT | PAD_RIGHT)) {
        edit_lib_yesno_toggle();
        edit_libscr_cue(EDIT_LIB_CUE_MOVE);
      }
      // Only yes leaves the name entry. With no selected, circle falls through to the test below,
      // which closes the message and keeps the name for further editing.
      if ((p.trig & PAD_CIRCLE) && l.yesno == 1) {
        l.msg_on = 0;
        l.yesno = 0;
        edit_libscr_cue(EDIT_LIB_CUE_DECIDE);
        return EDIT_NAME_YES;
      }
    }
    if (p.trig & PAD_CIRCLE) {
      l.msg_on = 0;
      edit_libscr_cue(EDIT_LIB_CUE_PICK);
    } else if (p.trig & PAD_CROSS) {
      l.msg_on = 0;
      edit_libscr_cue(EDIT_LIB_CUE_DECIDE);
    }
    return EDIT_NAME_GO_ON;
  }
  static const u32 k_dirs[4] = {PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT};
  // At most one direction is taken in a frame, in the order of the table, and a step uses up the
  // frame, so circle or cross pressed with it is ignored.
  for (u32 d : k_dirs)
    if (((p.trig | p.held) & d) && edit_lib_name_repeat(d, (p.trig & d) != 0, (p.held & d) != 0)) {
      name_move(d);
      return EDIT_NAME_GO_ON;
    }
  if (p.trig & PAD_CROSS) {
    edit_lib_name_back();
    edit_libscr_cue(EDIT_LIB_CUE_PICK);
    return EDIT_NAME_GO_ON;
  }
  // Start is a short cut to the end button; circle is still needed to finish.
  if (p.trig & PAD_START) {
    l.name_col = EDIT_NAME_COLS, l.name_row = 2, l.name_button = 3;
    edit_libscr_cue(EDIT_LIB_CUE_PICK);
    return EDIT_NAME_GO_ON;
  }
  if (!(p.trig & PAD_CIRCLE)) return EDIT_NAME_GO_ON;
  if (l.name_col < EDIT_NAME_COLS) {
    if (l.name_len < EDIT_NAME_LEN) {
      edit_lib_name_put();
      edit_libscr_cue(EDIT_LIB_CUE_PUT);
    }
    // Placing the 8th character sends the cursor to the end button. So does circle on the grid
    // with a name already full, where nothing is put.
    if (l.name_len >= EDIT_NAME_LEN) l.name_col = EDIT_NAME_COLS, l.name_row = 2, l.name_button = 3;
    return EDIT_NAME_GO_ON;
  }
  switch (l.name_row) {
    case 0:
      name_restart();
      edit_libscr_cue(EDIT_LIB_CUE_DECIDE);
      return EDIT_NAME_GO_ON;
    case 1:
      edit_libscr_cue(EDIT_LIB_CUE_DECIDE);
      edit_libscr_cue(EDIT_LIB_CUE_PANEL);
      edit_window_open(2);
      return EDIT_NAME_CANCEL;
    default: break;
  }
  // The end button: the name checked.
  bool blank = edit_lib_name_not_blank() == 0;
  // The import does not look for a duplicate here; its caller starts the card check on this
  // result.
  if (w.edit_state == EDIT_ST_IMPORT) {
    if (blank) {
      name_message(0, EDIT_LIB_CUE_REFUSED);
      return EDIT_NAME_GO_ON;
    }
    return EDIT_NAME_CHECK;
  }
  // The blank test goes first, so a name of blanks is refused before the folder is searched. A
  // good name only raises the question; EDIT_NAME_YES comes in a later frame, and storing the name
  // is left to the caller.
  if (blank) {
    name_message(0, EDIT_LIB_CUE_REFUSED);
  } else if (edit_lib_name_in_use()) {
    name_message(1, EDIT_LIB_CUE_REFUSED);
  } else {
    name_message(2, EDIT_LIB_CUE_DECIDE);
  }
  return EDIT_NAME_GO_ON;
}

// --- windows and panels

void edit_lib_windows() {
  EditLibWork& l = lw();
  // The confirmation keeps the name entry's layout too, so the windows do not change back behind
  // the question.
  if (in_name_entry() || (l.msg_on != 0 && l.msg_kind == 2)) {
    edit_window_close(2);
    edit_slide_panel_close(0);
    edit_window_open(3);
    edit_slide_panel_open(1);
    return;
  }
  // Only the manager has the page after the last folder, where bank equals bank_count; there
  // window 4 stands in for the folder's window 2.
  bool empty_page = ew().edit_state == EDIT_ST_LIBRARY && l.bank == edit_lib_get_image()->bank_count;
  edit_window_open(empty_page ? 4 : 2);
  edit_window_close(empty_page ? 2 : 4);
  edit_slide_panel_open(0);
  edit_slide_panel_close(1);
  edit_window_close(3);
  edit_title_bar_out();
}

int edit_lib_on_button() {
  const EditLibWork& l = lw();
  if (ew().edit_state != EDIT_ST_LIBRARY) return 0;
  // Step 0 moves the source cursor and step 1 the target cursor. Later steps have no grid cursor
  // and get values that the row test below turns into 0.
  u8 col = l.manager_step == 0 ? l.cursor_col : l.manager_step == 1 ? l.dst_col : 1;
  u8 row = l.manager_step == 0 ? l.cursor_row : l.manager_step == 1 ? l.dst_row : 0;
  if (l.manager_step > 1 || row != EDIT_LIB_BUTTON_ROW) return 0;
  // The save button, column 1, is not counted, so on it edit_lib_panel_slide goes on to its own
  // rules and hides the panel.
  return col == 0 || col == 2 || col == 3 ? 1 : 0;
}

int edit_lib_panel_slide() {
  const EditWork& w = ew();
  EditLibWork& l = lw();
  int on = edit_lib_on_button();
  bool hide = w.edit_state == EDIT_ST_IMPORT && l.import_state == IM_RENAME;
  // On a counted button or while loading the step rules are skipped and the panel slides in; only
  // the import's rename hides it regardless.
  if (!hide && !on && !l.loading) {
    u8 s = w.save_load_step, m = l.manager_step, i = l.import_state;
    switch (w.edit_state) {
      case EDIT_ST_SAVE_LOAD: hide = s == SL_STORE || s == SL_NAME_EMPTY || s == SL_NAME_EDITOR || s == SL_WRITE; break;
      case EDIT_ST_LIBRARY:
        hide = l.on_buttons || m == MG_SAVE || m == MG_EXPORT || m == MG_RENAME || m == MG_FOLDER || m == MG_COPY_AS;
        break;
      case EDIT_ST_IMPORT:
        hide = l.on_buttons || l.import_ctrl == 0 || i == IM_PREVIEW || i == IM_OPEN || i == IM_SAVE_NEW ||
               i == IM_DELETE_OLD;
        break;
      default: break;
    }
  }
  // The sum is an int so that 0 - 5 is cut to 0 instead of wrapping in the byte. The full way from
  // 0 to 40 takes 8 frames.
  int s = l.panel_slide + (hide ? -5 : 5);
  l.panel_slide = static_cast<u8>(s < 0 ? 0 : s > 40 ? 40 : s);
  return on;
}

void edit_libscr_info_window_step() {
  EditLibWork& l = lw();
  // The info window is the screen's title bar: it slides in when a name
  // entry opens and out when it closes.
  if (l.info_open && !l.info_h) {
    edit_title_bar_in();
    l.info_h = 1;
  } else if (!l.info_open && l.info_h) {
    edit_title_bar_out();
    l.info_h = 0;
  }
  edit_title_bar_step();
}

// Return state 11 makes screen_end go back to the editor and marks the chart as open.
void edit_libscr_seq_enter(int state) { edit_libscr_begin(state, EDIT_ST_SEQ); }
