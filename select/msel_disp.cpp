// The music select's screen: the dispatcher that runs the elements in
// their order, the song wheel of thirteen rows on a ring (song banner
// strips, folder plates with their letters, the roulette and random-entry
// plates, NEW marks and popularity medals) with its entry sweep, its
// sort-change collapse and its refusal shake, and the palette of thirteen
// colour ramps.
#include "select/msel.h"
#include "select/msel_course.h" // the course screens
#include "select/msel_edit.h"   // the edit entries

#include "core/sys_w.h"              // g_sys_w
#include "core/util.h"               // isin, icos
#include "data/minfo.h"              // the song table
#include "data/savedata.h"           // SaveData.HideNewFlag
#include "render/draw_buf.h"         // g_draw_w.li_buff
#include "select/banner.h"           // banner_find_slot
#include "select/msel_fe.h"          // fe_lines_move, fe_lines_draw
#include "select/msel_int.h"         // drawing helpers
#include "src/AM/q840/play/game_w.h" // g_game_w

s32 msel_banner_id = -1;

namespace {

const s32 k_slot_x[13] = {64, 120, 4, -62, -112, -150, 0, 150, 112, 62, -4, -120, -64};
const s32 k_slot_y[13] = {46, 120, 96, 94, 78, 49, -11, 49, 78, 94, 96, 120, 46};
const u8 k_ramp[16] = {0, 11, 22, 36, 49, 75, 95, 113, 128, 144, 162, 175, 194, 216, 233, 249};
const u8 k_ramp_rgb[13][3] = {
    {32, 32, 4}, {8, 32, 8}, {12, 24, 64}, {28, 28, 28}, {24, 8, 32}, {30, 4, 4},  {32, 20, 8},
    {32, 12, 24}, {31, 21, 0}, {31, 0, 20}, {13, 31, 0}, {14, 13, 31}, {0, 28, 28},
};

constexpr int PIC_LETTERS = 60;
constexpr int PIC_NEW = 34;
constexpr int PIC_RANDOM_ROW = 104;
constexpr int PIC_ROULETTE_ROW = 107;
constexpr int SPR_STRIP_BASE = 171;
constexpr int Z_ROW = 8192;
constexpr int Z_MARK = 24832;

// The arc point of a slot with its table offsets.
void ring_point(int slot, int dx, int dy, int angle, int* x, int* y) {
  // Angles count 4096 to a turn and 186 to a slot, with slot 6 a quarter turn round. For slot 6
  // without offsets, x is 0 - 79 - 0 = -79 and y is -11 + 159 - 240 = -92.
  int a = angle + 1024 + (slot - 6) * 186;
  *x = dx + k_slot_x[slot] - 79 - (240 * icos(a)) / 4096;
  *y = dy + k_slot_y[slot] + 159 - (240 * isin(a)) / 4096;
}

int pulse(u32 s) {
  int p = static_cast<int>(s & 127);
  return p < 64 ? 64 + p : 192 - p;
}

void strip_colour(const msel_work* w, const music_info* p, int index, int* r, int* g, int* b) {
  *r = *g = *b = 128;
  if (g_game_w.music_select_mode == 4 && index >= 0 && index < 3) {
    *b = 32 * index;
    return;
  }
  (void)w;
  // The first matching flag wins, so a song with several of them takes the earliest tint in this
  // order.
  if (p->special & (0x20 | 0x40)) *g = *b = 32;
  else if (p->special & 0x02000000) *b = 0;
  else if (p->special & 0x04000000) *g = 82, *b = 0;
  else if (p->special & 0x08000000) *g = 32;
}

bool new_mark_on(const music_info* p) {
  if (!p || p->hide == 0) return false;
  // Values start at 1, so hide 40 is bit 39: word 1, bit 7. The bound of 96 keeps the read inside
  // three words.
  u64 bit = p->hide - 1;
  return bit < 96 && ((SaveData.HideNewFlag[bit / 32] >> (bit % 32)) & 1);
}

void folder_row(const msel_work* w, int x, int y, int folder, int light, int W) {
  if (light <= 0 || folder < 0 || folder >= MSEL_FOLDER_MAX) return;
  msel_spr(PIC_LETTERS, x, y, 166 + W, 36, 132, 80, light, light, light, Z_ROW);
  // The letter is drawn at a fixed width, so it is left off while the plate is narrowed.
  if (W != 0) return;
  int letter = w->folder_key[folder];
  if (letter >= 'A' && letter <= 'Z') {
    // The letters stand 13 to a row: P has k = 15, so it is cut from column 2 of row 1, at 96, 40.
    int k = letter - 'A';
    msel_spr(PIC_LETTERS, x + 59, y - (letter == 'J' ? 3 : 1), 48, 40, (k % 13) * 48, (k / 13) * 40, light, light,
             light, Z_ROW + 1);
  } else {
    msel_spr(PIC_LETTERS, x + 17, y - 3, 132, 40, 0, 80, light, light, light, Z_ROW + 1);
  }
}

void wheel_disp(msel_work* w) {
  // The counter runs before the early returns, so a sweep or collapse also ends while the list is
  // empty or shown as text. The collapse flag is cleared one frame after the count reaches its
  // length.
  if (w->sweep_count < w->sweep_len) w->sweep_count++;
  else if (w->sweep_collapse == 1) w->sweep_collapse = 0;
  msel_palette_build();
  if (w->list_count == 0) return; // an empty list draws an empty wheel
  if (w->card_list) return;       // its rows are text (msel_edit_card_rows)
  u32 s = g_sys_w.s_counter;
  int f = w->wheel_pos & 4095;
  int W = msel_collapse_width(w);
  int shake = (w->shake * 32 * msel_wave_sin(s, 10) / 60) >> 12;
  bool rest = w->wheel_pos == w->wheel_target;
  // Far rows first, the cursor row last, so nearer rows lie on top.
  static const int k_order[12] = {1, 12, 2, 11, 3, 10, 4, 9, 5, 8, 7, 6};
  for (int r : k_order) {
    s32 pos = w->wheel_pos + (r - 6) * MSEL_ROW;
    u32 index = msel_cursor_of(w, pos);
    int id = w->list[index];
    const music_info* p = id < MSEL_SONGS ? minfo_get_by_dance(id) : nullptr;
    int light = msel_wheel_row_light(w, r);
    bool song_like = p || id == MSEL_ROULETTE;
    int x, y;
    int dx = 0, dy = 0, angle = 0;
    bool sweep = !w->sweep_collapse && w->sweep_count < w->sweep_len;
    if (!sweep && !w->sweep_collapse && r >= 1) {
      // A scrolling row moves from its slot toward the one before it. Row 6 at f = 2048 gets dx =
      // -75, dy = 30 and angle = -93, half the way to slot 5. During the entry sweep these stay
      // zero, as msel_wheel_row_pos works out its own.
      dx = (f * (k_slot_x[r - 1] - k_slot_x[r])) >> 12;
      dy = (f * (k_slot_y[r - 1] - k_slot_y[r])) >> 12;
      angle = (-186 * f) >> 12;
    }
    // The shake swings the song rows along the ring, not the folder plates.
    if (song_like && !w->sweep_collapse) angle += shake;
    if (w->sweep_collapse) dx = dy = angle = 0;
    msel_wheel_row_pos(w, r, k_slot_x, k_slot_y, dx, dy, angle, &x, &y);
    if (msel_edit_wheel_row(w, id, x, y, W)) continue;
    if (id >= MSEL_FOLDER) {
      if (g_game_w.music_select_mode == 2) folder_row(w, x - 4, y + 8, id - MSEL_FOLDER, light, W);
      continue;
    }
    if (id == MSEL_ROULETTE) {
      msel_spr_grey(PIC_ROULETTE_ROW, x - 4, y + 8, 166 + W, 36, 0, 36 * ((s >> 3) & 3), 128, Z_ROW);
      continue;
    }
    if (!p) continue;
    if (p->special & 0x2) {
      msel_spr_grey(PIC_RANDOM_ROW, x - 4, y + 8, 166 + W, 36, 0, 36 * ((s >> 3) & 3), 128, Z_ROW);
      continue;
    }
    int cr, cg, cb;
    strip_colour(w, p, static_cast<int>(index), &cr, &cg, &cb);
    // The taller strip and the medal wait for the wheel to rest, so rows passing the cursor slot
    // do not flash them.
    bool cursor = r == 6 && rest;
    msel_spr(SPR_STRIP_BASE + id, x, y, 162 + W, cursor ? 48 : 32, 0, 0, cr, cg, cb, Z_ROW);
    if (cursor && g_game_w.music_select_mode == 4 && index < 3) {
      int q = static_cast<int>(s & 127);
      int grey = q < 64 ? (128 + q < 192 ? 128 + q : 192) : (192 - (q - 64) > 128 ? 192 - (q - 64) : 128);
      msel_spr_grey(PIC_LETTERS, x - 40, y - 8, 32, 32, 298 + 32 * static_cast<int>(index), 80, grey, Z_MARK);
    }
    if (new_mark_on(p)) {
      bool hide = (r == 6 || r == 7) && (w->scroll_held == 1 || w->scroll_held == 2) &&
                  !(w->fast_scroll == 1 || w->fast_scroll == 2);
      int v = pulse(s);
      if (!hide) msel_spr(PIC_NEW, x + 49, y + (r == 6 ? 46 : 24), 64, 16, 0, 0, v, v, 0, Z_MARK);
    }
  }
}

} // namespace

