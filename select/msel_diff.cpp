// The difficulty panel below the information panel: its frame with the
// joining prompt of an empty player place, and a column of difficulty rows
// for the song under the cursor, each with its label, its foot marks, the
// best grade with a full-combo ring and star, and each playing player's
// cursor frame on the row he gets.
#include "select/msel.h"

#include "core/sound.h"              // snd_request
#include "core/sys_w.h"              // g_sys_w
#include "core/util.h"               // isin, rand_next
#include "data/minfo.h"              // the song table
#include "data/savedata.h"           // SaveData
#include "select/msel_int.h"         // drawing helpers
#include "src/AM/q840/play/game_w.h" // g_game_w

namespace {

constexpr int PIC_FRAME = 65, PIC_PIECES = 66, PIC_SIGN = 69, PIC_SIGN_LABEL = 70;
constexpr int PIC_CALORIE = 73, PIC_EDIT = 74, PIC_BEGINNER = 75;
constexpr int Z_PANEL = 32768;
constexpr int ROWS = 6;
// Row r shows difficulty index k_index[r] (5: edit) and is chosen by kind k_kind[r].
const int k_index[ROWS] = {4, 0, 1, 2, 3, 5};
const int k_kind[ROWS] = {7, 1, 2, 3, 6, 8};
constexpr u8 EYETOY_FROST = 0x02, EYETOY_SOLO = 0x08;

int first_double() {
  for (int p = 0; p < 2; p++)
    if (msel_player_active(p)) return msel_player_double(p);
  return 0;
}

int row_of_kind(int kind) {
  for (int r = 0; r < ROWS; r++)
    if (k_kind[r] == kind) return r;
  return -1;
}

bool special_entry(int e) { return e >= MSEL_SONGS; }
bool shortcut_entry(int e) { return e >= 195 && e <= 197; }

// A triangle wave over 128 frames: two steps up per frame from 64 to 192 at frame 64, then down to
// 66 at frame 127.
int prompt_grey(u32 s) {
  int p = static_cast<int>(s & 127);
  return p < 64 ? (64 + 2 * p > 192 ? 192 : 64 + 2 * p) : 192 - 2 * (p - 64);
}

// The foot value of a row, in tenths.
int row_feet(msel_work* w, int r, int e, const music_info* p, int D) {
  if (r == 5) return 0;
  int idx = k_index[r];
  u32 s = g_sys_w.s_counter;
  if (p && minfo_has_chart(p, D, idx) && !(p->special & 0x2)) {
    // Row 0 takes its feet from the song's top tempo and not from the chart: 150 gives one foot,
    // 200 two, 250 three. In double it shows none.
    if (r == 0) return D == 1 ? 0 : p->bpm_max < 180 ? 10 : p->bpm_max < 250 ? 20 : 30;
    return minfo_get_foot(p, D, idx);
  }
  if (p && (p->special & 0x2)) {
    // A random song's feet change every eight frames. At s = 40, c is 5 * 7 = 35, so row 2 with lo
    // = 3 shows 3 + 35 % 8 = 6 feet. Through lo, rows 1 to 3 stay at or above 2, 3 and 4 feet.
    int c = static_cast<int>(((s >> 3) & 15) * (((s >> 3) + 2) & 7));
    if (r >= 1 && r <= 3) {
      int lo = r + 1;
      return (lo + c % (11 - lo)) * 10;
    }
    if (r == 0) return D == 1 ? 0 : ((c % 10) + 1) * 10;
    return ((c % 6) + 5) * 10;
  }
  if (p || e >= MSEL_FOLDER || shortcut_entry(e)) return 0;
  // The roulette and the other special entries flicker.
  if (s % 3 == 0) {
    // The count climbs to its limit, then a new limit of 1 to 10 is drawn. From 4, a new limit of
    // 7 lets it climb on, while 2 drops it to 2 at the next step. Drawing advances this state, so
    // a second call in the same frame would speed up the flicker.
    if (++w->flick_count[r] > w->flick_limit[r]) {
      w->flick_count[r] = w->flick_limit[r];
      w->flick_limit[r] = static_cast<u8>(rand_next() % 10 + 1);
    }
  }
  return w->flick_count[r] * 10;
}

} // namespace

int msel_is_full_combo(const music_info* p, int style, int difficulty) {
  // Style 0 uses slots 0 to 4 and style 1 slots 5 to 9, so style 1 with difficulty 2 reads slot 7.
  int slot = difficulty + 5 * style;
  if (!p || slot < 0 || slot >= 10) return 0;
  if ((g_game_w.eyetoy_flag & EYETOY_SOLO) && g_game_w.hand_solo_seq_kind == 1) slot = 5;
  int index = minfo_index_of_dance(p->dance_num);
  if (index < 0 || index >= SAVE_SONG_ROWS) return 0;
  const _tag_cKMB8Record1& rec =
      (g_game_w.eyetoy_flag & EYETOY_SOLO) ? SaveData.mg_solo_MRecord[index] : SaveData.MRecord[index];
  // The level test is needed because a record with both combo counts at zero would otherwise pass
  // as a full combo.
  return rec.Level[slot] >= 1 && rec.Level[slot] <= 7 && rec.ComboMax[slot] == rec.Combo[slot];
}

