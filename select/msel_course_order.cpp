// The course order editing of the music select: the screen changes from
// the course list to the song wheel and back (steps 1-7), the editing of
// step 4 (the order cursor, the stage menu, the song of a stage), and the
// per-stage option window.
#include "select/msel_course.h"

#include "core/pad.h"   // pad_trigger, pad_repeat
#include "core/sound.h" // snd_request, SdRequest, bgm_stop
#include "core/sys_w.h" // g_sys_w
#include "data/minfo.h"
#include "render/font.h" // font_puts
#include "src/CS/cs_font/cs_font_table.h" // the 20-dot font's widths
#include "select/msel.h"
#include "select/msel_course_win.h"
#include "select/msel_fe.h"
#include "select/msel_int.h"
#include "src/AM/q840/play/game_w.h"
#include "src/AM/q840/play/onimode.h"

namespace {

constexpr u32 BAR_ORDER_EDIT = 0x40, BAR_STAGE_MENU = 0x80, BAR_OPT_DEFAULT = 0x100;
constexpr u32 SD_STOP_PREVIEW = 0xF105;
// Items 0 to 4 are kinds and 5 to 7 are commands, all in one ring of eight, so tests such as item
// >= 5 depend on these values.
constexpr int ITEM_WINDOW = 5, ITEM_END_HERE = 6, ITEM_FINISH = 7;

bool workout_course() { return g_game_w.diet_flg > 0 && g_game_w.oni_nonstop_mode == 2; }
// Unsigned subtraction, so the count stays right even when the frame counter wraps round.
u32 elapsed(const msel_work* w) { return g_sys_w.s_counter - w->step_time; }
bool lr_held() {
  for (int p = 0; p < 2; p++)
    if (fe_left_on(p) || fe_right_on(p)) return true;
  return false;
}
int course() { return g_game_w.oni_nonstop_course_id; }

// Per player, the frames LEFT and RIGHT have been held in the option
// window, for its arrow lamps.
s16 g_win_hold[2][2];

// An option window arrow lamp's colour for a hold count.
void win_lamp_colour(int count, int* r, int* g, int* b) {
  u32 s = g_sys_w.s_counter;
  // Bright for the first 11 frames of a hold, then one frame in 8 from frame 30; between the
  // flashes the colour falls back to the steady dark green.
  bool bright = (count >= 1 && count <= 11) || (count >= 30 && (s & 7) == 0);
  if (bright) {
    *r = 160, *g = 255, *b = 0;
  } else if (count >= 12) {
    *r = 48, *g = 160, *b = 32;
  } else {
    // Without a hold, green climbs from 128 to 191 and back over 128 frames.
    int p = static_cast<int>(s & 127);
    *r = 48, *g = 128 + (p < 64 ? p : 127 - p), *b = 32;
  }
}

// The stage menu item that shows a stage's kind.
int item_of_kind(int kind) {
  if (kind == 7) return msel_any_double() ? 1 : 0;
  if (kind == 6) return 4;
  return kind >= 1 && kind <= 3 ? kind : 1;
}
constexpr int k_kind_of_item[5] = {7, 1, 2, 3, 6};

int style() { return msel_any_double() ? 1 : 0; }

// The availability index of a stage menu item.
int avail_index(int item) { return item == 0 ? 7 : item - 1; }

// Brings the wheel and the temporary kinds into line with the edited stage. A stage without a song
// selects the roulette entry and leaves g.mip null.
void show_stage(msel_work* w) {
  G_GAME_W_& g = g_game_w;
  const music_info* p = onimode_get_disp_mip(course(), g.oni_order_stage);
  g.mip = const_cast<music_info*>(p);
  g.music = static_cast<s16>(p ? p->dance_num : MSEL_ROULETTE);
  w->open_folder = -1;
  msel_place_cursor(w);
  int kind = onimode_get_seqkind(g.oni_order_stage, 0);
  g.temp_sqk[0] = g.temp_sqk[1] = static_cast<u8>(kind);
}

void close_menu(msel_work* w) {
  w->stage_menu_open = 0;
  g_game_w.bar_state = (g_game_w.bar_state | BAR_ORDER_EDIT) & ~BAR_STAGE_MENU;
}

// Handles UP, DOWN and the buttons in step 4. With the menu closed they move the cursor between
// stages or open the menu; with it open they move between its items or carry one out.
void editing(msel_work* w) {
  G_GAME_W_& g = g_game_w;
  int n = onimode_get_stage_allnum(course());
  bool settled = w->wheel_pos == w->wheel_target;
  // Everything here waits until the wheel has stopped, the column has finished scrolling and LEFT
  // and RIGHT are free, so the stage cannot change while a song is still being turned to.
  if (!settled || w->stage_scroll != 0 || lr_held() || n <= 0) return;
  u32 trg = pad_trigger(0) | pad_trigger(1);
  u32 held = 0;
  for (int p = 0; p < 2; p++) held |= pad_held(p);
  if (!w->stage_menu_open) {
    int move = 0;
    if (trg & PAD_UP) move = -1;
    else if (trg & PAD_DOWN) move = 1;
    if (held & (PAD_UP | PAD_DOWN)) {
      w->order_hold = static_cast<u8>(w->order_hold < 255 ? w->order_hold + 1 : 255);
      // A held direction starts to repeat at 30 frames and goes on at 35, 40 and so forth. UP wins
      // if both are held.
      if (w->order_hold >= 30 && (w->order_hold - 30) % 5 == 0) move = (held & PAD_UP) ? -1 : 1;
    } else {
      w->order_hold = 0;
    }
    if (move != 0) {
      int stage = g.oni_order_stage, cursor = g.oni_order_cursor, top = w->stage_top, scroll = 0;
      // msel_order_move works on int copies because the game's fields are bytes; the results are
      // stored back below.
      msel_order_move(&stage, &cursor, &top, n, msel_course_stage_rows(), move, &scroll);
      g.oni_order_stage = static_cast<u8>(stage);
      g.oni_order_cursor = static_cast<u8>(cursor);
      if (scroll != 0) {
        w->stage_scroll = static_cast<s8>(scroll);
        w->stage_top = top;
        g.oni_order_top_stage = static_cast<u8>(top);
        // Starts the 8-frame scroll that the stage column draws in odd preview steps after 1.
        // Finishing the editing needs preview_step 2, so it is refused until the scroll is over.
        w->preview_t = 1, w->preview_len = 8, w->preview_step = 3;
      }
      show_stage(w);
      snd_request(100);
      return;
    }
    if (trg & (PAD_CIRCLE | PAD_CROSS)) {
      // The menu opens on the stage's present kind, which also becomes the preference that
      // song_picked tries to keep.
      int item = item_of_kind(onimode_get_seqkind(g.oni_order_stage, 0));
      w->stage_menu_item = w->stage_menu_pref = static_cast<s8>(item);
      w->stage_menu_open = 1;
      g.bar_state = (g.bar_state | BAR_STAGE_MENU) & ~BAR_ORDER_EDIT;
      snd_request(MSEL_SE_DECIDE);
    }
    return;
  }
  if (trg & (PAD_UP | PAD_DOWN)) {
    int dir = (trg & PAD_UP) ? -1 : 1, item = w->stage_menu_item;
    // Goes round the ring past unavailable items: UP from item 0 gives (0 - 1 + 8) % 8 = 7. Eight
    // tries come back to the start, so the loop ends even when nothing is available.
    for (int tries = 0; tries < 8; tries++) {
      item = (item + dir + 8) % 8;
      if (minfo_is_chart_available(g.mip, style(), avail_index(item))) {
        w->stage_menu_item = w->stage_menu_pref = static_cast<s8>(item);
        break;
      }
    }
    snd_request(MSEL_SE_KIND);
    return;
  }
  if (trg & PAD_CIRCLE) {
    int item = w->stage_menu_item;
    if (item == ITEM_WINDOW) {
      // Only asks for the window; msel_option_window takes over from the next frame's step 4.
      g.oni_order_selopt = 1;
      close_menu(w);
    } else if (item == ITEM_END_HERE) {
      if (g.oni_nonstop_mode != 2 || workout_course()) {
        SdRequest(MSEL_SE_DECIDE);
        // The stage counts from 0, so adding 1 gives a count that includes the stage under the
        // cursor.
        onimode_set_order_stage(course(), g.oni_order_stage + 1);
        close_menu(w);
      }
    } else if (item == ITEM_FINISH) {
      if (!lr_held() && w->preview_step == 2) {
        g.oni_order_step = 5;
        w->step_time = g_sys_w.s_counter;
        snd_request(0xE3);
        close_menu(w);
      }
    } else if (item >= 0 && item <= 4) {
      int kind = k_kind_of_item[item];
      // Song table columns 0 to 4 stand for kinds 1, 2, 3, 6 and 7. If the song lacks the chart,
      // the press does nothing and the menu stays open.
      int col = kind == 6 ? 3 : kind == 7 ? 4 : kind - 1;
      if (minfo_has_chart(g.mip, style(), col)) {
        int old = onimode_get_seqkind(g.oni_order_stage, 0);
        onimode_set_seqkind(course(), g.oni_order_stage, kind);
        g.temp_sqk[0] = g.temp_sqk[1] = static_cast<u8>(kind);
        close_menu(w);
        // Confirming the kind already set has a different sound from changing it.
        snd_request(old == kind ? MSEL_SE_JOIN : MSEL_SE_DECIDE);
      }
    }
  } else if (trg & PAD_CROSS) {
    close_menu(w);
    snd_request(MSEL_SE_JOIN);
  }
}

// What a step of the song wheel leaves: the stage's song, and its kind
// fitted to the song.
void song_picked(msel_work* w) {
  G_GAME_W_& g = g_game_w;
  const music_info* p = g.music == MSEL_ROULETTE ? nullptr : g.mip;
  // The stage gets its song first, since the kind chosen below is fitted to that song. Roulette is
  // stored as a null song.
  onimode_set_linknum(course(), g.oni_order_stage, p);
  msel_apply_temp_kinds(w, p);
  // With the cursor on a command item there is no kind item to refit, and the stage's stored kind
  // is left as it is.
  if (w->stage_menu_item >= 5) return;
  int pref = w->stage_menu_pref;
  if (!minfo_is_chart_available(p, style(), avail_index(pref))) {
    // Falls back to the first kind the song has, in this order. stage_menu_pref is not touched, so
    // the preferred kind returns with the next song that has it.
    for (int kind : {7, 1, 2, 3, 6}) {
      int col = kind == 6 ? 3 : kind == 7 ? 4 : kind - 1;
      if (minfo_has_chart(p, style(), col)) {
        w->stage_menu_item = static_cast<s8>(item_of_kind(kind));
        break;
      }
    }
  } else {
    w->stage_menu_item = static_cast<s8>(pref);
  }
  int main = msel_main_player();
  // The stored kind comes from the main player's mode, or player 0's when there is no main player,
  // not from the menu item set above.
  onimode_set_seqkind(course(), g.oni_order_stage, g.player[main < 0 ? 0 : main].mode.seq_kind);
}

} // namespace

