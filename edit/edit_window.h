// The edit screens' row windows (stacks of bars that slide in from the
// left edge one after another and out again) and the two slide panels
// (a horizontal offset each, 0 to 320).
#pragma once

#include "platform/types.h"

constexpr int EDIT_WINDOWS = 6;
constexpr int EDIT_WINDOW_ROWS = 21;

enum : s32 {
  EDIT_WIN_RESET = 0,
  EDIT_WIN_OPENING = 1,
  EDIT_WIN_OPEN = 2,
  EDIT_WIN_CLOSING = 3,
  EDIT_WIN_CLOSED = 4,
};

struct EditRowWindow {
  s32 row_y[EDIT_WINDOW_ROWS];
  s32 row_level[EDIT_WINDOW_ROWS];
  s32 row_alpha[EDIT_WINDOW_ROWS];
  s32 row_x[EDIT_WINDOW_ROWS]; // 0 hidden at the left edge to 640 fully in
  s32 row_height[EDIT_WINDOW_ROWS];
  s32 state;
  s32 row_count;
};

EditRowWindow* edit_popup_window(int index); // null outside 0-5
void edit_window_layout(int index);
void edit_window_open(int index);
void edit_window_close(int index);
void edit_window_reset(int index);
void edit_windows_reset_all();
s32 edit_window_row_x(int index, int row);
void edit_windows_step();
// Draws every window's bars; `lift` moves them up (the help page's scroll).
void edit_windows_draw(f32 lift = 0);

// Slide panels 0 and 1 (in EditWork): state 1 opening, 3 closing.
void edit_slide_panel_open(int index);
void edit_slide_panel_close(int index);
s32 edit_slide_panel_x(int index);
void edit_slide_panels_reset();
void edit_slide_panels_step();
