// The unlock rules: the rule table and its engine, the play-count unlock,
// the random dancer and the unlock of everything, with the availability
// tests and course counters they use.
//
// Needs the song table (which songs have a rule), the course table and its
// passed tests, the lesson module's answers and the information releases.
#include "data/unlock.h"

#include "core/ovl_entry.h"           // GetLessonState
#include "data/info.h"                // info_release, get_dancer_id_by_infotext_num
#include "data/minfo.h"               // minfo_tab
#include "data/savedata.h"            // HideFlag, HideNewFlag, HideDoll, nMusic
#include "src/AM/q840/play/game_w.h"  // g_game_w
#include "src/AM/q840/play/onimode.h" // is_oni_course_passed, is_non_course_passed_for_secret

#include <cstdlib> // rand

namespace {

constexpr int RULE_IDS = 64;
constexpr int RULE_PAIRED_12 = 65; // set with id 12
constexpr int RULE_PAIRED_45 = 64; // set with id 45
constexpr u32 PLAY_COUNT_ALL_COURSES = 300;
constexpr int DANCERS = 26;

const s32 k_all_dancers[] = {1, 2, 4, 5, 7, 8, 10, 11, 13, 14, 15, 17, 18, 19, 21, 22, 24, 25, -1};
const s32 k_unlock_all_dancers[] = {1, 2, 4, 5, 7, 8, 10, 11, 13, 15, 17, 18, 21, 22, 24, 25, -1};
// Six groups of four candidates; the last two are empty.
const s32 k_random_groups[24] = {1,  4,  7,  10, 13, 17, 21, 24, 2,  5,  8,  11,
                                 15, 18, 22, 25, -1, -1, -1, -1, -1, -1, -1, -1};

u32& bit_word(u32* set, int id, u32* bit) {
  *bit = 1u << ((id - 1) % 32);
  return set[(id - 1) / 32];
}

void set_bit(u32* set, int id) {
  u32 bit;
  bit_word(set, id, &bit) |= bit;
}

bool doll_set(int d) { return (SaveData.HideDoll[d / 32] >> (d % 32)) & 1; }

void doll_unlock(int d) {
  SaveData.HideDoll[d / 32] |= 1u << (d % 32);
  SaveData.HideNewDoll[d / 32] |= 1u << (d % 32);
}

// Fires rule id as every unlock does: ids 12 and 45 with their pair and
// without a new mark, every other id with one.
void unlock_id(int id) {
  if (id == 45) {
    set_bit(SaveData.HideFlag, 45);
    set_bit(SaveData.HideFlag, RULE_PAIRED_45);
  } else if (id == 12) {
    set_bit(SaveData.HideFlag, 12);
    set_bit(SaveData.HideFlag, RULE_PAIRED_12);
  } else {
    set_bit(SaveData.HideFlag, id);
    set_bit(SaveData.HideNewFlag, id);
  }
}

bool rule_44(int a) {
  return a == 0 && g_game_w.oni_nonstop_mode == 0 && g_game_w.extra_fix == 1 && g_game_w.music == 47 &&
         g_game_w.failed == 0 && g_game_w.force_exit_flg == 0;
}

template <int N> bool nonstop_passed(int a) {
  return a == 0 && (unlock_count_nonstop_passed() >= N || SaveData.nMusic >= PLAY_COUNT_ALL_COURSES);
}

template <int N> bool oni_passed(int a) {
  return a == 0 && (unlock_count_oni_passed() >= N || SaveData.nMusic >= PLAY_COUNT_ALL_COURSES);
}

using Rule = bool (*)(int);
// Index = rule id; only 44 and 46-63 have a predicate.
const Rule k_rules[RULE_IDS] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, rule_44, nullptr,
    nonstop_passed<1>, nonstop_passed<2>, nonstop_passed<3>, nonstop_passed<4>, nonstop_passed<5>,
    nonstop_passed<6>, nonstop_passed<7>, nonstop_passed<8>, nonstop_passed<9>,
    oni_passed<1>, oni_passed<2>, oni_passed<3>, oni_passed<4>, oni_passed<4>, oni_passed<4>,
    oni_passed<5>, oni_passed<6>, oni_passed<7>,
};

} // namespace

int unlock_is_set(int id) {
  if (id < 1 || id > 96) return 0;
  u32 bit;
  return (bit_word(SaveData.HideFlag, id, &bit) & bit) != 0;
}

