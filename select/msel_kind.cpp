// The difficulty choice: each player's wanted steps kind, the kind he is
// shown on the song under the cursor (the wanted one when the song has its
// chart, else the nearest in a fixed search order), the UP and DOWN steps
// through the kinds, and the players' kinds as set before the music select.
#include "select/msel.h"

#include "core/pad.h"                // key_up_trig, key_down_trig
#include "core/sound.h"              // snd_request
#include "data/minfo.h"              // minfo_get_foot, minfo_has_chart
#include "select/msel_int.h"         // sounds
#include "src/AM/q840/play/game_w.h" // g_game_w

const u8 MSEL_KIND_OF_INDEX[6] = {1, 2, 3, 6, 7, 8};
const u8 MSEL_KIND_ORDER[6] = {7, 1, 2, 3, 6, 8};

namespace {

// Search rows by the wanted kind's index: default and UP, then DOWN.
const u8 k_row_up[5][6] = {
    {0, 4, 1, 2, 3, 5}, {1, 0, 4, 2, 3, 5}, {2, 1, 0, 4, 3, 5}, {3, 2, 1, 0, 4, 5}, {4, 0, 1, 2, 3, 5},
};
const u8 k_row_down[5][6] = {
    {0, 1, 2, 3, 5, 4}, {1, 2, 3, 5, 4, 0}, {2, 3, 5, 4, 0, 1}, {3, 5, 4, 0, 1, 2}, {4, 0, 1, 2, 3, 5},
};
constexpr int INDEX_CHALLENGE = 3;
constexpr int INDEX_EDIT = 5;
constexpr u8 EYETOY_SOLO = 0x08;
constexpr int KIND_LOCK_FRAMES = 12;

int index_of_kind(int kind) {
  for (int i = 0; i < 6; i++)
    if (MSEL_KIND_OF_INDEX[i] == kind) return i;
  return 0;
}

int order_position(int kind) {
  for (int i = 0; i < 6; i++)
    if (MSEL_KIND_ORDER[i] == kind) return i;
  return -1;
}

bool in_order_edit() { return g_game_w.oni_order_step >= 2 && g_game_w.oni_order_step <= 5; }

// Both players show one kind in a double game: an inactive side takes the
// active one's, else player 1 takes player 0's.
void match_double(u8* pair) {
  if (!msel_any_double()) return;
  if (!msel_player_active(1)) pair[1] = pair[0];
  else if (!msel_player_active(0)) pair[0] = pair[1];
  else pair[1] = pair[0];
}

} // namespace

int msel_player_active(int p) {
  u8 s = g_game_w.player[p].mode.style;
  return s != 0 && s != 7;
}
int msel_player_double(int p) { return g_game_w.player[p].mode.style == 2; }
int msel_any_double() { return msel_player_double(0) || msel_player_double(1); }
int msel_main_player() {
  for (int p = 0; p < 2; p++)
    if (g_game_w.player[p].select == 2 || g_game_w.player[p].select == 4) return p;
  return 0;
}

int msel_pick_kind(const music_info* p, int dbl, int wanted, int direction) {
  if ((g_game_w.eyetoy_flag & EYETOY_SOLO) && g_game_w.hand_solo_seq_kind == 1) {
    if (direction == 1 && wanted == MSEL_KIND_LIGHT) return MSEL_KIND_EDIT;
    return wanted == MSEL_KIND_EDIT ? MSEL_KIND_EDIT : MSEL_KIND_BEGINNER;
  }
  if (g_game_w.oni_nonstop_mode != 0) return MSEL_KIND_LIGHT;
  if (wanted == MSEL_KIND_EDIT) return MSEL_KIND_EDIT;
  int i = index_of_kind(wanted);
  if (i >= 5) i = 0;
  const u8* row = direction == -1 ? k_row_up[i] : k_row_down[i];
  if (!p || (p->special & 0x2)) {
    for (int k = 0; k < 6; k++)
      if (row[k] != INDEX_CHALLENGE) return MSEL_KIND_OF_INDEX[row[k]];
  }
  for (int k = 0; k < 6; k++) {
    if (row[k] == INDEX_EDIT) return MSEL_KIND_EDIT;
    if (row[k] != INDEX_CHALLENGE && minfo_get_foot(p, dbl ? 1 : 0, row[k]) != 0) return MSEL_KIND_OF_INDEX[row[k]];
  }
  return MSEL_KIND_EDIT;
}

