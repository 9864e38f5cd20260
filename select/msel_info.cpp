// The information panel above the wheel: its frame dropping in, the BPM
// read-out that swings across a song's tempo range, the stage indicator,
// the arrows that press in while a direction is held, and the large banner
// of the entry under the cursor cross-fading into the next one's.
#include "select/msel.h"

#include "core/sys_w.h"              // g_sys_w
#include "core/util.h"               // isin, icos
#include "data/minfo.h"              // the song table
#include "render/spr.h"              // spr_pop, spr_get_count
#include "select/banner.h"           // banner_current_id
#include "select/msel_fe.h"          // fe_stages_left
#include "select/msel_int.h"         // drawing helpers
#include "src/AM/q840/play/game_w.h" // g_game_w
#include "src/CS/game_flow.h"        // fe_is_last_stage

namespace {

// Draws the panel from the wheel position, the song table and the frame counter.
// msel_info_panel_disp is the entry point: it turns t and d into a phase, places the frame, and
// has the tempo, stage and banner parts drawn relative to it or to the same progress. The banner
// part keeps two unpacked pictures in the sprite registry between frames and unpacks again only
// when msel_banner_id differs from the current entry. Code that changes the list must therefore
// invalidate that id, as msel_edit_rebuild does with -1.
constexpr int PIC_PANEL = 63;
constexpr int PIC_ARROWS = 64;
constexpr int PIC_SHEET = 68;
constexpr int PIC_CUR = 161, PIC_NEXT = 162;
constexpr int PIC_RANDOM_BANNER = 115;
constexpr int Z_PANEL = 24576;
constexpr int STAGE_LAST_ROW = 5, STAGE_EXTRA_ROW = 6;
const int k_stage_offset[7] = {0, 8, 6, 5, 4, 32, 38};

// The registry count after the last unpacking, so that the pair is popped
// again only while it is still the top of the registry.
int g_pair_top = -1;
int g_pair_count = 0;

// On -1 the kind is left unset, so callers must test the result first. Ids map downwards: 197,
// 196, 195 become kinds 3, 4, 5, and 194 to 190 become 6 to 10; entry 195 thus gets picture 116.
int special_picture(int e, int* kind) {
  if (e >= MSEL_FOLDER) *kind = g_game_w.music_select_mode == 8 ? 1 : 0;
  else if (e == MSEL_ROULETTE) *kind = 2;
  else if (e >= 190 && e <= 197) *kind = e >= 195 ? 3 + (197 - e) : 6 + (194 - e);
  else return -1;
  static const int k_pic[11] = {113, 118, 118, 117, 114, 116, 119, 120, 121, 122, 123};
  return k_pic[*kind];
}

bool is_song(int e) {
  const music_info* p = e < MSEL_SONGS ? minfo_get_by_dance(e) : nullptr;
  return p != nullptr;
}

int special_banner(int obj, int prim, int e, int x, int y, int level, int semi) {
  int kind;
  int pic = special_picture(e, &kind);
  if (pic < 0) return prim;
  int u = kind == 2 ? static_cast<int>(g_sys_w.s_counter & 255) : 0;
  // The brightness pulses by a quarter of the level over 60 frames: level 128 swings between 96
  // and 160.
  int grey = 2 * (level / 2) + (((level / 4) * msel_wave_cos(g_sys_w.s_counter, 60)) >> 12);
  return msel_obj_sprite(obj, prim, pic, x, y, 256, 80, u, 0, grey, semi);
}

// One banner of the pair: a song's (the random entry's own picture for
// its record), or a special entry's.
int one_banner(int obj, int prim, int e, int pic, int x, int y, int level, int semi) {
  if (!is_song(e)) return special_banner(obj, prim, e, x, y, level, semi);
  int id = e == MSEL_RANDOM_SONG ? PIC_RANDOM_BANNER : pic;
  return msel_obj_sprite(obj, prim, id, x, y, 256, 80, 0, 0, level, semi);
}

void unpack_pair(int cur, int next) {
  // A different count means the registry has changed since the pair went in, and popping would
  // then remove somebody else's sprites.
  if (g_pair_top >= 0 && spr_get_count() == g_pair_top)
    for (int i = 0; i < g_pair_count; i++) spr_pop();
  // Restored at the end, so that the load pointer does not creep forward each time the cursor
  // reaches another entry.
  u8* saved = g_game_w.last_data_addr;
  g_pair_count = 0;
  if (cur >= 1 && cur < MSEL_RANDOM_SONG) g_pair_count += msel_banner_unpack(cur, PIC_CUR);
  if (next >= 1 && next < MSEL_RANDOM_SONG) g_pair_count += msel_banner_unpack(next, PIC_NEXT);
  g_pair_top = spr_get_count();
  g_game_w.last_data_addr = saved;
}

int banner_pair(msel_work* w, int obj, int prim, int x, int y, int P) {
  if (w->list_count == 0) return prim;
  int f = w->wheel_pos & 4095;
  int cur = msel_entry_at(w, w->wheel_pos);
  int next = msel_entry_at(w, w->wheel_pos + MSEL_ROW);
  s32 ids[5], slots[5];
  msel_wheel_banner_slots(w, 5, ids, slots, nullptr, BANNER_KIND_TA, 1);
  // Only the current entry is compared. A list change that leaves it in place but alters its
  // neighbour needs msel_banner_id reset, or the old neighbour's picture stays.
  if (cur != msel_banner_id) {
    unpack_pair(cur, next);
    msel_banner_id = cur;
  }
  // The two weights add up to 128: a quarter of the way to the next row, f = 1024 gives a = 32 and
  // b = 96.
  int a = (f * 128) / 4096;
  int b = 128 - a;
  int g = 0;
  bool moving = w->wheel_pos != w->wheel_target;
  if (P != 4096) {
    w->banner_glow = 0;
  } else if (moving) {
    g = 4096;
    w->banner_glow = 0;
  } else {
    if (w->banner_req == BANNER_DONE && w->banner_glow < 30) w->banner_glow++;
    // At rest the glow climbs over 30 frames once the banner request is done; a glow of 15 gives g
    // = 2048, half of full.
    g = 4096 * w->banner_glow / 30;
  }
  int h = 0;
  int glow_pic = PIC_CUR;
  // The glow share h is taken out of the weight of the entry being approached, so the sum stays
  // 128: b = 128 with g = 2048 splits into 64 and 64.
  if (!moving || w->wheel_target >= w->wheel_from) {
    if (banner_current_id() == cur && is_song(cur)) {
      h = (b * g) >> 12;
      b -= h;
    }
  } else if (banner_current_id() == next && is_song(next)) {
    h = (a * g) >> 12;
    a -= h;
    glow_pic = PIC_NEXT;
  }
  // Without a glow share the current banner is the opaque one; with it, the glow record is opaque
  // and both others blend.
  int semi_cur = (h == 0 && b > 0) ? -1 : 1;
  if (a > 0) prim = one_banner(obj, prim, next, PIC_NEXT, x, y, a, 1);
  if (b > 0) prim = one_banner(obj, prim, cur, PIC_CUR, x, y, b + 4, semi_cur);
  if (h > 0) {
    int e = glow_pic == PIC_CUR ? cur : next;
    int id = e == MSEL_RANDOM_SONG ? PIC_RANDOM_BANNER : glow_pic;
    prim = msel_obj_sprite(obj, prim, id, x, y, 256, 80, 0, 768, h, -1);
  }
  return prim;
}

void bpm_disp(const msel_work* w, int x, int y) {
  int hi = msel_entry_bpm(w, 0, w->wheel_pos), lo = msel_entry_bpm(w, 1, w->wheel_pos);
  if (hi < 0 || lo < 0) return;
  u32 s = g_sys_w.s_counter;
  int v = msel_bpm_value(hi, lo, s);
  // 999 shows as rolling digits that change every four frames and stay within 100 to 999; s = 8
  // gives 242 + 100 = 342.
  if (v == 999) v = static_cast<int>(((s >> 2) * 121) % 900 + 100);
  msel_spr_grey(PIC_SHEET, x, y, 42, 12, 0, 0, 128, Z_PANEL);
  int digits[3] = {v / 100 % 10, v / 10 % 10, v % 10};
  for (int i = 0; i < 3; i++) msel_spr_grey(PIC_SHEET, x + 52 + 13 * i, y, 13, 12, 13 * digits[i], 12, 128, Z_PANEL);
}

void stage_disp(const msel_work* w, int x, int y) {
  if (g_game_w.oni_order_step >= 2 && g_game_w.oni_order_step <= 5) return;
  int row = msel_clamp(g_game_w.stage, 0, 4); // rows 0-4 name the ordinary stages
  bool last = fe_is_last_stage();
  if (!last && !w->edit_play && !g_game_w.event_mode) {
    // Reads the wheel's target, not its position, so the indicator already answers for the entry
    // the wheel is heading to.
    int e = msel_entry_at(w, w->wheel_target);
    const music_info* p = e < MSEL_SONGS ? minfo_get_by_dance(e) : nullptr;
    if (p && (p->special & 0x10) && fe_stages_left(g_game_w.style) < 3) last = true;
  }
  if (last) row = STAGE_LAST_ROW;
  // Checked last so that it overrides the last-stage row; it blinks eight frames off, eight on.
  if (g_game_w.extra_stage) {
    row = STAGE_EXTRA_ROW;
    if (!((g_sys_w.s_counter >> 3) & 1)) return;
  }
  msel_spr_grey(PIC_SHEET, x - k_stage_offset[row], y, 160, 22, 0, 40 + 22 * row, 128, 20480);
}

} // namespace