void msel_wheel_row_pos(const msel_work* w, int r, const s32* sx, const s32* sy, int dx, int dy, int angle, int* x,
                        int* y) {
  (void)sx, (void)sy;
  if (!w->sweep_collapse && w->sweep_count < w->sweep_len) {
    int c = w->sweep_count, L = w->sweep_len, s = L / 11 > 0 ? L / 11 : 1;
    // Rows start eleven slots behind and advance one slot every s frames. With L = 44, s is 4; row
    // 6 at c = 22 has k = 17 - 5 = 12 and is three quarters of the way to slot 11. At c = 43 the
    // last step ends on the row's own slot, so the change to normal placement does not jump.
    int k = r + 11 - (11 * c) / L;
    if (k > 12) {
      ring_point(6, 0, 0, -7 * 186 - (6 - 6) * 186, x, y);
      *x -= k_slot_x[6];
      *y -= k_slot_y[6];
      return;
    }
    int ddx = 0, ddy = 0, a = 0;
    if (k >= 1 && r != 0) {
      ddx = ((c % s) + 1) * (k_slot_x[k - 1] - k_slot_x[k]) / s;
      ddy = ((c % s) + 1) * (k_slot_y[k - 1] - k_slot_y[k]) / s;
      a = -(((c % s) + 1) * 186) / s;
    }
    ring_point(k, ddx, ddy, a, x, y);
    return;
  }
  ring_point(r, dx, dy, angle, x, y);
}

