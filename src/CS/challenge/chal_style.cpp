// The challenge style menu: single-player challenge or versus, and for
// versus the number of games, their level and a confirmation, each a menu
// that opens and closes in 12 frames. Deciding sets up the players for the
// style and goes on to the select screen; cancelling on the first menu
// fades out and leaves the mode.
#include "src/CS/challenge/chal_scr.h"
#include "src/CS/challenge/chal_sys.h"

#include "core/pad.h"   // pad_trigger, the button bits
#include "core/sound.h" // SdRequest

#include <algorithm> // min
#include <cmath>     // sinf
#include <cstdlib>   // rand

// These counts must agree with k_first_cell and k_item_x. The cells run on from menu to menu: 2, 4
// and 3 items make the later menus start at cells 2, 6 and 9.
const s32 k_chal_style_items[CHAL_STYLE_MENUS] = {2, 4, 3, 2};

namespace {

constexpr u32 BGM_MENU = 0x056E000D;
constexpr u32 SE_ENTER = 84, SE_DECIDE = 3, SE_BACK = 94, SE_LEAVE = 99, SE_SINGLE = 87, SE_VERSUS = 88;
constexpr u32 k_move_sound[CHAL_STYLE_MENUS] = {10, 100, 12, 100};
// Indexed by the item of the second menu. The fourth entry is not a count: the select screen tests
// for a negative value and shows a row of its own.
constexpr s32 k_stage_num[4] = {1, 3, 5, -1};
constexpr f32 TIMER = 17.0f;
constexpr u32 OPEN_FRAMES = 12;
enum { MENU_HIDDEN = 0, MENU_OPENING = 1, MENU_OPEN = 2, MENU_CLOSING = 3 };

constexpr int SPR_TITLE = 173, SPR_FRAME_STYLE = 174, SPR_FRAME_LEVEL = 175, SPR_ITEMS = 176, SPR_PANEL = 181,
              SPR_CHARA = 197, SPR_BACKDROP = 198;
// Items are 96 by 32 cells, two to a row of the item picture; cell 11 is
// the marker of a menu already passed.
constexpr int k_first_cell[CHAL_STYLE_MENUS] = {0, 2, 6, 9};
constexpr int CELL_MARKER = 11;
// Shorter menus leave their last entries at zero; these are not read, as the drawing loop stops at
// k_chal_style_items.
constexpr s32 k_item_x[CHAL_STYLE_MENUS][4] = {{56, 232}, {56, 138, 225, 317}, {48, 154, 286}, {96, 232}};
constexpr s32 MENU_Y = -155, MENU_PITCH = 84, MENU_W = 400, MENU_Z = 20480;

// Stores the starting count, from which chal_style_disp_menu works out the menu's age and moves it
// on to MENU_OPEN after 12 frames.
void menu_open(ChalWork* w, int k) {
  w->style_menu[k].state = MENU_OPENING;
  w->style_menu[k].cnt0 = static_cast<s32>(w->syscnt);
}
void menu_close(ChalWork* w, int k) {
  w->style_menu[k].state = MENU_CLOSING;
  w->style_menu[k].cnt0 = static_cast<s32>(w->syscnt);
}

// How far the screen's parts have slid in: 0 hidden to 10 in place; -1
// from the 11th frame of the movement out on.
int slide(ChalWork* w) {
  u32 f = chal_func_get_obj_count(w);
  if (w->in_out == 0) return static_cast<int>(std::min<u32>(f, 10));
  return f > 10 ? -1 : static_cast<int>(10 - f);
}

} // namespace