// Starts the editing; from here msel_course_order_update carries it from step to step, timed from
// step_time.
void msel_course_order_start(msel_work* w) {
  G_GAME_W_& g = g_game_w;
  g.oni_order_step = 1;
  w->step_time = g_sys_w.s_counter;
  w->stage_menu_open = 0;
  w->stage_menu_item = w->stage_menu_pref = 0;
  g.bar_state = (g.bar_state | BAR_ORDER_EDIT) & ~BAR_STAGE_MENU;
  snd_request(0xE3);
}

// One frame of the order editing; true when it took the frame's input.
bool msel_course_order_update(msel_work* w, s32 last_wheel_target) {
  G_GAME_W_& g = g_game_w;
  // Steps 1 to 3 lead from the course list to the song wheel, 4 is the editing, and 5 to 7 lead
  // back. The timed steps wait 32 frames, while 2 and 6 do their work in one frame between the
  // screen changes.
  if (g.oni_order_step == 0) return false;
  onimode_get_order_mode(course(), g.oni_order_stage);
  g.nonstop_selopt_flag = 0;
  u32 e = elapsed(w);
  switch (g.oni_order_step) {
    case 1:
      // Frame 1 is met once per step, so the preview is stopped and restarted a single time.
      if (e == 1) {
        SdRequest(SD_STOP_PREVIEW);
        msel_course_preview_restart(w);
      }
      if (e >= 32) g.oni_order_step = 2;
      return true;
    case 2:
      msel_banner_id = -1;
      minfo_make_select_table();
      // The list is rebuilt while the step is 2, and show_stage then looks for the first stage's
      // song in the new list.
      msel_build_list(w);
      g.oni_order_stage = 0;
      g.oni_order_cursor = 1;
      show_stage(w);
      w->stage_top = 0, w->stage_scroll = 0, w->order_hold = 0;
      // Restarts the clock so that step 3 gets its own 32 frames.
      w->step_time = g_sys_w.s_counter;
      g.oni_order_step = 3;
      return true;
    case 3:
      if (e >= 32) g.oni_order_step = 4;
      return true;
    case 4: {
      if (g.oni_order_selopt != 0) {
        // While the option window is open it has the pads to itself. It returns 1 only after it
        // has closed, and that ends this branch.
        if (msel_option_window(w)) g.oni_order_selopt = 0;
        return true;
      }
      bool select = false;
      for (int p = 0; p < 2; p++) select |= (pad_trigger(p) & PAD_SELECT) != 0;
      if (select && w->preview_step == 2) {
        g.oni_order_step = 5;
        w->step_time = g_sys_w.s_counter;
        snd_request(0xE3);
        return true;
      }
      // A changed target means the wheel was turned, so the song is stored before the wheel
      // arrives. This comes before editing(), which may move on to another stage.
      if (w->wheel_target != last_wheel_target) song_picked(w);
      editing(w);
      return false; // the song wheel takes LEFT and RIGHT
    }
    case 5:
      if (e == 1) {
        SdRequest(SD_STOP_PREVIEW);
        msel_course_preview_restart(w);
      }
      if (e >= 32) {
        w->stage_top = 0;
        bgm_stop();
        g.oni_order_step = 6;
      }
      return true;
    case 6: {
      msel_banner_id = -1;
      msel_build_list(w);
      g.music = static_cast<s16>(course());
      msel_place_cursor(w);
      // Puts the wheel back on the course that was edited. If the course is not in the list, the
      // cursor stays where msel_place_cursor left it.
      for (u32 i = 0; i < w->list_count; i++)
        if (w->list[i] == course()) w->cursor = i;
      // Start, target and position are set alike, so the wheel is at rest at once instead of
      // turning to the course.
      w->wheel_from = w->wheel_target = w->wheel_pos = static_cast<s32>(w->cursor) * MSEL_ROW;
      w->step_time = g_sys_w.s_counter;
      g.oni_order_cursor = 1, g.oni_order_stage = 0;
      w->order_hold = 0, w->stage_top = 0;
      SdRequest(g.oni_nonstop_mode == 2 ? 0x056E0014 : 0x056E0017);
      g.oni_order_step = 7;
      return true;
    }
    default:
      // Options chosen for single stages were written to the players' modes; in mode 2 they are
      // set back to the plain values before the course list takes over.
      if (g.oni_nonstop_mode == 2 || workout_course())
        for (g_each_w& pl : g.player) {
          play_mode& m = pl.mode;
          m.speed = 2, m.boost = 0, m.hidden = 0, m.seq_transfer = 1, m.thinout = 0, m.dark = 0, m.scroll = 0;
          m.freeze = 1, m.vivid = 1, m.anime = 0;
        }
      if (e >= 32) {
        g.oni_order_step = 0;
        g.bar_state &= ~(BAR_ORDER_EDIT | BAR_STAGE_MENU);
      }
      return true;
  }
}

