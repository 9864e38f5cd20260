// Row windows and slide panels: the layouts, the slide animation and the
// bars' drawing.
#include "edit/edit_window.h"

#include "edit/edit_work.h" // edit_get_work, the slide panels
#include "render/gs_pkt.h"  // GS_FLG_SEMI
#include "render/gs_prim.h" // gs_rect, gs_tri_g

#include <cstring> // memset

namespace {

// Slide distances are in row_x units, moved once per step call. A row covers 0 to FULL in 640 / 40
// = 16 moves, and a panel covers PANEL_FULL in 8.
constexpr s32 FULL = 640;
constexpr s32 STEP = 40;
constexpr s32 LAG = 120;
constexpr s32 PANEL_FULL = 320;
constexpr u32 BAR_Z = 4099;

EditRowWindow g_windows[EDIT_WINDOWS];

bool index_ok(int i) { return i >= 0 && i < EDIT_WINDOWS; }

// Argument order is y, height, alpha, level. The slide position is left alone, so a layout can be
// applied without moving the rows.
void row(EditRowWindow& w, int i, s32 y, s32 h, s32 alpha, s32 level) {
  w.row_y[i] = y, w.row_height[i] = h, w.row_alpha[i] = alpha, w.row_level[i] = level;
}

// Advances one window by one step. Rows are visited in slide order, so each compares itself with a
// neighbour that has already moved in this pass: row 0 reaches 120 on step 3 and row 1 starts in
// that same step, then row 2 on step 5.
void step_window(EditRowWindow& w) {
  int n = w.row_count > EDIT_WINDOW_ROWS ? EDIT_WINDOW_ROWS : w.row_count;
  if (n <= 0) return;
  if (w.state == EDIT_WIN_OPENING) {
    for (int i = 0; i < n; i++) {
      s32& x = w.row_x[i];
      // The FULL test lets a row finish once its leader has stopped. With the leader at 640 and
      // this row at 560 the gap is only 80, so the LAG test alone would leave it stuck.
      bool may = i == 0 || w.row_x[i - 1] - x >= LAG || w.row_x[i - 1] >= FULL;
      if (x >= FULL) {
        x = FULL;
        if (i == n - 1 && i > 0) w.state = EDIT_WIN_OPEN; // a one-row window stays opening
      } else if (may) {
        x += STEP;
      }
    }
  } else if (w.state == EDIT_WIN_CLOSING) {
    // Closing runs from the last row up, so row 0 leaves last and its arrival at 0 ends the slide.
    // The test against 0 plays the part that FULL plays when opening.
    for (int i = n - 1; i >= 0; i--) {
      s32& x = w.row_x[i];
      bool may = i == n - 1 || x - w.row_x[i + 1] >= LAG || w.row_x[i + 1] <= 0;
      if (x <= 0) {
        x = 0;
        if (i == 0 && n > 1) w.state = EDIT_WIN_CLOSED;
      } else if (may) {
        x -= STEP;
      }
    }
  }
}

} // namespace

EditRowWindow* edit_popup_window(int index) { return index_ok(index) ? &g_windows[index] : nullptr; }

// Fills in the geometry only; row positions and state stay as they are. Rows with alpha 0 draw no
// bar but still slide, and the rows after them still wait for them.
void edit_window_layout(int index) {
  if (!index_ok(index)) return;
  EditRowWindow& w = g_windows[index];
  switch (index) {
    case 0:
      w.row_count = 6;
      for (int i = 0; i < 6; i++) row(w, i, -144 + 38 * i, 30, 38, 255);
      break;
    case 1:
      w.row_count = 3;
      row(w, 0, -144, 106, 0, 0);
      row(w, 1, -12, 33, 51, 255);
      row(w, 2, 50, 33, 51, 255);
      break;
    case 2:
      w.row_count = 11;
      for (int i = 0; i < 11; i++) row(w, i, -200 + 21 * i, 19, i == 10 ? 0 : 51, i == 10 ? 0 : 255);
      break;
    case 3: {
      static const s32 k_y[4] = {-180, -140, -66, -44}, k_h[4] = {112, 19, 22, 19};
      w.row_count = 4;
      for (int i = 0; i < 4; i++) row(w, i, k_y[i], k_h[i], 0, 0);
      break;
    }
    case 4:
      w.row_count = 1;
      row(w, 0, -160, 92, 0, 0);
      break;
    default:
      w.row_count = 20;
      row(w, 0, -176, 0, 0, 0);
      for (int i = 1; i < 20; i++) row(w, i, 23 * i - 145, 20, 51, 255);
      break;
  }
}

void edit_window_open(int index) {
  if (index_ok(index)) g_windows[index].state = EDIT_WIN_OPENING;
}

void edit_window_close(int index) {
  if (index_ok(index)) g_windows[index].state = EDIT_WIN_CLOSING;
}

