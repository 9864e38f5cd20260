// The course screens of the music select: the course carousel with its
// NEW, cleared and record marks, the course panel with the banners
// cross-fading and the hold lamps, the column of the course's stages, and
// the course menu window.
#include "select/msel_course.h"

#include "core/sys_w.h"    // g_sys_w
#include "core/util.h"     // isin
#include "data/minfo.h"    // the song table
#include "data/savedata.h" // SaveData: records and NEW marks
#include "render/spr.h"    // spr_register, spr_pop
#include "select/msel.h"
#include "select/msel_fe.h"
#include "select/msel_int.h"
#include "src/AM/q840/play/game_w.h"
#include "src/AM/q840/play/onimode.h"

#include <cstring>

namespace {

// The _NONSTOP pictures stand in for their plain twins whenever oni_nonstop_mode is 2, so a
// picture added to one set needs its partner in the other.
constexpr int PIC_NEW = 34;
constexpr int PIC_PANEL = 80, PIC_SIDE = 82, PIC_SIDE_NONSTOP = 92, PIC_PIECES = 85;
constexpr int PIC_MENU_ORDER = 71, PIC_MENU_OPT = 74, PIC_MENU = 95, PIC_OPT_MARKS = 96;
constexpr int PIC_CLEARED = 101, PIC_GRADES = 102, PIC_FULL_COMBO = 148;
constexpr int PIC_ROULETTE_STRIP = 107, PIC_RANDOM_COURSE = 348;
constexpr int PIC_BANNER_CUR = 161, PIC_BANNER_NEXT = 162;
constexpr int PIC_LIST_TITLE = 76, PIC_ORDER_TITLE = 77, PIC_LIST_SUBTITLE = 79, PIC_HEADER = 81;
constexpr int PIC_LIST_TITLE_NONSTOP = 97, PIC_ORDER_TITLE_NONSTOP = 98, PIC_LIST_SUBTITLE_NONSTOP = 100;
constexpr int PIC_ORDER_CURSOR = 87;
constexpr int PIC_SHEET = 66; // the stage menu's labels, marks, grades and stars
constexpr int PIC_ORDER_NAME = 124; // + the order course's place in its mode
// Course ids start at 1, so the first plate drawn is sprite 239.
constexpr int SPR_COURSE_FIRST = 238;
constexpr int SPR_SONG_STRIP_BASE = 171; // + dance number
// Resting x of the 13 carousel slots. Slot 6 is the chosen course, 5 and 7 are its neighbours, and
// the rest are parked at 640 to either side, which is why msel_course_disp draws only slots 5 to
// 7.
constexpr s32 k_slot_x[13] = {-640, -640, -640, -640, -640, -192, 0, 192, 640, 640, 640, 640, 640};
// The plates show through a window from x -267 to -71, over the black box that the course panel
// draws at the same place.
constexpr int CLIP_LEFT = -267, CLIP_RIGHT = -71;

// Sprites the course banners hold in the registry.
int g_banner_pair = 0;

// Workout courses run with oni_nonstop_mode 2 as well, so code that means plain nonstop has to
// rule this case out separately.
bool workout_course() { return g_game_w.diet_flg > 0 && g_game_w.oni_nonstop_mode == 2; }
// The order editing's song screen: the song of a stage is being chosen.
bool order_song_screen() { return g_game_w.oni_order_step >= 2 && g_game_w.oni_order_step <= 5; }
bool settled(const msel_work* w) { return w->wheel_pos == w->wheel_target; }
// A decide_time of 0xFFFFFFFF means that nothing has been decided yet.
bool decided(const msel_work* w) { return w->decide_time != 0xFFFFFFFF; }
int either_double() { return msel_player_double(0) || msel_player_double(1) ? 1 : 0; }

// The opening and closing slide factor of the screen's phase.
int slide(const msel_work* w, int P, int open_from, int close_at) {
  if (P <= 4096) return msel_clamp1024(P - open_from);
  // After a decision the part stays in place while the screen closes.
  if (decided(w)) return 1024;
  return msel_clamp1024(close_at - P);
}

// The lamp colour of a hold count: the course panel's lamps flash one
// frame in 8 for a long hold, the order cursor's (`lit` 2) two.
void lamp_colour(int count, int bright_g, int* r, int* g, int* b, u32 lit = 1) {
  u32 s = g_sys_w.s_counter;
  // A press is bright for its first 11 frames, steady dark green up to 29, and flashing from 30
  // on.
  if (count >= 1 && count <= 11) *r = 160, *g = 255, *b = 0;
  else if (count >= 12 && count <= 29) *r = 48, *g = bright_g, *b = 32;
  else if (count >= 30) {
    bool on = (s & 7) < lit;
    *r = on ? 160 : 48, *g = on ? 255 : bright_g, *b = on ? 0 : 32;
  } else {
    // With nothing held, green swings between 96 and 160 over 128 frames: p 0 gives 96, p 64 gives
    // 160 and p 127 gives 97.
    int p = static_cast<int>(s & 127);
    *r = 48, *g = msel_clamp(p < 64 ? 96 + p : 224 - p, 96, 160), *b = 32;
  }
}

// Gives one count for a lamp that both players share: player 0's while that player is active and
// holding, otherwise player 1's, which may be 0.
int hold_count(const msel_work* w, bool left) {
  const s16* h = left ? w->hold_left : w->hold_right;
  if (msel_player_active(0) && h[0] != 0) return h[0];
  return h[1];
}

u16 entry_at(const msel_work* w, s32 pos) {
  // A filler in the last place of the full list marks a list that must not run round. Positions
  // outside it then read as filler, so no plate is drawn there; other lists go through
  // msel_entry_at.
  bool no_wrap = w->full_count > 0 && w->full_list[w->full_count - 1] == MSEL_COURSE_FILLER;
  if (no_wrap) {
    // Rounds down for negative positions too. Plain division would turn position -1 into row 0 and
    // show the first course one place too early; this form gives row -1, which the next line
    // rejects.
    s32 row = pos >= 0 ? pos / MSEL_ROW : -((-pos + MSEL_ROW - 1) / MSEL_ROW);
    if (row < 0 || row >= w->full_count) return MSEL_COURSE_FILLER;
    return w->full_list[row];
  }
  return msel_entry_at(w, pos);
}

// The course's banners as pictures 161 and 162 from the banner table of
// the course picture file.
void course_banners(const msel_work* w) {
  // The current banner belongs to the row at or just before the wheel position, the next one to
  // the row after it. These are the two that msel_course_panel_disp blends while the wheel is
  // between rows.
  int cur = entry_at(w, w->wheel_pos & ~(MSEL_ROW - 1));
  int next = entry_at(w, (w->wheel_pos & ~(MSEL_ROW - 1)) + MSEL_ROW);
  // Beyond the end of a list that does not run round, the course itself serves as the next banner.
  if (next == MSEL_COURSE_FILLER) next = cur;
  // Registration happens only when the row changes. Setting msel_banner_id to -1, as the order
  // editing does when it swaps lists, forces it on the next call.
  if (cur == msel_banner_id) return;
  // Turns a course id into a place in the banner table, which starts afresh for each kind of
  // course: nonstop course 16 gives 16 - 15 - 1 = 0.
  int o = workout_course() ? 30 : g_game_w.oni_nonstop_mode == 2 ? 15 : 0;
  // Saved here and put back at the end, so that registering banners leaves last_data_addr where it
  // was, however often the wheel turns.
  u8* bump = g_game_w.last_data_addr;
  // The pair shown before gives its room to the new pair, which stays
  // registered while it is shown.
  while (g_banner_pair > 0) {
    // spr_pop takes no id, so g_banner_pair is the only record of how many entries belong to the
    // banners.
    spr_pop();
    g_banner_pair--;
  }
  int ids[2] = {cur, next}, sprites[2] = {PIC_BANNER_CUR, PIC_BANNER_NEXT}, registered = 0;
  for (int i = 0; i < 2; i++) {
    if (ids[i] == MSEL_COURSE_FILLER) continue;
    u32 size = 0;
    // An entry whose table address is 0 is passed over and does not count towards the pair, so it
    // is not popped later either.
    if (u32 at = onimode_tex_entry(ONI_TEX_BANNER_TABLE, ids[i] - o - 1, &size))
      registered += spr_register(at, sprites[i], size);
  }
  g_banner_pair = registered;
  msel_banner_id = cur;
  g_game_w.last_data_addr = bump;
}

int record_style() { return either_double(); }

// The order cursor on the edited stage's row, with the first playing
// player's LEFT and RIGHT hold lamps at its ends.
void order_cursor(const msel_work* w, int X) {
  // The cursor counts visible rows from 1. Row 1 puts the frame at y -204 with height 54, which
  // leaves 9 pixels above and below the 36-pixel cell that the stage column draws at y -195.
  int y = 37 * (g_game_w.oni_order_cursor - 1);
  msel_spr_grey(PIC_ORDER_CURSOR, X - 6, y - 204, 328, 54, 0, 0, 128, 28673);
  int p = msel_player_active(0) ? 0 : 1;
  int r, g, b;
  lamp_colour(w->hold_left[p], 160, &r, &g, &b, 2);
  msel_rect(X + 1, y - 187, 11, 20, r, g, b, 128, 28672);
  lamp_colour(w->hold_right[p], 160, &r, &g, &b, 2);
  msel_rect(X + 303, y - 187, 11, 20, r, g, b, 128, 28672);
}

// Draws the plate of slot r. Neighbours get the plate and perhaps a NEW mark; the cleared and
// record marks are left to slot 6 with the wheel at rest.
void carousel_row(const msel_work* w, int r, int P) {
  int id = entry_at(w, w->wheel_pos + (r - 6) * MSEL_ROW);
  // The range check keeps the sprite number and the record indexes below within the course ids.
  if (id == MSEL_COURSE_FILLER || id < 1 || id > ONI_COURSE_MAX) return;
  int dx = 0, dy = 0;
  // During the first 44 frames and the order editing's screen changes the plates move vertically,
  // from 224 pixels above their place, and the sideways movement is left out.
  if (w->sweep_count < 44 || g_game_w.oni_order_step != 0) {
    int k = P <= 4096 ? msel_clamp1024(P) : decided(w) ? 1024 : msel_clamp1024(7168 - P);
    dy = 224 * k / 1024 - 224;
  } else if (r >= 1) {
    // Moves the plate towards the slot on its left by the wheel's fraction of a row. Halfway
    // (2048), slot 7 gets 2048 * (0 - 192) >> 12 = -96, midway between 192 and 0; when the row is
    // complete the same course is drawn as slot 6 at that very place, so there is no jump.
    dx = ((w->wheel_pos & 4095) * (k_slot_x[r - 1] - k_slot_x[r])) >> 12;
  }
  int x = dx + k_slot_x[r] - 250, y = dy - 46;
  int cut = 0, width = 0;
  msel_course_plate_clip(x, &cut, &width);
  int light = msel_wheel_row_light(w, r);
  msel_spr_grey(SPR_COURSE_FIRST + id, x + cut, y, width, 32, cut, 0, light, 0x6000);
  const oni_course* c = onimode_get_course_list(id);
  int n = c ? c->avairable_level : 0;
  // Despite the field's name, a set bit is what makes the NEW mark appear. The course's
  // avairable_level counts from 1 across three 32-bit words: level 40 is bit 7 of word 1.
  if (n > 0 && n <= 96 && ((SaveData.HideNewFlag[(n - 1) / 32] >> ((n - 1) % 32)) & 1)) {
    int p = static_cast<int>(g_sys_w.s_counter & 127);
    int v = msel_clamp(p < 64 ? 64 + p : 192 - p, 64, 128);
    int nx = x + 49, ncut = 0, nw = 64;
    // Cuts the 64-pixel mark at the window's edges. With slot 7 halfway in, x is -154 and nx is
    // -105, so the right edge at -71 leaves 34 pixels.
    if (nx < CLIP_LEFT) ncut = CLIP_LEFT - nx;
    if (nx + 64 > CLIP_RIGHT) nw = CLIP_RIGHT - nx;
    msel_spr(PIC_NEW, nx + ncut, y + 24, nw - ncut, 16, ncut, 0, v, v, 0, 24832);
  }
  // Records are shown for the chosen course only, and only once the wheel has stopped, so they do
  // not flicker past as it turns.
  if (r != 6 || !settled(w)) return;
  int D = record_style();
  // is_oni_course_passed is given the id counted from 0, while course ids count from 1.
  if (!g_game_w.to_opt_select && is_oni_course_passed(id - 1, D) == 1)
    msel_spr_grey(PIC_CLEARED, x + 164, y - 124, 80, 80, 0, 0, 128, 24832);
  if (P != 4096) return;
  static const int k_blink[4] = {0, 1, 2, 1};
  // Steps through cells 0, 1, 2, 1 at 20 frames each, an 80-frame cycle.
  int j = k_blink[(g_sys_w.s_counter % 80) / 20];
  if (g_game_w.oni_nonstop_mode == 2) {
    // A nonstop course has two record lines, 15 records apart, and an order course only the first.
    // Course 20 reads NonstopRecord[4] and [19].
    int lines = onimode_is_course_order(id) ? 1 : 2;
    for (int k = 0; k < lines; k++) {
      int index = k == 0 ? id - 16 : id - 1;
      // Only the nonstop records exist behind these lines.
      if (index < 0 || index >= 30) continue;
      const _tag_cKMB8OniRecord1& rec = SaveData.NonstopRecord[index];
      int g = rec.Level[D];
      // Levels 1 to 7 pick a 40-pixel cell, so level 3 starts at u 80; level 0 draws nothing. The
      // blinking full-combo cells follow the seven grades, from u 280.
      if (g <= 0 || g > 7) continue;
      if (rec.is_full_combo_flag[D] == 1)
        msel_spr_grey(PIC_GRADES, x + 214, y + 104 + 30 * k, 12, 12, 280 + 12 * j, 0, 128, 28928);
      msel_spr_grey(PIC_GRADES, x + 187, y + 82 + 30 * k, 40, 40, 40 * (g - 1), 0, 128, 24832);
    }
  } else if (id <= 15) {
    const _tag_cKMB8OniRecord1& rec = SaveData.OniRecord[id - 1];
    // The full-combo mark also needs a clear in the same style.
    if (rec.ClearNum[D] != 0 && rec.is_full_combo_flag[D] == 1)
      msel_spr_grey(PIC_FULL_COMBO, x + 165, y + 21, 24, 24, 24 * j, 0, 128, 25088);
  }
}

// The foot value of a live row: -1 shows no digit.
int foot_value(const music_info* p, int kind, bool random_course, int Dp) {
  if (random_course || !p) return -1;
  switch (kind) {
    case 6: return 9;
    case 7:
      if (either_double()) return minfo_get_foot(p, Dp, 0) / 10;
      if (p->special & 0x2) {
        u32 u = g_sys_w.u_counter;
        // An entry with this special bit shows a number from 1 to 3 that is worked out afresh
        // every 8 counts: a shifted count of 5 gives 5 * 7 % 3 + 1 = 3.
        return static_cast<int>((((u >> 3) & 15) * (((u >> 3) + 2) & 7)) % 3 + 1);
      }
      // A tempo of 179 gives 1, 180 gives 2 and 250 gives 3. The stage menu uses the same limits,
      // so change both together.
      return p->bpm_max < 180 ? 1 : p->bpm_max < 250 ? 2 : 3;
    case 1: case 2: case 3: return minfo_get_foot(p, Dp, kind - 1) / 10;
    default: return -1;
  }
}

// A cell drawn inside the column's window y -195 .. 175.
void clipped(int id, int x, int y, int w, int h, int u, int v, int grey, int z) {
  // Cutting at the bottom only shortens the cell, while cutting at the top must also move v, or
  // the picture would slide within its cell. At y -210 a 36-pixel cell loses 15 lines: v grows by
  // 15, the height becomes 21 and y -195. A cell wholly outside ends with no height and is
  // skipped.
  if (y + h > 175) h = 175 - y;
  if (y < -195) {
    v += -195 - y;
    h -= -195 - y;
    y = -195;
  }
  if (h > 0) msel_spr_grey(id, x, y, w, h, u, v, grey, z);
}

} // namespace