// One frame of the per-stage option window. The values are read from the main player's mode,
// changed by the pads, then written to both players and stored with the stage, so a change takes
// effect at once and CROSS only closes the window. oni_order_selopt goes from 1 (start) through 2
// (growing), 3 (open) and 4 (shrinking) to 5 (done).
int msel_option_window(msel_work* w) {
  G_GAME_W_& g = g_game_w;
  int main = msel_main_player();
  play_mode& m = g.player[main < 0 ? 0 : main].mode;
  int values[MSEL_OPT_ROWS];
  msel_opt_read(m, onimode_get_seqkind(g.oni_order_stage, 0), values);
  const music_info* song = onimode_get_disp_mip(course(), g.oni_order_stage);
  u8 masks[MSEL_OPT_ROWS];
  msel_opt_masks(song, msel_any_double() != 0, masks);
  for (int p = 0; p < 2; p++) {
    // Outside these states the counts go back to 0, so a hold does not carry over to the next
    // opening. They stop at 999 to stay within s16.
    bool open = g.oni_order_selopt >= 1 && g.oni_order_selopt <= 3 && g.player[p].mode.style != 0;
    s16* h = g_win_hold[p];
    h[0] = open && fe_left_on(p) ? static_cast<s16>(h[0] < 999 ? h[0] + 1 : 999) : 0;
    h[1] = open && fe_right_on(p) ? static_cast<s16>(h[1] < 999 ? h[1] + 1 : 999) : 0;
  }
  if (g.oni_order_selopt >= 1 && g.oni_order_selopt <= 3) {
    // Both players work on the same row and values, so the second player's press builds on the
    // first one's in the same frame.
    for (int p = 0; p < 2; p++) {
      if (g.player[p].mode.style == 0) continue;
      u32 rep = pad_repeat(p), trg = pad_trigger(p);
      // Rows 0 to 8 run round: UP from row 0 gives 8 and DOWN from row 8 gives 18 % 9 = 0.
      if (rep & PAD_UP) w->win_row = static_cast<s8>((w->win_row + 8) % 9), SdRequest(0x67);
      else if (rep & PAD_DOWN) w->win_row = static_cast<s8>((w->win_row + 10) % 9), SdRequest(0x67);
      else if (rep & (PAD_LEFT | PAD_RIGHT)) {
        int r = w->win_row, step = (rep & PAD_RIGHT) ? 1 : -1;
        // The row's mask goes into the step, and the sound is played only if the value really
        // changed.
        int v = msel_opt_step(values[r], step, MSEL_OPT_COUNTS[r], masks[r]);
        if (v != values[r]) SdRequest(0x61);
        values[r] = v;
      } else if (w->win_row == 8 && (trg & PAD_CIRCLE)) {
        msel_opt_defaults(values);
        SdRequest(MSEL_SE_JOIN);
      } else if (trg & PAD_CROSS) {
        SdRequest(MSEL_SE_DECIDE);
        g.oni_order_selopt = 4;
      }
    }
  }
  int result = 0;
  switch (g.oni_order_selopt) {
    case 1:
      SdRequest(MSEL_SE_DECIDE);
      w->win_title_t = 0;
      g.oni_order_selopt = 2;
      break;
    case 2: {
      int alpha = w->win_alpha;
      // The three calls are kept apart on purpose. Joined directly with &&, the height would not
      // start to move until the width had arrived.
      bool a = msel_opt_approach(&w->win_w, 370), b = msel_opt_approach(&w->win_h, 246),
           c = msel_opt_approach(&alpha, 128);
      w->win_alpha = static_cast<u8>(alpha);
      if (a && b && c) g.oni_order_selopt = 3;
      break;
    }
    case 3: break;
    case 4: {
      int alpha = w->win_alpha;
      bool a = msel_opt_approach(&w->win_w, 56), b = msel_opt_approach(&w->win_h, 56), c = msel_opt_approach(&alpha, 0);
      w->win_alpha = static_cast<u8>(alpha);
      if (a && b && c) g.oni_order_selopt = 5;
      break;
    }
    default:
      // Leaves the defaults line before closing, so that the next opening starts on an option row
      // and the flag below is cleared.
      if (w->win_row == 8) w->win_row = 0;
      result = 1;
      break;
  }
  if (w->win_row == 8) g.bar_state |= BAR_OPT_DEFAULT;
  else g.bar_state &= ~BAR_OPT_DEFAULT;
  // Row 7 holds the kind as a menu item number; the kind is fitted to the song before it is
  // stored.
  int kind = msel_opt_stage_kind(song, msel_any_double() != 0, k_kind_of_item[values[7] % 5]);
  for (g_each_w& pl : g.player) {
    msel_opt_write(values, pl.mode, g_sys_w.s_counter);
    pl.mode.seq_kind = static_cast<u8>(kind);
  }
  g.temp_sqk[0] = g.temp_sqk[1] = static_cast<u8>(kind);
  // Stored after the loop above, when both players' modes already hold the new values.
  onimode_set_seqkind(course(), g.oni_order_stage, kind);
  onimode_set_order_mode(course(), g.oni_order_stage);
  return result;
}