int msel_wheel_row_light(const msel_work* w, int r) {
  int f = w->wheel_pos & 4095;
  // Light falls with the distance from the cursor slot: at rest rows 3 and 9 get 50 + 70 = 120,
  // rows 1 and 11 get 73, and nearer rows reach the cap of 128.
  int d = (r - 6) * 4096 - f;
  int ad = d < 0 ? -d : d;
  int light = 50 + ((70 * (24576 - ad) / 3) >> 12);
  if (light > 128) light = 128;
  bool dim = w->roulette_state == MSEL_RL_STOPPED || g_game_w.extra_fix || w->decide_time != 0xFFFFFFFF;
  if (dim && r != 6 && !w->edit_play) light /= 2;
  return light;
}

int msel_collapse_width(const msel_work* w) {
  if (!w->sweep_collapse) return 0;
  int c = w->sweep_count;
  // Counts 1 to 16 narrow the row by 13 a frame and 17 to 32 widen it again: 9 and 25 both give
  // -104, leaving a song strip 58 wide. The clamp stops at the strip's full width of 162 and turns
  // the +13 of count 0 into 0.
  int q = (c - 1) % 16;
  int W = c <= 16 ? -13 * q : -13 * (16 - q);
  return msel_clamp(W, -162, 0);
}

int msel_palette_index(int k, int i) {
  // The table is 16 entries wide and a ramp is a tile of 8 by 2 in it: ramp 0 takes 0-7 and 16-23,
  // ramp 1 takes 8-15 and 24-31. Ramp 12 ends at 215, so the buffer must hold at least 216 words.
  int base = ((k + 1) / 2) * 8 + (k / 2) * 24;
  return i < 8 ? base + i : base + i + 8;
}

