// The library manager (edit state 13): a chart picked up and dropped on
// another slot swaps the two (also across folders, unless a folder would
// hold one name twice); the command menu on a picked chart copies,
// renames, moves, exports or deletes it; folders are added on the page
// after the last and deleted; the whole library is written on request.
//
// An export whose image could not be built is refused, never saved.
#include "edit/edit_libscr.h"

#include "core/pad.h"         // PAD_*
#include "edit/edit.h"        // edit_banner_load_by_verm
#include "edit/edit_card.h"   // the card jobs
#include "edit/edit_export.h" // edit_export_build, edit_export_name_from_target
#include "edit/edit_libcmd.h" // the commands
#include "edit/edit_menu.h"   // edit_fade_apply
#include "edit/edit_res.h"    // edit_res_messages
#include "edit/edit_window.h" // edit_window_open, edit_window_close

#include <cstring> // memset

namespace {

// States of the screen as a whole, run by edit_lib_manager_main. Input is read in CT_RUN alone.
// CT_FADE_IN must stay 0, because the work is cleared to zero on leaving.
enum : u8 { CT_FADE_IN = 0, CT_RUN = 2, CT_LEAVE = 4, CT_CHANGED = 5 };
// Steps inside CT_RUN, kept in manager_step. MG_SAVE and MG_LEAVE are handled by
// edit_lib_manager_step itself; the others go to a handler in edit_lib_manager_input.
enum : u8 {
  MG_GRID = 0,
  MG_MOVE = 1,
  MG_MENU = 3,
  MG_COPY = 4,
  MG_SAVE = 6,
  MG_EXPORT = 7,
  MG_RENAME = 9,
  MG_LEAVE = 12,
  MG_FOLDER = 13,
  MG_CONFIRM = 16,
  MG_COPY_AS = 17,
};
// The commands that wait for a yes. confirm_open stores one in command, and confirm_input acts on
// it.
enum : u8 { CMD_RENAME = 1, CMD_EXPORT = 3, CMD_DELETE = 4, CMD_COPY_AS = 10 };
enum { IT_COPY, IT_RENAME, IT_MOVE, IT_EXPORT, IT_DELETE, IT_SAVE, IT_BACK, MENU_ITEMS };
// Columns of the button row, so they share cursor_col and dst_col with the slot columns.
enum : u8 { BT_PREV = 0, BT_SAVE = 1, BT_FOLDER = 2, BT_NEXT = 3 };

EditWork& ew() { return *edit_get_work(); }
EditLibWork& lw() { return *edit_lib_get_work(); }
EditLibImage& im() { return *edit_lib_get_image(); }

// The range tests come first, as they guard the two array indexes after them.
bool source_used() {
  const EditLibWork& l = lw();
  return l.src_bank < EDIT_LIB_BANKS && l.src_entry < EDIT_LIB_ENTRIES && im().banks[l.src_bank].used[l.src_entry];
}

// A folder change of the manager: over the empty page too on the grid.
void folder_change(int dir, bool grid) {
  EditLibWork& l = lw();
  int count = im().bank_count;
  // The grid may step one page past the last folder, where a folder can be added, unless the
  // library is full. With 3 folders the span is 4, and page 3 is the empty one. The move and copy
  // steps get the plain count, since the empty page has no slot to drop on.
  int span = grid ? (count < EDIT_LIB_BANKS ? count + 1 : EDIT_LIB_BANKS) : count;
  int old = l.bank;
  edit_libscr_folder_step(dir, span);
  edit_libscr_cue(EDIT_LIB_CUE_FOLDER);
  // The step may leave the folder as it was; the windows and the cursor then stay as they are.
  if (old == l.bank) return;
  edit_lib_bank_windows(old, l.bank);
  // The empty page has no slots, so the cursor is put on its folder button. On the way back it
  // returns to the first slot, but only if it still stands on that button.
  if (l.bank == count) {
    l.cursor_col = BT_FOLDER, l.cursor_row = EDIT_LIB_BUTTON_ROW;
    edit_libscr_cue(EDIT_LIB_CUE_PANEL);
  } else if (old == count) {
    edit_libscr_cue(EDIT_LIB_CUE_PANEL);
    if (l.cursor_row == EDIT_LIB_BUTTON_ROW && l.cursor_col == BT_FOLDER) l.cursor_col = 0, l.cursor_row = 0;
  }
}

// The same button adds on the empty page (folder_op 0) and deletes on a real folder (folder_op 1).
// The last remaining folder is refused, so the library keeps at least one.
void folder_prompt_open() {
  EditLibWork& l = lw();
  l.yesno = 0;
  if (l.bank == im().bank_count) {
    l.folder_op = 0;
  } else if (im().bank_count < 2) {
    l.manager_step = MG_GRID;
    edit_libscr_cue(EDIT_LIB_CUE_REFUSED);
    return;
  } else {
    l.folder_op = 1;
  }
  l.manager_step = MG_FOLDER;
  edit_libscr_cue(EDIT_LIB_CUE_MENU_OPEN);
}

// A circle on the button row (`col` the button) or a shoulder press.
bool buttons_input(const EditLibPad& p, u8 col, u8 row, bool grid) {
  EditLibWork& l = lw();
  if (p.trig & (PAD_L1 | PAD_L2)) {
    folder_change(-1, grid);
    return true;
  }
  if (p.trig & (PAD_R1 | PAD_R2)) {
    folder_change(1, grid);
    return true;
  }
  if (!(p.trig & PAD_CIRCLE) || row != EDIT_LIB_BUTTON_ROW) return false;
  switch (col) {
    case BT_PREV: folder_change(-1, grid); break;
    case BT_NEXT: folder_change(1, grid); break;
    case BT_SAVE:
      l.manager_step = MG_SAVE;
      edit_libscr_cue(EDIT_LIB_CUE_DECIDE);
      break;
    default: folder_prompt_open(); break;
  }
  return true;
}

bool target_moves(const EditLibPad& p) {
  EditLibWork& l = lw();
  if (!edit_libscr_grid4_move(p.rep, &l.dst_col, &l.dst_row)) return false;
  edit_libscr_cue(EDIT_LIB_CUE_MOVE);
  ew().caption_timer = 0;
  return true;
}

// The target under the target cursor and its checks.
void target_take() {
  EditLibWork& l = lw();
  edit_lib_set_target();
  edit_lib_check_target(l.src_bank, l.src_entry, l.dst_bank, l.dst_entry);
  edit_lib_check_copy_target(l.src_bank, l.src_entry, l.dst_bank, l.dst_entry);
}

void cursor_to_target() {
  EditLibWork& l = lw();
  l.cursor_col = l.dst_col, l.cursor_row = l.dst_row;
}

// The player may have turned to another folder while carrying the chart, so the folder it was
// picked from is shown again.
void back_to_source_folder() {
  EditLibWork& l = lw();
  l.bank = l.src_bank;
  l.manager_step = MG_GRID;
  edit_libscr_cue(EDIT_LIB_CUE_BACK);
}

// The destination grid's input of the move and copy steps: true when it
// took the frame; else a circle on a slot, whose target is then taken.
bool target_input(const EditLibPad& p) {
  EditLibWork& l = lw();
  if (target_moves(p) || buttons_input(p, l.dst_col, l.dst_row, false)) return true;
  if (p.trig & PAD_CROSS) {
    back_to_source_folder();
    return true;
  }
  // A frame without a circle also counts as taken. The caller therefore goes on just for a circle
  // on a slot, as buttons_input has already used up those on the button row.
  if (!(p.trig & PAD_CIRCLE)) return true;
  target_take();
  return false;
}

void grid_input(const EditLibPad& p) {
  EditLibWork& l = lw();
  if (edit_libscr_grid4_move(p.rep, &l.cursor_col, &l.cursor_row)) {
    edit_libscr_cue(EDIT_LIB_CUE_MOVE);
    ew().caption_timer = 0;
    return;
  }
  if (buttons_input(p, l.cursor_col, l.cursor_row, true)) return;
  // The folder test keeps the empty page out, where there is no slot to pick. An unused slot can
  // be picked, and move_input deals with it.
  if ((p.trig & PAD_CIRCLE) && l.cursor_row < EDIT_LIB_BUTTON_ROW && l.bank < im().bank_count) {
    edit_lib_set_source();
    // The target starts on the source, so a second circle without moving opens the command menu.
    l.dst_col = l.cursor_col, l.dst_row = l.cursor_row;
    l.manager_step = MG_MOVE;
    edit_libscr_cue(EDIT_LIB_CUE_PICK);
  } else if (p.trig & PAD_CROSS) {
    l.manager_step = MG_LEAVE;
  }
}

// Dropping on the source itself opens the menu; on another slot it swaps the two if the check
// allows it.
void move_input(const EditLibPad& p) {
  EditLibWork& l = lw();
  if (target_input(p)) return;
  if (l.dst_index == l.src_index) {
    // An empty slot has nothing to copy, so its menu opens on the move item instead.
    l.menu_cursor = source_used() ? IT_COPY : IT_MOVE;
    l.manager_step = MG_MENU;
    edit_libscr_cue(EDIT_LIB_CUE_MENU_OPEN);
    return;
  }
  edit_lib_swap_check();
  if (l.swap_check > 0) {
    edit_lib_swap();
    cursor_to_target();
    l.manager_step = MG_GRID;
    edit_libscr_cue(EDIT_LIB_CUE_PUT);
  } else {
    // A refused swap stays in MG_MOVE with the chart still held, so another target can be tried.
    edit_libscr_cue(EDIT_LIB_CUE_REFUSED);
  }
}

void confirm_open(u8 command) {
  EditLibWork& l = lw();
  l.command = command;
  l.yesno = 0;
  l.manager_step = MG_CONFIRM;
}

void menu_input(const EditLibPad& p) {
  EditLibWork& l = lw();
  if (p.rep & (PAD_UP | PAD_DOWN)) {
    // Adding MENU_ITEMS - 1 steps back without going below zero: up from item 0 gives (0 + 6) % 7
    // = 6, the last item.
    l.menu_cursor = static_cast<u8>((l.menu_cursor + ((p.rep & PAD_UP) ? MENU_ITEMS - 1 : 1)) % MENU_ITEMS);
    edit_libscr_cue(EDIT_LIB_CUE_MENU_MOVE);
    return;
  }
  if (p.trig & PAD_CROSS) {
    l.manager_step = MG_GRID;
    edit_libscr_cue(EDIT_LIB_CUE_BACK);
    return;
  }
  if (!(p.trig & PAD_CIRCLE)) return;
  // These items read the source chart, so they are refused on an unused slot. Moving, saving and
  // going back need no chart.
  bool needs_chart = l.menu_cursor == IT_COPY || l.menu_cursor == IT_RENAME || l.menu_cursor == IT_EXPORT ||
                     l.menu_cursor == IT_DELETE;
  if (needs_chart && !source_used()) {
    edit_libscr_cue(EDIT_LIB_CUE_REFUSED);
    return;
  }
  u32 cue = EDIT_LIB_CUE_DECIDE;
  switch (l.menu_cursor) {
    case IT_COPY: l.manager_step = MG_COPY; break;
    case IT_RENAME:
      confirm_open(CMD_RENAME);
      // The indexes are in range here, because source_used has just passed for this item.
      edit_banner_load_by_verm(static_cast<s16>(im().banks[l.src_bank].entries[l.src_entry].header.verm_num));
      break;
    // Back to carrying the same source, which is not taken anew.
    case IT_MOVE: l.manager_step = MG_MOVE; break;
    case IT_EXPORT: confirm_open(CMD_EXPORT); break;
    case IT_DELETE: confirm_open(CMD_DELETE); break;
    case IT_SAVE:
      l.yesno = 0;
      l.manager_step = MG_SAVE;
      break;
    default:
      l.manager_step = MG_GRID;
      cue = EDIT_LIB_CUE_BACK;
      break;
  }
  edit_libscr_cue(cue);
}

// Tests run from the source itself, which just ends the copy, to a used slot, which is refused
// with the copy still active. A name held elsewhere leads to the question for a copy under a new
// name, and a free slot takes the copy at once.
void copy_input(const EditLibPad& p) {
  EditLibWork& l = lw();
  if (target_input(p)) return;
  if (l.dst_index == l.src_index) {
    cursor_to_target();
    l.manager_step = MG_GRID;
  } else if (l.copy_flags & EDIT_SLOT_USED) {
    edit_libscr_cue(EDIT_LIB_CUE_REFUSED);
  } else if (l.copy_flags & EDIT_SLOT_NAME_ELSE) {
    confirm_open(CMD_COPY_AS);
    edit_libscr_cue(EDIT_LIB_CUE_PUT);
  } else {
    edit_lib_copy();
    cursor_to_target();
    l.manager_step = MG_GRID;
    edit_libscr_cue(EDIT_LIB_CUE_PUT);
  }
}

void confirm_input(const EditLibPad& p) {
  EditLibWork& l = lw();
  int a = edit_libscr_yesno(p);
  if (a == 0) return;
  edit_libscr_cue(EDIT_LIB_CUE_DECIDE);
  // The grid is the default outcome: a no, a delete and an unlisted command all end there. The
  // cases that go on to another step overwrite it below.
  l.manager_step = MG_GRID;
  if (a < 0) return;
  switch (l.command) {
    case CMD_RENAME:
      edit_lib_name_start_source();
      l.manager_step = MG_RENAME;
      l.info_open = 1;
      break;
    case CMD_EXPORT:
      edit_export_name_from_target();
      // The export starts with the name lookup, whatever step an earlier one stopped at.
      l.export_step = 0;
      l.manager_step = MG_EXPORT;
      break;
    case CMD_DELETE: edit_lib_clear(); break;
    case CMD_COPY_AS:
      l.manager_step = MG_COPY_AS;
      l.info_open = 1;
      edit_banner_load_by_verm(static_cast<s16>(im().banks[l.src_bank].entries[l.src_entry].header.verm_num));
      edit_lib_name_start_source();
      break;
    default: break;
  }
}

// Serves both the rename and the copy under a new name; they differ in the command run on a yes.
void name_input() {
  EditLibWork& l = lw();
  switch (edit_lib_name_input()) {
    case EDIT_NAME_CANCEL:
      l.manager_step = MG_GRID;
      l.info_open = 0;
      break;
    case EDIT_NAME_YES:
      // manager_step tells which of the two is in progress, so it must be read before it is set
      // back to MG_GRID below.
      if (l.manager_step == MG_RENAME)
        edit_lib_rename();
      else
        edit_lib_copy_as();
      ew().lib_modified = 1;
      edit_window_close(3);
      edit_window_open(2);
      edit_libscr_cue(EDIT_LIB_CUE_PANEL);
      l.manager_step = MG_GRID;
      l.info_open = 0;
      break;
    default: break;
  }
}

void folder_input(const EditLibPad& p) {
  EditLibWork& l = lw();
  if (p.trig & (PAD_LEFT | PAD_RIGHT)) {
    edit_lib_yesno_toggle();
    edit_libscr_cue(EDIT_LIB_CUE_MOVE);
  }
  // Circle counts as a no unless the answer is 1. The toggle above has already run, so a direction
  // and a circle in one frame use the new answer.
  if ((p.trig & PAD_CROSS) || ((p.trig & PAD_CIRCLE) && l.yesno != 1)) {
    l.manager_step = MG_GRID;
    edit_libscr_cue(EDIT_LIB_CUE_BACK);
    return;
  }
  if (!(p.trig & PAD_CIRCLE)) return;
  l.yesno = 0;
  // The folder count is tested again right before the delete, so the last folder cannot go even if
  // the prompt was opened for it. A result of 0 skips the modified flag and the cursor move.
  int done = l.folder_op == 0 ? edit_lib_bank_add() : (im().bank_count >= 2 ? edit_lib_bank_delete() : 0);
  if (!done) {
    edit_libscr_cue(EDIT_LIB_CUE_BACK);
    if (l.folder_op == 0) l.manager_step = MG_GRID;
    return;
  }
  edit_libscr_cue(EDIT_LIB_CUE_DECIDE);
  edit_libscr_cue(EDIT_LIB_CUE_PANEL);
  ew().lib_modified = 1;
  l.cursor_col = BT_SAVE, l.cursor_row = EDIT_LIB_BUTTON_ROW;
  l.manager_step = MG_GRID;
}

// The export: the name looked up among the sibling saves, the question,
// the image built, the save.
void export_input(const EditLibPad& p) {
  EditWork& w = ew();
  EditLibWork& l = lw();
  const u8* text = edit_res_messages();
  switch (l.export_step) {
    case 0: {
      if (l.list_state == 0) l.list_kind = EDIT_CARD_LIST_ROOT;
      if (edit_card_find_save(text) == 0) return;
      // A result of -1 means the name is taken and -2 that the card could not be read, which drops
      // the export. Any other result goes on to the question.
      if (l.name_check == -1) {
        l.export_step = 1;
        edit_libscr_cue(EDIT_LIB_CUE_REFUSED);
      } else if (l.name_check == -2) {
        l.manager_step = MG_GRID;
      } else {
        l.export_step = 2;
        l.yesno = 0;
      }
      return;
    }
    case 1:
      if (p.trig & (PAD_CIRCLE | PAD_CROSS)) {
        l.export_step = 0;
        l.manager_step = MG_GRID;
        edit_libscr_cue(EDIT_LIB_CUE_DECIDE);
      }
      return;
    case 2: {
      int a = edit_libscr_yesno(p);
      if (a == 0) return;
      l.yesno = 0;
      if (a < 0) {
        l.export_step = 0;
        l.manager_step = MG_GRID;
        edit_libscr_cue(EDIT_LIB_CUE_DECIDE);
        return;
      }
      // A chart whose image cannot be built (damaged) is never saved.
      if (edit_export_build() != 1) {
        l.export_step = 0;
        l.manager_step = MG_GRID;
        edit_libscr_cue(EDIT_LIB_CUE_REFUSED);
        return;
      }
      edit_libscr_cue(EDIT_LIB_CUE_DECIDE);
      l.export_step = 3;
      return;
    }
    default:
      // The kind is set before the job's first step and left alone afterwards. Any nonzero result,
      // good or bad, ends the export on the grid.
      if (w.card_step == 0) w.card_kind = EDIT_CARD_SAVE;
      if (edit_card_export_save(text) == 0) return;
      edit_card_job_reset();
      l.export_step = 0;
      l.manager_step = MG_GRID;
      return;
  }
}

} // namespace