// Gives the visible part of a 162-pixel plate at x: cut is how much is hidden on the left, and the
// caller adds it to both x and the picture's u. The centre plate at -250 shows whole; at -346 the
// cut is 79 and the width 83; at -154 only the right edge cuts and the width is 83; the resting
// neighbours at -442 and -58 get width 0.
void msel_course_plate_clip(int x, int* cut, int* width) {
  *cut = 0;
  if (x + 162 < -70 && x < CLIP_LEFT) {
    *cut = msel_clamp(CLIP_LEFT - x, 0, 162);
    *width = 162 - *cut;
  } else if (x + 162 < -70) {
    *width = 162;
  } else {
    *width = msel_clamp(CLIP_RIGHT - x, 0, 162);
  }
}

// Maps a kind to its badge cell. Kind 7 uses cell 1 in double play, the same as kind 1, and
// unknown kinds fall back to cell 0.
int msel_course_badge(int kind, bool dbl) {
  switch (kind) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 6: return 4;
    case 7: return dbl ? 1 : 0;
    default: return 0;
  }
}

// Tells whether a stage carries any option other than the plain set; the stage column marks such
// rows. A missing course or a stage out of range counts as plain.
int msel_stage_has_options(int course, int stage) {
  const oni_course* c = onimode_get_course_list(course);
  if (!c || stage < 0 || stage >= static_cast<int>(ONI_STAGE_MAX)) return 0;
  const oni_mode& m = c->mode[stage];
  // These are the values that the last step of the order editing writes to the players, with
  // seq_transfer 0 accepted as well as 1. A new option has to be added in both places.
  bool plain = m.speed == 2 && m.boost == 0 && m.hidden == 0 && m.seq_transfer <= 1 && m.thinout == 0 &&
               m.vivid == 1 && m.anime == 0 && m.dark == 0 && m.scroll == 0 && m.freeze == 1;
  return plain ? 0 : 1;
}