void msel_diff_frame_disp(msel_work* w, int t, int d) {
  int P = msel_phase(t, d);
  msel_spr_grey(PIC_FRAME, -147, -35, 300, 248, 0, 0, 128, 24576);
  bool both = msel_player_active(0) && msel_player_active(1);
  if (both || msel_any_double() || w->edit_play || (g_game_w.eyetoy_flag & (EYETOY_SOLO | EYETOY_FROST)) ||
      !(w->roulette_state == 0 || w->roulette_state == 4) || w->join_side < 0)
    return;
  u32 s = g_sys_w.s_counter;
  int grey = prompt_grey(s);
  bool right_empty = w->join_side == 1;
  int sx = right_empty ? 73 : -144, lx = right_empty ? 71 : -142;
  int half = s % 240 < 120 ? 0 : 1;
  int lv = right_empty ? 20 : 0;
  if (w->join_timer >= 0 && P == 4096) {
    // The sign is wiped away from its top during the first 17 counts of the join. At join_timer
    // 10, J is 1204 and k is 31, so 23 lines remain from y 96. Moving the texture start by k as
    // well keeps the picture unsquashed and its foot at 119.
    int J = msel_clamp(4096 * w->join_timer / 34, 0, 2048);
    int k = 54 * J / 2048;
    msel_spr_grey(PIC_SIGN, sx, 65 + k, 72, 54 - k, 0, half * 54 + k, grey, 32769);
    int lw = 72 - 72 * J / 2048;
    msel_spr_grey(PIC_SIGN_LABEL, lx, 45, lw, 20, 0, lv, grey, 32769);
    return;
  }
  // On entry the sign grows upward from its foot over the last quarter of the phase: P = 3584
  // gives 27 lines starting at y 92.
  int h = P > 4096 ? 54 * msel_clamp(5120 - P, 0, 2048) / 2048 : 54 * msel_clamp1024(P - 3072) / 1024;
  msel_spr_grey(PIC_SIGN, sx, 65 + 54 - h, 72, h, 0, half * 54, grey, 32769);
  msel_spr_grey(PIC_SIGN_LABEL, lx, 45, 72 * h / 54, 20, 0, lv, grey, 32769);
}

