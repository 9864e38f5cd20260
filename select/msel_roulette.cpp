// The roulette (the entry 199 of the category order spins the wheel by
// itself until it stops on a song), the random entry (resolved to a
// playable song at the leave) and the late join of a second player.
#include "select/msel.h"

#include "core/sound.h"              // snd_request
#include "core/sys_w.h"              // g_sys_w
#include "data/minfo.h"              // the song table
#include "data/savedata.h"           // SaveData
#include "data/unlock.h"             // minfo_all_unlocked
#include "select/msel_int.h"         // sounds, stand-ins
#include "src/AM/q840/play/game_w.h" // g_game_w

// Drives the wheel from the frame counter instead of the pad, and turns the random entry and a
// joining player into ordinary game state. msel_roulette_start needs roulette_kind set beforehand;
// it rebuilds the list, after which repeated calls of msel_roulette_spin return steps of -1, 0 or
// 1 until the state is MSEL_RL_STOPPED. msel_random_resolve and msel_late_join stand apart from
// that cycle and write their song, style and kinds into g_game_w.
const u8 MSEL_ROULETTE_PARITY[10] = {0, 0, 0, 0, 1, 0, 0, 1, 1, 0};
const u8 MSEL_JOIN_PARTNER[20] = {14, 15, 10, 13, 16, 12, 17, 11, 18, 19, 2, 7, 5, 3, 0, 1, 4, 6, 8, 9};

namespace {

constexpr int DANCER_NONE = 26;
constexpr int SUBSTITUTE_LOW = 29;  // for dancers below 12
constexpr int SUBSTITUTE_HIGH = 28; // for the others
constexpr u8 EYETOY_CAMERA = 0x01;
constexpr int INTERVAL_END = 60;

bool candidate_at(const msel_work* w, s32 pos) {
  int e = msel_entry_at(w, pos);
  return e < MSEL_SONGS && minfo_get_by_dance(e) && w->roulette_mark[e] != 0;
}

} // namespace

// At stage 4, h is 2: remainders 0 to 2 give kind 3, 3 to 9 give 2, 10 to 14 give 1 and the rest
// 0. With everything unlocked, 3 and 2 fall back to 1 and 0.
int msel_roulette_kind(u32 enter_time, int stage) {
  int r = static_cast<int>(enter_time % 200);
  int h = stage / 2;
  int kind = r > h ? (r < 10 ? 2 : r < 15 ? 1 : 0) : 3;
  if (kind >= 2 && minfo_all_unlocked()) kind -= 2;
  return kind;
}

void msel_roulette_start(msel_work* w) {
  u32 s = g_sys_w.s_counter;
  // Must be set before msel_build_list, which reads the state to decide between the roulette entry
  // and the inserted candidates.
  w->roulette_state = MSEL_RL_SPIN;
  w->roulette_count = 0;
  w->roulette_interval = 2;
  w->roulette_speed = w->roulette_kind < 2 ? static_cast<s32>(s & 7) + 2 : static_cast<s32>(s % 3);
  snd_request(MSEL_SE_DECIDE);
  minfo_make_select_table();
  msel_build_list(w);
  // The cursor stays the target row modulo the new length.
  w->cursor = msel_cursor_of(w, w->wheel_target);
}

int msel_roulette_spin(msel_work* w) {
  u32 s = g_sys_w.s_counter;
  bool settled = w->wheel_pos == w->wheel_target;
  if (w->roulette_state == MSEL_RL_STOPPING) {
    if (settled) {
      w->roulette_state = MSEL_RL_STOPPED;
      snd_request(MSEL_SE_DECIDE);
    }
    return 0;
  }
  // The count is read before it rises, so an interval of 2 lets two calls pass and steps on the
  // third.
  int c = w->roulette_count++;
  if (c < w->roulette_interval) return 0;
  s32 interval = w->roulette_interval;
  // A forward step needs a remainder above 25, so it cannot occur before the interval reaches 27.
  int step = settled && static_cast<s32>(s % static_cast<u32>(interval)) > 25 ? 1 : -1;
  // The nearest candidate, searched outward from the target row.
  int half = static_cast<int>(w->list_count) / 2;
  // Both sides are tested at each distance, so a candidate on the target row itself sets both to
  // 0. A step of -1 belongs to the forward side and 1 to the back side.
  int fwd = -1, back = -1;
  for (int k = 0; k < half && fwd < 0 && back < 0; k++) {
    if (candidate_at(w, w->wheel_target + k * MSEL_ROW)) fwd = k;
    if (candidate_at(w, w->wheel_target - k * MSEL_ROW)) back = k;
  }
  if (fwd >= 0 || back >= 0) {
    int f = fwd >= 0 ? fwd : 1 << 20, b = back >= 0 ? back : 1 << 20;
    int aimed = (f == 0 || b == 0) ? ((s & 1) ? -1 : 1) : (f < b ? -1 : 1);
    // Steering needs an interval of at least 7, so kinds 2 and 3 are drawn to a candidate only
    // once the wheel has slowed.
    if (static_cast<s32>(s % static_cast<u32>(interval)) >= 6 && w->roulette_kind >= 2) step = aimed;
    // The speed fixes how many steps remain, and each changes the distance's parity. Dropping this
    // first slow step therefore shifts where the wheel ends by one row; kinds 1 and 3 use the
    // opposite parity.
    if (w->roulette_state == MSEL_RL_SLOW && interval == 2) {
      int dist = step < 0 ? f : b;
      int parity = MSEL_ROULETTE_PARITY[w->roulette_speed % 10];
      if (w->roulette_kind == 1 || w->roulette_kind == 3) parity ^= 1;
      if (dist < (1 << 20) && (dist & 1) == parity) step = 0;
    }
  }
  w->roulette_count = 0;
  if (w->roulette_state == MSEL_RL_SLOW) {
    // At speed 9 the interval runs 2, 6, 14, 30, 62, and 62 ends the slowing; lower speeds take
    // more steps.
    w->roulette_interval = (interval + 1) * (w->roulette_speed + 11) / 10;
    if (w->roulette_interval > INTERVAL_END) w->roulette_state = MSEL_RL_STOPPING;
  }
  return step;
}