// The panel comes down from y -374 to -150 with the slide factor. The banners are loaded first
// because the sprites below refer to them.
int msel_course_panel_disp(msel_work* w, int obj, int prim, int t, int d) {
  int P = msel_phase(t, d);
  int k = slide(w, P, 0, 7168);
  int Y = 224 * k / 1024 - 374;
  course_banners(w);
  // The share of the next banner, 0 to 127 out of 128. A quarter of a row gives 32 for the next
  // banner and 96 for the current one; at rest only the current one is drawn, at full strength.
  int a = ((w->wheel_pos & 4095) * 128) >> 12;
  // The banners are drawn in the panel's own object, as the song banners
  // are: drawn as sorted sprites they came after the screen's later
  // uploads had taken their texture memory, and showed nothing.
  if (a > 0) prim = msel_obj_sprite(obj, prim, PIC_BANNER_NEXT, -296, Y + 9, 256, 80, 0, 0, a, 1);
  if (a < 128) prim = msel_obj_sprite(obj, prim, PIC_BANNER_CUR, -296, Y + 9, 256, 80, 0, 0, 128 - a, a > 0 ? 1 : -1);
  prim = msel_obj_sprite(obj, prim, PIC_PANEL, -312, Y, 292, 152, 0, 0, 128, -1);
  msel_rect(-267, Y + 97, 197, 48, 0, 0, 0, 128, 12288);
  int r, g, b;
  lamp_colour(hold_count(w, true), 96, &r, &g, &b);
  msel_rect(-280, Y + 109, 11, 21, r, g, b, 128, 12288);
  lamp_colour(hold_count(w, false), 96, &r, &g, &b);
  msel_rect(-68, Y + 109, 11, 21, r, g, b, 128, 12288);
  // The option marks come out of the panel's two sides late in the opening, between phases 3072
  // and 4096. Player 0's grows rightwards from a fixed left edge, player 1's leftwards from a
  // fixed right edge.
  if (g_game_w.oni_nonstop_mode == 2 && g_game_w.nonstop_selopt_flag) {
    int k2 = P <= 4096 ? msel_clamp1024(P - 3072) : msel_clamp1024(5120 - P);
    int wd = 120 * k2 / 1024;
    if (msel_player_active(0) && msel_player_mark(0)) msel_spr_grey(PIC_OPT_MARKS, -305, 1, wd, 24, 120 - wd, 0, 128, 12288);
    if (msel_player_active(1) && msel_player_mark(1)) msel_spr_grey(PIC_OPT_MARKS, -28 - wd, 1, wd, 24, 0, 24, 128, 12288);
  }
  return prim;
}

