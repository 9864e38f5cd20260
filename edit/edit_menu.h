// The edit menus: the set-up after the library check, the top menu, the
// new-data set-up, the help pages and the exit (edit states 8 to 16), with
// the widgets they share: the selection box, the title bar, the full-screen
// fade, the background dimmer and the base-chart list of a song.
//
// Needs: the work record (edit_work.h), the row windows (edit_window.h),
// the editable songs and the chart import (edit.h), the pad words and the
// card watch of the mode's top (edit_mode.h), sound requests.
// Leaves out: the sequence editor (state 11 fades back to the top menu)
// and the library screens themselves (edit_libscr.h); the pictures the
// screens are drawn with.
#pragma once

#include "platform/types.h"

// Selection box flags.
enum : u32 {
  EDIT_BOX_SHOWN = 1,
  EDIT_BOX_ALPHA = 2,
  EDIT_BOX_MIRROR = 8,
  EDIT_BOX_WIDTH = 64,
  EDIT_BOX_HEIGHT = 128,
  EDIT_BOX_EASING = 0x100,
  EDIT_BOX_FLASH_RIGHT = 0x200,
  EDIT_BOX_FLASH_LEFT = 0x400,
};

struct EditSelectBox {
  f32 x, y;              // centre
  f32 target_x, target_y;
  s32 width, height;
  s32 target_width, target_height;
  s32 t_alpha, t_width, t_height; // ease timers
  u32 flags;
  u8 alpha, target_alpha;
  // Where each ease started.
  s32 from_width, from_height;
  u8 from_alpha;
};

struct EditTitleBar {
  s32 state; // 1 slide in requested, 2 in, 3 slide out requested, 4 out
  s32 dir;
  s32 pos; // 0..315
};

constexpr int EDIT_HELP_CATEGORIES = 9;
constexpr int EDIT_BASE_LIST_MAX = 5;

// The menus' own record: cleared when the mode is entered.
struct EditMenuWork {
  EditSelectBox box;
  EditTitleBar title;
  u8 base_list[EDIT_BASE_LIST_MAX];
  u8 base_count, base_index;
  u8 base_value;    // base difficulty chosen in the set-up
  u8 cancel_to_editor; // the set-up was left back to an open chart
  u8 arrow_flash[2];   // frames the song list's left / right arrow stays lit
  u32 help_frames;
  u8 help_item[EDIT_HELP_CATEGORIES];
  u8 help_prev_category;
  u8 help_category_changed;
  s32 help_slide;     // title slide, +-288 toward 0
  s32 help_arrow_flash[2];
  f32 help_cursor_ofs, help_scroll, help_zoom;
  s32 help_alpha_new, help_alpha_prev;
  // The new-data option pictures' heights (growing or shrinking by 6 a
  // frame) and the two headings' slides.
  s32 type_h = 0, base_h = 0, choice_h = 32;
  f32 slide1 = 640, slide2 = 640;
  u8 dim_alpha;  // the dimmer's upper corners
  f32 dim_lower; // its lower corners
};
EditMenuWork* edit_menu_work();
void edit_menu_reset();

// Items of each help category.
extern const u8 edit_help_counts[EDIT_HELP_CATEGORIES];
// The top menu's selection-box width by item.
extern const s32 edit_top_box_width[6];

// The edit states 8 to 16; each returns the next state.
int edit_state_setup();
int edit_state_top_menu();
int edit_state_new_data();
int edit_state_seq_edit();
int edit_state_help();
int edit_state_exit();
void edit_top_menu_input();
void edit_new_data_input();
void edit_help_input();
void edit_new_data_begin();
// One frame of the help cursor toward its item (23 pixels an item): the
// cursor offset within 0..92 first, the list scroll for the rest.
void edit_help_cursor_step();
void edit_view_reset();

// The help pages' texts: per category its items (edit_help_counts), each
// up to five Shift-JIS lines ended by a null pointer.
struct EditHelpItem {
  const char* lines[6];
};
extern const EditHelpItem* const edit_help_items[EDIT_HELP_CATEGORIES];
// The current item's lines, growing in from flat as the zoom timer rises.
void edit_help_text_draw();

// The new-data set-up's base charts of a song for a style.
void edit_base_list_build(int slot, int style);

// Selection box.
void edit_select_box_reset();
void edit_select_box_width(s32 v);
void edit_select_box_height(s32 v);
void edit_select_box_show();
void edit_select_box_pop();
void edit_select_box_ease(int frames);
void edit_select_box_target();

// Title bar.
void edit_title_bar_reset();
void edit_title_bar_in();
void edit_title_bar_out();
void edit_title_bar_step();
// Moves the bar one frame (the drawing moves it as it draws).
void edit_title_bar_move();

// One frame of a full-screen fade of `counter` over `frames` frames:
// direction 1 toward black (255), 0 toward clear; 1 once it has ended.
int edit_fade_apply(u8* counter, int direction, int frames);
// One frame of the background dimmer of game-size judging.
void edit_dim_update();

// --- edit_menu_draw.cpp: the shared drawing pieces
struct EditRect {
  s16 x, y, w, h;
};
// The black cover of a fade at the counter's alpha.
void edit_fade_draw(u8 counter);
// One frame of the dimmer and its cover.
void edit_dim_draw();
// Moves the title bar a frame and draws it.
void edit_title_bar_draw(u32 z, u8 grey);
// The selection box (caps, stretched middle, bobbing arrows); the top
// menu's pieces or, with `new_data`, the new-data set-up's.
void edit_select_box_draw(int new_data);
// The window frames: false (nothing drawn) for a plain frame under 20
// pixels either way, a title frame under 36 high or 15 wide.
bool edit_frame_plain(const EditRect& r, u32 z);
bool edit_frame_title(const EditRect& r, u32 z);
// The three-slice panel at grey `grey`.
void edit_panel_draw(const EditRect& r, u32 z, u8 grey);
// The screens: the full-screen background (kind 0-3), the top menu or the
// new-data set-up by the edit state, their pieces, and the help screen.
void edit_background_draw(int kind);
void edit_menu_items_draw();
void edit_newdata_song_draw();
void edit_menu_screen_draw();
void edit_help_screen_draw();