// With the top at -1 the next unpacking pops nothing. This does not touch msel_banner_id, which
// alone decides when that unpacking happens.
void msel_banner_pair_reset() {
  g_pair_top = -1;
  g_pair_count = 0;
}

int msel_bpm_value(int hi, int lo, u32 s) {
  int angle = static_cast<int>(((static_cast<u64>(s >> 1) << 13) / 240) & 4095);
  // One swing takes 240 frames. Dividing by 4000 instead of 4096 overshoots a little, and the
  // clamp then holds the ends: 100 to 200 starts at 150 and peaks at 201, cut to 200. lo must not
  // exceed hi.
  int v = (hi + lo + ((hi - lo) * isin(angle) + 2048) / 4000) / 2;
  return msel_clamp(v, lo, hi);
}

// Returns -1 when there is no tempo to show. Any which other than 0 or 1 asks whether the tempo is
// constant, answered as 1 or 0.
int msel_entry_bpm(const msel_work* w, int which, s32 pos) {
  int e = msel_entry_at(w, pos);
  if (e == MSEL_ROULETTE || e >= MSEL_SONGS) return -1;
  const music_info* p = minfo_get_by_dance(e);
  if (!p || (p->special & 0x2)) return -1;
  int hi = p->bpm_max > 999 ? 999 : p->bpm_max, lo = p->bpm_min > 999 ? 999 : p->bpm_min;
  return which == 0 ? hi : which == 1 ? lo : hi == lo;
}