// Draws the column of stages and, during the order editing, the stage menu and cursor with it. It
// shows course_shown and course_level_shown, which may differ from what is selected while the
// column is changing.
int msel_course_detail_disp(msel_work* w, int obj, int prim, int t, int d) {
  msel_palette_build();
  G_GAME_W_& g = g_game_w;
  int course = g.oni_order_step != 0 ? g.oni_nonstop_course_id : w->course_shown;
  bool nonstop = g.oni_nonstop_mode == 2 && !workout_course();
  // The stage count and songs below are asked for without a level, so the shown level has to be
  // set first. The last lines of this method put the selected level back.
  onimode_set_course_difficulty(course, nonstop ? w->course_level_shown : 0);
  int n = onimode_get_stage_num(course);
  int P = msel_phase(t, d);
  int X = 0;
  if (P != 4096) {
    int k = P <= 4096 ? msel_clamp1024(P - 1024) : decided(w) ? 1024 : msel_clamp1024(6144 - P);
    X = 332 - 332 * k / 1024;
  } else if (w->level_changed == 0 && w->preview_step < 2) {
    // Another course slides the column out and in again over 32 frames of preview_t: frame 8 gives
    // 166 pixels, frame 16 the full 332, frame 32 none.
    int a = w->preview_t * 256;
    if (a > 4096) a = 8192 - a;
    X = 332 * msel_clamp(a, 0, 4096) / 4096;
  }
  int squeeze = 0;
  // Another level of the same course leaves the column standing and narrows the badges and digits
  // instead, down to nothing at frame 16 and back.
  if (P == 4096 && w->level_changed == 1 && g.oni_nonstop_mode != 0 && w->preview_step < 2) {
    int a = w->preview_t * 256;
    if (a > 4096) a = 8192 - a;
    squeeze = 24 * msel_clamp(a, 0, 4096) / 4096;
  }
  // The digit is only 16 pixels wide against the badge's 24, so its narrowing stops earlier to
  // keep the width from going negative.
  int digit_squeeze = squeeze < 16 ? squeeze : 16;
  bool random_course = onimode_is_course_cs_random(course) != 0;
  bool order = onimode_is_course_order(course) != 0;
  int real = onimode_get_real_stage_num(course);
  int Dp = (msel_player_active(0) ? msel_player_double(0) : msel_player_double(1)) ? 1 : 0;
  bool dbl = either_double() != 0;
  int offset = 0;
  // In the odd preview steps after 1 the column scrolls up, one 37-pixel row in 24 frames; the
  // offset reaches 0 when preview_t reaches preview_len.
  if (w->preview_step % 2 == 1 && w->preview_step != 1) offset = ((w->preview_len - w->preview_t) * 37 / 24) % 37;
  bool editing = order_song_screen();
  if (editing && w->preview_step % 2 == 1 && w->preview_step != 1) {
    int m = ((w->preview_len - w->preview_t) * 37 / 8) % 37;
    // The editing's scroll takes 8 frames a row. With stage_scroll 1 the offset grows from 5 to 37
    // and the rows move down; with -1 it shrinks from 32 to 0 and they move up.
    offset = w->stage_scroll != -1 ? 37 - m : m;
  }
  // Row 0 is a spare above the window, holding the stage before the top one, so row 1 at y -195 is
  // the top stage. When scrolling down, row 0 holds the top stage itself, since an offset of 37
  // brings it to that same y.
  int s0 = n > 0 ? (w->stage_top + n - 1) % n : 0;
  if (editing && w->stage_scroll == 1 && n > 0) s0 = w->stage_top % n;
  int cursor_stage = n > 0 ? g.oni_order_stage % n : -1;
  for (int i = 0; i <= 10; i++) {
    int y = -232 + 37 * i + offset;
    // Ten or more stages fill the rows as a ring. A shorter course shows each stage once below the
    // spare row: with 5 stages, rows 6 to 10 are only dim, empty frames.
    bool live = n > 0 && !(n < 10 && i > n);
    int stage = n > 0 ? (s0 + i) % n : 0;
    int frame_grey = live ? 128 : 64;
    clipped(PIC_PIECES, X + 19, y, 34, 36, 0, 0, frame_grey, 28660);
    clipped(PIC_PIECES, X + 55, y, 246, 36, 36, 0, frame_grey, 28660);
    if (!live) continue;
    // Stages of an order course beyond its real count are drawn at an eighth of the brightness.
    int div = order && stage >= real ? 8 : 1;
    if (editing && w->stage_menu_open && stage != cursor_stage) div = 2;
    const music_info* p = onimode_get_disp_mip(course, stage);
    int kind = onimode_get_seqkind(stage, nonstop ? w->course_level_shown : 0);
    int F = foot_value(p, kind, random_course, Dp);
    int badge = msel_course_badge(kind, dbl);
    if (F > 0 && F <= 10) clipped(PIC_PIECES, X + 251, y + 10, 16 - digit_squeeze, 16, 16 * (F - 1), 88, 128 / div, 28673);
    clipped(PIC_PIECES, X + 247, y + 6, 24 - squeeze, 24, 24 * badge, 104, 128 / div, 28671);
    clipped(PIC_PIECES, X + 22, y + 6, 28, 24, 28 * (stage % 10), 40 + 24 * ((stage / 10) % 2), 128 / div, 28670);
    if (msel_stage_has_options(course, stage)) clipped(PIC_PIECES, X + 275, y + 6, 16, 24, 120, 104, 128 / div, 28670);
    u32 c = w->stage_cell[i];
    if (!p && !random_course) {
      // The roulette strip starts at a different song in each row, by stage_cell, and moves on in
      // four steps. A cell of 2 at counter 15 gives 512 + 64 + 72 = 648, so v is 136.
      int v = 512 + 32 * static_cast<int>(c % 7) + 36 * static_cast<int>((8 * g_sys_w.s_counter / 60) & 3);
      clipped(PIC_ROULETTE_STRIP, X + 69, y, 162, 32, 0, v % 256, 128 / div, 28672);
    } else if (random_course) {
      clipped(PIC_RANDOM_COURSE, X + 69, y + 2, 162, 32, 0, 0, 128 / div, 28672);
    } else {
      // The song is known to exist here, since a missing one outside a random course took the
      // first branch.
      clipped(SPR_SONG_STRIP_BASE + p->dance_num, X + 69, y + 2, 162, 32, 0, 0, 128 / div, 28672);
    }
  }
  if (g.oni_order_step != 0) {
    int cur = n > 0 ? (g.oni_order_stage % n) : 0;
    prim = msel_stage_menu_disp(w, obj, prim, t, d, onimode_get_disp_mip(course, cur), Dp);
  }
  int step = g.oni_order_step;
  if ((step >= 1 && step <= 4 && w->preview_step != 0) || (step == 5 && w->preview_step == 0)) order_cursor(w, X);
  int side = g.oni_nonstop_mode == 2 ? PIC_SIDE_NONSTOP : PIC_SIDE;
  int side_grey = editing && w->stage_menu_open ? 64 : 128;
  msel_spr_grey(side, X, -205, 20, 392, 0, 0, side_grey, 0x4000);
  msel_spr_quad(side, X + 20, -205, X + 332, 187, 20, 0, 19, 392, side_grey, 0x4000);
  // Gives the selected level back to onimode; otherwise the level used only for drawing would
  // remain set after this call.
  if (nonstop && w->course_level != w->course_level_shown) onimode_set_course_difficulty(course, w->course_level);
  return prim;
}

