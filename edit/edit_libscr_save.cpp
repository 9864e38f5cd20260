// The save/load screen (edit state 12): a folder grid whose slot menu loads
// a library chart into the editor, or stores the editor's chart into the
// slot (under a name entered first when it has none or another slot of the
// folder bears it) and writes the whole library to the card.
//
// A write after the card changed since the library was read asks before it
// saves (the save with questions), so that another card's library is never
// overwritten unasked; a failed write keeps the stored chart in the image,
// marked by the library-modified flag.
#include "edit/edit_libscr.h"

#include "core/pad.h"         // PAD_*
#include "edit/edit.h"        // edit_banner_load_by_verm, edit_song_verm
#include "edit/edit_card.h"   // edit_card_whole, EDIT_CARD_SAVE*
#include "edit/edit_libcmd.h" // the name entry's commands, edit_lib_menu_anim
#include "edit/edit_menu.h"   // edit_fade_apply
#include "edit/edit_mode.h"   // the edit states
#include "edit/edit_res.h"    // edit_res_messages

#include <cstring> // memcmp

namespace {

enum : u8 {
  ST_GRID = 0,
  ST_MENU = 1,
  ST_STORE = 2,
  ST_CHECK = 3,
  ST_NAME_EMPTY = 5,
  ST_NAME_EDITOR = 6,
  ST_WRITE = 7,
  ST_CONFIRM = 8,
  ST_LEAVE = 10,
  ST_CHANGED = 11,
};
enum : u8 { ACT_STORE = 2, ACT_LOAD = 3, ACT_NAME_EMPTY = 5, ACT_NAME_EDITOR = 6 };
enum { ITEM_LOAD, ITEM_SAVE, ITEM_BACK, ITEMS };

EditWork& ew() { return *edit_get_work(); }
EditLibWork& lw() { return *edit_lib_get_work(); }
int cursor_entry() { return lw().cursor_col * 10 + lw().cursor_row; }
bool blank_name() { return std::memcmp(ew().name, "        ", EDIT_NAME_LEN) == 0; }

bool loadable(u32 f) {
  return (f & EDIT_SLOT_USED) && (f & EDIT_SLOT_SONG) && !(f & EDIT_SLOT_FOREIGN);
}

void grid_input(const EditLibPad& p) {
  EditWork& w = ew();
  EditLibWork& l = lw();
  if (edit_libscr_grid2_input(p, false)) return;
  if (p.trig & PAD_CIRCLE) {
    edit_lib_set_source();
    u32 f = edit_lib_check_save_slot(l.bank, cursor_entry());
    l.dst_col = l.cursor_col, l.dst_row = l.cursor_row;
    l.save_menu = static_cast<u8>(edit_lib_saveload_menu_start(f, l.chart_open != 0));
    w.save_load_step = ST_MENU;
    edit_libscr_cue(EDIT_LIB_CUE_MENU_OPEN);
  } else if (p.trig & PAD_CROSS) {
    w.save_load_step = ST_LEAVE;
  }
}

void menu_input(const EditLibPad& p) {
  EditWork& w = ew();
  EditLibWork& l = lw();
  if (p.rep & (PAD_UP | PAD_DOWN)) {
    l.save_menu = static_cast<u8>((l.save_menu + ((p.rep & PAD_UP) ? ITEMS - 1 : 1)) % ITEMS);
    edit_libscr_cue(EDIT_LIB_CUE_MENU_MOVE);
    return;
  }
  if ((p.trig & PAD_CROSS) || ((p.trig & PAD_CIRCLE) && l.save_menu == ITEM_BACK)) {
    w.save_load_step = ST_GRID;
    edit_libscr_cue(EDIT_LIB_CUE_BACK);
    return;
  }
  if (!(p.trig & PAD_CIRCLE)) return;
  if (l.save_menu == ITEM_LOAD) {
    if (!loadable(l.entry_flags)) {
      edit_libscr_cue(EDIT_LIB_CUE_REFUSED);
      return;
    }
    l.save_action = ACT_LOAD;
  } else {
    if (!l.chart_open) {
      edit_libscr_cue(EDIT_LIB_CUE_REFUSED);
      return;
    }
    l.save_action = blank_name() ? ACT_NAME_EMPTY : (l.entry_flags & EDIT_SLOT_NAME_ELSE) ? ACT_NAME_EDITOR : ACT_STORE;
  }
  l.yesno = 0;
  w.save_load_step = ST_CONFIRM;
  edit_libscr_cue(EDIT_LIB_CUE_DECIDE);
}

// The slot under the cursor becomes the last-stored slot.
void slot_known() {
  EditWork& w = ew();
  w.lib_known = 1;
  w.lib_bank = lw().bank;
  w.lib_entry = static_cast<u8>(cursor_entry());
}

void confirm_input(const EditLibPad& p) {
  EditWork& w = ew();
  EditLibWork& l = lw();
  int a = edit_libscr_yesno(p);
  if (a == 0) return;
  edit_libscr_cue(EDIT_LIB_CUE_DECIDE);
  l.yesno = 0;
  if (a < 0) {
    w.save_load_step = ST_GRID;
    return;
  }
  switch (l.save_action) {
    case ACT_LOAD: {
      slot_known();
      edit_lib_name_copy(edit_lib_get_image()->banks[l.bank].entries[cursor_entry()].name, EDIT_NAME_LEN, l.name_buf);
      l.name_len = static_cast<u8>(std::strlen(l.name_buf));
      w.save_load_step = edit_lib_fetch(l.bank, cursor_entry()) == 1 ? ST_CHECK : ST_GRID;
      break;
    }
    case ACT_STORE: w.save_load_step = ST_STORE; break;
    case ACT_NAME_EMPTY:
    case ACT_NAME_EDITOR:
      edit_banner_load_by_verm(edit_song_verm(w.song_slot));
      slot_known();
      w.save_load_step = l.save_action == ACT_NAME_EMPTY ? ST_NAME_EMPTY : ST_NAME_EDITOR;
      if (l.save_action == ACT_NAME_EMPTY)
        edit_lib_name_start_empty();
      else
        edit_lib_name_start_editor();
      l.info_open = 1;
      break;
    default: w.save_load_step = ST_GRID; break;
  }
}

// The whole library written: the save with questions after a card change,
// so that the player is asked before another card's library is replaced.
void write_step() {
  EditWork& w = ew();
  EditLibImage* im = edit_lib_get_image();
  if (w.card_step == 0) {
    w.card_kind = w.card_changed ? EDIT_CARD_SAVE_ASK : EDIT_CARD_SAVE;
    w.lib_file_size = edit_lib_file_size(im->bank_count);
  }
  int r = edit_card_whole(im, edit_res_messages());
  if (r == 0) return;
  edit_card_job_reset();
  w.save_load_step = ST_GRID;
  lw().msg_kind = 0;
  lw().msg_on = 0;
  if (r > 0 && lw().panel_slide == 0) edit_libscr_cue(EDIT_LIB_CUE_PANEL);
}

void name_step() {
  EditWork& w = ew();
  EditLibWork& l = lw();
  switch (edit_lib_name_input()) {
    case EDIT_NAME_CANCEL:
      w.save_load_step = ST_GRID;
      l.info_open = 0;
      break;
    case EDIT_NAME_YES:
      edit_lib_name_commit();
      edit_lib_store(l.bank, cursor_entry());
      w.lib_modified = 1;
      w.return_state = EDIT_ST_SEQ;
      w.save_load_step = ST_WRITE;
      l.info_open = 0;
      break;
    default: break;
  }
}

} // namespace

