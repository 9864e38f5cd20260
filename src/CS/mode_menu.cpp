// The mode menu (game-mode state 1): thirteen entries in a vertical list
// over the menu background, a highlight bar under the cursor, NEW marks on
// the entries whose mode is new and the players' calorie-check plates. Up
// and down move the cursor with wrap, CIRCLE or START choose, CROSS or 900
// idle frames go back to the attract loop. A choice starts its mode's
// pre-read and returns 86 frames later, after the exit zoom (or, for the
// attract loop, a plain fade).
#include "src/CS/modes.h"

#include "core/file.h"               // load_req_step, load_req_clear
#include "core/pad.h"                // pad_repeat, pad_trigger
#include "core/sound.h"              // SdRequest
#include "core/sys_w.h"              // u_counter
#include "core/util.h"               // rand_next
#include "core/vsync.h"              // frame_count_get
#include "data/savedata.h"           // HideFlag, wk_save
#include "platform/ee/ee.h"          // ee_addr
#include "render/gs_pkt.h"           // GS_FLG_SEMI, gs_set_layer, gs_set_reg
#include "render/gs_regs.h"          // the ALPHA register
#include "render/gs_prim.h"          // gs_sprite
#include "render/gs_state.h"         // gs_zoom_set
#include "render/spr.h"              // spr_reset, spr_image_size
#include "render/tex.h"              // tex_register, tex_use
#include "src/AM/q840/play/game_w.h" // menu_num, players
#include "src/olmain/overlay.h"      // the modules' pre-reads

#include <cmath>   // sinf
#include <cstdlib> // rand