void edit_lib_manager_input() {
  EditLibWork& l = lw();
  EditLibPad p = edit_libscr_pad();
  switch (l.manager_step) {
    case MG_GRID: grid_input(p); break;
    case MG_MOVE: move_input(p); break;
    case MG_MENU: menu_input(p); break;
    case MG_COPY: copy_input(p); break;
    case MG_CONFIRM: confirm_input(p); break;
    case MG_RENAME:
    case MG_COPY_AS: name_input(); break;
    case MG_FOLDER: folder_input(p); break;
    case MG_EXPORT: export_input(p); break;
    default: break;
  }
  // Done after the handler, so that a move on the empty page cannot leave the cursor on a slot
  // that does not exist.
  if (l.manager_step == MG_GRID && l.bank == im().bank_count) l.cursor_row = EDIT_LIB_BUTTON_ROW;
  // The move and copy steps steer the target cursor, so that one is cleaned up and the grid cursor
  // keeps its place.
  bool target = l.manager_step == MG_MOVE || l.manager_step == MG_COPY;
  if (target)
    edit_libscr_cursor_clean(&l.dst_col, l.dst_row);
  else
    edit_libscr_cursor_clean(&l.cursor_col, l.cursor_row);
}

void edit_lib_manager_step() {
  EditWork& w = ew();
  EditLibWork& l = lw();
  // The slot number counts down columns of ten: column 3, row 7 is 37. It follows the target while
  // a chart is carried, and the grid cursor in all other steps, copying included.
  l.entry_index = static_cast<u8>(l.manager_step == MG_MOVE ? l.dst_col * 10 + l.dst_row
                                                             : l.cursor_col * 10 + l.cursor_row);
  if (l.manager_step == MG_SAVE) {
    if (w.card_step == 0) w.card_kind = EDIT_CARD_SAVE_ASK;
    // The job is called once a frame and returns 0 while it runs, so no input reaches the manager
    // until it ends.
    if (edit_card_whole(edit_lib_get_image(), edit_res_messages()) == 0) return;
    edit_card_job_reset();
    l.manager_step = MG_GRID;
  }
  // Set by grid_input on an earlier frame; handing over to CT_LEAVE here stops further input while
  // the screen fades.
  if (l.manager_step == MG_LEAVE) {
    l.ctrl_state = CT_LEAVE;
    return;
  }
  edit_lib_manager_input();
}