// Hides the rows at once and keeps the layout. In the reset state the step function moves nothing
// until the window is opened or closed. Windows 2 and 3 also clear slide panels 0 and 1.
void edit_window_reset(int index) {
  if (!index_ok(index)) return;
  EditRowWindow& w = g_windows[index];
  std::memset(w.row_x, 0, sizeof w.row_x);
  w.state = EDIT_WIN_RESET;
  EditSlidePanel* p = edit_get_work()->slide_panels;
  if (index == 2) std::memset(&p[0], 0, sizeof p[0]);
  if (index == 3) std::memset(&p[1], 0, sizeof p[1]);
}

// This wipes the layouts too: with row_count 0 a window neither steps nor draws until
// edit_window_layout is called for it again.
void edit_windows_reset_all() {
  std::memset(g_windows, 0, sizeof g_windows);
  for (EditRowWindow& w : g_windows) w.state = EDIT_WIN_CLOSING;
}

s32 edit_window_row_x(int index, int r) {
  return index_ok(index) && r >= 0 && r < EDIT_WINDOW_ROWS ? g_windows[index].row_x[r] : 0;
}

void edit_windows_step() {
  for (EditRowWindow& w : g_windows) step_window(w);
}

void edit_windows_draw(f32 lift) {
  for (int k = 0; k < EDIT_WINDOWS; k++) {
    const EditRowWindow& w = g_windows[k];
    bool blue = k < 2;
    u8 r = blue ? 101 : 0, g = blue ? 160 : 0, b = blue ? 212 : 0;
    int n = w.row_count > EDIT_WINDOW_ROWS ? EDIT_WINDOW_ROWS : w.row_count;
    for (int i = 0; i < n; i++) {
      f32 x = static_cast<f32>(w.row_x[i]);
      f32 y0 = static_cast<f32>(w.row_y[i]) - lift, y1 = y0 + static_cast<f32>(w.row_height[i]);
      // Clamped before the narrowing, since 256 cast to u8 would wrap to 0 and hide the bar.
      u8 a = static_cast<u8>(w.row_alpha[i] < 0 ? 0 : w.row_alpha[i] > 255 ? 255 : w.row_alpha[i]);
      if (a == 0 || w.row_height[i] <= 0) continue;
      // A bar is a flat body starting at -320 plus a fading end, 218 wide for windows 0 and 1 and
      // 60 for the others. At x = 640 a blue body is 422 wide, so it ends at 102 and the fade runs
      // on to 320.
      f32 flat = blue ? x - 218 : x;
      f32 f0 = blue ? x - 538 : x - 320, f1 = blue ? x - 320 : x - 260;
      if (flat > 0) {
        gs_rect_rec body = {gs_xy_screen(-320), gs_xy_screen(y0), BAR_Z, flat, y1 - y0, r, g, b, a, GS_FLG_SEMI};
        gs_rect(&body);
      }
      // The two triangles make up the rectangle f0 to f1, with alpha a on the left edge and 0 on
      // the right.
      gs_tri_g_rec upper = {gs_xy_screen(f0), gs_xy_screen(y0), gs_xy_screen(f1), gs_xy_screen(y0), gs_xy_screen(f0), gs_xy_screen(y1), BAR_Z, BAR_Z, BAR_Z,
                            r, g, b, a, r, g, b, 0, r, g, b, a, GS_FLG_SEMI};
      gs_tri_g_rec lower = {gs_xy_screen(f1), gs_xy_screen(y0), gs_xy_screen(f1), gs_xy_screen(y1), gs_xy_screen(f0), gs_xy_screen(y1), BAR_Z, BAR_Z, BAR_Z,
                            r, g, b, 0, r, g, b, 0, r, g, b, a, GS_FLG_SEMI};
      gs_tri_g(&upper);
      gs_tri_g(&lower);
    }
  }
}

void edit_slide_panel_open(int index) {
  if (index == 0 || index == 1) edit_get_work()->slide_panels[index].state = EDIT_WIN_OPENING;
}

void edit_slide_panel_close(int index) {
  if (index == 0 || index == 1) edit_get_work()->slide_panels[index].state = EDIT_WIN_CLOSING;
}

s32 edit_slide_panel_x(int index) { return index == 0 || index == 1 ? edit_get_work()->slide_panels[index].pos : 0; }

void edit_slide_panels_reset() {
  for (EditSlidePanel& p : edit_get_work()->slide_panels) {
    std::memset(&p, 0, sizeof p);
    p.state = EDIT_WIN_CLOSING;
  }
}

// A panel keeps its opening or closing state after arriving, and the position is simply held at
// 320 or 0. Reversing halfway carries on from the current position.
void edit_slide_panels_step() {
  for (EditSlidePanel& p : edit_get_work()->slide_panels) {
    if (p.state == EDIT_WIN_OPENING) p.pos = static_cast<s16>(p.pos < PANEL_FULL ? p.pos + STEP : PANEL_FULL);
    if (p.state == EDIT_WIN_CLOSING) p.pos = static_cast<s16>(p.pos > 0 ? p.pos - STEP : 0);
    if (p.pos > PANEL_FULL) p.pos = PANEL_FULL;
    if (p.pos < 0) p.pos = 0;
  }
}