// Returns 0 to stay, 1 once the style is settled and 2 to leave the mode. Both pads work the same
// menu, and the one that confirms is kept in start_pid.
int chal_style_ctrl(ChalWork* w) {
  int move = 0;
  // The pads are added up: left on one and right on the other cancel out, while right on both
  // still moves one item, since just the sign is used below.
  for (int p = 0; p < 2; p++) {
    u32 t = pad_trigger(p);
    if (t & PAD_LEFT) move -= 1;
    else if (t & PAD_RIGHT) move += 1;
  }
  int k = w->cur_sel_kind;
  ChalStyleMenu& m = w->style_menu[k];
  if (move != 0) {
    s32 before = m.sel_item;
    // The selection stops at the ends instead of wrapping. A press against an end changes nothing,
    // so it neither sounds nor restarts the shake.
    if (move < 0 && m.sel_item > 0) m.sel_item--;
    if (move > 0 && m.sel_item < k_chal_style_items[k] - 1) m.sel_item++;
    if (m.sel_item != before) {
      w->timer = TIMER;
      SdRequest(k_move_sound[k]);
    }
    // A direction uses up the frame, so a decide or cancel pressed together with it is ignored.
    return 0;
  }
  for (int p = 0; p < 2; p++) {
    u32 t = pad_trigger(p);
    if (t & PAD_CIRCLE) {
      // Two places finish the menu: the first item of menu 0 (single) and the first item of menu 3
      // (the confirmation).
      if ((k == 0 || k == 3) && m.sel_item == 0) {
        w->start_pid = static_cast<s8>(p);
        SdRequest(SE_DECIDE);
        menu_close(w, k);
        return 1;
      }
      // The other item of the confirmation steps back to menu 2 instead of going on; this must
      // precede the k + 1 below, which would run past the last menu.
      if (k == 3) {
        menu_close(w, 3);
        w->cur_sel_kind = 2;
        menu_open(w, 2);
        SdRequest(SE_BACK);
        return 0;
      }
      w->timer = TIMER;
      menu_close(w, k);
      w->cur_sel_kind = k + 1;
      menu_open(w, k + 1);
      SdRequest(SE_DECIDE);
      return 0;
    }
    if (t & PAD_CROSS) {
      if (k > 0) {
        w->timer = TIMER;
        menu_close(w, k);
        w->cur_sel_kind = k - 1;
        menu_open(w, k - 1);
        SdRequest(SE_BACK);
        return 0;
      }
      menu_close(w, 0);
      SdRequest(SE_LEAVE);
      return 2;
    }
  }
  return 0;
}

void chal_style_finish(ChalWork* w) {
  // Any start_pid other than 1 counts as player 0, so p and q are always valid and different.
  int p = w->start_pid == 1 ? 1 : 0, q = 1 - p;
  // The choices are copied for a single game too, where the later menus may not have been opened;
  // they then hold whatever item was selected before.
  w->cur_style = static_cast<s8>(w->style_menu[0].sel_item);
  w->stage_idx = w->style_menu[1].sel_item;
  w->stage_num = k_stage_num[std::clamp(w->stage_idx, 0, 3)];
  w->stage = 0;
  w->cur_level = static_cast<s8>(w->style_menu[2].sel_item);
  w->vs_total_point[0] = w->vs_total_point[1] = 0;
  g_each_w& me = g_game_w.player[p];
  g_each_w& other = g_game_w.player[q];
  if (w->cur_style == 0) {
    SdRequest(SE_SINGLE);
    me.select = 2, me.mode.style = 1;
    other.select = 0, other.mode.style = 0;
    g_game_w.style = 1;
  } else {
    SdRequest(SE_VERSUS);
    me.select = 2, other.select = 3;
    // Both players get style 5, so code that looks at either one recognises a versus game.
    me.mode.style = other.mode.style = 5;
    g_game_w.style = 5;
    w->is_reset_flag = 1;
  }
}

