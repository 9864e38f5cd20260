// The edit menus: the set-up after the library check, the top menu, the
// new-data set-up, the help pages and the exit (edit states 8 to 16), with
// the widgets they share: the selection box, the title bar, the full-screen
// fade, the background dimmer and the base-chart list of a song.
//
// Needs: the work record (edit_work.h), the row windows (edit_window.h),
// the editable songs and the chart import (edit.h), the pad words and the
// card watch of the mode's top (edit_mode.h), sound requests.
// Leaves out: the sequence editor (state 11, edit_seq.h) and the library
// screens themselves (states 12 to 14, edit_libscr.h). The pictures the
// screens are drawn with are the resource file's (tools/mkeditres).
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
// The help pages' entry once the fade is black: the first category, the
// help pop-up, the window and the title bar sliding in.
void edit_help_enter();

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
// Makes picture tex_base + n resident and the one drawn from; false when it
// is not there.
bool edit_pict_select(int n);
// The black cover of a fade at the counter's alpha.
// A cut (u, v, w x h) of the selected picture stretched over (x, y, dw x
// dh), blended, with its 16-colour palette for a 4-bit picture: the piece
// every edit screen draws its pictures with.
void edit_cut(f32 x, f32 y, f32 dw, f32 dh, f32 u, f32 v, f32 w, f32 h, u32 z, u8 grey = 128, u8 alpha = 128,
              s32 palette = 0);
void edit_fade_draw(u8 counter);
// One frame of the dimmer and its cover.
void edit_dim_draw();
// Moves the title bar a frame and draws it with picture tex_base + picture
// (16 the edit menus', 19 the help screen's).
void edit_title_bar_draw(u32 z, u8 grey, int picture = 16);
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
// The label of help item i of category c: its picture (tex_base + pict), its
// place in it and its width (20 pixels high).
struct EditHelpLabel {
  int pict;
  f32 u, v;
  s32 w;
};
EditHelpLabel edit_help_label(int c, int i);

// --- edit_menu_pieces.cpp: freeze arrows and the sprite descriptors.
// A freeze body as pieces of the freeze picture's column: screen y, height
// and the picture row it starts from.
struct EditFreezePiece {
  f32 y, h, v;
};
constexpr int EDIT_FREEZE_PIECES_MAX = 8;
// The pieces of a body from a head at `head` to a tail at `tail` (screen
// y): one piece below 161 pixels, else a first piece, 128-row middles
// above y 256 and the 160-row tail end.
int edit_freeze_pieces(f32 head, f32 tail, EditFreezePiece* out);
// The lane x of an edit panel bit (0 left, 1 right, 2 up, 3 down) of a side.
f32 edit_freeze_column_x(int side, int panel);
// One freeze arrow of the sequence view: the recording's head overlay for
// arrow types 1 and 2, the body, the head; a held freeze of a judged run
// keeps its head on the judge line.
void edit_freeze_arrow_draw(int side, int panel, f32 head, f32 tail, int palette);
// The freeze being dragged from the drag start row to the cursor row.
void edit_freeze_preview_draw(int cursor, int panel);
void edit_freeze_body_draw(f32 x, int col, f32 head, f32 tail, int palette);

// Sprite descriptors. Corners and colours run top left, top right, bottom
// left, bottom right; colours are r, g, b, a with 128 full.
struct EditDescQuad2 {
  f32 x, y, w, h;
  u32 z;
  u8 colour[4][4];
  s32 flags;
};
struct EditDescQuad4 {
  f32 corner[4][2];
  u32 z;
  u8 colour[4][4];
  s32 flags;
};
struct EditDescQuadTex {
  f32 corner[4][2];
  f32 uv[4][2]; // texture coordinates 0..1
  u32 z;
  u8 colour[4];
  s32 flags;
  int picture; // tex_base + picture
};
struct EditDescSprite {
  f32 x, y;
  u32 z;
  f32 w, h, u, v;
  u8 colour[4];
  s32 flags;
  int picture;
};
void edit_desc_quad2(const EditDescQuad2* d);
void edit_desc_quad4(const EditDescQuad4* d);
void edit_desc_quad_tex(const EditDescQuadTex* d);
void edit_desc_sprite(const EditDescSprite* d);

// --- edit_help_guide.cpp: the help screen's button guide at y 192.
constexpr int EDIT_GUIDE_LABELS = 12;
constexpr int EDIT_GUIDE_PIECES_MAX = 8;
// The guide labels' widths (picture 21, 24 pixels a row).
extern const s32 edit_guide_label_width[EDIT_GUIDE_LABELS];
struct EditGuidePiece {
  int pict; // tex_base + pict
  f32 x, w, h, v;
};
int edit_help_guide_layout(EditGuidePiece* out);
void edit_help_guide_draw();