void unlock_rule_check(int a) {
  for (int id = 1; id < RULE_IDS; id++) {
    if (k_rules[id] == nullptr || unlock_is_set(id)) continue;
    if (k_rules[id](a)) unlock_id(id);
  }
}

int unlock_is_dancer_id(int id, int already) {
  if (already == 1) return id == 44;
  return id >= 3 && id <= 42 && id % 3 == 0 && id != 12;
}

int unlock_dancer_group(int c) {
  // Fewer than eight available dancers start at the first group (the rule
  // would give -8 for none at all, before the table).
  if (c < 8) return 0;
  int g = 8 * ((c - 8) / 8);
  return (c - 8) % 2 == 1 ? g + 4 : g;
}

int unlock_dancer_random() {
  int c = 0;
  for (int d = 0; d < DANCERS; d++)
    if (d != 14 && d != 19 && doll_set(d)) c++;
  int g = unlock_dancer_group(c);
  s32 candidates[4];
  int n = 0;
  for (int i = g; i < g + 4 && i < 24; i++)
    if (k_random_groups[i] != -1 && !doll_set(k_random_groups[i])) candidates[n++] = k_random_groups[i];
  if (n == 0) return 0;
  s32 d = candidates[std::rand() % n];
  doll_unlock(d);
  for (int t = 65; t <= 82; t++)
    if (get_dancer_id_by_infotext_num(t) == d) {
      info_release(t);
      break;
    }
  if (unlock_all_dancers_available()) info_release(85);
  return 1;
}

void unlock_by_play_count() {
  u32 n = SaveData.nMusic, last = SaveData.nMusic_on_last_unlocked;
  if (n < last || n - last < 4) return;
  if (n >= 181) {
    if (unlock_dancer_random()) SaveData.nMusic_on_last_unlocked = n;
    return;
  }
  int id = static_cast<int>(n / 4);
  if (id < 1) id = 1;
  if (id >= 46) return;
  if (unlock_is_set(id)) {
    if (unlock_is_dancer_id(id, 1)) unlock_dancer_random();
    SaveData.nMusic_on_last_unlocked = n;
    return;
  }
  unlock_id(id);
  if (id != 12 && id != 45 && unlock_is_dancer_id(id, 0)) unlock_dancer_random();
  SaveData.nMusic_on_last_unlocked = n;
}

void unlock_all() {
  for (int id = 1; id < RULE_IDS; id++) {
    if (unlock_is_set(id)) continue;
    set_bit(SaveData.HideFlag, id);
    set_bit(SaveData.HideNewFlag, id);
    if (id == 45) set_bit(SaveData.HideFlag, RULE_PAIRED_45);
    if (id == 12) set_bit(SaveData.HideFlag, RULE_PAIRED_12);
  }
  for (const s32* d = k_unlock_all_dancers; *d != -1; d++)
    if (!doll_set(*d)) doll_unlock(*d);
  if (unlock_all_dancers_available()) info_release(85);
  for (int t = 15; t <= 26; t++) info_release(t);
  for (int t = 40; t <= 51; t++) info_release(t);
  for (int t = 65; t <= 82; t++)
    if (t != 75 && t != 78) info_release(t);
  if (unlock_all_dancers_available()) info_release(85);
  for (int t = 86; t <= 115; t++) info_release(t);
  ReleaseInformation_AllSongsUnlocked();
  info_release(124);
  info_release(121);
}

int minfo_all_unlocked() {
  for (const music_info& m : minfo_tab)
    if (m.hide != 0 && !unlock_is_set(static_cast<int>(m.hide))) return 0;
  return 1;
}

int unlock_all_dancers_available() {
  for (const s32* d = k_all_dancers; *d != -1; d++)
    if (!doll_set(*d)) return 0;
  return 1;
}

int unlock_count_nonstop_passed() {
  int n = 0;
  for (int list = 15; list <= 26; list++)
    if (is_non_course_passed_for_secret(list, 0) || is_non_course_passed_for_secret(list, 1)) n++;
  return n;
}

int unlock_count_oni_passed() {
  int n = 0;
  for (int list = 0; list <= 11; list++)
    if (is_oni_course_passed(list, 0) || is_oni_course_passed(list, 1)) n++;
  return n;
}

int lesson_all_cleared() {
  for (int group = 0; group < 3; group++)
    for (int item = 0; item < 8; item++)
      if (GetLessonState(group, item) != 2) return 0;
  return 1;
}

namespace {
s32 g_menu_work[2];
} // namespace

void minfo_menu_hook() {}
void minfo_menu_work_clear() { g_menu_work[0] = g_menu_work[1] = 0; }