// Runs once a frame as a small state machine: 0 sets up, 1 waits, 2 takes input, 10 and 11 go on
// to the next screen, 20 and 21 fade out and go back. Drawing follows the step in the same frame.
void chal_style(ChalWork* w) {
  s32 next = CHAL_STEP_STAY;
  switch (w->step) {
    case 0:
      if (w->before_state == 4) chal_sys_fade_in_init();
      w->cur_sel_kind = 0;
      // The menus are hidden before menu_open starts the first one, otherwise it would be hidden
      // again. Their sel_item is left alone, so earlier choices survive.
      for (ChalStyleMenu& m : w->style_menu) m.state = MENU_HIDDEN;
      if (w->before_state != 2) chal_set_bg(0, -1);
      chal_bgm_set(BGM_MENU);
      SdRequest(SE_ENTER);
      menu_open(w, 0);
      w->timer = TIMER;
      chal_func_init_obj_in_out(w, 0);
      w->step = 1;
      break;
    case 1:
      // Input starts after 15 counts, when the 10 frame slide and the 12 frame opening are over.
      if (chal_func_wait_syscnt(w, 15)) w->step = 2;
      break;
    case 2: {
      int r = chal_style_ctrl(w);
      if (r == 1) w->step = 10;
      if (r == 2) w->step = 20;
      break;
    }
    case 10:
      chal_style_finish(w);
      chal_func_init_obj_in_out(w, 1);
      w->step = 11;
      break;
    case 11:
      if (chal_func_wait_syscnt(w, 10)) {
        w->before_state = 1;
        next = CHAL_STEP_NEXT;
      }
      break;
    case 20:
      chal_sys_fade_set(2);
      chal_func_init_obj_in_out(w, 1);
      w->step = 21;
      break;
    case 21:
      if (chal_is_sys_fade_off()) {
        w->before_state = 1;
        chal_set_step(CHAL_STEP_BACK);
        // Must not fall through to the end: chal_set_step(next) there would replace the step back
        // with CHAL_STEP_STAY.
        return;
      }
      break;
    default: break;
  }
  chal_disp_bg();
  chal_style_disp_chara(w);
  chal_style_disp_menu(w);
  chal_style_disp_env(w);
  // Counted down after drawing, so the first frame of a shake sees the full value.
  if (w->timer > 0) w->timer -= 1.0f;
  chal_set_step(next);
  chal_bgm_call();
  std::rand();
}

void chal_style_disp_env(ChalWork* w) {
  int s = slide(w);
  if (s < 0) return;
  chal_put(SPR_TITLE, -612 + 32 * s, -189, 0, 0, 288, 32, MENU_Z + 8);
  // The panel fades with the slide instead of moving: at slide 5 its alpha is 64. Meanwhile the
  // button bar rises from y = 224 to 192.
  chal_put(SPR_PANEL, -320, -224, 0, 0, 304, 448, MENU_Z - 8, 128, 128 * s / 10);
  s32 y = 224 - 32 * s / 10;
  chal_disp_button_bg(y);
  chal_disp_button(0, 0, y + 4, MENU_Z + 16);
}

