// The edit library's commands on the image in memory: the name entry, the
// folder commands, the entry commands with their name checks, and the
// library screens' small per-frame values. Refusals change nothing.
#pragma once

#include "edit/edit_lib.h"
#include "edit/edit_msg.h" // edit_yesno_draw

constexpr int EDIT_NAME_ROWS = 4;
constexpr int EDIT_NAME_COLS = 13;
extern const char edit_name_grid[EDIT_NAME_ROWS][EDIT_NAME_COLS + 1];

// Name entry (the buffer, its length and cursor in EditLibWork).
void edit_lib_name_start_empty();
void edit_lib_name_start_editor();
void edit_lib_name_start_editor_save();
void edit_lib_name_start_source();
void edit_lib_name_start_save();
void edit_lib_name_put();
void edit_lib_name_back();
int edit_lib_name_not_blank();
// 1 when the name (padded to 8 first) is taken in the folder shown.
int edit_lib_name_in_use();
void edit_lib_name_commit();

// Folders: 1 done, 0 refused (five folders already; the only folder).
int edit_lib_bank_add();
int edit_lib_bank_delete();
// Leaving the manager's empty page (bank_count) opens window 2 and closes
// window 4; coming onto it does the opposite.
void edit_lib_bank_windows(int old_bank, int new_bank);

// Entries, between the source and the target.
void edit_lib_set_source();
void edit_lib_set_target();
void edit_lib_clear();
void edit_lib_copy();
void edit_lib_copy_as();
void edit_lib_rename();
// Writes swap_check: 0 on the button row, -2 the source's name stands in
// the folder shown, -1 the target's name stands in the source's folder,
// 1 allowed.
void edit_lib_swap_check();
void edit_lib_swap();

// The menu window's open and close animation for the screen shown.
enum {
  EDIT_MENU_CLOSING = 0,         // closing on the save/load and import screens
  EDIT_MENU_CLOSING_MANAGER = 1, // closing on the manager
  EDIT_MENU_MANAGER = 2,         // the manager's command menu
  EDIT_MENU_SAVE_LOAD = 3,       // the save/load menu
  EDIT_MENU_IMPORT = 4,          // the import menu
};
void edit_lib_menu_anim(int screen);

void edit_lib_pulse_a();
void edit_lib_pulse_b();
void edit_lib_yesno_toggle();
// Edit mode's own yes/no question: 1 yes, -1 no, 0 not answered yet.
int edit_lib_yesno_input();