void msel_apply_temp_kinds(msel_work*, const music_info* p) {
  int dbl = msel_any_double() ? 1 : 0;
  for (int pl = 0; pl < 2; pl++) {
    if (!msel_player_active(pl)) continue;
    int kind = g_game_w.temp_sqk[pl];
    int i = index_of_kind(kind);
    if (kind != MSEL_KIND_EDIT && order_position(kind) >= 0 && minfo_has_chart(p, dbl, i)) {
      g_game_w.player[pl].mode.seq_kind = static_cast<u8>(kind);
      continue;
    }
    for (int k = 0; k < 5; k++)
      if (minfo_has_chart(p, dbl, index_of_kind(MSEL_KIND_ORDER[k]))) {
        g_game_w.player[pl].mode.seq_kind = MSEL_KIND_ORDER[k];
        break;
      }
  }
}

void msel_refresh_shown_kinds(msel_work* w) {
  for (int pl = 0; pl < 2; pl++)
    if (msel_player_active(pl))
      w->shown_kind[pl] = static_cast<u8>(msel_pick_kind(g_game_w.mip, msel_player_double(pl), w->chosen_kind[pl], -1));
  match_double(w->shown_kind);
}

int msel_kind_candidate(const music_info* p, int dbl, int shown, int chosen, int dir) {
  int i = order_position(shown);
  int j = (i < 0 ? 1 : i) + dir;
  if (j < 0 || j > 5) return 0; // no wrap
  int want = MSEL_KIND_ORDER[j];
  if (msel_any_double() && want == MSEL_KIND_BEGINNER) return 0;
  int cand = msel_pick_kind(p, dbl, want, dir);
  return cand == chosen || cand == shown ? 0 : cand;
}

// One frame of UP and DOWN for each active player.
void msel_kind_step(msel_work* w) {
  if (g_game_w.oni_order_step != 0 && in_order_edit()) return;
  for (int pl = 0; pl < 2; pl++) {
    if (!msel_player_active(pl)) continue;
    int port = pl;
    int dir = 0;
    if (w->kind_lock[pl] == 0) {
      if (key_down_trig(port)) dir = 1;
      else if (key_up_trig(port)) dir = -1;
      if (dir != 0) w->kind_lock[pl] = 1;
    }
    if (dir != 0 && w->wheel_pos == w->wheel_target) {
      bool refuse = g_game_w.extra_stage || (w->roulette_state >= 1 && w->roulette_state <= 3) ||
                    g_game_w.mode_select_beginner;
      if (refuse) {
        snd_request(MSEL_SE_REFUSED);
        if (g_game_w.extra_stage) w->kind_shake = 60;
      } else if (g_game_w.music < 195 || g_game_w.music > 197) {
        int cand = msel_kind_candidate(g_game_w.mip, msel_player_double(pl), w->shown_kind[pl], w->chosen_kind[pl], dir);
        if (cand != 0) {
          w->chosen_kind[pl] = w->shown_kind[pl] = static_cast<u8>(cand);
          if (msel_any_double()) {
            w->chosen_kind[1 - pl] = w->chosen_kind[pl];
            w->shown_kind[1 - pl] = w->shown_kind[pl];
          }
          snd_request(MSEL_SE_KIND);
          w->sort_label_on = 5;
        }
      }
    }
    if (w->kind_lock[pl] > 0 && ++w->kind_lock[pl] > KIND_LOCK_FRAMES) w->kind_lock[pl] = 0;
  }
}