u32 msel_palette_entry(int k, int i) {
  // Ramp and colour combine in five bits, where a colour of 32 passes the level unchanged. Ramp 0
  // at i = 15 has level 31 and gives 31, 31, 3, stored as 248, 248, 24. Pure black alone gets
  // alpha 0.
  int level = (k_ramp[i] >> 3) & 31;
  u32 c[3];
  for (int ch = 0; ch < 3; ch++) {
    int v = (k_ramp_rgb[k][ch] * level) >> 5;
    c[ch] = static_cast<u32>(v > 31 ? 31 : v);
  }
  u32 alpha = (c[0] | c[1] | c[2]) ? 0x80u : 0;
  return c[0] << 3 | c[1] << 11 | c[2] << 19 | alpha << 24;
}

void msel_palette_build() {
  u32* out = static_cast<u32*>(g_draw_w.li_buff[0]);
  if (!out) return;
  for (int k = 0; k < 13; k++)
    for (int i = 0; i < 16; i++) out[msel_palette_index(k, i)] = msel_palette_entry(k, i);
}

void msel_wheel_banner_slots(const msel_work* w, int n, s32* ids, s32* slots, s32* sub, int kind, int fill) {
  for (int r = 0; r < n; r++) {
    // Rows are centred on the wheel position, so n = 13 covers offsets -6 to 6. With fill at zero
    // the caller must have filled ids.
    if (fill) ids[r] = msel_entry_at(w, w->wheel_pos + (r - n / 2) * MSEL_ROW);
    int slot = banner_find_slot(ids[r], kind, sub ? sub[r] : -1);
    // A song without a slot falls back to slot 0, while other entries keep the negative result.
    slots[r] = slot < 0 && ids[r] < MSEL_SONGS ? 0 : slot;
  }
}

int msel_disp(msel_work* w, int obj, int prim, int t, int d) {
  fe_lines_move(1);
  fe_lines_draw();
  // In the course modes the course screens stand in for the song screen's
  // panels, also while the order editing chooses a stage's song.
  if (w->course_mode) return msel_course_disp(w, obj, prim, t, d);
  msel_title_disp(w, t, d);
  msel_diff_frame_disp(w, t, d);
  if (!w->edit_play) msel_diff_panel_disp(w, t, d);
  else msel_edit_name_panel(w, t, d);
  // prim is the next free record of obj. Each step that adds records hands on the new index, so
  // dropping a return value would let later records overwrite earlier ones.
  prim = msel_info_panel_disp(w, obj, prim, t, d);
  if (w->sort_label_on && g_game_w.oni_nonstop_mode == 0) prim = msel_sort_label_disp(w, obj, prim, t, d);
  wheel_disp(w);
  // While the wheel leaves and comes back for a new order, the card list's
  // text rows follow its own clock.
  int wt = w->sort_anim != 16 ? d * w->sort_anim / 16 : t;
  // At sort_anim 8 with d = 30, wt is 15, so the text rows stand at half their phase.
  prim = msel_edit_card_rows(w, obj, prim, wt, d);
  msel_card_prompt_draw(w);
  return prim;
}