// The window of two course choices, with the option line below them outside mode 1. It slides from
// x -592 to -292 and, like the carousel, stays put after a decision.
int msel_course_menu_disp(msel_work* w, int obj, int prim, int t, int d) {
  int P = msel_phase(t, d);
  int q = P <= 4096 ? msel_clamp1024(P - 2048) : decided(w) ? 1024 : msel_clamp1024(7168 - P);
  int X = 300 * q / 1024 - 592;
  G_GAME_W_& g = g_game_w;
  int c = w->course_level;
  bool order = onimode_is_course_order(g.oni_nonstop_course_id) != 0;
  for (int r = 0; r < 2; r++) {
    // Neither choice is lit while the cursor is on the option line.
    bool lit = r == c && g.to_opt_select == 0;
    if (order) {
      int y = g.oni_nonstop_mode == 1 ? 55 + 38 * r : 45 + 30 * r;
      prim = msel_obj_sprite(obj, prim, PIC_MENU_ORDER, X + 46, y, 160, 21, 0, 46 * r + (lit ? 23 : 0), 128, -1);
    } else {
      prim = msel_obj_sprite(obj, prim, PIC_MENU, X + 50, 45 + 30 * r, 152, 24, 0, 112 + 24 * r + (lit ? 48 : 0), 128, -1);
    }
  }
  if (g.oni_nonstop_mode != 1)
    prim = msel_obj_sprite(obj, prim, PIC_MENU_OPT, X + 46, 105, 160, 24, 0, g.to_opt_select ? 24 : 0, 128, -1);
  // Moves the arrows in and out over 40 frames; adding 2048 before the shift rounds to the nearest
  // pixel. The left arrow adds b and the right one subtracts it, so they close in and part
  // together.
  int b = P == 4096 ? (2 * isin(static_cast<int>(4096u * (g_sys_w.s_counter % 40) / 40)) + 2048) >> 12 : 0;
  // The arrows stand 10 pixels above their line's y. From the second choice in mode 2, at 65, the
  // 31 extra pixels give 96, beside the option line at 105.
  int y = (g.oni_nonstop_mode == 1 ? 38 * c + 45 : 30 * c + 35) + (g.to_opt_select ? 31 : 0);
  prim = msel_obj_sprite(obj, prim, PIC_PIECES, X + 28 + b, y, 16, 40, 280, 40, 128, -1);
  prim = msel_obj_sprite(obj, prim, PIC_PIECES, X + 206 - b, y, 16, 40, 296, 40, 128, -1);
  prim = msel_obj_sprite(obj, prim, PIC_MENU, X, 28, 16, 112, 0, 0, 128, -1);
  msel_spr_quad(PIC_MENU, X + 16, 28, X + 232, 140, 16, 0, 16, 112, 128, 0x1000);
  prim = msel_obj_sprite(obj, prim, PIC_MENU, X + 232, 28, 18, 112, 134, 0, 128, -1);
  return prim;
}

