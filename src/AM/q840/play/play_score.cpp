// Score, bonus, grade and dance points from a player's judgement counters,
// the running score and grade kept every frame, and the close of a song.
//
// The score is single-precision arithmetic and the bonus double precision,
// as the figures must come out to the point (the build allows no fused
// multiply-add).
#include "src/AM/q840/play/play.h"
#include "src/AM/q840/play/play_int.h"
#include "src/AM/q840/play/play_seam.h"

#include "core/hooks.h"    // play_disp_reset_hook_nop
#include "data/savedata.h" // Option.BgEffect

namespace {

// The dance-point weights of value_ct[0]-[6], a note, and the freezes held,
// let go and missed, and a freeze.
constexpr s32 k_dp_value[7] = {2, 2, 1, 0, -4, -8, 0};
constexpr s32 DP_NOTE = 2, DP_HELD = 6, DP_LET_GO = 0, DP_MISSED = 0, DP_FREEZE = 6;

float score_ratio(const eval_w* e, int n) {
  if (n == 0) return 0.0f;
  s32 num = 2 * (e->value_ct[0] + e->value_ct[1]) + e->value_ct[2] + 2 * e->freez_value_ct[0];
  return static_cast<float>(num) / static_cast<float>(2 * n);
}

float dance_ratio(const eval_w* e, int n) {
  if (n == 0) return 0.0f;
  s32 num = 2 * (e->value_ct[0] + e->value_ct[1]) + e->value_ct[2] - e->value_ct[4] - 2 * e->value_ct[5] +
            2 * e->freez_value_ct[0];
  if (num < 0) num = 0;
  return static_cast<float>(num) / static_cast<float>(2 * n);
}

bool full_combo(const eval_w* e, int n, int f) {
  return n != 0 && e->value_ct[0] + e->value_ct[1] + e->value_ct[2] == n - f;
}

// The freezes counted against a note count: a whole nonstop course's.
int freezes_of(int p) {
  const g_each_w& pl = g_game_w.player[p];
  return g_game_w.oni_nonstop_mode == 2 ? pl.total_freez_all : pl.total_freez;
}

int bonus_of(const eval_w* e, int n, int full, int f) {
  if (g_game_w.challenge_flag) return 0;
  float d = dance_ratio(e, n);
  s32 b = static_cast<s32>(3000000.0 * static_cast<double>(d) - 800000.0);
  if (full == 1 && d > 0.92 && full_combo(e, n, f)) b += 800000;
  return b < 0 ? 0 : b;
}

int dance_level_of(const eval_w* e, int n, int f, int p, int score) {
  if (g_game_w.player[p].play_work.dead) return 7;
  s64 full_score = g_game_w.challenge_flag ? 7000000 : g_game_w.oni_nonstop_mode == 2 ? 40000000 : 10000000;
  s64 pc = static_cast<s64>(score) * 100 / full_score;
  if (pc == 100) return 1;
  if (full_combo(e, n, f) && dance_ratio(e, n) > 0.92) return 2;
  if (pc >= 75) return 3;
  if (pc >= 60) return 4;
  if (pc >= 50) return 5;
  return 6;
}

} // namespace

int play_calc_score(const eval_w* e, int n) {
  float r = score_ratio(e, n);
  float m = r * 1000000.0f;
  return static_cast<s32>(m * 7.0f);
}

int play_calc_bonus(const eval_w* e, int n, int full, int p) { return bonus_of(e, n, full, freezes_of(p)); }

int play_get_dance_level(const eval_w* e, int n, int p, int score) {
  return dance_level_of(e, n, freezes_of(p), p, score);
}

int play_calc_dance_points(const eval_w* e, int n, int f) {
  if (n == 0) return 0;
  s64 sum = 0;
  for (int i = 0; i < 7; i++) sum += static_cast<s64>(e->value_ct[i]) * k_dp_value[i];
  sum += static_cast<s64>(e->freez_value_ct[0]) * DP_HELD + static_cast<s64>(e->freez_value_ct[1]) * DP_LET_GO +
         static_cast<s64>(e->freez_value_ct[2]) * DP_MISSED;
  return static_cast<int>(sum * 100 / (static_cast<s64>(n) * DP_NOTE + static_cast<s64>(f) * DP_FREEZE));
}

// The stage's own figures: its note count goes with its own freeze count,
// in a nonstop course too.
void play_update_score(int p) {
  g_each_w& pl = g_game_w.player[p];
  eval_w* e = &pl.stage_evaluation;
  int n = pl.total_notes + pl.total_freez;
  s32 score = play_calc_score(e, n);
  if (!endless_play() && !g_game_w.use_oni_gauge) pl.real_score = pl.old_score + static_cast<u32>(score);
  if (e->value_ct[7] == 0)
    e->dance_level = 0;
  else
    e->dance_level = static_cast<s16>(dance_level_of(e, n, pl.total_freez, p, score + bonus_of(e, n, 0, pl.total_freez)));
}

int play_finish() {
  const PlaySeam& s = play_seam();
  s.play_screen_finish();
  play_disp_reset_hook_nop();
  if (!g_game_w.beginner_mode) {
    if (!(g_game_w.eyetoy_flag & 0x01) && SaveData.Option.BgEffect != 3) s.play_bk_stop();
  } else {
    s.play_anime_finish();
  }
  for (g_each_w& pl : g_game_w.player) {
    pl.score = pl.real_score;
    if (g_game_w.oni_nonstop_mode == 2) {
      if (pl.play_work.dead) pl.nonstop_dead_flag++;
    } else if (pl.play_work.dead) {
      pl.cur_point = 0;
    }
    for (int i = 0; i < 8; i++) pl.play_work.last_input_count[i] = pl.play_work.panel_count[i] = PANEL_NONE;
  }
  return 0;
}
