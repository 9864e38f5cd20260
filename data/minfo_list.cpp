// The song lists built from the table: the music select's table of
// selectable songs, the popularity order and the random draw that course
// mode fills its stages from.
//
// Needs the dance-number index, visibility, popularity, the front end's
// last-stage test and the system's random numbers.
#include "data/minfo.h"

#include "core/util.h"                // rand_next
#include "data/popular.h"             // popular_get
#include "src/AM/q840/play/game_w.h"  // g_game_w
#include "src/CS/game_flow.h"         // fe_is_last_stage

#include <utility> // swap

namespace {

constexpr s8 SEL_YES = 1;
constexpr s8 SEL_NO = 2;
constexpr s8 SEL_NONE = 5;

bool visible(const music_info* p) { return p != nullptr && minfo_is_hidden(p) == 0; }

// The extra stage's song: with several, the one with the highest dance
// number is kept, as the scan runs upward.
void take_extra_song(music_info* p, int n) {
  g_game_w.mip = p;
  g_game_w.music = static_cast<s16>(n);
}

s8 select_entry(music_info* p, int n) {
  if (p->kind == MINFO_KIND_CLOSED) return SEL_NO;
  if (g_game_w.mode_select_beginner != 0)
    return visible(p) && (((p->difficulty[0] >> 16) & 0xF) != 0 || (p->special & MINFO_SP_NO_LIST))
               ? SEL_YES
               : SEL_NO;
  if (g_game_w.oni_nonstop_mode != 0 && g_game_w.oni_order_step == 0) return SEL_YES;
  if (g_game_w.event_mode != 0 || g_game_w.oni_order_step != 0) return visible(p) ? SEL_YES : SEL_NO;
  s8 e = SEL_NO;
  if (g_game_w.extra_stage == 2) {
    if (p->special & MINFO_SP_EXTRA2) {
      e = SEL_YES;
      take_extra_song(p, n);
    }
  } else if (g_game_w.extra_stage == 1) {
    if (p->special & MINFO_SP_EXTRA1) {
      e = SEL_YES;
      take_extra_song(p, n);
    }
  } else if (fe_is_last_stage() && (p->special & MINFO_SP_LAST_STAGE)) {
    e = SEL_YES;
  }
  if (visible(p)) e = SEL_YES;
  return e;
}

// The player whose chart style decides the random draw's ratings.
int random_style() {
  for (const g_each_w& pl : g_game_w.player)
    if (pl.select == 2 || pl.select == 4) return pl.mode.style == 2 ? 1 : 0;
  const play_mode& m0 = g_game_w.player[0].mode;
  const play_mode& m1 = g_game_w.player[1].mode;
  bool out0 = m0.style == 0 || m0.style == 7;
  bool out1 = m1.style == 0 || m1.style == 7;
  if (out0 && out1) return 0;
  return m0.style == 2 ? 1 : 0;
}

bool rated(const music_info* p, int style, int d) { return ((p->difficulty[style] >> (4 * d)) & 0xF) != 0; }

bool random_candidate(const music_info* p, int style, int a, int d) {
  if (p == nullptr || p->hide != 0 || p->kind == MINFO_KIND_CLOSED || !visible(p) ||
      (p->special & MINFO_SP_NO_LIST))
    return false;
  if (g_game_w.oni_nonstop_mode == 2 && rated(p, style, 3) && !rated(p, style, 0) &&
      !rated(p, style, 1) && !rated(p, style, 2))
    return false;
  bool album26 = p->album >= 26 && p->album <= 29;
  if (a == 1 && !album26) return false;
  if (a == 2 && album26) return false;
  if (d >= 0) return d <= 7 && rated(p, style, d);
  if (d == -2) return rated(p, style, 0) && rated(p, style, 1) && rated(p, style, 2) && rated(p, style, 3);
  return true;
}

} // namespace

void minfo_make_select_table() {
  for (int n = 0; n < MINFO_DANCE_MAX; n++) {
    music_info* p = minfo_get_by_dance(n);
    g_game_w.music_table[n] = p != nullptr ? select_entry(p, n) : SEL_NONE;
  }
}

int minfo_list_by_popularity(int order_flag, int max, int* out) {
  int dance[MINFO_DANCE_MAX];
  int pop[MINFO_DANCE_MAX];
  int count = 0;
  for (int n = 0; n < MINFO_DANCE_MAX; n++) {
    const music_info* p = minfo_get_by_dance(n);
    if (!visible(p) || p->kind == MINFO_KIND_CLOSED || (p->special & MINFO_SP_NO_LIST)) continue;
    dance[count] = n;
    pop[count] = popular_get(n, 4);
    count++;
  }
  // Adjacent exchanges only past a strictly lower one: equal counts keep
  // their increasing dance numbers.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 0; i + 1 < count; i++)
      if (pop[i] < pop[i + 1]) {
        std::swap(pop[i], pop[i + 1]);
        std::swap(dance[i], dance[i + 1]);
        swapped = true;
      }
  }
  int n = max < count ? max : count;
  for (int i = 0; i < n; i++) out[i] = order_flag == 0 ? dance[i] : dance[count - 1 - i];
  return n < 0 ? 0 : n;
}

int minfo_list_random(int album_filter, int difficulty_filter, int max, int* out) {
  int style = random_style();
  int cand[MINFO_DANCE_MAX];
  int count = 0;
  for (int n = 0; n < MINFO_DANCE_MAX; n++)
    if (random_candidate(minfo_get_by_dance(n), style, album_filter, difficulty_filter)) cand[count++] = n;
  int drawn = 0;
  while (count > 0 && drawn < max) {
    int k = rand_next() % count;
    out[drawn++] = cand[k];
    for (int i = k; i + 1 < count; i++) cand[i] = cand[i + 1];
    count--;
  }
  return drawn;
}