namespace {

constexpr int ENTRIES = 13;
// A step in which a player chooses already counts as 1, so the count stands at 86 after the 86th
// step and the result goes out on the step after that.
constexpr int EXIT_FRAMES = 86;
constexpr int IDLE_FRAMES = 900;
constexpr int FADE_IN = 32;
constexpr int RESULT_ATTRACT = 13;
constexpr int PICTURES = 6;
// Listed in the order of the SLOT_ values, because mode_menu_init registers picture i in slot i;
// this list and the enum have to change together.
constexpr int k_picture_ids[PICTURES] = {43, 45, 46, 47, 34, 17};
enum { SLOT_BACK, SLOT_LABELS, SLOT_BAR, SLOT_CALORIE, SLOT_NEW, SLOT_BLACK };
constexpr u32 SD_MOVE = 98, SD_DECIDE = 3;
constexpr u32 ECHO_Z = 20480;

struct Entry {
  // Row of the label picture, 28 pixels per row, independent of the position in the list: entry 2
  // shows row 12, at v = 336.
  int label_row;
  // What mode_menu_step returns once the exit has run. It must not be 0, which means the menu is
  // still running.
  int result;
  // Null when the choice has no pre-read to start.
  void (*pre_read)();
};
const Entry k_entries[ENTRIES] = {
    {0, 1, nullptr},         {1, 12, SetPreRead_MgSel}, {12, 1, nullptr},          {9, 11, nullptr},
    {2, 9, SetPreRead_Eds},  {3, 3, SetPreRead_Les},    {4, 4, SetPreRead_Train},  {5, 5, SetPreRead_Edit},
    {6, 2, SetPreRead_Workout}, {7, 7, SetPreRead_Rec}, {8, 6, SetPreRead_Opt},    {11, 10, nullptr},
    {10, 8, SetPreRead_Info},
};
// Entries 0 and 2 both give result 1; only mode_select_beginner, set in choose, tells them apart.
constexpr int ENTRY_BEGINNER = 2;

struct Zoom {
  int phase, frames;
  // Starts at 192 and loses 2 per drawn frame; the high half is handed to gs_zoom_set.
  s32 blend; // 16.16
  f32 u[4], v[4];
};

struct MenuWork {
  u32 pictures[PICTURES];
  s32 result;
  s32 decided;
  s32 exit_count;
  s32 idle_count;
  Zoom zoom;
} g_menu;

// Flags are packed 32 to a word: flag 44 is bit 12 of word 1.
bool hide_flag(int n) { return (SaveData.HideFlag[n / 32] >> (n % 32)) & 1; }

// A sprite of one of the menu's texture slots.
void slot_sprite(int slot, f32 x, f32 y, f32 u, f32 v, f32 w, f32 h, u32 z, int grey, int alpha = 128) {
  tex_slot t;
  // A slot that cannot be used draws nothing, which is what lets mode_menu_init stop early and
  // leave later slots empty.
  if (tex_use(&t, slot) < 0) return;
  gs_sprite_rec s = {};
  s.x0.fd = x, s.y0.fd = y, s.z0 = z;
  s.w = w, s.h = h, s.u = u, s.v = v;
  // The cast keeps only the low 8 bits, so callers must pass 0..255; draw_zoom clamps its
  // brightness for this.
  s.r0 = s.g0 = s.b0 = static_cast<u8>(grey);
  s.a0 = static_cast<u8>(alpha);
  s.flg = GS_FLG_SEMI;
  gs_sprite(&s);
}

// Pixels by which the whole list moves up: 14 with flag 11, 28 with flags 11 and 44. Flag 44 alone
// moves nothing.
int row_shift() {
  if (hide_flag(11) && hide_flag(44)) return 28;
  return hide_flag(11) ? 14 : 0;
}

void choose(int port) {
  G_GAME_W_& g = g_game_w;
  g.player[port].select = 1;
  g.player[port ^ 1].select = 0;
  g_menu.decided = 1;
  // Settings left by an earlier mode are cleared before the chosen entry applies its own; the
  // beginner flag is set again below when needed.
  g.lesson_flag = 0, g.lesson_auto_play_flag = 0, g.oni_nonstop_course_id = 0, g.oni_nonstop_mode = 0;
  g.oni_order_step = 0, g.mode_select_beginner = 0;
  const Entry& e = k_entries[g.menu_num];
  g_menu.result = e.result;
  if (e.pre_read) e.pre_read();
  if (g.menu_num == ENTRY_BEGINNER) g.mode_select_beginner = 1;
  SdRequest(SD_DECIDE);
}

void input() {
  G_GAME_W_& g = g_game_w;
  for (int port = 0; port < 2; port++) {
    if (pad_repeat(port) & PAD_UP) {
      // Adding 12 modulo 13 is one step back without a negative operand: 0 goes to 12, 5 to 4.
      // Adding 14 below is one step forward.
      g.menu_num = (g.menu_num + 12) % ENTRIES;
      g_menu.idle_count = 0;
      SdRequest(SD_MOVE);
    } else if (pad_repeat(port) & PAD_DOWN) {
      g.menu_num = (g.menu_num + 14) % ENTRIES;
      g_menu.idle_count = 0;
      SdRequest(SD_MOVE);
    } else if (pad_trigger(port) & (PAD_CIRCLE | PAD_START)) {
      choose(port);
    } else if (pad_trigger(port) & PAD_CROSS) {
      g_menu.decided = 1;
      g_menu.result = RESULT_ATTRACT;
    }
  }
}

void draw_new_mark(int entry, int y, int b) {
  tex_slot t;
  if (tex_use(&t, SLOT_NEW) < 0) return;
  // Distance of the mark's centre left of x = -32: normally 128, which puts it on the label's left
  // edge at -160. The cursor is tested first, so entry 12 under the cursor uses 158.
  int d = entry == g_game_w.menu_num ? 158 : entry == 12 ? 120 : 128;
  f32 w = static_cast<f32>(t.w), h = static_cast<f32>(t.h);
  f32 cx = static_cast<f32>(-32 - d), cy = static_cast<f32>(y);
  slot_sprite(SLOT_NEW, cx - w / 2, cy - h / 2, 0, 0, w, h, 16384, b);
  if (g_menu.decided) return;
  // Echo copies pulse out of the mark, added onto what lies below them
  // (source x source alpha + destination); the blend goes back after them.
  f32 p = 1.0f - std::fabs(std::sin(static_cast<f32>(frame_count_get()) / 16.0f));
  // The count swings between 32 and 0 about every 50 frames (16 x pi). At 0 the function leaves
  // before touching the blend state.
  int copies = static_cast<int>(32 * p);
  if (copies <= 0) return;
  gs_set_layer(ECHO_Z, 1);
  gs_set_reg(gs_alpha(GS_BLEND_CS, GS_BLEND_ZERO, GS_BLEND_AS, GS_BLEND_CD), GS_ALPHA_1, GS_TARGET_LAYER);
  int a = 32;
  f32 scale = 1.0f;
  for (int k = 1; k <= copies; k++) {
    scale *= 1.06f;
    // Truncation makes the fade slightly faster than 0.94: the alphas run 30, 28, 26, 24 while
    // each copy grows by 6 percent about the same centre.
    a = static_cast<int>(a * 0.94f);
    gs_sprite_scaled_rec s = {};
    s.x0.fd = cx - w * scale / 2, s.y0.fd = cy - h * scale / 2;
    s.x1.fd = cx + w * scale / 2, s.y1.fd = cy + h * scale / 2;
    s.z0 = s.z1 = ECHO_Z;
    s.w = w, s.h = h;
    s.r0 = s.g0 = s.b0 = static_cast<u8>(b);
    s.a0 = static_cast<u8>(a);
    s.flg = GS_FLG_SEMI;
    gs_sprite_scaled(&s);
  }
  gs_set_layer(ECHO_Z, 1);
  gs_layer_blend_reset();
}

void draw_menu(int b) {
  slot_sprite(SLOT_BACK, -320, -224, 0, 0, 640, 448, 0, b / 3);
  int s = row_shift();
  int cursor = g_game_w.menu_num;
  for (int e = 0; e < ENTRIES; e++) {
    // Unshifted, the rows are centred from -140 to 196; with the full shift of 28, from -168 to
    // 168.
    int y = -140 - s + 28 * e;
    // The right half of the label picture holds the variant for the entry under the cursor.
    int u = e == cursor ? 320 : 0;
    slot_sprite(SLOT_LABELS, -160, static_cast<f32>(y - 14), static_cast<f32>(u),
                static_cast<f32>(28 * k_entries[e].label_row), 320, 28, 12288, b);
    // Drawn after the label but at depth 8192 against 12288, so the bar stays behind the text.
    if (e == cursor) slot_sprite(SLOT_BAR, -320, static_cast<f32>(y - 14), 0, 0, 640, 32, 8192, b);
    bool marked = (e == 3 && hide_flag(64)) || (e == 4 && hide_flag(63)) || (e == 12 && IsNewInfoAtLeastOne());
    if (marked) draw_new_mark(e, y, b);
  }
  // The plates switch to their second row when the cursor is past entry 2.
  int row = cursor <= 2 ? 0 : 36;
  if (SaveData.wk_save[0].calorie_check) slot_sprite(SLOT_CALORIE, -284, 168, 0, static_cast<f32>(row), 128, 36, 8192, b);
  if (SaveData.wk_save[1].calorie_check) slot_sprite(SLOT_CALORIE, 156, 168, 128, static_cast<f32>(row), 128, 36, 8192, b);
}

void draw_zoom(int b) {
  Zoom& z = g_menu.zoom;
  // The zoom state is rebuilt on exit frame 1, so mode_menu_step has to raise exit_count before
  // drawing and must not skip that frame.
  bool first = g_menu.exit_count == 1;
  // At full brightness 128 this gives 85 on the first frame and 192 afterwards, before the fade
  // lowers it.
  int c = first ? 2 * b / 3 : 3 * b / 2;
  if (c > 255) c = 255;
  slot_sprite(SLOT_BACK, -320, -224, 0, 0, 640, 448, 0, c);
  if (first) {
    z = Zoom{};
    const f32 u[4] = {0, 640, 0, 640}, v[4] = {0, 0, 448, 448};
    for (int i = 0; i < 4; i++) z.u[i] = u[i], z.v[i] = v[i];
    z.blend = 192 << 16;
    z.frames = 1;
  }
  // The left and right edges move in by 20 up to 80, then back out to 0, an eight-frame cycle in
  // which the width swings between 640 and 480. The v values stay put.
  if (z.phase == 0) {
    z.u[0] += 20, z.u[2] += 20, z.u[1] -= 20, z.u[3] -= 20;
    if (z.u[0] >= 80) z.phase = 1;
  } else {
    z.u[0] -= 20, z.u[2] -= 20, z.u[1] += 20, z.u[3] += 20;
    if (z.u[0] <= 0) z.phase = 0;
  }
  z.blend -= 2 << 16;
  if (z.blend < 0) z.blend = 0;
  s32 u[4], v[4];
  for (int i = 0; i < 4; i++) u[i] = static_cast<s32>(z.u[i]), v[i] = static_cast<s32>(z.v[i]);
  u8 mode = z.frames < 13 ? 8 : z.frames < 21 ? 12 : 16;
  gs_zoom_set(u, v, static_cast<u8>(z.blend >> 16), mode);
  z.frames++;
}

} // namespace