// Forgets the held banners without popping them, so it belongs after the sprite registry has been
// emptied; a stale count would make course_banners pop entries that are not its own.
void msel_course_disp_reset() { g_banner_pair = 0; }

namespace {

// A stage menu row's record of the stage's song: the full-combo star and
// ring, and each playing player's grade, grown with the window's slide.
int stage_record_cells(const msel_work* w, int obj, int prim, int music, int D, int k, int W, int Y, int q,
                       int light) {
  const music_info* p = minfo_get_by_dance(music);
  bool full = p && msel_is_full_combo(p, D, k);
  if (full) {
    static const int k_star[4] = {0, 1, 2, 1};
    int j = k_star[(g_sys_w.s_counter % 80) / 20], n = 12 * q / 1024;
    prim = msel_obj_sprite(obj, prim, PIC_SHEET, W + 144, Y + 2, n, n, 182 + 12 * j, 162, light, -1);
  }
  for (int i = 0; i < 2; i++) {
    if (!msel_player_active(i)) continue;
    int g = w->record_level[music][D][k][i];
    // A level outside 1 to 7 takes the eighth cell, at 232, 142. The others stand four to a row:
    // level 6 gives u 184 and v 142.
    if (g < 1 || g > 7) g = 0;
    int u = g ? 160 + 24 * ((g - 1) % 4) : 232, v = g ? 122 + 20 * ((g - 1) / 4) : 142;
    prim = msel_obj_sprite(obj, prim, PIC_SHEET, W + 127, Y + 7, 24 * q / 1024, 20 * q / 1024, u, v, light, -1);
  }
  if (full) prim = msel_obj_sprite(obj, prim, PIC_SHEET, W + 128, Y + 6, 22 * q / 1024, 22 * q / 1024, 160, 162, light, -1);
  return prim;
}

} // namespace