namespace {

// The stage song's title in the 20-dot font, in its band (-34, -146, 324
// by 21): centred when it is narrower than 325 pixels, else scrolling left
// two pixels a frame from x 288, around again once it has left the band by
// 74 pixels. Only the letters wholly inside the band are drawn.
void title_disp(msel_work* w, const char* title) {
  constexpr int BAND_X = -34, BAND_W = 324, BAND_Y = -146, FITS = 325, START_X = 288, PAST = 74;
  constexpr s32 FLAGS = FONT_PROP << 4;
  const u8* t = reinterpret_cast<const u8*>(title);
  int width = 0;
  // Each letter is one byte and takes its table width plus a pixel of space; the drawing loop
  // below has to count the same way.
  for (const u8* c = t; *c; c++) width += csxx20_pos_table[*c].w + 1;
  if (width < FITS) {
    font_puts(title, FLAGS | FONT_CENTRE, 126.0f, static_cast<f32>(BAND_Y));
    return;
  }
  int x = START_X - 2 * w->win_title_t;
  // A 400-pixel title starts again when x falls below -508, which is first the case at win_title_t
  // 399.
  if (x + width < BAND_X - PAST) {
    w->win_title_t = 0;
    x = START_X;
  }
  char shown[128];
  int n = 0, first_x = 0;
  for (const u8* c = t; *c && n < static_cast<int>(sizeof shown) - 1; c++) {
    int cw = csxx20_pos_table[*c].w + 1;
    // The letters kept form one unbroken run, so the first one's x is enough to place them all.
    // The loop bound leaves room for the closing zero.
    if (x >= BAND_X && x + cw <= BAND_X + BAND_W) {
      if (n == 0) first_x = x;
      shown[n++] = static_cast<char>(*c);
    }
    x += cw;
  }
  shown[n] = 0;
  if (n > 0) font_puts(shown, FLAGS, static_cast<f32>(first_x), static_cast<f32>(BAND_Y));
}

} // namespace