void mode_menu_init() {
  g_menu.result = g_menu.decided = g_menu.exit_count = g_menu.idle_count = 0;
  spr_reset();
  for (int i = 0; i < PICTURES; i++) {
    // Pictures lie end to end: each starts at last_data_addr, which then moves past it, so
    // whatever is loaded next lands behind them.
    u32 at = ee_addr(g_game_w.last_data_addr);
    u32 size = spr_image_size(at, k_picture_ids[i]);
    // A bank picture without a resident bank: the later slots stay empty.
    if (size == 0) break;
    tex_register(at, i);
    g_menu.pictures[i] = at;
    g_game_w.last_data_addr += size;
  }
  g_game_w.mode_quit_flg = 0;
  g_game_w.mode_quit_ct[0] = g_game_w.mode_quit_ct[1] = 0;
  load_req_clear();
  minfo_menu_work_clear();
}

int mode_menu_step() {
  // Both results are dropped; the calls just advance the two generators once per frame.
  rand_next();
  std::rand();
  int u = g_sys_w.u_counter;
  int b = u < FADE_IN ? u * 4 : 128;
  if (g_menu.exit_count >= 13) {
    // Fades over 24 frames: 123 at count 13, 0 at count 36, and negative beyond that, hence the
    // clamp.
    b = 128 - ((g_menu.exit_count - 12) * 128) / 24;
    if (b < 0) b = 0;
  }
  // No input is taken during the fade-in or after a choice, so a started exit cannot be changed.
  if (!g_menu.decided && u >= FADE_IN) {
    minfo_menu_hook();
    input();
  }
  int out = 0;
  if (g_menu.decided) {
    // Advances loading during the exit; the exit length is fixed and does not depend on its
    // progress.
    load_req_step();
    if (g_menu.exit_count < EXIT_FRAMES)
      g_menu.exit_count++;
    else
      out = g_menu.result;
  } else {
    // Idle steps include the fade-in. Here the exit count starts on the next step, unlike a choice
    // made in input.
    if (g_menu.idle_count == IDLE_FRAMES) {
      g_menu.decided = 1;
      g_menu.result = RESULT_ATTRACT;
    }
    g_menu.idle_count++;
  }
  // Nothing is drawn once the count reaches 85, the last steps before the result is returned.
  if (g_menu.exit_count < EXIT_FRAMES - 1) {
    if (g_menu.decided && g_menu.result != RESULT_ATTRACT) {
      if (g_menu.exit_count >= 1) draw_zoom(b);
    } else {
      draw_menu(b);
    }
  }
  return out;
}

void mode_menu_term() {}

int mode_menu_exit_count() { return g_menu.exit_count; }
int mode_menu_idle_count() { return g_menu.idle_count; }