int edit_lib_saveload_menu_start(u32 f, bool chart_open) {
  if (!(f & EDIT_SLOT_USED) || (f & EDIT_SLOT_FOREIGN)) return chart_open ? ITEM_SAVE : ITEM_BACK;
  return ITEM_LOAD;
}

void edit_lib_saveload_input() {
  EditLibPad p = edit_libscr_pad();
  switch (ew().save_load_step) {
    case ST_GRID: grid_input(p); break;
    case ST_MENU: menu_input(p); break;
    case ST_CONFIRM: confirm_input(p); break;
    case ST_NAME_EMPTY:
    case ST_NAME_EDITOR: name_step(); break;
    default: break;
  }
  EditLibWork& l = lw();
  edit_libscr_cursor_clean(&l.cursor_col, l.cursor_row);
}

int edit_lib_saveload_main() {
  EditWork& w = ew();
  EditLibWork& l = lw();
  edit_lib_info_panel_draw();
  edit_lib_folder_screen_draw();
  edit_lib_windows();
  edit_lib_panel_slide();
  edit_libscr_info_window_step();
  edit_lib_menu_anim(w.save_load_step == ST_MENU ? EDIT_MENU_SAVE_LOAD : EDIT_MENU_CLOSING);
  if (w.save_load_step != ST_LEAVE && w.fade > 0) edit_fade_apply(&w.fade, 0, EDIT_LIB_FADE_FRAMES);
  // The step's own work.
  switch (w.save_load_step) {
    case ST_STORE:
      edit_lib_store(l.bank, cursor_entry());
      w.lib_modified = 1;
      w.return_state = EDIT_ST_SEQ;
      w.save_load_step = ST_WRITE;
      break;
    case ST_CHECK:
      if (edit_has_song()) {
        w.return_state = EDIT_ST_SEQ;
        w.save_load_step = ST_LEAVE;
      }
      break;
    case ST_WRITE:
      // The press that closes the job's last notice opens nothing.
      write_step();
      return 0;
    case ST_LEAVE:
      if (!edit_fade_apply(&w.fade, 1, EDIT_LIB_FADE_FRAMES)) return 0;
      edit_libscr_cue(EDIT_LIB_CUE_LEAVE);
      l.grid_fade = 0;
      l.text_alpha = 128;
      return 1;
    case ST_CHANGED:
      l.grid_fade = static_cast<u8>(l.grid_fade > 24 ? l.grid_fade - 24 : 0);
      l.text_alpha = static_cast<u8>(l.text_alpha + 24 > 128 ? 128 : l.text_alpha + 24);
      if (++l.changed_frames >= EDIT_LIB_CHANGED_FRAMES) w.save_load_step = ST_LEAVE;
      return 0;
    default: break;
  }
  edit_lib_saveload_input();
  if (w.save_load_step != ST_LEAVE && w.save_load_step != ST_CHANGED && edit_libscr_card_changed()) {
    w.save_load_step = ST_CHANGED;
    l.changed_frames = 0;
    l.msg_on = 0;
  }
  return 0;
}