int msel_stage_menu_disp(msel_work* w, int obj, int prim, int t, int d, const music_info* song, int D) {
  G_GAME_W_& g = g_game_w;
  // The stage column calls this in every step of the editing, but the menu belongs to the song
  // screen only.
  if (g.oni_order_step < 2 || g.oni_order_step > 5) return prim;
  int P = msel_phase(t, d);
  int q = P <= 4096 ? msel_clamp1024(P - 2048) : msel_clamp1024(7168 - P);
  int X = 300 * q / 1024 - 588, W = X + 44;
  int kind = onimode_get_seqkind(g.oni_order_stage, 0);
  // Item 4 has no row of its own in the loop below, so with kind 6 none of the four rows is lit as
  // the current one.
  int c = kind == 7 ? 0 : kind == 6 ? 4 : kind < 0 ? 0 : kind;
  int light = w->stage_menu_open ? 128 : 64;
  bool any_double = either_double() != 0;
  bool random_entry = song && (song->special & 0x2);
  // The first row is left out when the song has no chart in column 4, or in double play when there
  // is no song or a random entry.
  bool hide0 = (song && !random_entry && !minfo_has_chart(song, D, 4)) || ((!song || random_entry) && any_double);
  // Three rows are spaced wider than four so that the window stays filled: 55 pixels from y -97
  // instead of 47 from -107.
  int Y0 = hide0 ? -97 : -107, S = hide0 ? 55 : 47, Fy = hide0 ? 77 : 87;
  int Lb = g.oni_nonstop_mode == 2 ? 143 : 155;
  static const int k_index[4] = {4, 0, 1, 2};
  int shown = 0, cursor_row = 0;
  for (int item = 0; item < 4; item++) {
    if (item == 0 && hide0) continue;
    int Y = Y0 + S * shown;
    // N is the row's mark count: -1 without a song, 0 without a chart, 1 to 3 by tempo for the
    // first row, and otherwise the feet divided by 10.
    int N = !song ? -1 : !minfo_has_chart(song, D, k_index[item]) ? 0 : item == 0
              ? (song->bpm_max < 180 ? 1 : song->bpm_max < 250 ? 2 : 3) : minfo_get_foot(song, D, k_index[item]) / 10;
    int k = k_index[item];
    // The range check comes first because stage_record_cells uses the song number as an index into
    // record_level.
    if (N != 0 && g.music >= 0 && g.music < MSEL_SONGS && !random_entry) prim = stage_record_cells(w, obj, prim, g.music, D, k, W, Y, q, light);
    // Without a song the count runs from 1 to 5, one more every 3 frames.
    int marks = N < 0 ? 1 + static_cast<int>((g_sys_w.s_counter / 3) % 5) : N;
    if (N != 0 && !(item == 0 && any_double))
      for (int m = 0; m < marks && m < 10; m++)
        msel_spr_grey(66, W + 13 + 11 * m, Y + 5, 14, 8, 1 + 16 * item, 202, m < 5 && marks >= 6 ? light - 30 : light, 24576);
    // The stage's current kind is fully lit, a row that can be played or is under the cursor has a
    // third of that, and a missing chart a sixth.
    int grey = item == c ? light : (item == w->stage_menu_item || N != 0) ? light / 3 : light / 6;
    if (item == 0 && any_double) grey = light / 6;
    prim = msel_obj_sprite(obj, prim, 66, W, Y, 160, 38, 0, 38 * item, grey, -1);
    // Counts rows drawn, not items, so the cursor still meets its row when the first one is left
    // out.
    if (item == w->stage_menu_item) cursor_row = shown;
    shown++;
  }
  prim = msel_obj_sprite(obj, prim, PIC_PIECES, W + 4, Fy, 160, 24, 160, 88, light, -1);
  if (g.oni_nonstop_mode == 1)
    prim = msel_obj_sprite(obj, prim, 90, X + 28, 130, 192, 24, 0, w->stage_menu_item == 6 ? 48 : 0, light, -1);
  prim = msel_obj_sprite(obj, prim, 90, X + 28, Lb, 192, 24, 0, w->stage_menu_item == 7 ? 72 : 24, light, -1);
  if (w->stage_menu_open) {
    int e = w->stage_menu_item;
    int b = P == 4096 ? (2 * isin(static_cast<int>(4096u * (g_sys_w.s_counter % 40) / 40)) + 2048) >> 12 : 0;
    int ay = e < 5 ? Y0 - 2 + S * cursor_row : e == 5 ? Fy - 10 : e == 6 ? 121 : Lb - 9;
    prim = msel_obj_sprite(obj, prim, PIC_PIECES, X + 30 + b, ay, 16, 40, 280, 40, 128, -1);
    prim = msel_obj_sprite(obj, prim, PIC_PIECES, X + 202 - b, ay, 16, 40, 296, 40, 128, -1);
    int p = static_cast<int>(g_sys_w.s_counter & 127), pulse = p < 64 ? p + 64 : 192 - p;
    if (e < 5) msel_spr_grey(88, W - 5, Y0 + S * cursor_row - 6, 168, 48, 0, 0, pulse, 0x7100);
    else msel_spr_grey(88, W - (e == 5 ? 4 : 3), e == 5 ? Fy - 8 : e == 6 ? 123 : Lb - 7, 168, 40, 0, 48, pulse, 0x7100);
  }
  prim = msel_obj_sprite(obj, prim, 83, X, -121, 16, 304, 0, 0, light, -1);
  msel_spr_quad(83, X + 16, -121, X + 232, 183, 16, 0, 16, 304, light, 0x1000);
  prim = msel_obj_sprite(obj, prim, 83, X + 232, -121, 16, 304, 32, 0, light, -1);
  return prim;
}