int msel_info_panel_disp(msel_work* w, int obj, int prim, int t, int d) {
  int P = msel_phase(t, d);
  bool closing = P > 4096;
  int q = closing ? 1024 : msel_clamp1024(P - 3072);
  // The frame drops during the last quarter of the opening, from -376 through -282 at q = 512 to
  // -188, and stays there while closing.
  int Y = closing ? -188 : q * 188 / 1024 - 376;
  msel_spr_quad(PIC_PANEL, -144, Y, 147, Y + 151, 0, 0, 292, 151, 128, Z_PANEL);
  bpm_disp(w, -45, Y + 84);
  stage_disp(w, 42, q * 40 / 1024 - 250);
  msel_rect(-99, Y + 96, 198, 49, 0, 0, 0, 128, 4096);
  if (!closing && q == 1024) {
    bool left = false, right = false, left_rep = false, right_rep = false;
    for (int p = 0; p < 2; p++) {
      left |= w->hold_left[p] > 0, right |= w->hold_right[p] > 0;
      left_rep |= w->hold_left[p] >= 30, right_rep |= w->hold_right[p] >= 30;
    }
    bool blink = g_sys_w.s_counter % 12 < 3;
    // A held arrow stays pressed in for the first 30 counts, then is pressed for 3 frames in every
    // 12. Any roulette state but 0 presses both.
    bool pl = w->roulette_state != 0 || (left && (!left_rep || blink));
    bool pr = w->roulette_state != 0 || (right && (!right_rep || blink));
    msel_spr_grey(PIC_ARROWS, -234 + (pl ? -4 : 0), -120 + (pl ? 2 : 0), 104, 60, 0, 0, 128, Z_PANEL);
    msel_spr_grey(PIC_ARROWS, 132 + (pr ? 4 : 0), -120 + (pr ? 2 : 0), 104, 60, 104, 0, 128, Z_PANEL);
  }
  return banner_pair(w, obj, prim, -128, Y + 10, P);
}