void msel_option_window_disp(msel_work* w) {
  G_GAME_W_& g = g_game_w;
  if (g.oni_order_selopt == 0) return;
  int a = w->win_alpha;
  bool nonstop = g.oni_nonstop_mode == 2;
  // Over the course screens and the front end's course frame (depth
  // 8192): larger depths draw in front.
  msel_rect(-320, -224, 640, 448, 32, 32, 32, a / 2, 0x7800);
  int frame = nonstop ? 94 : 89, labels = nonstop ? 93 : 86;
  msel_spr_grey(frame, -74, -205, 20, 392, 0, 0, a, 0x7900);
  // Fourteen 28-pixel strips carry the frame from x -54 to 338, past the right edge of the screen.
  for (int i = 0; i < 14; i++) msel_spr_grey(frame, -54 + 28 * i, -205, 28, 392, 20, 0, a, 0x7900);
  msel_spr_grey(78, -50, -182, 288, 32, 0, 0, a, 0x7A00);
  int main = msel_main_player();
  int values[MSEL_OPT_ROWS];
  msel_opt_read(g.player[main < 0 ? 0 : main].mode, onimode_get_seqkind(g.oni_order_stage, 0), values);
  for (int r = 0; r < 8; r++) {
    msel_spr_grey(labels, -66, -109 + 30 * r, 166, 28, 0, 28 * r, a, 0x7A00);
    msel_spr_grey(84, 102, -108 + 30 * r, 216, 28, 0, r == w->win_row ? 28 : 0, a, 0x7A00);
    // The remainder keeps a stored value outside the option's range from reading past its names.
    font_puts(MSEL_OPT_NAMES[r][values[r] % MSEL_OPT_COUNTS[r]], 0, 138.0f, -105.0f + 30 * r);
  }
  msel_spr_grey(91, 102, -108 + 30 * 8, 216, 28, 0, 0, w->win_row == 8 ? a : a / 2, 0x7A00);
  // The defaults row has no value to step through, so it gets no arrow lamps. They follow the main
  // player's holds, although both players can change values.
  if (w->win_row < 8) {
    int p = main < 0 ? 0 : main, y = -102 + 30 * w->win_row, r, gr, b;
    win_lamp_colour(g_win_hold[p][0], &r, &gr, &b);
    msel_rect(119, y, 8, 16, r, gr, b, a, 0x7B00);
    win_lamp_colour(g_win_hold[p][1], &r, &gr, &b);
    msel_rect(292, y, 8, 16, r, gr, b, a, 0x7B00);
  }
  const music_info* song = onimode_get_disp_mip(course(), g.oni_order_stage);
  title_disp(w, song && song->title ? song->title : "ROULETTE");
  // Counted where the title is drawn, so it scrolls only while the window is up; opening the
  // window sets it back to 0.
  w->win_title_t++;
}
