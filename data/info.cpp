// The information releases: the checks at the game's fixed points, the
// release hook, and the tables and lookups that tie text numbers to
// dancers, courses and songs.
//
// Needs the save data's records and flag bytes, the song table, the course
// table and the unlock rules' tests.
#include "data/info.h"

#include "data/minfo.h"               // minfo_get, minfo_get_by_verm, minfo_has_chart
#include "data/savedata.h"            // SaveData
#include "data/unlock.h"              // unlock_is_set, unlock_all_dancers_available, lesson_all_cleared
#include "src/AM/q840/play/game_w.h"  // g_game_w
#include "src/AM/q840/play/onimode.h" // onimode_get_course_list

namespace {

// Turns what happened in play into information text numbers and ties those numbers to dancers,
// courses and songs. The checks read the game state and the save data and hand each number that
// applies to info_release. Every text has a saved flag byte: bit 0 is what the group checks for
// texts 14, 39 and 64 read, and bit 1 is what IsNewInfoAtLeastOne looks for. The number ranges are
// written into both the checks and the lookups, so a change to one must be made in the other.
constexpr u16 SONG_OF_THE_SET = 0x8205;
constexpr s16 ORDER_COURSE_FLAG = 18;

// The range test keeps the index inside the flag bytes; a number outside 0 to 255 counts as not
// released.
bool released(int text) { return text >= 0 && text < 256 && (SaveData.InfoData.Information[text] & 1) != 0; }

// Both ends are included, so (7, 13) tests seven texts.
bool all_released(int first, int last) {
  for (int t = first; t <= last; t++)
    if (!released(t)) return false;
  return true;
}

bool order_course(int id) {
  const oni_course* c = onimode_get_course_list(id);
  return c != nullptr && c->flag == ORDER_COURSE_FLAG;
}

// A record slot s (style s / 5, difficulty s % 5) every charted song of
// which is stored with a grade of 1 to 3.
bool slot_complete(int s) {
  // The row indexes both the song table and the saved records. Rows without a usable song or
  // without a chart for this slot are passed over, while a charted song with no record fails the
  // slot. Slot 7, for example, is style 1, difficulty 2.
  for (int row = 0; row < SAVE_SONG_ROWS; row++) {
    const music_info* p = minfo_get(row);
    if (p == nullptr || p->verm_num < 1 || p->verm_num > 65534) continue;
    if (!minfo_has_chart(p, s / 5, s % 5)) continue;
    const _tag_cKMB8Record1& r = SaveData.MRecord[row];
    if (r.LinkNum == 0 || r.LinkNum == SAVE_LINK_NONE) return false;
    if (r.Level[s] < 1 || r.Level[s] > 3) return false;
  }
  return true;
}

} // namespace

// Indexed by text number less 65. The order is not ascending: text 74 gives 15 and text 75 gives
// 14.
const s32 info_dancer_tab[INFO_DANCER_TEXTS] = {1, 2, 4, 5, 7, 8, 10, 11, 13, 15, 14, 17, 18, 19, 21, 22, 24, 25};

// Holds verm_num values, indexed by text number less 86; text 112 is entry 26, 33030.
const u16 info_song_tab[INFO_SONG_TEXTS] = {33024, 33025, 33026, 33027, 33028, 33029, 33032, 33033, 33034, 33031,
                                             33036, 33035, 33037, 33038, 33039, 33040, 33041, 33042, 33043, 33044,
                                             33045, 33046, 33047, 33048, 33049, 33050, 33030, 33051, 32791, 28690};

// The information mode lists texts 0-14, 18-39, 43-82, 85-124, 126-137,
// then 125.
const u32 tblInfoOrder[INFO_ORDER_COUNT] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 18,
    19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,
    35, 36, 37, 38, 39, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53,
    54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69,
    70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 85, 86, 87,
    88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103,
    104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119,
    120, 121, 122, 123, 124, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136,
    137, 125,
};

void info_release(int) {}

void info_release_pair() {
  info_release(119);
  info_release(120);
}

void info_check_play_count() {
  if (!g_game_w.force_exit_flg && !g_game_w.failed) {
    static const u32 k_thresholds[3] = {3, 6, 9};
    // Every threshold reached passes its own text, so a count of 7 gives 133 and 134.
    for (int i = 0; i < 3; i++)
      if (SaveData.nMusic >= k_thresholds[i]) info_release(133 + i);
  }
  // Bit 0 must be set. Bit 1 then selects 137, and without it 136 is passed unless bit 3 is set:
  // 0x03 gives 137, 0x01 gives 136 and 0x09 gives neither.
  if (!g_game_w.force_exit_flg && (g_game_w.eyetoy_flag & 0x01)) {
    if (g_game_w.eyetoy_flag & 0x02)
      info_release(137);
    else if (!(g_game_w.eyetoy_flag & 0x08))
      info_release(136);
  }
}

void info_check_song_select() {
  if (g_game_w.oni_nonstop_mode == 1 || g_game_w.oni_nonstop_mode == 2) return;
  if (g_game_w.mip == nullptr || g_game_w.mip->verm_num != SONG_OF_THE_SET) return;
  for (int t = 132; t >= 126; t--) info_release(t);
}