// One frame of the manager: drawing first, then the work of the current state. Returns 1 once the
// fade-out has finished and the work is cleared, 0 until then.
int edit_lib_manager_main() {
  EditWork& w = ew();
  EditLibWork& l = lw();
  if (l.ctrl_state == CT_RUN) {
    edit_lib_info_panel_draw();
    edit_lib_windows();
  }
  edit_lib_folder_screen_draw();
  edit_lib_panel_slide();
  edit_libscr_info_window_step();
  edit_lib_menu_anim(l.manager_step == MG_MENU ? EDIT_MENU_MANAGER : EDIT_MENU_CLOSING_MANAGER);
  switch (l.ctrl_state) {
    case CT_FADE_IN:
      l.text_alpha = 128;
      if (edit_fade_apply(&w.fade, 0, EDIT_LIB_FADE_FRAMES)) l.ctrl_state = CT_RUN;
      break;
    case CT_RUN:
      edit_lib_manager_step();
      // Tested again after the step, so that a card change does not replace a leave that has just
      // begun.
      if (l.ctrl_state == CT_RUN && edit_libscr_card_changed()) {
        l.ctrl_state = CT_CHANGED;
        l.changed_frames = 0;
        l.msg_on = 0;
      }
      break;
    case CT_LEAVE:
      if (!edit_fade_apply(&w.fade, 1, EDIT_LIB_FADE_FRAMES)) break;
      // The clearing waits for the end of the fade, because the drawing calls above still run on
      // those frames. It also resets the control state to CT_FADE_IN.
      std::memset(&l, 0, sizeof l);
      edit_libscr_cue(EDIT_LIB_CUE_LEAVE);
      return 1;
    case CT_CHANGED:
      l.grid_fade = 0;
      l.text_alpha = 128;
      // Counts frames from the 0 set at the card change and then leaves; no input can cut the wait
      // short.
      if (++l.changed_frames >= EDIT_LIB_CHANGED_FRAMES) l.ctrl_state = CT_LEAVE;
      break;
    default: l.ctrl_state = CT_LEAVE; break;
  }
  return 0;
}
