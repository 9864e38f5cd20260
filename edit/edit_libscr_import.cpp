// The import screen (edit state 14): the sibling saves on the card by
// pages of 20, each previewed (song and style), imported into a library
// slot, or given a new name on the card (saved under the new name, then
// deleted under the old one).
//
// A rename whose name check could not read the card does not go on (it
// could overwrite a save of that name): the card-failure notice shows and
// the name entry stays.
#include "edit/edit_libscr.h"

#include "core/pad.h"         // PAD_*
#include "edit/edit.h"        // edit_banner_load_by_verm
#include "edit/edit_card.h"   // the card jobs, edit_import_prepare
#include "edit/edit_export.h" // edit_import_run, edit_import_pick, edit_import_store, edit_export_set_name
#include "edit/edit_libcmd.h" // the name entry's commands, edit_lib_menu_anim
#include "edit/edit_menu.h"   // edit_fade_apply
#include "edit/edit_res.h"    // edit_res_messages

#include <cstdio>  // printf
#include <cstring> // memset

namespace {

// States of the screen as a whole, run by edit_lib_import_main. CT_LIST reads a page of saves over
// several frames, CT_RUN takes input and card jobs on that page, CT_CHANGED holds for a while
// after a card change, and CT_LEAVE fades out. CT_LIST must stay 0, because the work is cleared to
// zero on leaving.
enum : u8 { CT_LIST = 0, CT_RUN = 1, CT_LEAVE = 2, CT_CHANGED = 3 };
// Steps inside CT_RUN, kept in import_state. IM_PREVIEW, IM_OPEN, IM_SAVE_NEW and IM_DELETE_OLD
// are advanced by card_work and read no input here; the other steps have a handler in
// edit_lib_import_input.
enum : u8 {
  IM_LIST = 0,
  IM_PREVIEW = 1,
  IM_OPEN = 2,
  IM_MENU = 3,
  IM_DEST = 4,
  IM_RENAME = 5,
  IM_CONFIRM = 7,
  IM_SAVE_NEW = 8,
  IM_DELETE_OLD = 9,
};
enum : u8 { DS_CHOOSE = 0, DS_NAME_USED = 1, DS_CONFIRM = 2, DS_SLOT_USED = 3 };
enum : u8 { RN_ENTRY = 0, RN_CHECK = 1, RN_TAKEN = 2, RN_CONFIRM = 3 };
enum : u8 { ACT_IMPORT = 4, ACT_RENAME = 5 };
enum { IT_IMPORT, IT_RENAME, IT_BACK, MENU_ITEMS };
constexpr u8 NAME_MSG_CARD_FAILED = 3;

EditWork& ew() { return *edit_get_work(); }
EditLibWork& lw() { return *edit_lib_get_work(); }
const u8* text() { return edit_res_messages(); }

// The list is two columns of ten, numbered down the columns: column 1, row 3 is save 13 of the
// page.
int list_index() { return lw().import_col * 10 + lw().import_row; }
// False on the button row and on the cells past the last save of a short page, so a caller that
// passes this test has a real save under the cursor.
bool on_save() { return lw().import_row < EDIT_LIB_BUTTON_ROW && list_index() < lw().page_saves; }

void preview_load() { edit_import_prepare(); }

void list_input(const EditLibPad& p) {
  EditLibWork& l = lw();
  // Taken as moved until the last branch of the chain says otherwise, so that one block below
  // handles the cue, the caption and the preview for all directions.
  bool moved = true;
  if (p.rep & PAD_UP) {
    if (l.import_row == 0) l.import_row = EDIT_LIB_BUTTON_ROW, l.import_col = 0;
    else l.import_row--;
  } else if (p.rep & PAD_DOWN) {
    // Down from the last row goes to the button row and resets the column, so pressing down twice
    // from column 1, row 9 ends at column 0, row 0.
    if (l.import_row == 9) l.import_row = EDIT_LIB_BUTTON_ROW, l.import_col = 0;
    else if (l.import_row == EDIT_LIB_BUTTON_ROW) l.import_row = 0;
    else l.import_row++;
  } else if ((p.rep & (PAD_LEFT | PAD_RIGHT)) && l.import_row < EDIT_LIB_BUTTON_ROW) {
    // With two columns, left and right are the same flip.
    l.import_col = l.import_col == 0 ? 1 : 0;
  } else {
    moved = false;
  }
  if (moved) {
    edit_libscr_cue(EDIT_LIB_CUE_MOVE);
    ew().caption_timer = 0;
    if (l.preview) preview_load();
    return;
  }
  // Start toggles the preview from any row, circle just from the button row. This must come before
  // the plain circle test below, which would otherwise swallow the press on the button row.
  if (((p.trig & PAD_CIRCLE) && l.import_row == EDIT_LIB_BUTTON_ROW) || (p.trig & PAD_START)) {
    l.preview = l.preview ? 0 : 1;
    edit_libscr_cue(EDIT_LIB_CUE_PREVIEW);
    if (l.preview) preview_load();
    return;
  }
  if (p.trig & PAD_CIRCLE) {
    // A circle on an empty cell is ignored without a sound.
    if (!on_save()) return;
    // The job is set up at step 0 with its kind here; card_work runs it from the next frame, since
    // it comes before the input in edit_lib_import_step.
    l.loading = 1;
    ew().card_step = 0;
    ew().card_kind = EDIT_CARD_LOAD_ASK;
    l.import_state = IM_OPEN;
    edit_libscr_cue(EDIT_LIB_CUE_MENU_OPEN);
    return;
  }
  // A page change goes back to CT_LIST so that the saves of the new page are read before input is
  // taken again.
  if ((p.trig & (PAD_L1 | PAD_L2)) && l.page > 0) {
    l.page--;
    l.import_ctrl = CT_LIST;
    edit_libscr_cue(EDIT_LIB_CUE_FOLDER);
  } else if ((p.trig & (PAD_R1 | PAD_R2)) && l.total_saves > (l.page + 1) * EDIT_SAVE_LIST) {
    l.page++;
    l.import_ctrl = CT_LIST;
    edit_libscr_cue(EDIT_LIB_CUE_FOLDER);
  } else if (p.trig & PAD_CROSS) {
    l.import_ctrl = CT_LEAVE;
  }
}

void menu_input(const EditLibPad& p) {
  EditLibWork& l = lw();
  if (p.rep & (PAD_UP | PAD_DOWN)) {
    // Adding MENU_ITEMS - 1 steps back without going below zero: up from item 0 gives (0 + 2) % 3
    // = 2, the last item.
    l.import_menu = static_cast<u8>((l.import_menu + ((p.rep & PAD_UP) ? MENU_ITEMS - 1 : 1)) % MENU_ITEMS);
    edit_libscr_cue(EDIT_LIB_CUE_MOVE);
    return;
  }
  if (p.select) {
    l.preview = l.preview ? 0 : 1;
    edit_libscr_cue(EDIT_LIB_CUE_MOVE);
    // Switching the preview on also closes the menu, because IM_PREVIEW ends in IM_LIST.
    if (l.preview) l.import_state = IM_PREVIEW;
    return;
  }
  if (p.trig & PAD_CROSS) {
    l.import_state = IM_LIST;
    edit_libscr_cue(EDIT_LIB_CUE_BACK);
    return;
  }
  if (!(p.trig & PAD_CIRCLE)) return;
  l.yesno = 0;
  if (l.import_menu == IT_BACK) {
    l.import_state = IM_LIST;
    edit_libscr_cue(EDIT_LIB_CUE_BACK);
    return;
  }
  // The choice is remembered here and carried out by confirm_input after a yes.
  l.import_action = l.import_menu == IT_IMPORT ? ACT_IMPORT : ACT_RENAME;
  l.import_state = IM_CONFIRM;
  edit_libscr_cue(EDIT_LIB_CUE_DECIDE);
}

void confirm_input(const EditLibPad& p) {
  EditLibWork& l = lw();
  if (p.trig & PAD_CROSS) {
    l.import_state = IM_LIST;
    edit_libscr_cue(EDIT_LIB_CUE_BACK);
    return;
  }
  // The answer is 0 while undecided, negative for no and positive for yes.
  int a = edit_libscr_yesno(p);
  if (a == 0) return;
  edit_libscr_cue(EDIT_LIB_CUE_DECIDE);
  l.yesno = 0;
  if (a < 0) {
    l.import_state = IM_LIST;
  } else if (l.import_action == ACT_IMPORT) {
    l.import_state = IM_DEST;
    l.dst_step = DS_CHOOSE;
  } else {
    edit_lib_name_start_save();
    l.name_button = 1;
    if (l.import_class == 0) edit_banner_load_by_verm(l.import_verm);
    l.rename_step = RN_ENTRY;
    l.import_state = IM_RENAME;
    l.info_open = 1;
  }
}

// Picks the library slot for the import. The slot is checked when circle is pressed, and the flags
// found choose between the question and a notice that returns to the grid.
void dest_input(const EditLibPad& p) {
  EditWork& w = ew();
  EditLibWork& l = lw();
  switch (l.dst_step) {
    case DS_CHOOSE: {
      if (edit_libscr_grid2_input(p, true)) return;
      if (p.trig & PAD_CROSS) {
        l.import_state = IM_LIST;
        edit_libscr_cue(EDIT_LIB_CUE_LEAVE);
        return;
      }
      if (!(p.trig & PAD_CIRCLE)) return;
      w.caption_timer = 0;
      l.yesno = 0;
      edit_lib_set_source();
      edit_lib_check_import_target(l.bank, l.cursor_col * 10 + l.cursor_row);
      l.dst_col = l.cursor_col, l.dst_row = l.cursor_row;
      edit_libscr_cue(EDIT_LIB_CUE_MENU_OPEN);
      // An occupied slot is tested first, so it gets its own notice even when the name is also in
      // use. DS_SLOT_USED and DS_NAME_USED both wait in the default case for a press.
      l.dst_step = (l.import_flags_dst & EDIT_SLOT_USED)        ? DS_SLOT_USED
                   : (l.import_flags_dst & EDIT_SLOT_NAME_ELSE) ? DS_NAME_USED
                                                                : DS_CONFIRM;
      return;
    }
    case DS_CONFIRM: {
      int a = edit_libscr_yesno(p);
      if (a == 0) return;
      edit_libscr_cue(EDIT_LIB_CUE_DECIDE);
      // Set before the store, so that a no or a store that does not return 1 leaves the player on
      // the grid to choose again. A successful store marks the library modified and returns to the
      // list.
      l.dst_step = DS_CHOOSE;
      if (a > 0 && edit_import_store() == 1) {
        w.lib_modified = 1;
        l.import_state = IM_LIST;
      }
      return;
    }
    default:
      if (p.trig & (PAD_CIRCLE | PAD_CROSS)) l.dst_step = DS_CHOOSE;
      return;
  }
}

// The name entry and its check take turns: EDIT_NAME_CHECK starts the card search, whose result
// puts up a notice and returns to RN_ENTRY. The save under the new name starts when the entry
// reports EDIT_NAME_YES.
void rename_input() {
  EditLibWork& l = lw();
  switch (l.rename_step) {
    case RN_ENTRY:
      switch (edit_lib_name_input()) {
        case EDIT_NAME_CANCEL:
          l.import_state = IM_LIST;
          l.info_open = 0;
          break;
        case EDIT_NAME_CHECK: l.rename_step = RN_CHECK; break;
        case EDIT_NAME_YES:
          edit_export_set_name();
          l.import_state = IM_SAVE_NEW;
          l.info_open = 0;
          break;
        default: break;
      }
      return;
    case RN_CHECK:
      // The kind of list is chosen before the search starts and left alone while it runs;
      // edit_card_find_save is called again on later frames until it returns nonzero.
      if (l.list_state == 0) l.list_kind = EDIT_CARD_LIST_ROOT;
      if (edit_card_find_save(text()) == 0) return;
      if (l.name_check == -1) {
        l.rename_step = RN_TAKEN;
      } else if (l.name_check == -2) {
        // The card could not be read: a save of that name may be there.
        l.msg_on = 60, l.msg_kind = NAME_MSG_CARD_FAILED;
        edit_libscr_cue(EDIT_LIB_CUE_REFUSED);
        l.rename_step = RN_ENTRY;
      } else {
        l.rename_step = RN_CONFIRM;
      }
      return;
    case RN_TAKEN:
      l.msg_on = 60, l.msg_kind = 1;
      edit_libscr_cue(EDIT_LIB_CUE_REFUSED);
      l.rename_step = RN_ENTRY;
      return;
    // RN_CONFIRM, the name being free: the question is put up with its answer reset, and the step
    // returns to RN_ENTRY, where a yes arrives as EDIT_NAME_YES.
    default:
      l.msg_on = 60, l.msg_kind = 2, l.yesno = 0;
      edit_libscr_cue(EDIT_LIB_CUE_DECIDE);
      l.rename_step = RN_ENTRY;
      return;
  }
}

// The card work of the steps that run a job; true on the frame a job
// ended (the press that closed its last notice does nothing more).
bool card_work() {
  EditWork& w = ew();
  EditLibWork& l = lw();
  switch (l.import_state) {
    case IM_PREVIEW:
      // With no save under the cursor there is nothing to preview. Returning false lets the list
      // take input on this same frame.
      if (!on_save()) {
        l.import_state = IM_LIST;
        l.preview_loading = 0;
        return false;
      }
      if (edit_import_run(text()) == 0) return false;
      edit_card_job_reset();
      l.import_state = IM_LIST;
      return true;
    case IM_OPEN: {
      int r = edit_import_run(text());
      if (r == 0) return false;
      edit_card_job_reset();
      // The menu opens on a positive result; a negative one goes back to the list.
      l.import_state = r > 0 ? IM_MENU : IM_LIST;
      l.import_menu = IT_IMPORT;
      return true;
    }
    case IM_SAVE_NEW: {
      // The job is aborted before another step is run. The old save is untouched, since
      // IM_DELETE_OLD has not been reached.
      if (w.card_not_ready) {
        edit_card_job_abort();
        l.import_state = IM_LIST;
        return true;
      }
      if (w.card_step == 0) w.card_kind = EDIT_CARD_SAVE;
      int r = edit_card_export_save(text());
      if (r == 0) return false;
      edit_card_job_reset();
      // The old save is deleted only after the new one was written; a failed save returns to the
      // list with the old one still there.
      l.import_state = r > 0 ? IM_DELETE_OLD : IM_LIST;
      return true;
    }
    case IM_DELETE_OLD:
      if (w.card_step == 0) w.card_kind = EDIT_CARD_DELETE;
      if (edit_card_delete_save(text()) == 0) return false;
      edit_card_job_reset();
      // The list is read again, as the saves on the card may no longer match it.
      l.import_ctrl = CT_LIST;
      l.import_state = IM_LIST;
      return true;
    default: return false;
  }
}

void changed_enter() {
  EditLibWork& l = lw();
  l.import_ctrl = CT_CHANGED;
  l.import_state = IM_LIST;
  l.rename_step = RN_ENTRY;
  l.msg_on = 0;
  l.changed_frames = 0;
}

} // namespace