void info_check_after_stage() {
  if (unlock_all_dancers_available()) info_release(85);
  if (unlock_is_set(45)) info_release(124);
  if (unlock_is_set(12)) info_release(121);
  for (int row = 0; row < 75; row++) {
    const music_info* p = minfo_get(row);
    // A song's hide value is the number of its unlock rule; 0 means it has none. Songs outside
    // info_song_tab come back as -1 and are passed over.
    if (p == nullptr || p->hide == 0 || !unlock_is_set(static_cast<int>(p->hide))) continue;
    int t = get_infotxt_num_by_mip(p);
    if (t != -1) info_release(t);
  }
  ReleaseInformation_AllSongsUnlocked();
  for (int list = 1; list <= 36; list++) {
    const oni_course* c = onimode_get_course_list(list);
    if (c == nullptr || c->avairable_level == 0 || !unlock_is_set(c->avairable_level)) continue;
    // Lists 1 to 12 give texts 40 to 51 and lists 16 to 27 give 15 to 26; other lists have no
    // text. get_course_id_by_infotxt_num turns these back.
    if (list <= 12)
      info_release(list + 39);
    else if (list >= 16 && list <= 27)
      info_release(list - 1);
  }
}

void info_check_after_records() {
  // Indexed by dance level: 1, 2 and 3 give texts 6, 5 and 4, and 7 gives 3. Players with an edit
  // sequence are skipped.
  static const int k_by_grade[8] = {-1, 6, 5, 4, -1, -1, -1, 3};
  for (const g_each_w& pl : g_game_w.player) {
    if (pl.mode.edseq_id != -1) continue;
    int level = pl.stage_evaluation.dance_level;
    if (level >= 1 && level <= 7 && k_by_grade[level] != -1) info_release(k_by_grade[level]);
  }
  bool failed = g_game_w.failed != 0;
  if (!failed && g_game_w.extra_fix == 1) info_release(2);
  if (!failed) {
    // Indexed by record slot; -1 marks a slot without a text. Slot 0 gives 8 and slot 4 gives 7.
    static const int k_by_slot[10] = {8, 9, 10, -1, 7, 11, 12, 13, -1, -1};
    for (int s = 0; s < SAVE_SLOTS; s++)
      if (k_by_slot[s] != -1 && slot_complete(s)) info_release(k_by_slot[s]);
  }
  if (all_released(7, 13)) info_release(14);
}

void info_check_nonstop() {
  int c = g_game_w.oni_nonstop_course_id;
  if (g_game_w.oni_nonstop_mode != 2 || g_game_w.diet_flg > 0 || order_course(c) || g_game_w.failed) return;
  // Course 16 gives text 27 and course 27 gives 38; text 39 waits for that whole run.
  if (c >= 16 && c <= 27) info_release(c + 11);
  if (all_released(27, 38)) info_release(39);
}

void info_check_oni() {
  int c = g_game_w.oni_nonstop_course_id;
  if (g_game_w.oni_nonstop_mode != 1 || order_course(c) || g_game_w.failed) return;
  // Course 1 gives text 52 and course 12 gives 63; text 64 waits for that whole run.
  if (c >= 1 && c <= 12) info_release(c + 51);
  if (all_released(52, 63)) info_release(64);
}

void info_check_challenge() {
  if (SaveData.challenge.appear != 0) info_release(122);
  if (SaveData.challenge.ending_flag & 1) info_release(123);
}

int info_check_lesson_clear() {
  int all = lesson_all_cleared();
  if (all) info_release(117);
  return all;
}

void info_check_edit_end() { info_release(118); }

void ReleaseInformation_AllSongsUnlocked() {
  if (minfo_all_unlocked()) info_release(116);
}

void info_hook_menu() {}
void info_hook_edit_load() {}
void info_hook_edit_save() {}

int get_dancer_id_by_infotext_num(int t) { return t >= 65 && t < 83 ? info_dancer_tab[t - 65] : -1; }

// Each course has two texts, one from info_check_after_stage and one from the course checks. Texts
// 40 and 52 both give course 1, and texts 15 and 27 both give course 16.
int get_course_id_by_infotxt_num(int t) {
  if (t >= 40 && t <= 51) return t - 39;
  if (t >= 52 && t <= 63) return t - 51;
  if (t >= 15 && t <= 26) return t + 1;
  if (t >= 27 && t <= 38) return t - 11;
  return -1;
}

// The reverse of get_minfo_by_infotxt_num, matching on verm_num; -1 for a null song or one not in
// the table.
int get_infotxt_num_by_mip(const music_info* p) {
  if (p == nullptr) return -1;
  for (int k = 0; k < INFO_SONG_TEXTS; k++)
    if (info_song_tab[k] == p->verm_num) return 86 + k;
  return -1;
}

music_info* get_minfo_by_infotxt_num(int t) {
  return t >= 86 && t < 116 ? minfo_get_by_verm(info_song_tab[t - 86]) : nullptr;
}

int get_table_no_by_infotxt_num(int t) {
  const music_info* p = get_minfo_by_infotxt_num(t);
  return p != nullptr ? minfo_index_of_dance(p->dance_num) : -1;
}

// Looks only at the texts in tblInfoOrder, so bit 1 on a text the list leaves out, such as 15 or
// 40, has no effect.
int IsNewInfoAtLeastOne() {
  for (u32 t : tblInfoOrder)
    if (SaveData.InfoData.Information[t] & 2) return 1;
  return 0;
}
