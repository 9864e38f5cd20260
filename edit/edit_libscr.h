// The edit library screens: the save/load screen (edit state 12), the
// library manager (13) and the import screen (14), with what the three
// share: the input words and cues, the folder grids, the yes/no prompts,
// the folder change, the name entry with its own key repeat, the windows
// and panels, the card-change rule, and their drawing.
//
// Needs: the library image and its commands (edit_lib.h, edit_libcmd.h),
// the card jobs (edit_card.h), the export image (edit_export.h), the row
// windows (edit_window.h), the menus' fade and widgets (edit_menu.h).
// Leaves out: the card layer's own messages and prompts (the jobs show
// them), the sequence editor's own menus.
//
// Names and titles read from the card are outside input: they are drawn
// from copies ended within their fields, through the name field's glyph
// table (a character outside it draws a blank), and titles are cut inside
// their strings.
#pragma once

#include "edit/edit_lib.h"
#include "platform/types.h"

// --- edit_libscr_common.cpp: what the three screens share

// Opening a screen: `state` is 12, 13 or 14, `return_state` 9 (the top
// menu) or 11 (the sequence editor). Clears what the screen starts from,
// lays out and opens its windows and records where to go back; call it
// once the fade to black is over, then run the state. The sequence
// editor's save/load, manager and import icons call it with 11; returns
// `state`.
int edit_libscr_begin(int state, int return_state);
// The top menu's items 1 to 3 (save and load, manager, import): the
// screen's state pending behind a fade, or the refusal cue while the card
// is not ready.
void edit_libscr_top_choose(int item);
// Edit states 12 to 14: one frame of the screen; the next edit state.
int edit_state_save_load();
int edit_state_library();
int edit_state_import();

// Sound cues of the library screens.
enum : u32 {
  EDIT_LIB_CUE_DECIDE = 3,
  EDIT_LIB_CUE_REFUSED = 23,
  EDIT_LIB_CUE_BACK = 94,
  EDIT_LIB_CUE_PREVIEW = 97,
  EDIT_LIB_CUE_LEAVE = 99,
  EDIT_LIB_CUE_MOVE = 100,
  EDIT_LIB_CUE_MENU_MOVE = 103,
  EDIT_LIB_CUE_MENU_OPEN = 107,
  EDIT_LIB_CUE_PICK = 108,
  EDIT_LIB_CUE_PUT = 109,
  EDIT_LIB_CUE_FOLDER = 115,
  EDIT_LIB_CUE_ONE_FOLDER = 225,
  EDIT_LIB_CUE_PANEL = 226,
};
constexpr int EDIT_LIB_BUTTON_ROW = 10;
constexpr int EDIT_LIB_FADE_FRAMES = 15;
constexpr int EDIT_LIB_CHANGED_FRAMES = 62;

// The screens' input of a frame: both controllers' words OR-ed (select
// from the first controller only).
struct EditLibPad {
  u32 trig, held, rep;
  u32 select;
};
EditLibPad edit_libscr_pad();
void edit_libscr_cue(u32 code);

// The grids' moves on the repeat word; true when the cursor moved. Two
// buttons (previous folder in column 0, next in column 2) on the save/load
// and import destination grids (`dest` for the import's left rule); four
// (previous, save, folder, next: the column is the button) on the
// manager's.
bool edit_libscr_grid2_move(u32 rep, u8* col, u8* row, bool dest);
bool edit_libscr_grid4_move(u32 rep, u8* col, u8* row);
// After every input: the on-buttons flag follows the row and a column above
// 2 on a slot row comes back to 2.
void edit_libscr_cursor_clean(u8* col, u8 row);
// A folder change by `dir` (-1 previous, +1 next) over `span` folders: the
// flash of its side; false when it could not move (one folder).
bool edit_libscr_folder_step(int dir, int span);
// The folder-button direction the pad or a circle on a button asks for on
// a two-button grid: -1, +1 or 0.
int edit_libscr_folder_press(const EditLibPad& p, u8 col, u8 row);

// The grid cursor's moves and folder changes on a two-button grid; true
// when they took the frame's input.
bool edit_libscr_grid2_input(const EditLibPad& p, bool dest);

// Yes/no on the library prompts: 1 yes, -1 no (cross included), 0 none.
int edit_libscr_yesno(const EditLibPad& p);

// The card-change rule: true when the card-not-ready flag is set and no
// card job runs.
bool edit_libscr_card_changed();