void edit_lib_import_input() {
  EditLibPad p = edit_libscr_pad();
  switch (lw().import_state) {
    case IM_LIST: list_input(p); break;
    case IM_MENU: menu_input(p); break;
    case IM_CONFIRM: confirm_input(p); break;
    case IM_DEST: dest_input(p); break;
    case IM_RENAME: rename_input(); break;
    default: break;
  }
  EditLibWork& l = lw();
  // The state is read again after the handler, which may have changed it, so the cursor is cleaned
  // up for the step that comes next.
  if (l.import_state == IM_DEST) edit_libscr_cursor_clean(&l.cursor_col, l.cursor_row);
  else l.on_buttons = l.import_row == EDIT_LIB_BUTTON_ROW ? 1 : 0;
}

void edit_lib_import_step() {
  EditLibWork& l = lw();
  bool ended = card_work();
  edit_lib_menu_anim(l.import_state == IM_MENU ? EDIT_MENU_IMPORT : EDIT_MENU_CLOSING);
  if (!ended) edit_lib_import_input();
}

// One frame of the screen: drawing first, then the work of the current state. Returns 1 once the
// fade-out has finished and the work is cleared, 0 until then.
int edit_lib_import_main() {
  EditWork& w = ew();
  EditLibWork& l = lw();
  edit_lib_import_screen_draw();
  edit_lib_panel_slide();
  edit_libscr_info_window_step();
  if (l.import_ctrl != CT_LEAVE && w.fade > 0) edit_fade_apply(&w.fade, 0, EDIT_LIB_FADE_FRAMES);
  switch (l.import_ctrl) {
    case CT_LIST: {
      if (l.list_state == 0) l.list_kind = EDIT_CARD_LIST_ROOT;
      int r = edit_card_list_saves(text());
      if (r > 0) {
        l.import_ctrl = CT_RUN;
        // These need the finished list, so they wait for the positive result. A negative result
        // leaves the screen.
        edit_import_prepare();
        edit_import_pick();
      } else if (r < 0) {
        l.import_ctrl = CT_LEAVE;
      } else if (edit_libscr_card_changed()) {
        changed_enter();
      }
      break;
    }
    case CT_RUN:
      edit_lib_import_step();
      edit_import_pick();
      // The state is tested again because the step may have just asked for a new list or for
      // leaving, which changed_enter would overwrite.
      if (l.import_ctrl == CT_RUN && edit_libscr_card_changed()) changed_enter();
      break;
    case CT_LEAVE:
      if (!edit_fade_apply(&w.fade, 1, EDIT_LIB_FADE_FRAMES)) break;
      std::memset(&l, 0, sizeof l);
      std::printf("out_end\n");
      edit_libscr_cue(EDIT_LIB_CUE_LEAVE);
      return 1;
    case CT_CHANGED:
      // The compare comes before the subtraction to keep the unsigned value from wrapping: 30
      // becomes 6, and 20 becomes 0. The text alpha below rises by the same step and stops at 128.
      l.grid_fade = static_cast<u8>(l.grid_fade > 24 ? l.grid_fade - 24 : 0);
      l.text_alpha = static_cast<u8>(l.text_alpha + 24 > 128 ? 128 : l.text_alpha + 24);
      if (++l.changed_frames >= EDIT_LIB_CHANGED_FRAMES) l.import_ctrl = CT_LEAVE;
      break;
    default: l.import_ctrl = CT_LEAVE; break;
  }
  return 0;
}