void msel_course_title_disp(msel_work* w, int t, int d) {
  int P = msel_phase(t, d);
  bool nonstop = g_game_w.oni_nonstop_mode == 2;
  if (order_song_screen()) {
    int k = P <= 4096 ? msel_clamp1024(P - 3072) : msel_clamp1024(5120 - P);
    msel_spr_grey(nonstop ? PIC_ORDER_TITLE_NONSTOP : PIC_ORDER_TITLE, 267 * k / 1024 - 582, -210, 262, 32, 0, 0,
                  128, 24576);
    return;
  }
  int k = P <= 4096 ? msel_clamp1024(P - 1024) : decided(w) ? 1024 : msel_clamp1024(5120 - P);
  msel_spr_grey(nonstop ? PIC_LIST_TITLE_NONSTOP : PIC_LIST_TITLE, 285 * k / 1024 - 600, -204, 280, 32, 0, 0, 128,
                24576);
  // The subtitle opens sideways from its middle at x -231, to 84 pixels on each side, and only in
  // the last quarter of the opening.
  int k2 = P > 4096 ? msel_clamp1024(5120 - P) : msel_clamp1024(P - 3072);
  int h = (168 * k2 / 1024) / 2;
  msel_spr_quad(nonstop ? PIC_LIST_SUBTITLE_NONSTOP : PIC_LIST_SUBTITLE, -231 - h, -172, -231 + h, -156, 0, 0, 168,
                16, 128, 24576);
}

int msel_order_title_disp(msel_work*, int obj, int prim, int t, int d) {
  int P = msel_phase(t, d);
  // Folds the closing back onto the opening, so the title starts to leave at phase 5120 and is
  // gone at 6144.
  if (P > 4096) P = 6144 - P;
  int X = 300 * msel_clamp1024(P) / 1024 - 620;
  // The order course's own name plate: the first, second or third order
  // course of the mode.
  int first = g_game_w.oni_nonstop_mode == 2 ? 28 : 13;
  int j = g_game_w.oni_nonstop_course_id - first;
  if (j >= 0 && j < 3) prim = msel_obj_sprite(obj, prim, PIC_ORDER_NAME + j, X + 76, -172, 162, 32, 0, 0, 128, -1);
  prim = msel_obj_sprite(obj, prim, PIC_HEADER, X, -186, 296, 64, 0, 0, 128, -1);
  msel_rect(X + 67, -175, 176, 36, 0, 0, 0, 96, 12288);
  return prim;
}

// Draws one frame of the course screens. The order editing's song screen replaces the panel,
// carousel and course menu with the order title, while the stage column and option window belong
// to both. prim is handed from call to call, so each one has to return the value the next
// continues from.
int msel_course_disp(msel_work* w, int obj, int prim, int t, int d) {
  int P = msel_phase(t, d);
  // Counts to 44 and stays there; carousel_row lets the plates drop in from above until then.
  if (w->sweep_count < 44) w->sweep_count++;
  msel_course_title_disp(w, t, d);
  if (order_song_screen()) {
    prim = msel_order_title_disp(w, obj, prim, t, d);
  } else {
    prim = msel_course_panel_disp(w, obj, prim, t, d);
    for (int r = 5; r <= 7; r++) carousel_row(w, r, P);
  }
  prim = msel_course_detail_disp(w, obj, prim, t, d);
  msel_option_window_disp(w);
  if (order_song_screen()) return prim;
  G_GAME_W_& g = g_game_w;
  if (g.oni_nonstop_mode == 2 || (g.oni_nonstop_mode == 1 && onimode_is_course_order(g.oni_nonstop_course_id)))
    prim = msel_course_menu_disp(w, obj, prim, t, d);
  return prim;
}