void chal_style_disp_menu(ChalWork* w) {
  int s = slide(w);
  if (s < 0) return;
  s32 slide_x = -32 * (10 - s);
  for (int k = 0; k < CHAL_STYLE_MENUS; k++) {
    ChalStyleMenu& m = w->style_menu[k];
    u32 age = w->syscnt - static_cast<u32>(m.cnt0);
    // The menus' states advance here, in the drawing, so a menu finishes opening or closing only
    // while this function runs and the screen is not yet out.
    if (m.state == MENU_OPENING && age >= OPEN_FRAMES) m.state = MENU_OPEN;
    if (m.state == MENU_CLOSING && age >= OPEN_FRAMES) m.state = MENU_HIDDEN;
    s32 y = MENU_Y + MENU_PITCH * k;
    s32 off = 0, a = 128;
    u32 f = std::min<u32>(age, OPEN_FRAMES);
    // At age 3 an opening menu's items are 270 pixels to the left with alpha 32; a closing menu's
    // are 90 to the left with alpha 96.
    if (m.state == MENU_OPENING) off = 30 * static_cast<s32>(OPEN_FRAMES - f), a = 128 * static_cast<s32>(f) / 12;
    if (m.state == MENU_CLOSING) off = 30 * static_cast<s32>(f), a = 128 - 128 * static_cast<s32>(f) / 12;
    // A menu already passed is hidden as a state but keeps its frame, with the marker under the
    // chosen item in place of the items.
    bool shown = m.state != MENU_HIDDEN || k < w->cur_sel_kind;
    if (!shown) continue;
    ChalStretchRect r = {-314 + slide_x, y, MENU_W, 96, 0, 0, 156, 74, 26, 128, 128, MENU_Z, 1};
    chal_stretch_sprite(k == 0 ? SPR_FRAME_STYLE : SPR_FRAME_LEVEL);
    chal_disp_nobashi_w(&r);
    for (int i = 0; i < k_chal_style_items[k]; i++) {
      int cell = k_first_cell[k] + i;
      s32 x = -320 + k_item_x[k][i] + slide_x - off;
      s32 iy = y + 44;
      bool hi = i == m.sel_item;
      // Full brightness for the selected item of the current menu, 104 for the selection in
      // another menu, 56 for the rest.
      s32 br = hi && k == w->cur_sel_kind ? 128 : hi ? 104 : 56;
      if (hi && k == w->cur_sel_kind) {
        f32 t = w->timer;
        // Two waves that shrink as the timer runs out and end at zero. At 15 the product is about
        // -1.75, cut to -1, which moves the item one pixel down.
        iy -= static_cast<s32>(2.0f * (t / TIMER) * std::sin(4.0f * 3.14159265f * t / TIMER));
      }
      // Two cells lie side by side, so cell 9 is read from 96, 128.
      if (m.state != MENU_HIDDEN) chal_put(SPR_ITEMS, x, iy, 96 * (cell % 2), 32 * (cell / 2), 96, 32, MENU_Z + 4, br, a);
      if (hi && k < w->cur_sel_kind)
        chal_put(SPR_ITEMS, x + 66, y + 40, 96 * (CELL_MARKER % 2), 32 * (CELL_MARKER / 2), 96, 32, MENU_Z + 6);
    }
  }
}

void chal_style_disp_chara(ChalWork* w) {
  int s = slide(w);
  if (s < 0) return;
  // Follows the highlighted item of the first menu, so the figures change before anything is
  // decided.
  bool versus = w->style_menu[0].sel_item == 1;
  s32 gx = 447 - 25 * s; // the group's centre
  s32 bw = versus ? 202 : 158, bh = versus ? 114 : 101;
  chal_put_scaled(SPR_BACKDROP, static_cast<f32>(gx - bw / 2), -20.0f, static_cast<f32>(gx + bw / 2),
                  static_cast<f32>(-20 + bh), 0, 0, 256, 128, MENU_Z - 4, 128, 128);
  // The figures drop into place with a short bounce once the group is in.
  u32 f = chal_func_get_obj_count(w);
  s32 drop = 0;
  // Held 200 above until frame 10, then landing by frame 26. The comparison counts as 0 or 1, so
  // the sine lift joins in the second half only: at t = 0.75 the drop is -12.5 - 9.9, cut to -22.
  // On the way out it stays 0.
  if (w->in_out == 0) {
    if (f < 10) drop = -200;
    else if (f < 26) {
      f32 t = static_cast<f32>(f - 10) / 16.0f;
      drop = static_cast<s32>(-200.0f * (1.0f - t) * (1.0f - t) - 14.0f * std::sin(3.14159265f * t) * (t > 0.5f));
    }
  }
  s32 top = -110 + drop;
  if (versus) {
    chal_put(SPR_CHARA, gx - 116, top, 0, 0, 116, 188, MENU_Z - 2);
    chal_put(SPR_CHARA, gx, top, 116, 0, 116, 188, MENU_Z - 2);
  } else {
    // A single figure is one 116 pixel half of the picture, chosen by start_pid_first; versus
    // draws both halves side by side.
    int half = w->start_pid_first == 1 ? 1 : 0;
    chal_put(SPR_CHARA, gx - 58, top, 116 * half, 0, 116, 188, MENU_Z - 2);
  }
}
