// Edit mode's top: the entry the game-mode machine calls (mode 5, scene
// 49), the load of the mode's resources, and the frame dispatcher over its
// seventeen states: the card check of the library, its creation and read,
// then the editor's screens, and the exit once the disc reader is idle.
//
// Needs: the library's card jobs (edit_card.h), the resource file's table
// (edit_res.h), the windows (edit_window.h), the texture, sprite and font
// loaders, the disc reader, the card driver's watch.
// Leaves out: the menu states themselves (edit_menu.h); a resource file
// without the 52 screen pictures ends the mode once the library is in
// memory.
#pragma once

#include "platform/types.h"

// The game-mode machine's entry points.
void edit_init();
int Control_Edit();
void edit_term();
void SetPreRead_Edit();

// The edit states.
enum : u8 {
  EDIT_ST_START = 0,
  EDIT_ST_RESET = 1,
  EDIT_ST_RELIST = 2,
  EDIT_ST_FOLDER = 3,
  EDIT_ST_SIZE = 4,
  EDIT_ST_READ = 5,
  EDIT_ST_CREATE_ASK = 6,
  EDIT_ST_CREATE = 7,
  EDIT_ST_SETUP = 8,
  EDIT_ST_TOP = 9,
  EDIT_ST_NEW = 10,
  EDIT_ST_SEQ = 11,
  EDIT_ST_SAVE_LOAD = 12,
  EDIT_ST_LIBRARY = 13,
  EDIT_ST_IMPORT = 14,
  EDIT_ST_HELP = 15,
  EDIT_ST_EXIT = 16,
};

// One frame of the edit states: 1 when the mode is to end.
int edit_main();
// The resource pictures' registration: tex_base + n for picture n of the
// file, the message window's picture in tex_base + 53.
void edit_tex_register();
// The card message (group 13) a state of the mode itself showed in the
// last frame, -1 none; the card jobs' own are edit_card_shown's.
int edit_mode_shown_msg();
// The pad words of the frame (ports 0 and 1 together).
u32 edit_pad_trig();
u32 edit_pad_held();
u32 edit_pad_rep();

// The pacing of a held key from the frames it is held: 1 at frame 0; 3 on
// every 4th frame above 64; 2 on every 8th frame above 16; else 0.
int edit_key_repeat(u64 frames);

// Per-frame easing of display values (the visible window's is
// edit_window_update, edit.h).
void edit_menu_fade_step();
void edit_dim_step();
void edit_menu_height_step();
void edit_slide_step();
void edit_scroll_ease();
void edit_scroll_ease_12th();
void edit_zoom_anim_step();

// The hooks other parts call (empty).
void edit_train_hook();
void edit_nop_hook();
void edit_work_hook();