// The name entry, one frame for every screen (told apart by the edit
// state and the manager or import step). The result says what the screen
// does next: 0 go on, 1 cancel (back to the screen's first step), 2 the
// import's good name (start the card check), 3 the confirmation's yes.
enum { EDIT_NAME_GO_ON, EDIT_NAME_CANCEL, EDIT_NAME_CHECK, EDIT_NAME_YES };
int edit_lib_name_input();
// The entry's own key repeat: whether the held direction takes a step
// this frame (`pressed` on its first frame).
bool edit_lib_name_repeat(u32 dir, bool pressed, bool held);

// Windows and panels of the screen shown (edit_lib_windows), the info
// panel's slide, the manager's buttons check.
void edit_lib_windows();
int edit_lib_on_button();
int edit_lib_panel_slide();
// The info window of the name entries (the screen's title bar): slides in
// while a name entry is open.
void edit_libscr_info_window_step();
// The sequence editor's icons 1, 5 and 6 once their fade is black: the
// screen `state` opened with return state 11.
void edit_libscr_seq_enter(int state);

// --- edit_libscr_save.cpp
int edit_lib_saveload_main();
void edit_lib_saveload_input();
// The save/load menu's starting item for the slot flags.
int edit_lib_saveload_menu_start(u32 slot_flags, bool chart_open);

// --- edit_libscr_manager.cpp
int edit_lib_manager_main();
void edit_lib_manager_step();
void edit_lib_manager_input();

// --- edit_libscr_import.cpp
int edit_lib_import_main();
void edit_lib_import_step();
void edit_lib_import_input();

// --- edit_libscr_text.cpp: what the drawing shows, as values
struct EditLibMsg {
  int group; // -1 none
  int number;
};
// The screen's message by screen and step.
EditLibMsg edit_lib_screen_msg();
// The name entry's message (group 11), -1 none.
int edit_lib_name_msg();
// The button guide of a screen and step.
enum EditGuide {
  EDIT_GUIDE_NONE,
  EDIT_GUIDE_GRID_PUT,   // moves, circle label 4, L1 label 9
  EDIT_GUIDE_GRID_OPEN,  // moves, circle label 2, L1 label 9
  EDIT_GUIDE_LIST,       // moves, circle label 2, L1 label 10
  EDIT_GUIDE_MENU,       // up/down label 0, circle label 2
  EDIT_GUIDE_HELP,       // moves label 0, cross label 3
};
EditGuide edit_lib_guide_of(int screen);
// The guide screen number (0 save/load, 1 manager, 2 import list, 3 import
// destination) of the screen shown.
int edit_lib_guide_screen();
// Menus: 0 save/load, 1 import, 2 manager. An item drawn dim cannot be
// chosen.
enum { EDIT_LIB_MENU_SAVE_LOAD, EDIT_LIB_MENU_IMPORT, EDIT_LIB_MENU_MANAGER };
bool edit_lib_menu_item_dim(int menu, int item);
// A song title as drawn: split before its first "(" into two lines (the
// second starting with it), each of 22 characters or more cut to 22 with
// the last three "...". `cap` bounds the source. The lines (1 or 2).
constexpr int EDIT_TITLE_LINE = 22;
int edit_lib_title_lines(const char* title, int cap, char out[2][EDIT_TITLE_LINE + 1]);
// The name field's glyph of a character: its cell (column, row) in the
// character grid; false for a character outside the 64-entry table (drawn
// blank).
bool edit_lib_glyph_cell(char c, int* col, int* row);
// A name from the card as a string: at most 8 characters, ended.
void edit_lib_name_copy(const char* src, int cap, char out[EDIT_NAME_LEN + 1]);
// The style icon's cell row (v) of picture 13 for a style byte.
int edit_lib_style_cell(u8 style);

// --- edit_libscr_draw.cpp
void edit_lib_folder_screen_draw();
void edit_lib_import_screen_draw();
void edit_lib_info_panel_draw();
void edit_lib_guide_draw(int screen);
int edit_lib_guide_button(u32 button, u8 grey, u32 z, u8 alpha, u32 flags, f32 x, f32 y);
int edit_lib_guide_label(int label, u8 grey, u32 z, u8 alpha, u32 flags, f32 x, f32 y);
void edit_lib_window_frame(f32 x, f32 y, f32 w, f32 h);
void edit_lib_cursor_box(f32 x, f32 y, f32 w, f32 h, int kind);
void edit_lib_number_draw(f32 x, f32 y, int n, bool digits4);
void edit_lib_title_draw(const char* title, int cap);
void edit_lib_title_panel_draw(const char* title, int cap, f32 x, f32 y, u8 alpha);
void edit_lib_name_field_draw();
void edit_lib_draw_add_picture();