void msel_diff_panel_disp(msel_work* w, int t, int d) {
  int P = msel_phase(t, d);
  u32 s = g_sys_w.s_counter;
  bool joining = w->join_timer >= 0;
  int J = joining ? 4096 * w->join_timer / 34 : 0;
  if (w->join_timer == 34) snd_request(MSEL_SE_JOIN_PANEL);
  int L;
  bool repeat = false;
  for (int p = 0; p < 2; p++)
    if (msel_player_active(p)) repeat |= w->hold_left[p] >= 30 || w->hold_right[p] >= 30;
  // Held scrolling and the spinning roulette show the foot marks in full. Otherwise they follow
  // the wheel's remaining distance: a gap of 1024 gives L = 3072, so a song of eight feet shows
  // six marks.
  if (repeat || w->roulette_state == 1) {
    L = 4096;
  } else {
    s32 gap = w->wheel_target - w->wheel_pos;
    L = msel_clamp(4096 - (gap < 0 ? -gap : gap), 0, 4096);
  }
  int D = first_double();
  int e = g_game_w.music;
  const music_info* p = e >= 0 && e < MSEL_SONGS ? minfo_get_by_dance(e) : nullptr;
  bool random = p && (p->special & 0x2);
  bool hidden[ROWS] = {};
  if (p && !random) {
    hidden[0] = !minfo_has_chart(p, D, 4);
    hidden[4] = !minfo_has_chart(p, D, 3);
  } else {
    hidden[0] = msel_any_double() != 0;
  }
  hidden[4] = true; // the challenge row is never offered
  if (g_game_w.mode_select_beginner)
    for (int r = 1; r < ROWS; r++) hidden[r] = true;
  // With row 0 shown, five rows stand 39 apart from -10; without it, four stand 47 apart from -2.
  // Beginner mode's single row takes 68, the middle place of the five.
  int Y0 = g_game_w.mode_select_beginner ? 68 : hidden[0] ? -2 : -10;
  int S = hidden[0] ? 47 : 39;
  bool closing = P > 4096;
  int q = closing ? 1024 : msel_clamp1024(P - 3072);
  int visible_index[ROWS];
  int v = 0;
  for (int r = 0; r < ROWS; r++) {
    // Visible rows close up over hidden ones. The cursor frames further down use these packed
    // positions with the same Y0 and S, so a layout change must reach both.
    visible_index[r] = hidden[r] ? -1 : v;
    if (hidden[r]) continue;
    int Y = Y0 + S * v++;
    int F = row_feet(w, r, e, p, D);
    int N = F / 10;
    bool bright = (p && N > 0) || random || e >= MSEL_FOLDER || (special_entry(e) && !shortcut_entry(e)) || P < 4096;
    int grey = bright ? (g_game_w.extra_stage && r != 3 ? 64 : 128) : 64;
    if (r == 5) grey = g_game_w.extra_stage ? 64 : 128;
    if (r == 5) msel_spr_grey(PIC_EDIT, -80, Y + 7, 160, 24, 0, 24, grey, Z_PANEL);
    else msel_spr_grey(PIC_PIECES, -80, Y, 160, 38, 0, 38 * r, grey, Z_PANEL);
    int n = msel_clamp(N * L / 4096, 0, N);
    bool plain_entry = p && !random;
    bool glow = N == 10 && p && (p->special & (0x20 | 0x40));
    int wave = msel_wave_sin(s, 60);
    for (int i = 0; i < n; i++) {
      int fg = grey;
      if (N >= 6 && i < 5 && plain_entry) fg = grey - 30;
      if (glow)
        msel_spr(PIC_PIECES, -68 + 11 * i, Y + 5, 14, 6, 1 + 16 * r, 202, 112 + 32 * wave / 4096,
                 112 + 32 * wave / 4096, 112 + 48 * wave / 4096, Z_PANEL);
      else
        msel_spr_grey(PIC_PIECES, -68 + 11 * i, Y + 5, 14, 6, 1 + 16 * r, 202, fg, Z_PANEL);
    }
    // Past this line the entry is an ordinary song with feet, which also makes e a valid song
    // index for record_level.
    if (!plain_entry || N <= 0 || r == 5) continue;
    int idx = k_index[r];
    if (msel_is_full_combo(p, D, idx)) {
      int ring = 22 * q / 1024, star = 12 * q / 1024;
      static const int k_star[4] = {0, 1, 2, 1};
      msel_spr_quad(PIC_PIECES, 48, Y + 6, 48 + ring, Y + 6 + ring, 160, 162, 22, 22, 128, Z_PANEL);
      msel_spr_quad(PIC_PIECES, 64, Y + 18, 64 + star, Y + 18 + star, 182 + 12 * k_star[(s % 80) / 20], 162, 12, 12,
                    128, 36864);
    }
    for (int pl = 0; pl < 2; pl++) {
      if (!msel_player_active(pl)) continue;
      int g = w->record_level[e][D][idx][pl];
      if (g < 1 || g > 7) g = 0;
      // Grades 1 to 4 are the first row of 24 by 20 tiles and 5 to 7 the second, so grade 6 is at
      // 184, 142. A missing grade takes the eighth tile at 232, 142.
      int u = g ? 160 + 24 * ((g - 1) % 4) : 232, vv = g ? 122 + 20 * ((g - 1) / 4) : 142;
      msel_spr_quad(PIC_PIECES, 47, Y + 6, 47 + 24 * q / 1024, Y + 6 + 20 * q / 1024, u, vv, 24, 20, 128, Z_PANEL);
    }
  }
  // At kind_shake 60 the swing reaches 16 pixels, at 30 it reaches 8, with a period of ten frames.
  int shake = (w->kind_shake * 16 * msel_wave_sin(s, 10) / 60) >> 12;
  bool shortcut = shortcut_entry(e);
  int bob = 0;
  if (P == 4096 && w->kind_shake == 0 && !joining && (w->roulette_state == 0 || w->roulette_state == 4) && !shortcut)
    bob = (2 * msel_wave_sin(s, 40) + 2048) >> 12;
  for (int pl = 0; pl < 2; pl++) {
    if (!msel_player_active(pl)) continue;
    int r = row_of_kind(w->shown_kind[pl]);
    int vi = r >= 0 ? visible_index[r] : -1;
    int wv = q;
    // The joining side's frame stays 234 pixels down until J passes 2048, at join_timer 17, then
    // slides up and lands at 26. The other player's frame keeps its place.
    if (joining) wv = pl == w->join_side ? msel_clamp1024(J - 2048) : 1024;
    int slide = 234 - 234 * wv / 1024;
    int y = Y0 - 8 + S * vi + slide + shake + bob;
    int x = pl == 0 ? -151 : 78;
    int grey = shortcut ? 64 : 128;
    msel_spr_grey(PIC_PIECES, x, y, 72, 34, 160, 34 * pl, grey, Z_PANEL);
    if (SaveData.wk_save[pl].calorie_check && !msel_player_double(pl))
      msel_spr_grey(PIC_CALORIE, x, y + 14, 72, 34, 0, 34 * pl, grey, 28672);
  }
  if (g_game_w.mode_select_beginner) msel_spr_grey(PIC_BEGINNER, -100, -9, 200, 64, 0, 0, 128, Z_PANEL);
}