void msel_random_resolve() {
  if (g_game_w.oni_nonstop_mode != 0) return;
  g_game_w.select_randaom_flag = 1;
  int first = msel_player_active(0) ? 0 : 1;
  int kind = g_game_w.player[first].mode.seq_kind;
  // The chart index of a kind: BEGINNER 4, CHALLENGE 3, LIGHT to HEAVY 0 to 2.
  auto index_of = [](int k) { return k == 7 ? 4 : k == 6 ? 3 : (k >= 1 && k <= 3) ? k - 1 : 0; };
  int song = 128;
  int out[1];
  if (minfo_list_random(0, index_of(kind), 1, out) == 1) song = out[0];
  const music_info* p = minfo_get_by_dance(song);
  // The draw looked at the first active player's kind only, so each active player's own chart is
  // checked; one missing chart discards the song.
  for (int pl = 0; pl < 2 && p; pl++) {
    if (!msel_player_active(pl)) continue;
    if (minfo_get_foot(p, msel_player_double(pl), index_of(g_game_w.player[pl].mode.seq_kind)) == 0) p = nullptr;
  }
  if (!p) {
    // This second draw passes -2 in place of a chart index, and its song is not checked against
    // the players' charts.
    song = minfo_list_random(0, -2, 1, out) == 1 ? out[0] : 128;
    p = minfo_get_by_dance(song);
  }
  if (!p) return; // no song at all: the random entry stays
  g_game_w.music = static_cast<s16>(song);
  g_game_w.mip = const_cast<music_info*>(p);
}

void msel_late_join(msel_work* w) {
  if (g_game_w.style != 1 && g_game_w.style != 10) return;
  g_game_w.style = 5;
  // The main player is read before the other side's select changes. Style 5 on both sides also
  // makes the double tests below give 0.
  int m = msel_main_player(), j = 1 - m;
  g_game_w.player[0].mode.style = 5;
  g_game_w.player[1].mode.style = 5;
  if (g_game_w.player[j].select != 3) g_game_w.player[j].select = 5;
  int kind;
  switch (SaveData.Option.DefaultDifficulty) {
  case 4:
  case 3: kind = 3; break;
  case 2: kind = 2; break;
  case 1: kind = 1; break;
  case 0: kind = 7; break;
  default: kind = 1; break;
  }
  if (g_game_w.mode_select_beginner) kind = 7;
  else if (g_game_w.eyetoy_flag & EYETOY_CAMERA) kind = 1;
  else if (g_game_w.extra_stage) kind = 3;
  g_game_w.player[j].mode.seq_kind = static_cast<u8>(kind);
  g_game_w.temp_sqk[j] = static_cast<u8>(kind);
  w->chosen_kind[j] = static_cast<u8>(kind);
  w->shown_kind[j] = static_cast<u8>(msel_pick_kind(g_game_w.mip, msel_player_double(j), kind, -1));
  bool known = false;
  for (u8 k : MSEL_KIND_ORDER) known |= w->shown_kind[j] == k;
  if (!known) w->shown_kind[j] = MSEL_KIND_LIGHT;
  if (!g_game_w.extra_stage && g_game_w.mip) {
    int dbl = msel_any_double() ? 1 : 0;
    auto index_of = [](int k) { return k == 7 ? 4 : k == 6 ? 3 : (k >= 1 && k <= 3) ? k - 1 : 0; };
    if (!minfo_has_chart(g_game_w.mip, dbl, index_of(kind))) {
      // seq_kind moves to the first of these that has a chart, while temp_sqk and chosen_kind keep
      // the wanted kind.
      static const int k_hardest[5] = {6, 3, 2, 1, 7};
      for (int k : k_hardest)
        if (minfo_has_chart(g_game_w.mip, dbl, index_of(k))) {
          g_game_w.player[j].mode.seq_kind = static_cast<u8>(k);
          break;
        }
    } else {
      g_game_w.player[j].mode.seq_kind = g_game_w.temp_sqk[j];
    }
  }
  int d0 = g_game_w.dancer_id[0];
  if (d0 != DANCER_NONE) {
    // The partner table covers dancers 0 to 19; higher ids take the substitute.
    int partner;
    // The partner counts only when its bit is set in HideDoll: dancer 0 has partner 14, so word 0,
    // bit 14.
    if (d0 >= 0 && d0 < 20 && (SaveData.HideDoll[MSEL_JOIN_PARTNER[d0] / 32] >> (MSEL_JOIN_PARTNER[d0] % 32) & 1))
      partner = MSEL_JOIN_PARTNER[d0];
    else
      partner = d0 < 12 ? SUBSTITUTE_LOW : SUBSTITUTE_HIGH;
    // When player 1 was there first, the dancer in slot 0 moves to slot 1 and the joining player 0
    // gets the partner.
    if (m == 1) {
      g_game_w.dancer_id[1] = static_cast<u8>(d0);
      g_game_w.dancer_id[0] = static_cast<u8>(partner);
    } else {
      g_game_w.dancer_id[1] = static_cast<u8>(partner);
    }
    ps2dancerEntry(0, g_game_w.dancer_id[0]);
    ps2dancerEntry(1, g_game_w.dancer_id[1]);
  }
}
